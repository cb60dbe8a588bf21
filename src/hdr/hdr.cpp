// hdr.cpp — reads and checks the file header keywords.
#include "hdr/hdr.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cmn/cmn.h"
#include "fileref/fileref.h"
#include "ibis/ibis.h"
#include "parse/parse.h"
#include "ver/ver.h"

namespace {

constexpr size_t kVersionLimit = 70;
// A [File Name] of a version without a limit of whole names: no line is longer.
constexpr size_t kUncutFileName = 1024;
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

// The extensions of the format's files, each with the version that brought its kind of file.
struct FileKind {
  const char *szExtension;
  VER_Id eSince;
};
constexpr FileKind kFileKinds[] = {
    {"ibs", VER_2_1}, {"pkg", VER_2_1}, {"ebd", VER_3_0}, {"ims", VER_7_0}};

bool SameExtension(std::string_view szGiven, const char *szKind, bool bAnyCase) {
  return bAnyCase ? CMN_StrEqualNoCase(std::string(szGiven).c_str(), szKind) : szGiven == szKind;
}

// Versions after 2.1 name the extensions a [File Name] may have.
void CheckExtension(const std::string &szName) {
  const std::string_view szGiven = FILEREF_Extension(szName);
  if (szGiven.empty()) return;  // no extension to judge
  const VER_RULES &rules = VER_Rules();
  // Where names are lower case, an upper-case extension has been reported already.
  const bool bAnyCase = rules.bFileNameLowerCase;
  std::vector<std::string> kinds;
  for (const FileKind &kind : kFileKinds) {
    if (SameExtension(szGiven, kind.szExtension, bAnyCase)) {
      VER_AllowItem(kind.eSince, (std::string(".") + kind.szExtension).c_str());
      return;
    }
    if (kind.eSince <= VER_Current()) kinds.push_back(std::string(".") + kind.szExtension);
  }
  // ".ibs, .pkg or .ebd"
  std::string szKinds;
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i > 0) szKinds += i + 1 == kinds.size() ? " or " : ", ";
    szKinds += kinds[i];
  }
  RPT_ErrorAtLine(MSG_FILE_NAME_EXTENSION, szName.c_str(), std::string(szGiven).c_str(),
                  rules.szName, szKinds.c_str());
}

void CheckFileName(const char *szValue) {
  if (gSeen.bFileName) {
    RPT_ErrorAtLine(MSG_FILE_NAME_REPEATED);
    return;
  }
  gSeen.bFileName = true;
  // A version with a limit for whole names keeps the value cut to it; later ones keep the
  // name whole, which its line bounds.
  const VER_RULES &rules = VER_Rules();
  const size_t uiLimit = rules.uiFileNameLimit != 0 ? rules.uiFileNameLimit : kUncutFileName;
  CMN_SetString(gpHdr->szFileName, szValue, uiLimit, "File_name");
  const std::string &szName = gpHdr->szFileName;
  if (szName.empty()) return;

  const char *szShown = szName.c_str();
  for (const FILEREF_NAME_FAULT &fault : FILEREF_NameFaults(szName)) {
    switch (fault.eFault) {
      case FF_UPPER_CASE:
        RPT_ErrorAtLine(MSG_FILE_NAME_UPPER_CASE, szShown, fault.cCharacter);
        break;
      case FF_CHARACTER:
        RPT_ErrorAtLine(MSG_FILE_NAME_DOS_CHARACTER, szShown, fault.cCharacter);
        break;
      case FF_EXTRA_PERIOD: RPT_ErrorAtLine(MSG_FILE_NAME_PERIODS, szShown); break;
      case FF_NO_PERIOD: RPT_ErrorAtLine(MSG_FILE_NAME_NO_PERIOD, szShown); break;
      case FF_NAME_TOO_LONG: break;  // cut to the limit when stored
      case FF_STEM_TOO_LONG:
        RPT_ErrorAtLine(MSG_FILE_NAME_STEM_TOO_LONG, szShown, static_cast<unsigned>(fault.uiLimit),
                        rules.szName);
        break;
      case FF_ENDS_WITH_PERIOD: RPT_ErrorAtLine(MSG_FILE_NAME_ENDS_WITH_PERIOD, szShown); break;
      case FF_NO_STEM: RPT_ErrorAtLine(MSG_FILE_NAME_NO_STEM, szShown); break;
    }
  }
  if (VER_Newer()) CheckExtension(szName);

  // An interconnect model set file is opened by its reference, which may lead through
  // directories; its [File Name] is the name alone.
  const std::string &szPath = PARSE_FileName();
  const std::string szOpened = szPath.substr(szPath.find_last_of('/') + 1);
  if (!CMN_StrEqualNoCase(szOpened.c_str(), szShown)) {
    RPT_ErrorAtLine(MSG_FILE_NAME_MISMATCH, szOpened.c_str(), szShown);
  }
  CMN_CheckReservedWord(szShown);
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

// Each step detaches the next record before the old head is deleted, so a long list uses no deep
// recursion. gpHdr is cleared first because it may point into the list.
void HDR_FreeList(std::unique_ptr<HDR> &pHead) {
  RPT_ASSERT(pHead != nullptr);
  gpHdr = nullptr;
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

// An empty first line still makes the text present, so "" followed by "a" gives a line feed and
// then "a".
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
