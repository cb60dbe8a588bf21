// xchk.h — the electrical cross-checks after the scan: model consistency (VI tables against
// waveforms and Vmeas, clamp currents, open-drain currents) and range checks of single values.
// Every finding is a warning.
#pragma once

#include <optional>

#include "cmpnt/cmpnt.h"
#include "mdl/mdl.h"

// Each walks its list from the head given (newest first) and returns the number of records with
// at least one finding.
int XCHK_CheckModels(MDL *pFirst);
int LIMCHK_CheckModels(MDL *pFirst);
int LIMCHK_CheckComponents(CMPNT *pFirst);

// ---------------------------------------------------------------------------------------------
// Consistency of one model (xchk.cpp). Each returns 1 when its checks passed, else 0. The
// model's tables are left exactly as they were; combined curves live only within one check.

// Corner checks when the model has waveforms or Vmeas, Rref and Vref; then clamps and
// open-drain currents.
int XCHK_CheckModel(const MDL &mdl);
// Combines the tables into the low and high sides on the pin voltage and checks every
// waveform's end voltages and Vmeas against them. A corner where both [Pulldown] and [Pullup]
// have fewer than two usable rows is not checked.
int XCHK_CheckCorner(const MDL &mdl, int iCorner);
// Where the curve meets the load line of R from the pin to V0. 0 when there is no solution.
int XCHK_OperatingPoint(const CRV *pCurve, double dV0, double dR, int iCorner, double &dV,
                        double &dI);
// Crossing of y = a x + b and y = c x + d; 0 for parallel lines.
int XCHK_IntersectLines(double dA, double dB, double dC, double dD, double &dX, double &dY);
int XCHK_CheckEndpoints(const MDL &mdl, int iCorner, const WVFRM &wvfrm, const CRV *pLow,
                        const CRV *pHigh, bool bRising);
int XCHK_CheckVmeas(const MDL &mdl, int iCorner, const CRV *pLow, const CRV *pHigh);
int XCHK_CheckClampCurrents(const MDL &mdl);
// Every corner of the table at the test voltage, its ends extended; a missing table passes.
int XCHK_CheckExtremeCurrent(const CRV *pTable, double dTestVoltage, double dLimit,
                             const char *szModelName, const char *szLabel);
int XCHK_CheckOpenDrain(const MDL &mdl);
// 1 when the table holds a usable current other than 0.
int XCHK_HasCurrent(const CRV *pTable);

// ---------------------------------------------------------------------------------------------
// Range checks (limchk.cpp). Each returns 1 when nothing was reported, else 0.

int LIMCHK_CheckModel(const MDL &mdl);
int LIMCHK_CheckComponent(const CMPNT &cmpnt);
// Every given corner of the triple against [low, high], both ends included. The message, shaped
// like MSG_C_COMP_RANGE, takes the name, the corner name and the value, low and high, each times
// the display scale.
int LIMCHK_CheckRange(const std::optional<RNG> &triple, double dLow, double dHigh, int iMessage,
                      const char *szName, double dScale);
// The dt of every given corner against the limit.
int LIMCHK_CheckRampTime(const std::optional<DVDT> &dvdt, double dLimit, const char *szEdge,
                         const char *szModelName);
int LIMCHK_CheckPackage(const PKG &pkg, const char *szComponentName);
int LIMCHK_CheckPin(const PIN &pin, const char *szComponentName);
