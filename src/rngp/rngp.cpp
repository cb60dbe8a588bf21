// rngp.cpp — reading four-column table rows and keeping them in file order.
#include "rngp/rngp.h"

namespace {

// One column through the shared column reader, stored compactly.
int ReadColumn(const char *szText, const char *szName, const char *szColumn, RNGP &row,
               int iColumn) {
  double dValue = 0.0;
  int iState = VAL_ABSENT;
  int iResult = CMN_GetColumnValue(szText, szName, szColumn, dValue, iState);
  row.Set(iColumn, dValue, iState);
  return iResult;
}

}  // namespace

int RNGP_ParseValues(const char *szFirst, const char *szTyp, const char *szMin, const char *szMax,
                     const char *szName, const char *szFirstColumn, RNGP &row) {
  RPT_ASSERT(szName != nullptr && szFirstColumn != nullptr);
  ReadColumn(szFirst, szName, szFirstColumn, row, COL_FIRST);
  ReadColumn(szTyp, szName, "Typical", row, COL_TYP);
  ReadColumn(szMin, szName, "Minimum", row, COL_MIN);
  return ReadColumn(szMax, szName, "Maximum", row, COL_MAX);
}

int RNGP_Parse(const char *szText, const char *szName, const char *szFirstColumn, RNGP &row) {
  RPT_ASSERT(szText != nullptr && szName != nullptr && szFirstColumn != nullptr);
  FIELDS fields;
  CMN_SplitFields(szText, 4, fields);
  RNG_CheckItemCount(fields.iTotal, 4, szName);
  row = RNGP();
  RNGP_ParseValues(fields.Item(0), fields.Item(1), fields.Item(2), fields.Item(3), szName,
                   szFirstColumn, row);
  return 1;
}

void RNGP_Append(RNGP_LIST &list, const RNGP &row, size_t &uiOutCount) {
  list.push_back(row);
  uiOutCount = list.size();
}

void RNGP_CheckEndsNotNA(const RNGP_LIST &rows, const char *szTable, int iLine) {
  RPT_ASSERT(!rows.empty() && szTable != nullptr);
  static const char *const kColumnWords[] = {"Typical", "Minimum", "Maximum"};
  bool bAnyMin = false;
  bool bAnyMax = false;
  for (const RNGP &row : rows) {
    bAnyMin = bAnyMin || row.Given(COL_MIN);
    bAnyMax = bAnyMax || row.Given(COL_MAX);
  }
  const bool abCheck[] = {true, bAnyMin, bAnyMax};
  const RNGP *apEnds[] = {&rows.front(), &rows.back()};
  const char *const aszEnds[] = {"First", "Last"};
  for (int iEnd = 0; iEnd < 2; ++iEnd) {
    for (int iColumn = COL_TYP; iColumn <= COL_MAX; ++iColumn) {
      if (abCheck[iColumn - COL_TYP] && apEnds[iEnd]->State(iColumn) == VAL_NA) {
        RPT_Error(MSG_TABLE_END_NA, aszEnds[iEnd],
                  kColumnWords[iColumn - COL_TYP], szTable, iLine);
      }
    }
  }
}
