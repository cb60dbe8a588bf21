// crv.h — the VI tables of a model ([Pulldown], [Pullup], [GND Clamp], [POWER Clamp]): reading
// their rows with the per-row and end-of-table checks. The curve arithmetic lives in pwl.
#pragma once

#include <memory>

#include "rngp/rngp.h"

// A VI table: voltage, then the typical, minimum and maximum currents (positive into the pin).
struct CRV {
  RNGP_LIST rows;  // file order; empty while the table has no rows
  unsigned long ulLine = 0;  // the line of its keyword
};

// Keyword line of a table: a table already in the slot is reported and replaced (released at
// once). The new table becomes the open one. Returns 1. bMonotonic: its columns are tracked for
// reversals, as the VI tables of 2.1 are; the later tables of the same form ([Series Current],
// [ISSO PU], ...) have no such rule.
int CRV_Init(const char *szText, const char *szWord, std::unique_ptr<CRV> &pSlot,
             bool bMonotonic = true);
// One data row of the open table.
void CRV_Parse(const char *szText, CRV *pCrv, const char *szWord);
// End of the table's block: row count, NA in the end rows, direction of the current. The open
// table stays open: a block that is closed again gets the same findings again. A table that is
// not the open one gets nothing.
void CRV_KeywordEnd(const char *szModelName, int eModelType, int iKeywordId, CRV *pCrv,
                    const char *szWord);

// Forgets the open table without its end checks: the model holding it has ended or is going.
void CRV_Forget();

// Module state back to its program-start values.
void CRV_ResetRun();
