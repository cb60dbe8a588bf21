// driver.h — one run of the checker: program line, version pre-scan and dispatch to the 2.1
// checker or the legacy 1.x checker, the final checks and the summary.
#pragma once

#include <functional>
#include <string>

#include "ver/ver.h"

struct IBIS;

// Called once in a 2.1 run that got as far as its final checks, after them and before the
// container is released: the one moment at which everything the run read is there. The hook may
// take what it wants of the container, which nothing reads after it.
using DRV_READ_HOOK = std::function<void(IBIS &)>;

// Version classes found by the pre-scan. VERSION_NEWER (3.0 and later) is found only when the
// run is asked to check later versions; the program never asks.
enum DRV_VersionClass : int {
  VERSION_UNKNOWN = 0,
  VERSION_LEGACY = 1,
  VERSION_21 = 2,
  VERSION_NEWER = 3
};

// One whole check of the named file, from the program line to the summary; returns the exit
// status the program gives (0, 2 or 3) and the version class the pre-scan found. It never exits
// the process itself, so a run can be repeated in one process (after DRV_ResetRun). With
// bNewerVersions a file of version 3.0 or later is checked by its version's rules instead of
// being refused; VER_Current() then names them.
int DRV_Run(const char *szFileName, int &iOutVersionClass, const DRV_READ_HOOK &hook = {},
            bool bNewerVersions = false);

// "V2.1.15"
const char *DRV_ProgramVersion();

// Finds the class of the first keyword line; ulLineCount counts the lines read to decide it.
// With bNewerVersions a value from 3 on gives VERSION_NEWER and the version whose rules apply
// (the newest for a value that names no version). eMode opens the file (MODE_EBD: as named,
// whatever its extension); pszOutValue, when given, gets the value's first word.
int DRV_GetIbisVersion(const char *szFileName, unsigned long &ulLineCount,
                       bool bNewerVersions = false, VER_Id *pOutVersion = nullptr,
                       int eMode = 1 /* MODE_IBS */, std::string *pszOutValue = nullptr);


void DRV_Check21(const char *szFileName, const DRV_READ_HOOK &hook = {});
// An AMI parameter file alone: its "Checking" line, its findings and the summary; the hook sees
// the container, empty but for what the data view takes from the AMI module. Returns the exit
// status: 0, or 2 when the file could not be opened.
int DRV_CheckAmi(const char *szFileName, const DRV_READ_HOOK &hook = {});
void DRV_FinalChecks();
void DRV_Finish(const DRV_READ_HOOK &hook = {});

// Every module's state back to its program-start values, so a whole run can be repeated in one
// process.
void DRV_ResetRun();
