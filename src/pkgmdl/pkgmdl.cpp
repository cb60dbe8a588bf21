// pkgmdl.cpp — the package model section: reads [Define Package Model] through
// [End Package Model] in .ibs and package files alike, hands the matrices to the mtx module,
// runs the close checks, and answers the look-ups of the component checks.
#include "pkgmdl/pkgmdl.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "cmn/cmn.h"
#include "ibis/ibis.h"
#include "mtx/mtx.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "pkgsect/pkgsect.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

constexpr const char *kModuleName = "pkgmdl";
constexpr size_t kNameLimit = 40;
constexpr size_t kPinLimit = 5;

struct MatrixKind {
  int iKeyword;
  std::unique_ptr<MTX> PKGMDL::*pSlot;
  int iDuplicate;
};
// ORDER KeywordId: [Resistance Matrix], [Inductance Matrix], [Capacitance Matrix].
constexpr MatrixKind kMatrixKinds[] = {
    {RESISTANCE_MATRIX, &PKGMDL::pResistance, MSG_RESISTANCE_MATRIX_REPEATED},
    {INDUCTANCE_MATRIX, &PKGMDL::pInductance, MSG_INDUCTANCE_MATRIX_REPEATED},
    {CAPACITANCE_MATRIX, &PKGMDL::pCapacitance, MSG_CAPACITANCE_MATRIX_REPEATED},
};
static_assert(RPT_AllShapedLike(kMatrixKinds, &MatrixKind::iDuplicate,
                                MSG_RESISTANCE_MATRIX_REPEATED),
              "the duplicate findings are reported alike");
static_assert(std::size(kMatrixKinds) == CAPACITANCE_MATRIX - RESISTANCE_MATRIX + 1 &&
                  kMatrixKinds[0].iKeyword == RESISTANCE_MATRIX &&
                  kMatrixKinds[2].iKeyword == CAPACITANCE_MATRIX,
              "one entry per matrix keyword, indexed from RESISTANCE_MATRIX");

// The keywords that may appear once and take no value, and [Number Of Sections].
struct Seen {
  bool bPinNumbers = false;
  bool bModelData = false;
  bool bEndModelData = false;
  bool bEndPackageModel = false;
  bool bNumberOfSections = false;
  // [Number Of Sections] and [Model Data] in one package model are reported once.
  bool bExclusionReported = false;
};

// The current package model's [Pin Numbers] names, each with its first 1-based slot. Matrix rows
// mostly ask for the names in the list's own order, so a look-up first tries the slot after the
// one it found last: while no name of the list repeats, the name there has that slot as its
// first, and no hashing is needed.
struct PinSlots {
  CMN_NAMEMAP<unsigned> firstSlot;
  bool bRepeats = false;
  unsigned uiLastFound = 0;
};

// Module state for the whole run. The keyword ids, the current matrix keyword and the walk
// position carry over from one package model, and one file, to the next; only the seen flags
// belong to a package model.
struct PkgMdlState {
  int iKeyword = NOT_KEY;
  int iPreviousKeyword = NOT_KEY;
  int iMatrixKeyword = NOT_KEY;
  Seen seen;
  // A stub of [Pin Numbers] or a list of [Merged Pins] is being read: the next keyword ends it.
  bool bListOpen = false;
  uint64_t ulWalkPosition = 0;
  // Cleared whenever another package model becomes current.
  PinSlots pinSlots;
};
thread_local PkgMdlState gState;

// Plain values, so that a record's destructor may clear them whenever it runs.
thread_local PKGMDL *gpCurrent = nullptr;     // the package model being read
thread_local uint64_t gulGeneration = 0;      // the generation of the name index in force (0: none yet)
thread_local uint64_t gulLastGeneration = 0;  // never reset: no earlier record can carry a new generation

// Index of the names of one package model list: records carry their place in the list (age 0
// for the oldest), and each name the records of that name by ascending age. Lists only grow by
// prepending, so the records added since the last look-up sit above the newest one indexed.
// Placed records carry the generation of the index; a new generation forgets them all.
struct FindIndex {
  uint64_t ulGeneration = 0;
  uint64_t ulNewestAge = 0;
  bool bEmpty = true;
  std::unordered_map<std::string, std::vector<std::pair<uint64_t, PKGMDL *>>> byName;
};
thread_local FindIndex gFind;

void ForgetFindIndex() { gulGeneration = ++gulLastGeneration; }

bool Placed(const PKGMDL *p) { return gulGeneration != 0 && p->ulFindGeneration == gulGeneration; }

void IndexList(PKGMDL *pFirst) {
  if (gulGeneration == 0) ForgetFindIndex();
  if (gFind.ulGeneration != gulGeneration) {
    gFind = FindIndex();
    gFind.ulGeneration = gulGeneration;
  }
  if (Placed(pFirst)) return;
  std::vector<PKGMDL *> fresh;
  PKGMDL *p = pFirst;
  for (; p != nullptr && !Placed(p); p = p->pNext.get()) fresh.push_back(p);
  // Anything but the old newest record below the new ones means another list: start afresh.
  if (p == nullptr ? !gFind.bEmpty : p->ulFindAge != gFind.ulNewestAge) {
    ForgetFindIndex();
    gFind = FindIndex();
    gFind.ulGeneration = gulGeneration;
    fresh.clear();
    for (p = pFirst; p != nullptr; p = p->pNext.get()) fresh.push_back(p);
  }
  uint64_t ulAge = gFind.bEmpty ? 0 : gFind.ulNewestAge + 1;
  for (auto it = fresh.rbegin(); it != fresh.rend(); ++it, ++ulAge) {
    (*it)->ulFindGeneration = gulGeneration;
    (*it)->ulFindAge = ulAge;
    gFind.byName[(*it)->szName].emplace_back(ulAge, *it);
    gFind.ulNewestAge = ulAge;
    gFind.bEmpty = false;
  }
}

PKGMDL *FindLinear(PKGMDL *pFirst, const char *szName) {
  for (PKGMDL *p = pFirst; p != nullptr; p = p->pNext.get()) {
    if (p->szName == szName) return p;
  }
  return nullptr;
}

std::unique_ptr<MTX> *MatrixSlot(PKGMDL &pkgMdl, int iKeyword) {
  for (const MatrixKind &kind : kMatrixKinds) {
    if (kind.iKeyword == iKeyword) return &(pkgMdl.*kind.pSlot);
  }
  return nullptr;
}

// The matrix of the kind the keyword names, when the package model has one.
MTX *MatrixOf(PKGMDL &pkgMdl, int iKeyword) {
  std::unique_ptr<MTX> *pSlot = MatrixSlot(pkgMdl, iKeyword);
  return pSlot != nullptr ? pSlot->get() : nullptr;
}

// A keyword that may come once and takes no value.
void SetFlag(bool &bSeen, const char *szLabel, const char *szText) {
  if (bSeen) {
    RPT_ErrorAtLine(MSG_PACKAGE_MODEL_KEYWORD_REPEATED, szLabel);
    return;
  }
  if (szText[0] != '\0') RPT_ErrorAtLine(MSG_PACKAGE_MODEL_EXTRA_DATA, szLabel);
  bSeen = true;
}

void SetNumberOfPins(PKGMDL &pkgMdl, const char *szText) {
  if (szText[0] == '\0') {
    RPT_ErrorAtLine(MSG_NUMBER_OF_PINS_BLANK);
    return;
  }
  if (pkgMdl.uiNumberOfPins != 0) {
    RPT_ErrorAtLine(MSG_NUMBER_OF_PINS_REPEATED);
    return;
  }
  unsigned long ulValue = 0;
  int iResult = CMN_GetUnsigned(szText, ulValue);
  if (iResult == 0) {
    RPT_ErrorAtLine(MSG_NUMBER_OF_PINS_BAD);
    return;
  }
  // A count beyond 32 bits saturates rather than wrapping round to a small, plausible one.
  pkgMdl.uiNumberOfPins = ulValue > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(ulValue);
  if (iResult == 2) {
    RPT_WarningAtLine(MSG_NUMBER_OF_PINS_SUSPICIOUS);
  } else if (ulValue == 0) {
    RPT_ErrorAtLine(MSG_NUMBER_OF_PINS_ZERO);
  }
}

void AddPinName(PKGMDL &pkgMdl, const char *szText) {
  size_t uiLength = std::strlen(szText);
  if (uiLength > kPinLimit) {
    RPT_ErrorAtLine(MSG_PIN_NUMBER_TOO_LONG);
    uiLength = kPinLimit;
  }
  if (pkgMdl.uiPinSlots == 0) {
    if (pkgMdl.uiNumberOfPins == 0) {
      RPT_ErrorAtLine(MSG_PIN_NUMBER_WITHOUT_COUNT);
      return;
    }
    // The slot array keeps this size, whatever [Number of Pins] does later.
    pkgMdl.uiPinSlots = pkgMdl.uiNumberOfPins;
    pkgMdl.ppszPinNumbers.clear();
    gState.pinSlots = PinSlots();
  }
  if (pkgMdl.ppszPinNumbers.size() + 1 > pkgMdl.uiPinSlots) {
    RPT_ErrorAtLine(MSG_TOO_MANY_PIN_NUMBERS);
    return;
  }
  CMN_RoomForOne(pkgMdl.ppszPinNumbers);
  pkgMdl.ppszPinNumbers.emplace_back(std::string_view(szText, uiLength));
  const CMN_FIXSTR<5> &szStored = pkgMdl.ppszPinNumbers.back();
  const unsigned uiSlot = static_cast<unsigned>(pkgMdl.ppszPinNumbers.size());
  bool bNew = false;
  unsigned &uiFirstSlot = gState.pinSlots.firstSlot.Get(szStored, &bNew);
  if (bNew) {
    uiFirstSlot = uiSlot;
  } else {
    gState.pinSlots.bRepeats = true;
    RPT_ErrorAtLine(MSG_PIN_NUMBER_REPEATED, szStored.c_str());
  }
}

// Ends the stub or the [Merged Pins] list being read, with its checks.
void EndLists(PKGMDL &pkgMdl) {
  gState.bListOpen = false;
  PKGSECT_EndStub(pkgMdl.sections, pkgMdl.szName.c_str(), pkgMdl.uiNumberOfSections);
  PKGSECT_EndMerged(pkgMdl.mergedPins, pkgMdl.szName.c_str());
}

void ReportSectionsAndModelData() {
  if (gState.seen.bExclusionReported) return;
  gState.seen.bExclusionReported = true;
  RPT_ErrorAtLine(MSG_SECTIONS_AND_MODEL_DATA);
}

void SetNumberOfSections(PKGMDL &pkgMdl, const char *szText) {
  if (gState.seen.bNumberOfSections) {
    RPT_ErrorAtLine(MSG_PACKAGE_MODEL_KEYWORD_REPEATED, "Number_Of_Sections");
    return;
  }
  gState.seen.bNumberOfSections = true;
  if (gState.seen.bPinNumbers) RPT_ErrorAtLine(MSG_NUMBER_OF_SECTIONS_LATE);
  if (gState.seen.bModelData || gState.seen.bEndModelData) ReportSectionsAndModelData();
  if (szText[0] == '\0') {
    RPT_ErrorAtLine(MSG_NUMBER_OF_SECTIONS_BLANK);
    return;
  }
  unsigned long ulValue = 0;
  const int iResult = CMN_GetUnsigned(szText, ulValue);
  if (iResult == 0 || ulValue == 0) {
    RPT_ErrorAtLine(MSG_NUMBER_OF_SECTIONS_BAD, szText);
    return;
  }
  if (iResult == 2) RPT_WarningAtLine(MSG_NUMBER_OF_SECTIONS_SUSPICIOUS, szText);
  pkgMdl.uiNumberOfSections = ulValue > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(ulValue);
}

// A [Pin Numbers] line of a later version: its first word names a pin, and with
// [Number Of Sections] what follows it, and every line that begins with a sub-parameter, give
// that pin's sections.
void ReadPinLine(PKGMDL &pkgMdl, const char *szText) {
  const bool bSections = gState.seen.bNumberOfSections;
  if (bSections && PKGSECT_ContinuesStub(szText)) {
    PKGSECT_ReadLine(pkgMdl.sections, szText);
    return;
  }
  const char *pRest = szText;
  CMN_SkipToken(pRest);
  const std::string szPin(szText, static_cast<size_t>(pRest - szText));
  CMN_SkipBlanks(pRest);
  if (gState.bListOpen) EndLists(pkgMdl);
  AddPinName(pkgMdl, szPin.c_str());
  if (bSections) {
    PKGSECT_BeginStub(pkgMdl.sections, szPin);
    gState.bListOpen = true;
    PKGSECT_ReadLine(pkgMdl.sections, pRest);
  } else if (*pRest != '\0') {
    PKGSECT_RefuseSections(szPin);
  }
}

void ParseKeyword(PKGMDL &pkgMdl, int iId, const char *szText) {
  switch (iId) {
    case DEFINE_PACKAGE_MODEL:
      CMN_SetString(pkgMdl.szName, szText, kNameLimit, "Define Package Model");
      CMN_CheckReservedWord(pkgMdl.szName.c_str());
      break;
    case PKG_MANUFACTURER:
      CMN_SetString(pkgMdl.szManufacturer, szText, kNameLimit, "Manufacturer");
      break;
    case OEM: CMN_SetString(pkgMdl.szOEM, szText, kNameLimit, "OEM"); break;
    case DESCRIPTION: {
      // A version that sets no limit of its own leaves the description the line's length.
      const size_t uiLimit = VER_Rules().uiPkgDescriptionLimit;
      CMN_SetString(pkgMdl.szDescription, szText, uiLimit != 0 ? uiLimit : SIZE_MAX, "Description");
      break;
    }
    case NUMBER_OF_PINS: SetNumberOfPins(pkgMdl, szText); break;
    case PIN_NUMBERS: SetFlag(gState.seen.bPinNumbers, "Pin_Numbers", szText); break;
    case NUMBER_OF_SECTIONS: SetNumberOfSections(pkgMdl, szText); break;
    case MERGED_PINS:
      PKGSECT_BeginMerged(pkgMdl.mergedPins, szText, gState.seen.bPinNumbers,
                          !gState.seen.bModelData);
      gState.bListOpen = true;
      break;
    case MODEL_DATA:
      SetFlag(gState.seen.bModelData, "Model_Data", szText);
      if (gState.seen.bNumberOfSections) ReportSectionsAndModelData();
      break;
    case RESISTANCE_MATRIX:
    case INDUCTANCE_MATRIX:
    case CAPACITANCE_MATRIX: {
      gState.iMatrixKeyword = iId;
      const MatrixKind &kind = kMatrixKinds[iId - RESISTANCE_MATRIX];
      std::unique_ptr<MTX> &pSlot = pkgMdl.*kind.pSlot;
      if (pSlot != nullptr) {
        // The first matrix of the kind stays the one later [Row] lines fill.
        RPT_ErrorAtLineOneOf(kind.iDuplicate, MSG_RESISTANCE_MATRIX_REPEATED);
      } else {
        MTX_Create(pSlot, szText, pkgMdl.uiNumberOfPins);
        // One row per pin name is the usual shape; the names are data given, the count is not.
        MTX_ReserveRows(*pSlot, pkgMdl.ppszPinNumbers.size());
      }
      break;
    }
    case BANDWIDTH: {
      MTX *pMtx = MatrixOf(pkgMdl, gState.iPreviousKeyword);
      if (pMtx != nullptr) {
        MTX_SetBandwidth(*pMtx, szText);
      } else if (gState.iPreviousKeyword == BANDWIDTH) {
        RPT_ErrorAtLine(MSG_BANDWIDTH_REPEATED);
      } else {
        RPT_ErrorAtLine(MSG_BANDWIDTH_MISPLACED);
      }
      break;
    }
    case KEY_ROW: {
      MTX *pMtx = MatrixOf(pkgMdl, gState.iMatrixKeyword);
      if (pMtx != nullptr) {
        MTX_AddRow(*pMtx, szText);
      } else {
        RPT_ErrorAtLine(MSG_ROW_MISPLACED);
      }
      break;
    }
    case END_MODEL_DATA:
      gState.iMatrixKeyword = NOT_KEY;
      SetFlag(gState.seen.bEndModelData, "End_Model_Data", szText);
      if (gState.seen.bNumberOfSections) ReportSectionsAndModelData();
      break;
    case END_PACKAGE_MODEL:
      SetFlag(gState.seen.bEndPackageModel, "End_Package_Model", szText);
      break;
    default:
      if (PARSE_IsReadOver(iId)) break;
      RPT_BugAtLine(MSG_PKGMDL_ILLEGAL_KEYWORD, kModuleName, RPT_PLACE(MSG_PKGMDL_ILLEGAL_KEYWORD));
      break;
  }
}

void ParseData(PKGMDL &pkgMdl, const char *szText) {
  if (gState.iKeyword == PIN_NUMBERS) {
    // The whole line is a pin's name to 2.1; later versions give names their sections.
    if (VER_Newer()) {
      ReadPinLine(pkgMdl, szText);
    } else {
      AddPinName(pkgMdl, szText);
    }
    return;
  }
  if (gState.iKeyword == MERGED_PINS) {
    PKGSECT_ReadMerged(pkgMdl.mergedPins, szText);
    return;
  }
  MTX *pMtx = gState.iKeyword == KEY_ROW ? MatrixOf(pkgMdl, gState.iMatrixKeyword) : nullptr;
  if (pMtx != nullptr) {
    MTX_AddRowData(*pMtx, szText);
  } else {
    RPT_ErrorAtLine(MSG_ORPHAN_PACKAGE_MODEL_DATA);
  }
}

// The end checks of the current package model, which then stops being current.
void Close() {
  if (gState.bListOpen) EndLists(*gpCurrent);
  MTX_End();
  const PKGMDL &pkgMdl = *gpCurrent;
  const char *szName = pkgMdl.szName.c_str();
  if (pkgMdl.szName.empty()) {
    RPT_Error(MSG_PACKAGE_MODEL_NAME_MISSING);
  }
  if (pkgMdl.szManufacturer.empty()) {
    RPT_Error(MSG_PACKAGE_MODEL_KEYWORD_MISSING, "Manufacturer", szName);
  }
  if (pkgMdl.szOEM.empty()) RPT_Error(MSG_OEM_MISSING, szName);
  if (pkgMdl.szDescription.empty()) {
    RPT_Error(MSG_DESCRIPTION_MISSING, szName);
  }
  if (pkgMdl.uiNumberOfPins == 0) {
    RPT_Error(MSG_NUMBER_OF_PINS_MISSING, szName);
  }
  if (!gState.seen.bPinNumbers) {
    RPT_Error(MSG_PIN_NUMBERS_MISSING);
  } else if (pkgMdl.uiNumberOfPins != 0) {
    if (pkgMdl.uiPinSlots == 0) {
      RPT_Error(MSG_PIN_NUMBERS_EMPTY);
    } else if (pkgMdl.ppszPinNumbers.size() != pkgMdl.uiNumberOfPins) {
      RPT_Error(MSG_PIN_NUMBER_COUNT,
                pkgMdl.uiNumberOfPins, static_cast<unsigned>(pkgMdl.ppszPinNumbers.size()));
    }
  }
  // With [Number Of Sections] the pins are described by their sections, and neither the model
  // data nor its matrices are asked for.
  const bool bSections = gState.seen.bNumberOfSections;
  if (!gState.seen.bModelData && !bSections) {
    if (VER_Newer()) {
      RPT_Error(MSG_SECTIONS_OR_MODEL_DATA_MISSING, szName);
    } else {
      RPT_Error(MSG_MODEL_DATA_MISSING);
    }
  }
  if (pkgMdl.pResistance != nullptr) MTX_CheckBandwidth("Resistance", *pkgMdl.pResistance);
  if (pkgMdl.pInductance != nullptr) {
    MTX_CheckBandwidth("Inductance", *pkgMdl.pInductance);
  } else if (!bSections) {
    RPT_Error(MSG_INDUCTANCE_MATRIX_MISSING, szName);
  }
  if (pkgMdl.pCapacitance != nullptr) {
    MTX_CheckBandwidth("Capacitance", *pkgMdl.pCapacitance);
  } else if (!bSections) {
    RPT_Error(MSG_CAPACITANCE_MATRIX_MISSING, szName);
  }
  if (!gState.seen.bEndModelData && !bSections) RPT_Error(MSG_END_MODEL_DATA_MISSING);
  if (!pkgMdl.mergedPins.blocks.empty() && !gState.seen.bModelData) {
    RPT_Error(MSG_MERGED_PINS_WITHOUT_MODEL_DATA, szName);
  }
  if (!gState.seen.bEndPackageModel) RPT_Error(MSG_END_PACKAGE_MODEL_MISSING);
  gpCurrent = nullptr;
  gState.pinSlots = PinSlots();
}

}  // namespace

PKGMDL::PKGMDL() = default;

// However a record goes, nothing may keep pointing at it or at its matrices.
PKGMDL::~PKGMDL() {
  if (Placed(this)) ForgetFindIndex();
  if (gpCurrent == this) gpCurrent = nullptr;
  MTX_Destroy(pResistance);
  MTX_Destroy(pInductance);
  MTX_Destroy(pCapacitance);
}

int PKGMDL_Create(std::unique_ptr<PKGMDL> &pOut) {
  pOut = std::make_unique<PKGMDL>();
  return 1;
}

void PKGMDL_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) {
    RPT_BugAtLine(MSG_PKGMDL_INIT_NO_CONTAINER, kModuleName,
                  RPT_PLACE(MSG_PKGMDL_INIT_NO_CONTAINER));
    return;
  }
  std::unique_ptr<PKGMDL> pPkgMdl;
  gpCurrent = PKGMDL_Create(pPkgMdl) ? IBIS_AddPackageModel(pIbis, std::move(pPkgMdl)) : nullptr;
  if (gpCurrent != nullptr) {
    gpCurrent->szFile = PARSE_FileName();
    gpCurrent->ulLine = PARSE_GetLineNumber();
  }
  gState.pinSlots = PinSlots();
  gState.seen = Seen();
  gState.bListOpen = false;
  PKGSECT_Reset();
}

void PKGMDL_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (iKind != LINE_KEYWORD && iKind != LINE_DATA) {
    RPT_BugAtLine(MSG_PKGMDL_ILLEGAL_LINE_TYPE, kModuleName,
                  RPT_PLACE(MSG_PKGMDL_ILLEGAL_LINE_TYPE));
    return;
  }
  if (gpCurrent == nullptr) {
    RPT_ErrorAtLineOneOf(
        iKind == LINE_KEYWORD ? MSG_ORPHAN_PACKAGE_MODEL_KEYWORD : MSG_ORPHAN_DATA_LINE,
        MSG_ORPHAN_DATA_LINE);
    return;
  }
  if (iKind == LINE_DATA) {
    ParseData(*gpCurrent, szText);
    return;
  }
  // A keyword line that no end hook saw (one after an unknown keyword) still ends the list.
  if (gState.bListOpen) EndLists(*gpCurrent);
  gState.iPreviousKeyword = gState.iKeyword;
  gState.iKeyword = iId;
  const char *pValue = szText;
  CMN_SkipPastBracket(pValue);
  ParseKeyword(*gpCurrent, iId, pValue);
}

void PKGMDL_KeywordEnd(int iNewId) {
  if (gState.bListOpen && gpCurrent != nullptr) EndLists(*gpCurrent);
  if (iNewId == END_MODEL_DATA || iNewId == END_PACKAGE_MODEL) {
    MTX_End();
    return;
  }
  if (PARSE_ContinuesGroup(iNewId, GROUP_PKGMDL)) return;
  if (gpCurrent != nullptr) Close();
}

void PKGMDL_SetNext(PKGMDL *pPkgMdl, std::unique_ptr<PKGMDL> pNext) {
  RPT_ASSERT(pPkgMdl != nullptr);
  pPkgMdl->pNext = std::move(pNext);
}

void PKGMDL_Destroy(std::unique_ptr<PKGMDL> &pHead) {
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

void PKGMDL_CheckAll(PKGMDL *pHead) {
  RPT_ASSERT(pHead != nullptr);
  // Every pair of equal names once: a record is reported once per later record of its name.
  std::unordered_map<std::string, unsigned> later;
  for (const PKGMDL *p = pHead; p != nullptr; p = p->pNext.get()) later[p->szName]++;
  for (const PKGMDL *p = pHead; p != nullptr; p = p->pNext.get()) {
    unsigned &uiLater = later[p->szName];
    uiLater--;
    for (unsigned i = 0; i < uiLater; ++i) {
      RPT_Error(MSG_PACKAGE_MODEL_DUPLICATED, p->szName.c_str());
    }
  }
}

int PKGMDL_Find(PKGMDL *pFirst, const char *szName, PKGMDL **ppOut) {
  RPT_ASSERT(szName != nullptr);
  if (pFirst == nullptr) return 0;
  // The walk's first step, which answers every call of a walk over one package model's pins.
  if (pFirst->szName == szName) {
    if (ppOut != nullptr) *ppOut = pFirst;
    return 1;
  }
  IndexList(pFirst);
  PKGMDL *pFound = nullptr;
  auto it = gFind.byName.find(szName);
  if (it != gFind.byName.end()) {
    // The newest record of the name that is not newer than pFirst.
    const auto &records = it->second;
    auto pAfter =
        std::upper_bound(records.begin(), records.end(), pFirst->ulFindAge,
                         [](uint64_t ulAge, const auto &entry) { return ulAge < entry.first; });
    if (pAfter != records.begin()) pFound = std::prev(pAfter)->second;
  }
  // A name changed after the record was indexed: answer by walking.
  if (pFound != nullptr && pFound->szName != szName) pFound = FindLinear(pFirst, szName);
  if (pFound == nullptr) return 0;
  if (ppOut != nullptr) *ppOut = pFound;
  return 1;
}

int PKGMDL_GetPinIndex(const char *szPin, unsigned &uiOutIndex) {
  RPT_ASSERT(szPin != nullptr);
  uiOutIndex = 0;
  if (gpCurrent == nullptr || gpCurrent->uiPinSlots == 0) return 0;
  PinSlots &slots = gState.pinSlots;
  const std::vector<CMN_FIXSTR<5>> &names = gpCurrent->ppszPinNumbers;
  const unsigned uiNext = slots.uiLastFound;  // the place after the last found, 0-based
  if (!slots.bRepeats && uiNext < names.size() && names[uiNext] == szPin) {
    uiOutIndex = slots.uiLastFound = uiNext + 1;
    return 1;
  }
  const unsigned *puiSlot = slots.firstSlot.Find(szPin);
  if (puiSlot == nullptr) return 0;
  uiOutIndex = slots.uiLastFound = *puiSlot;
  return 1;
}

int PKGMDL_NextPinNumber(PKGMDL *pFirst, const char *szName, int bRestart, const char *&szOutPin) {
  RPT_ASSERT(szName != nullptr);
  PKGMDL *pPkgMdl = nullptr;
  if (!PKGMDL_Find(pFirst, szName, &pPkgMdl)) return 0;
  gState.ulWalkPosition = bRestart ? 0 : gState.ulWalkPosition + 1;
  const uint64_t ulPosition = gState.ulWalkPosition;
  if (ulPosition == pPkgMdl->uiNumberOfPins || pPkgMdl->uiPinSlots == 0) return 0;
  if (ulPosition >= pPkgMdl->ppszPinNumbers.size()) return 0;  // an empty slot
  szOutPin = pPkgMdl->ppszPinNumbers[ulPosition].c_str();
  return 1;
}

void PKGMDL_ResetRun() {
  gState = PkgMdlState();
  gpCurrent = nullptr;
  ForgetFindIndex();
  gFind = FindIndex();
}
