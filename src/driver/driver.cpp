// driver.cpp — program entry and dispatch, and the sequence of a 2.1 run.
#include "driver/driver.h"

#include <string>
#include <string_view>

#include "algmdl/algmdl.h"
#include "ami/ami.h"
#include "ccompcnr/ccompcnr.h"
#include "cktcall/cktcall.h"
#include "cmn/cmn.h"
#include "drvsch/drvsch.h"
#include "ebd/ebd.h"
#include "emi/emi.h"
#include "extckt/extckt.h"
#include "extfile/extfile.h"
#include "extmdl/extmdl.h"
#include "ibis/ibis.h"
#include "icmfile/icmfile.h"
#include "icmgrp/icmgrp.h"
#include "initdly/initdly.h"
#include "legacy/legacy.h"
#include "mdlspec/mdlspec.h"
#include "mtx/mtx.h"
#include "parse/parse.h"
#include "pkgsect/pkgsect.h"
#include "pwraware/pwraware.h"
#include "rcvthr/rcvthr.h"
#include "report/report.h"
#include "srselem/srselem.h"
#include "submdl/submdl.h"
#include "xchk/xchk.h"

namespace {

constexpr const char *kProgramName = "VORTANIK";
constexpr const char *kProgramVersion = "V2.1.15";
constexpr size_t kPrescanLineSize = 81;  // 80 characters and the terminator

// The mode a file checked alone is read in by its extension (in any case): MODE_EBD for a board
// description file, MODE_IMS for an interconnect model set file, MODE_IBS for any other.
int StandaloneMode(const char *szFileName) {
  const std::string_view szPath(szFileName);
  const size_t uiSep = szPath.find_last_of("\\/");
  const std::string_view szName = uiSep == std::string_view::npos ? szPath : szPath.substr(uiSep + 1);
  if (szName.size() < 5) return MODE_IBS;
  const std::string szExtension(szName.substr(szName.size() - 4));
  if (CMN_StrEqualNoCase(szExtension.c_str(), ".ebd")) return MODE_EBD;
  if (CMN_StrEqualNoCase(szExtension.c_str(), ".ims")) return MODE_IMS;
  return MODE_IBS;
}

// A board description or interconnect model set file checked alone, by the rules of its
// declared version (of 3.0 for an .ebd or .ims file that declares an earlier one).
int CheckStandalone(const char *szFileName, int eMode, int &iOutVersionClass,
                    const DRV_READ_HOOK &hook) {
  unsigned long ulLineCount = 0;
  VER_Id eVersion = VER_3_0;
  std::string szDeclared;
  const int iClass =
      DRV_GetIbisVersion(szFileName, ulLineCount, true, &eVersion, MODE_EBD, &szDeclared);
  if (iClass == VERSION_UNKNOWN) {
    if (ulLineCount > 0) {
      RPT_Printf("ERROR (line %*lu) - %s\n", 4, ulLineCount,
                 kMessages[MSG_VERSION_UNDETERMINED].szFormat);
      return 3;
    }
    return 2;
  }
  iOutVersionClass = VERSION_NEWER;
  const bool bTooOld = iClass != VERSION_NEWER;
  VER_SetCurrent(bTooOld ? VER_3_0 : eVersion);
  if (!IBIS_Create()) return 0;
  int iRead = 0;
  if (eMode == MODE_EBD) {
    iRead = PARSE_File(szFileName, MODE_EBD);
  } else {
    // Opened as an .ims file an .ibs file names is, from its own directory.
    const std::string szName = CMN_SetDirectoryPrefixOf(szFileName);
    if (szName.size() >= CMN_PATH_MAX) {
      RPT_Error(MSG_CANNOT_ASSEMBLE_FILENAME);
    } else {
      iRead = PARSE_File(szName.c_str(), MODE_IMS);
    }
  }
  IBIS *pIbis = nullptr;
  if (iRead == 0) {
    if (IBIS_Get(pIbis)) IBIS_Destroy(pIbis);
    return 2;
  }
  if (eMode == MODE_EBD) {
    EBD_CheckAll(ulLineCount, bTooOld ? szDeclared.c_str() : nullptr);
  } else if (IBIS_Get(pIbis)) {
    ICMSET *pSets = nullptr;
    if (IBIS_GetInterconnectModelSets(pIbis, pSets)) ICMFILE_CheckModels(pSets);
  }
  DRV_Finish(hook);
  return 0;
}

}  // namespace

const char *DRV_ProgramVersion() { return kProgramVersion; }

int DRV_Run(const char *szFileName, int &iOutVersionClass, const DRV_READ_HOOK &hook,
            bool bNewerVersions) {
  RPT_ASSERT(szFileName != nullptr);
  RPT_Printf("%s %s\n", kProgramName, kProgramVersion);
  // An AMI parameter file named alone is checked by its own rules, in a run of later versions
  // only: the program refuses every name but an .ibs file's.
  if (bNewerVersions && AMI_IsParameterFileName(szFileName)) {
    iOutVersionClass = VERSION_NEWER;
    return DRV_CheckAmi(szFileName, hook);
  }
  // So are board description and interconnect model set files.
  if (bNewerVersions) {
    const int eMode = StandaloneMode(szFileName);
    if (eMode != MODE_IBS) return CheckStandalone(szFileName, eMode, iOutVersionClass, hook);
  }
  unsigned long ulLineCount = 0;
  VER_Id eVersion = VER_2_1;
  iOutVersionClass = DRV_GetIbisVersion(szFileName, ulLineCount, bNewerVersions, &eVersion);
  switch (iOutVersionClass) {
    case VERSION_LEGACY: {
      std::string szProgram = kProgramName;
      std::string szFile = szFileName;
      char *argv[] = {szProgram.data(), szFile.data(), nullptr};
      LEGACY_Main(2, argv);
      return 0;
    }
    case VERSION_21:
      DRV_Check21(szFileName, hook);
      return 0;
    case VERSION_NEWER:
      VER_SetCurrent(eVersion);
      DRV_Check21(szFileName, hook);
      return 0;
    default:
      if (ulLineCount > 0) {
        RPT_Printf("ERROR (line %*lu) - %s\n", 4, ulLineCount,
                   kMessages[MSG_VERSION_UNDETERMINED].szFormat);
        return 3;
      }
      return 2;
  }
}

int DRV_GetIbisVersion(const char *szFileName, unsigned long &ulLineCount, bool bNewerVersions,
                       VER_Id *pOutVersion, int eMode, std::string *pszOutValue) {
  RPT_ASSERT(szFileName != nullptr);
  char szPath[CMN_PATH_MAX + 1];
  CMN_StrNCopy(szPath, szFileName, CMN_PATH_MAX);
  CMN_FileHandle file;
  std::string szOpenedName;
  if (!CMN_OpenFile(szPath, eMode, file, szOpenedName)) return VERSION_UNKNOWN;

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
      return VERSION_UNKNOWN;
    }
    CMN_SkipPastBracket(pCursor);
    if (pszOutValue != nullptr) {
      for (const char *p = pCursor; *p != '\0' && !CMN_IsSpace(*p) && *p != '|'; ++p) {
        pszOutValue->push_back(*p);
      }
    }
    if (*pCursor == '1') return VERSION_LEGACY;
    if (*pCursor == '2') return VERSION_21;
    if (!bNewerVersions || *pCursor < '3' || *pCursor > '9') return VERSION_UNKNOWN;
    // The value's word, up to a blank or the comment character.
    std::string szValue;
    for (const char *p = pCursor; *p != '\0' && !CMN_IsSpace(*p) && *p != '|'; ++p) szValue += *p;
    VER_Id eVersion = VER_FromText(szValue.c_str());
    if (eVersion == VER_COUNT) eVersion = static_cast<VER_Id>(VER_COUNT - 1);
    if (pOutVersion != nullptr) *pOutVersion = eVersion;
    return VERSION_NEWER;
  }
  return VERSION_UNKNOWN;
}

void DRV_Check21(const char *szFileName, const DRV_READ_HOOK &hook) {
  if (!IBIS_Create()) return;
  char szPath[CMN_PATH_MAX + 1];
  CMN_StrNCopy(szPath, szFileName, CMN_PATH_MAX);
  PARSE_File(szPath, MODE_IBS);
  DRV_FinalChecks();
  DRV_Finish(hook);
}

int DRV_CheckAmi(const char *szFileName, const DRV_READ_HOOK &hook) {
  if (!IBIS_Create()) return 0;
  if (!AMI_CheckFileAlone(szFileName)) {
    // Not opened: reported as an .ibs file that does not open is, without a summary.
    IBIS *pIbis = nullptr;
    if (IBIS_Get(pIbis)) IBIS_Destroy(pIbis);
    return 2;
  }
  DRV_Finish(hook);
  return 0;
}

void DRV_FinalChecks() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) return;
  MDL *pModels = nullptr;
  CMPNT *pComponents = nullptr;
  const bool bComponents = IBIS_GetComponents(pIbis, pComponents);
  if (IBIS_GetModels(pIbis, pModels)) {
    XCHK_CheckModels(pModels);
    // Only later versions have ISSO tables, compared with the VI tables as these are with each
    // other, and receiver thresholds.
    if (VER_Newer()) PWRAWARE_CheckAll(pModels);
    LIMCHK_CheckModels(pModels);
    if (VER_Newer()) RCVTHR_CheckAll(pModels, pComponents);
  }
  // The sections of later versions come after the models whose names they list, before the
  // components whose pins name them.
  SUBMDL *pSubmodels = nullptr;
  IBIS_GetSubmodels(pIbis, pSubmodels);
  SUBMDL_CheckAll(pModels, pSubmodels);
  DRVSCH_CheckAll(pModels);
  MDLSEL *pModelSelectors = nullptr;
  if (IBIS_GetModelSelectors(pIbis, pModelSelectors)) MDLSEL_CheckAll(pModelSelectors);
  TSTLOAD *pTestLoads = nullptr;
  if (IBIS_GetTestLoads(pIbis, pTestLoads)) TSTLOAD_CheckAll(pTestLoads, pModels);
  TSTDATA *pTestData = nullptr;
  if (IBIS_GetTestData(pIbis, pTestData)) TSTDATA_CheckAll(pTestData, pModels);
  if (bComponents) {
    LIMCHK_CheckComponents(pComponents);
    CMPNT_CheckAll(pComponents);
  } else {
    RPT_Error(MSG_COMPONENT_NOT_FOUND);
  }
  // The multi-lingual checks between sections: external circuits and the calls of every
  // component, series models and the components that map them.
  if (VER_Newer()) {
    EXTCKT *pExternalCircuits = nullptr;
    if (IBIS_GetExternalCircuits(pIbis, pExternalCircuits)) {
      EXTCKT_CheckAll(pExternalCircuits, pModels, pComponents);
    }
    MDL_CheckExternalSeries(pModels, pComponents);
    if (bComponents) MDL_CheckReferenced(pModels, pComponents);
  }
  PKGMDL *pPackageModels = nullptr;
  if (IBIS_GetPackageModels(pIbis, pPackageModels)) PKGMDL_CheckAll(pPackageModels);
  // Interconnect models (7.0) last: the groups' .ims files are scanned and the sets they list
  // checked against their components; then every model, of the .ibs and the .ims files, against
  // the Touchstone or IBIS-ISS file it names.
  if (VER_Newer()) {
    ICMGRP_CheckAll(bComponents ? pComponents : nullptr);
    ICMSET *pSets = nullptr;
    if (IBIS_GetInterconnectModelSets(pIbis, pSets)) ICMFILE_CheckModels(pSets);
  }
  // The .ami files named beside the .ibs file, each to the checker of AMI parameter files.
  ALGMDL_CheckAmiFiles(pModels, bComponents ? pComponents : nullptr);
}

void DRV_Finish(const DRV_READ_HOOK &hook) {
  IBIS *pIbis = nullptr;
  if (IBIS_Get(pIbis)) {
    if (hook) hook(*pIbis);
    IBIS_Destroy(pIbis);
  }
  RPT_Summary();
}

void DRV_ResetRun() {
  VER_ResetRun();
  IBIS_ResetRun();
  RPT_ResetRun();
  CMN_ResetRun();
  PARSE_ResetRun();
  HDR_ResetRun();
  CMPNT_ResetRun();
  MDL_ResetRun();
  MDLSEL_ResetRun();
  ICMSET_ResetRun();
  ICMFILE_ResetRun();
  SUBMDL_ResetRun();
  DRVSCH_ResetRun();
  INITDLY_ResetRun();
  EXTCKT_ResetRun();
  EXTMDL_ResetRun();
  EXTFILE_ResetRun();
  CKTCALL_ResetRun();
  EMI_ResetRun();
  CRV_ResetRun();
  RAMP_ResetRun();
  WVFRM_ResetRun();
  MDLSPEC_ResetRun();
  RCVTHR_ResetRun();
  CCOMPCNR_ResetRun();
  SRSELEM_ResetRun();
  PWRAWARE_ResetRun();
  ALGMDL_ResetRun();
  TSTDATA_ResetRun();
  TSTLOAD_ResetRun();
  PKGMDL_ResetRun();
  PKGSECT_ResetRun();
  EBD_ResetRun();
  MTX_ResetRun();
  ROW_ResetRun();
  LEGACY_ResetRun();
  AMI_ResetRun();
}
