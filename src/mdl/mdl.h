// mdl.h — the model section: [Model] with its sub-parameters, the typ/min/max keywords, and the
// VI tables, ramp and waveforms it hands to their own modules.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "crv/crv.h"
#include "ramp/ramp.h"
#include "rng/rng.h"
#include "wvfrm/wvfrm.h"

// ORDER MODEL_TYPE: the codes of the Model_type table; 0 not given, 1 given but not valid.
enum MDL_ModelType : int {
  MT_NONE = 0,
  MT_NO_TYPE = 1,
  MT_INPUT = 2,
  MT_OUTPUT = 3,
  MT_IO = 4,
  MT_3STATE = 5,
  MT_OPEN_DRAIN = 6,
  MT_IO_OPEN_DRAIN = 7,
  MT_OPEN_SINK = 8,
  MT_IO_OPEN_SINK = 9,
  MT_OPEN_SOURCE = 10,
  MT_IO_OPEN_SOURCE = 11,
  MT_INPUT_ECL = 12,
  MT_OUTPUT_ECL = 13,
  MT_IO_ECL = 14,
  MT_TERMINATOR = 15,
};

// ORDER POLARITY and ORDER ENABLE: the codes of the Polarity and Enable tables; 0 not given, 1
// given but not valid.
enum MDL_Polarity : int {
  POL_NONE = 0,
  POL_NO_POLARITY = 1,
  POL_NON_INVERTING = 2,
  POL_INVERTING = 3
};
enum MDL_Enable : int { EN_NONE = 0, EN_NO_ENABLE = 1, EN_ACTIVE_HIGH = 2, EN_ACTIVE_LOW = 3 };

constexpr bool MDL_IsEcl(int eModelType) {
  return eModelType >= MT_INPUT_ECL && eModelType <= MT_IO_ECL;
}

// One [Model]. An empty optional or a null pointer means the item was not given.
struct MDL {
  std::unique_ptr<MDL> pNext;  // the model defined before this one
  std::string szName;          // at most 20 characters (40 from IBIS 4.2); empty until read
  int eModelType = MT_NONE;
  int ePolarity = 0;
  int eEnable = 0;
  std::optional<double> pdVinl;
  std::optional<double> pdVinh;
  std::optional<RNG> pCComp;
  std::optional<double> pdVmeas;
  std::optional<double> pdCref;
  std::optional<double> pdRref;
  std::optional<double> pdVref;
  std::optional<RNG> pTemperatureRange;
  std::optional<RNG> pVoltageRange;
  std::optional<RNG> pPullupRef;
  std::optional<RNG> pPulldownRef;
  std::optional<RNG> pPowerClampRef;
  std::optional<RNG> pGndClampRef;
  std::unique_ptr<CRV> pPulldown;
  std::unique_ptr<CRV> pPullup;
  std::unique_ptr<CRV> pGndClamp;
  std::unique_ptr<CRV> pPowerClamp;
  std::optional<RNG> pRgnd;
  std::optional<RNG> pRpower;
  std::optional<RNG> pRac;
  std::optional<RNG> pCac;
  std::unique_ptr<RAMP> pRamp;
  WVFRM_LIST rising;   // the [Rising Waveform]s, file order
  WVFRM_LIST falling;  // the [Falling Waveform]s, file order
  unsigned long ulLine = 0;  // the line of its [Model] keyword
};

// Scanner hooks of the model group.
// Keyword-start hook of [Model]: a new model at the head of the container's list, current from
// now on.
void MDL_Init();
// Every keyword line (iKind LINE_KEYWORD, text from its "[") and data line (LINE_DATA) of ids
// MODEL to FALLING_WAVEFORM; without a current model they are orphans.
void MDL_Parse(int iKind, int iId, char *szText);
// A recognised keyword line iNewId follows a model-group keyword: closes the block of the last
// model-group keyword, and closes the model unless iNewId is a keyword inside a model.
void MDL_KeywordEnd(int iNewId);

void MDL_SetNext(MDL *pMdl, std::unique_ptr<MDL> pNext);
// Releases a list (which may be empty) without recursing through its links.
void MDL_FreeList(std::unique_ptr<MDL> &pHead);

// 1 when a model of the list from pFirst on has exactly this name (case matters), else 0.
// Constant time for the container's whole list, a walk for any other.
int MDL_Find(const char *szName, const MDL *pFirst);

// The word of a Model_type code, or nullptr for a code without one (0, 1, unknown).
const char *MDL_ModelTypeName(int eModelType);

// Module state (current model, last keyword, name index) back to its program-start values,
// with the state of the table, ramp and waveform readers.
void MDL_ResetRun();
