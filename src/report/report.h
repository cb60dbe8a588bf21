// report.h — the one place where the 2.1 checker prints and counts its findings.
//
// Every finding goes through one of six entries (three severities, each with and without the
// current line number), naming its message in the catalogue (messages.h); the layout depends on
// severity and text length. The summary prints the
// counts and the verdict. Internal consistency failures go through RPT_ASSERT.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "report/messages.h"

#define RPT_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))

// Prints and counts one finding: the text format makes of the arguments, under iMessage's id
// (MSG_NONE for a text that is no catalogue message). The entries below are the way in.
int RPT_Report(RPT_Severity eSeverity, bool bAtLine, int iMessage, const char *format, ...)
    RPT_PRINTF(4, 5);
// The same for a message chosen at run time (from a table) among messages shaped like iLike,
// whose format the arguments were checked against: the text is iMessage's own.
int RPT_ReportOneOf(int iMessage, int iLike, const char *format, ...) RPT_PRINTF(3, 4);

// The id, once the compiler has checked that the entry was reported as the catalogue says.
template <int iMessage, RPT_Severity eSeverity, bool bAtLine>
constexpr int RPT_Checked() {
  static_assert(iMessage >= 0 && iMessage < MSG_COUNT, "a catalogue message");
  static_assert(kMessages[iMessage].eSeverity == eSeverity,
                "the reporter entry does not have the message's severity");
  static_assert(kMessages[iMessage].bAtLine == bAtLine,
                "the reporter entry does not have the message's line form");
  return iMessage;
}

// Six entries, three severities each with and without the current line number:
// RPT_ErrorAtLine(MSG_INVALID_KEYWORD, szName). The compiler checks the arguments against the
// message's format, and its severity and line form against the entry.
#define RPT_REPORT_ENTRY(severity, at_line, id, ...)                                       \
  RPT_Report(severity, at_line, RPT_Checked<id, severity, at_line>(), kMessages[id].szFormat \
                 __VA_OPT__(, ) __VA_ARGS__)
#define RPT_Bug(id, ...) RPT_REPORT_ENTRY(SEV_BUG, false, id __VA_OPT__(, ) __VA_ARGS__)
#define RPT_BugAtLine(id, ...) RPT_REPORT_ENTRY(SEV_BUG, true, id __VA_OPT__(, ) __VA_ARGS__)
#define RPT_Error(id, ...) RPT_REPORT_ENTRY(SEV_ERROR, false, id __VA_OPT__(, ) __VA_ARGS__)
#define RPT_ErrorAtLine(id, ...) RPT_REPORT_ENTRY(SEV_ERROR, true, id __VA_OPT__(, ) __VA_ARGS__)
#define RPT_Warning(id, ...) RPT_REPORT_ENTRY(SEV_WARNING, false, id __VA_OPT__(, ) __VA_ARGS__)
#define RPT_WarningAtLine(id, ...) \
  RPT_REPORT_ENTRY(SEV_WARNING, true, id __VA_OPT__(, ) __VA_ARGS__)

// The entries for a message id known only at run time: RPT_ErrorAtLineOneOf(column.eMissing,
// MSG_PULLDOWN_REF_MISSING). The arguments are checked against the constant message `like`;
// the table the id comes from is checked to hold only messages of its shape
// (RPT_AllShapedLike), and the reporter checks it again.
#define RPT_REPORT_ONE_OF(severity, at_line, iMessage, like, ...)                     \
  RPT_ReportOneOf(iMessage, RPT_Checked<like, severity, at_line>(), kMessages[like].szFormat \
                      __VA_OPT__(, ) __VA_ARGS__)
#define RPT_BugAtLineOneOf(iMessage, like, ...) \
  RPT_REPORT_ONE_OF(SEV_BUG, true, iMessage, like __VA_OPT__(, ) __VA_ARGS__)
#define RPT_ErrorOneOf(iMessage, like, ...) \
  RPT_REPORT_ONE_OF(SEV_ERROR, false, iMessage, like __VA_OPT__(, ) __VA_ARGS__)
#define RPT_ErrorAtLineOneOf(iMessage, like, ...) \
  RPT_REPORT_ONE_OF(SEV_ERROR, true, iMessage, like __VA_OPT__(, ) __VA_ARGS__)
#define RPT_WarningOneOf(iMessage, like, ...) \
  RPT_REPORT_ONE_OF(SEV_WARNING, false, iMessage, like __VA_OPT__(, ) __VA_ARGS__)
#define RPT_WarningAtLineOneOf(iMessage, like, ...) \
  RPT_REPORT_ONE_OF(SEV_WARNING, true, iMessage, like __VA_OPT__(, ) __VA_ARGS__)

// The fixed number a program-bug text prints as its place, so that the text stays the same
// when the code moves.
#define RPT_PLACE(iMessage) (kMessages[iMessage].iPlace)

// Prints the counts and "Passed" or "Failed"; called once, at the end of a 2.1 run.
void RPT_Summary();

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

// Where a finding belongs when it is not the scanner's file and line: a file read by other means
// than the line scanner (an AMI parameter file) reports under its own name and line numbers.
struct RPT_LOCATION {
  const char *szFile = "";
  unsigned long ulLine = 0;  // for the entries with line number
};
// While a location is set, findings carry it instead of the scanner's file and line; nullptr
// gives them back to the scanner. The caller keeps the record alive while it is set.
void RPT_SetLocation(const RPT_LOCATION *pLocation);
const RPT_LOCATION *RPT_GetLocation();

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
  // A sink that keeps no finding, only the text, may offer the free room of its buffer here:
  // findings that fit are copied into it without a call.
  char *pcRoom = nullptr;
  char *pcRoomEnd = nullptr;
};
void RPT_SetSink(RPT_SINK *pSink);
RPT_SINK *RPT_GetSink();

// Hands a finding formatted elsewhere (the 1.x checker's) to the sink, or prints it.
void RPT_Deliver(const RPT_FINDING &finding);

// Thrown by a failed assertion while a sink is set, so that the run ends and the host goes on;
// the assertion text has been written by then.
struct RPT_ASSERTION_FAILED {};

// The catalogue code of a message id ("" for MSG_NONE or any other number outside the table).
const char *RPT_MessageCode(int iMessage);

// Counters back to zero and no location set, as at program start.
void RPT_ResetRun();

// Prints "<file>:<line>:assertion failed.", flushes standard output and aborts; with a sink set,
// writes the text to it and throws RPT_ASSERTION_FAILED instead.
[[noreturn]] void RPT_AssertFailed(const char *szFile, int iLine);

#define RPT_ASSERT(cond) ((cond) ? (void)0 : RPT_AssertFailed(__FILE_NAME__, __LINE__))
