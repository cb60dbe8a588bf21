// values.cpp — fields, numbers with scale letters, "NA", keyword value storage, reserved words.
//
// The number syntax and its findings are shared by every table and sub-parameter of the checker.
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "cmn/cmn.h"
#include "parse/parse.h"
#include "ver/ver.h"

namespace {

struct ScaleEntry {
  char cLetter;
  double dFactor;
};
// ORDER SEARCH: compared by value, so case matters (m is milli, M mega).
constexpr ScaleEntry kScaleTable[] = {
    {'T', 1e12}, {'G', 1e9}, {'M', 1e6}, {'k', 1e3}, {'m', 1e-3},
    {'u', 1e-6}, {'n', 1e-9}, {'p', 1e-12}, {'f', 1e-15},
};

// The scale table by character, made from it: 1 for any character that is no scale letter.
// Filled from the end, so that the first entry of a letter is the one that counts.
constexpr auto kScaleByChar = [] {
  std::array<double, 256> factors{};
  factors.fill(1.0);
  for (size_t i = std::size(kScaleTable); i-- > 0;) {
    factors[static_cast<unsigned char>(kScaleTable[i].cLetter)] = kScaleTable[i].dFactor;
  }
  return factors;
}();

// The fields of a packed value, from the low bits up: digits, the number of them after the
// point, the scale letter (its place in kScaleTable plus one, 0 for none) and the sign.
constexpr unsigned kPackedDigitBits = 22;
constexpr unsigned kPackedFractionBits = 4;
constexpr unsigned kPackedScaleBits = 4;
constexpr uint64_t kPackedDigitLimit = uint64_t{1} << kPackedDigitBits;
constexpr unsigned kFractionShift = kPackedDigitBits;
constexpr unsigned kScaleShift = kFractionShift + kPackedFractionBits;
constexpr unsigned kSignShift = kScaleShift + kPackedScaleBits;
static_assert(kSignShift == 30, "a packed value leaves the top bit free");
static_assert(std::size(kScaleTable) < (1u << kPackedScaleBits), "scale 0 stands for none");

// The packed scale of each character: its first entry's place in kScaleTable plus one, 0 for a
// character that is no scale letter.
constexpr auto kScaleCodeByChar = [] {
  std::array<uint8_t, 256> codes{};
  for (size_t i = std::size(kScaleTable); i-- > 0;) {
    codes[static_cast<unsigned char>(kScaleTable[i].cLetter)] = static_cast<uint8_t>(i + 1);
  }
  return codes;
}();

struct ReservedWord {
  const char *szWord;
  VER_Id eSince;
};
// CIRCUITCALL, the model name of pins a [Circuit Call] connects, joins the words 7.0 reserves.
constexpr ReservedWord kReservedWords[] = {
    {"GND", VER_2_1}, {"NC", VER_2_1}, {"POWER", VER_2_1}, {"NA", VER_2_1},
    {"CIRCUITCALL", VER_7_0},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The decimal number at the start of a text, as far as the exact conversion needs it: its digits
// as an integer and the power of ten that scales them.
struct DecimalScan {
  bool bNegative = false;
  uint64_t ulDigits = 0;
  int iExponent = 0;
  bool bInexact = false;  // more digits than 64 bits hold, or an exponent beyond any double
};

constexpr size_t kMaxDigits = 19;       // 10^19 - 1 fits in 64 bits
constexpr int kExponentCeiling = 1000;  // past every double's range either way

// Length of the decimal number at the start of the text (0 when there is none): optional sign,
// digits with an optional point and at least one digit, an optional exponent of e, E, d or D with
// an optional sign and at least one digit. Fills scan on the way.
size_t ScanDecimal(const char *p, DecimalScan &scan) {
  const char *q = p;
  if (*q == '+' || *q == '-') scan.bNegative = *q++ == '-';
  // Past nineteen digits the integer wraps; the count says so and the value is not used.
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
  scan.bInexact = uiDigits > kMaxDigits;
  scan.iExponent = -static_cast<int>(uiFraction < kExponentCeiling ? uiFraction : kExponentCeiling);
  if (*q == 'e' || *q == 'E' || *q == 'd' || *q == 'D') {
    const char *r = q + 1;
    bool bNegative = false;
    if (*r == '+' || *r == '-') bNegative = *r++ == '-';
    if (IsDigit(*r)) {
      int iValue = 0;
      for (; IsDigit(*r); ++r) {
        if (iValue < kExponentCeiling) iValue = iValue * 10 + (*r - '0');
      }
      if (iValue >= kExponentCeiling) scan.bInexact = true;
      scan.iExponent += bNegative ? -iValue : iValue;
      q = r;
    }
  }
  return static_cast<size_t>(q - p);
}

// The exact powers of ten a double holds.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = static_cast<int>(std::size(kPowersOfTen)) - 1;

// Digits of at most 53 bits and a power of ten that is itself exact: one multiply or divide of
// two exact doubles, which rounds correctly, so the result is strtod's. False otherwise.
bool ReadExact(const DecimalScan &scan, double &dOut) {
  if (scan.bInexact) return false;
  double dNumber = 0.0;
  if (scan.ulDigits != 0) {
    if (scan.ulDigits > (uint64_t{1} << 53)) return false;
    if (scan.iExponent < -kMaxExactPower || scan.iExponent > kMaxExactPower) return false;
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

// What the exact path leaves (long mantissas, large exponents) is converted without a copy where
// from_chars takes it: the same correctly rounded double as strtod gives. False for what
// from_chars does not take (a "d" exponent, a result out of range), which the caller hands to
// strtod.
bool ReadDecimal(const char *p, size_t uiLength, double &dOut) {
  const char *pEnd = p + uiLength;
  if (*p == '+') ++p;  // from_chars takes no plus sign
  for (const char *q = p; q != pEnd; ++q) {
    if (*q == 'd' || *q == 'D') return false;
  }
  std::from_chars_result result = std::from_chars(p, pEnd, dOut, std::chars_format::general);
  return result.ec == std::errc() && result.ptr == pEnd;
}

// What strtod makes of the number, which knows no "d" exponent: it reads a copy with the letter
// turned into "e".
double ReadWithStrtod(const char *p, size_t uiLength) {
  std::string szNumber(p, uiLength);
  for (char &c : szNumber) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return std::strtod(szNumber.c_str(), nullptr);
}

// CMN_ParseNumber without its precondition, for the readers in this file to share.
// The value of a short decimal, its digits as an integer below 10^15 and at most 15 of them after
// the point: one exact conversion and at most one divide by an exact power of ten, as ReadExact
// does, so it rounds as strtod does. The reader and CMN_UnpackValue share it, so a packed value
// comes back as it was read.
double ShortDecimal(uint64_t ulDigits, size_t uiFraction, bool bNegative) {
  double dNumber = static_cast<double>(ulDigits);
  if (uiFraction != 0) dNumber = dNumber / kPowersOfTen[uiFraction];
  return bNegative ? -dNumber : dNumber;
}

// The number of ReadShort whose digits ulDigits, uiFraction of them after the point, are followed
// by the exponent letter at q: the exponent as ScanDecimal takes it, and the value as ReadExact
// makes it. False where ScanDecimal would take no exponent or ReadExact would leave the number to
// the general reader. Kept out of line, so that ReadShort stays small enough to be inlined.
[[gnu::noinline]] bool ReadShortExponent(const char *q, uint64_t ulDigits, size_t uiFraction,
                                         bool bNegative, double &dOut, const char **ppRest) {
  const char *r = q + 1;
  const bool bNegativeExponent = *r == '-';
  if (*r == '-' || *r == '+') ++r;
  int iExponent = 0;
  const char *pExponent = r;
  unsigned uiDigit;
  while ((uiDigit = static_cast<unsigned char>(*r) - unsigned{'0'}) <= 9) {
    iExponent = iExponent * 10 + static_cast<int>(uiDigit);
    if (++r - pExponent > 3) return false;
  }
  if (r == pExponent) return false;
  const int iPower = (bNegativeExponent ? -iExponent : iExponent) - static_cast<int>(uiFraction);
  if (iPower < -kMaxExactPower || iPower > kMaxExactPower) return false;
  double dNumber = static_cast<double>(ulDigits);
  dNumber = iPower < 0 ? dNumber / kPowersOfTen[-iPower] : dNumber * kPowersOfTen[iPower];
  dOut = bNegative ? -dNumber : dNumber;
  *ppRest = r;
  return true;
}

// The usual number of a table, a few digits with or without a point and an exponent of at most
// three digits, read in one walk with the arithmetic of ReadExact, so it gives the same double;
// false for anything else, which the general reader takes. On true, *ppRest is the first
// character after the number. A number without an exponent is packed into *puiCode where it fits.
[[gnu::always_inline]] inline bool ReadShort(const char *p, double &dOut, const char **ppRest,
                                             uint32_t *puiCode) {
  constexpr size_t kShortDigits = 15;  // 10^15 - 1 is below 2^53: the digits convert exactly
  const char *q = p;
  const bool bNegative = *q == '-';
  if (*q == '-' || *q == '+') ++q;
  const char *pStart = q;
  uint64_t ulDigits = 0;
  unsigned uiDigit;
  while ((uiDigit = static_cast<unsigned char>(*q) - unsigned{'0'}) <= 9) {
    ulDigits = ulDigits * 10 + uiDigit;
    ++q;
  }
  size_t uiDigits = static_cast<size_t>(q - pStart);
  size_t uiFraction = 0;
  if (*q == '.') {
    const char *pPoint = ++q;
    while ((uiDigit = static_cast<unsigned char>(*q) - unsigned{'0'}) <= 9) {
      ulDigits = ulDigits * 10 + uiDigit;
      ++q;
    }
    uiFraction = static_cast<size_t>(q - pPoint);
    uiDigits += uiFraction;
  }
  if (uiDigits == 0 || uiDigits > kShortDigits) return false;
  // Upper and lower case differ in one bit: only E, e, D and d become e or d.
  const char cLower = static_cast<char>(*q | 0x20);
  if (cLower == 'e' || cLower == 'd') {
    return ReadShortExponent(q, ulDigits, uiFraction, bNegative, dOut, ppRest);
  }
  dOut = ShortDecimal(ulDigits, uiFraction, bNegative);
  *ppRest = q;
  if (ulDigits < kPackedDigitLimit && uiFraction < (1u << kPackedFractionBits)) {
    *puiCode = static_cast<uint32_t>(ulDigits) |
               static_cast<uint32_t>(uiFraction) << kFractionShift |
               uint32_t{bNegative} << kSignShift;
  }
  return true;
}

// The number at p that ReadShort leaves: its end, or nullptr when there is none. Kept out of
// line, so that the short numbers' path needs few registers and no frame of its own.
[[gnu::noinline]] const char *ReadLong(const char *p, double &dNumber) {
  DecimalScan scan;
  const size_t uiLength = ScanDecimal(p, scan);
  if (uiLength == 0) return nullptr;
  if (!ReadExact(scan, dNumber) && !ReadDecimal(p, uiLength, dNumber)) {
    dNumber = ReadWithStrtod(p, uiLength);
  }
  return p + uiLength;
}

// The characters as the field split sees them: white space is skipped between fields, and a
// field ends at a blank, a tab or the end (white space other than these belongs to a field). The
// characters that can continue a number are told apart too: the readers above stop at any other,
// so a number that such a character follows is read in place without a terminator.
enum CharClass : unsigned char { kWhiteSpace = 1, kFieldEnd = 2, kInNumber = 4 };
constexpr auto kCharClass = [] {
  std::array<unsigned char, 256> classes{};
  classes[static_cast<unsigned char>('\0')] = kFieldEnd;
  for (char c : {' ', '\t'}) classes[static_cast<unsigned char>(c)] = kWhiteSpace | kFieldEnd;
  for (char c : {'\n', '\r', '\v', '\f'}) classes[static_cast<unsigned char>(c)] = kWhiteSpace;
  for (char c : std::string_view("0123456789.+-eEdD")) {
    classes[static_cast<unsigned char>(c)] = kInNumber;
  }
  return classes;
}();
static_assert(kCharClass[' '] & kWhiteSpace && kCharClass['\f'] & kWhiteSpace && !kCharClass['a'],
              "the white space of CMN_IsSpace");

bool ContinuesNumber(char c) { return kCharClass[static_cast<unsigned char>(c)] & kInNumber; }
bool IsWhiteSpace(char c) { return kCharClass[static_cast<unsigned char>(c)] & kWhiteSpace; }

// A number with its scale letter, from p (no white space before it) to where atEnd(q) says the
// text ends: the C string's terminator, or the end of a field read in place. With puiCode, also
// packs the value when its number is short (see CMN_GetValuePacked).
template <typename AT_END>
inline int ReadNumberAt(const char *p, AT_END atEnd, double &dValue, uint32_t *puiCode) {
  double dNumber = 0.0;
  const char *pRest = nullptr;
  uint32_t uiCode = CMN_NOT_PACKED;
  if (!ReadShort(p, dNumber, &pRest, &uiCode)) {
    pRest = ReadLong(p, dNumber);
    if (pRest == nullptr) return 0;
  }

  if (atEnd(pRest)) {
    dValue = dNumber;
    if (puiCode != nullptr) *puiCode = uiCode;
    return 1;
  }
  if (!IsLetter(*pRest)) return 0;
  dValue = dNumber * kScaleByChar[static_cast<unsigned char>(*pRest)];
  // A letter that is no scale multiplies by 1, which changes no value: it packs as none.
  if (puiCode != nullptr && uiCode != CMN_NOT_PACKED) {
    const uint32_t uiScale = kScaleCodeByChar[static_cast<unsigned char>(*pRest)];
    *puiCode = uiCode | uiScale << kScaleShift;
  }
  for (; !atEnd(pRest); ++pRest) {
    if (IsDigit(*pRest)) return 2;
  }
  return 1;
}

inline int ReadNumber(const char *szText, double &dValue, uint32_t *puiCode = nullptr) {
  const char *p = szText;
  CMN_SkipBlanks(p);
  auto atEnd = [](const char *q) { return *q == '\0'; };
  return ReadNumberAt(p, atEnd, dValue, puiCode);
}

// A field read in place: its text is not terminated, but where what follows it cannot continue a
// number, the readers stop at its end as at a terminator. Otherwise (a separator taken for a
// field, followed by digits) a copy is read. An empty field holds no number.
inline int ReadField(std::string_view szField, double &dValue, uint32_t *puiCode = nullptr) {
  if (szField.empty()) return 0;
  const char *p = szField.data();
  const char *pEnd = p + szField.size();
  if (ContinuesNumber(*pEnd)) return ReadNumber(std::string(szField).c_str(), dValue, puiCode);
  while (p != pEnd && IsWhiteSpace(*p)) ++p;
  auto atEnd = [pEnd](const char *q) { return q == pEnd; };
  return ReadNumberAt(p, atEnd, dValue, puiCode);
}

bool IsNA(std::string_view szField) {
  return szField.size() == 2 && (szField[0] == 'N' || szField[0] == 'n') &&
         (szField[1] == 'A' || szField[1] == 'a');
}

// Where the field from p on ends: at a blank, a tab, the end, or the separator.
const unsigned char *FieldEnd(const unsigned char *p) {
  while (!(kCharClass[*p] & kFieldEnd)) ++p;
  return p;
}
const unsigned char *FieldEnd(const unsigned char *p, unsigned char ucSeparator) {
  while (!(kCharClass[*p] & kFieldEnd) && *p != ucSeparator) ++p;
  return p;
}

// A separator of '\0' matches only the end, which ends a token anyway.
bool EndsToken(char c, char cSeparator) {
  return c == '\0' || c == ' ' || c == '\t' || c == cSeparator;
}

}  // namespace

size_t CMN_TokenLength(const char *szText, char cSeparator) {
  RPT_ASSERT(szText != nullptr);
  size_t n = 0;
  while (!EndsToken(szText[n], cSeparator)) ++n;
  return n;
}

int CMN_SplitFields(const char *szText, int iCapacity, FIELDS &fields) {
  return CMN_SplitFieldsSep(szText, iCapacity, '\0', fields);
}

int CMN_SplitFieldsSep(const char *szText, int iCapacity, char cSeparator, FIELDS &fields) {
  RPT_ASSERT(szText != nullptr && iCapacity >= 0);
  fields.iCapacity = iCapacity;
  fields.iStored = 0;
  fields.iTotal = 0;
  // The stored fields and their terminators take at most the text's length plus one a slot.
  const size_t uiSlots = static_cast<size_t>(iCapacity);
  const size_t uiNeed = strnlen(szText, FIELDS::kInlineText) + uiSlots + 1;
  char *pcText = fields.acText;
  fields.heapText.clear();
  if (uiNeed > FIELDS::kInlineText && iCapacity > 0) {
    fields.heapText.resize(std::strlen(szText) + uiSlots + 1);
    pcText = fields.heapText.data();
  }
  unsigned *puiStart = fields.auiStart;
  fields.heapStarts.clear();
  if (uiSlots > FIELDS::kInlineItems) {
    fields.heapStarts.resize(uiSlots);
    puiStart = fields.heapStarts.data();
  }
  const unsigned char *p = reinterpret_cast<const unsigned char *>(szText);
  const unsigned char ucSeparator = static_cast<unsigned char>(cSeparator);
  char *pcOut = pcText;
  int iTotal = 0;
  while (true) {
    while (kCharClass[*p] & kWhiteSpace) ++p;
    if (*p == '\0') break;
    // A field runs to a blank, a tab, the end or the separator; the separator alone is a field
    // of its own. Stored fields are copied in the same walk.
    const unsigned char *pEnd = p + 1;
    if (*p != ucSeparator) {
      pEnd = ucSeparator == '\0' ? FieldEnd(p) : FieldEnd(p, ucSeparator);
    }
    if (fields.iStored < iCapacity) {
      puiStart[fields.iStored++] = static_cast<unsigned>(pcOut - pcText);
      std::memcpy(pcOut, p, static_cast<size_t>(pEnd - p));
      pcOut += pEnd - p;
      *pcOut++ = '\0';
    }
    p = pEnd;
    iTotal++;
  }
  fields.iTotal = iTotal;
  fields.uiEnd = static_cast<unsigned>(pcOut - pcText);
  return 1;
}

std::string_view CMN_FirstField(const char *szText, char cSeparator) {
  RPT_ASSERT(szText != nullptr);
  CMN_SkipBlanks(szText);
  if (*szText == '\0') return std::string_view();
  size_t uiLength = 0;
  while (!EndsToken(szText[uiLength], cSeparator)) ++uiLength;
  return std::string_view(szText, uiLength == 0 ? 1 : uiLength);
}

int CMN_FindFields(const char *szText, std::string_view *pFields, int iCapacity) {
  RPT_ASSERT(szText != nullptr && iCapacity >= 0);
  const unsigned char *p = reinterpret_cast<const unsigned char *>(szText);
  int iTotal = 0;
  while (true) {
    while (kCharClass[*p] & kWhiteSpace) ++p;
    if (*p == '\0') break;
    const unsigned char *pEnd = FieldEnd(p);
    if (iTotal < iCapacity) {
      pFields[iTotal] =
          std::string_view(reinterpret_cast<const char *>(p), static_cast<size_t>(pEnd - p));
    }
    p = pEnd;
    iTotal++;
  }
  return iTotal;
}

int CMN_ReadPlainRow(const char *szText, double *adValue, int iCapacity, uint32_t *auiCode,
                     bool bBlanksOnly) {
  RPT_ASSERT(szText != nullptr && iCapacity >= 0);
  const char *p = szText;
  int iFields = 0;
  while (true) {
    if (bBlanksOnly) {
      while (*p == ' ' || *p == '\t') ++p;
    } else {
      while (IsWhiteSpace(*p)) ++p;
    }
    if (*p == '\0') return iFields;
    if (iFields == iCapacity) return -1;
    // A number read in one walk ends its field, or a scale letter and letters do; anything else
    // is for the general reader (ReadField), whose findings it may need.
    double dNumber = 0.0;
    const char *pRest = nullptr;
    uint32_t uiCode = CMN_NOT_PACKED;
    if (!ReadShort(p, dNumber, &pRest, &uiCode)) return -1;
    if (!(kCharClass[static_cast<unsigned char>(*pRest)] & kFieldEnd)) {
      if (!IsLetter(*pRest)) return -1;
      dNumber = dNumber * kScaleByChar[static_cast<unsigned char>(*pRest)];
      if (uiCode != CMN_NOT_PACKED) {
        uiCode |= uint32_t{kScaleCodeByChar[static_cast<unsigned char>(*pRest)]} << kScaleShift;
      }
      for (++pRest; !(kCharClass[static_cast<unsigned char>(*pRest)] & kFieldEnd); ++pRest) {
        if (IsDigit(*pRest)) return -1;
      }
    }
    if (auiCode != nullptr) auiCode[iFields] = uiCode;
    adValue[iFields++] = dNumber;
    p = pRest;
  }
}

std::vector<std::string> FIELDS::Items() const {
  std::vector<std::string> items;
  for (int i = 0; i < iStored; ++i) items.emplace_back(View(i));
  return items;
}

int CMN_ScaleFactor(const char *szText, double &dFactor) {
  RPT_ASSERT(szText != nullptr);
  if (!IsLetter(szText[0])) return 0;
  dFactor = kScaleByChar[static_cast<unsigned char>(szText[0])];
  return 1;
}

int CMN_ParseNumber(const char *szText, double &dValue) {
  RPT_ASSERT(szText != nullptr);
  return ReadNumber(szText, dValue);
}

int CMN_GetValue(const char *szText, double &dValue) { return CMN_ParseNumber(szText, dValue); }

int CMN_GetValuePacked(const char *szText, double &dValue, uint32_t &uiCode) {
  RPT_ASSERT(szText != nullptr);
  uiCode = CMN_NOT_PACKED;
  return ReadNumber(szText, dValue, &uiCode);
}

int CMN_GetValuePacked(std::string_view szField, double &dValue, uint32_t &uiCode) {
  uiCode = CMN_NOT_PACKED;
  return ReadField(szField, dValue, &uiCode);
}

double CMN_UnpackValue(uint32_t uiCode) {
  RPT_ASSERT(uiCode != CMN_NOT_PACKED);
  const uint32_t uiFraction = (uiCode >> kFractionShift) & ((1u << kPackedFractionBits) - 1);
  const uint32_t uiScale = (uiCode >> kScaleShift) & ((1u << kPackedScaleBits) - 1);
  const double dNumber =
      ShortDecimal(uiCode & (kPackedDigitLimit - 1), uiFraction, (uiCode >> kSignShift) & 1u);
  return uiScale != 0 ? dNumber * kScaleTable[uiScale - 1].dFactor : dNumber;
}

int CMN_GetValueOrNA(const char *szText, double &dValue, int &iIsNA) {
  RPT_ASSERT(szText != nullptr);
  if ((szText[0] == 'N' || szText[0] == 'n') && (szText[1] == 'A' || szText[1] == 'a') &&
      szText[2] == '\0') {
    dValue = 0.0;
    iIsNA = 1;
    return 1;
  }
  iIsNA = 0;
  return ReadNumber(szText, dValue);
}

int CMN_GetColumnValue(const char *szText, const char *szName, const char *szColumn,
                       double &dValue, int &iState) {
  RPT_ASSERT(szName != nullptr && szColumn != nullptr);
  iState = VAL_ABSENT;
  if (szText == nullptr) return 1;
  int iIsNA = 0;
  switch (CMN_GetValueOrNA(szText, dValue, iIsNA)) {
    case 1:
      iState = iIsNA ? VAL_NA : VAL_GIVEN;
      return 1;
    case 2:
      RPT_WarningAtLine(MSG_SUSPICIOUS_VALUE, szColumn, szName,
                        szText);
      iState = VAL_GIVEN;
      return 1;
    default:
      RPT_ErrorAtLine(MSG_INVALID_VALUE, szColumn, szText);
      return 0;
  }
}

int CMN_GetValueOrNA(std::string_view szField, double &dValue, int &iIsNA) {
  if (IsNA(szField)) {
    dValue = 0.0;
    iIsNA = 1;
    return 1;
  }
  iIsNA = 0;
  return ReadField(szField, dValue);
}

namespace {

// A column that is no plain value: its findings show the field, which in its line is not
// terminated. Out of line, so that the readers of table rows inline the usual path.
[[gnu::noinline]] int ColumnFindings(std::string_view szField, const char *szName,
                                     const char *szColumn, double &dValue, int &iState) {
  return CMN_GetColumnValue(std::string(szField).c_str(), szName, szColumn, dValue, iState);
}

}  // namespace

int CMN_GetColumnValue(std::string_view szField, const char *szName, const char *szColumn,
                       double &dValue, int &iState) {
  iState = VAL_ABSENT;
  if (szField.empty()) return 1;
  int iIsNA = 0;
  if (CMN_GetValueOrNA(szField, dValue, iIsNA) == 1) {
    iState = iIsNA ? VAL_NA : VAL_GIVEN;
    return 1;
  }
  return ColumnFindings(szField, szName, szColumn, dValue, iState);
}

int CMN_GetUnsigned(const char *szText, unsigned long &ulValue) {
  RPT_ASSERT(szText != nullptr);
  if (szText[0] == '-') return 0;
  const char *p = szText;
  CMN_SkipBlanks(p);
  if (*p == '+') ++p;
  if (!IsDigit(*p)) return 0;
  unsigned long ulResult = 0;
  for (; IsDigit(*p); ++p) {
    unsigned long ulDigit = static_cast<unsigned long>(*p - '0');
    // Too many digits saturate instead of wrapping round to a small, plausible count.
    ulResult = ulResult > (static_cast<unsigned long>(-1) - ulDigit) / 10
                   ? static_cast<unsigned long>(-1)
                   : ulResult * 10 + ulDigit;
  }
  ulValue = ulResult;
  return *p != '\0' ? 2 : 1;
}

int CMN_SetString(std::string &szDest, const char *szText, size_t uiLimit, const char *szKeyword) {
  RPT_ASSERT(szText != nullptr && szKeyword != nullptr && uiLimit != 0);
  if (!szDest.empty()) {
    RPT_ErrorAtLine(MSG_KEYWORD_VALUE_REPEATED, szKeyword);
    return 0;
  }
  CMN_CopyString(szDest, szText, uiLimit, szKeyword);
  return 1;
}

size_t CMN_CheckedLength(const char *szText, size_t uiLimit, const char *szKeyword) {
  RPT_ASSERT(szText != nullptr);
  return CMN_CheckedLength(std::string_view(szText), uiLimit, szKeyword);
}

size_t CMN_CheckedLength(std::string_view szText, size_t uiLimit, const char *szKeyword) {
  RPT_ASSERT(szText.data() != nullptr && szKeyword != nullptr && uiLimit != 0);
  const size_t uiLength = szText.size();
  if (uiLength > uiLimit) {
    RPT_ErrorAtLine(MSG_VALUE_TOO_LONG, szKeyword,
                    szText.data(), static_cast<unsigned>(uiLimit));
  }
  if (uiLength == 0) RPT_ErrorAtLine(MSG_VALUE_EMPTY, szKeyword);
  return uiLength > uiLimit ? uiLimit : uiLength;
}

void CMN_CopyString(std::string &szDest, const char *szText, size_t uiLimit,
                    const char *szKeyword) {
  szDest.assign(szText, CMN_CheckedLength(szText, uiLimit, szKeyword));
}

void CMN_RequireKeyword(const char *szKeyword, bool bSeen) {
  RPT_ASSERT(szKeyword != nullptr);
  if (!bSeen) {
    RPT_Error(MSG_REQUIRED_KEYWORD_MISSING, szKeyword,
              PARSE_FileName().c_str());
  }
}

int CMN_NotReserved(const char *szText) {
  RPT_ASSERT(szText != nullptr);
  // Names are checked by the thousand: the first letter rules most words out without a call.
  const char cFirst = (szText[0] >= 'a' && szText[0] <= 'z') ? szText[0] - 'a' + 'A' : szText[0];
  for (const ReservedWord &word : kReservedWords) {
    if (word.szWord[0] == cFirst && word.eSince <= VER_Current() &&
        CMN_StrEqualNoCase(szText, word.szWord)) {
      return 0;
    }
  }
  return 1;
}

void CMN_CheckReservedWord(const char *szText) {
  // From 7.0 the words are reserved only where their use is laid down (model names); elsewhere
  // they are names like any other.
  if (VER_Rules().bReservedWordsAsNames) return;
  if (!CMN_NotReserved(szText)) RPT_ErrorAtLine(MSG_RESERVED_WORD, szText);
}

void CMN_CheckKeywordAlone(const char *szText, const char *szWord, const char *szFile,
                           int iPlaceMessage) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr && szFile != nullptr);
  const char *pCursor = szText;
  if (!CMN_SkipPastBracket(pCursor)) {
    RPT_BugAtLineOneOf(iPlaceMessage, MSG_RAMP_KEYWORD_NOT_CLOSED, szFile,
                       RPT_PLACE(iPlaceMessage));
  }
  CMN_CheckNothingAfter(pCursor, szWord);
}

void CMN_CheckKeywordAlone(const char *szText, const char *szWord) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr);
  const char *pCursor = szText;
  const int iClosed = CMN_SkipPastBracket(pCursor);
  RPT_ASSERT(iClosed);
  CMN_CheckNothingAfter(pCursor, szWord);
}

void CMN_CheckNothingAfter(const char *szAfter, const char *szWord) {
  RPT_ASSERT(szAfter != nullptr && szWord != nullptr);
  FIELDS fields;
  CMN_SplitFields(szAfter, 0, fields);
  if (fields.iTotal > 0) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal + 1, szWord, 1);
}
