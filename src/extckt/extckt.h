// extckt.h — the [External Circuit] section (IBIS 4.1): a top-level keyword naming a circuit in
// one of the external languages, its sub-parameter block shared with [External Model], its
// [End External Circuit], the look-up by name that [Circuit Call]s make, and the checks of every
// circuit after the scan.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cmn/cmn.h"
#include "extmdl/extmdl.h"

struct CMPNT;
struct MDL;

struct EXTCKT {
  std::unique_ptr<EXTCKT> pNext;  // the circuit defined before this one
  std::string szName;             // as given; may be empty
  EXTMDL block;
  CMN_NAMEMAP<bool> portNames;  // its ports, as EXTMDL_HasPort finds them; made at its end
  unsigned long ulLine = 0;     // the line of its keyword
};

// Scanner hooks of the group.
// Keyword-start hook: a new circuit at the head of the container's list, current from now on.
void EXTCKT_Init();
// The keyword lines ([External Circuit] and its name, [End External Circuit]) and the data
// lines of the block.
void EXTCKT_Parse(int iKind, int iId, char *szText);
// A recognised keyword line follows: the block ends (reported when that keyword is not its end).
void EXTCKT_KeywordEnd(int iNewId);

void EXTCKT_SetNext(EXTCKT *pExtckt, std::unique_ptr<EXTCKT> pNext);
// Releases a list (which may be empty) without recursing through its links.
void EXTCKT_FreeList(std::unique_ptr<EXTCKT> &pHead);

// The first circuit of the run's container named exactly szName, or nullptr.
const EXTCKT *EXTCKT_Find(std::string_view szName);

// After the scan, newest first: no circuit has a [Model]'s name, and each is called by a
// [Circuit Call] of some component.
void EXTCKT_CheckAll(const EXTCKT *pHead, const MDL *pModels, const CMPNT *pComponents);

// Module state back to its program-start values.
void EXTCKT_ResetRun();
