// rptpin.cpp — the data lines of a component's [Repeater Pin] table, and the checks of its pins
// against the component's differential pairs and the models of its pins.
#include "rptpin/rptpin.h"

#include "cmpnt/cmpnt.h"
#include "mdl/mdl.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr size_t kPinLimit = 5;

constexpr std::string_view kReceiverTypes[] = {"Input", "Input_diff"};
constexpr std::string_view kDriverTypes[] = {"Output", "Output_diff"};

// The model of the pin's first row, when it names a [Model] whose Model_type is valid.
const MDL *TypedModelOf(const PIN_INDEX &index, const CMPNT_MODELS &models, const char *szPin) {
  const PIN *pPin = PIN_First(index, szPin);
  if (pPin == nullptr) return nullptr;
  const MDL *pModel = CMPNT_FindModel(models, pPin->szModelName).pModel;
  if (pModel == nullptr || MDL_ModelTypeName(pModel->eModelType) == nullptr) return nullptr;
  return pModel;
}

}  // namespace

RPTPIN RPTPIN_ParseRow(const char *szText) {
  RPT_ASSERT(szText != nullptr);
  RPTPIN repeater;
  repeater.ulLine = PARSE_GetLineNumber();
  FIELDS fields;
  CMN_SplitFields(szText, 2, fields);
  CMN_CopyString(repeater.szPin, fields.View(0), kPinLimit, "Repeater_Pin column");
  CMN_CheckReservedWord(repeater.szPin.c_str());
  if (fields.Item(1) != nullptr) {
    CMN_CopyString(repeater.szTxNonInvPin, fields.View(1), kPinLimit, "tx_non_inv_pin column");
    CMN_CheckReservedWord(repeater.szTxNonInvPin.c_str());
  }
  if (fields.iTotal != 2) RPT_ErrorAtLine(MSG_REPEATER_PIN_COLUMNS);
  return repeater;
}

void RPTPIN_CheckAll(const RPTPIN_LIST &repeaters, const DIFPIN_LIST &pairs, const PIN_LIST &pins,
                     const CMPNT_MODELS &models, const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  CMN_NAMEMAP<bool> nonInverting;
  for (const DIFPIN &pair : pairs) nonInverting.Get(pair.szPin);
  const PIN_INDEX index = PIN_BuildIndex(pins);
  CMN_NAMEMAP<unsigned> uses;  // rows in which a pin stood so far
  auto use = [&](const CMN_FIXSTR<5> &szPin) {
    if (szPin.empty()) return;
    if (++uses.Get(szPin) == 2) RPT_Error(MSG_REPEATER_PIN_REUSED, szComponent, szPin.c_str());
  };
  for (const RPTPIN &repeater : repeaters) {
    if (nonInverting.Find(repeater.szPin) == nullptr) {
      RPT_Error(MSG_REPEATER_PIN_NOT_DIFF_PIN, szComponent, repeater.szPin.c_str());
    }
    if (!repeater.szTxNonInvPin.empty() && nonInverting.Find(repeater.szTxNonInvPin) == nullptr) {
      RPT_Error(MSG_REPEATER_TX_PIN_NOT_DIFF_PIN, szComponent, repeater.szTxNonInvPin.c_str());
    }
    use(repeater.szPin);
    if (repeater.szTxNonInvPin != repeater.szPin) use(repeater.szTxNonInvPin);

    if (const MDL *pRx = TypedModelOf(index, models, repeater.szPin.c_str());
        pRx != nullptr && !CMPNT_ModelTypeIs(*pRx, kReceiverTypes)) {
      RPT_Error(MSG_REPEATER_RX_MODEL_TYPE, szComponent, repeater.szPin.c_str(),
                pRx->szName.c_str(), MDL_ModelTypeName(pRx->eModelType));
    }
    if (repeater.szTxNonInvPin.empty()) continue;
    if (const MDL *pTx = TypedModelOf(index, models, repeater.szTxNonInvPin.c_str());
        pTx != nullptr && !CMPNT_ModelTypeIs(*pTx, kDriverTypes)) {
      RPT_Error(MSG_REPEATER_TX_MODEL_TYPE, szComponent, repeater.szTxNonInvPin.c_str(),
                pTx->szName.c_str(), MDL_ModelTypeName(pTx->eModelType));
    }
  }
}
