// Triples and four-column rows: column-count findings, conversions and the row list.
#include <gtest/gtest.h>

#include "capture.h"
#include "rng/rng.h"
#include "rngp/rngp.h"

namespace {

// The states are in column order: typical, minimum, maximum.
struct TripleCase {
  const char *szText;
  const char *szOutput;
  int iResult;
  int aiStates[3];
};

TEST(RngParse, ColumnCountsAndValues) {
  // Only an unreadable value makes the result 0; a wrong number of columns is reported but still
  // gives 1. One or two columns get a finding for each missing one, while none or more than three
  // get a single count finding. Of five columns the first three are kept, and the suspicious "2p3"
  // still counts as given.
  const TripleCase cases[] = {
      {"1p", "ERROR (line    0) - No minimum Value Was Provided for C_comp\n"
             "ERROR (line    0) - No maximum Value Was Provided for C_comp\n",
       1, {VAL_GIVEN, VAL_ABSENT, VAL_ABSENT}},
      {"1p 2p", "ERROR (line    0) - No maximum Value Was Provided for C_comp\n", 1,
       {VAL_GIVEN, VAL_GIVEN, VAL_ABSENT}},
      {"NA 1p 2p", "", 1, {VAL_NA, VAL_GIVEN, VAL_GIVEN}},
      {"1p 2p 3p 4p 5p",
       "ERROR (line    0) - Incorrect Number of Line Items (5) For C_comp: Expecting 3\n", 1,
       {VAL_GIVEN, VAL_GIVEN, VAL_GIVEN}},
      {"", "ERROR (line    0) - Incorrect Number of Line Items (0) For C_comp: Expecting 3\n", 1,
       {VAL_ABSENT, VAL_ABSENT, VAL_ABSENT}},
      {"x 1p 2p3", "ERROR (line    0) - Invalid Typical Value (\"x\")\n"
                   "WARNING (line    0) - Suspicious Maximum C_comp Value (\"2p3\"); Numeric in Scale\n",
       0, {VAL_ABSENT, VAL_GIVEN, VAL_GIVEN}},
  };
  for (const TripleCase &c : cases) {
    RNG rng;
    // No case expects -1, so a result that is never assigned shows up.
    int iResult = -1;
    EXPECT_EQ(CaptureFindings([&] { iResult = RNG_Parse(c.szText, "C_comp", rng); }), c.szOutput) << c.szText;
    EXPECT_EQ(iResult, c.iResult) << c.szText;
    EXPECT_EQ(rng.typ.iState, c.aiStates[0]) << c.szText;
    EXPECT_EQ(rng.min.iState, c.aiStates[1]) << c.szText;
    EXPECT_EQ(rng.max.iState, c.aiStates[2]) << c.szText;
  }
}

// NA is stored as 0.0, so only the state tells it from a given zero.
TEST(RngParse, NAReadsAsZero) {
  RNG rng;
  CaptureFindings([&] { RNG_Parse("NA 1p 2p", "C_comp", rng); });
  EXPECT_EQ(rng.typ.dValue, 0.0);
  EXPECT_DOUBLE_EQ(rng.max.dValue, 2e-12);
}

TEST(RngpParse, MissingColumnsAndInvalidValues) {
  struct Case {
    const char *szText;
    const char *szOutput;
  };
  // Columns are voltage, typical, minimum, maximum. The count finding is 60 characters long here,
  // which with its 20-column head makes 80, so it moves to the second line; the same finding for
  // C_comp has 58 and does not.
  const Case cases[] = {
      {"0.5", "ERROR (line    0) - No typical Value Was Provided for Pulldown\n"
              "ERROR (line    0) - No minimum Value Was Provided for Pulldown\n"
              "ERROR (line    0) - No maximum Value Was Provided for Pulldown\n"},
      {"0.5 1m", "ERROR (line    0) - No minimum Value Was Provided for Pulldown\n"
                 "ERROR (line    0) - No maximum Value Was Provided for Pulldown\n"},
      {"0.5 1m 2m", "ERROR (line    0) - No maximum Value Was Provided for Pulldown\n"},
      {"0.5 1m 2m 3m", ""},
      {"0.5 1m 2m 3m 4m",
       "ERROR (line    0) -\n    Incorrect Number of Line Items (5) For Pulldown: Expecting 4\n"},
      {"0.5 bad 2m 3m", "ERROR (line    0) - Invalid Typical Value (\"bad\")\n"},
      {"v 1m 2m 3m", "ERROR (line    0) - Invalid Voltage Value (\"v\")\n"},
  };
  for (const Case &c : cases) {
    RNGP row;
    int iResult = 0;
    EXPECT_EQ(CaptureFindings([&] { iResult = RNGP_Parse(c.szText, "Pulldown", "Voltage", row); }),
              c.szOutput)
        << c.szText;
    // This differs from RNG_Parse, which returns 0 for an unreadable typical value.
    EXPECT_EQ(iResult, 1) << c.szText;  // the row is made whatever its values
  }
}

TEST(RngpParse, RowValues) {
  RNGP row;
  row.Set(COL_MAX, 7.0, VAL_GIVEN);  // a reused row starts afresh
  // Two columns leave minimum and maximum missing. The maximum of 7.0 set above must be gone, with
  // both its state and its value reset.
  CaptureFindings([&] { RNGP_Parse("0.5 1m", "Pulldown", "Voltage", row); });
  EXPECT_EQ(row.State(COL_FIRST), VAL_GIVEN);
  EXPECT_DOUBLE_EQ(row.Value(COL_FIRST), 0.5);
  EXPECT_DOUBLE_EQ(row.Value(COL_TYP), 0.001);
  EXPECT_EQ(row.State(COL_MIN), VAL_ABSENT);
  EXPECT_EQ(row.State(COL_MAX), VAL_ABSENT);
  EXPECT_EQ(row.Value(COL_MAX), 0.0);
}

// Both spellings, NA and na, are recognised, and the given minimum between them keeps its own
// state.
TEST(RngpParse, NAColumnIsZeroWithItsState) {
  RNGP row;
  CaptureFindings([&] { RNGP_Parse("1 NA 2 na", "Pulldown", "Voltage", row); });
  EXPECT_EQ(row.State(COL_TYP), VAL_NA);
  EXPECT_EQ(row.Value(COL_TYP), 0.0);
  EXPECT_EQ(row.State(COL_MAX), VAL_NA);
  EXPECT_EQ(row.State(COL_MIN), VAL_GIVEN);
}

// The caller owns the count and passes it to each append, which must raise it by one. The loop
// index is stored as the first column, so the second loop can tell the rows apart and would notice
// one put in front.
TEST(RngpList, AppendKeepsFileOrderAndCounts) {
  RNGP_LIST list;
  size_t uiCount = 0;
  for (int i = 0; i < 3; ++i) {
    RNGP row;
    row.Set(COL_FIRST, i, VAL_GIVEN);
    RNGP_Append(list, row, uiCount);
    EXPECT_EQ(uiCount, static_cast<size_t>(i + 1));
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list[static_cast<size_t>(i)].Value(COL_FIRST), i);
}

}  // namespace
