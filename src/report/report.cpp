// report.cpp — formats, prints and counts the 2.1 checker's findings, and prints the summary.
//
// Output goes to standard output, which the entry makes fully buffered; it is flushed at every
// exit and before an abort.
#include "report/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "parse/parse.h"

namespace {

RPT_COUNTS gCounts;

// The message texts are bounded (one input line plus a fixed text), but the formatting grows
// rather than truncates should one ever be longer.
std::string FormatText(const char *format, va_list args) {
  char acBuffer[1412];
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

int Report(RPT_Severity eSeverity, bool bAtLine, const char *format, va_list args) {
  std::string szText = FormatText(format, args);
  switch (eSeverity) {
    case SEV_BUG: gCounts.iBugs++; break;
    case SEV_ERROR: gCounts.iErrors++; break;
    case SEV_WARNING: gCounts.iWarnings++; break;
  }
  std::string szOut =
      RPT_Layout(eSeverity, bAtLine, bAtLine ? PARSE_GetLineNumber() : 0, szText);
  std::fwrite(szOut.data(), 1, szOut.size(), stdout);
  return static_cast<int>(szOut.size());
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
  static const char *const kLabels[] = {"PROGRAM BUG", "ERROR", "WARNING"};
  // Texts whose length falls inside the window move to an indented second line; the lower bound
  // depends on how much the label in front takes.
  size_t uiLower = 0;
  switch (eSeverity) {
    case SEV_BUG: uiLower = 0; break;
    case SEV_ERROR: uiLower = bAtLine ? 60 : 72; break;
    case SEV_WARNING: uiLower = bAtLine ? 58 : 70; break;
  }
  size_t uiLength = szText.size();
  bool bTwoLines = eSeverity != SEV_BUG && uiLength >= uiLower && uiLength <= 75;
  std::string szHead = kLabels[eSeverity];
  if (bAtLine) szHead += Printf(" (line %*lu)", 4, ulLine);
  return szHead + (bTwoLines ? " -\n    " : " - ") + szText + "\n";
}

#define REPORT_ENTRY(name, severity, at_line)                  \
  int name(const char *format, ...) {                          \
    va_list args;                                              \
    va_start(args, format);                                    \
    int iWritten = Report(severity, at_line, format, args);    \
    va_end(args);                                              \
    return iWritten;                                           \
  }

REPORT_ENTRY(RPT_Bug, SEV_BUG, false)
REPORT_ENTRY(RPT_BugAtLine, SEV_BUG, true)
REPORT_ENTRY(RPT_Error, SEV_ERROR, false)
REPORT_ENTRY(RPT_ErrorAtLine, SEV_ERROR, true)
REPORT_ENTRY(RPT_Warning, SEV_WARNING, false)
REPORT_ENTRY(RPT_WarningAtLine, SEV_WARNING, true)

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
  std::fwrite(szOut.data(), 1, szOut.size(), stdout);
}

RPT_COUNTS RPT_GetCounts() { return gCounts; }

void RPT_AssertFailed(const char *szFile, int iLine) {
  std::printf("%s:%d:assertion failed.\n", szFile, iLine);
  std::fflush(stdout);
  std::abort();
}

void RPT_ResetRun() { gCounts = RPT_COUNTS(); }
