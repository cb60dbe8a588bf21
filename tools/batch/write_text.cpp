// write_text.cpp — the text report: one line per entry, the program's own output under each
// checked file with --verbose, and a closing summary. Every text from outside (paths, notes,
// the program's lines) goes through PrintableText or PrintableLines, so that neither a file's
// name nor its content can make a line of its own or send a terminal a control sequence.
#include <dirent.h>

#include <iterator>
#include <string>
#include <vector>

#include "carry.h"
#include "report.h"

namespace batch {

namespace {

constexpr const char *kWords[] = {"PASS ", "FAIL ", "ERROR", "SKIP "};  // ORDER Status
static_assert(std::size(kWords) == static_cast<size_t>(Status::skip) + 1, "one word per status");

// The checker takes this many bytes of the name it is given (the rest is cut off).
constexpr size_t kCheckerNameLimit = 260;

// What the program printed for the file after its program line (the same for every file).
std::string_view AfterProgramLine(const std::string &output) {
  const size_t end = output.find('\n');
  return end == std::string::npos ? std::string_view() : std::string_view(output).substr(end + 1);
}

bool HoldsLineFeed(std::string_view name) { return name.find('\n') != std::string_view::npos; }

bool EndsInPkg(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'p' && (tail[2] | 0x20) == 'k' &&
         (tail[3] | 0x20) == 'g';
}

// The directory part of a path, separator included ("" for none), as the checker takes it.
std::string DirectoryOf(const std::string &path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// The names of files that the program's output for the entry may quote and that hold a line
// feed, for PrintableLines: the directory part and the rest of the path (the checker quotes
// either or both, in another case when it found the file so), also of as much of the path as
// the checker reads, and, when the output names a .pkg file, the .pkg files beside the file.
std::vector<std::string> QuotedNames(const Entry &entry, std::string_view output) {
  std::vector<std::string> names;
  const std::string &path = entry.input.path;
  const std::string read = path.substr(0, kCheckerNameLimit);
  std::vector<std::string> given = {path};
  if (read != path) given.push_back(read);
  for (const std::string &name : given) {
    const std::string directory = DirectoryOf(name);
    for (std::string part : {directory, name.substr(directory.size())}) {
      if (HoldsLineFeed(part)) names.push_back(std::move(part));
    }
  }
  bool bNamesPkg = false;
  for (size_t at = 0; !bNamesPkg && (at = output.find('.', at)) != std::string_view::npos; at++) {
    bNamesPkg = EndsInPkg(output.substr(at, 4));
  }
  if (!bNamesPkg) return names;
  const std::string directory = DirectoryOf(read);
  if (DIR *listing = opendir(directory.empty() ? "." : directory.c_str())) {
    while (const dirent *file = readdir(listing)) {
      if (HoldsLineFeed(file->d_name) && EndsInPkg(file->d_name)) names.push_back(file->d_name);
    }
    closedir(listing);
  }
  return names;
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
      out += PrintableText(NoteOf(entry));
    } else if (entry.checked && !result.checker.empty()) {
      out += result.checker + ": " + CountsText(result.counts) + "; ";
      out += PrintableText(NoteOf(entry));
    } else {
      out += "not checked: ";
      out += PrintableText(NoteOf(entry));
    }
    out += ")\n";
    if (!options_.verbose || !entry.checked) return;
    const std::string_view printed = AfterProgramLine(result.output);
    out += PrintableLines(printed, QuotedNames(entry, printed));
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
