// pinmpg.h — one data line of a component's [Pin Mapping] table, and the mapping checks.
#pragma once

#include <string>
#include <vector>

#include "pin/pin.h"

// A bus name of a mapping line: a table names a few buses over and over, so they are pooled.
using PINMPG_BUS = CMN_POOLSTR<15>;

struct PINMPG {
  short iColumns = 0;        // columns read from the line, 0 to 5; short, so a mapping packs
  CMN_FIXSTR<5> szPin;       // at most 5 characters
  PINMPG_BUS szPulldownRef;  // bus names, at most 15 characters; empty when missing
  PINMPG_BUS szPullupRef;
  PINMPG_BUS szGndClampRef;
  PINMPG_BUS szPowerClampRef;
  PINMPG_BUS szExtRef;  // IBIS 4.1; empty when the column is absent
};

// A component's mappings in file order.
using PINMPG_LIST = CMN_LIST<PINMPG>;

// How many mappings of each pin name a list holds; kept beside the list while it is built. While
// the mappings repeat the component's pins in order, each pin marked first of its name, no name
// of the list can repeat, so nothing is counted: the counts are made from the list at the first
// mapping that departs from the pins.
using PINMPG_NAME_COUNTS = CMN_NAMECOUNTS;

// Reads one [Pin Mapping] data line; iHeaderColumns is the column count of the table's header,
// bExtRef whether the table may have the ext_ref column (a check of a later version). The
// mapping is returned however faulty.
PINMPG PINMPG_ParseRow(const char *szText, int iHeaderColumns, bool bExtRef = false);

// Reports a bus word that is "NA" (any case); the word is stored all the same.
void PINMPG_CheckEntry(const char *szWord);

// Appends the mapping after reporting "Duplicate Pin Mapping Pin." once for every earlier
// mapping of its pin. counts must describe mappings; it is brought up to date. pPins, when
// given, is the component's pin list, which the mappings are compared with (see
// PINMPG_NAME_COUNTS); it must be the same list at every call for the same counts.
void PINMPG_Append(PINMPG_LIST &mappings, PINMPG_NAME_COUNTS &counts, PINMPG mapping,
                   const PIN_LIST *pPins = nullptr);

// The checks of one component's mappings after the scan (nothing when it has no pins): every
// mapped pin is declared, every pulldown and pullup bus of a signal pin reaches a supply pin.
// pLabels, when given, holds further bus labels that reach supply pins (IBIS 7.0).
void PINMPG_CheckAll(const PINMPG_LIST &mappings, const PIN_LIST &pins, const char *szComponent,
                     const CMN_NAMEMAP<bool> *pLabels = nullptr);

// The checks of later versions over one component's mappings after the scan (nothing when it
// has no pins): the clamp and ext_ref buses of signal pins reach supply pins (also through
// pLabels, when given), a GND pin's pullup_ref and a POWER pin's pulldown_ref are NC, and (from
// 7.0) the supply pins that share a bus share a signal_name.
void PINMPG_CheckLaterVersions(const PINMPG_LIST &mappings, const PIN_LIST &pins,
                               const CMN_NAMEMAP<bool> *pLabels, const char *szComponent);

// The pin names that have a mapping line, valid while the list is not changed. The pin checks
// ask in the order of the pin list, which is mostly that of the mapping list too, so a question
// first tries the mapping after the one found last; the name map is made only when that fails.
struct PINMPG_INDEX {
  const PINMPG_LIST *pMappings = nullptr;
  mutable CMN_FIRSTPLACES firstByName;  // the place of the first mapping of each pin
  mutable size_t uiNext = 0;            // the place after the mapping found last
};
PINMPG_INDEX PINMPG_BuildIndex(const PINMPG_LIST &mappings);

// 1 when the indexed list maps exactly that pin name, else 0.
int PINMPG_Exists(const PINMPG_INDEX &index, const char *szPin);
