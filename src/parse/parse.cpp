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
#include <cstdint>
#include <cstring>
#include <string_view>

#include "cmpnt/cmpnt.h"
#include "ebd/ebd.h"
#include "extckt/extckt.h"
#include "hdr/hdr.h"
#include "icmset/icmset.h"
#include "mdl/mdl.h"
#include "mdlsel/mdlsel.h"
#include "pkgmdl/pkgmdl.h"
#include "submdl/submdl.h"
#include "tstdata/tstdata.h"
#include "tstload/tstload.h"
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
  // The group of the section the last keyword at the top of the tree opened, and the group whose
  // module reads the current keyword's lines (GROUP_NONE while it is NOT_KEY).
  KeywordGroup eSection = GROUP_NONE;
  KeywordGroup eCurrentGroup = GROUP_NONE;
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
  int eMode = MODE_IBS;  // the mode of the pass under way, or of the last one
  // A file read beside the passes (a Touchstone or IBIS-ISS file): while it is read, findings
  // belong to it and carry its line numbers.
  bool bInSideRead = false;
  std::string szSideFile;
  unsigned long ulSideLine = 0;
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
    {ICMSET_Parse, ICMSET_KeywordEnd, ICMSET_Init},
    {SUBMDL_Parse, SUBMDL_KeywordEnd, SUBMDL_Init},
    {TSTDATA_Parse, TSTDATA_KeywordEnd, TSTDATA_Init},
    {TSTLOAD_Parse, TSTLOAD_KeywordEnd, TSTLOAD_Init},
    {EXTCKT_Parse, EXTCKT_KeywordEnd, EXTCKT_Init},
    {EBD_Parse, EBD_KeywordEnd, EBD_Init},
};
static_assert(std::size(kModuleHooks) == GROUP_COUNT, "one hook set per keyword group");
thread_local auto gHooks = [] {
  std::array<PARSE_SECTION_HOOKS, GROUP_COUNT> hooks{};
  std::copy(std::begin(kModuleHooks), std::end(kModuleHooks), hooks.begin());
  return hooks;
}();

// The table's names hashed into slots, each slot holding the place of one name's entry (the
// first of equal names, as the table's search order wants), so a keyword line costs a hash of its
// name and mostly one compare. Made from the table; the sentinel is left out: it never matches.
constexpr size_t kKeywordSlots = 512;  // a power of two, more than twice the names
static_assert(std::size(kKeywords) * 2 < kKeywordSlots, "slots enough for short probes");
constexpr int16_t kNoEntry = -1;

constexpr uint32_t HashName(std::string_view szName) {
  uint32_t uiHash = 2166136261u;
  for (char c : szName) uiHash = (uiHash ^ static_cast<unsigned char>(c)) * 16777619u;
  return uiHash;
}

constexpr auto kKeywordIndex = [] {
  std::array<int16_t, kKeywordSlots> slots{};
  slots.fill(kNoEntry);
  for (size_t i = 0; i + 1 < std::size(kKeywords); ++i) {
    const std::string_view szName = kKeywords[i].szName;
    size_t uiSlot = HashName(szName) & (kKeywordSlots - 1);
    while (slots[uiSlot] != kNoEntry && kKeywords[slots[uiSlot]].szName != szName) {
      uiSlot = (uiSlot + 1) & (kKeywordSlots - 1);
    }
    if (slots[uiSlot] == kNoEntry) slots[uiSlot] = static_cast<int16_t>(i);
  }
  return slots;
}();

// The entry of the table whose name is szKey (upper case, blanks as underscores), or nullptr.
const KeywordEntry *FindKeyword(std::string_view szKey) {
  for (size_t uiSlot = HashName(szKey) & (kKeywordSlots - 1);;
       uiSlot = (uiSlot + 1) & (kKeywordSlots - 1)) {
    if (kKeywordIndex[uiSlot] == kNoEntry) return nullptr;
    const KeywordEntry &entry = kKeywords[kKeywordIndex[uiSlot]];
    if (szKey == entry.szName) return &entry;
  }
}

void Reset() { gState = ScanState(); }

// Whether any of eight bytes is below 0x20 or above 0x7E (the usual bit tricks: a byte below n
// borrows into its top bit, one above n carries into it; both exact for the word as a whole).
bool AnyOutsidePrintable(uint64_t ulBytes) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kTops = 0x8080808080808080ull;
  const uint64_t ulBelow = (ulBytes - kOnes * 0x20) & ~ulBytes & kTops;
  const uint64_t ulAbove = ((ulBytes + kOnes * (127 - 0x7E)) | ulBytes) & kTops;
  return (ulBelow | ulAbove) != 0;
}

// The characters a version after 3.1 allows: printable ASCII and the tab. Lines are mostly
// printable throughout: they are passed eight bytes at a time up to the first word that may hold
// another character (a tab does), and from there a character at a time.
void CheckCharacters(const char *pcLine, size_t uiLength) {
  size_t uiFrom = 0;
  for (; uiFrom + 8 <= uiLength; uiFrom += 8) {
    uint64_t ulBytes;
    std::memcpy(&ulBytes, pcLine + uiFrom, sizeof ulBytes);
    if (AnyOutsidePrintable(ulBytes)) break;
  }
  for (size_t i = uiFrom; i < uiLength; ++i) {
    const unsigned char c = static_cast<unsigned char>(pcLine[i]);
    if ((c < 0x20 && c != '\t') || c > 0x7E) {
      RPT_ErrorAtLine(MSG_CHARACTER_NOT_ALLOWED, static_cast<unsigned>(c),
                      VER_Name(VER_Current()));
      return;
    }
  }
}

// Applies the rules of the whole line to the line of uiLength characters (its length as read,
// up to a NUL), by the rules of the run's version. bTab: the line holds a tab.
void CheckLine(const char *pcLine, size_t uiLength, bool bTab) {
  const VER_RULES &rules = VER_Rules();
  if (uiLength > rules.uiMaxLine) {
    if (VER_Newer()) {
      RPT_ErrorAtLine(MSG_LINE_TOO_LONG_FOR_VERSION, static_cast<unsigned>(rules.uiMaxLine),
                      rules.szName);
    } else {
      RPT_ErrorAtLine(MSG_LINE_TOO_LONG);
    }
  }
  if (rules.bAsciiOnly) CheckCharacters(pcLine, uiLength);
  if (!gbTabReported && bTab) {
    RPT_WarningAtLine(MSG_TAB_CHARACTER);
    gbTabReported = true;
  }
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

// The group whose module reads keyword iId: a submodel takes the keywords of a model's section
// that follow its [Submodel], as its own tables or as keywords out of place there.
KeywordGroup GroupFor(int iId) {
  const KeywordGroup eGroup = PARSE_GroupOf(iId);
  if (eGroup == GROUP_MODEL && !PARSE_HasFlag(iId, KF_TOP) && gState.eSection == GROUP_SUBMDL) {
    return GROUP_SUBMDL;
  }
  return eGroup;
}

void KeywordEnd(KeywordGroup ePrevious, int iNew) {
  if (gHooks[ePrevious].pfnKeywordEnd != nullptr) gHooks[ePrevious].pfnKeywordEnd(iNew);
}

void KeywordStart(int eMode, int iId) {
  // An interconnect model set file holds a file header and sets, nothing else: the other
  // sections have been reported and start no record.
  if (eMode == MODE_IMS && iId != IBIS_VER && iId != INTERCONNECT_MODEL_SET) return;
  // So does a board description file, and boards stand in no other file.
  if (eMode == MODE_EBD && iId != IBIS_VER && PARSE_GroupOf(iId) != GROUP_EBD) return;
  if (eMode != MODE_EBD && PARSE_GroupOf(iId) == GROUP_EBD) return;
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

// The name of a recognised keyword line as written between its brackets.
std::string KeywordName(const char *szText) {
  const char *pClose = std::strchr(szText, ']');
  RPT_ASSERT(pClose != nullptr);
  return std::string(szText + 1, static_cast<size_t>(pClose - (szText + 1)));
}

// A keyword whose rules are not checked yet: reported at its first line in the run.
void NoteReadOver(int iId, const char *szText) {
  // The end of a pair is read over with its beginning, which was reported.
  if (PARSE_HasFlag(iId, KF_CLOSES)) return;
  if (gReadOverReported.test(static_cast<size_t>(iId))) return;
  gReadOverReported.set(static_cast<size_t>(iId));
  RPT_WarningAtLine(MSG_KEYWORD_NOT_CHECKED, KeywordName(szText).c_str());
}

// The keywords of an interconnect model set file: its header, the sets and the end.
bool InImsTree(int iId) {
  const KeywordGroup eGroup = PARSE_GroupOf(iId);
  return eGroup == GROUP_HEADER || eGroup == GROUP_ICMSET || eGroup == GROUP_END;
}

// The keywords of a board description file: its header, the boards and the end.
bool InEbdTree(int iId) {
  const KeywordGroup eGroup = PARSE_GroupOf(iId);
  return eGroup == GROUP_HEADER || eGroup == GROUP_EBD || eGroup == GROUP_END;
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
    const KeywordGroup ePrevious = gState.eCurrentGroup;
    int iId = NOT_KEY;
    if (!PARSE_LookupKeyword(szText, iPrevious, iId)) {
      gState.iCurrentKeyword = NOT_KEY;
      gState.eCurrentGroup = GROUP_NONE;
      return;
    }
    if (gState.bReadingOver) {
      // A keyword below the top of the tree belongs to the section being read over.
      if (!PARSE_HasFlag(iId, KF_TOP)) return;
      gState.bReadingOver = false;
    }
    const bool bReadOver =
        PARSE_GroupOf(iId) == GROUP_READ_OVER || PARSE_HasFlag(iId, KF_READ_OVER);
    // A keyword that has no place in a board description file draws that finding alone.
    if (bReadOver && (eMode != MODE_EBD || InEbdTree(iId))) NoteReadOver(iId, szText);
    if (eMode == MODE_IMS && !InImsTree(iId)) {
      RPT_ErrorAtLine(MSG_IMS_FILE_ILLEGAL_KEYWORD, KeywordName(szText).c_str());
    }
    if (eMode == MODE_EBD && !InEbdTree(iId)) {
      RPT_ErrorAtLine(MSG_EBD_FILE_ILLEGAL_KEYWORD, KeywordName(szText).c_str());
    }
    const bool bBoardElsewhere = eMode != MODE_EBD && PARSE_GroupOf(iId) == GROUP_EBD;
    if (bBoardElsewhere && eMode != MODE_IMS) {
      RPT_ErrorAtLine(MSG_EBD_KEYWORD_IN_IBS, KeywordName(szText).c_str());
    }
    const KeywordGroup eGroup = GroupFor(iId);
    if (PARSE_HasFlag(iId, KF_TOP)) gState.eSection = eGroup;
    gState.iCurrentKeyword = iId;
    gState.eCurrentGroup = eGroup;
    KeywordEnd(ePrevious, iId);
    KeywordStart(eMode, iId);
    if (PARSE_GroupOf(iId) == GROUP_READ_OVER) {
      gState.bReadingOver = PARSE_HasFlag(iId, KF_TOP);
      return;
    }
    // A board outside an .ebd file is passed over whole, up to the next section.
    if (bBoardElsewhere) {
      gState.bReadingOver = PARSE_HasFlag(iId, KF_TOP);
      return;
    }
  } else if (gState.bReadingOver || PARSE_GroupOf(gState.iCurrentKeyword) == GROUP_READ_OVER ||
             PARSE_HasFlag(gState.iCurrentKeyword, KF_READ_OVER)) {
    return;
  }
  int iCurrent = gState.iCurrentKeyword;
  const KeywordGroup eCurrent = gState.eCurrentGroup;
  switch (eCurrent) {
    case GROUP_HEADER:
      gHooks[GROUP_HEADER].pfnParse(iKind, iCurrent, szText);
      break;
    case GROUP_PKGMDL:
      if (eMode == MODE_IBS || eMode == MODE_PKG) gHooks[eCurrent].pfnParse(iKind, iCurrent, szText);
      break;
    case GROUP_COMPONENT:
    case GROUP_MODEL:
    case GROUP_MDLSEL:
    case GROUP_SUBMDL:
      if (eMode == MODE_IBS) gHooks[eCurrent].pfnParse(iKind, iCurrent, szText);
      break;
    case GROUP_ICMSET:
      if (eMode == MODE_IBS || eMode == MODE_IMS) {
        gHooks[GROUP_ICMSET].pfnParse(iKind, iCurrent, szText);
      }
      break;
    case GROUP_TESTDATA:
    case GROUP_TESTLOAD:
    case GROUP_EXTCKT:
      if (eMode == MODE_IBS) gHooks[PARSE_GroupOf(iCurrent)].pfnParse(iKind, iCurrent, szText);
      break;
    case GROUP_EBD:
      if (eMode == MODE_EBD) gHooks[GROUP_EBD].pfnParse(iKind, iCurrent, szText);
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
  // The keywords of later versions exist only for a run that applies a later version's rules.
  const KeywordEntry *pEntry = FindKeyword(szKey);
  if (pEntry != nullptr && (VER_Newer() || kKeywordFacts[pEntry->eId].eSince == VER_2_1)) {
    iOutId = pEntry->eId;
    if (iOutId == MANUFACTURER && iPrevious >= DEFINE_PACKAGE_MODEL && iPrevious <= DESCRIPTION) {
      iOutId = PKG_MANUFACTURER;
    }
    // Inside an interconnect model set, its own [Manufacturer] and [Description].
    if ((iOutId == MANUFACTURER || iOutId == DESCRIPTION) &&
        PARSE_GroupOf(iPrevious) == GROUP_ICMSET && iPrevious != END_INTERCONNECT_MODEL_SET) {
      iOutId = iOutId == MANUFACTURER ? ICM_MANUFACTURER : ICM_DESCRIPTION;
    }
    // In a board description file, the board's own [Manufacturer] and [Number Of Pins].
    if (gRunFiles.eMode == MODE_EBD && gRunFiles.bInPass) {
      if (iOutId == MANUFACTURER) iOutId = BOARD_MANUFACTURER;
      if (iOutId == NUMBER_OF_PINS) iOutId = BOARD_NUMBER_OF_PINS;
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
  gRunFiles.eMode = eMode;

  CMN_Rewind(file.get());
  CMN_LINE_FACTS facts;
  // Lines are read in place in the reader's block, as a buffer of kLineBufferSize holds them (of
  // kLongLineBufferSize for a version whose lines may be longer).
  const size_t uiRoom =
      (VER_Rules().uiMaxLine + 2 > kLineBufferSize ? kLongLineBufferSize : kLineBufferSize) - 1;
  while (char *pcLine = CMN_NextLine(file.get(), uiRoom, facts, gState.cCommentChar)) {
    gState.ulLineNumber++;
    const size_t uiLength = facts.uiLength;
    CheckLine(pcLine, uiLength, facts.bTab);
    char *pCursor = pcLine;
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
      size_t uiLeft = uiLength - static_cast<size_t>(pCursor - pcLine);
      uiLeft = StripComment(pcLine, pCursor, uiLeft, facts.uiMarkAt);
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
  if (gRunFiles.bInSideRead) return gRunFiles.szSideFile.c_str();
  return (gRunFiles.bInPass ? gState.szFileName : gRunFiles.szFirstFile).c_str();
}

unsigned long PARSE_GetLineNumber() {
  return gRunFiles.bInSideRead ? gRunFiles.ulSideLine : gState.ulLineNumber;
}

int PARSE_Mode() { return gRunFiles.eMode; }

void PARSE_BeginSideRead(const std::string &szFile) {
  RPT_ASSERT(!gRunFiles.bInPass && !gRunFiles.bInSideRead);
  gRunFiles.bInSideRead = true;
  gRunFiles.szSideFile = szFile;
  gRunFiles.ulSideLine = 0;
}

void PARSE_SetSideLine(unsigned long ulLine) { gRunFiles.ulSideLine = ulLine; }

void PARSE_EndSideRead() {
  gRunFiles.bInSideRead = false;
  gRunFiles.szSideFile.clear();
}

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
