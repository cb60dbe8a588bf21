// cmpnt.h — the component section: [Component] and the keywords that belong to it, and the
// checks over all components after the scan.
#pragma once

#include <memory>
#include <string>

#include "difpin/difpin.h"
#include "pin/pin.h"
#include "pinmpg/pinmpg.h"
#include "pkg/pkg.h"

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

// Module state back to its program-start values.
void CMPNT_ResetRun();
