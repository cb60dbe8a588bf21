// srspin.h — one data line of a component's [Series Pin Mapping] table (IBIS 3.0): two pins
// joined by a series model, and the checks of the table after the scan.
#pragma once

#include <vector>

#include "cmn/cmn.h"
#include "pin/pin.h"

struct CMPNT_MODELS;

struct SRSPIN {
  CMN_FIXSTR<5> szPin;                  // at most 5 characters
  CMN_FIXSTR<5> szPin2;                 // at most 5 characters; empty when missing
  CMN_FIXSTR<40> szModelName;           // at most the version's model name limit
  CMN_FIXSTR<20> szFunctionTableGroup;  // at most 20 characters; empty when not given
  short iColumns = 0;                   // columns read from the line, 0 to 4
  unsigned long ulLine = 0;
};

// A component's series pin mappings in file order.
using SRSPIN_LIST = std::vector<SRSPIN>;

// Reads one data line; iHeaderColumns is the column count of the table's header. The mapping is
// returned however faulty.
SRSPIN SRSPIN_ParseRow(const char *szText, int iHeaderColumns);

// The checks of one component's series pin mappings after the scan: both pins declared (when
// the component has pins), the model defined and of a series Model_type, a Series model without
// a function_table_group, and [Series Switch Groups] present when a group is given.
void SRSPIN_CheckAll(const SRSPIN_LIST &mappings, const PIN_LIST &pins, bool bSwitchGroups,
                     const CMPNT_MODELS &models, const char *szComponent);

// The function_table_group names the mappings give.
CMN_NAMEMAP<bool> SRSPIN_Groups(const SRSPIN_LIST &mappings);
