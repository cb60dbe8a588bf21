// crv.cpp — reading VI tables. Interim: tables are not read yet.
#include "crv/crv.h"

int CRV_Init(const char *, const char *, std::unique_ptr<CRV> &pSlot) {
  pSlot = std::make_unique<CRV>();
  return 1;
}
void CRV_Parse(const char *, CRV *, const char *) {}
void CRV_KeywordEnd(const char *, int, int, CRV *, const char *) {}
void CRV_ResetRun() {}
