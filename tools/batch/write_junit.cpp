// write_junit.cpp — the JUnit XML report: one testsuite, one testcase per entry; a failure
// holding the findings for a file that fails, an error for one that could not be checked, a
// skipped for an empty directory or a loop. The findings of a file that passes go to its
// system-out. A checked file's testcase names the IBIS version whose rules ran in its property
// "checker", as pytest and Jenkins write a testcase's properties; the failure's message starts
// with it too, as the text report's line does. No times are written, so the report is the same
// from run to run.
#include <string>

#include "carry.h"
#include "report.h"

namespace batch {

namespace {

std::string Attr(const std::string &bytes) { return XmlText(CarryUtf8(bytes), true); }
std::string Text(const std::string &bytes) { return XmlText(CarryUtf8(bytes), false); }

// One line per finding, as compilers write them: file:line: severity: text [code].
std::string FindingLines(const Entry &entry, const ReportOptions &options) {
  std::string out;
  for (const vortanik::Finding &finding : entry.result.findings) {
    out += FileOf(entry, finding);
    if (finding.line) {
      out += ':';
      out += std::to_string(*finding.line);
    }
    out += ": ";
    out += vortanik::to_string(finding.severity);
    out += ": " + finding.text;
    if (!finding.code.empty()) out += " [" + finding.code + "]";
    out += '\n';
  }
  if (entry.result.dropped_findings != 0) {
    out += std::to_string(entry.result.dropped_findings) + " findings past the limit of " +
           std::to_string(options.max_findings.value_or(0)) + " not listed\n";
  }
  return out;
}

class Junit final : public Writer {
 public:
  Junit(const ReportOptions &options, size_t count)
      : options_(options), name_(Attr(options.tool_name)), pieces_(count) {}

  void Piece(size_t index, const Entry &entry) override {
    std::string &out = pieces_[index];
    const Status status = StatusOf(entry);
    const vortanik::Result &result = entry.result;
    out += "  <testcase classname=\"" + name_ + "\" name=\"" + Attr(entry.input.path) + "\"";
    const std::string findings = FindingLines(entry, options_);
    if (status == Status::pass && findings.empty() && result.checker.empty()) {
      out += "/>\n";
      return;
    }
    out += ">\n";
    if (!result.checker.empty()) {
      out += "    <properties>\n      <property name=\"checker\" value=\"" + Attr(result.checker) +
             "\"/>\n    </properties>\n";
    }
    switch (status) {
      case Status::pass:
        if (!findings.empty()) out += "    <system-out>" + Text(findings) + "</system-out>\n";
        break;
      case Status::fail:
        out += "    <failure message=\"" + Attr(result.checker + ": " + CountsText(result.counts)) +
               "\" type=\"failed\">" + Text(findings) + "</failure>\n";
        break;
      case Status::error:
        out += "    <error message=\"" + Attr("not checked: " + NoteOf(entry)) +
               "\" type=\"not-checked\">" + Text(findings) + "</error>\n";
        break;
      case Status::skip: out += "    <skipped message=\"" + Attr(NoteOf(entry)) + "\"/>\n"; break;
    }
    out += "  </testcase>\n";
  }

  void Report(const std::vector<Entry> &entries, const Emit &emit) override {
    const Summary summary = Summarize(entries);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<testsuite name=\"" + name_ + "\" tests=\"" + std::to_string(entries.size()) +
           "\" failures=\"" + std::to_string(summary.failed) + "\" errors=\"" +
           std::to_string(summary.not_checked) + "\" skipped=\"" + std::to_string(summary.skipped) +
           "\">\n";
    out += "  <properties>\n    <property name=\"version\" value=\"" +
           Attr(std::string(vortanik::version())) + "\"/>\n  </properties>\n";
    emit(out);
    for (std::string &piece : pieces_) {
      emit(piece);
      piece = std::string();
    }
    emit("</testsuite>\n");
  }

 private:
  const ReportOptions options_;
  const std::string name_;
  std::vector<std::string> pieces_;
};

}  // namespace

std::unique_ptr<Writer> JunitWriter(const ReportOptions &options, size_t count) {
  return std::make_unique<Junit>(options, count);
}

}  // namespace batch
