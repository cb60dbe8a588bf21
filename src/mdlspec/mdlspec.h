// mdlspec.h — a model's [Model Spec]: specification values (thresholds, overshoot and pulse
// limits, timing test loads, weak tie-ups), each with its typical, minimum and maximum column.
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "rng/rng.h"
#include "ver/ver.h"

// ORDER MODEL_SPEC: the sub-parameters in the order the format lists them; kModelSpecSubs and
// MDLSPEC::aValues are indexed by it.
enum MDLSPEC_Sub : int {
  MS_VINH,
  MS_VINL,
  MS_VINH_PLUS,
  MS_VINH_MINUS,
  MS_VINL_PLUS,
  MS_VINL_MINUS,
  MS_S_OVERSHOOT_HIGH,
  MS_S_OVERSHOOT_LOW,
  MS_D_OVERSHOOT_HIGH,
  MS_D_OVERSHOOT_LOW,
  MS_D_OVERSHOOT_TIME,
  MS_D_OVERSHOOT_AREA_H,
  MS_D_OVERSHOOT_AREA_L,
  MS_D_OVERSHOOT_AMPL_H,
  MS_D_OVERSHOOT_AMPL_L,
  MS_PULSE_HIGH,
  MS_PULSE_LOW,
  MS_PULSE_TIME,
  MS_VMEAS,
  MS_VREF,
  MS_CREF,
  MS_RREF,
  MS_CREF_RISING,
  MS_CREF_FALLING,
  MS_RREF_RISING,
  MS_RREF_FALLING,
  MS_VREF_RISING,
  MS_VREF_FALLING,
  MS_VMEAS_RISING,
  MS_VMEAS_FALLING,
  MS_RREF_DIFF,
  MS_CREF_DIFF,
  MS_WEAK_R,
  MS_WEAK_I,
  MS_WEAK_V,
  MS_COUNT
};

struct MDLSPEC_SUB {
  const char *szWord;  // as the file writes it, case included
  VER_Id eSince;       // the version that brought it
};

// ORDER MODEL_SPEC
inline constexpr MDLSPEC_SUB kModelSpecSubs[] = {
    {"Vinh", VER_3_0},
    {"Vinl", VER_3_0},
    {"Vinh+", VER_3_0},
    {"Vinh-", VER_3_0},
    {"Vinl+", VER_3_0},
    {"Vinl-", VER_3_0},
    {"S_overshoot_high", VER_3_0},
    {"S_overshoot_low", VER_3_0},
    {"D_overshoot_high", VER_3_0},
    {"D_overshoot_low", VER_3_0},
    {"D_overshoot_time", VER_3_0},
    {"D_overshoot_area_h", VER_5_0},
    {"D_overshoot_area_l", VER_5_0},
    {"D_overshoot_ampl_h", VER_5_0},
    {"D_overshoot_ampl_l", VER_5_0},
    {"Pulse_high", VER_3_0},
    {"Pulse_low", VER_3_0},
    {"Pulse_time", VER_3_0},
    {"Vmeas", VER_3_2},
    {"Vref", VER_4_0},
    {"Cref", VER_4_0},
    {"Rref", VER_4_0},
    {"Cref_rising", VER_4_0},
    {"Cref_falling", VER_4_0},
    {"Rref_rising", VER_4_0},
    {"Rref_falling", VER_4_0},
    {"Vref_rising", VER_4_0},
    {"Vref_falling", VER_4_0},
    {"Vmeas_rising", VER_4_0},
    {"Vmeas_falling", VER_4_0},
    {"Rref_diff", VER_4_1},
    {"Cref_diff", VER_4_1},
    {"Weak_R", VER_5_1},
    {"Weak_I", VER_5_1},
    {"Weak_V", VER_5_1},
};
static_assert(std::size(kModelSpecSubs) == MS_COUNT, "one entry per sub-parameter");

// One [Model Spec] block: the sub-parameters given, in the order read. A block gives a few of
// the many sub-parameters, so it keeps only those.
struct MDLSPEC {
  struct VALUE {
    MDLSPEC_Sub eSub;
    RNG rng;
  };
  std::vector<VALUE> values;
  unsigned long ulLine = 0;  // the line of its keyword

  // The sub-parameter's triple, or nullptr when the block does not give it.
  const RNG *Find(MDLSPEC_Sub eSub) const {
    for (const VALUE &value : values) {
      if (value.eSub == eSub) return &value.rng;
    }
    return nullptr;
  }
  bool Has(MDLSPEC_Sub eSub) const { return Find(eSub) != nullptr; }
};

// Keyword line of [Model Spec]: a block already in the slot is reported and replaced. The new
// block becomes the open one.
void MDLSPEC_Init(const char *szText, std::unique_ptr<MDLSPEC> &pSlot, const char *szModelName);
// One data line of the open block: a sub-parameter and its three columns.
void MDLSPEC_Parse(const char *szText, MDLSPEC *pSpec, const char *szModelName);
// End of the block: the sub-parameters that need others, and those that exclude others. A
// block that is not the open one gets nothing.
void MDLSPEC_KeywordEnd(const MDLSPEC *pSpec, const char *szModelName);

// The corner's value of a sub-parameter as [Model Spec] gives it: the corner's own column, or
// the typical one where the corner's is NA. 0 when the block does not give it.
int MDLSPEC_CornerValue(const MDLSPEC &spec, MDLSPEC_Sub eSub, int iCorner, double &dValue);

// Forgets the open block without its end checks: the model holding it has ended or is going.
void MDLSPEC_Forget();

// Module state back to its program-start values.
void MDLSPEC_ResetRun();
