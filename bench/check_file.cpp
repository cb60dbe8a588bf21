// check_file.cpp — the library's check of one file, timed from outside beside the program:
// bench_check_file [--newer] FILE [max_findings [max_output_bytes]] runs check_file (with
// Options::newer_versions for --newer) and prints only the counts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vortanik/vortanik.hpp"

int main(int argc, char *argv[]) {
  vortanik::Options options;
  if (argc > 1 && std::string(argv[1]) == "--newer") {
    options.newer_versions = true;
    --argc;
    ++argv;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_check_file [--newer] FILE [max_findings [max_output_bytes]]\n");
    return 2;
  }
  if (argc > 2) options.max_findings = std::strtoul(argv[2], nullptr, 10);
  if (argc > 3) options.max_output_bytes = std::strtoul(argv[3], nullptr, 10);
  const vortanik::Result result = vortanik::check_file(argv[1], options);
  std::printf("status %d, %lu errors, %lu warnings, %zu findings kept, %zu output bytes\n",
              result.status, result.counts.errors, result.counts.warnings,
              result.findings.size(), result.output.size());
  return 0;
}
