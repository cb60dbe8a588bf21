// mdl.cpp — the model section: one MDL per [Model], linked into the container when the keyword
// starts, filled from its sub-parameter lines and the keywords of the model group, and checked
// when its [Model] block ends and when the whole model ends.
//
// The VI tables, the ramp and the waveforms are read by their own modules (crv, ramp, wvfrm);
// this module routes their lines and closes their blocks. A name index beside the container's
// model list keeps the duplicate-name check and the pin checks' look-ups linear in the file.
#include "mdl/mdl.h"

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "cmn/cmn.h"
#include "cmpnt/cmpnt.h"
#include "ibis/ibis.h"
#include "mdlsel/mdlsel.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

using SettingEntry = MDL_SETTING;
// ORDER MODEL_TYPE: searched in this order; the end entry is never matched. The types of later
// versions come after those of 2.1, so a 2.1 run searches its own table as before.
constexpr SettingEntry kModelTypes[] = {
    {"Input", MT_INPUT},
    {"Output", MT_OUTPUT},
    {"I/O", MT_IO},
    {"3-state", MT_3STATE},
    {"Open_drain", MT_OPEN_DRAIN},
    {"I/O_open_drain", MT_IO_OPEN_DRAIN},
    {"Open_sink", MT_OPEN_SINK},
    {"I/O_open_sink", MT_IO_OPEN_SINK},
    {"Open_source", MT_OPEN_SOURCE},
    {"I/O_open_source", MT_IO_OPEN_SOURCE},
    {"Input_ECL", MT_INPUT_ECL},
    {"Output_ECL", MT_OUTPUT_ECL},
    {"I/O_ECL", MT_IO_ECL},
    {"Terminator", MT_TERMINATOR},
    {"3-state_ECL", MT_3STATE_ECL, VER_3_2},
    {"Series", MT_SERIES, VER_3_0},
    {"Series_switch", MT_SERIES_SWITCH, VER_3_0},
    {"Input_diff", MT_INPUT_DIFF, VER_4_1},
    {"Output_diff", MT_OUTPUT_DIFF, VER_4_1},
    {"I/O_diff", MT_IO_DIFF, VER_4_1},
    {"3-state_diff", MT_3STATE_DIFF, VER_4_1},
    {"No Type", MT_NO_TYPE},
};
static_assert(std::size(kModelTypes) == MT_3STATE_DIFF, "one entry per valid code, end last");
static_assert(kModelTypes[MT_TERMINATOR - MT_INPUT].iCode == MT_TERMINATOR &&
                  kModelTypes[MT_3STATE_DIFF - MT_INPUT].iCode == MT_3STATE_DIFF,
              "codes in order");

// ORDER POLARITY
constexpr SettingEntry kPolarities[] = {
    {"Non-Inverting", POL_NON_INVERTING},
    {"Inverting", POL_INVERTING},
    {"No Polarity", POL_NO_POLARITY},
};
static_assert(std::size(kPolarities) == POL_INVERTING, "one entry per valid code, end last");

// ORDER ENABLE
constexpr SettingEntry kEnables[] = {
    {"Active-High", EN_ACTIVE_HIGH},
    {"Active-Low", EN_ACTIVE_LOW},
    {"No Enable", EN_NO_ENABLE},
};
static_assert(std::size(kEnables) == EN_ACTIVE_LOW, "one entry per valid code, end last");

enum MdlSub : int {
  SUB_NONE = 0,
  SUB_MODEL_TYPE = 1,
  SUB_POLARITY = 2,
  SUB_ENABLE = 3,
  SUB_VINL = 4,
  SUB_VINH = 5,
  SUB_VMEAS = 6,
  SUB_CREF = 7,
  SUB_RREF = 8,
  SUB_VREF = 9,
  SUB_C_COMP = 10,
  SUB_C_COMP_PULLUP = 11,
  SUB_C_COMP_PULLDOWN = 12,
  SUB_C_COMP_POWER_CLAMP = 13,
  SUB_C_COMP_GND_CLAMP = 14,
  SUB_RREF_DIFF = 15,
  SUB_CREF_DIFF = 16,
};

struct SubEntry {
  const char *szWord;
  MdlSub eSub;
  std::optional<double> MDL::*pValue;  // the field of the single-value sub-parameters
  VER_Id eSince;
  // The field of a later version's sub-parameter: a value, or a part of C_comp.
  std::optional<double> MDL_LATER::*pLaterValue = nullptr;
  std::optional<RNG> MDL_LATER::*pLaterTriple = nullptr;
};
// ORDER SEARCH: compared exactly, case included; the end entry is never matched. The
// sub-parameters of later versions come after those of 2.1.
constexpr SubEntry kSubParameters[] = {
    {"Model_type", SUB_MODEL_TYPE, nullptr, VER_2_1},
    {"Polarity", SUB_POLARITY, nullptr, VER_2_1},
    {"Enable", SUB_ENABLE, nullptr, VER_2_1},
    {"Vinl", SUB_VINL, &MDL::pdVinl, VER_2_1},
    {"Vinh", SUB_VINH, &MDL::pdVinh, VER_2_1},
    {"Vmeas", SUB_VMEAS, &MDL::pdVmeas, VER_2_1},
    {"Cref", SUB_CREF, &MDL::pdCref, VER_2_1},
    {"Rref", SUB_RREF, &MDL::pdRref, VER_2_1},
    {"Vref", SUB_VREF, &MDL::pdVref, VER_2_1},
    {"C_comp", SUB_C_COMP, nullptr, VER_2_1},
    {"C_comp_pullup", SUB_C_COMP_PULLUP, nullptr, VER_4_0, nullptr, &MDL_LATER::pCCompPullup},
    {"C_comp_pulldown", SUB_C_COMP_PULLDOWN, nullptr, VER_4_0, nullptr, &MDL_LATER::pCCompPulldown},
    {"C_comp_power_clamp", SUB_C_COMP_POWER_CLAMP, nullptr, VER_4_0, nullptr,
     &MDL_LATER::pCCompPowerClamp},
    {"C_comp_gnd_clamp", SUB_C_COMP_GND_CLAMP, nullptr, VER_4_0, nullptr,
     &MDL_LATER::pCCompGndClamp},
    {"Rref_diff", SUB_RREF_DIFF, nullptr, VER_4_1, &MDL_LATER::pdRrefDiff},
    {"Cref_diff", SUB_CREF_DIFF, nullptr, VER_4_1, &MDL_LATER::pdCrefDiff},
    {"NOT_SUB", SUB_NONE, nullptr, VER_2_1},
};
static_assert(std::size(kSubParameters) == SUB_CREF_DIFF + 1,
              "one entry per sub-parameter, end last");
static_assert(kSubParameters[SUB_CREF_DIFF - 1].eSub == SUB_CREF_DIFF, "numbers in order");

// The keywords whose typ/min/max values stand on the keyword line itself.
struct RangeKeyword {
  KeywordId eId;
  const char *szWord;
  std::optional<RNG> MDL::*pField;
};
constexpr RangeKeyword kRangeKeywords[] = {
    {TEMPERATURE_RANGE, "Temperature Range", &MDL::pTemperatureRange},
    {VOLTAGE_RANGE, "Voltage Range", &MDL::pVoltageRange},
    {PULLUP_REFERENCE, "Pullup Reference", &MDL::pPullupRef},
    {PULLDOWN_REFERENCE, "Pulldown Reference", &MDL::pPulldownRef},
    {POWER_CLAMP_REFERENCE, "POWER Clamp Reference", &MDL::pPowerClampRef},
    {GND_CLAMP_REFERENCE, "GND Clamp Reference", &MDL::pGndClampRef},
    {RGND, "Rgnd", &MDL::pRgnd},
    {RPOWER, "Rpower", &MDL::pRpower},
    {RAC, "Rac", &MDL::pRac},
    {CAC, "Cac", &MDL::pCac},
};
static_assert(std::size(kRangeKeywords) == 10, "ids 17 to 22 and 27 to 30");

struct TableKeyword {
  KeywordId eId;
  const char *szWord;
  std::unique_ptr<CRV> MDL::*pField;
};
// ORDER KEYWORDS: indexed by id from PULLDOWN on.
constexpr TableKeyword kTableKeywords[] = {
    {PULLDOWN, "Pulldown", &MDL::pPulldown},
    {PULLUP, "Pullup", &MDL::pPullup},
    {GND_CLAMP, "GND Clamp", &MDL::pGndClamp},
    {POWER_CLAMP, "POWER Clamp", &MDL::pPowerClamp},
};
static_assert(std::size(kTableKeywords) == POWER_CLAMP - PULLDOWN + 1, "one entry per table");
static_assert(kTableKeywords[POWER_CLAMP - PULLDOWN].eId == POWER_CLAMP, "indexed by id");

// Names of the container's models, so that neither the duplicate check of each new model nor
// the look-up of each pin walks the whole list. Valid for the list that starts at pHead; rebuilt
// when the container's list is found to start elsewhere.
struct NameIndex {
  const MDL *pHead = nullptr;
  // Names of the models after pHead, as stored; the empty one of a [Model] without a name too,
  // which a pin without a model name finds.
  CMN_NAMEMAP<bool> earlier;
};

// A block of the model that ends with a keyword of its own: [External Model], [Begin EMI Model].
struct PairedBlock {
  bool bOpen = false;         // begun, not ended yet
  bool bEndExpected = false;  // the end keyword being read closes it
};

struct MdlState {
  MDL *pMdl = nullptr;     // the model being read, or none
  int eKeyword = NOT_KEY;  // the last model-group keyword line handled for a current model
  NameIndex index;
  PairedBlock externalModel;
  PairedBlock emiModel;
};
thread_local MdlState gMdl;

void ForgetBlocks() {
  gMdl.externalModel = PairedBlock();
  gMdl.emiModel = PairedBlock();
  CRV_Forget();
  RAMP_Forget();
  WVFRM_Forget();
  MDLSPEC_Forget();
  RCVTHR_Forget();
  CCOMPCNR_Forget();
  SRSELEM_Forget();
  PWRAWARE_Forget();
  SUBMDL_AddForget();
  DRVSCH_Forget();
  INITDLY_Forget();
  ALGMDL_Forget();
}

INITDLY_OWNER OwnerOf(const MDL &model) { return INITDLY_OWNER{false, model.szName.c_str()}; }

// An I-T initial delay applies to the model's composite currents.
bool HasCompositeCurrent(const MDL &model) {
  for (const WVFRM_LIST *pList : {&model.rising, &model.falling}) {
    for (const auto &pWaveform : *pList) {
      if (pWaveform != nullptr && pWaveform->pCompositeCurrent != nullptr) return true;
    }
  }
  return false;
}

// The keywords of a submodel's own, out of place in a model.
bool IsSubmodelKeyword(int iId) {
  return iId == SUBMODEL_SPEC || iId == GND_PULSE_TABLE || iId == POWER_PULSE_TABLE;
}

const RangeKeyword *FindRangeKeyword(int iId) {
  for (const RangeKeyword &entry : kRangeKeywords) {
    if (entry.eId == iId) return &entry;
  }
  return nullptr;
}

const TableKeyword *FindTableKeyword(int iId) {
  return iId >= PULLDOWN && iId <= POWER_CLAMP ? &kTableKeywords[iId - PULLDOWN] : nullptr;
}

// Makes the index describe the list from pHead on (pHead included among the earlier names):
// the state in which a new model is about to be prepended.
void IndexBeforePrepend(const MDL *pHead) {
  NameIndex &index = gMdl.index;
  if (pHead != nullptr && pHead == index.pHead) {
    index.earlier.Get(pHead->szName);
    return;
  }
  index.earlier.Clear();
  for (const MDL *p = pHead; p != nullptr; p = p->pNext.get()) {
    index.earlier.Get(p->szName);
  }
}

void CheckDuplicateName(const std::string &szName, const MDL *pMdl) {
  RPT_ASSERT(pMdl != nullptr);
  bool bFound = false;
  if (pMdl == gMdl.index.pHead) {
    bFound = gMdl.index.earlier.Find(szName) != nullptr;
  } else {
    for (const MDL *p = pMdl->pNext.get(); p != nullptr && !bFound; p = p->pNext.get()) {
      bFound = p->szName == szName;
    }
  }
  if (bFound) RPT_ErrorAtLine(MSG_MODEL_REPEATED, szName.c_str());
}

void SetName(const char *szText, MDL &model) {
  const char *pCursor = szText;
  if (!CMN_SkipPastBracket(pCursor)) {
    RPT_BugAtLine(MSG_MDL_EAT_MODEL_KEYWORD, "Model", __FILE_NAME__,
                  RPT_PLACE(MSG_MDL_EAT_MODEL_KEYWORD));
    return;
  }
  FIELDS fields;
  CMN_SplitFields(pCursor, 1, fields);
  if (fields.iTotal == 0) {
    RPT_ErrorAtLine(MSG_MODEL_NAME_MISSING);
    return;
  }
  if (fields.iTotal > 1) {
    RPT_ErrorAtLine(MSG_MODEL_KEYWORD_ITEMS,
                    fields.iTotal, "Model", 1);
  }
  std::string szName = fields.Item(0);
  const size_t uiLimit = VER_Rules().uiModelNameLimit;
  if (szName.size() > uiLimit) {
    // Stored cut, and judged neither as a reserved word nor as a duplicate.
    RPT_ErrorAtLine(MSG_MODEL_NAME_TOO_LONG, static_cast<int>(uiLimit));
    model.szName = szName.substr(0, uiLimit);
    return;
  }
  if (!CMN_NotReserved(szName.c_str())) {
    RPT_ErrorAtLine(MSG_MODEL_NAME_RESERVED, szName.c_str());
  }
  CheckDuplicateName(szName, &model);
  model.szName = szName;
}

// Model_type, Polarity and Enable: a word, then one setting from its table.
void SetSetting(const char *szText, const char *szModelName, const char *szWord, int &iField,
                const SettingEntry *pTable, size_t uiCount) {
  if (iField != 0) {
    RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, szWord, szModelName);
    return;
  }
  iField = 1;  // given, and so it stays unless the setting is valid
  FIELDS fields;
  CMN_SplitFieldsSep(szText, 2, '=', fields);
  if (fields.iTotal == 1) {
    RPT_ErrorAtLine(MSG_SUBPARAMETER_SETTING_MISSING, szWord);
    return;
  }
  if (fields.iTotal != 2) {
    if (std::strcmp(fields.Item(1), "=") == 0) {
      RPT_ErrorAtLine(MSG_INVALID_SUBPARAMETER_LINE, szWord);
    } else {
      RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal,
                      szWord, 2);
    }
    return;
  }
  const char *szSetting = fields.Item(1);
  // The settings of later versions exist only for a run that applies a later version's rules.
  const bool bNewer = VER_Newer();
  for (size_t i = 0; i < uiCount; ++i) {
    const SettingEntry &entry = pTable[i];
    if (!bNewer && entry.eSince != VER_2_1) continue;
    if (std::strcmp(entry.szWord, szSetting) == 0) {
      VER_AllowItem(entry.eSince, szSetting);
      iField = entry.iCode;
      return;
    }
    if (CMN_StrEqualNoCase(entry.szWord, szSetting)) {
      RPT_ErrorAtLine(MSG_INVALID_SETTING_TRY, szWord, szSetting, entry.szWord);
      return;
    }
  }
  RPT_ErrorAtLine(MSG_INVALID_SETTING, szWord, szSetting);
}

template <size_t N>
void SetSetting(const char *szText, const MDL &model, const char *szWord, int &iField,
                const SettingEntry (&table)[N]) {
  SetSetting(szText, model.szName.c_str(), szWord, iField, table, N - 1);
}

// Vinl … Vref: word, "=", value. True when a number was read.
bool SetValue(const char *szText, const char *szModelName, std::optional<double> &place,
              const char *szWord) {
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, szWord, szModelName);
    return false;
  }
  // Given from here on, however bad the line.
  double &dValue = place.emplace(0.0);
  FIELDS fields;
  CMN_SplitFieldsSep(szText, 3, '=', fields);
  if (fields.iTotal < 3) {
    RPT_ErrorAtLine(MSG_INVALID_SUBPARAMETER_LINE, szWord);
    return false;
  }
  if (fields.iTotal > 3) {
    RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal,
                    szWord, 3);
  }
  if (std::strcmp(fields.Item(1), "=") != 0) {
    RPT_ErrorAtLine(MSG_INVALID_SUBPARAMETER_LINE, szWord);
    return false;
  }
  if (CMN_GetValue(fields.Item(2), dValue) == 0) {
    RPT_ErrorAtLine(MSG_INVALID_VALUE, szWord, fields.Item(2));
    return false;
  }
  return true;
}

// C_comp and its parts: word, typical, minimum, maximum.
void SetCComp(const char *szText, MDL &model, std::optional<RNG> &place, const char *szWord) {
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, szWord, model.szName.c_str());
    return;
  }
  const char *pCursor = szText;
  CMN_SkipBlanks(pCursor);
  CMN_SkipToken(pCursor);
  RNG_ParseTypicalRequired(pCursor, szWord, place.emplace());
}

void SetRange(const char *szText, const char *szWord, const MDL &model, std::optional<RNG> &place) {
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, szWord, model.szName.c_str());
    return;
  }
  const char *pCursor = szText;
  if (!CMN_SkipPastBracket(pCursor)) {
    RPT_BugAtLine(MSG_MDL_EAT_SUBPARAMETER_KEYWORD, szWord, __FILE_NAME__,
                  RPT_PLACE(MSG_MDL_EAT_SUBPARAMETER_KEYWORD));
    return;
  }
  RNG_ParseTypicalRequired(pCursor, szWord, place.emplace());
}

// szWord is not empty. A sub-parameter of a later version exists only for a run that applies a
// later version's rules.
const SubEntry *LookupSubParameter(std::string_view szWord) {
  for (size_t i = 0; i + 1 < std::size(kSubParameters); ++i) {
    const SubEntry &entry = kSubParameters[i];
    if (entry.szWord[0] == szWord[0] && szWord == entry.szWord) {
      return entry.eSince == VER_2_1 || VER_Newer() ? &entry : nullptr;
    }
  }
  return nullptr;
}

void ParseSubParameter(const char *szText, MDL &model) {
  std::string_view szFirst = CMN_FirstField(szText, '=');
  const SubEntry *pEntry = szFirst.empty() ? nullptr : LookupSubParameter(szFirst);
  if (pEntry == nullptr) {
    RPT_ErrorAtLine(MSG_UNKNOWN_MODEL_LINE);
    return;
  }
  if (pEntry->eSince != VER_2_1) VER_AllowItem(pEntry->eSince, pEntry->szWord);
  const char *szName = model.szName.c_str();
  switch (pEntry->eSub) {
    case SUB_MODEL_TYPE:
      SetSetting(szText, model, pEntry->szWord, model.eModelType, kModelTypes);
      break;
    case SUB_POLARITY:
      SetSetting(szText, model, pEntry->szWord, model.ePolarity, kPolarities);
      break;
    case SUB_ENABLE: SetSetting(szText, model, pEntry->szWord, model.eEnable, kEnables); break;
    case SUB_VINL:
    case SUB_VINH:
    case SUB_VMEAS:
    case SUB_CREF:
    case SUB_RREF:
    case SUB_VREF: SetValue(szText, szName, model.*(pEntry->pValue), pEntry->szWord); break;
    case SUB_RREF_DIFF:
    case SUB_CREF_DIFF:
      SetValue(szText, szName, model.Later().*(pEntry->pLaterValue), pEntry->szWord);
      break;
    case SUB_C_COMP: SetCComp(szText, model, model.pCComp, pEntry->szWord); break;
    case SUB_C_COMP_PULLUP:
    case SUB_C_COMP_PULLDOWN:
    case SUB_C_COMP_POWER_CLAMP:
    case SUB_C_COMP_GND_CLAMP:
      SetCComp(szText, model, model.Later().*(pEntry->pLaterTriple), pEntry->szWord);
      break;
    case SUB_NONE:
      RPT_BugAtLine(MSG_MDL_UNKNOWN_SUBPARAMETER, __FILE_NAME__,
                    RPT_PLACE(MSG_MDL_UNKNOWN_SUBPARAMETER));
      break;
  }
}

bool NeedsInputThresholds(int eModelType) {
  switch (eModelType) {
    case MT_INPUT:
    case MT_IO:
    case MT_IO_OPEN_DRAIN:
    case MT_IO_OPEN_SINK:
    case MT_IO_OPEN_SOURCE:
    case MT_INPUT_ECL:
    case MT_IO_ECL: return true;
    default: return false;
  }
}

// C_comp or, from IBIS 4.0 on, one of its parts.
bool HasDieCapacitance(const MDL &model) {
  if (model.pCComp.has_value()) return true;
  const MDL_LATER &later = MDL_Later(model);
  return later.pCCompPullup.has_value() || later.pCCompPulldown.has_value() ||
         later.pCCompPowerClamp.has_value() || later.pCCompGndClamp.has_value();
}

// A series model ignores C_comp, and a true differential one is described by its [External
// Model], which makes C_comp optional.
bool NeedsDieCapacitance(int eModelType) {
  return !MDL_IsSeries(eModelType) && !MDL_IsDiff(eModelType);
}

// End of the [Model] block. In a check of a later version the die capacitance waits for the
// model's end, where an [External Model] is known to have replaced it or not.
void CheckModelKeyword(const MDL &model) {
  const char *szName = model.szName.c_str();
  if (model.eModelType == MT_NONE) RPT_Error(MSG_MODEL_REQUIRED_MISSING, szName, "Model_type");
  if (!VER_Newer() && !HasDieCapacitance(model) && NeedsDieCapacitance(model.eModelType)) {
    RPT_Error(MSG_MODEL_REQUIRED_MISSING, szName, "C_comp");
  }
  if (!NeedsInputThresholds(model.eModelType)) return;
  const char *szType = MDL_ModelTypeName(model.eModelType);
  if (szType == nullptr) {
    RPT_Bug(MSG_MDL_UNNAMED_MODEL_TYPE, __FILE_NAME__, RPT_PLACE(MSG_MDL_UNNAMED_MODEL_TYPE));
    return;
  }
  if (!model.pdVinl.has_value()) {
    RPT_Warning(MSG_VIN_THRESHOLD_MISSING, szName, szType, "Vinl");
  }
  if (!model.pdVinh.has_value()) {
    RPT_Warning(MSG_VIN_THRESHOLD_MISSING, szName, szType, "Vinh");
  }
}

// The types that drive and so need [Ramp]: all but the inputs, the terminators and the series
// elements.
bool NeedsRamp(int eModelType) {
  switch (eModelType) {
    case MT_INPUT:
    case MT_INPUT_ECL:
    case MT_TERMINATOR:
    case MT_SERIES:
    case MT_SERIES_SWITCH:
    case MT_INPUT_DIFF: return false;
    default: return true;
  }
}

// End of the whole model.
void Close(const MDL &model) {
  const char *szName = model.szName.c_str();
  const bool bExternal = MDL_Later(model).pExternalModel != nullptr;
  if (VER_Newer()) {
    // An [External Model] may replace C_comp; a true differential model needs one.
    if (!HasDieCapacitance(model) && NeedsDieCapacitance(model.eModelType) && !bExternal) {
      RPT_Error(MSG_MODEL_REQUIRED_MISSING, szName, "C_comp");
    }
    if (MDL_IsDiff(model.eModelType) && !bExternal) {
      RPT_Error(MSG_EXTERNAL_DIFF_NEEDS_EXTERNAL_MODEL, szName,
                MDL_ModelTypeName(model.eModelType));
    }
  }
  if (model.eModelType != MT_TERMINATOR) {
    const std::pair<const std::optional<RNG> &, const char *> terminatorOnly[] = {
        {model.pRgnd, "Rgnd"}, {model.pRpower, "Rpower"}, {model.pRac, "Rac"}, {model.pCac, "Cac"}};
    for (const auto &[value, szWord] : terminatorOnly) {
      if (value.has_value()) {
        RPT_Error(MSG_TERMINATOR_ONLY_SUBPARAMETER, szName, szWord);
      }
    }
  }
  if (model.pRac.has_value() && !model.pCac.has_value()) {
    RPT_Error(MSG_RAC_WITHOUT_CAC, szName);
  }
  if (model.pCac.has_value() && !model.pRac.has_value()) {
    RPT_Error(MSG_CAC_WITHOUT_RAC, szName);
  }
  if (!model.pVoltageRange.has_value() && bExternal) {
    // With an [External Model] the references of the ports it uses are enough.
    if (!model.pPullupRef && !model.pPulldownRef && !model.pPowerClampRef && !model.pGndClampRef &&
        !MDL_Later(model).pExternalRef) {
      RPT_Error(MSG_EXTERNAL_MODEL_REFERENCE_MISSING, szName);
    }
  } else if (!model.pVoltageRange.has_value()) {
    const std::pair<const std::optional<RNG> &, const char *> references[] = {
        {model.pPullupRef, "Pullup Reference"},
        {model.pPulldownRef, "Pulldown Reference"},
        {model.pPowerClampRef, "POWER Clamp Reference"},
        {model.pGndClampRef, "GND Clamp Reference"}};
    for (const auto &[value, szWord] : references) {
      if (!value.has_value()) {
        RPT_Error(MSG_REFERENCE_REQUIRED, szName, szWord);
      }
    }
  }
  if (NeedsRamp(model.eModelType) && model.pRamp == nullptr) {
    RPT_Error(MSG_RAMP_MISSING, szName);
  }
  SRSELEM_CheckModel(model);
  const MDL_LATER &later = MDL_Later(model);
  if (later.pInitialDelay != nullptr) {
    INITDLY_CheckTables(*later.pInitialDelay, OwnerOf(model),
                        !model.rising.empty() || !model.falling.empty(), HasCompositeCurrent(model));
  }
}

// [External Reference]: the smallest value belongs under min, the largest under max.
void CheckExternalReference(const RNG &rng) {
  const RNG_VALUE *apOrder[] = {&rng.min, &rng.typ, &rng.max};
  const RNG_VALUE *pLast = nullptr;
  for (const RNG_VALUE *pValue : apOrder) {
    if (pValue->iState != VAL_GIVEN) continue;
    if (pLast != nullptr && pLast->dValue > pValue->dValue) {
      RPT_WarningAtLine(MSG_EXTERNAL_REFERENCE_ORDER);
      return;
    }
    pLast = pValue;
  }
}

EXTMDL_OWNER ExternalModelOwner(const MDL &model) {
  EXTMDL_OWNER owner;
  owner.szKeyword = "[External Model]";
  owner.szOwner = "[External Model] of Model '" + model.szName + "'";
  owner.eModelType = model.eModelType;
  return owner;
}

// The end keyword of a paired block: it ends the block the keyword before it left open.
void EndPairedBlock(const char *szText, PairedBlock &block, const char *szWord, int iMessage) {
  const std::string szEnd = std::string("End ") + szWord;
  if (!block.bEndExpected) {
    const std::string szBegin =
        iMessage == MSG_EMI_END_WITHOUT_BEGIN ? std::string("Begin ") + szWord : szWord;
    if (iMessage == MSG_EMI_END_WITHOUT_BEGIN) {
      RPT_ErrorAtLine(MSG_EMI_END_WITHOUT_BEGIN, szEnd.c_str(), szBegin.c_str());
    } else {
      RPT_ErrorAtLine(MSG_EXTERNAL_END_WITHOUT_BEGIN, szEnd.c_str(), szBegin.c_str());
    }
  }
  block.bEndExpected = false;
  const char *pCursor = szText;
  CMN_SkipPastBracket(pCursor);
  CMN_CheckNothingAfter(pCursor, szEnd.c_str());
}

void ParseKeywordLine(int iId, const char *szText, MDL &model, int iPrevious) {
  const char *szName = model.szName.c_str();
  // The series keywords, and the place of any other under a state of a series switch.
  SRSELEM_Keyword(iId, szText, model);
  if (iId == MODEL) {
    SetName(szText, model);
  } else if (const TableKeyword *pTable = FindTableKeyword(iId)) {
    CRV_Init(szText, pTable->szWord, model.*(pTable->pField));
  } else if (iId == KEY_RAMP) {
    RAMP_Init(szText, model.pRamp);
  } else if (iId == RISING_WAVEFORM) {
    WVFRM_Init(szText, model.rising, "Rising Waveform", model.falling.size(), szName);
  } else if (iId == FALLING_WAVEFORM) {
    WVFRM_Init(szText, model.falling, "Falling Waveform", model.rising.size(), szName);
  } else if (const RangeKeyword *pRange = FindRangeKeyword(iId)) {
    SetRange(szText, pRange->szWord, model, model.*(pRange->pField));
  } else if (iId == EXTERNAL_REFERENCE) {
    std::optional<RNG> &place = model.Later().pExternalRef;
    const bool bFirst = !place.has_value();
    SetRange(szText, "External Reference", model, place);
    if (bFirst) CheckExternalReference(*place);
  } else if (iId == MODEL_SPEC) {
    MDLSPEC_Init(szText, model.Later().pModelSpec, szName);
  } else if (iId == RECEIVER_THRESHOLDS) {
    RCVTHR_Init(szText, model.Later().pReceiverThresholds, szName, model.eModelType,
                model.bOtherKeywordSeen);
  } else if (iId == C_COMP_CORNER) {
    CCOMPCNR_Init(szText, model.Later().pCCompCorner, szName);
  } else if (PWRAWARE_IsKeyword(iId)) {
    PWRAWARE_Keyword(iId, szText, model, iPrevious);
  } else if (iId == ADD_SUBMODEL) {
    SUBMDL_AddInit(szText, model);
  } else if (iId == DRIVER_SCHEDULE) {
    DRVSCH_Init(szText, model.Later().pDriverSchedule, szName, model.eModelType);
  } else if (iId == INITIAL_DELAY) {
    INITDLY_Init(szText, model.Later().pInitialDelay, OwnerOf(model));
  } else if (IsSubmodelKeyword(iId)) {
    const char *pClose = std::strchr(szText, ']');
    RPT_ASSERT(pClose != nullptr);  // the scanner saw it
    const std::string szKeyword(szText + 1, static_cast<size_t>(pClose - szText - 1));
    RPT_ErrorAtLine(MSG_SUBMODEL_ONLY_KEYWORD, szKeyword.c_str());
  } else if (iId == ALGORITHMIC_MODEL) {
    ALGMDL_Init(szText, model.Later().pAlgorithmicModel, szName, model.eModelType);
  } else if (iId == END_ALGORITHMIC_MODEL) {
    ALGMDL_End(szText);
  } else if (iId == EXTERNAL_MODEL) {
    std::unique_ptr<EXTMDL> &pSlot = model.Later().pExternalModel;
    if (pSlot != nullptr) RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, "External Model", szName);
    pSlot = std::make_unique<EXTMDL>();
    EXTMDL_Begin(*pSlot, szText, "External Model");
    gMdl.externalModel.bOpen = true;
  } else if (iId == BEGIN_EMI_MODEL) {
    EMI_ModelBegin(model.Later().pEmiModel, szText, szName);
    gMdl.emiModel.bOpen = true;
  } else if (iId == END_EXTERNAL_MODEL) {
    EndPairedBlock(szText, gMdl.externalModel, "External Model", MSG_EXTERNAL_END_WITHOUT_BEGIN);
  } else if (iId == END_EMI_MODEL) {
    EndPairedBlock(szText, gMdl.emiModel, "EMI Model", MSG_EMI_END_WITHOUT_BEGIN);
  }
}

// The tables come first: their rows are most of a file's lines.
void ParseDataLine(int iId, const char *szText, MDL &model) {
  if (const TableKeyword *pTable = FindTableKeyword(iId)) {
    CRV *pCrv = (model.*(pTable->pField)).get();
    if (pCrv != nullptr) CRV_Parse(szText, pCrv, pTable->szWord);
  } else if (iId == RISING_WAVEFORM) {
    WVFRM_Parse(szText, "Rising Waveform");
  } else if (iId == FALLING_WAVEFORM) {
    WVFRM_Parse(szText, "Falling Waveform");
  } else if (iId == MODEL) {
    ParseSubParameter(szText, model);
  } else if (iId == KEY_RAMP) {
    if (model.pRamp != nullptr) RAMP_Parse(szText, model.pRamp.get(), model.szName.c_str());
  } else if (FindRangeKeyword(iId) != nullptr || iId == EXTERNAL_REFERENCE) {
    RPT_ErrorAtLine(MSG_EXPECTING_KEYWORD);
  } else if (iId == MODEL_SPEC) {
    if (MDLSPEC *pSpec = MDL_Later(model).pModelSpec.get()) {
      MDLSPEC_Parse(szText, pSpec, model.szName.c_str());
    }
  } else if (iId == RECEIVER_THRESHOLDS) {
    if (RCVTHR *pRcvthr = MDL_Later(model).pReceiverThresholds.get()) {
      RCVTHR_Parse(szText, pRcvthr, model.szName.c_str());
    }
  } else if (iId == C_COMP_CORNER) {
    if (CCOMPCNR *pCorner = MDL_Later(model).pCCompCorner.get()) {
      CCOMPCNR_Parse(szText, pCorner, model.szName.c_str());
    }
  } else if (SRSELEM_IsKeyword(iId)) {
    SRSELEM_Parse(iId, szText, model);
  } else if (PWRAWARE_IsKeyword(iId)) {
    PWRAWARE_Parse(iId, szText, model);
  } else if (iId == ADD_SUBMODEL) {
    SUBMDL_AddParse(szText, model);
  } else if (iId == DRIVER_SCHEDULE) {
    if (DRVSCH *pSchedule = MDL_Later(model).pDriverSchedule.get()) {
      DRVSCH_Parse(szText, pSchedule);
    }
  } else if (iId == INITIAL_DELAY) {
    if (INITDLY *pDelay = MDL_Later(model).pInitialDelay.get()) {
      INITDLY_Parse(szText, pDelay, OwnerOf(model));
    }
  } else if (IsSubmodelKeyword(iId)) {
    // Reported with its keyword; its lines belong to no model.
  } else if (iId == ALGORITHMIC_MODEL) {
    if (ALGMDL *pAlg = MDL_Later(model).pAlgorithmicModel.get()) {
      ALGMDL_Parse(szText, pAlg, model.szName.c_str(), model.eModelType);
    }
  } else if (iId == END_ALGORITHMIC_MODEL) {
    RPT_ErrorAtLine(MSG_END_ALGORITHMIC_MODEL_DATA_LINE);
  } else if (iId == EXTERNAL_MODEL) {
    if (EXTMDL *pBlock = MDL_Later(model).pExternalModel.get()) {
      EXTMDL_Parse(*pBlock, szText, ExternalModelOwner(model));
    }
  } else if (iId == BEGIN_EMI_MODEL) {
    if (EMI_MODEL *pEmi = MDL_Later(model).pEmiModel.get()) EMI_ModelData(*pEmi, szText);
  } else if (iId == END_EXTERNAL_MODEL) {
    RPT_ErrorAtLine(MSG_EXTERNAL_END_DATA, "End External Model");
  } else if (iId == END_EMI_MODEL) {
    RPT_ErrorAtLine(MSG_EMI_END_DATA, "End EMI Model");
  } else {
    RPT_BugAtLine(MSG_MDL_UNKNOWN_KEYWORD_DATA, __FILE_NAME__,
                  RPT_PLACE(MSG_MDL_UNKNOWN_KEYWORD_DATA));
  }
}

// The end of the block of a paired keyword, at the next keyword iNewId: reported when that is not
// the block's end keyword.
bool ClosePaired(PairedBlock &block, int iNewId, int iEnd) {
  block.bEndExpected = false;
  if (!block.bOpen) return false;
  block.bOpen = false;
  block.bEndExpected = iNewId == iEnd;
  return true;
}


// iNewId: the keyword whose line ends the block.
void CloseBlock(int iKeyword, int iNewId, MDL &model) {
  const char *szName = model.szName.c_str();
  if (iKeyword == EXTERNAL_MODEL || iKeyword == BEGIN_EMI_MODEL) {
    const bool bExternal = iKeyword == EXTERNAL_MODEL;
    PairedBlock &block = bExternal ? gMdl.externalModel : gMdl.emiModel;
    if (!ClosePaired(block, iNewId, bExternal ? END_EXTERNAL_MODEL : END_EMI_MODEL)) return;
    if (bExternal) {
      const EXTMDL_OWNER owner = ExternalModelOwner(model);
      if (!block.bEndExpected) {
        RPT_ErrorAtLine(MSG_EXTERNAL_BLOCK_NOT_ENDED, owner.szOwner.c_str(), "End External Model");
      }
      if (const EXTMDL *pBlock = MDL_Later(model).pExternalModel.get()) EXTMDL_End(*pBlock, owner);
    } else if (!block.bEndExpected) {
      RPT_ErrorAtLine(MSG_EMI_BLOCK_NOT_ENDED, "Begin EMI Model", "End EMI Model");
    }
    return;
  }
  gMdl.externalModel.bEndExpected = false;
  gMdl.emiModel.bEndExpected = false;
  if (iKeyword == MODEL) {
    CheckModelKeyword(model);
  } else if (const TableKeyword *pTable = FindTableKeyword(iKeyword)) {
    CRV_KeywordEnd(szName, model.eModelType, iKeyword, (model.*(pTable->pField)).get(),
                   pTable->szWord);
  } else if (iKeyword == KEY_RAMP) {
    RAMP_KeywordEnd(model.pRamp.get());
  } else if (iKeyword == RISING_WAVEFORM) {
    WVFRM_KeywordEnd("Rising");
  } else if (iKeyword == FALLING_WAVEFORM) {
    WVFRM_KeywordEnd("Falling");
  } else if (iKeyword == MODEL_SPEC) {
    MDLSPEC_KeywordEnd(MDL_Later(model).pModelSpec.get(), szName);
  } else if (iKeyword == RECEIVER_THRESHOLDS) {
    RCVTHR_KeywordEnd(MDL_Later(model).pReceiverThresholds.get(), szName);
  } else if (iKeyword == C_COMP_CORNER) {
    CCOMPCNR_KeywordEnd(MDL_Later(model).pCCompCorner.get(), szName);
  } else if (SRSELEM_IsKeyword(iKeyword)) {
    SRSELEM_KeywordEnd(iKeyword, model);
  } else if (PWRAWARE_IsKeyword(iKeyword)) {
    PWRAWARE_KeywordEnd(iKeyword, model);
  } else if (iKeyword == ADD_SUBMODEL) {
    SUBMDL_AddKeywordEnd(model);
  } else if (iKeyword == DRIVER_SCHEDULE) {
    DRVSCH_KeywordEnd(MDL_Later(model).pDriverSchedule.get(), szName);
  } else if (iKeyword == INITIAL_DELAY) {
    INITDLY_KeywordEnd(MDL_Later(model).pInitialDelay.get(), OwnerOf(model));
  } else if (iKeyword == ALGORITHMIC_MODEL) {
    ALGMDL_KeywordEnd(MDL_Later(model).pAlgorithmicModel.get(), szName, model.eModelType, iNewId);
  }
}

}  // namespace

void MDL_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) {
    RPT_Bug(MSG_MDL_NO_CONTAINER);
    gMdl.pMdl = nullptr;
    ForgetBlocks();
    return;
  }
  // A model left current by an unrecognised keyword line is replaced without being closed; its
  // open block can never be closed now.
  ForgetBlocks();
  IndexBeforePrepend(pIbis->pModels.get());
  gMdl.pMdl = IBIS_AddModel(pIbis, std::make_unique<MDL>());
  gMdl.pMdl->ulLine = PARSE_GetLineNumber();
  gMdl.index.pHead = gMdl.pMdl;
}

void MDL_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr);
  MDL *pMdl = gMdl.pMdl;
  if (pMdl == nullptr) {
    if (iKind == LINE_KEYWORD) {
      RPT_ErrorAtLine(MSG_ORPHAN_MODEL_KEYWORD);
    } else {
      RPT_ErrorAtLine(MSG_ORPHAN_DATA_LINE_KEYWORD);
    }
    return;
  }
  if (iKind == LINE_KEYWORD) {
    const int iPrevious = gMdl.eKeyword;
    gMdl.eKeyword = iId;
    if (iId != MODEL && iId != MODEL_SPEC && iId != RECEIVER_THRESHOLDS) {
      pMdl->bOtherKeywordSeen = true;
    }
    ParseKeywordLine(iId, szText, *pMdl, iPrevious);
  } else if (iKind == LINE_DATA) {
    ParseDataLine(iId, szText, *pMdl);
  }
}

void MDL_KeywordEnd(int iNewId) {
  MDL *pMdl = gMdl.pMdl;
  if (pMdl == nullptr) return;
  // In a package file the model lines are not read, so the last keyword seen here stays that of
  // the .ibs file: a model left open there has that block closed again at every model keyword.
  CloseBlock(gMdl.eKeyword, iNewId, *pMdl);
  if (PARSE_ContinuesGroup(iNewId, GROUP_MODEL)) return;
  Close(*pMdl);
  gMdl.pMdl = nullptr;
  ForgetBlocks();
}

void MDL_SetNext(MDL *pMdl, std::unique_ptr<MDL> pNext) {
  RPT_ASSERT(pMdl != nullptr);
  pMdl->pNext = std::move(pNext);
}

void MDL_FreeList(std::unique_ptr<MDL> &pHead) {
  while (pHead != nullptr) {
    // Nothing may keep pointing at a released model or at what it holds.
    if (pHead.get() == gMdl.pMdl) {
      gMdl.pMdl = nullptr;
      ForgetBlocks();
    }
    if (pHead.get() == gMdl.index.pHead) gMdl.index = NameIndex();
    pHead = std::move(pHead->pNext);
  }
}

int MDL_Find(const char *szName, const MDL *pFirst) {
  RPT_ASSERT(szName != nullptr && pFirst != nullptr);
  if (pFirst == gMdl.index.pHead) {
    return pFirst->szName == szName || gMdl.index.earlier.Find(szName) != nullptr;
  }
  for (const MDL *p = pFirst; p != nullptr; p = p->pNext.get()) {
    if (p->szName == szName) return 1;
  }
  return 0;
}

void MDL_ReadSetting(const char *szText, const char *szModelName, const char *szWord,
                     const MDL_SETTING *pTable, size_t uiCount, int &iField) {
  RPT_ASSERT(szText != nullptr && szModelName != nullptr && szWord != nullptr && pTable != nullptr);
  SetSetting(szText, szModelName, szWord, iField, pTable, uiCount);
}

bool MDL_ReadValue(const char *szText, const char *szModelName, const char *szWord,
                   std::optional<double> &place) {
  RPT_ASSERT(szText != nullptr && szModelName != nullptr && szWord != nullptr);
  return SetValue(szText, szModelName, place, szWord);
}

void MDL_CheckExternalSeries(const MDL *pModels, const CMPNT *pComponents) {
  CMN_NAMEMAP<bool> mapped;
  for (const CMPNT *p = pComponents; p != nullptr; p = p->pNext.get()) {
    for (const SRSPIN &mapping : p->seriesPinMappings) mapped.Get(mapping.szModelName);
  }
  bool bSwitch = false;  // a series switch with an [External Model] exists
  for (const MDL *p = pModels; p != nullptr; p = p->pNext.get()) {
    if (!MDL_IsSeries(p->eModelType) || MDL_Later(*p).pExternalModel == nullptr) continue;
    bSwitch = bSwitch || p->eModelType == MT_SERIES_SWITCH;
    if (mapped.Find(p->szName) == nullptr) {
      RPT_Error(MSG_EXTERNAL_SERIES_PIN_MAPPING_MISSING, p->szName.c_str(),
                MDL_ModelTypeName(p->eModelType));
    }
  }
  if (!bSwitch) return;
  const CMPNT_MODELS models = CMPNT_IndexModels(pModels);
  for (const CMPNT *p = pComponents; p != nullptr; p = p->pNext.get()) {
    if (p->bSeriesSwitchGroups) continue;
    CMN_NAMEMAP<bool> reported;
    for (const SRSPIN &mapping : p->seriesPinMappings) {
      const MDL *pModel = CMPNT_FindModel(models, mapping.szModelName).pModel;
      if (pModel == nullptr || pModel->eModelType != MT_SERIES_SWITCH ||
          MDL_Later(*pModel).pExternalModel == nullptr) {
        continue;
      }
      bool bNew = false;
      reported.Get(pModel->szName, &bNew);
      if (bNew) {
        RPT_Error(MSG_EXTERNAL_SERIES_SWITCH_GROUPS_MISSING, p->szName.c_str(),
                  pModel->szName.c_str());
      }
    }
  }
}

void MDL_CheckReferenced(const MDL *pModels, const CMPNT *pComponents) {
  CMN_NAMEMAP<bool> named;
  for (const CMPNT *p = pComponents; p != nullptr; p = p->pNext.get()) {
    for (const PIN &pin : p->pins) named.Get(std::string_view(pin.szModelName));
    for (const SRSPIN &mapping : p->seriesPinMappings) named.Get(mapping.szModelName);
  }
  IBIS *pIbis = nullptr;
  if (IBIS_Get(pIbis)) {
    MDLSEL *pSelectors = nullptr;
    if (IBIS_GetModelSelectors(pIbis, pSelectors)) {
      for (const MDLSEL *p = pSelectors; p != nullptr; p = p->pNext.get()) {
        for (const MDLSEL_ENTRY &entry : p->entries) named.Get(entry.szModel);
      }
    }
    TSTDATA *pTestData = nullptr;
    if (IBIS_GetTestData(pIbis, pTestData)) {
      for (const TSTDATA *p = pTestData; p != nullptr; p = p->pNext.get()) {
        for (const std::optional<std::string> *pName : {&p->pszDriverModel, &p->pszDriverModelInv}) {
          if (*pName) named.Get(**pName);
        }
      }
    }
    TSTLOAD *pTestLoads = nullptr;
    if (IBIS_GetTestLoads(pIbis, pTestLoads)) {
      for (const TSTLOAD *p = pTestLoads; p != nullptr; p = p->pNext.get()) {
        for (const std::optional<std::string> *pName :
             {&p->pszReceiverModel, &p->pszReceiverModelInv}) {
          if (*pName) named.Get(**pName);
        }
      }
    }
  }
  for (const MDL *p = pModels; p != nullptr; p = p->pNext.get()) {
    if (const DRVSCH *pSchedule = MDL_Later(*p).pDriverSchedule.get()) {
      for (const DRVSCH_ROW &row : pSchedule->rows) named.Get(row.szModel);
    }
  }
  for (const MDL *p = pModels; p != nullptr; p = p->pNext.get()) {
    // A model left without a name is reported as such where it stands.
    if (!p->szName.empty() && named.Find(p->szName) == nullptr) {
      RPT_Error(MSG_MODEL_NOT_REFERENCED, p->szName.c_str());
    }
  }
}

const MDL_LATER &MDL_Later(const MDL &mdl) {
  static const MDL_LATER kNone;
  return mdl.pLater != nullptr ? *mdl.pLater : kNone;
}

bool MDL_IsSubParameter(std::string_view szWord) {
  for (size_t i = 0; i + 1 < std::size(kSubParameters); ++i) {
    if (szWord == kSubParameters[i].szWord) return true;
  }
  return false;
}

const char *MDL_ModelTypeName(int eModelType) { return MDL_SettingName(eModelType, kModelTypes); }

void MDL_ResetRun() {
  gMdl = MdlState();
  ForgetBlocks();
}
