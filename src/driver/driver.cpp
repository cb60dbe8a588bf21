// driver.cpp — program entry and dispatch, and the sequence of a 2.1 run.
#include "driver/driver.h"

#include <cstdio>
#include <cstring>

#include "cmn/cmn.h"
#include "ibis/ibis.h"
#include "legacy/legacy.h"
#include "mtx/mtx.h"
#include "parse/parse.h"
#include "report/report.h"
#include "xchk/xchk.h"

namespace {

constexpr const char *kProgramName = "VORTANIK";
constexpr const char *kProgramVersion = "V2.1.15";
constexpr size_t kPrescanLineSize = 81;  // 80 characters and the terminator

}  // namespace

// The return value tells how far the run got, not what was found: 1 for a wrong argument count, 2
// when not even one line was read, 3 when lines were read but gave no usable version, and 0 after
// either checker has run, whatever it reported.
int DRV_Main(int argc, char *argv[]) {
  std::printf("%s %s\n", kProgramName, kProgramVersion);
  if (argc != 2) {
    // A process may be started with no argv[0] at all; the banner still needs a name.
    static char szFallback[] = "vortanik";
    // DRV_ProgramName cuts the extension off in place, so the fallback is a writable array and not
    // a string literal.
    DRV_PrintUsage(argc > 0 && argv[0] != nullptr ? argv[0] : szFallback);
    std::fflush(stdout);
    return 1;
  }
  unsigned long ulLineCount = 0;
  switch (DRV_GetIbisVersion(argv[1], ulLineCount)) {
    case VERSION_LEGACY:
      LEGACY_Main(argc, argv);
      break;
    case VERSION_21:
      DRV_Check21(argv[1]);
      break;
    default:
      if (ulLineCount > 0) {
        std::printf("ERROR (line %*lu) - IBIS Version Cannot Be Determined.  Exiting.\n", 4,
                    ulLineCount);
        std::fflush(stdout);
        return 3;
      }
      std::fflush(stdout);
      return 2;
  }
  std::fflush(stdout);
  return 0;
}

// Adds to ulLineCount without clearing it, so the caller must pass zero. On return it stands at
// the line that decided, or at the last line read; zero means that the file did not open or held
// nothing.
int DRV_GetIbisVersion(const char *szFileName, unsigned long &ulLineCount) {
  RPT_ASSERT(szFileName != nullptr);
  char szPath[CMN_PATH_MAX + 1];
  CMN_StrNCopy(szPath, szFileName, CMN_PATH_MAX);
  CMN_FileHandle file;
  std::string szOpenedName;
  if (!CMN_OpenFile(szPath, MODE_IBS, file, szOpenedName)) return VERSION_UNKNOWN;

  CMN_Rewind(file.get());
  char acLine[kPrescanLineSize];
  while (CMN_ReadLine(acLine, sizeof acLine, file.get()) != nullptr) {
    ulLineCount++;
    const char *pCursor = acLine;
    CMN_SkipBlanks(pCursor);
    if (*pCursor != '[') continue;
    // The first keyword line decides; only the first character of its value is looked at.
    if (!CMN_StrNEqualNoCase(pCursor, "[IBIS Ver]", 10) &&
        !CMN_StrNEqualNoCase(pCursor, "[IBIS_Ver]", 10)) {
      // The ten characters compared include the closing bracket, so "[IBIS Version]" does not
      // match, and any other keyword standing first ends the search here.
      return VERSION_UNKNOWN;
    }
    CMN_SkipPastBracket(pCursor);
    if (*pCursor == '1') return VERSION_LEGACY;
    if (*pCursor == '2') return VERSION_21;
    return VERSION_UNKNOWN;
  }
  return VERSION_UNKNOWN;
}

void DRV_PrintUsage(char *szArgv0) {
  std::fputs("\nIBISfile validation:\n", stdout);
  std::fputs("This program has been provided free to the electrical\n", stdout);
  std::fputs("engineering community by the Halvorn consortium.  The\n", stdout);
  std::fputs("purpose of this program is to validate that the contents\n", stdout);
  std::fputs("of ASCII device data in a file specified conform to the \n", stdout);
  std::fputs("IBIS specification.\n", stdout);
  std::printf("Usage: %s <IBIS filename>\n", DRV_ProgramName(szArgv0));
}

// Returns a pointer into the argument, which must be writable and outlive the result:
// "C:\tools\vortanik.exe" gives "vortanik".
char *DRV_ProgramName(char *szArgv0) {
  RPT_ASSERT(szArgv0 != nullptr);
  char *szName = szArgv0;
  for (char *p = szArgv0; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/') szName = p + 1;
  }
  // Searching from the name onward keeps a period in a directory from counting:
  // "/opt/v2.1/vortanik" stays whole.
  char *pPeriod = std::strrchr(szName, '.');
  if (pPeriod != nullptr) *pPeriod = '\0';
  return szName;
}

// When IBIS_Create fails, nothing is parsed and no summary is printed.
void DRV_Check21(const char *szFileName) {
  if (!IBIS_Create()) return;
  char szPath[CMN_PATH_MAX + 1];
  CMN_StrNCopy(szPath, szFileName, CMN_PATH_MAX);
  PARSE_File(szPath, MODE_IBS);
  DRV_FinalChecks();
  DRV_Finish();
}

// Runs once the whole file is parsed, because these checks compare entries that may stand anywhere
// in it. Missing models or package models are passed over; a missing component is an error.
void DRV_FinalChecks() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) return;
  MDL *pModels = nullptr;
  if (IBIS_GetModels(pIbis, pModels)) {
    XCHK_CheckModels(pModels);
    LIMCHK_CheckModels(pModels);
  }
  CMPNT *pComponents = nullptr;
  if (IBIS_GetComponents(pIbis, pComponents)) {
    LIMCHK_CheckComponents(pComponents);
    CMPNT_CheckAll(pComponents);
  } else {
    RPT_Error("Required keyword 'Component' not found.");
  }
  PKGMDL *pPackageModels = nullptr;
  if (IBIS_GetPackageModels(pIbis, pPackageModels)) PKGMDL_CheckAll(pPackageModels);
}

// The summary comes last so that it follows every finding, and is printed even when there is no
// IBIS object to destroy.
void DRV_Finish() {
  IBIS *pIbis = nullptr;
  if (IBIS_Get(pIbis)) IBIS_Destroy(pIbis);
  RPT_Summary();
}

// CRV_ResetRun overwrites its pointer to the open table without following it, so it may run after
// the table is gone.
void DRV_ResetRun() {
  IBIS_ResetRun();
  RPT_ResetRun();
  CMN_ResetRun();
  PARSE_ResetRun();
  HDR_ResetRun();
  CMPNT_ResetRun();
  MDL_ResetRun();
  CRV_ResetRun();
  RAMP_ResetRun();
  WVFRM_ResetRun();
  PKGMDL_ResetRun();
  MTX_ResetRun();
  ROW_ResetRun();
}
