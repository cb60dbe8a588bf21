// checks.cpp — the pool of threads that runs the checks.
//
// The library keeps all of a run's state on the thread that runs it, so the workers share
// nothing but the index of the next input to take and the counts the progress line shows.
// Each result goes into its own entry and is turned into its piece of the report on the thread
// that checked it; the report is put together from the pieces in input order once all are in,
// the same for any number of threads.
#include "checks.h"

#include "report.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace batch {

std::vector<Entry> RunChecks(std::vector<Input> inputs, unsigned jobs,
                             const vortanik::Options &options, const PieceFn &piece,
                             const ProgressFn &progress) {
  std::vector<Entry> entries(inputs.size());
  for (size_t i = 0; i < inputs.size(); i++) entries[i].input = std::move(inputs[i]);

  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable changed;
  size_t done = 0, failed = 0;  // guarded by mutex

  auto work = [&] {
    for (;;) {
      const size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= entries.size()) return;
      Entry &entry = entries[i];
      if (entry.input.kind == InputKind::file) {
        try {
          entry.result = vortanik::check_file(entry.input.path, options);
          entry.checked = true;
        } catch (const std::bad_alloc &) {
          entry.input.kind = InputKind::unreadable;
          entry.input.note = "out of memory";
        }
      }
      if (entry.checked) entry.input.note = NoteOf(entry);
      piece(i, entry);
      entry.result.findings = std::vector<vortanik::Finding>();
      entry.result.output = std::string();
      const Status status = StatusOf(entry);
      const bool bFailed = status == Status::fail || status == Status::error;
      bool bLast;
      {
        std::lock_guard<std::mutex> lock(mutex);
        done++;
        if (bFailed) failed++;
        bLast = done == entries.size();
      }
      if (bLast) changed.notify_one();
    }
  };

  const size_t threads = std::max<size_t>(1, std::min<size_t>(jobs, entries.size()));
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (size_t t = 0; t < threads; t++) pool.emplace_back(work);

  {
    // The progress line is redrawn at most ten times a second, and once at the end.
    std::unique_lock<std::mutex> lock(mutex);
    auto allDone = [&] { return done == entries.size(); };
    while (!allDone()) {
      if (!progress) {
        changed.wait(lock, allDone);
        break;
      }
      if (!changed.wait_for(lock, std::chrono::milliseconds(100), allDone)) {
        const size_t shownDone = done, shownFailed = failed;
        lock.unlock();
        progress(shownDone, shownFailed);
        lock.lock();
      }
    }
  }
  for (std::thread &thread : pool) thread.join();
  if (progress) progress(done, failed);
  return entries;
}

}  // namespace batch
