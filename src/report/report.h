// report.h — the one place where the 2.1 checker prints and counts its findings.
//
// Every finding goes through one of six entries (three severities, each with and without the
// current line number); the layout depends on severity and text length. The summary prints the
// counts and the verdict. Internal consistency failures go through RPT_ASSERT.
#pragma once

#include <string>

#define RPT_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))

int RPT_Bug(const char *format, ...) RPT_PRINTF(1, 2);
int RPT_BugAtLine(const char *format, ...) RPT_PRINTF(1, 2);
int RPT_Error(const char *format, ...) RPT_PRINTF(1, 2);
int RPT_ErrorAtLine(const char *format, ...) RPT_PRINTF(1, 2);
int RPT_Warning(const char *format, ...) RPT_PRINTF(1, 2);
int RPT_WarningAtLine(const char *format, ...) RPT_PRINTF(1, 2);

// Prints the counts and "Passed" or "Failed"; called once, at the end of a 2.1 run.
void RPT_Summary();

enum RPT_Severity : int { SEV_BUG = 0, SEV_ERROR = 1, SEV_WARNING = 2 };

// The text one finding prints as, line end included. Pure, so the layout windows can be tested.
std::string RPT_Layout(RPT_Severity eSeverity, bool bAtLine, unsigned long ulLine,
                       const std::string &szText);

struct RPT_COUNTS {
  int iBugs = 0;
  int iErrors = 0;
  int iWarnings = 0;
};
RPT_COUNTS RPT_GetCounts();

// The summary's text for the given counts (pure, for tests).
std::string RPT_FormatSummary(const RPT_COUNTS &counts);

// Counters back to zero, as at program start.
void RPT_ResetRun();

// Prints "<file>:<line>:assertion failed.", flushes standard output and aborts.
[[noreturn]] void RPT_AssertFailed(const char *szFile, int iLine);

#define RPT_ASSERT(cond) ((cond) ? (void)0 : RPT_AssertFailed(__FILE_NAME__, __LINE__))
