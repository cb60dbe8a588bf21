// extckt.cpp — the [External Circuit] section: a record per circuit, linked into the container
// when its keyword starts, its block read by extmdl, ended by [End External Circuit], and after
// the scan the circuits' names against the models and the calls of the components.
//
// Circuits are indexed by name as they are read, so the [Circuit Call] checks find them without
// a walk.
#include "extckt/extckt.h"

#include "cmpnt/cmpnt.h"
#include "ibis/ibis.h"
#include "mdl/mdl.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr const char *kKeyword = "[External Circuit]";

struct ExtcktState {
  EXTCKT *pCurrent = nullptr;  // the circuit whose block or end keyword is being read
  bool bOpen = false;          // its block has not ended
  bool bEndExpected = false;   // the end keyword being read closes its block
  CMN_NAMEMAP<const EXTCKT *> firstByName;
};
thread_local ExtcktState gExtckt;

EXTMDL_OWNER OwnerOf(const EXTCKT &circuit) {
  EXTMDL_OWNER owner;
  owner.szKeyword = kKeyword;
  owner.szOwner = std::string(kKeyword) + " '" + circuit.szName + "'";
  owner.bCircuit = true;
  return owner;
}

void SetName(const char *szText, EXTCKT &circuit) {
  const char *pCursor = szText;
  CMN_SkipPastBracket(pCursor);
  FIELDS fields;
  CMN_SplitFields(pCursor, 1, fields);
  if (fields.iTotal == 0) {
    RPT_ErrorAtLine(MSG_EXTERNAL_CIRCUIT_NAME_MISSING);
    return;
  }
  if (fields.iTotal > 1) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal + 1, "External Circuit", 2);
  circuit.szName = fields.View(0);
  bool bNew = false;
  const EXTCKT *&pFirst = gExtckt.firstByName.Get(circuit.szName, &bNew);
  if (bNew) {
    pFirst = &circuit;
  } else {
    RPT_ErrorAtLine(MSG_EXTERNAL_CIRCUIT_REPEATED, circuit.szName.c_str());
  }
}

}  // namespace

void EXTCKT_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) {
    gExtckt.pCurrent = nullptr;
    return;
  }
  gExtckt.pCurrent = IBIS_AddExternalCircuit(pIbis, std::make_unique<EXTCKT>());
  gExtckt.pCurrent->ulLine = PARSE_GetLineNumber();
  gExtckt.bOpen = true;
}

void EXTCKT_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr);
  EXTCKT *pCircuit = gExtckt.pCurrent;
  if (iKind == LINE_KEYWORD && iId == EXTERNAL_CIRCUIT) {
    // Every [External Circuit] line starts a circuit.
    RPT_ASSERT(pCircuit != nullptr);
    SetName(szText, *pCircuit);
    pCircuit->block.ulLine = pCircuit->ulLine;
  } else if (iKind == LINE_KEYWORD) {
    if (!gExtckt.bEndExpected) {
      RPT_ErrorAtLine(MSG_EXTERNAL_END_WITHOUT_BEGIN, "End External Circuit", "External Circuit");
    }
    const char *pCursor = szText;
    CMN_SkipPastBracket(pCursor);
    CMN_CheckNothingAfter(pCursor, "End External Circuit");
  } else if (iId == EXTERNAL_CIRCUIT && pCircuit != nullptr && gExtckt.bOpen) {
    EXTMDL_Parse(pCircuit->block, szText, OwnerOf(*pCircuit));
  } else {
    RPT_ErrorAtLine(MSG_EXTERNAL_END_DATA, "End External Circuit");
  }
}

void EXTCKT_KeywordEnd(int iNewId) {
  gExtckt.bEndExpected = false;
  EXTCKT *pCircuit = gExtckt.pCurrent;
  if (pCircuit == nullptr) return;
  if (!gExtckt.bOpen) {
    gExtckt.pCurrent = nullptr;  // its end keyword has been read
    return;
  }
  const EXTMDL_OWNER owner = OwnerOf(*pCircuit);
  if (iNewId != END_EXTERNAL_CIRCUIT) {
    RPT_ErrorAtLine(MSG_EXTERNAL_BLOCK_NOT_ENDED, owner.szOwner.c_str(), "End External Circuit");
  }
  EXTMDL_End(pCircuit->block, owner);
  const EXTMDL &block = pCircuit->block;
  for (const EXTMDL_PORT &port : block.ports) pCircuit->portNames.Get(port.szName);
  for (const EXTMDL_D_TO_A &converter : block.dToA) pCircuit->portNames.Get(converter.szDPort);
  for (const EXTMDL_A_TO_D &converter : block.aToD) pCircuit->portNames.Get(converter.szDPort);
  gExtckt.bOpen = false;
  if (iNewId == END_EXTERNAL_CIRCUIT) {
    gExtckt.bEndExpected = true;
  } else {
    gExtckt.pCurrent = nullptr;
  }
}

void EXTCKT_SetNext(EXTCKT *pExtckt, std::unique_ptr<EXTCKT> pNext) {
  RPT_ASSERT(pExtckt != nullptr);
  pExtckt->pNext = std::move(pNext);
}

void EXTCKT_FreeList(std::unique_ptr<EXTCKT> &pHead) {
  // Nothing may keep pointing at a released circuit.
  gExtckt = ExtcktState();
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

const EXTCKT *EXTCKT_Find(std::string_view szName) {
  const EXTCKT *const *ppFound = gExtckt.firstByName.Find(szName);
  return ppFound != nullptr ? *ppFound : nullptr;
}

void EXTCKT_CheckAll(const EXTCKT *pHead, const MDL *pModels, const CMPNT *pComponents) {
  CMN_NAMEMAP<bool> models;
  for (const MDL *p = pModels; p != nullptr; p = p->pNext.get()) models.Get(p->szName);
  CMN_NAMEMAP<bool> called;
  for (const CMPNT *p = pComponents; p != nullptr; p = p->pNext.get()) {
    for (const CKTCALL &call : p->circuitCalls) called.Get(call.szCircuit);
  }
  for (const EXTCKT *p = pHead; p != nullptr; p = p->pNext.get()) {
    if (p->szName.empty()) continue;
    if (models.Find(p->szName) != nullptr) {
      RPT_Error(MSG_EXTERNAL_CIRCUIT_NAME_OF_MODEL, p->szName.c_str());
    }
    if (called.Find(p->szName) == nullptr) {
      RPT_Error(MSG_EXTERNAL_CIRCUIT_NOT_CALLED, p->szName.c_str());
    }
  }
}

void EXTCKT_ResetRun() { gExtckt = ExtcktState(); }
