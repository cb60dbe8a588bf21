// pwraware.h — the power-aware keywords of a model: the transit times [TTgnd] and [TTpower]
// (IBIS 3.0) of its clamps, the effective pullup and pulldown currents [ISSO PU] and [ISSO PD]
// against their supply's voltage, and the [Composite Current] under a waveform (IBIS 5.0), and
// the check after the scan that the ISSO tables meet the VI tables at 0 V.
#pragma once

#include <memory>
#include <optional>

#include "crv/crv.h"
#include "rng/rng.h"

struct MDL;

// A model's power-aware values and tables, made at the first of them. The composite currents
// belong to their waveforms (WVFRM::pCompositeCurrent).
struct PWRAWARE {
  std::optional<RNG> pTTgnd;     // [TTgnd], seconds
  std::optional<RNG> pTTpower;   // [TTpower]
  std::unique_ptr<CRV> pIssoPu;  // [ISSO PU]: voltage relative to the pullup reference
  std::unique_ptr<CRV> pIssoPd;  // [ISSO PD]: voltage relative to the pulldown reference
};

// True for [TTgnd], [TTpower], [ISSO PU], [ISSO PD] and [Composite Current].
bool PWRAWARE_IsKeyword(int iId);

// A keyword line of the model mdl. iPrevious: the model keyword whose block this line ends;
// a [Composite Current] belongs to the waveform it ends.
void PWRAWARE_Keyword(int iId, const char *szText, MDL &mdl, int iPrevious);
// A data line under one of the keywords.
void PWRAWARE_Parse(int iId, const char *szText, MDL &mdl);
// End of the block of the keyword iId of mdl.
void PWRAWARE_KeywordEnd(int iId, const MDL &mdl);

// After the scan: each ISSO table's current at 0 V, corner by corner, against the [Pulldown] or
// [Pullup] current at the voltage between the model's pullup and pulldown rails. Models from
// the list's head on.
void PWRAWARE_CheckAll(const MDL *pModels);

// Forgets the open table without its end checks: the model holding it has ended or is going.
void PWRAWARE_Forget();

// Module state back to its program-start values.
void PWRAWARE_ResetRun();
