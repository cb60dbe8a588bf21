// checks.cpp — the pool of threads that runs the checks.
//
// The library keeps all of a run's state on the thread that runs it, so the workers share
// nothing but the index of the next input to take and the counts the progress line shows.
// Each result goes into its own entry and is turned into its piece of the report on the thread
// that checked it; the report is put together from the pieces in input order once all are in,
// the same for any number of threads.
#include "checks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "report.h"

namespace batch {

std::vector<Entry> RunChecks(std::vector<Input> inputs, unsigned jobs,
                             const vortanik::Options &options, const PieceFn &piece,
                             const FlowFn &flow, const ProgressFn &progress) {
  std::vector<Entry> entries(inputs.size());
  for (size_t i = 0; i < inputs.size(); i++) entries[i].input = std::move(inputs[i]);

  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable changed;
  size_t done = 0, failed = 0;                    // guarded by mutex
  std::vector<char> finished(entries.size(), 0);  // guarded by mutex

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
      if (entry.checked) entry.input.note = NoteOf(entry, options.newer_versions);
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
        finished[i] = 1;
        bLast = done == entries.size();
      }
      // Only the calling thread waits: for each entry when the report flows, else for the last.
      if (flow || bLast) changed.notify_one();
    }
  };

  const size_t threads = std::max<size_t>(1, std::min<size_t>(jobs, entries.size()));
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (size_t t = 0; t < threads; t++) pool.emplace_back(work);

  {
    // The report flows as the entries from the first on are done; the progress line is redrawn
    // at most ten times a second, and once at the end.
    using Clock = std::chrono::steady_clock;
    constexpr auto kRedraw = std::chrono::milliseconds(100);
    std::unique_lock<std::mutex> lock(mutex);
    size_t ready = 0, flowed = 0;
    Clock::time_point drawn = Clock::now();
    for (;;) {
      while (ready < entries.size() && finished[ready] != 0) ready++;
      const bool bAll = done == entries.size();
      if (bAll) break;
      const size_t shownDone = done, shownFailed = failed;
      const bool bDraw = progress && Clock::now() - drawn >= kRedraw;
      if (bDraw || (flow && ready > flowed)) {
        lock.unlock();
        if (flow && ready > flowed) flow(entries, flowed = ready);
        if (bDraw) {
          progress(shownDone, shownFailed);
          drawn = Clock::now();
        }
        lock.lock();
        continue;
      }
      auto moved = [&] { return done != shownDone; };
      if (!progress) {
        changed.wait(lock, moved);
      } else {
        changed.wait_until(lock, drawn + kRedraw, moved);
      }
    }
  }
  for (std::thread &thread : pool) thread.join();
  if (flow) flow(entries, entries.size());
  if (progress) progress(entries.size(), failed);
  return entries;
}

}  // namespace batch
