// tstload.cpp — the [Test Load] section: a record per load, linked into the container when its
// keyword starts, its sub-parameter lines, the checks of its elements when it ends, and of the
// receiver models it names after the scan.
//
// A load's name is what a [Test Data]'s Test_load calls it by, so loads are indexed by name as
// they are read: the test data look them up without a walk.
#include "tstload/tstload.h"

#include <cstring>

#include "cmn/cmn.h"
#include "ibis/ibis.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr const char *kSection = "Test Load";

struct TstloadState {
  TSTLOAD *pCurrent = nullptr;  // the load being read, or none
  // The first load of each name in the container, for the duplicate check and TSTLOAD_Find.
  CMN_NAMEMAP<const TSTLOAD *> firstByName;
};
thread_local TstloadState gTstload;

// ORDER SEARCH: the sub-parameters besides the one-value elements, compared exactly.
enum OtherSub : int { OS_TEST_LOAD_TYPE, OS_V_TERM1, OS_V_TERM2, OS_RECEIVER, OS_RECEIVER_INV };
struct OtherEntry {
  const char *szWord;
  OtherSub eSub;
};
constexpr OtherEntry kOtherSubs[] = {
    {"Test_load_type", OS_TEST_LOAD_TYPE},
    {"V_term1", OS_V_TERM1},
    {"V_term2", OS_V_TERM2},
    {"Receiver_model", OS_RECEIVER},
    {"Receiver_model_inv", OS_RECEIVER_INV},
};

// A parallel termination resistor and the voltage it ends at.
struct Termination {
  TSTLOAD_Sub eResistor;
  std::optional<RNG> TSTLOAD::*pVoltage;
  const char *szVoltage;
};
constexpr Termination kTerminations[] = {
    {TL_RP1_NEAR, &TSTLOAD::pVTerm1, "V_term1"},
    {TL_RP1_FAR, &TSTLOAD::pVTerm1, "V_term1"},
    {TL_RP2_NEAR, &TSTLOAD::pVTerm2, "V_term2"},
    {TL_RP2_FAR, &TSTLOAD::pVTerm2, "V_term2"},
};

void SetName(const char *szText, TSTLOAD &load) {
  std::string szName = TSTLOAD_ReadSectionName(szText, kSection);
  if (szName.empty()) return;
  bool bNew = false;
  const TSTLOAD *&pFirst = gTstload.firstByName.Get(szName, &bNew);
  if (bNew) {
    pFirst = &load;
  } else {
    RPT_ErrorAtLine(MSG_GOLDEN_NAME_REPEATED, kSection, szName.c_str());
  }
  load.szName = std::move(szName);
}

// V_term1 and V_term2: the word, then the typical, minimum and maximum voltage.
void SetVoltage(const char *szText, const char *szWord, TSTLOAD &load, std::optional<RNG> &place) {
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_GOLDEN_SUBPARAMETER_REPEATED, szWord, kSection, load.szName.c_str());
    return;
  }
  const char *pCursor = szText;
  CMN_SkipBlanks(pCursor);
  CMN_SkipToken(pCursor);
  RNG_ParseTypicalRequired(pCursor, szWord, place.emplace());
}

void ParseSubParameter(const char *szText, TSTLOAD &load) {
  const std::string_view szFirst = CMN_FirstField(szText, '=');
  for (int i = 0; i < TL_COUNT; ++i) {
    if (szFirst != kTestLoadSubs[i]) continue;
    std::optional<double> &place = load.adValues[i];
    if (place.has_value()) {
      RPT_ErrorAtLine(MSG_GOLDEN_SUBPARAMETER_REPEATED, kTestLoadSubs[i], kSection,
                      load.szName.c_str());
    } else {
      MDL_ReadValue(szText, load.szName.c_str(), kTestLoadSubs[i], place);
    }
    return;
  }
  for (const OtherEntry &entry : kOtherSubs) {
    if (szFirst != entry.szWord) continue;
    switch (entry.eSub) {
      case OS_TEST_LOAD_TYPE:
        TSTLOAD_ReadType(szText, entry.szWord, kSection, load.szName, load.eType);
        break;
      case OS_V_TERM1: SetVoltage(szText, entry.szWord, load, load.pVTerm1); break;
      case OS_V_TERM2: SetVoltage(szText, entry.szWord, load, load.pVTerm2); break;
      case OS_RECEIVER:
        TSTLOAD_ReadReference(szText, entry.szWord, kSection, load.szName, load.pszReceiverModel);
        break;
      case OS_RECEIVER_INV:
        TSTLOAD_ReadReference(szText, entry.szWord, kSection, load.szName,
                              load.pszReceiverModelInv);
        break;
    }
    return;
  }
  RPT_ErrorAtLine(MSG_GOLDEN_UNKNOWN_LINE, kSection);
}

void CheckLoad(const TSTLOAD &load) {
  const char *szName = load.szName.c_str();
  if (load.eType == TT_NONE)
    RPT_Error(MSG_GOLDEN_REQUIRED_MISSING, kSection, szName, "Test_load_type");
  if (load[TL_TD].has_value() && !load[TL_ZO].has_value()) {
    RPT_Error(MSG_TEST_LOAD_TD_WITHOUT_ZO, szName);
  }
  for (const Termination &termination : kTerminations) {
    if (load[termination.eResistor].has_value() && !(load.*termination.pVoltage).has_value()) {
      RPT_Error(MSG_TEST_LOAD_TERMINATION_VOLTAGE, szName, kTestLoadSubs[termination.eResistor],
                termination.szVoltage);
    }
  }
}

}  // namespace

const char *TSTLOAD_TypeName(int eType) { return MDL_SettingName(eType, kTestTypes); }

std::string TSTLOAD_ReadSectionName(const char *szText, const char *szSection) {
  RPT_ASSERT(szText != nullptr && szSection != nullptr);
  const char *pCursor = szText;
  CMN_SkipPastBracket(pCursor);
  FIELDS fields;
  CMN_SplitFields(pCursor, 1, fields);
  if (fields.iTotal == 0) {
    RPT_ErrorAtLine(MSG_GOLDEN_NAME_MISSING, szSection);
    return std::string();
  }
  if (fields.iTotal > 1) RPT_ErrorAtLine(MSG_GOLDEN_NAME_ITEMS, szSection, fields.iTotal);
  return std::string(fields.View(0));
}

void TSTLOAD_ReadReference(const char *szText, const char *szWord, const char *szSection,
                           const std::string &szSectionName, std::optional<std::string> &place) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr && szSection != nullptr);
  if (place.has_value()) {
    RPT_ErrorAtLine(MSG_GOLDEN_SUBPARAMETER_REPEATED, szWord, szSection, szSectionName.c_str());
    return;
  }
  // Given from here on, as a model's values are, however bad the line; an empty name is
  // looked up nowhere.
  std::string &szName = place.emplace();
  FIELDS fields;
  CMN_SplitFields(szText, 2, fields);
  if (fields.iTotal < 2) {
    RPT_ErrorAtLine(MSG_GOLDEN_SUBPARAMETER_NO_NAME, szWord);
    return;
  }
  if (fields.iTotal > 2) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, szWord, 2);
  szName = fields.View(1);
}

void TSTLOAD_ReadType(const char *szText, const char *szWord, const char *szSection,
                      const std::string &szSectionName, int &eType) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr && szSection != nullptr);
  if (eType != TT_NONE) {
    RPT_ErrorAtLine(MSG_GOLDEN_SUBPARAMETER_REPEATED, szWord, szSection, szSectionName.c_str());
    return;
  }
  MDL_ReadSetting(szText, szSectionName.c_str(), szWord, kTestTypes, std::size(kTestTypes) - 1,
                  eType);
}

void TSTLOAD_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) {
    gTstload.pCurrent = nullptr;
    return;
  }
  gTstload.pCurrent = IBIS_AddTestLoad(pIbis, std::make_unique<TSTLOAD>());
  gTstload.pCurrent->ulLine = PARSE_GetLineNumber();
}

void TSTLOAD_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr && iId == TEST_LOAD);
  TSTLOAD *pLoad = gTstload.pCurrent;
  // Every [Test Load] line starts a load, so lines come here only while one is current.
  RPT_ASSERT(pLoad != nullptr);
  if (iKind == LINE_KEYWORD) {
    SetName(szText, *pLoad);
  } else if (iKind == LINE_DATA) {
    ParseSubParameter(szText, *pLoad);
  }
}

void TSTLOAD_KeywordEnd(int) {
  TSTLOAD *pLoad = gTstload.pCurrent;
  if (pLoad == nullptr) return;
  gTstload.pCurrent = nullptr;
  CheckLoad(*pLoad);
}

void TSTLOAD_SetNext(TSTLOAD *pTstload, std::unique_ptr<TSTLOAD> pNext) {
  RPT_ASSERT(pTstload != nullptr);
  pTstload->pNext = std::move(pNext);
}

void TSTLOAD_FreeList(std::unique_ptr<TSTLOAD> &pHead) {
  // Nothing may keep pointing at a released load.
  gTstload = TstloadState();
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

const TSTLOAD *TSTLOAD_Find(std::string_view szName) {
  const TSTLOAD *const *ppFound = gTstload.firstByName.Find(szName);
  return ppFound != nullptr ? *ppFound : nullptr;
}

void TSTLOAD_CheckAll(const TSTLOAD *pHead, const MDL *pModels) {
  for (const TSTLOAD *p = pHead; p != nullptr; p = p->pNext.get()) {
    const std::pair<const std::optional<std::string> &, const char *> receivers[] = {
        {p->pszReceiverModel, "Receiver_model"}, {p->pszReceiverModelInv, "Receiver_model_inv"}};
    for (const auto &[pszModel, szWord] : receivers) {
      if (!pszModel.has_value() || pszModel->empty()) continue;
      if (pModels == nullptr || !MDL_Find(pszModel->c_str(), pModels)) {
        RPT_Error(MSG_GOLDEN_MODEL_UNDEFINED, kSection, p->szName.c_str(), szWord,
                  pszModel->c_str());
      }
    }
  }
}

void TSTLOAD_ResetRun() { gTstload = TstloadState(); }
