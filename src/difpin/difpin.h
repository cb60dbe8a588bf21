// difpin.h — one data line of a component's [Diff Pin] table, and the pair checks.
#pragma once

#include <string>
#include <vector>

#include "cmn/cmn.h"
#include "pin/pin.h"

struct CMPNT_MODELS;

struct DIFPIN {
  int iColumns = 0;        // columns read from the line, 0 to 6
  CMN_FIXSTR<5> szPin;     // at most 5 characters
  CMN_FIXSTR<5> szInvPin;  // at most 5 characters; empty when missing
  // Values before states, so that a pair packs without padding.
  double dVdiff = 0.0;
  double dTdelayTyp = 0.0;
  double dTdelayMin = 0.0;
  double dTdelayMax = 0.0;
  int iVdiffState = VAL_ABSENT;
  int iTdelayTypState = VAL_ABSENT;
  int iTdelayMinState = VAL_ABSENT;
  int iTdelayMaxState = VAL_ABSENT;
};

// A component's differential pairs in file order.
using DIFPIN_LIST = CMN_LIST<DIFPIN>;

// Reads one [Diff Pin] data line; iHeaderColumns is the column count of the table's header.
// The pair is returned however faulty.
DIFPIN DIFPIN_ParseRow(const char *szText, int iHeaderColumns);

// Reads one value column ("NA" allowed) into the value and its state, reporting a bad or
// suspicious number under the column label.
void DIFPIN_ReadValue(const char *szWord, double &dValue, int &iState, const char *szLabel);

// Appends the pair; reuse of its pins is judged only after the scan.
void DIFPIN_Append(DIFPIN_LIST &pairs, DIFPIN pair);

// The checks of one component's pairs after the scan: both pins declared (when the component has
// pins), and no pin in two pairs, reported once per pair of pairs and comparison.
void DIFPIN_CheckAll(const DIFPIN_LIST &pairs, const PIN_LIST &pins, const char *szComponent);

// The checks of later versions (4.1) over one component's pins and pairs after the scan
// (nothing when it has no pins): both pins of a pair on a true differential model name the same
// model, and every pin on such a model is in a pair.
void DIFPIN_CheckLaterVersions(const DIFPIN_LIST &pairs, const PIN_LIST &pins,
                               const CMPNT_MODELS &models, const char *szComponent);
