// difpin.h — one data line of a component's [Diff Pin] table, and the pair checks.
#pragma once

#include <string>
#include <vector>

#include "cmn/cmn.h"

struct DIFPIN {
  int iColumns = 0;        // columns read from the line, 0 to 6
  std::string szPin;       // at most 5 characters
  std::string szInvPin;    // at most 5 characters; empty when missing
  double dVdiff = 0.0;
  int iVdiffState = VAL_ABSENT;
  double dTdelayTyp = 0.0;
  int iTdelayTypState = VAL_ABSENT;
  double dTdelayMin = 0.0;
  int iTdelayMinState = VAL_ABSENT;
  double dTdelayMax = 0.0;
  int iTdelayMaxState = VAL_ABSENT;
};

// A component's differential pairs in file order.
using DIFPIN_LIST = std::vector<DIFPIN>;
