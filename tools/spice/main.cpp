// main.cpp — vortanik-spice: writes the models of an IBIS file as ngspice subcircuits, lists
// them, or simulates them against the file's own waveforms (--verify).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "document.hpp"
#include "unmodelled.hpp"
#include "verify.hpp"
#include "vortanik/vortanik.hpp"

namespace {

using namespace vortanik::spice;

// Exit statuses.
constexpr int kOk = 0;
constexpr int kBeyond = 1;      // --verify: a figure is past its tolerance
constexpr int kUsage = 2;       // the command line is wrong, or the file cannot be read
constexpr int kNotModel = 3;    // a model asked for cannot be simulated: what is missing is said
constexpr int kNoNgspice = 4;   // --verify: ngspice could not be run or did not finish
constexpr int kNotWritten = 5;  // the netlist could not be written

constexpr char kUsageText[] =
    "Usage: vortanik-spice [options] FILE.ibs\n"
    "\n"
    "Writes the models of FILE.ibs as ngspice subcircuits, one .subckt per model and corner,\n"
    "named <model>_<corner>, with the ports PAD IN EN (buffers that can be disabled), PAD IN\n"
    "(outputs, open drain, sink or source) or PAD (inputs, terminators). IN and EN are logic\n"
    "inputs against node 0, high above 0.5 V; EN follows the model's Enable (active high when\n"
    "not given). The netlist goes to standard output unless --output names a file.\n"
    "\n"
    "  -m, --model NAME       only this [Model] (default: every model of the file)\n"
    "  -c, --corner CORNER    typ, min or max (default: typ, and min and max where the model\n"
    "                         has data of its own for them)\n"
    "  --component C --pin P  PAD is pin P of [Component] C, behind its R/L/C_pin or the\n"
    "                         component's R/L/C_pkg (the pin's model is written)\n"
    "  -o, --output FILE      write the netlist to FILE (\"-\": standard output)\n"
    "  -l, --list             list the models, their ports and subcircuits, the model\n"
    "                         selectors, and what is not modelled; write nothing\n"
    "  --verify               simulate each subcircuit with ngspice into every waveform's\n"
    "                         fixture and into loads the file does not hold, and print how\n"
    "                         far each result is from the file's tables\n"
    "  --tolerance PERCENT    the largest difference --verify accepts (default 1)\n"
    "  --delay-tolerance T    also judge the shift of each 50 % crossing (seconds; 5p, 5e-12)\n"
    "  --ngspice PROGRAM      the simulator to run (default: ngspice, looked up in PATH)\n"
    "  --timeout SECONDS      the longest a simulation may take (default 60)\n"
    "  --only-2.1             read as vortanik does: IBIS 1.x and 2.x only, a file of 3.0 or\n"
    "                         later refused (default: each file by its own version)\n"
    "  -h, --help             print this text\n"
    "  --version              print the version\n"
    "\n"
    "Each file is read by its own [IBIS Ver] (2.1 rules for 2.x files). What the subcircuits do\n"
    "not model (keywords the file holds that are read over, a [Model Selector]'s choice) is\n"
    "said on standard error and in the netlist's comments.\n"
    "\n"
    "Exit status: 0 written (or listed, or verified within the tolerance); 1 --verify found a\n"
    "figure beyond the tolerance; 2 usage error, or the file cannot be read; 3 a model asked\n"
    "for cannot be simulated (what it lacks is printed; no netlist is written); 4 ngspice could\n"
    "not be run or did not finish; 5 the netlist could not be written.\n";

int Usage(const std::string &message) {
  std::fprintf(stderr, "vortanik-spice: %s\n\n%s", message.c_str(), kUsageText);
  return kUsage;
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char a = s[s.size() - tail.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != tail[i]) return false;
  }
  return true;
}

bool SameFile(const std::string &a, const std::string &b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// A number with an optional SPICE scale letter (f p n u m k meg g), as the tolerance options
// are given.
bool ParseNumber(const std::string &text, double &value) {
  if (text.empty()) return false;
  char *end = nullptr;
  value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(value)) return false;
  std::string rest(end);
  for (char &c : rest) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  static constexpr struct {
    const char *suffix;
    double scale;
  } kScales[] = {{"", 1},       {"s", 1},     {"f", 1e-15}, {"fs", 1e-15}, {"p", 1e-12},
                 {"ps", 1e-12}, {"n", 1e-9},  {"ns", 1e-9}, {"u", 1e-6},   {"us", 1e-6},
                 {"m", 1e-3},   {"ms", 1e-3}, {"k", 1e3},   {"meg", 1e6},  {"g", 1e9}};
  for (const auto &scale : kScales) {
    if (rest == scale.suffix) {
      value *= scale.scale;
      return true;
    }
  }
  return false;
}

bool WriteAll(std::FILE *file, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// One line per model: its name, type, ports and subcircuits, or why it has none; then the
// model selectors and what is not modelled.
void PrintList(const std::vector<ModelExport> &exports, const std::vector<std::string> &selectors,
               const std::vector<std::string> &unmodelled) {
  for (const ModelExport &e : exports) {
    const std::string &type = e.model->model_type.empty() ? "-" : e.model->model_type;
    std::printf("%s  %s  %s", e.model->name.c_str(), type.c_str(),
                e.kind ? port_list(*e.kind) : "-");
    if (e.problems.empty()) {
      for (const Corner corner : e.corners) {
        std::printf("  %s_%s", e.spice_name.c_str(), corner_name(corner));
      }
      std::printf("\n");
    } else {
      std::printf("  not simulated:");
      for (size_t i = 0; i < e.problems.size(); ++i) {
        std::printf("%s %s", i ? ";" : "", e.problems[i].c_str());
      }
      std::printf("\n");
    }
  }
  for (const std::string &line : selectors) std::printf("%s\n", line.c_str());
  for (const std::string &line : unmodelled) std::printf("not modelled: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char *argv[]) {
  std::string input, output;
  bool have_input = false, have_output = false, list = false, verify = false, only_21 = false;
  Request request;
  VerifyOptions verify_options;
  bool have_tolerance = false, have_delay = false, have_ngspice = false, have_timeout = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool has_value = false;
    // "--name=value" is "--name value".
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
      has_value = true;
    }
    const auto take = [&](const char *name) {
      if (has_value) return true;
      if (i + 1 >= argc) return Usage(std::string(name) + " needs a value") == 0;
      value = argv[++i];
      return true;
    };
    const auto once = [&](bool &seen, const char *name) {
      if (seen) return Usage(std::string(name) + " given twice") == 0;
      seen = true;
      return true;
    };
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsageText, stdout);
      return kOk;
    }
    if (arg == "--version") {
      const std::string_view v = vortanik::version();
      std::printf("vortanik-spice %.*s\n", static_cast<int>(v.size()), v.data());
      return kOk;
    }
    const bool flag = arg == "-l" || arg == "--list" || arg == "--verify" || arg == "--only-2.1";
    if (flag && has_value) return Usage(arg + " takes no value");
    if (arg == "-l" || arg == "--list") {
      list = true;
    } else if (arg == "--verify") {
      verify = true;
    } else if (arg == "--only-2.1") {
      only_21 = true;
    } else if (arg == "-m" || arg == "--model") {
      if (request.model) return Usage("--model given twice");
      if (!take("--model")) return kUsage;
      request.model = value;
    } else if (arg == "-c" || arg == "--corner") {
      if (request.corner) return Usage("--corner given twice");
      if (!take("--corner")) return kUsage;
      if (value == "typ")
        request.corner = Corner::typ;
      else if (value == "min")
        request.corner = Corner::min;
      else if (value == "max")
        request.corner = Corner::max;
      else
        return Usage("--corner is typ, min or max, not " + value);
    } else if (arg == "--component") {
      if (request.component) return Usage("--component given twice");
      if (!take("--component")) return kUsage;
      request.component = value;
    } else if (arg == "--pin") {
      if (request.pin) return Usage("--pin given twice");
      if (!take("--pin")) return kUsage;
      request.pin = value;
    } else if (arg == "-o" || arg == "--output") {
      if (!once(have_output, "--output") || !take("--output")) return kUsage;
      output = value;
    } else if (arg == "--tolerance") {
      if (!once(have_tolerance, "--tolerance") || !take("--tolerance")) return kUsage;
      if (!ParseNumber(value, verify_options.tolerance) || verify_options.tolerance < 0) {
        return Usage("--tolerance needs a percentage, not " + value);
      }
    } else if (arg == "--delay-tolerance") {
      if (!once(have_delay, "--delay-tolerance") || !take("--delay-tolerance")) return kUsage;
      double seconds = 0;
      if (!ParseNumber(value, seconds) || seconds < 0) {
        return Usage("--delay-tolerance needs a time, not " + value);
      }
      verify_options.delay_tolerance = seconds;
    } else if (arg == "--ngspice") {
      if (!once(have_ngspice, "--ngspice") || !take("--ngspice")) return kUsage;
      if (value.empty()) return Usage("--ngspice needs a program");
      verify_options.ngspice = value;
    } else if (arg == "--timeout") {
      if (!once(have_timeout, "--timeout") || !take("--timeout")) return kUsage;
      if (!ParseNumber(value, verify_options.timeout) || verify_options.timeout <= 0) {
        return Usage("--timeout needs a number of seconds, not " + value);
      }
    } else if (arg == "--") {
      if (i + 2 != argc || have_input) return Usage("one IBIS file, please");
      input = argv[++i];
      have_input = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else {
      if (have_input) return Usage("one IBIS file, please");
      input = arg;
      have_input = true;
    }
  }
  if (!have_input) return Usage("no IBIS file named");
  if (input.empty()) return Usage("the IBIS file's name is empty");
  if (list && (verify || have_output)) return Usage("--list writes nothing and verifies nothing");
  if (have_output && output.empty()) return Usage("--output needs a file name");
  const bool to_file = have_output && output != "-";
  if (to_file) {
    if (EndsWithNoCase(output, ".ibs") || EndsWithNoCase(output, ".pkg")) {
      return Usage("will not write the netlist over an IBIS or package file: " + output);
    }
    if (SameFile(output, input)) return Usage("--output names the input file: " + output);
  }

  vortanik::Options options;
  // The findings are kept for what they say of keywords read over (see the notes below); the
  // checker's printed output only for the message of a file it cannot read.
  options.max_findings = vortanik::default_finding_limit;
  options.max_output_bytes = 1 << 16;
  options.newer_versions = !only_21;
  const vortanik::Document document = vortanik::load_file(input, options);
  const vortanik::Result &result = document.result;
  if (result.status != 0 || result.checker.empty() || result.checker == "1.1") {
    std::string why = result.output;
    // The program line says nothing here; the checker's own message follows it.
    const size_t first = why.find('\n');
    if (first != std::string::npos && why.rfind("VORTANIK", 0) == 0) why.erase(0, first + 1);
    if (result.status == 0 && result.checker == "1.1") {
      why = "it is an IBIS 1.x file, whose models are not read into the data view\n";
    }
    std::fprintf(stderr, "vortanik-spice: %s cannot be read as an IBIS file%s:\n%s", input.c_str(),
                 only_21 ? " of 2.1 or before (--only-2.1)" : "", why.c_str());
    return kUsage;
  }
  if (result.counts.errors != 0 || result.counts.bugs != 0) {
    std::fprintf(stderr,
                 "vortanik-spice: note: %s does not pass the check (%lu errors; run vortanik on "
                 "it); its models are taken as far as they were read\n",
                 input.c_str(), result.counts.errors);
  }

  std::string error;
  std::vector<std::string> choice;
  std::vector<ModelExport> exports = export_models(document, request, !list, error, choice);
  if (!error.empty()) {
    std::fprintf(stderr, "vortanik-spice: %s\n", error.c_str());
    return kUsage;
  }
  const std::vector<std::string> unmodelled = unmodelled_notes(document);
  const std::vector<std::string> selectors = selector_lines(document);
  if (list) {
    PrintList(exports, selectors, unmodelled);
    return kOk;
  }
  for (const std::string &note : unmodelled) {
    std::fprintf(stderr, "vortanik-spice: not modelled: %s\n", note.c_str());
  }
  for (const std::string &note : choice) std::fprintf(stderr, "vortanik-spice: %s\n", note.c_str());
  size_t written = 0, refused = 0;
  for (const ModelExport &e : exports) {
    if (e.problems.empty()) {
      ++written;
      continue;
    }
    ++refused;
    std::fprintf(stderr, "vortanik-spice: [Model] %s (line %lu) cannot be simulated:\n",
                 e.model->name.c_str(), e.model->line);
    for (const std::string &p : e.problems) std::fprintf(stderr, "  %s\n", p.c_str());
  }
  // A model named on the command line must be written; of a whole file, those that can be.
  if (written == 0 || (request.model && refused != 0)) return kNotModel;

  int status = kOk;
  if (!verify || have_output) {
    std::vector<std::string> head;
    for (const std::string &note : unmodelled) head.push_back("not modelled: " + note);
    head.insert(head.end(), choice.begin(), choice.end());
    head.insert(head.end(), selectors.begin(), selectors.end());
    const std::string text = netlist_text(exports, input, head);
    if (!to_file) {
      if (!WriteAll(stdout, text) || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "vortanik-spice: cannot write the netlist to standard output\n");
        return kNotWritten;
      }
    } else {
      // Written beside its place and renamed into it once whole.
      const std::string temporary = output + ".part" + std::to_string(getpid());
      std::FILE *file = std::fopen(temporary.c_str(), "wb");
      bool ok = file != nullptr && WriteAll(file, text);
      const int saved = errno;
      if (file != nullptr && std::fclose(file) != 0) ok = false;
      if (!ok || std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "vortanik-spice: cannot write %s: %s\n", output.c_str(),
                     std::strerror(ok ? errno : saved));
        std::remove(temporary.c_str());
        return kNotWritten;
      }
    }
  }

  if (verify) {
    std::FILE *out = to_file || !have_output ? stdout : stderr;
    VerifySummary summary;
    for (const ModelExport &e : exports) {
      if (e.subcircuits.empty()) continue;
      std::vector<const Subcircuit *> subcircuits;
      for (const Subcircuit &s : e.subcircuits) subcircuits.push_back(&s);
      std::string why;
      if (verify_model(subcircuits, verify_options, out, summary, why) != VerifyStatus::ok) {
        std::fflush(out);
        std::fprintf(stderr, "vortanik-spice: [Model] %s could not be simulated: %s\n",
                     e.model->name.c_str(), why.c_str());
        return kNoNgspice;
      }
      std::fflush(out);
    }
    print_summary(summary, verify_options, out);
    if (summary.beyond != 0) status = kBeyond;
  }
  return status;
}
