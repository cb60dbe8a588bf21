// altpkg.cpp — the lists of a component's [Alternate Package Models]: their keyword lines and
// names while the file is read, and after the scan the look-up of every name among the package
// models of the file and of the .pkg files beside it.
#include "altpkg/altpkg.h"

#include "cmn/cmn.h"
#include "cmpnt/cmpnt.h"
#include "ibis/ibis.h"
#include "parse/parse.h"
#include "pkgmdl/pkgmdl.h"
#include "report/report.h"

namespace {

constexpr size_t kNameLimit = 40;

bool InContainer(IBIS *pIbis, const std::string &szName) {
  PKGMDL *pFirst = nullptr;
  return IBIS_GetPackageModels(pIbis, pFirst) && PKGMDL_Find(pFirst, szName.c_str());
}

}  // namespace

void ALTPKG_Begin(ALTPKG_LIST &list) {
  if (list.ulLine == 0) list.ulLine = PARSE_GetLineNumber();
  list.bOpen = true;
}

void ALTPKG_End(ALTPKG_LIST &list) {
  if (!list.bOpen) RPT_ErrorAtLine(MSG_END_ALTERNATE_WITHOUT_BEGIN);
  list.bOpen = false;
}

void ALTPKG_Interrupt(ALTPKG_LIST &list) {
  if (!list.bOpen) return;
  RPT_ErrorAtLine(MSG_ALTERNATE_PACKAGE_MODELS_NOT_ENDED);
  list.bOpen = false;
}

void ALTPKG_ParseName(ALTPKG_LIST &list, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  ALTPKG &name = list.names.emplace_back();
  name.ulLine = PARSE_GetLineNumber();
  // As the name of [Package Model]: the whole line, blanks included.
  CMN_CopyString(name.szName, szText, kNameLimit, "Alternate_Package_Model");
  CMN_CheckReservedWord(name.szName.c_str());
}

void ALTPKG_CheckAll(const CMPNT *pHead) {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) return;
  // The names the file itself does not define, looked for in the package files all at once, so
  // that the files are read once however many names are missing.
  CMN_NAMEMAP<bool> missing;
  for (const CMPNT *p = pHead; p != nullptr; p = p->pNext.get()) {
    for (const ALTPKG &name : p->alternatePackageModels.names) {
      if (!name.szName.empty() && !InContainer(pIbis, name.szName)) missing.Get(name.szName);
    }
  }
  PKGMDL_SearchPkgFilesForAny(missing);
  for (const CMPNT *p = pHead; p != nullptr; p = p->pNext.get()) {
    const ALTPKG_LIST &list = p->alternatePackageModels;
    if (list.ulLine != 0 && p->szPackageModel.empty()) {
      RPT_Error(MSG_ALTERNATE_PACKAGE_MODELS_WITHOUT_PACKAGE_MODEL, p->szName.c_str());
    }
    for (const ALTPKG &name : list.names) {
      if (name.szName.empty() || missing.Find(name.szName) == nullptr) continue;
      if (!InContainer(pIbis, name.szName)) {
        RPT_Error(MSG_ALTERNATE_PACKAGE_MODEL_NOT_FOUND, name.szName.c_str(), p->szName.c_str());
      }
    }
  }
}
