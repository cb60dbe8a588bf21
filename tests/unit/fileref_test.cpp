// A file reference judged by the rules of the version a file declares: the path rules of 7.0,
// the file-name rules of each version, the extension a keyword asks for.
#include "fileref/fileref.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "report/report.h"
#include "ver/ver.h"

namespace {

using Texts = std::vector<std::string>;

// Keeps the texts of the findings reported while it is set.
class TextSink : public RPT_SINK {
 public:
  void Write(const char *, size_t) override {}
  void Finding(const RPT_FINDING &finding) override { texts.emplace_back(finding.szText); }
  void Dropped(RPT_Severity, size_t) override {}
  Texts texts;
};

struct RefCase {
  VER_Id eVersion;
  std::string szReference;
  const char *szExtension;
  unsigned uiFlags;
  Texts expected;  // nothing: the reference passes
};

void PrintTo(const RefCase &c, std::ostream *os) {
  *os << VER_Name(c.eVersion) << " '" << c.szReference << "'";
}

class FileRef : public ::testing::TestWithParam<RefCase> {
 protected:
  void TearDown() override {
    RPT_SetSink(nullptr);
    VER_SetCurrent(VER_2_1);
  }
};

TEST_P(FileRef, ReportsEachFaultOnce) {
  const RefCase &c = GetParam();
  TextSink sink;
  RPT_SetSink(&sink);
  VER_SetCurrent(c.eVersion);
  const bool bClean = FILEREF_Check(c.szReference, "Executable", c.szExtension, c.uiFlags);
  RPT_SetSink(nullptr);
  EXPECT_EQ(sink.texts, c.expected);
  EXPECT_EQ(bClean, c.expected.empty());
}

const std::string kStem41(41, 's');
const std::string kStem60(60, 's');
const std::string kStem61(61, 's');

INSTANTIATE_TEST_SUITE_P(
    ByVersion, FileRef,
    ::testing::Values(
        // 7.0: a simple name or a relative path below the referring file, any letter case.
        RefCase{VER_7_0, "tx.ami", "ami", 0, {}},
        RefCase{VER_7_0, "models/linux/tx.ami", "ami", 0, {}},
        RefCase{VER_7_0, "Models/TX.ami", "ami", 0, {}},
        RefCase{VER_7_0, kStem60 + ".ami", "ami", 0, {}},
        RefCase{VER_7_0,
                kStem61 + ".ami",
                "ami",
                0,
                {"Executable file name '" + kStem61 +
                 ".ami' has a stem of more than 60 characters, the limit of IBIS 7.0."}},
        // No absolute path, no "./" in any form.
        RefCase{VER_7_0,
                "/opt/models/tx.ami",
                "ami",
                0,
                {"Executable file reference '/opt/models/tx.ami' is an absolute path."}},
        RefCase{VER_7_0,
                "C:\\models\\tx.ami",
                nullptr,
                0,
                {"Executable file reference 'C:\\models\\tx.ami' is an absolute path.",
                 "Executable file name 'C:\\models\\tx.ami' contains a character ':' not allowed "
                 "in file names.",
                 "Executable file name 'C:\\models\\tx.ami' contains a character '\\' not allowed "
                 "in file names.",
                 "Executable file name 'C:\\models\\tx.ami' contains a character '\\' not allowed "
                 "in file names."}},
        RefCase{VER_7_0,
                "../tx.ami",
                "ami",
                0,
                {"Executable file reference '../tx.ami' contains \"./\"."}},
        RefCase{VER_7_0,
                "./tx.ami",
                "ami",
                0,
                {"Executable file reference './tx.ami' contains \"./\"."}},
        RefCase{VER_7_0,
                "models/./tx.ami",
                "ami",
                0,
                {"Executable file reference 'models/./tx.ami' contains \"./\"."}},
        RefCase{
            VER_7_0, "models/", "ami", 0, {"Executable file reference 'models/' names no file."}},
        // The name's own form, and the extension the keyword asks for, exactly.
        RefCase{VER_7_0, "tx.", nullptr, 0, {"Executable file name 'tx.' ends with a period."}},
        RefCase{VER_7_0,
                ".ami",
                "ami",
                0,
                {"Executable file name '.ami' has nothing before its extension."}},
        RefCase{VER_7_0,
                "tx.dll",
                "ami",
                0,
                {"Executable file name 'tx.dll' does not have the extension 'ami'."}},
        RefCase{VER_7_0,
                "tx.AMI",
                "ami",
                0,
                {"Executable file name 'tx.AMI' does not have the extension 'ami'."}},
        RefCase{VER_7_0,
                "params",
                nullptr,
                0,
                {"Executable file name 'params' has no period and extension."}},
        RefCase{VER_7_0, "params", nullptr, FILEREF_STEM_ALONE, {}},
        // Where the text sets no rules for the name, only the path is judged.
        RefCase{VER_7_0, "Circuit File.SPI", nullptr, FILEREF_PATH_ONLY, {}},
        RefCase{VER_7_0,
                "../Circuit File.SPI",
                nullptr,
                FILEREF_PATH_ONLY,
                {"Executable file reference '../Circuit File.SPI' contains \"./\"."}},
        // Before 7.0: lower case, one period, a stem of 40 characters from 4.2; only the name
        // after the last separator is judged.
        RefCase{VER_5_1, "tx.ami", "ami", 0, {}}, RefCase{VER_5_1, "models/tx.ami", "ami", 0, {}},
        RefCase{VER_5_1,
                "TX.ami",
                "ami",
                0,
                {"Executable file name 'TX.ami' contains an upper case character 'T'.",
                 "Executable file name 'TX.ami' contains an upper case character 'X'."}},
        RefCase{VER_5_1,
                "tx.AMI",
                "ami",
                0,
                {"Executable file name 'tx.AMI' contains an upper case character 'A'.",
                 "Executable file name 'tx.AMI' contains an upper case character 'M'.",
                 "Executable file name 'tx.AMI' contains an upper case character 'I'."}},
        RefCase{VER_5_1,
                "tx.v1.ami",
                "ami",
                0,
                {"Executable file name 'tx.v1.ami' contains more than one period."}},
        RefCase{VER_5_1,
                kStem41 + ".ami",
                "ami",
                0,
                {"Executable file name '" + kStem41 +
                 ".ami' has a stem of more than 40 characters, the limit of IBIS 5.1."}},
        RefCase{VER_5_1, "tx.", nullptr, 0, {}},
        // Up to 3.1 the whole name has 12 characters.
        RefCase{VER_3_0, "abcdefgh.pkg", "pkg", 0, {}},
        RefCase{VER_3_0,
                "abcdefghi.pkg",
                "pkg",
                0,
                {"Executable file name 'abcdefghi.pkg' is longer than 12 characters, the limit "
                 "of IBIS 3.0."}},
        RefCase{VER_3_0,
                "a b.pkg",
                "pkg",
                0,
                {"Executable file name 'a b.pkg' contains a character ' ' not allowed in file "
                 "names."}}),
    // "V7_0_4": the version and the case's place.
    [](const ::testing::TestParamInfo<RefCase> &info) {
      std::string szName =
          std::string("V") + VER_Name(info.param.eVersion) + "_" + std::to_string(info.index);
      for (char &c : szName) c = c == '.' ? '_' : c;
      return szName;
    });

// The faults of a name come in the order a reader meets them, as the [File Name] check
// reports them.
TEST(FileRefNameFaults, CharactersFirstThenTheForm) {
  VER_SetCurrent(VER_3_2);
  // The stem is what stands before the last period: "A b." and 17 characters.
  const std::vector<FILEREF_NAME_FAULT> faults =
      FILEREF_NameFaults("A b." + std::string(17, 's') + ".ibs");
  VER_SetCurrent(VER_3_1);
  const std::vector<FILEREF_NAME_FAULT> faults31 = FILEREF_NameFaults("abcdefghijklm");
  VER_SetCurrent(VER_2_1);
  ASSERT_EQ(faults.size(), 4u);
  EXPECT_EQ(faults[0].eFault, FF_UPPER_CASE);
  EXPECT_EQ(faults[0].cCharacter, 'A');
  EXPECT_EQ(faults[1].eFault, FF_CHARACTER);
  EXPECT_EQ(faults[1].cCharacter, ' ');
  EXPECT_EQ(faults[2].eFault, FF_EXTRA_PERIOD);
  EXPECT_EQ(faults[3].eFault, FF_STEM_TOO_LONG);
  EXPECT_EQ(faults[3].uiLimit, 20u);
  ASSERT_EQ(faults31.size(), 2u);
  EXPECT_EQ(faults31[0].eFault, FF_NO_PERIOD);
  EXPECT_EQ(faults31[1].eFault, FF_NAME_TOO_LONG);
  EXPECT_EQ(faults31[1].uiLimit, 12u);
}

// Whether a path is absolute does not depend on the version; whether the reference rules have
// reported it does: only from 7.0, and only for an absolute path or a "./" in it.
TEST(FileRefPaths, AbsoluteAndReportedByVersion) {
  struct Case {
    const char *szPath;
    bool bAbsolute;
    bool bReported70;
  };
  const Case cases[] = {
      {"/models/tx.ami", true, true},
      {"\\models\\tx.ami", true, true},
      {"C:tx.ami", true, true},
      {"z:/tx.ami", true, true},
      {"1:tx.ami", false, false},  // a root name is a letter
      {":tx.ami", false, false},
      {"", false, false},
      {"models/tx.ami", false, false},
      {"./tx.ami", false, true},
      {"../tx.ami", false, true},  // its "./" is what the rules report
      {"models/../tx.ami", false, true},
      {"models\\..\\tx.ami", false, false},  // "\" hides the "." parts from them
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FILEREF_IsAbsolute(c.szPath), c.bAbsolute) << c.szPath;
    VER_SetCurrent(VER_7_0);
    EXPECT_EQ(FILEREF_PathReported(c.szPath), c.bReported70) << c.szPath;
    VER_SetCurrent(VER_6_1);
    EXPECT_FALSE(FILEREF_PathReported(c.szPath)) << c.szPath;
  }
  VER_SetCurrent(VER_2_1);
}

}  // namespace
