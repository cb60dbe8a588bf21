// buslbl.cpp — the data lines of a component's [Bus Label] table, and the check that each label
// joins the pins of a supply signal.
#include "buslbl/buslbl.h"

#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr size_t kBusLabelLimit = 15;
constexpr size_t kSignalLimit = 40;

}  // namespace

void BUSLBL_ParseRow(BUSLBL_LIST &list, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  BUSLBL label;
  label.ulLine = PARSE_GetLineNumber();
  FIELDS fields;
  CMN_SplitFields(szText, 2, fields);
  CMN_CopyString(label.szBusLabel, fields.View(0), kBusLabelLimit, "Bus_Label column");
  if (fields.Item(1) != nullptr) {
    CMN_CopyString(label.szSignalName, fields.View(1), kSignalLimit, "signal_name column");
  }
  if (fields.iTotal != 2) RPT_ErrorAtLine(MSG_BUS_LABEL_COLUMNS);
  bool bNew = false;
  list.given.Get(label.szBusLabel, &bNew);
  if (!bNew) RPT_ErrorAtLine(MSG_BUS_LABEL_REPEATED, label.szBusLabel.c_str());
  list.labels.push_back(label);
}

void BUSLBL_CheckAll(const BUSLBL_LIST &list, const CMN_NAMEMAP<bool> &supplySignals,
                     const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  for (const BUSLBL &label : list.labels) {
    if (label.szSignalName.empty() || supplySignals.Find(label.szSignalName) != nullptr) continue;
    RPT_Error(MSG_BUS_LABEL_SIGNAL_NOT_SUPPLY, szComponent, label.szBusLabel.c_str(),
              label.szSignalName.c_str());
  }
}
