// main.cpp — vortanik-batch: checks many IBIS files at once, each as `vortanik FILE` would,
// and writes one report for all of them (text, JSON, SARIF or JUnit).
//
// The walk of the inputs (inputs.cpp), the pool of checks (checks.cpp) and one writer per
// format (write_*.cpp) do the work; this file reads the command line, draws the progress line
// and writes the report where it is asked for.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "checks.h"
#include "inputs.h"
#include "report.h"
#include "vortanik/vortanik.hpp"

namespace {

constexpr const char *kTool = "vortanik-batch";
// The output --verbose shows of a file is cut at this many bytes per finding of the limit: room
// for the two lines of the longest layouts, so that about as many findings show as are kept.
constexpr size_t kLayoutRoom = 256;

enum class Format { text, json, sarif, junit };

struct Settings {
  Format format = Format::text;
  std::optional<std::string> output;
  unsigned jobs = 0;
  bool verbose = false;
  bool only_21 = false;  // the program's versions only: a file of IBIS 3.0 or later is refused
  size_t max_findings = vortanik::default_finding_limit;
  std::optional<std::string> base;
  std::vector<std::string> paths;
};

unsigned DefaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
}

void PrintHelp() {
  std::printf(
      "Usage: %s [options] PATH...\n"
      "Checks IBIS files, each as `vortanik FILE` does, and writes one report for all of them;\n"
      "files of IBIS 3.0 to 7.2, which vortanik refuses, are checked by their own version.\n"
      "A PATH is a file, a directory (walked for files whose name ends in .ibs in any case,\n"
      "and in .ebd or .ims unless --only-2.1), or - (more paths read from standard\n"
      "input, one a line).\n"
      "\n"
      "Options:\n"
      "  -f, --format FORMAT   text (the default), json, sarif or junit\n"
      "  -o, --output FILE     write the report to FILE instead of standard output\n"
      "  -j, --jobs N          check N files at once (default: the number of cores, %u)\n"
      "  -v, --verbose         text: show under each file what vortanik prints for it\n"
      "      --max-findings N  keep at most N findings a file (default %zu; 0: no limit)\n"
      "      --base DIR        sarif: locations relative to DIR (default: the working directory)\n"
      "      --only-2.1        check as vortanik does: IBIS 1.x and 2.x only, later files refused\n"
      "  -h, --help            show this help and exit\n"
      "      --version         show the version and exit\n"
      "\n"
      "Exit status: 0 when every file passed, 1 when any failed or could not be checked,\n"
      "2 for a usage error or a report that could not be written.\n",
      kTool, DefaultJobs(), vortanik::default_finding_limit);
}

[[noreturn]] void UsageError(const std::string &message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kTool, message.c_str(),
               kTool);
  std::exit(2);
}

unsigned long long Number(const std::string &option, const char *text, unsigned long long low,
                          unsigned long long high) {
  char *end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*text < '0' || *text > '9' || *end != '\0' || errno != 0 || value < low || value > high) {
    UsageError("invalid number '" + std::string(text) + "' for " + option);
  }
  return value;
}

Format FormatNamed(const char *name) {
  const std::string format = name;
  if (format == "text") return Format::text;
  if (format == "json") return Format::json;
  if (format == "sarif") return Format::sarif;
  if (format == "junit") return Format::junit;
  UsageError("unknown format '" + format + "' (text, json, sarif or junit)");
}

Settings ReadCommandLine(int argc, char **argv) {
  Settings settings;
  bool bOptions = true;
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    if (!bOptions || arg == "-" || arg.empty() || arg[0] != '-') {
      settings.paths.push_back(arg);
      continue;
    }
    if (arg == "--") {
      bOptions = false;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      PrintHelp();
      std::exit(0);
    }
    if (arg == "--version") {
      const std::string_view version = vortanik::version();
      std::printf("%s %.*s\n", kTool, static_cast<int>(version.size()), version.data());
      std::exit(0);
    }
    if (arg == "-v" || arg == "--verbose") {
      settings.verbose = true;
      continue;
    }
    if (arg == "--only-2.1") {
      settings.only_21 = true;
      continue;
    }
    // Options with a value: "--name value", "--name=value" or "-x value".
    std::string name = arg;
    const char *value = nullptr;
    if (const size_t equals = arg.find('=');
        arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = argv[i] + equals + 1;
    }
    const bool bTakesValue = name == "-f" || name == "--format" || name == "-o" ||
                             name == "--output" || name == "-j" || name == "--jobs" ||
                             name == "--max-findings" || name == "--base";
    if (!bTakesValue) UsageError("unknown option '" + arg + "'");
    if (value == nullptr) {
      if (i + 1 >= argc) UsageError("option '" + name + "' needs a value");
      value = argv[++i];
    }
    if (name == "-f" || name == "--format") {
      settings.format = FormatNamed(value);
    } else if (name == "-o" || name == "--output") {
      settings.output = value;
    } else if (name == "-j" || name == "--jobs") {
      settings.jobs = static_cast<unsigned>(Number(name, value, 1, 1024));
    } else if (name == "--max-findings") {
      settings.max_findings = static_cast<size_t>(Number(name, value, 0, SIZE_MAX));
    } else {
      settings.base = value;
    }
  }
  if (settings.paths.empty()) UsageError("no path given");
  if (settings.jobs == 0) settings.jobs = DefaultJobs();
  return settings;
}

// One line on the terminal, redrawn in place; cleared when the checks are done.
void DrawProgress(size_t done, size_t total, size_t failed) {
  if (done == total) {
    std::fputs("\r\033[K", stderr);
  } else {
    std::fprintf(stderr, "\r%s: %zu of %zu files checked, %zu failed\033[K", kTool, done, total,
                 failed);
  }
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char **argv) {
  const Settings settings = ReadCommandLine(argc, argv);

  // The report's file is opened first: a run that cannot be reported is not started.
  std::FILE *out = stdout;
  if (settings.output) {
    out = std::fopen(settings.output->c_str(), "wb");
    if (out == nullptr) {
      std::fprintf(stderr, "%s: cannot write '%s': %s\n", kTool, settings.output->c_str(),
                   std::strerror(errno));
      return 2;
    }
  }

  std::vector<batch::Input> inputs = batch::CollectInputs(settings.paths, stdin, !settings.only_21);

  // The text report lists no findings (the first one, at most, says why a file could not be
  // opened), and only with --verbose the program's output, which the other formats need none of
  // (the program line, the "Checking" lines and the summary are kept whatever the limit).
  // Past both limits the checker counts findings without making their texts.
  vortanik::Options options;
  options.newer_versions = !settings.only_21;
  const bool bText = settings.format == Format::text;
  if (bText) {
    options.max_findings = 1;
  } else if (settings.max_findings != 0) {
    options.max_findings = settings.max_findings;
  }
  if (!bText || !settings.verbose) {
    options.max_output_bytes = 0;
  } else if (settings.max_findings != 0 && settings.max_findings <= SIZE_MAX / kLayoutRoom) {
    options.max_output_bytes = settings.max_findings * kLayoutRoom;
  }

  batch::ReportOptions report;
  report.verbose = settings.verbose;
  if (settings.max_findings != 0) report.max_findings = settings.max_findings;
  std::error_code error;
  report.cwd = std::filesystem::current_path(error).string();
  report.base = std::filesystem::absolute(settings.base.value_or("."), error).lexically_normal();
  std::unique_ptr<batch::Writer> writer;
  switch (settings.format) {
    case Format::text: writer = batch::TextWriter(report, inputs.size()); break;
    case Format::json: writer = batch::JsonWriter(report, inputs.size()); break;
    case Format::sarif:
      writer = batch::SarifWriter(report, inputs.size(), vortanik::catalogue());
      break;
    case Format::junit: writer = batch::JunitWriter(report, inputs.size()); break;
  }

  batch::ProgressFn progress;
  const size_t total = inputs.size();
  if (isatty(STDERR_FILENO)) {
    progress = [total](size_t done, size_t failed) { DrawProgress(done, total, failed); };
  }
  // The report goes out as it grows, the files in input order, unless it shares the terminal
  // with the progress line: there it is written when the line is gone.
  bool bWritten = true;
  int writeError = 0;
  const batch::Emit emit = [out, &bWritten, &writeError](std::string_view part) {
    if (!bWritten || part.empty()) return;
    if (std::fwrite(part.data(), 1, part.size(), out) != part.size()) {
      bWritten = false;
      writeError = errno;
    }
  };
  batch::FlowFn flow;
  if (!progress || out != stdout || !isatty(STDOUT_FILENO)) {
    flow = [&writer, &emit](const std::vector<batch::Entry> &done, size_t ready) {
      writer->Flow(done, ready, emit);
    };
  }
  const std::vector<batch::Entry> entries = batch::RunChecks(
      std::move(inputs), settings.jobs, options,
      [&writer](size_t index, const batch::Entry &entry) { writer->Piece(index, entry); }, flow,
      progress);
  writer->Report(entries, emit);
  const bool bFlushed = std::fflush(out) == 0;
  if (bWritten && !bFlushed) {
    bWritten = false;
    writeError = errno;
  }
  if (out != stdout && std::fclose(out) != 0 && bWritten) {
    bWritten = false;
    writeError = errno;
  }
  if (!bWritten) {
    std::fprintf(stderr, "%s: cannot write the report to '%s': %s\n", kTool,
                 settings.output ? settings.output->c_str() : "standard output",
                 std::strerror(writeError));
    return 2;
  }
  return batch::ExitStatusOf(batch::Summarize(entries));
}
