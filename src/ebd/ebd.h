// ebd.h — board description files (.ebd, IBIS 3.0): each board between [Begin Board
// Description] and [End Board Description], its [Manufacturer], [Number Of Pins], [Pin List],
// [Path Description]s and [Reference Designator Map].
//
// The scanner routes the keywords of boards here in an .ebd file's pass (MODE_EBD) and nowhere
// else. A board is checked as it ends: its required keywords, its pin count, every path's pins
// against [Pin List], every signal pin in one path, every Node's reference designator mapped.
// The paths are read by the section grammar of pkgsect, with the rules of [Path Description].
// Each row of a map names a file beside the .ebd file and a component in it: the file is looked
// for by the reference rules of the run's version and read only for the names of its
// [Component]s (.ibs) or boards (.ebd), once per check, after the .ebd file's pass.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkgsect/pkgsect.h"

struct EBD_PIN {  // a row of [Pin List]
  std::string szPin;
  std::string szSignal;  // "" when the row gives none
  unsigned long ulLine = 0;
};

struct EBD_DESIGNATOR {  // a row of [Reference Designator Map]
  std::string szDesignator;
  std::string szFile;       // the file reference as written; "" when missing
  std::string szComponent;  // the rest of the row, blanks inside kept; "" when missing
  unsigned long ulLine = 0;
};

struct EBD_BOARD {
  std::string szName;  // as written after [Begin Board Description], blanks inside kept
  std::string szManufacturer;
  std::optional<unsigned long> pulNumberOfPins;  // none when not given or not usable
  std::vector<EBD_PIN> pins;                     // file order, each pin name once
  PKGSECT_STUBS paths;  // one per [Path Description], named by the path, in file order
  std::vector<EBD_DESIGNATOR> designators;  // file order, each designator once
  std::string szFile;        // the file it was read from, as its "Checking" line names it
  unsigned long ulLine = 0;  // the line of its [Begin Board Description]
};

// The largest file a map's row is read in.
inline constexpr uint64_t EBD_MAPPED_SIZE_LIMIT = uint64_t{64} << 20;

// Scanner hooks.
void EBD_Init();
void EBD_Parse(int iKind, int iId, char *szText);
void EBD_KeywordEnd(int iNewId);

// After the .ebd file's pass: a declared version before 3.0 (szTooOld, at its line; nullptr for
// none) reported, a board left open ended, the file must describe a board, and every map row's
// file looked for, its component in it (the boards of this file itself when it names it).
void EBD_CheckAll(unsigned long ulTooOldLine = 0, const char *szTooOld = nullptr);

// The .ebd file's path as opened (directory prefix and name), "" before its first board.
const std::string &EBD_SelfPath();

// The boards read in this run, in file order; the data view may take their contents.
std::vector<std::unique_ptr<EBD_BOARD>> &EBD_Boards();

// Module state as at program start: no board, no mapped file read.
void EBD_ResetRun();

// --- Mapped files (refmap.cpp)

enum EBD_MAPPED : int {
  MAPPED_READ,       // read for its names
  MAPPED_SELF,       // the .ebd file being checked: its own boards are its names
  MAPPED_OUTSIDE,    // outside the .ebd file's directory: not read
  MAPPED_NOT_FOUND,  // no regular file of that name
  MAPPED_TOO_LARGE,  // past EBD_MAPPED_SIZE_LIMIT: not read
};

// Whether the file of a map's row (szReference, from the .ebd file's directory) may be read and
// was; with MAPPED_READ, bFound tells whether it gives szName (a [Component] of an .ibs file,
// a board of an .ebd file when bBoards). Each file is judged once and read at most once per run,
// line by line, its names kept.
EBD_MAPPED EBD_LookUpMapped(const std::string &szReference, bool bBoards,
                            const std::string &szName, bool &bFound);

// The mapped files forgotten, as at program start.
void EBD_ResetMapped();
