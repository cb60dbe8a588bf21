// write_json.cpp — the JSON report (its schema: docs/vortanik-batch.schema.json).
//
// Fields keep the order they are written in, so the document reads top down like the text
// report. Every text passes through CarryUtf8 first: the document is valid UTF-8 whatever the
// input held.
#include <nlohmann/json.hpp>

#include "carry.h"
#include "report.h"

namespace batch {

namespace {

using Json = nlohmann::ordered_json;

// An object with room for its fields. The library keeps an object's fields in a vector whose
// elements it cannot move (their keys are const): each time it grows, it copies what it holds,
// a whole list of findings or of files included.
Json Object(size_t fields) {
  Json object = Json::object();
  object.get_ref<Json::object_t &>().reserve(fields);
  return object;
}

Json CountsJson(const vortanik::Counts &counts) {
  return Json{{"bugs", counts.bugs}, {"errors", counts.errors}, {"warnings", counts.warnings}};
}

Json NullOr(const std::string &text) { return text.empty() ? Json(nullptr) : Json(CarryUtf8(text)); }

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
  for (const vortanik::Finding &finding : result.findings) findings.push_back(FindingJson(entry, finding));
  out["findings"] = std::move(findings);
  out["dropped_findings"] = result.dropped_findings;
  return out;
}

class Document final : public Writer {
 public:
  Document(const ReportOptions &options, size_t count) : options_(options), pieces_(count) {}

  void Piece(size_t index, const Entry &entry) override { pieces_[index] = EntryJson(entry); }

  std::string Report(const std::vector<Entry> &entries) override {
    Json document = Object(5);
    document["schema_version"] = 1;
    document["tool"] = Json{{"name", options_.tool_name},
                            {"version", std::string(vortanik::version())}};
    document["max_findings"] =
        options_.max_findings ? Json(*options_.max_findings) : Json(nullptr);
    Json files = Json::array();
    for (Json &piece : pieces_) files.push_back(std::move(piece));
    document["files"] = std::move(files);
    const Summary summary = Summarize(entries);
    document["summary"] = Json{{"files", summary.files},
                               {"passed", summary.passed},
                               {"failed", summary.failed},
                               {"not_checked", summary.not_checked},
                               {"skipped", summary.skipped},
                               {"counts", CountsJson(summary.counts)},
                               {"dropped_findings", summary.dropped_findings},
                               {"exit_status", ExitStatusOf(summary)}};
    // Every string was made valid UTF-8 above; replacing is only the last line of defence.
    std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    return text;
  }

 private:
  const ReportOptions options_;
  std::vector<Json> pieces_;
};

}  // namespace

std::unique_ptr<Writer> JsonWriter(const ReportOptions &options, size_t count) {
  return std::make_unique<Document>(options, count);
}

}  // namespace batch
