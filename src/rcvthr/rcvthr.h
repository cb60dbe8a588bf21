// rcvthr.h — a model's [Receiver Thresholds]: the input thresholds of a single-ended or
// differential receiver and the supply they track.
#pragma once

#include <iterator>
#include <memory>
#include <optional>

#include "ver/ver.h"

struct MDL;
struct CMPNT;

// ORDER RECEIVER_THRESHOLDS: the numeric sub-parameters in the order the format lists them;
// kReceiverThresholdSubs and RCVTHR::adValues are indexed by it.
enum RCVTHR_Sub : int {
  RT_VTH,
  RT_VTH_MIN,
  RT_VTH_MAX,
  RT_VINH_AC,
  RT_VINH_DC,
  RT_VINL_AC,
  RT_VINL_DC,
  RT_THRESHOLD_SENSITIVITY,
  RT_VCROSS_LOW,
  RT_VCROSS_HIGH,
  RT_VDIFF_AC,
  RT_VDIFF_DC,
  RT_TSLEW_AC,
  RT_TDIFFSLEW_AC,
  RT_COUNT
};

inline constexpr const char *kReceiverThresholdSubs[] = {
    "Vth",        "Vth_min",      "Vth_max",  "Vinh_ac",
    "Vinh_dc",    "Vinl_ac",      "Vinl_dc",  "Threshold_sensitivity",
    "Vcross_low", "Vcross_high",  "Vdiff_ac", "Vdiff_dc",
    "Tslew_ac",   "Tdiffslew_ac",
};
static_assert(std::size(kReceiverThresholdSubs) == RT_COUNT, "one entry per sub-parameter");

// ORDER REFERENCE_SUPPLY: the codes of the Reference_supply table; 0 not given, 1 given but not
// valid.
enum RCVTHR_Supply : int {
  RS_NONE = 0,
  RS_INVALID = 1,
  RS_POWER_CLAMP_REF = 2,
  RS_GND_CLAMP_REF = 3,
  RS_PULLUP_REF = 4,
  RS_PULLDOWN_REF = 5,
  RS_EXT_REF = 6,
};

// One [Receiver Thresholds] block. An empty optional is a value not given; a line that was read
// but whose value could not be counts as given (0.0), as the [Model] values do.
struct RCVTHR {
  std::optional<double> adValues[RT_COUNT];
  int eReferenceSupply = RS_NONE;
  unsigned long ulLine = 0;  // the line of its keyword

  const std::optional<double> &operator[](RCVTHR_Sub eSub) const { return adValues[eSub]; }
};

// The Reference_supply word of a code ("Pullup_ref", ...), or nullptr for 0, 1 or an unknown one.
const char *RCVTHR_SupplyName(int eSupply);

// Keyword line of [Receiver Thresholds] of a model of type eModelType. bAfterOtherKeywords: a
// keyword of the model other than [Model] and [Model Spec] came before. A block already in the
// slot is reported and replaced. The new block becomes the open one.
void RCVTHR_Init(const char *szText, std::unique_ptr<RCVTHR> &pSlot, const char *szModelName,
                 int eModelType, bool bAfterOtherKeywords);
// One data line of the open block.
void RCVTHR_Parse(const char *szText, RCVTHR *pRcvthr, const char *szModelName);
// End of the block: Threshold_sensitivity needs Reference_supply. A block that is not the open
// one gets nothing.
void RCVTHR_KeywordEnd(const RCVTHR *pRcvthr, const char *szModelName);

// After the scan: every model's thresholds against the kind of receiver it is (differential
// when its type is a _diff one or a pin of a [Diff Pin] pair uses it, else single-ended), and
// Ext_ref against the model's [External Reference]; a model whose type has no input is passed
// over. The lists run from their heads.
void RCVTHR_CheckAll(const MDL *pModels, const CMPNT *pComponents);

// Forgets the open block without its end checks: the model holding it has ended or is going.
void RCVTHR_Forget();

// Module state back to its program-start values.
void RCVTHR_ResetRun();
