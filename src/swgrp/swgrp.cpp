// swgrp.cpp — the states of a component's [Series Switch Groups]: read word by word across
// lines, each from its On or Off to its "/", and checked against the function_table_group
// names of the component's [Series Pin Mapping] after the scan.
#include "swgrp/swgrp.h"


#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr size_t kGroupLimit = 20;

bool IsOpen(const SWGRP_LIST &list) {
  return !list.states.empty() && !list.states.back().bEnded && !list.states.back().bCut;
}

void Begin(SWGRP_LIST &list, bool bFaulty) {
  SWGRP &state = list.states.emplace_back();
  state.ulLine = PARSE_GetLineNumber();
  state.bFaulty = bFaulty;
}

}  // namespace

void SWGRP_Keyword(SWGRP_LIST &list) {
  if (IsOpen(list)) list.states.back().bCut = true;
  list.eMode = SWGRP_LIST::MODE_NONE;
}

void SWGRP_ParseLine(SWGRP_LIST &list, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  const char *pCursor = szText;
  for (;;) {
    CMN_SkipBlanks(pCursor);
    if (*pCursor == '\0') break;
    size_t uiLength = CMN_TokenLength(pCursor, '/');
    if (uiLength == 0) uiLength = 1;  // the slash
    const std::string_view szWord(pCursor, uiLength);
    pCursor += uiLength;

    // On and Off are the sub-parameters, compared with case, wherever they stand.
    const bool bOn = szWord == "On";
    if (bOn || szWord == "Off") {
      if (!IsOpen(list)) Begin(list, false);
      if (!list.states.back().bFaulty)
        list.eMode = bOn ? SWGRP_LIST::MODE_ON : SWGRP_LIST::MODE_OFF;
      continue;
    }
    if (!IsOpen(list)) {
      const std::string szShown(szWord);
      RPT_ErrorAtLine(MSG_SWITCH_STATE_WORD, szShown.c_str());
      // A stray "/" ends nothing; a stray name begins a state passed over up to its "/".
      if (szWord == "/") continue;
      Begin(list, true);
      list.eMode = SWGRP_LIST::MODE_NONE;
      continue;
    }
    SWGRP &state = list.states.back();
    if (szWord == "/") {
      state.bEnded = true;
      list.eMode = SWGRP_LIST::MODE_NONE;
      continue;
    }
    if (list.eMode == SWGRP_LIST::MODE_NONE) continue;
    std::vector<CMN_FIXSTR<20>> &groups =
        list.eMode == SWGRP_LIST::MODE_ON ? state.onGroups : state.offGroups;
    // The word ends at a blank, the slash or the end, so it is terminated only as a view.
    const std::string szName(szWord);
    CMN_CopyString(groups.emplace_back(), std::string_view(szName), kGroupLimit,
                   "function_table_group");
  }
}

void SWGRP_CheckAll(const SWGRP_LIST &list, const CMN_NAMEMAP<bool> &groups,
                    const char *szComponent) {
  RPT_ASSERT(szComponent != nullptr);
  CMN_NAMEMAP<bool> reported;
  auto check = [&](const std::vector<CMN_FIXSTR<20>> &names) {
    for (const CMN_FIXSTR<20> &szName : names) {
      if (groups.Find(szName) != nullptr) continue;
      bool bNew = false;
      reported.Get(szName, &bNew);
      if (bNew) RPT_Error(MSG_SWITCH_GROUP_UNKNOWN, szComponent, szName.c_str());
    }
  };
  for (const SWGRP &state : list.states) {
    if (!state.bEnded) RPT_Error(MSG_SWITCH_STATE_UNTERMINATED, szComponent, state.ulLine);
    check(state.onGroups);
    check(state.offGroups);
  }
}
