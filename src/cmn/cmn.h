// cmn.h — text and value utilities shared by every part of the 2.1 checker.
//
// File side: opening input files under the ".ibs" rules with their case retries, reading lines
// into bounded buffers, the directory prefix that later package-file searches use. Text side:
// bounded copy, case conversion, comparisons without regard to case, cursor operations that walk
// a line. Value side: fields, numbers with scale letters, "NA", keyword value storage, reserved
// words and the required-keyword finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "report/report.h"

// ---------------------------------------------------------------------------------------------
// Files

// MODE_IMS: an interconnect model set file (IBIS 7.0), named by a reference that may hold the
// directories below the .ibs file's. MODE_EBD: a board description file (IBIS 3.0) named on the
// command line, opened as an .ibs file is but for the extension, which chose the mode.
enum CMN_Mode : int { MODE_IBS = 1, MODE_PKG = 2, MODE_IMS = 3, MODE_EBD = 4 };

inline constexpr size_t CMN_PATH_MAX = 260;  // file name, directory prefix and assembled path

// The size of the blocks a file is read in.
inline constexpr size_t CMN_READ_BLOCK = size_t{1} << 18;

// An open input file, read in large blocks. Closed when released.
struct CMN_FILE {
  std::FILE *pFile = nullptr;
  std::unique_ptr<char[]> block;  // CMN_READ_BLOCK bytes and one for the terminator of a last line
  size_t uiPos = 0;               // the start of the next line in the block
  size_t uiLen = 0;               // the bytes read into the block
  bool bEof = false;
  // Where the next NUL, tab and mark character stand in the block, searched for once per block
  // rather than once per line (kNotSearched until then; uiLen when the rest of the block has
  // none). A line is terminated in place only after it was searched, and the searches start at
  // the line being read, so no terminator written is ever found.
  static constexpr size_t kNotSearched = SIZE_MAX;
  size_t uiNulAt = kNotSearched;
  size_t uiTabAt = kNotSearched;
  size_t uiMarkAt = kNotSearched;  // likewise for the caller's mark character, cMarkSought
  char cMarkSought = '\0';
  // The first of the three (kNotSearched until found): the text before it holds none of them.
  size_t uiPlainUntil = kNotSearched;
  ~CMN_FILE();
};
using CMN_FileHandle = std::unique_ptr<CMN_FILE>;

// Opens the file named on the command line (MODE_IBS), a package file in the .ibs file's
// directory (MODE_PKG) or an interconnect model set file by its reference from there (MODE_IMS,
// opened as named only: references name files in their own case from 7.0 on). On success the handle is open and szOutName holds the name part used
// (without directory, ".ibs" appended where the rules append it, in the caller's case). On
// failure the reason has been reported as an error and 0 is returned.
int CMN_OpenFile(const char *szName, int eMode, CMN_FileHandle &outFile, std::string &szOutName);

// What the reader learnt of the line it returned, so that the scanner need not walk it again:
// the characters kept (NULs included), its length as a C string (up to its first NUL), whether
// that part holds a tab, where in it the mark character (the comment character) first stands
// (uiLength when nowhere or when the mark is NUL: none sought), and whether a line feed ended it.
struct CMN_LINE_FACTS {
  size_t uiStored = 0;
  size_t uiLength = 0;
  bool bTab = false;
  size_t uiMarkAt = 0;
  bool bLineFeed = false;
};

// The next line, in place in the file's block and without its line feed: at most uiRoom (> 0)
// characters are kept, the rest of a longer line is skipped, and a carriage return right before
// the line feed is dropped when it was kept. The kept text is terminated in place; it is the
// caller's to change until the next read. Returns it, or nullptr at end of file or on a read
// error. A line of any length costs no more memory than the block.
char *CMN_NextLine(CMN_FILE *pFile, size_t uiRoom, CMN_LINE_FACTS &facts, char cMark = '\0');

// CMN_NextLine copied into pcBuffer with the line feed kept where it fits: one line of at most
// uiSize - 1 characters. Returns pcBuffer, or nullptr at end of file or on a read error.
char *CMN_ReadLine(char *pcBuffer, size_t uiSize, CMN_FILE *pFile);
char *CMN_ReadLine(char *pcBuffer, size_t uiSize, CMN_FILE *pFile, CMN_LINE_FACTS &facts,
                   char cMark = '\0');

// Starts reading the file again from its first line.
void CMN_Rewind(CMN_FILE *pFile);

// Copies the directory prefix (ending with its separator, or empty) into szDest, which must hold
// CMN_PATH_MAX + 1 characters; returns the number of characters copied including the terminator.
size_t CMN_GetDirectoryPrefix(char *szDest);
const std::string &CMN_DirectoryPrefix();
// For a file checked alone that later opens are relative to (an .ims file named on the command
// line): its directory, up to its last separator, becomes the prefix. Returns the name part.
std::string CMN_SetDirectoryPrefixOf(const std::string &szPath);
// The directory prefix back to empty and the name pool emptied, as at program start.
void CMN_ResetRun();

// ---------------------------------------------------------------------------------------------
// Text

inline bool CMN_IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Copies at most n characters and always terminates, at szDest[n] at the latest.
void CMN_StrNCopy(char *szDest, const char *szSource, size_t n);
void CMN_StrToLower(char *szText);
void CMN_StrToUpper(char *szText);
void CMN_StrToLower(std::string &szText);
void CMN_StrToUpper(std::string &szText);

int CMN_StrEqualNoCase(const char *a, const char *b);
int CMN_StrNEqualNoCase(const char *a, const char *b, size_t n);
// Turns the text's blanks into underscores (in place), then compares without regard to case.
int CMN_KeywordEqual(const char *szTableName, char *szText);

// Cursor operations, for cursors into both read-only and writable lines. Runs of any length are
// walked; the end of the text stops them.
template <typename C>
void CMN_SkipBlanks(C *&pCursor) {
  RPT_ASSERT(pCursor != nullptr);
  while (*pCursor != '\0' && CMN_IsSpace(*pCursor)) ++pCursor;
}

template <typename C>
void CMN_SkipToken(C *&pCursor) {
  RPT_ASSERT(pCursor != nullptr);
  while (*pCursor != '\0' && !CMN_IsSpace(*pCursor)) ++pCursor;
}

// Moves past the first "]" and the white space after it and returns 1; with no "]" the cursor
// ends at the end of the text and 0 is returned.
template <typename C>
int CMN_SkipPastBracket(C *&pCursor) {
  RPT_ASSERT(pCursor != nullptr);
  while (*pCursor != '\0' && *pCursor != ']') ++pCursor;
  if (*pCursor == '\0') return 0;
  ++pCursor;
  CMN_SkipBlanks(pCursor);
  return 1;
}

// Cuts trailing white space in place; the first character is never removed.
void CMN_TrimRight(char *szText);

// Moves past the blanks and the token after them and returns that token, empty at the end of
// the text: the leading word of a sub-parameter line, its values after the cursor.
template <typename C>
std::string_view CMN_TakeToken(C *&pCursor) {
  CMN_SkipBlanks(pCursor);
  C *pStart = pCursor;
  CMN_SkipToken(pCursor);
  return std::string_view(pStart, static_cast<size_t>(pCursor - pStart));
}

// The place of szWord in a table of words, compared exactly, case included; -1 when it is none
// of them (an empty word is none).
template <size_t N>
int CMN_WordIndex(std::string_view szWord, const char *const (&table)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (szWord == table[i]) return static_cast<int>(i);
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Fields, numbers and values

// A text split into fields: up to iCapacity of them are kept, all are counted. The kept fields
// are copied one after another, each with its terminator, into storage inside the record, so a
// split of a line of the usual length allocates nothing; longer texts and more slots than the
// record holds spill to the heap.
struct FIELDS {
  int iCapacity = 0;
  int iStored = 0;
  int iTotal = 0;
  unsigned uiEnd = 0;  // the end of the stored fields' text, after the last terminator

  // The stored field at index, or nullptr past the stored ones.
  const char *Item(int index) const {
    return index >= 0 && index < iStored ? Text() + Starts()[index] : nullptr;
  }
  // The same field with its length, which the split knows; an empty text past the stored ones.
  // Either way the text is terminated at its end.
  std::string_view View(int index) const {
    if (index < 0 || index >= iStored) return std::string_view("");
    const unsigned uiStart = Starts()[index];
    const unsigned uiNext = index + 1 < iStored ? Starts()[index + 1] : uiEnd;
    return std::string_view(Text() + uiStart, uiNext - uiStart - 1);
  }
  // Copies of the stored fields, in order.
  std::vector<std::string> Items() const;

  static constexpr size_t kInlineText = 128;
  static constexpr size_t kInlineItems = 8;
  char acText[kInlineText];          // the stored fields, terminated
  std::vector<char> heapText;        // instead of acText when that is too small
  unsigned auiStart[kInlineItems];   // where each stored field starts in the text
  std::vector<unsigned> heapStarts;  // instead of auiStart for more slots
  const char *Text() const { return heapText.empty() ? acText : heapText.data(); }
  const unsigned *Starts() const { return heapStarts.empty() ? auiStart : heapStarts.data(); }
};

// Splits at blanks (space, tab), and also at the separator, which forms a field of its own.
int CMN_SplitFields(const char *szText, int iCapacity, FIELDS &fields);
int CMN_SplitFieldsSep(const char *szText, int iCapacity, char cSeparator, FIELDS &fields);
size_t CMN_TokenLength(const char *szText, char cSeparator);
// The first field that CMN_SplitFieldsSep would store, as a view into the text (empty when the
// text has none), for callers that look at nothing else: the other fields are not counted.
std::string_view CMN_FirstField(const char *szText, char cSeparator);
// The fields of a text as CMN_SplitFields finds them, without copying them: up to iCapacity of
// them as views into the text, in pFields. Returns how many the text has. In its text, each field
// is followed by a blank, a tab or the terminator, so the readers of fields below take it where
// it stands.
int CMN_FindFields(const char *szText, std::string_view *pFields, int iCapacity);
// A row of plain values read in the one walk that finds its fields: where the text has at most
// iCapacity fields and each is a short number, with or without an exponent or a scale letter
// and unit after it (valid, and no NA), their values as CMN_GetValue gives them are put in
// adValue (with auiCode, their codes as CMN_GetValuePacked packs them) and their count is
// returned; otherwise -1, and the text is for the general readers. With bBlanksOnly the fields
// are separated by blanks and tabs alone, as the matrix readers take them: other white space
// between them makes the row one for the general readers.
int CMN_ReadPlainRow(const char *szText, double *adValue, int iCapacity,
                     uint32_t *auiCode = nullptr, bool bBlanksOnly = false);

enum CMN_ValueState : int { VAL_ABSENT = 0, VAL_GIVEN = 1, VAL_NA = 2 };

// Number readers return 0 invalid, 1 valid, 2 suspicious (a digit after the scale letter).
int CMN_ParseNumber(const char *szText, double &dValue);
int CMN_ScaleFactor(const char *szText, double &dFactor);
int CMN_GetValue(const char *szText, double &dValue);
int CMN_GetValueOrNA(const char *szText, double &dValue, int &iIsNA);
// CMN_GetValue that also packs a value read from a short number into 31 bits instead of a
// double's 64: its digits, the number of them after the point, its sign and its scale letter,
// from which CMN_UnpackValue gives the same double back by the reader's own arithmetic. uiCode
// is CMN_NOT_PACKED for a value that does not pack (more than 22 bits of digits, an exponent, a
// long mantissa) and for a text that is no value.
inline constexpr uint32_t CMN_NOT_PACKED = uint32_t{1} << 31;
int CMN_GetValuePacked(const char *szText, double &dValue, uint32_t &uiCode);
double CMN_UnpackValue(uint32_t uiCode);
// Reads one table or triple column; a null text is an absent column. Returns 0 for an invalid
// value (reported), 1 otherwise; the state says absent, given or NA.
int CMN_GetColumnValue(const char *szText, const char *szName, const char *szColumn,
                       double &dValue, int &iState);
// The same readers for a field read where it stands in its line (CMN_FindFields, FIELDS::View,
// CMN_FirstField): each gives what its reader above gives for a copy of the field, without making
// one where the character after the view ends a number (a blank, a tab, the terminator, '=' or
// '/'). For CMN_GetColumnValue an empty view is an absent column (a field is never empty).
int CMN_GetValueOrNA(std::string_view szField, double &dValue, int &iIsNA);
int CMN_GetValuePacked(std::string_view szField, double &dValue, uint32_t &uiCode);
int CMN_GetColumnValue(std::string_view szField, const char *szName, const char *szColumn,
                       double &dValue, int &iState);

int CMN_GetUnsigned(const char *szText, unsigned long &ulValue);

// Stores a keyword value into a fixed-limit field: a non-empty destination is a duplicate
// (reported, first value kept, 0 returned); otherwise as CMN_CopyString.
int CMN_SetString(std::string &szDest, const char *szText, size_t uiLimit, const char *szKeyword);
// Stores with the too-long (truncated) and zero-length findings.
void CMN_CopyString(std::string &szDest, const char *szText, size_t uiLimit,
                    const char *szKeyword);

// What a name of room uiRoom keeps of a text: its first uiRoom characters, cut at a terminator.
inline std::string_view CMN_NamePart(std::string_view szText, size_t uiRoom) {
  size_t uiLength = szText.size() < uiRoom ? szText.size() : uiRoom;
  if (const void *pEnd = std::memchr(szText.data(), '\0', uiLength)) {
    uiLength = static_cast<size_t>(static_cast<const char *>(pEnd) - szText.data());
  }
  return szText.substr(0, uiLength);
}

// A name of at most N characters kept in the record itself, for the name columns of the tables
// that have a line per pin: a record of names then takes no allocation and no moves of strings,
// and a table of thousands of pins takes a fraction of the memory of one string per name. The
// bytes after the name are always zero, so two names compare as one block of fixed size.
// Assigning a longer text keeps its first N characters.
template <size_t N>
struct CMN_FIXSTR {
  char acText[N + 1] = {};

  CMN_FIXSTR() = default;
  CMN_FIXSTR(std::string_view szText) { Assign(szText); }
  CMN_FIXSTR &operator=(std::string_view szText) {
    Assign(szText);
    return *this;
  }
  // A text holding a terminator ends there, as it would as a C string.
  void Assign(std::string_view szText) { AssignPlain(CMN_NamePart(szText, N)); }
  // Assign for a text known to hold no terminator.
  void AssignPlain(std::string_view szText) {
    const size_t uiLength = szText.size() < N ? szText.size() : N;
    std::memcpy(acText, szText.data(), uiLength);
    std::memset(acText + uiLength, 0, N + 1 - uiLength);
  }

  const char *c_str() const { return acText; }
  // Walked in line: a name is a few characters, a library call would cost more than the walk.
  size_t size() const {
    size_t uiLength = 0;
    while (uiLength < N && acText[uiLength] != '\0') ++uiLength;
    return uiLength;
  }
  bool empty() const { return acText[0] == '\0'; }
  operator std::string_view() const { return {acText, size()}; }

  friend bool operator==(const CMN_FIXSTR &a, const CMN_FIXSTR &b) {
    return std::memcmp(a.acText, b.acText, N + 1) == 0;
  }
  friend bool operator==(const CMN_FIXSTR &a, std::string_view b) {
    return b.size() <= N && a.size() == b.size() && std::memcmp(a.acText, b.data(), b.size()) == 0;
  }
  // A C string is compared as it is walked, without measuring it first; the terminator at
  // acText[N] ends the walk there at the latest.
  friend bool operator==(const CMN_FIXSTR &a, const char *b) {
    size_t i = 0;
    while (a.acText[i] == b[i] && b[i] != '\0') ++i;
    return a.acText[i] == b[i];
  }
};

// The length CMN_CopyString stores for the text, after its findings. A text given with its length
// must hold no NUL and be terminated at its end (as a field of a split is).
size_t CMN_CheckedLength(const char *szText, size_t uiLimit, const char *szKeyword);
size_t CMN_CheckedLength(std::string_view szText, size_t uiLimit, const char *szKeyword);

// CMN_CopyString into a name kept in its record (a CMN_FIXSTR or a CMN_POOLSTR); uiLimit is at
// most the name's room. The text as for CMN_CheckedLength.
template <template <size_t> class NAME, size_t N>
void CMN_CopyString(NAME<N> &szDest, std::string_view szText, size_t uiLimit,
                    const char *szKeyword) {
  RPT_ASSERT(uiLimit <= N);
  szDest.AssignPlain(szText.substr(0, CMN_CheckedLength(szText, uiLimit, szKeyword)));
}

// Reports a required keyword that was not seen in the scanned file.
void CMN_RequireKeyword(const char *szKeyword, bool bSeen);

// A keyword that takes no value on its own line ([Pulldown], [Ramp], [Rising Waveform], …):
// reports any items after the bracket, the keyword counting as the one item expected. szFile and
// the caller's own message iPlaceMessage (shaped like MSG_RAMP_KEYWORD_NOT_CLOSED) place the
// program-bug text for a line without "]".
void CMN_CheckKeywordAlone(const char *szText, const char *szWord, const char *szFile,
                           int iPlaceMessage);
// The same for a keyword line whose "]" the scanner has seen (a line without one is a bug).
void CMN_CheckKeywordAlone(const char *szText, const char *szWord);
// The same for the text after the bracket: each item there is one too many.
void CMN_CheckNothingAfter(const char *szAfter, const char *szWord);

// Reserved words, in any case: GND, NC, POWER, NA, and from 7.0 CIRCUITCALL. CMN_NotReserved
// answers for the run's version; CMN_CheckReservedWord reports a name that is one, where the
// run's version keeps the words out of names of every kind (up to 6.1).
int CMN_NotReserved(const char *szText);
void CMN_CheckReservedWord(const char *szText);

// ---------------------------------------------------------------------------------------------
// Lists

// A list of records that are plain bytes (pins, mappings, pairs: their names are kept in the
// records), in one block that grows by realloc. A large block then grows by moving its pages
// rather than by copying them into fresh ones, so each page of a list of many thousands of
// records is touched once, and the old block's pages are not given back only to be taken anew.
// The interface is the part of a vector's that the sections use.
template <typename T>
class CMN_LIST {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "the records are moved as bytes");

 public:
  using value_type = T;
  using size_type = size_t;
  using iterator = T *;
  using const_iterator = const T *;
  using reference = T &;
  using const_reference = const T &;

  CMN_LIST() = default;
  explicit CMN_LIST(size_t uiItems) {
    reserve(uiItems);
    for (size_t i = 0; i < uiItems; ++i) emplace_back();
  }
  CMN_LIST(std::initializer_list<T> items) { *this = items; }
  CMN_LIST &operator=(std::initializer_list<T> items) {
    clear();
    reserve(items.size());
    for (const T &item : items) push_back(item);
    return *this;
  }
  CMN_LIST(const CMN_LIST &other) { *this = other; }
  CMN_LIST(CMN_LIST &&other) noexcept { Swap(other); }
  CMN_LIST &operator=(const CMN_LIST &other) {
    if (this != &other) {
      clear();
      reserve(other.uiSize);
      if (other.uiSize != 0) std::memcpy(pItems, other.pItems, other.uiSize * sizeof(T));
      uiSize = other.uiSize;
    }
    return *this;
  }
  CMN_LIST &operator=(CMN_LIST &&other) noexcept {
    CMN_LIST taken(std::move(other));
    Swap(taken);
    return *this;
  }
  ~CMN_LIST() { std::free(pItems); }

  size_t size() const { return uiSize; }
  size_t capacity() const { return uiCapacity; }
  bool empty() const { return uiSize == 0; }
  T *data() { return pItems; }
  const T *data() const { return pItems; }
  T *begin() { return pItems; }
  T *end() { return pItems + uiSize; }
  const T *begin() const { return pItems; }
  const T *end() const { return pItems + uiSize; }
  T &operator[](size_t i) { return pItems[i]; }
  const T &operator[](size_t i) const { return pItems[i]; }
  T &front() { return pItems[0]; }
  const T &front() const { return pItems[0]; }
  T &back() { return pItems[uiSize - 1]; }
  const T &back() const { return pItems[uiSize - 1]; }

  void clear() { uiSize = 0; }
  void reserve(size_t uiItems) {
    if (uiItems > uiCapacity) Resize(uiItems);
  }
  void shrink_to_fit() {
    if (uiSize < uiCapacity) Resize(uiSize);
  }
  void push_back(const T &item) { emplace_back(item); }
  template <typename... ARGS>
  T &emplace_back(ARGS &&...args) {
    // The item is made before the block may move, as an argument may live in the list.
    T item(std::forward<ARGS>(args)...);
    if (uiSize == uiCapacity) Resize(uiCapacity < 4 ? 4 : uiCapacity * 2);
    T *pItem = ::new (static_cast<void *>(pItems + uiSize)) T(item);
    uiSize++;
    return *pItem;
  }

 private:
  void Resize(size_t uiItems) {
    if (uiItems == 0) {
      std::free(pItems);
      pItems = nullptr;
      uiCapacity = 0;
      return;
    }
    if (uiItems > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void *pBlock = std::realloc(static_cast<void *>(pItems), uiItems * sizeof(T));
    if (pBlock == nullptr) throw std::bad_alloc();
    pItems = static_cast<T *>(pBlock);
    uiCapacity = uiItems;
  }
  void Swap(CMN_LIST &other) noexcept {
    std::swap(pItems, other.pItems);
    std::swap(uiSize, other.uiSize);
    std::swap(uiCapacity, other.uiCapacity);
  }

  T *pItems = nullptr;
  size_t uiSize = 0;
  size_t uiCapacity = 0;
};

// Room for one more item in a list that may grow to many thousands of rows (pins, mappings,
// pairs, pin names): the list grows in steps of eight times, so it is copied to new memory a few
// times instead of a dozen. Room reserved but not used is never touched, so it costs address
// space, not memory.
template <typename LIST>
void CMN_RoomForOne(LIST &list) {
  if (list.size() == list.capacity()) list.reserve(list.capacity() < 8 ? 8 : list.capacity() * 8);
}

// A complete list gives back its growth room while its block is small. Small blocks share pages
// with the blocks around them, so their unused room is memory; files of many small components
// would otherwise keep most of their lists' memory unused. A large block keeps its room: that
// room is never touched, while copying the block to fit would touch it twice.
template <typename LIST>
void CMN_GiveBackRoom(LIST &list) {
  constexpr size_t kSmallBlock = 128 * 1024;
  if (list.capacity() > list.size() &&
      list.capacity() * sizeof(typename LIST::value_type) <= kSmallBlock) {
    list.shrink_to_fit();
  }
}

// ---------------------------------------------------------------------------------------------
// Name maps

// A map from names (compared exactly, byte for byte, as the checks compare names) to values, for
// the indexes and counts kept beside the lists. The slots are one block searched by linear
// probing. A name of up to 7 characters (pins, most buses) is kept in its slot itself, packed
// into one word with its length, so finding it is one compare of words and no second place in
// memory; longer names are copied one after another into one text. An entry thus costs no
// allocation of its own and a look-up builds no string. A slot holds no hash (growing works it
// out again) and its name word as two halves, so it takes 12 bytes for a value of 4: the maps of
// pin names are among the largest blocks of a check. Names are shorter than 64 KiB (they come
// from lines).
template <typename V>
struct CMN_NAMEMAP {
  struct Slot {
    // The name word: 0: empty. Top bit set: a short name, its bytes from the low end and its
    // length in the top byte. Otherwise (offset in szNames + 1) << 16 | length.
    uint32_t auiName[2] = {0, 0};
    V value{};

    uint64_t Name() const {
      uint64_t ulName;
      std::memcpy(&ulName, auiName, sizeof ulName);
      return ulName;
    }
    void SetName(uint64_t ulName) { std::memcpy(auiName, &ulName, sizeof ulName); }
  };
  static constexpr size_t kShortMax = 7;
  static constexpr uint64_t kShortFlag = uint64_t{1} << 63;
  static constexpr size_t kLengthBits = 16;
  static constexpr uint64_t kLengthMask = (uint64_t{1} << kLengthBits) - 1;

  std::vector<Slot> slots;  // a power of two of them, at most three quarters in use
  std::string szNames;
  size_t uiCount = 0;

  size_t Size() const { return uiCount; }

  // The value of the name, or nullptr when the name is not in the map.
  V *Find(std::string_view szName) {
    if (uiCount == 0) return nullptr;
    const Key key = KeyOf(szName);
    Slot &slot = slots[Probe(szName, key)];
    return slot.Name() == 0 ? nullptr : &slot.value;
  }
  const V *Find(std::string_view szName) const {
    return const_cast<CMN_NAMEMAP *>(this)->Find(szName);
  }

  // The value of the name, made as V() when the name is new (then *pbInserted is set).
  V &Get(std::string_view szName, bool *pbInserted = nullptr) {
    if (pbInserted != nullptr) *pbInserted = false;
    if ((uiCount + 1) * 4 > slots.size() * 3) Grow(slots.empty() ? 16 : slots.size() * 2);
    const Key key = KeyOf(szName);
    Slot &slot = slots[Probe(szName, key)];
    if (slot.Name() == 0) {
      if (key.ulShort != 0) {
        slot.SetName(key.ulShort);
      } else {
        RPT_ASSERT(szName.size() < (size_t{1} << kLengthBits));
        slot.SetName((uint64_t{szNames.size()} + 1) << kLengthBits | szName.size());
        szNames.append(szName);
      }
      uiCount++;
      if (pbInserted != nullptr) *pbInserted = true;
    }
    return slot.value;
  }

  // Room for uiNames names without growing.
  void Reserve(size_t uiNames) {
    size_t uiSlots = 16;
    while (uiSlots * 3 < uiNames * 4) uiSlots *= 2;
    if (uiSlots > slots.size()) Grow(uiSlots);
  }

  // Empty, its memory given back (assigning an empty map would keep the names' buffer).
  void Clear() {
    CMN_NAMEMAP empty;
    std::swap(*this, empty);
  }

 private:
  struct Key {
    uint64_t ulShort = 0;  // the slot word of a short name; 0 for a long one
    uint32_t uiHash = 0;
  };

  // Every byte counts in both forms, so names compare exactly.
  static Key KeyOf(std::string_view szName) {
    Key key;
    if (szName.size() <= kShortMax) {
      uint64_t ulBytes = 0;
      if (!szName.empty()) std::memcpy(&ulBytes, szName.data(), szName.size());
      key.ulShort = kShortFlag | uint64_t{szName.size()} << 56 | ulBytes;
      key.uiHash = ShortHash(key.ulShort);
    } else {
      key.uiHash = LongHash(szName);
    }
    return key;
  }
  static uint32_t ShortHash(uint64_t ulShort) {
    return static_cast<uint32_t>((ulShort * 0x9E3779B97F4A7C15ull) >> 32);
  }
  static uint32_t LongHash(std::string_view szName) {
    uint64_t ulHash = 14695981039346656037ull;
    for (char c : szName) ulHash = (ulHash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<uint32_t>(ulHash ^ (ulHash >> 32));
  }
  // The hash of a stored name, from its slot word.
  uint32_t HashOf(uint64_t ulName) const {
    if (ulName & kShortFlag) return ShortHash(ulName);
    return LongHash(std::string_view(szNames.data() + (ulName >> kLengthBits) - 1,
                                     static_cast<size_t>(ulName & kLengthMask)));
  }

  // The slot of the name, or the empty slot where it would go.
  size_t Probe(std::string_view szName, const Key &key) const {
    const size_t uiMask = slots.size() - 1;
    for (size_t i = key.uiHash & uiMask;; i = (i + 1) & uiMask) {
      const uint64_t ulName = slots[i].Name();
      if (ulName == 0) return i;
      if (key.ulShort != 0) {
        if (ulName == key.ulShort) return i;
      } else if ((ulName & kShortFlag) == 0 && (ulName & kLengthMask) == szName.size() &&
                 std::memcmp(szNames.data() + (ulName >> kLengthBits) - 1, szName.data(),
                             szName.size()) == 0) {
        return i;
      }
    }
  }

  void Grow(size_t uiSlots) {
    std::vector<Slot> old(uiSlots);
    old.swap(slots);
    const size_t uiMask = slots.size() - 1;
    for (Slot &slot : old) {
      const uint64_t ulName = slot.Name();
      if (ulName == 0) continue;
      size_t i = HashOf(ulName) & uiMask;
      while (slots[i].Name() != 0) i = (i + 1) & uiMask;
      slots[i] = std::move(slot);
    }
  }
};

static_assert(sizeof(CMN_NAMEMAP<unsigned>::Slot) == 12, "a slot of a count map takes 12 bytes");

// How many items of each name a list holds, kept beside the list while it is built, for lists
// whose items can for a while be known to have different names without counting them (then
// bMade is false and the map empty): the list's owner makes the counts from the list at the
// first item that may repeat a name.
struct CMN_NAMECOUNTS {
  CMN_NAMEMAP<unsigned> counts;
  bool bMade = false;
  // Empty and not made, its memory given back: for a list to which no item comes any more.
  void Clear() {
    counts.Clear();
    bMade = false;
  }
};

// The place of the first item of each name in a list, for indexes that answer most questions
// without it: the map is made from the list, names taken by pName, at the first question it
// must answer. Valid while the list is not changed.
struct CMN_FIRSTPLACES {
  CMN_NAMEMAP<unsigned> places;
  bool bMade = false;

  // The place of the first item named szName, or nullptr when there is none.
  template <typename LIST, typename NAME>
  const unsigned *Find(const LIST &list, NAME LIST::value_type::*pName, std::string_view szName) {
    if (!bMade) {
      places.Reserve(list.size());
      for (size_t i = 0; i < list.size(); ++i) {
        bool bNew = false;
        unsigned &uiFirst = places.Get(list[i].*pName, &bNew);
        if (bNew) uiFirst = static_cast<unsigned>(i);
      }
      bMade = true;
    }
    return places.Find(szName);
  }
};

// ---------------------------------------------------------------------------------------------
// Pooled names

// The run's pool of names that columns repeat over thousands of lines (the buses of a pin
// mapping, the models of pins): each name is kept once, and a record holds its number. Number 0
// is the empty name; a name's text stays where it is until the run is reset.
uint32_t CMN_PoolName(std::string_view szName);
const char *CMN_PooledText(uint32_t uiNumber);
size_t CMN_PooledLength(uint32_t uiNumber);

// A name of at most N characters in the pool, used like a CMN_FIXSTR of the same room: assigning
// a longer text keeps its first N characters, a text holding a terminator ends there. It takes
// four bytes in its record however long the name, and two of them compare as one word.
template <size_t N>
struct CMN_POOLSTR {
  static_assert(N <= UINT8_MAX, "the pool keeps a name's length in one byte");
  uint32_t uiNumber = 0;

  CMN_POOLSTR() = default;
  CMN_POOLSTR(std::string_view szText) { Assign(szText); }
  CMN_POOLSTR &operator=(std::string_view szText) {
    Assign(szText);
    return *this;
  }
  void Assign(std::string_view szText) { AssignPlain(CMN_NamePart(szText, N)); }
  // Assign for a text known to hold no terminator.
  void AssignPlain(std::string_view szText) {
    uiNumber = CMN_PoolName(szText.substr(0, szText.size() < N ? szText.size() : N));
  }

  const char *c_str() const { return CMN_PooledText(uiNumber); }
  size_t size() const { return CMN_PooledLength(uiNumber); }
  bool empty() const { return uiNumber == 0; }
  operator std::string_view() const { return {c_str(), size()}; }

  friend bool operator==(const CMN_POOLSTR &a, const CMN_POOLSTR &b) {
    return a.uiNumber == b.uiNumber;
  }
  friend bool operator==(const CMN_POOLSTR &a, std::string_view b) {
    return std::string_view(a) == b;
  }
  friend bool operator==(const CMN_POOLSTR &a, const char *b) {
    return std::strcmp(a.c_str(), b) == 0;
  }
};
