// report.h — the one place where the 2.1 checker prints and counts its findings.
//
// Every finding goes through one of six entries (three severities, each with and without the
// current line number); the layout depends on severity and text length. The summary prints the
// counts and the verdict. Internal consistency failures go through RPT_ASSERT.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// Everything a run prints that is not a finding (the program line, "Checking" lines, summaries
// of both checkers, the assertion text) goes through here, so that a run's whole output reaches
// the run's sink in order.
void RPT_Write(const char *pcText, size_t uiLength);
int RPT_Printf(const char *format, ...) RPT_PRINTF(1, 2);

// One finding as the sink receives it.
struct RPT_FINDING {
  RPT_Severity eSeverity = SEV_ERROR;
  bool bAtLine = false;
  unsigned long ulLine = 0;       // meaningful when bAtLine
  int iMessage = -1;              // the catalogue entry, -1 for none
  std::string_view szText;        // the message text alone
  std::string_view szLayout;      // the lines it prints as, line end included
  // The file being read when it was made ("" before any); null: the 2.1 scanner's, which the
  // sink asks for only when it keeps the finding.
  const char *szFile = nullptr;
};

// Where a thread's runs send what they print. Without one (the default), findings and text go
// to standard output.
class RPT_SINK {
 public:
  virtual ~RPT_SINK() = default;
  virtual void Write(const char *pcText, size_t uiLength) = 0;
  virtual void Finding(const RPT_FINDING &finding) = 0;
  // Called instead of Finding while bWantsText is false: the finding is counted, its text is
  // never made; uiLayoutLength is the length it would have printed with.
  virtual void Dropped(RPT_Severity eSeverity, size_t uiLayoutLength) = 0;
  bool bWantsText = true;
};
void RPT_SetSink(RPT_SINK *pSink);
RPT_SINK *RPT_GetSink();

// Hands a finding formatted elsewhere (the 1.x checker's) to the sink, or prints it.
void RPT_Deliver(const RPT_FINDING &finding);

// Thrown by a failed assertion while a sink is set, so that the run ends and the host goes on;
// the assertion text has been written by then.
struct RPT_ASSERTION_FAILED {};

// The catalogue code of a message id ("" for none).
const char *RPT_MessageCode(int iMessage);

// Counters back to zero, as at program start.
void RPT_ResetRun();

// Prints "<file>:<line>:assertion failed.", flushes standard output and aborts; with a sink set,
// writes the text to it and throws RPT_ASSERTION_FAILED instead.
[[noreturn]] void RPT_AssertFailed(const char *szFile, int iLine);

#define RPT_ASSERT(cond) ((cond) ? (void)0 : RPT_AssertFailed(__FILE_NAME__, __LINE__))
