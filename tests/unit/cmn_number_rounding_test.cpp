// The number reader must give exactly the double that strtod gives for the same decimal text,
// whichever way it converts: ties, long mantissas, the ends of the range and the "d" exponent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "cmn/cmn.h"

namespace {

// strtod's reading of an IBIS number: a "d" exponent is an "e".
double Reference(std::string szText) {
  for (char &c : szText) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return std::strtod(szText.c_str(), nullptr);
}

void ExpectSameAsStrtod(const std::string &szText) {
  double dValue = -12345.0;
  ASSERT_EQ(CMN_ParseNumber(szText.c_str(), dValue), 1) << szText;
  double dExpected = Reference(szText);
  // Bit for bit, so that -0.0 and 0.0 or neighbouring doubles are told apart.
  EXPECT_EQ(std::memcmp(&dValue, &dExpected, sizeof dValue), 0)
      << szText << ": " << dValue << " != " << dExpected;
}

TEST(ParseNumberRounding, HardCasesMatchStrtod) {
  const char *const texts[] = {
      "0",
      "-0",
      "+0",
      "0.0",
      "-0.0",
      ".5",
      "5.",
      "+.5",
      "-5.",
      "0.1",
      "0.2",
      "0.3",
      "1.1",
      "3.3",
      "-3.3",
      "6.6e-1",
      "1.234567e-4",
      // halfway between two doubles, and just either side of it
      "9007199254740993",
      "9007199254740992.5",
      "9007199254740993.0000000001",
      "2.2250738585072011e-308",
      "2.2250738585072014e-308",
      "4.9e-324",
      "2.4703282292062328e-324",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1e-400",
      "-1e-400",
      "1e400",
      "-1e400",
      "1e999",
      // more digits than a double holds
      "0.10000000000000000555111512312578270211815834045410156250000001",
      "123456789012345678901234567890123456789012345678901234567890",
      "3.14159265358979323846264338327950288419716939937510582097494459",
      // the Fortran exponent letter
      "1.5d-3",
      "1.5D-3",
      "2d308",
      "-7.25D+2",
      "1.0d400",
      "1E5",
      "1e+05",
      "1e-05",
      "00000.00001",
      "5.e5",
      "5.E-3",
      ".5e1",
      "5.d2",
      "1e99999999999999999999",
      "1e-99999999999999999999",
      "-000123.4500",
  };
  for (const char *szText : texts) ExpectSameAsStrtod(szText);
}

TEST(ParseNumberRounding, RandomDecimalsMatchStrtod) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 25);
  std::uniform_int_distribution<int> exponent(-330, 310);
  std::uniform_int_distribution<int> shape(0, 7);
  for (int i = 0; i < 20000; ++i) {
    std::string szText;
    int iShape = shape(random);
    if (iShape & 1) szText += '-';
    int iDigits = length(random);
    int iPoint = std::uniform_int_distribution<int>(0, iDigits)(random);
    for (int d = 0; d < iDigits; ++d) {
      if (d == iPoint) szText += '.';
      szText += static_cast<char>('0' + digit(random));
    }
    if (iShape & 2) {
      szText += (iShape & 4) ? 'd' : 'e';
      szText += std::to_string(exponent(random));
    }
    ExpectSameAsStrtod(szText);
  }
}

// Short decimals with small exponents are converted by one exact multiply or divide; at and just
// past the edges of that path the result must not change.
TEST(ParseNumberRounding, EdgesOfTheExactPathMatchStrtod) {
  const char *const texts[] = {
      "9007199254740992",  // 2^53: the largest mantissa taken
      "9007199254740993",  // 2^53 + 1: not taken
      "9007199254740992e22",
      "9007199254740992e-22",
      "9007199254740992e23",
      "9007199254740992e-23",
      "1e22",
      "1e23",
      "1e-22",
      "1e-23",
      "0.0000000000000000000001",
      "0.00000000000000000000001",
      "1234567890123456789",   // nineteen digits
      "12345678901234567890",  // twenty: one left out
      "1.2345678901234567890",
      "0000000000000000000000000123",
      "123.000000000000000000000000",
      "4.35679e-10",
      "-3.3000",
      "0e400",
      "-0e400",
      "0.000e-999",
      "0d5",
      "7.5d-9",
      // the one-walk reader of plain decimals stops at fifteen digits and at any exponent letter
      "999999999999999",
      "9999999999999999",
      "0.999999999999999",
      "0.9999999999999999",
      "-.000000000000001",
      "123456789.0123456",
      "1.5e",
      "2.5E+",
      "-0.",
  };
  for (const char *szText : texts) ExpectSameAsStrtod(szText);

  std::mt19937_64 random(7041985);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 17);
  std::uniform_int_distribution<int> exponent(-40, 40);
  for (int i = 0; i < 20000; ++i) {
    std::string szText = (i & 1) ? "-" : "";
    int iDigits = length(random);
    int iPoint = std::uniform_int_distribution<int>(0, iDigits)(random);
    for (int d = 0; d < iDigits; ++d) {
      if (d == iPoint) szText += '.';
      szText += static_cast<char>('0' + digit(random));
    }
    if (i & 2) {
      szText += 'e';
      szText += std::to_string(exponent(random));
    }
    ExpectSameAsStrtod(szText);
  }
}

TEST(ParseNumberRounding, ScaleLetterMultipliesTheRoundedNumber) {
  struct Case {
    const char *szText;
    const char *szNumber;
    double dFactor;
  };
  const Case cases[] = {
      {"1.234567e-4A", "1.234567e-4", 1.0},
      {"0.3n", "0.3", 1e-9},
      {"-100mA", "-100", 1e-3},
      {"2.5nH", "2.5", 1e-9},
      {"1.5d-3k", "1.5d-3", 1e3},
      {"+7.1p", "+7.1", 1e-12},
  };
  for (const Case &c : cases) {
    double dValue = 0.0;
    EXPECT_EQ(CMN_ParseNumber(c.szText, dValue), 1) << c.szText;
    EXPECT_EQ(dValue, Reference(c.szNumber) * c.dFactor) << c.szText;
  }
}


// A packed value must give back exactly the double the reader gave, sign of zero included, and
// a number the packing cannot hold must say so rather than come back different.
TEST(PackedValues, GiveBackTheValueReadBitForBit) {
  struct Case {
    const char *szText;
    bool bPacks;
  };
  const Case cases[] = {
      {"0", true},          {"-0", true},       {"-0.0", true},        {"0.01", true},
      {"3n", true},         {"-0.3n", true},    {"4194303", true},     {"4194304", false},
      {"1.5e3", false},     {"1.5eV", false},   {"2.5nH", true},       {"0.5V", true},
      {"7.1p5", true},      {"+.25", true},     {"1.000000000000001", false},
      {"0.123456789012345", false},             {"12345678901234567890", false},
  };
  for (const Case &c : cases) {
    double dPlain = 0.0;
    double dRead = 0.0;
    uint32_t uiCode = 0;
    const int iPlain = CMN_GetValue(c.szText, dPlain);
    EXPECT_EQ(CMN_GetValuePacked(c.szText, dRead, uiCode), iPlain) << c.szText;
    EXPECT_EQ(std::memcmp(&dRead, &dPlain, sizeof dRead), 0) << c.szText;
    EXPECT_EQ(uiCode != CMN_NOT_PACKED, c.bPacks) << c.szText;
    if (uiCode == CMN_NOT_PACKED) continue;
    const double dBack = CMN_UnpackValue(uiCode);
    EXPECT_EQ(std::memcmp(&dBack, &dPlain, sizeof dBack), 0) << c.szText;
  }
  for (const char *szText : {"", "abc", "-", ".", "e5"}) {
    double dValue = 0.0;
    uint32_t uiCode = 0;
    EXPECT_EQ(CMN_GetValuePacked(szText, dValue, uiCode), 0) << szText;
    EXPECT_EQ(uiCode, CMN_NOT_PACKED) << szText;
  }

  std::mt19937_64 random(5022026);
  const char acLetters[] = "TGMkmunpfxA";
  for (int i = 0; i < 20000; ++i) {
    std::string szText = (i & 1) ? "-" : "";
    const int iDigits = std::uniform_int_distribution<int>(1, 9)(random);
    const int iPoint = std::uniform_int_distribution<int>(0, iDigits)(random);
    for (int d = 0; d < iDigits; ++d) {
      if (d == iPoint) szText += '.';
      szText += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
    }
    if (i & 2) szText += acLetters[std::uniform_int_distribution<size_t>(0, 10)(random)];
    double dPlain = 0.0;
    double dRead = 0.0;
    uint32_t uiCode = 0;
    ASSERT_EQ(CMN_GetValue(szText.c_str(), dPlain), 1) << szText;
    ASSERT_EQ(CMN_GetValuePacked(szText.c_str(), dRead, uiCode), 1) << szText;
    if (uiCode == CMN_NOT_PACKED) continue;
    const double dBack = CMN_UnpackValue(uiCode);
    ASSERT_EQ(std::memcmp(&dBack, &dPlain, sizeof dBack), 0) << szText;
  }
}

}  // namespace
