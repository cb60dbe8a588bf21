// parse.h — the line scanner: one pass over an IBIS or package file, line rules, comments,
// keyword recognition and dispatch to the section modules.
#pragma once

#include <string>

#include "cmn/cmn.h"
#include "parse/keywords.h"

enum LineKind : int { LINE_NONE = 0, LINE_KEYWORD = 1, LINE_DATA = 2 };

// Runs one pass over the file in MODE_IBS, MODE_PKG or MODE_IMS. Returns 1 when the file was
// opened and scanned, 0 when it could not be opened (already reported).
int PARSE_File(const char *szName, int eMode);

// Lines read in the current pass, or in the last one once scanning is over.
unsigned long PARSE_GetLineNumber();

// Copies the scanned file's name (without directory) into a 261-character destination.
void PARSE_GetFileName(char *szDest);
const std::string &PARSE_FileName();

char PARSE_GetCommentChar();

// The name a finding made now belongs to: the file of the pass under way (or of the side read
// under way), or, between passes, the run's first file (the .ibs file); "" before any file was
// opened.
const char *PARSE_ReportFile();

// The mode of the pass under way, or of the last one.
int PARSE_Mode();

// A file read beside the passes, between them (a Touchstone or IBIS-ISS file an interconnect
// model names): from Begin to End, findings belong to szFile and the line number is the one set
// last, so that its findings read as those of a pass do.
void PARSE_BeginSideRead(const std::string &szFile);
void PARSE_SetSideLine(unsigned long ulLine);
void PARSE_EndSideRead();

// The lookup itself, exposed so the keyword rules can be tested line by line. Reports as the
// scanner does; returns 1 with the id, 0 when the line is no recognised keyword.
int PARSE_LookupKeyword(const char *szText, int iPrevious, int &iOutId);

// The hooks of one section group: line handler, keyword-end hook, and the keyword-start hook of
// the group's opening keyword. Normally the section modules' own; tests may install others.
struct PARSE_SECTION_HOOKS {
  void (*pfnParse)(int iKind, int iId, char *szText);
  void (*pfnKeywordEnd)(int iNewId);
  void (*pfnInit)();
};
// Replaces the hooks of a group (GROUP_HEADER and after); nullptr restores the modules'.
void PARSE_SetSectionHooks(KeywordGroup eGroup, const PARSE_SECTION_HOOKS *pHooks);

// True for a keyword whose rules are not checked yet: the scanner reports it and reads its
// data lines over; its group's module sees its keyword line only, to close what came before.
bool PARSE_IsReadOver(int iId);

// Scanner state, the tab-reported flag included, back to its program-start values.
void PARSE_ResetRun();
