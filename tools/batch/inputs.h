// inputs.h — what the command line names, turned into the list of inputs to check, in the
// order the report lists them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace batch {

enum class InputKind {
  file,        // to be checked, as `vortanik path` would
  unreadable,  // could not be reached or read: reported, counted as failed
  skipped,     // nothing to check here (an empty directory, a loop): reported only
};

struct Input {
  std::string path;  // as given, or as the walk joined it
  InputKind kind = InputKind::file;
  std::string note;  // why it is unreadable or skipped
};

// The inputs for the paths in order. A directory is walked for files whose name ends in ".ibs"
// in any case, symbolic links followed, each directory once; its inputs come in byte-wise order
// of their paths. "-" reads further paths from `list`, one a line (empty lines are passed
// over). Any other path is a file to check, whatever its name and whether it exists (the
// checker's name rules decide), unless it is a non-regular file named ".ibs" (a pipe would
// block the check forever). With `standalone` (checks of later versions) the walk also takes
// files named ".ebd" and ".ims", which such a check takes alone.
std::vector<Input> CollectInputs(const std::vector<std::string> &paths, std::FILE *list,
                                 bool standalone = false);

// Whether a name ends in ".ibs" in any case.
bool HasIbsSuffix(const std::string &name);
// Whether a name ends in ".ebd" or ".ims" in any case.
bool HasStandaloneSuffix(const std::string &name);

}  // namespace batch
