// icmfile.h — the files interconnect models name (IBIS 7.0): the .ims files an [Interconnect
// Model Group] lists, scanned as further passes, and the Touchstone and IBIS-ISS files of
// File_TS and File_IBIS-ISS, only read — for the number of ports, for the subcircuit and its
// terminals — and never run.
//
// Every file is read at most once per check however often it is named, up to a size limit; a
// reference that leads outside the directory of the file that names it (an absolute path, "."
// or "..", a link that points elsewhere) is reported and not followed, and one that leads back
// to a file naming it is a reference cycle, reported and not read again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ICMSET;

// The largest file read.
inline constexpr uint64_t ICMFILE_SIZE_LIMIT = uint64_t{64} << 20;

// Scans the .ims file of an [Interconnect Model Group] line, named by its reference from the .ibs
// file's directory, in MODE_IMS, unless it was scanned before in this run. Returns true when the
// file was scanned (now or before); the reason it was not has been reported.
bool ICMFILE_ScanIms(const std::string &szReference);

// After the .ims passes: every model of every set (in the order the sets were read) against the
// file it names — a Touchstone file's ports against Number_of_terminals and
// Unused_port_termination, an IBIS-ISS file's subcircuit and its terminals.
void ICMFILE_CheckModels(const ICMSET *pHead);

// What a Touchstone file's name says of its ports: N for an extension ".sNp" (s and p in any
// case, N of 1 or more), none otherwise.
std::optional<unsigned long> ICMFILE_PortsOfName(std::string_view szName);

// The files read in this run forgotten, as at program start.
void ICMFILE_ResetRun();
