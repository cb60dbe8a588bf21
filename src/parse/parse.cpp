// parse.cpp — the line scanner of the 2.1 checker.
//
// One pass reads a file line by line, applies the line rules (80 columns, tabs, keywords in
// column 1), handles [Comment Char] and [End] itself, and routes every other keyword and data
// line to the section module that owns the current keyword. The same pass serves the .ibs file
// and, later in the run, package files, where only header and package-model keywords count.
#include "parse/parse.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <string_view>

#include "cmpnt/cmpnt.h"
#include "hdr/hdr.h"
#include "mdl/mdl.h"
#include "mdlsel/mdlsel.h"
#include "pkgmdl/pkgmdl.h"
#include "ver/ver.h"

namespace {

constexpr size_t kLineBufferSize = 1024;
// A version that allows lines longer than the 2.1 buffer holds reads into one that holds such a
// line, its line end and one character more, so that a line past the limit is seen to be.
constexpr size_t kLongLineBufferSize = 1024 + 3;
static_assert(kLongLineBufferSize >= 1024 + 3, "the longest line a version allows, and more");
constexpr size_t kMaxKeywordName = 77;

// Scanner state: reset at the start of every pass.
struct ScanState {
  char cCommentChar = '|';
  unsigned long ulLineNumber = 0;
  std::string szFileName;
  int iCurrentKeyword = NOT_KEY;
  bool bIbisVerSeen = false;
  bool bEndSeen = false;
  bool bKeywordSeen = false;  // a keyword line, [Comment Char] included, has been read
  // Inside a section whose rules are not checked yet: every keyword below the top of the tree
  // belongs to it and is read over with it.
  bool bReadingOver = false;
};
thread_local ScanState gState;

// Keywords read over so far in the run: each is reported once, at its first line.
thread_local std::bitset<KEYWORD_COUNT> gReadOverReported;

// The tab warning is given once per run, whichever file has the first tab.
thread_local bool gbTabReported = false;

// The run's first scanned file (the .ibs file) and whether a pass is under way: a finding made
// outside a pass belongs to the .ibs file.
struct RunFiles {
  std::string szFirstFile;
  bool bInPass = false;
};
thread_local RunFiles gRunFiles;

// ORDER KeywordGroup: indexed by group; GROUP_NONE, GROUP_END and GROUP_READ_OVER have no hooks.
constexpr PARSE_SECTION_HOOKS kModuleHooks[] = {
    {nullptr, nullptr, nullptr},
    {HDR_Parse, HDR_KeywordEnd, HDR_Init},
    {CMPNT_Parse, CMPNT_KeywordEnd, CMPNT_Init},
    {MDL_Parse, MDL_KeywordEnd, MDL_Init},
    {PKGMDL_Parse, PKGMDL_KeywordEnd, PKGMDL_Init},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {MDLSEL_Parse, MDLSEL_KeywordEnd, MDLSEL_Init},
};
static_assert(std::size(kModuleHooks) == GROUP_COUNT, "one hook set per keyword group");
thread_local auto gHooks = [] {
  std::array<PARSE_SECTION_HOOKS, GROUP_COUNT> hooks{};
  std::copy(std::begin(kModuleHooks), std::end(kModuleHooks), hooks.begin());
  return hooks;
}();

// The table's names ordered by length and then byte by byte, each with its entry, so a keyword
// line costs a binary search, most of whose steps compare two lengths, instead of a walk over
// the table. Equal names keep the order of their entries, so the first equal entry is still the
// one found. The sentinel is left out: it never matches.
struct IndexEntry {
  std::string_view szName;
  size_t uiEntry;
};

// The order of the index, compared in line: the names are short, a library call per step would
// cost more than the step.
constexpr int CompareNames(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  }
  return 0;
}

constexpr auto kKeywordIndex = [] {
  std::array<IndexEntry, std::size(kKeywords) - 1> index{};
  for (size_t i = 0; i < index.size(); ++i) index[i] = {kKeywords[i].szName, i};
  std::sort(index.begin(), index.end(), [](const IndexEntry &a, const IndexEntry &b) {
    int iOrder = CompareNames(a.szName, b.szName);
    return iOrder < 0 || (iOrder == 0 && a.uiEntry < b.uiEntry);
  });
  return index;
}();

void Reset() { gState = ScanState(); }

// Returns the line's length without its line feed, which the later steps of the line use
// instead of measuring it again. facts are the reader's, for the line as it was read.
// The characters a version after 3.1 allows: printable ASCII and the tab.
void CheckCharacters(const char *szLine, size_t uiLength) {
  for (size_t i = 0; i < uiLength; ++i) {
    const unsigned char c = static_cast<unsigned char>(szLine[i]);
    if ((c < 0x20 && c != '\t') || c > 0x7E) {
      RPT_ErrorAtLine(MSG_CHARACTER_NOT_ALLOWED, static_cast<unsigned>(c),
                      VER_Name(VER_Current()));
      return;
    }
  }
}

size_t CheckLine(char *szLine, const CMN_LINE_FACTS &facts) {
  RPT_ASSERT(szLine != nullptr);
  size_t uiLength = facts.uiLength;
  if (uiLength > 0 && szLine[uiLength - 1] == '\n') szLine[--uiLength] = '\0';
  const VER_RULES &rules = VER_Rules();
  if (uiLength > rules.uiMaxLine) {
    if (VER_Newer()) {
      RPT_ErrorAtLine(MSG_LINE_TOO_LONG_FOR_VERSION, static_cast<unsigned>(rules.uiMaxLine),
                      rules.szName);
    } else {
      RPT_ErrorAtLine(MSG_LINE_TOO_LONG);
    }
  }
  if (rules.bAsciiOnly) CheckCharacters(szLine, uiLength);
  if (!gbTabReported && facts.bTab) {
    RPT_WarningAtLine(MSG_TAB_CHARACTER);
    gbTabReported = true;
  }
  return uiLength;
}

int ClassifyLine(char *&pCursor) {
  RPT_ASSERT(pCursor != nullptr);
  const char *pStart = pCursor;
  CMN_SkipBlanks(pCursor);
  if (*pCursor == '[') {
    if (pCursor != pStart) RPT_ErrorAtLine(MSG_KEYWORD_NOT_IN_COLUMN_1);
    return LINE_KEYWORD;
  }
  if (*pCursor == '\0' || *pCursor == gState.cCommentChar) return LINE_NONE;
  return LINE_DATA;
}

// Text follows the keyword's "]" and blanks: a character followed by "_char".
void SetCommentChar(const char *pText) {
  static const char kRefused[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ[]._/=+-";
  CMN_SkipBlanks(pText);
  if (pText[0] == '\0' || std::strncmp(pText + 1, "_char", 5) != 0) {
    RPT_ErrorAtLine(MSG_COMMENT_CHAR_DEFINITION);
    return;
  }
  char cCandidate = pText[0];
  if (std::strchr(kRefused, cCandidate) != nullptr) {
    RPT_ErrorAtLine(MSG_INVALID_COMMENT_CHAR, cCandidate);
    return;
  }
  gState.cCommentChar = cCandidate;
  pText += 6;
  CMN_SkipBlanks(pText);
  if (*pText != '\0' && *pText != cCandidate) {
    RPT_ErrorAtLine(MSG_COMMENT_CHAR_EXTRA_ITEMS);
  }
}

// "[Comment Char]" or "[Comment_Char]" over 14 characters, in any case. Most keyword lines are
// told apart by their first letter.
bool IsCommentCharLine(const char *pCursor) {
  if (pCursor[1] != 'C' && pCursor[1] != 'c') return false;
  return CMN_StrNEqualNoCase(pCursor, "[COMMENT_CHAR]", 14) ||
         CMN_StrNEqualNoCase(pCursor, "[COMMENT CHAR]", 14);
}

bool IsIbisVerLine(const char *pCursor) {
  return CMN_StrNEqualNoCase(pCursor, "[IBIS Ver]", 10) ||
         CMN_StrNEqualNoCase(pCursor, "[IBIS_Ver]", 10);
}

// The line from pCursor on, uiLength characters, cut at the comment character, which the reader
// found at uiMarkAt of the line (the line's length when it has none). The comment character is
// never a blank, so the first one stands at the cursor or after it. Returns the length left.
size_t StripComment(char *szLine, const char *pCursor, size_t uiLength, size_t uiMarkAt) {
  RPT_ASSERT(szLine != nullptr && pCursor != nullptr);
  const size_t uiStart = static_cast<size_t>(pCursor - szLine);
  if (uiMarkAt >= uiStart + uiLength) return uiLength;
  RPT_ASSERT(uiMarkAt >= uiStart);
  szLine[uiMarkAt] = '\0';
  return uiMarkAt - uiStart;
}

// CMN_TrimRight on a text of known length.
void TrimRight(char *szText, size_t uiLength) {
  while (uiLength > 1 && CMN_IsSpace(szText[uiLength - 1])) --uiLength;
  szText[uiLength] = '\0';
}

void KeywordEnd(int iPrevious, int iNew) {
  KeywordGroup eGroup = PARSE_GroupOf(iPrevious);
  if (gHooks[eGroup].pfnKeywordEnd != nullptr) gHooks[eGroup].pfnKeywordEnd(iNew);
}

void KeywordStart(int eMode, int iId) {
  switch (iId) {
    case IBIS_VER:
      if (gState.bIbisVerSeen) RPT_ErrorAtLine(MSG_IBIS_VER_REPEATED);
      gState.bIbisVerSeen = true;
      gHooks[GROUP_HEADER].pfnInit();
      break;
    case COMPONENT:
    case MODEL:
      if (eMode == MODE_PKG) {
        RPT_ErrorAtLine(MSG_PKG_FILE_ILLEGAL_KEYWORD);
      } else {
        gHooks[PARSE_GroupOf(iId)].pfnInit();
      }
      break;
    case DEFINE_PACKAGE_MODEL:
      gHooks[GROUP_PKGMDL].pfnInit();
      break;
    default:
      // The records of later versions' sections; package files hold none of them.
      if (PARSE_HasFlag(iId, KF_OPENS) && gHooks[PARSE_GroupOf(iId)].pfnInit != nullptr) {
        if (eMode == MODE_PKG) {
          RPT_ErrorAtLine(MSG_PKG_FILE_ILLEGAL_KEYWORD);
        } else {
          gHooks[PARSE_GroupOf(iId)].pfnInit();
        }
      }
      break;
  }
}

// A keyword whose rules are not checked yet: reported at its first line in the run.
void NoteReadOver(int iId, const char *szText) {
  // The end of a pair is read over with its beginning, which was reported.
  if (PARSE_HasFlag(iId, KF_CLOSES)) return;
  if (gReadOverReported.test(static_cast<size_t>(iId))) return;
  gReadOverReported.set(static_cast<size_t>(iId));
  const char *pClose = std::strchr(szText, ']');
  RPT_ASSERT(pClose != nullptr);
  const std::string szName(szText + 1, static_cast<size_t>(pClose - (szText + 1)));
  RPT_WarningAtLine(MSG_KEYWORD_NOT_CHECKED, szName.c_str());
}

void End(char *szText) {
  RPT_ASSERT(szText != nullptr);
  CMN_SkipPastBracket(szText);
  if (*szText != '\0') RPT_ErrorAtLine(MSG_END_LINE_EXTRA_DATA);
  gState.bEndSeen = true;
}

void Dispatch(int eMode, int iKind, char *szText) {
  RPT_ASSERT(szText != nullptr);
  RPT_ASSERT(iKind == LINE_KEYWORD || iKind == LINE_DATA);
  if (iKind == LINE_KEYWORD) {
    int iPrevious = gState.iCurrentKeyword;
    int iId = NOT_KEY;
    if (!PARSE_LookupKeyword(szText, iPrevious, iId)) {
      gState.iCurrentKeyword = NOT_KEY;
      return;
    }
    if (gState.bReadingOver) {
      // A keyword below the top of the tree belongs to the section being read over.
      if (!PARSE_HasFlag(iId, KF_TOP)) return;
      gState.bReadingOver = false;
    }
    const bool bReadOver =
        PARSE_GroupOf(iId) == GROUP_READ_OVER || PARSE_HasFlag(iId, KF_READ_OVER);
    if (bReadOver) NoteReadOver(iId, szText);
    gState.iCurrentKeyword = iId;
    KeywordEnd(iPrevious, iId);
    KeywordStart(eMode, iId);
    if (PARSE_GroupOf(iId) == GROUP_READ_OVER) {
      gState.bReadingOver = PARSE_HasFlag(iId, KF_TOP);
      return;
    }
  } else if (gState.bReadingOver || PARSE_GroupOf(gState.iCurrentKeyword) == GROUP_READ_OVER ||
             PARSE_HasFlag(gState.iCurrentKeyword, KF_READ_OVER)) {
    return;
  }
  int iCurrent = gState.iCurrentKeyword;
  switch (PARSE_GroupOf(iCurrent)) {
    case GROUP_HEADER:
    case GROUP_PKGMDL:
      gHooks[PARSE_GroupOf(iCurrent)].pfnParse(iKind, iCurrent, szText);
      break;
    case GROUP_COMPONENT:
    case GROUP_MODEL:
    case GROUP_MDLSEL:
      if (eMode == MODE_IBS) gHooks[PARSE_GroupOf(iCurrent)].pfnParse(iKind, iCurrent, szText);
      break;
    case GROUP_END:
      End(szText);
      break;
    case GROUP_READ_OVER:
    case GROUP_COUNT:
      break;
    case GROUP_NONE:
      if (iCurrent == NOT_KEY) {
        RPT_ErrorAtLine(MSG_DATA_FOR_UNKNOWN_KEYWORD, szText);
      } else {
        RPT_BugAtLine(MSG_SCANNER_UNKNOWN_CURRENT_KEYWORD, __FILE_NAME__,
                      RPT_PLACE(MSG_SCANNER_UNKNOWN_CURRENT_KEYWORD));
      }
      break;
  }
}

}  // namespace

int PARSE_LookupKeyword(const char *szText, int iPrevious, int &iOutId) {
  RPT_ASSERT(szText != nullptr && szText[0] == '[');
  const char *pClose = std::strchr(szText + 1, ']');
  if (pClose == nullptr) {
    RPT_ErrorAtLine(MSG_MISSING_END_BRACKET);
    return 0;
  }
  size_t uiLength = static_cast<size_t>(pClose - (szText + 1));
  if (uiLength == 0 || uiLength > kMaxKeywordName) {
    RPT_ErrorAtLine(MSG_EMPTY_KEYWORD);
    return 0;
  }
  // Blanks become underscores, and as the table's names are upper case, comparing without regard
  // to case is comparing the name in upper case exactly.
  const char *pName = szText + 1;
  char szUpper[kMaxKeywordName + 1];
  for (size_t i = 0; i < uiLength; ++i) {
    char c = pName[i] == ' ' ? '_' : pName[i];
    szUpper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view szKey(szUpper, uiLength);
  // Keywords come in runs ([Row] after [Row], a table's keywords in turn), so the entry found last
  // is tried before the search.
  thread_local const IndexEntry *pLastFound = kKeywordIndex.data();
  const IndexEntry *const pEnd = kKeywordIndex.data() + kKeywordIndex.size();
  const IndexEntry *it = pLastFound;
  if (CompareNames(it->szName, szKey) != 0) {
    it = std::lower_bound(kKeywordIndex.data(), pEnd, szKey,
                          [](const IndexEntry &entry, std::string_view szText) {
                            return CompareNames(entry.szName, szText) < 0;
                          });
  }
  // The keywords of later versions exist only for a run that applies a later version's rules.
  if (it != pEnd && CompareNames(it->szName, szKey) == 0 &&
      (VER_Newer() || kKeywordFacts[kKeywords[it->uiEntry].eId].eSince == VER_2_1)) {
    pLastFound = it;
    iOutId = kKeywords[it->uiEntry].eId;
    if (iOutId == MANUFACTURER && iPrevious >= DEFINE_PACKAGE_MODEL && iPrevious <= DESCRIPTION) {
      iOutId = PKG_MANUFACTURER;
    }
    if (kKeywordFacts[iOutId].eSince > VER_Current()) {
      // Read as the later version reads it, once it has been reported.
      const std::string szName(pName, uiLength);
      VER_AllowKeyword(kKeywordFacts[iOutId].eSince, szName.c_str());
    }
    return 1;
  }
  // The finding shows the name as written, its blanks as underscores.
  char szName[kMaxKeywordName + 1];
  for (size_t i = 0; i < uiLength; ++i) szName[i] = pName[i] == ' ' ? '_' : pName[i];
  szName[uiLength] = '\0';
  RPT_ErrorAtLine(MSG_INVALID_KEYWORD, szName);
  iOutId = NOT_KEY;
  return 0;
}

int PARSE_File(const char *szName, int eMode) {
  Reset();
  CMN_FileHandle file;
  if (!CMN_OpenFile(szName, eMode, file, gState.szFileName)) return 0;
  RPT_Printf("\nChecking %s for IBIS %s Compatibility...\n\n", gState.szFileName.c_str(),
             VER_Name(VER_Current()));
  if (gRunFiles.szFirstFile.empty()) gRunFiles.szFirstFile = gState.szFileName;
  gRunFiles.bInPass = true;

  CMN_Rewind(file.get());
  char acLine[kLongLineBufferSize];
  const size_t uiBufferSize =
      VER_Rules().uiMaxLine + 2 > kLineBufferSize ? kLongLineBufferSize : kLineBufferSize;
  CMN_LINE_FACTS facts;
  while (CMN_ReadLine(acLine, uiBufferSize, file.get(), facts, gState.cCommentChar) != nullptr) {
    gState.ulLineNumber++;
    const size_t uiLength = CheckLine(acLine, facts);
    char *pCursor = acLine;
    int iKind = ClassifyLine(pCursor);
    if (iKind == LINE_KEYWORD && !gState.bKeywordSeen) {
      gState.bKeywordSeen = true;
      // The .ibs file's first keyword was found to be [IBIS Ver] before the pass; a package file's
      // is seen here first.
      if (VER_Newer() && !IsIbisVerLine(pCursor)) RPT_ErrorAtLine(MSG_IBIS_VER_NOT_FIRST);
    }
    if (gState.bEndSeen && iKind != LINE_NONE) {
      RPT_ErrorAtLine(MSG_LINE_AFTER_END);
    } else if (iKind == LINE_KEYWORD && IsCommentCharLine(pCursor)) {
      CMN_SkipPastBracket(pCursor);
      SetCommentChar(pCursor);
    } else if (iKind != LINE_NONE) {
      size_t uiLeft = uiLength - static_cast<size_t>(pCursor - acLine);
      uiLeft = StripComment(acLine, pCursor, uiLeft, facts.uiMarkAt);
      TrimRight(pCursor, uiLeft);
      Dispatch(eMode, iKind, pCursor);
    }
  }
  if (!gState.bEndSeen) {
    RPT_Error(MSG_END_NOT_FOUND);
    char acEnd[] = "[END]";
    Dispatch(eMode, LINE_KEYWORD, acEnd);
  }
  gRunFiles.bInPass = false;
  return 1;
}

const char *PARSE_ReportFile() {
  return (gRunFiles.bInPass ? gState.szFileName : gRunFiles.szFirstFile).c_str();
}

unsigned long PARSE_GetLineNumber() { return gState.ulLineNumber; }

void PARSE_GetFileName(char *szDest) {
  RPT_ASSERT(szDest != nullptr);
  CMN_StrNCopy(szDest, gState.szFileName.c_str(), CMN_PATH_MAX);
}

const std::string &PARSE_FileName() { return gState.szFileName; }

char PARSE_GetCommentChar() { return gState.cCommentChar; }

void PARSE_SetSectionHooks(KeywordGroup eGroup, const PARSE_SECTION_HOOKS *pHooks) {
  RPT_ASSERT(eGroup >= GROUP_HEADER && eGroup < GROUP_COUNT);
  gHooks[eGroup] = pHooks != nullptr ? *pHooks : kModuleHooks[eGroup];
}

bool PARSE_IsReadOver(int iId) {
  return PARSE_GroupOf(iId) == GROUP_READ_OVER || PARSE_HasFlag(iId, KF_READ_OVER);
}

void PARSE_ResetRun() {
  Reset();
  gbTabReported = false;
  gReadOverReported.reset();
  gRunFiles = RunFiles();
}
