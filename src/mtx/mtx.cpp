// mtx.cpp — package-model matrices: the type, the bandwidth, the width of each new row, routing
// of row data to the reader of the type, the switch to banded wrap, and the end-of-matrix
// checks.
#include "mtx/mtx.h"

#include <cstdint>
#include <iterator>

#include "cmn/cmn.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

struct TypeName {
  const char *szName;
  MTX_TYPE eType;
};
// ORDER SEARCH: compared whole and without regard to case, first match wins.
constexpr TypeName kTypeNames[] = {
    {"Banded_matrix", MTX_BANDED},
    {"Sparse_matrix", MTX_SPARSE},
    {"Full_matrix", MTX_FULL},
};

enum ColumnRule : int { COLUMNS_UNDEFINED, COLUMNS_ALL, COLUMNS_AT_LEAST_ONE };
// ORDER MTX_TYPE: how many of a row's slots must be filled when the matrix ends.
constexpr ColumnRule kColumnRules[] = {
    COLUMNS_UNDEFINED,     // MTX_UNKNOWN (takes no rows, so never asked)
    COLUMNS_ALL,           // MTX_BANDED
    COLUMNS_ALL,           // MTX_BANDED_WRAP
    COLUMNS_AT_LEAST_ONE,  // MTX_SPARSE
    COLUMNS_ALL,           // MTX_FULL
};
static_assert(std::size(kColumnRules) == MTX_TYPE_COUNT, "one column rule per matrix type");

// The matrix being read: set by MTX_Create, cleared by MTX_End.
thread_local MTX *gpMtx = nullptr;

bool IsBanded(MTX_TYPE eType) { return eType == MTX_BANDED || eType == MTX_BANDED_WRAP; }

// Width of a band of w: w + 1 columns, held to what a count can take.
unsigned BandColumns(unsigned uiBandwidth) {
  return uiBandwidth == UINT32_MAX ? UINT32_MAX : uiBandwidth + 1;
}

int CheckColumnCount() {
  if (gpMtx->eMatrixType >= MTX_UNKNOWN && gpMtx->eMatrixType < MTX_TYPE_COUNT &&
      kColumnRules[gpMtx->eMatrixType] != COLUMNS_UNDEFINED) {
    return kColumnRules[gpMtx->eMatrixType] == COLUMNS_ALL;
  }
  RPT_BugAtLine(MSG_MTX_UNKNOWN_TYPE_COLUMNS);
  return 0;
}

// Saturates: a value beyond 32 bits must not wrap round to a small, plausible one.
unsigned ToUnsigned(unsigned long ulValue) {
  return ulValue > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(ulValue);
}

}  // namespace

void MTX_Create(std::unique_ptr<MTX> &pSlot, const char *szType, unsigned uiRowCount) {
  RPT_ASSERT(szType != nullptr);
  MTX_End();
  pSlot = std::make_unique<MTX>();
  pSlot->uiRowCount = uiRowCount;
  pSlot->ulLine = PARSE_GetLineNumber();
  gpMtx = pSlot.get();
  if (szType[0] == '\0') {
    RPT_ErrorAtLine(MSG_MATRIX_TYPE_MISSING);
    return;
  }
  for (const TypeName &entry : kTypeNames) {
    if (CMN_StrEqualNoCase(szType, entry.szName)) {
      pSlot->eMatrixType = entry.eType;
      return;
    }
  }
  RPT_ErrorAtLine(MSG_UNKNOWN_MATRIX_TYPE, szType);
}

void MTX_ReserveRows(MTX &mtx, size_t uiRows) {
  mtx.rows.rows.reserve(uiRows < mtx.uiRowCount ? uiRows : mtx.uiRowCount);
  // The rows are counted by the place of their pin in the same list, so the count of each
  // place given has its room from the start instead of growing one place at a time.
  mtx.rows.auiRowsAtPin.reserve(uiRows);
}

void MTX_SetBandwidth(MTX &mtx, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (!IsBanded(mtx.eMatrixType)) {
    RPT_ErrorAtLine(MSG_BANDWIDTH_NOT_BANDED);
    return;
  }
  mtx.bBandwidthFound = 1;
  unsigned long ulValue = 0;
  switch (CMN_GetUnsigned(szText, ulValue)) {
    case 0: RPT_ErrorAtLine(MSG_BANDWIDTH_BAD); break;
    case 2:
      mtx.uiBandwidth = ToUnsigned(ulValue);
      RPT_ErrorAtLine(MSG_BANDWIDTH_SUSPICIOUS);
      break;
    default: mtx.uiBandwidth = ToUnsigned(ulValue); break;
  }
  if (mtx.uiBandwidth >= mtx.uiRowCount) {
    RPT_ErrorAtLine(MSG_BANDWIDTH_TOO_LARGE, mtx.uiBandwidth,
                    mtx.uiRowCount);
  }
}

void MTX_AddRow(MTX &mtx, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  const uint64_t ulRows = mtx.rows.rows.size();
  const uint64_t ulPins = mtx.uiRowCount;
  uint64_t ulColumns = 0;
  switch (mtx.eMatrixType) {
    case MTX_BANDED:
      if (ulPins < ulRows) {
        ulColumns = 0;
      } else if (ulRows + mtx.uiBandwidth + 1 > ulPins) {
        ulColumns = ulPins - ulRows;
      } else {
        ulColumns = BandColumns(mtx.uiBandwidth);
      }
      break;
    case MTX_BANDED_WRAP: ulColumns = ulPins < ulRows ? 0 : BandColumns(mtx.uiBandwidth); break;
    case MTX_SPARSE: ulColumns = ulPins; break;
    case MTX_FULL: ulColumns = ulPins < ulRows ? 0 : ulPins - ulRows; break;
    default: return;
  }
  if (ulColumns == 0) return;
  ROW_Add(mtx.rows, static_cast<unsigned>(ulColumns), szText);
}

void MTX_AddRowData(MTX &mtx, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (mtx.rows.rows.empty()) return;
  switch (mtx.eMatrixType) {
    case MTX_BANDED:
    case MTX_BANDED_WRAP: ROW_AddBandedData(mtx.rows, szText); break;
    case MTX_SPARSE: ROW_AddSparseData(mtx.rows, szText); break;
    case MTX_FULL: ROW_AddFullData(mtx.rows, szText); break;
    default: break;
  }
}

void MTX_End() {
  if (gpMtx == nullptr) return;
  const size_t uiRows = MTX_CountRows(gpMtx->rows);
  if (uiRows != gpMtx->uiRowCount) {
    RPT_ErrorAtLine(MSG_MATRIX_ROW_COUNT,
                    gpMtx->uiRowCount, static_cast<unsigned>(uiRows));
  }
  if (uiRows != 0) ROW_CheckColumns(gpMtx->rows, CheckColumnCount());
  // Give back what growing the row list reserved; a row that still comes (to a matrix of the
  // kind given twice) grows it again.
  ROW_EndList(gpMtx->rows);
  gpMtx->rows.rows.shrink_to_fit();
  gpMtx = nullptr;
}

void MTX_CheckBandwidth(const char *szLabel, const MTX &mtx) {
  RPT_ASSERT(szLabel != nullptr);
  if (IsBanded(mtx.eMatrixType) && !mtx.bBandwidthFound) {
    RPT_Error(MSG_BANDED_WITHOUT_BANDWIDTH, szLabel);
  }
}

int MTX_SetBandedWrap(unsigned uiNewColumnCount) {
  if (gpMtx == nullptr) {
    RPT_BugAtLine(MSG_MTX_NONE_RESET_WRAP);
    return 0;
  }
  if (gpMtx->eMatrixType == MTX_BANDED_WRAP) {
    RPT_BugAtLine(MSG_MTX_ALREADY_WRAP);
    return 0;
  }
  if (gpMtx->eMatrixType != MTX_BANDED) {
    RPT_BugAtLine(MSG_MTX_RESET_WRAP_NOT_BANDED);
    return 0;
  }
  gpMtx->eMatrixType = MTX_BANDED_WRAP;
  const unsigned uiLimit = (gpMtx->uiRowCount - 1u) / 2u;
  if (gpMtx->uiBandwidth > uiLimit) {
    RPT_ErrorAtLine(MSG_WRAP_BANDWIDTH_TOO_LARGE,
                    uiLimit);
    return 0;
  }
  return ROW_Widen(gpMtx->rows, uiNewColumnCount);
}

int MTX_IsBandedWrap() {
  if (gpMtx == nullptr) {
    RPT_BugAtLine(MSG_MTX_NONE_WRAP_TYPE);
    return 0;
  }
  if (!IsBanded(gpMtx->eMatrixType)) {
    RPT_BugAtLine(MSG_MTX_WRAP_TYPE_NOT_BANDED);
    return 0;
  }
  return gpMtx->eMatrixType == MTX_BANDED_WRAP;
}

int MTX_GetRowCount(unsigned &uiOutRowCount) {
  if (gpMtx == nullptr) {
    RPT_BugAtLine(MSG_MTX_NONE_ROW_COUNT);
    return 0;
  }
  uiOutRowCount = gpMtx->uiRowCount;
  return 1;
}

int MTX_GetBandwidth(unsigned &uiOutBandwidth) {
  if (gpMtx == nullptr) {
    RPT_BugAtLine(MSG_MTX_NONE_BANDWIDTH);
    return 0;
  }
  if (!IsBanded(gpMtx->eMatrixType)) {
    RPT_BugAtLine(MSG_MTX_BANDWIDTH_NOT_BANDED);
    return 0;
  }
  uiOutBandwidth = gpMtx->uiBandwidth;
  return 1;
}

size_t MTX_CountRows(const ROW_LIST &rows) { return rows.rows.size(); }

MTX *MTX_Current() { return gpMtx; }

void MTX_Destroy(std::unique_ptr<MTX> &pMtx) {
  if (pMtx.get() == gpMtx) gpMtx = nullptr;
  pMtx.reset();
}

void MTX_ResetRun() { gpMtx = nullptr; }
