// legacy.h — the self-contained checker for IBIS 1.0 and 1.1 files.
//
// Shares no state, record, message, reporter or counter with the 2.1 checker; it only writes to
// the same standard output.
#pragma once

#include "report/report.h"

// Checks the file named by argv[1] and prints its own findings and summary.
void LEGACY_Main(int argc, char *argv[]);

// The run's counts so far.
RPT_COUNTS LEGACY_GetCounts();

// The checker's state as at program start (its file closed).
void LEGACY_ResetRun();
