// srselem.cpp — reading a model's series elements: the typ/min/max values of the R, L and C
// elements, the [Series Current] table and the [Series MOSFET] tables with their Vds, each
// joining the path its model's type and its place give it (a Series model's, or the [On] or
// [Off] state of a Series_switch), and the checks of the model types they are valid for, their
// places, repeats and the elements they need beside them.
//
// The tables are VI tables in form, read by crv without the monotonic order of 2.1's: the format
// asks none of them.
#include "srselem/srselem.h"

#include <cstring>
#include <string>

#include "cmn/cmn.h"
#include "mdl/mdl.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr const char *kSeriesCurrentWord = "Series Current";
constexpr const char *kMosfetWord = "Series MOSFET";
constexpr const char *kVdsWord = "Vds";
// Tables of one model: more are reported; beyond them a table's Vds is not compared with the
// others', so that no file makes the comparisons grow with the square of its tables.
constexpr unsigned kMaxMosfets = 100;

// ORDER SERIES_STATES: the keyword that opens a state, for messages.
constexpr const char *kStateWords[] = {"", "On", "Off"};
static_assert(std::size(kStateWords) == SS_COUNT, "one word per state");

// An element that may stand only beside another in its path.
struct Dependency {
  SRSELEM_Element eElement;
  SRSELEM_Element eNeeds;
};
constexpr Dependency kDependencies[] = {
    {SE_RL_SERIES, SE_L_SERIES},
    {SE_LC_SERIES, SE_C_SERIES},
    {SE_RC_SERIES, SE_C_SERIES},
};

struct SrselemState {
  const CRV *pOpenMosfet = nullptr;  // the [Series MOSFET] table whose block runs, or none
  int iMosfetLine = 0;               // the line of its keyword
};
thread_local SrselemState gSrselem;

int ElementOf(int iId) {
  for (int i = 0; i < SE_COUNT; ++i) {
    if (kSeriesElements[i].eId == iId) return i;
  }
  return -1;
}

// The series elements of the model, made at the first of its series keywords.
SRSELEM &SeriesOf(MDL &mdl) {
  std::unique_ptr<SRSELEM> &pSeries = mdl.Later().pSeries;
  if (pSeries == nullptr) pSeries = std::make_unique<SRSELEM>();
  return *pSeries;
}

// The keyword line's text after its "]", which the scanner has seen.
const char *AfterBracket(const char *szText) {
  const char *pCursor = szText;
  const int iClosed = CMN_SkipPastBracket(pCursor);
  RPT_ASSERT(iClosed);
  return pCursor;
}

// The element keywords and the tables are for series models only; a model whose Model_type is
// missing or not valid has been reported as such.
void CheckModelType(const MDL &mdl, const char *szWord) {
  const char *szType = MDL_ModelTypeName(mdl.eModelType);
  if (szType != nullptr && !MDL_IsSeries(mdl.eModelType)) {
    RPT_ErrorAtLine(MSG_SERIES_KEYWORD_MODEL_TYPE, szWord, szType);
  }
}

// The path an element keyword joins. In a Series_switch model it must come under a state.
SRSELEM_PATH &JoinPath(MDL &mdl, const char *szWord) {
  CheckModelType(mdl, szWord);
  SRSELEM &series = SeriesOf(mdl);
  if (series.eState == SS_OUTSIDE && mdl.eModelType == MT_SERIES_SWITCH) {
    RPT_ErrorAtLine(MSG_SERIES_ELEMENT_OUTSIDE_STATE, szWord);
  }
  SRSELEM_PATH &path = *series.Path(series.eState);
  if (path.ulLine == 0) path.ulLine = PARSE_GetLineNumber();
  return path;
}

void OpenState(int eState, const char *szText, MDL &mdl) {
  const char *szWord = kStateWords[eState];
  CMN_CheckKeywordAlone(szText, szWord);
  const char *szType = MDL_ModelTypeName(mdl.eModelType);
  if (szType != nullptr && mdl.eModelType != MT_SERIES_SWITCH) {
    RPT_ErrorAtLine(MSG_SWITCH_STATE_MODEL_TYPE, szWord, szType);
  }
  SRSELEM &series = SeriesOf(mdl);
  std::optional<SRSELEM_PATH> &state = eState == SS_ON ? series.on : series.off;
  if (state.has_value()) {
    // The keywords after it join the state the first one opened.
    RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, szWord, mdl.szName.c_str());
  } else {
    state.emplace().ulLine = PARSE_GetLineNumber();
  }
  series.eState = eState;
}

void ReadElement(int iElement, const char *szText, MDL &mdl) {
  const char *szWord = kSeriesElements[iElement].szWord;
  SRSELEM_PATH &path = JoinPath(mdl, szWord);
  std::optional<RNG> &place = path.aElements[iElement];
  const int eState = SeriesOf(mdl).eState;
  if (place.has_value()) {
    // The first is kept, as for any value of a model given twice.
    if (eState == SS_OUTSIDE) {
      RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, szWord, mdl.szName.c_str());
    } else {
      RPT_ErrorAtLine(MSG_SERIES_ELEMENT_REPEATED, szWord, kStateWords[eState], mdl.szName.c_str());
    }
    return;
  }
  RNG_ParseTypicalRequired(AfterBracket(szText), szWord, place.emplace());
}

void OpenMosfet(const char *szText, MDL &mdl) {
  SRSELEM_PATH &path = JoinPath(mdl, kMosfetWord);
  SRSELEM &series = SeriesOf(mdl);
  if (++series.uiMosfets > kMaxMosfets) {
    RPT_ErrorAtLine(MSG_SERIES_MOSFET_TOO_MANY, mdl.szName.c_str());
  }
  SRSELEM_MOSFET &mosfet = path.mosfets.emplace_back();
  CRV_Init(szText, kMosfetWord, mosfet.pTable, false);
  gSrselem.pOpenMosfet = mosfet.pTable.get();
  gSrselem.iMosfetLine = static_cast<int>(PARSE_GetLineNumber());
}

// "Vds = 1.0": before the rows, above 0, and another value than the path's earlier tables'.
void ReadVds(const char *szText, MDL &mdl, SRSELEM_PATH &path) {
  SRSELEM_MOSFET &mosfet = path.mosfets.back();
  if (!mosfet.pTable->rows.empty()) RPT_ErrorAtLine(MSG_SERIES_MOSFET_VDS_LATE);
  const bool bFirst = !mosfet.pdVds.has_value();
  if (!MDL_ReadValue(szText, mdl.szName.c_str(), kVdsWord, mosfet.pdVds) || !bFirst) return;
  const double dVds = *mosfet.pdVds;
  if (!(dVds > 0.0)) RPT_ErrorAtLine(MSG_SERIES_MOSFET_VDS_NOT_POSITIVE, dVds);
  if (SeriesOf(mdl).uiMosfets > kMaxMosfets) return;
  for (size_t i = 0; i + 1 < path.mosfets.size(); ++i) {
    const std::optional<double> &pdEarlier = path.mosfets[i].pdVds;
    if (pdEarlier.has_value() && *pdEarlier == dVds) {
      const int eState = SeriesOf(mdl).eState;
      const std::string szWhere = eState == SS_OUTSIDE
                                      ? std::string()
                                      : std::string(" under [") + kStateWords[eState] + "]";
      RPT_ErrorAtLine(MSG_SERIES_MOSFET_VDS_REPEATED, dVds, szWhere.c_str(), mdl.szName.c_str());
      return;
    }
  }
}

void ParseMosfetLine(const char *szText, MDL &mdl) {
  SRSELEM &series = SeriesOf(mdl);
  SRSELEM_PATH &path = *series.Path(series.eState);
  if (path.mosfets.empty() || path.mosfets.back().pTable.get() != gSrselem.pOpenMosfet) return;
  const std::string_view szFirst = CMN_FirstField(szText, '=');
  if (szFirst == kVdsWord) {
    ReadVds(szText, mdl, path);
    return;
  }
  double dValue = 0.0;
  int iIsNA = 0;
  if (!szFirst.empty() && CMN_GetValueOrNA(std::string(szFirst).c_str(), dValue, iIsNA) != 0) {
    CRV_Parse(szText, path.mosfets.back().pTable.get(), kMosfetWord);
  } else {
    RPT_ErrorAtLine(MSG_SERIES_MOSFET_UNKNOWN_LINE);
  }
}

void CloseMosfet(const MDL &mdl) {
  const SRSELEM &series = *MDL_Later(mdl).pSeries;
  const SRSELEM_PATH &path = *series.Path(series.eState);
  if (path.mosfets.empty() || path.mosfets.back().pTable.get() != gSrselem.pOpenMosfet) return;
  const SRSELEM_MOSFET &mosfet = path.mosfets.back();
  if (!mosfet.pdVds.has_value()) {
    RPT_Error(MSG_SERIES_MOSFET_VDS_MISSING, gSrselem.iMosfetLine);
  }
  CRV_KeywordEnd(mdl.szName.c_str(), mdl.eModelType, SERIES_MOSFET, mosfet.pTable.get(),
                 kMosfetWord);
}

void CheckDependencies(const MDL &mdl, const SRSELEM_PATH &path, int eState) {
  const std::string szWhere =
      eState == SS_OUTSIDE ? std::string() : std::string(" under [") + kStateWords[eState] + "]";
  for (const Dependency &dependency : kDependencies) {
    if (path.aElements[dependency.eElement].has_value() &&
        !path.aElements[dependency.eNeeds].has_value()) {
      RPT_Error(MSG_SERIES_ELEMENT_REQUIRES, mdl.szName.c_str(),
                kSeriesElements[dependency.eElement].szWord,
                kSeriesElements[dependency.eNeeds].szWord, szWhere.c_str());
    }
  }
}

}  // namespace

SRSELEM_PATH *SRSELEM::Path(int eState) {
  switch (eState) {
    case SS_ON: return on.has_value() ? &*on : &outside;
    case SS_OFF: return off.has_value() ? &*off : &outside;
    default: return &outside;
  }
}

const SRSELEM_PATH *SRSELEM::Path(int eState) const {
  return const_cast<SRSELEM *>(this)->Path(eState);
}

bool SRSELEM_IsKeyword(int iId) {
  return iId == KEY_ON || iId == KEY_OFF || ElementOf(iId) >= 0 || iId == SERIES_CURRENT ||
         iId == SERIES_MOSFET;
}

void SRSELEM_Keyword(int iId, const char *szText, MDL &mdl) {
  RPT_ASSERT(szText != nullptr);
  if (!SRSELEM_IsKeyword(iId)) {
    // Under a state of a Series_switch model only the series keywords may follow.
    const SRSELEM *pSeries = MDL_Later(mdl).pSeries.get();
    if (iId == MODEL || mdl.eModelType != MT_SERIES_SWITCH || pSeries == nullptr ||
        pSeries->eState == SS_OUTSIDE) {
      return;
    }
    const char *pClose = std::strchr(szText, ']');
    RPT_ASSERT(pClose != nullptr);
    const std::string szName(szText + 1, static_cast<size_t>(pClose - (szText + 1)));
    RPT_ErrorAtLine(MSG_KEYWORD_UNDER_SWITCH_STATE, szName.c_str());
    return;
  }
  if (iId == KEY_ON || iId == KEY_OFF) {
    OpenState(iId == KEY_ON ? SS_ON : SS_OFF, szText, mdl);
  } else if (const int iElement = ElementOf(iId); iElement >= 0) {
    ReadElement(iElement, szText, mdl);
  } else if (iId == SERIES_CURRENT) {
    SRSELEM_PATH &path = JoinPath(mdl, kSeriesCurrentWord);
    CRV_Init(szText, kSeriesCurrentWord, path.pSeriesCurrent, false);
  } else {
    OpenMosfet(szText, mdl);
  }
}

void SRSELEM_Parse(int iId, const char *szText, MDL &mdl) {
  RPT_ASSERT(szText != nullptr);
  if (iId == SERIES_CURRENT) {
    SRSELEM &series = SeriesOf(mdl);
    CRV *pTable = series.Path(series.eState)->pSeriesCurrent.get();
    if (pTable != nullptr) CRV_Parse(szText, pTable, kSeriesCurrentWord);
  } else if (iId == SERIES_MOSFET) {
    ParseMosfetLine(szText, mdl);
  } else {
    // [On], [Off] and the elements hold everything on their keyword line.
    RPT_ErrorAtLine(MSG_EXPECTING_KEYWORD);
  }
}

void SRSELEM_KeywordEnd(int iId, MDL &mdl) {
  const SRSELEM *pSeries = MDL_Later(mdl).pSeries.get();
  if (pSeries == nullptr) return;
  if (iId == SERIES_CURRENT) {
    CRV_KeywordEnd(mdl.szName.c_str(), mdl.eModelType, SERIES_CURRENT,
                   pSeries->Path(pSeries->eState)->pSeriesCurrent.get(), kSeriesCurrentWord);
  } else if (iId == SERIES_MOSFET) {
    CloseMosfet(mdl);
    gSrselem = SrselemState();
  }
}

void SRSELEM_CheckModel(const MDL &mdl) {
  const SRSELEM *pSeries = MDL_Later(mdl).pSeries.get();
  // A model that references an [External Model] may leave its native data incomplete: the
  // external circuit describes both states through its D_switch port.
  if (mdl.eModelType == MT_SERIES_SWITCH && MDL_Later(mdl).pExternalModel == nullptr) {
    if (pSeries == nullptr || !pSeries->on.has_value()) {
      RPT_Error(MSG_SWITCH_STATE_MISSING, mdl.szName.c_str(), kStateWords[SS_ON]);
    }
    if (pSeries == nullptr || !pSeries->off.has_value()) {
      RPT_Error(MSG_SWITCH_STATE_MISSING, mdl.szName.c_str(), kStateWords[SS_OFF]);
    }
  }
  if (pSeries == nullptr) return;
  CheckDependencies(mdl, pSeries->outside, SS_OUTSIDE);
  if (pSeries->on.has_value()) CheckDependencies(mdl, *pSeries->on, SS_ON);
  if (pSeries->off.has_value()) CheckDependencies(mdl, *pSeries->off, SS_OFF);
}

void SRSELEM_Forget() { gSrselem = SrselemState(); }

void SRSELEM_ResetRun() { gSrselem = SrselemState(); }
