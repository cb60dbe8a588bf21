// limchk.cpp — plausibility of single values after the scan: C_comp and ramp times of the
// models, package and pin parasitics of the components.
#include <string>
#include <utility>

#include "pwl/pwl.h"
#include "report/report.h"
#include "xchk/xchk.h"

namespace {

// The limits are in base units, and each check compares raw values against them; scaling to nH, pF
// or nsec happens only in the message arguments. Results travel upward as 1 or 0: a range, ramp or
// pin check clears its caller's flag, and the list walks turn cleared flags into a count of
// records.
constexpr double kCCompMax = 1e-9;       // farads
constexpr double kRampTimeMax = 0.001;   // seconds
constexpr double kRPkgMax = 1000.0;      // ohms
constexpr double kLPkgMax = 1e-6;        // henries
constexpr double kCPkgMax = 1e-9;        // farads
constexpr double kRPinMax = 1000.0;      // ohms
constexpr double kLPinMax = 1e-6;        // henries
constexpr double kCPinMax = 1e-9;        // farads
// One number serves all three pin messages because the limits coincide in display units: 1000
// ohms, 1e-6 H * 1e9 = 1000 nH and 1e-9 F * 1e12 = 1000 pF. Changing one pin limit alone would
// make its message show the wrong bound.
constexpr double kPinLimitShown = 1000;  // the pin limits as the messages show them

}  // namespace

int LIMCHK_CheckModels(MDL *pFirst) {
  int iFlagged = 0;
  for (const MDL *pMdl = pFirst; pMdl != nullptr; pMdl = pMdl->pNext.get()) {
    // A model counts once, however many warnings it produced.
    if (!LIMCHK_CheckModel(*pMdl)) iFlagged++;
  }
  return iFlagged;
}

int LIMCHK_CheckComponents(CMPNT *pFirst) {
  int iFlagged = 0;
  for (const CMPNT *pCmpnt = pFirst; pCmpnt != nullptr; pCmpnt = pCmpnt->pNext.get()) {
    if (!LIMCHK_CheckComponent(*pCmpnt)) iFlagged++;
  }
  return iFlagged;
}

// The range messages LIMCHK_CheckRange is given.
static_assert(RPT_SameShape(MSG_R_PKG_RANGE, MSG_C_COMP_RANGE) &&
                  RPT_SameShape(MSG_L_PKG_RANGE, MSG_C_COMP_RANGE) &&
                  RPT_SameShape(MSG_C_PKG_RANGE, MSG_C_COMP_RANGE),
              "every range message takes the same arguments");

int LIMCHK_CheckRange(const std::optional<RNG> &triple, double dLow, double dHigh,
                      int iMessage, const char *szName, double dScale) {
  if (!triple) return 1;
  int iOk = 1;
  const RNG_VALUE *apCorners[] = {&triple->typ, &triple->min, &triple->max};
  for (int iCorner : {CORNER_TYP, CORNER_MIN, CORNER_MAX}) {
    const RNG_VALUE &value = *apCorners[iCorner];
    if (value.iState != VAL_GIVEN) continue;
    if (value.dValue < dLow || value.dValue > dHigh) {
      // Every range message takes these arguments in this order.
      RPT_WarningOneOf(iMessage, MSG_C_COMP_RANGE, szName, PWL_CornerName(iCorner),
                       value.dValue * dScale, dLow * dScale, dHigh * dScale);
      iOk = 0;
    }
  }
  return iOk;
}

int LIMCHK_CheckRampTime(const std::optional<DVDT> &dvdt, double dLimit, const char *szEdge,
                         const char *szModelName) {
  if (!dvdt) return 1;
  int iOk = 1;
  const DVDT_CORNER *apCorners[] = {&dvdt->typ, &dvdt->min, &dvdt->max};
  for (int iCorner : {CORNER_TYP, CORNER_MIN, CORNER_MAX}) {
    const DVDT_CORNER &corner = *apCorners[iCorner];
    if (corner.iState == VAL_GIVEN && corner.dt > dLimit) {
      RPT_Warning(MSG_RAMP_TIME_LARGE,
                  szModelName, PWL_CornerName(iCorner), szEdge, corner.dt * 1e9, dLimit * 1e9);
      iOk = 0;
    }
  }
  return iOk;
}

namespace {

// A part of C_comp, or a value of [C Comp Corner], against the range of C_comp.
int CheckCCompPart(const std::optional<RNG> &triple, const char *szModelName, const char *szWord) {
  if (!triple) return 1;
  int iOk = 1;
  const RNG_VALUE *apCorners[] = {&triple->typ, &triple->min, &triple->max};
  for (int iCorner : {CORNER_TYP, CORNER_MIN, CORNER_MAX}) {
    const RNG_VALUE &value = *apCorners[iCorner];
    if (value.iState != VAL_GIVEN) continue;
    if (value.dValue < 0 || value.dValue > kCCompMax) {
      RPT_Warning(MSG_C_COMP_PART_RANGE, szModelName, szWord, PWL_CornerName(iCorner),
                  value.dValue * 1e12, 0.0, kCCompMax * 1e12);
      iOk = 0;
    }
  }
  return iOk;
}

}  // namespace

int LIMCHK_CheckModel(const MDL &mdl) {
  const char *szName = mdl.szName.c_str();
  int iOk = LIMCHK_CheckRange(mdl.pCComp, 0, kCCompMax, MSG_C_COMP_RANGE, szName, 1e12);
  if (const MDL_LATER *pLater = mdl.pLater.get()) {
    const std::pair<const std::optional<RNG> &, const char *> parts[] = {
        {pLater->pCCompPullup, "C_comp_pullup"},
        {pLater->pCCompPulldown, "C_comp_pulldown"},
        {pLater->pCCompPowerClamp, "C_comp_power_clamp"},
        {pLater->pCCompGndClamp, "C_comp_gnd_clamp"}};
    for (const auto &[triple, szWord] : parts) {
      if (!CheckCCompPart(triple, szName, szWord)) iOk = 0;
    }
    if (const CCOMPCNR *pCorner = pLater->pCCompCorner.get()) {
      for (int i = 0; i < CC_COUNT; ++i) {
        const std::string szWord = std::string("C Comp Corner ") + kCCompCornerSubs[i];
        if (!CheckCCompPart(pCorner->aValues[i], szName, szWord.c_str())) iOk = 0;
      }
    }
  }
  if (mdl.pRamp) {
    if (!LIMCHK_CheckRampTime(mdl.pRamp->pDvdtR, kRampTimeMax, "Rising", szName)) iOk = 0;
    if (!LIMCHK_CheckRampTime(mdl.pRamp->pDvdtF, kRampTimeMax, "Falling", szName)) iOk = 0;
  }
  return iOk;
}

int LIMCHK_CheckComponent(const CMPNT &cmpnt) {
  int iOk = 1;
  // A component without package data goes straight on to its pins.
  if (cmpnt.pPkg && !LIMCHK_CheckPackage(*cmpnt.pPkg, cmpnt.szName.c_str())) iOk = 0;
  for (const PIN &pin : cmpnt.pins) {
    if (!LIMCHK_CheckPin(pin, cmpnt.szName.c_str())) iOk = 0;
  }
  return iOk;
}

int LIMCHK_CheckPackage(const PKG &pkg, const char *szComponentName) {
  int iR = LIMCHK_CheckRange(pkg.pRPkg, 0, kRPkgMax, MSG_R_PKG_RANGE, szComponentName, 1);
  int iL = LIMCHK_CheckRange(pkg.pLPkg, 0, kLPkgMax, MSG_L_PKG_RANGE, szComponentName, 1e9);
  int iC = LIMCHK_CheckRange(pkg.pCPkg, 0, kCPkgMax, MSG_C_PKG_RANGE, szComponentName, 1e12);
  return iR && iL && iC ? 1 : 0;
}

int LIMCHK_CheckPin(const PIN &pin, const char *szComponentName) {
  int iOk = 1;
  const char *szPin = pin.szPin.c_str();
  if (pin.iRPinState != VAL_ABSENT && pin.dRPin > kRPinMax) {
    RPT_Warning(MSG_R_PIN_LARGE, szComponentName,
                szPin, pin.dRPin, kPinLimitShown);
    iOk = 0;
  }
  if (pin.iLPinState != VAL_ABSENT && pin.dLPin > kLPinMax) {
    RPT_Warning(MSG_L_PIN_LARGE, szComponentName,
                szPin, pin.dLPin * 1e9, kPinLimitShown);
    iOk = 0;
  }
  if (pin.iCPinState != VAL_ABSENT && pin.dCPin > kCPinMax) {
    RPT_Warning(MSG_C_PIN_LARGE, szComponentName,
                szPin, pin.dCPin * 1e12, kPinLimitShown);
    iOk = 0;
  }
  return iOk;
}
