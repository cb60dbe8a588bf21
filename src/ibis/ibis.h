// ibis.h — the one container of everything the checker reads: file headers, components,
// models, package models, model selectors, submodels, interconnect model sets, test data, test
// loads and external circuits, each a list that runs newest first.
#pragma once

#include <memory>

#include "cmpnt/cmpnt.h"
#include "extckt/extckt.h"
#include "hdr/hdr.h"
#include "icmset/icmset.h"
#include "mdl/mdl.h"
#include "mdlsel/mdlsel.h"
#include "pkgmdl/pkgmdl.h"
#include "submdl/submdl.h"
#include "tstdata/tstdata.h"
#include "tstload/tstload.h"

struct IBIS {
  std::unique_ptr<HDR> pHeaders;
  std::unique_ptr<CMPNT> pComponents;
  std::unique_ptr<MDL> pModels;
  std::unique_ptr<PKGMDL> pPackageModels;
  std::unique_ptr<MDLSEL> pModelSelectors;  // IBIS 3.0 and later
  std::unique_ptr<ICMSET> pInterconnectModelSets;  // IBIS 7.0, of the .ibs and the .ims files
  std::unique_ptr<SUBMDL> pSubmodels;       // IBIS 3.2 and later
  std::unique_ptr<TSTDATA> pTestData;       // IBIS 4.0 and later
  std::unique_ptr<TSTLOAD> pTestLoads;      // IBIS 4.0 and later
  std::unique_ptr<EXTCKT> pExternalCircuits;  // IBIS 4.1 and later
};

// Creates the run's container; 1, or 0 after "Unable to create IBIS.".
int IBIS_Create();
// 1 with the container, 0 when none exists.
int IBIS_Get(IBIS *&pOut);

// 1 with the head of the list, 0 when it is empty.
int IBIS_GetComponents(IBIS *pIbis, CMPNT *&pOutHead);
int IBIS_GetModels(IBIS *pIbis, MDL *&pOutHead);
int IBIS_GetPackageModels(IBIS *pIbis, PKGMDL *&pOutHead);
int IBIS_GetModelSelectors(IBIS *pIbis, MDLSEL *&pOutHead);
int IBIS_GetInterconnectModelSets(IBIS *pIbis, ICMSET *&pOutHead);
int IBIS_GetSubmodels(IBIS *pIbis, SUBMDL *&pOutHead);
int IBIS_GetTestData(IBIS *pIbis, TSTDATA *&pOutHead);
int IBIS_GetTestLoads(IBIS *pIbis, TSTLOAD *&pOutHead);
int IBIS_GetExternalCircuits(IBIS *pIbis, EXTCKT *&pOutHead);

// Prepend a record; the container owns it from then on. Return the record.
HDR *IBIS_AddHeader(IBIS *pIbis, std::unique_ptr<HDR> pHdr);
CMPNT *IBIS_AddComponent(IBIS *pIbis, std::unique_ptr<CMPNT> pCmpnt);
MDL *IBIS_AddModel(IBIS *pIbis, std::unique_ptr<MDL> pMdl);
PKGMDL *IBIS_AddPackageModel(IBIS *pIbis, std::unique_ptr<PKGMDL> pPkgMdl);
MDLSEL *IBIS_AddModelSelector(IBIS *pIbis, std::unique_ptr<MDLSEL> pMdlsel);
ICMSET *IBIS_AddInterconnectModelSet(IBIS *pIbis, std::unique_ptr<ICMSET> pSet);
SUBMDL *IBIS_AddSubmodel(IBIS *pIbis, std::unique_ptr<SUBMDL> pSubmdl);
TSTDATA *IBIS_AddTestData(IBIS *pIbis, std::unique_ptr<TSTDATA> pTstdata);
TSTLOAD *IBIS_AddTestLoad(IBIS *pIbis, std::unique_ptr<TSTLOAD> pTstload);
EXTCKT *IBIS_AddExternalCircuit(IBIS *pIbis, std::unique_ptr<EXTCKT> pExtckt);

// Releases every list and the container itself.
void IBIS_Destroy(IBIS *pIbis);

// Drops a container left by an interrupted run, as at program start.
void IBIS_ResetRun();
