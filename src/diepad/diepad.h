// diepad.h — one data line of a component's [Die Supply Pads] table (IBIS 7.0): a supply die
// pad, its signal_name and its bus label, and the checks of the table.
#pragma once

#include <string>
#include <vector>

#include "cmn/cmn.h"

struct DIEPAD {
  std::string szPadName;        // as given: the format sets it no limit
  CMN_FIXSTR<40> szSignalName;  // at most 40 characters; empty when missing
  CMN_FIXSTR<15> szBusLabel;    // at most 15 characters; empty when not given
  unsigned long ulLine = 0;
};

// A component's die supply pads in file order.
using DIEPAD_LIST = std::vector<DIEPAD>;

// Reads one data line; the pad is returned however faulty.
DIEPAD DIEPAD_ParseRow(const char *szText);

// The bus label a pad gives: its third column, or its signal_name without one.
std::string_view DIEPAD_BusLabel(const DIEPAD &pad);

// The check of one component's pads after the scan: each signal_name is that of a POWER or
// GND pin (supplySignals).
void DIEPAD_CheckAll(const DIEPAD_LIST &pads, const CMN_NAMEMAP<bool> &supplySignals,
                     const char *szComponent);
