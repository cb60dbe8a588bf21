// swgrp.h — a component's [Series Switch Groups] (IBIS 3.0): the allowed states of its series
// switches, each a list of On and Off groups ended by "/", and the check of their group names.
#pragma once

#include <vector>

#include "cmn/cmn.h"

// One state, from its On or Off to its "/", which may lie lines later.
struct SWGRP {
  std::vector<CMN_FIXSTR<20>> onGroups;  // in the order given
  std::vector<CMN_FIXSTR<20>> offGroups;
  unsigned long ulLine = 0;  // the line the state begins on
  bool bEnded = false;       // its "/" was read
  bool bCut = false;         // a later [Series Switch Groups] began before its "/"
  // The state began with another word than On or Off: its names are passed over.
  bool bFaulty = false;
};

struct SWGRP_LIST {
  std::vector<SWGRP> states;
  // Where the names read now go: the state's On or Off list, or neither.
  enum Mode : int { MODE_NONE, MODE_ON, MODE_OFF } eMode = MODE_NONE;
};

// The [Series Switch Groups] keyword line: a state left open by an earlier table of the
// component goes on no further.
void SWGRP_Keyword(SWGRP_LIST &list);

// Reads one data line: words, On, Off and "/" (a word of its own even when written against a
// name), into the states of the list.
void SWGRP_ParseLine(SWGRP_LIST &list, const char *szText);

// The checks of one component's states after the scan: every state ended, every group name
// given by the component's [Series Pin Mapping] (groups).
void SWGRP_CheckAll(const SWGRP_LIST &list, const CMN_NAMEMAP<bool> &groups,
                    const char *szComponent);
