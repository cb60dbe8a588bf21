// mdl.cpp — model records, created at each [Model] and linked into the container.
#include "mdl/mdl.h"

#include "ibis/ibis.h"
#include "report/report.h"

void MDL_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) return;
  IBIS_AddModel(pIbis, std::make_unique<MDL>());
}

void MDL_Parse(int, int, char *szText) { RPT_ASSERT(szText != nullptr); }

void MDL_KeywordEnd(int) {}

void MDL_SetNext(MDL *pMdl, std::unique_ptr<MDL> pNext) {
  RPT_ASSERT(pMdl != nullptr);
  pMdl->pNext = std::move(pNext);
}

void MDL_FreeList(std::unique_ptr<MDL> &pHead) {
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}
