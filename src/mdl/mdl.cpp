// mdl.cpp — model records, created at each [Model] and linked into the container.
//
// Interim: only the model names are kept, so name look-ups work; the sub-parameters, tables,
// ramp and waveforms are read by the full section.
#include "mdl/mdl.h"

#include <cstring>

#include "cmn/cmn.h"
#include "ibis/ibis.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

MDL *gpMdl = nullptr;

}  // namespace

void MDL_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) return;
  gpMdl = IBIS_AddModel(pIbis, std::make_unique<MDL>());
}

void MDL_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (gpMdl == nullptr || iKind != LINE_KEYWORD || iId != MODEL) return;
  const char *pCursor = szText;
  if (!CMN_SkipPastBracket(pCursor)) return;
  FIELDS fields;
  CMN_SplitFields(pCursor, 1, fields);
  if (fields.iStored > 0) gpMdl->szName = std::string(fields.Item(0)).substr(0, 20);
}

void MDL_KeywordEnd(int iNewId) {
  if (iNewId < TEMPERATURE_RANGE || iNewId > FALLING_WAVEFORM) gpMdl = nullptr;
}

void MDL_SetNext(MDL *pMdl, std::unique_ptr<MDL> pNext) {
  RPT_ASSERT(pMdl != nullptr);
  pMdl->pNext = std::move(pNext);
}

void MDL_FreeList(std::unique_ptr<MDL> &pHead) {
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

int MDL_Find(const char *szName, const MDL *pFirst) {
  RPT_ASSERT(szName != nullptr && pFirst != nullptr);
  for (const MDL *p = pFirst; p != nullptr; p = p->pNext.get()) {
    if (p->szName == szName) return 1;
  }
  return 0;
}

void MDL_ResetRun() { gpMdl = nullptr; }
