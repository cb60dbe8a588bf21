// row.h — the rows of a package-model matrix: one per [Row] keyword, filled from its data lines
// by the rules of the matrix type, and checked when the matrix ends.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cmn/cmn.h"

inline constexpr size_t ROW_PIN_LIMIT = 5;

// A matrix has a row for every pin, so a row is kept to 16 bytes: the pin name in place rather
// than in a string, the place of its entries not stored (see ROW_LIST), the fields ordered so
// that nothing pads.
struct ROW {
  // The row's stored entries are the uiFilled values of ROW_LIST::adValues after those of the
  // rows before it. Full and banded rows fill their slots in order, so those are slots 1 to
  // uiFilled and every later slot is empty; a sparse entry's slot (its matrix column) stands
  // beside it in auiColumns. Only filled slots cost memory, however many the row has.
  unsigned uiColumnCount = 0;  // entry slots of the row
  unsigned uiFilled = 0;
  char szPin[ROW_PIN_LIMIT + 1] = {};  // at most 5 characters
  bool bSelfCoupled = false;           // the row holds its self-coupled (diagonal) entry
};
static_assert(sizeof(ROW) <= 16, "a row stays compact");

// Rows per stored place of entries: a row's entries are found from the place of the first row of
// its group and the filled counts of the rows between.
inline constexpr size_t ROW_GROUP = 64;

// Values appended one by one and read by position, kept in blocks that double in size up to a
// limit. Appending never moves what is stored, so a matrix of millions of entries grows without
// the copy, and the moment of twice the memory, that a growing array costs; a small matrix takes
// a small first block.
template <typename T>
struct ROW_STORE {
  static constexpr size_t kFirstBlock = 16;
  static constexpr size_t kDoublings = 9;  // the blocks after the first 9 all hold 8192
  static constexpr size_t kDoubledSize = kFirstBlock * ((size_t{1} << kDoublings) - 1);

  std::vector<std::unique_ptr<T[]>> blocks;
  size_t uiSize = 0;
  T *pNext = nullptr;  // the free places of the last block
  T *pEnd = nullptr;
  size_t uiReleased = 0;  // blocks freed by ReleaseBefore

  size_t size() const { return uiSize; }
  bool empty() const { return uiSize == 0; }
  void push_back(T value) {
    if (pNext == pEnd) {
      const size_t uiBlock = kFirstBlock << std::min(blocks.size(), kDoublings);
      blocks.push_back(std::make_unique_for_overwrite<T[]>(uiBlock));
      pNext = blocks.back().get();
      pEnd = pNext + uiBlock;
    }
    *pNext++ = value;
    uiSize++;
  }
  T operator[](size_t i) const {
    if (i < kDoubledSize) {
      // Block b starts at kFirstBlock * (2^b - 1).
      const size_t b = static_cast<size_t>(std::bit_width(i / kFirstBlock + 1)) - 1;
      return blocks[b][i - kFirstBlock * ((size_t{1} << b) - 1)];
    }
    const size_t uiLast = kFirstBlock << kDoublings;
    return blocks[kDoublings + (i - kDoubledSize) / uiLast][(i - kDoubledSize) % uiLast];
  }
  // Frees the blocks that hold only places before i, which must not be read again: a copy made
  // in order then takes the place of the store as it goes instead of beside it.
  void ReleaseBefore(size_t i) {
    const size_t uiBlocks =
        i < kDoubledSize ? static_cast<size_t>(std::bit_width(i / kFirstBlock + 1)) - 1
                         : kDoublings + (i - kDoubledSize) / (kFirstBlock << kDoublings);
    for (; uiReleased < uiBlocks && uiReleased < blocks.size(); ++uiReleased) {
      blocks[uiReleased].reset();
    }
  }
};

// The values of a matrix's entries in order: most are short decimals, kept packed in 4 bytes
// (CMN_GetValuePacked); the others are kept as doubles in a store beside, the packed place
// naming their place there.
struct ROW_VALUES {
  static constexpr uint32_t kElsewhere = CMN_NOT_PACKED;
  ROW_STORE<uint32_t> auiCodes;
  ROW_STORE<double> adUnpacked;

  size_t size() const { return auiCodes.size(); }
  bool empty() const { return auiCodes.empty(); }
  // uiCode as CMN_GetValuePacked gave it for dValue.
  void push_back(double dValue, uint32_t uiCode) {
    if (uiCode == CMN_NOT_PACKED) {
      RPT_ASSERT(adUnpacked.size() < kElsewhere);
      uiCode = kElsewhere | static_cast<uint32_t>(adUnpacked.size());
      adUnpacked.push_back(dValue);
    }
    auiCodes.push_back(uiCode);
  }
  double operator[](size_t i) const {
    const uint32_t uiCode = auiCodes[i];
    return (uiCode & kElsewhere) ? adUnpacked[uiCode & ~kElsewhere] : CMN_UnpackValue(uiCode);
  }
};

// Reads a matrix's values once, in order, freeing the blocks of both stores behind it: a copy
// made with it takes the place of the values as it goes instead of beside them. Nothing may read
// the values otherwise once it has begun.
class ROW_DRAIN {
 public:
  explicit ROW_DRAIN(ROW_VALUES &values) : values_(values) {}
  size_t Size() const { return values_.size(); }
  size_t Next() const { return uiNext_; }  // the place of the value Take gives next
  double Take() {
    const uint32_t uiCode = values_.auiCodes[uiNext_++];
    if (!(uiCode & ROW_VALUES::kElsewhere)) return CMN_UnpackValue(uiCode);
    const size_t uiPlace = uiCode & ~ROW_VALUES::kElsewhere;
    uiUnpacked_ = uiPlace + 1;  // stored in the order of the codes: the ones before are passed
    return values_.adUnpacked[uiPlace];
  }
  // Frees what the values taken so far alone used.
  void Release() {
    values_.auiCodes.ReleaseBefore(uiNext_);
    values_.adUnpacked.ReleaseBefore(uiUnpacked_);
  }

 private:
  ROW_VALUES &values_;
  size_t uiNext_ = 0;
  size_t uiUnpacked_ = 0;
};

// A matrix's rows in file order and the storage of their entries. Data only ever go to the last
// row, so its entries are always the tail of adValues.
struct ROW_LIST {
  std::vector<ROW> rows;
  std::vector<size_t> auiGroupFirst;  // [g]: the first entry of row g * ROW_GROUP in adValues
  ROW_VALUES adValues;
  ROW_STORE<unsigned> auiColumns;  // sparse rows only: the slot of each entry of adValues
  // Rows made so far per pin name, while rows are added: a name of the package model's
  // [Pin Numbers] list is counted by its place there (a name keeps its place once it has one),
  // any other by name. Released when the matrix ends, and made again from the rows should one
  // still come.
  std::vector<unsigned> auiRowsAtPin;  // [i - 1]: rows whose pin is the list's name i
  CMN_NAMEMAP<unsigned> pinRows;       // rows whose pin was in no place of the list
  bool bRowsCounted = false;
  // Unique in the run once the list has a row: names the list to the sparse reader's index.
  uint64_t ulSerial = 0;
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

// The matrix has ended: releases what only the adding of rows needs.
void ROW_EndList(ROW_LIST &list);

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
