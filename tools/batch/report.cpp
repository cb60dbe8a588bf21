// report.cpp — the status, note and summary of entries, shared by every format.
#include "report.h"

#include <cstdio>

namespace batch {

namespace {

std::string LastLine(const std::string &text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '\n') end--;
  const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start + 1));
}

void Count(std::string &out, unsigned long n, const char *one, const char *many) {
  char number[32];
  std::snprintf(number, sizeof number, "%lu ", n);
  out += number;
  out += n == 1 ? one : many;
}

}  // namespace

Status StatusOf(const Entry &entry) {
  switch (entry.input.kind) {
    case InputKind::unreadable: return Status::error;
    case InputKind::skipped: return Status::skip;
    case InputKind::file: break;
  }
  if (!entry.checked || entry.result.status != 0) return Status::error;
  return entry.result.passed ? Status::pass : Status::fail;
}

std::string_view StatusName(Status status) {
  switch (status) {
    case Status::pass: return "pass";
    case Status::fail: return "fail";
    case Status::error: return "error";
    case Status::skip: break;
  }
  return "skip";
}

std::string NoteOf(const Entry &entry, bool newer_versions) {
  if (entry.input.kind != InputKind::file || !entry.input.note.empty()) return entry.input.note;
  const vortanik::Result &result = entry.result;
  switch (result.status) {
    case 0: return "";
    case 2:
      // The checker reports why it could not open a file; an empty file it passes over silently.
      if (!result.findings.empty()) return result.findings.front().text;
      return result.counts.errors == 0 ? "the file is empty" : "the file could not be opened";
    case 3:
      return newer_versions ? "IBIS version cannot be determined"
                            : "IBIS version cannot be determined, only 1.x and 2.x are checked "
                              "with --only-2.1";
    case vortanik::status_internal_error:
      return "the checker stopped on an internal error: " + LastLine(result.output);
    default: break;
  }
  char text[48];
  std::snprintf(text, sizeof text, "the check ended with status %d", result.status);
  return text;
}

std::string FileOf(const Entry &entry, const vortanik::Finding &finding) {
  const std::string &path = entry.input.path;
  if (finding.file.empty() || finding.file == path) return path;
  if (finding.file.find_first_of("/\\") != std::string::npos) return finding.file;
  // The checker's own rule: both separators end the directory part of the name it was given.
  const size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return finding.file;
  return path.substr(0, separator + 1) + finding.file;
}

Summary Summarize(const std::vector<Entry> &entries) {
  Summary summary;
  for (const Entry &entry : entries) {
    switch (StatusOf(entry)) {
      case Status::pass: summary.passed++; break;
      case Status::fail: summary.failed++; break;
      case Status::error: summary.not_checked++; break;
      case Status::skip: summary.skipped++; continue;
    }
    summary.files++;
    if (!entry.checked) continue;
    summary.counts.bugs += entry.result.counts.bugs;
    summary.counts.errors += entry.result.counts.errors;
    summary.counts.warnings += entry.result.counts.warnings;
    summary.dropped_findings += entry.result.dropped_findings;
  }
  return summary;
}

int ExitStatusOf(const Summary &summary) {
  return summary.failed == 0 && summary.not_checked == 0 ? 0 : 1;
}

std::string WholeReport(Writer &writer, const std::vector<Entry> &entries) {
  for (size_t i = 0; i < entries.size(); i++) writer.Piece(i, entries[i]);
  std::string text;
  writer.Report(entries, [&text](std::string_view part) { text += part; });
  return text;
}

std::string CountsText(const vortanik::Counts &counts) {
  std::string out;
  Count(out, counts.bugs, "bug", "bugs");
  out += ", ";
  Count(out, counts.errors, "error", "errors");
  out += ", ";
  Count(out, counts.warnings, "warning", "warnings");
  return out;
}

}  // namespace batch
