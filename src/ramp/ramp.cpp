// ramp.cpp — reading [Ramp]. Interim: not read yet.
#include "ramp/ramp.h"

int RAMP_Init(const char *, std::unique_ptr<RAMP> &pSlot) {
  pSlot = std::make_unique<RAMP>();
  return 1;
}
void RAMP_Parse(const char *, RAMP *, const char *) {}
void RAMP_KeywordEnd(RAMP *) {}
void RAMP_ResetRun() {}
