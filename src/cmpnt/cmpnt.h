// cmpnt.h — the component section: [Component] and the keywords that belong to it, and the
// checks over all components after the scan.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "altpkg/altpkg.h"
#include "buslbl/buslbl.h"
#include "cktcall/cktcall.h"
#include "diepad/diepad.h"
#include "difpin/difpin.h"
#include "icmgrp/icmgrp.h"
#include "emi/emi.h"
#include "pin/pin.h"
#include "pinmpg/pinmpg.h"
#include "pkg/pkg.h"
#include "rptpin/rptpin.h"
#include "srspin/srspin.h"
#include "swgrp/swgrp.h"

struct MDL;

// Where R_pin, L_pin and C_pin stand among the optional [Pin] columns: 0, 1 or 2 for the 4th,
// 5th or 6th column.
struct PINCOLUMNS {
  int iRPin = 0;
  int iLPin = 1;
  int iCPin = 2;
};

struct CMPNT {
  std::unique_ptr<CMPNT> pNext;  // the component defined before this one
  std::string szName;            // at most 40 characters
  std::string szManufacturer;    // at most 40 characters
  std::unique_ptr<PKG> pPkg;     // null until [Package]
  int iPinColumns = 0;           // column count of the [Pin] header; 0 while none was seen
  PIN_LIST pins;                 // file order
  std::string szPackageModel;    // at most 40 characters; empty when none
  int iPinMappingColumns = 0;
  PINMPG_LIST pinMappings;       // file order
  int iDiffPinColumns = 0;
  DIFPIN_LIST diffPins;          // file order
  unsigned long ulLine = 0;      // the line of its [Component] keyword
  // Name counts beside the pin and mapping lists while rows are added (the mapping counts compare
  // the mappings with these pins); released when the component ends, since no row can join it
  // after that.
  PIN_NAME_COUNTS pinNameCounts;
  PINMPG_NAME_COUNTS pinMappingNameCounts;

  // The sub-parameters and keywords of later versions, read only in a check of such a version.
  std::optional<std::string> pszSiLocation;  // as given ("Die", "Pin" or a faulty word)
  std::optional<std::string> pszTimingLocation;
  bool bPinMappingExtRef = false;  // the [Pin Mapping] rows may have the ext_ref column
  int iSeriesPinMappingColumns = 0;
  SRSPIN_LIST seriesPinMappings;       // file order
  bool bSeriesSwitchGroups = false;    // the keyword was given
  SWGRP_LIST seriesSwitchGroups;       // the states, file order
  RPTPIN_LIST repeaterPins;            // file order
  BUSLBL_LIST busLabels;               // file order
  DIEPAD_LIST dieSupplyPads;           // file order
  ALTPKG_LIST alternatePackageModels;  // file order
  ICMGRP_LIST interconnectModelGroups;  // file order
  std::vector<NODEDECL> nodeDeclarations;    // file order
  unsigned long ulNodeDeclarationsLine = 0;  // of the first [Node Declarations]; 0 for none
  std::vector<CKTCALL> circuitCalls;         // file order
  std::unique_ptr<EMI_COMPONENT> pEmi;       // [Begin EMI Component]; null when not given
};

// Scanner hooks of the component group.
void CMPNT_Init();
void CMPNT_Parse(int iKind, int iId, char *szText);
void CMPNT_KeywordEnd(int iNewId);

void CMPNT_SetNext(CMPNT *pCmpnt, std::unique_ptr<CMPNT> pNext);
// Releases a list (which may be empty) without recursing through its links.
void CMPNT_FreeList(std::unique_ptr<CMPNT> &pHead);

// The checks over all components after the scan, newest first.
void CMPNT_CheckAll(CMPNT *pHead);

// [Package] keyword line of the component; szText is what follows the keyword.
void CMPNT_AddPackage(CMPNT *pCmpnt, const char *szText);

// Column header lines of the three tables; szText is what follows the keyword. A second table
// keyword in one component is reported and its header ignored. The [Pin] header also records
// where R_pin, L_pin and C_pin stand, in columns.
void CMPNT_PinHeader(CMPNT *pCmpnt, PINCOLUMNS &columns, const char *szText);
void CMPNT_PinMappingHeader(CMPNT *pCmpnt, const char *szText);
void CMPNT_DiffPinHeader(CMPNT *pCmpnt, const char *szText);
// The header lines of the tables of later versions. A second keyword of one of them in a
// component is read as the first: the format does not limit them to one.
void CMPNT_SeriesPinMappingHeader(CMPNT *pCmpnt, const char *szText);
void CMPNT_RepeaterPinHeader(const char *szText);
void CMPNT_BusLabelHeader(const char *szText);
void CMPNT_DieSupplyPadsHeader(const char *szText);

// The container's models by name, for the checks of later versions that ask what a
// model_name names: the first model of each name in the file.
struct CMPNT_MODELS {
  CMN_NAMEMAP<const MDL *> byName;
};
CMPNT_MODELS CMPNT_IndexModels(const MDL *pHead);

// What a model_name of a component's table names: a [Model], a [Model Selector], or neither.
struct CMPNT_MODEL_REF {
  const MDL *pModel = nullptr;
  bool bSelector = false;
};
CMPNT_MODEL_REF CMPNT_FindModel(const CMPNT_MODELS &models, std::string_view szName);

// True when the model's Model_type is one of the words (as MDL's table of types writes them).
bool CMPNT_ModelTypeIs(const MDL &model, const std::string_view *pWords, size_t uiWords);
template <size_t N>
bool CMPNT_ModelTypeIs(const MDL &model, const std::string_view (&words)[N]) {
  return CMPNT_ModelTypeIs(model, words, N);
}

// Module state back to its program-start values.
void CMPNT_ResetRun();
