// pin.cpp — the data lines of a component's [Pin] table, and the checks of its pins against the
// models, the pin mapping and the package model after the scan.
#include "pin/pin.h"

#include <iterator>

#include "cmpnt/cmpnt.h"
#include "ibis/ibis.h"
#include "mdl/mdl.h"
#include "mdlsel/mdlsel.h"
#include "pinmpg/pinmpg.h"
#include "pkgmdl/pkgmdl.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

constexpr size_t kPinLimit = 5;
constexpr int kWordsRead = 6;  // later words are ignored without a finding

// ORDER PINCOLUMNS: the values are read in this order, each from the column the header gave it.
struct PinValue {
  const char *szLabel;
  int PINCOLUMNS::*pPosition;
  double PIN::*pValue;
  int PIN::*pState;
};
constexpr PinValue kPinValues[] = {
    {"R_pin", &PINCOLUMNS::iRPin, &PIN::dRPin, &PIN::iRPinState},
    {"L_pin", &PINCOLUMNS::iLPin, &PIN::dLPin, &PIN::iLPinState},
    {"C_pin", &PINCOLUMNS::iCPin, &PIN::dCPin, &PIN::iCPinState},
};
static_assert(std::size(kPinValues) == 3, "R_pin, L_pin, C_pin");

bool IsSupplyModel(const char *szModel) {
  return CMN_StrEqualNoCase(szModel, "POWER") || CMN_StrEqualNoCase(szModel, "GND");
}

// The model name of pins that a [Circuit Call] connects; a later version's word, so a 2.1 run
// looks for a model of that name.
constexpr const char *kCircuitCall = "CIRCUITCALL";
constexpr VER_Id kCircuitCallSince = VER_4_1;

bool IsCircuitCall(const char *szModel) {
  return VER_Newer() && CMN_StrEqualNoCase(szModel, kCircuitCall);
}

bool NeedsModel(const char *szModel) {
  return !IsSupplyModel(szModel) && !CMN_StrEqualNoCase(szModel, "NC") && !IsCircuitCall(szModel);
}

// A model or, in a check of a later version, a model selector of that name.
bool ModelDefined(const char *szModel, const MDL *pModels) {
  if (pModels != nullptr && MDL_Find(szModel, pModels)) return true;
  return VER_Newer() && MDLSEL_Find(szModel) != nullptr;
}

constexpr size_t kNearby = 8;  // pins tried from the one after the pin found last

// The place of a pin of the name among the kNearby from the place after the pin found last on
// (only one marked first of its name when bFirst), wrapping round; the list's size when none.
size_t NearbyPin(const PIN_INDEX &index, const char *szPin, bool bFirst) {
  const PIN_LIST &pins = *index.pPins;
  const size_t uiTries = pins.size() < kNearby ? pins.size() : kNearby;
  for (size_t k = 0; k < uiTries; ++k) {
    const size_t i = (index.uiNext + k) % pins.size();
    if (pins[i].szPin == szPin && (!bFirst || pins[i].bFirstOfName)) return i;
  }
  return pins.size();
}

// The place of the first pin of the name, or nullptr.
const unsigned *FirstPin(const PIN_INDEX &index, const char *szPin) {
  return index.firstByName.Find(*index.pPins, &PIN::szPin, szPin);
}

// The order in which a list's names are all different without counting them.
bool ComesAfter(std::string_view szName, std::string_view szBefore) {
  if (szName.size() != szBefore.size()) return szName.size() > szBefore.size();
  return szName.compare(szBefore) > 0;
}

}  // namespace

PIN PIN_ParseRow(const char *szText, int iHeaderColumns, const PINCOLUMNS &columns) {
  RPT_ASSERT(szText != nullptr);
  PIN pin;
  FIELDS fields;
  CMN_SplitFields(szText, kWordsRead, fields);

  const char *szWord = fields.Item(0);
  pin.iColumns++;
  CMN_CopyString(pin.szPin, fields.View(0), kPinLimit, "Pin");
  CMN_CheckReservedWord(pin.szPin.c_str());

  const VER_RULES &rules = VER_Rules();
  if ((szWord = fields.Item(1)) != nullptr) {
    pin.iColumns++;
    CMN_CopyString(pin.szSignalName, fields.View(1), rules.uiSignalNameLimit, "Signal name");
  } else {
    RPT_ErrorAtLine(MSG_PIN_SIGNAL_NAME_MISSING);
  }
  if ((szWord = fields.Item(2)) != nullptr) {
    pin.iColumns++;
    CMN_CopyString(pin.szModelName, fields.View(2), rules.uiModelNameLimit, "Model name");
    if (IsCircuitCall(szWord)) VER_AllowItem(kCircuitCallSince, szWord);
  } else {
    RPT_ErrorAtLine(MSG_PIN_MODEL_NAME_MISSING);
  }

  // A faulty header can give two values one column; each is then read (and counted) from it.
  for (const PinValue &value : kPinValues) {
    szWord = fields.Item(3 + columns.*value.pPosition);
    if (szWord == nullptr) continue;
    pin.iColumns++;
    CMN_GetColumnValue(szWord, "Pin", value.szLabel, pin.*value.pValue, pin.*value.pState);
  }

  if (pin.iColumns != 3 && pin.iColumns != 6) {
    RPT_ErrorAtLine(MSG_PIN_COLUMNS);
  }
  if (pin.iColumns == 6 && iHeaderColumns == 3) {
    RPT_ErrorAtLine(MSG_PIN_VALUE_HEADERS_MISSING);
  }
  return pin;
}

void PIN_Append(PIN_LIST &pins, PIN_NAME_COUNTS &counts, PIN pin) {
  if (!counts.bMade && !pins.empty() && !ComesAfter(pin.szPin, pins.back().szPin)) {
    // The names so far all differ; from this pin on they may repeat, so all are counted.
    for (const PIN &earlier : pins) counts.counts.Get(earlier.szPin)++;
    counts.bMade = true;
  }
  pin.bFirstOfName = true;
  if (counts.bMade) {
    unsigned &uiEarlier = counts.counts.Get(pin.szPin);
    if (uiEarlier != 0 && !VER_Rules().bUniquePinNames) {
      for (unsigned i = 0; i < uiEarlier; ++i)
        RPT_WarningAtLine(MSG_PIN_NAME_REPEATED_EARLIER, pin.szPin.c_str());
    } else {
      for (unsigned i = 0; i < uiEarlier; ++i) RPT_ErrorAtLine(MSG_PIN_REPEATED, pin.szPin.c_str());
    }
    pin.bFirstOfName = uiEarlier == 0;
    uiEarlier++;
  }
  CMN_RoomForOne(pins);
  pins.push_back(std::move(pin));
}

void PIN_CheckAll(const PIN_LIST &pins, const CMN_LIST<PINMPG> &mappings,
                  const char *szComponent, const char *szPackageModel) {
  RPT_ASSERT(szComponent != nullptr && szPackageModel != nullptr);
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) {
    RPT_Bug(MSG_PIN_NO_CONTAINER, __FILE_NAME__, RPT_PLACE(MSG_PIN_NO_CONTAINER));
    return;
  }

  // The indexes live one after the other, not together: files with thousands of pins keep
  // the checks' memory to one index at a time.
  {
    MDL *pModels = nullptr;
    const bool bAnyModel = IBIS_GetModels(pIbis, pModels);
    const PINMPG_INDEX mapped = PINMPG_BuildIndex(mappings);
    // From 7.0 only the pins of a model need a mapping row.
    const bool bSupplyPinsUnmapped = VER_Rules().bSignalNameBusLabels;

    // Pins mostly name the model of the pin before; a pooled name's number tells that without
    // comparing, and the answer for that name is the same.
    bool bHasAnswer = false;
    uint32_t uiAnswered = 0;
    bool bUndefined = false;
    for (const PIN &pin : pins) {
      if (!bHasAnswer || pin.szModelName.uiNumber != uiAnswered) {
        bUndefined = NeedsModel(pin.szModelName.c_str()) &&
                     !ModelDefined(pin.szModelName.c_str(), bAnyModel ? pModels : nullptr);
        bHasAnswer = true;
        uiAnswered = pin.szModelName.uiNumber;
      }
      if (bUndefined) {
        RPT_Error(MSG_PIN_MODEL_UNDEFINED, szComponent,
                  pin.szModelName.c_str(), pin.szPin.c_str());
      }
      if (!mappings.empty() && (!bSupplyPinsUnmapped || NeedsModel(pin.szModelName.c_str())) &&
          !PINMPG_Exists(mapped, pin.szPin.c_str())) {
        RPT_Error(MSG_PIN_NOT_MAPPED, szComponent,
                  pin.szPin.c_str());
      }
    }
  }

  PKGMDL *pPackageModels = nullptr;
  if (szPackageModel[0] == '\0' || !IBIS_GetPackageModels(pIbis, pPackageModels)) return;
  // Starting the walk at the package model itself spares a search of the list per name.
  PKGMDL *pPackageModel = nullptr;
  if (!PKGMDL_Find(pPackageModels, szPackageModel, &pPackageModel)) return;
  const PIN_INDEX index = PIN_BuildIndex(pins);
  const char *szName = nullptr;
  for (int bRestart = 1; PKGMDL_NextPinNumber(pPackageModel, szPackageModel, bRestart, szName);
       bRestart = 0) {
    if (!PIN_Exists(index, szName)) {
      RPT_Error(MSG_PACKAGE_MODEL_PIN_NOT_IN_COMPONENT,
          szName, szPackageModel, szComponent);
    }
  }
  PKGSECT_CheckMergedPins(pPackageModel->mergedPins, szPackageModel, szComponent, pins, mappings);
}

PIN_INDEX PIN_BuildIndex(const PIN_LIST &pins) {
  PIN_INDEX index;
  index.pPins = &pins;
  return index;
}

int PIN_Exists(const PIN_INDEX &index, const char *szPin) {
  RPT_ASSERT(szPin != nullptr);
  const PIN_LIST &pins = *index.pPins;
  if (pins.empty()) return 0;
  const size_t uiNear = NearbyPin(index, szPin, false);
  if (uiNear < pins.size()) {
    index.uiNext = uiNear + 1;
    return 1;
  }
  const unsigned *puiFirst = FirstPin(index, szPin);
  if (puiFirst == nullptr) return 0;
  index.uiNext = *puiFirst + 1;
  return 1;
}

int PIN_IsSupply(const PIN_INDEX &index, const char *szPin) {
  RPT_ASSERT(szPin != nullptr);
  const PIN_LIST &pins = *index.pPins;
  if (pins.empty()) return 0;
  size_t uiFirst = NearbyPin(index, szPin, true);
  if (uiFirst == pins.size()) {
    const unsigned *puiFirst = FirstPin(index, szPin);
    if (puiFirst == nullptr) return 0;
    uiFirst = *puiFirst;
  }
  index.uiNext = uiFirst + 1;
  return IsSupplyModel(pins[uiFirst].szModelName.c_str());
}

PIN_Kind PIN_KindOf(const PIN &pin) {
  const char *szModel = pin.szModelName.c_str();
  if (CMN_StrEqualNoCase(szModel, "POWER")) return PIN_KIND_POWER;
  if (CMN_StrEqualNoCase(szModel, "GND")) return PIN_KIND_GND;
  if (CMN_StrEqualNoCase(szModel, "NC")) return PIN_KIND_NC;
  return PIN_KIND_MODEL;
}

const PIN *PIN_First(const PIN_INDEX &index, const char *szPin) {
  RPT_ASSERT(szPin != nullptr);
  const PIN_LIST &pins = *index.pPins;
  if (pins.empty()) return nullptr;
  size_t uiFirst = NearbyPin(index, szPin, true);
  if (uiFirst == pins.size()) {
    const unsigned *puiFirst = FirstPin(index, szPin);
    if (puiFirst == nullptr) return nullptr;
    uiFirst = *puiFirst;
  }
  index.uiNext = uiFirst + 1;
  return &pins[uiFirst];
}

CMN_NAMEMAP<bool> PIN_SupplySignals(const PIN_LIST &pins) {
  CMN_NAMEMAP<bool> signals;
  for (const PIN &pin : pins) {
    const PIN_Kind eKind = PIN_KindOf(pin);
    if (eKind == PIN_KIND_POWER || eKind == PIN_KIND_GND) signals.Get(pin.szSignalName);
  }
  return signals;
}

void PIN_CheckLaterVersions(const PIN_LIST &pins, const CMPNT_MODELS &models,
                            const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  constexpr std::string_view kSeriesTypes[] = {"Series", "Series_switch"};
  // Pins mostly name the model of the pin before: its answer serves them too.
  bool bHasAnswer = false;
  uint32_t uiAnswered = 0;
  const MDL *pSeries = nullptr;
  for (const PIN &pin : pins) {
    if (!bHasAnswer || pin.szModelName.uiNumber != uiAnswered) {
      const MDL *pModel = CMPNT_FindModel(models, pin.szModelName).pModel;
      pSeries = pModel != nullptr && CMPNT_ModelTypeIs(*pModel, kSeriesTypes) ? pModel : nullptr;
      bHasAnswer = true;
      uiAnswered = pin.szModelName.uiNumber;
    }
    if (pSeries != nullptr) {
      RPT_Error(MSG_PIN_SERIES_MODEL, szComponent, pin.szModelName.c_str(), pin.szPin.c_str(),
                MDL_ModelTypeName(pSeries->eModelType));
    }
  }

  if (!VER_Rules().bSupplySignalNames) return;
  // For each signal_name, how many of its pins are POWER pins and how many GND pins.
  struct Supplies {
    unsigned uiPower = 0;
    unsigned uiGnd = 0;
  };
  CMN_NAMEMAP<Supplies> bySignal;
  for (const PIN &pin : pins) {
    const PIN_Kind eKind = PIN_KindOf(pin);
    if (eKind == PIN_KIND_POWER) bySignal.Get(pin.szSignalName).uiPower++;
    if (eKind == PIN_KIND_GND) bySignal.Get(pin.szSignalName).uiGnd++;
  }
  if (bySignal.Size() == 0) return;
  for (const PIN &pin : pins) {
    const Supplies *pSupplies = bySignal.Find(pin.szSignalName);
    if (pSupplies == nullptr) continue;
    const PIN_Kind eKind = PIN_KindOf(pin);
    // The supply pins of the signal other than this one.
    const unsigned uiPower = pSupplies->uiPower - (eKind == PIN_KIND_POWER ? 1 : 0);
    const unsigned uiGnd = pSupplies->uiGnd - (eKind == PIN_KIND_GND ? 1 : 0);
    const char *szKind = nullptr;
    if (uiPower != 0 && eKind != PIN_KIND_POWER) {
      szKind = "POWER";
    } else if (uiGnd != 0 && eKind != PIN_KIND_GND) {
      szKind = "GND";
    }
    if (szKind != nullptr) {
      RPT_Error(MSG_PIN_SUPPLY_SIGNAL_MODEL, szComponent, pin.szPin.c_str(),
                pin.szModelName.c_str(), pin.szSignalName.c_str(), szKind);
    }
  }
}
