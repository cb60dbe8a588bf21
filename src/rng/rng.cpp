// rng.cpp — reading typical/minimum/maximum triples.
#include "rng/rng.h"

int RNG_ParseValues(const char *szTyp, const char *szMin, const char *szMax, const char *szName,
                    RNG &rng) {
  RPT_ASSERT(szName != nullptr);
  // All three are always converted, so every bad column is reported.
  int iTyp = CMN_GetColumnValue(szTyp, szName, "Typical", rng.typ.dValue, rng.typ.iState);
  int iMin = CMN_GetColumnValue(szMin, szName, "Minimum", rng.min.dValue, rng.min.iState);
  int iMax = CMN_GetColumnValue(szMax, szName, "Maximum", rng.max.dValue, rng.max.iState);
  // One column that fails makes the result 0, yet whatever the others yielded stays in rng.
  return iTyp == 1 && iMin == 1 && iMax == 1;
}

void RNG_CheckItemCount(int iTotal, int iExpected, const char *szName) {
  RPT_ASSERT(szName != nullptr && iExpected >= 3);
  static const char *const kCorners[] = {"typical", "minimum", "maximum"};
  if (iTotal < 1 || iTotal > iExpected) {
    RPT_ErrorAtLine(MSG_ITEM_COUNT, iTotal, szName,
                    iExpected);
    return;
  }
  for (int i = 3 - (iExpected - iTotal); i < 3; ++i) {
    RPT_ErrorAtLine(MSG_CORNER_VALUE_MISSING, kCorners[i], szName);
  }
}

int RNG_Parse(const char *szText, const char *szName, RNG &out) {
  RPT_ASSERT(szText != nullptr && szName != nullptr);
  FIELDS fields;
  CMN_SplitFields(szText, 3, fields);
  RNG_CheckItemCount(fields.iTotal, 3, szName);
  // Cleared before converting, so a reused triple carries nothing over from an earlier line. A
  // wrong item count does not stop the reading.
  out = RNG();
  return RNG_ParseValues(fields.Item(0), fields.Item(1), fields.Item(2), szName, out);
}

int RNG_ParseTypicalRequired(const char *szText, const char *szName, RNG &out) {
  const int iConverted = RNG_Parse(szText, szName, out);
  if (out.typ.iState == VAL_NA) RPT_ErrorAtLine(MSG_NA_TYPICAL);
  return iConverted;
}
