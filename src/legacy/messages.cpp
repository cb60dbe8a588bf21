// messages.cpp — the IBIS 1.x checker's reporter and counters over its numbered block of the
// common message catalogue, and the small text services every legacy check uses: line items,
// item-count checks, free text, comparisons and the number readers.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "legacy/legacy_internal.h"
#include "report/report.h"

namespace {

// A new message needs its row and its enum member at the same position. The array length is fixed
// by LM_COUNT, so a row left out at the end would be filled with zeros, and its number 0 would
// fail here as well.
static_assert(LEGACY_NumberedInOrder(kLegacyMessages, &LegacyMessageEntry::iNumber),
              "each message number equals its position");

thread_local LegacyCounts gCounts;

// The items of the last split: the first six kept, all counted.
thread_local std::array<std::string, LEGACY_ITEMS_KEPT> gaszItems;
thread_local size_t guiItemsKept = 0;

// Texts whose length falls in these windows (inclusive) move to an indented second line.
constexpr size_t kAtLineTwoLinesFrom = 60, kAtLineTwoLinesTo = 72;
// A text of 70 characters after the 10-character "WARNING - " would make a line of 80, so it moves
// down; 73 plus the indent of 6 gives 79. Longer texts would not fit either way and stay on one
// line. The window for errors works alike: its head and blank take 20 characters, so 60 is the
// first length to reach 80.
constexpr size_t kWarningTwoLinesFrom = 70, kWarningTwoLinesTo = 73;
constexpr const char *kSecondLineIndent = "      ";

// These tests compare plain character ranges, so they do not depend on the locale, and a byte
// above 127 that is negative as a char is simply no match; the C library's versions are undefined
// for such values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool InWindow(size_t uiLength, size_t uiFrom, size_t uiTo) {
  return uiLength >= uiFrom && uiLength <= uiTo;
}

// A second count of 0 means there is no alternative: (3, 0) gives "3" and (2, 4) gives "2 or 4".
std::string ItemCountText(int iFirst, int iSecond) {
  char acText[48];
  if (iSecond == 0) {
    std::snprintf(acText, sizeof acText, "%d", iFirst);
  } else {
    std::snprintf(acText, sizeof acText, "%d or %d", iFirst, iSecond);
  }
  return acText;
}

// Length of the decimal number at the start of szText: sign, digits, fraction, and an exponent
// only when digits follow it (so "1e" is the number 1 with the unit "e").
size_t DecimalLength(const char *szText) {
  size_t n = 0;
  if (szText[n] == '+' || szText[n] == '-') ++n;
  while (IsDigit(szText[n])) ++n;
  if (szText[n] == '.') {
    ++n;
    while (IsDigit(szText[n])) ++n;
  }
  if (szText[n] == 'e' || szText[n] == 'E') {
    // Looks ahead with a second index, so that n stays before the "e" when no exponent digits
    // follow: "5e-" gives 1.
    size_t m = n + 1;
    if (szText[m] == '+' || szText[m] == '-') ++m;
    if (IsDigit(szText[m])) {
      n = m;
      while (IsDigit(szText[n])) ++n;
    }
  }
  return n;
}

}  // namespace

const LegacyCounts &LEGACY_Counts() { return gCounts; }
RPT_COUNTS LEGACY_GetCounts() {
  RPT_COUNTS counts;
  counts.iBugs = gCounts.iBugs;
  counts.iErrors = gCounts.iErrors;
  counts.iWarnings = gCounts.iWarnings;
  return counts;
}
void LEGACY_ResetCounts() { gCounts = LegacyCounts{}; }

// The line number appears only for LEVEL_ERROR_AT_LINE. An unknown level is laid out as a program
// bug, matching how LEGACY_Report counts it.
std::string LEGACY_Layout(int iLevel, long lLine, std::string_view szText) {
  std::string szOut;
  switch (iLevel) {
    case LEVEL_ERROR: szOut = "ERROR - "; break;
    case LEVEL_ERROR_AT_LINE: {
      char acHead[48];
      // Line numbers above 9999 widen this head, but the choice of one or two lines looks only at
      // the length of the text.
      std::snprintf(acHead, sizeof acHead, "ERROR (line %4ld) -", lLine);
      szOut = acHead;
      szOut += InWindow(szText.size(), kAtLineTwoLinesFrom, kAtLineTwoLinesTo)
                   ? std::string("\n") + kSecondLineIndent
                   : std::string(" ");
      break;
    }
    case LEVEL_WARNING:
      szOut = InWindow(szText.size(), kWarningTwoLinesFrom, kWarningTwoLinesTo)
                  ? std::string("WARNING -\n") + kSecondLineIndent
                  : std::string("WARNING - ");
      break;
    default: szOut = "PROGRAM BUG - "; break;
  }
  szOut += szText;
  szOut += '\n';
  return szOut;
}

// Arguments are appended without being scanned again, so a "%s" inside text taken from the checked
// file is printed as it stands. A percent sign in the format that starts neither placeholder is
// copied like other characters.
std::string LEGACY_Format(const char *szFormat, const char *a1, const char *a2, const char *a3,
                          const char *a4) {
  const char *apArgs[] = {a1, a2, a3, a4};
  size_t uiNext = 0;
  std::string szOut;
  for (const char *p = szFormat; *p != '\0'; ++p) {
    bool bWhole = std::strncmp(p, "%s", 2) == 0;
    bool bFirstChar = std::strncmp(p, "%1.1s", 5) == 0;
    if (!bWhole && !bFirstChar) {
      szOut += *p;
      continue;
    }
    // A fifth placeholder, or one whose argument is null, is filled with nothing.
    const char *szArg = uiNext < std::size(apArgs) ? apArgs[uiNext] : nullptr;
    ++uiNext;
    if (szArg == nullptr) szArg = "";
    if (bWhole) {
      szOut += szArg;
      // Skips all but the last character of the placeholder; the loop's own increment steps over
      // that one.
      p += 1;
    } else {
      if (*szArg != '\0') szOut += *szArg;
      p += 4;
    }
  }
  return szOut;
}

void LEGACY_Report(int iLevel, int iMessage, std::string_view szText) {
  switch (iLevel) {
    case LEVEL_ERROR:
    case LEVEL_ERROR_AT_LINE: ++gCounts.iErrors; break;
    case LEVEL_WARNING: ++gCounts.iWarnings; break;
    default: ++gCounts.iBugs; break;
  }
  std::string szOut = LEGACY_Layout(iLevel, LEGACY_LineNumber(), szText);
  RPT_FINDING finding;
  switch (iLevel) {
    case LEVEL_ERROR: finding.eSeverity = SEV_ERROR; break;
    case LEVEL_ERROR_AT_LINE: finding.eSeverity = SEV_ERROR; finding.bAtLine = true; break;
    case LEVEL_WARNING: finding.eSeverity = SEV_WARNING; break;
    default: finding.eSeverity = SEV_BUG; break;
  }
  finding.ulLine = finding.bAtLine ? static_cast<unsigned long>(LEGACY_LineNumber()) : 0;
  finding.iMessage = iMessage;
  finding.szText = szText;
  finding.szLayout = szOut;
  finding.szFile = LEGACY_FileName().c_str();
  RPT_Deliver(finding);
}

void LEGACY_Message(int iNumber, const char *a1, const char *a2, const char *a3, const char *a4) {
  if (iNumber < 0 || iNumber >= LM_COUNT) {
    LEGACY_Report(LEVEL_BUG, MSG_L101, kMessages[MSG_L101].szFormat);
    return;
  }
  const LegacyMessageEntry &entry = kLegacyMessages[static_cast<size_t>(iNumber)];
  LEGACY_Report(entry.iLevel, entry.iMessage, LEGACY_Format(entry.szFormat, a1, a2, a3, a4));
}

// The comment character ends the split even in the middle of an item: if it is '|', "R1 a|b c"
// gives the two items "R1" and "a".
int LEGACY_SplitItems(const char *szText) {
  const char cComment = LEGACY_CommentChar();
  guiItemsKept = 0;
  int iCount = 0;
  const char *p = szText;
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (*p == '\0' || *p == cComment) break;
    const char *pStart = p;
    while (*p != '\0' && !IsBlank(*p) && *p != cComment) ++p;
    size_t uiLength = static_cast<size_t>(p - pStart);
    // Once six items are kept, further ones are only counted and their length is not checked, so a
    // line of eight items returns 8 while items 0 to 5 can be read.
    if (guiItemsKept == LEGACY_ITEMS_KEPT) {
      ++iCount;
    } else if (uiLength > LEGACY_ITEM_MAX) {
      // An item of 42 or more characters is reported but neither kept nor counted, so the items
      // after it move down one index.
      LEGACY_Message(LM_ITEM_TOO_LONG);
    } else {
      gaszItems[guiItemsKept++].assign(pStart, uiLength);
      ++iCount;
    }
  }
  return iCount;
}

int LEGACY_KeywordItems() { return LEGACY_SplitItems(LEGACY_AfterBracket()); }
int LEGACY_DataItems() { return LEGACY_SplitItems(LEGACY_Line()); }

const char *LEGACY_Item(int i) {
  // Lets callers ask for an optional item without checking the count first.
  if (i < 0 || static_cast<size_t>(i) >= guiItemsKept) return "";
  return gaszItems[static_cast<size_t>(i)].c_str();
}

// Returns true silently when the count fits; otherwise it reports exactly one message and returns
// false. An alternative of 0 means that only iExpected is accepted.
bool LEGACY_CheckItemCount(bool bKeywordLine, int iFound, int iExpected, int iAlternative,
                           const char *szName) {
  if (iFound == iExpected || (iAlternative != 0 && iFound == iAlternative)) return true;
  if (bKeywordLine) {
    // The keyword itself counts as an item in the text.
    std::string szFound = ItemCountText(iFound + 1, 0);
    std::string szWhat = LEGACY_Format("Keyword '%s'", szName);
    // With 1 or 3 items expected after the keyword and 2 found, the message says 3 found,
    // expecting "2 or 4".
    std::string szExpected = ItemCountText(iExpected + 1, iAlternative == 0 ? 0 : iAlternative + 1);
    // The pieces are held in named strings because LEGACY_Message takes bare pointers, which must
    // stay valid during the call.
    LEGACY_Message(LM_ITEM_COUNT, szFound.c_str(), szWhat.c_str(), szExpected.c_str());
  } else if (iFound == 0) {
    LEGACY_Message(LM_UNKNOWN_LINE, szName);
  } else {
    std::string szFound = ItemCountText(iFound, 0);
    std::string szWhat = LEGACY_Format("%s Data", szName);
    std::string szExpected = ItemCountText(iExpected, iAlternative);
    LEGACY_Message(LM_ITEM_COUNT, szFound.c_str(), szWhat.c_str(), szExpected.c_str());
  }
  return false;
}

// Blanks inside the text are kept; only those at both ends go. A text that is blank or starts with
// the comment character leaves szOut empty.
void LEGACY_CopyText(std::string &szOut, const char *szIn) {
  const char cComment = LEGACY_CommentChar();
  while (IsBlank(*szIn)) ++szIn;
  const char *pEnd = szIn;
  while (*pEnd != '\0' && *pEnd != cComment) ++pEnd;
  while (pEnd > szIn && IsBlank(pEnd[-1])) --pEnd;
  szOut.assign(szIn, static_cast<size_t>(pEnd - szIn));
}

// Returns 0 for equal, like strcmp, so the result must be compared with 0 and not used as a truth
// value. Only ASCII letters are folded.
int LEGACY_StrEqualNoCase(const char *a, const char *b) {
  for (;; ++a, ++b) {
    char ca = ToUpper(*a), cb = ToUpper(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == '\0') return 0;
  }
}

bool LEGACY_IsNA(const char *szText) { return LEGACY_StrEqualNoCase(szText, "NA") == 0; }

bool LEGACY_IsReservedWord(const char *szName) {
  return LEGACY_StrEqualNoCase(szName, "GND") == 0 || LEGACY_StrEqualNoCase(szName, "NC") == 0 ||
         LEGACY_StrEqualNoCase(szName, "POWER") == 0 || LEGACY_IsNA(szName);
}

// Reads a number with an optional scale letter or unit: "50mA" gives 50 with flag 'm', and "3.3V"
// gives 3.3 with a blank flag. A text that is no number leaves dValue and cFlag as they were,
// whereas a refused NA still sets them to 0 and 'N'.
bool LEGACY_GetValue(bool bNaAllowed, const char *szText, const char *szLabel, double &dValue,
                     char &cFlag) {
  if (LEGACY_IsNA(szText)) {
    dValue = 0.0;
    cFlag = 'N';
    if (!bNaAllowed) LEGACY_Message(LM_INVALID_VALUE, szLabel, szText);
    return bNaAllowed;
  }
  const char c0 = szText[0];
  const bool bSign = c0 == '+' || c0 == '-';
  // Each further character is looked at only after the one before it has matched, so a short text
  // is not read past its end. "-.5" passes, while "." and "+" do not.
  const bool bStartsNumber = IsDigit(c0) || ((bSign || c0 == '.') && IsDigit(szText[1])) ||
                             (bSign && szText[1] == '.' && IsDigit(szText[2]));
  if (!bStartsNumber) {
    LEGACY_Message(LM_INVALID_VALUE, szLabel, szText);
    return false;
  }
  const size_t uiNumber = DecimalLength(szText);
  // The word after the number ends at white space in the C library's sense, so a carriage
  // return left by CR CR LF line ends is no unit letter.
  const char *szWord = szText + uiNumber;
  const char *pWordEnd = szWord;
  while (*pWordEnd != '\0' && !IsCSpace(*pWordEnd)) ++pWordEnd;
  char cNewFlag = ' ';
  if (pWordEnd != szWord) {
    // The word is not empty here, which matters because strchr would also find the terminating
    // NUL. Case counts: 'M' and 'm' are different flags.
    if (std::strchr("Mkmunp", *szWord) != nullptr) {
      cNewFlag = *szWord;  // the scale letter is kept, not applied
    } else if (!IsAsciiLetter(*szWord)) {
      LEGACY_Message(LM_INVALID_VALUE, szLabel, szText);
      return false;
    }
  }
  // Only the measured part is converted. Given the whole text, strtod would read "0x10" as
  // hexadecimal 16; here it is 0 followed by the word "x10", which the check below then reports.
  dValue = std::strtod(std::string(szText, uiNumber).c_str(), nullptr);
  cFlag = cNewFlag;
  // A word of one character is a letter by now, so only longer ones can hold a digit. "3V3" gives
  // 3 with a warning, and the value is still accepted.
  if (pWordEnd - szWord > 1) {
    for (const char *p = szWord; p != pWordEnd; ++p) {
      if (IsDigit(*p)) {
        LEGACY_Message(LM_SUSPICIOUS_VALUE, szLabel, szText);
        break;
      }
    }
  }
  return true;
}

// Splits at the first slash: "2.1/0.5n" gives dV 2.1 with a blank flag and dt 0.5 with flag 'n'.
// Nothing is returned, so the caller can judge the result only by the flags; without a slash all
// four outputs keep their earlier values.
void LEGACY_GetSlope(bool bNaAllowed, const char *szLabel, const char *szText, double &dDv,
                     double &dDt, char &cDvFlag, char &cDtFlag) {
  if (bNaAllowed && LEGACY_IsNA(szText)) {
    dDv = dDt = 0.0;
    cDvFlag = cDtFlag = 'N';
    return;
  }
  const char *pSlash = std::strchr(szText, '/');
  if (pSlash == nullptr) {
    LEGACY_Message(LM_INVALID_VALUE, szLabel, szText);
    return;
  }
  std::string szDv(szText, static_cast<size_t>(pSlash - szText));
  // NA is accepted only for the whole entry, so "NA/1n" is reported even where bNaAllowed is true.
  // Both halves are read regardless of the first result, so one entry can give two messages.
  LEGACY_GetValue(false, szDv.c_str(), szLabel, dDv, cDvFlag);
  LEGACY_GetValue(false, pSlash + 1, szLabel, dDt, cDtFlag);
}
