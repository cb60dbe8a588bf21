// extmdl.cpp — the sub-parameters of [External Model] and [External Circuit]: each line read
// into the block as it comes, with the rules of its own line, and the rules between its lines
// (corners, converters, ports and their parameters) and with the files its Corner lines name
// when the block ends.
//
// The two keywords share their sub-parameters; an [External Model] is bound to the ports of its
// [Model]'s Model_type, an [External Circuit] defines ports of any names. The names a block
// has given so far are kept beside it while it is read, so repeats are found without walks.
#include "extmdl/extmdl.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "cmn/cmn.h"
#include "fileref/fileref.h"
#include "mdl/mdl.h"
#include "parse/parse.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

constexpr int kMaxFields = 1024;  // more than a line of the longest length holds

// ORDER SUBPARAMETER
enum ExtSub : int {
  ES_LANGUAGE,
  ES_CORNER,
  ES_PARAMETERS,
  ES_CONVERTER,
  ES_PORTS,
  ES_D_TO_A,
  ES_A_TO_D,
  ES_COUNT
};
constexpr const char *kSubParameters[] = {
    "Language", "Corner", "Parameters", "Converter_Parameters", "Ports", "D_to_A", "A_to_D"};
static_assert(std::size(kSubParameters) == ES_COUNT, "one word a sub-parameter");

struct ReservedPort {
  const char *szName;
  bool bDigital;
};
constexpr ReservedPort kReservedPorts[] = {
    {"D_drive", true},   {"D_enable", true},      {"D_receive", true},     {"A_puref", false},
    {"A_pcref", false},  {"A_pdref", false},      {"A_gcref", false},      {"A_signal", false},
    {"A_extref", false}, {"D_switch", true},      {"A_gnd", false},        {"A_pos", false},
    {"A_neg", false},    {"A_signal_pos", false}, {"A_signal_neg", false},
};

// The reserved ports each Model_type requires, by its word.
struct RequiredPorts {
  int eModelType;
  const char *aszPorts[5];
};
constexpr RequiredPorts kRequiredPorts[] = {
    {MT_IO, {"D_drive", "D_enable", "D_receive", "A_signal"}},
    {MT_IO_OPEN_DRAIN, {"D_drive", "D_enable", "D_receive", "A_signal"}},
    {MT_IO_OPEN_SINK, {"D_drive", "D_enable", "D_receive", "A_signal"}},
    {MT_IO_OPEN_SOURCE, {"D_drive", "D_enable", "D_receive", "A_signal"}},
    {MT_IO_ECL, {"D_drive", "D_enable", "D_receive", "A_signal"}},
    {MT_3STATE, {"D_drive", "D_enable", "A_signal"}},
    {MT_3STATE_ECL, {"D_drive", "D_enable", "A_signal"}},
    {MT_OUTPUT, {"D_drive", "A_signal"}},
    {MT_OUTPUT_ECL, {"D_drive", "A_signal"}},
    {MT_OPEN_DRAIN, {"D_drive", "A_signal"}},
    {MT_OPEN_SINK, {"D_drive", "A_signal"}},
    {MT_OPEN_SOURCE, {"D_drive", "A_signal"}},
    {MT_INPUT, {"D_receive", "A_signal"}},
    {MT_INPUT_ECL, {"D_receive", "A_signal"}},
    {MT_TERMINATOR, {"A_signal"}},
    {MT_SERIES, {"A_pos", "A_neg"}},
    {MT_SERIES_SWITCH, {"D_switch", "A_pos", "A_neg"}},
    {MT_IO_DIFF, {"D_drive", "D_enable", "D_receive", "A_signal_pos", "A_signal_neg"}},
    {MT_3STATE_DIFF, {"D_drive", "D_enable", "A_signal_pos", "A_signal_neg"}},
    {MT_OUTPUT_DIFF, {"D_drive", "A_signal_pos", "A_signal_neg"}},
    {MT_INPUT_DIFF, {"D_receive", "A_signal_pos", "A_signal_neg"}},
};

constexpr const char *kInverting = "Inverting";
constexpr const char *kNonInverting = "Non-Inverting";

// The names a list has given, kept for the list being read: the line of its owner's keyword
// tells one list from the next.
struct SeenNames {
  unsigned long ulOwnerLine = 0;
  CMN_NAMEMAP<bool> names;

  // True the first time the name is given in the owner's list.
  bool First(unsigned long ulOwner, std::string_view szName) {
    if (ulOwner != ulOwnerLine) {
      names.Clear();
      ulOwnerLine = ulOwner;
    }
    bool bNew = false;
    names.Get(szName, &bNew);
    return bNew;
  }
};

struct ExtmdlState {
  SeenNames corners;  // the corner_names of valid Corner lines
  SeenNames parameters;
  SeenNames converterParameters;
  SeenNames ports;
  SeenNames dToA;  // d_port, corner and polarity of each converter
  SeenNames aToD;  // every entry of each converter
  // The spellings of file references and circuit names Corner lines gave in this check, by
  // their text in lower case: the first of each.
  CMN_NAMEMAP<std::string> fileReferences;
  CMN_NAMEMAP<std::string> circuitNames;
};
thread_local ExtmdlState gExtmdl;

std::string Lowered(std::string_view szText) {
  std::string szOut(szText);
  CMN_StrToLower(szOut);
  return szOut;
}

bool IsNumber(const std::string &szText) {
  double dValue = 0.0;
  return !szText.empty() && CMN_GetValue(szText.c_str(), dValue) != 0;
}

int CornerOf(std::string_view szName) {
  const int iCorner = CMN_WordIndex(szName, kExtmdlCorners);
  return iCorner < 0 ? CN_INVALID : iCorner;
}

// Reads a corner_name entry, reported when it is none of the three.
int ReadCorner(std::string_view szName) {
  const int eCorner = CornerOf(szName);
  if (eCorner == CN_INVALID)
    RPT_ErrorAtLine(MSG_EXTERNAL_CORNER_NAME_INVALID, std::string(szName).c_str());
  return eCorner;
}

const ReservedPort *FindReserved(std::string_view szPort) {
  for (const ReservedPort &port : kReservedPorts) {
    if (szPort == port.szName) return &port;
  }
  return nullptr;
}

void ReadLanguage(EXTMDL &block, const FIELDS &fields, const EXTMDL_OWNER &owner) {
  if (fields.iTotal != 2) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, "Language", 2);
  if (fields.iTotal < 2) return;
  if (block.eLanguage != LANG_NONE) {
    RPT_ErrorAtLine(MSG_EXTERNAL_ITEM_REPEATED, "Language", owner.szKeyword);
    return;
  }
  block.szLanguage = fields.View(1);
  block.eLanguage = LANG_INVALID;
  for (size_t i = 0; i < std::size(kExtmdlLanguages); ++i) {
    if (block.szLanguage == kExtmdlLanguages[i]) block.eLanguage = LANG_SPICE + static_cast<int>(i);
  }
  if (block.eLanguage == LANG_INVALID) {
    RPT_ErrorAtLine(MSG_EXTERNAL_LANGUAGE_INVALID, block.szLanguage.c_str());
  }
}

// A name given before in another case: reported once per spelling met.
void CheckCaseDiffers(CMN_NAMEMAP<std::string> &spellings, const char *szWhat,
                      const std::string &szName) {
  bool bNew = false;
  std::string &szFirst = spellings.Get(Lowered(szName), &bNew);
  if (bNew) {
    szFirst = szName;
  } else if (szFirst != szName) {
    RPT_WarningAtLine(MSG_EXTERNAL_CASE_DIFFERS, szWhat, szName.c_str(), szFirst.c_str());
  }
}

// The file reference of a Corner line: its path by the version's rules, where it leads.
void ReadFileReference(EXTMDL_CORNER &corner) {
  const std::string &szReference = corner.szFileReference;
  bool bClean = true;
  // From 7.0 a reference's path has rules of its own; no rule limits its name.
  if (VER_Rules().bFileRefRelativePaths) {
    bClean = FILEREF_Check(szReference, "Corner", nullptr, FILEREF_PATH_ONLY);
  }
  std::string szKey;
  switch (EXTFILE_Locate(szReference, szKey)) {
    case WHERE_FILE: corner.szKey = std::move(szKey); break;
    case WHERE_OUTSIDE:
      if (bClean) RPT_ErrorAtLine(MSG_EXTERNAL_FILE_OUTSIDE, szReference.c_str());
      break;
    case WHERE_MISSING: RPT_ErrorAtLine(MSG_EXTERNAL_FILE_NOT_FOUND, szReference.c_str()); break;
  }
  for (char c : szReference) {
    if (c >= 'A' && c <= 'Z') {
      RPT_WarningAtLine(MSG_EXTERNAL_FILE_REF_UPPER_CASE, szReference.c_str());
      break;
    }
  }
  CheckCaseDiffers(gExtmdl.fileReferences, "Corner file reference", szReference);
}

void ReadCornerLine(EXTMDL &block, const FIELDS &fields, const EXTMDL_OWNER &owner) {
  if (fields.iTotal != 4) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, "Corner", 4);
  if (fields.iTotal < 2) return;
  EXTMDL_CORNER corner;
  corner.ulLine = PARSE_GetLineNumber();
  corner.szCornerName = fields.View(1);
  corner.eCorner = ReadCorner(corner.szCornerName);
  if (corner.eCorner != CN_INVALID && !gExtmdl.corners.First(block.ulLine, corner.szCornerName)) {
    const std::string szWhat = "Corner " + corner.szCornerName;
    RPT_ErrorAtLine(MSG_EXTERNAL_ITEM_REPEATED, szWhat.c_str(), owner.szKeyword);
    return;
  }
  corner.szFileReference = fields.View(2);
  corner.szCircuitName = fields.View(3);
  if (!corner.szFileReference.empty()) ReadFileReference(corner);
  if (!corner.szCircuitName.empty()) {
    CheckCaseDiffers(gExtmdl.circuitNames, "Corner circuit name", corner.szCircuitName);
  }
  block.corners.push_back(std::move(corner));
}

void ReadPorts(EXTMDL &block, const FIELDS &fields, const EXTMDL_OWNER &owner) {
  if (fields.iTotal < 2) {
    RPT_ErrorAtLine(MSG_EXTERNAL_PORTS_EMPTY);
    return;
  }
  for (int i = 1; i < fields.iStored; ++i) {
    const std::string_view szPort = fields.View(i);
    if (!gExtmdl.ports.First(block.ulLine, szPort)) {
      RPT_WarningAtLine(MSG_EXTERNAL_PORT_REPEATED, std::string(szPort).c_str(),
                        owner.szOwner.c_str());
    }
    block.ports.push_back(EXTMDL_PORT{std::string(szPort), PARSE_GetLineNumber()});
  }
}

void ReadDToA(EXTMDL &block, const FIELDS &fields, const EXTMDL_OWNER &owner) {
  const int iEntries = fields.iTotal - 1;
  if (iEntries < 7 || iEntries > 9) RPT_ErrorAtLine(MSG_EXTERNAL_D_TO_A_ITEMS, iEntries);
  if (iEntries < 7) return;
  EXTMDL_D_TO_A converter;
  converter.ulLine = PARSE_GetLineNumber();
  converter.szDPort = fields.View(1);
  converter.szPort1 = fields.View(2);
  converter.szPort2 = fields.View(3);
  converter.szVlow = fields.View(4);
  converter.szVhigh = fields.View(5);
  converter.szTrise = fields.View(6);
  converter.szTfall = fields.View(7);
  if (iEntries == 8) {
    const std::string_view szLast = fields.View(8);
    if (szLast == kInverting || szLast == kNonInverting) {
      RPT_ErrorAtLine(MSG_EXTERNAL_POLARITY_WITHOUT_CORNER, std::string(szLast).c_str());
      converter.szPolarity = szLast;
    } else {
      converter.szCornerName = szLast;
    }
  } else if (iEntries >= 9) {
    converter.szCornerName = fields.View(8);
    converter.szPolarity = fields.View(9);
  }
  if (!converter.szCornerName.empty()) converter.eCorner = ReadCorner(converter.szCornerName);
  if (!converter.szPolarity.empty()) {
    if (converter.szPolarity != kInverting && converter.szPolarity != kNonInverting) {
      RPT_ErrorAtLine(MSG_EXTERNAL_POLARITY_INVALID, converter.szPolarity.c_str());
    }
    if (converter.szDPort != "D_drive") {
      RPT_ErrorAtLine(MSG_EXTERNAL_POLARITY_NOT_D_DRIVE, converter.szDPort.c_str());
    }
  }
  if (!owner.bCircuit && converter.szDPort != "D_drive" && converter.szDPort != "D_enable" &&
      converter.szDPort != "D_switch") {
    RPT_ErrorAtLine(MSG_EXTERNAL_CONVERTER_D_PORT, "D_to_A", converter.szDPort.c_str(),
                    "D_drive, D_enable, D_switch");
  }
  double dLow = 0.0, dHigh = 0.0;
  if (CMN_GetValue(converter.szVlow.c_str(), dLow) != 0 &&
      CMN_GetValue(converter.szVhigh.c_str(), dHigh) != 0 && !(dHigh > dLow)) {
    RPT_ErrorAtLine(MSG_EXTERNAL_VHIGH_NOT_ABOVE_VLOW, converter.szVhigh.c_str(),
                    converter.szVlow.c_str());
  }
  for (const auto &[szWhat, pszValue] :
       {std::pair{"trise", &converter.szTrise}, std::pair{"tfall", &converter.szTfall}}) {
    double dTime = 0.0;
    if (CMN_GetValue(pszValue->c_str(), dTime) != 0 && !(dTime > 0.0)) {
      RPT_ErrorAtLine(MSG_EXTERNAL_EDGE_NOT_POSITIVE, szWhat, pszValue->c_str());
    }
  }
  if (converter.eCorner != CN_INVALID) {
    const char *szPolarity =
        converter.szPolarity.empty() ? kNonInverting : converter.szPolarity.c_str();
    const std::string szKey =
        converter.szDPort + '\n' + kExtmdlCorners[converter.eCorner] + '\n' + szPolarity;
    if (!gExtmdl.dToA.First(block.ulLine, szKey)) {
      const std::string szWhat = converter.szDPort + " " + kExtmdlCorners[converter.eCorner];
      RPT_ErrorAtLine(MSG_EXTERNAL_D_TO_A_REPEATED, szWhat.c_str());
      return;  // the first is kept
    }
  }
  block.dToA.push_back(std::move(converter));
}

void ReadAToD(EXTMDL &block, const FIELDS &fields, const EXTMDL_OWNER &owner) {
  if (fields.iTotal != 7) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, "A_to_D", 7);
  if (fields.iTotal < 7) return;
  EXTMDL_A_TO_D converter;
  converter.ulLine = PARSE_GetLineNumber();
  converter.szDPort = fields.View(1);
  converter.szPort1 = fields.View(2);
  converter.szPort2 = fields.View(3);
  converter.szVlow = fields.View(4);
  converter.szVhigh = fields.View(5);
  converter.szCornerName = fields.View(6);
  converter.eCorner = ReadCorner(converter.szCornerName);
  if (!owner.bCircuit && converter.szDPort != "D_receive") {
    RPT_ErrorAtLine(MSG_EXTERNAL_CONVERTER_D_PORT, "A_to_D", converter.szDPort.c_str(),
                    "D_receive");
  }
  std::string szKey;
  for (int i = 1; i <= 6; ++i) {
    szKey.append(fields.View(i));
    szKey += '\n';
  }
  if (!gExtmdl.aToD.First(block.ulLine, szKey)) {
    const std::string szWhat = converter.szDPort + " " + converter.szCornerName;
    RPT_ErrorAtLine(MSG_EXTERNAL_A_TO_D_REPEATED, szWhat.c_str());
    return;
  }
  block.aToD.push_back(std::move(converter));
}

// A reference to a parameter tree: file(Root(...(Name))), at least a root and a name, blanks
// allowed after the file reference. szFile gets the file reference.
bool IsTreeReference(std::string_view szValue, std::string &szFile) {
  const size_t uiOpen = szValue.find('(');
  if (uiOpen == std::string_view::npos) return false;
  std::string_view szRef = szValue.substr(0, uiOpen);
  while (!szRef.empty() && CMN_IsSpace(szRef.back())) szRef.remove_suffix(1);
  if (szRef.empty() || szRef.find_first_of(" \t\"") != std::string_view::npos) return false;
  int iOpen = 0;
  size_t i = uiOpen;
  // Names, each after its "(", then the ")"s that close them all.
  while (i < szValue.size() && szValue[i] == '(') {
    ++iOpen;
    ++i;
    while (i < szValue.size() && CMN_IsSpace(szValue[i])) ++i;
    const size_t uiName = i;
    while (i < szValue.size() && !CMN_IsSpace(szValue[i]) && szValue[i] != '(' &&
           szValue[i] != ')') {
      ++i;
    }
    if (i == uiName) return false;
    while (i < szValue.size() && CMN_IsSpace(szValue[i])) ++i;
  }
  for (; i < szValue.size(); ++i) {
    if (szValue[i] == ')') {
      --iOpen;
    } else if (!CMN_IsSpace(szValue[i])) {
      return false;
    }
  }
  if (iOpen != 0 || std::count(szValue.begin(), szValue.end(), '(') < 2) return false;
  szFile = szRef;
  return true;
}

// A parameter tree's file: named by the rules of file names (a stem alone allowed), and no
// IBIS file of a format that holds no tree.
void CheckTreeFile(const std::string &szFile) {
  FILEREF_Check(szFile, "Parameter tree", nullptr, FILEREF_STEM_ALONE);
  static constexpr const char *kNoTrees[] = {"ibs", "pkg", "ebd", "ims"};
  const std::string szExtension = Lowered(FILEREF_Extension(szFile));
  for (const char *szFormat : kNoTrees) {
    if (szExtension == szFormat) {
      RPT_ErrorAtLine(MSG_EXTERNAL_PARAMETER_TREE_FILE, szFile.c_str(), szFormat);
    }
  }
}

// The value of a parameter line: Parameters take a number, True, False, a quoted string or a
// tree reference; Converter_Parameters a number or a tree reference.
void CheckParameterValue(const char *szWord, const std::string &szName, const std::string &szValue,
                         bool bConverter) {
  std::string szFile;
  if (IsTreeReference(szValue, szFile)) {
    CheckTreeFile(szFile);
    return;
  }
  if (IsNumber(szValue)) return;
  if (!bConverter) {
    if (szValue == "True" || szValue == "False") return;
    if (szValue.size() >= 2 && szValue.front() == '"' && szValue.back() == '"') return;
  }
  RPT_ErrorAtLine(MSG_EXTERNAL_PARAMETER_VALUE_INVALID, szWord, szName.c_str(), szValue.c_str(),
                  bConverter ? "number or parameter tree reference"
                             : "number, Boolean, quoted string or parameter tree reference");
}

// The ports the block's converters reach: their analog ports, or their digital ones.
CMN_NAMEMAP<bool> ConverterPorts(const EXTMDL &block, bool bDigital) {
  CMN_NAMEMAP<bool> ports;
  for (const EXTMDL_D_TO_A &converter : block.dToA) {
    if (bDigital) {
      ports.Get(converter.szDPort);
    } else {
      ports.Get(converter.szPort1);
      ports.Get(converter.szPort2);
    }
  }
  for (const EXTMDL_A_TO_D &converter : block.aToD) {
    if (bDigital) {
      ports.Get(converter.szDPort);
    } else {
      ports.Get(converter.szPort1);
      ports.Get(converter.szPort2);
    }
  }
  return ports;
}

// The converters' values: each a number or a declared converter parameter; each converted port
// with a Typ converter and only corners the Corner lines give; D_drive's polarities in pairs.
void CheckConverters(const EXTMDL &block, const EXTMDL_OWNER &owner) {
  const char *szOwner = owner.szOwner.c_str();
  if (!block.dToA.empty() || !block.aToD.empty()) {
    if (block.eLanguage == LANG_VHDL_AMS || block.eLanguage == LANG_VERILOG_AMS) {
      const char *szLanguage = block.szLanguage.c_str();
      if (!block.dToA.empty()) {
        RPT_Error(MSG_EXTERNAL_CONVERTER_NOT_PERMITTED, szOwner, "D_to_A", szLanguage);
      }
      if (!block.aToD.empty()) {
        RPT_Error(MSG_EXTERNAL_CONVERTER_NOT_PERMITTED, szOwner, "A_to_D", szLanguage);
      }
    }
  }
  CMN_NAMEMAP<bool> declared;
  for (const EXTMDL_PARAMETER &parameter : block.converterParameters)
    declared.Get(parameter.szName);
  auto checkValue = [&](const char *szKind, const std::string &szPort, const char *szEntry,
                        const std::string &szValue) {
    if (szValue.empty() || IsNumber(szValue) || declared.Find(szValue) != nullptr) return;
    RPT_Error(MSG_EXTERNAL_CONVERTER_VALUE_UNDECLARED, szOwner, szKind, szPort.c_str(), szEntry,
              szValue.c_str());
  };
  for (const EXTMDL_D_TO_A &c : block.dToA) {
    checkValue("D_to_A", c.szDPort, "vlow", c.szVlow);
    checkValue("D_to_A", c.szDPort, "vhigh", c.szVhigh);
    checkValue("D_to_A", c.szDPort, "trise", c.szTrise);
    checkValue("D_to_A", c.szDPort, "tfall", c.szTfall);
  }
  for (const EXTMDL_A_TO_D &c : block.aToD) {
    checkValue("A_to_D", c.szDPort, "vlow", c.szVlow);
    checkValue("A_to_D", c.szDPort, "vhigh", c.szVhigh);
  }

  bool abListed[CN_COUNT] = {};
  for (const EXTMDL_CORNER &corner : block.corners) {
    if (corner.eCorner != CN_INVALID) abListed[corner.eCorner] = true;
  }
  // Per converted port, in the order of its first line: the corners its converters name.
  struct PortCorners {
    bool abCorner[CN_COUNT] = {};
    bool abReported[CN_COUNT] = {};
  };
  auto checkCorners = [&](const char *szKind, auto &converters) {
    CMN_NAMEMAP<size_t> places;
    std::vector<std::pair<std::string, PortCorners>> ports;
    for (const auto &c : converters) {
      bool bNew = false;
      size_t &uiPlace = places.Get(c.szDPort, &bNew);
      if (bNew) {
        uiPlace = ports.size();
        ports.emplace_back(c.szDPort, PortCorners());
      }
      if (c.eCorner == CN_INVALID) continue;
      PortCorners &seen = ports[uiPlace].second;
      seen.abCorner[c.eCorner] = true;
      if (!abListed[c.eCorner] && !seen.abReported[c.eCorner]) {
        RPT_Error(MSG_EXTERNAL_CONVERTER_CORNER_UNLISTED, szOwner, szKind, c.szDPort.c_str(),
                  kExtmdlCorners[c.eCorner]);
        seen.abReported[c.eCorner] = true;
      }
    }
    for (const auto &[szPort, seen] : ports) {
      if (!seen.abCorner[CN_TYP]) {
        RPT_Error(MSG_EXTERNAL_CONVERTER_TYP_MISSING, szOwner, szKind, szPort.c_str());
      }
    }
  };
  checkCorners("D_to_A", block.dToA);
  checkCorners("A_to_D", block.aToD);

  // Per corner: whether D_drive's converters give a polarity, and which ones they have.
  struct Polarities {
    bool bGiven = false;
    bool bInverting = false;
    bool bNonInverting = false;
  };
  Polarities aPolarities[CN_COUNT];
  for (const EXTMDL_D_TO_A &c : block.dToA) {
    if (c.szDPort != "D_drive" || c.eCorner == CN_INVALID) continue;
    Polarities &p = aPolarities[c.eCorner];
    if (!c.szPolarity.empty()) p.bGiven = true;
    if (c.szPolarity == kInverting) {
      p.bInverting = true;
    } else if (c.szPolarity.empty() || c.szPolarity == kNonInverting) {
      p.bNonInverting = true;
    }
  }
  for (int i = 0; i < CN_COUNT; ++i) {
    const Polarities &p = aPolarities[i];
    if (!p.bGiven) continue;
    if (!p.bNonInverting) {
      RPT_Error(MSG_EXTERNAL_POLARITY_UNPAIRED, szOwner, kExtmdlCorners[i], kNonInverting);
    }
    if (!p.bInverting) {
      RPT_Error(MSG_EXTERNAL_POLARITY_UNPAIRED, szOwner, kExtmdlCorners[i], kInverting);
    }
  }

  CMN_NAMEMAP<bool> listed;
  for (const EXTMDL_PORT &port : block.ports) listed.Get(port.szName);
  for (const EXTMDL_A_TO_D &c : block.aToD) {
    for (const auto &[szEntry, pszPort] :
         {std::pair{"port1", &c.szPort1}, std::pair{"port2", &c.szPort2}}) {
      if (listed.Find(*pszPort) == nullptr) {
        RPT_Error(MSG_EXTERNAL_A_TO_D_PORT_NOT_LISTED, szOwner, c.szDPort.c_str(), szEntry,
                  pszPort->c_str());
      }
    }
  }
}

// The ports by the language and, for an [External Model], by its Model_type.
void CheckPorts(const EXTMDL &block, const EXTMDL_OWNER &owner) {
  const char *szOwner = owner.szOwner.c_str();
  const bool bAnalogOnly = EXTMDL_IsAnalogOnly(block.eLanguage);
  const bool bAms = block.eLanguage == LANG_VHDL_AMS || block.eLanguage == LANG_VERILOG_AMS;
  const CMN_NAMEMAP<bool> analogPorts = ConverterPorts(block, false);
  const char *szType = MDL_ModelTypeName(owner.eModelType);
  const bool bSingleEnded = szType != nullptr && !MDL_IsDiff(owner.eModelType);
  for (const EXTMDL_PORT &port : block.ports) {
    const ReservedPort *pReserved = FindReserved(port.szName);
    if (pReserved != nullptr && pReserved->bDigital && bAnalogOnly) {
      RPT_Error(MSG_EXTERNAL_DIGITAL_PORT_ANALOG, szOwner, port.szName.c_str(),
                block.szLanguage.c_str());
    }
    if (owner.bCircuit) continue;
    if (pReserved == nullptr) {
      if (bAms) {
        RPT_Error(MSG_EXTERNAL_MODEL_PORT_NOT_RESERVED, szOwner, port.szName.c_str(),
                  block.szLanguage.c_str());
      } else if (bAnalogOnly && analogPorts.Find(port.szName) == nullptr) {
        RPT_Error(MSG_EXTERNAL_MODEL_PORT_UNCONVERTED, szOwner, port.szName.c_str());
      }
    } else if (bSingleEnded && (port.szName == "A_signal_pos" || port.szName == "A_signal_neg")) {
      RPT_Error(MSG_EXTERNAL_DIFF_PORT_SINGLE_ENDED, szOwner, port.szName.c_str(), szType);
    }
  }
  if (owner.bCircuit || szType == nullptr) return;
  for (const RequiredPorts &required : kRequiredPorts) {
    if (required.eModelType != owner.eModelType) continue;
    for (const char *szPort : required.aszPorts) {
      if (szPort != nullptr && !EXTMDL_HasPort(block, szPort)) {
        RPT_Error(MSG_EXTERNAL_REQUIRED_PORT_MISSING, szOwner, szType, szPort);
      }
    }
  }
}

// The circuits of the files the Corner lines name: defined there, with as many ports as Ports
// lists, and with the parameters the block passes.
void CheckFiles(const EXTMDL &block, const EXTMDL_OWNER &owner) {
  EXTFILE_Syntax eSyntax = SYNTAX_SPICE;
  const char *szKind = "subcircuit";
  switch (block.eLanguage) {
    case LANG_SPICE:
    case LANG_IBIS_ISS: break;
    case LANG_VHDL_AMS:
    case LANG_VHDL_A:
      eSyntax = SYNTAX_VHDL;
      szKind = "entity";
      break;
    case LANG_VERILOG_AMS:
    case LANG_VERILOG_A:
      eSyntax = SYNTAX_VERILOG;
      szKind = "module";
      break;
    default: return;  // no language to read the files by
  }
  const char *szOwner = owner.szOwner.c_str();
  // The corners before: each file and circuit name is looked at once, each circuit's ports and
  // parameters once however many of its architectures the corners name.
  std::unordered_set<std::string> searched;
  std::unordered_set<std::string> circuits;
  for (const EXTMDL_CORNER &corner : block.corners) {
    // A corner of no valid name has been reported; its circuit is not looked for.
    if (corner.szKey.empty() || corner.szCircuitName.empty() || corner.eCorner == CN_INVALID) {
      continue;
    }
    if (!searched.insert(corner.szKey + '\n' + corner.szCircuitName).second) continue;
    const char *szCorner = corner.szCornerName.c_str();
    const char *szFile = corner.szFileReference.c_str();
    std::string szName = corner.szCircuitName;
    std::string szArchitecture;
    const size_t uiOpen = szName.find('(');
    if (eSyntax == SYNTAX_VHDL &&
        (uiOpen != std::string::npos || szName.find(')') != std::string::npos)) {
      const size_t uiClose = szName.find(')');
      if (uiOpen == 0 || uiOpen == std::string::npos || uiClose != szName.size() - 1 ||
          uiClose <= uiOpen + 1 || szName.find('(', uiOpen + 1) != std::string::npos) {
        RPT_Error(MSG_EXTERNAL_CIRCUIT_NAME_FORM, szOwner, szCorner, szName.c_str());
        continue;
      }
      szArchitecture = szName.substr(uiOpen + 1, uiClose - uiOpen - 1);
      szName.resize(uiOpen);
    }
    const bool bFold = eSyntax != SYNTAX_VERILOG;
    const bool bFirst =
        circuits.insert(corner.szKey + '\n' + (bFold ? Lowered(szName) : szName)).second;
    const EXTFILE_FOUND found = EXTFILE_FindCircuit(corner.szKey, eSyntax, szName);
    if (!found.bFound) {
      if (bFirst && found.bRead && found.bComplete) {
        RPT_Error(MSG_EXTERNAL_CIRCUIT_NOT_FOUND, szOwner, szCorner, szKind, szName.c_str(),
                  szFile);
      }
      continue;
    }
    const EXTFILE_CIRCUIT &circuit = *found.pCircuit;
    if (bFirst && circuit.uiPorts != block.ports.size()) {
      RPT_Error(MSG_EXTERNAL_PORT_COUNT, szOwner, szKind, szName.c_str(), szFile,
                static_cast<unsigned>(circuit.uiPorts), static_cast<unsigned>(block.ports.size()));
    }
    if (bFirst && block.eLanguage != LANG_SPICE) {
      CMN_NAMEMAP<bool> known;
      for (const std::string &szParameter : circuit.parameters) {
        known.Get(bFold ? Lowered(szParameter) : szParameter);
      }
      for (const EXTMDL_PARAMETER &parameter : block.parameters) {
        if (known.Find(bFold ? Lowered(parameter.szName) : parameter.szName) == nullptr) {
          RPT_Error(MSG_EXTERNAL_PARAMETER_UNKNOWN, szOwner, parameter.szName.c_str(), szKind,
                    szName.c_str(), szFile);
        }
      }
    }
    if (!szArchitecture.empty()) {
      const EXTFILE_FOUND arch = EXTFILE_FindArchitecture(corner.szKey, szName, szArchitecture);
      if (!arch.bFound && arch.bRead && arch.bComplete) {
        RPT_Error(MSG_EXTERNAL_ARCHITECTURE_NOT_FOUND, szOwner, szCorner, szArchitecture.c_str(),
                  szName.c_str(), szFile);
      }
    }
  }
}

}  // namespace

void EXTMDL_Begin(EXTMDL &block, const char *szText, const char *szWord) {
  RPT_ASSERT(szText != nullptr && szWord != nullptr);
  block.ulLine = PARSE_GetLineNumber();
  const char *pCursor = szText;
  CMN_SkipPastBracket(pCursor);
  CMN_CheckNothingAfter(pCursor, szWord);
}

void EXTMDL_Parse(EXTMDL &block, const char *szText, const EXTMDL_OWNER &owner) {
  RPT_ASSERT(szText != nullptr);
  FIELDS fields;
  CMN_SplitFields(szText, kMaxFields, fields);
  const std::string_view szWord = fields.View(0);
  int iSub = -1;
  for (int i = 0; i < ES_COUNT; ++i) {
    if (szWord == kSubParameters[i]) iSub = i;
  }
  switch (iSub) {
    case ES_LANGUAGE: ReadLanguage(block, fields, owner); break;
    case ES_CORNER: ReadCornerLine(block, fields, owner); break;
    case ES_PARAMETERS:
      EXTMDL_ReadParameters(szText, false, owner.szKeyword, block.parameters);
      break;
    case ES_CONVERTER:
      EXTMDL_ReadParameters(szText, true, owner.szKeyword, block.converterParameters);
      break;
    case ES_PORTS: ReadPorts(block, fields, owner); break;
    case ES_D_TO_A: ReadDToA(block, fields, owner); break;
    case ES_A_TO_D: ReadAToD(block, fields, owner); break;
    default:
      RPT_ErrorAtLine(MSG_EXTERNAL_UNKNOWN_LINE, owner.szKeyword, std::string(szWord).c_str());
      break;
  }
}

void EXTMDL_ReadParameters(const char *szText, bool bConverter, const char *szWhere,
                           std::vector<EXTMDL_PARAMETER> &list) {
  RPT_ASSERT(szText != nullptr && szWhere != nullptr);
  const char *szWord = bConverter ? "Converter_Parameters" : "Parameters";
  const char *pCursor = szText;
  CMN_SkipBlanks(pCursor);
  CMN_SkipToken(pCursor);
  const std::string_view szRest(pCursor);
  const size_t uiEquals = szRest.find('=');
  std::string szNames(szRest.substr(0, uiEquals));
  FIELDS names;
  CMN_SplitFields(szNames.c_str(), kMaxFields, names);
  if (names.iTotal == 0) {
    RPT_ErrorAtLine(MSG_EXTERNAL_PARAMETER_NONE, szWord);
    return;
  }
  std::optional<std::string> pszValue;
  if (uiEquals != std::string_view::npos) {
    if (names.iTotal > 1) {
      RPT_ErrorAtLine(MSG_EXTERNAL_PARAMETERS_ASSIGNED_TOGETHER, szWord, names.iTotal);
    }
    std::string_view szValue = szRest.substr(uiEquals + 1);
    while (!szValue.empty() && CMN_IsSpace(szValue.front())) szValue.remove_prefix(1);
    while (!szValue.empty() && CMN_IsSpace(szValue.back())) szValue.remove_suffix(1);
    const std::string szFirst(names.View(0));
    if (szValue.empty()) {
      RPT_ErrorAtLine(MSG_EXTERNAL_PARAMETER_VALUE_MISSING, szWord, szFirst.c_str());
    } else {
      pszValue = std::string(szValue);
      CheckParameterValue(szWord, szFirst, *pszValue, bConverter);
    }
  }
  // The list's first line tells it from the lists read before.
  const unsigned long ulLine = PARSE_GetLineNumber();
  const unsigned long ulOwner = list.empty() ? ulLine : list.front().ulLine;
  SeenNames &seen = bConverter ? gExtmdl.converterParameters : gExtmdl.parameters;
  for (int i = 0; i < names.iStored; ++i) {
    EXTMDL_PARAMETER parameter;
    parameter.szName = names.View(i);
    parameter.ulLine = ulLine;
    // Only a single name takes the value.
    if (names.iTotal == 1) parameter.pszValue = pszValue;
    if (bConverter && uiEquals == std::string_view::npos) {
      RPT_ErrorAtLine(MSG_EXTERNAL_CONVERTER_PARAMETER_NO_VALUE, parameter.szName.c_str());
    }
    if (!seen.First(ulOwner, parameter.szName)) {
      const std::string szWhat = std::string(szWord) + " '" + parameter.szName + "'";
      RPT_ErrorAtLine(MSG_EXTERNAL_ITEM_REPEATED, szWhat.c_str(), szWhere);
      continue;
    }
    list.push_back(std::move(parameter));
  }
}

void EXTMDL_End(const EXTMDL &block, const EXTMDL_OWNER &owner) {
  const char *szOwner = owner.szOwner.c_str();
  if (block.eLanguage == LANG_NONE) RPT_Error(MSG_EXTERNAL_LANGUAGE_MISSING, szOwner);
  bool bTyp = false;
  for (const EXTMDL_CORNER &corner : block.corners) bTyp = bTyp || corner.eCorner == CN_TYP;
  if (!bTyp) RPT_Error(MSG_EXTERNAL_TYP_CORNER_MISSING, szOwner);
  if (block.eLanguage == LANG_SPICE && !block.parameters.empty()) {
    RPT_Error(MSG_EXTERNAL_SPICE_PARAMETERS, szOwner);
  }
  CheckConverters(block, owner);
  CheckPorts(block, owner);
  CheckFiles(block, owner);
}

bool EXTMDL_HasPort(const EXTMDL &block, std::string_view szPort) {
  for (const EXTMDL_PORT &port : block.ports) {
    if (port.szName == szPort) return true;
  }
  for (const EXTMDL_D_TO_A &converter : block.dToA) {
    if (converter.szDPort == szPort) return true;
  }
  for (const EXTMDL_A_TO_D &converter : block.aToD) {
    if (converter.szDPort == szPort) return true;
  }
  return false;
}

bool EXTMDL_IsReservedPort(std::string_view szPort) { return FindReserved(szPort) != nullptr; }

void EXTMDL_ResetRun() { gExtmdl = ExtmdlState(); }
