// pkgsect.cpp — the stub and path reader: the sub-parameters of a pin's sections, or of a
// board's path, read item by item over the lines of [Pin Numbers] or [Path Description], each
// section checked at its "/" and each stub or path when it ends.
//
// The grammar: a stub is a sequence of sections and of Fork and Endfork between them; a section
// is Len = value, then any of L, R and C = value, each once, then "/". Whitespace around "=" is
// optional, and "/" may touch the value before it. A section of a stub may run on over lines,
// but a sub-parameter's "=" and value stand on its own line, since a line that begins with
// anything but a sub-parameter names the next pin. A path adds Pin and Node with a name after
// them and NC between its sections; its sections stand on one line each, its Fork and Endfork
// on lines of their own.
#include "pkgsect/pkgsect.h"

#include <string>

#include "parse/parse.h"
#include "pin/pin.h"
#include "pinmpg/pinmpg.h"
#include "pkgmdl/pkgmdl.h"
#include "report/report.h"

namespace {

// ORDER Finding: the findings of the reader, each a message of the grammar that has the rule
// (MSG_NONE where the keyword has none).
enum Finding : int {
  F_WORD_UNKNOWN,
  F_VALUE_MISSING,
  F_VALUE_BAD,
  F_VALUE_SUSPICIOUS,
  F_TAKES_NO_VALUE,
  F_ITEM_REPEATED,
  F_NOT_BEGUN,
  F_NOT_ENDED,
  F_LEN_ALONE,
  F_ENDFORK_WITHOUT_FORK,
  F_SECTION_OPEN,
  F_FORK_OPEN,
  F_EMPTY,
  F_ONLY_BRANCHES,
  F_COUNT
};

struct Grammar {
  int aiMessages[F_COUNT];
  bool bPaths;  // the words and rules of [Path Description]
};

// ORDER Finding
constexpr Grammar kPinNumbers = {
    {MSG_SECTION_WORD_UNKNOWN, MSG_SECTION_VALUE_MISSING, MSG_SECTION_VALUE_BAD,
     MSG_SECTION_VALUE_SUSPICIOUS, MSG_SECTION_WORD_TAKES_NO_VALUE, MSG_SECTION_ITEM_REPEATED,
     MSG_SECTION_NOT_BEGUN, MSG_SECTION_NOT_ENDED, MSG_SECTION_LEN_ALONE,
     MSG_ENDFORK_WITHOUT_FORK, MSG_STUB_SECTION_OPEN, MSG_STUB_FORK_OPEN, MSG_STUB_EMPTY,
     MSG_STUB_ONLY_BRANCHES},
    false};
// A path's section ends with its line, so none is open when the path ends; a path's branches
// may hold its only sections, as long as its Pin is followed by one.
constexpr Grammar kPathDescription = {
    {MSG_PATH_WORD_UNKNOWN, MSG_PATH_VALUE_MISSING, MSG_PATH_VALUE_BAD, MSG_PATH_VALUE_SUSPICIOUS,
     MSG_PATH_WORD_TAKES_NO_VALUE, MSG_PATH_ITEM_REPEATED, MSG_PATH_NOT_BEGUN,
     MSG_PATH_NOT_ENDED, MSG_PATH_LEN_ALONE, MSG_PATH_ENDFORK_WITHOUT_FORK, MSG_NONE,
     MSG_PATH_FORK_OPEN, MSG_PATH_EMPTY, MSG_NONE},
    true};

constexpr bool SameShapes(const Grammar &grammar) {
  for (int i = 0; i < F_COUNT; ++i) {
    const int iMessage = grammar.aiMessages[i];
    if (iMessage != MSG_NONE && !RPT_SameShape(iMessage, kPinNumbers.aiMessages[i])) return false;
  }
  return true;
}
static_assert(SameShapes(kPathDescription), "a path's messages are shaped as a stub's");

// One open branch of a stub or path.
struct Branch {
  size_t uiItemsAtFork = 0;  // the items of the stub when its Fork was read
  bool bEndedByNc = false;
};

// The reader of the stub or path being read. A stub ends before the next pin or keyword, so
// only one is ever open.
struct StubReader {
  bool bOpen = false;
  const Grammar *pGrammar = &kPinNumbers;
  bool bInSection = false;
  uint8_t uiSectionKinds = 0;  // bit per PKGSECT_KIND given in the open section
  bool bLenKnown = false;      // the open section's Len value was read
  double dLen = 0.0;
  std::vector<Branch> branches;  // outermost first
  bool bMainEndedByNc = false;
  unsigned uiSections = 0;
  bool bMainSection = false;  // a section begun outside every branch
  // Paths: the first word of a line that holds Fork or Endfork besides other words, and how
  // many words the line has so far.
  PKGSECT_KIND eForkOnLine = PKGSECT_KIND_COUNT;
  unsigned uiWordsOnLine = 0;
  bool bFirstReported = false;  // a path that does not begin with Pin, reported
};

// The reader of the [Merged Pins] list being read, and the merged pins of the package model so
// far, each name once.
struct MergedReader {
  bool bOpen = false;
  bool bPinNumbersRead = false;  // the list is read after [Pin Numbers]: names can be looked up
  CMN_NAMEMAP<unsigned> seen;
};

// Module state: what a package model's or board's readers hold between its lines.
struct PkgSectState {
  StubReader stub;
  MergedReader merged;
};
thread_local PkgSectState gState;

int MessageOf(Finding eFinding) { return gState.stub.pGrammar->aiMessages[eFinding]; }
bool Paths() { return gState.stub.pGrammar->bPaths; }

// The next token from p on: "=" or "/" alone, or a run of characters that are neither blanks
// nor those two. Empty at the end of the text.
std::string_view NextToken(const char *&p) {
  CMN_SkipBlanks(p);
  const char *pStart = p;
  if (*p == '=' || *p == '/') {
    ++p;
  } else {
    while (*p != '\0' && !CMN_IsSpace(*p) && *p != '=' && *p != '/') ++p;
  }
  return std::string_view(pStart, static_cast<size_t>(p - pStart));
}

// The kind a word names, or PKGSECT_KIND_COUNT for none: sub-parameter names are compared
// exactly, the reserved word NC without regard to case. The words of paths count in paths only.
PKGSECT_KIND KindOf(std::string_view szWord, bool bPaths) {
  for (int i = 0; i < PKGSECT_KIND_COUNT; ++i) {
    if (kSectionWords[i].bPathOnly && !bPaths) continue;
    if (i == PKGSECT_NC ? szWord.size() == 2 && (szWord[0] == 'N' || szWord[0] == 'n') &&
                              (szWord[1] == 'C' || szWord[1] == 'c')
                        : szWord == kSectionWords[i].szWord) {
      return static_cast<PKGSECT_KIND>(i);
    }
  }
  return PKGSECT_KIND_COUNT;
}

const std::string &PinOf(const PKGSECT_STUBS &stubs) { return stubs.stubs.back().szPin; }

bool IsSectionKind(PKGSECT_KIND eKind) { return eKind <= PKGSECT_C; }

void AddItem(PKGSECT_STUBS &stubs, PKGSECT_KIND eKind, bool bValue, double dValue,
             std::string_view szName = {}) {
  StubReader &stub = gState.stub;
  PKGSECT_STUB &current = stubs.stubs.back();
  if (Paths()) {
    const char *szPath = current.szPin.c_str();
    const char *szWord = kSectionWords[eKind].szWord;
    if (current.uiCount == 0 && eKind != PKGSECT_PIN && !stub.bFirstReported) {
      RPT_ErrorAtLine(MSG_PATH_FIRST_NOT_PIN, szPath);
      stub.bFirstReported = true;
    }
    // L, R or C without Len has been reported as outside a section.
    if (current.uiCount == 1 && stubs.items[current.uiFirst].eKind == PKGSECT_PIN &&
        !IsSectionKind(eKind)) {
      RPT_ErrorAtLine(MSG_PATH_PIN_NOT_FOLLOWED, szPath, szWord);
    }
    const bool bEnded = stub.branches.empty() ? stub.bMainEndedByNc
                                              : stub.branches.back().bEndedByNc;
    if (bEnded && eKind != PKGSECT_ENDFORK) RPT_ErrorAtLine(MSG_PATH_AFTER_NC, szPath, szWord);
  }
  CMN_RoomForOne(stubs.items);
  stubs.items.push_back(
      PKGSECT_ITEM{dValue, PARSE_GetLineNumber(), eKind, bValue, std::string(szName)});
  current.uiCount++;
}

// The section's "/" (or what ended it in its place). In a stub only Len = 0 may stand alone; in
// a path no Len may, and a distributed section (Len not 0) needs both L and C.
void EndSection(const PKGSECT_STUBS &stubs) {
  StubReader &stub = gState.stub;
  const char *szPin = PinOf(stubs).c_str();
  const bool bDistributed = stub.bLenKnown && stub.dLen != 0.0;
  if (stub.uiSectionKinds == (1u << PKGSECT_LEN) && (bDistributed || Paths())) {
    RPT_ErrorAtLineOneOf(MessageOf(F_LEN_ALONE), MSG_SECTION_LEN_ALONE, szPin);
  } else if (Paths() && bDistributed && (stub.uiSectionKinds & (1u << PKGSECT_LEN)) != 0 &&
             ((stub.uiSectionKinds & (1u << PKGSECT_L)) == 0 ||
              (stub.uiSectionKinds & (1u << PKGSECT_C)) == 0)) {
    RPT_ErrorAtLine(MSG_PATH_NEEDS_L_AND_C, szPin);
  }
  stub.bInSection = false;
  stub.uiSectionKinds = 0;
}

void OpenSection(bool bLenKnown, double dLen) {
  StubReader &stub = gState.stub;
  stub.bInSection = true;
  stub.uiSectionKinds = 0;
  stub.bLenKnown = bLenKnown;
  stub.dLen = dLen;
  stub.uiSections++;
  if (stub.branches.empty()) stub.bMainSection = true;
}

// The value of a sub-parameter that takes one, from p on: "=" and the value on the line.
// Returns whether a value was read.
bool ReadValue(const PKGSECT_STUBS &stubs, PKGSECT_KIND eKind, const char *&p, double &dValue) {
  const char *szWord = kSectionWords[eKind].szWord;
  const char *szPin = PinOf(stubs).c_str();
  const char *pAfterWord = p;
  std::string_view szToken = NextToken(p);
  if (szToken != "=") {
    // Without its "=", a number after the word is still taken as its value, so that one slip
    // draws one finding.
    RPT_ErrorAtLineOneOf(MessageOf(F_VALUE_MISSING), MSG_SECTION_VALUE_MISSING, szPin, szWord);
    double dNumber = 0.0;
    if (!szToken.empty() && szToken != "/" &&
        CMN_GetValue(std::string(szToken).c_str(), dNumber) != 0 &&
        KindOf(szToken, Paths()) == PKGSECT_KIND_COUNT) {
      dValue = dNumber;
      return true;
    }
    p = pAfterWord;
    return false;
  }
  const char *pAfterEquals = p;
  szToken = NextToken(p);
  if (szToken.empty() || szToken == "/" || szToken == "=") {
    RPT_ErrorAtLineOneOf(MessageOf(F_VALUE_MISSING), MSG_SECTION_VALUE_MISSING, szPin, szWord);
    p = pAfterEquals;
    return false;
  }
  const std::string szValue(szToken);
  switch (CMN_GetValue(szValue.c_str(), dValue)) {
    case 0:
      RPT_ErrorAtLineOneOf(MessageOf(F_VALUE_BAD), MSG_SECTION_VALUE_BAD, szPin, szWord,
                           szValue.c_str());
      return false;
    case 2:
      RPT_WarningAtLineOneOf(MessageOf(F_VALUE_SUSPICIOUS), MSG_SECTION_VALUE_SUSPICIOUS, szPin,
                             szWord, szValue.c_str());
      return true;
    default: return true;
  }
}

// Passes over the "= value" of a word whose finding has been made, so that its value draws no
// finding of its own: the "=", and the token after it unless that is no value.
void SkipValue(const char *&p) {
  const char *pAfterWord = p;
  if (NextToken(p) != "=") {
    p = pAfterWord;
    return;
  }
  const char *pAfterEquals = p;
  const std::string_view szValue = NextToken(p);
  if (szValue.empty() || szValue == "/" || szValue == "=" ||
      KindOf(szValue, Paths()) != PKGSECT_KIND_COUNT) {
    p = pAfterEquals;
  }
}

// The name after Pin or Node, from p on: a "=" before it is reported and passed over. Returns
// "" when there is none.
std::string_view ReadName(const PKGSECT_STUBS &stubs, PKGSECT_KIND eKind, const char *&p) {
  const char *szWord = kSectionWords[eKind].szWord;
  const char *szPath = PinOf(stubs).c_str();
  const char *pAfterWord = p;
  std::string_view szToken = NextToken(p);
  if (szToken == "=") {
    RPT_ErrorAtLine(MSG_PATH_WORD_TAKES_NO_VALUE, szPath, szWord);
    pAfterWord = p;
    szToken = NextToken(p);
  }
  if (szToken.empty() || szToken == "/" || szToken == "=" ||
      KindOf(szToken, true) != PKGSECT_KIND_COUNT) {
    RPT_ErrorAtLine(MSG_PATH_NAME_WORD_MISSING, szPath, szWord);
    p = pAfterWord;
    return {};
  }
  return szToken;
}

// Ends the open section where the word that follows it requires (a path's Pin, Node, NC, or
// any stub's Len, Fork and Endfork).
void EndSectionBefore(const PKGSECT_STUBS &stubs, const char *szWord) {
  if (!gState.stub.bInSection) return;
  RPT_ErrorAtLineOneOf(MessageOf(F_NOT_ENDED), MSG_SECTION_NOT_ENDED, PinOf(stubs).c_str(),
                       szWord);
  EndSection(stubs);
}

// One sub-parameter word, p after it: its place in the stub first, then its value.
void ReadWord(PKGSECT_STUBS &stubs, PKGSECT_KIND eKind, const char *&p) {
  const PKGSECT_WORD &word = kSectionWords[eKind];
  VER_AllowItem(word.eSince, word.szWord);
  StubReader &stub = gState.stub;
  const char *szPin = PinOf(stubs).c_str();
  bool bAccepted = true;
  switch (eKind) {
    case PKGSECT_LEN:
    case PKGSECT_FORK:
    case PKGSECT_ENDFORK:
    case PKGSECT_PIN:
    case PKGSECT_NODE:
    case PKGSECT_NC:
      EndSectionBefore(stubs, word.szWord);
      if (eKind == PKGSECT_ENDFORK && stub.branches.empty()) {
        RPT_ErrorAtLineOneOf(MessageOf(F_ENDFORK_WITHOUT_FORK), MSG_ENDFORK_WITHOUT_FORK, szPin);
        bAccepted = false;
      }
      break;
    case PKGSECT_L:
    case PKGSECT_R:
    case PKGSECT_C:
      if (!stub.bInSection) {
        // Read as a section whose Len is missing, so that its "/" draws no finding of its own.
        RPT_ErrorAtLineOneOf(MessageOf(F_NOT_BEGUN), MSG_SECTION_NOT_BEGUN, szPin, word.szWord);
        OpenSection(false, 0.0);
      } else if (stub.uiSectionKinds & (1u << eKind)) {
        RPT_ErrorAtLineOneOf(MessageOf(F_ITEM_REPEATED), MSG_SECTION_ITEM_REPEATED, szPin,
                             word.szWord);
        bAccepted = false;
      }
      break;
    case PKGSECT_KIND_COUNT: return;
  }
  if ((eKind == PKGSECT_FORK || eKind == PKGSECT_ENDFORK) &&
      stub.eForkOnLine == PKGSECT_KIND_COUNT) {
    stub.eForkOnLine = eKind;
  }
  double dValue = 0.0;
  bool bValue = false;
  std::string_view szName;
  if (word.bTakesName) {
    szName = ReadName(stubs, eKind, p);
  } else if (!word.bTakesValue) {
    const char *pAfterWord = p;
    const bool bEquals = NextToken(p) == "=";
    p = pAfterWord;
    if (bEquals) {
      RPT_ErrorAtLineOneOf(MessageOf(F_TAKES_NO_VALUE), MSG_SECTION_WORD_TAKES_NO_VALUE, szPin,
                           word.szWord);
    }
    SkipValue(p);
  } else if (bAccepted) {
    bValue = ReadValue(stubs, eKind, p, dValue);
  } else {
    SkipValue(p);
  }
  if (!bAccepted) return;
  AddItem(stubs, eKind, bValue, dValue, szName);
  switch (eKind) {
    case PKGSECT_LEN: OpenSection(bValue, dValue); break;
    case PKGSECT_FORK: stub.branches.push_back(Branch{stubs.items.size(), false}); break;
    case PKGSECT_ENDFORK:
      // The Endfork itself is the one item since the Fork of an empty branch.
      if (Paths() && stubs.items.size() == stub.branches.back().uiItemsAtFork + 1) {
        RPT_ErrorAtLine(MSG_PATH_EMPTY_BRANCH, szPin);
      }
      stub.branches.pop_back();
      break;
    case PKGSECT_NC:
      (stub.branches.empty() ? stub.bMainEndedByNc : stub.branches.back().bEndedByNc) = true;
      break;
    default: break;
  }
  if (stub.bInSection) stub.uiSectionKinds |= static_cast<uint8_t>(1u << eKind);
}

void BeginStub(PKGSECT_STUBS &stubs, std::string_view szPin, const Grammar &grammar) {
  RPT_ASSERT(!gState.stub.bOpen);
  gState.stub = StubReader();
  gState.stub.bOpen = true;
  gState.stub.pGrammar = &grammar;
  CMN_RoomForOne(stubs.stubs);
  PKGSECT_STUB &stub = stubs.stubs.emplace_back();
  stub.szPin = szPin;
  stub.ulLine = PARSE_GetLineNumber();
  stub.uiFirst = stubs.items.size();
}

// The checks of a stub or path that its end allows; szOwner names its package model or board.
void EndStub(const PKGSECT_STUBS &stubs, const char *szOwner, unsigned uiMaxSections) {
  StubReader &stub = gState.stub;
  if (!stub.bOpen) return;
  stub.bOpen = false;
  const char *szPin = PinOf(stubs).c_str();
  if (stub.bInSection && MessageOf(F_SECTION_OPEN) != MSG_NONE) {
    RPT_ErrorOneOf(MessageOf(F_SECTION_OPEN), MSG_STUB_SECTION_OPEN, szPin, szOwner);
  }
  if (!stub.branches.empty()) {
    RPT_ErrorOneOf(MessageOf(F_FORK_OPEN), MSG_STUB_FORK_OPEN, szPin, szOwner);
  }
  if (stub.uiSections == 0) {
    RPT_ErrorOneOf(MessageOf(F_EMPTY), MSG_STUB_EMPTY, szPin, szOwner);
  } else if (!stub.bMainSection && MessageOf(F_ONLY_BRANCHES) != MSG_NONE) {
    RPT_ErrorOneOf(MessageOf(F_ONLY_BRANCHES), MSG_STUB_ONLY_BRANCHES, szPin, szOwner);
  }
  if (uiMaxSections != 0 && stub.uiSections > uiMaxSections) {
    RPT_Error(MSG_STUB_TOO_MANY_SECTIONS, szPin, szOwner, stub.uiSections, uiMaxSections);
  }
}

}  // namespace

bool PKGSECT_ContinuesStub(const char *szText) {
  RPT_ASSERT(szText != nullptr);
  const char *p = szText;
  const std::string_view szFirst = NextToken(p);
  return szFirst == "=" || szFirst == "/" || KindOf(szFirst, false) != PKGSECT_KIND_COUNT;
}

void PKGSECT_BeginStub(PKGSECT_STUBS &stubs, std::string_view szPin) {
  BeginStub(stubs, szPin, kPinNumbers);
}

void PKGSECT_BeginPath(PKGSECT_STUBS &paths, std::string_view szPath) {
  BeginStub(paths, szPath, kPathDescription);
}

void PKGSECT_ReadLine(PKGSECT_STUBS &stubs, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  StubReader &stub = gState.stub;
  if (!stub.bOpen) {
    RPT_ErrorAtLine(MSG_SECTION_BEFORE_PIN);
    return;
  }
  stub.eForkOnLine = PKGSECT_KIND_COUNT;
  stub.uiWordsOnLine = 0;
  const char *p = szText;
  for (;;) {
    const std::string_view szToken = NextToken(p);
    if (szToken.empty()) break;
    const PKGSECT_KIND eKind = KindOf(szToken, Paths());
    if (eKind != PKGSECT_KIND_COUNT) {
      stub.uiWordsOnLine++;
      ReadWord(stubs, eKind, p);
    } else if (szToken == "/") {
      if (stub.bInSection) {
        EndSection(stubs);
      } else {
        RPT_ErrorAtLineOneOf(MessageOf(F_NOT_BEGUN), MSG_SECTION_NOT_BEGUN, PinOf(stubs).c_str(),
                             "/");
      }
    } else {
      stub.uiWordsOnLine++;
      RPT_ErrorAtLineOneOf(MessageOf(F_WORD_UNKNOWN), MSG_SECTION_WORD_UNKNOWN,
                           PinOf(stubs).c_str(), std::string(szToken).c_str());
      // A word unknown as written ("len", "Lpkg") with its value: one finding for the two.
      SkipValue(p);
    }
  }
  if (!Paths()) return;
  const char *szPath = PinOf(stubs).c_str();
  if (stub.eForkOnLine != PKGSECT_KIND_COUNT && stub.uiWordsOnLine > 1) {
    RPT_ErrorAtLine(MSG_PATH_FORK_NOT_ALONE, szPath, kSectionWords[stub.eForkOnLine].szWord);
  }
  if (stub.bInSection) {
    RPT_ErrorAtLine(MSG_PATH_SECTION_SPLIT, szPath);
    EndSection(stubs);
  }
}

void PKGSECT_EndStub(const PKGSECT_STUBS &stubs, const char *szPackageModel,
                     unsigned uiMaxSections) {
  RPT_ASSERT(szPackageModel != nullptr);
  EndStub(stubs, szPackageModel, uiMaxSections);
}

void PKGSECT_EndPath(const PKGSECT_STUBS &paths, const char *szBoard) {
  RPT_ASSERT(szBoard != nullptr);
  EndStub(paths, szBoard, 0);
}

void PKGSECT_RefuseSections(std::string_view szPin) {
  RPT_ErrorAtLine(MSG_SECTIONS_WITHOUT_NUMBER, std::string(szPin).c_str());
}

// --- Merged pins

namespace {

// The next word from p on, up to a blank; empty at the end of the text.
std::string_view NextWord(const char *&p) {
  CMN_SkipBlanks(p);
  const char *pStart = p;
  while (*p != '\0' && !CMN_IsSpace(*p)) ++p;
  return std::string_view(pStart, static_cast<size_t>(p - pStart));
}

bool InPinNumbers(std::string_view szPin) {
  unsigned uiIndex = 0;
  return PKGMDL_GetPinIndex(std::string(szPin).c_str(), uiIndex) == 1;
}

// The first item of each name of a list, by its place.
template <typename LIST, typename NAME>
CMN_NAMEMAP<unsigned> FirstPlaces(const LIST &list, NAME LIST::value_type::*pName) {
  CMN_NAMEMAP<unsigned> places;
  places.Reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    bool bNew = false;
    unsigned &uiPlace = places.Get(list[i].*pName, &bNew);
    if (bNew) uiPlace = static_cast<unsigned>(i);
  }
  return places;
}

// A component's supply pins and the buses [Pin Mapping] puts them on.
struct SupplyPins {
  const CMN_LIST<PIN> &pins;
  const CMN_LIST<PINMPG> &mappings;
  CMN_NAMEMAP<unsigned> pinAt;
  CMN_NAMEMAP<unsigned> mappingAt;

  // The pin of the name when its model is POWER or GND, else nullptr.
  const PIN *Supply(std::string_view szPin) const {
    const unsigned *puiPlace = pinAt.Find(szPin);
    if (puiPlace == nullptr) return nullptr;
    const PIN &pin = pins[*puiPlace];
    const char *szModel = pin.szModelName.c_str();
    return CMN_StrEqualNoCase(szModel, "POWER") || CMN_StrEqualNoCase(szModel, "GND") ? &pin
                                                                                      : nullptr;
  }
  // The bus of a supply pin: a ground pin names it under pulldown_ref, a power pin under
  // pullup_ref. Empty when it has no mapping or the column is NC or missing.
  std::string_view Bus(const PIN &pin) const {
    const unsigned *puiPlace = mappingAt.Find(pin.szPin);
    if (puiPlace == nullptr) return {};
    const PINMPG &mapping = mappings[*puiPlace];
    const PINMPG_BUS &bus = CMN_StrEqualNoCase(pin.szModelName.c_str(), "GND")
                                ? mapping.szPulldownRef
                                : mapping.szPullupRef;
    if (bus.empty() || CMN_StrEqualNoCase(bus.c_str(), "NC")) return {};
    return bus;
  }
};

}  // namespace

void PKGSECT_BeginMerged(PKGSECT_MERGED_LIST &list, const char *szText, bool bAfterPinNumbers,
                         bool bBeforeModelData) {
  RPT_ASSERT(szText != nullptr && !gState.merged.bOpen);
  if (!bAfterPinNumbers || !bBeforeModelData) RPT_ErrorAtLine(MSG_MERGED_PINS_MISPLACED);
  // Before [Pin Numbers] no name is known to be listed or not: the place is the finding.
  gState.merged.bPinNumbersRead = bAfterPinNumbers;
  const char *p = szText;
  const std::string_view szPin = NextWord(p);
  CMN_SkipBlanks(p);
  if (szPin.empty()) {
    RPT_ErrorAtLine(MSG_MERGED_PINS_NO_PIN);
  } else {
    if (*p != '\0') RPT_ErrorAtLine(MSG_MERGED_PINS_EXTRA_DATA, p);
    if (gState.merged.bPinNumbersRead && !InPinNumbers(szPin)) {
      RPT_ErrorAtLine(MSG_MERGING_PIN_NOT_LISTED, std::string(szPin).c_str());
    }
  }
  CMN_RoomForOne(list.blocks);
  PKGSECT_MERGED &block = list.blocks.emplace_back();
  block.szPin = szPin;
  block.ulLine = PARSE_GetLineNumber();
  block.uiFirst = list.names.size();
  gState.merged.bOpen = true;
}

void PKGSECT_ReadMerged(PKGSECT_MERGED_LIST &list, const char *szText) {
  RPT_ASSERT(szText != nullptr && gState.merged.bOpen && !list.blocks.empty());
  const char *p = szText;
  for (std::string_view szName = NextWord(p); !szName.empty(); szName = NextWord(p)) {
    const std::string szPin(szName);
    if (gState.merged.bPinNumbersRead && InPinNumbers(szName)) {
      RPT_ErrorAtLine(MSG_MERGED_PIN_LISTED, szPin.c_str());
    }
    bool bNew = false;
    gState.merged.seen.Get(szName, &bNew);
    if (!bNew) RPT_ErrorAtLine(MSG_MERGED_PIN_REPEATED, szPin.c_str());
    CMN_RoomForOne(list.names);
    list.names.push_back(szPin);
    list.blocks.back().uiCount++;
  }
}

void PKGSECT_EndMerged(const PKGSECT_MERGED_LIST &list, const char *szPackageModel) {
  RPT_ASSERT(szPackageModel != nullptr);
  if (!gState.merged.bOpen) return;
  gState.merged.bOpen = false;
  const PKGSECT_MERGED &block = list.blocks.back();
  // A keyword that names no merging pin has been reported; its list is not asked for as well.
  if (block.uiCount == 0 && !block.szPin.empty()) {
    RPT_Error(MSG_MERGED_PINS_EMPTY, block.szPin.c_str(), szPackageModel);
  }
}

void PKGSECT_CheckMergedPins(const PKGSECT_MERGED_LIST &list, const char *szPackageModel,
                             const char *szComponent, const CMN_LIST<PIN> &pins,
                             const CMN_LIST<PINMPG> &mappings) {
  RPT_ASSERT(szPackageModel != nullptr && szComponent != nullptr);
  if (list.blocks.empty()) return;
  const SupplyPins supply{pins, mappings, FirstPlaces(pins, &PIN::szPin),
                          FirstPlaces(mappings, &PINMPG::szPin)};
  for (const PKGSECT_MERGED &block : list.blocks) {
    if (block.szPin.empty()) continue;
    const PIN *pMerging = supply.Supply(block.szPin);
    std::string_view szBus;
    if (pMerging == nullptr) {
      RPT_Error(MSG_MERGED_PIN_NOT_SUPPLY, szComponent, block.szPin.c_str(), szPackageModel);
    } else {
      szBus = supply.Bus(*pMerging);
      if (szBus.empty()) {
        RPT_Error(MSG_MERGING_PIN_NOT_ON_BUS, szComponent, block.szPin.c_str(), szPackageModel);
      }
    }
    for (size_t i = block.uiFirst; i < block.uiFirst + block.uiCount; ++i) {
      const std::string &szName = list.names[i];
      const PIN *pMerged = supply.Supply(szName);
      if (pMerged == nullptr) {
        RPT_Error(MSG_MERGED_PIN_NOT_SUPPLY, szComponent, szName.c_str(), szPackageModel);
      } else if (!szBus.empty() && supply.Bus(*pMerged) != szBus) {
        // Buses are compared only once the merging pin has one: a missing one is reported once.
        RPT_Error(MSG_MERGED_PIN_OTHER_BUS, szComponent, szName.c_str(), block.szPin.c_str());
      }
    }
  }
}

void PKGSECT_Reset() { gState = PkgSectState(); }

void PKGSECT_ResetRun() { gState = PkgSectState(); }
