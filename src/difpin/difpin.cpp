// difpin.cpp — the data lines of a component's [Diff Pin] table, and the checks that both pins
// of a pair are declared and that no pin takes part in two pairs.
#include "difpin/difpin.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/report.h"

namespace {

constexpr size_t kPinLimit = 5;
constexpr int kWordsRead = 6;

// ORDER COLUMNS: the value columns after the two pins. The first two are required.
struct ValueColumn {
  const char *szLabel;
  double DIFPIN::*pValue;
  int DIFPIN::*pState;
  const char *szMissing;  // null for the optional columns
};
constexpr ValueColumn kValueColumns[] = {
    {"vdiff", &DIFPIN::dVdiff, &DIFPIN::iVdiffState, "No vdiff column entry."},
    {"tdelay_typ", &DIFPIN::dTdelayTyp, &DIFPIN::iTdelayTypState, "No tdelay_typ column entry."},
    {"tdelay_min", &DIFPIN::dTdelayMin, &DIFPIN::iTdelayMinState, nullptr},
    {"tdelay_max", &DIFPIN::dTdelayMax, &DIFPIN::iTdelayMaxState, nullptr},
};
static_assert(std::size(kValueColumns) == kWordsRead - 2, "one column per value word");

// Where each name stands as a pair's pin and as a pair's inv_pin, positions ascending.
struct Occurrences {
  std::vector<size_t> asPin;
  std::vector<size_t> asInvPin;
};

// Appends the positions after uiAfter.
void AddLater(const std::vector<size_t> &positions, size_t uiAfter, std::vector<size_t> &out) {
  auto it = std::upper_bound(positions.begin(), positions.end(), uiAfter);
  out.insert(out.end(), it, positions.end());
}

// Every pair A against every later pair B, four comparisons each, reported with B's names. Only
// the pairs B that share a name with A are visited, found through the occurrences of A's names.
void CheckUnique(const DIFPIN_LIST &pairs, const char *szComponent) {
  std::unordered_map<std::string_view, Occurrences> byName;
  for (size_t i = 0; i < pairs.size(); ++i) {
    byName[pairs[i].szPin].asPin.push_back(i);
    byName[pairs[i].szInvPin].asInvPin.push_back(i);
  }
  std::vector<size_t> later;
  for (size_t a = 0; a < pairs.size(); ++a) {
    const DIFPIN &A = pairs[a];
    later.clear();
    const Occurrences &pin = byName[A.szPin];
    AddLater(pin.asPin, a, later);
    AddLater(pin.asInvPin, a, later);
    if (A.szInvPin != A.szPin) {
      const Occurrences &inv = byName[A.szInvPin];
      AddLater(inv.asPin, a, later);
      AddLater(inv.asInvPin, a, later);
    }
    std::sort(later.begin(), later.end());
    later.erase(std::unique(later.begin(), later.end()), later.end());
    for (size_t b : later) {
      const DIFPIN &B = pairs[b];
      if (A.szPin == B.szPin) {
        RPT_Error("Component '%s': Diff_Pin '%s' is not unique.", szComponent, B.szPin.c_str());
      }
      if (A.szPin == B.szInvPin) {
        RPT_Error("Component '%s': Inv_pin '%s' already in use as a Diff_pin.", szComponent,
                  B.szInvPin.c_str());
      }
      if (A.szInvPin == B.szPin) {
        RPT_Error("Component '%s': Diff_pin '%s' already in use as an inv_pin.", szComponent,
                  B.szPin.c_str());
      }
      if (A.szInvPin == B.szInvPin) {
        RPT_Error("Component '%s': inv_pin '%s' is not unique.", szComponent, B.szInvPin.c_str());
      }
    }
  }
}

}  // namespace

DIFPIN DIFPIN_ParseRow(const char *szText, int iHeaderColumns) {
  RPT_ASSERT(szText != nullptr);
  DIFPIN pair;
  FIELDS fields;
  CMN_SplitFields(szText, kWordsRead, fields);
  if (fields.iTotal > kWordsRead) RPT_ErrorAtLine("Too many Diff Pin data columns.");

  const char *szPin = fields.Item(0);
  pair.iColumns++;
  CMN_CopyString(pair.szPin, szPin != nullptr ? szPin : "", kPinLimit, "Diff_Pin column");
  CMN_CheckReservedWord(pair.szPin.c_str());

  const char *szInvPin = fields.Item(1);
  if (szInvPin != nullptr) {
    pair.iColumns++;
    CMN_CopyString(pair.szInvPin, szInvPin, kPinLimit, "inv_pin column");
    CMN_CheckReservedWord(pair.szInvPin.c_str());
    // As written: names that agree only in their stored first characters are different pins.
    if (szPin != nullptr && std::string_view(szPin) == szInvPin) {
      RPT_ErrorAtLine("Diff_Pin column pin same as inv_pin column pin.");
    }
  } else {
    RPT_ErrorAtLine("No inv_pin column entry.");
  }

  for (size_t i = 0; i < std::size(kValueColumns); ++i) {
    const ValueColumn &column = kValueColumns[i];
    const char *szWord = fields.Item(static_cast<int>(i) + 2);
    if (szWord == nullptr) {
      if (column.szMissing != nullptr) RPT_ErrorAtLine("%s", column.szMissing);
      continue;
    }
    pair.iColumns++;
    DIFPIN_ReadValue(szWord, pair.*column.pValue, pair.*column.pState, column.szLabel);
  }

  if (pair.iColumns != 4 && pair.iColumns != 6) {
    RPT_ErrorAtLine("Diff_Pin data line column count must be 4 or 6.");
  }
  if (pair.iColumns == 6 && iHeaderColumns == 4) {
    RPT_ErrorAtLine("When using 6 columns, the tdelay_min and tdelay_max headers must be used.");
  }
  return pair;
}

void DIFPIN_ReadValue(const char *szWord, double &dValue, int &iState, const char *szLabel) {
  RPT_ASSERT(szWord != nullptr && szLabel != nullptr);
  int iIsNA = 0;
  switch (CMN_GetValueOrNA(szWord, dValue, iIsNA)) {
    case 0:
      RPT_ErrorAtLine("Bad value for %s column.", szLabel);
      iState = VAL_ABSENT;
      break;
    case 1: iState = iIsNA ? VAL_NA : VAL_GIVEN; break;
    case 2:
      RPT_WarningAtLine("Suspicious value for %s column.", szLabel);
      iState = VAL_GIVEN;
      break;
    default:
      RPT_BugAtLine("Unknown value returned by CMN_GetValueOrNA(). %s %d", __FILE_NAME__, __LINE__);
      break;
  }
}

void DIFPIN_Append(DIFPIN_LIST &pairs, DIFPIN pair) { pairs.push_back(std::move(pair)); }

void DIFPIN_CheckAll(const DIFPIN_LIST &pairs, const PIN_LIST &pins, const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  if (!pins.empty()) {
    const PIN_INDEX index = PIN_BuildIndex(pins);
    for (const DIFPIN &pair : pairs) {
      if (!PIN_Exists(index, pair.szPin.c_str())) {
        RPT_Error("Component '%s': Diff_Pin '%s' not previously declared in Pin section.",
                  szComponent, pair.szPin.c_str());
      }
      if (!PIN_Exists(index, pair.szInvPin.c_str())) {
        RPT_Error("Component '%s': inv_pin '%s' not previously declared in Pin section.",
                  szComponent, pair.szInvPin.c_str());
      }
    }
  }
  CheckUnique(pairs, szComponent);
}
