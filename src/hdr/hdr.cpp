// hdr.cpp — reads and checks the file header keywords.
#include "hdr/hdr.h"

#include <cstring>

#include "cmn/cmn.h"
#include "ibis/ibis.h"
#include "parse/parse.h"
#include "ver/ver.h"

namespace {

constexpr size_t kVersionLimit = 70;
constexpr size_t kFileNameLimit = 12;
constexpr size_t kFileRevLimit = 70;
constexpr size_t kDateLimit = 40;

// Module state: the header being filled, the keyword that routes data lines (kept across
// headers), and one seen flag per header keyword (cleared by each new header).
thread_local HDR *gpHdr = nullptr;
thread_local int giLastKeyword = NOT_KEY;
struct Seen {
  bool bIbisVersion = false;
  bool bFileName = false;
  bool bFileRev = false;
  bool bDate = false;
  bool bSource = false;
  bool bNotes = false;
  bool bDisclaimer = false;
  bool bCopyright = false;
};
thread_local Seen gSeen;

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void CheckVersion(const char *szValue) {
  gSeen.bIbisVersion = true;
  CMN_SetString(gpHdr->szVersion, szValue, kVersionLimit, "IBIS_Version");
  const std::string &szVersion = gpHdr->szVersion;
  // A check of a later version takes any version of the format; the 2.1 check only its own.
  const bool bLegal = VER_Newer() ? VER_FromText(szVersion.c_str()) != VER_COUNT
                                  : szVersion == "2.0" || szVersion == "2.1";
  if (!szVersion.empty() && !bLegal) {
    RPT_ErrorAtLine(MSG_ILLEGAL_IBIS_VERSION, szVersion.c_str());
  }
}

void CheckFileName(const char *szValue) {
  static const char kDosPunctuation[] = "_^$~!#%&-{}()@'`";
  if (gSeen.bFileName) {
    RPT_ErrorAtLine(MSG_FILE_NAME_REPEATED);
    return;
  }
  gSeen.bFileName = true;
  CMN_SetString(gpHdr->szFileName, szValue, kFileNameLimit, "File_name");
  const std::string &szName = gpHdr->szFileName;
  if (szName.empty()) return;

  int iPeriods = 0;
  for (char c : szName) {
    if (IsUpper(c)) {
      RPT_ErrorAtLine(MSG_FILE_NAME_UPPER_CASE, szName.c_str(), c);
    }
    if (!IsLetterOrDigit(c) && c != '.' && std::strchr(kDosPunctuation, c) == nullptr) {
      RPT_ErrorAtLine(MSG_FILE_NAME_DOS_CHARACTER,
                      szName.c_str(), c);
    }
    if (c == '.' && ++iPeriods > 1) {
      RPT_ErrorAtLine(MSG_FILE_NAME_PERIODS, szName.c_str());
    }
  }
  if (iPeriods == 0) RPT_ErrorAtLine(MSG_FILE_NAME_NO_PERIOD, szName.c_str());

  const std::string &szOpened = PARSE_FileName();
  if (!CMN_StrEqualNoCase(szOpened.c_str(), szName.c_str())) {
    RPT_ErrorAtLine(MSG_FILE_NAME_MISMATCH, szOpened.c_str(),
                    szName.c_str());
  }
  CMN_CheckReservedWord(szName.c_str());
}

// A one-line value keyword: a duplicate is reported and the first value kept.
void SetValueKeyword(bool &bSeen, std::string &szDest, const char *szValue, size_t uiLimit,
                     const char *szName) {
  if (bSeen) {
    RPT_ErrorAtLine(MSG_HEADER_KEYWORD_REPEATED, szName);
    return;
  }
  bSeen = true;
  CMN_SetString(szDest, szValue, uiLimit, szName);
  CMN_CheckReservedWord(szDest.c_str());
}

// A text keyword: a duplicate is reported (its data lines still join the first text).
void AddTextKeyword(bool &bSeen, std::optional<std::string> &szText, const char *szValue,
                    int iDuplicate) {
  if (bSeen && iDuplicate != MSG_NONE) {
    RPT_ErrorAtLineOneOf(iDuplicate, MSG_SOURCE_REPEATED);
    return;
  }
  bSeen = true;
  HDR_AddText(szText, szValue);
}

void ParseKeyword(int iId, char *szText) {
  giLastKeyword = iId;
  CMN_SkipPastBracket(szText);
  switch (iId) {
    case IBIS_VER:
      CheckVersion(szText);
      break;
    case FILE_NAME:
      CheckFileName(szText);
      break;
    case FILE_REV:
      SetValueKeyword(gSeen.bFileRev, gpHdr->szFileRev, szText, kFileRevLimit, "File_Rev");
      break;
    case DATE:
      SetValueKeyword(gSeen.bDate, gpHdr->szDate, szText, kDateLimit, "Date");
      break;
    case SOURCE:
      AddTextKeyword(gSeen.bSource, gpHdr->szSource, szText, MSG_SOURCE_REPEATED);
      break;
    case NOTES:
      AddTextKeyword(gSeen.bNotes, gpHdr->szNotes, szText, MSG_NOTES_REPEATED);
      break;
    case DISCLAIMER:
      AddTextKeyword(gSeen.bDisclaimer, gpHdr->szDisclaimer, szText, MSG_NONE);
      break;
    case COPYRIGHT:
      AddTextKeyword(gSeen.bCopyright, gpHdr->szCopyright, szText, MSG_COPYRIGHT_REPEATED);
      break;
    default:
      RPT_BugAtLine(MSG_HDR_BAD_KEYWORD);
      break;
  }
}

void ParseData(const char *szText) {
  switch (giLastKeyword) {
    case SOURCE: HDR_AddText(gpHdr->szSource, szText); break;
    case NOTES: HDR_AddText(gpHdr->szNotes, szText); break;
    case DISCLAIMER: HDR_AddText(gpHdr->szDisclaimer, szText); break;
    case COPYRIGHT: HDR_AddText(gpHdr->szCopyright, szText); break;
    default: RPT_ErrorAtLine(MSG_ORPHAN_DATA_LINE); break;
  }
}

}  // namespace

void HDR_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) {
    RPT_Bug(MSG_HDR_NO_CONTAINER);
    return;
  }
  // A header still current is not ended: it stays without its required-keyword check.
  gpHdr = IBIS_AddHeader(pIbis, std::make_unique<HDR>());
  gpHdr->szFile = PARSE_FileName();
  gpHdr->ulLine = PARSE_GetLineNumber();
  gSeen = Seen();
}

void HDR_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (gpHdr == nullptr) {
    if (iKind == LINE_KEYWORD) {
      RPT_ErrorAtLine(MSG_ORPHAN_HEADER_KEYWORD);
    } else {
      RPT_ErrorAtLine(MSG_ORPHAN_DATA_LINE);
    }
    return;
  }
  if (iKind == LINE_KEYWORD) {
    ParseKeyword(iId, szText);
  } else if (iKind == LINE_DATA) {
    ParseData(szText);
  } else {
    RPT_BugAtLine(MSG_HDR_BAD_LINE_TYPE);
  }
}

void HDR_KeywordEnd(int iNewId) {
  if (iNewId == IBIS_VER) {
    if (gpHdr != nullptr) RPT_ErrorAtLine(MSG_SECOND_FILE_HEADER);
    return;
  }
  if (PARSE_ContinuesGroup(iNewId, GROUP_HEADER)) return;
  if (gpHdr == nullptr) return;
  CMN_RequireKeyword("IBIS_Version", gSeen.bIbisVersion);
  CMN_RequireKeyword("File_name", gSeen.bFileName);
  CMN_RequireKeyword("File_Rev", gSeen.bFileRev);
  gpHdr = nullptr;
}

void HDR_SetNext(HDR *pHdr, std::unique_ptr<HDR> pNext) {
  RPT_ASSERT(pHdr != nullptr);
  pHdr->pNext = std::move(pNext);
}

void HDR_FreeList(std::unique_ptr<HDR> &pHead) {
  RPT_ASSERT(pHead != nullptr);
  gpHdr = nullptr;
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

void HDR_AddText(std::optional<std::string> &szSlot, const char *szLine) {
  RPT_ASSERT(szLine != nullptr);
  if (szSlot.has_value()) {
    szSlot->push_back('\n');
    szSlot->append(szLine);
  } else {
    szSlot = szLine;
  }
}

void HDR_ResetRun() {
  gpHdr = nullptr;
  giLastKeyword = NOT_KEY;
  gSeen = Seen();
}
