// The scanner's hand-over of a [Model Selector] section: its own group, opened by its keyword,
// ended by the next keyword of any group, and refused in a package file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "parse/parse.h"
#include "ver/ver.h"

namespace {

std::vector<std::string> gCalls;

void Parse(int iKind, int iId, char *szText) {
  gCalls.push_back("parse(" + std::to_string(iKind) + "," + std::to_string(iId) + "," + szText +
                   ")");
}
void End(int iNewId) { gCalls.push_back("end(" + std::to_string(iNewId) + ")"); }
void Init() { gCalls.push_back("init"); }
constexpr PARSE_SECTION_HOOKS kRecorder = {Parse, End, Init};
constexpr PARSE_SECTION_HOOKS kSilent = {[](int, int, char *) {}, [](int) {}, [] {}};

class SelectorDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    VER_SetCurrent(VER_3_2);
    PARSE_SetSectionHooks(GROUP_MDLSEL, &kRecorder);
    for (KeywordGroup eGroup : {GROUP_HEADER, GROUP_COMPONENT, GROUP_MODEL, GROUP_PKGMDL}) {
      PARSE_SetSectionHooks(eGroup, &kSilent);
    }
  }
  void TearDown() override {
    for (KeywordGroup eGroup :
         {GROUP_HEADER, GROUP_COMPONENT, GROUP_MODEL, GROUP_PKGMDL, GROUP_MDLSEL}) {
      PARSE_SetSectionHooks(eGroup, nullptr);
    }
    VER_SetCurrent(VER_2_1);
  }
  std::string Scan(const std::string &szText, int eMode) {
    ResetLineNumber();
    TempFile file(szText);
    return CaptureOutput(
        [&] { PARSE_File(eMode == MODE_IBS ? file.Path().c_str() : file.Name().c_str(), eMode); });
  }
};

const char kText[] =
    "[IBIS Ver] 3.2\n"
    "[Model Selector] sel\n"
    "out_2   2 mA buffer\n"
    "[Model Selector] other\n"
    "[Model] out_2\n"
    "[End]\n";

TEST_F(SelectorDispatch, OpensItsRecordAndEndsAtTheNextKeyword) {
  const std::string szOut = Scan(kText, MODE_IBS);
  const std::vector<std::string> expected = {"init",
                                             "parse(1,50,[Model Selector] sel)",
                                             "parse(2,50,out_2   2 mA buffer)",
                                             "end(50)",
                                             "init",
                                             "parse(1,50,[Model Selector] other)",
                                             "end(16)"};
  EXPECT_EQ(gCalls, expected);
  EXPECT_EQ(szOut.find("ERROR"), std::string::npos) << szOut;
}

TEST_F(SelectorDispatch, APackageFileHoldsNone) {
  const std::string szOut = Scan(kText, MODE_PKG);
  // Its lines reach no record; the keyword after them still ends the group's block.
  const std::vector<std::string> expected = {"end(50)", "end(16)"};
  EXPECT_EQ(gCalls, expected);
  EXPECT_EQ(szOut.find("must be the first keyword"), std::string::npos) << szOut;
  EXPECT_NE(szOut.find("ERROR (line    2) - Illegal keyword for a '.pkg' file.\n"),
            std::string::npos);
  EXPECT_NE(szOut.find("ERROR (line    4) - Illegal keyword for a '.pkg' file.\n"),
            std::string::npos);
}

}  // namespace
