// srselem.h — the series elements of a model (IBIS 3.0): [R Series], [L Series], [Rl Series],
// [C Series], [Lc Series], [Rc Series], [Series Current] and [Series MOSFET] with its Vds tables,
// which describe the path between the two pins a [Series Pin Mapping] joins; in a Series_switch
// model each under the [On] or [Off] state it belongs to.
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "crv/crv.h"
#include "parse/keywords.h"
#include "rng/rng.h"

struct MDL;

// ORDER SERIES_ELEMENTS: the typ/min/max keywords in the order the format lists them;
// kSeriesElements and SRSELEM_PATH::aElements are indexed by it.
enum SRSELEM_Element : int {
  SE_R_SERIES,
  SE_L_SERIES,
  SE_RL_SERIES,
  SE_C_SERIES,
  SE_LC_SERIES,
  SE_RC_SERIES,
  SE_COUNT
};

struct SRSELEM_ELEMENT_ENTRY {
  KeywordId eId;
  const char *szWord;  // as messages name the keyword: "R Series"
};
inline constexpr SRSELEM_ELEMENT_ENTRY kSeriesElements[] = {
    {R_SERIES, "R Series"}, {L_SERIES, "L Series"},   {RL_SERIES, "Rl Series"},
    {C_SERIES, "C Series"}, {LC_SERIES, "Lc Series"}, {RC_SERIES, "Rc Series"},
};
static_assert(std::size(kSeriesElements) == SE_COUNT, "one entry per element keyword");
static_assert(kSeriesElements[SE_RC_SERIES].eId == RC_SERIES, "indexed by element");

// One [Series MOSFET] table: the current into Pin 1 against Vtable = Vcc - Vs, for one Vds.
struct SRSELEM_MOSFET {
  std::optional<double> pdVds;  // given once its line was read (0.0 when unreadable)
  std::unique_ptr<CRV> pTable;  // never null; its line is the keyword's
};

// The elements of one path: those of a Series model, or those of one state of a Series_switch
// model. An empty optional or a null pointer is a keyword not given.
struct SRSELEM_PATH {
  std::optional<RNG> aElements[SE_COUNT];
  std::unique_ptr<CRV> pSeriesCurrent;
  std::vector<SRSELEM_MOSFET> mosfets;  // file order
  unsigned long ulLine = 0;  // the line of its [On] or [Off]; of its first keyword otherwise (0
                             // while it has none)
};

// ORDER SERIES_STATES: where a model's series keywords go.
enum SRSELEM_State : int { SS_OUTSIDE, SS_ON, SS_OFF, SS_COUNT };

// The series elements of one model, made at its first series keyword.
struct SRSELEM {
  SRSELEM_PATH outside;             // not under [On] or [Off]: a Series model's elements
  std::optional<SRSELEM_PATH> on;   // [On] and what follows it up to [Off]
  std::optional<SRSELEM_PATH> off;  // [Off] and what follows it up to [On]
  int eState = SS_OUTSIDE;          // the path the next element keyword joins
  unsigned uiMosfets = 0;           // [Series MOSFET] tables of the whole model

  SRSELEM_PATH *Path(int eState);
  const SRSELEM_PATH *Path(int eState) const;
};

// True for [On], [Off] and the eight element keywords.
bool SRSELEM_IsKeyword(int iId);

// A keyword line of the model mdl: one of the series keywords, or (for a Series_switch model
// in a state) any other model keyword, whose place is checked. The series keywords' blocks
// are opened here.
void SRSELEM_Keyword(int iId, const char *szText, MDL &mdl);
// A data line under one of the series keywords of mdl.
void SRSELEM_Parse(int iId, const char *szText, MDL &mdl);
// End of the block of the series keyword iId of mdl.
void SRSELEM_KeywordEnd(int iId, MDL &mdl);
// End of the model: a Series_switch needs both states, and the dependent elements the element
// they hang from in the same path.
void SRSELEM_CheckModel(const MDL &mdl);

// Forgets the open table without its end checks: the model holding it has ended or is going.
void SRSELEM_Forget();

// Module state back to its program-start values.
void SRSELEM_ResetRun();
