// The scanner's dispatch: which hooks run, in which order, with which ids, and what the
// keyword lookup makes of a keyword line.
#include "parse/parse.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture.h"
#include "ver/ver.h"

namespace {

// Recording hooks stand in for the section handlers: each call adds one text to this shared log,
// and the tests compare the log with the expected sequence after scanning a small file. The digit
// after parse, end or init is the keyword group. The fixture empties the log and installs the
// hooks before each test and takes them out afterwards, since they stay set in the scanner between
// tests. The keyword lookup tests call the lookup directly and need none of this.
std::vector<std::string> gCalls;

// The hooks are plain function pointers without a context argument, so the group number is built
// into each instance.
template <int Group>
struct Recorder {
  static void Parse(int iKind, int iId, char *szText) {
    gCalls.push_back("parse" + std::to_string(Group) + "(" + std::to_string(iKind) + "," +
                     std::to_string(iId) + "," + szText + ")");
  }
  // The id is that of the keyword that closes the block, not of the block being closed: [Model]
  // after a component gives "end2(16)".
  static void End(int iNewId) {
    gCalls.push_back("end" + std::to_string(Group) + "(" + std::to_string(iNewId) + ")");
  }
  static void Init() { gCalls.push_back("init" + std::to_string(Group)); }
  // Only the address is handed to the scanner, so the table has to be static to outlive the call.
  static constexpr PARSE_SECTION_HOOKS kHooks = {Parse, End, Init};
};

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    PARSE_SetSectionHooks(GROUP_HEADER, &Recorder<GROUP_HEADER>::kHooks);
    PARSE_SetSectionHooks(GROUP_COMPONENT, &Recorder<GROUP_COMPONENT>::kHooks);
    PARSE_SetSectionHooks(GROUP_MODEL, &Recorder<GROUP_MODEL>::kHooks);
    PARSE_SetSectionHooks(GROUP_PKGMDL, &Recorder<GROUP_PKGMDL>::kHooks);
  }
  void TearDown() override {
    // Null removes the recorders, so scans in later tests no longer write to the log.
    for (KeywordGroup eGroup : {GROUP_HEADER, GROUP_COMPONENT, GROUP_MODEL, GROUP_PKGMDL}) {
      PARSE_SetSectionHooks(eGroup, nullptr);
    }
  }
  // Scans the text as a file; returns the scanner's output.
  std::string Scan(const std::string &szText, int eMode = MODE_IBS) {
    ResetLineNumber();  // also points the directory prefix at the temporary directory
    TempFile file(szText);
    return CaptureOutput([&] {
      // An .ibs file is opened by its full path, the other kind by its bare name, which the
      // directory prefix completes.
      PARSE_File(eMode == MODE_IBS ? file.Path().c_str() : file.Name().c_str(), eMode);
    });
  }
};

TEST_F(Dispatch, EndHookThenStartHookThenLineHandler) {
  Scan("[IBIS Ver] 2.1\n[Component] A\n|comment\nx y\n[Model] m\nModel_type I/O\n[Pulldown]\n[End]\n");
  // The comment line leaves no entry. [Pulldown] stays within the model group, so it runs the end
  // hook but no second init. [End] runs the end hook and is not passed to a line handler.
  const std::vector<std::string> expected = {
      "init1",                    "parse1(1,0,[IBIS Ver] 2.1)",
      "end1(9)",                  "init2",
      "parse2(1,9,[Component] A)", "parse2(2,9,x y)",
      "end2(16)",                 "init3",
      "parse3(1,16,[Model] m)",   "parse3(2,16,Model_type I/O)",
      "end3(23)",                 "parse3(1,23,[Pulldown])",
      "end3(48)",
  };
  EXPECT_EQ(gCalls, expected);
}

TEST_F(Dispatch, AnUnrecognisedKeywordRunsNoHookAndOrphansItsData) {
  std::string szOut = Scan("[Model] m\n[Bogus]\ndata\n[Pullup]\n[End]\n");
  // [Pullup] is still passed to the model group, but without a new init3.
  const std::vector<std::string> expected = {"init3", "parse3(1,16,[Model] m)",
                                             "parse3(1,24,[Pullup])", "end3(48)"};
  EXPECT_EQ(gCalls, expected);  // no end hook for [Model], neither at [Bogus] nor at [Pullup]
  EXPECT_NE(szOut.find("ERROR (line    2) - Invalid Keyword. Bogus\n"), std::string::npos);
  EXPECT_NE(szOut.find("ERROR (line    3) - Data for unknown keyword.\ndata\n"), std::string::npos);
}

TEST_F(Dispatch, CommentsAndTrailingBlanksAreStrippedBeforeTheHandler) {
  Scan("[Model]   m1   | a comment\n[End]\n");
  // Entry 0 is init3, so the line handler's text is entry 1. The blanks inside the line are kept
  // and only those at its end are cut.
  ASSERT_GE(gCalls.size(), 2u);
  EXPECT_EQ(gCalls[1], "parse3(1,16,[Model]   m1)");
}

TEST_F(Dispatch, ManufacturerIdFollowsItsContext) {
  // The keyword just before decides, not the section: [Component] and [Number Of Pins] lead to id
  // 10, [Define Package Model] and [OEM] to id 35. The third one therefore goes to group 2
  // although a package model is open.
  Scan("[Component] c\n[Manufacturer] a\n[Define Package Model] p\n[Manufacturer] b\n"
       "[Number Of Pins] 2\n[Manufacturer] c\n[OEM] o\n[Manufacturer] d\n[End]\n");
  std::vector<std::string> parses;
  for (const std::string &szCall : gCalls) {
    if (szCall.find("[Manufacturer]") != std::string::npos) parses.push_back(szCall);
  }
  const std::vector<std::string> expected = {
      "parse2(1,10,[Manufacturer] a)", "parse4(1,35,[Manufacturer] b)",
      "parse2(1,10,[Manufacturer] c)", "parse4(1,35,[Manufacturer] d)"};
  EXPECT_EQ(parses, expected);
}

TEST_F(Dispatch, PackageFilesIgnoreComponentsAndModels) {
  std::string szOut = Scan("[Component] c\n[Pin] x\n1 a b\n[Model] m\n[Define Package Model] p\n[End]\n",
                           MODE_PKG);
  // The end hooks of groups 2 and 3 still run here, although their init and line handlers do not,
  // so an end hook must cope with nothing being open.
  const std::vector<std::string> expected = {"end2(12)", "end2(16)", "end3(34)", "init4",
                                             "parse4(1,34,[Define Package Model] p)", "end4(48)"};
  EXPECT_EQ(gCalls, expected);
  EXPECT_NE(szOut.find("ERROR (line    1) - Illegal keyword for a '.pkg' file.\n"), std::string::npos);
  EXPECT_NE(szOut.find("ERROR (line    4) - Illegal keyword for a '.pkg' file.\n"), std::string::npos);
}

TEST_F(Dispatch, MissingEndIsSuppliedAndClosesTheSection) {
  std::string szOut = Scan("[Model] m\n");
  // The supplied keyword closes the model with the same id, 48, as a written [End].
  EXPECT_EQ(gCalls.back(), "end3(48)");
  EXPECT_NE(szOut.find("ERROR - Required keyword 'End' not found.\n"), std::string::npos);
}

// From IBIS 3.2 a line holds printable ASCII and tabs only; the first other character of a line
// is reported, wherever it stands (the scanner passes whole words of printable bytes at once).
TEST_F(Dispatch, TheFirstCharacterOutsidePrintableAsciiIsReported) {
  std::mt19937 random(3202);
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const unsigned char kOutside[] = {0x01, 0x08, 0x0B, 0x0C, 0x1B, 0x1F, 0x7F, 0x80, 0xC3, 0xFF};
  std::string szText = "[IBIS Ver] 5.0\n";
  std::string szExpected;
  for (int iLine = 2; iLine < 400; ++iLine) {
    std::string szLine = "|";
    const int iLength = pick(40);
    for (int i = 0; i < iLength; ++i) szLine += static_cast<char>(' ' + pick(95));
    if (pick(3) == 0) szLine.insert(1 + pick(static_cast<int>(szLine.size())), "\t");
    for (int iBad = pick(3); iBad > 0; --iBad) {
      szLine.insert(1 + pick(static_cast<int>(szLine.size())), 1, static_cast<char>(kOutside[pick(10)]));
    }
    szText += szLine + "\n";
    for (char c : szLine) {
      const unsigned char uc = static_cast<unsigned char>(c);
      if ((uc < 0x20 && uc != '\t') || uc > 0x7E) {
        char acCode[8];
        std::snprintf(acCode, sizeof acCode, "0x%02X", uc);
        szExpected += std::to_string(iLine) + ":" + acCode + " ";
        break;
      }
    }
  }
  VER_SetCurrent(VER_5_0);
  const std::string szOut = Scan(szText);
  VER_SetCurrent(VER_2_1);
  // The findings' lines and codes, in order.
  std::string szFound;
  for (size_t uiAt = szOut.find("(line "); uiAt != std::string::npos;
       uiAt = szOut.find("(line ", uiAt + 1)) {
    const size_t uiCode = szOut.find("Character 0x", uiAt);
    const size_t uiNext = szOut.find("(line ", uiAt + 1);
    if (uiCode == std::string::npos || (uiNext != std::string::npos && uiCode > uiNext)) continue;
    szFound += std::to_string(std::stoi(szOut.substr(uiAt + 6))) + ":" + szOut.substr(uiCode + 10, 4) + " ";
  }
  EXPECT_EQ(szFound, szExpected);
  EXPECT_GT(szExpected.size(), 1000u) << "most lines hold such a character";
}

// Every name of the table is found, in any case and with blanks for underscores; the first
// entry of a name is the one found.
// A 2.1 run knows the 2.1 keywords only; a run of the newest version knows them all.
TEST(LookupKeyword, EveryTableNameIsFound) {
  for (VER_Id eVersion : {VER_2_1, VER_7_2}) {
    VER_SetCurrent(eVersion);
    for (size_t i = 0; i + 1 < std::size(kKeywords); ++i) {
      std::string szLower = "[";
      std::string szMixed = "[";
      for (const char *p = kKeywords[i].szName; *p != '\0'; ++p) {
        szLower += *p == '_' ? ' ' : static_cast<char>(std::tolower(*p));
        szMixed += (szMixed.size() % 2) ? *p : static_cast<char>(std::tolower(*p));
      }
      // The entries reached only by context are found as the first entry of their name.
      const KeywordId eId = kKeywords[i].eId;
      const int iByName =
          eId == PKG_MANUFACTURER || eId == ICM_MANUFACTURER || eId == BOARD_MANUFACTURER
              ? MANUFACTURER
          : eId == ICM_DESCRIPTION      ? DESCRIPTION
          : eId == BOARD_NUMBER_OF_PINS ? NUMBER_OF_PINS
                                        : eId;
      const bool bKnown = eVersion == VER_7_2 || kKeywordFacts[iByName].eSince == VER_2_1;
      const int iExpected = !bKnown ? NOT_KEY : iByName;
      for (const std::string &szName : {szLower + "]", szMixed + "] value"}) {
        int iId = -5;
        int iResult = -1;
        const std::string szFindings =
            CaptureFindings([&] { iResult = PARSE_LookupKeyword(szName.c_str(), NOT_KEY, iId); });
        EXPECT_EQ(szFindings.find("Invalid Keyword. ") != std::string::npos, !bKnown) << szName;
        if (bKnown) {
          EXPECT_EQ(szFindings, "") << szName;
        }
        EXPECT_EQ(iResult, bKnown ? 1 : 0) << szName;
        EXPECT_EQ(iId, iExpected) << szName;
      }
    }
  }
  VER_SetCurrent(VER_2_1);
  // Names that sort next to table names but are not in it.
  for (const char *szLine : {"[PINS]", "[PI]", "[ENDS]", "[A]", "[ZZZ]", "[END MODEL]"}) {
    int iId = -5;
    EXPECT_EQ(CaptureFindings([&] {
                PARSE_LookupKeyword(szLine, NOT_KEY, iId);
              }).find("Invalid Keyword. "),
              20u)
        << szLine;
    EXPECT_EQ(iId, NOT_KEY) << szLine;
  }
}

// Inside an interconnect model set, [Manufacturer] and [Description] are the set's own; after
// its end, and anywhere else, they are the component's and the package model's.
TEST(LookupKeyword, InterconnectModelSetContext) {
  struct Case {
    const char *szLine;
    int iPrevious;
    int iId;
  };
  const Case cases[] = {
      {"[Manufacturer]", INTERCONNECT_MODEL_SET, ICM_MANUFACTURER},
      {"[Description]", INTERCONNECT_MODEL_SET, ICM_DESCRIPTION},
      {"[Manufacturer]", ICM_DESCRIPTION, ICM_MANUFACTURER},
      {"[Description]", END_INTERCONNECT_MODEL, ICM_DESCRIPTION},
      {"[Manufacturer]", END_INTERCONNECT_MODEL_SET, MANUFACTURER},
      {"[Description]", END_INTERCONNECT_MODEL_SET, DESCRIPTION},
      {"[Description]", DEFINE_PACKAGE_MODEL, DESCRIPTION},
      {"[Manufacturer]", COMPONENT, MANUFACTURER},
  };
  VER_SetCurrent(VER_7_0);
  for (const Case &c : cases) {
    int iId = -5;
    EXPECT_EQ(CaptureFindings([&] { PARSE_LookupKeyword(c.szLine, c.iPrevious, iId); }), "");
    EXPECT_EQ(iId, c.iId) << c.szLine << " after " << c.iPrevious;
  }
  VER_SetCurrent(VER_2_1);
}

TEST(LookupKeyword, Names) {
  struct Case {
    const char *szLine;
    int iPrevious;
    int iResult;
    int iId;
    const char *szOutput;
  };
  // The name limit lies between these two: 77 characters are looked up, 78 are refused. Both
  // strings must outlive the table below, which keeps pointers into them.
  std::string szLong78 = "[" + std::string(78, 'a') + "]";
  std::string szLong77 = "[" + std::string(77, 'a') + "]";
  // An expected id of -5 means the output was not touched, as when the bracket is missing or the
  // name is empty or too long. A name that is looked up and not found sets NOT_KEY. In "[ Model]"
  // the leading blank is not trimmed but turned into an underscore.
  const Case cases[] = {
      {"[model]", NOT_KEY, 1, MODEL, ""},
      {"[PIN MAPPING] x", NOT_KEY, 1, PIN_MAPPING, ""},
      {"[Pin_Mapping]", NOT_KEY, 1, PIN_MAPPING, ""},
      {"[End]", MODEL, 1, END, ""},
      {"[Manufacturer]", DESCRIPTION, 1, PKG_MANUFACTURER, ""},
      {"[Manufacturer]", NUMBER_OF_PINS, 1, MANUFACTURER, ""},
      {"[ Model]", NOT_KEY, 0, NOT_KEY, "ERROR (line    0) - Invalid Keyword. _Model\n"},
      {"[Model", NOT_KEY, 0, -5, "ERROR (line    0) - Keyword Missing Ending Bracket (']').\n"},
      {"[]", NOT_KEY, 0, -5, "ERROR (line    0) - Invalid Keyword.\n"},
      {szLong78.c_str(), NOT_KEY, 0, -5, "ERROR (line    0) - Invalid Keyword.\n"},
      {"[NOT_KEY]", NOT_KEY, 0, NOT_KEY, "ERROR (line    0) - Invalid Keyword. NOT_KEY\n"},
  };
  for (const Case &c : cases) {
    int iId = -5;
    int iResult = -1;
    EXPECT_EQ(CaptureFindings([&] { iResult = PARSE_LookupKeyword(c.szLine, c.iPrevious, iId); }), c.szOutput)
        << c.szLine;
    EXPECT_EQ(iResult, c.iResult) << c.szLine;
    EXPECT_EQ(iId, c.iId) << c.szLine;
  }
  int iId = 0;
  // The longest accepted name: looked up, not found, and its finding (94 characters) stays on one line.
  std::string szOut = CaptureFindings([&] { PARSE_LookupKeyword(szLong77.c_str(), NOT_KEY, iId); });
  EXPECT_EQ(szOut, "ERROR (line    0) - Invalid Keyword. " + std::string(77, 'a') + "\n");
}

}  // namespace
