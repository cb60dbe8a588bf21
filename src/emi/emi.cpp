// emi.cpp — reading the EMI blocks of components and models: the sub-parameters and the two
// tables of [Begin EMI Component], the sub-parameters of [Begin EMI Model], each line by the
// rules of its own, and after the scan the tables' names against the component's pins.
#include "emi/emi.h"

#include <string_view>

#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr const char *kBeginComponent = "Begin EMI Component";
constexpr const char *kBeginModel = "Begin EMI Model";
constexpr size_t kPinLimit = 5;
constexpr size_t kDomainLimit = 20;
constexpr size_t kNumberLimit = 5;  // clock_div and percentage

constexpr const char *kDomains[] = {"Digital", "Analog", "Digital_analog"};
constexpr const char *kModelEmiTypes[] = {"Ferrite", "Not_a_ferrite"};
constexpr const char *kModelDomains[] = {"Digital", "Analog"};

struct EmiState {
  EMI_COMPONENT *pOpen = nullptr;  // the component's block being read, or none
  // A component's second block: read by the rules, not kept.
  std::unique_ptr<EMI_COMPONENT> pRepeated;
};
thread_local EmiState gEmi;

// A word and one of the listed settings; kept as given, reported when not listed.
template <size_t N>
void ReadSetting(const FIELDS &fields, const char *szWord, const char *const (&settings)[N],
                 const char *szList, const char *szBlock, std::optional<std::string> &place) {
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_EMI_ITEM_REPEATED, szWord, szBlock);
    return;
  }
  if (fields.iTotal != 2) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, szWord, 2);
  if (fields.iTotal < 2) return;
  place = std::string(fields.View(1));
  for (const char *szSetting : settings) {
    if (*place == szSetting) return;
  }
  RPT_ErrorAtLine(MSG_EMI_SETTING_INVALID, szWord, place->c_str(), szList);
}

// A word, "=" and a capacitance.
void ReadCapacitance(const FIELDS &fields, const char *szWord, std::optional<double> &place) {
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_EMI_ITEM_REPEATED, szWord, kBeginComponent);
    return;
  }
  if (fields.iTotal != 3 || fields.View(1) != "=") {
    RPT_ErrorAtLine(MSG_EMI_VALUE_LINE, szWord, szWord);
    if (fields.iTotal < 3 || fields.View(1) != "=") return;
  }
  double dValue = 0.0;
  if (CMN_GetValue(fields.Item(2), dValue) == 0) {
    RPT_ErrorAtLine(MSG_EMI_VALUE_INVALID, szWord, fields.Item(2));
    return;
  }
  place = dValue;
}

void ReadComponentLine(EMI_COMPONENT &emi, const char *szText) {
  FIELDS fields;
  CMN_SplitFieldsSep(szText, 4, '=', fields);
  const std::string_view szWord = fields.View(0);
  if (szWord == "Domain") {
    ReadSetting(fields, "Domain", kDomains, "Digital, Analog, Digital_analog", kBeginComponent,
                emi.pszDomain);
  } else if (szWord == "Cpd") {
    ReadCapacitance(fields, "Cpd", emi.pdCpd);
  } else if (szWord == "C_Heatsink_gnd" || szWord == "C_Heatsink_float") {
    const bool bGnd = szWord == "C_Heatsink_gnd";
    std::optional<double> &place = bGnd ? emi.pdCHeatsinkGnd : emi.pdCHeatsinkFloat;
    const bool bOtherGiven = (bGnd ? emi.pdCHeatsinkFloat : emi.pdCHeatsinkGnd).has_value();
    const bool bFirst = !place.has_value();
    ReadCapacitance(fields, bGnd ? "C_Heatsink_gnd" : "C_Heatsink_float", place);
    if (bFirst && bOtherGiven) RPT_ErrorAtLine(MSG_EMI_HEATSINK_BOTH);
  } else {
    RPT_ErrorAtLine(MSG_EMI_UNKNOWN_LINE, kBeginComponent, std::string(szWord).c_str());
  }
}

bool IsNa(std::string_view szText) {
  return szText.size() == 2 && CMN_StrEqualNoCase(std::string(szText).c_str(), "NA");
}

void ReadPinEmi(EMI_COMPONENT &emi, const char *szText) {
  FIELDS fields;
  CMN_SplitFields(szText, 3, fields);
  if (fields.iTotal != 3) RPT_ErrorAtLine(MSG_PIN_EMI_COLUMNS, fields.iTotal);
  EMI_PIN &pin = emi.pins.emplace_back();
  pin.ulLine = PARSE_GetLineNumber();
  CMN_CopyString(pin.szPin, fields.Item(0), kPinLimit, "pin_name");
  if (fields.iStored >= 2 && !IsNa(fields.View(1))) {
    std::string szDomain;
    CMN_CopyString(szDomain, fields.Item(1), kDomainLimit, "domain_name");
    pin.pszDomain = std::move(szDomain);
  }
  if (fields.iStored >= 3 && !IsNa(fields.View(2))) {
    CMN_CheckedLength(fields.View(2), kNumberLimit, "clock_div");
    double dValue = 0.0;
    if (CMN_GetValue(fields.Item(2), dValue) == 0) {
      RPT_ErrorAtLine(MSG_PIN_EMI_CLOCK_DIV, fields.Item(2), pin.szPin.c_str());
    } else {
      pin.pdClockDiv = dValue;
    }
  }
}

void ReadPinDomainEmi(EMI_COMPONENT &emi, const char *szText) {
  FIELDS fields;
  CMN_SplitFields(szText, 2, fields);
  if (fields.iTotal != 2) RPT_ErrorAtLine(MSG_PIN_DOMAIN_EMI_COLUMNS, fields.iTotal);
  EMI_DOMAIN &domain = emi.domains.emplace_back();
  domain.ulLine = PARSE_GetLineNumber();
  CMN_CopyString(domain.szDomain, fields.Item(0), kDomainLimit, "domain_name");
  if (fields.iStored < 2) return;
  const std::string_view szPercentage = fields.View(1);
  CMN_CheckedLength(szPercentage, kNumberLimit, "percentage");
  unsigned uiValue = 0;
  bool bDigits = !szPercentage.empty() && szPercentage.size() <= 3;
  for (char c : szPercentage) {
    bDigits = bDigits && c >= '0' && c <= '9';
    if (bDigits) uiValue = uiValue * 10 + static_cast<unsigned>(c - '0');
  }
  if (!bDigits || uiValue == 0 || uiValue > 100) {
    RPT_ErrorAtLine(MSG_PIN_DOMAIN_EMI_PERCENTAGE, fields.Item(1), domain.szDomain.c_str());
    return;
  }
  domain.puiPercentage = uiValue;
}

}  // namespace

void EMI_ComponentKeyword(std::unique_ptr<EMI_COMPONENT> &pEmi, const char *szComponent, int iId,
                          const char *szText) {
  RPT_ASSERT(szComponent != nullptr && szText != nullptr);
  switch (iId) {
    case BEGIN_EMI_COMPONENT:
      CMN_CheckNothingAfter(szText, kBeginComponent);
      if (pEmi != nullptr) {
        RPT_ErrorAtLine(MSG_EMI_COMPONENT_REPEATED, szComponent);
        gEmi.pRepeated = std::make_unique<EMI_COMPONENT>();
        gEmi.pOpen = gEmi.pRepeated.get();
      } else {
        pEmi = std::make_unique<EMI_COMPONENT>();
        gEmi.pOpen = pEmi.get();
      }
      gEmi.pOpen->ulLine = PARSE_GetLineNumber();
      break;
    case PIN_EMI:
    case PIN_DOMAIN_EMI:
      if (gEmi.pOpen == nullptr) {
        RPT_ErrorAtLine(MSG_EMI_TABLE_OUTSIDE, iId == PIN_EMI ? "Pin EMI" : "Pin Domain EMI");
      }
      break;
    case END_EMI_COMPONENT: CMN_CheckNothingAfter(szText, "End EMI Component"); break;
    default: break;
  }
}

void EMI_ComponentData(int iId, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (iId == END_EMI_COMPONENT) {
    RPT_ErrorAtLine(MSG_EMI_END_DATA, "End EMI Component");
    return;
  }
  // The rows of a table outside the block were reported at its keyword.
  if (gEmi.pOpen == nullptr) return;
  switch (iId) {
    case BEGIN_EMI_COMPONENT: ReadComponentLine(*gEmi.pOpen, szText); break;
    case PIN_EMI: ReadPinEmi(*gEmi.pOpen, szText); break;
    case PIN_DOMAIN_EMI: ReadPinDomainEmi(*gEmi.pOpen, szText); break;
    default: break;
  }
}

void EMI_ComponentInterrupt(int iNewId) {
  if (gEmi.pOpen == nullptr) {
    if (iNewId == END_EMI_COMPONENT) {
      RPT_ErrorAtLine(MSG_EMI_END_WITHOUT_BEGIN, "End EMI Component", kBeginComponent);
    }
    return;
  }
  if (iNewId == PIN_EMI || iNewId == PIN_DOMAIN_EMI) return;
  if (iNewId != END_EMI_COMPONENT) {
    RPT_ErrorAtLine(MSG_EMI_BLOCK_NOT_ENDED, kBeginComponent, "End EMI Component");
  }
  gEmi.pOpen = nullptr;
  gEmi.pRepeated.reset();
}

void EMI_CheckComponent(const EMI_COMPONENT &emi, const PIN_LIST &pins, const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  if (!pins.empty()) {
    const PIN_INDEX index = PIN_BuildIndex(pins);
    for (const EMI_PIN &pin : emi.pins) {
      if (!pin.szPin.empty() && !PIN_Exists(index, pin.szPin.c_str())) {
        RPT_Error(MSG_PIN_EMI_PIN_UNDECLARED, szComponent, pin.szPin.c_str());
      }
    }
  }
  CMN_NAMEMAP<bool> domains;
  for (const EMI_PIN &pin : emi.pins) {
    if (pin.pszDomain) domains.Get(*pin.pszDomain);
  }
  for (const EMI_DOMAIN &domain : emi.domains) {
    if (!domain.szDomain.empty() && domains.Find(domain.szDomain) == nullptr) {
      RPT_Error(MSG_PIN_DOMAIN_UNDEFINED, szComponent, domain.szDomain.c_str());
    }
  }
}

void EMI_ModelBegin(std::unique_ptr<EMI_MODEL> &pSlot, const char *szText,
                    const char *szModelName) {
  RPT_ASSERT(szText != nullptr && szModelName != nullptr);
  if (pSlot != nullptr) RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, kBeginModel, szModelName);
  pSlot = std::make_unique<EMI_MODEL>();
  pSlot->ulLine = PARSE_GetLineNumber();
  const char *pCursor = szText;
  CMN_SkipPastBracket(pCursor);
  CMN_CheckNothingAfter(pCursor, kBeginModel);
}

void EMI_ModelData(EMI_MODEL &emi, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  FIELDS fields;
  CMN_SplitFields(szText, 2, fields);
  const std::string_view szWord = fields.View(0);
  if (szWord == "Model_emi_type") {
    ReadSetting(fields, "Model_emi_type", kModelEmiTypes, "Ferrite, Not_a_ferrite", kBeginModel,
                emi.pszModelEmiType);
  } else if (szWord == "Model_Domain" || szWord == "Domain") {
    // The keyword's list of sub-parameters and its example call Model_Domain Domain.
    const std::string szShown(szWord);
    ReadSetting(fields, szShown.c_str(), kModelDomains, "Digital, Analog", kBeginModel,
                emi.pszModelDomain);
  } else {
    RPT_ErrorAtLine(MSG_EMI_UNKNOWN_LINE, kBeginModel, std::string(szWord).c_str());
  }
}

void EMI_ResetRun() { gEmi = EmiState(); }
