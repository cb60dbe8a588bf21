// drvsch.cpp — reading [Driver Schedule]: a row per scheduled model with its four delays, each
// 0 or more or NA, in one of the five combinations that bring the stage back to where it
// started; after the scan, the scheduled models themselves.
//
// A scheduled model may not have a schedule of its own, so checking each schedule's rows
// against the models they name is the whole walk: no schedule is ever followed into another,
// and one naming its own model is caught by the same rule.
#include "drvsch/drvsch.h"

#include <string>

#include "mdl/mdl.h"
#include "parse/parse.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

constexpr const char *kKeywordWord = "Driver Schedule";
constexpr int kColumns = 1 + DS_COUNT;

// The delays given, as bits of 1 << DRVSCH_Delay.
constexpr unsigned Bit(int iDelay) { return 1u << iDelay; }
// The five combinations a row may give; the other delays NA.
constexpr unsigned kAllowedCombinations[] = {
    Bit(DS_RISE_ON) | Bit(DS_FALL_ON),
    Bit(DS_RISE_OFF) | Bit(DS_FALL_OFF),
    Bit(DS_RISE_ON) | Bit(DS_RISE_OFF),
    Bit(DS_FALL_ON) | Bit(DS_FALL_OFF),
    Bit(DS_RISE_ON) | Bit(DS_RISE_OFF) | Bit(DS_FALL_ON) | Bit(DS_FALL_OFF),
};

struct ScheduleState {
  const DRVSCH *pOpen = nullptr;  // the schedule last started, or none
};
thread_local ScheduleState gSchedule;

// The two delays of one edge, on and off.
struct EdgePair {
  DRVSCH_Delay eOn;
  DRVSCH_Delay eOff;
};
constexpr EdgePair kEdges[] = {{DS_RISE_ON, DS_RISE_OFF}, {DS_FALL_ON, DS_FALL_OFF}};

// The delays given, the combination they make, and the order of two delays of one edge.
void CheckCombination(const DRVSCH_ROW &row) {
  unsigned uiGiven = 0;
  for (int i = 0; i < DS_COUNT; ++i) {
    // A column missing or not read was reported already; its row is not judged further.
    if (row.aiState[i] == VAL_ABSENT) return;
    if (row.Given(i)) uiGiven |= Bit(i);
  }
  bool bAllowed = false;
  for (unsigned uiAllowed : kAllowedCombinations) bAllowed = bAllowed || uiGiven == uiAllowed;
  if (!bAllowed) {
    std::string szGiven;
    for (int i = 0; i < DS_COUNT; ++i) {
      if ((uiGiven & Bit(i)) == 0) continue;
      if (!szGiven.empty()) szGiven += ", ";
      szGiven += kDriverScheduleDelays[i];
    }
    if (szGiven.empty()) szGiven = "no delay";
    RPT_ErrorAtLine(MSG_SCHEDULE_DELAY_COMBINATION, row.szModel.c_str(), szGiven.c_str());
    return;
  }
  bool bEqual = false;
  for (const EdgePair &edge : kEdges) {
    if (row.Given(edge.eOn) && row.Given(edge.eOff) &&
        row.adDelay[edge.eOn] == row.adDelay[edge.eOff]) {
      RPT_WarningAtLine(MSG_SCHEDULE_DELAYS_EQUAL, row.szModel.c_str(),
                        kDriverScheduleDelays[edge.eOn], kDriverScheduleDelays[edge.eOff]);
      bEqual = true;
    }
  }
  // With all four, the stage starts in a state only when its edges switch in opposite orders.
  if (uiGiven == kAllowedCombinations[4] && !bEqual) {
    const bool bRiseOnFirst = row.adDelay[DS_RISE_ON] < row.adDelay[DS_RISE_OFF];
    const bool bFallOnFirst = row.adDelay[DS_FALL_ON] < row.adDelay[DS_FALL_OFF];
    if (bRiseOnFirst == bFallOnFirst) {
      RPT_WarningAtLine(MSG_SCHEDULE_STATE_AMBIGUOUS, row.szModel.c_str());
    }
  }
}

}  // namespace

void DRVSCH_Init(const char *szText, std::unique_ptr<DRVSCH> &pSlot, const char *szModelName,
                 int eModelType) {
  RPT_ASSERT(szText != nullptr && szModelName != nullptr);
  if (pSlot != nullptr) RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, kKeywordWord, szModelName);
  pSlot = std::make_unique<DRVSCH>();
  pSlot->ulLine = PARSE_GetLineNumber();
  CMN_CheckKeywordAlone(szText, kKeywordWord);
  // A type not given, or not valid, was reported with the [Model] block.
  const char *szType = MDL_ModelTypeName(eModelType);
  if (szType != nullptr && !MDL_Drives(eModelType)) {
    RPT_ErrorAtLine(MSG_DRIVER_SCHEDULE_TOP_TYPE, szType);
  }
  gSchedule.pOpen = pSlot.get();
}

void DRVSCH_Parse(const char *szText, DRVSCH *pSchedule) {
  RPT_ASSERT(szText != nullptr && pSchedule != nullptr);
  FIELDS fields;
  CMN_SplitFields(szText, kColumns, fields);
  if (fields.iTotal != kColumns) {
    RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, kKeywordWord, kColumns);
  }
  DRVSCH_ROW &row = pSchedule->rows.emplace_back();
  row.ulLine = PARSE_GetLineNumber();
  if (fields.iStored > 0) row.szModel = fields.Item(0);
  const VER_RULES &rules = VER_Rules();
  if (row.szModel.size() > rules.uiModelNameLimit) {
    RPT_ErrorAtLine(MSG_SCHEDULED_MODEL_NAME_TOO_LONG, row.szModel.c_str(),
                    static_cast<unsigned>(rules.uiModelNameLimit), rules.szName);
    row.szModel.resize(rules.uiModelNameLimit);
  }
  const int iRead = fields.iTotal < kColumns ? fields.iTotal : kColumns;
  for (int i = 0; i + 1 < iRead; ++i) {
    int iState = VAL_ABSENT;
    CMN_GetColumnValue(fields.Item(i + 1), kKeywordWord, kDriverScheduleDelays[i], row.adDelay[i],
                       iState);
    row.aiState[i] = static_cast<std::uint8_t>(iState);
    if (iState == VAL_GIVEN && row.adDelay[i] < 0.0) {
      RPT_ErrorAtLine(MSG_SCHEDULE_DELAY_NEGATIVE, kDriverScheduleDelays[i], row.szModel.c_str());
    }
  }
  CheckCombination(row);
}

void DRVSCH_KeywordEnd(const DRVSCH *pSchedule, const char *szModelName) {
  RPT_ASSERT(szModelName != nullptr);
  if (pSchedule == nullptr || pSchedule != gSchedule.pOpen) return;
  if (pSchedule->rows.empty()) RPT_Error(MSG_DRIVER_SCHEDULE_EMPTY, szModelName);
}

void DRVSCH_CheckAll(const MDL *pModels) {
  bool bAny = false;
  for (const MDL *pMdl = pModels; pMdl != nullptr && !bAny; pMdl = pMdl->pNext.get()) {
    bAny = MDL_Later(*pMdl).pDriverSchedule != nullptr;
  }
  if (!bAny) return;
  // The first model of each name in the file: the list runs newest first.
  CMN_NAMEMAP<const MDL *> byName;
  for (const MDL *pMdl = pModels; pMdl != nullptr; pMdl = pMdl->pNext.get()) {
    byName.Get(pMdl->szName) = pMdl;
  }
  for (const MDL *pMdl = pModels; pMdl != nullptr; pMdl = pMdl->pNext.get()) {
    const DRVSCH *pSchedule = MDL_Later(*pMdl).pDriverSchedule.get();
    if (pSchedule == nullptr) continue;
    const char *szName = pMdl->szName.c_str();
    for (const DRVSCH_ROW &row : pSchedule->rows) {
      const MDL *const *ppFound = byName.Find(row.szModel);
      if (ppFound == nullptr) {
        RPT_Error(MSG_SCHEDULED_MODEL_UNDEFINED, szName, row.szModel.c_str());
        continue;
      }
      const MDL &scheduled = **ppFound;
      const char *szType = MDL_ModelTypeName(scheduled.eModelType);
      if (szType != nullptr && !MDL_Drives(scheduled.eModelType)) {
        RPT_Error(MSG_SCHEDULED_MODEL_TYPE, szName, row.szModel.c_str(), szType);
      }
      if (MDL_Later(scheduled).pDriverSchedule != nullptr) {
        RPT_Error(MSG_SCHEDULED_MODEL_SCHEDULED, szName, row.szModel.c_str());
      }
    }
    if (pMdl->rising.empty()) RPT_Warning(MSG_DRIVER_SCHEDULE_GOLDEN_WAVEFORM, szName, "Rising");
    if (pMdl->falling.empty()) RPT_Warning(MSG_DRIVER_SCHEDULE_GOLDEN_WAVEFORM, szName, "Falling");
  }
}

void DRVSCH_Forget() { gSchedule = ScheduleState(); }

void DRVSCH_ResetRun() { gSchedule = ScheduleState(); }
