// mdl.h — the model section: [Model] with its sub-parameters and tables.
//
// For now the section keeps only the model records themselves; their content is read by a later
// stage.
#pragma once

#include <memory>

struct MDL {
  std::unique_ptr<MDL> pNext;
};

void MDL_Init();
void MDL_Parse(int iKind, int iId, char *szText);
void MDL_KeywordEnd(int iNewId);

void MDL_SetNext(MDL *pMdl, std::unique_ptr<MDL> pNext);
// Releases a list (which may be empty) without recursing through its links.
void MDL_FreeList(std::unique_ptr<MDL> &pHead);
