// extfile.h — the files that Corner lines of [External Model] and [External Circuit] name
// (SPICE and IBIS-ISS netlists, VHDL-AMS and Verilog-AMS sources): where a reference leads, and
// which circuits a file defines, with their ports and parameters.
//
// The files are only read, never run: each is read once per check, however often it is named,
// up to a size limit; the files it includes are followed inside the .ibs file's directory tree
// only, a cycle of includes is reported and never followed round.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How a file is read: SPICE for SPICE and IBIS-ISS, VHDL for VHDL-AMS and VHDL-A(MS), VERILOG
// for Verilog-AMS and Verilog-A(MS).
enum EXTFILE_Syntax : int { SYNTAX_SPICE, SYNTAX_VHDL, SYNTAX_VERILOG };

// A .subckt, entity or module.
struct EXTFILE_CIRCUIT {
  std::string szName;                   // as written
  size_t uiPorts = 0;                   // its nodes or ports, in order of definition
  std::vector<std::string> parameters;  // .subckt parameters, generics, module parameters
};

// A VHDL architecture and the entity it is of.
struct EXTFILE_ARCHITECTURE {
  std::string szName;
  std::string szEntity;
};

// What a file's text defines and which files it includes (the references as written).
struct EXTFILE_SCAN {
  std::vector<EXTFILE_CIRCUIT> circuits;
  std::vector<EXTFILE_ARCHITECTURE> architectures;
  std::vector<std::string> includes;
};

// The circuits, architectures and include statements of a text in the given syntax. Pure: any
// bytes are read without fault, in time linear in the text.
EXTFILE_SCAN EXTFILE_Scan(EXTFILE_Syntax eSyntax, std::string_view szText);

// Where a reference leads, read against the directory of the .ibs file.
enum EXTFILE_Where : int {
  WHERE_FILE,     // a regular file inside the directory tree; szOutKey names it
  WHERE_OUTSIDE,  // an absolute path, ".." above the directory, or a link out of the tree
  WHERE_MISSING,  // inside the tree, but no regular file there
};
// szOutKey: the file's path relative to the .ibs file's directory, "/" between its parts, "."
// and ".." resolved. Both "/" and "\" separate directories.
EXTFILE_Where EXTFILE_Locate(std::string_view szReference, std::string &szOutKey);

// The largest file read, in MiB.
inline constexpr unsigned EXTFILE_MAX_MIB = 32;
// Include statements followed at most this deep, and files read at most this many in one check.
inline constexpr unsigned EXTFILE_MAX_DEPTH = 16;
inline constexpr unsigned EXTFILE_MAX_FILES = 256;

// The answer of a search through a file and the files it includes.
struct EXTFILE_FOUND {
  bool bRead = false;                         // the file itself was read
  bool bComplete = false;                     // and every file it includes, to the depth followed
  bool bFound = false;                        // the circuit or architecture is defined there
  const EXTFILE_CIRCUIT *pCircuit = nullptr;  // the circuit found (not for an architecture)
};

// Looks for the circuit szName in the file of szKey (from EXTFILE_Locate) and in the files it
// includes, reading each at its first need. SPICE and VHDL names compare without regard to
// case, Verilog names exactly. The problems of a file (too large, unreadable, includes that
// cannot be followed) are reported once, when the file is first read. The pointer stays valid
// until the run's module state is reset.
EXTFILE_FOUND EXTFILE_FindCircuit(const std::string &szKey, EXTFILE_Syntax eSyntax,
                                  std::string_view szName);
// Whether the architecture szArchitecture of entity szEntity is defined in the file or the files
// it includes (VHDL, without regard to case).
EXTFILE_FOUND EXTFILE_FindArchitecture(const std::string &szKey, std::string_view szEntity,
                                       std::string_view szArchitecture);

// Module state (the files read in this check) back to its program-start values.
void EXTFILE_ResetRun();
