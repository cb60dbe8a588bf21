// pinmpg.h — one data line of a component's [Pin Mapping] table, and the mapping checks.
#pragma once

#include <string>
#include <vector>

struct PINMPG {
  int iColumns = 0;              // columns read from the line, 0 to 5
  std::string szPin;             // at most 5 characters
  std::string szPulldownRef;     // bus names, at most 15 characters; empty when missing
  std::string szPullupRef;
  std::string szGndClampRef;
  std::string szPowerClampRef;
};

// A component's mappings in file order.
using PINMPG_LIST = std::vector<PINMPG>;
