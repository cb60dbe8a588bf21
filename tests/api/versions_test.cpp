// The version a file declares decides the rules it is checked by: which keywords exist, how long
// a line may be, which characters it may hold; and a file of IBIS 3.0 or later is checked only
// when the caller asks for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

// A complete, clean file of one component and one model, the version and extra lines filled
// in: szHeader after [File Rev], szModel after the model's C_comp line.
std::string File(const std::string &szVersion, const std::string &szHeader = "",
                 const std::string &szModel = "") {
  return "[IBIS Ver]      " + szVersion +
         "\n"
         "[File Name]     t.ibs\n"
         "[File Rev]      1.0\n" +
         szHeader +
         "[Component]     EXBUF1\n"
         "[Manufacturer]  Example Devices\n"
         "[Package]\n"
         "R_pkg           0.2       0.1       0.3\n"
         "L_pkg           3.0nH     2.0nH     4.0nH\n"
         "C_pkg           0.5pF     0.4pF     0.6pF\n"
         "[Pin]  signal_name  model_name  R_pin  L_pin   C_pin\n"
         "1      IO1          io_buf      0.15   2.5nH   0.4pF\n"
         "2      GND          GND\n"
         "[Model]         io_buf\n"
         "Model_type      Input\n"
         "Vinl = 0.8V\n"
         "Vinh = 2.0V\n"
         "C_comp          3.0pF     2.5pF     3.5pF\n" +
         szModel +
         "[Voltage Range]         3.3V      3.0V      3.6V\n"
         "[GND Clamp]\n"
         "-3.3        -500mA      -400mA      -600mA\n"
         "0.0         0.0mA       0.0mA       0.0mA\n"
         "[End]\n";
}

struct Checked {
  vortanik::Result result;
  std::vector<std::string> texts;  // the findings' texts, in order
};

Checked Check(const std::string &szContents, bool bNewer = true) {
  const fs::path path =
      fs::temp_directory_path() / ("vortanik_versions_" + std::to_string(getpid())) / "t.ibs";
  fs::create_directories(path.parent_path());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << szContents;
  }
  vortanik::Options options;
  options.newer_versions = bNewer;
  Checked checked{vortanik::check_file(path.string(), options), {}};
  for (const vortanik::Finding &finding : checked.result.findings) {
    checked.texts.push_back(finding.text);
  }
  fs::remove_all(path.parent_path());
  return checked;
}

using Texts = std::vector<std::string>;

TEST(Versions, TheFileFitsEveryVersion) {
  for (const char *szVersion : {"3.0", "3.1", "3.2", "4.0", "4.1", "4.2", "5.0", "5.1", "6.0",
                                "6.1", "7.0", "7.1", "7.2"}) {
    const Checked checked = Check(File(szVersion));
    EXPECT_EQ(checked.result.status, 0) << szVersion;
    EXPECT_EQ(checked.result.checker, szVersion);
    EXPECT_EQ(checked.texts, Texts()) << szVersion;
    EXPECT_TRUE(checked.result.passed) << szVersion;
    EXPECT_NE(checked.result.output.find(std::string("Checking t.ibs for IBIS ") + szVersion +
                                         " Compatibility...\n"),
              std::string::npos)
        << szVersion;
  }
}

// Without the option a later file is refused as the program refuses it; a 2.x file is a 2.1
// file with or without it.
TEST(Versions, LaterVersionsOnlyWhenAsked) {
  const Checked refused = Check(File("5.1"), false);
  EXPECT_EQ(refused.result.status, 3);
  EXPECT_EQ(refused.result.checker, "");
  EXPECT_EQ(refused.result.output,
            "VORTANIK V2.1.15\nERROR (line    1) - IBIS Version Cannot Be Determined.  Exiting.\n");

  for (bool bNewer : {false, true}) {
    const Checked checked = Check(File("2.1", "", "[Model Spec]\n"), bNewer);
    EXPECT_EQ(checked.result.checker, "2.1");
    EXPECT_EQ(checked.texts, Texts{"Invalid Keyword. Model_Spec"});
  }
}

TEST(Versions, AValueThatNamesNoVersionGetsTheNewestRules) {
  for (const char *szValue : {"5.2", "3.3", "9"}) {
    const Checked checked = Check(File(szValue));
    EXPECT_EQ(checked.result.checker, "7.2") << szValue;
    EXPECT_EQ(checked.texts, Texts{std::string("Illegal IBIS_Version '") + szValue + "'."});
  }
}

TEST(Versions, LineLengthByVersion) {
  struct Case {
    const char *szVersion;
    size_t uiLimit;
  } const cases[] = {{"3.0", 80}, {"4.0", 80}, {"4.1", 120}, {"6.1", 120}, {"7.0", 1024},
                     {"7.2", 1024}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.szVersion);
    const std::string szAtLimit = "|" + std::string(c.uiLimit - 1, 'x') + "\n";
    const std::string szPastLimit = "|" + std::string(c.uiLimit, 'x') + "\n";
    EXPECT_EQ(Check(File(c.szVersion, szAtLimit)).texts, Texts());
    EXPECT_EQ(Check(File(c.szVersion, szPastLimit)).texts,
              Texts{"Line longer than " + std::to_string(c.uiLimit) +
                    " characters, the limit of IBIS " + c.szVersion + "."});
    // A CR LF line end is no part of the line.
    EXPECT_EQ(Check(File(c.szVersion, "|" + std::string(c.uiLimit - 1, 'x') + "\r\n")).texts,
              Texts());
  }
  // A line far longer than any limit is reported once.
  EXPECT_EQ(Check(File("7.0", "|" + std::string(5000, 'x') + "\n")).texts,
            Texts{"Line longer than 1024 characters, the limit of IBIS 7.0."});
}

TEST(Versions, CharactersFromVersion32) {
  const std::string szAccent = "| caf\xE9\n";
  EXPECT_EQ(Check(File("3.1", szAccent)).texts, Texts());
  EXPECT_EQ(Check(File("3.2", szAccent)).texts,
            Texts{"Character 0xE9 is not allowed in IBIS 3.2 files."});
  EXPECT_EQ(Check(File("5.0", "| bell\a and \x7F\n")).texts,
            Texts{"Character 0x07 is not allowed in IBIS 5.0 files."});
  // Tabs are allowed, if not liked.
  EXPECT_EQ(Check(File("5.0", "|\tindented\n")).texts,
            Texts{"IBIS files should not contain tab characters."});
}

TEST(Versions, AKeywordNewerThanTheFileIsReportedAndReadAllTheSame) {
  const std::string szThresholds =
      "[Receiver Thresholds]\nVth = 1.5\nVinh_ac = +225mV\nVinh_dc = +100mV\n"
      "Vinl_ac = -225mV\nVinl_dc = -100mV\nTslew_ac = 1.2ns\n";
  EXPECT_EQ(Check(File("3.2", "", szThresholds)).texts,
            (Texts{"Keyword [Receiver Thresholds] requires IBIS Version 4.0 or later, the file "
                   "declares 3.2."}));
  EXPECT_EQ(Check(File("4.0", "", szThresholds)).texts, Texts());
  // Read as 4.0 reads it: a block without the thresholds a receiver requires is reported.
  EXPECT_EQ(Check(File("3.2", "", "[Receiver Thresholds]\nVth = 1.5\nVinh_ac = +225mV\n"
                                  "Vinh_dc = +100mV\nVinl_ac = -225mV\nVinl_dc = -100mV\n"))
                .texts,
            (Texts{"Keyword [Receiver Thresholds] requires IBIS Version 4.0 or later, the file "
                   "declares 3.2.",
                   "Model 'io_buf': Receiver Thresholds of a single-ended receiver requires "
                   "Tslew_ac"}));
}

}  // namespace
