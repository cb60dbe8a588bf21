// pkgmdl.h — the package model section: [Define Package Model] through [End Package Model], read
// from the .ibs file and from package files, and the look-ups the component checks use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cmn/cmn.h"
#include "pkgsect/pkgsect.h"

struct MTX;

struct PKGMDL {
  std::unique_ptr<PKGMDL> pNext;  // the package model read before this one
  std::string szName;             // at most 40 characters
  std::string szManufacturer;     // at most 40 characters
  std::string szOEM;              // at most 40 characters
  std::string szDescription;      // at most 60 characters
  unsigned uiNumberOfPins = 0;    // 0: not given or not usable
  // The [Pin Numbers] slot array: uiPinSlots slots (0 while it does not exist; made at the first
  // name with the pin count of that moment). Slots fill in order, so only the filled ones are
  // stored: ppszPinNumbers holds them in file order and every later slot is empty.
  std::vector<CMN_FIXSTR<5>> ppszPinNumbers;
  unsigned uiPinSlots = 0;
  // [Number Of Sections] (0: not given or not usable), the pins' stubs it allows, and the
  // [Merged Pins] lists; read in the runs of later versions only.
  unsigned uiNumberOfSections = 0;
  PKGSECT_STUBS sections;
  PKGSECT_MERGED_LIST mergedPins;
  std::unique_ptr<MTX> pResistance;
  std::unique_ptr<MTX> pInductance;
  std::unique_ptr<MTX> pCapacitance;
  std::string szFile;        // the .ibs or package file read, as its "Checking" line names it
  unsigned long ulLine = 0;  // the line of its [Define Package Model]
  // Bookkeeping of the name index behind PKGMDL_Find: the index generation that last placed the
  // record, and its place (0 for the oldest record of the list).
  uint64_t ulFindGeneration = 0;
  uint64_t ulFindAge = 0;

  PKGMDL();
  ~PKGMDL();
};

// Allocates an empty record (every text empty, no pin count, no slots, no matrices). Returns 1.
int PKGMDL_Create(std::unique_ptr<PKGMDL> &pOut);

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
// on whose name is exactly szName; 0 when there is none (or pFirst is null). Answers through an
// index of the names, brought up to date with the records prepended since the last call.
int PKGMDL_Find(PKGMDL *pFirst, const char *szName, PKGMDL **ppOut = nullptr);
// 1 with the 1-based position of the pin in the current package model's [Pin Numbers] list.
int PKGMDL_GetPinIndex(const char *szPin, unsigned &uiOutIndex);
// Walks the [Pin Numbers] names of the package model named szName: bRestart 1 starts at the
// first name, 0 moves to the next. 1 with the name, 0 when the walk is over (or no such model).
int PKGMDL_NextPinNumber(PKGMDL *pFirst, const char *szName, int bRestart, const char *&szOutPin);
// Scans every package file of the .ibs file's directory that defines szName, in byte-wise order
// of their names; 1 when at least one was scanned. The search reports nothing of its own; the
// files it opens and scans report as any file does.
int PKGMDL_SearchPkgFiles(const char *szName);
// PKGMDL_SearchPkgFiles for many names at once: each package file is read once, and scanned
// once when it defines one of the names (its [Define Package Model] name begins with it, as
// PKGMDL_FileDefines matches). Empty names match nothing. 1 when a file was scanned.
int PKGMDL_SearchPkgFilesForAny(const CMN_NAMEMAP<bool> &names);
// Whether the package file (a bare name, opened in the .ibs file's directory) has a
// [Define Package Model] line whose name begins with szName.
int PKGMDL_FileDefines(const char *szFileName, const char *szName);
// The bare names of the regular, non-hidden entries of the directory (the current directory for
// an empty prefix) that end in ".pkg" in any case, in byte-wise order. 0 with no names when the
// directory cannot be listed.
int PKGMDL_ListPkgFiles(const std::string &szDirectoryPrefix, std::vector<std::string> &outNames);

// The module state (current package model, keyword ids, walk position, indexes) as at program
// start.
void PKGMDL_ResetRun();
