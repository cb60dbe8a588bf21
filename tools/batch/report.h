// report.h — what every report format is made from: the entries in input order, the status of
// each, the summary, and one writer per format.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "vortanik/vortanik.hpp"

namespace batch {

// pass: checked, the verdict is Passed. fail: checked, the verdict is Failed. error: could not
// be checked (not found, not read, not an IBIS file of a version the checker takes, or the
// checker stopped on an internal error). skip: nothing to check (an empty directory, a loop).
enum class Status { pass, fail, error, skip };

Status StatusOf(const Entry &entry);
std::string_view StatusName(Status status);  // "pass", "fail", "error", "skip"

// Why an entry was not checked, or was skipped; "" for one that was checked. For a checked entry
// it is made from the result's findings or output, so RunChecks keeps it in the input's note
// before it releases them. newer_versions: whether files of IBIS 3.0 and later were checked
// (without it, --only-2.1, the note of a refused file says that only 1.x and 2.x are).
std::string NoteOf(const Entry &entry, bool newer_versions = true);

// The path of the file a finding was made in, named as the entry's path is (relative to the
// working directory, or absolute): the checker names the .ibs file and the .pkg files beside it
// by their names alone, as its "Checking" lines do.
std::string FileOf(const Entry &entry, const vortanik::Finding &finding);

struct Summary {
  size_t files = 0;  // every entry but the skipped ones
  size_t passed = 0, failed = 0, not_checked = 0, skipped = 0;
  vortanik::Counts counts;      // of every checked file
  size_t dropped_findings = 0;  // findings counted but not kept, over all files
};
Summary Summarize(const std::vector<Entry> &entries);

// 0 when every file passed, 1 when any failed or could not be checked.
int ExitStatusOf(const Summary &summary);

// "1 bug, 3 errors, 0 warnings"
std::string CountsText(const vortanik::Counts &counts);

struct ReportOptions {
  bool verbose = false;                // text: the program's output for each file as well
  std::optional<size_t> max_findings;  // the limit the files were checked with; none: no limit
  std::string base;                    // SARIF: absolute directory the URIs are relative to
  std::string cwd;                     // SARIF: the absolute working directory of the run
  std::string tool_name = "vortanik-batch";
};

// Where a report goes, a part at a time: a large one is never held whole.
using Emit = std::function<void(std::string_view)>;

// A report is made in steps. Piece turns one entry into the format's own form on the thread
// that checked it, as soon as it is checked, so the pieces of a large batch are made side by
// side. Flow, called now and then on one thread while the checks run, hands `emit` what of the
// report can go out once the first `ready` entries are done (a format that must count every
// file first sends nothing); Report sends the rest when all are done. Together they send the
// report in order, the pieces in input order, the same however the calls fell. Piece may be
// called for distinct indexes at once, in any order; after it the entry's findings and output
// are no longer needed (RunChecks releases them), and Flow and Report see only the rest of
// each entry.
class Writer {
 public:
  virtual ~Writer() = default;
  virtual void Piece(size_t index, const Entry &entry) = 0;
  virtual void Flow(const std::vector<Entry> &entries, size_t ready, const Emit &emit) {
    static_cast<void>(entries), static_cast<void>(ready), static_cast<void>(emit);
  }
  virtual void Report(const std::vector<Entry> &entries, const Emit &emit) = 0;
};

// Each for a batch of `count` entries.
std::unique_ptr<Writer> TextWriter(const ReportOptions &options, size_t count);
std::unique_ptr<Writer> JsonWriter(const ReportOptions &options, size_t count);
std::unique_ptr<Writer> SarifWriter(const ReportOptions &options, size_t count,
                                    const std::vector<vortanik::MessageInfo> &catalogue);
std::unique_ptr<Writer> JunitWriter(const ReportOptions &options, size_t count);

// Every piece, then the whole report as one text: for entries checked already.
std::string WholeReport(Writer &writer, const std::vector<Entry> &entries);

}  // namespace batch
