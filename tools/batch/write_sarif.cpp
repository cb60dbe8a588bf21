// write_sarif.cpp — the SARIF 2.1.0 report: one run, a rule per catalogue code, a result per
// finding, every file given to the checker among the artifacts.
//
// Locations are URIs relative to the base directory (uriBaseId SRCROOT, whose absolute URI the
// run carries) when the file lies under it, absolute file: URIs otherwise. Paths are made
// absolute and normalised lexically, without resolving links, so a URI names the path as given.
// What is not a finding (a file that could not be checked, an empty directory, findings past the
// limit) is a tool execution notification of the one invocation.
//
// The IBIS version whose rules ran for a file (Result::checker) is the property "checker" of its
// artifact and of each of its results; a rule's own "checker" is the version that brought the
// rule. A rule's help is the message's entry of docs/messages.md.
#include <filesystem>
#include <map>
#include <string_view>

#include "carry.h"
#include "json.h"
#include "report.h"
#include "rule_help.h"

namespace batch {

namespace {

namespace fs = std::filesystem;

constexpr const char *kBaseId = "SRCROOT";
// The results' array in a frame: everything before it is the tool and the base URI, whatever
// the files gave, so this key is the run's.
constexpr std::string_view kResultsEmpty = "\"results\":[]";

std::string SarifLevel(std::string_view severity) {
  return severity == "warning" ? "warning" : "error";
}

class Locator {
 public:
  explicit Locator(const ReportOptions &options)
      : cwd_(options.cwd), base_(fs::path(options.base).lexically_normal()) {}

  // An artifactLocation for the path, without an index.
  Json Location(const std::string &path) const {
    const fs::path absolute = (cwd_ / fs::path(path)).lexically_normal();
    const fs::path relative = absolute.lexically_relative(base_);
    Json location = Object(3);  // and the index, given later
    if (relative.empty() || *relative.begin() == "..") {
      location["uri"] = "file://" + UriPath(absolute.generic_string());
    } else {
      location["uri"] = UriPath(relative.generic_string());
      location["uriBaseId"] = kBaseId;
    }
    return location;
  }

  std::string BaseUri() const {
    std::string uri = "file://" + UriPath(base_.generic_string());
    if (uri.back() != '/') uri += '/';
    return uri;
  }

 private:
  fs::path cwd_, base_;
};

Json CheckerProperty(const std::string &checker) { return Json{{"checker", CarryUtf8(checker)}}; }

// The artifacts, each once, in the order they are first named.
class Artifacts {
 public:
  explicit Artifacts(const Locator &locator) : locator_(locator) {}

  // The index of the path's artifact, made when it is new. Two paths for one URI ("./a.ibs"
  // and "a.ibs") share it. A target checked by some version's rules carries that version.
  size_t Index(const std::string &path, bool target, const std::string &checker = "") {
    if (auto known = byPath_.find(path); known != byPath_.end()) return known->second;
    Json location = locator_.Location(path);
    const std::string key = location.dump();
    size_t index;
    if (auto found = byUri_.find(key); found != byUri_.end()) {
      index = found->second;
    } else {
      Json artifact{{"location", std::move(location)}};
      if (target) artifact["roles"] = Json::array({"analysisTarget"});
      if (target && !checker.empty()) artifact["properties"] = CheckerProperty(checker);
      list_.push_back(std::move(artifact));
      index = list_.size() - 1;
      byUri_.emplace(key, index);
    }
    byPath_.emplace(path, index);
    return index;
  }

  Json &List() { return list_; }

 private:
  const Locator &locator_;
  Json list_ = Json::array();
  std::map<std::string, size_t> byUri_, byPath_;
};

Json Message(const std::string &text) {
  return Json{{"text", text.empty() ? std::string("(no text)") : CarryUtf8(text)}};
}

Json Notification(const char *level, const std::string &text, Json location) {
  return Json{
      {"level", level},
      {"message", Message(text)},
      {"locations",
       Json::array({Json{{"physicalLocation", Json{{"artifactLocation", std::move(location)}}}}})}};
}

Json Rule(const vortanik::MessageInfo &info) {
  Json rule{{"id", CarryUtf8(info.code)}};
  if (!info.name.empty()) rule["name"] = CarryUtf8(info.name);
  rule["shortDescription"] = Message(info.summary);
  rule["fullDescription"] = Message(info.summary + " Reported as: " + info.format);
  rule["help"] = Json{{"text", CarryUtf8(RuleHelpText(info))},
                      {"markdown", CarryUtf8(RuleHelpMarkdown(info))}};
  rule["defaultConfiguration"] = Json{{"level", SarifLevel(info.severity)}};
  rule["properties"] = Json{{"checker", CarryUtf8(info.checker)}};
  return rule;
}

std::string SemanticVersion() {
  std::string_view version = vortanik::version();
  if (!version.empty() && (version.front() == 'V' || version.front() == 'v')) {
    version.remove_prefix(1);
  }
  return std::string(version);
}

// A result as written, but for the index of its artifact: artifacts are numbered in input order,
// so the index is only known when the pieces are put together. The result is built with its
// artifact location last, the index that location's last field, so the text ends where the
// index goes, and kResultTail closes what the text left open.
struct ResultText {
  std::string head;
  std::string file;  // the path of the file the result is in
};
constexpr std::string_view kResultTail = "}}}]}";
constexpr size_t kEmitSize = 1 << 16;

// What one entry gives: its results, written on the thread that checked it (a large log is
// mostly results), and its notifications.
struct EntryPiece {
  std::vector<ResultText> results;
  Json notifications = Json::array();
};

class Sarif final : public Writer {
 public:
  Sarif(const ReportOptions &options, size_t count,
        const std::vector<vortanik::MessageInfo> &catalogue)
      : options_(options), locator_(options_), pieces_(count) {
    for (const vortanik::MessageInfo &info : catalogue) {
      if (info.code.empty() || ruleIndex_.count(info.code) != 0) continue;
      ruleIndex_.emplace(info.code, rules_.size());
      rules_.push_back(Rule(info));
    }
  }

  void Piece(size_t index, const Entry &entry) override {
    EntryPiece &piece = pieces_[index];
    const std::string &path = entry.input.path;
    const Status status = StatusOf(entry);
    if (status == Status::skip) {
      piece.notifications.push_back(
          Notification("warning", path + ": " + NoteOf(entry), locator_.Location(path)));
      return;
    }
    if (status == Status::error) {
      piece.notifications.push_back(
          Notification("error", path + ": not checked: " + NoteOf(entry), locator_.Location(path)));
    }
    std::string lastFile;
    Json lastLocation;
    piece.results.reserve(entry.result.findings.size());
    const Json checker =
        entry.result.checker.empty() ? Json(nullptr) : CheckerProperty(entry.result.checker);
    for (const vortanik::Finding &finding : entry.result.findings) {
      Json result = Object(6);
      // Every result needs a rule id; a finding without a code has none in the catalogue to
      // name and is given one of "uncoded-bug", "uncoded-error", "uncoded-warning".
      result["ruleId"] = finding.code.empty()
                             ? "uncoded-" + std::string(vortanik::to_string(finding.severity))
                             : CarryUtf8(finding.code);
      if (auto rule = ruleIndex_.find(finding.code); rule != ruleIndex_.end()) {
        result["ruleIndex"] = rule->second;
      }
      result["level"] = finding.severity == vortanik::Severity::warning ? "warning" : "error";
      result["message"] = Message(finding.text);
      if (!checker.is_null()) result["properties"] = checker;
      std::string file = FileOf(entry, finding);
      if (piece.results.empty() || file != lastFile) {
        lastLocation = locator_.Location(file);
        lastFile = file;
      }
      Json physical = Object(2);
      // SARIF lines start at 1; a finding without one is located in the file as a whole.
      if (finding.line && *finding.line > 0)
        physical["region"] = Json{{"startLine", *finding.line}};
      physical["artifactLocation"] = lastLocation;
      result["locations"] = Json::array({Json{{"physicalLocation", std::move(physical)}}});
      std::string text = result.dump(-1, ' ', false, Json::error_handler_t::replace);
      text.resize(text.size() - kResultTail.size());
      piece.results.push_back({std::move(text), std::move(file)});
    }
    if (entry.result.dropped_findings != 0) {
      char text[96];
      std::snprintf(text, sizeof text, ": %zu findings past the limit of %zu not listed",
                    entry.result.dropped_findings, options_.max_findings.value_or(0));
      piece.notifications.push_back(Notification("warning", path + text, locator_.Location(path)));
    }
  }

  // The log up to its results is known before any file is checked; the results go out in input
  // order as soon as the files before them are done, and the artifacts they name and the
  // invocation follow them.
  void Flow(const std::vector<Entry> &entries, size_t ready, const Emit &emit) override {
    if (!bHeadOut_ && ready > flowed_) {
      const std::string frame = Frame(Json::array(), Json::object());
      emit(std::string_view(frame).substr(0, ArrayContentAt(frame, kResultsEmpty)));
      bHeadOut_ = true;
    }
    std::string text;  // results are small: they go out a few thousand bytes at a time
    for (; flowed_ < ready; flowed_++) {
      EntryPiece &piece = pieces_[flowed_];
      const std::string &path = entries[flowed_].input.path;
      if (entries[flowed_].checked) artifacts_.Index(path, true, entries[flowed_].result.checker);
      const std::string *lastFile = nullptr;
      std::string index;
      for (ResultText &result : piece.results) {
        if (lastFile == nullptr || result.file != *lastFile) {
          index = std::to_string(artifacts_.Index(result.file, result.file == path));
          lastFile = &result.file;
        }
        if (results_++ != 0) text += ',';
        text += result.head;
        text += ",\"index\":";
        text += index;
        text += kResultTail;
        if (text.size() >= kEmitSize) {
          emit(text);
          text.clear();
        }
      }
      for (Json &note : piece.notifications) notifications_.push_back(std::move(note));
      piece = EntryPiece();
    }
    if (!text.empty()) emit(text);
  }

  void Report(const std::vector<Entry> &entries, const Emit &emit) override {
    Flow(entries, entries.size(), emit);
    const Summary summary = Summarize(entries);
    Json invocation{{"executionSuccessful", summary.not_checked == 0},
                    {"exitCode", ExitStatusOf(summary)}};
    if (!notifications_.empty()) {
      invocation["toolExecutionNotifications"] = std::move(notifications_);
    }
    const std::string frame = Frame(std::move(artifacts_.List()), std::move(invocation));
    const size_t at = ArrayContentAt(frame, kResultsEmpty);
    if (!bHeadOut_) emit(std::string_view(frame).substr(0, at));
    emit(std::string_view(frame).substr(at));
    emit("\n");
  }

 private:
  // The whole log with no result in it.
  std::string Frame(Json artifacts, Json invocation) const {
    // Consumers compare numeric versions; the checker's own spelling goes into the full name.
    Json driver{{"name", options_.tool_name},
                {"fullName", options_.tool_name + " " + std::string(vortanik::version())},
                {"version", SemanticVersion()},
                {"semanticVersion", SemanticVersion()},
                {"informationUri", VORTANIK_INFORMATION_URI},
                {"rules", rules_}};
    Json run = Object(5);
    run["tool"] = Json{{"driver", std::move(driver)}};
    run["originalUriBaseIds"] = Json{{kBaseId, Json{{"uri", locator_.BaseUri()}}}};
    run["results"] = Json::array();
    run["artifacts"] = std::move(artifacts);
    run["invocations"] = Json::array({std::move(invocation)});

    Json document = Object(3);
    document["$schema"] = "https://json.schemastore.org/sarif-2.1.0.json";
    document["version"] = "2.1.0";
    document["runs"] = Json::array({std::move(run)});
    // Without indentation: a log is read by programs, and more than half of an indented one
    // would be blanks.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  const ReportOptions options_;
  const Locator locator_;
  Json rules_ = Json::array();
  std::map<std::string, size_t> ruleIndex_;
  std::vector<EntryPiece> pieces_;
  // What has gone out: the entries, the results; and what the invocation will list.
  bool bHeadOut_ = false;
  size_t flowed_ = 0, results_ = 0;
  Artifacts artifacts_{locator_};
  Json notifications_ = Json::array();
};

}  // namespace

std::unique_ptr<Writer> SarifWriter(const ReportOptions &options, size_t count,
                                    const std::vector<vortanik::MessageInfo> &catalogue) {
  return std::make_unique<Sarif>(options, count, catalogue);
}

}  // namespace batch
