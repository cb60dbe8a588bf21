// wvfrm.cpp — reading waveforms. Interim: not read yet.
#include "wvfrm/wvfrm.h"

int WVFRM_Init(const char *, WVFRM_LIST &list, const char *) {
  list.push_back(std::make_unique<WVFRM>());
  return 1;
}
void WVFRM_Parse(const char *, const char *) {}
void WVFRM_KeywordEnd(const char *) {}
void WVFRM_ResetRun() {}
