// initdly.h — [Initial Delay] (IBIS 6.1 and later) of a model or a submodel: the delay to take
// off the time column of its voltage waveforms (V-T) and of its current waveforms (I-T), each
// with its typical, minimum and maximum value.
#pragma once

#include <iterator>
#include <memory>
#include <optional>

#include "rng/rng.h"

// ORDER INITIAL_DELAY: the sub-parameters in the order the format lists them; kInitialDelaySubs
// and INITDLY::aValues are indexed by it.
enum INITDLY_Sub : int { ID_V_T, ID_I_T, ID_COUNT };

inline constexpr const char *kInitialDelaySubs[] = {"V-T", "I-T"};
static_assert(std::size(kInitialDelaySubs) == ID_COUNT, "one entry per sub-parameter");

// One [Initial Delay] block. An empty optional is a sub-parameter not given; NA in the minimum or
// maximum column stands for the typical value.
struct INITDLY {
  std::optional<RNG> aValues[ID_COUNT];
  unsigned long ulLine = 0;  // the line of its keyword

  const std::optional<RNG> &operator[](INITDLY_Sub eSub) const { return aValues[eSub]; }
};

// Whose block it is, for the findings: a [Model] or a [Submodel] and its name.
struct INITDLY_OWNER {
  bool bSubmodel = false;
  const char *szName = "";
};

// Keyword line of [Initial Delay]: a block already in the slot is reported (one per model) and
// replaced. The new block becomes the open one.
void INITDLY_Init(const char *szText, std::unique_ptr<INITDLY> &pSlot, const INITDLY_OWNER &owner);
// One data line of the open block: V-T or I-T and its three delays.
void INITDLY_Parse(const char *szText, INITDLY *pDelay, const INITDLY_OWNER &owner);
// End of the block: it gives one sub-parameter or both. A block that is not the open one gets
// nothing.
void INITDLY_KeywordEnd(const INITDLY *pDelay, const INITDLY_OWNER &owner);
// When the owner has ended: V-T needs a voltage waveform table of the owner, I-T a current one.
void INITDLY_CheckTables(const INITDLY &delay, const INITDLY_OWNER &owner, bool bVoltageWaveforms,
                         bool bCurrentWaveforms);

// Forgets the open block without its end checks: its owner has ended or is going.
void INITDLY_Forget();

// Module state back to its program-start values.
void INITDLY_ResetRun();
