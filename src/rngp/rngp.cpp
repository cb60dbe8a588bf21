// rngp.cpp — reading four-column table rows and keeping them in file order.
#include "rngp/rngp.h"

namespace {

// ORDER COLUMNS: the words of the triple's columns, the first column's given by the caller.
constexpr const char *kCornerWords[] = {"Typical", "Minimum", "Maximum"};

// One column through the shared column reader, stored compactly.
template <typename TEXT>
int ReadColumn(TEXT text, const char *szName, const char *szColumn, RNGP &row, int iColumn) {
  double dValue = 0.0;
  int iState = VAL_ABSENT;
  int iResult = CMN_GetColumnValue(text, szName, szColumn, dValue, iState);
  row.Set(iColumn, dValue, iState);
  return iResult;
}

}  // namespace

int RNGP_ParseValues(const char *szFirst, const char *szTyp, const char *szMin, const char *szMax,
                     const char *szName, const char *szFirstColumn, RNGP &row) {
  RPT_ASSERT(szName != nullptr && szFirstColumn != nullptr);
  ReadColumn(szFirst, szName, szFirstColumn, row, COL_FIRST);
  ReadColumn(szTyp, szName, kCornerWords[0], row, COL_TYP);
  ReadColumn(szMin, szName, kCornerWords[1], row, COL_MIN);
  return ReadColumn(szMax, szName, kCornerWords[2], row, COL_MAX);
}

int RNGP_ParsePlain(const char *szText, RNGP &row) {
  RPT_ASSERT(szText != nullptr);
  double adValue[4];
  if (CMN_ReadPlainRow(szText, adValue, 4) != 4) return 0;
  row = RNGP();
  for (int iColumn = COL_FIRST; iColumn <= COL_MAX; ++iColumn) {
    row.Set(iColumn, adValue[iColumn], VAL_GIVEN);
  }
  return 1;
}

// Tables have millions of rows: their fields are read where they stand in the line, without the
// copies a split makes. The count's findings come first, then each column's, as with a split.
int RNGP_Parse(const char *szText, const char *szName, const char *szFirstColumn, RNGP &row) {
  RPT_ASSERT(szText != nullptr && szName != nullptr && szFirstColumn != nullptr);
  if (RNGP_ParsePlain(szText, row)) return 1;
  std::string_view aszField[4];
  const int iTotal = CMN_FindFields(szText, aszField, 4);
  if (iTotal != 4) RNG_CheckItemCount(iTotal, 4, szName);
  row = RNGP();
  ReadColumn(aszField[0], szName, szFirstColumn, row, COL_FIRST);
  for (int iColumn = COL_TYP; iColumn <= COL_MAX; ++iColumn) {
    ReadColumn(aszField[iColumn], szName, kCornerWords[iColumn - COL_TYP], row, iColumn);
  }
  return 1;
}

void RNGP_Append(RNGP_LIST &list, const RNGP &row, size_t &uiOutCount) {
  // A table grows past its usual hundred rows in three blocks instead of one for each doubling;
  // the steps start small, as a table whose end is never read keeps the room it was given. The
  // end of a table gives back the room it did not use, which leaves blocks that the data view's
  // copies of the tables take again.
  if (list.size() == list.capacity()) {
    const size_t uiRoom = list.capacity();
    list.reserve(uiRoom < 4 ? 4 : uiRoom < 256 ? uiRoom * 8 : uiRoom * 2);
  }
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
