// fileref.cpp — file names and file references judged by the run's IBIS version.
#include "fileref/fileref.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "report/report.h"
#include "ver/ver.h"

namespace {

// Besides letters, digits and the period: the characters every version allows in a file name
// (those DOS allowed, which later versions kept).
constexpr char kPunctuation[] = "_^$~!#%&-{}()@'`";

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool InNameSet(char c) {
  return IsLetterOrDigit(c) || c == '.' || (c != '\0' && std::strchr(kPunctuation, c) != nullptr);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string_view FILEREF_Extension(std::string_view szName) {
  const size_t uiPeriod = szName.rfind('.');
  return uiPeriod == std::string_view::npos ? std::string_view() : szName.substr(uiPeriod + 1);
}

std::vector<FILEREF_NAME_FAULT> FILEREF_NameFaults(std::string_view szName, bool bStemAlone) {
  const VER_RULES &rules = VER_Rules();
  std::vector<FILEREF_NAME_FAULT> faults;
  int iPeriods = 0;
  for (char c : szName) {
    if (rules.bFileNameLowerCase && IsUpper(c)) faults.push_back({FF_UPPER_CASE, c, 0});
    if (!InNameSet(c)) faults.push_back({FF_CHARACTER, c, 0});
    if (c == '.' && ++iPeriods > 1 && !rules.bFileNameStemForm) {
      faults.push_back({FF_EXTRA_PERIOD, '\0', 0});
    }
  }
  if (iPeriods == 0 && !bStemAlone) faults.push_back({FF_NO_PERIOD, '\0', 0});
  if (rules.uiFileNameLimit != 0 && szName.size() > rules.uiFileNameLimit) {
    faults.push_back({FF_NAME_TOO_LONG, '\0', rules.uiFileNameLimit});
  }
  const size_t uiPeriod = szName.rfind('.');
  const size_t uiStem = uiPeriod == std::string_view::npos ? szName.size() : uiPeriod;
  if (rules.uiFileStemLimit != 0 && uiStem > rules.uiFileStemLimit) {
    faults.push_back({FF_STEM_TOO_LONG, '\0', rules.uiFileStemLimit});
  }
  if (rules.bFileNameStemForm && uiPeriod != std::string_view::npos) {
    if (uiPeriod + 1 == szName.size()) faults.push_back({FF_ENDS_WITH_PERIOD, '\0', 0});
    if (uiPeriod == 0) faults.push_back({FF_NO_STEM, '\0', 0});
  }
  return faults;
}

bool FILEREF_Check(std::string_view szReference, const char *szWhat, const char *szExtension,
                   unsigned uiFlags) {
  RPT_ASSERT(szWhat != nullptr);
  const VER_RULES &rules = VER_Rules();
  const std::string szText(szReference);
  bool bClean = true;

  std::string_view szName = szReference;
  if (rules.bFileRefRelativePaths) {
    if (FILEREF_IsAbsolute(szReference)) {
      RPT_ErrorAtLine(MSG_FILE_REF_ABSOLUTE, szWhat, szText.c_str());
      bClean = false;
    }
    if (szReference.find("./") != std::string_view::npos) {
      RPT_ErrorAtLine(MSG_FILE_REF_DOT_SLASH, szWhat, szText.c_str());
      bClean = false;
    }
    const size_t uiSlash = szReference.rfind('/');
    if (uiSlash != std::string_view::npos) szName = szReference.substr(uiSlash + 1);
  } else {
    // Before 7.0 no rule for directories is known: the name is judged, whatever leads to it.
    const size_t uiSlash = szReference.find_last_of("/\\");
    if (uiSlash != std::string_view::npos) szName = szReference.substr(uiSlash + 1);
  }
  if ((uiFlags & FILEREF_PATH_ONLY) != 0) return bClean;
  if (szName.empty()) {
    RPT_ErrorAtLine(MSG_FILE_REF_NO_FILE, szWhat, szText.c_str());
    return false;
  }

  const std::string szFileName(szName);
  const char *szShown = szFileName.c_str();
  for (const FILEREF_NAME_FAULT &fault :
       FILEREF_NameFaults(szName, (uiFlags & FILEREF_STEM_ALONE) != 0)) {
    bClean = false;
    switch (fault.eFault) {
      case FF_UPPER_CASE:
        RPT_ErrorAtLine(MSG_FILE_REF_UPPER_CASE, szWhat, szShown, fault.cCharacter);
        break;
      case FF_CHARACTER:
        RPT_ErrorAtLine(MSG_FILE_REF_CHARACTER, szWhat, szShown, fault.cCharacter);
        break;
      case FF_EXTRA_PERIOD: RPT_ErrorAtLine(MSG_FILE_REF_PERIODS, szWhat, szShown); break;
      case FF_NO_PERIOD: RPT_ErrorAtLine(MSG_FILE_REF_NO_EXTENSION, szWhat, szShown); break;
      case FF_NAME_TOO_LONG:
        RPT_ErrorAtLine(MSG_FILE_REF_TOO_LONG, szWhat, szShown,
                        static_cast<unsigned>(fault.uiLimit), rules.szName);
        break;
      case FF_STEM_TOO_LONG:
        RPT_ErrorAtLine(MSG_FILE_REF_STEM_TOO_LONG, szWhat, szShown,
                        static_cast<unsigned>(fault.uiLimit), rules.szName);
        break;
      case FF_ENDS_WITH_PERIOD:
        RPT_ErrorAtLine(MSG_FILE_REF_ENDS_WITH_PERIOD, szWhat, szShown);
        break;
      case FF_NO_STEM: RPT_ErrorAtLine(MSG_FILE_REF_NO_STEM, szWhat, szShown); break;
    }
  }

  if (szExtension != nullptr && szName.find('.') != std::string_view::npos) {
    const std::string_view szGiven = FILEREF_Extension(szName);
    // Where names are lower case an upper-case extension has been reported already.
    const bool bSame =
        rules.bFileNameLowerCase ? EqualNoCase(szGiven, szExtension) : szGiven == szExtension;
    if (!bSame && !szGiven.empty()) {
      RPT_ErrorAtLine(MSG_FILE_REF_EXTENSION, szWhat, szShown, szExtension);
      bClean = false;
    }
  }
  return bClean;
}

bool FILEREF_StaysBelow(std::string_view szReference) {
  if (szReference.empty() || FILEREF_IsAbsolute(szReference)) return false;
  size_t uiStart = 0;
  while (uiStart <= szReference.size()) {
    size_t uiEnd = szReference.find_first_of("/\\", uiStart);
    if (uiEnd == std::string_view::npos) uiEnd = szReference.size();
    const std::string_view szPart = szReference.substr(uiStart, uiEnd - uiStart);
    if (szPart == "." || szPart == "..") return false;
    uiStart = uiEnd + 1;
  }
  return true;
}

bool FILEREF_InsideDirectory(const std::string &szDirectory, const std::string &szPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Made absolute first: the part of a path that exists is resolved, the rest is kept.
  const fs::path base = fs::weakly_canonical(
      fs::absolute(szDirectory.empty() ? fs::path(".") : fs::path(szDirectory), ec), ec);
  if (ec) return true;
  const fs::path target = fs::weakly_canonical(fs::absolute(fs::path(szDirectory + szPath), ec), ec);
  if (ec) return true;
  const fs::path relative = target.lexically_relative(base);
  return !relative.empty() && *relative.begin() != "..";
}

bool FILEREF_IsAbsolute(std::string_view szPath) {
  if (szPath.empty()) return false;
  if (szPath[0] == '/' || szPath[0] == '\\') return true;
  const char c = szPath[0];
  return szPath.size() >= 2 && szPath[1] == ':' &&
         ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

bool FILEREF_PathReported(std::string_view szReference) {
  return VER_Rules().bFileRefRelativePaths &&
         (FILEREF_IsAbsolute(szReference) || szReference.find("./") != std::string_view::npos);
}
