// submdl.h — submodels (IBIS 3.2 and later): the [Submodel] section with its Submodel_type, its
// tables read as a model's are, [Submodel Spec] and the pulse tables of a dynamic clamp; the
// [Add Submodel] lines of a model that add them; and the checks of each submodel when it ends and
// of every model's submodels after the scan.
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crv/crv.h"
#include "initdly/initdly.h"
#include "ramp/ramp.h"
#include "rng/rng.h"
#include "rngp/rngp.h"
#include "ver/ver.h"
#include "wvfrm/wvfrm.h"

struct MDL;

// A submodel's name: 20 characters in every version (model names grew to 40 in 4.2, submodel
// names did not).
inline constexpr size_t kSubmodelNameLimit = 20;

// ORDER SUBMODEL_TYPE: the codes of the Submodel_type table; 0 not given, 1 given but not valid.
enum SUBMDL_Type : int {
  ST_NONE = 0,
  ST_INVALID = 1,
  ST_DYNAMIC_CLAMP = 2,
  ST_BUS_HOLD = 3,
  ST_FALL_BACK = 4,
};

// ORDER SUBMODEL_MODE: the codes of the [Add Submodel] modes; 0 not given, 1 given but not valid.
enum SUBMDL_Mode : int {
  SM_NONE = 0,
  SM_INVALID = 1,
  SM_DRIVING = 2,
  SM_NON_DRIVING = 3,
  SM_ALL = 4,
};

// The word of a Submodel_type code or of a mode, or nullptr for a code without one.
const char *SUBMDL_TypeName(int eType);
const char *SUBMDL_ModeName(int eMode);

// One line under a model's [Add Submodel].
struct SUBMDL_ADD {
  std::string szName;  // at most 20 characters
  int eMode = SM_NONE;
  unsigned long ulLine = 0;
};

// ORDER SUBMODEL_SPEC: the sub-parameters in the order the format lists them; kSubmodelSpecSubs
// and SUBMDL_SPEC::aValues are indexed by it.
enum SUBMDL_SpecSub : int { SPEC_V_TRIGGER_R, SPEC_V_TRIGGER_F, SPEC_OFF_DELAY, SPEC_COUNT };

inline constexpr const char *kSubmodelSpecSubs[] = {"V_trigger_r", "V_trigger_f", "Off_delay"};
static_assert(std::size(kSubmodelSpecSubs) == SPEC_COUNT, "one entry per sub-parameter");

// [Submodel Spec]: each sub-parameter's typical, minimum and maximum value; empty when not given.
struct SUBMDL_SPEC {
  std::optional<RNG> aValues[SPEC_COUNT];
  unsigned long ulLine = 0;  // the line of its keyword

  const std::optional<RNG> &operator[](SUBMDL_SpecSub eSub) const { return aValues[eSub]; }
};

// [GND Pulse Table] or [POWER Pulse Table]: time, then the typical, minimum and maximum offset
// voltage, in file order.
struct SUBMDL_PULSE {
  RNGP_LIST rows;
  unsigned long ulLine = 0;  // the line of its keyword
};

// One [Submodel]. An empty pointer or list means the item was not given.
struct SUBMDL {
  std::unique_ptr<SUBMDL> pNext;  // the submodel defined before this one
  std::string szName;             // at most 20 characters; empty until read
  int eType = ST_NONE;
  std::unique_ptr<CRV> pPulldown;
  std::unique_ptr<CRV> pPullup;
  std::unique_ptr<CRV> pGndClamp;
  std::unique_ptr<CRV> pPowerClamp;
  std::unique_ptr<RAMP> pRamp;
  WVFRM_LIST rising;   // file order
  WVFRM_LIST falling;  // file order
  std::unique_ptr<SUBMDL_SPEC> pSpec;
  std::unique_ptr<SUBMDL_PULSE> pGndPulse;
  std::unique_ptr<SUBMDL_PULSE> pPowerPulse;
  std::unique_ptr<INITDLY> pInitialDelay;
  unsigned long ulLine = 0;  // the line of its [Submodel] keyword
};

// Scanner hooks of the group.
// Keyword-start hook of [Submodel]: a new submodel at the head of the container's list, current
// from now on.
void SUBMDL_Init();
// The [Submodel] line and its Submodel_type line, and every keyword line and data line of the
// model group after it: the submodel's tables and keywords, or keywords out of place there.
void SUBMDL_Parse(int iKind, int iId, char *szText);
// A recognised keyword line follows: closes the block of the submodel's last keyword, and the
// submodel unless the new keyword is one of the model group below the top of the tree.
void SUBMDL_KeywordEnd(int iNewId);

void SUBMDL_SetNext(SUBMDL *pSubmdl, std::unique_ptr<SUBMDL> pNext);
// Releases a list (which may be empty) without recursing through its links.
void SUBMDL_FreeList(std::unique_ptr<SUBMDL> &pHead);

// The first submodel of the run's container named exactly szName (case matters), or nullptr.
// Constant time: submodels are indexed by name as they are read. Valid until the container goes.
const SUBMDL *SUBMDL_Find(std::string_view szName);

// [Add Submodel] in the model mdl: the keyword line, each data line, the end of its block.
void SUBMDL_AddInit(const char *szText, MDL &mdl);
void SUBMDL_AddParse(const char *szText, MDL &mdl);
void SUBMDL_AddKeywordEnd(const MDL &mdl);

// After the scan: every submodel a model adds is defined, and a Fall_back one is added where it
// can act; every submodel is added by some model; the submodels' clamp currents and ramp times
// are judged as a model's are. Both lists run from their heads (newest first); each model's
// lines in file order.
void SUBMDL_CheckAll(const MDL *pModels, const SUBMDL *pSubmodels);

// Forgets the open [Add Submodel] block without its end check: its model has ended or is going.
void SUBMDL_AddForget();

// Module state (current submodel, its open blocks, the name index) back to its program-start
// values.
void SUBMDL_ResetRun();

// [Submodel Spec] and the pulse tables (pulse.cpp). The spec's findings take the submodel's name
// and type.
void SUBMDL_SpecInit(const char *szText, SUBMDL &submdl);
void SUBMDL_SpecParse(const char *szText, SUBMDL &submdl);
// Keyword line of a pulse table: szWord "GND Pulse Table" or "POWER Pulse Table"; a table
// already in the slot is reported and replaced. The new table becomes the open one.
void SUBMDL_PulseInit(const char *szText, const char *szWord, std::unique_ptr<SUBMDL_PULSE> &pSlot,
                      const char *szSubmodelName);
// One row of the open table.
void SUBMDL_PulseParse(const char *szText, SUBMDL_PULSE *pPulse, const char *szWord);
// End of the table's block: two rows at least, numbers in its first and last rows, the pulse
// ending where it started. A table that is not the open one gets nothing.
void SUBMDL_PulseKeywordEnd(const SUBMDL_PULSE *pPulse, const char *szWord);
// Forgets the open [Submodel Spec] and pulse table.
void SUBMDL_PulseForget();
