// refmap.cpp — the files a [Reference Designator Map] names: each judged once, and read once
// for the names of its [Component]s or boards, never run or scanned as a check of its own.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "cmn/cmn.h"
#include "ebd/ebd.h"
#include "fileref/fileref.h"

namespace {

// The longest line looked at; the rest of a longer one is passed over.
constexpr size_t kLineRoom = 1024;

struct MappedFile {
  EBD_MAPPED eState = MAPPED_NOT_FOUND;
  CMN_NAMEMAP<bool> names;  // the component (or board) names it gives
};

struct MappedState {
  std::map<std::string, MappedFile, std::less<>> files;  // by reference as written
};
thread_local MappedState gMapped;

std::string Upper(std::string_view szText) {
  std::string szOut(szText);
  for (char &c : szOut) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == ' ' || c == '\t') c = '_';
  }
  return szOut;
}

std::string_view Trimmed(std::string_view szText) {
  while (!szText.empty() && CMN_IsSpace(szText.front())) szText.remove_prefix(1);
  while (!szText.empty() && CMN_IsSpace(szText.back())) szText.remove_suffix(1);
  return szText;
}

// Reads the keyword lines of the file for the names after the one keyword sought; honours the
// file's [Comment Char] so that a comment is not taken for part of a name.
void ReadNames(std::FILE *pFile, bool bBoards, CMN_NAMEMAP<bool> &names) {
  const std::string_view szSought = bBoards ? "BEGIN_BOARD_DESCRIPTION" : "COMPONENT";
  char acLine[kLineRoom + 1];
  char cComment = '|';
  bool bLineStart = true;
  while (std::fgets(acLine, sizeof acLine, pFile) != nullptr) {
    std::string_view szLine(acLine);
    const bool bWhole = !szLine.empty() && szLine.back() == '\n';
    const bool bStart = bLineStart;
    bLineStart = bWhole;
    if (!bStart) continue;  // the rest of a long line
    szLine = Trimmed(szLine);
    if (szLine.empty() || szLine.front() != '[') continue;
    const size_t uiClose = szLine.find(']');
    if (uiClose == std::string_view::npos) continue;
    const std::string szKeyword = Upper(szLine.substr(1, uiClose - 1));
    std::string_view szValue = szLine.substr(uiClose + 1);
    if (szKeyword == "COMMENT_CHAR") {
      szValue = Trimmed(szValue);
      if (szValue.size() >= 6 && szValue.substr(1, 5) == "_char") cComment = szValue.front();
      continue;
    }
    if (szKeyword != szSought) continue;
    const size_t uiComment = szValue.find(cComment);
    if (uiComment != std::string_view::npos) szValue = szValue.substr(0, uiComment);
    szValue = Trimmed(szValue);
    if (!szValue.empty()) names.Get(szValue);
  }
}

bool SameFile(const std::string &szA, const std::string &szB) {
  std::error_code ec;
  return std::filesystem::equivalent(szA, szB, ec) && !ec;
}

}  // namespace

EBD_MAPPED EBD_LookUpMapped(const std::string &szReference, bool bBoards,
                            const std::string &szName, bool &bFound) {
  bFound = false;
  auto [it, bNew] = gMapped.files.try_emplace(szReference);
  MappedFile &file = it->second;
  if (bNew) {
    namespace fs = std::filesystem;
    const std::string &szPrefix = CMN_DirectoryPrefix();
    const std::string szPath = szPrefix + szReference;
    std::error_code ec;
    if (!FILEREF_StaysBelow(szReference) || !FILEREF_InsideDirectory(szPrefix, szReference)) {
      file.eState = MAPPED_OUTSIDE;
    } else if (!fs::is_regular_file(szPath, ec) || ec) {
      file.eState = MAPPED_NOT_FOUND;
    } else if (!EBD_SelfPath().empty() && SameFile(szPath, EBD_SelfPath())) {
      file.eState = MAPPED_SELF;
    } else if (const uintmax_t uiSize = fs::file_size(szPath, ec);
               ec || uiSize > EBD_MAPPED_SIZE_LIMIT) {
      file.eState = ec ? MAPPED_NOT_FOUND : MAPPED_TOO_LARGE;
    } else if (std::FILE *pFile = std::fopen(szPath.c_str(), "rb"); pFile == nullptr) {
      file.eState = MAPPED_NOT_FOUND;
    } else {
      ReadNames(pFile, bBoards, file.names);
      std::fclose(pFile);
      file.eState = MAPPED_READ;
    }
  }
  if (file.eState == MAPPED_READ) bFound = file.names.Find(szName) != nullptr;
  return file.eState;
}

void EBD_ResetMapped() { gMapped = MappedState(); }
