// mdl.h — the model section: [Model] with its sub-parameters, the typ/min/max keywords, and the
// VI tables, ramp and waveforms it hands to their own modules.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "algmdl/algmdl.h"
#include "ccompcnr/ccompcnr.h"
#include "crv/crv.h"
#include "drvsch/drvsch.h"
#include "initdly/initdly.h"
#include "emi/emi.h"
#include "extmdl/extmdl.h"
#include "mdlspec/mdlspec.h"
#include "pwraware/pwraware.h"
#include "ramp/ramp.h"
#include "rcvthr/rcvthr.h"
#include "rng/rng.h"
#include "srselem/srselem.h"
#include "submdl/submdl.h"
#include "ver/ver.h"
#include "wvfrm/wvfrm.h"

struct CMPNT;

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
  // The types of later versions follow, in the order the format lists them.
  MT_3STATE_ECL = 16,
  MT_SERIES = 17,
  MT_SERIES_SWITCH = 18,
  MT_INPUT_DIFF = 19,
  MT_OUTPUT_DIFF = 20,
  MT_IO_DIFF = 21,
  MT_3STATE_DIFF = 22,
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
  return (eModelType >= MT_INPUT_ECL && eModelType <= MT_IO_ECL) || eModelType == MT_3STATE_ECL;
}
// A series element between two pins ([Series Pin Mapping] names such models).
constexpr bool MDL_IsSeries(int eModelType) {
  return eModelType == MT_SERIES || eModelType == MT_SERIES_SWITCH;
}
// A true differential model, which an [External Model] describes.
constexpr bool MDL_IsDiff(int eModelType) {
  return eModelType >= MT_INPUT_DIFF && eModelType <= MT_3STATE_DIFF;
}
// A type whose model receives: the types [Receiver Thresholds] is valid for.
constexpr bool MDL_HasInput(int eModelType) {
  switch (eModelType) {
    case MT_INPUT:
    case MT_IO:
    case MT_IO_OPEN_DRAIN:
    case MT_IO_OPEN_SINK:
    case MT_IO_OPEN_SOURCE:
    case MT_INPUT_ECL:
    case MT_IO_ECL:
    case MT_INPUT_DIFF:
    case MT_IO_DIFF: return true;
    default: return false;
  }
}

// A type whose model drives the pin: every valid type but the inputs, the terminators and the
// series elements.
constexpr bool MDL_Drives(int eModelType) {
  switch (eModelType) {
    case MT_NONE:
    case MT_NO_TYPE:
    case MT_INPUT:
    case MT_INPUT_ECL:
    case MT_INPUT_DIFF:
    case MT_TERMINATOR:
    case MT_SERIES:
    case MT_SERIES_SWITCH: return false;
    default: return true;
  }
}

// The items of later versions a model holds; made at the first of them, so that a model of a
// 2.1 file stays the record it was.
struct MDL_LATER {
  std::optional<RNG> pCCompPullup;
  std::optional<RNG> pCCompPulldown;
  std::optional<RNG> pCCompPowerClamp;
  std::optional<RNG> pCCompGndClamp;
  std::optional<double> pdRrefDiff;
  std::optional<double> pdCrefDiff;
  std::optional<RNG> pExternalRef;  // [External Reference]
  std::unique_ptr<MDLSPEC> pModelSpec;
  std::unique_ptr<RCVTHR> pReceiverThresholds;
  std::unique_ptr<CCOMPCNR> pCCompCorner;
  std::unique_ptr<SRSELEM> pSeries;  // [On], [Off] and the series elements
  std::unique_ptr<PWRAWARE> pPower;  // [TTgnd], [TTpower], [ISSO PU], [ISSO PD]
  std::vector<SUBMDL_ADD> addSubmodels;  // the lines of its [Add Submodel] keywords, file order
  std::unique_ptr<DRVSCH> pDriverSchedule;
  std::unique_ptr<INITDLY> pInitialDelay;
  std::unique_ptr<ALGMDL> pAlgorithmicModel;
  std::unique_ptr<EXTMDL> pExternalModel;  // [External Model]
  std::unique_ptr<EMI_MODEL> pEmiModel;    // [Begin EMI Model]
};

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
  std::unique_ptr<MDL_LATER> pLater;  // null while the model holds no item of a later version
  // A keyword of the model other than [Model], [Model Spec] and [Receiver Thresholds] was read:
  // [Receiver Thresholds] comes too late from now on.
  bool bOtherKeywordSeen = false;

  MDL_LATER &Later() {
    if (pLater == nullptr) pLater = std::make_unique<MDL_LATER>();
    return *pLater;
  }
};

// The items of later versions the model holds: none for a model without any.
const MDL_LATER &MDL_Later(const MDL &mdl);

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

// True when szWord is a sub-parameter of [Model] in any version (compared with case).
bool MDL_IsSubParameter(std::string_view szWord);

// One setting of a table of words: the word as the file writes it, its code, the version that
// brought it. In a 2.1 run a setting of a later version does not exist.
struct MDL_SETTING {
  const char *szWord;
  int iCode;
  VER_Id eSince = VER_2_1;
};
// The word of the setting iCode in a table whose last entry is its end (never matched), or
// nullptr for a code the table does not give.
template <size_t N>
const char *MDL_SettingName(int iCode, const MDL_SETTING (&table)[N]) {
  for (size_t i = 0; i + 1 < N; ++i) {
    if (table[i].iCode == iCode) return table[i].szWord;
  }
  return nullptr;
}
// A line of a word and one setting from the table's uiCount settings, read into iField (1 when
// given but not valid) with the findings of Model_type, Polarity and Enable. A field already set
// is a repetition under the model szModelName.
void MDL_ReadSetting(const char *szText, const char *szModelName, const char *szWord,
                     const MDL_SETTING *pTable, size_t uiCount, int &iField);
// A line of a word, "=" and a value, read into place with the findings of Vinl … Vref: a line
// once met counts as given, however bad. True when the line gave a number.
bool MDL_ReadValue(const char *szText, const char *szModelName, const char *szWord,
                   std::optional<double> &place);

// After the scan: each Series or Series_switch model with an [External Model] is named by a
// [Series Pin Mapping], and the components that map a series switch so have [Series Switch
// Groups].
void MDL_CheckExternalSeries(const MDL *pModels, const CMPNT *pComponents);

// After the scan: every model is named by a [Pin], a [Model Selector], a [Series Pin Mapping] or
// a [Driver Schedule] (or a [Test Data] or [Test Load]); the models of pModels, newest first.
void MDL_CheckReferenced(const MDL *pModels, const CMPNT *pComponents);

// Module state (current model, last keyword, name index) back to its program-start values,
// with the state of the table, ramp and waveform readers.
void MDL_ResetRun();
