// icmset.cpp — the [Interconnect Model Set] section: a record per set, linked into the container
// when its keyword starts, a model per [Interconnect Model] with its sub-parameters and terminal
// lines, and the checks each model and set needs when it ends.
//
// The same reader serves the .ibs file and the .ims files an [Interconnect Model Group] names;
// what a terminal names in a component, and the files a model names, are checked after the scan.
#include "icmset/icmset.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "cmn/cmn.h"
#include "fileref/fileref.h"
#include "ibis/ibis.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

constexpr size_t kNameLimit = 40;
constexpr size_t kNoModel = static_cast<size_t>(-1);

// The sub-parameters of [Interconnect Model], compared exactly.
enum SubParam : int { SP_PARAM, SP_FILE_TS, SP_FILE_ISS, SP_UNUSED, SP_TERMINALS, SP_COUNT };
// ORDER SubParam.
constexpr const char *kSubParams[] = {"Param", "File_TS", "File_IBIS-ISS",
                                      "Unused_port_termination", "Number_of_terminals"};
static_assert(std::size(kSubParams) == SP_COUNT, "one name per sub-parameter");

constexpr const char *kUnusedKinds[] = {"Open", "Reference", "Resistance"};

struct IcmsetState {
  ICMSET *pSet = nullptr;      // the set being read; none before the first and after its end
  size_t uiModel = kNoModel;   // the place of the open model in the set, or none
  int iLastKeyword = NOT_KEY;  // the keyword whose lines the data lines are
  // The model being read: its terminal numbers so far, and what each interface has of it.
  std::unordered_set<unsigned long> numbers;
  std::unordered_set<std::string> atInterface;
};
thread_local IcmsetState gIcm;

ICMMDL *OpenModel() {
  if (gIcm.pSet == nullptr || gIcm.uiModel == kNoModel) return nullptr;
  return &gIcm.pSet->models[gIcm.uiModel];
}

}  // namespace

std::string ICMSET_KeywordName(const char *szValue, int iMissing, int iBlank, int iTooLong) {
  const char *pCursor = szValue;
  FIELDS fields;
  CMN_SplitFields(pCursor, 1, fields);
  if (fields.iTotal == 0) {
    RPT_ErrorAtLineOneOf(iMissing, MSG_ICM_SET_NAME_MISSING);
    return std::string();
  }
  if (fields.iTotal > 1) RPT_ErrorAtLineOneOf(iBlank, MSG_ICM_SET_NAME_BLANK, pCursor);
  std::string szName = fields.Item(0);
  if (szName.size() > kNameLimit) {
    RPT_ErrorAtLineOneOf(iTooLong, MSG_ICM_SET_NAME_TOO_LONG, szName.c_str());
    szName.resize(kNameLimit);
  }
  return szName;
}

namespace {

// ---------------------------------------------------------------------------------------------
// The end of a model and of a set

// The terminal lines of a Touchstone model: its reference terminal (Number_of_terminals), a
// port beside it, and A_gnd on the reference alone.
void CheckTouchstoneTerminals(const ICMMDL &model) {
  const char *szName = model.szName.c_str();
  if (!model.pulTerminals || *model.pulTerminals < 2) return;
  const unsigned long ulReference = *model.pulTerminals;
  const ICMTERM *pReference = nullptr;
  bool bPort = false;
  for (const ICMTERM &terminal : model.terminals) {
    if (terminal.ulNumber == ulReference) {
      if (pReference == nullptr) pReference = &terminal;
    } else if (terminal.ulNumber != 0) {
      bPort = true;
      if (terminal.eType == TT_A_GND) {
        RPT_Error(MSG_ICM_TS_A_GND_NOT_REFERENCE, szName, terminal.ulNumber, ulReference);
      }
    }
  }
  if (pReference == nullptr) {
    RPT_Error(MSG_ICM_TS_REFERENCE_MISSING, szName, ulReference);
  } else if (pReference->eType < TT_COUNT && !ICMSET_IsRail(pReference->eType)) {
    RPT_Error(MSG_ICM_TS_REFERENCE_NOT_RAIL, szName, ulReference, pReference->szType.c_str());
  }
  if (!bPort) RPT_Error(MSG_ICM_TS_NO_PORT_TERMINAL, szName);
}

// Every terminal of an IBIS-ISS subcircuit has its terminal line. The numbers may run to any
// count, so the missing ones are counted, not listed.
void CheckSubcircuitTerminals(const ICMMDL &model) {
  if (!model.pulTerminals || *model.pulTerminals == 0) return;
  const unsigned long ulCount = *model.pulTerminals;
  unsigned long ulListed = 0;
  std::unordered_set<unsigned long> seen;
  for (const ICMTERM &terminal : model.terminals) {
    if (terminal.ulNumber >= 1 && terminal.ulNumber <= ulCount &&
        seen.insert(terminal.ulNumber).second) {
      ulListed++;
    }
  }
  if (ulListed == ulCount) return;
  unsigned long ulFirst = 1;
  while (seen.count(ulFirst) != 0) ulFirst++;
  RPT_Error(MSG_ICM_TERMINAL_NOT_LISTED, model.szName.c_str(), ulCount - ulListed, ulCount,
            ulFirst);
}

// The interfaces a model joins: pins and buffers, pins and die pads, die pads and buffers, or
// rails at one of them; every I/O pin at both of its two, with one Aggressor_Only marking.
void CheckInterfaces(const ICMMDL &model) {
  const char *szName = model.szName.c_str();
  bool abUsed[IF_ANY] = {};
  bool bIo = false;
  for (const ICMTERM &terminal : model.terminals) {
    if (terminal.eType >= TT_COUNT || terminal.eType == TT_A_GND) continue;
    abUsed[kTerminalTypes[terminal.eType].eInterface] = true;
    bIo = bIo || kTerminalTypes[terminal.eType].bIo;
  }
  const int iUsed = abUsed[IF_PIN] + abUsed[IF_PAD] + abUsed[IF_BUFFER];
  if (iUsed == 0) {
    RPT_Error(MSG_ICM_INTERFACES_NONE, szName);
    return;
  }
  if (iUsed == 3) {
    RPT_Error(MSG_ICM_INTERFACES_ALL, szName);
    return;
  }
  if (!bIo) return;
  if (iUsed == 1) {
    const ICM_Interface eOnly = abUsed[IF_PIN] ? IF_PIN : abUsed[IF_PAD] ? IF_PAD : IF_BUFFER;
    RPT_Error(MSG_ICM_INTERFACES_IO_ONE, szName, ICMSET_InterfaceName(eOnly));
    return;
  }
  // Each I/O pin: the interfaces it is at, and its Aggressor_Only markings, in the order met.
  struct IoPin {
    bool abAt[IF_ANY] = {};
    bool bMarked = false, bUnmarked = false;
  };
  std::unordered_map<std::string_view, IoPin> pins;
  std::vector<std::string_view> order;
  for (const ICMTERM &terminal : model.terminals) {
    if (terminal.eType >= TT_COUNT || !kTerminalTypes[terminal.eType].bIo) continue;
    if (terminal.eQualifier != TQ_PIN_NAME || terminal.szEntry.empty()) continue;
    auto [it, bNew] = pins.try_emplace(terminal.szEntry);
    if (bNew) order.push_back(terminal.szEntry);
    it->second.abAt[kTerminalTypes[terminal.eType].eInterface] = true;
    (terminal.bAggressorOnly ? it->second.bMarked : it->second.bUnmarked) = true;
  }
  for (std::string_view szPin : order) {
    const IoPin &pin = pins[szPin];
    const std::string szShown(szPin);
    for (int i = IF_PIN; i < IF_ANY; ++i) {
      if (!abUsed[i] || !pin.abAt[i]) continue;
      for (int j = IF_PIN; j < IF_ANY; ++j) {
        if (j == i || !abUsed[j] || pin.abAt[j]) continue;
        RPT_Error(MSG_ICM_IO_UNPAIRED, szName, szShown.c_str(),
                  ICMSET_InterfaceName(static_cast<ICM_Interface>(i)),
                  ICMSET_InterfaceName(static_cast<ICM_Interface>(j)));
      }
    }
    if (pin.bMarked && pin.bUnmarked)
      RPT_Error(MSG_ICM_AGGRESSOR_MISMATCH, szName, szShown.c_str());
  }
}

void EndModel(ICMMDL &model) {
  const char *szName = model.szName.c_str();
  const bool bTs = model.pszFileTs.has_value();
  const bool bIss = model.pszFileIss.has_value();
  if (!bTs && !bIss) RPT_Error(MSG_ICM_MODEL_NO_FILE, szName);
  if (bTs && bIss) RPT_Error(MSG_ICM_MODEL_BOTH_FILES, szName);
  if (bTs && !model.params.empty()) RPT_Error(MSG_ICM_PARAM_WITH_TS, szName);
  if (bIss && model.pUnused) RPT_Error(MSG_ICM_UNUSED_WITH_ISS, szName);
  if (!model.bTerminalsGiven) {
    RPT_Error(MSG_ICM_TERMINALS_MISSING, szName);
  } else if (model.pulTerminals && (bTs != bIss)) {
    const unsigned uiLeast = bTs ? 2 : 1;
    if (*model.pulTerminals < uiLeast) {
      RPT_Error(MSG_ICM_TERMINALS_TOO_FEW, szName, *model.pulTerminals, uiLeast,
                bTs ? "File_TS" : "File_IBIS-ISS");
    } else if (bTs) {
      CheckTouchstoneTerminals(model);
    } else {
      CheckSubcircuitTerminals(model);
    }
  }
  CheckInterfaces(model);
  CMN_GiveBackRoom(model.terminals);
}

// A keyword of the set other than the model's end comes while a model is open: the model misses
// its end, reported at that line, and ends there.
void InterruptModel() {
  ICMMDL *pModel = OpenModel();
  if (pModel == nullptr) return;
  RPT_ErrorAtLine(MSG_ICM_MODEL_NOT_ENDED, pModel->szName.c_str());
  EndModel(*pModel);
  gIcm.uiModel = kNoModel;
}

void EndSet() {
  ICMSET *pSet = gIcm.pSet;
  if (pSet->models.empty()) RPT_Error(MSG_ICM_SET_EMPTY, pSet->szName.c_str());
  gIcm.pSet = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sub-parameters and terminal lines

// What the file reference of File_TS or File_IBIS-ISS needs before it is kept.
void SetFile(std::optional<std::string> &pszSlot, const char *szWord, const FIELDS &fields,
             int iItems, const char *szItems, ICMMDL &model) {
  if (pszSlot.has_value()) {
    RPT_ErrorAtLine(MSG_ICM_SUBPARAM_REPEATED, szWord, model.szName.c_str());
    return;
  }
  if (fields.iTotal != iItems) RPT_ErrorAtLine(MSG_ICM_SUBPARAM_ITEMS, szWord, szItems);
  if (fields.iTotal < 2) return;
  pszSlot = fields.Item(1);
  FILEREF_Check(*pszSlot, szWord, nullptr);
}

void ParseParam(const char *szText, const FIELDS &fields, ICMMDL &model) {
  if (fields.iTotal < 4) {
    RPT_ErrorAtLine(MSG_ICM_SUBPARAM_ITEMS, "Param", "a name, the format Value and a value");
    return;
  }
  ICMPARAM &param = model.params.emplace_back();
  param.ulLine = PARSE_GetLineNumber();
  param.szName = fields.Item(1);
  param.szFormat = fields.Item(2);
  if (param.szFormat != "Value") {
    RPT_ErrorAtLine(MSG_ICM_PARAM_FORMAT, param.szName.c_str(), param.szFormat.c_str());
  }
  // The value: a number, or a string in double quotes, which may hold blanks.
  const char *pCursor = szText;
  for (int i = 0; i < 3; ++i) {
    CMN_SkipBlanks(pCursor);
    CMN_SkipToken(pCursor);
  }
  CMN_SkipBlanks(pCursor);
  param.szValue = pCursor;
  const std::string &szValue = param.szValue;
  bool bValid = false;
  if (szValue[0] == '"') {
    bValid =
        szValue.size() >= 2 && szValue.back() == '"' && szValue.find('"', 1) == szValue.size() - 1;
  } else if (fields.iTotal == 4) {
    double dValue = 0.0;
    bValid = CMN_ParseNumber(szValue.c_str(), dValue) == 1;
  }
  if (!bValid) RPT_ErrorAtLine(MSG_ICM_PARAM_VALUE, param.szName.c_str(), szValue.c_str());
}

void ParseUnused(const FIELDS &fields, ICMMDL &model) {
  if (model.pUnused) {
    RPT_ErrorAtLine(MSG_ICM_SUBPARAM_REPEATED, "Unused_port_termination", model.szName.c_str());
    return;
  }
  ICMUNUSED &unused = model.pUnused.emplace();
  unused.ulLine = PARSE_GetLineNumber();
  unused.szKind = fields.View(1);
  bool bKnown = false;
  for (const char *szKind : kUnusedKinds) bKnown = bKnown || unused.szKind == szKind;
  if (!bKnown) {
    RPT_ErrorAtLine(MSG_ICM_UNUSED_WORD, unused.szKind.c_str());
    return;
  }
  if (unused.szKind == "Resistance") {
    double dValue = 0.0;
    if (fields.iTotal != 3 || CMN_ParseNumber(fields.Item(2), dValue) != 1 || dValue < 0.0) {
      RPT_ErrorAtLine(MSG_ICM_UNUSED_RESISTANCE);
    } else {
      unused.pdResistance = dValue;
    }
  } else if (fields.iTotal != 2) {
    RPT_ErrorAtLine(MSG_ICM_SUBPARAM_ITEMS, "Unused_port_termination", "one word");
  }
}

// "Number_of_terminals = 3", the blanks around "=" optional.
void ParseTerminalCount(const char *szText, ICMMDL &model) {
  if (model.bTerminalsGiven) {
    RPT_ErrorAtLine(MSG_ICM_SUBPARAM_REPEATED, "Number_of_terminals", model.szName.c_str());
    return;
  }
  model.bTerminalsGiven = true;
  FIELDS fields;
  CMN_SplitFieldsSep(szText, 3, '=', fields);
  unsigned long ulValue = 0;
  if (fields.iTotal != 3 || fields.View(1) != "=" ||
      CMN_GetUnsigned(fields.Item(2), ulValue) != 1) {
    RPT_ErrorAtLine(MSG_ICM_TERMINALS_FORM);
    return;
  }
  model.pulTerminals = ulValue;
}

void ParseTerminal(const FIELDS &fields, ICMMDL &model) {
  if (!model.bTerminalsGiven) RPT_ErrorAtLine(MSG_ICM_TERMINAL_BEFORE_COUNT);
  ICMTERM &terminal = model.terminals.emplace_back();
  terminal.ulLine = PARSE_GetLineNumber();
  const char *szNumber = fields.Item(0);
  unsigned long ulNumber = 0;
  if (CMN_GetUnsigned(szNumber, ulNumber) != 1 || ulNumber == 0) {
    RPT_ErrorAtLine(MSG_ICM_TERMINAL_NUMBER, szNumber);
  } else {
    terminal.ulNumber = ulNumber;
    if (model.pulTerminals && ulNumber > *model.pulTerminals) {
      RPT_ErrorAtLine(MSG_ICM_TERMINAL_NUMBER_TOO_LARGE, ulNumber, *model.pulTerminals);
    }
    if (!gIcm.numbers.insert(ulNumber).second) {
      RPT_ErrorAtLine(MSG_ICM_TERMINAL_NUMBER_REPEATED, ulNumber);
    }
  }
  if (fields.iTotal < 2) {
    RPT_ErrorAtLine(MSG_ICM_TERMINAL_TYPE_MISSING, szNumber);
    return;
  }
  terminal.szType = fields.Item(1);
  for (int i = 0; i < TT_COUNT; ++i) {
    if (terminal.szType == kTerminalTypes[i].szName)
      terminal.eType = static_cast<ICM_TerminalType>(i);
  }
  if (terminal.eType == TT_COUNT) {
    RPT_ErrorAtLine(MSG_ICM_TERMINAL_TYPE, terminal.szType.c_str());
    return;
  }
  const ICM_TERMINAL_TYPE &type = kTerminalTypes[terminal.eType];
  if (terminal.eType == TT_A_GND) {
    if (fields.iTotal > 2) RPT_ErrorAtLine(MSG_ICM_TERMINAL_A_GND_ITEMS);
    return;
  }
  if (fields.iTotal < 4) {
    RPT_ErrorAtLine(MSG_ICM_TERMINAL_QUALIFIER_MISSING, type.szName);
    if (fields.iTotal == 3) terminal.szQualifier = fields.Item(2);
    return;
  }
  terminal.szQualifier = fields.Item(2);
  terminal.szEntry = fields.Item(3);
  for (int i = 0; i < TQ_COUNT; ++i) {
    if (terminal.szQualifier == kQualifiers[i]) terminal.eQualifier = static_cast<ICM_Qualifier>(i);
  }
  if (terminal.eQualifier == TQ_COUNT || (type.uiQualifiers & (1u << terminal.eQualifier)) == 0) {
    RPT_ErrorAtLine(MSG_ICM_TERMINAL_QUALIFIER, type.szName, terminal.szQualifier.c_str());
    terminal.eQualifier = TQ_COUNT;
  }
  if (fields.iTotal >= 5) {
    if (fields.View(4) != "Aggressor_Only" || fields.iTotal > 5) {
      RPT_ErrorAtLine(MSG_ICM_TERMINAL_EXTRA,
                      fields.Item(fields.View(4) != "Aggressor_Only" ? 4 : 5));
    }
    if (fields.View(4) == "Aggressor_Only") {
      if (type.bIo) {
        terminal.bAggressorOnly = true;
      } else {
        RPT_ErrorAtLine(MSG_ICM_TERMINAL_AGGRESSOR_NOT_IO, type.szName);
      }
    }
  }
  if (terminal.eQualifier == TQ_COUNT) return;
  // A pin, a die pad or a buffer terminal stands on one terminal line of an interface: pins by
  // their names (I/O or rail), rails by the name of the rail, buffer terminals by type and pin.
  std::string szKey(1, static_cast<char>('0' + type.eInterface));
  if (terminal.eType >= TT_PULLUP_REF) {
    szKey += static_cast<char>('a' + terminal.eType);
  } else if (terminal.eQualifier == TQ_PIN_NAME) {
    szKey += 'p';
  } else {
    szKey += 'r';
  }
  szKey += terminal.szEntry;
  if (!gIcm.atInterface.insert(std::move(szKey)).second) {
    RPT_ErrorAtLine(MSG_ICM_TERMINAL_REPEATED, terminal.szQualifier.c_str(),
                    terminal.szEntry.c_str(), ICMSET_InterfaceName(type.eInterface));
  }
}

void ParseModelLine(const char *szText, ICMMDL &model) {
  FIELDS fields;
  CMN_SplitFields(szText, 6, fields);
  int iSubParam = SP_COUNT;
  for (int i = 0; i < SP_COUNT; ++i) {
    if (fields.View(0) == kSubParams[i]) iSubParam = i;
  }
  if (iSubParam != SP_COUNT && iSubParam != SP_TERMINALS && model.bTerminalsGiven) {
    RPT_ErrorAtLine(MSG_ICM_SUBPARAM_AFTER_TERMINALS, kSubParams[iSubParam]);
  }
  switch (iSubParam) {
    case SP_PARAM: ParseParam(szText, fields, model); break;
    case SP_FILE_TS:
      SetFile(model.pszFileTs, "File_TS", fields, 2, "one file reference", model);
      break;
    case SP_FILE_ISS:
      SetFile(model.pszFileIss, "File_IBIS-ISS", fields, 3, "a file reference and a circuit name",
              model);
      if (model.szCircuit.empty() && fields.iTotal >= 3) model.szCircuit = fields.Item(2);
      break;
    case SP_UNUSED: ParseUnused(fields, model); break;
    case SP_TERMINALS: ParseTerminalCount(szText, model); break;
    default: {
      const char c = fields.View(0)[0];
      if (c >= '0' && c <= '9') {
        ParseTerminal(fields, model);
      } else {
        RPT_ErrorAtLine(MSG_ICM_LINE_UNKNOWN, fields.Item(0));
      }
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Keyword lines

void BeginModel(const char *szValue) {
  InterruptModel();
  ICMSET &set = *gIcm.pSet;
  ICMMDL &model = set.models.emplace_back();
  model.ulLine = PARSE_GetLineNumber();
  model.szName = ICMSET_KeywordName(szValue, MSG_ICM_MODEL_NAME_MISSING, MSG_ICM_MODEL_NAME_BLANK,
                                    MSG_ICM_MODEL_NAME_TOO_LONG);
  gIcm.uiModel = set.models.size() - 1;
  gIcm.numbers.clear();
  gIcm.atInterface.clear();
}

void ParseKeyword(int iId, const char *szText) {
  ICMSET &set = *gIcm.pSet;
  const char *pValue = szText;
  CMN_SkipPastBracket(pValue);
  switch (iId) {
    case INTERCONNECT_MODEL_SET:
      set.szName = ICMSET_KeywordName(pValue, MSG_ICM_SET_NAME_MISSING, MSG_ICM_SET_NAME_BLANK,
                                      MSG_ICM_SET_NAME_TOO_LONG);
      break;
    case ICM_MANUFACTURER:
      InterruptModel();
      CMN_SetString(set.szManufacturer, pValue, kNameLimit, "Manufacturer");
      break;
    case ICM_DESCRIPTION:
      InterruptModel();
      CMN_SetString(set.szDescription, pValue, VER_Rules().uiMaxLine, "Description");
      break;
    case INTERCONNECT_MODEL: BeginModel(pValue); break;
    case END_INTERCONNECT_MODEL:
      CMN_CheckNothingAfter(pValue, "End Interconnect Model");
      if (ICMMDL *pModel = OpenModel()) {
        EndModel(*pModel);
        gIcm.uiModel = kNoModel;
      } else {
        RPT_ErrorAtLine(MSG_ICM_MODEL_END_WITHOUT_MODEL);
      }
      break;
    case END_INTERCONNECT_MODEL_SET:
      CMN_CheckNothingAfter(pValue, "End Interconnect Model Set");
      InterruptModel();
      EndSet();
      break;
    default:
      RPT_BugAtLine(MSG_ICMSET_ILLEGAL_KEYWORD, __FILE_NAME__,
                    RPT_PLACE(MSG_ICMSET_ILLEGAL_KEYWORD));
      break;
  }
}

void ParseData(const char *szText) {
  switch (gIcm.iLastKeyword) {
    case INTERCONNECT_MODEL:
      if (ICMMDL *pModel = OpenModel()) ParseModelLine(szText, *pModel);
      break;
    case ICM_DESCRIPTION: RPT_ErrorAtLine(MSG_ICM_SET_DESCRIPTION_LINES); break;
    default: RPT_ErrorAtLine(MSG_ICM_SET_DATA_LINE); break;
  }
}

}  // namespace

const char *ICMSET_InterfaceName(ICM_Interface eInterface) {
  switch (eInterface) {
    case IF_PIN: return "pin";
    case IF_PAD: return "die pad";
    case IF_BUFFER: return "buffer";
    case IF_ANY: break;
  }
  return "any";
}

void ICMSET_Init() {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) {
    gIcm.pSet = nullptr;
    return;
  }
  // A set left open by an unrecognised keyword line is replaced without being ended.
  gIcm.pSet = IBIS_AddInterconnectModelSet(pIbis, std::make_unique<ICMSET>());
  gIcm.pSet->ulLine = PARSE_GetLineNumber();
  gIcm.pSet->szFile = PARSE_FileName();
  gIcm.pSet->bInIbs = PARSE_Mode() == MODE_IBS;
  gIcm.uiModel = kNoModel;
}

void ICMSET_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (iKind == LINE_KEYWORD) {
    gIcm.iLastKeyword = iId;
    if (gIcm.pSet == nullptr) {
      // Its lines are read over with it: the keyword stands where no set is open.
      gIcm.iLastKeyword = NOT_KEY;
      const char *pClose = std::strchr(szText, ']');
      RPT_ASSERT(pClose != nullptr);
      const std::string szName(szText + 1, static_cast<size_t>(pClose - (szText + 1)));
      RPT_ErrorAtLine(MSG_ICM_KEYWORD_ORPHAN, szName.c_str());
      return;
    }
    ParseKeyword(iId, szText);
  } else if (iKind == LINE_DATA) {
    if (gIcm.pSet == nullptr) return;
    ParseData(szText);
  }
}

void ICMSET_KeywordEnd(int iNewId) {
  if (PARSE_ContinuesGroup(iNewId, GROUP_ICMSET)) return;
  if (gIcm.pSet == nullptr) return;
  InterruptModel();
  RPT_ErrorAtLine(MSG_ICM_SET_NOT_ENDED, gIcm.pSet->szName.c_str());
  EndSet();
}

void ICMSET_SetNext(ICMSET *pSet, std::unique_ptr<ICMSET> pNext) {
  RPT_ASSERT(pSet != nullptr);
  pSet->pNext = std::move(pNext);
}

void ICMSET_FreeList(std::unique_ptr<ICMSET> &pHead) {
  gIcm = IcmsetState();
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

void ICMSET_ResetRun() { gIcm = IcmsetState(); }
