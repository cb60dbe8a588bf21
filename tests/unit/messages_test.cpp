// The message catalogue: the public view of the table, the codes findings carry, the 1.x block,
// the shape checks behind the run-time entries, and the fixed places of program-bug texts.
#include "report/messages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "capture.h"
#include "cmn/cmn.h"
#include "legacy/legacy_internal.h"
#include "newer/case_options.h"
#include "report/report.h"
#include "ver/ver.h"
#include "vortanik/vortanik.hpp"

namespace {

bool IsKebabCase(const std::string &szName) {
  if (szName.empty() || szName.front() == '-' || szName.back() == '-') return false;
  for (size_t i = 0; i < szName.size(); ++i) {
    const char c = szName[i];
    const bool bWordChar = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!bWordChar && !(c == '-' && szName[i - 1] != '-')) return false;
  }
  return true;
}

TEST(Catalogue, OneEntryPerMessageInCodeOrder) {
  const std::vector<vortanik::MessageInfo> &catalogue = vortanik::catalogue();
  ASSERT_EQ(catalogue.size(), static_cast<size_t>(MSG_COUNT));
  for (size_t i = 1; i < catalogue.size(); ++i) {
    EXPECT_LT(catalogue[i - 1].code, catalogue[i].code) << "at " << catalogue[i].code;
  }
}

TEST(Catalogue, FieldsSpelledAsPublished) {
  std::map<std::string, std::set<std::string>> namesByChecker;
  for (const vortanik::MessageInfo &info : vortanik::catalogue()) {
    SCOPED_TRACE(info.code);
    EXPECT_TRUE(info.severity == "error" || info.severity == "warning" || info.severity == "bug");
    // The 1.x checker's own, or the version of the main checker's rule.
    if (info.code[0] == 'L') {
      EXPECT_EQ(info.checker, "1.1");
    } else {
      EXPECT_NE(VER_FromText(info.checker.c_str()), VER_COUNT) << info.checker;
    }
    EXPECT_TRUE(IsKebabCase(info.name)) << info.name;
    EXPECT_TRUE(namesByChecker[info.code[0] == 'L' ? "1.1" : "main"].insert(info.name).second)
        << "name used twice";
    EXPECT_FALSE(info.format.empty());
    EXPECT_FALSE(info.summary.empty());
  }
}

TEST(Catalogue, EntriesCarryTheirTable) {
  auto find = [](const std::string &szCode) {
    const std::vector<vortanik::MessageInfo> &catalogue = vortanik::catalogue();
    auto it = std::find_if(catalogue.begin(), catalogue.end(),
                           [&](const vortanik::MessageInfo &info) { return info.code == szCode; });
    return it != catalogue.end() ? *it : vortanik::MessageInfo{};
  };
  const vortanik::MessageInfo keyword = find("S207");
  EXPECT_EQ(keyword.name, "invalid-keyword");
  EXPECT_EQ(keyword.severity, "error");
  EXPECT_EQ(keyword.format, "Invalid Keyword. %s");
  EXPECT_EQ(keyword.checker, "2.1");
  EXPECT_EQ(keyword.mend,
            "Correct the spelling, or remove a keyword of a later version of the format.");
  EXPECT_TRUE(keyword.at_line);
  EXPECT_EQ(keyword.place, 0);
  const vortanik::MessageInfo opening = find("F101");
  EXPECT_FALSE(opening.at_line);
  const vortanik::MessageInfo placed = find("C113");
  EXPECT_EQ(placed.severity, "bug");
  EXPECT_EQ(placed.place, 59);
  EXPECT_EQ(placed.mend, MSG_MEND_BUG);
  const vortanik::MessageInfo legacy = find("L064");
  EXPECT_EQ(legacy.severity, "warning");
  EXPECT_EQ(legacy.format, "Suspicious %s Value (\"%s\"); Numeric In Scale.");
  EXPECT_EQ(legacy.checker, "1.1");
  EXPECT_EQ(find("L101").severity, "bug");
}

TEST(Catalogue, MadeOnceForAllThreads) {
  std::vector<const std::vector<vortanik::MessageInfo> *> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = &vortanik::catalogue(); });
  }
  for (std::thread &thread : threads) thread.join();
  for (const auto *pCatalogue : seen) {
    EXPECT_EQ(pCatalogue, &vortanik::catalogue());
    EXPECT_EQ(pCatalogue->size(), static_cast<size_t>(MSG_COUNT));
  }
}

TEST(MessageCode, OfIdsAndOfNone) {
  EXPECT_STREQ(RPT_MessageCode(MSG_INVALID_KEYWORD), "S207");
  EXPECT_STREQ(RPT_MessageCode(MSG_NEEDS_IBS_EXTENSION), "F101");
  EXPECT_STREQ(RPT_MessageCode(MSG_L030), "L030");
  EXPECT_STREQ(RPT_MessageCode(MSG_NONE), "");
  EXPECT_STREQ(RPT_MessageCode(MSG_COUNT), "");
}

// The levels of the numbered 1.x catalogue: program bugs 0 to 4, errors without line number 5
// to 18, errors at the line 19 to 63, the one warning 64.
TEST(LegacyCatalogue, LevelsFollowTheNumbering) {
  for (int i = 0; i < LM_COUNT; ++i) {
    SCOPED_TRACE(i);
    const int iExpected = i <= 4    ? LEVEL_BUG
                          : i <= 18 ? LEVEL_ERROR
                          : i <= 63 ? LEVEL_ERROR_AT_LINE
                                    : LEVEL_WARNING;
    EXPECT_EQ(kLegacyMessages[static_cast<size_t>(i)].iLevel, iExpected);
    EXPECT_EQ(kLegacyMessages[static_cast<size_t>(i)].iNumber, i);
  }
}

struct ShapeCase {
  int iMessage;
  int iOther;
  bool bSame;
};

class SameArguments : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SameArguments, ComparesTheArgumentTypesInOrder) {
  const ShapeCase &c = GetParam();
  EXPECT_EQ(RPT_SameArguments(c.iMessage, c.iOther), c.bSame);
  EXPECT_EQ(RPT_SameArguments(c.iOther, c.iMessage), c.bSame);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SameArguments,
    ::testing::Values(
        // "%s %s %g %g %g" with and without widths, units and a trailing blank.
        ShapeCase{MSG_C_COMP_RANGE, MSG_R_PKG_RANGE, true},
        // Three texts and two numbers against two texts and three numbers.
        ShapeCase{MSG_RAMP_TIME_LARGE, MSG_C_COMP_RANGE, false},
        ShapeCase{MSG_ITEM_COUNT, MSG_MODEL_KEYWORD_ITEMS, true},
        // One argument more.
        ShapeCase{MSG_INVALID_VALUE, MSG_SUSPICIOUS_VALUE, false},
        // The same count, other types.
        ShapeCase{MSG_ITEM_COUNT, MSG_RAMP_INVALID_VALUE, false},
        ShapeCase{MSG_BANDWIDTH_TOO_LARGE, MSG_PIN_NUMBER_COUNT, true},
        // "%%" takes no argument.
        ShapeCase{MSG_WAVEFORM_ENDPOINTS_OFF_VI, MSG_WAVEFORM_ENDPOINTS_OFF_VI, true},
        ShapeCase{MSG_PULLDOWN_REF_MISSING, MSG_SOURCE_REPEATED, true},
        ShapeCase{MSG_PULLDOWN_REF_MISSING, MSG_INVALID_KEYWORD, false}));

// A program-bug text prints its message's fixed number as the place, wherever the call stands.
TEST(Places, ProgramBugTextsPrintTheirFixedNumber) {
  EXPECT_EQ(CaptureFindings([] {
              CMN_CheckKeywordAlone("[Ramp", "Ramp", "ramp.cpp", MSG_RAMP_KEYWORD_NOT_CLOSED);
            }),
            "PROGRAM BUG (line    0) - Should Not Be Here: ramp.cpp, 154\n");
  EXPECT_EQ(CaptureFindings([] {
              CMN_CheckKeywordAlone("[Rising Waveform", "Rising Waveform", "wvfrm.cpp",
                                    MSG_WVFRM_KEYWORD_NOT_CLOSED);
            }),
            "PROGRAM BUG (line    0) - Should Not Be Here: wvfrm.cpp, 118\n");
  // The places the issue lists, as the program printed them when they were fixed.
  EXPECT_EQ(RPT_PLACE(MSG_ROW_BAND_WIDEN_BUG), 223);
  EXPECT_EQ(RPT_PLACE(MSG_SCANNER_UNKNOWN_CURRENT_KEYWORD), 233);
  EXPECT_EQ(RPT_PLACE(MSG_INVALID_KEYWORD), 0);
}

// The literal text of a format up to its first conversion.
std::string LiteralPrefix(const char *szFormat) {
  std::string szOut;
  for (const char *p = szFormat; *p != '\0'; ++p) {
    if (*p == '%') {
      if (p[1] != '%') break;
      ++p;
    }
    szOut += *p;
  }
  return szOut;
}

bool HasConversion(const char *szFormat) {
  for (const char *p = szFormat; *p != '\0'; ++p) {
    if (*p == '%') {
      if (p[1] != '%') return true;
      ++p;
    }
  }
  return false;
}

// Every finding of every end-to-end case names a message whose severity, line form, checker
// and text agree with the finding: a call site that names the wrong entry shows here.
TEST(Findings, EveryCaseFindingNamesItsMessage) {
  std::map<std::string, const RPT_MESSAGE *> byCode;
  for (const RPT_MESSAGE &message : kMessages) byCode[message.szCode] = &message;
  const std::filesystem::path start = std::filesystem::current_path();
  size_t uiFindings = 0;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(VORTANIK_CASES_DIR)) {
    if (!entry.is_directory()) continue;
    std::ifstream argsFile(entry.path() / "args");
    std::string szArg;
    if (!argsFile || !std::getline(argsFile, szArg)) continue;
    SCOPED_TRACE(entry.path().string());
    std::filesystem::current_path(entry.path());
    const vortanik::Result result = vortanik::check_file(szArg, CaseOptions(entry.path()));
    std::filesystem::current_path(start);
    // A keyword or item newer than the file is reported as needing its version, then read as
    // that version reads it: the rules of that version may then be checked too.
    VER_Id eRead = result.checker.empty() ? VER_2_1 : VER_FromText(result.checker.c_str());
    for (const vortanik::Finding &finding : result.findings) {
      if (finding.code != "S210" && finding.code != "N206") continue;
      const std::string szNeeds = "requires IBIS Version ";
      const size_t uiAt = finding.text.find(szNeeds);
      if (uiAt == std::string::npos) continue;
      const std::string szVersion = finding.text.substr(uiAt + szNeeds.size(), 3);
      const VER_Id eNeeds = VER_FromText(szVersion.c_str());
      if (eNeeds != VER_COUNT && eNeeds > eRead) eRead = eNeeds;
    }
    for (const vortanik::Finding &finding : result.findings) {
      ++uiFindings;
      auto it = byCode.find(finding.code);
      ASSERT_NE(it, byCode.end())
          << "no message coded '" << finding.code << "' for " << finding.text;
      const RPT_MESSAGE &message = *it->second;
      SCOPED_TRACE(message.szCode);
      EXPECT_EQ(vortanik::to_string(finding.severity), RPT_SeverityName(message.eSeverity));
      EXPECT_EQ(finding.line.has_value(), message.bAtLine);
      // File-name findings come before any version is known; a rule is never checked in a
      // file of an earlier version than the one that brought it, unless the file uses a
      // keyword or item of that version.
      if (!result.checker.empty()) {
        if (message.szCode[0] == 'L') {
          EXPECT_EQ(result.checker, "1.1");
        } else {
          EXPECT_LE(VER_FromText(message.szSince), eRead);
        }
      }
      if (HasConversion(message.szFormat)) {
        EXPECT_EQ(finding.text.compare(0, LiteralPrefix(message.szFormat).size(),
                                       LiteralPrefix(message.szFormat)),
                  0)
            << finding.text;
      } else {
        EXPECT_EQ(finding.text, LiteralPrefix(message.szFormat));
      }
    }
  }
  EXPECT_GT(uiFindings, 1000u) << "the cases were not found";
}

}  // namespace
