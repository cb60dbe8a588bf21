// submdl.cpp — the [Submodel] section: a record per submodel, linked into the container when
// its keyword starts, its Submodel_type, the keywords of a model's section that a submodel may
// hold (read by the same modules as a model's: crv, ramp, wvfrm, initdly) and those it may not;
// the rules of each Submodel_type when the submodel ends. And the [Add Submodel] lines of a
// model, checked against the model's type as they are read and against the submodels after the
// scan.
//
// A submodel names no other submodel ([Add Submodel] is not among its keywords), so no chain of
// submodels can loop: each [Add Submodel] line is looked up once, by name, in the index made as
// the submodels are read.
#include "submdl/submdl.h"

#include <cstring>
#include <string>

#include "cmn/cmn.h"
#include "ibis/ibis.h"
#include "mdl/mdl.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"
#include "xchk/xchk.h"

namespace {

// ORDER SUBMODEL_TYPE: searched in this order; the end entry is never matched. Fall_back came
// with 4.0, the others with the keyword.
constexpr MDL_SETTING kSubmodelTypes[] = {
    {"Dynamic_clamp", ST_DYNAMIC_CLAMP, VER_3_2},
    {"Bus_hold", ST_BUS_HOLD, VER_3_2},
    {"Fall_back", ST_FALL_BACK, VER_4_0},
    {"No Type", ST_INVALID},
};
static_assert(std::size(kSubmodelTypes) == ST_FALL_BACK, "one entry per valid code, end last");

// ORDER SUBMODEL_MODE
constexpr MDL_SETTING kSubmodelModes[] = {
    {"Driving", SM_DRIVING},
    {"Non-Driving", SM_NON_DRIVING},
    {"All", SM_ALL},
    {"No Mode", SM_INVALID},
};
static_assert(std::size(kSubmodelModes) == SM_ALL, "one entry per valid code, end last");

constexpr const char *kTypeWord = "Submodel_type";
constexpr const char *kModeWord = "Submodel mode";
constexpr const char *kAddWord = "Add Submodel";

// The clamp test and ramp limit of the model cross-checks, which a submodel's tables meet alike.
constexpr double kClampTestVoltage = -1.5;
constexpr double kClampCurrentLimit = 10.0;
constexpr double kRampTimeMax = 0.001;  // seconds

struct TableKeyword {
  KeywordId eId;
  const char *szWord;
  std::unique_ptr<CRV> SUBMDL::*pField;
};
// ORDER KEYWORDS: indexed by id from PULLDOWN on.
constexpr TableKeyword kTableKeywords[] = {
    {PULLDOWN, "Pulldown", &SUBMDL::pPulldown},
    {PULLUP, "Pullup", &SUBMDL::pPullup},
    {GND_CLAMP, "GND Clamp", &SUBMDL::pGndClamp},
    {POWER_CLAMP, "POWER Clamp", &SUBMDL::pPowerClamp},
};
static_assert(std::size(kTableKeywords) == POWER_CLAMP - PULLDOWN + 1, "one entry per table");
static_assert(kTableKeywords[POWER_CLAMP - PULLDOWN].eId == POWER_CLAMP, "indexed by id");

const TableKeyword *FindTableKeyword(int iId) {
  return iId >= PULLDOWN && iId <= POWER_CLAMP ? &kTableKeywords[iId - PULLDOWN] : nullptr;
}

struct PulseKeyword {
  KeywordId eId;
  const char *szWord;
  std::unique_ptr<SUBMDL_PULSE> SUBMDL::*pField;
};
constexpr PulseKeyword kPulseKeywords[] = {
    {GND_PULSE_TABLE, "GND Pulse Table", &SUBMDL::pGndPulse},
    {POWER_PULSE_TABLE, "POWER Pulse Table", &SUBMDL::pPowerPulse},
};

const PulseKeyword *FindPulseKeyword(int iId) {
  for (const PulseKeyword &entry : kPulseKeywords) {
    if (entry.eId == iId) return &entry;
  }
  return nullptr;
}

// The keywords each type puts to use; the others a submodel may hold are ignored by it.
bool TypeUses(int eType, int iId) {
  switch (iId) {
    case PULLDOWN:
    case PULLUP:
    case KEY_RAMP:
    case RISING_WAVEFORM:
    case FALLING_WAVEFORM: return eType != ST_DYNAMIC_CLAMP;
    case GND_PULSE_TABLE:
    case POWER_PULSE_TABLE: return eType == ST_DYNAMIC_CLAMP;
    default: return true;
  }
}

// The direction of a [Pulldown]'s current depends on whether the model adding the submodel is
// an ECL one, which a submodel does not know; the senses of the other tables do not. They are
// judged as a model's of a type that is not ECL.
constexpr int kDirectionType = MT_IO;

// The modes a top-level model has: a model of these types never drives ...
constexpr bool NeverDrives(int eModelType) {
  return eModelType == MT_INPUT || eModelType == MT_INPUT_ECL || eModelType == MT_INPUT_DIFF ||
         eModelType == MT_TERMINATOR;
}
// ... and one of these always does.
constexpr bool AlwaysDrives(int eModelType) {
  switch (eModelType) {
    case MT_OUTPUT:
    case MT_OUTPUT_ECL:
    case MT_OUTPUT_DIFF:
    case MT_OPEN_DRAIN:
    case MT_OPEN_SINK:
    case MT_OPEN_SOURCE: return true;
    default: return false;
  }
}

struct SubmdlState {
  SUBMDL *pCurrent = nullptr;  // the submodel being read, or none
  int eKeyword = NOT_KEY;      // the last keyword line handled for the current submodel
  // The first submodel of each name in the container, for the duplicate check and SUBMDL_Find.
  CMN_NAMEMAP<const SUBMDL *> firstByName;
  // [Add Submodel]: the model whose block is open, its lines before the block, and the
  // submodels added to the last model with such a block.
  const MDL *pAddOpen = nullptr;
  size_t uiAddFirst = 0;
  const MDL *pAddModel = nullptr;
  CMN_NAMEMAP<bool> added;
};
thread_local SubmdlState gSubmdl;

void ForgetBlocks() {
  CRV_Forget();
  RAMP_Forget();
  WVFRM_Forget();
  INITDLY_Forget();
  SUBMDL_PulseForget();
}

INITDLY_OWNER OwnerOf(const SUBMDL &submdl) { return INITDLY_OWNER{true, submdl.szName.c_str()}; }

// The keyword's name as the line writes it, in its brackets.
std::string KeywordAsWritten(const char *szText) {
  const char *pClose = std::strchr(szText, ']');
  RPT_ASSERT(szText[0] == '[' && pClose != nullptr);  // the scanner saw both
  return std::string(szText, static_cast<size_t>(pClose - szText) + 1);
}

void SetName(const char *szText, SUBMDL &submdl) {
  const char *pCursor = szText;
  CMN_SkipPastBracket(pCursor);
  FIELDS fields;
  CMN_SplitFields(pCursor, 1, fields);
  if (fields.iTotal == 0) {
    RPT_ErrorAtLine(MSG_SUBMODEL_NAME_MISSING);
    return;
  }
  if (fields.iTotal > 1) RPT_ErrorAtLine(MSG_SUBMODEL_NAME_ITEMS, fields.iTotal);
  std::string szName = fields.Item(0);
  if (szName.size() > kSubmodelNameLimit) {
    RPT_ErrorAtLine(MSG_SUBMODEL_NAME_TOO_LONG, szName.c_str(),
                    static_cast<unsigned>(kSubmodelNameLimit));
    szName.resize(kSubmodelNameLimit);
  }
  bool bNew = false;
  const SUBMDL *&pFirst = gSubmdl.firstByName.Get(szName, &bNew);
  if (bNew) {
    pFirst = &submdl;
  } else {
    RPT_ErrorAtLine(MSG_SUBMODEL_REPEATED, szName.c_str());
  }
  submdl.szName = std::move(szName);
}

// A setting of the table among its N - 1 words (the last is the end entry), looked up as
// Model_type is: exact, or reported with the word it differs from in case only. 0 when none.
// A setting newer than eKeywordSince, the version of the keyword it stands under, is reported.
template <size_t N>
int LookupSetting(const char *szSetting, const char *szWord, const MDL_SETTING (&table)[N],
                  VER_Id eKeywordSince) {
  for (size_t i = 0; i + 1 < N; ++i) {
    const MDL_SETTING &entry = table[i];
    if (std::strcmp(entry.szWord, szSetting) == 0) {
      if (entry.eSince > eKeywordSince) VER_AllowItem(entry.eSince, szSetting);
      return entry.iCode;
    }
    if (CMN_StrEqualNoCase(entry.szWord, szSetting)) {
      RPT_ErrorAtLine(MSG_INVALID_SETTING_TRY, szWord, szSetting, entry.szWord);
      return 0;
    }
  }
  RPT_ErrorAtLine(MSG_INVALID_SETTING, szWord, szSetting);
  return 0;
}

// Submodel_type and its setting.
void SetType(const char *szText, SUBMDL &submdl) {
  if (submdl.eType != ST_NONE) {
    RPT_ErrorAtLine(MSG_SUBMODEL_ITEM_REPEATED, kTypeWord, submdl.szName.c_str());
    return;
  }
  submdl.eType = ST_INVALID;  // given, and so it stays unless the setting is valid
  FIELDS fields;
  CMN_SplitFieldsSep(szText, 2, '=', fields);
  if (fields.iTotal == 1) {
    RPT_ErrorAtLine(MSG_SUBPARAMETER_SETTING_MISSING, kTypeWord);
    return;
  }
  if (fields.iTotal != 2) {
    if (std::strcmp(fields.Item(1), "=") == 0) {
      RPT_ErrorAtLine(MSG_INVALID_SUBPARAMETER_LINE, kTypeWord);
    } else {
      RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, kTypeWord, 2);
    }
    return;
  }
  const int eType =
      LookupSetting(fields.Item(1), kTypeWord, kSubmodelTypes, kKeywordFacts[SUBMODEL].eSince);
  if (eType != 0) submdl.eType = eType;
}

void ParseSubParameter(const char *szText, SUBMDL &submdl) {
  const std::string_view szFirst = CMN_FirstField(szText, '=');
  if (!szFirst.empty() && szFirst == kTypeWord) {
    SetType(szText, submdl);
  } else if (!szFirst.empty() && MDL_IsSubParameter(szFirst)) {
    RPT_ErrorAtLine(MSG_SUBMODEL_MODEL_SUBPARAMETER, std::string(szFirst).c_str());
  } else {
    RPT_ErrorAtLine(MSG_UNKNOWN_MODEL_BLOCK_LINE, "Submodel");
  }
}

void NoteUse(const char *szText, int iId, const SUBMDL &submdl) {
  if (submdl.eType < ST_DYNAMIC_CLAMP || TypeUses(submdl.eType, iId)) return;
  RPT_WarningAtLine(MSG_SUBMODEL_ITEM_IGNORED, KeywordAsWritten(szText).c_str(),
                    SUBMDL_TypeName(submdl.eType));
}

void ParseKeywordLine(int iId, const char *szText, SUBMDL &submdl) {
  const char *szName = submdl.szName.c_str();
  if (iId == SUBMODEL) {
    SetName(szText, submdl);
    return;
  }
  if (const TableKeyword *pTable = FindTableKeyword(iId)) {
    CRV_Init(szText, pTable->szWord, submdl.*(pTable->pField));
  } else if (iId == KEY_RAMP) {
    RAMP_Init(szText, submdl.pRamp);
  } else if (iId == RISING_WAVEFORM) {
    WVFRM_Init(szText, submdl.rising, "Rising Waveform", submdl.falling.size(), szName);
  } else if (iId == FALLING_WAVEFORM) {
    WVFRM_Init(szText, submdl.falling, "Falling Waveform", submdl.rising.size(), szName);
  } else if (iId == INITIAL_DELAY) {
    INITDLY_Init(szText, submdl.pInitialDelay, OwnerOf(submdl));
  } else if (iId == SUBMODEL_SPEC) {
    SUBMDL_SpecInit(szText, submdl);
  } else if (const PulseKeyword *pPulse = FindPulseKeyword(iId)) {
    SUBMDL_PulseInit(szText, pPulse->szWord, submdl.*(pPulse->pField), szName);
  } else {
    // [Voltage Range] and the references among them: the submodel inherits the voltages.
    const std::string szKeyword = KeywordAsWritten(szText);
    RPT_ErrorAtLine(MSG_SUBMODEL_KEYWORD_NOT_PERMITTED,
                    szKeyword.substr(1, szKeyword.size() - 2).c_str());
    return;
  }
  NoteUse(szText, iId, submdl);
}

// The tables come first: their rows are most of a submodel's lines. The data lines of a keyword
// not permitted here were reported with it.
void ParseDataLine(int iId, const char *szText, SUBMDL &submdl) {
  if (const TableKeyword *pTable = FindTableKeyword(iId)) {
    if (CRV *pCrv = (submdl.*(pTable->pField)).get()) CRV_Parse(szText, pCrv, pTable->szWord);
  } else if (iId == RISING_WAVEFORM) {
    WVFRM_Parse(szText, "Rising Waveform");
  } else if (iId == FALLING_WAVEFORM) {
    WVFRM_Parse(szText, "Falling Waveform");
  } else if (const PulseKeyword *pPulse = FindPulseKeyword(iId)) {
    SUBMDL_PulseParse(szText, (submdl.*(pPulse->pField)).get(), pPulse->szWord);
  } else if (iId == SUBMODEL) {
    ParseSubParameter(szText, submdl);
  } else if (iId == KEY_RAMP) {
    if (submdl.pRamp != nullptr) RAMP_Parse(szText, submdl.pRamp.get(), submdl.szName.c_str());
  } else if (iId == SUBMODEL_SPEC) {
    SUBMDL_SpecParse(szText, submdl);
  } else if (iId == INITIAL_DELAY) {
    if (INITDLY *pDelay = submdl.pInitialDelay.get()) {
      INITDLY_Parse(szText, pDelay, OwnerOf(submdl));
    }
  }
}

void CloseBlock(int iKeyword, SUBMDL &submdl) {
  const char *szName = submdl.szName.c_str();
  if (iKeyword == SUBMODEL) {
    if (submdl.eType == ST_NONE) RPT_Error(MSG_SUBMODEL_TYPE_MISSING, szName);
  } else if (const TableKeyword *pTable = FindTableKeyword(iKeyword)) {
    CRV_KeywordEnd(szName, iKeyword == PULLDOWN ? MT_NONE : kDirectionType, iKeyword,
                   (submdl.*(pTable->pField)).get(), pTable->szWord);
  } else if (iKeyword == KEY_RAMP) {
    RAMP_KeywordEnd(submdl.pRamp.get());
  } else if (iKeyword == RISING_WAVEFORM) {
    WVFRM_KeywordEnd("Rising");
  } else if (iKeyword == FALLING_WAVEFORM) {
    WVFRM_KeywordEnd("Falling");
  } else if (const PulseKeyword *pPulse = FindPulseKeyword(iKeyword)) {
    SUBMDL_PulseKeywordEnd((submdl.*(pPulse->pField)).get(), pPulse->szWord);
  } else if (iKeyword == INITIAL_DELAY) {
    INITDLY_KeywordEnd(submdl.pInitialDelay.get(), OwnerOf(submdl));
  }
}

// A Bus_hold or Fall_back submodel: its structure, its [Ramp], its triggers.
void CheckSwitchingSubmodel(const SUBMDL &submdl, const char *szKind) {
  const char *szName = submdl.szName.c_str();
  const bool bBoth = submdl.pPullup != nullptr && submdl.pPulldown != nullptr;
  if (submdl.pPullup == nullptr && submdl.pPulldown == nullptr) {
    RPT_Error(MSG_SUBMODEL_REQUIRES, szName, szKind, "[Pullup] or [Pulldown]");
  } else if (bBoth && submdl.eType == ST_FALL_BACK) {
    RPT_Error(MSG_SUBMODEL_PULLUP_AND_PULLDOWN, szName, szKind);
  }
  if (submdl.pRamp == nullptr) RPT_Error(MSG_SUBMODEL_REQUIRES, szName, szKind, "[Ramp]");
  const SUBMDL_SPEC *pSpec = submdl.pSpec.get();
  if (pSpec == nullptr) {
    RPT_Error(MSG_SUBMODEL_REQUIRES, szName, szKind, "[Submodel Spec]");
    return;
  }
  for (SUBMDL_SpecSub eSub : {SPEC_V_TRIGGER_R, SPEC_V_TRIGGER_F}) {
    if (!(*pSpec)[eSub].has_value()) {
      RPT_Error(MSG_SUBMODEL_REQUIRES, szName, szKind, kSubmodelSpecSubs[eSub]);
    }
  }
  if (bBoth && submdl.eType == ST_BUS_HOLD && (*pSpec)[SPEC_OFF_DELAY].has_value()) {
    RPT_Error(MSG_SUBMODEL_PULLUP_AND_PULLDOWN, szName, "Off_delay");
  }
}

// A Dynamic_clamp submodel: its clamps, and each pulse table's trigger and clamp.
void CheckDynamicClamp(const SUBMDL &submdl) {
  const char *szName = submdl.szName.c_str();
  if (submdl.pGndClamp == nullptr && submdl.pPowerClamp == nullptr) {
    RPT_Warning(MSG_DYNAMIC_CLAMP_WITHOUT_CLAMP, szName);
  }
  struct PulseRule {
    const SUBMDL_PULSE *pPulse;
    const char *szPulse;
    SUBMDL_SpecSub eTrigger;
    const CRV *pClamp;
    const char *szClamp;
  };
  const PulseRule rules[] = {
      {submdl.pGndPulse.get(), "[GND Pulse Table]", SPEC_V_TRIGGER_F, submdl.pGndClamp.get(),
       "[GND Clamp]"},
      {submdl.pPowerPulse.get(), "[POWER Pulse Table]", SPEC_V_TRIGGER_R, submdl.pPowerClamp.get(),
       "[POWER Clamp]"},
  };
  for (const PulseRule &rule : rules) {
    if (rule.pPulse == nullptr) continue;
    if (submdl.pSpec == nullptr || !(*submdl.pSpec)[rule.eTrigger].has_value()) {
      RPT_Error(MSG_SUBMODEL_REQUIRES, szName, rule.szPulse, kSubmodelSpecSubs[rule.eTrigger]);
    }
    if (rule.pClamp == nullptr) {
      RPT_Warning(MSG_PULSE_TABLE_WITHOUT_CLAMP, szName, rule.szPulse, rule.szClamp);
    }
  }
}

// End of the whole submodel.
void Close(const SUBMDL &submdl) {
  switch (submdl.eType) {
    case ST_DYNAMIC_CLAMP: CheckDynamicClamp(submdl); break;
    case ST_BUS_HOLD: CheckSwitchingSubmodel(submdl, "Bus_hold submodel"); break;
    case ST_FALL_BACK: CheckSwitchingSubmodel(submdl, "Fall_back submodel"); break;
    default: break;  // no type, or not a valid one: reported already
  }
  if (submdl.pInitialDelay != nullptr) {
    // A submodel has no [Composite Current].
    INITDLY_CheckTables(*submdl.pInitialDelay, OwnerOf(submdl),
                        !submdl.rising.empty() || !submdl.falling.empty(), false);
  }
}

}  // namespace

const char *SUBMDL_TypeName(int eType) { return MDL_SettingName(eType, kSubmodelTypes); }

const char *SUBMDL_ModeName(int eMode) { return MDL_SettingName(eMode, kSubmodelModes); }

void SUBMDL_Init() {
  // A submodel left current by an unrecognised keyword line is replaced without being closed.
  gSubmdl.pCurrent = nullptr;
  gSubmdl.eKeyword = NOT_KEY;
  ForgetBlocks();
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) return;
  gSubmdl.pCurrent = IBIS_AddSubmodel(pIbis, std::make_unique<SUBMDL>());
  gSubmdl.pCurrent->ulLine = PARSE_GetLineNumber();
}

void SUBMDL_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr);
  SUBMDL *pSubmdl = gSubmdl.pCurrent;
  if (pSubmdl == nullptr) {
    // A keyword of a model's section after a submodel that a keyword of another section ended.
    if (iKind == LINE_KEYWORD) {
      RPT_ErrorAtLine(MSG_ORPHAN_MODEL_KEYWORD);
    } else {
      RPT_ErrorAtLine(MSG_ORPHAN_DATA_LINE_KEYWORD);
    }
    return;
  }
  if (iKind == LINE_KEYWORD) {
    gSubmdl.eKeyword = iId;
    ParseKeywordLine(iId, szText, *pSubmdl);
  } else if (iKind == LINE_DATA) {
    ParseDataLine(iId, szText, *pSubmdl);
  }
}

void SUBMDL_KeywordEnd(int iNewId) {
  SUBMDL *pSubmdl = gSubmdl.pCurrent;
  if (pSubmdl == nullptr) return;
  CloseBlock(gSubmdl.eKeyword, *pSubmdl);
  // The scanner routes such a keyword to the submodel.
  if (PARSE_GroupOf(iNewId) == GROUP_MODEL && !PARSE_HasFlag(iNewId, KF_TOP)) return;
  Close(*pSubmdl);
  gSubmdl.pCurrent = nullptr;
  gSubmdl.eKeyword = NOT_KEY;
  ForgetBlocks();
}

void SUBMDL_SetNext(SUBMDL *pSubmdl, std::unique_ptr<SUBMDL> pNext) {
  RPT_ASSERT(pSubmdl != nullptr);
  pSubmdl->pNext = std::move(pNext);
}

void SUBMDL_FreeList(std::unique_ptr<SUBMDL> &pHead) {
  // Nothing may keep pointing at a released submodel or at what it holds.
  gSubmdl.pCurrent = nullptr;
  gSubmdl.eKeyword = NOT_KEY;
  gSubmdl.firstByName.Clear();
  ForgetBlocks();
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

const SUBMDL *SUBMDL_Find(std::string_view szName) {
  const SUBMDL *const *ppFound = gSubmdl.firstByName.Find(szName);
  return ppFound != nullptr ? *ppFound : nullptr;
}

void SUBMDL_AddInit(const char *szText, MDL &mdl) {
  RPT_ASSERT(szText != nullptr);
  CMN_CheckKeywordAlone(szText, kAddWord);
  if (MDL_IsSeries(mdl.eModelType)) {
    RPT_ErrorAtLine(MSG_ADD_SUBMODEL_MODEL_TYPE, MDL_ModelTypeName(mdl.eModelType));
  }
  gSubmdl.pAddOpen = &mdl;
  gSubmdl.uiAddFirst = MDL_Later(mdl).addSubmodels.size();
  if (gSubmdl.pAddModel != &mdl) {
    gSubmdl.pAddModel = &mdl;
    gSubmdl.added.Clear();
  }
}

void SUBMDL_AddParse(const char *szText, MDL &mdl) {
  RPT_ASSERT(szText != nullptr);
  if (gSubmdl.pAddOpen != &mdl) return;
  FIELDS fields;
  CMN_SplitFields(szText, 2, fields);
  if (fields.iStored == 0) return;
  SUBMDL_ADD entry;
  entry.ulLine = PARSE_GetLineNumber();
  entry.szName = fields.Item(0);
  if (entry.szName.size() > kSubmodelNameLimit) {
    RPT_ErrorAtLine(MSG_SUBMODEL_NAME_TOO_LONG, entry.szName.c_str(),
                    static_cast<unsigned>(kSubmodelNameLimit));
    entry.szName.resize(kSubmodelNameLimit);
  }
  if (fields.iTotal == 1) {
    RPT_ErrorAtLine(MSG_ADD_SUBMODEL_MODE_MISSING, entry.szName.c_str());
  } else {
    if (fields.iTotal > 2) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, kAddWord, 2);
    entry.eMode = SM_INVALID;
    const int eMode = LookupSetting(fields.Item(1), kModeWord, kSubmodelModes,
                                    kKeywordFacts[ADD_SUBMODEL].eSince);
    if (eMode != 0) entry.eMode = eMode;
  }
  const char *szType = MDL_ModelTypeName(mdl.eModelType);
  if (szType != nullptr && ((entry.eMode == SM_DRIVING && NeverDrives(mdl.eModelType)) ||
                            (entry.eMode == SM_NON_DRIVING && AlwaysDrives(mdl.eModelType)))) {
    RPT_ErrorAtLine(MSG_ADD_SUBMODEL_MODE_CONFLICT, SUBMDL_ModeName(entry.eMode), szType);
  }
  bool bNew = false;
  gSubmdl.added.Get(entry.szName, &bNew);
  if (!bNew) {
    RPT_WarningAtLine(MSG_ADD_SUBMODEL_REPEATED, entry.szName.c_str(), mdl.szName.c_str());
  }
  mdl.Later().addSubmodels.push_back(std::move(entry));
}

void SUBMDL_AddKeywordEnd(const MDL &mdl) {
  if (gSubmdl.pAddOpen != &mdl) return;
  gSubmdl.pAddOpen = nullptr;
  if (MDL_Later(mdl).addSubmodels.size() == gSubmdl.uiAddFirst) {
    RPT_Error(MSG_ADD_SUBMODEL_EMPTY, mdl.szName.c_str());
  }
}

void SUBMDL_AddForget() { gSubmdl.pAddOpen = nullptr; }

void SUBMDL_CheckAll(const MDL *pModels, const SUBMDL *pSubmodels) {
  CMN_NAMEMAP<bool> used;
  for (const MDL *pMdl = pModels; pMdl != nullptr; pMdl = pMdl->pNext.get()) {
    for (const SUBMDL_ADD &entry : MDL_Later(*pMdl).addSubmodels) {
      used.Get(entry.szName);
      const SUBMDL *pSubmdl = SUBMDL_Find(entry.szName);
      if (pSubmdl == nullptr) {
        RPT_Error(MSG_SUBMODEL_UNDEFINED, pMdl->szName.c_str(), entry.szName.c_str());
      } else if (pSubmdl->eType == ST_FALL_BACK &&
                 (entry.eMode == SM_NON_DRIVING || NeverDrives(pMdl->eModelType))) {
        RPT_Warning(MSG_FALL_BACK_INACTIVE, pMdl->szName.c_str(), entry.szName.c_str());
      }
    }
  }
  for (const SUBMDL *pSubmdl = pSubmodels; pSubmdl != nullptr; pSubmdl = pSubmdl->pNext.get()) {
    const char *szName = pSubmdl->szName.c_str();
    // A nameless [Submodel] was reported; nothing could add it.
    if (!pSubmdl->szName.empty() && used.Find(pSubmdl->szName) == nullptr) {
      RPT_Error(MSG_SUBMODEL_UNUSED, szName);
    }
    XCHK_CheckExtremeCurrent(pSubmdl->pGndClamp.get(), kClampTestVoltage, kClampCurrentLimit,
                             szName, "GND_Clamp");
    XCHK_CheckExtremeCurrent(pSubmdl->pPowerClamp.get(), kClampTestVoltage, kClampCurrentLimit,
                             szName, "POWER_Clamp");
    if (const RAMP *pRamp = pSubmdl->pRamp.get()) {
      LIMCHK_CheckRampTime(pRamp->pDvdtR, kRampTimeMax, "Rising", szName);
      LIMCHK_CheckRampTime(pRamp->pDvdtF, kRampTimeMax, "Falling", szName);
    }
  }
}

void SUBMDL_ResetRun() {
  gSubmdl = SubmdlState();
  ForgetBlocks();
}
