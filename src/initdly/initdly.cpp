// initdly.cpp — reading [Initial Delay]: one line per sub-parameter (V-T, I-T) with its typical,
// minimum and maximum delays, none of them negative; at the end of the block, that it gives one
// of them; when its model or submodel has ended, that the tables each one delays are there.
//
// Models and submodels both hold the keyword, so the findings name the owner's kind.
#include "initdly/initdly.h"

#include <string_view>

#include "cmn/cmn.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr const char *kKeywordWord = "Initial Delay";

struct DelayState {
  const INITDLY *pOpen = nullptr;  // the block last started, or none
};
thread_local DelayState gDelay;

const char *OwnerKind(const INITDLY_OWNER &owner) { return owner.bSubmodel ? "Submodel" : "Model"; }

void ReportRepeated(const char *szItem, const INITDLY_OWNER &owner) {
  RPT_ErrorAtLineOneOf(owner.bSubmodel ? MSG_SUBMODEL_ITEM_REPEATED : MSG_MODEL_ITEM_REPEATED,
                       MSG_MODEL_ITEM_REPEATED, szItem, owner.szName);
}

}  // namespace

void INITDLY_Init(const char *szText, std::unique_ptr<INITDLY> &pSlot, const INITDLY_OWNER &owner) {
  RPT_ASSERT(szText != nullptr && owner.szName != nullptr);
  if (pSlot != nullptr) ReportRepeated(kKeywordWord, owner);
  pSlot = std::make_unique<INITDLY>();
  pSlot->ulLine = PARSE_GetLineNumber();
  CMN_CheckKeywordAlone(szText, kKeywordWord);
  gDelay.pOpen = pSlot.get();
}

void INITDLY_Parse(const char *szText, INITDLY *pDelay, const INITDLY_OWNER &owner) {
  RPT_ASSERT(szText != nullptr && pDelay != nullptr && owner.szName != nullptr);
  const char *pCursor = szText;
  const int iSub = CMN_WordIndex(CMN_TakeToken(pCursor), kInitialDelaySubs);
  if (iSub < 0) {
    RPT_ErrorAtLine(MSG_UNKNOWN_MODEL_BLOCK_LINE, kKeywordWord);
    return;
  }
  const char *szSub = kInitialDelaySubs[iSub];
  std::optional<RNG> &place = pDelay->aValues[iSub];
  if (place.has_value()) {
    ReportRepeated(szSub, owner);
    return;
  }
  RNG &rng = place.emplace();
  RNG_ParseTypicalRequired(pCursor, szSub, rng);
  for (const RNG_VALUE *pValue : {&rng.typ, &rng.min, &rng.max}) {
    if (pValue->iState == VAL_GIVEN && pValue->dValue < 0.0) {
      RPT_ErrorAtLine(MSG_INITIAL_DELAY_NEGATIVE, szSub);
      return;
    }
  }
}

void INITDLY_KeywordEnd(const INITDLY *pDelay, const INITDLY_OWNER &owner) {
  RPT_ASSERT(owner.szName != nullptr);
  if (pDelay == nullptr || pDelay != gDelay.pOpen) return;
  for (const std::optional<RNG> &value : pDelay->aValues) {
    if (value.has_value()) return;
  }
  RPT_Error(MSG_INITIAL_DELAY_EMPTY, OwnerKind(owner), owner.szName);
}

void INITDLY_CheckTables(const INITDLY &delay, const INITDLY_OWNER &owner, bool bVoltageWaveforms,
                         bool bCurrentWaveforms) {
  RPT_ASSERT(owner.szName != nullptr);
  if (delay[ID_V_T].has_value() && !bVoltageWaveforms) {
    RPT_Error(MSG_INITIAL_DELAY_WITHOUT_TABLE, OwnerKind(owner), owner.szName,
              kInitialDelaySubs[ID_V_T], "a [Rising Waveform] or [Falling Waveform]");
  }
  if (delay[ID_I_T].has_value() && !bCurrentWaveforms) {
    RPT_Error(MSG_INITIAL_DELAY_WITHOUT_TABLE, OwnerKind(owner), owner.szName,
              kInitialDelaySubs[ID_I_T], "a [Composite Current]");
  }
}

void INITDLY_Forget() { gDelay = DelayState(); }

void INITDLY_ResetRun() { gDelay = DelayState(); }
