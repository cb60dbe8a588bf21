// cmn.cpp — file access and the basic text operations.
//
// Input files are read through a block buffer: one read per block, lines found in it with memchr
// and handed out in place, so a large file costs a handful of system calls, no per-character
// stream overhead and no copy of its lines.
#include "cmn/cmn.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kBlockSize = CMN_READ_BLOCK;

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

void ForgetSearches(CMN_FILE &file) {
  file.uiNulAt = file.uiTabAt = file.uiMarkAt = file.uiPlainUntil = CMN_FILE::kNotSearched;
}

// Moves the bytes from uiPos on to the front of the block and reads more behind them; false at
// the end of the file or on a read error. The block must have room.
bool ReadMore(CMN_FILE &file) {
  RPT_ASSERT(file.uiLen - file.uiPos < kBlockSize);
  if (file.bEof) return false;
  const size_t uiKeep = file.uiLen - file.uiPos;
  if (file.uiPos != 0 && uiKeep != 0) {
    std::memmove(file.block.get(), file.block.get() + file.uiPos, uiKeep);
  }
  file.uiPos = 0;
  file.uiLen = uiKeep;
  ForgetSearches(file);
  const size_t uiRead = std::fread(file.block.get() + uiKeep, 1, kBlockSize - uiKeep, file.pFile);
  if (uiRead == 0) {
    file.bEof = true;
    return false;
  }
  file.uiLen += uiRead;
  return true;
}

// The place of the next c in the block at or after uiFrom, or the block's end. The answer is kept
// in uiAt for the lines after, so a block without the character is searched once.
size_t NextInBlock(const CMN_FILE &file, char c, size_t &uiAt, size_t uiFrom) {
  if (uiAt == CMN_FILE::kNotSearched || uiAt < uiFrom) {
    const char *pFrom = file.block.get() + uiFrom;
    const void *pFound = std::memchr(pFrom, c, file.uiLen - uiFrom);
    uiAt = pFound != nullptr
               ? uiFrom + static_cast<size_t>(static_cast<const char *>(pFound) - pFrom)
               : file.uiLen;
  }
  return uiAt;
}

// The facts of the uiStored characters kept of the line at uiPos: where its first NUL, tab and
// mark stand. A block holds few of them, so the place of the first is found once for all the
// lines before it.
void FindFacts(CMN_FILE &file, size_t uiStored, char cMark, CMN_LINE_FACTS &facts) {
  const size_t uiPos = file.uiPos;
  facts.uiStored = uiStored;
  if (file.uiPlainUntil == CMN_FILE::kNotSearched || file.uiPlainUntil < uiPos) {
    size_t uiAt = NextInBlock(file, '\0', file.uiNulAt, uiPos);
    uiAt = std::min(uiAt, NextInBlock(file, '\t', file.uiTabAt, uiPos));
    if (cMark != '\0') uiAt = std::min(uiAt, NextInBlock(file, cMark, file.uiMarkAt, uiPos));
    file.uiPlainUntil = uiAt;
  }
  if (file.uiPlainUntil >= uiPos + uiStored) {
    facts.uiLength = facts.uiMarkAt = uiStored;
    facts.bTab = false;
    return;
  }
  const size_t uiLength = std::min(NextInBlock(file, '\0', file.uiNulAt, uiPos) - uiPos, uiStored);
  facts.uiLength = uiLength;
  facts.bTab = NextInBlock(file, '\t', file.uiTabAt, uiPos) - uiPos < uiLength;
  facts.uiMarkAt = uiLength;
  if (cMark != '\0') {
    facts.uiMarkAt = std::min(NextInBlock(file, cMark, file.uiMarkAt, uiPos) - uiPos, uiLength);
  }
}

// A line that fills the whole block without a line feed: its first uiRoom characters are kept at
// the front, the rest is read past up to its line feed, and what follows stays for the next
// lines.
[[gnu::noinline]] char *LongLine(CMN_FILE &file, size_t uiRoom, char cMark,
                                 CMN_LINE_FACTS &facts) {
  char *const pBlock = file.block.get();
  FindFacts(file, uiRoom, cMark, facts);
  facts.bLineFeed = false;
  file.uiPos = file.uiLen = uiRoom;
  ForgetSearches(file);
  while (!file.bEof) {
    const size_t uiRead = std::fread(pBlock + uiRoom, 1, kBlockSize - uiRoom, file.pFile);
    if (uiRead == 0) {
      file.bEof = true;
      break;
    }
    const void *pFound = std::memchr(pBlock + uiRoom, '\n', uiRead);
    if (pFound != nullptr) {
      facts.bLineFeed = true;
      file.uiPos = static_cast<size_t>(static_cast<const char *>(pFound) - pBlock) + 1;
      file.uiLen = uiRoom + uiRead;
      break;
    }
  }
  pBlock[uiRoom] = '\0';  // the line feed or the line's own text, both read past
  return pBlock;
}

}  // namespace

CMN_FILE::~CMN_FILE() {
  if (pFile != nullptr) std::fclose(pFile);
}

int CMN_OpenFile(const char *szName, int eMode, CMN_FileHandle &outFile, std::string &szOutName) {
  RPT_ASSERT(szName != nullptr);
  RPT_ASSERT(eMode == MODE_IBS || eMode == MODE_PKG || eMode == MODE_IMS || eMode == MODE_EBD);
  std::string szName260(szName, strnlen(szName, CMN_PATH_MAX));
  if (eMode == MODE_EBD) {
    szOutName = CMN_SetDirectoryPrefixOf(szName260);
  } else if (eMode == MODE_IBS) {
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
  if (pFile == nullptr && eMode != MODE_IMS) {
    CMN_StrToLower(szPath);
    pFile = TryOpen(szPath);
    if (pFile != nullptr) CMN_StrToLower(gszDirectoryPrefix);
  }
  if (pFile == nullptr && eMode != MODE_IMS) {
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
  outFile->block = std::make_unique_for_overwrite<char[]>(kBlockSize + 1);
  return 1;
}

// The usual line is found with one memchr, and its facts from the block's searches; only a line
// that runs past the end of the block takes a second round, after the block has moved.
char *CMN_NextLine(CMN_FILE *pFile, size_t uiRoom, CMN_LINE_FACTS &facts, char cMark) {
  RPT_ASSERT(pFile != nullptr && uiRoom != 0 && uiRoom < kBlockSize);
  CMN_FILE &file = *pFile;
  if (file.cMarkSought != cMark) {
    file.cMarkSought = cMark;
    file.uiMarkAt = file.uiPlainUntil = CMN_FILE::kNotSearched;
  }
  const char *pLineFeed = nullptr;
  size_t uiSearched = file.uiPos;  // the bytes before this hold no line feed
  for (;;) {
    if (file.uiLen > uiSearched) {
      pLineFeed = static_cast<const char *>(
          std::memchr(file.block.get() + uiSearched, '\n', file.uiLen - uiSearched));
      if (pLineFeed != nullptr) break;
    }
    if (file.bEof) break;
    if (file.uiPos == 0 && file.uiLen == kBlockSize) return LongLine(file, uiRoom, cMark, facts);
    uiSearched = file.uiLen - file.uiPos;
    if (!ReadMore(file)) break;
  }
  char *const pLine = file.block.get() + file.uiPos;
  const size_t uiRaw =
      pLineFeed != nullptr ? static_cast<size_t>(pLineFeed - pLine) : file.uiLen - file.uiPos;
  if (pLineFeed == nullptr && uiRaw == 0) return nullptr;
  size_t uiStored = uiRaw < uiRoom ? uiRaw : uiRoom;
  // The carriage return of a CR LF goes only where it was kept.
  if (pLineFeed != nullptr && uiRaw <= uiRoom && uiRaw > 0 && pLine[uiRaw - 1] == '\r') uiStored--;
  FindFacts(file, uiStored, cMark, facts);
  facts.bLineFeed = pLineFeed != nullptr;
  pLine[uiStored] = '\0';
  file.uiPos += pLineFeed != nullptr ? uiRaw + 1 : uiRaw;
  return pLine;
}

char *CMN_ReadLine(char *pcBuffer, size_t uiSize, CMN_FILE *pFile) {
  CMN_LINE_FACTS facts;
  return CMN_ReadLine(pcBuffer, uiSize, pFile, facts);
}

char *CMN_ReadLine(char *pcBuffer, size_t uiSize, CMN_FILE *pFile, CMN_LINE_FACTS &facts,
                   char cMark) {
  RPT_ASSERT(pcBuffer != nullptr && uiSize != 0 && pFile != nullptr);
  pcBuffer[0] = '\0';
  facts = CMN_LINE_FACTS();
  if (uiSize == 1) return nullptr;
  const char *pLine = CMN_NextLine(pFile, uiSize - 1, facts, cMark);
  if (pLine == nullptr) return nullptr;
  size_t uiLength = facts.uiStored;
  std::memcpy(pcBuffer, pLine, uiLength);
  if (facts.bLineFeed && uiLength < uiSize - 1) pcBuffer[uiLength++] = '\n';
  pcBuffer[uiLength] = '\0';
  // The line feed is part of the copy's length where no NUL comes before it.
  if (facts.uiLength == facts.uiStored) {
    if (facts.uiMarkAt == facts.uiLength) facts.uiMarkAt = uiLength;
    facts.uiLength = uiLength;
  }
  return pcBuffer;
}

void CMN_Rewind(CMN_FILE *pFile) {
  RPT_ASSERT(pFile != nullptr);
  std::rewind(pFile->pFile);
  pFile->uiPos = pFile->uiLen = 0;
  ForgetSearches(*pFile);
  pFile->bEof = false;
}

size_t CMN_GetDirectoryPrefix(char *szDest) {
  RPT_ASSERT(szDest != nullptr);
  CMN_StrNCopy(szDest, gszDirectoryPrefix.c_str(), CMN_PATH_MAX);
  return std::strlen(szDest) + 1;
}

const std::string &CMN_DirectoryPrefix() { return gszDirectoryPrefix; }

std::string CMN_SetDirectoryPrefixOf(const std::string &szPath) {
  const size_t uiSep = szPath.find_last_of("\\/");
  if (uiSep == std::string::npos) {
    gszDirectoryPrefix.clear();
    return szPath;
  }
  gszDirectoryPrefix = szPath.substr(0, uiSep + 1);
  return szPath.substr(uiSep + 1);
}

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
};
thread_local NamePool gPool;

}  // namespace

uint32_t CMN_PoolName(std::string_view szName) {
  if (szName.empty()) return 0;
  RPT_ASSERT(szName.size() <= UINT8_MAX);
  bool bNew = false;
  uint32_t &uiNumber = gPool.numbers.Get(szName, &bNew);
  if (!bNew) return uiNumber;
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
  return uiNumber;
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
