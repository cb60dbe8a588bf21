// cmpnt.cpp — reads each [Component] block, routes its lines to the table modules, checks the
// block's mandatory keywords when it ends, and runs the component checks after the scan.
#include "cmpnt/cmpnt.h"

#include <string_view>
#include <unordered_map>

#include "cmn/cmn.h"
#include "ibis/ibis.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "pkgmdl/pkgmdl.h"
#include "report/report.h"

namespace {

constexpr size_t kNameLimit = 40;

// Module state. A component stays open until a keyword outside its group ends it, so a
// component interrupted by an unrecognised keyword line keeps receiving later component lines.
thread_local CMPNT *gpCmpnt = nullptr;  // the component being read, or none
thread_local bool gbManufacturerFound = false;
thread_local int geCmpntKeyword = NOT_KEY;  // routes the data lines; kept from one component to the next
thread_local PINCOLUMNS gPinColumns;

void SetName(CMPNT *pCmpnt, const char *szText) {
  CMN_SetString(pCmpnt->szName, szText, kNameLimit, "Component");
  for (char c : pCmpnt->szName) {
    if (CMN_IsSpace(c)) {
      RPT_WarningAtLine(MSG_COMPONENT_NAME_BLANK, pCmpnt->szName.c_str());
      break;
    }
  }
  CMN_CheckReservedWord(pCmpnt->szName.c_str());
}

void SetManufacturer(CMPNT *pCmpnt, const char *szText) {
  CMN_SetString(pCmpnt->szManufacturer, szText, kNameLimit, "Manufacturer");
  gbManufacturerFound = true;
}

void SetPackageModel(CMPNT *pCmpnt, const char *szText) {
  CMN_SetString(pCmpnt->szPackageModel, szText, kNameLimit, "Package_Model");
  CMN_CheckReservedWord(pCmpnt->szPackageModel.c_str());
}

void ParseKeyword(int iId, char *szText) {
  CMN_SkipPastBracket(szText);
  geCmpntKeyword = iId;
  switch (iId) {
    case COMPONENT: SetName(gpCmpnt, szText); break;
    case MANUFACTURER: SetManufacturer(gpCmpnt, szText); break;
    case PACKAGE: CMPNT_AddPackage(gpCmpnt, szText); break;
    case KEY_PIN: CMPNT_PinHeader(gpCmpnt, gPinColumns, szText); break;
    case PACKAGE_MODEL: SetPackageModel(gpCmpnt, szText); break;
    case PIN_MAPPING: CMPNT_PinMappingHeader(gpCmpnt, szText); break;
    case DIFF_PIN: CMPNT_DiffPinHeader(gpCmpnt, szText); break;
    default:
      if (PARSE_IsReadOver(iId)) break;
      RPT_BugAtLine(MSG_CMPNT_ILLEGAL_KEYWORD, __FILE_NAME__, RPT_PLACE(MSG_CMPNT_ILLEGAL_KEYWORD));
      break;
  }
}

void ParseData(const char *szText) {
  switch (geCmpntKeyword) {
    case COMPONENT:
      RPT_ErrorAtLine(MSG_COMPONENT_DATA_LINE);
      break;
    case MANUFACTURER:
      RPT_ErrorAtLine(MSG_MANUFACTURER_DATA_LINE);
      break;
    case PACKAGE:
      if (gpCmpnt->pPkg != nullptr) PKG_ParseLine(*gpCmpnt->pPkg, szText);
      break;
    case KEY_PIN:
      PIN_Append(gpCmpnt->pins, gpCmpnt->pinNameCounts,
                 PIN_ParseRow(szText, gpCmpnt->iPinColumns, gPinColumns));
      break;
    case PACKAGE_MODEL:
      RPT_ErrorAtLine(MSG_PACKAGE_MODEL_DATA_LINE);
      break;
    case PIN_MAPPING:
      PINMPG_Append(gpCmpnt->pinMappings, gpCmpnt->pinMappingNameCounts,
                    PINMPG_ParseRow(szText, gpCmpnt->iPinMappingColumns), &gpCmpnt->pins);
      break;
    case DIFF_PIN:
      DIFPIN_Append(gpCmpnt->diffPins, DIFPIN_ParseRow(szText, gpCmpnt->iDiffPinColumns));
      break;
    default:
      RPT_BugAtLine(MSG_CMPNT_UNKNOWN_KEYWORD_DATA, __FILE_NAME__,
                    RPT_PLACE(MSG_CMPNT_UNKNOWN_KEYWORD_DATA));
      break;
  }
}

// Reports equal names once per pair: the name of each component is printed once for every
// later component of that name, in list order.
void CheckDuplicateNames(const CMPNT *pHead) {
  std::unordered_map<std::string_view, unsigned> remaining;
  for (const CMPNT *p = pHead; p != nullptr; p = p->pNext.get()) remaining[p->szName]++;
  for (const CMPNT *p = pHead; p != nullptr; p = p->pNext.get()) {
    unsigned &uiLater = remaining[p->szName];
    --uiLater;
    for (unsigned i = 0; i < uiLater; ++i) {
      RPT_Error(MSG_COMPONENT_DUPLICATED, p->szName.c_str());
    }
  }
}

// The package model must be in the container, or be found in a package file beside the file.
void CheckPackageModel(const char *szComponent, const char *szPackageModel) {
  if (szPackageModel[0] == '\0') return;
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) {
    RPT_Bug(MSG_CMPNT_NO_CONTAINER, __FILE_NAME__, RPT_PLACE(MSG_CMPNT_NO_CONTAINER));
    return;
  }
  PKGMDL *pFirst = nullptr;
  if (IBIS_GetPackageModels(pIbis, pFirst) && PKGMDL_Find(pFirst, szPackageModel)) return;
  // The search may match a longer name that merely begins with this one; only an exact
  // look-up afterwards counts.
  if (PKGMDL_SearchPkgFiles(szPackageModel) == 1 && IBIS_GetPackageModels(pIbis, pFirst) &&
      PKGMDL_Find(pFirst, szPackageModel)) {
    return;
  }
  RPT_Error(MSG_PACKAGE_MODEL_NOT_FOUND, szPackageModel, szComponent);
}

}  // namespace

void CMPNT_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) {
    RPT_BugAtLine(MSG_CMPNT_INIT_NO_CONTAINER, __FILE_NAME__,
                  RPT_PLACE(MSG_CMPNT_INIT_NO_CONTAINER));
    return;
  }
  // Linked at once, so every component, however faulty, takes part in the final checks.
  gpCmpnt = IBIS_AddComponent(pIbis, std::make_unique<CMPNT>());
  gpCmpnt->ulLine = PARSE_GetLineNumber();
  gbManufacturerFound = false;
  gPinColumns = PINCOLUMNS();
}

void CMPNT_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (gpCmpnt == nullptr) {
    if (iKind == LINE_KEYWORD) {
      RPT_ErrorAtLine(MSG_ORPHAN_COMPONENT_KEYWORD);
    } else {
      RPT_ErrorAtLine(MSG_ORPHAN_DATA_LINE_KEYWORD);
    }
    return;
  }
  if (iKind == LINE_KEYWORD) {
    ParseKeyword(iId, szText);
  } else if (iKind == LINE_DATA) {
    ParseData(szText);
  } else {
    RPT_BugAtLine(MSG_CMPNT_ILLEGAL_LINE_TYPE, __FILE_NAME__,
                  RPT_PLACE(MSG_CMPNT_ILLEGAL_LINE_TYPE));
  }
}

void CMPNT_KeywordEnd(int iNewId) {
  if (PARSE_ContinuesGroup(iNewId, GROUP_COMPONENT)) return;
  if (gpCmpnt == nullptr) return;
  if (!gbManufacturerFound) {
    RPT_Error(MSG_MANUFACTURER_MISSING,
              gpCmpnt->szName.c_str());
  }
  if (gpCmpnt->pPkg == nullptr) {
    RPT_Error(MSG_PACKAGE_MISSING, gpCmpnt->szName.c_str());
  } else {
    PKG_CheckRequired(*gpCmpnt->pPkg);
  }
  CMN_GiveBackRoom(gpCmpnt->pins);
  CMN_GiveBackRoom(gpCmpnt->pinMappings);
  CMN_GiveBackRoom(gpCmpnt->diffPins);
  gpCmpnt->pinNameCounts.Clear();
  gpCmpnt->pinMappingNameCounts.Clear();
  gpCmpnt = nullptr;
  gbManufacturerFound = false;
}

void CMPNT_SetNext(CMPNT *pCmpnt, std::unique_ptr<CMPNT> pNext) {
  RPT_ASSERT(pCmpnt != nullptr);
  pCmpnt->pNext = std::move(pNext);
}

void CMPNT_FreeList(std::unique_ptr<CMPNT> &pHead) {
  gpCmpnt = nullptr;  // a component left open by an interrupted block goes with the list
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

void CMPNT_CheckAll(CMPNT *pHead) {
  RPT_ASSERT(pHead != nullptr);
  CheckDuplicateNames(pHead);
  for (const CMPNT *p = pHead; p != nullptr; p = p->pNext.get()) {
    const char *szName = p->szName.c_str();
    CheckPackageModel(szName, p->szPackageModel.c_str());
    if (p->pins.empty()) {
      RPT_Error(MSG_PIN_DATA_MISSING, szName);
    } else {
      PIN_CheckAll(p->pins, p->pinMappings, szName, p->szPackageModel.c_str());
    }
    if (!p->pinMappings.empty()) PINMPG_CheckAll(p->pinMappings, p->pins, szName);
    if (!p->diffPins.empty()) DIFPIN_CheckAll(p->diffPins, p->pins, szName);
  }
}

void CMPNT_AddPackage(CMPNT *pCmpnt, const char *szText) {
  RPT_ASSERT(pCmpnt != nullptr && szText != nullptr);
  if (pCmpnt->pPkg != nullptr) {
    RPT_ErrorAtLine(MSG_PACKAGE_REPEATED);
    return;
  }
  const char *pCursor = szText;
  CMN_SkipBlanks(pCursor);
  if (*pCursor != '\0') RPT_ErrorAtLine(MSG_PACKAGE_KEYWORD_DATA);
  pCmpnt->pPkg = std::make_unique<PKG>();
}

void CMPNT_ResetRun() {
  gpCmpnt = nullptr;
  gbManufacturerFound = false;
  geCmpntKeyword = NOT_KEY;
  gPinColumns = PINCOLUMNS();
}
