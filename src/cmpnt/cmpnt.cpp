// cmpnt.cpp — component records, created at each [Component] and linked into the container.
#include "cmpnt/cmpnt.h"

#include "ibis/ibis.h"
#include "report/report.h"

void CMPNT_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) return;
  IBIS_AddComponent(pIbis, std::make_unique<CMPNT>());
}

void CMPNT_Parse(int, int, char *szText) { RPT_ASSERT(szText != nullptr); }

void CMPNT_KeywordEnd(int) {}

void CMPNT_SetNext(CMPNT *pCmpnt, std::unique_ptr<CMPNT> pNext) {
  RPT_ASSERT(pCmpnt != nullptr);
  pCmpnt->pNext = std::move(pNext);
}

void CMPNT_FreeList(std::unique_ptr<CMPNT> &pHead) {
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

void CMPNT_CheckAll(CMPNT *pHead) { RPT_ASSERT(pHead != nullptr); }

void CMPNT_ResetRun() {}
