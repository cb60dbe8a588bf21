// rngp.cpp — reading four-column table rows and keeping them in file order.
#include "rngp/rngp.h"

#include <utility>

RNGP_LIST::RNGP_LIST(RNGP_LIST &&other) noexcept
    : pFirst(std::move(other.pFirst)), pLast(other.pLast), uiCount(other.uiCount) {
  other.pLast = nullptr;
  other.uiCount = 0;
}

RNGP_LIST &RNGP_LIST::operator=(RNGP_LIST &&other) noexcept {
  if (this != &other) {
    RNGP_FreeList(*this);
    pFirst = std::move(other.pFirst);
    pLast = other.pLast;
    uiCount = other.uiCount;
    other.pLast = nullptr;
    other.uiCount = 0;
  }
  return *this;
}

// Tables reach hundreds of thousands of rows: a recursive release through the links could
// exhaust the stack.
RNGP_LIST::~RNGP_LIST() { RNGP_FreeList(*this); }

int RNGP_ParseValues(const char *szFirst, const char *szTyp, const char *szMin, const char *szMax,
                     const char *szName, const char *szFirstColumn, RNGP &row) {
  RPT_ASSERT(szName != nullptr && szFirstColumn != nullptr);
  CMN_GetColumnValue(szFirst, szName, szFirstColumn, row.first.dValue, row.first.iState);
  CMN_GetColumnValue(szTyp, szName, "Typical", row.typ.dValue, row.typ.iState);
  CMN_GetColumnValue(szMin, szName, "Minimum", row.min.dValue, row.min.iState);
  return CMN_GetColumnValue(szMax, szName, "Maximum", row.max.dValue, row.max.iState);
}

int RNGP_Parse(const char *szText, const char *szName, const char *szFirstColumn,
               std::unique_ptr<RNGP> &pOut) {
  RPT_ASSERT(szText != nullptr && szName != nullptr && szFirstColumn != nullptr);
  static const char *const kMissing[] = {"typical", "minimum", "maximum"};
  FIELDS fields;
  CMN_SplitFields(szText, 4, fields);
  if (fields.iTotal >= 1 && fields.iTotal <= 4) {
    // One finding per missing column, from the first missing one on.
    for (int i = fields.iTotal - 1; i < 3; ++i) {
      RPT_ErrorAtLine("No %s Value Was Provided for %s", kMissing[i], szName);
    }
  } else {
    RPT_ErrorAtLine("Incorrect Number of Line Items (%d) For %s: Expecting %d", fields.iTotal,
                    szName, 4);
  }
  pOut = std::make_unique<RNGP>();
  RNGP_ParseValues(fields.Item(0), fields.Item(1), fields.Item(2), fields.Item(3), szName,
                   szFirstColumn, *pOut);
  return 1;
}

void RNGP_Append(RNGP_LIST &list, std::unique_ptr<RNGP> pRow, size_t &uiOutCount) {
  RPT_ASSERT(pRow != nullptr);
  RNGP *pNew = pRow.get();
  if (list.pLast == nullptr) {
    pNew->pPrev = nullptr;
    list.pFirst = std::move(pRow);
  } else {
    pNew->pPrev = list.pLast;
    list.pLast->pNext = std::move(pRow);
  }
  list.pLast = pNew;
  uiOutCount = ++list.uiCount;
}

int RNGP_GetPrev(const RNGP *pRow, RNGP *&pOutPrev) {
  RPT_ASSERT(pRow != nullptr);
  pOutPrev = pRow->pPrev;
  return pOutPrev != nullptr;
}

void RNGP_FreeList(RNGP_LIST &list) {
  while (list.pFirst != nullptr) list.pFirst = std::move(list.pFirst->pNext);
  list.pLast = nullptr;
  list.uiCount = 0;
}
