// mdlsel.h — the [Model Selector] section (IBIS 3.0 and later): one record per selector, the
// models of a programmable buffer's modes listed under it with their descriptions, the checks
// of each selector when it ends and of every listed model after the scan, and the look-up by
// name that the pin checks (and the [Series Pin Mapping] checks) make.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One line under a [Model Selector]: a model and the description of its mode.
struct MDLSEL_ENTRY {
  std::string szModel;        // at most the version's model-name limit
  std::string szDescription;  // the rest of the line as written; empty when missing
  unsigned long ulLine = 0;
};

struct MDLSEL {
  std::unique_ptr<MDLSEL> pNext;      // the selector defined before this one
  std::string szName;                 // at most the version's model-name limit; may be empty
  std::vector<MDLSEL_ENTRY> entries;  // file order; the first is the default
  unsigned long ulLine = 0;           // the line of its [Model Selector] keyword
};

// Scanner hooks of the group.
// Keyword-start hook: a new selector at the head of the container's list, current from now on.
void MDLSEL_Init();
// The [Model Selector] keyword line (its name) and the data lines under it (its entries).
void MDLSEL_Parse(int iKind, int iId, char *szText);
// A recognised keyword line follows: the current selector ends (a selector without entries is
// reported).
void MDLSEL_KeywordEnd(int iNewId);

void MDLSEL_SetNext(MDLSEL *pMdlsel, std::unique_ptr<MDLSEL> pNext);
// Releases a list (which may be empty) without recursing through its links.
void MDLSEL_FreeList(std::unique_ptr<MDLSEL> &pHead);

// The first selector of the run's container named exactly szName (case matters), or nullptr.
// Constant time: selectors are indexed by name as they are read. Valid until the container goes.
const MDLSEL *MDLSEL_Find(std::string_view szName);

// After the scan: every model a selector lists is defined by a [Model] of the file. Selectors
// newest first, as the container keeps them; each one's entries in file order.
void MDLSEL_CheckAll(const MDLSEL *pHead);

// Module state (current selector, name index) back to its program-start values.
void MDLSEL_ResetRun();
