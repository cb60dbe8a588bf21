// fuzz_check.cpp — libFuzzer target: one whole check through the library (either checker,
// package-file search included) of an input given as bytes, from a clean state every time, and
// the data view of the same input.
//
// The input is the .ibs file. Each line "--- pkg" in it starts a package file that is written
// beside the .ibs file instead (up to four, under names of mixed case), so the fuzzer can reach
// the package-file scans. A subdirectory and a hidden file, both ending in .pkg, are always there.
// A line "--- ami" ends all that: what follows it is an AMI parameter file, in.ami beside the
// .ibs file, which is also checked alone (as a check with later versions takes an .ami file).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPkgMarker = "\n--- pkg\n";
constexpr std::string_view kAmiMarker = "\n--- ami\n";
constexpr const char *kPkgNames[] = {"a.pkg", "B.PKG", "c.Pkg", "d.pkg"};

fs::path gDirectory;

void WriteFile(const fs::path &path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  gDirectory = fs::temp_directory_path() / ("vortanik_fuzz_" + std::to_string(getpid()));
  std::error_code ec;
  fs::create_directories(gDirectory / "sub.pkg", ec);
  WriteFile(gDirectory / ".hidden.pkg", "[Define Package Model] x\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *pData, size_t uiSize) {
  std::string_view input(reinterpret_cast<const char *>(pData), uiSize);
  std::string_view ami;
  const bool bAmi = input.find(kAmiMarker) != std::string_view::npos;
  if (bAmi) {
    const size_t uiMarker = input.find(kAmiMarker);
    ami = input.substr(uiMarker + kAmiMarker.size());
    input = input.substr(0, uiMarker + 1);
  }
  {
    std::error_code ec;
    if (bAmi) {
      WriteFile(gDirectory / "in.ami", ami);
    } else {
      fs::remove(gDirectory / "in.ami", ec);
    }
  }
  std::vector<std::string_view> parts;
  size_t uiStart = 0;
  while (parts.size() < 1 + std::size(kPkgNames)) {
    size_t uiMarker = input.find(kPkgMarker, uiStart);
    if (uiMarker == std::string_view::npos || parts.size() == std::size(kPkgNames)) {
      parts.push_back(input.substr(uiStart));
      break;
    }
    parts.push_back(input.substr(uiStart, uiMarker + 1 - uiStart));
    uiStart = uiMarker + kPkgMarker.size();
  }
  WriteFile(gDirectory / "in.ibs", parts[0]);
  for (size_t i = 0; i < std::size(kPkgNames); ++i) {
    std::error_code ec;
    if (i + 1 < parts.size()) {
      WriteFile(gDirectory / kPkgNames[i], parts[i + 1]);
    } else {
      fs::remove(gDirectory / kPkgNames[i], ec);
    }
  }

  // Limits as the front-ends set them, so that no input's running time is set by how much it
  // prints: a few kilobytes of pin pairs can draw millions of findings.
  vortanik::Options options;
  options.max_findings = vortanik::default_finding_limit;
  options.max_output_bytes = 1 << 20;
  const std::string szPath = (gDirectory / "in.ibs").string();
  const vortanik::Result result = vortanik::check_file(szPath, options);
  // Whatever was kept must add up with the exact counts.
  const size_t uiTotal = result.counts.bugs + result.counts.errors + result.counts.warnings;
  if (result.findings.size() + result.dropped_findings != uiTotal) __builtin_trap();

  // The data view of the same input: the same check, and a copy of whatever it read.
  const vortanik::Document document = vortanik::load_file(szPath, options);
  if (document.result.output != result.output || document.result.status != result.status ||
      document.result.findings.size() != result.findings.size()) {
    __builtin_trap();
  }
  const bool bRead = document.result.checker == "2.1" && document.result.status == 0;
  if (!bRead && (document.header || !document.models.empty() || !document.components.empty() ||
                 !document.package_models.empty())) {
    __builtin_trap();
  }

  // The AMI parameter file alone, and its data view: the same check, one file read.
  if (bAmi) {
    vortanik::Options amiOptions = options;
    amiOptions.newer_versions = true;
    const std::string szAmi = (gDirectory / "in.ami").string();
    const vortanik::Result amiResult = vortanik::check_file(szAmi, amiOptions);
    const size_t uiAmiTotal =
        amiResult.counts.bugs + amiResult.counts.errors + amiResult.counts.warnings;
    if (amiResult.status != 0 || amiResult.counts.bugs != 0 ||
        amiResult.findings.size() + amiResult.dropped_findings != uiAmiTotal) {
      __builtin_trap();
    }
    const vortanik::Document amiDocument = vortanik::load_file(szAmi, amiOptions);
    if (amiDocument.result.output != amiResult.output || amiDocument.ami_files.size() != 1 ||
        amiDocument.ami_files[0].rules != amiResult.checker) {
      __builtin_trap();
    }
  }
  return 0;
}
