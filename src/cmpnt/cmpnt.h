// cmpnt.h — the component section: [Component] and the keywords that belong to it.
//
// For now the section keeps only the component records themselves, so the final checks know
// whether a file has any component; the keywords' content is read by a later stage.
#pragma once

#include <memory>

struct CMPNT {
  std::unique_ptr<CMPNT> pNext;
};

void CMPNT_Init();
void CMPNT_Parse(int iKind, int iId, char *szText);
void CMPNT_KeywordEnd(int iNewId);

void CMPNT_SetNext(CMPNT *pCmpnt, std::unique_ptr<CMPNT> pNext);
// Releases a list (which may be empty) without recursing through its links.
void CMPNT_FreeList(std::unique_ptr<CMPNT> &pHead);

// The checks over all components after the scan.
void CMPNT_CheckAll(CMPNT *pHead);
