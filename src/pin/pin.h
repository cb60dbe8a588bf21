// pin.h — one data line of a component's [Pin] table, and the checks of the pin list.
#pragma once

#include <string>
#include <vector>

#include "cmn/cmn.h"

struct PIN {
  int iColumns = 0;           // columns read from the line, 0 to 6
  std::string szPin;          // at most 5 characters
  std::string szSignalName;   // at most 20 characters
  std::string szModelName;    // at most 20 characters: a model, or POWER, GND, NC
  double dRPin = 0.0;
  int iRPinState = VAL_ABSENT;
  double dLPin = 0.0;
  int iLPinState = VAL_ABSENT;
  double dCPin = 0.0;
  int iCPinState = VAL_ABSENT;
};

// A component's pins in file order.
using PIN_LIST = std::vector<PIN>;
