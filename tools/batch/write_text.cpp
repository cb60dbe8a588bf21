// write_text.cpp — the text report: one line per entry, the program's own output under each
// checked file with --verbose, and a closing summary.
#include <iterator>
#include <string>

#include "carry.h"
#include "report.h"

namespace batch {

namespace {

constexpr const char *kWords[] = {"PASS ", "FAIL ", "ERROR", "SKIP "};  // ORDER Status
static_assert(std::size(kWords) == static_cast<size_t>(Status::skip) + 1, "one word per status");

// What the program printed for the file after its program line (the same for every file).
std::string_view AfterProgramLine(const std::string &output) {
  const size_t end = output.find('\n');
  return end == std::string::npos ? std::string_view() : std::string_view(output).substr(end + 1);
}

class Text final : public Writer {
 public:
  Text(const ReportOptions &options, size_t count) : options_(options), pieces_(count) {}

  void Piece(size_t index, const Entry &entry) override {
    std::string &out = pieces_[index];
    const Status status = StatusOf(entry);
    out += kWords[static_cast<int>(status)];
    out += ' ';
    out += PrintableText(entry.input.path);
    out += "  (";
    const vortanik::Result &result = entry.result;
    if (status == Status::pass || status == Status::fail) {
      out += result.checker + ": " + CountsText(result.counts);
    } else if (status == Status::skip) {
      out += NoteOf(entry);
    } else if (entry.checked && !result.checker.empty()) {
      out += result.checker + ": " + CountsText(result.counts) + "; " + NoteOf(entry);
    } else {
      out += "not checked: " + NoteOf(entry);
    }
    out += ")\n";
    if (!options_.verbose || !entry.checked) return;
    out += AfterProgramLine(result.output);
    if (result.dropped_output_bytes != 0) {
      const vortanik::Counts &c = result.counts;
      out += '[';
      out += std::to_string(result.dropped_output_bytes);
      out += " more bytes of findings not shown, of ";
      out += std::to_string(c.bugs + c.errors + c.warnings);
      out += " findings in all]\n";
    }
    out += '\n';
  }

  void Flow(const std::vector<Entry> &entries, size_t ready, const Emit &emit) override {
    static_cast<void>(entries);
    for (; flowed_ < ready; flowed_++) {
      emit(pieces_[flowed_]);
      pieces_[flowed_] = std::string();
    }
  }

  void Report(const std::vector<Entry> &entries, const Emit &emit) override {
    Flow(entries, entries.size(), emit);
    const Summary summary = Summarize(entries);
    emit(std::to_string(summary.files) + (summary.files == 1 ? " file: " : " files: ") +
         std::to_string(summary.passed) + " passed, " + std::to_string(summary.failed) +
         " failed, " + std::to_string(summary.not_checked) + " not checked, " +
         std::to_string(summary.skipped) + " skipped; " + CountsText(summary.counts) + "\n");
  }

 private:
  const ReportOptions options_;
  std::vector<std::string> pieces_;
  size_t flowed_ = 0;  // the entries gone out
};

}  // namespace

std::unique_ptr<Writer> TextWriter(const ReportOptions &options, size_t count) {
  return std::make_unique<Text>(options, count);
}

}  // namespace batch
