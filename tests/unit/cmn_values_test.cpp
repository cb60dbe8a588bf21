// Numbers with scale letters, "NA", fields, unsigned values and keyword value storage.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "capture.h"
#include "cmn/cmn.h"

namespace {

// One row of a number table: the text, the result code and the value that goes with it. In the
// rows below the code is 1 for a number with or without unit letters and 2 when digits follow
// those letters, as in "2.5n5".
struct NumberCase {
  const char *szText;
  int iResult;
  double dValue;
};

TEST(ParseNumber, ScaleLettersAndUnits) {
  // Case decides whether a letter scales: "1M" is 1e6 and "1m" is 1e-3, while "2.5K" stays 2.5. An
  // "e" without digits after it is no exponent, so "1e" reads as 1.0. Exponent and scale letter
  // combine: "3e2k" is 300 times 1000.
  const NumberCase cases[] = {
      {"2.5n", 1, 2.5e-9},   {"2.5nH", 1, 2.5e-9},  {"2.5n5", 2, 2.5e-9}, {"2.5K", 1, 2.5},
      {"1M", 1, 1e6},        {"1m", 1, 1e-3},       {"1.5e-3", 1, 0.0015}, {"1.5d-3", 1, 0.0015},
      {"1.5D+2", 1, 150.0},  {"1.5e", 1, 1.5},      {"1e", 1, 1.0},        {"-3.3", 1, -3.3},
      {"+.5", 1, 0.5},       {"5.", 1, 5.0},        {"  7", 1, 7.0},       {"1T", 1, 1e12},
      {"1G", 1, 1e9},        {"1k", 1, 1e3},        {"1u", 1, 1e-6},       {"1p", 1, 1e-12},
      {"1f", 1, 1e-15},      {"5mA", 1, 5e-3},      {"1.2V", 1, 1.2},      {"3e2k", 1, 300e3},
      {"1.5e-3x2", 2, 0.0015}, {"0x10", 2, 0.0},  // no hexadecimal: x is a unit letter
  };
  for (const NumberCase &c : cases) {
    // No row expects -99.0, so a call that returned without storing a value would fail the
    // comparison below.
    double dValue = -99.0;
    EXPECT_EQ(CMN_ParseNumber(c.szText, dValue), c.iResult) << c.szText;
    // The comparison allows a few units in the last place, because a number multiplied by its
    // scale factor may round differently from the literal in the table.
    EXPECT_DOUBLE_EQ(dValue, c.dValue) << c.szText;
  }
}

TEST(ParseNumber, InvalidTextsLeaveTheValueAlone) {
  // Result 0 goes with an untouched value. A blank inside the text makes it invalid although
  // leading blanks are accepted, and "inf" and "nan" are refused although strtod would read them.
  for (const char *szText : {"2.5%", "abc", "", ".", "-", "+e5", "NA", "1 5", "inf", "nan"}) {
    double dValue = -99.0;
    EXPECT_EQ(CMN_ParseNumber(szText, dValue), 0) << szText;
    EXPECT_EQ(dValue, -99.0) << szText;
  }
}

TEST(ParseNumber, OverflowReadsAsInfinity) {
  double dValue = 0;
  // Overflow still counts as a number read, with result 1, so the result code alone does not tell
  // a caller that the value is finite.
  EXPECT_EQ(CMN_ParseNumber("1e999", dValue), 1);
  EXPECT_TRUE(std::isinf(dValue));
}

TEST(GetValueOrNA, AcceptsNAInAnyCase) {
  for (const char *szText : {"NA", "na", "Na", "nA"}) {
    // Both outputs start at something other than what is expected, so the call must really store
    // 0.0 and set the flag.
    double dValue = 5.0;
    int iIsNA = 0;
    EXPECT_EQ(CMN_GetValueOrNA(szText, dValue, iIsNA), 1);
    EXPECT_EQ(iIsNA, 1);
    EXPECT_EQ(dValue, 0.0);
  }
  double dValue = 0;
  // The plain reader refuses "NA"; a caller that has to accept it needs the variant with the flag.
  EXPECT_EQ(CMN_GetValue("NA", dValue), 0);
}

TEST(GetUnsigned, Results) {
  struct Case {
    const char *szText;
    int iResult;
    unsigned long ulValue;
  };
  // A minus sign gives result 0, where strtoul would wrap the value round. Too many digits give
  // the largest unsigned long with result 1, and trailing text after the digits gives 2.
  const Case cases[] = {{"12", 1, 12},  {"12a", 2, 12}, {"+7", 1, 7}, {" 3", 1, 3},
                        {"-1", 0, 0},   {" -1", 0, 0},  {"x", 0, 0},  {"", 0, 0},
                        {"99999999999999999999999", 1, static_cast<unsigned long>(-1)}};
  for (const Case &c : cases) {
    unsigned long ulValue = 0;
    EXPECT_EQ(CMN_GetUnsigned(c.szText, ulValue), c.iResult) << c.szText;
    EXPECT_EQ(ulValue, c.ulValue) << c.szText;
  }
}

TEST(SplitFields, CountsBeyondCapacityAndSeparators) {
  struct Case {
    const char *szText;
    int iCapacity;
    char cSeparator;
    int iTotal;
    std::vector<std::string> items;
  };
  // The capacity limits what is stored, not what is counted: "a b c d" with room for 3 gives a
  // total of 4. A separator other than '\0' becomes a field of its own, with or without blanks
  // round it.
  const Case cases[] = {
      {"a b c d", 3, '\0', 4, {"a", "b", "c"}},
      {"  a\tb  ", 5, '\0', 2, {"a", "b"}},
      {"", 3, '\0', 0, {}},
      {"Vinl=0.8", 3, '=', 3, {"Vinl", "=", "0.8"}},
      {"Vinl = 0.8", 3, '=', 3, {"Vinl", "=", "0.8"}},
      {"1.0/2.0n", 3, '/', 3, {"1.0", "/", "2.0n"}},
      {"==", 3, '=', 2, {"=", "="}},
      {"a b c", 0, '\0', 3, {}},
      // more slots, and longer texts, than the record holds inline
      {"1 2 3 4 5 6 7 8 9 10 11",
       10,
       '\0',
       11,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"x=y", 12, '=', 3, {"x", "=", "y"}},
  };
  for (const Case &c : cases) {
    FIELDS fields;
    ASSERT_EQ(CMN_SplitFieldsSep(c.szText, c.iCapacity, c.cSeparator, fields), 1);
    EXPECT_EQ(fields.iTotal, c.iTotal) << c.szText;
    EXPECT_EQ(fields.iStored, static_cast<int>(c.items.size())) << c.szText;
    EXPECT_EQ(fields.Items(), c.items) << c.szText;
    EXPECT_EQ(fields.Item(fields.iStored), nullptr);
    // The length a field comes with is that of its text, which ends right there.
    for (int i = 0; i < fields.iStored; ++i) {
      EXPECT_EQ(fields.View(i), std::string_view(fields.Item(i))) << c.szText << " / " << i;
      // The terminator behind each view means its data pointer can also be used as a C string.
      EXPECT_EQ(fields.View(i).data()[fields.View(i).size()], '\0') << c.szText << " / " << i;
    }
    EXPECT_EQ(fields.View(fields.iStored), "");
  }
}

// The first field alone is the first field a split stores.
TEST(SplitFields, FirstFieldIsTheSplitsFirst) {
  const char *const texts[] = {"Vinl=0.8", "  Vinl = 0.8", "=x",           "\v\tword rest", "",
                               "   ",      "a\vb c",       "R_fixture=50", "0.0200n 1 2 3"};
  for (const char *szText : texts) {
    for (char cSeparator : {'\0', '='}) {
      FIELDS fields;
      CMN_SplitFieldsSep(szText, 1, cSeparator, fields);
      const char *szItem = fields.Item(0);
      // A text without fields gives a null item, which must become "" before the comparison, since
      // a string must not be built from a null pointer.
      EXPECT_EQ(CMN_FirstField(szText, cSeparator), szItem != nullptr ? szItem : "")
          << szText << " / " << static_cast<int>(cSeparator);
    }
  }
}

TEST(SplitFields, LongTextsAndReusedRecords) {
  // Four fields for three slots: the run of a's, the separator, the run of b's and "c", which is
  // only counted.
  const std::string szLong = std::string(150, 'a') + "=" + std::string(100, 'b') + " c";
  FIELDS fields;
  ASSERT_EQ(CMN_SplitFieldsSep(szLong.c_str(), 3, '=', fields), 1);
  EXPECT_EQ(fields.iTotal, 4);
  EXPECT_EQ(fields.Items(),
            (std::vector<std::string>{std::string(150, 'a'), "=", std::string(100, 'b')}));
  // The same record split again, now short: nothing of the long split may show through.
  ASSERT_EQ(CMN_SplitFieldsSep("p q", 3, '\0', fields), 1);
  EXPECT_EQ(fields.iTotal, 2);
  EXPECT_EQ(fields.Items(), (std::vector<std::string>{"p", "q"}));
  EXPECT_EQ(fields.Item(2), nullptr);
  EXPECT_EQ(fields.View(1), "q");
  // With no room at all the fields are still counted, and the "p" of the split before must no
  // longer be reachable.
  ASSERT_EQ(CMN_SplitFieldsSep(szLong.c_str(), 0, '=', fields), 1);
  EXPECT_EQ(fields.iTotal, 4);
  EXPECT_EQ(fields.Item(0), nullptr);
}

TEST(ColumnValue, FindingsAndStates) {
  double dValue = 0;
  int iState = -1;
  // The inner check runs while output is captured, so its failure message would land in the
  // captured text and make the outer comparison fail as well. A null text is no error: it returns
  // 1 and the state is absent.
  EXPECT_EQ(CaptureFindings([&] { EXPECT_EQ(CMN_GetColumnValue(nullptr, "C_comp", "Typical", dValue, iState), 1); }),
            "");
  EXPECT_EQ(iState, VAL_ABSENT);

  EXPECT_EQ(CaptureFindings([&] { EXPECT_EQ(CMN_GetColumnValue("na", "C_comp", "Typical", dValue, iState), 1); }), "");
  EXPECT_EQ(iState, VAL_NA);

  EXPECT_EQ(CaptureFindings([&] { EXPECT_EQ(CMN_GetColumnValue("3p", "C_comp", "Minimum", dValue, iState), 1); }), "");
  EXPECT_EQ(iState, VAL_GIVEN);
  EXPECT_DOUBLE_EQ(dValue, 3e-12);

  // The state was VAL_GIVEN after the call before, so this shows that a bad text resets it to
  // absent as well as returning 0.
  EXPECT_EQ(CaptureFindings([&] { EXPECT_EQ(CMN_GetColumnValue("bad", "C_comp", "Typical", dValue, iState), 0); }),
            "ERROR (line    0) - Invalid Typical Value (\"bad\")\n");
  EXPECT_EQ(iState, VAL_ABSENT);

  // Digits after the scale letter bring a warning only: the call returns 1 and the value counts as
  // given.
  EXPECT_EQ(CaptureFindings([&] { EXPECT_EQ(CMN_GetColumnValue("2p5", "C_comp", "Minimum", dValue, iState), 1); }),
            "WARNING (line    0) - Suspicious Minimum C_comp Value (\"2p5\"); Numeric in Scale\n");
  EXPECT_EQ(iState, VAL_GIVEN);
}

TEST(KeywordValues, DuplicateTruncationAndZeroLength) {
  std::string szDest;
  // Truncation reports an error but still returns 1 and stores the first four characters; the
  // duplicate below returns 0 and leaves them as they are.
  EXPECT_EQ(CaptureFindings([&] { EXPECT_EQ(CMN_SetString(szDest, "abcdef", 4, "Date"), 1); }),
            "ERROR (line    0) -\n    Date string 'abcdef' is too long, truncating to 4 characters.\n");
  EXPECT_EQ(szDest, "abcd");
  EXPECT_EQ(CaptureFindings([&] { EXPECT_EQ(CMN_SetString(szDest, "x", 4, "Date"), 0); }),
            "ERROR (line    0) - Duplicate 'Date' keyword.\n");
  EXPECT_EQ(szDest, "abcd");

  std::string szEmpty;
  EXPECT_EQ(CaptureFindings([&] { CMN_SetString(szEmpty, "", 4, "Date"); }),
            "ERROR (line    0) - Zero length value for keyword 'Date'.\n");
  // An empty value is stored empty, so a later one is not caught as a duplicate here.
  EXPECT_EQ(CaptureFindings([&] { EXPECT_EQ(CMN_SetString(szEmpty, "ok", 4, "Date"), 1); }), "");
}

TEST(ReservedWords, AnyCase) {
  for (const char *szWord : {"GND", "gnd", "Nc", "power", "NA"}) EXPECT_EQ(CMN_NotReserved(szWord), 0) << szWord;
  // Only a whole word is reserved, so "GNDA" and "N" are free to use, and so is the empty text.
  for (const char *szWord : {"GNDA", "N", "", "VCC"}) EXPECT_EQ(CMN_NotReserved(szWord), 1) << szWord;
  EXPECT_EQ(CaptureFindings([] { CMN_CheckReservedWord("gnd"); }),
            "ERROR (line    0) - Illegal use of Reserved Word 'gnd'.\n");
}

}  // namespace

namespace {

// The name maps behind the counts and indexes: exact names, growth, and a value per name.
TEST(NameMap, ExactNamesThroughGrowth) {
  CMN_NAMEMAP<unsigned> map;
  EXPECT_EQ(map.Find("x"), nullptr);
  // Names that differ only in case, in length or by a blank are different names, whether kept in
  // the slot or aside (more than 7 characters); an embedded NUL is a character like any other.
  const std::string names[] = {"",
                               "a",
                               "A",
                               "ab",
                               "a ",
                               " a",
                               "GND",
                               "gnd",
                               "12345",
                               "1234",
                               "1234567",
                               "12345678",
                               "1234568",
                               "12345679",
                               std::string("ab\0", 3),
                               std::string("\0", 1),
                               "a_signal_name_20char",
                               "a_signal_name_20chaR"};
  for (unsigned i = 0; i < std::size(names); ++i) {
    bool bNew = false;
    // Get adds a missing name and returns a reference to its value, which is assigned here; the
    // flag tells whether the name was added.
    map.Get(names[i], &bNew) = i;
    EXPECT_TRUE(bNew) << names[i];
  }
  // Enough further names, short and long, to grow the table several times over.
  auto name = [](unsigned i) { return (i % 2 ? "pin" : "longer_pin_") + std::to_string(i); };
  // Odd numbers give names of at most 7 characters ("pin4999") and even ones longer names, so both
  // ways of keeping a name go through the growth.
  for (unsigned i = 0; i < 5000; ++i) map.Get(name(i)) = 100 + i;
  EXPECT_EQ(map.Size(), std::size(names) + 5000);
  for (unsigned i = 0; i < std::size(names); ++i) {
    ASSERT_NE(map.Find(names[i]), nullptr) << names[i];
    EXPECT_EQ(*map.Find(names[i]), i) << names[i];
  }
  for (unsigned i = 0; i < 5000; ++i) {
    const unsigned *puiValue = map.Find(name(i));
    ASSERT_NE(puiValue, nullptr) << i;
    EXPECT_EQ(*puiValue, 100 + i);
  }
  // Near misses: "pin2" and "longer_pin_1" pair a number with the wrong prefix, "pin5001" lies
  // past the last number, and "1234567 " adds a blank to a name that is present.
  for (const char *szAbsent : {"pin5001", "pin2", "longer_pin_1", "Pin1", "b", "  ", "1234567 "}) {
    EXPECT_EQ(map.Find(szAbsent), nullptr) << szAbsent;
  }
  // The flag starts as true, so Get must clear it for a name already there. The value is 100 plus
  // the number, hence 107 for "pin7".
  bool bNew = true;
  EXPECT_EQ(map.Get("pin7", &bNew), 107u);
  EXPECT_FALSE(bNew);
  EXPECT_EQ(map.Get("longer_pin_8", &bNew), 108u);
  EXPECT_FALSE(bNew);
  map.Clear();
  EXPECT_EQ(map.Size(), 0u);
  EXPECT_EQ(map.Find("pin7"), nullptr);
}

}  // namespace
