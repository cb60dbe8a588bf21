// cmpnt.cpp — reads each [Component] block, routes its lines to the table modules, checks the
// block's mandatory keywords when it ends, and runs the component checks after the scan.
#include "cmpnt/cmpnt.h"

#include <string_view>
#include <unordered_map>

#include "cmn/cmn.h"
#include "ibis/ibis.h"
#include "mdl/mdl.h"
#include "mdlsel/mdlsel.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "pkgmdl/pkgmdl.h"
#include "report/report.h"
#include "ver/ver.h"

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

// The sub-parameters of [Component] (IBIS 3.0), on the lines below it.
struct ComponentSubParameter {
  const char *szWord;  // compared exactly, case included
  VER_Id eSince;
  std::optional<std::string> CMPNT::*pValue;
};
constexpr ComponentSubParameter kComponentSubParameters[] = {
    {"Si_location", VER_3_0, &CMPNT::pszSiLocation},
    {"Timing_location", VER_3_0, &CMPNT::pszTimingLocation},
};
constexpr const char *kLocations[] = {"Die", "Pin"};

// A data line under [Component] in a check of a later version. False when it names no
// sub-parameter of the keyword.
bool SetSubParameter(CMPNT *pCmpnt, const char *szText) {
  FIELDS fields;
  CMN_SplitFields(szText, 2, fields);
  const ComponentSubParameter *pEntry = nullptr;
  for (const ComponentSubParameter &entry : kComponentSubParameters) {
    if (fields.View(0) == entry.szWord) pEntry = &entry;
  }
  if (pEntry == nullptr) return false;
  VER_AllowItem(pEntry->eSince, pEntry->szWord);
  std::optional<std::string> &value = pCmpnt->*pEntry->pValue;
  if (value.has_value()) {
    RPT_ErrorAtLine(MSG_COMPONENT_SUBPARAMETER_REPEATED, pEntry->szWord, pCmpnt->szName.c_str());
    return true;
  }
  if (fields.iTotal != 2) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, pEntry->szWord, 2);
  const char *szValue = fields.Item(1);
  if (szValue == nullptr) return true;
  value = szValue;
  for (const char *szLocation : kLocations) {
    if (std::string_view(szValue) == szLocation) return true;
  }
  RPT_ErrorAtLine(MSG_COMPONENT_LOCATION_INVALID, pEntry->szWord, szValue);
  return true;
}

void ParseKeyword(int iId, char *szText) {
  CMN_SkipPastBracket(szText);
  if (iId != END_ALTERNATE_PACKAGE_MODELS) ALTPKG_Interrupt(gpCmpnt->alternatePackageModels);
  if (iId != END_INTERCONNECT_MODEL_GROUP) {
    ICMGRP_Interrupt(gpCmpnt->interconnectModelGroups, gpCmpnt->szName.c_str());
  }
  CKTCALL_Interrupt(*gpCmpnt, iId);
  EMI_ComponentInterrupt(iId);
  geCmpntKeyword = iId;
  switch (iId) {
    case COMPONENT: SetName(gpCmpnt, szText); break;
    case MANUFACTURER: SetManufacturer(gpCmpnt, szText); break;
    case PACKAGE: CMPNT_AddPackage(gpCmpnt, szText); break;
    case KEY_PIN: CMPNT_PinHeader(gpCmpnt, gPinColumns, szText); break;
    case PACKAGE_MODEL: SetPackageModel(gpCmpnt, szText); break;
    case PIN_MAPPING: CMPNT_PinMappingHeader(gpCmpnt, szText); break;
    case DIFF_PIN: CMPNT_DiffPinHeader(gpCmpnt, szText); break;
    case SERIES_PIN_MAPPING: CMPNT_SeriesPinMappingHeader(gpCmpnt, szText); break;
    case SERIES_SWITCH_GROUPS:
      CMN_CheckNothingAfter(szText, "Series Switch Groups");
      SWGRP_Keyword(gpCmpnt->seriesSwitchGroups);
      gpCmpnt->bSeriesSwitchGroups = true;
      break;
    case REPEATER_PIN: CMPNT_RepeaterPinHeader(szText); break;
    case BUS_LABEL: CMPNT_BusLabelHeader(szText); break;
    case DIE_SUPPLY_PADS: CMPNT_DieSupplyPadsHeader(szText); break;
    case ALTERNATE_PACKAGE_MODELS:
      CMN_CheckNothingAfter(szText, "Alternate Package Models");
      ALTPKG_Begin(gpCmpnt->alternatePackageModels);
      break;
    case END_ALTERNATE_PACKAGE_MODELS:
      ALTPKG_End(gpCmpnt->alternatePackageModels);
      CMN_CheckNothingAfter(szText, "End Alternate Package Models");
      break;
    case INTERCONNECT_MODEL_GROUP: ICMGRP_Begin(gpCmpnt->interconnectModelGroups, szText); break;
    case END_INTERCONNECT_MODEL_GROUP:
      ICMGRP_End(gpCmpnt->interconnectModelGroups, szText, gpCmpnt->szName.c_str());
      break;
    case NODE_DECLARATIONS:
    case END_NODE_DECLARATIONS:
    case CIRCUIT_CALL:
    case END_CIRCUIT_CALL: CKTCALL_Keyword(*gpCmpnt, iId, szText); break;
    case BEGIN_EMI_COMPONENT:
    case PIN_EMI:
    case PIN_DOMAIN_EMI:
    case END_EMI_COMPONENT:
      EMI_ComponentKeyword(gpCmpnt->pEmi, gpCmpnt->szName.c_str(), iId, szText);
      break;
    default:
      if (PARSE_IsReadOver(iId)) break;
      RPT_BugAtLine(MSG_CMPNT_ILLEGAL_KEYWORD, __FILE_NAME__, RPT_PLACE(MSG_CMPNT_ILLEGAL_KEYWORD));
      break;
  }
}

void ParseData(const char *szText) {
  switch (geCmpntKeyword) {
    case COMPONENT:
      if (VER_Newer() && SetSubParameter(gpCmpnt, szText)) break;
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
      PINMPG_Append(
          gpCmpnt->pinMappings, gpCmpnt->pinMappingNameCounts,
          PINMPG_ParseRow(szText, gpCmpnt->iPinMappingColumns, gpCmpnt->bPinMappingExtRef),
          &gpCmpnt->pins);
      break;
    case DIFF_PIN:
      DIFPIN_Append(gpCmpnt->diffPins, DIFPIN_ParseRow(szText, gpCmpnt->iDiffPinColumns));
      break;
    case SERIES_PIN_MAPPING:
      gpCmpnt->seriesPinMappings.push_back(
          SRSPIN_ParseRow(szText, gpCmpnt->iSeriesPinMappingColumns));
      break;
    case SERIES_SWITCH_GROUPS: SWGRP_ParseLine(gpCmpnt->seriesSwitchGroups, szText); break;
    case REPEATER_PIN: gpCmpnt->repeaterPins.push_back(RPTPIN_ParseRow(szText)); break;
    case BUS_LABEL: BUSLBL_ParseRow(gpCmpnt->busLabels, szText); break;
    case DIE_SUPPLY_PADS: gpCmpnt->dieSupplyPads.push_back(DIEPAD_ParseRow(szText)); break;
    case ALTERNATE_PACKAGE_MODELS: ALTPKG_ParseName(gpCmpnt->alternatePackageModels, szText); break;
    case END_ALTERNATE_PACKAGE_MODELS: RPT_ErrorAtLine(MSG_END_ALTERNATE_DATA_LINE); break;
    case INTERCONNECT_MODEL_GROUP:
    case END_INTERCONNECT_MODEL_GROUP:
      ICMGRP_ParseEntry(gpCmpnt->interconnectModelGroups, szText);
      break;
    case NODE_DECLARATIONS:
    case END_NODE_DECLARATIONS:
    case CIRCUIT_CALL:
    case END_CIRCUIT_CALL: CKTCALL_Data(*gpCmpnt, geCmpntKeyword, szText); break;
    case BEGIN_EMI_COMPONENT:
    case PIN_EMI:
    case PIN_DOMAIN_EMI:
    case END_EMI_COMPONENT: EMI_ComponentData(geCmpntKeyword, szText); break;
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

// The bus labels of IBIS 7.0 that reach supply pins besides those of their [Pin Mapping] rows:
// those of [Bus Label] and [Die Supply Pads], and the signal_name of each POWER or GND pin
// without a row.
CMN_NAMEMAP<bool> BusLabels(const CMPNT &cmpnt) {
  CMN_NAMEMAP<bool> labels;
  for (const BUSLBL &label : cmpnt.busLabels.labels) labels.Get(label.szBusLabel);
  for (const DIEPAD &pad : cmpnt.dieSupplyPads) labels.Get(DIEPAD_BusLabel(pad));
  const PINMPG_INDEX mapped = PINMPG_BuildIndex(cmpnt.pinMappings);
  for (const PIN &pin : cmpnt.pins) {
    const PIN_Kind eKind = PIN_KindOf(pin);
    if ((eKind == PIN_KIND_POWER || eKind == PIN_KIND_GND) &&
        !PINMPG_Exists(mapped, pin.szPin.c_str())) {
      labels.Get(pin.szSignalName);
    }
  }
  return labels;
}

// The checks of the rules of versions after 2.1 over one component, after the checks of 2.1.
void CheckLaterVersions(const CMPNT &cmpnt, const CMPNT_MODELS &models,
                        const CMN_NAMEMAP<bool> *pLabels) {
  const char *szName = cmpnt.szName.c_str();
  PIN_CheckLaterVersions(cmpnt.pins, models, szName);
  if (!cmpnt.pinMappings.empty()) {
    PINMPG_CheckLaterVersions(cmpnt.pinMappings, cmpnt.pins, pLabels, szName);
  }
  DIFPIN_CheckLaterVersions(cmpnt.diffPins, cmpnt.pins, models, szName);
  if (!cmpnt.seriesPinMappings.empty()) {
    SRSPIN_CheckAll(cmpnt.seriesPinMappings, cmpnt.pins, cmpnt.bSeriesSwitchGroups, models, szName);
  }
  if (!cmpnt.seriesSwitchGroups.states.empty()) {
    SWGRP_CheckAll(cmpnt.seriesSwitchGroups, SRSPIN_Groups(cmpnt.seriesPinMappings), szName);
  }
  if (!cmpnt.repeaterPins.empty()) {
    RPTPIN_CheckAll(cmpnt.repeaterPins, cmpnt.diffPins, cmpnt.pins, models, szName);
  }
  if (!cmpnt.busLabels.labels.empty() || !cmpnt.dieSupplyPads.empty()) {
    const CMN_NAMEMAP<bool> supplySignals = PIN_SupplySignals(cmpnt.pins);
    BUSLBL_CheckAll(cmpnt.busLabels, supplySignals, szName);
    DIEPAD_CheckAll(cmpnt.dieSupplyPads, supplySignals, szName);
  }
  CKTCALL_CheckAll(cmpnt, models);
  if (cmpnt.pEmi != nullptr) EMI_CheckComponent(*cmpnt.pEmi, cmpnt.pins, szName);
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
  ALTPKG_Interrupt(gpCmpnt->alternatePackageModels);
  ICMGRP_Interrupt(gpCmpnt->interconnectModelGroups, gpCmpnt->szName.c_str());
  CKTCALL_Interrupt(*gpCmpnt, iNewId);
  EMI_ComponentInterrupt(iNewId);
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
  gpCmpnt->busLabels.given.Clear();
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
  const bool bLaterVersion = VER_Newer();
  CMPNT_MODELS models;
  if (bLaterVersion) {
    IBIS *pIbis = nullptr;
    MDL *pModels = nullptr;
    if (IBIS_Get(pIbis) && IBIS_GetModels(pIbis, pModels)) models = CMPNT_IndexModels(pModels);
  }
  for (const CMPNT *p = pHead; p != nullptr; p = p->pNext.get()) {
    const char *szName = p->szName.c_str();
    CheckPackageModel(szName, p->szPackageModel.c_str());
    if (p->pins.empty()) {
      RPT_Error(MSG_PIN_DATA_MISSING, szName);
    } else {
      PIN_CheckAll(p->pins, p->pinMappings, szName, p->szPackageModel.c_str());
    }
    std::optional<CMN_NAMEMAP<bool>> labels;
    if (VER_Rules().bSignalNameBusLabels && !p->pinMappings.empty()) labels = BusLabels(*p);
    const CMN_NAMEMAP<bool> *pLabels = labels ? &*labels : nullptr;
    if (!p->pinMappings.empty()) PINMPG_CheckAll(p->pinMappings, p->pins, szName, pLabels);
    if (!p->diffPins.empty()) DIFPIN_CheckAll(p->diffPins, p->pins, szName);
    if (bLaterVersion) CheckLaterVersions(*p, models, pLabels);
  }
  if (bLaterVersion) ALTPKG_CheckAll(pHead);
}

CMPNT_MODELS CMPNT_IndexModels(const MDL *pHead) {
  CMPNT_MODELS models;
  // The list runs newest first: the model met last is the first of its name in the file.
  for (const MDL *p = pHead; p != nullptr; p = p->pNext.get()) models.byName.Get(p->szName) = p;
  return models;
}

CMPNT_MODEL_REF CMPNT_FindModel(const CMPNT_MODELS &models, std::string_view szName) {
  CMPNT_MODEL_REF ref;
  if (const MDL *const *ppModel = models.byName.Find(szName)) ref.pModel = *ppModel;
  // The one place where [Model Selector] names join the component checks: a name that is a
  // selector's and no model's sets ref.bSelector, and the checks that ask for a Model_type then
  // leave it to the selector's own models.
  if (ref.pModel == nullptr && VER_Newer() && MDLSEL_Find(szName) != nullptr) ref.bSelector = true;
  return ref;
}

bool CMPNT_ModelTypeIs(const MDL &model, const std::string_view *pWords, size_t uiWords) {
  const char *szType = MDL_ModelTypeName(model.eModelType);
  if (szType == nullptr) return false;
  for (size_t i = 0; i < uiWords; ++i) {
    if (pWords[i] == szType) return true;
  }
  return false;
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
