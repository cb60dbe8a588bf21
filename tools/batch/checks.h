// checks.h — the checks of a batch: every input checked on a pool of threads, the results kept
// in input order whatever the order they finish in.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "inputs.h"
#include "vortanik/vortanik.hpp"

namespace batch {

// One input and, when it was checked, what check_file gave for it.
struct Entry {
  Input input;
  bool checked = false;
  vortanik::Result result;
};

// Progress: inputs done and, of them, those that did not pass; called from the calling thread.
using ProgressFn = std::function<void(size_t done, size_t failed)>;

// Checks every file input with check_file(path, options) on `jobs` threads (at least one) and
// returns one entry per input, in input order. `progress`, when set, is called now and then
// while the checks run and once at the end.
std::vector<Entry> RunChecks(std::vector<Input> inputs, unsigned jobs,
                             const vortanik::Options &options, const ProgressFn &progress);

}  // namespace batch
