// pulse.cpp — the keywords of a submodel that a model does not have: [Submodel Spec], one line
// per trigger or delay with its typical, minimum and maximum value, and [GND Pulse Table] and
// [POWER Pulse Table], the offset voltage against time of a dynamic clamp.
//
// A pulse table is a V-T table as a waveform is, without fixture, and holds the whole pulse: it
// must end at the offset it starts from, as the trigger that starts it may come again.
#include <string>
#include <string_view>

#include "cmn/cmn.h"
#include "parse/parse.h"
#include "report/report.h"
#include "submdl/submdl.h"

namespace {

constexpr const char *kSpecWord = "Submodel Spec";
// The pulse tables keep the 100 rows the format gives them in every version; the waveforms'
// limit grew to 1000 in 4.0, theirs did not.
constexpr size_t kMaxPulseRows = 100;

struct PulseState {
  const SUBMDL_SPEC *pOpenSpec = nullptr;    // the [Submodel Spec] last started, or none
  const SUBMDL_PULSE *pOpenPulse = nullptr;  // the pulse table last started, or none
};
thread_local PulseState gPulse;

// Off_delay is no supply-bound value: its corners go by magnitude.
void CheckOffDelayOrder(const RNG &rng) {
  const RNG_VALUE *apOrder[] = {&rng.min, &rng.typ, &rng.max};
  const RNG_VALUE *pLast = nullptr;
  for (const RNG_VALUE *pValue : apOrder) {
    if (pValue->iState != VAL_GIVEN) continue;
    if (pLast != nullptr && pLast->dValue > pValue->dValue) {
      RPT_WarningAtLine(MSG_OFF_DELAY_ORDER);
      return;
    }
    pLast = pValue;
  }
}

// ORDER COLUMNS: the words of the corner columns, by RNGP_Column.
constexpr const char *kCornerWords[] = {"", "Typical", "Minimum", "Maximum"};

}  // namespace

void SUBMDL_SpecInit(const char *szText, SUBMDL &submdl) {
  RPT_ASSERT(szText != nullptr);
  if (submdl.pSpec != nullptr) {
    RPT_ErrorAtLine(MSG_SUBMODEL_ITEM_REPEATED, kSpecWord, submdl.szName.c_str());
  }
  submdl.pSpec = std::make_unique<SUBMDL_SPEC>();
  submdl.pSpec->ulLine = PARSE_GetLineNumber();
  CMN_CheckKeywordAlone(szText, kSpecWord);
  gPulse.pOpenSpec = submdl.pSpec.get();
}

void SUBMDL_SpecParse(const char *szText, SUBMDL &submdl) {
  RPT_ASSERT(szText != nullptr);
  SUBMDL_SPEC *pSpec = submdl.pSpec.get();
  if (pSpec == nullptr || pSpec != gPulse.pOpenSpec) return;
  const char *pCursor = szText;
  const int iSub = CMN_WordIndex(CMN_TakeToken(pCursor), kSubmodelSpecSubs);
  if (iSub < 0) {
    RPT_ErrorAtLine(MSG_UNKNOWN_MODEL_BLOCK_LINE, kSpecWord);
    return;
  }
  const char *szSub = kSubmodelSpecSubs[iSub];
  std::optional<RNG> &place = pSpec->aValues[iSub];
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_SUBMODEL_ITEM_REPEATED, szSub, submdl.szName.c_str());
    return;
  }
  RNG &rng = place.emplace();
  RNG_ParseTypicalRequired(pCursor, szSub, rng);
  if (iSub != SPEC_OFF_DELAY) return;
  CheckOffDelayOrder(rng);
  if (submdl.eType == ST_FALL_BACK) {
    RPT_ErrorAtLine(MSG_OFF_DELAY_NOT_PERMITTED);
  } else if (submdl.eType == ST_DYNAMIC_CLAMP) {
    RPT_WarningAtLine(MSG_SUBMODEL_ITEM_IGNORED, szSub, SUBMDL_TypeName(submdl.eType));
  }
}

void SUBMDL_PulseInit(const char *szText, const char *szWord, std::unique_ptr<SUBMDL_PULSE> &pSlot,
                      const char *szSubmodelName) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr && szSubmodelName != nullptr);
  if (pSlot != nullptr) RPT_ErrorAtLine(MSG_SUBMODEL_ITEM_REPEATED, szWord, szSubmodelName);
  pSlot = std::make_unique<SUBMDL_PULSE>();
  pSlot->ulLine = PARSE_GetLineNumber();
  CMN_CheckKeywordAlone(szText, szWord);
  gPulse.pOpenPulse = pSlot.get();
}

void SUBMDL_PulseParse(const char *szText, SUBMDL_PULSE *pPulse, const char *szWord) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr);
  if (pPulse == nullptr || pPulse != gPulse.pOpenPulse) return;
  const std::string_view szFirst = CMN_FirstField(szText, ' ');
  if (szFirst.empty()) return;
  double dValue = 0.0;
  int iIsNA = 0;
  if (CMN_GetValueOrNA(std::string(szFirst).c_str(), dValue, iIsNA) == 0) {
    RPT_ErrorAtLine(MSG_UNKNOWN_WAVEFORM_LINE, szWord);
    return;
  }
  RNGP row;
  if (RNGP_Parse(szText, szWord, "Time", row) != 1) return;
  RNGP_LIST &rows = pPulse->rows;
  size_t uiCount = 0;
  RNGP_Append(rows, row, uiCount);
  if (uiCount == kMaxPulseRows + 1) RPT_ErrorAtLine(MSG_WAVEFORM_TOO_MANY_POINTS, szWord);
  if (row.State(COL_FIRST) == VAL_NA) RPT_ErrorAtLine(MSG_WAVEFORM_TIME_NA, "Time");
  // Only two given times in a row are compared, as in a waveform.
  if (row.Given(COL_FIRST) && uiCount >= 2) {
    const RNGP &previous = rows[uiCount - 2];
    if (previous.Given(COL_FIRST) && previous.Value(COL_FIRST) >= row.Value(COL_FIRST)) {
      RPT_ErrorAtLine(MSG_WAVEFORM_TIME_NOT_INCREASING);
    }
  }
}

void SUBMDL_PulseKeywordEnd(const SUBMDL_PULSE *pPulse, const char *szWord) {
  RPT_ASSERT(szWord != nullptr);
  if (pPulse == nullptr || pPulse != gPulse.pOpenPulse) return;
  gPulse.pOpenPulse = nullptr;
  const RNGP_LIST &rows = pPulse->rows;
  const int iLine = static_cast<int>(pPulse->ulLine);
  if (rows.size() < 2) {
    RPT_Error(MSG_PULSE_TABLE_TOO_FEW_POINTS, szWord, iLine);
    return;
  }
  RNGP_CheckEndsNotNA(rows, szWord, iLine);
  const RNGP &first = rows.front();
  const RNGP &last = rows.back();
  for (int iColumn = COL_TYP; iColumn <= COL_MAX; ++iColumn) {
    if (first.Given(iColumn) && last.Given(iColumn) &&
        first.Value(iColumn) != last.Value(iColumn)) {
      RPT_Error(MSG_PULSE_TABLE_NOT_CLOSED, kCornerWords[iColumn], szWord, iLine);
    }
  }
}

void SUBMDL_PulseForget() { gPulse = PulseState(); }
