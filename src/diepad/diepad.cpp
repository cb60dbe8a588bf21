// diepad.cpp — the data lines of a component's [Die Supply Pads] table, and the check that
// every pad belongs to a supply signal.
#include "diepad/diepad.h"

#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr size_t kSignalLimit = 40;
constexpr size_t kBusLabelLimit = 15;

}  // namespace

DIEPAD DIEPAD_ParseRow(const char *szText) {
  RPT_ASSERT(szText != nullptr);
  DIEPAD pad;
  pad.ulLine = PARSE_GetLineNumber();
  FIELDS fields;
  CMN_SplitFields(szText, 3, fields);
  pad.szPadName = fields.View(0);
  if (fields.Item(1) != nullptr) {
    CMN_CopyString(pad.szSignalName, fields.View(1), kSignalLimit, "signal_name column");
  }
  if (fields.Item(2) != nullptr) {
    CMN_CopyString(pad.szBusLabel, fields.View(2), kBusLabelLimit, "bus_label column");
  }
  if (fields.iTotal != 2 && fields.iTotal != 3) RPT_ErrorAtLine(MSG_DIE_SUPPLY_PAD_COLUMNS);
  return pad;
}

std::string_view DIEPAD_BusLabel(const DIEPAD &pad) {
  return pad.szBusLabel.empty() ? std::string_view(pad.szSignalName)
                                : std::string_view(pad.szBusLabel);
}

void DIEPAD_CheckAll(const DIEPAD_LIST &pads, const CMN_NAMEMAP<bool> &supplySignals,
                     const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  for (const DIEPAD &pad : pads) {
    if (pad.szSignalName.empty() || supplySignals.Find(pad.szSignalName) != nullptr) continue;
    RPT_Error(MSG_DIE_SUPPLY_PAD_SIGNAL_NOT_SUPPLY, szComponent, pad.szPadName.c_str(),
              pad.szSignalName.c_str());
  }
}
