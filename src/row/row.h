// row.h — the rows of a package-model matrix: one per [Row] keyword, filled from its data lines
// by the rules of the matrix type, and checked when the matrix ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cmn/cmn.h"

struct ROW {
  std::string szPin;           // at most 5 characters
  int bSelfCoupled = 0;        // the row holds its self-coupled (diagonal) entry
  unsigned uiColumnCount = 0;  // entry slots of the row
  // The row's stored entries are ROW_LIST::adValues[uiFirst, uiFirst + uiFilled). Full and banded
  // rows fill their slots in order, so those are slots 1 to uiFilled and every later slot is
  // empty; a sparse entry's slot (its matrix column) stands beside it in auiColumns. Only filled
  // slots cost memory, however many the row has.
  size_t uiFirst = 0;
  unsigned uiFilled = 0;
  uint64_t ulSerial = 0;  // unique in the run; ties the sparse column index to this row
};

// A matrix's rows in file order and the storage of their entries. Data only ever go to the last
// row, so its entries are always the tail of adValues.
struct ROW_LIST {
  std::vector<ROW> rows;
  std::vector<double> adValues;
  std::vector<unsigned> auiColumns;  // sparse rows only: the slot of each entry of adValues
  CMN_NAMEMAP<unsigned> pinRows;     // rows made so far per pin name
};

// Makes one row of uiColumnCount empty slots for the pin text (reported when empty or longer
// than 5 characters, stored cut to 5, checked against the reserved words). Returns 1.
int ROW_Create(ROW &outRow, unsigned uiColumnCount, const char *szPin);

// The [Row] keyword: appends a row of uiColumnCount (> 0) slots and reports a pin missing from
// the current package model's [Pin Numbers] list, repeats of the pin, and a row out of the
// list's order.
void ROW_Add(ROW_LIST &list, unsigned uiColumnCount, const char *szPin);

// One data line for the list's last row (the list must have one), by the matrix type's rules.
void ROW_AddFullData(ROW_LIST &list, const char *szText);
void ROW_AddBandedData(ROW_LIST &list, const char *szText);
void ROW_AddSparseData(ROW_LIST &list, const char *szText);

// Gives every row uiNewColumnCount slots (new slots empty). 0 after a program-bug finding when a
// row already has more, else 1.
int ROW_Widen(ROW_LIST &list, unsigned uiNewColumnCount);

// The end-of-matrix checks of each row, reported at the current line: every slot filled
// (bAllColumns 1) or at least one (0), and the self-coupled entry present.
void ROW_CheckColumns(const ROW_LIST &list, int bAllColumns);

// 1 with the value of slot uiColumn (1-based) of row uiRow (1-based) when that slot is filled.
// Linear in the row's entries for sparse rows; meant for inspection, not for the readers.
int ROW_GetEntry(const ROW_LIST &list, size_t uiRow, unsigned uiColumn, double &dOutValue);

// The row serials and the sparse column index back to their program-start state.
void ROW_ResetRun();
