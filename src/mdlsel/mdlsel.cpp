// mdlsel.cpp — the [Model Selector] section: a record per selector, linked into the container
// when its keyword starts, an entry per line under it, the checks of the block when it ends and
// of the listed models after the scan.
//
// A selector's name is what a pin's model_name calls it by, so it follows the rules of model
// names (length by version, no reserved word) and is indexed as it is read: the pin checks
// look selectors up by name without a walk.
#include "mdlsel/mdlsel.h"

#include "cmn/cmn.h"
#include "ibis/ibis.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

struct MdlselState {
  MDLSEL *pCurrent = nullptr;  // the selector being read, or none
  // The first selector of each name in the container, for the duplicate check and MDLSEL_Find.
  CMN_NAMEMAP<const MDLSEL *> firstByName;
  // The models the current selector lists so far.
  CMN_NAMEMAP<bool> listed;
};
thread_local MdlselState gMdlsel;

void SetName(const char *szText, MDLSEL &selector) {
  const char *pCursor = szText;
  CMN_SkipPastBracket(pCursor);
  FIELDS fields;
  CMN_SplitFields(pCursor, 1, fields);
  if (fields.iTotal == 0) {
    RPT_ErrorAtLine(MSG_MODEL_SELECTOR_NAME_MISSING);
    return;
  }
  if (fields.iTotal > 1) RPT_ErrorAtLine(MSG_MODEL_SELECTOR_NAME_ITEMS, fields.iTotal);
  std::string szName = fields.Item(0);
  const VER_RULES &rules = VER_Rules();
  if (szName.size() > rules.uiModelNameLimit) {
    RPT_ErrorAtLine(MSG_MODEL_SELECTOR_NAME_TOO_LONG, szName.c_str(),
                    static_cast<unsigned>(rules.uiModelNameLimit), rules.szName);
    szName.resize(rules.uiModelNameLimit);
  }
  if (!CMN_NotReserved(szName.c_str())) {
    RPT_ErrorAtLine(MSG_MODEL_SELECTOR_NAME_RESERVED, szName.c_str());
  }
  bool bNew = false;
  const MDLSEL *&pFirst = gMdlsel.firstByName.Get(szName, &bNew);
  if (bNew) {
    pFirst = &selector;
  } else {
    RPT_ErrorAtLine(MSG_MODEL_SELECTOR_REPEATED, szName.c_str());
  }
  selector.szName = std::move(szName);
}

// A model name, blanks, and the description of the model's mode, which may hold blanks.
void AddEntry(const char *szText, MDLSEL &selector) {
  const char *pCursor = szText;
  CMN_SkipBlanks(pCursor);
  const char *pModel = pCursor;
  CMN_SkipToken(pCursor);
  MDLSEL_ENTRY entry;
  entry.ulLine = PARSE_GetLineNumber();
  entry.szModel.assign(pModel, static_cast<size_t>(pCursor - pModel));
  CMN_SkipBlanks(pCursor);
  entry.szDescription = pCursor;

  const VER_RULES &rules = VER_Rules();
  if (entry.szModel.size() > rules.uiModelNameLimit) {
    RPT_ErrorAtLine(MSG_MODEL_SELECTOR_MODEL_TOO_LONG, entry.szModel.c_str(),
                    static_cast<unsigned>(rules.uiModelNameLimit), rules.szName);
    entry.szModel.resize(rules.uiModelNameLimit);
  }
  if (entry.szDescription.empty()) {
    RPT_ErrorAtLine(MSG_MODEL_SELECTOR_DESCRIPTION_MISSING, entry.szModel.c_str());
  }
  bool bNew = false;
  gMdlsel.listed.Get(entry.szModel, &bNew);
  if (!bNew) {
    RPT_ErrorAtLine(MSG_MODEL_SELECTOR_MODEL_REPEATED, entry.szModel.c_str(),
                    selector.szName.c_str());
  }
  selector.entries.push_back(std::move(entry));
}

}  // namespace

void MDLSEL_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) {
    gMdlsel.pCurrent = nullptr;
    return;
  }
  // A selector left current by an unrecognised keyword line is replaced without being ended.
  gMdlsel.pCurrent = IBIS_AddModelSelector(pIbis, std::make_unique<MDLSEL>());
  gMdlsel.pCurrent->ulLine = PARSE_GetLineNumber();
  gMdlsel.listed.Clear();
}

void MDLSEL_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr && iId == MODEL_SELECTOR);
  MDLSEL *pSelector = gMdlsel.pCurrent;
  // Every [Model Selector] line starts a selector, so lines come here only while one is current.
  RPT_ASSERT(pSelector != nullptr);
  if (iKind == LINE_KEYWORD) {
    SetName(szText, *pSelector);
  } else if (iKind == LINE_DATA) {
    AddEntry(szText, *pSelector);
  }
}

void MDLSEL_KeywordEnd(int) {
  MDLSEL *pSelector = gMdlsel.pCurrent;
  if (pSelector == nullptr) return;
  if (pSelector->entries.empty()) RPT_Error(MSG_MODEL_SELECTOR_EMPTY, pSelector->szName.c_str());
  gMdlsel.pCurrent = nullptr;
  gMdlsel.listed.Clear();
}

void MDLSEL_SetNext(MDLSEL *pMdlsel, std::unique_ptr<MDLSEL> pNext) {
  RPT_ASSERT(pMdlsel != nullptr);
  pMdlsel->pNext = std::move(pNext);
}

void MDLSEL_FreeList(std::unique_ptr<MDLSEL> &pHead) {
  // Nothing may keep pointing at a released selector.
  gMdlsel = MdlselState();
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

const MDLSEL *MDLSEL_Find(std::string_view szName) {
  const MDLSEL *const *ppFound = gMdlsel.firstByName.Find(szName);
  return ppFound != nullptr ? *ppFound : nullptr;
}

void MDLSEL_CheckAll(const MDLSEL *pHead) {
  IBIS *pIbis = nullptr;
  MDL *pModels = nullptr;
  const bool bAnyModel = IBIS_Get(pIbis) && IBIS_GetModels(pIbis, pModels);
  for (const MDLSEL *p = pHead; p != nullptr; p = p->pNext.get()) {
    for (const MDLSEL_ENTRY &entry : p->entries) {
      if (!bAnyModel || !MDL_Find(entry.szModel.c_str(), pModels)) {
        RPT_Error(MSG_MODEL_SELECTOR_MODEL_UNDEFINED, p->szName.c_str(), entry.szModel.c_str());
      }
    }
  }
}

void MDLSEL_ResetRun() { gMdlsel = MdlselState(); }
