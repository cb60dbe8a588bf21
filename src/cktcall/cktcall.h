// cktcall.h — the multi-lingual keywords of a component (IBIS 4.1): [Node Declarations] …
// [End Node Declarations], the die nodes and pads its [Circuit Call]s connect, and [Circuit
// Call] … [End Circuit Call], each an instance of an [External Circuit] with its stimulated pins,
// parameters and port connections; and their checks after the scan.
#pragma once

#include <string>
#include <vector>

#include "extmdl/extmdl.h"

struct CMPNT;
struct CMPNT_MODELS;

// A name of [Node Declarations].
struct NODEDECL {
  std::string szName;
  unsigned long ulLine = 0;
};

// ORDER SIGNAL: the sub-parameter naming a [Circuit Call]'s stimulated pins.
enum CKTCALL_Signal : int { SIG_NONE, SIG_SIGNAL_PIN, SIG_DIFF_SIGNAL_PINS, SIG_SERIES_PINS };

// A Port_map line: a port of the external circuit and the die node, die pad or pin it reaches.
struct CKTCALL_PORT_MAP {
  std::string szPort;
  std::string szNode;
  unsigned long ulLine = 0;
};

struct CKTCALL {
  std::string szCircuit;  // the [External Circuit] it instantiates; "" when not given
  int eSignal = SIG_NONE;
  std::vector<std::string> signalPins;  // the pins of Signal_pin, Diff_signal_pins, Series_pins
  unsigned long ulSignalLine = 0;
  std::vector<EXTMDL_PARAMETER> parameters;
  std::vector<EXTMDL_PARAMETER> converterParameters;
  std::vector<CKTCALL_PORT_MAP> portMap;  // file order
  unsigned long ulLine = 0;               // the line of its keyword
};

// The keyword lines of the four keywords (szText after the "]") and the data lines under them.
void CKTCALL_Keyword(CMPNT &cmpnt, int iId, const char *szText);
void CKTCALL_Data(CMPNT &cmpnt, int iId, const char *szText);
// A keyword line of the component comes, or the component ends with iNewId: an open block
// that it does not end misses its end, reported at that line.
void CKTCALL_Interrupt(const CMPNT &cmpnt, int iNewId);

// After the scan: the component's calls against the file's [External Circuit]s, its pins and
// its declared nodes, and its CIRCUITCALL pins against the calls.
void CKTCALL_CheckAll(const CMPNT &cmpnt, const CMPNT_MODELS &models);

// Module state back to its program-start values.
void CKTCALL_ResetRun();
