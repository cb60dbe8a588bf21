// write_json.cpp — the JSON report (its schema: docs/vortanik-batch.schema.json).
//
// Fields keep the order they are written in, so the document reads top down like the text
// report. Every text passes through CarryUtf8 first: the document is valid UTF-8 whatever the
// input held.
#include "carry.h"
#include "json.h"
#include "report.h"

namespace batch {

namespace {

Json CountsJson(const vortanik::Counts &counts) {
  return Json{{"bugs", counts.bugs}, {"errors", counts.errors}, {"warnings", counts.warnings}};
}

Json NullOr(const std::string &text) {
  return text.empty() ? Json(nullptr) : Json(CarryUtf8(text));
}

Json FindingJson(const Entry &entry, const vortanik::Finding &finding) {
  Json out = Object(5);
  out["severity"] = std::string(vortanik::to_string(finding.severity));
  out["line"] = finding.line ? Json(*finding.line) : Json(nullptr);
  out["code"] = NullOr(finding.code);
  out["text"] = CarryUtf8(finding.text);
  out["file"] = CarryUtf8(FileOf(entry, finding));
  return out;
}

Json EntryJson(const Entry &entry) {
  const vortanik::Result &result = entry.result;
  Json out = Object(9);
  out["path"] = CarryUtf8(entry.input.path);
  out["status"] = std::string(StatusName(StatusOf(entry)));
  out["note"] = NullOr(NoteOf(entry));
  out["exit_status"] = entry.checked ? Json(result.status) : Json(nullptr);
  out["checker"] = entry.checked ? NullOr(result.checker) : Json(nullptr);
  out["passed"] = entry.checked && result.passed;
  out["counts"] = CountsJson(result.counts);
  Json findings = Json::array();
  for (const vortanik::Finding &finding : result.findings)
    findings.push_back(FindingJson(entry, finding));
  out["findings"] = std::move(findings);
  out["dropped_findings"] = result.dropped_findings;
  return out;
}

// The document as the library writes it with an indent of two, the files' array of it put
// together from pieces that were written on the checking threads: a large report is mostly
// findings, and written in one piece at the end it would leave every thread but one idle.
constexpr int kIndent = 2;
// Where a file's object sits: inside the document's object and the files' array.
constexpr size_t kFileDepth = 2;
// The files' array in a frame. The frame's only strings are the tool's and the keys, so this
// one is the files'.
constexpr std::string_view kFilesEmpty = "\"files\": []";

// What the library's dump gives for the entry at the depth of the files' array. Strings are
// written escaped, so every line feed of the text is one between two of its lines.
std::string EntryText(const Entry &entry) {
  const std::string flat =
      EntryJson(entry).dump(kIndent, ' ', false, Json::error_handler_t::replace);
  const std::string margin(kFileDepth * kIndent, ' ');
  std::string text;
  text.reserve(flat.size() + flat.size() / 16);
  for (const char c : flat) {
    text += c;
    if (c == '\n') text += margin;
  }
  return text;
}

class Document final : public Writer {
 public:
  Document(const ReportOptions &options, size_t count)
      : options_(options), pieces_(count), margin_(1 + kFileDepth * kIndent, ' ') {
    margin_[0] = '\n';
  }

  void Piece(size_t index, const Entry &entry) override { pieces_[index] = EntryText(entry); }

  // The files go out in input order as soon as those before them are done; the document's head
  // before them depends on no file, the summary after them on all.
  void Flow(const std::vector<Entry> &entries, size_t ready, const Emit &emit) override {
    static_cast<void>(entries);
    if (flowed_ == ready) return;
    if (flowed_ == 0) {
      const std::string frame = Frame(Summary());
      emit(std::string_view(frame).substr(0, ArrayContentAt(frame, kFilesEmpty)));
    }
    for (; flowed_ < ready; flowed_++) {
      if (flowed_ != 0) emit(",");
      emit(margin_);
      emit(pieces_[flowed_]);
      pieces_[flowed_] = std::string();
    }
  }

  void Report(const std::vector<Entry> &entries, const Emit &emit) override {
    Flow(entries, entries.size(), emit);
    const std::string frame = Frame(Summarize(entries));
    if (flowed_ == 0) {
      emit(frame);  // no file: the library's empty array as it stands
    } else {
      // The array's own margin before its "]".
      emit(std::string_view(margin_).substr(0, 1 + (kFileDepth - 1) * kIndent));
      emit(std::string_view(frame).substr(ArrayContentAt(frame, kFilesEmpty)));
    }
    emit("\n");
  }

 private:
  // The whole document with no file in it.
  std::string Frame(const Summary &summary) const {
    Json document = Object(5);
    document["schema_version"] = 2;
    document["tool"] =
        Json{{"name", options_.tool_name}, {"version", std::string(vortanik::version())}};
    document["max_findings"] = options_.max_findings ? Json(*options_.max_findings) : Json(nullptr);
    document["files"] = Json::array();
    document["summary"] = Json{{"files", summary.files},
                               {"passed", summary.passed},
                               {"failed", summary.failed},
                               {"not_checked", summary.not_checked},
                               {"skipped", summary.skipped},
                               {"counts", CountsJson(summary.counts)},
                               {"dropped_findings", summary.dropped_findings},
                               {"exit_status", ExitStatusOf(summary)}};
    // Every string was made valid UTF-8 above; replacing is only the last line of defence.
    return document.dump(kIndent, ' ', false, Json::error_handler_t::replace);
  }

  const ReportOptions options_;
  std::vector<std::string> pieces_;
  std::string margin_;  // a line feed and the margin of a file's object
  size_t flowed_ = 0;   // the files gone out
};

}  // namespace

std::unique_ptr<Writer> JsonWriter(const ReportOptions &options, size_t count) {
  return std::make_unique<Document>(options, count);
}

}  // namespace batch
