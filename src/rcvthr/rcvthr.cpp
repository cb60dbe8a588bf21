// rcvthr.cpp — reading [Receiver Thresholds]: its place in the model and the model types it is
// valid for, one line per sub-parameter ("Vth = 1.5V", "Reference_supply Pullup_ref"), and the
// checks that need the whole file: which sub-parameters a single-ended or a differential
// receiver requires, and the external reference Ext_ref tracks.
#include "rcvthr/rcvthr.h"

#include <string_view>

#include "cmn/cmn.h"
#include "cmpnt/cmpnt.h"
#include "mdl/mdl.h"
#include "mdlsel/mdlsel.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr const char *kKeywordWord = "Receiver Thresholds";
constexpr const char *kSupplyWord = "Reference_supply";

// ORDER REFERENCE_SUPPLY: searched in this order; the end entry is never matched.
constexpr MDL_SETTING kSupplies[] = {
    {"Power_clamp_ref", RS_POWER_CLAMP_REF, VER_4_0},
    {"Gnd_clamp_ref", RS_GND_CLAMP_REF, VER_4_0},
    {"Pullup_ref", RS_PULLUP_REF, VER_4_0},
    {"Pulldown_ref", RS_PULLDOWN_REF, VER_4_0},
    {"Ext_ref", RS_EXT_REF, VER_4_1},
    {"No Supply", RS_INVALID},
};
static_assert(std::size(kSupplies) == RS_EXT_REF, "one entry per valid code, end last");
static_assert(kSupplies[RS_EXT_REF - RS_POWER_CLAMP_REF].iCode == RS_EXT_REF, "codes in order");

constexpr RCVTHR_Sub kSingleEndedRequired[] = {RT_VTH,     RT_VINH_AC, RT_VINH_DC,
                                               RT_VINL_AC, RT_VINL_DC, RT_TSLEW_AC};
constexpr RCVTHR_Sub kDifferentialRequired[] = {RT_VCROSS_LOW, RT_VCROSS_HIGH, RT_VDIFF_AC,
                                                RT_VDIFF_DC, RT_TDIFFSLEW_AC};

struct RcvthrState {
  const RCVTHR *pOpen = nullptr;  // the block last started, or none
};
thread_local RcvthrState gRcvthr;

// The names of the models a pin of a [Diff Pin] pair uses, over all components; a pin that
// names a model selector uses every model it lists.
CMN_NAMEMAP<bool> DifferentialModels(const CMPNT *pComponents) {
  CMN_NAMEMAP<bool> models;
  for (const CMPNT *pCmpnt = pComponents; pCmpnt != nullptr; pCmpnt = pCmpnt->pNext.get()) {
    if (pCmpnt->diffPins.empty()) continue;
    CMN_NAMEMAP<bool> pairPins;
    for (const DIFPIN &pair : pCmpnt->diffPins) {
      pairPins.Get(pair.szPin);
      if (!pair.szInvPin.empty()) pairPins.Get(pair.szInvPin);
    }
    for (const PIN &pin : pCmpnt->pins) {
      if (pairPins.Find(pin.szPin) == nullptr) continue;
      const std::string_view szModel(pin.szModelName);
      models.Get(szModel);
      if (const MDLSEL *pSelector = MDLSEL_Find(szModel)) {
        for (const MDLSEL_ENTRY &entry : pSelector->entries) models.Get(entry.szModel);
      }
    }
  }
  return models;
}

}  // namespace

const char *RCVTHR_SupplyName(int eSupply) { return MDL_SettingName(eSupply, kSupplies); }

void RCVTHR_Init(const char *szText, std::unique_ptr<RCVTHR> &pSlot, const char *szModelName,
                 int eModelType, bool bAfterOtherKeywords) {
  RPT_ASSERT(szText != nullptr && szModelName != nullptr);
  if (pSlot != nullptr) RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, kKeywordWord, szModelName);
  pSlot = std::make_unique<RCVTHR>();
  pSlot->ulLine = PARSE_GetLineNumber();
  CMN_CheckKeywordAlone(szText, kKeywordWord);
  if (bAfterOtherKeywords) RPT_ErrorAtLine(MSG_RECEIVER_THRESHOLDS_POSITION);
  // A type not given, or not valid, was reported with the [Model] block.
  const char *szType = MDL_ModelTypeName(eModelType);
  if (szType != nullptr && !MDL_HasInput(eModelType)) {
    RPT_ErrorAtLine(MSG_RECEIVER_THRESHOLDS_MODEL_TYPE, szType);
  }
  gRcvthr.pOpen = pSlot.get();
}

void RCVTHR_Parse(const char *szText, RCVTHR *pRcvthr, const char *szModelName) {
  RPT_ASSERT(szText != nullptr && pRcvthr != nullptr && szModelName != nullptr);
  const std::string_view szFirst = CMN_FirstField(szText, '=');
  if (!szFirst.empty() && szFirst == kSupplyWord) {
    MDL_ReadSetting(szText, szModelName, kSupplyWord, kSupplies, std::size(kSupplies) - 1,
                    pRcvthr->eReferenceSupply);
    return;
  }
  const int iSub = CMN_WordIndex(szFirst, kReceiverThresholdSubs);
  if (iSub < 0) {
    RPT_ErrorAtLine(MSG_UNKNOWN_MODEL_BLOCK_LINE, kKeywordWord);
    return;
  }
  MDL_ReadValue(szText, szModelName, kReceiverThresholdSubs[iSub], pRcvthr->adValues[iSub]);
}

void RCVTHR_KeywordEnd(const RCVTHR *pRcvthr, const char *szModelName) {
  RPT_ASSERT(szModelName != nullptr);
  if (pRcvthr == nullptr || pRcvthr != gRcvthr.pOpen) return;
  if ((*pRcvthr)[RT_THRESHOLD_SENSITIVITY].has_value() && pRcvthr->eReferenceSupply == RS_NONE) {
    RPT_Error(MSG_THRESHOLD_SENSITIVITY_WITHOUT_SUPPLY, szModelName);
  }
}

void RCVTHR_CheckAll(const MDL *pModels, const CMPNT *pComponents) {
  bool bAny = false;
  for (const MDL *pMdl = pModels; pMdl != nullptr && !bAny; pMdl = pMdl->pNext.get()) {
    bAny = MDL_Later(*pMdl).pReceiverThresholds != nullptr;
  }
  if (!bAny) return;
  const CMN_NAMEMAP<bool> differential = DifferentialModels(pComponents);
  for (const MDL *pMdl = pModels; pMdl != nullptr; pMdl = pMdl->pNext.get()) {
    const MDL_LATER &later = MDL_Later(*pMdl);
    const RCVTHR *pRcvthr = later.pReceiverThresholds.get();
    // A model of a type without an input was reported at the keyword: what its block lacks does
    // not matter then.
    if (pRcvthr == nullptr ||
        (MDL_ModelTypeName(pMdl->eModelType) != nullptr && !MDL_HasInput(pMdl->eModelType))) {
      continue;
    }
    const char *szName = pMdl->szName.c_str();
    const bool bDifferential =
        MDL_IsDiff(pMdl->eModelType) || differential.Find(pMdl->szName) != nullptr;
    if (bDifferential) {
      for (RCVTHR_Sub eSub : kDifferentialRequired) {
        if (!(*pRcvthr)[eSub].has_value()) {
          RPT_Error(MSG_RECEIVER_THRESHOLDS_REQUIRED, szName, "differential",
                    kReceiverThresholdSubs[eSub]);
        }
      }
    } else {
      for (RCVTHR_Sub eSub : kSingleEndedRequired) {
        if (!(*pRcvthr)[eSub].has_value()) {
          RPT_Error(MSG_RECEIVER_THRESHOLDS_REQUIRED, szName, "single-ended",
                    kReceiverThresholdSubs[eSub]);
        }
      }
    }
    if (pRcvthr->eReferenceSupply == RS_EXT_REF && !later.pExternalRef.has_value()) {
      RPT_Error(MSG_EXT_REF_SUPPLY_WITHOUT_REFERENCE, szName);
    }
  }
}

void RCVTHR_Forget() { gRcvthr = RcvthrState(); }

void RCVTHR_ResetRun() { gRcvthr = RcvthrState(); }
