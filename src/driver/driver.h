// driver.h — the program entry: program line, argument check, version pre-scan and dispatch to
// the 2.1 checker or the legacy 1.x checker, the final checks and the summary.
#pragma once

// Version classes found by the pre-scan.
enum DRV_VersionClass : int { VERSION_UNKNOWN = 0, VERSION_LEGACY = 1, VERSION_21 = 2 };

// The whole program; returns the exit status. It never exits the process itself, so a run can
// be repeated in one process (after DRV_ResetRun).
int DRV_Main(int argc, char *argv[]);

// Finds the class of the first keyword line; ulLineCount counts the lines read to decide it.
int DRV_GetIbisVersion(const char *szFileName, unsigned long &ulLineCount);

void DRV_PrintUsage(char *szArgv0);
// The name shown in the usage line: after the last separator, cut at the last period. Modifies
// the text it is given.
char *DRV_ProgramName(char *szArgv0);

void DRV_Check21(const char *szFileName);
void DRV_FinalChecks();
void DRV_Finish();

// Every module's state back to its program-start values, so a whole run can be repeated in one
// process.
void DRV_ResetRun();
