// ver.h — the IBIS versions the checker knows and the rules each of them changed, and the version
// whose rules the current run applies.
//
// Every version is a superset of the one before: a keyword, sub-parameter or reserved value
// carries the version that brought it (VER_Id), and a rule a later version changed looks its
// value up here by version instead of testing versions at its call site. A run checks by the
// rules of one version, set by the driver before the scan: VER_2_1 for every 2.x file (the rules
// the 2.1 checker has always applied, which a newer-versions run never changes), or the version
// a 3.0 or later file declares.
#pragma once

#include <cstddef>
#include <iterator>

// ORDER VERSIONS: in the order of the format's history; kVersions is indexed by it.
enum VER_Id : int {
  VER_2_1 = 0,
  VER_3_0,
  VER_3_1,
  VER_3_2,
  VER_4_0,
  VER_4_1,
  VER_4_2,
  VER_5_0,
  VER_5_1,
  VER_6_0,
  VER_6_1,
  VER_7_0,
  VER_7_1,
  VER_7_2,
  VER_COUNT
};

// What changed between versions. A new column takes the 2.1 value in the VER_2_1 row, which
// the 2.1 checker's own constants must equal.
struct VER_RULES {
  const char *szName;          // as [IBIS Ver] gives it: "3.2"
  size_t uiMaxLine;            // characters of a line, its line end not counted
  size_t uiFileNameLimit;      // characters of a whole file name (0: no limit of its own)
  size_t uiFileStemLimit;      // characters before the extension (0: no limit of its own)
  bool bFileNameLowerCase;     // file names in lower case only
  bool bFileNameStemForm;      // a stem of any periods, a period, an extension; none empty
  bool bFileRefRelativePaths;  // references may hold directories; no "./", no absolute path
  size_t uiModelNameLimit;     // [Model], [Model Selector] and model_name names; a submodel's stays 20
  size_t uiSignalNameLimit;    // signal_name of [Pin]
  size_t uiWaveformRowLimit;   // rows of a V-T table
  bool bAsciiOnly;             // printable ASCII, tab and line ends only
  // A repeated [Pin] name is an error; otherwise a warning, as the format did not forbid it
  // before 7.0. The 2.1 checker has always reported it as an error, and still does.
  bool bUniquePinNames;
  // Every pin of a POWER or GND pin's signal_name has that model_name.
  bool bSupplySignalNames;
  // Bus labels also come from [Bus Label], [Die Supply Pads] and the signal_name of a POWER or
  // GND pin without a [Pin Mapping] row; such pins, and NC pins, need no row; the POWER and GND
  // pins that share a label share a signal_name.
  bool bSignalNameBusLabels;
  size_t uiPkgDescriptionLimit;  // characters of a package model's [Description] (0: no limit
                                 // of its own, the line's)
  bool bReservedWordsAsNames;  // reserved words may stand as other names (pins, signals, ...)
};

// ORDER VERSIONS. File names: 2.1 allows the 8.3 names of DOS (12 characters, one period);
// 3.2 relaxes the stem to 20 characters and 4.2 extends it to 40, the extension and the one
// period staying; 7.0 counts 60 characters of stem before the last period, takes upper case,
// and lets a file reference name a file in a directory below the referring file's.
inline constexpr VER_RULES kVersions[] = {
    // name  line file stem lower stem-form paths model signal rows ascii unique
    //                                   supply-signals bus-labels pkg-description reserved
    {"2.1", 80, 12, 0, true, false, false, 20, 20, 100, false, true, false, false, 60, false},
    {"3.0", 80, 12, 0, true, false, false, 20, 20, 100, false, false, false, false, 0, false},
    {"3.1", 80, 12, 0, true, false, false, 20, 20, 100, false, false, false, false, 0, false},
    {"3.2", 80, 0, 20, true, false, false, 20, 20, 100, true, false, false, false, 0, false},
    {"4.0", 80, 0, 20, true, false, false, 20, 20, 1000, true, false, false, false, 0, false},
    {"4.1", 120, 0, 20, true, false, false, 20, 20, 1000, true, false, false, false, 0, false},
    {"4.2", 120, 0, 40, true, false, false, 40, 40, 1000, true, false, false, false, 0, false},
    {"5.0", 120, 0, 40, true, false, false, 40, 40, 1000, true, false, false, false, 0, false},
    {"5.1", 120, 0, 40, true, false, false, 40, 40, 1000, true, false, false, false, 0, false},
    {"6.0", 120, 0, 40, true, false, false, 40, 40, 1000, true, false, false, false, 0, false},
    {"6.1", 120, 0, 40, true, false, false, 40, 40, 1000, true, false, false, false, 0, false},
    {"7.0", 1024, 0, 60, false, true, true, 40, 40, 1000, true, true, true, true, 0, true},
    {"7.1", 1024, 0, 60, false, true, true, 40, 40, 1000, true, true, true, true, 0, true},
    {"7.2", 1024, 0, 60, false, true, true, 40, 40, 1000, true, true, true, true, 0, true},
};
static_assert(std::size(kVersions) == VER_COUNT, "one row per version");

// The version whose rules the run applies (VER_2_1 unless the driver set another).
VER_Id VER_Current();
const VER_RULES &VER_Rules();
// True when the run applies the rules of a version after 2.1.
bool VER_Newer();
// The run's version, set by the driver before the scan.
void VER_SetCurrent(VER_Id eVersion);

// The version a text names exactly ("3.2"), or VER_COUNT for none. "2.0" and "2.1" both name
// VER_2_1.
VER_Id VER_FromText(const char *szText);
const char *VER_Name(VER_Id eVersion);

// True when an item brought by eSince may stand in the run's file. When it may not, the item
// (szItem as the file writes it) is reported as needing eSince, as a keyword or a sub-parameter
// or value; the caller reads it all the same.
bool VER_AllowKeyword(VER_Id eSince, const char *szItem);
bool VER_AllowItem(VER_Id eSince, const char *szItem);

// Module state back to its program-start values: the 2.1 rules.
void VER_ResetRun();
