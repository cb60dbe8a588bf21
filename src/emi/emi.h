// emi.h — the EMI parameters of IBIS 5.0: a component's [Begin EMI Component] … [End EMI
// Component] block with its sub-parameters and its [Pin EMI] and [Pin Domain EMI] tables, and a
// model's [Begin EMI Model] … [End EMI Model] block.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pin/pin.h"

// One line of [Pin EMI].
struct EMI_PIN {
  std::string szPin;                     // at most 5 characters
  std::optional<std::string> pszDomain;  // at most 20 characters; none for NA or missing
  std::optional<double> pdClockDiv;      // none for NA, missing or unreadable
  unsigned long ulLine = 0;
};

// One line of [Pin Domain EMI].
struct EMI_DOMAIN {
  std::string szDomain;                   // at most 20 characters
  std::optional<unsigned> puiPercentage;  // none when missing or not valid
  unsigned long ulLine = 0;
};

struct EMI_COMPONENT {
  std::optional<std::string> pszDomain;  // as given: "Digital", "Analog", "Digital_analog", ...
  std::optional<double> pdCpd;
  std::optional<double> pdCHeatsinkGnd;
  std::optional<double> pdCHeatsinkFloat;
  std::vector<EMI_PIN> pins;        // file order
  std::vector<EMI_DOMAIN> domains;  // file order
  unsigned long ulLine = 0;         // the line of [Begin EMI Component]
};

struct EMI_MODEL {
  std::optional<std::string> pszModelEmiType;  // as given: "Ferrite", "Not_a_ferrite", ...
  std::optional<std::string> pszModelDomain;   // as given: "Digital", "Analog", ...
  unsigned long ulLine = 0;                    // the line of [Begin EMI Model]
};

// The component keywords of the block, their lines (szText after the keyword's "]"). A second
// [Begin EMI Component] of a component is reported, its lines read and not kept.
void EMI_ComponentKeyword(std::unique_ptr<EMI_COMPONENT> &pEmi, const char *szComponent, int iId,
                          const char *szText);
void EMI_ComponentData(int iId, const char *szText);
// A keyword line of the component other than those inside the block comes while the block is
// open, or the component ends with iNewId: the block misses its end, reported at that line.
void EMI_ComponentInterrupt(int iNewId);

// After the scan: the pins of [Pin EMI] in [Pin], the domains of [Pin Domain EMI] in [Pin EMI].
void EMI_CheckComponent(const EMI_COMPONENT &emi, const PIN_LIST &pins, const char *szComponent);

// [Begin EMI Model]: its keyword line from its "[" (a block already in the slot is reported and
// replaced)
// and its data lines.
void EMI_ModelBegin(std::unique_ptr<EMI_MODEL> &pSlot, const char *szText, const char *szModelName);
void EMI_ModelData(EMI_MODEL &emi, const char *szText);

// Module state back to its program-start values.
void EMI_ResetRun();
