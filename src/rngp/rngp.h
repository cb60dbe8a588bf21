// rngp.h — one four-column table row (first column plus a typical/minimum/maximum triple), as in
// VI and waveform tables, and the row list that keeps a table in file order.
#pragma once

#include <cstddef>
#include <memory>

#include "rng/rng.h"

struct RNGP {
  std::unique_ptr<RNGP> pNext;  // the following row, null for the last
  RNGP *pPrev = nullptr;        // the preceding row, null for the first
  RNG_VALUE first;              // the independent variable (voltage or time)
  RNG_VALUE typ;
  RNG_VALUE min;
  RNG_VALUE max;
};

// A table's rows in file order. The last row and the count are kept beside the list so that
// appending does not walk it.
struct RNGP_LIST {
  std::unique_ptr<RNGP> pFirst;
  RNGP *pLast = nullptr;
  size_t uiCount = 0;

  RNGP_LIST() = default;
  RNGP_LIST(const RNGP_LIST &) = delete;
  RNGP_LIST &operator=(const RNGP_LIST &) = delete;
  RNGP_LIST(RNGP_LIST &&other) noexcept;
  RNGP_LIST &operator=(RNGP_LIST &&other) noexcept;
  ~RNGP_LIST();
};

// Splits the text at blanks and reads four columns: the first under szFirstColumn ("Voltage",
// "Time"), then "Typical", "Minimum", "Maximum", all under szName. Returns 1 with the row
// created; conversion findings leave unreadable columns absent but do not change the result.
int RNGP_Parse(const char *szText, const char *szName, const char *szFirstColumn,
               std::unique_ptr<RNGP> &pOut);

// Converts four texts (each may be null) into the row; returns the maximum column's result.
int RNGP_ParseValues(const char *szFirst, const char *szTyp, const char *szMin, const char *szMax,
                     const char *szName, const char *szFirstColumn, RNGP &row);

// Appends at the end; uiOutCount is the list's length afterwards.
void RNGP_Append(RNGP_LIST &list, std::unique_ptr<RNGP> pRow, size_t &uiOutCount);

// 1 with the previous row, 0 for the first row.
int RNGP_GetPrev(const RNGP *pRow, RNGP *&pOutPrev);

// Releases every row, without recursing through the links.
void RNGP_FreeList(RNGP_LIST &list);
