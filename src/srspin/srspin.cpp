// srspin.cpp — the data lines of a component's [Series Pin Mapping] table, and the checks that
// its pins are declared, that its models exist and are series models, and that the groups of
// its series switches have their [Series Switch Groups].
#include "srspin/srspin.h"

#include "cmpnt/cmpnt.h"
#include "mdl/mdl.h"
#include "mdlsel/mdlsel.h"
#include "parse/parse.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

constexpr size_t kPinLimit = 5;
constexpr size_t kGroupLimit = 20;
constexpr int kWordsRead = 4;

constexpr std::string_view kSeriesTypes[] = {"Series", "Series_switch"};

// A model selector between two pins offers series models only. A listed model that is not
// defined, or whose Model_type is missing or not valid, has been reported as such.
void CheckSelectorModels(const SRSPIN &mapping, const CMPNT_MODELS &models,
                         const char *szComponent) {
  const MDLSEL *pSelector = MDLSEL_Find(mapping.szModelName);
  RPT_ASSERT(pSelector != nullptr);
  for (const MDLSEL_ENTRY &entry : pSelector->entries) {
    const MDL *pModel = CMPNT_FindModel(models, entry.szModel).pModel;
    if (pModel == nullptr) continue;
    const char *szType = MDL_ModelTypeName(pModel->eModelType);
    if (szType != nullptr && !CMPNT_ModelTypeIs(*pModel, kSeriesTypes)) {
      RPT_Error(MSG_SERIES_SELECTOR_MODEL_NOT_SERIES, szComponent, mapping.szModelName.c_str(),
                mapping.szPin.c_str(), entry.szModel.c_str(), szType);
    }
  }
}

}  // namespace

SRSPIN SRSPIN_ParseRow(const char *szText, int iHeaderColumns) {
  RPT_ASSERT(szText != nullptr);
  SRSPIN mapping;
  mapping.ulLine = PARSE_GetLineNumber();
  FIELDS fields;
  CMN_SplitFields(szText, kWordsRead, fields);

  mapping.iColumns = static_cast<short>(fields.iStored);
  CMN_CopyString(mapping.szPin, fields.View(0), kPinLimit, "Series_Pin_Mapping column");
  CMN_CheckReservedWord(mapping.szPin.c_str());
  if (fields.Item(1) != nullptr) {
    CMN_CopyString(mapping.szPin2, fields.View(1), kPinLimit, "pin_2 column");
    CMN_CheckReservedWord(mapping.szPin2.c_str());
  }
  if (fields.Item(2) != nullptr) {
    CMN_CopyString(mapping.szModelName, fields.View(2), VER_Rules().uiModelNameLimit, "Model name");
    // POWER, GND and NC name no series model.
    CMN_CheckReservedWord(mapping.szModelName.c_str());
  }
  if (fields.Item(3) != nullptr) {
    CMN_CopyString(mapping.szFunctionTableGroup, fields.View(3), kGroupLimit,
                   "function_table_group");
  }

  if (fields.iTotal != 3 && fields.iTotal != 4) RPT_ErrorAtLine(MSG_SERIES_PIN_MAPPING_COLUMNS);
  if (mapping.iColumns == 4 && iHeaderColumns == 3) {
    RPT_ErrorAtLine(MSG_SERIES_PIN_MAPPING_GROUP_HEADER);
  }
  return mapping;
}

void SRSPIN_CheckAll(const SRSPIN_LIST &mappings, const PIN_LIST &pins, bool bSwitchGroups,
                     const CMPNT_MODELS &models, const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  const PIN_INDEX index = PIN_BuildIndex(pins);
  bool bGroupGiven = false;
  for (const SRSPIN &mapping : mappings) {
    if (!pins.empty()) {
      if (!PIN_Exists(index, mapping.szPin.c_str())) {
        RPT_Error(MSG_SERIES_PIN_UNDECLARED, szComponent, mapping.szPin.c_str());
      }
      if (!mapping.szPin2.empty() && !PIN_Exists(index, mapping.szPin2.c_str())) {
        RPT_Error(MSG_SERIES_PIN_2_UNDECLARED, szComponent, mapping.szPin2.c_str());
      }
    }
    if (!mapping.szFunctionTableGroup.empty()) bGroupGiven = true;

    // A reserved name has been reported at its line; an empty one is a short row.
    if (mapping.szModelName.empty() || !CMN_NotReserved(mapping.szModelName.c_str())) continue;
    const CMPNT_MODEL_REF ref = CMPNT_FindModel(models, mapping.szModelName);
    if (ref.bSelector) {
      CheckSelectorModels(mapping, models, szComponent);
      continue;
    }
    if (ref.pModel == nullptr) {
      RPT_Error(MSG_SERIES_MODEL_UNDEFINED, szComponent, mapping.szModelName.c_str(),
                mapping.szPin.c_str());
      continue;
    }
    // A model whose Model_type is missing or not valid has been reported as such.
    const char *szType = MDL_ModelTypeName(ref.pModel->eModelType);
    if (szType == nullptr) continue;
    if (!CMPNT_ModelTypeIs(*ref.pModel, kSeriesTypes)) {
      RPT_Error(MSG_SERIES_MODEL_NOT_SERIES, szComponent, mapping.szModelName.c_str(),
                mapping.szPin.c_str(), szType);
    } else if (szType == kSeriesTypes[0] && !mapping.szFunctionTableGroup.empty()) {
      RPT_Error(MSG_SERIES_MODEL_TAKES_NO_GROUP, szComponent, mapping.szModelName.c_str(),
                mapping.szPin.c_str());
    }
  }
  if (bGroupGiven && !bSwitchGroups) RPT_Error(MSG_SERIES_SWITCH_GROUPS_MISSING, szComponent);
}

CMN_NAMEMAP<bool> SRSPIN_Groups(const SRSPIN_LIST &mappings) {
  CMN_NAMEMAP<bool> groups;
  for (const SRSPIN &mapping : mappings) {
    if (!mapping.szFunctionTableGroup.empty()) groups.Get(mapping.szFunctionTableGroup);
  }
  return groups;
}
