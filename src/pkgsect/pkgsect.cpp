// pkgsect.cpp — the stub reader: the sub-parameters of a pin's sections, read item by item over
// the lines of [Pin Numbers], each section checked at its "/" and each stub when it ends.
//
// The grammar: a stub is a sequence of sections and of Fork and Endfork between them; a section
// is Len = value, then any of L, R and C = value, each once, then "/". Whitespace around "=" is
// optional, and "/" may touch the value before it. A section may run on over lines, but a
// sub-parameter's "=" and value stand on its own line, since a line that begins with anything
// but a sub-parameter names the next pin.
#include "pkgsect/pkgsect.h"

#include <string>

#include "parse/parse.h"
#include "pin/pin.h"
#include "pinmpg/pinmpg.h"
#include "pkgmdl/pkgmdl.h"
#include "report/report.h"

namespace {

// The reader of the stub being read. A stub ends before the next pin or keyword, so only one is
// ever open.
struct StubReader {
  bool bOpen = false;
  bool bInSection = false;
  uint8_t uiSectionKinds = 0;  // bit per PKGSECT_KIND given in the open section
  bool bLenKnown = false;      // the open section's Len value was read
  double dLen = 0.0;
  unsigned uiForkDepth = 0;
  unsigned uiSections = 0;
  bool bMainSection = false;  // a section begun outside every branch
};

// The reader of the [Merged Pins] list being read, and the merged pins of the package model so
// far, each name once.
struct MergedReader {
  bool bOpen = false;
  bool bPinNumbersRead = false;  // the list is read after [Pin Numbers]: names can be looked up
  CMN_NAMEMAP<unsigned> seen;
};

// Module state: what a package model's readers hold between its lines.
struct PkgSectState {
  StubReader stub;
  MergedReader merged;
};
thread_local PkgSectState gState;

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
// exactly.
PKGSECT_KIND KindOf(std::string_view szWord) {
  for (int i = 0; i < PKGSECT_KIND_COUNT; ++i) {
    if (szWord == kSectionWords[i].szWord) return static_cast<PKGSECT_KIND>(i);
  }
  return PKGSECT_KIND_COUNT;
}

const std::string &PinOf(const PKGSECT_STUBS &stubs) { return stubs.stubs.back().szPin; }

void AddItem(PKGSECT_STUBS &stubs, PKGSECT_KIND eKind, bool bValue, double dValue) {
  CMN_RoomForOne(stubs.items);
  stubs.items.push_back(PKGSECT_ITEM{dValue, PARSE_GetLineNumber(), eKind, bValue});
  stubs.stubs.back().uiCount++;
}

// The section's "/" (or what ended it in its place): only Len = 0 may stand alone.
void EndSection(const PKGSECT_STUBS &stubs) {
  if (gState.stub.uiSectionKinds == (1u << PKGSECT_LEN) && gState.stub.bLenKnown &&
      gState.stub.dLen != 0.0) {
    RPT_ErrorAtLine(MSG_SECTION_LEN_ALONE, PinOf(stubs).c_str());
  }
  gState.stub.bInSection = false;
  gState.stub.uiSectionKinds = 0;
}

void OpenSection(bool bLenKnown, double dLen) {
  StubReader &stub = gState.stub;
  stub.bInSection = true;
  stub.uiSectionKinds = 0;
  stub.bLenKnown = bLenKnown;
  stub.dLen = dLen;
  stub.uiSections++;
  if (stub.uiForkDepth == 0) stub.bMainSection = true;
}

// The value of a sub-parameter that takes one, from p on: "=" and the value on the line.
// Returns whether a value was read.
bool ReadValue(const PKGSECT_STUBS &stubs, PKGSECT_KIND eKind, const char *&p, double &dValue) {
  const char *szWord = kSectionWords[eKind].szWord;
  const char *pAfterWord = p;
  std::string_view szToken = NextToken(p);
  if (szToken != "=") {
    // Without its "=", a number after the word is still taken as its value, so that one slip
    // draws one finding.
    RPT_ErrorAtLine(MSG_SECTION_VALUE_MISSING, PinOf(stubs).c_str(), szWord);
    double dNumber = 0.0;
    if (!szToken.empty() && szToken != "/" &&
        CMN_GetValue(std::string(szToken).c_str(), dNumber) != 0 &&
        KindOf(szToken) == PKGSECT_KIND_COUNT) {
      dValue = dNumber;
      return true;
    }
    p = pAfterWord;
    return false;
  }
  const char *pAfterEquals = p;
  szToken = NextToken(p);
  if (szToken.empty() || szToken == "/" || szToken == "=") {
    RPT_ErrorAtLine(MSG_SECTION_VALUE_MISSING, PinOf(stubs).c_str(), szWord);
    p = pAfterEquals;
    return false;
  }
  const std::string szValue(szToken);
  switch (CMN_GetValue(szValue.c_str(), dValue)) {
    case 0:
      RPT_ErrorAtLine(MSG_SECTION_VALUE_BAD, PinOf(stubs).c_str(), szWord, szValue.c_str());
      return false;
    case 2:
      RPT_WarningAtLine(MSG_SECTION_VALUE_SUSPICIOUS, PinOf(stubs).c_str(), szWord,
                        szValue.c_str());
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
      KindOf(szValue) != PKGSECT_KIND_COUNT) {
    p = pAfterEquals;
  }
}

// One sub-parameter word, p after it: its place in the stub first, then its value.
void ReadWord(PKGSECT_STUBS &stubs, PKGSECT_KIND eKind, const char *&p) {
  const PKGSECT_WORD &word = kSectionWords[eKind];
  VER_AllowItem(word.eSince, word.szWord);
  const char *szPin = PinOf(stubs).c_str();
  bool bAccepted = true;
  switch (eKind) {
    case PKGSECT_LEN:
    case PKGSECT_FORK:
    case PKGSECT_ENDFORK:
      if (gState.stub.bInSection) {
        RPT_ErrorAtLine(MSG_SECTION_NOT_ENDED, szPin, word.szWord);
        EndSection(stubs);
      }
      if (eKind == PKGSECT_ENDFORK && gState.stub.uiForkDepth == 0) {
        RPT_ErrorAtLine(MSG_ENDFORK_WITHOUT_FORK, szPin);
        bAccepted = false;
      }
      break;
    case PKGSECT_L:
    case PKGSECT_R:
    case PKGSECT_C:
      if (!gState.stub.bInSection) {
        // Read as a section whose Len is missing, so that its "/" draws no finding of its own.
        RPT_ErrorAtLine(MSG_SECTION_NOT_BEGUN, szPin, word.szWord);
        OpenSection(false, 0.0);
      } else if (gState.stub.uiSectionKinds & (1u << eKind)) {
        RPT_ErrorAtLine(MSG_SECTION_ITEM_REPEATED, szPin, word.szWord);
        bAccepted = false;
      }
      break;
    case PKGSECT_KIND_COUNT: return;
  }
  double dValue = 0.0;
  bool bValue = false;
  if (!word.bTakesValue) {
    const char *pAfterWord = p;
    const bool bEquals = NextToken(p) == "=";
    p = pAfterWord;
    if (bEquals) RPT_ErrorAtLine(MSG_SECTION_WORD_TAKES_NO_VALUE, szPin, word.szWord);
    SkipValue(p);
  } else if (bAccepted) {
    bValue = ReadValue(stubs, eKind, p, dValue);
  } else {
    SkipValue(p);
  }
  if (!bAccepted) return;
  switch (eKind) {
    case PKGSECT_LEN: OpenSection(bValue, dValue); break;
    case PKGSECT_FORK: gState.stub.uiForkDepth++; break;
    case PKGSECT_ENDFORK: gState.stub.uiForkDepth--; break;
    default: break;
  }
  if (gState.stub.bInSection) gState.stub.uiSectionKinds |= static_cast<uint8_t>(1u << eKind);
  AddItem(stubs, eKind, bValue, dValue);
}

}  // namespace

bool PKGSECT_ContinuesStub(const char *szText) {
  RPT_ASSERT(szText != nullptr);
  const char *p = szText;
  const std::string_view szFirst = NextToken(p);
  return szFirst == "=" || szFirst == "/" || KindOf(szFirst) != PKGSECT_KIND_COUNT;
}

void PKGSECT_BeginStub(PKGSECT_STUBS &stubs, std::string_view szPin) {
  RPT_ASSERT(!gState.stub.bOpen);
  gState.stub = StubReader();
  gState.stub.bOpen = true;
  CMN_RoomForOne(stubs.stubs);
  PKGSECT_STUB &stub = stubs.stubs.emplace_back();
  stub.szPin = szPin;
  stub.ulLine = PARSE_GetLineNumber();
  stub.uiFirst = stubs.items.size();
}

void PKGSECT_ReadLine(PKGSECT_STUBS &stubs, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (!gState.stub.bOpen) {
    RPT_ErrorAtLine(MSG_SECTION_BEFORE_PIN);
    return;
  }
  const char *p = szText;
  for (;;) {
    const std::string_view szToken = NextToken(p);
    if (szToken.empty()) break;
    const PKGSECT_KIND eKind = KindOf(szToken);
    if (eKind != PKGSECT_KIND_COUNT) {
      ReadWord(stubs, eKind, p);
    } else if (szToken == "/") {
      if (gState.stub.bInSection) {
        EndSection(stubs);
      } else {
        RPT_ErrorAtLine(MSG_SECTION_NOT_BEGUN, PinOf(stubs).c_str(), "/");
      }
    } else {
      RPT_ErrorAtLine(MSG_SECTION_WORD_UNKNOWN, PinOf(stubs).c_str(), std::string(szToken).c_str());
      // A word unknown as written ("len", "Lpkg") with its value: one finding for the two.
      SkipValue(p);
    }
  }
}

void PKGSECT_EndStub(const PKGSECT_STUBS &stubs, const char *szPackageModel,
                     unsigned uiMaxSections) {
  RPT_ASSERT(szPackageModel != nullptr);
  if (!gState.stub.bOpen) return;
  gState.stub.bOpen = false;
  const char *szPin = PinOf(stubs).c_str();
  if (gState.stub.bInSection) RPT_Error(MSG_STUB_SECTION_OPEN, szPin, szPackageModel);
  if (gState.stub.uiForkDepth != 0) RPT_Error(MSG_STUB_FORK_OPEN, szPin, szPackageModel);
  if (gState.stub.uiSections == 0) {
    RPT_Error(MSG_STUB_EMPTY, szPin, szPackageModel);
  } else if (!gState.stub.bMainSection) {
    RPT_Error(MSG_STUB_ONLY_BRANCHES, szPin, szPackageModel);
  }
  if (uiMaxSections != 0 && gState.stub.uiSections > uiMaxSections) {
    RPT_Error(MSG_STUB_TOO_MANY_SECTIONS, szPin, szPackageModel, gState.stub.uiSections,
              uiMaxSections);
  }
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
