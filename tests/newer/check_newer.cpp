// check_newer.cpp — what `vortanik FILE` prints, for a check that takes files of IBIS 3.0 and
// later by their own version's rules: the end-to-end cases of those rules run through it. The
// program itself stays a 2.1 checker.
#include <cstdio>
#include <string_view>

#include "vortanik/vortanik.hpp"

int main(int argc, char *argv[]) {
  if (argc != 2) {
    std::fputs("usage: check_newer FILE\n", stderr);
    return 1;
  }
  vortanik::Options options;
  options.newer_versions = true;
  options.max_findings = 0;
  options.output_sink = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
  };
  const vortanik::Result result = vortanik::check_file(argv[1], options);
  std::fflush(stdout);
  return result.status;
}
