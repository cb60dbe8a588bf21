// rptpin.h — one data line of a component's [Repeater Pin] table (IBIS 6.0): the non-inverting
// pins of a repeater's receiver and transmitter, and the checks of the table after the scan.
#pragma once

#include <vector>

#include "cmn/cmn.h"
#include "difpin/difpin.h"
#include "pin/pin.h"

struct CMPNT_MODELS;

struct RPTPIN {
  CMN_FIXSTR<5> szPin;          // the receiver's non-inverting pin, at most 5 characters
  CMN_FIXSTR<5> szTxNonInvPin;  // the transmitter's, at most 5 characters; empty when missing
  unsigned long ulLine = 0;
};

// A component's repeater pins in file order.
using RPTPIN_LIST = std::vector<RPTPIN>;

// Reads one data line; the pair is returned however faulty.
RPTPIN RPTPIN_ParseRow(const char *szText);

// The checks of one component's repeater pins after the scan: each pin the first pin of a
// [Diff Pin] pair, no pin in two rows, the receiver on an Input or Input_diff model and the
// transmitter on an Output or Output_diff model.
void RPTPIN_CheckAll(const RPTPIN_LIST &repeaters, const DIFPIN_LIST &pairs, const PIN_LIST &pins,
                     const CMPNT_MODELS &models, const char *szComponent);
