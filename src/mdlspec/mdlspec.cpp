// mdlspec.cpp — reading [Model Spec]: one line per sub-parameter with its typical, minimum and
// maximum columns, and the checks at the end of the block on the sub-parameters that need or
// exclude others.
//
// The values are kept as read; the Vmeas cross-check after the scan takes its timing test load
// from here where the block gives one (MDLSPEC_CornerValue).
#include "mdlspec/mdlspec.h"

#include <string>
#include <string_view>

#include "cmn/cmn.h"
#include "parse/parse.h"
#include "pwl/pwl.h"
#include "report/report.h"

namespace {

constexpr const char *kKeywordWord = "Model Spec";

struct SpecState {
  const MDLSPEC *pOpen = nullptr;  // the block last started, or none
};
thread_local SpecState gSpec;

// szWord is not empty. The version is not judged here.
int LookupSubParameter(std::string_view szWord) {
  for (int i = 0; i < MS_COUNT; ++i) {
    const char *szEntry = kModelSpecSubs[i].szWord;
    if (szEntry[0] == szWord[0] && szWord == szEntry) return i;
  }
  return -1;
}

const char *Word(MDLSPEC_Sub eSub) { return kModelSpecSubs[eSub].szWord; }

// The sub-parameters that one given sub-parameter needs, each reported with its own message.
struct Companion {
  MDLSPEC_Sub eGiven;
  MDLSPEC_Sub eNeeded;
  RPT_MessageId eMessage;
};
// ORDER: the order the findings come in.
constexpr Companion kCompanions[] = {
    {MS_D_OVERSHOOT_HIGH, MS_S_OVERSHOOT_HIGH, MSG_MODEL_SPEC_COMPANION_MISSING},
    {MS_D_OVERSHOOT_HIGH, MS_D_OVERSHOOT_TIME, MSG_MODEL_SPEC_COMPANION_MISSING},
    {MS_D_OVERSHOOT_LOW, MS_S_OVERSHOOT_LOW, MSG_MODEL_SPEC_COMPANION_MISSING},
    {MS_D_OVERSHOOT_LOW, MS_D_OVERSHOOT_TIME, MSG_MODEL_SPEC_COMPANION_MISSING},
    {MS_D_OVERSHOOT_AREA_H, MS_D_OVERSHOOT_AMPL_H, MSG_MODEL_SPEC_AREA_REQUIRES_AMPLITUDE},
    {MS_D_OVERSHOOT_AREA_L, MS_D_OVERSHOOT_AMPL_L, MSG_MODEL_SPEC_AREA_REQUIRES_AMPLITUDE},
    {MS_PULSE_HIGH, MS_PULSE_TIME, MSG_MODEL_SPEC_COMPANION_MISSING},
    {MS_PULSE_LOW, MS_PULSE_TIME, MSG_MODEL_SPEC_COMPANION_MISSING},
    {MS_CREF_RISING, MS_CREF_FALLING, MSG_MODEL_SPEC_EDGE_PAIR},
    {MS_CREF_FALLING, MS_CREF_RISING, MSG_MODEL_SPEC_EDGE_PAIR},
    {MS_RREF_RISING, MS_RREF_FALLING, MSG_MODEL_SPEC_EDGE_PAIR},
    {MS_RREF_FALLING, MS_RREF_RISING, MSG_MODEL_SPEC_EDGE_PAIR},
    {MS_VREF_RISING, MS_VREF_FALLING, MSG_MODEL_SPEC_EDGE_PAIR},
    {MS_VREF_FALLING, MS_VREF_RISING, MSG_MODEL_SPEC_EDGE_PAIR},
    {MS_VMEAS_RISING, MS_VMEAS_FALLING, MSG_MODEL_SPEC_EDGE_PAIR},
    {MS_VMEAS_FALLING, MS_VMEAS_RISING, MSG_MODEL_SPEC_EDGE_PAIR},
    {MS_WEAK_R, MS_WEAK_V, MSG_MODEL_SPEC_WEAK_PAIR},
    {MS_WEAK_I, MS_WEAK_V, MSG_MODEL_SPEC_WEAK_PAIR},
};
static_assert(RPT_AllShapedLike(kCompanions, &Companion::eMessage,
                                MSG_MODEL_SPEC_COMPANION_MISSING),
              "every companion message takes the same arguments");

// A value that may not stand beside its edge-specific versions.
struct EdgeGroup {
  MDLSPEC_Sub eOne;
  MDLSPEC_Sub eRising;
  MDLSPEC_Sub eFalling;
};
constexpr EdgeGroup kEdgeGroups[] = {
    {MS_VMEAS, MS_VMEAS_RISING, MS_VMEAS_FALLING},
    {MS_VREF, MS_VREF_RISING, MS_VREF_FALLING},
    {MS_CREF, MS_CREF_RISING, MS_CREF_FALLING},
    {MS_RREF, MS_RREF_RISING, MS_RREF_FALLING},
};

constexpr MDLSPEC_Sub kHysteresis[] = {MS_VINH_PLUS, MS_VINH_MINUS, MS_VINL_PLUS, MS_VINL_MINUS};

// The hysteresis thresholds count only all together.
void CheckHysteresis(const MDLSPEC &spec, const char *szModelName) {
  int iGiven = 0;
  const char *szFirst = nullptr;
  for (MDLSPEC_Sub eSub : kHysteresis) {
    if (!spec.Has(eSub)) continue;
    if (szFirst == nullptr) szFirst = Word(eSub);
    ++iGiven;
  }
  if (iGiven > 0 && iGiven < static_cast<int>(std::size(kHysteresis))) {
    RPT_Error(MSG_MODEL_SPEC_HYSTERESIS_INCOMPLETE, szModelName, szFirst);
  }
}

void CheckCompanions(const MDLSPEC &spec, const char *szModelName) {
  // With both areas and both amplitudes the other overshoot limits are optional.
  const bool bAreasComplete = spec.Has(MS_D_OVERSHOOT_AREA_H) && spec.Has(MS_D_OVERSHOOT_AREA_L) &&
                              spec.Has(MS_D_OVERSHOOT_AMPL_H) && spec.Has(MS_D_OVERSHOOT_AMPL_L);
  for (const Companion &rule : kCompanions) {
    if (!spec.Has(rule.eGiven) || spec.Has(rule.eNeeded)) continue;
    if (bAreasComplete && rule.eMessage == MSG_MODEL_SPEC_COMPANION_MISSING &&
        (rule.eGiven == MS_D_OVERSHOOT_HIGH || rule.eGiven == MS_D_OVERSHOOT_LOW)) {
      continue;
    }
    RPT_ErrorOneOf(rule.eMessage, MSG_MODEL_SPEC_COMPANION_MISSING, szModelName, Word(rule.eGiven),
                   Word(rule.eNeeded));
  }
  if (spec.Has(MS_WEAK_V) && !spec.Has(MS_WEAK_R) && !spec.Has(MS_WEAK_I)) {
    RPT_Error(MSG_MODEL_SPEC_WEAK_PAIR, szModelName, Word(MS_WEAK_V), "Weak_R or Weak_I");
  }
}

void CheckExclusions(const MDLSPEC &spec, const char *szModelName) {
  for (const EdgeGroup &group : kEdgeGroups) {
    if (!spec.Has(group.eOne)) continue;
    for (MDLSPEC_Sub eEdge : {group.eRising, group.eFalling}) {
      if (spec.Has(eEdge)) {
        RPT_Error(MSG_MODEL_SPEC_EDGE_EXCLUSIVE, szModelName, Word(group.eOne), Word(eEdge));
      }
    }
  }
  if (spec.Has(MS_WEAK_R) && spec.Has(MS_WEAK_I)) {
    RPT_Error(MSG_MODEL_SPEC_WEAK_EXCLUSIVE, szModelName, Word(MS_WEAK_R), Word(MS_WEAK_I));
  }
}

void CheckAmplitude(const RNG &rng, const char *szWord) {
  for (const RNG_VALUE *pValue : {&rng.typ, &rng.min, &rng.max}) {
    if (pValue->iState == VAL_GIVEN && pValue->dValue < 0.0) {
      RPT_WarningAtLine(MSG_MODEL_SPEC_AMPLITUDE_NEGATIVE, szWord);
      return;
    }
  }
}

}  // namespace

void MDLSPEC_Init(const char *szText, std::unique_ptr<MDLSPEC> &pSlot, const char *szModelName) {
  RPT_ASSERT(szText != nullptr && szModelName != nullptr);
  if (pSlot != nullptr) RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, kKeywordWord, szModelName);
  pSlot = std::make_unique<MDLSPEC>();
  pSlot->ulLine = PARSE_GetLineNumber();
  CMN_CheckKeywordAlone(szText, kKeywordWord);
  gSpec.pOpen = pSlot.get();
}

void MDLSPEC_Parse(const char *szText, MDLSPEC *pSpec, const char *szModelName) {
  RPT_ASSERT(szText != nullptr && pSpec != nullptr && szModelName != nullptr);
  const char *pCursor = szText;
  const std::string_view szWord = CMN_TakeToken(pCursor);
  const int iSub = szWord.empty() ? -1 : LookupSubParameter(szWord);
  if (iSub < 0) {
    RPT_ErrorAtLine(MSG_UNKNOWN_MODEL_BLOCK_LINE, kKeywordWord);
    return;
  }
  const MDLSPEC_Sub eSub = static_cast<MDLSPEC_Sub>(iSub);
  VER_AllowItem(kModelSpecSubs[eSub].eSince, Word(eSub));
  if (pSpec->Has(eSub)) {
    RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, Word(eSub), szModelName);
    return;
  }
  RNG &rng = pSpec->values.emplace_back(MDLSPEC::VALUE{eSub, RNG()}).rng;
  RNG_ParseTypicalRequired(pCursor, Word(eSub), rng);
  if (eSub == MS_D_OVERSHOOT_AMPL_H || eSub == MS_D_OVERSHOOT_AMPL_L) {
    CheckAmplitude(rng, Word(eSub));
  }
}

void MDLSPEC_KeywordEnd(const MDLSPEC *pSpec, const char *szModelName) {
  RPT_ASSERT(szModelName != nullptr);
  if (pSpec == nullptr || pSpec != gSpec.pOpen) return;
  CheckHysteresis(*pSpec, szModelName);
  CheckCompanions(*pSpec, szModelName);
  CheckExclusions(*pSpec, szModelName);
}

int MDLSPEC_CornerValue(const MDLSPEC &spec, MDLSPEC_Sub eSub, int iCorner, double &dValue) {
  const RNG *pRng = spec.Find(eSub);
  if (pRng == nullptr) return 0;
  // NA (or an unreadable column) stands for the typical value.
  const RNG_VALUE *apCorners[] = {&pRng->typ, &pRng->min, &pRng->max};
  RPT_ASSERT(iCorner >= CORNER_TYP && iCorner <= CORNER_MAX);
  for (const RNG_VALUE *pValue : {apCorners[iCorner], &pRng->typ}) {
    if (pValue->iState == VAL_GIVEN) {
      dValue = pValue->dValue;
      return 1;
    }
  }
  return 0;
}

void MDLSPEC_Forget() { gSpec = SpecState(); }

void MDLSPEC_ResetRun() { gSpec = SpecState(); }
