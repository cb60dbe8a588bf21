// pkgmdl.h — the package model section: [Define Package Model] through [End Package Model].
//
// For now the section keeps only the package model records themselves; their content is read by
// a later stage.
#pragma once

#include <memory>

struct PKGMDL {
  std::unique_ptr<PKGMDL> pNext;
};

void PKGMDL_Init();
void PKGMDL_Parse(int iKind, int iId, char *szText);
void PKGMDL_KeywordEnd(int iNewId);

void PKGMDL_SetNext(PKGMDL *pPkgMdl, std::unique_ptr<PKGMDL> pNext);
// Releases a list (which may be empty) without recursing through its links.
void PKGMDL_Destroy(std::unique_ptr<PKGMDL> &pHead);

// The checks over all package models after the scan.
void PKGMDL_CheckAll(PKGMDL *pHead);
