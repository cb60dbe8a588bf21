// consumer.cpp — checks the file named on the command line through the installed library and
// prints what a script would take from it.
#include <cstdio>

#include "vortanik/vortanik.hpp"

int main(int argc, char *argv[]) {
  if (argc != 2) return 2;
  const vortanik::Result result = vortanik::check_file(argv[1]);
  std::printf("%.*s %s %d %lu %lu %zu\n", static_cast<int>(vortanik::version().size()),
              vortanik::version().data(), result.passed ? "passed" : "failed", result.status,
              result.counts.errors, result.counts.warnings, result.findings.size());
  std::fwrite(result.output.data(), 1, result.output.size(), stdout);
  return 0;
}
