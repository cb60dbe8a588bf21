// icmgrp.h — a component's [Interconnect Model Group]s (IBIS 7.0): the Interconnect Model Sets a
// simulation of the component may take its interconnect models from, each in the .ibs file
// (NA) or in an .ims file beside it; and after the scan the search of those sets (the .ims files
// scanned once each) and the checks of their terminals against the component.
#pragma once

#include <string>
#include <vector>

struct CMPNT;

// One line of a group: a set and where it is.
struct ICMGRP_ENTRY {
  std::string szSet;        // at most 40 characters
  std::string szReference;  // the .ims file reference, or "NA" as written
  bool bInIbs = false;      // NA: the set is in the .ibs file
  unsigned long ulLine = 0;
};

struct ICMGRP {
  std::string szName;  // at most 40 characters; may be empty
  std::vector<ICMGRP_ENTRY> entries;
  unsigned long ulLine = 0;  // the line of its keyword
};

// A component's groups in file order, and whether the last one is still open.
struct ICMGRP_LIST {
  std::vector<ICMGRP> groups;
  bool bOpen = false;
};

// The keyword lines of the pair (szValue: what follows the bracket) and the lines of the open
// group. A keyword line of the
// component other than the group's end comes while a group is open (or the component ends):
// ICMGRP_Interrupt reports the missing end at that line; nothing when no group is open.
void ICMGRP_Begin(ICMGRP_LIST &list, const char *szValue);
void ICMGRP_End(ICMGRP_LIST &list, const char *szValue, const char *szComponent);
void ICMGRP_Interrupt(ICMGRP_LIST &list, const char *szComponent);
void ICMGRP_ParseEntry(ICMGRP_LIST &list, const char *szText);

// After the scan and the component checks: the .ims files the groups name are scanned (each
// once, in the order the components are checked), every set a group lists is looked up where
// it says, its models' terminals are checked against the component's pins, supply signals, bus
// labels and die pads, and the models of one group against each other; a set of the .ibs file
// that no group lists is reported. pHead may be null (no component).
void ICMGRP_CheckAll(const CMPNT *pHead);
