// pkgsect.h — the package stubs of [Pin Numbers], the board paths of [Path Description] and the
// lists of [Merged Pins].
//
// With [Number Of Sections] a package model describes each pin's connection from the die to the
// pin as sections in series: after the pin's name come its sub-parameters (Len, L, R, C, ended
// by "/", and Fork/Endfork around a branch), over as many lines as they take. A board of an .ebd
// file describes each path from a user pin with the same sections, and with Pin, Node and NC
// between them for the points the path connects to. This module reads both into one block per
// package model or board, checks each section as it ends and each stub or path when the next
// pin or keyword ends it. The grammar, its words and its checks live here only; where the rules
// of paths differ (a section on one line, Fork and Endfork on lines of their own, both L and C
// for a distributed section, the path's first Pin) the grammar of each keyword says so, with the
// messages that name a pin or a path. [Merged Pins] lists, for a merging pin of [Pin Numbers],
// the supply pins whose parasitics it carries; the module reads those lists and checks them
// within the package model and against a component that uses it. The package model section
// (pkgmdl) and the board section (ebd) route the lines here; the records hang from theirs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cmn/cmn.h"
#include "ver/ver.h"

struct PIN;
struct PINMPG;

// ORDER PKGSECT_KIND: kSectionWords is indexed by it.
enum PKGSECT_KIND : uint8_t {
  PKGSECT_LEN,
  PKGSECT_L,
  PKGSECT_R,
  PKGSECT_C,
  PKGSECT_FORK,
  PKGSECT_ENDFORK,
  PKGSECT_PIN,   // paths only, as the three after it
  PKGSECT_NODE,
  PKGSECT_NC,
  PKGSECT_KIND_COUNT
};

struct PKGSECT_WORD {
  const char *szWord;  // as the file writes it; sub-parameter names are compared exactly
  VER_Id eSince;       // the version that brought it
  bool bTakesValue;    // written "word = value"
  bool bTakesName;     // written "word name"
  bool bPathOnly;      // a word of [Path Description] only
};

// ORDER PKGSECT_KIND
inline constexpr PKGSECT_WORD kSectionWords[] = {
    {"Len", VER_3_0, true, false, false},     {"L", VER_3_0, true, false, false},
    {"R", VER_3_0, true, false, false},       {"C", VER_3_0, true, false, false},
    {"Fork", VER_3_0, false, false, false},   {"Endfork", VER_3_0, false, false, false},
    {"Pin", VER_3_0, false, true, true},      {"Node", VER_3_0, false, true, true},
    {"NC", VER_3_0, false, false, true},
};
static_assert(std::size(kSectionWords) == PKGSECT_KIND_COUNT, "one word per kind");

// One sub-parameter of a stub or path, in file order. A section is a Len item and the L, R and
// C items after it; the "/" that ends it is not kept.
struct PKGSECT_ITEM {
  double dValue = 0.0;  // Len, L, R, C as read; 0 for the others
  unsigned long ulLine = 0;
  PKGSECT_KIND eKind = PKGSECT_LEN;
  bool bValue = false;  // a value was read
  std::string szName;   // the name after Pin or Node, as written; "" when missing
};

// One pin's stub, or one path: items uiFirst to uiFirst + uiCount - 1 of its list.
struct PKGSECT_STUB {
  std::string szPin;         // as the line gives it; a path's name
  unsigned long ulLine = 0;  // the line of the pin's name or of the path's keyword
  size_t uiFirst = 0;
  size_t uiCount = 0;
};

// The stubs of one package model, or the paths of one board, in file order, their items in one
// block.
struct PKGSECT_STUBS {
  std::vector<PKGSECT_STUB> stubs;
  std::vector<PKGSECT_ITEM> items;
};

// One [Merged Pins]: its merging pin and the merged pins, names uiFirst to uiFirst + uiCount - 1
// of its list.
struct PKGSECT_MERGED {
  std::string szPin;  // "" when the keyword names none
  unsigned long ulLine = 0;
  size_t uiFirst = 0;
  size_t uiCount = 0;
};

// The [Merged Pins] of one package model, in file order, their names in one block.
struct PKGSECT_MERGED_LIST {
  std::vector<PKGSECT_MERGED> blocks;
  std::vector<std::string> names;
};

// --- Stubs

// True when a [Pin Numbers] line continues the stub before it, rather than naming a pin: its
// first word is a sub-parameter, or it begins with "/" or "=".
bool PKGSECT_ContinuesStub(const char *szText);

// Starts the stub of the pin named at the current line; the stub before must have been ended.
void PKGSECT_BeginStub(PKGSECT_STUBS &stubs, std::string_view szPin);

// Reads the sub-parameters of a line (of the pin's line, what follows its name) into the stub
// being read, each section checked as its "/" ends it. A line while no stub is open is reported.
void PKGSECT_ReadLine(PKGSECT_STUBS &stubs, const char *szText);

// Ends the stub being read, if any, with its checks: its last section and its branches ended, a
// section outside the branches, no more sections than uiMaxSections (0: not known).
void PKGSECT_EndStub(const PKGSECT_STUBS &stubs, const char *szPackageModel,
                     unsigned uiMaxSections);

// The sub-parameters after a pin of a package model without [Number Of Sections]: reported, not
// read.
void PKGSECT_RefuseSections(std::string_view szPin);

// --- Paths

// Starts the path of a [Path Description] keyword line, named szPath ("" when the line names
// none); the path before must have been ended. Its lines are read by PKGSECT_ReadLine.
void PKGSECT_BeginPath(PKGSECT_STUBS &paths, std::string_view szPath);

// Ends the path being read, if any, with its checks: its branches ended, a section in it.
void PKGSECT_EndPath(const PKGSECT_STUBS &paths, const char *szBoard);

// --- Merged pins

// A [Merged Pins] keyword line (szText after the bracket), bAfterPinNumbers and bBeforeModelData
// telling where it stands. Starts a list, which its data lines fill. Names are looked up in the
// current package model's [Pin Numbers] once that list has been read.
void PKGSECT_BeginMerged(PKGSECT_MERGED_LIST &list, const char *szText, bool bAfterPinNumbers,
                         bool bBeforeModelData);

// A data line under [Merged Pins]: merged pin names, separated by blanks.
void PKGSECT_ReadMerged(PKGSECT_MERGED_LIST &list, const char *szText);

// Ends the list being read, if any: it must name a merged pin.
void PKGSECT_EndMerged(const PKGSECT_MERGED_LIST &list, const char *szPackageModel);

// The merged pins against a component that uses the package model: each pin of the lists is a
// POWER or GND pin of its [Pin] table, the merging pin on a bus of its [Pin Mapping], and each
// merged pin on the bus of its merging pin.
void PKGSECT_CheckMergedPins(const PKGSECT_MERGED_LIST &list, const char *szPackageModel,
                             const char *szComponent, const CMN_LIST<PIN> &pins,
                             const CMN_LIST<PINMPG> &mappings);

// The readers' state for a new package model: no stub or list open, no merged pin seen.
void PKGSECT_Reset();
// The module state as at program start.
void PKGSECT_ResetRun();
