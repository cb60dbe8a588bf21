// xchk.h — the electrical cross-checks after the scan: model consistency (VI tables against
// waveforms and Vmeas, clamp currents, open-drain currents) and range checks of single values.
// Every finding is a warning.
#pragma once

#include "cmpnt/cmpnt.h"
#include "mdl/mdl.h"

// Each walks its list from the head given (newest first) and returns the number of records with
// at least one finding.
int XCHK_CheckModels(MDL *pFirst);
int LIMCHK_CheckModels(MDL *pFirst);
int LIMCHK_CheckComponents(CMPNT *pFirst);
