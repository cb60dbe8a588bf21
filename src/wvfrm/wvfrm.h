// wvfrm.h — [Rising Waveform] and [Falling Waveform]: the fixture sub-parameters and the
// time/voltage table of each waveform.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "crv/crv.h"
#include "rngp/rngp.h"

struct WVFRM {
  // ORDER FIXTURE: the sub-parameter numbers 1 to 9 select these fields in this order.
  std::optional<double> pdRFixture;  // not given while empty
  std::optional<double> pdVFixture;
  std::optional<double> pdVFixtureMin;
  std::optional<double> pdVFixtureMax;
  std::optional<double> pdCFixture;
  std::optional<double> pdLFixture;
  std::optional<double> pdRDut;
  std::optional<double> pdLDut;
  std::optional<double> pdCDut;
  RNGP_LIST points;  // time, then the typical, minimum and maximum voltage; file order
  unsigned long ulLine = 0;  // the line of its keyword
  // IBIS 5.0: the [Composite Current] under it, time against the current of the power reference
  // terminal into the same fixture; null when none.
  std::unique_ptr<CRV> pCompositeCurrent;
};

// The waveforms of one kind of one model, in file order.
using WVFRM_LIST = std::vector<std::unique_ptr<WVFRM>>;

// Keyword line ("Rising Waveform" or "Falling Waveform"): appends a new waveform to the list
// and makes it current. uiOtherKind: the waveforms of the other kind the model szModelName holds.
// Returns 1.
int WVFRM_Init(const char *szText, WVFRM_LIST &list, const char *szWord, size_t uiOtherKind,
               const char *szModelName);
// A data line of the current waveform: fixture line or table row. With no current waveform,
// nothing.
void WVFRM_Parse(const char *szText, const char *szWord);
// End of the waveform's block ("Rising" or "Falling"); with no current waveform, nothing.
void WVFRM_KeywordEnd(const char *szEdge);

// One row of a V-T table of the keyword szWord appended to points, with the row findings of the
// waveforms: its columns, the version's row limit, a time that is NA or does not increase. For
// the tables that share the format without the fixture ([Test Data]'s golden waveforms).
void WVFRM_AddRow(const char *szText, RNGP_LIST &points, const char *szWord);

// Forgets the current waveform without its end checks: the model holding it has ended or is
// going.
void WVFRM_Forget();

// Module state back to its program-start values.
void WVFRM_ResetRun();
