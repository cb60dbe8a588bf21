// fuzz_check.cpp — libFuzzer target: one whole check through the library (either checker,
// package-file search included) of an input given as bytes, from a clean state every time, and
// the data view of the same input, each as the program checks it and with later versions.
//
// The input is the .ibs file. Each line "--- pkg" in it starts a package file that is written
// beside the .ibs file instead (up to four, under names of mixed case), so the fuzzer can reach
// the package-file scans. A subdirectory and a hidden file, both ending in .pkg, are always there.
// Lines "--- ims", "--- s2p" and "--- iss" start the files an interconnect model group and its
// models may name: a.ims (and sub/b.ims), a.s2p and a.iss, each written beside the .ibs file.
// Each input is checked as the program checks it and then by the rules of the version it
// declares, where the package files may also be the files of Corner lines.
// A line "--- ami" ends all that: what follows it is an AMI parameter file, in.ami beside the
// .ibs file, which is also checked alone (as a check with later versions takes an .ami file).
// A line "--- ebd" before any of these ends the input: what follows it is a board description
// file, in.ebd beside the .ibs file (its map may name in.ibs, in.ebd and the side files), checked
// alone as a check with later versions takes it; so is a.ims when the input gives one.
#include <unistd.h>

#include <algorithm>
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
constexpr std::string_view kEbdMarker = "\n--- ebd\n";
constexpr const char *kPkgNames[] = {"a.pkg", "B.PKG", "c.Pkg", "d.pkg"};

// The interconnect models' files: a marker and the names its part is written under.
struct SideFile {
  std::string_view szMarker;
  const char *aszNames[2];
};
constexpr SideFile kSideFiles[] = {
    {"\n--- ims\n", {"a.ims", "sub/b.ims"}},
    {"\n--- s2p\n", {"a.s2p", nullptr}},
    {"\n--- iss\n", {"a.iss", nullptr}},
};

fs::path gDirectory;

// A file checked alone with later versions, and its data view: the same check, the counts
// adding up, and no program bug.
void CheckAlone(const fs::path &path) {
  vortanik::Options options;
  options.max_findings = vortanik::default_finding_limit;
  options.max_output_bytes = 1 << 20;
  options.newer_versions = true;
  const vortanik::Result result = vortanik::check_file(path.string(), options);
  const size_t uiTotal = result.counts.bugs + result.counts.errors + result.counts.warnings;
  if (result.counts.bugs != 0 || result.findings.size() + result.dropped_findings != uiTotal) {
    __builtin_trap();
  }
  const vortanik::Document document = vortanik::load_file(path.string(), options);
  if (document.result.output != result.output || document.result.status != result.status) {
    __builtin_trap();
  }
  if (result.status != 0 && !document.board_descriptions.empty()) __builtin_trap();
}

void WriteFile(const fs::path &path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  gDirectory = fs::temp_directory_path() / ("vortanik_fuzz_" + std::to_string(getpid()));
  std::error_code ec;
  fs::create_directories(gDirectory / "sub.pkg", ec);
  fs::create_directories(gDirectory / "sub", ec);
  WriteFile(gDirectory / ".hidden.pkg", "[Define Package Model] x\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *pData, size_t uiSize) {
  std::string_view input(reinterpret_cast<const char *>(pData), uiSize);
  std::string_view ebd;
  const size_t uiEbdMarker = input.find(kEbdMarker);
  const bool bEbd = uiEbdMarker != std::string_view::npos;
  if (bEbd) {
    ebd = input.substr(uiEbdMarker + kEbdMarker.size());
    input = input.substr(0, uiEbdMarker + 1);
  }
  {
    std::error_code ec;
    if (bEbd) {
      WriteFile(gDirectory / "in.ebd", ebd);
    } else {
      fs::remove(gDirectory / "in.ebd", ec);
    }
  }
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
  // The side files' parts come off the end of the input first: each runs from its marker to the
  // next side marker, in whatever order they stand.
  std::string_view aszSide[std::size(kSideFiles)];
  bool abGiven[std::size(kSideFiles)] = {};
  size_t auiAt[std::size(kSideFiles)];
  size_t uiFirst = input.size();
  for (size_t i = 0; i < std::size(kSideFiles); ++i) {
    auiAt[i] = input.find(kSideFiles[i].szMarker);
    if (auiAt[i] != std::string_view::npos) uiFirst = std::min(uiFirst, auiAt[i]);
  }
  for (size_t i = 0; i < std::size(kSideFiles); ++i) {
    if (auiAt[i] == std::string_view::npos) continue;
    const size_t uiStart = auiAt[i] + kSideFiles[i].szMarker.size();
    size_t uiEnd = input.size();
    for (size_t j = 0; j < std::size(kSideFiles); ++j) {
      if (auiAt[j] != std::string_view::npos && auiAt[j] >= uiStart)
        uiEnd = std::min(uiEnd, auiAt[j] + 1);
    }
    aszSide[i] = input.substr(uiStart, uiEnd - uiStart);
    abGiven[i] = true;
  }
  input = input.substr(0, uiFirst == input.size() ? uiFirst : uiFirst + 1);
  for (size_t i = 0; i < std::size(kSideFiles); ++i) {
    for (const char *szName : kSideFiles[i].aszNames) {
      if (szName == nullptr) continue;
      std::error_code ec;
      if (abGiven[i]) {
        WriteFile(gDirectory / szName, aszSide[i]);
      } else {
        fs::remove(gDirectory / szName, ec);
      }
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
  // prints: a few kilobytes of pin pairs can draw millions of findings. Every input is checked
  // as the program checks it and as the front-ends do, files of IBIS 3.0 and later by their own
  // version's rules.
  const std::string szPath = (gDirectory / "in.ibs").string();
  for (bool bNewer : {false, true}) {
    vortanik::Options options;
    options.max_findings = vortanik::default_finding_limit;
    options.max_output_bytes = 1 << 20;
    options.newer_versions = bNewer;
    const vortanik::Result result = vortanik::check_file(szPath, options);
    // Whatever was kept must add up with the exact counts.
    const size_t uiTotal = result.counts.bugs + result.counts.errors + result.counts.warnings;
    if (result.findings.size() + result.dropped_findings != uiTotal) __builtin_trap();
    // Without the option, only the program's checkers run.
    if (!bNewer && !result.checker.empty() && result.checker != "2.1" && result.checker != "1.1") {
      __builtin_trap();
    }

    // The data view of the same input: the same check, and a copy of whatever it read.
    const vortanik::Document document = vortanik::load_file(szPath, options);
    if (document.result.output != result.output || document.result.status != result.status ||
        document.result.findings.size() != result.findings.size()) {
      __builtin_trap();
    }
    const bool bRead = document.result.status == 0 && !document.result.checker.empty() &&
                       document.result.checker != "1.1";
    if (!bRead &&
        (document.header || !document.models.empty() || !document.components.empty() ||
         !document.package_models.empty() || !document.interconnect_model_sets.empty())) {
      __builtin_trap();
    }
  }

  // The AMI parameter file alone, and its data view: the same check, one file read.
  if (bAmi) {
    vortanik::Options amiOptions;
    amiOptions.max_findings = vortanik::default_finding_limit;
    amiOptions.max_output_bytes = 1 << 20;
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
  if (bEbd) CheckAlone(gDirectory / "in.ebd");
  if (abGiven[0]) CheckAlone(gDirectory / kSideFiles[0].aszNames[0]);
  return 0;
}
