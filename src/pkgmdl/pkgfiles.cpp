// pkgfiles.cpp — package models from package files: lists the ".pkg" files beside the .ibs file,
// finds those that define a wanted package model, and scans each of them into the container.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cmn/cmn.h"
#include "parse/parse.h"
#include "pkgmdl/pkgmdl.h"
#include "report/report.h"

namespace {

constexpr size_t kListedNameLimit = 259;
constexpr size_t kDefineLineSize = 81;  // 80 characters and the terminator
constexpr size_t kDefineKeywordLength = 22;

// The spellings the search accepts; the scanner itself is more lenient.
constexpr const char *kDefineKeywords[] = {
    "[DEFINE PACKAGE MODEL]",
    "[DEFINE PACKAGE_MODEL]",
    "[DEFINE_PACKAGE MODEL]",
    "[DEFINE_PACKAGE_MODEL]",
};

bool HasPkgExtension(const std::string &szName) {
  return szName.size() >= 4 && CMN_StrEqualNoCase(szName.c_str() + szName.size() - 4, ".pkg");
}

bool IsDefineLine(const char *pLine) {
  if (pLine[0] != '[') return false;
  for (const char *szKeyword : kDefineKeywords) {
    if (CMN_StrNEqualNoCase(pLine, szKeyword, kDefineKeywordLength)) return true;
  }
  return false;
}

}  // namespace

int PKGMDL_ListPkgFiles(const std::string &szDirectoryPrefix, std::vector<std::string> &outNames) {
  namespace fs = std::filesystem;
  outNames.clear();
  std::error_code ec;
  fs::directory_iterator it(szDirectoryPrefix.empty() ? fs::path(".") : fs::path(szDirectoryPrefix),
                            ec);
  if (ec) return 0;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    const std::string szName = it->path().filename().string();
    // Linux has no hidden or system attribute: a leading period is what hides a file.
    if (!szName.empty() && szName[0] != '.' && HasPkgExtension(szName)) {
      std::error_code ecType;
      if (it->is_regular_file(ecType)) outNames.push_back(szName.substr(0, kListedNameLimit));
    }
  }
  if (ec) {
    outNames.clear();
    return 0;
  }
  // Byte-wise, so that every machine scans the files in the same order.
  std::sort(outNames.begin(), outNames.end());
  return 1;
}

int PKGMDL_FileDefines(const char *szFileName, const char *szName) {
  RPT_ASSERT(szFileName != nullptr && szName != nullptr);
  CMN_FileHandle file;
  std::string szOpenedName;
  if (!CMN_OpenFile(szFileName, MODE_PKG, file, szOpenedName)) return 0;
  const size_t uiNameLength = std::strlen(szName);
  char acLine[kDefineLineSize];
  while (CMN_ReadLine(acLine, sizeof acLine, file.get()) != nullptr) {
    const char *pCursor = acLine;
    CMN_SkipBlanks(pCursor);
    if (!IsDefineLine(pCursor)) continue;
    CMN_SkipPastBracket(pCursor);
    // Only as many characters as the wanted name has: a longer name beginning with it matches.
    if (std::strncmp(pCursor, szName, uiNameLength) == 0) return 1;
  }
  return 0;
}

int PKGMDL_SearchPkgFiles(const char *szName) {
  RPT_ASSERT(szName != nullptr);
  char szPrefix[CMN_PATH_MAX + 1];
  CMN_GetDirectoryPrefix(szPrefix);
  std::vector<std::string> names;
  if (!PKGMDL_ListPkgFiles(szPrefix, names)) return 0;
  int bScanned = 0;
  for (const std::string &szFile : names) {
    if (PKGMDL_FileDefines(szFile.c_str(), szName) && PARSE_File(szFile.c_str(), MODE_PKG)) {
      bScanned = 1;
    }
  }
  return bScanned;
}

int PKGMDL_SearchPkgFilesForAny(const CMN_NAMEMAP<bool> &names) {
  if (names.Size() == 0) return 0;
  char szPrefix[CMN_PATH_MAX + 1];
  CMN_GetDirectoryPrefix(szPrefix);
  std::vector<std::string> files;
  if (!PKGMDL_ListPkgFiles(szPrefix, files)) return 0;
  int bScanned = 0;
  for (const std::string &szFile : files) {
    bool bDefines = false;
    {
      CMN_FileHandle file;
      std::string szOpenedName;
      if (!CMN_OpenFile(szFile.c_str(), MODE_PKG, file, szOpenedName)) continue;
      char acLine[kDefineLineSize];
      while (!bDefines && CMN_ReadLine(acLine, sizeof acLine, file.get()) != nullptr) {
        const char *pCursor = acLine;
        CMN_SkipBlanks(pCursor);
        if (!IsDefineLine(pCursor)) continue;
        CMN_SkipPastBracket(pCursor);
        // A wanted name is one of the beginnings of the defined name: the line is short, so
        // trying each of them costs less than comparing every wanted name.
        const std::string_view szDefined(pCursor);
        for (size_t uiLength = 1; uiLength <= szDefined.size() && !bDefines; ++uiLength) {
          bDefines = names.Find(szDefined.substr(0, uiLength)) != nullptr;
        }
      }
    }
    if (bDefines && PARSE_File(szFile.c_str(), MODE_PKG)) bScanned = 1;
  }
  return bScanned;
}
