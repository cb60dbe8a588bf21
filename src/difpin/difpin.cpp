// difpin.cpp — the data lines of a component's [Diff Pin] table, and the checks that both pins
// of a pair are declared and that no pin takes part in two pairs.
#include "difpin/difpin.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "cmpnt/cmpnt.h"
#include "report/report.h"

namespace {

constexpr size_t kPinLimit = 5;
constexpr int kWordsRead = 6;

// ORDER COLUMNS: the value columns after the two pins. The first two are required.
struct ValueColumn {
  const char *szLabel;
  double DIFPIN::*pValue;
  int DIFPIN::*pState;
  int iMissing;  // MSG_NONE for the optional columns
};
constexpr ValueColumn kValueColumns[] = {
    {"vdiff", &DIFPIN::dVdiff, &DIFPIN::iVdiffState, MSG_VDIFF_MISSING},
    {"tdelay_typ", &DIFPIN::dTdelayTyp, &DIFPIN::iTdelayTypState, MSG_TDELAY_TYP_MISSING},
    {"tdelay_min", &DIFPIN::dTdelayMin, &DIFPIN::iTdelayMinState, MSG_NONE},
    {"tdelay_max", &DIFPIN::dTdelayMax, &DIFPIN::iTdelayMaxState, MSG_NONE},
};
static_assert(std::size(kValueColumns) == kWordsRead - 2, "one column per value word");
static_assert(RPT_AllShapedLike(kValueColumns, &ValueColumn::iMissing, MSG_VDIFF_MISSING),
              "the missing-column findings are reported alike");

// Where each name stands as a pair's pin (or inv_pin): the positions of name n are
// auiPosition[auiStart[n]] to auiPosition[auiStart[n + 1] - 1], ascending. Two arrays for all
// names instead of a list each; 32-bit places, as the name numbers are, since a component of
// many thousands of pairs makes these arrays a large part of the check's memory.
struct Occurrences {
  std::vector<unsigned> auiStart;
  std::vector<unsigned> auiPosition;

  // From the name number of each pair.
  Occurrences(const std::vector<unsigned> &auiName, size_t uiNames)
      : auiStart(uiNames + 1, 0), auiPosition(auiName.size()) {
    for (unsigned uiName : auiName) auiStart[uiName + 1]++;
    for (size_t n = 0; n < uiNames; ++n) auiStart[n + 1] += auiStart[n];
    // Each name's start serves as its next free place while the positions are put in, which
    // leaves it at the next name's start; the starts are then moved back by one name.
    for (size_t i = 0; i < auiName.size(); ++i) {
      auiPosition[auiStart[auiName[i]]++] = static_cast<unsigned>(i);
    }
    for (size_t n = uiNames; n > 0; --n) auiStart[n] = auiStart[n - 1];
    auiStart[0] = 0;
  }

  // Appends the positions of the name after uiAfter.
  void AddLater(unsigned uiName, size_t uiAfter, std::vector<size_t> &out) const {
    auto itBegin = auiPosition.begin() + static_cast<std::ptrdiff_t>(auiStart[uiName]);
    auto itEnd = auiPosition.begin() + static_cast<std::ptrdiff_t>(auiStart[uiName + 1]);
    out.insert(out.end(), std::upper_bound(itBegin, itEnd, uiAfter), itEnd);
  }
};

// Every pair A against every later pair B, four comparisons each, reported with B's names. Only
// the pairs B that share a name with A are visited, found through the occurrences of A's names.
void CheckUnique(const DIFPIN_LIST &pairs, const char *szComponent) {
  // Every name (pin or inv_pin) numbered in order of first appearance.
  CMN_NAMEMAP<unsigned> numbers;
  numbers.Reserve(2 * pairs.size());
  std::vector<unsigned> auiPin(pairs.size());
  std::vector<unsigned> auiInvPin(pairs.size());
  auto number = [&numbers](std::string_view szName) {
    bool bNew = false;
    unsigned &uiNumber = numbers.Get(szName, &bNew);
    if (bNew) uiNumber = static_cast<unsigned>(numbers.Size() - 1);
    return uiNumber;
  };
  for (size_t i = 0; i < pairs.size(); ++i) {
    auiPin[i] = number(pairs[i].szPin);
    auiInvPin[i] = number(pairs[i].szInvPin);
  }
  const Occurrences asPin(auiPin, numbers.Size());
  const Occurrences asInvPin(auiInvPin, numbers.Size());
  std::vector<size_t> later;
  for (size_t a = 0; a < pairs.size(); ++a) {
    const DIFPIN &A = pairs[a];
    later.clear();
    asPin.AddLater(auiPin[a], a, later);
    asInvPin.AddLater(auiPin[a], a, later);
    if (auiInvPin[a] != auiPin[a]) {
      asPin.AddLater(auiInvPin[a], a, later);
      asInvPin.AddLater(auiInvPin[a], a, later);
    }
    std::sort(later.begin(), later.end());
    later.erase(std::unique(later.begin(), later.end()), later.end());
    for (size_t b : later) {
      const DIFPIN &B = pairs[b];
      if (A.szPin == B.szPin) {
        RPT_Error(MSG_DIFF_PIN_NOT_UNIQUE, szComponent, B.szPin.c_str());
      }
      if (A.szPin == B.szInvPin) {
        RPT_Error(MSG_INV_PIN_USED_AS_DIFF_PIN, szComponent,
                  B.szInvPin.c_str());
      }
      if (A.szInvPin == B.szPin) {
        RPT_Error(MSG_DIFF_PIN_USED_AS_INV_PIN, szComponent,
                  B.szPin.c_str());
      }
      if (A.szInvPin == B.szInvPin) {
        RPT_Error(MSG_INV_PIN_NOT_UNIQUE, szComponent, B.szInvPin.c_str());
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
  if (fields.iTotal > kWordsRead) RPT_ErrorAtLine(MSG_DIFF_PIN_EXTRA_COLUMNS);

  const char *szPin = fields.Item(0);
  pair.iColumns++;
  CMN_CopyString(pair.szPin, fields.View(0), kPinLimit, "Diff_Pin column");
  CMN_CheckReservedWord(pair.szPin.c_str());

  const char *szInvPin = fields.Item(1);
  if (szInvPin != nullptr) {
    pair.iColumns++;
    CMN_CopyString(pair.szInvPin, fields.View(1), kPinLimit, "inv_pin column");
    CMN_CheckReservedWord(pair.szInvPin.c_str());
    // As written: names that agree only in their stored first characters are different pins.
    if (szPin != nullptr && std::string_view(szPin) == szInvPin) {
      RPT_ErrorAtLine(MSG_DIFF_PIN_SELF_PAIR);
    }
  } else {
    RPT_ErrorAtLine(MSG_INV_PIN_MISSING);
  }

  for (size_t i = 0; i < std::size(kValueColumns); ++i) {
    const ValueColumn &column = kValueColumns[i];
    const char *szWord = fields.Item(static_cast<int>(i) + 2);
    if (szWord == nullptr) {
      if (column.iMissing != MSG_NONE) RPT_ErrorAtLineOneOf(column.iMissing, MSG_VDIFF_MISSING);
      continue;
    }
    pair.iColumns++;
    DIFPIN_ReadValue(szWord, pair.*column.pValue, pair.*column.pState, column.szLabel);
  }

  if (pair.iColumns != 4 && pair.iColumns != 6) {
    RPT_ErrorAtLine(MSG_DIFF_PIN_COLUMNS);
  }
  if (pair.iColumns == 6 && iHeaderColumns == 4) {
    RPT_ErrorAtLine(MSG_DIFF_PIN_TDELAY_HEADERS);
  }
  return pair;
}

void DIFPIN_ReadValue(const char *szWord, double &dValue, int &iState, const char *szLabel) {
  RPT_ASSERT(szWord != nullptr && szLabel != nullptr);
  int iIsNA = 0;
  switch (CMN_GetValueOrNA(szWord, dValue, iIsNA)) {
    case 0:
      RPT_ErrorAtLine(MSG_DIFF_PIN_BAD_VALUE, szLabel);
      iState = VAL_ABSENT;
      break;
    case 1: iState = iIsNA ? VAL_NA : VAL_GIVEN; break;
    case 2:
      RPT_WarningAtLine(MSG_DIFF_PIN_SUSPICIOUS_VALUE, szLabel);
      iState = VAL_GIVEN;
      break;
    default:
      RPT_BugAtLine(MSG_DIFPIN_UNKNOWN_VALUE_STATE, __FILE_NAME__,
                    RPT_PLACE(MSG_DIFPIN_UNKNOWN_VALUE_STATE));
      break;
  }
}

void DIFPIN_Append(DIFPIN_LIST &pairs, DIFPIN pair) {
  CMN_RoomForOne(pairs);
  pairs.push_back(std::move(pair));
}

void DIFPIN_CheckAll(const DIFPIN_LIST &pairs, const PIN_LIST &pins, const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  if (!pins.empty()) {
    const PIN_INDEX index = PIN_BuildIndex(pins);
    for (const DIFPIN &pair : pairs) {
      if (!PIN_Exists(index, pair.szPin.c_str())) {
        RPT_Error(MSG_DIFF_PIN_UNDECLARED,
                  szComponent, pair.szPin.c_str());
      }
      if (!PIN_Exists(index, pair.szInvPin.c_str())) {
        RPT_Error(MSG_INV_PIN_UNDECLARED,
                  szComponent, pair.szInvPin.c_str());
      }
    }
  }
  CheckUnique(pairs, szComponent);
}

void DIFPIN_CheckLaterVersions(const DIFPIN_LIST &pairs, const PIN_LIST &pins,
                               const CMPNT_MODELS &models, const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  if (pins.empty()) return;
  constexpr std::string_view kTrueDifferentialTypes[] = {"Input_diff", "Output_diff", "I/O_diff",
                                                         "3-state_diff"};
  auto trueDifferential = [&models, &kTrueDifferentialTypes](const PIN &pin) {
    const MDL *pModel = CMPNT_FindModel(models, pin.szModelName).pModel;
    return pModel != nullptr && CMPNT_ModelTypeIs(*pModel, kTrueDifferentialTypes);
  };
  const PIN_INDEX index = PIN_BuildIndex(pins);
  CMN_NAMEMAP<bool> paired;
  for (const DIFPIN &pair : pairs) {
    paired.Get(pair.szPin);
    paired.Get(pair.szInvPin);
    const PIN *pPin = PIN_First(index, pair.szPin.c_str());
    const PIN *pInvPin = PIN_First(index, pair.szInvPin.c_str());
    if (pPin == nullptr || pInvPin == nullptr || pPin->szModelName == pInvPin->szModelName)
      continue;
    if (trueDifferential(*pPin) || trueDifferential(*pInvPin)) {
      RPT_Error(MSG_DIFF_PIN_MODELS_DIFFER, szComponent, pair.szPin.c_str(), pair.szInvPin.c_str(),
                pPin->szModelName.c_str(), pInvPin->szModelName.c_str());
    }
  }
  // Pins mostly name the model of the pin before: its answer serves them too.
  bool bHasAnswer = false;
  uint32_t uiAnswered = 0;
  bool bTrueDifferential = false;
  for (const PIN &pin : pins) {
    if (!bHasAnswer || pin.szModelName.uiNumber != uiAnswered) {
      bTrueDifferential = trueDifferential(pin);
      bHasAnswer = true;
      uiAnswered = pin.szModelName.uiNumber;
    }
    if (bTrueDifferential && paired.Find(pin.szPin) == nullptr) {
      RPT_Error(MSG_DIFF_MODEL_PIN_UNPAIRED, szComponent, pin.szPin.c_str(),
                pin.szModelName.c_str());
    }
  }
}
