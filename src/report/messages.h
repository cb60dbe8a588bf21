// messages.h — the catalogue of every message both checkers report: code, name, severity,
// format, summary and advice, one entry each, made from messages.def.
//
// Call sites name their entry (RPT_ErrorAtLine(MSG_INVALID_KEYWORD, szName)); the reporter's
// macros hand the entry's format to the compiler's printf check and check the entry's severity
// and line form against the reporter entry used. The 1.x checker's numbered catalogue is the
// block MSG_L000 to MSG_L064, in number order. Codes never change meaning once published:
// tests/messages/codes.tsv holds every code published so far.
#pragma once

#include <cstddef>
#include <iterator>

enum RPT_Severity : int { SEV_BUG = 0, SEV_ERROR = 1, SEV_WARNING = 2 };

// The severity as the catalogue and its documentation name it: "bug", "error" or "warning".
constexpr const char *RPT_SeverityName(RPT_Severity eSeverity) {
  switch (eSeverity) {
    case SEV_BUG: return "bug";
    case SEV_WARNING: return "warning";
    case SEV_ERROR: break;
  }
  return "error";
}

struct RPT_MESSAGE {
  const char *szCode;  // area letter and three digits, e.g. "C305"
  const char *szName;  // short kebab-case name
  RPT_Severity eSeverity;
  bool bAtLine;          // printed with the current line number
  int iPlace;            // for a program-bug text that prints its place: its fixed number, else 0
  const char *szSince;   // the IBIS version that brought the rule: "1.1", "2.1", "3.2", ...
  const char *szFormat;  // the printf format of the text
  const char *szSummary;
  const char *szMend;  // how to mend the file
};

// The advice every program bug shares: the file is not at fault.
#define MSG_MEND_BUG                                                                        \
  "Nothing in the file to mend: the checker found itself inconsistent. Report it together " \
  "with the file."

// ORDER kMessages: the ids index the table; both come from messages.def, grouped by area.
enum RPT_MessageId : int {
  MSG_NONE = -1,  // a text that is no catalogue message
#define MSG(id, code, name, severity, line, place, since, format, summary, mend) MSG_##id,
#include "report/messages.def"
#undef MSG
  MSG_COUNT
};

#define MSG_SEVERITY_BUG SEV_BUG
#define MSG_SEVERITY_ERROR SEV_ERROR
#define MSG_SEVERITY_WARNING SEV_WARNING
#define MSG_LINE_LINE true
#define MSG_LINE_NONE false

inline constexpr RPT_MESSAGE kMessages[] = {
#define MSG(id, code, name, severity, line, place, since, format, summary, mend) \
  {code, name, MSG_SEVERITY_##severity, MSG_LINE_##line, place, since, format, summary, mend},
#include "report/messages.def"
#undef MSG
};
static_assert(std::size(kMessages) == MSG_COUNT, "one entry per message id");

// The sub-areas the codes are grouped in: the code's letter and hundreds digit.
struct RPT_MESSAGE_AREA {
  const char *szPrefix;  // e.g. "C3"
  const char *szTitle;
};
inline constexpr RPT_MESSAGE_AREA kMessageAreas[] = {
    {"F1", "File names and opening"},
    {"F2", "Version pre-scan"},
    {"F3", "File references"},
    {"S1", "Scanner: line rules and the comment character"},
    {"S2", "Scanner: keywords and the end of the file"},
    {"H1", "File header: version"},
    {"H2", "File header: file name"},
    {"H3", "File header: other keywords"},
    {"C1", "Components"},
    {"C2", "Component packages"},
    {"C3", "Pins"},
    {"C4", "Pin mappings"},
    {"C5", "Differential pins and repeater pins"},
    {"C6", "Table column headers"},
    {"C7", "Series pin mappings and switch groups"},
    {"C8", "Bus labels and die supply pads"},
    {"I1", "Interconnect model sets and .ims files"},
    {"I2", "Interconnect models"},
    {"I3", "Interconnect model terminal lines"},
    {"I4", "Interconnect model groups"},
    {"I5", "Touchstone and IBIS-ISS files"},
    {"I6", "Interconnect model terminals in the component"},
    {"M1", "Models"},
    {"M2", "VI tables"},
    {"M3", "Ramps"},
    {"M4", "Waveforms"},
    {"M5", "Curve arithmetic"},
    {"M6", "Model Spec"},
    {"M7", "Receiver thresholds"},
    {"M8", "C_comp corners"},
    {"M9", "Model selectors"},
    {"M0", "Series elements and power-aware tables"},
    {"U1", "Submodels: [Add Submodel] and [Submodel]"},
    {"U2", "Submodel Spec and pulse tables"},
    {"U3", "Driver schedules"},
    {"U4", "Initial delays"},
    {"A1", "Algorithmic models"},
    {"A5", "AMI parameter files: the file and its tree"},
    {"A6", "AMI parameter files: the leaves of a parameter"},
    {"A7", "AMI parameter files: reserved parameters"},
    {"A8", "AMI parameter files: combinations and the model"},
    {"T1", "Test data and golden waveforms"},
    {"T2", "Test loads"},
    {"E1", "External models and external circuits"},
    {"E2", "The files Corner lines name"},
    {"E3", "External circuits, node declarations and circuit calls"},
    {"Q1", "EMI parameters"},
    {"N1", "Numbers, triples and table rows"},
    {"N2", "Keyword values and reserved words"},
    {"P1", "Package models"},
    {"P2", "Package model matrices"},
    {"P3", "Matrix rows"},
    {"P4", "Package model files"},
    {"P5", "Package model sections"},
    {"B1", "Board descriptions and .ebd files"},
    {"B2", "Board pin lists"},
    {"B3", "Board paths"},
    {"B4", "Reference designator maps"},
    {"X1", "Model consistency checks"},
    {"X2", "Range checks"},
    {"L0", "IBIS 1.x checker: the numbered catalogue"},
    {"L1", "IBIS 1.x checker: other texts"},
};

namespace rpt_detail {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A code is an upper-case letter and three digits.
constexpr bool WellFormed(const char *szCode) {
  return szCode[0] >= 'A' && szCode[0] <= 'Z' && IsDigit(szCode[1]) && IsDigit(szCode[2]) &&
         IsDigit(szCode[3]) && szCode[4] == '\0';
}

// The code as a number, letter and digits, for the uniqueness check.
constexpr int CodeNumber(const char *szCode) {
  return (szCode[0] - 'A') * 1000 + (szCode[1] - '0') * 100 + (szCode[2] - '0') * 10 +
         (szCode[3] - '0');
}

constexpr bool CodesUnique() {
  bool abSeen[26 * 1000] = {};
  for (const RPT_MESSAGE &message : kMessages) {
    if (!WellFormed(message.szCode)) return false;
    bool &bSeen = abSeen[CodeNumber(message.szCode)];
    if (bSeen) return false;
    bSeen = true;
  }
  return true;
}

constexpr bool PlacesOnBugsOnly() {
  for (const RPT_MESSAGE &message : kMessages) {
    if (message.iPlace != 0 && message.eSeverity != SEV_BUG) return false;
  }
  return true;
}

// The next conversion of a printf format from p on, as its letter ('\0' when there is none);
// p moves past it. Flags, width and precision are passed over, "%%" is no conversion.
constexpr char NextConversion(const char *&p) {
  for (; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p != '\0' && !((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) ++p;
    char c = *p;
    if (c == 'l' || c == 'h') c = *++p;
    if (*p != '\0') ++p;
    // The same argument type, whatever the layout.
    if (c == 'i') return 'd';
    if (c == 'e' || c == 'f' || c == 'g' || c == 'E' || c == 'G') return 'g';
    return c;
  }
  return '\0';
}

}  // namespace rpt_detail

static_assert(rpt_detail::CodesUnique(), "codes well formed and unique");
static_assert(rpt_detail::PlacesOnBugsOnly(), "only program-bug texts print a place");

// True when the two messages' formats take arguments of the same types in the same order, so
// that either text can be formatted with the arguments checked against the other's format.
constexpr bool RPT_SameArguments(int iMessage, int iOther) {
  const char *p = kMessages[iMessage].szFormat;
  const char *q = kMessages[iOther].szFormat;
  for (;;) {
    char c = rpt_detail::NextConversion(p);
    if (c != rpt_detail::NextConversion(q)) return false;
    if (c == '\0') return true;
  }
}

// True when the two messages are reported alike: severity, line form and arguments.
constexpr bool RPT_SameShape(int iMessage, int iOther) {
  return kMessages[iMessage].eSeverity == kMessages[iOther].eSeverity &&
         kMessages[iMessage].bAtLine == kMessages[iOther].bAtLine &&
         RPT_SameArguments(iMessage, iOther);
}

// True when every message a table names (through the given member; MSG_NONE for none) has the
// shape of iLike: the check that makes the table usable with the RPT_...Of entries.
template <typename Entry, size_t N, typename Member>
constexpr bool RPT_AllShapedLike(const Entry (&table)[N], Member Entry::*pMessage, int iLike) {
  for (const Entry &entry : table) {
    const int iMessage = entry.*pMessage;
    if (iMessage != MSG_NONE && !RPT_SameShape(iMessage, iLike)) return false;
  }
  return true;
}
