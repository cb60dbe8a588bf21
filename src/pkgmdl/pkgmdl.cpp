// pkgmdl.cpp — package model records, created at each [Define Package Model] and linked into the
// container.
#include "pkgmdl/pkgmdl.h"

#include "ibis/ibis.h"
#include "report/report.h"

void PKGMDL_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) return;
  IBIS_AddPackageModel(pIbis, std::make_unique<PKGMDL>());
}

void PKGMDL_Parse(int, int, char *szText) { RPT_ASSERT(szText != nullptr); }

void PKGMDL_KeywordEnd(int) {}

void PKGMDL_SetNext(PKGMDL *pPkgMdl, std::unique_ptr<PKGMDL> pNext) {
  RPT_ASSERT(pPkgMdl != nullptr);
  pPkgMdl->pNext = std::move(pNext);
}

void PKGMDL_Destroy(std::unique_ptr<PKGMDL> &pHead) {
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

void PKGMDL_CheckAll(PKGMDL *pHead) { RPT_ASSERT(pHead != nullptr); }
