// cmn.cpp — file access and the basic text operations.
//
// Input files are read through a block buffer: one read per 64 KiB, lines cut out of it, so a
// large file costs a handful of system calls and no per-character stream overhead.
#include "cmn/cmn.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kBlockSize = 1 << 16;

// Directory part of the last .ibs file opened, up to and including its last separator.
thread_local std::string gszDirectoryPrefix;

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Opens one spelling of the path. A directory opens on Linux but cannot be read as text, so it
// counts as not opened.
std::FILE *TryOpen(const std::string &szPath) {
  std::FILE *pFile = std::fopen(szPath.c_str(), "rb");
  if (pFile == nullptr) return nullptr;
  struct stat info;
  if (fstat(fileno(pFile), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(pFile);
    return nullptr;
  }
  return pFile;
}

bool Fill(CMN_FILE &file) {
  if (file.bEof) return false;
  file.uiPos = 0;
  file.uiNulAt = file.uiTabAt = file.uiMarkAt = file.uiPlainUntil = CMN_FILE::kNotSearched;
  file.uiLen = std::fread(file.buffer.data(), 1, file.buffer.size(), file.pFile);
  if (file.uiLen == 0) {
    file.bEof = true;
    return false;
  }
  return true;
}

// The place of the next c in the block at or after uiFrom, or the block's end. The answer is kept
// in uiAt for the lines after, so a block without the character is searched once.
size_t NextInBlock(const CMN_FILE &file, char c, size_t &uiAt, size_t uiFrom) {
  if (uiAt == CMN_FILE::kNotSearched || uiAt < uiFrom) {
    const char *pFrom = file.buffer.data() + uiFrom;
    const void *pFound = std::memchr(pFrom, c, file.uiLen - uiFrom);
    uiAt = pFound != nullptr
               ? uiFrom + static_cast<size_t>(static_cast<const char *>(pFound) - pFrom)
               : file.uiLen;
  }
  return uiAt;
}

// Where the text of the block from its current place on first holds a NUL, a tab or the mark
// (the block's end when it holds none); found once for the lines before it.
size_t PlainUntil(CMN_FILE &file, char cMark) {
  if (file.uiPlainUntil == CMN_FILE::kNotSearched || file.uiPlainUntil < file.uiPos) {
    size_t uiAt = NextInBlock(file, '\0', file.uiNulAt, file.uiPos);
    uiAt = std::min(uiAt, NextInBlock(file, '\t', file.uiTabAt, file.uiPos));
    if (cMark != '\0') uiAt = std::min(uiAt, NextInBlock(file, cMark, file.uiMarkAt, file.uiPos));
    file.uiPlainUntil = uiAt;
  }
  return file.uiPlainUntil;
}

// CMN_ReadLine for any line: one that runs past the block or the buffer, or holds a NUL, a tab
// or the mark.
[[gnu::noinline]] char *ReadLineWalk(char *pcBuffer, size_t uiRoom, CMN_FILE &file,
                                     CMN_LINE_FACTS &facts, char cMark) {
  facts = CMN_LINE_FACTS();
  bool bNul = false;           // a NUL was stored: facts.uiLength ends there
  bool bMark = cMark == '\0';  // facts.uiMarkAt is set, or none is sought
  size_t uiLength = 0;  // characters stored
  size_t uiRaw = 0;     // bytes of the line before its line feed
  char cLast = '\0';    // the last of them
  bool bLineFeed = false;
  pcBuffer[0] = '\0';
  if (uiRoom == 0) return nullptr;
  while (file.uiPos < file.uiLen || Fill(file)) {
    const char *pStart = file.buffer.data() + file.uiPos;
    const size_t uiAvailable = file.uiLen - file.uiPos;
    const char *pLineFeed = static_cast<const char *>(std::memchr(pStart, '\n', uiAvailable));
    const size_t uiTake =
        pLineFeed != nullptr ? static_cast<size_t>(pLineFeed - pStart) : uiAvailable;
    const size_t uiCopy = uiTake < uiRoom - uiLength ? uiTake : uiRoom - uiLength;
    std::memcpy(pcBuffer + uiLength, pStart, uiCopy);
    if (!bNul && uiCopy > 0) {
      const size_t uiNul = NextInBlock(file, '\0', file.uiNulAt, file.uiPos) - file.uiPos;
      if (uiNul < uiCopy) {
        facts.uiLength = uiLength + uiNul;
        bNul = true;
      }
      const size_t uiEnd = bNul ? uiNul : uiCopy;
      const size_t uiTab = NextInBlock(file, '\t', file.uiTabAt, file.uiPos) - file.uiPos;
      if (uiTab < uiEnd) facts.bTab = true;
      if (!bMark) {
        const size_t uiMark = NextInBlock(file, cMark, file.uiMarkAt, file.uiPos) - file.uiPos;
        if (uiMark < uiEnd) {
          facts.uiMarkAt = uiLength + uiMark;
          bMark = true;
        }
      }
    }
    uiLength += uiCopy;
    uiRaw += uiTake;
    if (uiTake > 0) cLast = pStart[uiTake - 1];
    file.uiPos += uiTake;
    if (pLineFeed != nullptr) {
      file.uiPos++;
      bLineFeed = true;
      break;
    }
  }
  if (!bLineFeed && uiRaw == 0) return nullptr;
  if (bLineFeed) {
    if (cLast == '\r' && uiRaw <= uiRoom) uiLength--;
    if (uiLength < uiRoom) pcBuffer[uiLength++] = '\n';
  }
  pcBuffer[uiLength] = '\0';
  if (!bNul) facts.uiLength = uiLength;
  if (!bMark || cMark == '\0') facts.uiMarkAt = facts.uiLength;
  return pcBuffer;
}

}  // namespace

CMN_FILE::~CMN_FILE() {
  if (pFile != nullptr) std::fclose(pFile);
}

int CMN_OpenFile(const char *szName, int eMode, CMN_FileHandle &outFile, std::string &szOutName) {
  RPT_ASSERT(szName != nullptr);
  RPT_ASSERT(eMode == MODE_IBS || eMode == MODE_PKG);
  std::string szName260(szName, strnlen(szName, CMN_PATH_MAX));
  if (eMode == MODE_IBS) {
    size_t uiSep = szName260.find_last_of("\\/");
    if (uiSep == std::string::npos) {
      szOutName = szName260;
      gszDirectoryPrefix.clear();
    } else {
      szOutName = szName260.substr(uiSep + 1);
      gszDirectoryPrefix = szName260.substr(0, uiSep + 1);
    }
    size_t uiDot = szOutName.rfind('.');
    if (uiDot != std::string::npos) {
      if (!CMN_StrEqualNoCase(szOutName.c_str() + uiDot, ".ibs")) {
        RPT_Error(MSG_NEEDS_IBS_EXTENSION);
        return 0;
      }
    } else if (szOutName.size() + 4 > CMN_PATH_MAX) {
      RPT_Error(MSG_CANNOT_APPEND_EXTENSION);
      return 0;
    } else {
      szOutName += ".ibs";
    }
  } else {
    RPT_ASSERT(std::strlen(szName) < CMN_PATH_MAX);
    szOutName = szName;
  }
  if (gszDirectoryPrefix.size() + szOutName.size() > CMN_PATH_MAX) {
    RPT_Error(MSG_CANNOT_ASSEMBLE_FILENAME);
    return 0;
  }

  std::string szPath = gszDirectoryPrefix + szOutName;
  std::FILE *pFile = TryOpen(szPath);
  if (pFile == nullptr) {
    CMN_StrToLower(szPath);
    pFile = TryOpen(szPath);
    if (pFile != nullptr) CMN_StrToLower(gszDirectoryPrefix);
  }
  if (pFile == nullptr) {
    CMN_StrToUpper(szPath);
    pFile = TryOpen(szPath);
    if (pFile != nullptr) CMN_StrToUpper(gszDirectoryPrefix);
  }
  if (pFile == nullptr) {
    RPT_Error(MSG_CANNOT_OPEN_FILE, gszDirectoryPrefix.c_str(), szOutName.c_str());
    return 0;
  }
  outFile = std::make_unique<CMN_FILE>();
  outFile->pFile = pFile;
  outFile->buffer.resize(kBlockSize);
  return 1;
}

// A line is cut out of the block with memchr and memcpy; only a line that runs past the end of
// the block takes a second round. The raw bytes before the line feed are counted even where they
// no longer fit, so the carriage return of a CR LF is dropped only when it was stored.
char *CMN_ReadLine(char *pcBuffer, size_t uiSize, CMN_FILE *pFile) {
  CMN_LINE_FACTS facts;
  return CMN_ReadLine(pcBuffer, uiSize, pFile, facts);
}

char *CMN_ReadLine(char *pcBuffer, size_t uiSize, CMN_FILE *pFile, CMN_LINE_FACTS &facts,
                   char cMark) {
  RPT_ASSERT(pcBuffer != nullptr && uiSize != 0 && pFile != nullptr);
  if (pFile->cMarkSought != cMark) {
    pFile->cMarkSought = cMark;
    pFile->uiMarkAt = pFile->uiPlainUntil = CMN_FILE::kNotSearched;
  }
  CMN_FILE &file = *pFile;
  const size_t uiRoom = uiSize - 1;
  // The usual line ends in the block, fits the buffer and holds no NUL, tab or mark: it is
  // copied in one step, with the facts the general walk would find.
  if (file.uiPos < file.uiLen && uiRoom != 0) {
    const char *pStart = file.buffer.data() + file.uiPos;
    const void *pFound = std::memchr(pStart, '\n', file.uiLen - file.uiPos);
    const size_t uiTake =
        pFound != nullptr ? static_cast<size_t>(static_cast<const char *>(pFound) - pStart) : 0;
    if (pFound != nullptr && uiTake <= uiRoom && file.uiPos + uiTake <= PlainUntil(file, cMark)) {
      std::memcpy(pcBuffer, pStart, uiTake);
      size_t uiLength = uiTake;
      if (uiTake > 0 && pStart[uiTake - 1] == '\r') uiLength--;
      if (uiLength < uiRoom) pcBuffer[uiLength++] = '\n';
      pcBuffer[uiLength] = '\0';
      file.uiPos += uiTake + 1;
      facts.uiLength = uiLength;
      facts.bTab = false;
      facts.uiMarkAt = uiLength;
      return pcBuffer;
    }
  }
  return ReadLineWalk(pcBuffer, uiRoom, file, facts, cMark);
}

void CMN_Rewind(CMN_FILE *pFile) {
  RPT_ASSERT(pFile != nullptr);
  std::rewind(pFile->pFile);
  pFile->uiPos = pFile->uiLen = 0;
  pFile->uiNulAt = pFile->uiTabAt = pFile->uiMarkAt = CMN_FILE::kNotSearched;
  pFile->uiPlainUntil = CMN_FILE::kNotSearched;
  pFile->bEof = false;
}

size_t CMN_GetDirectoryPrefix(char *szDest) {
  RPT_ASSERT(szDest != nullptr);
  CMN_StrNCopy(szDest, gszDirectoryPrefix.c_str(), CMN_PATH_MAX);
  return std::strlen(szDest) + 1;
}

const std::string &CMN_DirectoryPrefix() { return gszDirectoryPrefix; }

void CMN_StrNCopy(char *szDest, const char *szSource, size_t n) {
  RPT_ASSERT(szDest != nullptr && szSource != nullptr);
  size_t uiLength = strnlen(szSource, n);
  std::memcpy(szDest, szSource, uiLength);
  szDest[uiLength] = '\0';
}

void CMN_StrToLower(char *szText) {
  RPT_ASSERT(szText != nullptr);
  for (; *szText != '\0'; ++szText) *szText = ToLower(*szText);
}

void CMN_StrToUpper(char *szText) {
  RPT_ASSERT(szText != nullptr);
  for (; *szText != '\0'; ++szText) *szText = ToUpper(*szText);
}

void CMN_StrToLower(std::string &szText) {
  for (char &c : szText) c = ToLower(c);
}

void CMN_StrToUpper(std::string &szText) {
  for (char &c : szText) c = ToUpper(c);
}

int CMN_StrEqualNoCase(const char *a, const char *b) {
  RPT_ASSERT(a != nullptr && b != nullptr);
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (ToUpper(*a) != ToUpper(*b)) return 0;
  }
  return *a == '\0' && *b == '\0';
}

int CMN_StrNEqualNoCase(const char *a, const char *b, size_t n) {
  RPT_ASSERT(a != nullptr && b != nullptr && n != 0);
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == '\0' || b[i] == '\0') return a[i] == b[i];
    if (ToUpper(a[i]) != ToUpper(b[i])) return 0;
  }
  return 1;
}

int CMN_KeywordEqual(const char *szTableName, char *szText) {
  RPT_ASSERT(szTableName != nullptr && szText != nullptr);
  for (char *p = szText; *p != '\0'; ++p) {
    if (*p == ' ') *p = '_';
  }
  return CMN_StrEqualNoCase(szTableName, szText);
}

void CMN_TrimRight(char *szText) {
  RPT_ASSERT(szText != nullptr);
  size_t uiLength = std::strlen(szText);
  while (uiLength > 1 && CMN_IsSpace(szText[uiLength - 1])) --uiLength;
  szText[uiLength] = '\0';
}

namespace {

// The pooled names: their texts one after another in blocks that never move, so a text given
// out stays valid while more names come; each text is NUL-terminated and its length stands in
// the byte before it.
struct NamePool {
  static constexpr size_t kBlockSize = 4096;
  CMN_NAMEMAP<uint32_t> numbers;
  std::vector<std::unique_ptr<char[]>> blocks;
  size_t uiBlockUsed = kBlockSize;
  std::vector<const char *> apszText;  // [number - 1]
  // The names pooled last: a table's lines repeat the same few names column after column, and
  // comparing with these few costs less than a look-up in the map.
  static constexpr size_t kRecent = 4;
  uint32_t auiRecent[kRecent] = {};
  size_t uiNextRecent = 0;

  uint32_t Remember(uint32_t uiNumber) {
    auiRecent[uiNextRecent] = uiNumber;
    uiNextRecent = (uiNextRecent + 1) % kRecent;
    return uiNumber;
  }
};
thread_local NamePool gPool;

}  // namespace

uint32_t CMN_PoolName(std::string_view szName) {
  if (szName.empty()) return 0;
  RPT_ASSERT(szName.size() <= UINT8_MAX);
  for (uint32_t uiRecent : gPool.auiRecent) {
    if (uiRecent == 0) break;
    const char *szText = gPool.apszText[uiRecent - 1];
    if (static_cast<unsigned char>(szText[-1]) == szName.size() &&
        std::memcmp(szText, szName.data(), szName.size()) == 0) {
      return uiRecent;
    }
  }
  bool bNew = false;
  uint32_t &uiNumber = gPool.numbers.Get(szName, &bNew);
  if (!bNew) return gPool.Remember(uiNumber);
  const size_t uiNeed = szName.size() + 2;
  if (gPool.uiBlockUsed + uiNeed > NamePool::kBlockSize) {
    gPool.blocks.push_back(std::make_unique_for_overwrite<char[]>(NamePool::kBlockSize));
    gPool.uiBlockUsed = 0;
  }
  char *pcEntry = gPool.blocks.back().get() + gPool.uiBlockUsed;
  gPool.uiBlockUsed += uiNeed;
  pcEntry[0] = static_cast<char>(szName.size());
  std::memcpy(pcEntry + 1, szName.data(), szName.size());
  pcEntry[uiNeed - 1] = '\0';
  gPool.apszText.push_back(pcEntry + 1);
  RPT_ASSERT(gPool.apszText.size() < UINT32_MAX);
  uiNumber = static_cast<uint32_t>(gPool.apszText.size());
  return gPool.Remember(uiNumber);
}

const char *CMN_PooledText(uint32_t uiNumber) {
  if (uiNumber == 0) return "";
  RPT_ASSERT(uiNumber <= gPool.apszText.size());
  return gPool.apszText[uiNumber - 1];
}

size_t CMN_PooledLength(uint32_t uiNumber) {
  if (uiNumber == 0) return 0;
  RPT_ASSERT(uiNumber <= gPool.apszText.size());
  return static_cast<unsigned char>(gPool.apszText[uiNumber - 1][-1]);
}

void CMN_ResetRun() {
  gszDirectoryPrefix.clear();
  gPool = NamePool();
}
