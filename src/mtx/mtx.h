// mtx.h — a package model's coupling matrix ([Resistance Matrix], [Inductance Matrix],
// [Capacitance Matrix]): its type, its bandwidth, how wide each new row may be, and the checks
// when the matrix ends.
#pragma once

#include <cstddef>
#include <memory>

#include "row/row.h"

enum MTX_TYPE : int {
  MTX_UNKNOWN = 0,  // type missing or not recognised: the matrix takes no rows
  MTX_BANDED = 1,
  MTX_BANDED_WRAP = 2,  // banded, the band circling back past the last column
  MTX_SPARSE = 3,
  MTX_FULL = 4,
};
inline constexpr int MTX_TYPE_COUNT = MTX_FULL + 1;

struct MTX {
  MTX_TYPE eMatrixType = MTX_UNKNOWN;
  unsigned uiRowCount = 0;  // the package model's pin count when the matrix keyword was read
  int bBandwidthFound = 0;  // a [Bandwidth] was given (also when its value was bad)
  unsigned uiBandwidth = 0;
  ROW_LIST rows;  // file order
  unsigned long ulLine = 0;  // the line of its matrix keyword
};

// Ends the matrix being read, then creates a matrix in the slot from the type text and makes it
// the one being read.
void MTX_Create(std::unique_ptr<MTX> &pSlot, const char *szType, unsigned uiRowCount);

// Room for uiRows rows, at most its row count, and for the row counts of uiRows pin places: the
// caller passes the pin names actually given, so a matrix of the usual shape grows without
// copies and the room never exceeds the data.
void MTX_ReserveRows(MTX &mtx, size_t uiRows);

// [Bandwidth] for the matrix: only banded matrices take one; the value must be below the row
// count.
void MTX_SetBandwidth(MTX &mtx, const char *szText);

// [Row] for the matrix, szText naming the pin: adds a row as wide as the type allows, or none
// once the matrix has all the rows it can take.
void MTX_AddRow(MTX &mtx, const char *szText);

// A data line under [Row]: goes to the matrix's last row (nothing happens while it has none).
void MTX_AddRowData(MTX &mtx, const char *szText);

// Ends the matrix being read, if any: its row count and the rows' columns are checked at the
// current line (that of the keyword which ended it).
void MTX_End();

// The package model's close check of one matrix: a banded matrix needs a [Bandwidth].
void MTX_CheckBandwidth(const char *szLabel, const MTX &mtx);

// Queries and the one change of the matrix being read, for the banded row reader. Each reports a
// program bug and answers 0 when there is no such matrix or it is of the wrong type.
int MTX_SetBandedWrap(unsigned uiNewColumnCount);
int MTX_IsBandedWrap();
int MTX_GetRowCount(unsigned &uiOutRowCount);
int MTX_GetBandwidth(unsigned &uiOutBandwidth);

size_t MTX_CountRows(const ROW_LIST &rows);

// The matrix being read, or nullptr between matrices.
MTX *MTX_Current();

// Releases the matrix in the slot; it stops being the matrix being read.
void MTX_Destroy(std::unique_ptr<MTX> &pMtx);

// No matrix being read, as at program start.
void MTX_ResetRun();
