// fileref.h — the names of files by the rules of the run's IBIS version: the faults of one file
// name, which the file header reports for its [File Name], and the check of a file reference
// that a keyword gives (a package, .ami, Touchstone or IBIS-ISS file, an executable model).
//
// What a version asks of a name comes from its row of kVersions: the length of the whole name
// or of its stem, lower case, one period or a stem of any periods, and whether a reference may
// name a file in a directory below the referring file's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What can be wrong with a file name. The characters come first, in the order of the name.
enum FILEREF_FAULT : int {
  FF_UPPER_CASE,        // an upper-case letter where names are lower case (cCharacter)
  FF_CHARACTER,         // a character outside the set of file names (cCharacter)
  FF_EXTRA_PERIOD,      // a period after the first, where a name has one period
  FF_NO_PERIOD,         // no period, so no extension
  FF_NAME_TOO_LONG,     // longer than the version's limit of whole names (uiLimit)
  FF_STEM_TOO_LONG,     // a stem longer than the version's limit (uiLimit)
  FF_ENDS_WITH_PERIOD,  // a period and no extension after it
  FF_NO_STEM,           // nothing before the last period
};

struct FILEREF_NAME_FAULT {
  FILEREF_FAULT eFault = FF_CHARACTER;
  char cCharacter = '\0';  // for FF_UPPER_CASE and FF_CHARACTER
  size_t uiLimit = 0;      // for FF_NAME_TOO_LONG and FF_STEM_TOO_LONG
};

// The faults of a file name (no directory) by the run's version, in the order a reader meets
// them: each character from the first (upper case, outside the set, a period too many), then no
// period, then the lengths, then the form of stem and extension. bStemAlone takes a name without
// a period as a whole stem, as parameter files may be named.
std::vector<FILEREF_NAME_FAULT> FILEREF_NameFaults(std::string_view szName,
                                                   bool bStemAlone = false);

// The extension of a file name: what follows its last period, "" for a name without one.
std::string_view FILEREF_Extension(std::string_view szName);

// How FILEREF_Check judges a reference.
enum FILEREF_FLAGS : unsigned {
  FILEREF_STEM_ALONE = 1,  // a name without period and extension is allowed
  FILEREF_PATH_ONLY = 2,   // only the path rules: the text sets no rules for the name itself
};

// Checks a file reference by the run's version and reports each fault at the current line.
// szWhat names the item the reference belongs to in the findings ("Executable", "File_TS"),
// szExtension the extension the file must have, or nullptr for any; uiFlags of FILEREF_FLAGS.
// From 7.0 a reference may be a relative path with "/" between its directories, never an
// absolute path or one holding "./"; the file name, its last part, follows the name rules.
// Before 7.0 only the file name (after the last "/" or "\") is judged, by that version's rules.
// Returns true when nothing was found wrong. The reference is only read: no file is opened.
bool FILEREF_Check(std::string_view szReference, const char *szWhat, const char *szExtension,
                   unsigned uiFlags = 0);

// A reference that stays below the referring file's directory: relative, with no "." or ".."
// among its parts (either separator counts, as a file written elsewhere may use it).
bool FILEREF_StaysBelow(std::string_view szReference);

// A path that starts at a root directory ("/", "\") or with a root name ("C:").
bool FILEREF_IsAbsolute(std::string_view szPath);

// True when FILEREF_Check, by the run's version, reports the reference for its path alone (from
// 7.0: an absolute path, or one with "./"), so that a later finding on where it leads need not.
bool FILEREF_PathReported(std::string_view szReference);

// True when szPath, from the directory szDirectory ("" for the current one; ending with its
// separator), lies in that directory or below it once links are resolved. True as well when
// either cannot be resolved: the textual rule of FILEREF_StaysBelow then stands alone.
bool FILEREF_InsideDirectory(const std::string &szDirectory, const std::string &szPath);
