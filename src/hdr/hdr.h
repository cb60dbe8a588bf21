// hdr.h — the file header section: [IBIS Ver], [File Name], [File Rev], [Date], [Source],
// [Notes], [Disclaimer] and [Copyright].
//
// [IBIS Ver] starts a header record; the other header keywords fill it; the first recognised
// keyword outside the group ends it and checks that the required keywords were given.
#pragma once

#include <memory>
#include <optional>
#include <string>

struct HDR {
  std::unique_ptr<HDR> pNext;
  std::string szVersion;   // at most 70 characters
  std::string szFileName;  // at most 12 characters up to IBIS 3.1, as read after
  std::string szFileRev;   // at most 70 characters
  std::string szDate;      // at most 40 characters
  // Multi-line texts, absent until their keyword is read; lines joined by a line feed.
  std::optional<std::string> szSource;
  std::optional<std::string> szNotes;
  std::optional<std::string> szDisclaimer;
  std::optional<std::string> szCopyright;
  std::string szFile;        // the file it was read from, as its "Checking" line names it
  unsigned long ulLine = 0;  // the line of its [IBIS Ver]
};

// Scanner hooks.
void HDR_Init();
void HDR_Parse(int iKind, int iId, char *szText);
void HDR_KeywordEnd(int iNewId);

void HDR_SetNext(HDR *pHdr, std::unique_ptr<HDR> pNext);
// Releases a non-empty list without recursing through its links.
void HDR_FreeList(std::unique_ptr<HDR> &pHead);
// Appends a line to a multi-line text (the first line starts it).
void HDR_AddText(std::optional<std::string> &szSlot, const char *szLine);

// Module state back to its program-start values.
void HDR_ResetRun();
