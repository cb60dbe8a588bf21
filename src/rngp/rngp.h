// rngp.h — one four-column table row (first column plus a typical/minimum/maximum triple), as in
// VI and waveform tables, and the row list that keeps a table in file order.
//
// Vendor files carry millions of rows, so a row is a compact value (four doubles and four
// one-byte states) and a table is one contiguous block of rows. Walks in either direction and
// reversal in place are index operations on that block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rng/rng.h"

// ORDER COLUMNS: the first column, then the three corners in the order of the corner numbers
// (CORNER_TYP 0, CORNER_MIN 1, CORNER_MAX 2), so a corner's column is the corner plus 1.
enum RNGP_Column : int { COL_FIRST = 0, COL_TYP = 1, COL_MIN = 2, COL_MAX = 3 };

struct RNGP {
  double adValue[4] = {0.0, 0.0, 0.0, 0.0};
  std::uint8_t aiState[4] = {VAL_ABSENT, VAL_ABSENT, VAL_ABSENT, VAL_ABSENT};

  double Value(int iColumn) const { return adValue[iColumn]; }
  int State(int iColumn) const { return aiState[iColumn]; }
  bool Given(int iColumn) const { return aiState[iColumn] == VAL_GIVEN; }
  void Set(int iColumn, double dValue, int iState) {
    adValue[iColumn] = dValue;
    aiState[iColumn] = static_cast<std::uint8_t>(iState);
  }
};
static_assert(sizeof(RNGP) <= 40, "a row stays compact");

// A table's rows in file order; empty while the table has none.
using RNGP_LIST = std::vector<RNGP>;

// Splits the text at blanks and reads four columns into row: the first under szFirstColumn
// ("Voltage", "Time"), then "Typical", "Minimum", "Maximum", all under szName. Returns 1: the row
// is made whatever its values; unreadable columns stay absent.
int RNGP_Parse(const char *szText, const char *szName, const char *szFirstColumn, RNGP &row);

// 1 with the row when the text is four plain values (see CMN_ReadPlainRow), which RNGP_Parse
// reads without a finding; 0, the row untouched, for any other text.
int RNGP_ParsePlain(const char *szText, RNGP &row);

// Converts four texts (each may be null: an absent column) into the row; returns the maximum
// column's result.
int RNGP_ParseValues(const char *szFirst, const char *szTyp, const char *szMin, const char *szMax,
                     const char *szName, const char *szFirstColumn, RNGP &row);

// Appends at the end; uiOutCount is the list's length afterwards.
void RNGP_Append(RNGP_LIST &list, const RNGP &row, size_t &uiOutCount);

// The table's first and last rows may not leave a corner NA: "First"/"Last" findings naming
// szTable and the line its keyword stood on. A minimum or maximum column that is NA throughout
// is accepted. The table has at least one row.
void RNGP_CheckEndsNotNA(const RNGP_LIST &rows, const char *szTable, int iLine);
