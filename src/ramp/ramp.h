// ramp.h — a model's [Ramp]: the dV/dt_r and dV/dt_f fractions per corner and R_load.
#pragma once

#include <memory>
#include <optional>

#include "cmn/cmn.h"

// One corner of a dV/dt triple; dV and dt mean something only when the state is VAL_GIVEN.
struct DVDT_CORNER {
  double dV = 0.0;
  double dt = 0.0;
  int iState = VAL_ABSENT;
};

struct DVDT {
  DVDT_CORNER typ;
  DVDT_CORNER min;
  DVDT_CORNER max;
};

struct RAMP {
  std::optional<DVDT> pDvdtR;  // not given while empty
  std::optional<DVDT> pDvdtF;
  double dRLoad = 0.0;
  int iRLoadState = 0;  // 1 once a valid R_load was read
  unsigned long ulLine = 0;  // the line of its [Ramp] keyword
};

// Keyword line of [Ramp]: a ramp already in the slot is reported and replaced (released at
// once). The new ramp becomes the open one. Returns 1.
int RAMP_Init(const char *szText, std::unique_ptr<RAMP> &pSlot);
// One data line of the open ramp: dV/dt_r, dV/dt_f or R_load.
void RAMP_Parse(const char *szText, RAMP *pRamp, const char *szModelName);
// End of the ramp's block: both edges must be given. The open ramp stays open: a block that is
// closed again gets the same findings again. A ramp that is not the open one gets nothing.
void RAMP_KeywordEnd(RAMP *pRamp);

// Forgets the open ramp without its end checks: the model holding it has ended or is going.
void RAMP_Forget();

// Module state back to its program-start values.
void RAMP_ResetRun();
