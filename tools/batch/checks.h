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

// Called on the checking thread with each entry as soon as it is done.
using PieceFn = std::function<void(size_t index, const Entry &entry)>;

// Progress: inputs done and, of them, those that did not pass; called from the calling thread.
using ProgressFn = std::function<void(size_t done, size_t failed)>;

// The first `ready` entries are done (their pieces made, their results released); called from
// the calling thread, with `ready` growing, and once all are done.
using FlowFn = std::function<void(const std::vector<Entry> &entries, size_t ready)>;

// Checks every file input with check_file(path, options) on `jobs` threads (at least one) and
// returns one entry per input, in input order. Each entry goes to `piece` as soon as it is done;
// its findings and output are released after that (the note that may be made from them is kept
// in input.note). `flow`, when set, is told each time the entries done from the first on grow.
// `progress`, when set, is called now and then while the checks run and once at the end.
std::vector<Entry> RunChecks(std::vector<Input> inputs, unsigned jobs,
                             const vortanik::Options &options, const PieceFn &piece,
                             const FlowFn &flow, const ProgressFn &progress);

}  // namespace batch
