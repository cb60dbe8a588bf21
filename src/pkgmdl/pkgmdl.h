// pkgmdl.h — the package model section: [Define Package Model] through [End Package Model], read
// from the .ibs file and from package files, and the look-ups the component checks use.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct MTX;

struct PKGMDL {
  std::unique_ptr<PKGMDL> pNext;  // the package model read before this one
  std::string szName;             // at most 40 characters
  std::string szManufacturer;     // at most 40 characters
  std::string szOEM;              // at most 40 characters
  std::string szDescription;      // at most 60 characters
  unsigned uiNumberOfPins = 0;    // 0: not given or not usable
  // The [Pin Numbers] list in file order: empty until its first name; then uiNumberOfPins slots
  // as counted when it was made, the filled ones first (an empty text is an empty slot).
  std::vector<std::string> ppszPinNumbers;
  std::unique_ptr<MTX> pResistance;
  std::unique_ptr<MTX> pInductance;
  std::unique_ptr<MTX> pCapacitance;

  PKGMDL();
  ~PKGMDL();
};

// Scanner hooks of the package model group (both scan modes).
void PKGMDL_Init();
void PKGMDL_Parse(int iKind, int iId, char *szText);
void PKGMDL_KeywordEnd(int iNewId);

void PKGMDL_SetNext(PKGMDL *pPkgMdl, std::unique_ptr<PKGMDL> pNext);
// Releases a list (which may be empty) without recursing through its links.
void PKGMDL_Destroy(std::unique_ptr<PKGMDL> &pHead);

// The duplicate-name check over all package models after the components were checked.
void PKGMDL_CheckAll(PKGMDL *pHead);

// 1 (and the record, when ppOut is not null) for the first package model of the list from pFirst
// on whose name is exactly szName; 0 when there is none.
int PKGMDL_Find(PKGMDL *pFirst, const char *szName, PKGMDL **ppOut = nullptr);
// 1 with the 1-based position of the pin in the current package model's [Pin Numbers] list.
int PKGMDL_GetPinIndex(const char *szPin, unsigned &uiOutIndex);
// Walks the [Pin Numbers] names of the package model named szName: bRestart 1 starts at the
// first name, 0 moves to the next. 1 with the name, 0 when the walk is over (or no such model).
int PKGMDL_NextPinNumber(PKGMDL *pFirst, const char *szName, int bRestart,
                         const char *&szOutPin);
// Scans every package file of the .ibs file's directory that defines szName; 1 when at least
// one was scanned.
int PKGMDL_SearchPkgFiles(const char *szName);

void PKGMDL_ResetRun();
