// pinmpg.cpp — the data lines of a component's [Pin Mapping] table, and the checks that mapped
// pins exist and that every signal pin's pulldown and pullup buses reach a supply pin.
#include "pinmpg/pinmpg.h"

#include <iterator>

#include "cmn/cmn.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

constexpr size_t kPinLimit = 5;
constexpr size_t kBusLimit = 15;
constexpr int kWordsRead = 5;
constexpr int kWordsReadExtRef = 6;  // with the ext_ref column

// ORDER COLUMNS: the bus columns after the pin name. The first two are required.
struct BusColumn {
  const char *szLabel;
  PINMPG_BUS PINMPG::*pBus;
  int iMissing;  // MSG_NONE for the optional clamp columns
};
constexpr BusColumn kBusColumns[] = {
    {"pulldown_ref", &PINMPG::szPulldownRef, MSG_PULLDOWN_REF_MISSING},
    {"pullup_ref", &PINMPG::szPullupRef, MSG_PULLUP_REF_MISSING},
    {"gnd_clamp_ref", &PINMPG::szGndClampRef, MSG_NONE},
    {"power_clamp_ref", &PINMPG::szPowerClampRef, MSG_NONE},
    {"ext_ref", &PINMPG::szExtRef, MSG_NONE},
};
static_assert(std::size(kBusColumns) == kWordsReadExtRef - 1, "one column per bus word");
static_assert(RPT_AllShapedLike(kBusColumns, &BusColumn::iMissing, MSG_PULLDOWN_REF_MISSING),
              "the missing-column findings are reported alike");

// One bus pass: every signal pin's bus (other than NC) must be shared with a supply pin's
// mapping. Either supply kind satisfies either bus; the clamp buses are not checked. abSupply
// says for each mapping whether its pin is a supply pin.
void CheckBuses(const PINMPG_LIST &mappings, const std::vector<char> &abSupply,
                PINMPG_BUS PINMPG::*pBus, int iMessage, const char *szComponent,
                const CMN_NAMEMAP<bool> *pLabels, PINMPG_BUS PINMPG::*pSupplyBus = nullptr) {
  // The supply pins' own bus of the column, or of the column that names their bus.
  if (pSupplyBus == nullptr) pSupplyBus = pBus;
  CMN_NAMEMAP<bool> supplied;
  for (size_t i = 0; i < mappings.size(); ++i) {
    if (abSupply[i]) supplied.Get(mappings[i].*pSupplyBus);
  }
  // A mapping that needs checking is never a supply pin's, so it cannot satisfy itself. Mappings
  // in a row mostly name the same bus: one found supplied answers for its repeats unhashed.
  const PINMPG_BUS *pSupplied = nullptr;
  for (size_t i = 0; i < mappings.size(); ++i) {
    if (abSupply[i]) continue;
    const PINMPG_BUS &szBus = mappings[i].*pBus;
    if (pSupplied != nullptr && szBus == *pSupplied) continue;
    if (szBus.empty() || CMN_StrEqualNoCase(szBus.c_str(), "NC")) continue;
    if (supplied.Find(szBus) == nullptr &&
        (pLabels == nullptr || pLabels->Find(szBus) == nullptr)) {
      RPT_ErrorOneOf(iMessage, MSG_PULLDOWN_BUS_UNSUPPLIED, szComponent, szBus.c_str());
    } else {
      pSupplied = &szBus;
    }
  }
}

}  // namespace

PINMPG PINMPG_ParseRow(const char *szText, int iHeaderColumns, bool bExtRef) {
  RPT_ASSERT(szText != nullptr);
  PINMPG mapping;
  FIELDS fields;
  const int iWords = bExtRef ? kWordsReadExtRef : kWordsRead;
  CMN_SplitFields(szText, iWords, fields);
  if (fields.iTotal > iWords) RPT_ErrorAtLine(MSG_PIN_MAPPING_EXTRA_COLUMNS);

  const char *szWord = fields.Item(0);
  mapping.iColumns++;
  CMN_CopyString(mapping.szPin, fields.View(0), kPinLimit, "Pin");
  CMN_CheckReservedWord(mapping.szPin.c_str());

  for (size_t i = 0; i + 1 < static_cast<size_t>(iWords); ++i) {
    const BusColumn &column = kBusColumns[i];
    szWord = fields.Item(static_cast<int>(i) + 1);
    if (szWord == nullptr) {
      if (column.iMissing != MSG_NONE)
        RPT_ErrorAtLineOneOf(column.iMissing, MSG_PULLDOWN_REF_MISSING);
      continue;
    }
    mapping.iColumns++;
    PINMPG_CheckEntry(szWord);
    CMN_CopyString(mapping.*column.pBus, fields.View(static_cast<int>(i) + 1), kBusLimit,
                   column.szLabel);
  }

  if (bExtRef) {
    if (mapping.iColumns != 3 && mapping.iColumns != 5 && mapping.iColumns != 6) {
      RPT_ErrorAtLine(MSG_PIN_MAPPING_COLUMNS_EXT_REF);
    }
  } else if (mapping.iColumns != 3 && mapping.iColumns != 5) {
    RPT_ErrorAtLine(MSG_PIN_MAPPING_COLUMNS);
  }
  if (mapping.iColumns == 5 && iHeaderColumns == 3) {
    RPT_ErrorAtLine(MSG_PIN_MAPPING_CLAMP_HEADERS);
  }
  if (mapping.iColumns == 6 && (iHeaderColumns == 3 || iHeaderColumns == 5)) {
    RPT_ErrorAtLine(MSG_PIN_MAPPING_EXT_REF_HEADERS);
  }
  return mapping;
}

void PINMPG_CheckEntry(const char *szWord) {
  RPT_ASSERT(szWord != nullptr);
  if (CMN_StrEqualNoCase(szWord, "NA")) {
    RPT_ErrorAtLine(MSG_PIN_MAPPING_NA_ENTRY, szWord);
  }
}

void PINMPG_Append(PINMPG_LIST &mappings, PINMPG_NAME_COUNTS &counts, PINMPG mapping,
                   const PIN_LIST *pPins) {
  // While mapping i names pin i, the first pin of its name, the names so far are those of the
  // pins before it, all different from this one.
  const size_t i = mappings.size();
  if (!counts.bMade && !(pPins != nullptr && i < pPins->size() && (*pPins)[i].bFirstOfName &&
                         (*pPins)[i].szPin == mapping.szPin)) {
    // A mapping line per pin is the usual shape: the counts take the pins' room at once.
    counts.counts.Reserve(pPins != nullptr && pPins->size() > i ? pPins->size() : i);
    for (const PINMPG &earlier : mappings) counts.counts.Get(earlier.szPin)++;
    counts.bMade = true;
  }
  if (counts.bMade) {
    unsigned &uiEarlier = counts.counts.Get(mapping.szPin);
    for (unsigned n = 0; n < uiEarlier; ++n) RPT_ErrorAtLine(MSG_PIN_MAPPING_REPEATED);
    uiEarlier++;
  }
  CMN_RoomForOne(mappings);
  mappings.push_back(std::move(mapping));
}

void PINMPG_CheckAll(const PINMPG_LIST &mappings, const PIN_LIST &pins, const char *szComponent,
                     const CMN_NAMEMAP<bool> *pLabels) {
  RPT_ASSERT(szComponent != nullptr);
  if (pins.empty()) return;
  const PIN_INDEX index = PIN_BuildIndex(pins);
  for (const PINMPG &mapping : mappings) {
    if (!PIN_Exists(index, mapping.szPin.c_str())) {
      RPT_Error(MSG_PIN_MAPPING_PIN_UNDECLARED,
                szComponent, mapping.szPin.c_str());
    }
  }
  // Both passes ask each mapping whether its pin is a supply pin: ask once.
  std::vector<char> abSupply(mappings.size());
  for (size_t i = 0; i < mappings.size(); ++i) {
    abSupply[i] = static_cast<char>(PIN_IsSupply(index, mappings[i].szPin.c_str()));
  }
  CheckBuses(mappings, abSupply, &PINMPG::szPulldownRef, MSG_PULLDOWN_BUS_UNSUPPLIED, szComponent,
             pLabels);
  CheckBuses(mappings, abSupply, &PINMPG::szPullupRef, MSG_PULLUP_BUS_UNSUPPLIED, szComponent,
             pLabels);
}

void PINMPG_CheckLaterVersions(const PINMPG_LIST &mappings, const PIN_LIST &pins,
                               const CMN_NAMEMAP<bool> *pLabels, const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  if (pins.empty()) return;
  const PIN_INDEX index = PIN_BuildIndex(pins);
  std::vector<char> abSupply(mappings.size());
  std::vector<const PIN *> apPin(mappings.size());
  for (size_t i = 0; i < mappings.size(); ++i) {
    apPin[i] = PIN_First(index, mappings[i].szPin.c_str());
    const PIN_Kind eKind = apPin[i] != nullptr ? PIN_KindOf(*apPin[i]) : PIN_KIND_MODEL;
    abSupply[i] = static_cast<char>(eKind == PIN_KIND_POWER || eKind == PIN_KIND_GND);
  }
  // A ground clamp reaches the bus a supply pin names under pulldown_ref; a power clamp and an
  // external reference the bus one names under pullup_ref.
  CheckBuses(mappings, abSupply, &PINMPG::szGndClampRef, MSG_GND_CLAMP_BUS_UNSUPPLIED, szComponent,
             pLabels, &PINMPG::szPulldownRef);
  CheckBuses(mappings, abSupply, &PINMPG::szPowerClampRef, MSG_POWER_CLAMP_BUS_UNSUPPLIED,
             szComponent, pLabels, &PINMPG::szPullupRef);
  CheckBuses(mappings, abSupply, &PINMPG::szExtRef, MSG_EXT_REF_BUS_UNSUPPLIED, szComponent,
             pLabels, &PINMPG::szPullupRef);

  // The column a supply pin does not connect to holds NC.
  for (size_t i = 0; i < mappings.size(); ++i) {
    if (!abSupply[i]) continue;
    const PINMPG &mapping = mappings[i];
    const bool bGnd = PIN_KindOf(*apPin[i]) == PIN_KIND_GND;
    const PINMPG_BUS &szOther = bGnd ? mapping.szPullupRef : mapping.szPulldownRef;
    if (szOther.empty() || CMN_StrEqualNoCase(szOther.c_str(), "NC")) continue;
    RPT_Error(MSG_SUPPLY_PIN_BUS_NOT_NC, szComponent, bGnd ? "pullup_ref" : "pulldown_ref",
              bGnd ? "GND" : "POWER", mapping.szPin.c_str(), szOther.c_str());
  }

  if (!VER_Rules().bSignalNameBusLabels) return;
  // Each bus a supply pin's mapping names, with the signal_name of the first such pin; a bus is
  // reported once, at the first pin of another signal_name.
  struct BusSignal {
    const PIN *pFirst = nullptr;
    bool bReported = false;
  };
  CMN_NAMEMAP<BusSignal> signals;
  for (size_t i = 0; i < mappings.size(); ++i) {
    if (!abSupply[i]) continue;
    for (const PINMPG_BUS *pBus : {&mappings[i].szPulldownRef, &mappings[i].szPullupRef}) {
      if (pBus->empty() || CMN_StrEqualNoCase(pBus->c_str(), "NC")) continue;
      BusSignal &signal = signals.Get(*pBus);
      if (signal.pFirst == nullptr) {
        signal.pFirst = apPin[i];
      } else if (!signal.bReported && !(signal.pFirst->szSignalName == apPin[i]->szSignalName)) {
        signal.bReported = true;
        RPT_Error(MSG_BUS_LABEL_SIGNAL_NAMES_DIFFER, szComponent, pBus->c_str(),
                  signal.pFirst->szSignalName.c_str(), apPin[i]->szSignalName.c_str());
      }
    }
  }
}

PINMPG_INDEX PINMPG_BuildIndex(const PINMPG_LIST &mappings) {
  PINMPG_INDEX index;
  index.pMappings = &mappings;
  return index;
}

int PINMPG_Exists(const PINMPG_INDEX &index, const char *szPin) {
  RPT_ASSERT(szPin != nullptr);
  const PINMPG_LIST &mappings = *index.pMappings;
  if (index.uiNext < mappings.size() && mappings[index.uiNext].szPin == szPin) {
    index.uiNext++;
    return 1;
  }
  const unsigned *puiFirst = index.firstByName.Find(mappings, &PINMPG::szPin, szPin);
  if (puiFirst == nullptr) return 0;
  index.uiNext = *puiFirst + 1;
  return 1;
}
