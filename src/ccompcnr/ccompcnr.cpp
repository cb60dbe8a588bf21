// ccompcnr.cpp — reading [C Comp Corner]: one line per C_comp sub-parameter with the values of
// the typical, minimum and maximum corners, and the check at the end of the block that it gives
// at least one of them.
//
// The range checks after the scan look at the values as they do at the C_comp of [Model].
#include "ccompcnr/ccompcnr.h"

#include <string_view>

#include "cmn/cmn.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr const char *kKeywordWord = "C Comp Corner";

struct CornerState {
  const CCOMPCNR *pOpen = nullptr;  // the block last started, or none
};
thread_local CornerState gCorner;

}  // namespace

void CCOMPCNR_Init(const char *szText, std::unique_ptr<CCOMPCNR> &pSlot, const char *szModelName) {
  RPT_ASSERT(szText != nullptr && szModelName != nullptr);
  if (pSlot != nullptr) RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, kKeywordWord, szModelName);
  pSlot = std::make_unique<CCOMPCNR>();
  pSlot->ulLine = PARSE_GetLineNumber();
  CMN_CheckKeywordAlone(szText, kKeywordWord);
  gCorner.pOpen = pSlot.get();
}

void CCOMPCNR_Parse(const char *szText, CCOMPCNR *pCorner, const char *szModelName) {
  RPT_ASSERT(szText != nullptr && pCorner != nullptr && szModelName != nullptr);
  const char *pCursor = szText;
  const int iSub = CMN_WordIndex(CMN_TakeToken(pCursor), kCCompCornerSubs);
  if (iSub < 0) {
    RPT_ErrorAtLine(MSG_UNKNOWN_MODEL_BLOCK_LINE, kKeywordWord);
    return;
  }
  const char *szSub = kCCompCornerSubs[iSub];
  std::optional<RNG> &place = pCorner->aValues[iSub];
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, szSub, szModelName);
    return;
  }
  RNG_ParseTypicalRequired(pCursor, szSub, place.emplace());
}

void CCOMPCNR_KeywordEnd(const CCOMPCNR *pCorner, const char *szModelName) {
  RPT_ASSERT(szModelName != nullptr);
  if (pCorner == nullptr || pCorner != gCorner.pOpen) return;
  for (const std::optional<RNG> &value : pCorner->aValues) {
    if (value.has_value()) return;
  }
  RPT_Error(MSG_C_COMP_CORNER_EMPTY, szModelName);
}

void CCOMPCNR_Forget() { gCorner = CornerState(); }

void CCOMPCNR_ResetRun() { gCorner = CornerState(); }
