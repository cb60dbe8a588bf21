// altpkg.h — a component's [Alternate Package Models] … [End Alternate Package Models]
// (IBIS 4.0): the names of package models a tool may use instead of its [Package Model], and
// their look-up in the file and in the .pkg files beside it after the scan.
#pragma once

#include <string>
#include <vector>

struct CMPNT;

struct ALTPKG {
  std::string szName;  // at most 40 characters, blanks included
  unsigned long ulLine = 0;
};

// A component's alternate package models in file order, and where its lists stand.
struct ALTPKG_LIST {
  std::vector<ALTPKG> names;
  unsigned long ulLine = 0;  // the line of the first [Alternate Package Models]; 0 for none
  bool bOpen = false;        // a list has begun and not been ended
};

// The keyword lines, whose names follow on the lines below. A list of one component may be
// given in several parts.
void ALTPKG_Begin(ALTPKG_LIST &list);
void ALTPKG_End(ALTPKG_LIST &list);

// A keyword line of the component other than the list's end comes while a list is open: the
// list misses its end, reported at that line. Nothing when no list is open.
void ALTPKG_Interrupt(ALTPKG_LIST &list);

// One name line of the list.
void ALTPKG_ParseName(ALTPKG_LIST &list, const char *szText);

// The checks of all components' lists after the scan, newest component first: a list only with
// a [Package Model], and every name a package model of the file or, read once for all the names
// missing, of a .pkg file beside it.
void ALTPKG_CheckAll(const CMPNT *pHead);
