// buslbl.h — one data line of a component's [Bus Label] table (IBIS 7.0): a bus label and the
// signal_name of the POWER or GND pins it joins, and the checks of the table.
#pragma once

#include <vector>

#include "cmn/cmn.h"

struct BUSLBL {
  CMN_FIXSTR<15> szBusLabel;    // at most 15 characters
  CMN_FIXSTR<40> szSignalName;  // at most 40 characters; empty when missing
  unsigned long ulLine = 0;
};

// A component's bus labels in file order, and the labels given so far, by which a repeated one
// is found at its line.
struct BUSLBL_LIST {
  std::vector<BUSLBL> labels;
  CMN_NAMEMAP<bool> given;
};

// Reads one data line and appends it, reporting a label given before.
void BUSLBL_ParseRow(BUSLBL_LIST &list, const char *szText);

// The check of one component's bus labels after the scan: each signal_name is that of a POWER
// or GND pin (supplySignals).
void BUSLBL_CheckAll(const BUSLBL_LIST &list, const CMN_NAMEMAP<bool> &supplySignals,
                     const char *szComponent);
