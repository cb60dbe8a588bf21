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

constexpr bool MDL_IsEcl(int eModelType) {
  return eModelType >= MT_INPUT_ECL && eModelType <= MT_IO_ECL;
}

// One [Model]. An empty optional or a null pointer means the item was not given.
struct MDL {
  std::unique_ptr<MDL> pNext;  // the model defined before this one
  std::string szName;          // at most 20 characters; empty until the [Model] line is read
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
};

// Scanner hooks of the model group.
void MDL_Init();
void MDL_Parse(int iKind, int iId, char *szText);
void MDL_KeywordEnd(int iNewId);

void MDL_SetNext(MDL *pMdl, std::unique_ptr<MDL> pNext);
// Releases a list (which may be empty) without recursing through its links.
void MDL_FreeList(std::unique_ptr<MDL> &pHead);

// 1 when a model of the list from pFirst on has exactly this name (case matters), else 0.
int MDL_Find(const char *szName, const MDL *pFirst);

void MDL_ResetRun();
