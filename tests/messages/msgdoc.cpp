// msgdoc.cpp — writes the message catalogue's documentation (docs/messages.md) and its register
// of published codes from the message table, and checks both against the table.
//
//   msgdoc markdown               the documentation, on standard output
//   msgdoc codes                  code, name, severity and format of every message, tab-separated
//   msgdoc check-doc FILE         fails unless FILE is what `markdown` writes
//   msgdoc check-codes FILE       fails unless every line of FILE (a register written by `codes`)
//                                 is still in the table unchanged: codes may be added, never
//                                 changed or dropped
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "report/messages.h"

namespace {

const char *gszProgram = "msgdoc";  // as started, for the hints on how to regenerate

bool IsLegacy(const RPT_MESSAGE &message) { return message.szCode[0] == 'L'; }

// Line ends, tabs and backslashes as escapes, so that a format is one line of one field.
std::string Escaped(const char *szText) {
  std::string szOut;
  for (const char *p = szText; *p != '\0'; ++p) {
    switch (*p) {
      case '\n': szOut += "\\n"; break;
      case '\t': szOut += "\\t"; break;
      case '\\': szOut += "\\\\"; break;
      default: szOut += *p;
    }
  }
  return szOut;
}

std::string CodesLine(const RPT_MESSAGE &message) {
  return std::string(message.szCode) + '\t' + message.szName + '\t' +
         RPT_SeverityName(message.eSeverity) + '\t' + Escaped(message.szFormat);
}

std::string Codes() {
  std::string szOut = "# code\tname\tseverity\tformat\n";
  for (const RPT_MESSAGE &message : kMessages) szOut += CodesLine(message) + '\n';
  return szOut;
}

const char *kIntroduction =
    "# Messages\n"
    "\n"
    "Every finding VORTANIK reports is one of the messages below. Each has a stable code and a\n"
    "short name. The library gives every finding its code (`Finding::code`) and the whole\n"
    "list through `vortanik::catalogue()`. This file is generated from the message table in\n"
    "`src/report/messages.def` by the `msgdoc` program; a test fails when the two differ.\n"
    "\n"
    "## Codes\n"
    "\n"
    "A code is a letter for the area of the file the message is about and three digits, the\n"
    "first of which names a sub-area:\n"
    "\n"
    "| Letter | Area | Sub-areas |\n"
    "|---|---|---|\n"
    "| F | the file: its name, opening it, the version pre-scan, the files it names | F1xx names "
    "and opening, "
    "F2xx version, F3xx file references |\n"
    "| S | the scanner: line rules, keywords, the end of the file | S1xx lines and the comment "
    "character, S2xx keywords |\n"
    "| H | the file header | H1xx version, H2xx `[File Name]`, H3xx other keywords |\n"
    "| C | components | C1xx `[Component]`, C2xx `[Package]`, C3xx `[Pin]`, C4xx `[Pin "
    "Mapping]`, C5xx `[Diff Pin]` and `[Repeater Pin]`, C6xx column headers, C7xx `[Series Pin "
    "Mapping]` and `[Series Switch Groups]`, C8xx `[Bus Label]` and `[Die Supply Pads]` |\n"
    "| I | interconnect models (IBIS 7.0) | I1xx `[Interconnect Model Set]` and `.ims` files, "
    "I2xx `[Interconnect Model]` and its sub-parameters, I3xx terminal lines, I4xx "
    "`[Interconnect Model Group]`, I5xx Touchstone and IBIS-ISS files, I6xx terminals against "
    "the component |\n"
    "| M | models | M1xx `[Model]`, M2xx VI tables, M3xx `[Ramp]`, M4xx waveforms, M5xx curve "
    "arithmetic, M6xx `[Model Spec]`, M7xx `[Receiver Thresholds]`, M8xx `[C Comp Corner]`, "
    "M9xx `[Model Selector]`, M0xx series elements, `[On]` and `[Off]`, `[ISSO PU]`, `[ISSO PD]`, "
    "`[Composite Current]` |\n"
    "| U | submodels and driver schedules | U1xx `[Add Submodel]` and `[Submodel]`, U2xx "
    "`[Submodel Spec]` and the pulse tables, U3xx `[Driver Schedule]`, U4xx `[Initial Delay]` "
    "|\n"
    "| A | algorithmic models and their AMI parameter files (`.ami`) | A1xx `[Algorithmic "
    "Model]`, its executables and the files they name, A5xx the `.ami` file and its tree, A6xx "
    "the leaves of a parameter, A7xx reserved parameters, A8xx combinations and the model |\n"
    "| T | golden waveforms | T1xx `[Test Data]` and its waveforms, T2xx `[Test Load]` |\n"
    "| E | multi-lingual models: external models and circuits, the files they name, circuit "
    "calls | E1xx `[External Model]` and `[External Circuit]` sub-parameters, E2xx the files of "
    "Corner lines, E3xx `[External Circuit]`, `[Node Declarations]` and `[Circuit Call]` |\n"
    "| Q | EMI parameters | Q1xx `[Begin EMI Component]`, `[Pin EMI]`, `[Pin Domain EMI]` and "
    "`[Begin EMI Model]` |\n"
    "| N | numbers and values shared by all sections | N1xx numbers, triples and table rows, "
    "N2xx keyword values and reserved words |\n"
    "| P | package models | P1xx `[Define Package Model]`, P2xx matrices, P3xx `[Row]`, P4xx "
    "`.pkg` files, P5xx the sections of `[Pin Numbers]` |\n"
    "| B | board descriptions (`.ebd` files) | B1xx `[Begin Board Description]` and the board's "
    "keywords, B2xx `[Pin List]`, B3xx `[Path Description]`, B4xx `[Reference Designator Map]` "
    "|\n"
    "| X | cross-checks after the scan (warnings) | X1xx model consistency, X2xx ranges |\n"
    "| L | the IBIS 1.x checker | L0nn its numbered catalogue (message nn), L1xx other texts |\n"
    "\n"
    "The severity (error, warning or program bug) belongs to the message, not to the code.\n"
    "Errors and program bugs fail a file; warnings do not. A program bug is a fault of the\n"
    "checker, not of the file. Messages marked *at the line* print the number of the line being\n"
    "read; the others are made after a block or the whole file was read.\n"
    "\n"
    "Codes are stable: once published, a code keeps its name, severity and text, and is never\n"
    "reused. `tests/messages/codes.tsv` holds every published code; a test fails when one\n"
    "changes or disappears. A new message takes the next free number of its sub-area.\n"
    "\n"
    "Each message names the IBIS version whose rule it reports: 2.1 for the rules of 2.1 and\n"
    "before (checked in every file of version 2.0 and later), a later version for a rule that\n"
    "version brought (checked in files that declare it or a later one), 1.1 for the IBIS 1.x\n"
    "checker's.\n"
    "\n"
    "Some program-bug texts print the place of the fault as a module name and a number. The\n"
    "number is fixed for each such message (shown below as its place), so the same file gives\n"
    "the same output from one version to the next.\n";

const char *AreaTitle(char cLetter) {
  switch (cLetter) {
    case 'F': return "The file";
    case 'S': return "Scanner";
    case 'H': return "File header";
    case 'C': return "Components";
    case 'M': return "Models";
    case 'U': return "Submodels and driver schedules";
    case 'A': return "Algorithmic models and AMI parameter files";
    case 'T': return "Golden waveforms";
    case 'E': return "Multi-lingual models";
    case 'Q': return "EMI parameters";
    case 'N': return "Numbers and values";
    case 'P': return "Package models";
    case 'B': return "Board descriptions";
    case 'X': return "Cross-checks";
    case 'L': return "IBIS 1.x checker";
  }
  return "";
}

std::string Markdown() {
  std::ostringstream out;
  out << kIntroduction;
  char cLetter = '\0';
  for (const RPT_MESSAGE_AREA &area : kMessageAreas) {
    if (area.szPrefix[0] != cLetter) {
      cLetter = area.szPrefix[0];
      out << "\n## " << cLetter << " " << AreaTitle(cLetter) << "\n";
    }
    out << "\n### " << area.szPrefix << "xx " << area.szTitle << "\n";
    for (const RPT_MESSAGE &message : kMessages) {
      if (std::strncmp(message.szCode, area.szPrefix, 2) != 0) continue;
      out << "\n#### " << message.szCode << " " << message.szName << "\n\n";
      out << "- " << RPT_SeverityName(message.eSeverity)
          << (message.bAtLine ? ", at the line" : ", without line number")
          << (IsLegacy(message) ? "; IBIS 1.x checker" : "") << "\n";
      out << "- Text: `" << Escaped(message.szFormat) << "`\n";
      out << "- Version: IBIS " << message.szSince << "\n";
      if (message.iPlace != 0) out << "- Place: " << message.iPlace << "\n";
      out << "- When: " << message.szSummary << "\n";
      out << "- Mend: " << message.szMend << "\n";
    }
  }
  return out.str();
}

bool ReadFile(const char *szPath, std::string &szOut) {
  std::ifstream in(szPath, std::ios::binary);
  if (!in) return false;
  szOut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Every message's code falls in a documented sub-area.
bool AreasCoverCodes() {
  bool bOk = true;
  for (const RPT_MESSAGE &message : kMessages) {
    bool bFound = false;
    for (const RPT_MESSAGE_AREA &area : kMessageAreas) {
      if (std::strncmp(message.szCode, area.szPrefix, 2) == 0) bFound = true;
    }
    if (!bFound) {
      std::fprintf(stderr, "msgdoc: %s has no sub-area in kMessageAreas\n", message.szCode);
      bOk = false;
    }
  }
  return bOk;
}

int CheckDoc(const char *szPath) {
  std::string szFile;
  if (!ReadFile(szPath, szFile)) {
    std::fprintf(stderr, "msgdoc: cannot read %s\n", szPath);
    return 1;
  }
  if (!AreasCoverCodes()) return 1;
  if (szFile != Markdown()) {
    std::fprintf(stderr,
                 "msgdoc: %s differs from the message table.\n"
                 "Regenerate it with:\n"
                 "  %s markdown > %s\n",
                 szPath, gszProgram, szPath);
    return 1;
  }
  return 0;
}

int CheckCodes(const char *szPath) {
  std::string szFile;
  if (!ReadFile(szPath, szFile)) {
    std::fprintf(stderr, "msgdoc: cannot read %s\n", szPath);
    return 1;
  }
  std::map<std::string, std::string> current;
  for (const RPT_MESSAGE &message : kMessages) current[message.szCode] = CodesLine(message);
  int iFaults = 0;
  std::istringstream lines(szFile);
  std::string szLine;
  while (std::getline(lines, szLine)) {
    if (szLine.empty() || szLine[0] == '#') continue;
    const std::string szCode = szLine.substr(0, szLine.find('\t'));
    auto it = current.find(szCode);
    if (it == current.end()) {
      std::fprintf(stderr, "msgdoc: published code %s is gone from the table\n", szCode.c_str());
      ++iFaults;
    } else if (it->second != szLine) {
      std::fprintf(stderr, "msgdoc: published code %s changed:\n  was %s\n  now %s\n",
                   szCode.c_str(), szLine.c_str(), it->second.c_str());
      ++iFaults;
    }
  }
  std::map<std::string, bool> published;
  std::istringstream again(szFile);
  while (std::getline(again, szLine)) published[szLine.substr(0, szLine.find('\t'))] = true;
  for (const auto &[szCode, szCurrent] : current) {
    if (!published.count(szCode)) std::printf("msgdoc: %s is not published yet\n", szCode.c_str());
  }
  if (iFaults != 0) {
    std::fprintf(stderr,
                 "msgdoc: a published code keeps its name, severity and text; give a changed "
                 "message a new code instead. New codes are added to %s with\n"
                 "  %s codes > %s\n",
                 szPath, gszProgram, szPath);
    return 1;
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: msgdoc markdown | codes | check-doc FILE | check-codes FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char *argv[]) {
  if (argc > 0 && argv[0] != nullptr) gszProgram = argv[0];
  if (argc == 2 && std::strcmp(argv[1], "markdown") == 0) {
    if (!AreasCoverCodes()) return 1;
    std::fputs(Markdown().c_str(), stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "codes") == 0) {
    std::fputs(Codes().c_str(), stdout);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "check-doc") == 0) return CheckDoc(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "check-codes") == 0) return CheckCodes(argv[2]);
  return Usage();
}
