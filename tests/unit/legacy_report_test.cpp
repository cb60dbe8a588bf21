// The legacy checker's reporter: layouts and their length windows, message formatting, counters
// and the item-count check texts.
#include <gtest/gtest.h>

#include <string>

#include "legacy/legacy_internal.h"

namespace {

struct LayoutCase {
  int iLevel;
  size_t uiLength;
  bool bTwoLines;
};

class LegacyLayoutWindow : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LegacyLayoutWindow, MovesOnlyTextsInsideTheWindow) {
  const LayoutCase &c = GetParam();
  const std::string szText(c.uiLength, 'x');
  std::string szHead;
  switch (c.iLevel) {
    case LEVEL_BUG: szHead = "PROGRAM BUG"; break;
    case LEVEL_ERROR: szHead = "ERROR"; break;
    // With 42 padded to four columns this head is 17 characters, so 20 come before the text once "
    // - " is added.
    case LEVEL_ERROR_AT_LINE: szHead = "ERROR (line   42)"; break;
    default: szHead = "WARNING"; break;
  }
  // The line number 42 is passed for each level, but only the head of an error at a line may show
  // it. A moved text starts after six spaces on its own line.
  const std::string szExpected = szHead + (c.bTwoLines ? " -\n      " : " - ") + szText + "\n";
  EXPECT_EQ(LEGACY_Layout(c.iLevel, 42, szText), szExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LegacyLayoutWindow,
    ::testing::Values(
        LayoutCase{LEVEL_ERROR_AT_LINE, 0, false}, LayoutCase{LEVEL_ERROR_AT_LINE, 59, false},
        LayoutCase{LEVEL_ERROR_AT_LINE, 60, true}, LayoutCase{LEVEL_ERROR_AT_LINE, 72, true},
        LayoutCase{LEVEL_ERROR_AT_LINE, 73, false}, LayoutCase{LEVEL_ERROR_AT_LINE, 300, false},
        LayoutCase{LEVEL_WARNING, 69, false}, LayoutCase{LEVEL_WARNING, 70, true},
        LayoutCase{LEVEL_WARNING, 73, true}, LayoutCase{LEVEL_WARNING, 74, false},
        LayoutCase{LEVEL_WARNING, 60, false}, LayoutCase{LEVEL_ERROR, 60, false},
        LayoutCase{LEVEL_ERROR, 71, false}, LayoutCase{LEVEL_BUG, 70, false}));

// Four columns is a minimum: 7 is padded with three spaces, and 123456 widens the head instead of
// being cut.
TEST(LegacyLayout, LineNumbersTakeFourColumnsOrMore) {
  EXPECT_EQ(LEGACY_Layout(LEVEL_ERROR_AT_LINE, 7, "x"), "ERROR (line    7) - x\n");
  EXPECT_EQ(LEGACY_Layout(LEVEL_ERROR_AT_LINE, 1234, "x"), "ERROR (line 1234) - x\n");
  EXPECT_EQ(LEGACY_Layout(LEVEL_ERROR_AT_LINE, 123456, "x"), "ERROR (line 123456) - x\n");
}

TEST(LegacyLayout, OnlyErrorsAtLineCarryTheLineNumber) {
  EXPECT_EQ(LEGACY_Layout(LEVEL_ERROR, 7, "x"), "ERROR - x\n");
  EXPECT_EQ(LEGACY_Layout(LEVEL_WARNING, 7, "x"), "WARNING - x\n");
  EXPECT_EQ(LEGACY_Layout(LEVEL_BUG, 7, "x"), "PROGRAM BUG - x\n");
}

struct FormatCase {
  const char *szFormat;
  const char *a1;
  // Null stands for an argument that is not given; a placeholder that still asks for it is filled
  // with nothing.
  const char *a2;
  const char *szExpected;
};

class LegacyFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LegacyFormat, FillsPlaceholdersInOrder) {
  const FormatCase &c = GetParam();
  EXPECT_EQ(LEGACY_Format(c.szFormat, c.a1, c.a2), c.szExpected);
}

// "%1.1s" takes just the first character, so "#_char" gives "#", and an empty argument gives an
// empty pair of quotes. The missing second argument leaves two spaces in "Over  Characters". A "%"
// that starts neither known placeholder is copied as it stands, and the argument left over is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, LegacyFormat,
    ::testing::Values(FormatCase{"'%s' Keyword Missing %s", "Model", "model_name",
                                 "'Model' Keyword Missing model_name"},
                      FormatCase{"Invalid Comment Character '%1.1s'", "#_char", nullptr,
                                 "Invalid Comment Character '#'"},
                      FormatCase{"Invalid Character (\"%1.1s\") In File name", "", nullptr,
                                 "Invalid Character (\"\") In File name"},
                      FormatCase{"%s Over %s Characters Long", "Date", nullptr,
                                 "Date Over  Characters Long"},
                      FormatCase{"100% sure %d", "a", nullptr, "100% sure %d"}));

class LegacyReporter : public ::testing::Test {
 protected:
  // The counters are shared by the whole test program, so they are cleared before each test, for
  // exact counts, and again after it.
  void SetUp() override { LEGACY_ResetRun(); }
  void TearDown() override { LEGACY_ResetRun(); }
};

TEST_F(LegacyReporter, CountsEachLevelInItsCounter) {
  ::testing::internal::CaptureStdout();
  LEGACY_Message(LM_UNHANDLED_KEYWORD, "X");         // program bug
  LEGACY_Message(LM_MISSING_KEYWORD, "END");         // error
  LEGACY_Message(LM_INVALID_KEYWORD);                // error at line
  LEGACY_Message(LM_SUSPICIOUS_VALUE, "L", "1p5p");  // warning
  const std::string szOut = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(szOut,
            "PROGRAM BUG - Unhandled Keyword: X\n"
            "ERROR - Missing Keyword: END\n"
            "ERROR (line    0) - Invalid Keyword\n"
            "WARNING - Suspicious L Value (\"1p5p\"); Numeric In Scale.\n");
  EXPECT_EQ(LEGACY_Counts().iBugs, 1);
  // The missing keyword and the invalid keyword both land here: errors with and without a line
  // number share one counter.
  EXPECT_EQ(LEGACY_Counts().iErrors, 2);
  EXPECT_EQ(LEGACY_Counts().iWarnings, 1);
}

TEST_F(LegacyReporter, CatalogueNumbersMatchTheirPositions) {
  // A message added out of place fails here with its index shown beside the number it carries.
  for (int i = 0; i < LM_COUNT; ++i) EXPECT_EQ(kLegacyMessages[i].iNumber, i);
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(LEGACY_CheckTables());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

struct ItemCountCase {
  bool bKeywordLine;
  // On a keyword line this leaves the keyword out, so 3 found is printed as 4.
  int iFound;
  int iExpected;
  // A second accepted count, or 0 for none: 6 items pass where 3 or 6 are allowed.
  int iAlternative;
  const char *szName;
  bool bResult;
  const char *szOutput;
};

class LegacyItemCount : public ::testing::TestWithParam<ItemCountCase> {
 protected:
  void SetUp() override { LEGACY_ResetRun(); }
};

TEST_P(LegacyItemCount, ReportsTheCountsAsTheFileShowsThem) {
  const ItemCountCase &c = GetParam();
  ::testing::internal::CaptureStdout();
  // A failed EXPECT goes on to collect the output; an ASSERT would return with the capture still
  // open, and the next capture would abort the program.
  EXPECT_EQ(LEGACY_CheckItemCount(c.bKeywordLine, c.iFound, c.iExpected, c.iAlternative, c.szName),
            c.bResult);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.szOutput);
}

// The line breaks follow the window for errors at a line: the 'IBIS Ver' text is 70 characters and
// moves, the R text is 58 and stays. A change of wording or name can therefore move a break. A
// data line with no items gets a text of its own instead of a count.
INSTANTIATE_TEST_SUITE_P(
    Texts, LegacyItemCount,
    ::testing::Values(
        ItemCountCase{true, 1, 1, 0, "Model", true, ""},
        ItemCountCase{false, 6, 3, 6, "Pin", true, ""},
        // The keyword counts as an item in the text of a keyword line.
        ItemCountCase{true, 0, 1, 0, "IBIS Ver", false,
                      "ERROR (line    0) -\n      Incorrect Number of Line Items (1) For Keyword "
                      "'IBIS Ver': Expecting 2\n"},
        ItemCountCase{true, 3, 2, 5, "Pin", false,
                      "ERROR (line    0) -\n      Incorrect Number of Line Items (4) For Keyword "
                      "'Pin': Expecting 3 or 6\n"},
        ItemCountCase{true, 1, 0, 0, "End", false,
                      "ERROR (line    0) -\n      Incorrect Number of Line Items (2) For Keyword "
                      "'End': Expecting 1\n"},
        ItemCountCase{false, 4, 3, 6, "Pin", false,
                      "ERROR (line    0) -\n      Incorrect Number of Line Items (4) For Pin Data: "
                      "Expecting 3 or 6\n"},
        ItemCountCase{false, 5, 4, 0, "C_comp", false,
                      "ERROR (line    0) -\n      Incorrect Number of Line Items (5) For C_comp "
                      "Data: Expecting 4\n"},
        ItemCountCase{false, 2, 4, 0, "R", false,
                      "ERROR (line    0) - Incorrect Number of Line Items (2) For R Data: "
                      "Expecting 4\n"},
        ItemCountCase{false, 0, 4, 0, "Pulldown", false,
                      "ERROR (line    0) - Unknown Line Among Pulldown Data\n"}));

class LegacyItems : public ::testing::Test {
 protected:
  void SetUp() override { LEGACY_ResetRun(); }
};

TEST_F(LegacyItems, KeepsSixAndCountsAll) {
  ::testing::internal::CaptureStdout();
  // Runs of blanks and tabs separate items, and the result counts all eight although only the
  // first six can be read back.
  EXPECT_EQ(LEGACY_SplitItems("a b\tc  d e f g h"), 8);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_STREQ(LEGACY_Item(0), "a");
  EXPECT_STREQ(LEGACY_Item(5), "f");
  // Asking for an item past the kept ones gives an empty string.
  EXPECT_STREQ(LEGACY_Item(6), "");
}

TEST_F(LegacyItems, OverlongItemIsNeitherCountedNorKept) {
  const std::string szLong(45, 'q');
  const std::string szLine = "a " + szLong + " b";
  ::testing::internal::CaptureStdout();
  // The 45-character item is reported and skipped without ending the split, so "b" moves up to
  // index 1.
  EXPECT_EQ(LEGACY_SplitItems(szLine.c_str()), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERROR (line    0) - Maximum Item Size Exceeded\n");
  EXPECT_STREQ(LEGACY_Item(1), "b");
}

// Together with the test above, this puts the limit somewhere from 41 to 44 characters.
TEST_F(LegacyItems, ItemsOfFortyOneCharactersAreKept) {
  const std::string szItem(41, 'k');
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(LEGACY_SplitItems(szItem.c_str()), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(std::string(LEGACY_Item(0)), szItem);
}

TEST_F(LegacyItems, OnceSixAreKeptLongItemsAreOnlyCounted) {
  // The 50 characters would be too long among the first six items, but here there is nothing to
  // store, so no finding appears.
  const std::string szLine = "1 2 3 4 5 6 " + std::string(50, 'z');
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(LEGACY_SplitItems(szLine.c_str()), 7);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(LegacyItems, CommentCharacterEndsTheSplitEvenInsideAnItem) {
  EXPECT_EQ(LEGACY_SplitItems("abc|def ghi"), 1);
  EXPECT_STREQ(LEGACY_Item(0), "abc");
  // The second split also has to clear "abc" left by the first, which the empty item 0 below
  // confirms.
  EXPECT_EQ(LEGACY_SplitItems("  | all comment"), 0);
  EXPECT_STREQ(LEGACY_Item(0), "");
}

}  // namespace
