// Every way the checker reads a number must give what the reader of IBIS 2.1 numbers gave before
// the one-walk paths came: the same result, the same double bit for bit, the same packed code.
// The reference below is that reader as it stood, kept here unchanged; tokens of every shape are
// read both ways: C strings, fields read where they stand in a line, whole table rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "capture.h"
#include "cmn/cmn.h"
#include "rngp/rngp.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The reference: the number reader before the one-walk paths, as it stood.

namespace reference {

struct Scale {
  char cLetter;
  double dFactor;
};
constexpr Scale kScaleTable[] = {
    {'T', 1e12}, {'G', 1e9},  {'M', 1e6},   {'k', 1e3},   {'m', 1e-3},
    {'u', 1e-6}, {'n', 1e-9}, {'p', 1e-12}, {'f', 1e-15},
};
double ScaleOf(char c) {
  for (const Scale &s : kScaleTable) {
    if (s.cLetter == c) return s.dFactor;
  }
  return 1.0;
}
uint32_t ScaleCodeOf(char c) {
  for (size_t i = 0; i < std::size(kScaleTable); ++i) {
    if (kScaleTable[i].cLetter == c) return static_cast<uint32_t>(i + 1);
  }
  return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct DecimalScan {
  bool bNegative = false;
  uint64_t ulDigits = 0;
  int iExponent = 0;
  bool bInexact = false;
};

size_t ScanDecimal(const char *p, DecimalScan &scan) {
  const char *q = p;
  if (*q == '+' || *q == '-') scan.bNegative = *q++ == '-';
  uint64_t ulDigits = 0;
  const char *pStart = q;
  while (IsDigit(*q)) ulDigits = ulDigits * 10 + static_cast<unsigned>(*q++ - '0');
  size_t uiDigits = static_cast<size_t>(q - pStart);
  size_t uiFraction = 0;
  if (*q == '.') {
    pStart = ++q;
    while (IsDigit(*q)) ulDigits = ulDigits * 10 + static_cast<unsigned>(*q++ - '0');
    uiFraction = static_cast<size_t>(q - pStart);
    uiDigits += uiFraction;
  }
  if (uiDigits == 0) return 0;
  scan.ulDigits = ulDigits;
  scan.bInexact = uiDigits > 19;
  scan.iExponent = -static_cast<int>(uiFraction < 1000 ? uiFraction : 1000);
  if (*q == 'e' || *q == 'E' || *q == 'd' || *q == 'D') {
    const char *r = q + 1;
    bool bNegative = false;
    if (*r == '+' || *r == '-') bNegative = *r++ == '-';
    if (IsDigit(*r)) {
      int iValue = 0;
      for (; IsDigit(*r); ++r) {
        if (iValue < 1000) iValue = iValue * 10 + (*r - '0');
      }
      if (iValue >= 1000) scan.bInexact = true;
      scan.iExponent += bNegative ? -iValue : iValue;
      q = r;
    }
  }
  return static_cast<size_t>(q - p);
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool ReadExact(const DecimalScan &scan, double &dOut) {
  if (scan.bInexact) return false;
  double dNumber = 0.0;
  if (scan.ulDigits != 0) {
    if (scan.ulDigits > (uint64_t{1} << 53)) return false;
    if (scan.iExponent < -22 || scan.iExponent > 22) return false;
    dNumber = static_cast<double>(scan.ulDigits);
    if (scan.iExponent < 0) {
      dNumber = dNumber / kPowersOfTen[-scan.iExponent];
    } else {
      dNumber = dNumber * kPowersOfTen[scan.iExponent];
    }
  }
  dOut = scan.bNegative ? -dNumber : dNumber;
  return true;
}

bool ReadDecimal(const char *p, size_t uiLength, double &dOut) {
  const char *pEnd = p + uiLength;
  if (*p == '+') ++p;
  for (const char *q = p; q != pEnd; ++q) {
    if (*q == 'd' || *q == 'D') return false;
  }
  std::from_chars_result result = std::from_chars(p, pEnd, dOut, std::chars_format::general);
  return result.ec == std::errc() && result.ptr == pEnd;
}

double ReadWithStrtod(const char *p, size_t uiLength) {
  std::string szNumber(p, uiLength);
  for (char &c : szNumber) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return std::strtod(szNumber.c_str(), nullptr);
}

double ShortDecimal(uint64_t ulDigits, size_t uiFraction, bool bNegative) {
  double dNumber = static_cast<double>(ulDigits);
  if (uiFraction != 0) dNumber = dNumber / kPowersOfTen[uiFraction];
  return bNegative ? -dNumber : dNumber;
}

bool ReadShort(const char *p, double &dOut, const char **ppRest, uint32_t *puiCode) {
  const char *q = p;
  const bool bNegative = *q == '-';
  if (*q == '-' || *q == '+') ++q;
  const char *pStart = q;
  uint64_t ulDigits = 0;
  while (IsDigit(*q)) ulDigits = ulDigits * 10 + static_cast<unsigned>(*q++ - '0');
  size_t uiDigits = static_cast<size_t>(q - pStart);
  size_t uiFraction = 0;
  if (*q == '.') {
    const char *pPoint = ++q;
    while (IsDigit(*q)) ulDigits = ulDigits * 10 + static_cast<unsigned>(*q++ - '0');
    uiFraction = static_cast<size_t>(q - pPoint);
    uiDigits += uiFraction;
  }
  if (uiDigits == 0 || uiDigits > 15) return false;
  if (*q == 'e' || *q == 'E' || *q == 'd' || *q == 'D') return false;
  dOut = ShortDecimal(ulDigits, uiFraction, bNegative);
  *ppRest = q;
  if (ulDigits < (uint64_t{1} << 22) && uiFraction < 16) {
    *puiCode = static_cast<uint32_t>(ulDigits) | static_cast<uint32_t>(uiFraction) << 22 |
               uint32_t{bNegative} << 30;
  }
  return true;
}

const char *ReadLong(const char *p, double &dNumber) {
  DecimalScan scan;
  const size_t uiLength = ScanDecimal(p, scan);
  if (uiLength == 0) return nullptr;
  if (!ReadExact(scan, dNumber) && !ReadDecimal(p, uiLength, dNumber)) {
    dNumber = ReadWithStrtod(p, uiLength);
  }
  return p + uiLength;
}

int ReadNumber(const char *szText, double &dValue, uint32_t *puiCode) {
  const char *p = szText;
  while (*p != '\0' && CMN_IsSpace(*p)) ++p;
  double dNumber = 0.0;
  const char *pRest = nullptr;
  uint32_t uiCode = CMN_NOT_PACKED;
  if (!ReadShort(p, dNumber, &pRest, &uiCode)) {
    pRest = ReadLong(p, dNumber);
    if (pRest == nullptr) return 0;
  }
  if (*pRest == '\0') {
    dValue = dNumber;
    if (puiCode != nullptr) *puiCode = uiCode;
    return 1;
  }
  if (!IsLetter(*pRest)) return 0;
  dValue = dNumber * ScaleOf(*pRest);
  if (puiCode != nullptr && uiCode != CMN_NOT_PACKED) {
    *puiCode = uiCode | ScaleCodeOf(*pRest) << 26;
  }
  for (; *pRest != '\0'; ++pRest) {
    if (IsDigit(*pRest)) return 2;
  }
  return 1;
}

}  // namespace reference

// ---------------------------------------------------------------------------------------------
// Tokens of every shape the reader meets or refuses.

std::vector<std::string> HandPickedTokens() {
  return {
      "",
      ".",
      "-",
      "+",
      "+-1",
      "--1",
      "e5",
      ".e5",
      "-.e5",
      "NA",
      "na",
      "nA",
      "Na",
      "NAN",
      "N",
      "inf",
      "-inf",
      "nan",
      "0x10",
      "0",
      "-0",
      "+0",
      "0.",
      "-0.",
      ".0",
      "-.0",
      "00",
      "007",
      "1e",
      "1e+",
      "1e-",
      "1ex",
      "1e+x",
      "1.5e",
      "2.5E+",
      "1.5eV",
      "1.5e5V",
      "1e5k",
      "1.5e-3x2",
      "1d5",
      "1D-5",
      "1.5d-3k",
      "5.d2",
      "5.e5",
      "5.E-3",
      ".5e1",
      "1e0005",
      "1e-0005",
      "1e99999999999999999999",
      "1e-99999999999999999999",
      "0e400",
      "-0e400",
      "0.000e-999",
      "9007199254740992",
      "9007199254740993",
      "9007199254740992e22",
      "9007199254740992e-22",
      "999999999999999",
      "9999999999999999",
      "0.999999999999999",
      "0.9999999999999999",
      "999999999999999e22",
      "999999999999999e-22",
      "999999999999999e23",
      "1e22",
      "1e23",
      "1e-22",
      "1e-23",
      "1.5e-21",
      "1.5e21",
      "12e-23",
      "4194303",
      "4194304",
      "-4194303",
      "0.123456789012345",
      "1.000000000000001",
      "12345678901234567890",
      "0.10000000000000000555111512312578270211815834045410156250000001",
      "3.14159265358979323846264338327950288419716939937510582097494459",
      "2.2250738585072011e-308",
      "2.2250738585072014e-308",
      "4.9e-324",
      "2.4703282292062328e-324",
      "2.4703282292062327e-324",
      "1e-310",
      "-1e-320",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1.7976931348623159e308",
      "1e309",
      "-1e400",
      "1e-400",
      "2.5n",
      "2.5nH",
      "2.5n5",
      "2.5K",
      "1M",
      "1m",
      "1T",
      "1G",
      "1k",
      "1u",
      "1p",
      "1f",
      "5mA",
      "1.2V",
      "3e2k",
      "-100mA",
      "+7.1p",
      "7.1p5",
      "0.5V",
      "-0.3n",
      "3n",
      "1.5x",
      "1x5",
      "2.5%",
      "1.5.5",
      "1..5",
      "1-5",
      "1+5",
      "1.5\r",
      "1.5\v",
      "1.5n\r",
      "1.5\f5",
      "1\xe9",
      "1n\xe9"
      "5",
      "-3.3000",
      "-1.65000e-01",
      "0.00000e+00",
      "1.65000e-01",
      "0.0200n",
      "1.98000n",
      "0.00000",
      "2.35714",
      "0.2",
      "0.01",
      "0.3n",
      "0.05p",
      "3.1n",
      "0.5p",
  };
}

// Random tokens: mostly numbers of the tables' shapes and their neighbours, with every kind of
// tail.
std::string RandomToken(std::mt19937_64 &random) {
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(10));
    return s;
  };
  std::string s;
  switch (pick(4)) {
    case 0: break;
    case 1: s += '-'; break;
    case 2: s += '-'; break;
    default: s += (pick(8) == 0) ? "+" : "";
  }
  const int iLong = pick(10);
  const int iInt = iLong == 0 ? pick(25) : pick(4);
  const int iFraction = iLong == 1 ? pick(25) : pick(8);
  s += digits(iInt);
  if (pick(5) != 0) s += '.';
  s += digits(iFraction);
  if (pick(3) == 0) {
    s += "eEdD"[pick(4)];
    switch (pick(4)) {
      case 0: break;
      case 1: s += '+'; break;
      default: s += '-';
    }
    const int iExponentDigits = pick(10) == 0 ? pick(8) : 1 + pick(3);
    s += digits(iExponentDigits);
  }
  switch (pick(8)) {
    case 0: s += "TGMkmunpf"[pick(9)]; break;
    case 1: s += "AVxeEdDnH"[pick(9)]; break;
    case 2:
      s += "TGMkmunpfAV"[pick(11)];
      s += digits(pick(3));
      if (pick(2)) s += "AH"[pick(2)];
      break;
    case 3: s += "%.-+\r\v\f\x80\xff"[pick(9)]; break;
    default: break;
  }
  return s;
}

struct Read {
  int iResult = 0;
  uint64_t ulBits = 0;
  uint32_t uiCode = 0;
  bool operator==(const Read &) const = default;
};

uint64_t Bits(double d) {
  uint64_t ul;
  std::memcpy(&ul, &d, sizeof ul);
  return ul;
}

// A value the reader leaves alone shows as this one.
constexpr double kUntouched = -12345.5;

Read ReferenceRead(const std::string &szText, bool bPacked) {
  double dValue = kUntouched;
  uint32_t uiCode = CMN_NOT_PACKED;
  const int iResult = reference::ReadNumber(szText.c_str(), dValue, bPacked ? &uiCode : nullptr);
  return {iResult, Bits(dValue), uiCode};
}

// What each reader of the checker makes of the token, against the reference: as a C string, and
// as a field in a line followed by each character that may follow one.
void ExpectSameReadings(const std::string &szToken) {
  const Read plain = ReferenceRead(szToken, false);
  const Read packed = ReferenceRead(szToken, true);
  const bool bNA = szToken.size() == 2 && (szToken[0] == 'N' || szToken[0] == 'n') &&
                   (szToken[1] == 'A' || szToken[1] == 'a');
  double dValue = kUntouched;
  ASSERT_EQ((Read{CMN_ParseNumber(szToken.c_str(), dValue), Bits(dValue), CMN_NOT_PACKED}), plain)
      << '"' << szToken << '"';
  dValue = kUntouched;
  uint32_t uiCode = 0;
  ASSERT_EQ((Read{CMN_GetValuePacked(szToken.c_str(), dValue, uiCode), Bits(dValue), uiCode}),
            packed)
      << '"' << szToken << '"';
  if (uiCode != CMN_NOT_PACKED) {
    ASSERT_EQ(Bits(CMN_UnpackValue(uiCode)), packed.ulBits) << szToken;
  }
  if (szToken.find_first_of(" \t=/") != std::string::npos || szToken.empty()) return;
  // Fields end at blanks, tabs and terminators, a first field also at a separator; a separator
  // taken for a field may stand before anything.
  for (char cAfter : {' ', '\t', '\0', '=', '/', '5', '.', '-', 'e', 'D', 'n'}) {
    const std::string szLine = "x " + szToken + cAfter + "9 y";
    const std::string_view szField(szLine.data() + 2, szToken.size());
    dValue = kUntouched;
    ASSERT_EQ((Read{CMN_GetValuePacked(szField, dValue, uiCode), Bits(dValue), uiCode}), packed)
        << '"' << szToken << "\" before " << static_cast<int>(cAfter);
    dValue = kUntouched;
    int iIsNA = -1;
    const int iResult = CMN_GetValueOrNA(szField, dValue, iIsNA);
    ASSERT_EQ(iIsNA, bNA ? 1 : 0) << szToken;
    if (bNA) {
      ASSERT_EQ(iResult, 1);
      ASSERT_EQ(dValue, 0.0);
    } else {
      ASSERT_EQ((Read{iResult, Bits(dValue), CMN_NOT_PACKED}), plain) << '"' << szToken << '"';
    }
  }
}

TEST(NumberPaths, HandPickedTokensReadAsBefore) {
  for (const std::string &szToken : HandPickedTokens()) ExpectSameReadings(szToken);
  // Mantissas of every length up to far past a double's, with and without exponents.
  for (size_t uiDigits = 1; uiDigits < 420; uiDigits += uiDigits < 30 ? 1 : 37) {
    const std::string szDigits(uiDigits, '7');
    for (const std::string &szToken :
         {szDigits, "0." + szDigits, szDigits + "e-300", "-" + szDigits + ".5E+20",
          "0." + szDigits + "d-5", szDigits + "n"}) {
      ExpectSameReadings(szToken);
    }
  }
}

TEST(NumberPaths, RandomTokensReadAsBefore) {
  std::mt19937_64 random(29022026);
  for (int i = 0; i < 100000; ++i) ExpectSameReadings(RandomToken(random));
}

// ---------------------------------------------------------------------------------------------
// Fields in place against the split's copies.

TEST(NumberPaths, FieldsInPlaceAreTheSplitsFields) {
  const char *const texts[] = {
      "",
      "   ",
      "a",
      " a ",
      "a\tb",
      "\t a  b\t\tc ",
      "1 2 3 4 5 6",
      "x\r y\v\fz",
      "a\rb c",
      "[Pin] 1 2",
      "a=b",
      "one two three four five six seven eight nine ten eleven",
  };
  for (const char *szText : texts) {
    FIELDS fields;
    CMN_SplitFields(szText, 16, fields);
    std::string_view aszFields[16];
    ASSERT_EQ(CMN_FindFields(szText, aszFields, 16), fields.iTotal) << szText;
    for (int i = 0; i < fields.iStored; ++i) EXPECT_EQ(aszFields[i], fields.View(i)) << szText;
    std::string_view aszTwo[2];
    EXPECT_EQ(CMN_FindFields(szText, aszTwo, 2), fields.iTotal) << szText;
    EXPECT_EQ(CMN_FindFields(szText, nullptr, 0), fields.iTotal) << szText;
  }
}

// A row of plain values, where the one walk answers, holds what the split's fields read as:
// as many fields, each valid and no NA, the same double bit for bit.
TEST(NumberPaths, PlainRowsReadAsTheirFields) {
  std::mt19937_64 random(290226);
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const char *const kSpaces[] = {" ", "  ", "\t", " \t ", "\r", "\v "};
  int iAnswered = 0;
  for (int i = 0; i < 50000; ++i) {
    std::string szLine = pick(3) == 0 ? kSpaces[pick(6)] : "";
    const int iFields = pick(6) == 0 ? pick(7) : 4;
    for (int f = 0; f < iFields; ++f) {
      if (f > 0) szLine += kSpaces[pick(3)];
      szLine += pick(30) == 0 ? std::string("NA") : RandomToken(random);
    }
    if (pick(4) == 0) szLine += kSpaces[pick(6)];
    double adValue[4];
    const int iRead = CMN_ReadPlainRow(szLine.c_str(), adValue, 4);
    if (iRead < 0) continue;
    iAnswered++;
    FIELDS fields;
    CMN_SplitFields(szLine.c_str(), 8, fields);
    ASSERT_EQ(iRead, fields.iTotal) << szLine;
    for (int f = 0; f < iRead; ++f) {
      double dValue = kUntouched;
      int iIsNA = 0;
      ASSERT_EQ(CMN_GetValueOrNA(fields.Item(f), dValue, iIsNA), 1) << szLine;
      ASSERT_EQ(iIsNA, 0) << szLine;
      ASSERT_EQ(Bits(adValue[f]), Bits(dValue)) << szLine;
    }
  }
  EXPECT_GT(iAnswered, 2000) << "the rows hold plain ones too";

  // Matrix lines: tokens between blanks and tabs alone, each read as CMN_GetValuePacked reads it.
  iAnswered = 0;
  for (int i = 0; i < 50000; ++i) {
    std::string szLine;
    const int iTokens = pick(10);
    for (int t = 0; t < iTokens; ++t) {
      if (t > 0 || pick(3) == 0) szLine += kSpaces[pick(6)];
      szLine += RandomToken(random);
    }
    double adValue[8];
    uint32_t auiCode[8];
    const int iRead = CMN_ReadPlainRow(szLine.c_str(), adValue, 8, auiCode, true);
    if (iRead < 0) continue;
    iAnswered++;
    std::vector<std::string> tokens;
    size_t uiAt = 0;
    while (true) {
      uiAt = szLine.find_first_not_of(" \t", uiAt);
      if (uiAt == std::string::npos) break;
      const size_t uiEnd = std::min(szLine.find_first_of(" \t", uiAt), szLine.size());
      tokens.push_back(szLine.substr(uiAt, uiEnd - uiAt));
      uiAt = uiEnd;
    }
    ASSERT_EQ(static_cast<size_t>(iRead), tokens.size()) << szLine;
    for (int t = 0; t < iRead; ++t) {
      double dValue = kUntouched;
      uint32_t uiCode = 0;
      ASSERT_EQ(CMN_GetValuePacked(tokens[t].c_str(), dValue, uiCode), 1) << szLine;
      ASSERT_EQ(Bits(adValue[t]), Bits(dValue)) << szLine;
      ASSERT_EQ(auiCode[t], uiCode) << szLine;
    }
  }
  EXPECT_GT(iAnswered, 2000);
  double adTwo[2];
  EXPECT_EQ(CMN_ReadPlainRow("1 2 3", adTwo, 2), -1) << "more fields than room";
  EXPECT_EQ(CMN_ReadPlainRow(" \t", adTwo, 2), 0);
  EXPECT_EQ(CMN_ReadPlainRow("0.2 \r 0.3", adTwo, 2, nullptr, true), -1)
      << "a token of white space is no value between blanks";
  EXPECT_EQ(CMN_ReadPlainRow("0.2 \r 0.3", adTwo, 2), 2) << "but white space between fields";
}

// A table row read in one walk against the split and the column reader of C strings, findings
// included: count findings first, then each column's, values and states alike.
TEST(NumberPaths, TableRowsReadAsWithTheSplit) {
  std::mt19937_64 random(2902);
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const char *const kSpaces[] = {" ", "  ", "\t", " \t ", "\r", "\v "};
  std::vector<std::string> lines;
  for (int i = 0; i < 20000; ++i) {
    std::string szLine = pick(3) == 0 ? kSpaces[pick(6)] : "";
    const int iFields = pick(10) == 0 ? pick(8) : 4;
    for (int f = 0; f < iFields; ++f) {
      if (f > 0) szLine += kSpaces[pick(3)];
      szLine += pick(20) == 0 ? std::string("NA") : RandomToken(random);
    }
    if (pick(4) == 0) szLine += kSpaces[pick(6)];
    lines.push_back(szLine);
  }
  // Each line's findings end with a line of its own, so that both outputs say where they differ.
  std::vector<RNGP> bySplit(lines.size());
  std::vector<RNGP> inPlace(lines.size());
  ResetLineNumber();
  const std::string szBySplit = CaptureOutput([&] {
    for (size_t i = 0; i < lines.size(); ++i) {
      FIELDS fields;
      CMN_SplitFields(lines[i].c_str(), 4, fields);
      RNG_CheckItemCount(fields.iTotal, 4, "[Pulldown]");
      RNGP_ParseValues(fields.Item(0), fields.Item(1), fields.Item(2), fields.Item(3), "[Pulldown]",
                       "Voltage", bySplit[i]);
      std::printf("-- %zu\n", i);
    }
  });
  const std::string szInPlace = CaptureOutput([&] {
    for (size_t i = 0; i < lines.size(); ++i) {
      RNGP_Parse(lines[i].c_str(), "[Pulldown]", "Voltage", inPlace[i]);
      std::printf("-- %zu\n", i);
    }
  });
  EXPECT_EQ(szInPlace, szBySplit);
  EXPECT_NE(szBySplit.find("Invalid"), std::string::npos) << "the lines hold bad values too";
  for (size_t i = 0; i < lines.size(); ++i) {
    for (int c = COL_FIRST; c <= COL_MAX; ++c) {
      ASSERT_EQ(inPlace[i].State(c), bySplit[i].State(c)) << lines[i];
      ASSERT_EQ(Bits(inPlace[i].Value(c)), Bits(bySplit[i].Value(c))) << lines[i];
    }
  }
}

}  // namespace
