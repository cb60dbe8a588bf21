// algmdl.cpp — reading [Algorithmic Model]: one record per section, one entry per executable
// line, the rules that tie the lines to the model's type, and the search for the files they
// name.
//
// A file is looked for with a status query on its path from the .ibs file's directory and is
// never opened: an executable model file is a library meant for a simulator, and nothing of an
// input may run. A reference that leaves that directory tree is not looked for at all. Each
// path is looked for once per run, however many lines name it.
#include "algmdl/algmdl.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "ami/ami.h"
#include "cmn/cmn.h"
#include "cmpnt/cmpnt.h"
#include "fileref/fileref.h"
#include "mdl/mdl.h"
#include "mdlsel/mdlsel.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr const char *kKeywordWord = "Algorithmic Model";

// ORDER RULES: the rules of the keyword that came after it; kRuleSince is indexed by them.
enum AlgRule : int {
  RULE_BANNED_TYPES,  // no section in a Terminator or series model
  RULE_DIRECTIONS,    // I/O models name their executables by direction, the others do not
  RULE_COUNT
};
constexpr VER_Id kRuleSince[] = {VER_5_1, VER_6_1};
static_assert(std::size(kRuleSince) == RULE_COUNT, "one version per rule");

bool Applies(AlgRule eRule) { return VER_Current() >= kRuleSince[eRule]; }

constexpr int kBannedTypes[] = {MT_TERMINATOR, MT_SERIES, MT_SERIES_SWITCH};
// The types that name a receiving and a transmitting executable (I/O_diff is not among them).
constexpr int kDirectionalTypes[] = {MT_IO, MT_IO_OPEN_DRAIN, MT_IO_OPEN_SINK, MT_IO_OPEN_SOURCE,
                                     MT_IO_ECL};

template <size_t N>
bool IsOneOf(int eModelType, const int (&table)[N]) {
  for (int eType : table) {
    if (eType == eModelType) return true;
  }
  return false;
}

// The bits of amiDirections: a file named by an Rx line, by a Tx line, and reported as shared.
constexpr uint8_t kNamedRx = 1, kNamedTx = 2, kSharedReported = 4;

struct AlgState {
  const ALGMDL *pOpen = nullptr;  // the section last started, or none
  bool bEndDue = false;           // a section has just ended at an [End Algorithmic Model] line
  // Within the open section: the platforms given per sub-parameter, the directions per .ami.
  CMN_NAMEMAP<bool> platforms[AS_COUNT];
  CMN_NAMEMAP<uint8_t> amiDirections;
  // Over the run: every path looked for, and whether a file is there.
  CMN_NAMEMAP<bool> lookedFor;
  std::vector<ALGMDL_AMI_FILE> amiFiles;
};
thread_local AlgState gAlg;
thread_local ALGMDL_AMI_CHECK gfnAmiCheck;

void ClearSection() {
  for (CMN_NAMEMAP<bool> &platforms : gAlg.platforms) platforms.Clear();
  gAlg.amiDirections.Clear();
}

// Three fields joined by underscores, the operating system and the compiler (each with an
// optional version, whose own underscores are hyphens) and the bits, 32 or 64.
bool PlatformWellFormed(std::string_view szPlatform) {
  const size_t uiFirst = szPlatform.find('_');
  if (uiFirst == std::string_view::npos || uiFirst == 0) return false;
  const size_t uiSecond = szPlatform.find('_', uiFirst + 1);
  if (uiSecond == std::string_view::npos || uiSecond == uiFirst + 1) return false;
  const std::string_view szBits = szPlatform.substr(uiSecond + 1);
  return szBits == "32" || szBits == "64";
}

// The path of a reference from the .ibs file's directory, "\" taken as "/" as on the command
// line; false for a reference outside that directory tree (absolute, or through "..").
bool Resolve(std::string_view szReference, std::string &szPath) {
  if (FILEREF_IsAbsolute(szReference)) return false;
  std::string szRelative(szReference);
  for (char &c : szRelative) {
    if (c == '\\') c = '/';
  }
  for (size_t uiStart = 0;;) {
    const size_t uiSlash = szRelative.find('/', uiStart);
    const std::string_view szPart =
        std::string_view(szRelative)
            .substr(uiStart, uiSlash == std::string::npos ? std::string::npos : uiSlash - uiStart);
    if (szPart == "..") return false;
    if (uiSlash == std::string::npos) break;
    uiStart = uiSlash + 1;
  }
  szPath = CMN_DirectoryPrefix() + szRelative;
  return true;
}

// A status query, no more: the file is not opened.
bool IsFile(const std::string &szPath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(szPath), ec);
}

// Judges one reference of an executable line by the version's file-name rules and looks for
// the file. Returns whether it was found; szPath is the path looked for ("" when none was),
// bFirstLook whether it was looked for here for the first time in the run.
bool CheckFile(std::string_view szReference, const char *szWhat, bool bAmi, std::string &szPath,
               bool &bFirstLook) {
  FILEREF_Check(szReference, szWhat, bAmi ? "ami" : nullptr);
  szPath.clear();
  bFirstLook = false;
  if (!Resolve(szReference, szPath)) {
    szPath.clear();
    // From 7.0 the file-reference rules report such a path already, unless "\" hid it from them.
    if (!FILEREF_PathReported(szReference)) {
      const std::string szShown(szReference);
      RPT_ErrorAtLine(MSG_EXECUTABLE_OUTSIDE_DIRECTORY, bAmi ? "AMI parameter" : "Executable model",
                      szShown.c_str());
    }
    return false;
  }
  bool &bFound = gAlg.lookedFor.Get(szPath, &bFirstLook);
  if (!bFirstLook) return bFound;
  bFound = IsFile(szPath);
  if (!bFound) {
    const std::string szShown(szReference);
    if (bAmi) {
      RPT_WarningAtLine(MSG_AMI_FILE_NOT_FOUND, szShown.c_str());
    } else {
      RPT_WarningAtLine(MSG_EXECUTABLE_FILE_NOT_FOUND, szShown.c_str());
    }
  }
  return bFound;
}

// The rules on the line's sub-parameter for the model's type.
void CheckDirection(ALGMDL_Sub eSub, int eModelType) {
  if (!Applies(RULE_DIRECTIONS) || eModelType == MT_NONE || eModelType == MT_NO_TYPE) return;
  const char *szType = MDL_ModelTypeName(eModelType);
  if (szType == nullptr) return;
  const bool bDirectional = IsOneOf(eModelType, kDirectionalTypes);
  if (eSub == AS_EXECUTABLE && bDirectional) {
    RPT_ErrorAtLine(MSG_EXECUTABLE_IN_IO_MODEL, szType);
  } else if (eSub != AS_EXECUTABLE && !bDirectional) {
    RPT_ErrorAtLine(MSG_EXECUTABLE_DIRECTION_NOT_IO, kAlgorithmicSubs[eSub].szWord, szType);
  }
}

// An I/O model's receiving and transmitting executables each have .ami files of their own.
void CheckAmiDirection(ALGMDL_Sub eSub, std::string_view szAmiFile, int eModelType) {
  if (eSub == AS_EXECUTABLE || !Applies(RULE_DIRECTIONS) ||
      !IsOneOf(eModelType, kDirectionalTypes)) {
    return;
  }
  uint8_t &uiNamed = gAlg.amiDirections.Get(szAmiFile);
  uiNamed |= eSub == AS_EXECUTABLE_RX ? kNamedRx : kNamedTx;
  if ((uiNamed & kNamedRx) != 0 && (uiNamed & kNamedTx) != 0 && (uiNamed & kSharedReported) == 0) {
    uiNamed |= kSharedReported;
    const std::string szShown(szAmiFile);
    RPT_ErrorAtLine(MSG_AMI_FILE_BOTH_DIRECTIONS, szShown.c_str());
  }
}

const ALGMDL_SUB_FACTS *LookupSubParameter(std::string_view szWord, ALGMDL_Sub &eOut) {
  for (int i = 0; i < AS_COUNT; ++i) {
    if (szWord == kAlgorithmicSubs[i].szWord) {
      eOut = static_cast<ALGMDL_Sub>(i);
      return &kAlgorithmicSubs[i];
    }
  }
  return nullptr;
}

}  // namespace

void ALGMDL_Init(const char *szText, std::unique_ptr<ALGMDL> &pSlot, const char *szModelName,
                 int eModelType) {
  RPT_ASSERT(szText != nullptr && szModelName != nullptr);
  if (pSlot != nullptr) RPT_ErrorAtLine(MSG_MODEL_ITEM_REPEATED, kKeywordWord, szModelName);
  pSlot = std::make_unique<ALGMDL>();
  pSlot->ulLine = PARSE_GetLineNumber();
  CMN_CheckKeywordAlone(szText, kKeywordWord);
  if (Applies(RULE_BANNED_TYPES) && IsOneOf(eModelType, kBannedTypes)) {
    RPT_ErrorAtLine(MSG_ALGORITHMIC_MODEL_MODEL_TYPE, MDL_ModelTypeName(eModelType));
  }
  gAlg.pOpen = pSlot.get();
  gAlg.bEndDue = false;
  ClearSection();
}

void ALGMDL_Parse(const char *szText, ALGMDL *pAlg, const char *szModelName, int eModelType) {
  RPT_ASSERT(szText != nullptr && pAlg != nullptr && szModelName != nullptr);
  FIELDS fields;
  CMN_SplitFields(szText, 4, fields);
  ALGMDL_Sub eSub = AS_EXECUTABLE;
  const ALGMDL_SUB_FACTS *pFacts =
      fields.iTotal > 0 ? LookupSubParameter(fields.View(0), eSub) : nullptr;
  if (pFacts == nullptr) {
    RPT_ErrorAtLine(MSG_UNKNOWN_MODEL_BLOCK_LINE, kKeywordWord);
    return;
  }
  // A sub-parameter that came with the keyword was judged with it.
  if (pFacts->eSince > kKeywordFacts[ALGORITHMIC_MODEL].eSince) {
    VER_AllowItem(pFacts->eSince, pFacts->szWord);
  }
  if (fields.iTotal != 4) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, pFacts->szWord, 4);
  ALGMDL_EXECUTABLE &line = pAlg->executables.emplace_back();
  line.eSub = eSub;
  line.ulLine = PARSE_GetLineNumber();
  line.szPlatform = fields.View(1);
  line.szExecutable = fields.View(2);
  line.szAmiFile = fields.View(3);
  CheckDirection(eSub, eModelType);
  if (!line.szPlatform.empty()) {
    if (!PlatformWellFormed(line.szPlatform)) {
      RPT_ErrorAtLine(MSG_EXECUTABLE_PLATFORM_FORM, pFacts->szWord, line.szPlatform.c_str());
    }
    bool bNew = false;
    gAlg.platforms[eSub].Get(line.szPlatform, &bNew);
    if (!bNew) {
      RPT_ErrorAtLine(MSG_EXECUTABLE_PLATFORM_REPEATED, pFacts->szWord, line.szPlatform.c_str());
    }
  }
  std::string szPath;
  bool bFirstLook = false;
  if (!line.szExecutable.empty()) {
    line.bExecutableFound = CheckFile(line.szExecutable, pFacts->szWord, false, szPath, bFirstLook);
  }
  if (!line.szAmiFile.empty()) {
    CheckAmiDirection(eSub, line.szAmiFile, eModelType);
    line.bAmiFileFound = CheckFile(line.szAmiFile, "AMI parameter", true, szPath, bFirstLook);
    if (line.bAmiFileFound && bFirstLook) {
      gAlg.amiFiles.push_back(
          ALGMDL_AMI_FILE{szPath, line.szAmiFile, szModelName, eSub, line.ulLine});
    }
  }
}

void ALGMDL_KeywordEnd(const ALGMDL *pAlg, const char *szModelName, int eModelType, int iNewId) {
  RPT_ASSERT(szModelName != nullptr);
  if (pAlg == nullptr || pAlg != gAlg.pOpen) return;
  gAlg.pOpen = nullptr;
  ClearSection();
  const bool bDirectional = Applies(RULE_DIRECTIONS) && IsOneOf(eModelType, kDirectionalTypes);
  bool bDirectionGiven = false;
  for (const ALGMDL_EXECUTABLE &line : pAlg->executables) {
    bDirectionGiven = bDirectionGiven || line.eSub != AS_EXECUTABLE;
  }
  if (bDirectional && !bDirectionGiven) {
    RPT_Error(MSG_EXECUTABLE_DIRECTION_REQUIRED, szModelName, MDL_ModelTypeName(eModelType));
  } else if (pAlg->executables.empty()) {
    RPT_Error(MSG_ALGORITHMIC_MODEL_EMPTY, szModelName);
  }
  if (iNewId == END_ALGORITHMIC_MODEL) {
    gAlg.bEndDue = true;
  } else {
    RPT_ErrorAtLine(MSG_ALGORITHMIC_MODEL_NOT_ENDED);
  }
}

void ALGMDL_End(const char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (!gAlg.bEndDue) RPT_ErrorAtLine(MSG_END_ALGORITHMIC_MODEL_WITHOUT_BEGIN);
  gAlg.bEndDue = false;
  CMN_CheckKeywordAlone(szText, "End Algorithmic Model");
}

void ALGMDL_Forget() {
  gAlg.pOpen = nullptr;
  gAlg.bEndDue = false;
  ClearSection();
}

const std::vector<ALGMDL_AMI_FILE> &ALGMDL_AmiFiles() { return gAlg.amiFiles; }

void ALGMDL_SetAmiCheck(ALGMDL_AMI_CHECK fnCheck) { gfnAmiCheck = std::move(fnCheck); }

namespace {

// The models that serve the receiving pin of a [Repeater Pin] row, of any component: directly,
// or as one of the models of the model selector the pin names.
CMN_NAMEMAP<bool> RepeaterReceivers(const CMPNT *pComponents) {
  CMN_NAMEMAP<bool> models;
  for (const CMPNT *pCmpnt = pComponents; pCmpnt != nullptr; pCmpnt = pCmpnt->pNext.get()) {
    if (pCmpnt->repeaterPins.empty()) continue;
    CMN_NAMEMAP<bool> receivers;
    for (const RPTPIN &row : pCmpnt->repeaterPins) receivers.Get(std::string_view(row.szPin));
    for (const PIN &pin : pCmpnt->pins) {
      if (receivers.Find(std::string_view(pin.szPin)) == nullptr) continue;
      const std::string_view szModel(pin.szModelName);
      models.Get(szModel);
      if (const MDLSEL *pSelector = MDLSEL_Find(szModel)) {
        for (const MDLSEL_ENTRY &entry : pSelector->entries) models.Get(entry.szModel);
      }
    }
  }
  return models;
}

constexpr AMI_EXECUTABLE ExecutableOf(ALGMDL_Sub eSub) {
  switch (eSub) {
    case AS_EXECUTABLE_RX: return AMI_EXEC_RX;
    case AS_EXECUTABLE_TX: return AMI_EXEC_TX;
    default: return AMI_EXEC_ANY;
  }
}

}  // namespace

void ALGMDL_CheckAmiFiles(const MDL *pModels, const CMPNT *pComponents) {
  if (gfnAmiCheck) {
    for (const ALGMDL_AMI_FILE &file : gAlg.amiFiles) gfnAmiCheck(file);
    return;
  }
  if (gAlg.amiFiles.empty()) return;
  // Each line is checked with what its model says of the file; the checker reads a file once
  // however many lines name it. Models in file order, lines in theirs.
  CMN_NAMEMAP<const ALGMDL_AMI_FILE *> byReference;
  for (const ALGMDL_AMI_FILE &file : gAlg.amiFiles) {
    byReference.Get(file.szReference) = &file;
  }
  const CMN_NAMEMAP<bool> repeaterReceivers = RepeaterReceivers(pComponents);
  std::vector<const MDL *> models;
  for (const MDL *p = pModels; p != nullptr; p = p->pNext.get()) models.push_back(p);
  for (auto it = models.rbegin(); it != models.rend(); ++it) {
    const MDL &model = **it;
    const ALGMDL *pAlg = MDL_Later(model).pAlgorithmicModel.get();
    if (pAlg == nullptr) continue;
    for (const ALGMDL_EXECUTABLE &line : pAlg->executables) {
      if (!line.bAmiFileFound) continue;
      const ALGMDL_AMI_FILE *const *ppFile = byReference.Find(line.szAmiFile);
      if (ppFile == nullptr) continue;
      const char *szType = MDL_ModelTypeName(model.eModelType);
      AMI_CONTEXT context;
      context.szReference = line.szAmiFile;
      context.szModelName = model.szName;
      context.szModelType = szType != nullptr ? szType : "";
      context.eExecutable = ExecutableOf(line.eSub);
      context.bRepeaterRx = repeaterReceivers.Find(model.szName) != nullptr;
      context.eIbisVersion = VER_Current();
      AMI_CheckFile((*ppFile)->szPath, context);
    }
  }
}

void ALGMDL_ResetRun() { gAlg = AlgState(); }
