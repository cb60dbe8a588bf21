// The files interconnect models name, as a check reads them: port counts from Touchstone names,
// references that leave the referring file's directory, reference cycles, the size limit, files
// read once however often they are named, and the file and line of findings inside them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "icmfile/icmfile.h"
#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    static int iCounter = 0;
    path_ = fs::temp_directory_path() /
            ("vortanik_icm_" + std::to_string(getpid()) + "_" + std::to_string(iCounter++));
    fs::create_directories(path_ / "sub");
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  void Write(const std::string &szName, const std::string &szContents) const {
    std::ofstream out(path_ / szName, std::ios::binary);
    out << szContents;
  }
  fs::path Path() const { return path_; }

 private:
  fs::path path_;
};

// A component with one I/O pin and a group that lists the .ibs file's set "S" and, when given,
// the set "R" of an .ims file.
std::string Ibs(const std::string &szVersion, const std::string &szModels,
                const std::string &szImsLine = "") {
  return "[IBIS Ver] " + szVersion +
         "\n[File Name] t.ibs\n[File Rev] 1.0\n[Component] CHIP\n[Manufacturer] M\n"
         "[Package]\nR_pkg 0.2 0.1 0.3\nL_pkg 3nH 2nH 4nH\nC_pkg 0.5pF 0.4pF 0.6pF\n"
         "[Pin] signal_name model_name\nA1 DQ1 io_buf\nG1 VSS GND\n"
         "[Interconnect Model Group] G\nS NA\n" +
         szImsLine +
         "[End Interconnect Model Group]\n"
         "[Model] io_buf\nModel_type Input\nVinl = 0.8V\nVinh = 2.0V\nC_comp 3pF 2pF 4pF\n"
         "[Voltage Range] 3.3V 3.0V 3.6V\n[GND Clamp]\n-3.3 -5mA -4mA -6mA\n0 0 0 0\n"
         "[Interconnect Model Set] S\n" +
         szModels + "[End Interconnect Model Set]\n[End]\n";
}

// A Touchstone model of two ports named by szReference.
std::string TsModel(const std::string &szName, const std::string &szReference) {
  return "[Interconnect Model] " + szName + "\nFile_TS " + szReference +
         "\nNumber_of_terminals = 3\n1 Pin_Rail signal_name VSS\n2 Pin_Rail pin_name G1\n"
         "3 A_gnd\n[End Interconnect Model]\n";
}

const char kTwoPort[] = "# GHz S MA R 50\n1.0 0.9 -10 0.1 80 0.1 80 0.9 -10\n";

vortanik::Result Check(const TempDir &dir) {
  vortanik::Options options;
  options.newer_versions = true;
  return vortanik::check_file((dir.Path() / "t.ibs").string(), options);
}

// The codes of the findings but for those of a keyword newer than the file's version.
std::vector<std::string> Codes(const vortanik::Result &result) {
  std::vector<std::string> codes;
  for (const vortanik::Finding &finding : result.findings) {
    if (finding.code != "S210") codes.push_back(finding.code);
  }
  return codes;
}

size_t Count(const vortanik::Result &result, const std::string &szCode) {
  const std::vector<std::string> codes = Codes(result);
  return static_cast<size_t>(std::count(codes.begin(), codes.end(), szCode));
}

TEST(InterconnectFiles, PortsComeFromAnExtensionSNP) {
  struct Case {
    const char *szName;
    unsigned long ulPorts;  // 0: none
  };
  const Case cases[] = {
      {"a.s2p", 2},
      {"dir/A.S12P", 12},
      {"x.s1p", 1},
      {"x.s0p", 0},
      {"x.sp", 0},
      {"x.ts", 0},
      {"x.s2p.bak", 0},
      {"x.s2x", 0},
      {"noextension", 0},
      {"x.s+2p", 0},
      {"x.s99999999999999999999999p", 0},
  };
  for (const Case &c : cases) {
    const std::optional<unsigned long> pulPorts = ICMFILE_PortsOfName(c.szName);
    EXPECT_EQ(pulPorts.value_or(0), c.ulPorts) << c.szName;
  }
}

// A reference that leads outside the .ibs file's directory is reported (by the file-reference
// rules of 7.0 where they see it, else as not followed) and never read: the file it names
// beside the directory holds no data, which a read would report.
TEST(InterconnectFiles, ReferencesOutsideTheDirectoryAreNotRead) {
  struct Case {
    const char *szVersion;
    const char *szReference;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {"7.0", "../empty.s2p", {"F310"}},   {"6.1", "../empty.s2p", {"I501"}},
      {"7.0", "/tmp/empty.s2p", {"F309"}}, {"7.0", "sub/../../empty.s2p", {"F310"}},
      {"7.0", "link.s2p", {"I501"}},
  };
  for (const Case &c : cases) {
    TempDir dir;
    dir.Write("t.ibs", Ibs(c.szVersion, TsModel("m", c.szReference)));
    std::ofstream(dir.Path().parent_path() / "empty.s2p") << "! nothing\n";
    fs::create_symlink(dir.Path().parent_path() / "empty.s2p", dir.Path() / "link.s2p");
    const vortanik::Result result = Check(dir);
    EXPECT_EQ(Codes(result), c.codes) << c.szVersion << " " << c.szReference << "\n"
                                      << result.output;
    std::error_code ec;
    fs::remove(dir.Path().parent_path() / "empty.s2p", ec);
  }
}

// One Touchstone file named by models of the .ibs file and of an .ims file beside it is read
// once: its fault is reported once, as the file's own, at its line.
TEST(InterconnectFiles, AFileNamedManyTimesIsReadOnceAndItsFindingsAreItsOwn) {
  TempDir dir;
  dir.Write("t.ibs", Ibs("7.0", TsModel("m1", "sub/bad.s2p") + TsModel("m2", "sub/bad.s2p"),
                         "R sub/r.ims\nR2 sub/r.ims\n"));
  dir.Write("sub/r.ims",
            "[IBIS Ver] 7.0\n[File Name] r.ims\n[File Rev] 1.0\n[Interconnect Model Set] R\n" +
                TsModel("m3", "bad.s2p") + "[End Interconnect Model Set]\n[End]\n");
  dir.Write("sub/bad.s2p", "# GHz S MA R 50\n1.0 0.9 -10 0.1 80 0.1 80 0.9 -10\n2.0 oops\n");
  const vortanik::Result result = Check(dir);
  // R2 is in no file; r.ims is scanned once for both lines.
  EXPECT_EQ(Codes(result), (std::vector<std::string>{"I410", "I507", "I509"})) << result.output;
  EXPECT_EQ(result.output.find("Checking sub/r.ims"), result.output.rfind("Checking sub/r.ims"));
  const vortanik::Finding &bad = result.findings[1];
  EXPECT_EQ(bad.file, "sub/bad.s2p");
  EXPECT_EQ(bad.line, 3u);
  EXPECT_EQ(result.findings[2].file, "sub/bad.s2p");
  EXPECT_EQ(result.findings[2].line, std::nullopt);
}

// A file that names itself, or the .ibs file that leads to it, is a reference cycle: reported,
// and not read as what it is not.
TEST(InterconnectFiles, AReferenceBackToANamingFileIsACycle) {
  TempDir dir;
  dir.Write("t.ibs", Ibs("7.0", TsModel("m", "t.ibs"), "R r.ims\nT t.ibs\n"));
  dir.Write("r.ims",
            "[IBIS Ver] 7.0\n[File Name] r.ims\n[File Rev] 1.0\n[Interconnect Model Set] R\n"
            "[Interconnect Model] iss\nFile_IBIS-ISS r.ims loop\nNumber_of_terminals = 1\n"
            "1 Pin_Rail signal_name VSS\n[End Interconnect Model]\n"
            "[End Interconnect Model Set]\n[End]\n");
  const vortanik::Result result = Check(dir);
  // The group's line names the .ibs file as an .ims file (wrong extension, then the cycle);
  // the .ibs file's model names the .ibs file; the .ims file's model names the .ims file.
  EXPECT_EQ(Codes(result), (std::vector<std::string>{"F312", "I502", "I502", "I502"}))
      << result.output;
}

// A file over the size limit is not read, however it is named.
TEST(InterconnectFiles, AFileOverTheSizeLimitIsNotRead) {
  TempDir dir;
  dir.Write("t.ibs",
            Ibs("7.0", TsModel("m", "big.s2p") + TsModel("n", "limit.s2p"), "R big.ims\n"));
  // Sparse files: no disk is written for their size.
  dir.Write("big.s2p", "");
  dir.Write("big.ims", "");
  fs::resize_file(dir.Path() / "big.s2p", ICMFILE_SIZE_LIMIT + 1);
  fs::resize_file(dir.Path() / "big.ims", ICMFILE_SIZE_LIMIT + 1);
  dir.Write("limit.s2p", kTwoPort);
  const vortanik::Result result = Check(dir);
  EXPECT_EQ(Codes(result), (std::vector<std::string>{"I503", "I503"})) << result.output;
  EXPECT_EQ(Count(result, "I508"), 0u);
}

}  // namespace
