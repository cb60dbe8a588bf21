// report.cpp — formats, prints and counts the 2.1 checker's findings, and prints the summary.
//
// Output goes to standard output, which the entry makes fully buffered; it is flushed at every
// exit and before an abort.
#include "report/report.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "parse/parse.h"

namespace {

thread_local RPT_COUNTS gCounts;
thread_local RPT_SINK *gpSink = nullptr;
thread_local const RPT_LOCATION *gpLocation = nullptr;

// The line a finding made now prints with: the location's, or the scanner's.
unsigned long LineNow() {
  return gpLocation != nullptr ? gpLocation->ulLine : PARSE_GetLineNumber();
}

constexpr size_t kTextBuffer = 1412;  // the longest message: one input line and a fixed text
// The longest head (label, a 20-digit line number, the indent) with the padding of its copies.
constexpr size_t kHeadBuffer = 72;

// The message texts are bounded (one input line plus a fixed text), but the formatting grows
// rather than truncates should one ever be longer.
std::string FormatText(const char *format, va_list args) {
  char acBuffer[kTextBuffer];
  va_list copy;
  va_copy(copy, args);
  int iLength = std::vsnprintf(acBuffer, sizeof acBuffer, format, copy);
  va_end(copy);
  if (iLength < 0) return std::string();
  if (static_cast<size_t>(iLength) < sizeof acBuffer) return std::string(acBuffer, iLength);
  std::vector<char> large(static_cast<size_t>(iLength) + 1);
  std::vsnprintf(large.data(), large.size(), format, args);
  return std::string(large.data(), iLength);
}

// "00" to "99", so that numbers are written two digits a step.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> digits{};
  for (int i = 0; i < 100; ++i) {
    digits[2 * i] = static_cast<char>('0' + i / 10);
    digits[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return digits;
}();

size_t DigitCount(unsigned long ulValue) {
  size_t n = 1;
  for (; ulValue >= 10000; ulValue /= 10000) n += 4;
  return n + (ulValue >= 10) + (ulValue >= 100) + (ulValue >= 1000);
}

// Writes the decimal digits of the number so that they end at pcEnd.
void PutDigitsBefore(char *pcEnd, unsigned long ulValue) {
  for (; ulValue >= 100; ulValue /= 100) {
    pcEnd -= 2;
    std::memcpy(pcEnd, &kDigitPairs[2 * (ulValue % 100)], 2);
  }
  if (ulValue >= 10) {
    std::memcpy(pcEnd - 2, &kDigitPairs[2 * ulValue], 2);
  } else {
    pcEnd[-1] = static_cast<char>('0' + ulValue);
  }
}

// Appends the decimal digits of the number; returns the new end.
char *PutUnsigned(char *pcOut, unsigned long ulValue) {
  char *pcEnd = pcOut + DigitCount(ulValue);
  PutDigitsBefore(pcEnd, ulValue);
  return pcEnd;
}

// Formats the conversions that the messages use, %s, %d, %u, %c and %%, written without flags,
// width or precision, as printf does. Returns false for any other conversion, a null string or a
// text that does not fit the buffer; the caller then leaves the whole text to vsnprintf.
bool FormatSimple(char *pcBuffer, size_t uiSize, const char *format, va_list args,
                  size_t &uiLength) {
  char *pcOut = pcBuffer;
  char *const pcEnd = pcBuffer + uiSize - 1;
  // Room for the longest number, so that only the copies need a bound of their own.
  constexpr size_t kNumberRoom = 24;
  for (const char *p = format;; ++p) {
    // The text up to the next conversion in one copy.
    const char *pPercent = std::strchr(p, '%');
    size_t uiRun = pPercent != nullptr ? static_cast<size_t>(pPercent - p) : std::strlen(p);
    if (uiRun + kNumberRoom > static_cast<size_t>(pcEnd - pcOut)) return false;
    std::memcpy(pcOut, p, uiRun);
    pcOut += uiRun;
    if (pPercent == nullptr) break;
    p = pPercent;
    switch (*++p) {
      case '%': *pcOut++ = '%'; break;
      case 'c': *pcOut++ = static_cast<char>(va_arg(args, int)); break;
      case 'u': pcOut = PutUnsigned(pcOut, va_arg(args, unsigned)); break;
      case 'd': {
        int iValue = va_arg(args, int);
        if (iValue < 0) *pcOut++ = '-';
        // The magnitude in unsigned arithmetic, so that the most negative int is exact too.
        unsigned uiMagnitude = static_cast<unsigned>(iValue);
        if (iValue < 0) uiMagnitude = 0u - uiMagnitude;
        pcOut = PutUnsigned(pcOut, uiMagnitude);
        break;
      }
      case 's': {
        const char *szArg = va_arg(args, const char *);
        if (szArg == nullptr) return false;
        size_t uiArg = std::strlen(szArg);
        if (uiArg > static_cast<size_t>(pcEnd - pcOut)) return false;
        std::memcpy(pcOut, szArg, uiArg);
        pcOut += uiArg;
        break;
      }
      default: return false;
    }
  }
  *pcOut = '\0';
  uiLength = static_cast<size_t>(pcOut - pcBuffer);
  return true;
}

// The length FormatSimple would give, without writing anything: a finding that no one keeps is
// counted and measured, never made. Other conversions are left to vsnprintf, which measures
// without a buffer.
size_t MeasureText(const char *format, va_list args) {
  size_t uiLength = 0;
  va_list copy;
  va_copy(copy, args);
  for (const char *p = format;; ++p) {
    const char *pPercent = std::strchr(p, '%');
    if (pPercent == nullptr) {
      uiLength += std::strlen(p);
      va_end(copy);
      return uiLength;
    }
    uiLength += static_cast<size_t>(pPercent - p);
    p = pPercent;
    switch (*++p) {
      case '%': uiLength++; break;
      case 'c': (void)va_arg(copy, int); uiLength++; break;
      case 'u': uiLength += DigitCount(va_arg(copy, unsigned)); break;
      case 'd': {
        int iValue = va_arg(copy, int);
        unsigned uiMagnitude = static_cast<unsigned>(iValue);
        if (iValue < 0) uiMagnitude = 0u - uiMagnitude;
        uiLength += DigitCount(uiMagnitude) + (iValue < 0);
        break;
      }
      case 's': {
        const char *szArg = va_arg(copy, const char *);
        if (szArg == nullptr) goto general;
        uiLength += std::strlen(szArg);
        break;
      }
      default: goto general;
    }
  }
general:
  va_end(copy);
  va_copy(copy, args);
  int iLength = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  return iLength < 0 ? 0 : static_cast<size_t>(iLength);
}

// Texts padded to a fixed size, so that each goes into the head with one copy of that constant
// size (a few moves, no call), the head then moving on by the text's true length. The head
// buffer has room for the padding.
struct PaddedText {
  char ac[24];
  size_t uiLength;
};
// ORDER RPT_Severity: the label, and the label with the start of the line number field.
constexpr PaddedText kLabels[] = {{"PROGRAM BUG", 11}, {"ERROR", 5}, {"WARNING", 7}};
constexpr PaddedText kLabelsAtLine[] = {
    {"PROGRAM BUG (line ", 18}, {"ERROR (line ", 12}, {"WARNING (line ", 14}};
static_assert(std::size(kLabels) == SEV_WARNING + 1 && std::size(kLabelsAtLine) == SEV_WARNING + 1,
              "one label per severity");
constexpr PaddedText kDividers[] = {{" - ", 3}, {" -\n    ", 7}};  // one line, two lines

char *PutPadded(char *pcOut, const PaddedText &text) {
  std::memcpy(pcOut, text.ac, sizeof text.ac);
  return pcOut + text.uiLength;
}

// The head of a finding's layout: label, the line number in a field of four, and what divides
// it from the text (" - ", or " -" and the indent of a second line). Returns its length.
size_t LayoutHead(RPT_Severity eSeverity, bool bAtLine, unsigned long ulLine, size_t uiLength,
                  char *pcHead) {
  // Texts whose length falls inside the window move to an indented second line; the lower bound
  // depends on how much the label in front takes.
  size_t uiLower = 0;
  switch (eSeverity) {
    case SEV_BUG: uiLower = 0; break;
    case SEV_ERROR: uiLower = bAtLine ? 60 : 72; break;
    case SEV_WARNING: uiLower = bAtLine ? 58 : 70; break;
  }
  bool bTwoLines = eSeverity != SEV_BUG && uiLength >= uiLower && uiLength <= 75;
  char *pcOut = PutPadded(pcHead, (bAtLine ? kLabelsAtLine : kLabels)[eSeverity]);
  if (bAtLine) {
    // A field of at least four: blanks, then the digits written from the right.
    const size_t uiDigits = DigitCount(ulLine);
    const size_t uiField = uiDigits < 4 ? 4 : uiDigits;
    std::memcpy(pcOut, "    ", 4);
    PutDigitsBefore(pcOut + uiField, ulLine);
    pcOut += uiField;
    *pcOut++ = ')';
  }
  pcOut = PutPadded(pcOut, kDividers[bTwoLines ? 1 : 0]);
  return static_cast<size_t>(pcOut - pcHead);
}

void Count(RPT_Severity eSeverity) {
  switch (eSeverity) {
    case SEV_BUG: gCounts.iBugs++; break;
    case SEV_ERROR: gCounts.iErrors++; break;
    case SEV_WARNING: gCounts.iWarnings++; break;
  }
}

// One finding: the text is formatted right behind room for the head, the head is put in front
// of it, and the whole goes out in one write.
int Report(RPT_Severity eSeverity, bool bAtLine, int iMessage, const char *format,
           va_list args) {
  RPT_SINK *const pSink = gpSink;
  if (pSink != nullptr && !pSink->bWantsText) {
    Count(eSeverity);
    char acHead[kHeadBuffer];
    size_t uiLength = MeasureText(format, args);
    size_t uiHead =
        LayoutHead(eSeverity, bAtLine, bAtLine ? LineNow() : 0, uiLength, acHead);
    pSink->Dropped(eSeverity, uiHead + uiLength + 1);
    return static_cast<int>(uiHead + uiLength + 1);
  }
  char acOut[kHeadBuffer + kTextBuffer + 1];
  char *const pcText = acOut + kHeadBuffer;
  size_t uiLength = 0;
  std::string szLong;
  const char *pcFormatted = pcText;
  va_list copy;
  va_copy(copy, args);
  bool bSimple = FormatSimple(pcText, kTextBuffer, format, copy, uiLength);
  va_end(copy);
  if (!bSimple) {
    va_copy(copy, args);
    int iLength = std::vsnprintf(pcText, kTextBuffer, format, copy);
    va_end(copy);
    uiLength = iLength < 0 ? 0 : static_cast<size_t>(iLength);
    if (iLength < 0) pcText[0] = '\0';
    if (uiLength >= kTextBuffer) {
      szLong = FormatText(format, args);
      pcFormatted = szLong.data();
    }
  }
  Count(eSeverity);
  const unsigned long ulLine = bAtLine ? LineNow() : 0;
  char acHead[kHeadBuffer];
  size_t uiHead = LayoutHead(eSeverity, bAtLine, ulLine, uiLength, acHead);
  if (pcFormatted != pcText) {
    szLong.insert(0, acHead, uiHead);
    szLong.push_back('\n');
    pcFormatted = szLong.data() + uiHead;
  } else {
    std::memcpy(pcText - uiHead, acHead, uiHead);
    pcText[uiLength] = '\n';
  }
  const char *pcLayout = pcFormatted - uiHead;
  const size_t uiLayout = uiHead + uiLength + 1;
  if (pSink == nullptr) {
    std::fwrite(pcLayout, 1, uiLayout, stdout);
  } else if (uiLayout <= static_cast<size_t>(pSink->pcRoomEnd - pSink->pcRoom)) {
    std::memcpy(pSink->pcRoom, pcLayout, uiLayout);
    pSink->pcRoom += uiLayout;
  } else {
    RPT_FINDING finding;
    finding.eSeverity = eSeverity;
    finding.bAtLine = bAtLine;
    finding.ulLine = ulLine;
    finding.iMessage = iMessage;
    finding.szText = std::string_view(pcFormatted, uiLength);
    finding.szLayout = std::string_view(pcLayout, uiLayout);
    if (gpLocation != nullptr) finding.szFile = gpLocation->szFile;
    pSink->Finding(finding);
  }
  return static_cast<int>(uiLayout);
}

std::string Printf(const char *format, ...) RPT_PRINTF(1, 2);
std::string Printf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string szText = FormatText(format, args);
  va_end(args);
  return szText;
}

}  // namespace

std::string RPT_Layout(RPT_Severity eSeverity, bool bAtLine, unsigned long ulLine,
                       const std::string &szText) {
  char acHead[kHeadBuffer];
  size_t uiHead = LayoutHead(eSeverity, bAtLine, ulLine, szText.size(), acHead);
  return std::string(acHead, uiHead) + szText + "\n";
}

int RPT_Report(RPT_Severity eSeverity, bool bAtLine, int iMessage, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int iWritten = Report(eSeverity, bAtLine, iMessage, format, args);
  va_end(args);
  return iWritten;
}

int RPT_ReportOneOf(int iMessage, int iLike, const char *format, ...) {
  RPT_ASSERT(iMessage >= 0 && iMessage < MSG_COUNT && RPT_SameShape(iMessage, iLike));
  (void)format;  // iLike's, which takes the same arguments as iMessage's own
  const RPT_MESSAGE &message = kMessages[iMessage];
  va_list args;
  va_start(args, format);
  int iWritten = Report(message.eSeverity, message.bAtLine, iMessage, message.szFormat, args);
  va_end(args);
  return iWritten;
}

std::string RPT_FormatSummary(const RPT_COUNTS &counts) {
  std::string szOut;
  if (counts.iBugs != 0 || counts.iErrors != 0 || counts.iWarnings != 0) szOut += "\n";
  if (counts.iBugs != 0) szOut += Printf("Bugs    : %d\n", counts.iBugs);
  szOut += Printf("Errors  : %d\n", counts.iErrors);
  if (counts.iWarnings != 0) szOut += Printf("Warnings: %d\n", counts.iWarnings);
  szOut += Printf("\nFile %s\n", (counts.iBugs != 0 || counts.iErrors != 0) ? "Failed" : "Passed");
  return szOut;
}

void RPT_Summary() {
  std::string szOut = RPT_FormatSummary(gCounts);
  RPT_Write(szOut.data(), szOut.size());
}

void RPT_Write(const char *pcText, size_t uiLength) {
  if (gpSink != nullptr) {
    gpSink->Write(pcText, uiLength);
  } else {
    std::fwrite(pcText, 1, uiLength, stdout);
  }
}

int RPT_Printf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string szText = FormatText(format, args);
  va_end(args);
  RPT_Write(szText.data(), szText.size());
  return static_cast<int>(szText.size());
}

void RPT_SetSink(RPT_SINK *pSink) { gpSink = pSink; }
RPT_SINK *RPT_GetSink() { return gpSink; }

void RPT_Deliver(const RPT_FINDING &finding) {
  if (gpSink == nullptr) {
    std::fwrite(finding.szLayout.data(), 1, finding.szLayout.size(), stdout);
  } else if (gpSink->bWantsText) {
    gpSink->Finding(finding);
  } else {
    gpSink->Dropped(finding.eSeverity, finding.szLayout.size());
  }
}

RPT_COUNTS RPT_GetCounts() { return gCounts; }

void RPT_AssertFailed(const char *szFile, int iLine) {
  RPT_Printf("%s:%d:assertion failed.\n", szFile, iLine);
  if (gpSink != nullptr) throw RPT_ASSERTION_FAILED{};
  std::fflush(stdout);
  std::abort();
}

const char *RPT_MessageCode(int iMessage) {
  return iMessage >= 0 && iMessage < MSG_COUNT ? kMessages[iMessage].szCode : "";
}

void RPT_ResetRun() {
  gCounts = RPT_COUNTS();
  gpLocation = nullptr;
}

void RPT_SetLocation(const RPT_LOCATION *pLocation) { gpLocation = pLocation; }
const RPT_LOCATION *RPT_GetLocation() { return gpLocation; }
