// main.cpp — the vortanik program: one file named on the command line, checked by the library,
// its output streamed to standard output as it is made.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/program_name.h"
#include "vortanik/vortanik.hpp"

namespace {

void PrintUsage(char *szArgv0) {
  std::fputs("\nIBISfile validation:\n", stdout);
  std::fputs("This program has been provided free to the electrical\n", stdout);
  std::fputs("engineering community by the Halvorn consortium.  The\n", stdout);
  std::fputs("purpose of this program is to validate that the contents\n", stdout);
  std::fputs("of ASCII device data in a file specified conform to the \n", stdout);
  std::fputs("IBIS specification.\n", stdout);
  std::printf("Usage: %s <IBIS filename>\n", DRV_ProgramName(szArgv0));
}

}  // namespace

int main(int argc, char *argv[]) {
  static char acOutput[1 << 16];
  std::setvbuf(stdout, acOutput, _IOFBF, sizeof acOutput);
  if (argc != 2) {
    const std::string_view version = vortanik::version();
    std::printf("VORTANIK %.*s\n", static_cast<int>(version.size()), version.data());
    // A process may be started with no argv[0] at all; the banner still needs a name.
    static char szFallback[] = "vortanik";
    PrintUsage(argc > 0 && argv[0] != nullptr ? argv[0] : szFallback);
    std::fflush(stdout);
    return 1;
  }
  vortanik::Options options;
  options.max_findings = 0;  // the output says it all
  options.output_sink = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
  };
  const vortanik::Result result = vortanik::check_file(argv[1], options);
  std::fflush(stdout);
  // The checker caught itself in an inconsistency: the program ends as it always has.
  if (result.status == vortanik::status_internal_error) std::abort();
  return result.status;
}
