// row.cpp — matrix rows: creation and order checks at [Row], the full, banded and sparse data
// readers, widening for banded wrap, and the column checks at the end of a matrix.
#include "row/row.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "cmn/cmn.h"
#include "mtx/mtx.h"
#include "pkgmdl/pkgmdl.h"
#include "report/report.h"

namespace {

constexpr const char *kModuleName = "row";
constexpr size_t kPinLimit = ROW_PIN_LIMIT;

// The sparse reader's column index describes one row, named by its list's serial and its
// position. Each time it turns to another row it takes a new generation, so a stamp left by an
// earlier row can never pass for a current one; list serials are never reused in a run.
struct RowState {
  uint64_t ulNextSerial = 1;
  uint64_t ulIndexedList = 0;  // the row aulColumnStamp describes
  size_t uiIndexedPosition = 0;
  uint64_t ulGeneration = 0;
  std::vector<uint64_t> aulColumnStamp;  // [j] == ulGeneration: slot j of that row is filled
};
thread_local RowState gState;

// The blank- or tab-separated tokens of a data line, handed out one by one where they stand in
// the line: a matrix line is mostly characters of numbers, which are read without a copy.
class Tokens {
  // One look-up a character tells a token's end.
  static constexpr auto kEndsToken = [] {
    std::array<bool, 256> ends{};
    ends['\0'] = ends[' '] = ends['\t'] = true;
    return ends;
  }();
  static bool EndsToken(char c) { return kEndsToken[static_cast<unsigned char>(c)]; }
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

 public:
  explicit Tokens(const char *szText) : pcCursor(szText) {}

  // The next token, or an empty view at the end of the line. The token is followed in its line
  // by a blank, a tab or the terminator.
  std::string_view Next() {
    while (IsBlank(*pcCursor)) ++pcCursor;
    const char *pToken = pcCursor;
    while (!EndsToken(*pcCursor)) ++pcCursor;
    return std::string_view(pToken, static_cast<size_t>(pcCursor - pToken));
  }

 private:
  const char *pcCursor = nullptr;
};

// False after "Unable to convert row data.": the caller drops the rest of the line. uiCode is
// the value packed for storing.
bool ReadValue(std::string_view szToken, double &dValue, uint32_t &uiCode) {
  switch (CMN_GetValuePacked(szToken, dValue, uiCode)) {
    case 1: return true;
    case 2: RPT_WarningAtLine(MSG_ROW_DATA_SUSPICIOUS); return true;
    default: RPT_ErrorAtLine(MSG_ROW_DATA_UNREADABLE); return false;
  }
}

// Hands the values of a data line, with their codes for storing, to place(dValue, uiCode) in
// order until it returns false; after "Unable to convert row data." the rest of the line is
// dropped. A line of plain values is read in one walk: none of them has a finding, so placing
// them after the walk is placing them as each is read.
template <typename PLACE>
void ForEachValue(const char *szText, PLACE place) {
  constexpr int kPlainValues = 32;
  double adValue[kPlainValues];
  uint32_t auiCode[kPlainValues];
  const int iPlain = CMN_ReadPlainRow(szText, adValue, kPlainValues, auiCode, true);
  if (iPlain >= 0) {
    for (int i = 0; i < iPlain; ++i) {
      if (!place(adValue[i], auiCode[i])) return;
    }
    return;
  }
  Tokens tokens(szText);
  double dValue = 0.0;
  uint32_t uiCode = CMN_NOT_PACKED;
  for (std::string_view szToken = tokens.Next(); !szToken.empty(); szToken = tokens.Next()) {
    if (!ReadValue(szToken, dValue, uiCode) || !place(dValue, uiCode)) return;
  }
}

// Appends a value to the last row's filled slots.
void StoreInOrder(ROW_LIST &list, double dValue, uint32_t uiCode) {
  ROW &row = list.rows.back();
  list.adValues.push_back(dValue, uiCode);
  row.uiFilled++;
  row.bSelfCoupled = true;
}

// Counts one more row of the pin, whose place in the [Pin Numbers] list is uiPlace (0 for none);
// returns how many there were before. A name's rows are those counted at its place and those
// counted by name before it had one.
unsigned CountRow(ROW_LIST &list, const char *szPin, unsigned uiPlace) {
  const unsigned *puiByName = list.pinRows.Size() != 0 ? list.pinRows.Find(szPin) : nullptr;
  unsigned uiEarlier = puiByName != nullptr ? *puiByName : 0;
  if (uiPlace != 0) {
    if (uiPlace > list.auiRowsAtPin.size()) list.auiRowsAtPin.resize(uiPlace, 0);
    uiEarlier += list.auiRowsAtPin[uiPlace - 1]++;
  } else {
    list.pinRows.Get(szPin)++;
  }
  return uiEarlier;
}

void Stamp(unsigned uiColumn) {
  if (uiColumn >= gState.aulColumnStamp.size()) gState.aulColumnStamp.resize(uiColumn + 1, 0);
  gState.aulColumnStamp[uiColumn] = gState.ulGeneration;
}

// The place in adValues of the first entry of the row at index uiRow (0-based).
size_t FirstEntry(const ROW_LIST &list, size_t uiRow) {
  size_t uiFirst = list.auiGroupFirst[uiRow / ROW_GROUP];
  for (size_t r = uiRow - uiRow % ROW_GROUP; r < uiRow; ++r) uiFirst += list.rows[r].uiFilled;
  return uiFirst;
}

// Brings the column index to the last row of a sparse matrix.
void IndexLastRow(const ROW_LIST &list) {
  if (gState.ulIndexedList == list.ulSerial && gState.uiIndexedPosition == list.rows.size()) return;
  gState.ulIndexedList = list.ulSerial;
  gState.uiIndexedPosition = list.rows.size();
  gState.ulGeneration++;
  // The last row's entries are the tail of the store.
  const ROW &row = list.rows.back();
  for (size_t k = list.auiColumns.size() - row.uiFilled; k < list.auiColumns.size(); ++k) {
    Stamp(list.auiColumns[k]);
  }
}

// Whether slot uiColumn of the indexed row is filled.
bool SlotFilled(unsigned uiColumn) {
  return uiColumn < gState.aulColumnStamp.size() &&
         gState.aulColumnStamp[uiColumn] == gState.ulGeneration;
}

}  // namespace

int ROW_Create(ROW &outRow, unsigned uiColumnCount, const char *szPin) {
  RPT_ASSERT(szPin != nullptr);
  size_t uiLength = std::strlen(szPin);
  if (uiLength == 0) {
    RPT_ErrorAtLine(MSG_ROW_PIN_UNKNOWN);
  } else if (uiLength > kPinLimit) {
    RPT_ErrorAtLine(MSG_ROW_PIN_TOO_LONG);
  }
  outRow = ROW();
  std::memcpy(outRow.szPin, szPin, uiLength > kPinLimit ? kPinLimit : uiLength);
  CMN_CheckReservedWord(outRow.szPin);
  outRow.uiColumnCount = uiColumnCount;
  return 1;
}

void ROW_Add(ROW_LIST &list, unsigned uiColumnCount, const char *szPin) {
  RPT_ASSERT(szPin != nullptr && uiColumnCount > 0);
  ROW row;
  if (!ROW_Create(row, uiColumnCount, szPin)) return;
  unsigned uiExpected = 0;
  if (!PKGMDL_GetPinIndex(row.szPin, uiExpected)) {
    RPT_ErrorAtLine(MSG_ROW_PIN_NOT_LISTED, row.szPin);
  }
  // One finding per earlier row of the same pin, as a walk over the list would give.
  if (!list.bRowsCounted) {
    for (const ROW &earlier : list.rows) {
      unsigned uiPlace = 0;
      PKGMDL_GetPinIndex(earlier.szPin, uiPlace);
      CountRow(list, earlier.szPin, uiPlace);
    }
    list.bRowsCounted = true;
  }
  const unsigned uiEarlier = CountRow(list, row.szPin, uiExpected);
  for (unsigned i = 0; i < uiEarlier; ++i) RPT_ErrorAtLine(MSG_ROW_REPEATED, row.szPin);
  if (list.rows.size() % ROW_GROUP == 0) list.auiGroupFirst.push_back(list.adValues.size());
  if (list.ulSerial == 0) list.ulSerial = gState.ulNextSerial++;
  list.rows.push_back(std::move(row));
  unsigned uiPosition = static_cast<unsigned>(list.rows.size());
  if (uiExpected != 0 && uiExpected != uiPosition) {
    RPT_ErrorAtLine(MSG_ROW_OUT_OF_ORDER,
                    list.rows.back().szPin, uiExpected, uiPosition);
  }
}

void ROW_AddFullData(ROW_LIST &list, const char *szText) {
  RPT_ASSERT(szText != nullptr && !list.rows.empty());
  ForEachValue(szText, [&list](double dValue, uint32_t uiCode) {
    const ROW &row = list.rows.back();
    if (row.uiFilled >= row.uiColumnCount) {
      RPT_ErrorAtLine(MSG_ROW_TOO_MUCH_DATA);
      return false;
    }
    StoreInOrder(list, dValue, uiCode);
    return true;
  });
}

void ROW_AddBandedData(ROW_LIST &list, const char *szText) {
  RPT_ASSERT(szText != nullptr && !list.rows.empty());
  const uint64_t ulPosition = list.rows.size();
  ForEachValue(szText, [&list, ulPosition](double dValue, uint32_t uiCode) {
    const ROW &row = list.rows.back();
    if (row.uiFilled >= row.uiColumnCount) {
      // A full row may only go on if it was cut short by the end of the matrix: then the band
      // wraps around and the whole matrix becomes banded wrap.
      unsigned uiBandwidth = 0;
      if (!MTX_GetBandwidth(uiBandwidth)) return false;
      const uint64_t ulBand = uint64_t{uiBandwidth} + 1;
      if (row.uiColumnCount == ulBand) {
        RPT_ErrorAtLine(MSG_ROW_COLUMNS_EXCEEDED, row.uiColumnCount);
        return false;
      }
      unsigned uiRowCount = 0;
      if (!MTX_GetRowCount(uiRowCount)) return false;
      if (ulPosition + row.uiColumnCount <= uiRowCount || MTX_IsBandedWrap()) {
        RPT_ErrorAtLine(MSG_ROW_COLUMNS_EXCEEDED, row.uiColumnCount);
        return false;
      }
      const unsigned uiNewCount = ulBand > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(ulBand);
      if (row.uiColumnCount >= ulBand) {
        RPT_BugAtLine(MSG_ROW_BAND_WIDEN_BUG, kModuleName,
                      RPT_PLACE(MSG_ROW_BAND_WIDEN_BUG), uiNewCount, row.uiColumnCount);
        return false;
      }
      if (!MTX_SetBandedWrap(uiNewCount)) return false;
      // The switch widens the matrix being read; when that is not this row's matrix the row is
      // still full and the value has nowhere to go.
      if (row.uiFilled >= row.uiColumnCount) {
        RPT_ErrorAtLine(MSG_ROW_COLUMNS_EXCEEDED, row.uiColumnCount);
        return false;
      }
    }
    StoreInOrder(list, dValue, uiCode);
    return true;
  });
}

void ROW_AddSparseData(ROW_LIST &list, const char *szText) {
  RPT_ASSERT(szText != nullptr && !list.rows.empty());
  RPT_ASSERT(list.auiColumns.size() == list.adValues.size());
  ROW &row = list.rows.back();
  const size_t uiPosition = list.rows.size();
  Tokens tokens(szText);
  // The pin's name, terminated for the look-up and the findings.
  const std::string szPin(tokens.Next());
  if (szPin.empty()) {
    RPT_ErrorAtLine(MSG_SPARSE_INDEX_MISSING);
    return;
  }
  if (std::strcmp(row.szPin, szPin.c_str()) == 0) row.bSelfCoupled = true;
  unsigned uiColumn = 0;
  if (!PKGMDL_GetPinIndex(szPin.c_str(), uiColumn)) {
    RPT_ErrorAtLine(MSG_ROW_PIN_NOT_LISTED, szPin.c_str());
    return;
  }
  if (uiColumn < uiPosition) {
    RPT_ErrorAtLine(MSG_SPARSE_LOWER_TRIANGLE);
    return;
  }
  if (uiColumn > row.uiColumnCount) {
    RPT_BugAtLine(MSG_ROW_SPARSE_INDEX_BUG, kModuleName, RPT_PLACE(MSG_ROW_SPARSE_INDEX_BUG));
    return;
  }
  IndexLastRow(list);
  if (SlotFilled(uiColumn)) {
    RPT_ErrorAtLine(MSG_SPARSE_INDEX_REPEATED, uiColumn);
    return;
  }
  const std::string_view szValue = tokens.Next();
  if (szValue.empty()) {
    RPT_ErrorAtLine(MSG_SPARSE_VALUE_MISSING);
    return;
  }
  double dValue = 0.0;
  uint32_t uiCode = CMN_NOT_PACKED;
  if (!ReadValue(szValue, dValue, uiCode)) return;
  list.adValues.push_back(dValue, uiCode);
  list.auiColumns.push_back(uiColumn);
  row.uiFilled++;
  Stamp(uiColumn);
  if (const std::string_view szExtra = tokens.Next(); !szExtra.empty()) {
    RPT_ErrorAtLine(MSG_SPARSE_EXTRA_DATA, std::string(szExtra).c_str());
  }
}

void ROW_EndList(ROW_LIST &list) {
  list.pinRows.Clear();
  std::vector<unsigned>().swap(list.auiRowsAtPin);
  list.bRowsCounted = false;
}

int ROW_Widen(ROW_LIST &list, unsigned uiNewColumnCount) {
  for (ROW &row : list.rows) {
    if (row.uiColumnCount > uiNewColumnCount) {
      RPT_BugAtLine(MSG_ROW_WIDEN_BUG, kModuleName, RPT_PLACE(MSG_ROW_WIDEN_BUG));
      return 0;
    }
    row.uiColumnCount = uiNewColumnCount;  // the new slots are empty: nothing to store
  }
  return 1;
}

void ROW_CheckColumns(const ROW_LIST &list, int bAllColumns) {
  for (const ROW &row : list.rows) {
    if (bAllColumns) {
      if (row.uiFilled != row.uiColumnCount) {
        RPT_ErrorAtLine(MSG_ROW_COLUMNS_SHORT,
            row.uiColumnCount, row.szPin, row.uiFilled, row.uiFilled == 1 ? "" : "s");
        continue;
      }
    } else if (row.uiFilled == 0) {
      RPT_ErrorAtLine(MSG_ROW_EMPTY,
          row.szPin);
      continue;
    }
    if (!row.bSelfCoupled) {
      RPT_ErrorAtLine(MSG_ROW_NOT_SELF_COUPLED, row.szPin);
    }
  }
}

int ROW_GetEntry(const ROW_LIST &list, size_t uiRow, unsigned uiColumn, double &dOutValue) {
  if (uiRow == 0 || uiRow > list.rows.size() || uiColumn == 0) return 0;
  const ROW &row = list.rows[uiRow - 1];
  const size_t uiFirst = FirstEntry(list, uiRow - 1);
  if (list.auiColumns.empty()) {
    if (uiColumn > row.uiFilled) return 0;
    dOutValue = list.adValues[uiFirst + uiColumn - 1];
    return 1;
  }
  for (size_t k = uiFirst; k < uiFirst + row.uiFilled; ++k) {
    if (list.auiColumns[k] == uiColumn) {
      dOutValue = list.adValues[k];
      return 1;
    }
  }
  return 0;
}

void ROW_ResetRun() { gState = RowState(); }
