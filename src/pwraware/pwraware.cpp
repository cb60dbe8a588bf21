// pwraware.cpp — reading the power-aware keywords of a model: [TTgnd] and [TTpower] as the
// typ/min/max values on their keyword lines; [ISSO PU] and [ISSO PD] as VI tables (without the
// monotonic order of 2.1's, which the format does not ask of them); [Composite Current] as the
// current-time table under the waveform it follows, whose time rules are a waveform's. After the
// scan, the ISSO tables are compared at 0 V with the pulldown and pullup currents they were
// extracted to equal there.
#include "pwraware/pwraware.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "cmn/cmn.h"
#include "mdl/mdl.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "pwl/pwl.h"
#include "report/report.h"

namespace {

constexpr const char *kCompositeWord = "Composite Current";
// The rows of an I-T table, as of a V-T table from IBIS 4.0 on.
constexpr size_t kMaxCompositeRows = 1000;
// The share of the larger current by which an ISSO table at 0 V may miss its VI table.
constexpr double kIssoTolerance = 0.02;

struct TimeKeyword {
  KeywordId eId;
  const char *szWord;
  std::optional<RNG> PWRAWARE::*pField;
};
constexpr TimeKeyword kTransitTimes[] = {
    {TTGND, "TTgnd", &PWRAWARE::pTTgnd},
    {TTPOWER, "TTpower", &PWRAWARE::pTTpower},
};

struct IssoKeyword {
  KeywordId eId;
  const char *szWord;
  std::unique_ptr<CRV> PWRAWARE::*pField;
  std::unique_ptr<CRV> MDL::*pVITable;  // the table it meets at 0 V
  const char *szVIWord;
};
constexpr IssoKeyword kIssoTables[] = {
    {ISSO_PD, "ISSO PD", &PWRAWARE::pIssoPd, &MDL::pPulldown, "Pulldown"},
    {ISSO_PU, "ISSO PU", &PWRAWARE::pIssoPu, &MDL::pPullup, "Pullup"},
};

struct PwrawareState {
  CRV *pComposite = nullptr;  // the [Composite Current] whose block runs, or none
  int iCompositeLine = 0;     // the line of its keyword
  // A [Composite Current] under no waveform: read and checked, kept nowhere.
  std::unique_ptr<CRV> pUnplaced;
};
thread_local PwrawareState gPwraware;

const TimeKeyword *FindTransitTime(int iId) {
  for (const TimeKeyword &entry : kTransitTimes) {
    if (entry.eId == iId) return &entry;
  }
  return nullptr;
}

const IssoKeyword *FindIsso(int iId) {
  for (const IssoKeyword &entry : kIssoTables) {
    if (entry.eId == iId) return &entry;
  }
  return nullptr;
}

PWRAWARE &PowerOf(MDL &mdl) {
  std::unique_ptr<PWRAWARE> &pPower = mdl.Later().pPower;
  if (pPower == nullptr) pPower = std::make_unique<PWRAWARE>();
  return *pPower;
}

void ReadTransitTime(const TimeKeyword &entry, const char *szText, MDL &mdl) {
  std::optional<RNG> &place = PowerOf(mdl).*(entry.pField);
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, entry.szWord, mdl.szName.c_str());
    return;
  }
  const char *pCursor = szText;
  const int iClosed = CMN_SkipPastBracket(pCursor);  // the scanner saw the "]"
  RPT_ASSERT(iClosed);
  RNG_ParseTypicalRequired(pCursor, entry.szWord, place.emplace());
}

// The table belongs to the waveform whose rows it follows.
void OpenComposite(const char *szText, MDL &mdl, int iPrevious) {
  WVFRM_LIST *pList = iPrevious == RISING_WAVEFORM    ? &mdl.rising
                      : iPrevious == FALLING_WAVEFORM ? &mdl.falling
                                                      : nullptr;
  std::unique_ptr<CRV> *pSlot = &gPwraware.pUnplaced;
  if (pList != nullptr && !pList->empty()) {
    pSlot = &pList->back()->pCompositeCurrent;
  } else {
    RPT_ErrorAtLine(MSG_COMPOSITE_CURRENT_PLACE);
  }
  *pSlot = std::make_unique<CRV>();
  (*pSlot)->ulLine = PARSE_GetLineNumber();
  CMN_CheckKeywordAlone(szText, kCompositeWord);
  gPwraware.pComposite = pSlot->get();
  gPwraware.iCompositeLine = static_cast<int>(PARSE_GetLineNumber());
}

// A row of time and the three currents; the times must increase, as in the waveform above.
void AddCompositeRow(const char *szText, CRV &table) {
  RNGP row;
  if (RNGP_Parse(szText, kCompositeWord, "Time", row) != 1) return;
  size_t uiCount = 0;
  RNGP_Append(table.rows, row, uiCount);
  if (uiCount == kMaxCompositeRows + 1) {
    RPT_ErrorAtLine(MSG_COMPOSITE_CURRENT_TOO_MANY_ROWS, static_cast<unsigned>(kMaxCompositeRows));
  }
  if (row.State(COL_FIRST) == VAL_NA) RPT_ErrorAtLine(MSG_WAVEFORM_TIME_NA, "Time");
  if (row.Given(COL_FIRST) && uiCount >= 2) {
    const RNGP &previous = table.rows[uiCount - 2];
    if (previous.Given(COL_FIRST) && previous.Value(COL_FIRST) >= row.Value(COL_FIRST)) {
      RPT_ErrorAtLine(MSG_WAVEFORM_TIME_NOT_INCREASING);
    }
  }
}

void CloseComposite() {
  CRV *pTable = gPwraware.pComposite;
  if (pTable == nullptr) return;
  const int iLine = gPwraware.iCompositeLine;
  gPwraware.pComposite = nullptr;
  pTable->rows.shrink_to_fit();
  if (pTable->rows.empty()) {
    RPT_Error(MSG_COMPOSITE_CURRENT_EMPTY, iLine);
  } else {
    RNGP_CheckEndsNotNA(pTable->rows, kCompositeWord, iLine);
  }
}

// True with the lowest and highest voltage of the rows usable for the corner.
bool Span(const CRV &table, int iCorner, double &dLow, double &dHigh) {
  bool bAny = false;
  for (const RNGP &row : table.rows) {
    if (!row.Given(COL_FIRST) || !row.Given(iCorner + 1)) continue;
    const double dVoltage = row.Value(COL_FIRST);
    dLow = bAny ? std::min(dLow, dVoltage) : dVoltage;
    dHigh = bAny ? std::max(dHigh, dVoltage) : dVoltage;
    bAny = true;
  }
  return bAny;
}

// The corner's current of a table at a voltage its rows reach.
bool CurrentAt(const CRV &table, double dVoltage, int iCorner, double &dCurrent) {
  double dLow = 0.0, dHigh = 0.0;
  if (!Span(table, iCorner, dLow, dHigh) || dVoltage < dLow || dVoltage > dHigh) return false;
  return PWL_Interpolate(&table, dVoltage, iCorner, dCurrent) == 1;
}

// The extraction holds the buffer's output at the other rail, so the ISSO table at 0 V is the
// VI table at the voltage between the rails, in each corner.
void CheckIssoAtZero(const MDL &mdl, const PWRAWARE &power) {
  for (const IssoKeyword &entry : kIssoTables) {
    const CRV *pIsso = (power.*(entry.pField)).get();
    const CRV *pTable = (mdl.*(entry.pVITable)).get();
    if (pIsso == nullptr || pTable == nullptr) continue;
    for (int iCorner = CORNER_TYP; iCorner < PWL_CORNER_COUNT; ++iCorner) {
      double dPowerClamp = 0.0, dPullup = 0.0, dGndClamp = 0.0, dPulldown = 0.0;
      PWL_ReferenceVoltages(mdl, iCorner, dPowerClamp, dPullup, dGndClamp, dPulldown);
      const double dSupply = dPullup - dPulldown;
      double dIsso = 0.0, dCurrent = 0.0;
      if (!(dSupply > 0.0) || !CurrentAt(*pIsso, 0.0, iCorner, dIsso) ||
          !CurrentAt(*pTable, dSupply, iCorner, dCurrent)) {
        continue;
      }
      const double dLimit = kIssoTolerance * std::max(std::fabs(dIsso), std::fabs(dCurrent));
      if (std::fabs(dIsso - dCurrent) > dLimit) {
        RPT_Warning(MSG_ISSO_AT_ZERO_DIFFERS, mdl.szName.c_str(), PWL_CornerName(iCorner),
                    entry.szWord, dIsso, entry.szVIWord, dSupply, dCurrent);
      }
    }
  }
}

}  // namespace

bool PWRAWARE_IsKeyword(int iId) {
  return FindTransitTime(iId) != nullptr || FindIsso(iId) != nullptr || iId == COMPOSITE_CURRENT;
}

void PWRAWARE_Keyword(int iId, const char *szText, MDL &mdl, int iPrevious) {
  RPT_ASSERT(szText != nullptr);
  if (const TimeKeyword *pTime = FindTransitTime(iId)) {
    ReadTransitTime(*pTime, szText, mdl);
  } else if (const IssoKeyword *pIsso = FindIsso(iId)) {
    CRV_Init(szText, pIsso->szWord, PowerOf(mdl).*(pIsso->pField), false);
  } else if (iId == COMPOSITE_CURRENT) {
    OpenComposite(szText, mdl, iPrevious);
  }
}

void PWRAWARE_Parse(int iId, const char *szText, MDL &mdl) {
  RPT_ASSERT(szText != nullptr);
  if (const IssoKeyword *pIsso = FindIsso(iId)) {
    if (CRV *pTable = (PowerOf(mdl).*(pIsso->pField)).get())
      CRV_Parse(szText, pTable, pIsso->szWord);
  } else if (iId == COMPOSITE_CURRENT) {
    if (gPwraware.pComposite != nullptr) AddCompositeRow(szText, *gPwraware.pComposite);
  } else {
    // The transit times stand on their keyword line.
    RPT_ErrorAtLine(MSG_EXPECTING_KEYWORD);
  }
}

void PWRAWARE_KeywordEnd(int iId, const MDL &mdl) {
  if (const IssoKeyword *pIsso = FindIsso(iId)) {
    const PWRAWARE *pPower = MDL_Later(mdl).pPower.get();
    if (pPower == nullptr) return;
    CRV_KeywordEnd(mdl.szName.c_str(), mdl.eModelType, iId, (pPower->*(pIsso->pField)).get(),
                   pIsso->szWord);
  } else if (iId == COMPOSITE_CURRENT) {
    CloseComposite();
  }
}

void PWRAWARE_CheckAll(const MDL *pModels) {
  for (const MDL *p = pModels; p != nullptr; p = p->pNext.get()) {
    const PWRAWARE *pPower = MDL_Later(*p).pPower.get();
    // The format gives these tables for CMOS buffers; the ECL types count their tables from
    // another rail.
    if (pPower == nullptr || MDL_IsEcl(p->eModelType)) continue;
    CheckIssoAtZero(*p, *pPower);
  }
}

void PWRAWARE_Forget() { gPwraware = PwrawareState(); }

void PWRAWARE_ResetRun() { gPwraware = PwrawareState(); }
