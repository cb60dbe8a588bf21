// wvfrm.cpp — reading [Rising Waveform] and [Falling Waveform]: the fixture sub-parameters, the
// time/voltage rows with their time rules, and the checks at the end of each waveform's block.
//
// A model may carry many waveforms of each kind; each is appended to its model's list when its
// keyword starts, so even an incomplete one takes part in the cross-checks after the scan.
#include "wvfrm/wvfrm.h"

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "cmn/cmn.h"
#include "parse/parse.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

// Of one kind in one model, as the 2.1 checker reads the limit; of both kinds together in a
// run of a later version, as the format's text states it.
constexpr size_t kMaxWaveforms = 100;
static_assert(kVersions[VER_2_1].uiWaveformRowLimit == 100, "the 2.1 limit of rows");

using FixtureField = std::optional<double> WVFRM::*;

struct SubEntry {
  const char *szWord;
  FixtureField pField;
};
// ORDER SEARCH and ORDER FIXTURE: compared exactly, case included; each entry selects the field
// of the same rank.
constexpr SubEntry kSubParameters[] = {
    {"R_fixture", &WVFRM::pdRFixture},
    {"V_fixture", &WVFRM::pdVFixture},
    {"V_fixture_min", &WVFRM::pdVFixtureMin},
    {"V_fixture_max", &WVFRM::pdVFixtureMax},
    {"C_fixture", &WVFRM::pdCFixture},
    {"L_fixture", &WVFRM::pdLFixture},
    {"R_dut", &WVFRM::pdRDut},
    {"L_dut", &WVFRM::pdLDut},
    {"C_dut", &WVFRM::pdCDut},
};
static_assert(std::size(kSubParameters) == 9, "one entry per fixture field");

struct WvfrmState {
  WVFRM *pCurrent = nullptr;  // the waveform whose block runs, or none
  int iLine = 0;              // line of its keyword
};
thread_local WvfrmState gWvfrm;

// szWord is not empty.
const SubEntry *LookupSubParameter(std::string_view szWord) {
  for (const SubEntry &entry : kSubParameters) {
    if (entry.szWord[0] == szWord[0] && szWord == entry.szWord) return &entry;
  }
  return nullptr;
}

void SetFixture(const char *szText, std::optional<double> &place, const char *szWord,
                const char *szSubWord, const WVFRM &waveform) {
  if (!waveform.points.empty()) {
    RPT_ErrorAtLine(MSG_WAVEFORM_SETTING_LATE, szSubWord);
  }
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_WAVEFORM_SETTING_REPEATED, szWord, szSubWord);
    return;
  }
  // Given from here on, however bad the line.
  double &dValue = place.emplace(0.0);
  FIELDS fields;
  CMN_SplitFieldsSep(szText, 3, '=', fields);
  if (fields.iTotal < 3) {
    RPT_ErrorAtLine(MSG_WAVEFORM_INVALID_LINE, szWord);
    return;
  }
  if (fields.iTotal > 3) {
    RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal,
                    szWord, 3);
  }
  if (std::strcmp(fields.Item(1), "=") != 0) {
    RPT_ErrorAtLine(MSG_WAVEFORM_INVALID_LINE, szWord);
    return;
  }
  switch (CMN_GetValue(fields.Item(2), dValue)) {
    case 0: RPT_ErrorAtLine(MSG_INVALID_VALUE, szWord, fields.Item(2)); break;
    case 2:
      RPT_WarningAtLine(MSG_SUSPICIOUS_VALUE, szWord, szSubWord,
                        fields.Item(2));
      break;
    default: break;
  }
}

// Appends a row read from the waveform's data line, with the findings on it.
void AddRow(const RNGP &row, RNGP_LIST &points, const char *szWord) {
  size_t uiCount = 0;
  RNGP_Append(points, row, uiCount);
  const VER_RULES &rules = VER_Rules();
  if (uiCount == rules.uiWaveformRowLimit + 1) {
    if (VER_Newer()) {
      RPT_ErrorAtLine(MSG_WAVEFORM_ROWS_FOR_VERSION, szWord,
                      static_cast<unsigned>(rules.uiWaveformRowLimit), rules.szName);
    } else {
      RPT_ErrorAtLine(MSG_WAVEFORM_TOO_MANY_POINTS, szWord);
    }
  }
  if (row.State(COL_FIRST) == VAL_NA) RPT_ErrorAtLine(MSG_WAVEFORM_TIME_NA, "Time");
  // Only two given times in a row are compared: a row after an NA or unreadable time is not.
  if (row.Given(COL_FIRST) && uiCount >= 2) {
    const RNGP &previous = points[uiCount - 2];
    if (previous.Given(COL_FIRST) && previous.Value(COL_FIRST) >= row.Value(COL_FIRST)) {
      RPT_ErrorAtLine(MSG_WAVEFORM_TIME_NOT_INCREASING);
    }
  }
}

}  // namespace

int WVFRM_Init(const char *szText, WVFRM_LIST &list, const char *szWord, size_t uiOtherKind,
               const char *szModelName) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr && szModelName != nullptr);
  size_t uiEarlier = list.size();
  list.push_back(std::make_unique<WVFRM>());
  list.back()->ulLine = PARSE_GetLineNumber();
  if (VER_Newer()) {
    if (uiEarlier + uiOtherKind >= kMaxWaveforms) {
      RPT_ErrorAtLine(MSG_WAVEFORM_TABLES_PER_MODEL, szModelName);
    }
  } else if (uiEarlier >= kMaxWaveforms) {
    RPT_ErrorAtLine(MSG_TOO_MANY_WAVEFORMS, szWord);
  }

  CMN_CheckKeywordAlone(szText, szWord, __FILE_NAME__, MSG_WVFRM_KEYWORD_NOT_CLOSED);
  gWvfrm.pCurrent = list.back().get();
  gWvfrm.iLine = static_cast<int>(PARSE_GetLineNumber());
  return 1;
}

void WVFRM_Parse(const char *szText, const char *szWord) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr);
  WVFRM *pWaveform = gWvfrm.pCurrent;
  if (pWaveform == nullptr) return;
  // The usual line is four plain numbers: its first field names no sub-parameter and reads as a
  // value, and the row is read without a finding.
  RNGP row;
  if (RNGP_ParsePlain(szText, row)) {
    AddRow(row, pWaveform->points, szWord);
    return;
  }
  std::string_view szFirst = CMN_FirstField(szText, '=');
  if (szFirst.empty()) return;
  const SubEntry *pEntry = LookupSubParameter(szFirst);
  if (pEntry != nullptr) {
    SetFixture(szText, pWaveform->*(pEntry->pField), szWord, pEntry->szWord, *pWaveform);
    return;
  }
  double dValue = 0.0;
  int iIsNA = 0;
  if (CMN_GetValueOrNA(szFirst, dValue, iIsNA) != 0) {
    if (RNGP_Parse(szText, szWord, "Time", row) == 1) AddRow(row, pWaveform->points, szWord);
  } else {
    RPT_ErrorAtLine(MSG_UNKNOWN_WAVEFORM_LINE, szWord);
  }
}

void WVFRM_KeywordEnd(const char *szEdge) {
  RPT_ASSERT(szEdge != nullptr);
  WVFRM *pWaveform = gWvfrm.pCurrent;
  if (pWaveform == nullptr) return;
  int iLine = gWvfrm.iLine;
  gWvfrm = WvfrmState();
  // The table is complete: give back what growing it reserved.
  pWaveform->points.shrink_to_fit();

  if (!pWaveform->pdRFixture.has_value()) {
    RPT_Error(MSG_WAVEFORM_FIXTURE_MISSING, "R_fixture", szEdge, iLine);
  }
  if (!pWaveform->pdVFixture.has_value()) {
    RPT_Error(MSG_WAVEFORM_FIXTURE_MISSING, "V_fixture", szEdge, iLine);
  }
  const RNGP_LIST &rows = pWaveform->points;
  if (rows.size() < 2) {
    RPT_Error(MSG_WAVEFORM_TOO_FEW_POINTS, szEdge, iLine);
    return;
  }
  const std::string sTable = std::string(szEdge) + " Waveform";
  RNGP_CheckEndsNotNA(rows, sTable.c_str(), iLine);
}

void WVFRM_AddRow(const char *szText, RNGP_LIST &points, const char *szWord) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr);
  RNGP row;
  if (RNGP_ParsePlain(szText, row) || RNGP_Parse(szText, szWord, "Time", row) == 1) {
    AddRow(row, points, szWord);
  }
}

void WVFRM_Forget() { gWvfrm = WvfrmState(); }

void WVFRM_ResetRun() { gWvfrm = WvfrmState(); }
