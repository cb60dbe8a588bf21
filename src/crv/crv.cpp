// crv.cpp — reading VI tables: rows with their NA and monotonic-order checks while they arrive,
// then the row count, NA in the end rows and the direction of the current when the block ends.
//
// Tables never nest, so one module state serves the open table; the model module opens it at the
// keyword line and closes it from its keyword-end hook.
#include "crv/crv.h"

#include <iterator>

#include "cmn/cmn.h"
#include "mdl/mdl.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr size_t kMaxRows = 100;

// ORDER COLUMNS: indexed by RNGP_Column.
constexpr const char *kColumnWords[] = {"Voltage", "Typical", "Minimum", "Maximum"};
static_assert(std::size(kColumnWords) == COL_MAX + 1, "one word per table column");

enum Sense : int { MUST_NOT_FALL, MUST_NOT_RISE };

struct DirectionRule {
  KeywordId eId;
  Sense eSense;     // for the types that are not ECL
  Sense eEclSense;  // for Input_ECL, Output_ECL, I/O_ECL
};
// ORDER KEYWORDS: the four table keywords, whose ids follow each other from PULLDOWN on.
constexpr DirectionRule kDirectionRules[] = {
    {PULLDOWN, MUST_NOT_FALL, MUST_NOT_RISE},
    {PULLUP, MUST_NOT_RISE, MUST_NOT_RISE},
    {GND_CLAMP, MUST_NOT_FALL, MUST_NOT_FALL},
    {POWER_CLAMP, MUST_NOT_RISE, MUST_NOT_RISE},
};
static_assert(std::size(kDirectionRules) == POWER_CLAMP - PULLDOWN + 1, "one rule per table");
static_assert(kDirectionRules[PULLUP - PULLDOWN].eId == PULLUP &&
                  kDirectionRules[POWER_CLAMP - PULLDOWN].eId == POWER_CLAMP,
              "rules indexed by keyword id");

enum Phase : int { PHASE_NOTHING_SEEN, PHASE_TRACKING, PHASE_REPORTED };
enum Direction : int { DIR_UNKNOWN, DIR_RISING, DIR_FALLING };

struct Tracker {
  double dLast = 0.0;
  int iPhase = PHASE_NOTHING_SEEN;
  int iDirection = DIR_UNKNOWN;
};

// The row with the lowest or highest given voltage so far, as far as the direction check needs.
struct EndRow {
  double dVoltage = 0.0;
  double dTyp = 0.0;
  int iTypState = VAL_ABSENT;
};

struct CrvState {
  const CRV *pOpen = nullptr;  // the table last started, whose state this is, or none
  int iLine = 0;               // line of its keyword
  bool bMonotonic = true;      // its columns are tracked for reversals
  Tracker aTrackers[COL_MAX + 1];
  bool bVoltageSeen = false;
  EndRow low;
  EndRow high;
};
thread_local CrvState gCrv;

void CheckMonotonic(Tracker &tracker, double dValue, const char *szWord, const char *szColumn) {
  if (tracker.iPhase == PHASE_NOTHING_SEEN) {
    tracker.dLast = dValue;
    tracker.iPhase = PHASE_TRACKING;
    tracker.iDirection = DIR_UNKNOWN;
    return;
  }
  if (tracker.iDirection == DIR_UNKNOWN) {
    // Equal values fix no direction: only the first change does.
    if (dValue > tracker.dLast) tracker.iDirection = DIR_RISING;
    if (dValue < tracker.dLast) tracker.iDirection = DIR_FALLING;
  } else if ((tracker.iDirection == DIR_RISING && dValue < tracker.dLast) ||
             (tracker.iDirection == DIR_FALLING && dValue > tracker.dLast)) {
    RPT_WarningAtLine(MSG_VI_NON_MONOTONIC, szWord, szColumn);
    tracker.iPhase = PHASE_REPORTED;
  }
  tracker.dLast = dValue;
}

void TrackMonotonic(const RNGP &row, const char *szWord) {
  for (int iColumn = COL_FIRST; iColumn <= COL_MAX; ++iColumn) {
    Tracker &tracker = gCrv.aTrackers[iColumn];
    if (row.Given(iColumn) && tracker.iPhase != PHASE_REPORTED) {
      CheckMonotonic(tracker, row.Value(iColumn), szWord, kColumnWords[iColumn]);
    }
  }
}

EndRow EndRowOf(const RNGP &row) {
  return EndRow{row.Value(COL_FIRST), row.Value(COL_TYP), row.State(COL_TYP)};
}

// A row at the same voltage as the low (high) row replaces it only when that row's typical
// current cannot be used.
void UpdateEndRows(const RNGP &row) {
  double dVoltage = row.Value(COL_FIRST);
  if (!gCrv.bVoltageSeen) {
    gCrv.low = gCrv.high = EndRowOf(row);
    gCrv.bVoltageSeen = true;
  } else if (dVoltage < gCrv.low.dVoltage ||
             (dVoltage == gCrv.low.dVoltage && gCrv.low.iTypState != VAL_GIVEN)) {
    gCrv.low = EndRowOf(row);
  } else if (dVoltage > gCrv.high.dVoltage ||
             (dVoltage == gCrv.high.dVoltage && gCrv.high.iTypState != VAL_GIVEN)) {
    gCrv.high = EndRowOf(row);
  }
}

void CheckDirection(const char *szModelName, int eModelType, int iKeywordId, const char *szWord) {
  if (eModelType == MT_NONE || eModelType == MT_NO_TYPE) return;
  if (gCrv.low.iTypState != VAL_GIVEN || gCrv.high.iTypState != VAL_GIVEN) return;
  if (iKeywordId < PULLDOWN || iKeywordId > POWER_CLAMP) return;
  const DirectionRule &rule = kDirectionRules[iKeywordId - PULLDOWN];
  Sense eSense = MDL_IsEcl(eModelType) ? rule.eEclSense : rule.eSense;
  if (eSense == MUST_NOT_FALL && gCrv.low.dTyp > gCrv.high.dTyp) {
    RPT_Error(MSG_VI_DECREASING_CURRENT, szModelName, szWord);
  } else if (eSense == MUST_NOT_RISE && gCrv.low.dTyp < gCrv.high.dTyp) {
    RPT_Error(MSG_VI_INCREASING_CURRENT, szModelName, szWord);
  }
}

}  // namespace

int CRV_Init(const char *szText, const char *szWord, std::unique_ptr<CRV> &pSlot, bool bMonotonic) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr);
  if (pSlot != nullptr) {
    RPT_ErrorAtLine(MSG_VI_TABLE_REPEATED, szWord);
    pSlot.reset();
  }
  pSlot = std::make_unique<CRV>();
  pSlot->ulLine = PARSE_GetLineNumber();

  CMN_CheckKeywordAlone(szText, szWord, __FILE_NAME__, MSG_CRV_KEYWORD_NOT_CLOSED);

  gCrv = CrvState();
  gCrv.pOpen = pSlot.get();
  gCrv.iLine = static_cast<int>(PARSE_GetLineNumber());
  gCrv.bMonotonic = bMonotonic;
  return 1;
}

void CRV_Parse(const char *szText, CRV *pCrv, const char *szWord) {
  RPT_ASSERT(szText != nullptr && pCrv != nullptr && szWord != nullptr);
  RNGP row;
  if (RNGP_Parse(szText, szWord, "Voltage", row) != 1) return;
  size_t uiCount = 0;
  RNGP_Append(pCrv->rows, row, uiCount);
  if (gCrv.bMonotonic) TrackMonotonic(row, szWord);
  switch (row.State(COL_FIRST)) {
    case VAL_NA: RPT_ErrorAtLine(MSG_VI_VOLTAGE_NA); break;
    case VAL_GIVEN: UpdateEndRows(row); break;
    default: break;  // an unreadable voltage, already reported
  }
  if (uiCount == kMaxRows + 1) {
    RPT_ErrorAtLine(MSG_VI_TOO_MANY_POINTS, szWord);
  }
}

void CRV_KeywordEnd(const char *szModelName, int eModelType, int iKeywordId, CRV *pCrv,
                    const char *szWord) {
  RPT_ASSERT(szModelName != nullptr && szWord != nullptr && iKeywordId != 0);
  if (pCrv == nullptr || pCrv != gCrv.pOpen) return;
  // The table is complete: give back what growing it reserved.
  pCrv->rows.shrink_to_fit();

  const RNGP_LIST &rows = pCrv->rows;
  if (rows.size() < 2) {
    RPT_Error(MSG_VI_TOO_FEW_POINTS, szWord, gCrv.iLine);
  } else {
    RNGP_CheckEndsNotNA(rows, szWord, gCrv.iLine);
  }
  CheckDirection(szModelName, eModelType, iKeywordId, szWord);
}

void CRV_Forget() { gCrv = CrvState(); }

void CRV_ResetRun() { gCrv = CrvState(); }
