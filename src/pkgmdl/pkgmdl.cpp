// pkgmdl.cpp — package model records, created at each [Define Package Model] and linked into the
// container. Interim: the contents are not read yet, so look-ups find nothing by name.
#include "pkgmdl/pkgmdl.h"

#include "ibis/ibis.h"
#include "mtx/mtx.h"
#include "report/report.h"

PKGMDL::PKGMDL() = default;
PKGMDL::~PKGMDL() = default;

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

int PKGMDL_Find(PKGMDL *pFirst, const char *szName, PKGMDL **ppOut) {
  RPT_ASSERT(szName != nullptr);
  for (PKGMDL *p = pFirst; p != nullptr; p = p->pNext.get()) {
    if (p->szName == szName) {
      if (ppOut != nullptr) *ppOut = p;
      return 1;
    }
  }
  return 0;
}

int PKGMDL_GetPinIndex(const char *szPin, unsigned &uiOutIndex) {
  RPT_ASSERT(szPin != nullptr);
  uiOutIndex = 0;
  return 0;
}

int PKGMDL_NextPinNumber(PKGMDL *, const char *szName, int, const char *&) {
  RPT_ASSERT(szName != nullptr);
  return 0;
}

int PKGMDL_SearchPkgFiles(const char *szName) {
  RPT_ASSERT(szName != nullptr);
  return 0;
}

void PKGMDL_ResetRun() {}
