// main.cpp — vortanik-plot: checks one IBIS file and writes its report, an HTML page with every
// curve drawn and every finding beside it, and on request each plot as an SVG file of its own.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "chart.hpp"
#include "names.hpp"
#include "page.hpp"
#include "vortanik/vortanik.hpp"

namespace {

// Exit statuses.
constexpr int kWritten = 0;     // the report was written, whatever the verdict
constexpr int kNotWritten = 1;  // the page or an SVG file could not be written
constexpr int kUsage = 2;       // the command line is wrong
constexpr int kUnreadable = 3;  // the file could not be checked: not named .ibs, absent, empty

// The checker's output is on the page for reference; past this it is cut.
constexpr size_t kOutputBytes = 1 << 20;

constexpr char kUsageText[] =
    "Usage: vortanik-plot [--output FILE.html] [--svg DIR] [--only-2.1] FILE.ibs\n"
    "\n"
    "Checks FILE.ibs as vortanik does and writes a report of it: one HTML page that opens\n"
    "offline and needs no script, with the verdict, every finding, and per model its values,\n"
    "a plot of each VI table and of its rising and falling waveforms, per component its pins,\n"
    "per [Test Data] a plot of each kind of its golden waveforms, per [Test Load] its\n"
    "elements, and per package model its matrices. The page's name is printed when it is\n"
    "written.\n"
    "A file of IBIS 3.0 to 7.2, which vortanik refuses, is checked by its own version.\n"
    "\n"
    "  -o, --output FILE  write the page to FILE (\"-\": standard output); by default the\n"
    "                     input's name with \".ibs\" replaced by \".html\"\n"
    "  --svg DIR          also write each plot as an SVG file of its own into DIR\n"
    "                     (made when missing), named after its model and table\n"
    "  --only-2.1         check as vortanik does: IBIS 1.x and 2.x only, a later file is\n"
    "                     refused (and the page says so)\n"
    "  -h, --help         print this text\n"
    "  --version          print the version\n"
    "\n"
    "Exit status: 0 the report was written, whatever the verdict; 1 the page or an SVG\n"
    "file could not be written; 2 usage error (also an --output that names the input, an\n"
    ".ibs or a .pkg file); 3 the file could not be checked (not named .ibs, not found,\n"
    "unreadable or empty): the checker's message is printed and nothing is written.\n";

int Usage(const char *message) {
  std::fprintf(stderr, "vortanik-plot: %s\n\n%s", message, kUsageText);
  return kUsage;
}

bool SameFile(const std::string &a, const std::string &b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool WriteAll(std::FILE *file, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

bool WriteFile(const std::string &path, std::string_view text) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = WriteAll(file, text);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char *argv[]) {
  std::string input, output, svg_dir;
  bool have_input = false, have_output = false, have_svg = false, only_21 = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&](std::string &into, bool &have, const char *name) {
      if (have) return Usage((std::string(name) + " given twice").c_str()) == 0;
      if (i + 1 >= argc) return Usage((std::string(name) + " needs a value").c_str()) == 0;
      into = argv[++i];
      have = true;
      return true;
    };
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsageText, stdout);
      return kWritten;
    }
    if (arg == "--version") {
      const std::string_view v = vortanik::version();
      std::printf("vortanik-plot %.*s\n", static_cast<int>(v.size()), v.data());
      return kWritten;
    }
    if (arg == "-o" || arg == "--output") {
      if (!value(output, have_output, "--output")) return kUsage;
    } else if (arg.rfind("--output=", 0) == 0) {
      if (have_output) return Usage("--output given twice");
      output = arg.substr(9);
      have_output = true;
    } else if (arg == "--svg") {
      if (!value(svg_dir, have_svg, "--svg")) return kUsage;
    } else if (arg.rfind("--svg=", 0) == 0) {
      if (have_svg) return Usage("--svg given twice");
      svg_dir = arg.substr(6);
      have_svg = true;
    } else if (arg == "--only-2.1") {
      only_21 = true;
    } else if (arg == "--") {
      if (i + 2 != argc || have_input) return Usage("one IBIS file, please");
      input = argv[++i];
      have_input = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(("unknown option " + std::string(arg)).c_str());
    } else {
      if (have_input) return Usage("one IBIS file, please");
      input = arg;
      have_input = true;
    }
  }
  if (!have_input) return Usage("no IBIS file named");
  if (input.empty()) return Usage("the IBIS file's name is empty");
  if (have_output && output.empty()) return Usage("--output needs a file name");
  if (have_svg && svg_dir.empty()) return Usage("--svg needs a directory");
  if (!have_output) output = vortanik::plot::default_output_name(input);
  const bool to_stdout = output == "-";
  if (!to_stdout) {
    if (vortanik::plot::names_ibis_file(output)) {
      return Usage(("will not write the report over an IBIS or package file: " + output).c_str());
    }
    if (SameFile(output, input) || SameFile(output, input + ".ibs")) {
      return Usage(("--output names the input file: " + output).c_str());
    }
  }

  vortanik::Options options;
  options.max_findings = vortanik::default_finding_limit;
  options.max_output_bytes = kOutputBytes;
  options.newer_versions = !only_21;
  const vortanik::Document document = vortanik::load_file(input, options);
  if (document.result.status == 2) {
    std::fprintf(stderr, "vortanik-plot: %s could not be checked:\n%s", input.c_str(),
                 document.result.output.c_str());
    return kUnreadable;
  }

  int status = kWritten;
  std::set<std::string> svg_names;
  vortanik::plot::PageOptions page_options;
  page_options.input_name = input;
  page_options.newer_versions = options.newer_versions;
  if (have_svg) {
    std::error_code error;
    std::filesystem::create_directories(svg_dir, error);
    if (!std::filesystem::is_directory(svg_dir)) {
      std::fprintf(stderr, "vortanik-plot: cannot make the directory %s: %s\n", svg_dir.c_str(),
                   error ? error.message().c_str() : "not a directory");
      return kNotWritten;
    }
    page_options.on_plot = [&](const std::string &model, std::string_view table,
                               const vortanik::plot::Rendered &plot) {
      const std::string name = vortanik::plot::svg_file_name(model, table, svg_names);
      const std::string path = (std::filesystem::path(svg_dir) / name).string();
      if (!WriteFile(path, vortanik::plot::standalone_svg(plot)) && status == kWritten) {
        std::fprintf(stderr, "vortanik-plot: cannot write %s: %s\n", path.c_str(),
                     std::strerror(errno));
        status = kNotWritten;
      }
    };
  }

  if (to_stdout) {
    bool ok = true;
    vortanik::plot::write_page(document, page_options,
                               [&](std::string_view piece) { ok = ok && WriteAll(stdout, piece); });
    if (std::fflush(stdout) != 0 || !ok) {
      std::fprintf(stderr, "vortanik-plot: cannot write the page to standard output\n");
      return kNotWritten;
    }
    return status;
  }

  // The page is written beside its place and renamed into it once whole: a failed run leaves no
  // half page, and a reader never sees one.
  const std::string temporary = output + ".part" + std::to_string(getpid());
  std::FILE *file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "vortanik-plot: cannot write %s: %s\n", output.c_str(),
                 std::strerror(errno));
    return kNotWritten;
  }
  bool ok = true;
  vortanik::plot::write_page(document, page_options,
                             [&](std::string_view piece) { ok = ok && WriteAll(file, piece); });
  const int saved = errno;
  if (std::fclose(file) != 0 || !ok || std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "vortanik-plot: cannot write %s: %s\n", output.c_str(),
                 std::strerror(ok ? errno : saved));
    std::remove(temporary.c_str());
    return kNotWritten;
  }
  std::printf("%s\n", output.c_str());
  return status;
}
