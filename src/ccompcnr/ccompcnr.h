// ccompcnr.h — a model's [C Comp Corner]: the die capacitances of each typ/min/max corner, which
// take precedence over the C_comp values of [Model].
#pragma once

#include <iterator>
#include <memory>
#include <optional>

#include "rng/rng.h"

// ORDER C_COMP_CORNER: the sub-parameters in the order the format lists them; kCCompCornerSubs
// and CCOMPCNR::aValues are indexed by it.
enum CCOMPCNR_Sub : int {
  CC_C_COMP,
  CC_C_COMP_PULLUP,
  CC_C_COMP_PULLDOWN,
  CC_C_COMP_POWER_CLAMP,
  CC_C_COMP_GND_CLAMP,
  CC_COUNT
};

inline constexpr const char *kCCompCornerSubs[] = {
    "C_comp", "C_comp_pullup", "C_comp_pulldown", "C_comp_power_clamp", "C_comp_gnd_clamp",
};
static_assert(std::size(kCCompCornerSubs) == CC_COUNT, "one entry per sub-parameter");

// One [C Comp Corner] block. An empty optional is a sub-parameter not given. The columns hold the
// values of the corners, not values ordered by magnitude.
struct CCOMPCNR {
  std::optional<RNG> aValues[CC_COUNT];
  unsigned long ulLine = 0;  // the line of its keyword

  const std::optional<RNG> &operator[](CCOMPCNR_Sub eSub) const { return aValues[eSub]; }
};

// Keyword line of [C Comp Corner]: a block already in the slot is reported and replaced. The new
// block becomes the open one.
void CCOMPCNR_Init(const char *szText, std::unique_ptr<CCOMPCNR> &pSlot, const char *szModelName);
// One data line of the open block: a sub-parameter and its three columns.
void CCOMPCNR_Parse(const char *szText, CCOMPCNR *pCorner, const char *szModelName);
// End of the block: C_comp or one of its parts is required. A block that is not the open one
// gets nothing.
void CCOMPCNR_KeywordEnd(const CCOMPCNR *pCorner, const char *szModelName);

// Forgets the open block without its end checks: the model holding it has ended or is going.
void CCOMPCNR_Forget();

// Module state back to its program-start values.
void CCOMPCNR_ResetRun();
