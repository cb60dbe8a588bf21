// legacy.cpp — entry of the IBIS 1.x checker: the table self-check, opening the file under its
// own name rules, the line reader, the two-pass keyword loop and the summary.
//
// Pass 1 checks the header and the models and collects model names; at [End] the file is rewound
// and pass 2 checks only the components, so a pin may name a model defined anywhere.
#include "legacy/legacy.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "legacy/legacy_internal.h"
#include "report/report.h"

namespace {

// Drives a 1.x check from opening the file to the printed verdict, with all reading state in
// gReader. LEGACY_Main resets that state, checks the tables, opens the file, runs the keyword loop
// and prints the summary. LEGACY_NextLine hands out the same line until LEGACY_Consume is called,
// which lets a check look at the next keyword and leave it for its caller. While skipping is on,
// data lines are dropped until the next recognised keyword.
constexpr size_t kBlockSize = 1 << 16;
constexpr size_t kLineMax = 1022;  // longer lines are cut; their rest is read and discarded
constexpr size_t kColumnLimit = 80;
constexpr char kDefaultCommentChar = '|';
// Characters that would make ordinary data look like a comment.
constexpr const char *kRefusedCommentChars =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ[]._/=";

struct FileCloser {
  void operator()(std::FILE *pFile) const { std::fclose(pFile); }
};

// Reader state, one set per run; StartComponentPass resets what a new pass needs.
struct Reader {
  std::unique_ptr<std::FILE, FileCloser> pFile;
  std::string szFileName;
  std::vector<char> acBlock = std::vector<char>(kBlockSize);
  size_t uiBlockPos = 0;
  size_t uiBlockLen = 0;
  char acLine[kLineMax + 1] = {};
  size_t uiLineLength = 0;  // physical length, NUL bytes included
  long lLineNumber = 0;
  char cCommentChar = kDefaultCommentChar;
  int iPass = 1;
  bool bColumnCheck = true;
  bool bEof = false;
  int iLastKind = LEGACY_DATA_LINE;
  // Starts true so that the first LEGACY_NextLine reads a line instead of repeating one.
  bool bConsumed = true;
  bool bSkipping = false;
  long lKeywordLines = 0;
  bool bEndSeen = false;
  int iComponentsChecked = 0;
};

thread_local Reader gReader;

// The records the 1.x checks fill are large (a component holds room for all its pins), so they
// are made the first time a 1.x file is checked, not at the start of every run.
LEGACY_MODEL &Model() {
  thread_local LEGACY_MODEL model;
  return model;
}
LEGACY_COMPONENT &Component() {
  thread_local LEGACY_COMPONENT component;
  return component;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Takes both slash kinds as separators and returns 0 when there is none; "lib/a.ibs" gives 4.
size_t BaseNameStart(const std::string &szName) {
  size_t uiSeparator = szName.find_last_of("/\\");
  return uiSeparator == std::string::npos ? 0 : uiSeparator + 1;
}

// A directory opens for reading on some systems but holds no lines, so it counts as not opened.
std::FILE *TryOpen(const std::string &szPath) {
  std::FILE *pFile = std::fopen(szPath.c_str(), "rb");
  if (pFile == nullptr) return nullptr;
  struct stat info;
  if (fstat(fileno(pFile), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(pFile);
    return nullptr;
  }
  return pFile;
}

// Overwrites the block, so it may run only when all of it has been used. False covers the end of
// the file, a read error and no open file.
bool FillBlock() {
  Reader &r = gReader;
  r.uiBlockPos = 0;
  r.uiBlockLen = r.pFile ? std::fread(r.acBlock.data(), 1, r.acBlock.size(), r.pFile.get()) : 0;
  return r.uiBlockLen > 0;
}

// Cuts the next physical line out of the block buffer. A carriage return right before the line
// feed is not part of the line, so CR LF files read like LF files. False at the end of the file.
bool ReadPhysicalLine() {
  Reader &r = gReader;
  size_t uiStored = 0;
  size_t uiTotal = 0;
  bool bAny = false;
  bool bLineFeed = false;
  bool bLastWasCR = false;
  for (;;) {
    // A line may span blocks, so the loop refills and goes on until a line feed or the end of the
    // file.
    if (r.uiBlockPos == r.uiBlockLen && !FillBlock()) break;
    const char *pStart = r.acBlock.data() + r.uiBlockPos;
    const size_t uiAvailable = r.uiBlockLen - r.uiBlockPos;
    const char *pLineFeed = static_cast<const char *>(std::memchr(pStart, '\n', uiAvailable));
    const size_t uiChunk = pLineFeed ? static_cast<size_t>(pLineFeed - pStart) : uiAvailable;
    // Set even for a chunk of length 0, so an empty line counts as a line. It stays false only
    // when no bytes were left.
    bAny = true;
    // Becomes 0 once the line buffer is full, while uiTotal goes on counting the whole line.
    const size_t uiCopy = std::min(uiChunk, kLineMax - uiStored);
    std::memcpy(r.acLine + uiStored, pStart, uiCopy);
    uiStored += uiCopy;
    // An empty chunk must not change the flag: the carriage return can end one block and the line
    // feed start the next.
    if (uiChunk > 0) bLastWasCR = pStart[uiChunk - 1] == '\r';
    uiTotal += uiChunk;
    r.uiBlockPos += uiChunk;
    if (pLineFeed != nullptr) {
      ++r.uiBlockPos;
      bLineFeed = true;
      break;
    }
  }
  if (!bAny) return false;
  size_t uiLength = uiTotal;
  // For "AB", CR, LF the total is 3 and the length 2, and the terminator written below replaces
  // the copied carriage return. Without a line feed, a final carriage return stays in the line.
  if (bLineFeed && bLastWasCR) --uiLength;
  r.uiLineLength = std::min(uiLength, kLineMax);
  r.acLine[r.uiLineLength] = '\0';
  return true;
}

// Remembers the kind, so LEGACY_NextLine can give the same answer until the line is consumed.
bool Deliver(int iKind, int &iOutKind) {
  gReader.iLastKind = iKind;
  gReader.bConsumed = false;
  iOutKind = iKind;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reader services

const char *LEGACY_Line() { return gReader.acLine; }

// Gives the text after the first closing bracket, or an empty string when the line has none.
const char *LEGACY_AfterBracket() {
  const char *pBracket = std::strchr(gReader.acLine, ']');
  return pBracket == nullptr ? "" : pBracket + 1;
}

long LEGACY_LineNumber() { return gReader.lLineNumber; }
char LEGACY_CommentChar() { return gReader.cCommentChar; }
int LEGACY_Pass() { return gReader.iPass; }
long LEGACY_KeywordLineCount() { return gReader.lKeywordLines; }
const std::string &LEGACY_FileName() { return gReader.szFileName; }

std::string LEGACY_BaseName() {
  return gReader.szFileName.substr(BaseNameStart(gReader.szFileName));
}

void LEGACY_Consume() { gReader.bConsumed = true; }
// Lasts until the reader meets a recognised keyword other than [Comment Char].
void LEGACY_SetSkipping() { gReader.bSkipping = true; }

// Also clears the file name, so the name for a run must be set after this call.
void LEGACY_ResetRun() {
  gReader.pFile.reset();
  gReader = Reader{};
  LEGACY_ResetCounts();
  LEGACY_ResetHeader();
  LEGACY_ResetModelNames();
}

bool LEGACY_CheckTables() {
  for (int i = 0; i < LM_COUNT; ++i) {
    if (kLegacyMessages[i].iNumber != i) {
      LEGACY_Report(LEVEL_BUG, MSG_L101, kMessages[MSG_L101].szFormat);
      return false;
    }
  }
  for (int i = 0; i < LK_COUNT; ++i) {
    if (kLegacyKeywords[i].iId != i) {
      LEGACY_Message(LM_KEYWORD_TABLE_BAD);
      return false;
    }
  }
  for (int i = 0; i < LS_COUNT; ++i) {
    if (kLegacySubparams[i].iIndex != i) {
      LEGACY_Message(LM_SUBPARAM_TABLE_BAD);
      return false;
    }
  }
  return true;
}

bool LEGACY_OpenFile(std::string &szFileName) {
  const std::string szBase = szFileName.substr(BaseNameStart(szFileName));
  const size_t uiDot = szBase.rfind('.');
  if (uiDot != std::string::npos) {
    const std::string szExtension = szBase.substr(uiDot);
    if (szExtension != ".ibs" && szExtension != ".IBS") {
      LEGACY_Message(LM_NEEDS_IBS_EXTENSION);
      return false;
    }
  } else {
    szFileName += ".ibs";
  }
  std::FILE *pFile = TryOpen(szFileName);
  if (pFile == nullptr) {
    for (char &c : szFileName) c = ToLower(c);
    pFile = TryOpen(szFileName);
  }
  if (pFile == nullptr) {
    for (char &c : szFileName) c = ToUpper(c);
    pFile = TryOpen(szFileName);
  }
  if (pFile == nullptr) {
    LEGACY_Message(LM_CANNOT_OPEN, szFileName.c_str());
    return false;
  }
  gReader.pFile.reset(pFile);
  RPT_Printf("\nChecking %s for IBIS 1.1 Compatibility...\n\n", szFileName.c_str());
  return true;
}

bool LEGACY_NextLine(int &iKind) {
  Reader &r = gReader;
  if (r.bEof) return false;
  // Until the line is consumed, the call returns the same kind again and reads nothing.
  if (!r.bConsumed) {
    iKind = r.iLastKind;
    return true;
  }
  while (ReadPhysicalLine()) {
    ++r.lLineNumber;
    // Uses the physical length, so comment and skipped lines are measured too; 81 characters is
    // the first length reported.
    if (r.bColumnCheck && r.uiLineLength > kColumnLimit) LEGACY_Message(LM_OVER_80);
    const char *p = r.acLine;
    while (IsBlank(*p)) ++p;
    if (*p == '[') {
      ++r.lKeywordLines;
      const int iResult = LEGACY_ReadKeyword(r.acLine);
      // The new character is already in force. The keyword is not delivered and leaves skipping as
      // it was.
      if (iResult == LK_COMMENT_CHAR) continue;
      if (iResult < 0) {
        // The data lines under an unrecognised keyword have no check to go to, so they are
        // dropped.
        r.bSkipping = true;
        continue;
      }
      r.bSkipping = false;
      return Deliver(iResult, iKind);
    }
    if (*p == '\0' || *p == r.cCommentChar) continue;
    if (r.bSkipping) continue;
    return Deliver(LEGACY_DATA_LINE, iKind);
  }
  r.bEof = true;
  return false;
}

// Expects a line whose first non-blank character is an opening bracket. Returns the keyword id, or
// -1 when it is not recognised. It reports only in pass 1, because pass 2 reads the same lines
// again.
int LEGACY_ReadKeyword(const char *szLine) {
  const bool bReport = gReader.iPass == 1;
  const char *pOpen = szLine;
  while (IsBlank(*pOpen)) ++pOpen;
  // Indentation is reported, but the keyword is still accepted.
  if (pOpen != szLine && bReport) LEGACY_Message(LM_NOT_COLUMN_1);
  const char *pClose = std::strchr(pOpen + 1, ']');
  if (pClose == nullptr) {
    if (bReport) LEGACY_Message(LM_NO_END_BRACKET);
    return -1;
  }
  // Counts the characters between the brackets: in "[Pin]" the closing bracket is at 4 and the
  // opening one at 0, which gives 3.
  const size_t uiLength = static_cast<size_t>(pClose - pOpen - 1);
  if (uiLength >= 1 && uiLength <= LEGACY_KEYWORD_MAX) {
    const std::string szName(pOpen + 1, uiLength);
    for (const LegacyKeywordEntry &entry : kLegacyKeywords) {
      if (LEGACY_StrEqualNoCase(szName.c_str(), entry.szName) != 0) continue;
      if (entry.iId == LK_COMMENT_CHAR) {
        LEGACY_SetCommentChar(pClose + 1);
        return LK_COMMENT_CHAR;
      }
      return entry.iId;
    }
  }
  if (bReport) LEGACY_Message(LM_INVALID_KEYWORD);
  return -1;
}

void LEGACY_SetCommentChar(const char *szText) {
  const bool bReport = gReader.iPass == 1;
  std::string aszWords[2];
  const char *p = szText;
  for (std::string &szWord : aszWords) {
    while (IsBlank(*p)) ++p;
    const char *pStart = p;
    while (*p != '\0' && !IsBlank(*p)) ++p;
    szWord.assign(pStart, static_cast<size_t>(p - pStart));
  }
  // The first word must be one character followed by "_char": "#_char" has six characters and
  // makes '#' the comment character.
  if (aszWords[0].size() != 6 || aszWords[0].compare(1, std::string::npos, "_char") != 0) {
    if (bReport) LEGACY_Message(LM_INVALID_COMMENT_DEFINITION);
    return;
  }
  const char cNew = aszWords[0][0];
  // Refusing the opening bracket here keeps keyword lines from ever being taken for comments.
  if (std::strchr(kRefusedCommentChars, cNew) != nullptr) {
    if (bReport) LEGACY_Message(LM_INVALID_COMMENT_CHAR, aszWords[0].c_str());
    return;
  }
  gReader.cCommentChar = cNew;
  // A second word is accepted only as the start of a comment in the new character. Otherwise it is
  // reported, but the change stands.
  if (!aszWords[1].empty() && aszWords[1][0] != cNew && bReport) {
    LEGACY_Message(LM_TOO_MANY_ITEMS, "COMMENT CHAR");
  }
}

// ---------------------------------------------------------------------------------------------
// The keyword loop

void LEGACY_Run() {
  Reader &r = gReader;
  int iKind = LEGACY_DATA_LINE;
  while (LEGACY_NextLine(iKind)) {
    // Consuming the line does not erase it: its text stays in the buffer for the checks until the
    // next line is read.
    LEGACY_Consume();
    if (iKind == LEGACY_DATA_LINE) {
      LEGACY_Message(LM_EXPECTING_KEYWORD);
      continue;
    }
    if (r.iPass == 2) {
      if (iKind == LK_COMPONENT) {
        if (LEGACY_CheckComponent(Component())) ++r.iComponentsChecked;
      } else if (iKind == LK_END) {
        LEGACY_CheckAfterEnd();
      } else {
        // Pass 1 has already checked the other sections, so their data lines are passed over in
        // silence.
        LEGACY_SetSkipping();
      }
      continue;
    }
    switch (iKind) {
      case LK_IBIS_VER:
        // A refused version ends the run, so [End] is not reached and pass 2 does not start.
        if (!LEGACY_CheckIbisVer()) return;
        break;
      case LK_FILE_NAME: LEGACY_CheckFileName(); break;
      case LK_FILE_REV: LEGACY_CheckFileRev(); break;
      case LK_DATE: LEGACY_CheckDate(); break;
      case LK_DISCLAIMER: LEGACY_CheckDisclaimer(); break;
      case LK_SOURCE:
        if (!LEGACY_CheckSource()) LEGACY_SetSkipping();
        break;
      case LK_NOTES:
        if (!LEGACY_CheckNotes()) LEGACY_SetSkipping();
        break;
      case LK_COMPONENT: LEGACY_SkipComponent(); break;
      case LK_MANUFACTURER:
      case LK_PACKAGE:
      case LK_PIN:
        LEGACY_Message(LM_ORPHANED_KEYWORD, kLegacyKeywords[iKind].szName, "Component");
        LEGACY_SetSkipping();
        break;
      case LK_MODEL:
        // Only a model that passes LEGACY_CheckModel has its name recorded here for the pin checks
        // of pass 2.
        if (LEGACY_CheckModel(Model())) {
          LEGACY_AddModelName(Model().szName);
        } else {
          LEGACY_SetSkipping();
        }
        break;
      case LK_VOLTAGE_RANGE:
      case LK_PULLDOWN:
      case LK_PULLUP:
      case LK_GND_CLAMP:
      case LK_POWER_CLAMP:
      case LK_RAMP:
        LEGACY_Message(LM_ORPHANED_KEYWORD, kLegacyKeywords[iKind].szName, "Model");
        LEGACY_SetSkipping();
        break;
      case LK_END:
        r.bEndSeen = true;
        // Pass 2 starts only from [End]; a file without it never has its components checked.
        if (!LEGACY_StartComponentPass()) return;
        break;
      default:
        // The reader never delivers [Comment Char]; anything else here is a table the loop
        // does not know.
        LEGACY_Message(LM_UNHANDLED_KEYWORD,
                       iKind >= 0 && iKind < LK_COUNT ? kLegacyKeywords[iKind].szName : "");
        LEGACY_SetSkipping();
        break;
    }
  }
}

// Skipping needs no reset, because delivering [End] has just turned it off.
bool LEGACY_StartComponentPass() {
  Reader &r = gReader;
  if (!r.pFile || std::fseek(r.pFile.get(), 0, SEEK_SET) != 0) {
    LEGACY_Message(LM_CANNOT_REWIND);
    return false;
  }
  std::clearerr(r.pFile.get());
  // Discards what is left of the old block, so the next read really starts at the top of the file.
  r.uiBlockPos = r.uiBlockLen = 0;
  r.bEof = false;
  r.bConsumed = true;
  r.lLineNumber = 0;
  // The file's own [Comment Char] is met again from the top, so lines before it must be read with
  // the default.
  r.cCommentChar = kDefaultCommentChar;
  // Pass 1 has already measured these lines, and a second check would repeat its messages.
  r.bColumnCheck = false;
  r.iPass = 2;
  return true;
}

void LEGACY_CheckAfterEnd() {
  LEGACY_CheckItemCount(true, LEGACY_KeywordItems(), 0, 0, "End");
  // Lines after [End] were never read by pass 1, so their width is checked now.
  gReader.bColumnCheck = true;
  int iKind = LEGACY_DATA_LINE;
  // Reads to the end of the file, which also ends the main loop. Blank and comment lines are not
  // delivered, so they may follow [End].
  while (LEGACY_NextLine(iKind)) {
    LEGACY_Consume();
    LEGACY_Message(LM_LINE_AFTER_END);
  }
}

int LEGACY_Finish(bool bOpened) {
  Reader &r = gReader;
  if (bOpened) {
    const LegacyHeaderState &header = LEGACY_Header();
    bool bVersionRefused = false;
    if (header.szVersion.empty()) {
      LEGACY_Message(LM_MISSING_KEYWORD, "IBIS VER");
    } else if (header.szVersion == " ") {
      bVersionRefused = true;
    }
    if (!bVersionRefused) {
      if (header.szFileName.empty()) LEGACY_Message(LM_MISSING_KEYWORD, "FILE NAME");
      if (!header.bFileRevGiven) LEGACY_Message(LM_MISSING_KEYWORD, "FILE REV");
      if (!r.bEndSeen) {
        LEGACY_Message(LM_MISSING_KEYWORD, "END");
      } else if (r.iComponentsChecked == 0) {
        LEGACY_Message(LM_MISSING_KEYWORD, "COMPONENT");
      }
    }
  }
  const LegacyCounts &counts = LEGACY_Counts();
  if (counts.iBugs > 0 || counts.iErrors > 0 || counts.iWarnings > 0) RPT_Write("\n", 1);
  if (counts.iBugs > 0) RPT_Printf("Bugs    : %d\n", counts.iBugs);
  RPT_Printf("Errors  : %d\n", counts.iErrors);
  if (counts.iWarnings > 0) RPT_Printf("Warnings: %d\n", counts.iWarnings);
  const bool bFailed = counts.iBugs > 0 || counts.iErrors > 0;
  RPT_Printf("\nFile %s: %s\n", bFailed ? "Failed" : "Passed", r.szFileName.c_str());
  r.pFile.reset();
  return bFailed ? 1 : 0;
}

void LEGACY_Main(int argc, char *argv[]) {
  // Must come before the name is stored, since the reset clears it.
  LEGACY_ResetRun();
  gReader.szFileName = argc > 1 && argv[1] != nullptr ? argv[1] : "";
  bool bOpened = false;
  // The file is opened only if the tables are in order, because the checks look entries up by
  // position.
  if (LEGACY_CheckTables() && LEGACY_OpenFile(gReader.szFileName)) {
    bOpened = true;
    LEGACY_Run();
  }
  LEGACY_Finish(bOpened);
}
