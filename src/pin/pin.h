// pin.h — one data line of a component's [Pin] table, and the checks of the pin list.
#pragma once

#include <string>
#include <vector>

#include "cmn/cmn.h"

struct CMPNT_MODELS;
struct PINCOLUMNS;
struct PINMPG;

struct PIN {
  // Values, then states, then the names, so that a pin, of which a component may have many
  // thousands, packs without padding. The model names repeat a few names over the table, so
  // they are pooled.
  double dRPin = 0.0;
  double dLPin = 0.0;
  double dCPin = 0.0;
  int iRPinState = VAL_ABSENT;
  int iLPinState = VAL_ABSENT;
  int iCPinState = VAL_ABSENT;
  short iColumns = 0;  // columns read from the line, 0 to 6
  // Set by PIN_Append when no earlier pin of the list has the name; a pin put in a list by other
  // means has it unset, which costs the look-ups speed, never a wrong answer.
  bool bFirstOfName = false;
  CMN_FIXSTR<5> szPin;          // at most 5 characters
  // At most 20 characters up to IBIS 4.1, 40 from 4.2.
  CMN_FIXSTR<40> szSignalName;
  CMN_POOLSTR<40> szModelName;  // a model or model selector, or POWER, GND, NC (CIRCUITCALL)
};

// A component's pins in file order.
using PIN_LIST = CMN_LIST<PIN>;

// How many pins of each (stored) name a list holds; kept beside the list while it is built, so
// that a duplicate is found without walking the list. While each pin's name comes after the one
// before it (shorter names first, then byte by byte: pins numbered 1, 2, 3, ...), no name of the
// list can repeat, so nothing is counted: the counts are made from the list at the first pin
// that breaks the order.
using PIN_NAME_COUNTS = CMN_NAMECOUNTS;

// Reads one [Pin] data line. iHeaderColumns is the column count of the table's header, columns
// where the header put R_pin, L_pin and C_pin. Every finding of the line is reported; the pin is
// returned however faulty.
PIN PIN_ParseRow(const char *szText, int iHeaderColumns, const PINCOLUMNS &columns);

// Appends the pin after reporting "Duplicate Pin" once for every earlier pin of its name.
// counts must describe pins; it is brought up to date.
void PIN_Append(PIN_LIST &pins, PIN_NAME_COUNTS &counts, PIN pin);

// The checks of one component's pins after the scan: each pin's model is defined and, when the
// component has a mapping table, mapped; every pin of the named package model is present.
// An empty package model name skips the last check.
void PIN_CheckAll(const PIN_LIST &pins, const CMN_LIST<PINMPG> &mappings,
                  const char *szComponent, const char *szPackageModel);

// The first pin of each name, by its place in the list, for the look-ups of the mapping,
// diff-pin and package-pin checks: valid while the list is not changed. Those checks mostly ask
// in the list's own order, now and then skipping a few pins (supply pins have no diff pair) or
// starting over from the first, so a question first tries the few pins from the one after the
// pin found last on, wrapping round to the first; a question of the first pin of a name takes
// an answer there only from a pin marked first of its name. The name map is made only when
// that fails.
struct PIN_INDEX {
  const PIN_LIST *pPins = nullptr;
  mutable CMN_FIRSTPLACES firstByName;
  mutable size_t uiNext = 0;  // the place after the pin found last
};
PIN_INDEX PIN_BuildIndex(const PIN_LIST &pins);

// 1 when a pin of exactly that name is in the indexed list, else 0.
int PIN_Exists(const PIN_INDEX &index, const char *szPin);
// 1 when the first pin of exactly that name has the model name POWER or GND (any case), else 0.
int PIN_IsSupply(const PIN_INDEX &index, const char *szPin);

// What a pin's model_name makes of it: a pin of a model, or a POWER, GND or NC pin (the words in
// any case).
enum PIN_Kind : int { PIN_KIND_MODEL = 0, PIN_KIND_POWER, PIN_KIND_GND, PIN_KIND_NC };
PIN_Kind PIN_KindOf(const PIN &pin);

// The first pin of exactly that name in the indexed list, or nullptr.
const PIN *PIN_First(const PIN_INDEX &index, const char *szPin);

// The signal_names of the list's POWER and GND pins.
CMN_NAMEMAP<bool> PIN_SupplySignals(const PIN_LIST &pins);

// The checks of later versions over one component's pins after the scan: no pin names a Series
// or Series_switch model, and (from 7.0) the pins of a POWER or GND pin's signal_name share its
// model_name.
void PIN_CheckLaterVersions(const PIN_LIST &pins, const CMPNT_MODELS &models,
                            const char *szComponent);
