// The legacy checker's number readers: values with scale letters, units and NA, and slopes
// written as two numbers separated by "/".
#include <gtest/gtest.h>

#include <string>

#include "legacy/legacy_internal.h"

namespace {

// Checks how the legacy checker reads a single value and a slope, each through a table of texts.
// Each test fills its outputs with marker values, captures stdout around one call, then compares
// the findings, numbers and flags. The markers tell a stored zero from an output that was left
// alone. The slope cases build on the value rules, as each half of a slope is read like a value.
constexpr double kUntouched = -777.0;

struct ValueCase {
  bool bNaAllowed;
  const char *szText;
  // False does not mean that nothing was stored: a refused "na" still leaves 0 and the flag 'N'.
  bool bResult;
  // The number as written, before scaling: "10pF" gives 10 here and 'p' in the flag, not 1e-11.
  double dValue;  // kUntouched: nothing stored
  char cFlag;     // '?' with nothing stored
  const char *szOutput;
};

class LegacyGetValue : public ::testing::TestWithParam<ValueCase> {
 protected:
  void SetUp() override { LEGACY_ResetRun(); }
};

TEST_P(LegacyGetValue, ReadsValueFlagAndFindings) {
  const ValueCase &c = GetParam();
  double dValue = kUntouched;
  char cFlag = '?';
  ::testing::internal::CaptureStdout();
  // "L" is only the name put into the findings.
  EXPECT_EQ(LEGACY_GetValue(c.bNaAllowed, c.szText, "L", dValue, cFlag), c.bResult);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.szOutput);
  // Compared with a tolerance of a few units in the last place, so decimal fractions need not
  // match bit for bit.
  EXPECT_DOUBLE_EQ(dValue, c.dValue);
  EXPECT_EQ(cFlag, c.cFlag);
}

// The letters after a number decide the rest. A scale letter becomes the flag, while another unit,
// as in "10V", leaves it blank. A digit in that word gives a warning but keeps the value, so
// "0x10" reads as 0 followed by "x10". "NAN" is refused even with NA allowed, since only the whole
// word NA counts.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LegacyGetValue,
    ::testing::Values(
        ValueCase{false, "3.3", true, 3.3, ' ', ""}, ValueCase{false, "10pF", true, 10, 'p', ""},
        ValueCase{false, "2M", true, 2, 'M', ""}, ValueCase{false, "10V", true, 10, ' ', ""},
        ValueCase{false, "1e-9", true, 1e-9, ' ', ""},
        ValueCase{false, "2.5E+3", true, 2500, ' ', ""},
        // An exponent without digits is a unit.
        ValueCase{false, "1e", true, 1, ' ', ""}, ValueCase{false, ".5", true, 0.5, ' ', ""},
        ValueCase{false, "-.5", true, -0.5, ' ', ""}, ValueCase{false, "+.5m", true, 0.5, 'm', ""},
        ValueCase{false, "-3", true, -3, ' ', ""}, ValueCase{false, "1.", true, 1, ' ', ""},
        ValueCase{false, "10p5", true, 10, 'p',
                  "WARNING - Suspicious L Value (\"10p5\"); Numeric In Scale.\n"},
        ValueCase{false, "0x10", true, 0, ' ',
                  "WARNING - Suspicious L Value (\"0x10\"); Numeric In Scale.\n"},
        ValueCase{true, "NA", true, 0, 'N', ""}, ValueCase{true, "nA", true, 0, 'N', ""},
        ValueCase{false, "na", false, 0, 'N', "ERROR (line    0) - Invalid L Value (\"na\")\n"},
        ValueCase{false, "abc", false, kUntouched, '?',
                  "ERROR (line    0) - Invalid L Value (\"abc\")\n"},
        ValueCase{false, "-a", false, kUntouched, '?',
                  "ERROR (line    0) - Invalid L Value (\"-a\")\n"},
        ValueCase{false, "+.", false, kUntouched, '?',
                  "ERROR (line    0) - Invalid L Value (\"+.\")\n"},
        ValueCase{false, "", false, kUntouched, '?',
                  "ERROR (line    0) - Invalid L Value (\"\")\n"},
        // A word after the number that starts with neither a letter nor a scale letter.
        ValueCase{false, "5%", false, kUntouched, '?',
                  "ERROR (line    0) - Invalid L Value (\"5%\")\n"},
        ValueCase{false, "1.5.3", false, kUntouched, '?',
                  "ERROR (line    0) - Invalid L Value (\"1.5.3\")\n"},
        ValueCase{true, "NAN", false, kUntouched, '?',
                  "ERROR (line    0) - Invalid L Value (\"NAN\")\n"},
        // The word after the number ends at white space: a carriage return left by CR CR LF
        // line ends, or a form feed, is no unit; digits after it do not make the value suspicious.
        ValueCase{false, "0\r", true, 0, ' ', ""}, ValueCase{false, "5p\r", true, 5, 'p', ""},
        ValueCase{false, "5\f7", true, 5, ' ', ""}, ValueCase{false, "5p\r7", true, 5, 'p', ""}));

// One slope text with the number and flag expected from each side of the "/", and the findings in
// the order they are printed.
struct SlopeCase {
  bool bNaAllowed;
  const char *szText;
  double dDv;
  char cDvFlag;
  double dDt;
  char cDtFlag;
  const char *szOutput;
};

class LegacyGetSlope : public ::testing::TestWithParam<SlopeCase> {
 protected:
  void SetUp() override { LEGACY_ResetRun(); }
};

TEST_P(LegacyGetSlope, ReadsBothHalves) {
  const SlopeCase &c = GetParam();
  // Four separate markers show which half was stored when only one of them can be read.
  double dDv = kUntouched, dDt = kUntouched;
  char cDvFlag = '?', cDtFlag = '?';
  ::testing::internal::CaptureStdout();
  // The call takes both numbers and then both flags, while the case lists each number beside its
  // flag. Swapped arguments would still compile; rows with unlike halves, such as "1.2/0.5n",
  // would catch them.
  LEGACY_GetSlope(c.bNaAllowed, "S", c.szText, dDv, dDt, cDvFlag, cDtFlag);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.szOutput);
  EXPECT_DOUBLE_EQ(dDv, c.dDv);
  EXPECT_EQ(cDvFlag, c.cDvFlag);
  EXPECT_DOUBLE_EQ(dDt, c.dDt);
  EXPECT_EQ(cDtFlag, c.cDtFlag);
}

// NA in place of the whole slope sets both halves to 0 and 'N' when allowed. Without a "/" there
// is one finding for the whole text and nothing is stored. With one, a bad half does not stop the
// other: "a/1n" still stores 1 and 'n', and "/" gives two findings, one for each empty half. In
// "1/2/3" the second half is "2/3", refused because "/" cannot follow a number.
INSTANTIATE_TEST_SUITE_P(
    Slopes, LegacyGetSlope,
    ::testing::Values(SlopeCase{false, "1.2/0.5n", 1.2, ' ', 0.5, 'n', ""},
                      SlopeCase{true, "2/1n", 2, ' ', 1, 'n', ""},
                      SlopeCase{true, "NA", 0, 'N', 0, 'N', ""},
                      SlopeCase{true, "na", 0, 'N', 0, 'N', ""},
                      SlopeCase{false, "NA", kUntouched, '?', kUntouched, '?',
                                "ERROR (line    0) - Invalid S Value (\"NA\")\n"},
                      SlopeCase{false, "1.2", kUntouched, '?', kUntouched, '?',
                                "ERROR (line    0) - Invalid S Value (\"1.2\")\n"},
                      // Each half is read on its own, NA never allowed there.
                      SlopeCase{true, "a/1n", kUntouched, '?', 1, 'n',
                                "ERROR (line    0) - Invalid S Value (\"a\")\n"},
                      SlopeCase{true, "1/NA", 1, ' ', 0, 'N',
                                "ERROR (line    0) - Invalid S Value (\"NA\")\n"},
                      SlopeCase{false, "/", kUntouched, '?', kUntouched, '?',
                                "ERROR (line    0) - Invalid S Value (\"\")\n"
                                "ERROR (line    0) - Invalid S Value (\"\")\n"},
                      // Only the first "/" splits.
                      SlopeCase{false, "1/2/3", 1, ' ', kUntouched, '?',
                                "ERROR (line    0) - Invalid S Value (\"2/3\")\n"}));

}  // namespace
