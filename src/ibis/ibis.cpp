// ibis.cpp — the container: built by the section modules during the scan, walked by the final
// checks, released by the driver before the summary.
#include "ibis/ibis.h"

#include "report/report.h"

namespace {

thread_local std::unique_ptr<IBIS> gpIbis;

}  // namespace

// A container that already exists is released by the assignment, which leaves earlier pointers to
// it dangling.
int IBIS_Create() {
  gpIbis = std::make_unique<IBIS>();
  return 1;
}

int IBIS_Get(IBIS *&pOut) {
  pOut = gpIbis.get();
  return pOut != nullptr;
}

int IBIS_GetComponents(IBIS *pIbis, CMPNT *&pOutHead) {
  RPT_ASSERT(pIbis != nullptr);
  pOutHead = pIbis->pComponents.get();
  return pOutHead != nullptr;
}

int IBIS_GetModels(IBIS *pIbis, MDL *&pOutHead) {
  RPT_ASSERT(pIbis != nullptr);
  pOutHead = pIbis->pModels.get();
  return pOutHead != nullptr;
}

int IBIS_GetPackageModels(IBIS *pIbis, PKGMDL *&pOutHead) {
  RPT_ASSERT(pIbis != nullptr);
  pOutHead = pIbis->pPackageModels.get();
  return pOutHead != nullptr;
}

int IBIS_GetModelSelectors(IBIS *pIbis, MDLSEL *&pOutHead) {
  RPT_ASSERT(pIbis != nullptr);
  pOutHead = pIbis->pModelSelectors.get();
  return pOutHead != nullptr;
}

int IBIS_GetInterconnectModelSets(IBIS *pIbis, ICMSET *&pOutHead) {
  RPT_ASSERT(pIbis != nullptr);
  pOutHead = pIbis->pInterconnectModelSets.get();
  return pOutHead != nullptr;
}

int IBIS_GetSubmodels(IBIS *pIbis, SUBMDL *&pOutHead) {
  RPT_ASSERT(pIbis != nullptr);
  pOutHead = pIbis->pSubmodels.get();
  return pOutHead != nullptr;
}

int IBIS_GetTestData(IBIS *pIbis, TSTDATA *&pOutHead) {
  RPT_ASSERT(pIbis != nullptr);
  pOutHead = pIbis->pTestData.get();
  return pOutHead != nullptr;
}

int IBIS_GetTestLoads(IBIS *pIbis, TSTLOAD *&pOutHead) {
  RPT_ASSERT(pIbis != nullptr);
  pOutHead = pIbis->pTestLoads.get();
  return pOutHead != nullptr;
}

int IBIS_GetExternalCircuits(IBIS *pIbis, EXTCKT *&pOutHead) {
  RPT_ASSERT(pIbis != nullptr);
  pOutHead = pIbis->pExternalCircuits.get();
  return pOutHead != nullptr;
}

HDR *IBIS_AddHeader(IBIS *pIbis, std::unique_ptr<HDR> pHdr) {
  RPT_ASSERT(pIbis != nullptr && pHdr != nullptr);
  // The old list moves into the new record before that record becomes the head; the other order
  // would delete the list. Adding B to a list headed by A gives B, then A.
  HDR_SetNext(pHdr.get(), std::move(pIbis->pHeaders));
  pIbis->pHeaders = std::move(pHdr);
  return pIbis->pHeaders.get();
}

CMPNT *IBIS_AddComponent(IBIS *pIbis, std::unique_ptr<CMPNT> pCmpnt) {
  RPT_ASSERT(pIbis != nullptr && pCmpnt != nullptr);
  CMPNT_SetNext(pCmpnt.get(), std::move(pIbis->pComponents));
  pIbis->pComponents = std::move(pCmpnt);
  return pIbis->pComponents.get();
}

MDL *IBIS_AddModel(IBIS *pIbis, std::unique_ptr<MDL> pMdl) {
  RPT_ASSERT(pIbis != nullptr && pMdl != nullptr);
  MDL_SetNext(pMdl.get(), std::move(pIbis->pModels));
  pIbis->pModels = std::move(pMdl);
  return pIbis->pModels.get();
}

PKGMDL *IBIS_AddPackageModel(IBIS *pIbis, std::unique_ptr<PKGMDL> pPkgMdl) {
  RPT_ASSERT(pIbis != nullptr && pPkgMdl != nullptr);
  PKGMDL_SetNext(pPkgMdl.get(), std::move(pIbis->pPackageModels));
  pIbis->pPackageModels = std::move(pPkgMdl);
  return pIbis->pPackageModels.get();
}

MDLSEL *IBIS_AddModelSelector(IBIS *pIbis, std::unique_ptr<MDLSEL> pMdlsel) {
  RPT_ASSERT(pIbis != nullptr && pMdlsel != nullptr);
  MDLSEL_SetNext(pMdlsel.get(), std::move(pIbis->pModelSelectors));
  pIbis->pModelSelectors = std::move(pMdlsel);
  return pIbis->pModelSelectors.get();
}

ICMSET *IBIS_AddInterconnectModelSet(IBIS *pIbis, std::unique_ptr<ICMSET> pSet) {
  RPT_ASSERT(pIbis != nullptr && pSet != nullptr);
  ICMSET_SetNext(pSet.get(), std::move(pIbis->pInterconnectModelSets));
  pIbis->pInterconnectModelSets = std::move(pSet);
  return pIbis->pInterconnectModelSets.get();
}

SUBMDL *IBIS_AddSubmodel(IBIS *pIbis, std::unique_ptr<SUBMDL> pSubmdl) {
  RPT_ASSERT(pIbis != nullptr && pSubmdl != nullptr);
  SUBMDL_SetNext(pSubmdl.get(), std::move(pIbis->pSubmodels));
  pIbis->pSubmodels = std::move(pSubmdl);
  return pIbis->pSubmodels.get();
}

TSTDATA *IBIS_AddTestData(IBIS *pIbis, std::unique_ptr<TSTDATA> pTstdata) {
  RPT_ASSERT(pIbis != nullptr && pTstdata != nullptr);
  TSTDATA_SetNext(pTstdata.get(), std::move(pIbis->pTestData));
  pIbis->pTestData = std::move(pTstdata);
  return pIbis->pTestData.get();
}

TSTLOAD *IBIS_AddTestLoad(IBIS *pIbis, std::unique_ptr<TSTLOAD> pTstload) {
  RPT_ASSERT(pIbis != nullptr && pTstload != nullptr);
  TSTLOAD_SetNext(pTstload.get(), std::move(pIbis->pTestLoads));
  pIbis->pTestLoads = std::move(pTstload);
  return pIbis->pTestLoads.get();
}

EXTCKT *IBIS_AddExternalCircuit(IBIS *pIbis, std::unique_ptr<EXTCKT> pExtckt) {
  RPT_ASSERT(pIbis != nullptr && pExtckt != nullptr);
  EXTCKT_SetNext(pExtckt.get(), std::move(pIbis->pExternalCircuits));
  pIbis->pExternalCircuits = std::move(pExtckt);
  return pIbis->pExternalCircuits.get();
}

void IBIS_Destroy(IBIS *pIbis) {
  RPT_ASSERT(pIbis != nullptr && pIbis == gpIbis.get());
  if (pIbis->pHeaders != nullptr) HDR_FreeList(pIbis->pHeaders);
  CMPNT_FreeList(pIbis->pComponents);
  MDL_FreeList(pIbis->pModels);
  PKGMDL_Destroy(pIbis->pPackageModels);
  MDLSEL_FreeList(pIbis->pModelSelectors);
  ICMSET_FreeList(pIbis->pInterconnectModelSets);
  SUBMDL_FreeList(pIbis->pSubmodels);
  TSTDATA_FreeList(pIbis->pTestData);
  TSTLOAD_FreeList(pIbis->pTestLoads);
  EXTCKT_FreeList(pIbis->pExternalCircuits);
  gpIbis.reset();
}

void IBIS_ResetRun() {
  if (gpIbis != nullptr) IBIS_Destroy(gpIbis.get());
}
