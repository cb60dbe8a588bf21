// ramp.cpp — reading [Ramp]: the dV/dt_r and dV/dt_f fractions of each corner and R_load, and
// the check at the end of the block that both edges were given.
//
// The values are not compared with each other here; the range checks after the scan look at the
// time part of each fraction.
#include "ramp/ramp.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "parse/parse.h"
#include "report/report.h"
#include "rng/rng.h"

namespace {

enum RampSub : int { SUB_NONE = 0, SUB_DVDT_R = 1, SUB_DVDT_F = 2, SUB_R_LOAD = 3 };

struct SubEntry {
  const char *szWord;
  RampSub eSub;
};
// ORDER SEARCH: compared exactly, case included; the end entry is never matched.
constexpr SubEntry kSubParameters[] = {
    {"dV/dt_r", SUB_DVDT_R},
    {"dV/dt_f", SUB_DVDT_F},
    {"R_load", SUB_R_LOAD},
    {"NOT_SUB", SUB_NONE},
};
static_assert(std::size(kSubParameters) == SUB_R_LOAD + 1, "one entry per sub-parameter, end last");

struct RampState {
  const RAMP *pOpen = nullptr;  // the ramp last started, whose line this is, or none
  int iLine = 0;                // line of its keyword
};
thread_local RampState gRamp;

// szWord is not empty.
RampSub LookupSubParameter(std::string_view szWord) {
  for (size_t i = 0; i + 1 < std::size(kSubParameters); ++i) {
    const char *szEntry = kSubParameters[i].szWord;
    if (szEntry[0] == szWord[0] && szWord == szEntry) return kSubParameters[i].eSub;
  }
  return SUB_NONE;
}

// One corner written dV/dt, or NA. Returns 1 when read (given or NA); 0 otherwise, reported
// unless the text is missing.
int ParseCorner(const char *szText, DVDT_CORNER &corner, const char *szWord,
                const char *szCornerWord) {
  corner.iState = VAL_ABSENT;
  if (szText == nullptr) return 0;
  FIELDS fields;
  CMN_SplitFieldsSep(szText, 3, '/', fields);
  int iResult = 0;
  if (fields.iTotal == 1) {
    if (CMN_StrEqualNoCase(fields.Item(0), "NA")) {
      corner.iState = VAL_NA;
      iResult = 1;
    }
  } else if (fields.iTotal == 3 && std::strcmp(fields.Item(1), "/") == 0) {
    switch (CMN_GetValue(fields.Item(0), corner.dV)) {
      case 0:
        RPT_ErrorAtLine(MSG_RAMP_INVALID_VALUE, szWord, szCornerWord, szText);
        return 0;
      case 2:
        RPT_WarningAtLine(MSG_SUSPICIOUS_VALUE, szCornerWord, szWord,
                          fields.Item(0));
        break;
      default: break;
    }
    iResult = CMN_GetValue(fields.Item(2), corner.dt);
    if (iResult == 2) {
      RPT_WarningAtLine(MSG_SUSPICIOUS_VALUE, szCornerWord, szWord,
                        fields.Item(2));
      iResult = 1;
    }
    if (iResult == 1) corner.iState = VAL_GIVEN;
  }
  if (iResult == 0) {
    RPT_ErrorAtLine(MSG_RAMP_INVALID_VALUE, szWord, szCornerWord, szText);
  }
  return iResult;
}

void ParseValues(const char *szTyp, const char *szMin, const char *szMax, const char *szWord,
                 DVDT &dvdt) {
  if (ParseCorner(szTyp, dvdt.typ, szWord, "Typical") == 1 && dvdt.typ.iState == VAL_NA) {
    RPT_ErrorAtLine(MSG_RAMP_NA_TYPICAL, szWord);
  }
  ParseCorner(szMin, dvdt.min, szWord, "Minimum");
  ParseCorner(szMax, dvdt.max, szWord, "Maximum");
}

void SetDvdt(const char *szText, std::optional<DVDT> &place, const char *szWord,
             const char *szModelName) {
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, szWord, szModelName);
    return;
  }
  // Given from here on, however bad its values.
  DVDT &dvdt = place.emplace();
  const char *pCursor = szText;
  CMN_SkipBlanks(pCursor);
  CMN_SkipToken(pCursor);
  FIELDS fields;
  CMN_SplitFields(pCursor, 3, fields);
  RNG_CheckItemCount(fields.iTotal, 3, szWord);
  ParseValues(fields.Item(0), fields.Item(1), fields.Item(2), szWord, dvdt);
}

void SetRLoad(const char *szText, RAMP &ramp, const char *szModelName) {
  // Only a valid R_load counts: after an unreadable one the next line is read afresh.
  if (ramp.iRLoadState == 1) {
    RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, "R_load", szModelName);
    return;
  }
  FIELDS fields;
  CMN_SplitFieldsSep(szText, 3, '=', fields);
  if (fields.iTotal < 3) {
    RPT_ErrorAtLine(MSG_RAMP_INVALID_LINE, "R_load");
    return;
  }
  if (fields.iTotal > 3) {
    RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal,
                    "R_load", 3);
  }
  if (std::strcmp(fields.Item(1), "=") != 0) {
    RPT_ErrorAtLine(MSG_RAMP_INVALID_LINE, "R_load");
    return;
  }
  switch (CMN_GetValue(fields.Item(2), ramp.dRLoad)) {
    case 0: RPT_ErrorAtLine(MSG_INVALID_VALUE, "R_load", fields.Item(2)); break;
    case 2:
      RPT_WarningAtLine(MSG_SUSPICIOUS_VALUE, "Ramp", "R_load",
                        fields.Item(2));
      ramp.iRLoadState = 1;
      break;
    default: ramp.iRLoadState = 1; break;
  }
}

}  // namespace

int RAMP_Init(const char *szText, std::unique_ptr<RAMP> &pSlot) {
  RPT_ASSERT(szText != nullptr);
  if (pSlot != nullptr) {
    RPT_ErrorAtLine(MSG_RAMP_REPEATED);
    pSlot.reset();
  }
  pSlot = std::make_unique<RAMP>();
  pSlot->ulLine = PARSE_GetLineNumber();

  CMN_CheckKeywordAlone(szText, "Ramp", __FILE_NAME__, MSG_RAMP_KEYWORD_NOT_CLOSED);
  gRamp.pOpen = pSlot.get();
  gRamp.iLine = static_cast<int>(PARSE_GetLineNumber());
  return 1;
}

void RAMP_Parse(const char *szText, RAMP *pRamp, const char *szModelName) {
  RPT_ASSERT(szText != nullptr && pRamp != nullptr && szModelName != nullptr);
  std::string_view szFirst = CMN_FirstField(szText, '=');
  switch (!szFirst.empty() ? LookupSubParameter(szFirst) : SUB_NONE) {
    case SUB_DVDT_R: SetDvdt(szText, pRamp->pDvdtR, "dV/dt_r", szModelName); break;
    case SUB_DVDT_F: SetDvdt(szText, pRamp->pDvdtF, "dV/dt_f", szModelName); break;
    case SUB_R_LOAD: SetRLoad(szText, *pRamp, szModelName); break;
    case SUB_NONE: RPT_ErrorAtLine(MSG_UNKNOWN_RAMP_LINE); break;
  }
}

void RAMP_KeywordEnd(RAMP *pRamp) {
  if (pRamp == nullptr || pRamp != gRamp.pOpen) return;
  if (!pRamp->pDvdtR.has_value()) {
    RPT_Error(MSG_RAMP_SLOPE_MISSING, "dV/dt_r", gRamp.iLine);
  }
  if (!pRamp->pDvdtF.has_value()) {
    RPT_Error(MSG_RAMP_SLOPE_MISSING, "dV/dt_f", gRamp.iLine);
  }
}

void RAMP_Forget() { gRamp = RampState(); }

void RAMP_ResetRun() { gRamp = RampState(); }
