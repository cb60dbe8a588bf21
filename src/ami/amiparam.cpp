// amiparam.cpp — the AMI parameters of an .ami file: the leaves of one parameter (Usage, Type,
// Format and its data, Default, List_Tip, Description) checked against each other, the reserved
// parameters' definitions by AMI_Version, and the rules that tie parameters of the file together
// and the file to the model that uses it.
//
// Values keep the text the file gives; numbers are read only to compare them (Range order,
// a Default among the allowed values), in the syntax of the AMI files: no scale letters.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "ami/ami_tree.h"
#include "fileref/fileref.h"

namespace {

// ORDER kUsageNames
enum AMI_USAGE : int { AU_IN, AU_OUT, AU_INFO, AU_INOUT, AU_DEP, AU_COUNT };
inline constexpr const char *kUsageNames[] = {"In", "Out", "Info", "InOut", "Dep"};
static_assert(std::size(kUsageNames) == AU_COUNT, "one name per usage");

// ORDER kTypeNames
enum AMI_TYPE : int { AT_FLOAT, AT_UI, AT_INTEGER, AT_STRING, AT_BOOLEAN, AT_TAP, AT_COUNT };
inline constexpr const char *kTypeNames[] = {"Float", "UI", "Integer", "String", "Boolean", "Tap"};
static_assert(std::size(kTypeNames) == AT_COUNT, "one name per type");

constexpr unsigned Bit(int i) { return 1u << i; }
constexpr unsigned kAnyType = Bit(AT_COUNT) - 1;
constexpr unsigned kNumeric = Bit(AT_FLOAT) | Bit(AT_UI) | Bit(AT_INTEGER) | Bit(AT_TAP);
constexpr unsigned kFloatUi = Bit(AT_FLOAT) | Bit(AT_UI);

// ORDER kFormats
enum AMI_FORMAT : int {
  AF_VALUE,
  AF_RANGE,
  AF_LIST,
  AF_CORNER,
  AF_INCREMENT,
  AF_STEPS,
  AF_TABLE,
  AF_GAUSSIAN,
  AF_DUAL_DIRAC,
  AF_DJRJ,
  AF_COUNT
};

struct AMI_FORMAT_ROW {
  const char *szName;
  unsigned uiValues;    // the values it takes; 0 for any number of them (List: one or more)
  const char *szTakes;  // the values in a finding
  unsigned uTypes;      // the types it may have (bits of AMI_TYPE)
  bool bDefault;        // a Default may pick one of its values
};
// The formats with the types each takes: Value, Corner and List any, Range, Increment and Steps
// numbers, the distributions Float and UI, Table all but Tap.
inline constexpr AMI_FORMAT_ROW kFormats[] = {
    {"Value", 1, "one value", kAnyType, false},
    {"Range", 3, "typ, min and max", kNumeric, true},
    {"List", 0, "one value or more", kAnyType, true},
    {"Corner", 3, "typ, slow and fast", kAnyType, true},
    {"Increment", 4, "typ, min, max and delta", kNumeric, true},
    {"Steps", 4, "typ, min, max and the number of steps", kNumeric, true},
    {"Table", 0, "rows", kAnyType & ~Bit(AT_TAP), false},
    {"Gaussian", 2, "mean and sigma", kFloatUi, false},
    {"Dual-Dirac", 3, "two means and sigma", kFloatUi, false},
    {"DjRj", 3, "minDj, maxDj and sigma", kFloatUi, false},
};
static_assert(std::size(kFormats) == AF_COUNT, "one row per data format");

constexpr unsigned kNumericFormats = Bit(AF_VALUE) | Bit(AF_RANGE) | Bit(AF_LIST) | Bit(AF_CORNER) |
                                     Bit(AF_INCREMENT) | Bit(AF_STEPS);
constexpr unsigned kDistributions =
    Bit(AF_GAUSSIAN) | Bit(AF_DUAL_DIRAC) | Bit(AF_DJRJ) | Bit(AF_TABLE);

// The leaves of an AMI parameter besides the data formats; ORDER kLeafNames after them.
enum AMI_LEAF : int {
  AL_USAGE = AF_COUNT,
  AL_TYPE,
  AL_FORMAT,  // "Format <data_format> <data>": counted as its format
  AL_DEFAULT,
  AL_DESCRIPTION,
  AL_LIST_TIP,
  AL_LABELS,  // only inside a Table
  AL_COUNT
};
inline constexpr const char *kLeafNames[] = {"Usage",       "Type",     "Format", "Default",
                                             "Description", "List_Tip", "Labels"};
static_assert(std::size(kLeafNames) == int{AL_COUNT} - int{AF_COUNT}, "one name per leaf");

// The leaf or format a word names, or -1.
int LeafOf(std::string_view szWord) {
  for (int i = 0; i < AF_COUNT; ++i) {
    if (szWord == kFormats[i].szName) return i;
  }
  for (int i = AF_COUNT; i < AL_COUNT; ++i) {
    if (szWord == kLeafNames[i - AF_COUNT]) return i;
  }
  return -1;
}

template <size_t N>
int IndexOf(const char *const (&names)[N], std::string_view szWord) {
  for (size_t i = 0; i < N; ++i) {
    if (szWord == names[i]) return static_cast<int>(i);
  }
  return -1;
}

// --- The reserved parameters -----------------------------------------------------------------

enum AMI_DIRECTION : unsigned { DIR_RX = 1, DIR_TX = 2, DIR_BOTH = DIR_RX | DIR_TX };

// ORDER kReserved
enum AMI_RESERVED : int {
  AR_AMI_VERSION,
  AR_BCI_ID,
  AR_BCI_MESSAGE_INTERVAL_UI,
  AR_BCI_PROTOCOL,
  AR_BCI_STATE,
  AR_BCI_TRAINING_UI,
  AR_DLL_ID,
  AR_DLL_PATH,
  AR_GETWAVE_EXISTS,
  AR_IGNORE_BITS,
  AR_INIT_RETURNS_IMPULSE,
  AR_MAX_INIT_AGGRESSORS,
  AR_MODEL_NAME,
  AR_MODULATION,
  AR_PAM4_CENTER_EYE_OFFSET,
  AR_PAM4_CENTER_THRESHOLD,
  AR_PAM4_LOWER_EYE_OFFSET,
  AR_PAM4_LOWER_THRESHOLD,
  AR_PAM4_MAPPING,
  AR_PAM4_UPPER_EYE_OFFSET,
  AR_PAM4_UPPER_THRESHOLD,
  AR_REPEATER_TYPE,
  AR_RESOLVE_EXISTS,
  AR_RX_CLOCK_PDF,
  AR_RX_CLOCK_RECOVERY_DCD,
  AR_RX_CLOCK_RECOVERY_DJ,
  AR_RX_CLOCK_RECOVERY_MEAN,
  AR_RX_CLOCK_RECOVERY_RJ,
  AR_RX_CLOCK_RECOVERY_SJ,
  AR_RX_DCD,
  AR_RX_DJ,
  AR_RX_GAUSSIAN_NOISE,
  AR_RX_NOISE,
  AR_RX_R,
  AR_RX_RECEIVER_SENSITIVITY,
  AR_RX_RJ,
  AR_RX_SJ,
  AR_RX_UNIFORM_NOISE,
  AR_SPECIAL_PARAM_NAMES,
  AR_SUPPORTING_FILES,
  AR_TS4FILE,
  AR_TX_DCD,
  AR_TX_DJ,
  AR_TX_JITTER,
  AR_TX_R,
  AR_TX_RJ,
  AR_TX_SJ,
  AR_TX_SJ_FREQUENCY,
  AR_TX_V,
  AR_USE_INIT_OUTPUT,
  AR_COUNT
};

struct AMI_RESERVED_ROW {
  const char *szName;
  VER_Id eSince;        // the first AMI_Version that has it (5.0: a file without AMI_Version)
  VER_Id eUntil;        // the last that allows it
  unsigned uDirection;  // DIR_RX, DIR_TX, both, or 0 for none
  unsigned uUsages;     // bits of AMI_USAGE
  unsigned uTypes;      // bits of AMI_TYPE
  unsigned uFormats;    // bits of AMI_FORMAT; Default alone counts as Value
};

constexpr unsigned kInfo = Bit(AU_INFO);
constexpr unsigned kIn = Bit(AU_IN);
constexpr unsigned kInfoOutDep = Bit(AU_INFO) | Bit(AU_OUT) | Bit(AU_DEP);
constexpr unsigned kPam4Usages = kInfoOutDep | Bit(AU_INOUT);
constexpr unsigned kInfoDep = Bit(AU_INFO) | Bit(AU_DEP);
constexpr unsigned kValue = Bit(AF_VALUE);
constexpr unsigned kValueList = Bit(AF_VALUE) | Bit(AF_LIST);
constexpr VER_Id kLast = static_cast<VER_Id>(VER_COUNT - 1);

// The definitions of the reserved parameters by AMI_Version: the first version that supports
// each, its direction, and the usages, types and formats its definition allows. Where the
// summary of general rules and a parameter's own definition differ in a usage (BCI_ID and
// BCI_Message_Interval_UI), the definition and the back-channel table, which agree, hold.
inline constexpr AMI_RESERVED_ROW kReserved[] = {
    {"AMI_Version", VER_5_1, kLast, DIR_BOTH, kInfo, Bit(AT_STRING), kValue},
    {"BCI_ID", VER_7_0, kLast, DIR_BOTH, kIn, Bit(AT_STRING), kValue},
    {"BCI_Message_Interval_UI", VER_7_0, kLast, DIR_RX, kInfo, Bit(AT_INTEGER), kValue},
    {"BCI_Protocol", VER_7_0, kLast, DIR_BOTH, kIn, Bit(AT_STRING), kValueList},
    {"BCI_State", VER_7_0, kLast, DIR_BOTH, Bit(AU_INOUT), Bit(AT_STRING), Bit(AF_LIST)},
    {"BCI_Training_UI", VER_7_0, kLast, DIR_RX, kIn, Bit(AT_INTEGER), kValue},
    {"DLL_ID", VER_6_0, kLast, DIR_BOTH, kIn, Bit(AT_STRING), kValue},
    {"DLL_Path", VER_6_0, kLast, DIR_BOTH, kIn, Bit(AT_STRING), kValue},
    {"GetWave_Exists", VER_5_0, kLast, DIR_BOTH, kInfo, Bit(AT_BOOLEAN), kValue},
    {"Ignore_Bits", VER_5_0, kLast, DIR_BOTH, kInfo, Bit(AT_INTEGER), kValue},
    {"Init_Returns_Impulse", VER_5_0, kLast, DIR_BOTH, kInfo, Bit(AT_BOOLEAN), kValue},
    {"Max_Init_Aggressors", VER_5_0, kLast, DIR_BOTH, kInfo, Bit(AT_INTEGER), kValue},
    {"Model_Name", VER_6_1, kLast, DIR_BOTH, kIn, Bit(AT_STRING), kValue},
    {"Modulation", VER_6_1, kLast, DIR_BOTH, kInfo | kIn, Bit(AT_STRING), kValueList},
    {"PAM4_CenterEyeOffset", VER_6_1, kLast, DIR_RX, kPam4Usages, kFloatUi, kValue},
    {"PAM4_CenterThreshold", VER_6_1, kLast, DIR_RX, kPam4Usages, Bit(AT_FLOAT), kValue},
    {"PAM4_LowerEyeOffset", VER_6_1, kLast, DIR_RX, kPam4Usages, kFloatUi, kValue},
    {"PAM4_LowerThreshold", VER_6_1, kLast, DIR_RX, kPam4Usages, Bit(AT_FLOAT), kValue},
    {"PAM4_Mapping", VER_6_1, kLast, DIR_BOTH, kInfo | kIn, Bit(AT_STRING), kValueList},
    {"PAM4_UpperEyeOffset", VER_6_1, kLast, DIR_RX, kPam4Usages, kFloatUi, kValue},
    {"PAM4_UpperThreshold", VER_6_1, kLast, DIR_RX, kPam4Usages, Bit(AT_FLOAT), kValue},
    {"Repeater_Type", VER_6_0, kLast, DIR_RX, kInfo, Bit(AT_STRING), kValue},
    {"Resolve_Exists", VER_6_1, kLast, DIR_BOTH, kInfo, Bit(AT_BOOLEAN), kValue},
    {"Rx_Clock_PDF", VER_5_0, kLast, DIR_RX, kInfoOutDep, kFloatUi, kDistributions},
    {"Rx_Clock_Recovery_DCD", VER_6_0, kLast, DIR_RX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Rx_Clock_Recovery_Dj", VER_6_0, kLast, DIR_RX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Rx_Clock_Recovery_Mean", VER_6_0, kLast, DIR_RX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Rx_Clock_Recovery_Rj", VER_6_0, kLast, DIR_RX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Rx_Clock_Recovery_Sj", VER_6_0, kLast, DIR_RX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Rx_DCD", VER_6_0, kLast, DIR_RX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Rx_Dj", VER_6_0, kLast, DIR_RX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Rx_GaussianNoise", VER_7_0, kLast, DIR_RX, kInfoOutDep, Bit(AT_FLOAT), kNumericFormats},
    {"Rx_Noise", VER_6_0, kLast, DIR_RX, kInfoOutDep, Bit(AT_FLOAT), kNumericFormats},
    {"Rx_R", VER_7_0, kLast, DIR_RX, kInfoDep, Bit(AT_FLOAT), kNumericFormats},
    {"Rx_Receiver_Sensitivity", VER_5_0, kLast, DIR_RX, kInfoOutDep, Bit(AT_FLOAT),
     kNumericFormats},
    {"Rx_Rj", VER_6_0, kLast, DIR_RX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Rx_Sj", VER_6_0, kLast, DIR_RX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Rx_UniformNoise", VER_7_0, kLast, DIR_RX, kInfoOutDep, Bit(AT_FLOAT), kNumericFormats},
    {"Special_Param_Names", VER_7_0, kLast, DIR_BOTH, kInfo, Bit(AT_STRING), Bit(AF_TABLE)},
    {"Supporting_Files", VER_6_0, kLast, DIR_BOTH, kInfo, Bit(AT_STRING), Bit(AF_TABLE)},
    {"Ts4file", VER_7_0, kLast, DIR_BOTH, kInfoDep, Bit(AT_STRING), kValueList | Bit(AF_CORNER)},
    {"Tx_DCD", VER_5_0, kLast, DIR_TX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Tx_Dj", VER_6_0, kLast, DIR_TX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Tx_Jitter", VER_5_0, kLast, DIR_TX, kInfoOutDep, kFloatUi, kDistributions},
    {"Tx_R", VER_7_0, kLast, DIR_TX, kInfoDep, Bit(AT_FLOAT), kNumericFormats},
    {"Tx_Rj", VER_6_0, kLast, DIR_TX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Tx_Sj", VER_6_0, kLast, DIR_TX, kInfoOutDep, kFloatUi, kNumericFormats},
    {"Tx_Sj_Frequency", VER_6_0, kLast, DIR_TX, kInfoOutDep, Bit(AT_FLOAT), kNumericFormats},
    {"Tx_V", VER_7_0, kLast, DIR_TX, kInfoDep, Bit(AT_FLOAT), kNumericFormats},
    {"Use_Init_Output", VER_5_0, VER_5_0, 0, kInfo, Bit(AT_BOOLEAN), kValue},
};
static_assert(std::size(kReserved) == AR_COUNT, "one row per reserved parameter");

// Values some reserved parameters are limited to.
inline constexpr const char *kModulations[] = {"NRZ", "PAM4"};
inline constexpr const char *kRepeaterTypes[] = {"Redriver", "Retimer"};
inline constexpr const char *kBciStates[] = {"Off", "Training", "Converged", "Failed", "Error"};

// --- Numbers ---------------------------------------------------------------------------------

struct AMI_NUMBER {
  bool bValid = false;    // a decimal number, optionally signed, with point and exponent
  bool bScaled = false;   // a number followed by letters: a scale suffix of .ibs files
  bool bInteger = false;  // no point, no negative exponent, within 32 bits
  double dValue = 0.0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

AMI_NUMBER ReadNumber(std::string_view szText) {
  AMI_NUMBER number;
  size_t i = 0;
  if (i < szText.size() && (szText[i] == '+' || szText[i] == '-')) ++i;
  size_t uiDigits = 0;
  while (i < szText.size() && IsDigit(szText[i])) ++i, ++uiDigits;
  bool bPoint = false;
  if (i < szText.size() && szText[i] == '.') {
    bPoint = true;
    ++i;
    while (i < szText.size() && IsDigit(szText[i])) ++i, ++uiDigits;
  }
  if (uiDigits == 0) return number;
  bool bNegativeExponent = false;
  if (i < szText.size() && (szText[i] == 'e' || szText[i] == 'E')) {
    size_t j = i + 1;
    if (j < szText.size() && (szText[j] == '+' || szText[j] == '-')) {
      bNegativeExponent = szText[j] == '-';
      ++j;
    }
    const size_t uiExponent = j;
    while (j < szText.size() && IsDigit(szText[j])) ++j;
    if (j > uiExponent) i = j;
  }
  if (i != szText.size()) {
    bool bLetters = szText[i] != 'e' && szText[i] != 'E';
    for (size_t j = i; j < szText.size(); ++j) bLetters = bLetters && IsLetter(szText[j]);
    number.bScaled = bLetters;
    return number;
  }
  // from_chars takes no plus sign.
  const char *pcFirst = szText.data() + (szText[0] == '+' ? 1 : 0);
  double dValue = 0.0;
  const auto [pcEnd, error] = std::from_chars(pcFirst, szText.data() + szText.size(), dValue);
  if (error != std::errc() || pcEnd != szText.data() + szText.size() || !std::isfinite(dValue)) {
    return number;
  }
  number.bValid = true;
  number.dValue = dValue;
  number.bInteger = !bPoint && !bNegativeExponent && dValue >= -2147483648.0 &&
                    dValue <= 2147483647.0 && dValue == std::floor(dValue);
  return number;
}

// --- One parameter ---------------------------------------------------------------------------

// A value as the parameter's type reads it; numbers give their value.
struct TYPED_VALUE {
  bool bValid = false;
  double dValue = 0.0;
};

class ParamCheck {
 public:
  ParamCheck(const AMI_TREE &tree, uint32_t uiNode, VER_Id eRules, int iReserved, AMI_PARAM &param)
      : tree_(tree), uiNode_(uiNode), eRules_(eRules), iReserved_(iReserved), param_(param) {}

  void Run();

 private:
  const char *Name() const { return szName_.c_str(); }
  unsigned long Line(const AMI_ITEM &item) const { return item.uiLine; }
  std::string Shown(const AMI_ITEM &item) const { return AMI_Shown(tree_, item); }

  void CollectLeaves();
  void ReadUsage();
  void ReadTypes();
  void ReadFormat();
  void CheckData();
  void CheckTable();
  void CheckDefault();
  void CheckListTip();
  void ReadDescription();
  void CheckReserved();

  TYPED_VALUE CheckValue(const AMI_ITEM &item, int iType);
  bool OnGrid(double dValue) const;

  const AMI_TREE &tree_;
  uint32_t uiNode_;
  VER_Id eRules_;
  int iReserved_;
  AMI_PARAM &param_;
  std::string szName_;
  unsigned long ulLine_ = 0;

  // The first leaf of each kind, as a list of the tree, or -1.
  std::array<int, AL_COUNT> aiLeaf_{};
  int iFormat_ = -1;  // the data format, or -1 for none
  uint32_t uiFormatNode_ = 0;
  size_t uiDataFirst_ = 0;  // where the format's data begin among its leaf's items
  int iUsage_ = -1;
  std::vector<int> types_;       // AT_... of each Type word; -1 for an unknown one
  std::vector<double> numbers_;  // the format's numeric data, when all are valid
  bool bNumbersValid_ = false;
};

void ParamCheck::Run() {
  szName_ = AMI_Shown(tree_.Name(uiNode_));
  param_.szName = std::string(tree_.Name(uiNode_));
  ulLine_ = tree_.nodes[uiNode_].uiLine;
  param_.ulLine = ulLine_;
  aiLeaf_.fill(-1);
  CollectLeaves();
  ReadUsage();
  ReadTypes();
  ReadFormat();
  CheckData();
  CheckDefault();
  CheckListTip();
  ReadDescription();
  if (aiLeaf_[AL_LABELS] >= 0) {
    AMI_ErrorAt(tree_.nodes[aiLeaf_[AL_LABELS]].uiLine, MSG_AMI_LABELS_OUTSIDE_TABLE, Name());
  }
  // A model-specific tap is named by its number in the tapped delay line.
  if (iReserved_ < 0 && types_.size() == 1 && types_[0] == AT_TAP &&
      !ReadNumber(param_.szName).bValid) {
    AMI_WarningAt(ulLine_, MSG_AMI_TAP_NAME, Name());
  }
  if (iReserved_ < 0 && aiLeaf_[AL_DESCRIPTION] < 0) {
    AMI_WarningAt(ulLine_, MSG_AMI_PARAM_DESCRIPTION_MISSING, Name());
  }
  if (iReserved_ >= 0) CheckReserved();
}

void ParamCheck::CollectLeaves() {
  const std::span<const AMI_ITEM> items = tree_.Items(uiNode_);
  for (size_t i = 1; i < items.size(); ++i) {
    const AMI_ITEM &item = items[i];
    if (item.eKind != AI_LIST) {
      AMI_ErrorAt(Line(item), MSG_AMI_STRAY_VALUE, Name(), Shown(item).c_str());
      continue;
    }
    const std::span<const AMI_ITEM> leaf = tree_.Items(item.uiNode);
    const int iLeaf = leaf.empty() || leaf[0].eKind != AI_WORD ? -1 : LeafOf(tree_.Text(leaf[0]));
    if (iLeaf < 0) {
      const std::string szShown = leaf.empty() ? std::string("()") : Shown(leaf[0]);
      AMI_ErrorAt(Line(item), MSG_AMI_LEAF_UNKNOWN, Name(), szShown.c_str());
      continue;
    }
    // "Format <data_format>" counts as the data format it names.
    int iKind = iLeaf;
    size_t uiData = 1;
    if (iLeaf == AL_FORMAT) {
      if (leaf.size() < 2) {
        AMI_ErrorAt(Line(item), MSG_AMI_LEAF_EMPTY, Name(), "Format");
        continue;
      }
      const std::string_view szWord = leaf[1].eKind == AI_WORD ? tree_.Text(leaf[1]) : "";
      if (szWord == "List_Tip") {
        AMI_ErrorAt(Line(item), MSG_AMI_LIST_TIP_AFTER_FORMAT, Name());
        continue;
      }
      iKind = LeafOf(szWord);
      if (iKind < 0 || iKind >= AF_COUNT) {
        AMI_ErrorAt(Line(item), MSG_AMI_FORMAT_UNKNOWN, Name(), Shown(leaf[1]).c_str());
        continue;
      }
      uiData = 2;
    }
    const char *szLeafName =
        iKind < AF_COUNT ? kFormats[iKind].szName : kLeafNames[iKind - AF_COUNT];
    if (iKind < AF_COUNT) {
      if (iFormat_ == iKind) {
        AMI_ErrorAt(Line(item), MSG_AMI_LEAF_REPEATED, Name(), szLeafName);
      } else if (iFormat_ >= 0) {
        AMI_ErrorAt(Line(item), MSG_AMI_FORMATS_SEVERAL, Name(), szLeafName);
      } else {
        iFormat_ = iKind;
        uiFormatNode_ = item.uiNode;
        uiDataFirst_ = uiData;
        aiLeaf_[iKind] = static_cast<int>(item.uiNode);
      }
      continue;
    }
    if (aiLeaf_[iKind] >= 0) {
      AMI_ErrorAt(Line(item), MSG_AMI_LEAF_REPEATED, Name(), szLeafName);
      continue;
    }
    aiLeaf_[iKind] = static_cast<int>(item.uiNode);
    if (leaf.size() < 2 && iKind != AL_LABELS) {
      AMI_ErrorAt(Line(item), MSG_AMI_LEAF_EMPTY, Name(), szLeafName);
    }
    // Only a Table holds lists; every other leaf holds values.
    for (size_t j = 1; j < leaf.size(); ++j) {
      if (leaf[j].eKind == AI_LIST) {
        AMI_ErrorAt(Line(leaf[j]), MSG_AMI_LEAF_NESTED, Name(), szLeafName);
        break;
      }
    }
  }
}

void ParamCheck::ReadUsage() {
  if (aiLeaf_[AL_USAGE] < 0) {
    AMI_ErrorAt(ulLine_, MSG_AMI_USAGE_MISSING, Name());
    return;
  }
  const std::span<const AMI_ITEM> leaf = tree_.Items(aiLeaf_[AL_USAGE]);
  if (leaf.size() < 2) return;  // reported as empty
  if (leaf.size() > 2) {
    AMI_ErrorAt(Line(leaf[0]), MSG_AMI_USAGE_WORDS, Name(), static_cast<unsigned>(leaf.size() - 1));
  }
  const AMI_ITEM &word = leaf[1];
  if (word.eKind == AI_LIST) return;  // reported as nested
  param_.szUsage = std::string(tree_.Text(word));
  iUsage_ = word.eKind == AI_WORD ? IndexOf(kUsageNames, tree_.Text(word)) : -1;
  if (iUsage_ < 0) {
    AMI_ErrorAt(Line(word), MSG_AMI_USAGE_UNKNOWN, Name(), Shown(word).c_str());
  } else if (iUsage_ == AU_DEP && eRules_ < VER_6_1) {
    AMI_ErrorAt(Line(word), MSG_AMI_USAGE_DEP_EARLY, Name(), VER_Name(eRules_));
  }
}

void ParamCheck::ReadTypes() {
  if (aiLeaf_[AL_TYPE] < 0) {
    AMI_ErrorAt(ulLine_, MSG_AMI_TYPE_MISSING, Name());
    return;
  }
  const std::span<const AMI_ITEM> leaf = tree_.Items(aiLeaf_[AL_TYPE]);
  for (size_t i = 1; i < leaf.size(); ++i) {
    if (leaf[i].eKind == AI_LIST) continue;  // reported as nested
    const int iType = leaf[i].eKind == AI_WORD ? IndexOf(kTypeNames, tree_.Text(leaf[i])) : -1;
    if (iType < 0) AMI_ErrorAt(Line(leaf[i]), MSG_AMI_TYPE_UNKNOWN, Name(), Shown(leaf[i]).c_str());
    types_.push_back(iType);
    param_.types.emplace_back(tree_.Text(leaf[i]));
  }
}

void ParamCheck::ReadFormat() {
  if (iFormat_ < 0) {
    if (aiLeaf_[AL_DEFAULT] < 0) AMI_ErrorAt(ulLine_, MSG_AMI_NO_VALUE, Name());
    return;
  }
  param_.szFormat = kFormats[iFormat_].szName;
  const unsigned long ulLine = tree_.nodes[uiFormatNode_].uiLine;
  if (types_.size() > 1 && iFormat_ != AF_TABLE) {
    AMI_ErrorAt(ulLine, MSG_AMI_TYPES_NOT_TABLE, Name(), static_cast<unsigned>(types_.size()));
  }
  if (iFormat_ == AF_CORNER && iUsage_ == AU_OUT) AMI_ErrorAt(ulLine, MSG_AMI_CORNER_OUT, Name());
  for (int iType : types_) {
    if (iType < 0) continue;
    if (iFormat_ == AF_TABLE && iType == AT_TAP) {
      AMI_ErrorAt(ulLine, MSG_AMI_TAP_IN_TABLE, Name());
    } else if ((kFormats[iFormat_].uTypes & Bit(iType)) == 0) {
      AMI_ErrorAt(ulLine, MSG_AMI_FORMAT_TYPE, Name(), kFormats[iFormat_].szName,
                  kTypeNames[iType]);
    }
    if (iFormat_ != AF_TABLE) break;  // several types reported already
  }
}

// The value in the form of the type (-1: unknown, which no value is reported against).
TYPED_VALUE ParamCheck::CheckValue(const AMI_ITEM &item, int iType) {
  TYPED_VALUE value;
  if (iType < 0) return value;
  const std::string_view szText = tree_.Text(item);
  bool bFits = false;
  switch (iType) {
    case AT_STRING: bFits = item.eKind == AI_STRING; break;
    case AT_BOOLEAN:
      bFits = item.eKind == AI_WORD && (szText == "True" || szText == "False");
      break;
    default: {
      if (item.eKind != AI_WORD) break;
      const AMI_NUMBER number = ReadNumber(szText);
      if (number.bScaled) {
        AMI_ErrorAt(Line(item), MSG_AMI_VALUE_SCALED, Name(), Shown(item).c_str());
        return value;
      }
      bFits = number.bValid && (iType != AT_INTEGER || number.bInteger);
      value.dValue = number.dValue;
    }
  }
  if (!bFits) {
    AMI_ErrorAt(Line(item), MSG_AMI_VALUE_TYPE, Name(), Shown(item).c_str(), kTypeNames[iType]);
    return value;
  }
  value.bValid = true;
  return value;
}

void ParamCheck::CheckData() {
  if (iFormat_ < 0) return;
  if (iFormat_ == AF_TABLE) {
    CheckTable();
    return;
  }
  const std::span<const AMI_ITEM> leaf = tree_.Items(uiFormatNode_);
  const unsigned long ulLine = tree_.nodes[uiFormatNode_].uiLine;
  std::vector<const AMI_ITEM *> data;
  for (size_t i = uiDataFirst_; i < leaf.size(); ++i) {
    if (leaf[i].eKind == AI_LIST) {
      AMI_ErrorAt(Line(leaf[i]), MSG_AMI_LEAF_NESTED, Name(), kFormats[iFormat_].szName);
      continue;
    }
    data.push_back(&leaf[i]);
    param_.values.emplace_back(tree_.Text(leaf[i]));
  }
  const AMI_FORMAT_ROW &format = kFormats[iFormat_];
  const size_t uiCount = data.size();
  if (format.uiValues != 0 ? uiCount != format.uiValues : uiCount == 0) {
    AMI_ErrorAt(ulLine, MSG_AMI_VALUE_COUNT, Name(), format.szName, format.szTakes,
                static_cast<unsigned>(uiCount));
  }
  // The values are checked by the parameter's one type; an unusable type was reported.
  const int iType = types_.size() == 1 ? types_[0] : -1;
  bNumbersValid_ = iType >= 0 && (kNumeric & Bit(iType)) != 0;
  for (size_t i = 0; i < uiCount; ++i) {
    // The number of Steps counts, whatever the type of the others.
    const bool bStepCount = iFormat_ == AF_STEPS && i == 3;
    const TYPED_VALUE value = bStepCount ? TYPED_VALUE{true, 0.0} : CheckValue(*data[i], iType);
    bNumbersValid_ = bNumbersValid_ && value.bValid;
    numbers_.push_back(value.dValue);
    if (bStepCount) {
      const AMI_NUMBER number = ReadNumber(tree_.Text(*data[i]));
      if (!number.bInteger || number.dValue <= 0 || data[i]->eKind != AI_WORD) {
        AMI_ErrorAt(Line(*data[i]), MSG_AMI_STEPS_NOT_COUNT, Name(), Shown(*data[i]).c_str());
        bNumbersValid_ = false;
      } else {
        numbers_.back() = number.dValue;
      }
    }
  }
  const bool bCountRight = format.uiValues != 0 ? uiCount == format.uiValues : uiCount > 0;
  bNumbersValid_ = bNumbersValid_ && bCountRight;
  if (!bNumbersValid_) return;
  if (iFormat_ == AF_RANGE || iFormat_ == AF_INCREMENT || iFormat_ == AF_STEPS) {
    const double dTyp = numbers_[0], dMin = numbers_[1], dMax = numbers_[2];
    if (!(dMin <= dTyp && dTyp <= dMax)) {
      AMI_ErrorAt(ulLine, MSG_AMI_RANGE_ORDER, Name(), format.szName, param_.values[0].c_str(),
                  param_.values[1].c_str(), param_.values[2].c_str());
    }
    if (iFormat_ == AF_INCREMENT && !(numbers_[3] > 0)) {
      AMI_ErrorAt(ulLine, MSG_AMI_DELTA_NOT_POSITIVE, Name(), format.szName,
                  param_.values[3].c_str());
      bNumbersValid_ = false;
    }
    if (iFormat_ == AF_STEPS && !(dMax > dMin)) {
      char acDelta[32];
      std::snprintf(acDelta, sizeof acDelta, "%g", (dMax - dMin) / numbers_[3]);
      AMI_ErrorAt(ulLine, MSG_AMI_DELTA_NOT_POSITIVE, Name(), format.szName, acDelta);
      bNumbersValid_ = false;
    }
  }
}

void ParamCheck::CheckTable() {
  const std::span<const AMI_ITEM> leaf = tree_.Items(uiFormatNode_);
  const unsigned long ulLine = tree_.nodes[uiFormatNode_].uiLine;
  size_t uiColumns = 0;
  bool bFirstRow = true;
  int iLabels = -1;
  for (size_t i = uiDataFirst_; i < leaf.size(); ++i) {
    const AMI_ITEM &item = leaf[i];
    if (item.eKind != AI_LIST) {
      AMI_ErrorAt(Line(item), MSG_AMI_TABLE_NOT_ROW, Name(), Shown(item).c_str());
      continue;
    }
    const std::span<const AMI_ITEM> row = tree_.Items(item.uiNode);
    if (!row.empty() && row[0].eKind == AI_WORD && tree_.Text(row[0]) == "Labels") {
      if (!bFirstRow || iLabels >= 0) {
        AMI_ErrorAt(Line(item), MSG_AMI_LABELS_PLACE, Name());
      } else {
        iLabels = static_cast<int>(item.uiNode);
      }
      continue;
    }
    bool bNested = false;
    for (const AMI_ITEM &cell : row) bNested = bNested || cell.eKind == AI_LIST;
    if (bNested) {
      AMI_ErrorAt(Line(item), MSG_AMI_TABLE_ROW_NESTED, Name());
      continue;
    }
    if (bFirstRow) {
      uiColumns = row.size();
      bFirstRow = false;
      if (types_.size() > 1 && types_.size() != uiColumns) {
        AMI_ErrorAt(Line(item), MSG_AMI_TYPES_COLUMNS, Name(), static_cast<unsigned>(types_.size()),
                    static_cast<unsigned>(uiColumns));
      }
    } else if (row.size() != uiColumns) {
      AMI_ErrorAt(Line(item), MSG_AMI_TABLE_COLUMNS, Name(), static_cast<unsigned>(row.size()),
                  static_cast<unsigned>(uiColumns));
    }
    std::vector<std::string> &cells = param_.rows.emplace_back();
    for (size_t c = 0; c < row.size(); ++c) {
      cells.emplace_back(tree_.Text(row[c]));
      int iType = -1;
      if (types_.size() == 1) iType = types_[0];
      if (types_.size() > 1 && types_.size() == uiColumns && c < types_.size()) iType = types_[c];
      if (iType == AT_TAP) iType = -1;  // reported with the Type
      CheckValue(row[c], iType);
    }
  }
  if (bFirstRow) AMI_ErrorAt(ulLine, MSG_AMI_TABLE_NO_ROW, Name());
  if (iLabels >= 0) {
    const std::span<const AMI_ITEM> labels = tree_.Items(iLabels);
    for (size_t i = 1; i < labels.size(); ++i) {
      if (labels[i].eKind != AI_STRING) {
        AMI_ErrorAt(Line(labels[i]), MSG_AMI_LABELS_ENTRY, Name(), Shown(labels[i]).c_str());
      }
    }
    if (!bFirstRow && labels.size() - 1 != uiColumns) {
      AMI_ErrorAt(tree_.nodes[iLabels].uiLine, MSG_AMI_LABELS_COUNT, Name(),
                  static_cast<unsigned>(labels.size() - 1), static_cast<unsigned>(uiColumns));
    }
  }
}

// On the grid of an Increment or Steps: typ + N * delta for a whole N, to a relative rounding.
bool ParamCheck::OnGrid(double dValue) const {
  const double dTyp = numbers_[0];
  const double dDelta =
      iFormat_ == AF_INCREMENT ? numbers_[3] : (numbers_[2] - numbers_[1]) / numbers_[3];
  if (!(dDelta > 0)) return true;  // reported with the format
  const double dSteps = (dValue - dTyp) / dDelta;
  const double dNearest = dTyp + std::round(dSteps) * dDelta;
  const double dScale = std::max({std::fabs(dValue), std::fabs(dTyp), std::fabs(dDelta)});
  return std::fabs(dValue - dNearest) <= 1e-9 * dScale;
}

void ParamCheck::CheckDefault() {
  if (aiLeaf_[AL_DEFAULT] < 0) return;
  const std::span<const AMI_ITEM> leaf = tree_.Items(aiLeaf_[AL_DEFAULT]);
  const unsigned long ulLine = tree_.nodes[aiLeaf_[AL_DEFAULT]].uiLine;
  if (leaf.size() >= 2) param_.szDefault = std::string(tree_.Text(leaf[1]));
  if (iFormat_ == AF_VALUE) {
    AMI_ErrorAt(ulLine, MSG_AMI_DEFAULT_WITH_VALUE, Name());
    return;
  }
  if (iUsage_ == AU_OUT) {
    AMI_ErrorAt(ulLine, MSG_AMI_DEFAULT_OUT, Name());
    return;
  }
  if (iFormat_ >= 0 && !kFormats[iFormat_].bDefault) {
    AMI_ErrorAt(ulLine, MSG_AMI_DEFAULT_FORMAT, Name(), kFormats[iFormat_].szName);
    return;
  }
  if (leaf.size() < 2) return;  // reported as empty
  if (leaf.size() > 2) {
    AMI_ErrorAt(ulLine, MSG_AMI_DEFAULT_COUNT, Name(), static_cast<unsigned>(leaf.size() - 1));
    return;
  }
  if (leaf[1].eKind == AI_LIST) return;  // reported as nested
  const int iType = types_.size() == 1 ? types_[0] : -1;
  const TYPED_VALUE value = CheckValue(leaf[1], iType);
  if (!value.bValid || iFormat_ < 0) return;
  // The Default is one of the values the format allows.
  const std::string_view szDefault = tree_.Text(leaf[1]);
  const bool bNumber = (kNumeric & Bit(iType)) != 0;
  bool bMember = true;
  switch (iFormat_) {
    case AF_LIST:
    case AF_CORNER: {
      const std::span<const AMI_ITEM> data = tree_.Items(uiFormatNode_).subspan(uiDataFirst_);
      bMember = false;
      for (const AMI_ITEM &item : data) {
        if (item.eKind == AI_LIST) continue;
        if (bNumber) {
          const AMI_NUMBER number = ReadNumber(tree_.Text(item));
          bMember = bMember || (number.bValid && number.dValue == value.dValue);
        } else {
          bMember = bMember || (item.eKind == leaf[1].eKind && tree_.Text(item) == szDefault);
        }
      }
      break;
    }
    case AF_RANGE:
    case AF_INCREMENT:
    case AF_STEPS:
      if (!bNumbersValid_) return;
      bMember = numbers_[1] <= value.dValue && value.dValue <= numbers_[2] &&
                (iFormat_ == AF_RANGE || OnGrid(value.dValue));
      break;
    default: return;
  }
  if (!bMember) {
    AMI_ErrorAt(ulLine, MSG_AMI_DEFAULT_NOT_MEMBER, Name(), Shown(leaf[1]).c_str(),
                kFormats[iFormat_].szName);
  }
}

void ParamCheck::CheckListTip() {
  if (aiLeaf_[AL_LIST_TIP] < 0) return;
  const unsigned long ulLine = tree_.nodes[aiLeaf_[AL_LIST_TIP]].uiLine;
  if (iFormat_ != AF_LIST) {
    AMI_ErrorAt(ulLine, MSG_AMI_LIST_TIP_NO_LIST, Name());
    return;
  }
  const std::span<const AMI_ITEM> tips = tree_.Items(aiLeaf_[AL_LIST_TIP]).subspan(1);
  const std::span<const AMI_ITEM> list = tree_.Items(uiFormatNode_).subspan(uiDataFirst_);
  if (tips.size() != list.size()) {
    AMI_ErrorAt(ulLine, MSG_AMI_LIST_TIP_COUNT, Name(), static_cast<unsigned>(tips.size()),
                static_cast<unsigned>(list.size()));
  }
  // Tips are unique but for equal values of the List, which share theirs.
  std::unordered_map<std::string_view, std::string_view> tipOfValue, valueOfTip;
  for (size_t i = 0; i < tips.size(); ++i) {
    const AMI_ITEM &tip = tips[i];
    if (tip.eKind != AI_STRING || tip.uiLength == 0) {
      AMI_ErrorAt(Line(tip), MSG_AMI_LIST_TIP_ENTRY, Name(), Shown(tip).c_str());
      continue;
    }
    if (i >= list.size()) continue;
    const std::string_view szTip = tree_.Text(tip), szValue = tree_.Text(list[i]);
    const auto [itTip, bNewValue] = tipOfValue.emplace(szValue, szTip);
    if (!bNewValue && itTip->second != szTip) {
      AMI_ErrorAt(Line(tip), MSG_AMI_LIST_TIP_DIFFERS, Name(), Shown(list[i]).c_str());
    }
    const auto [itValue, bNewTip] = valueOfTip.emplace(szTip, szValue);
    if (!bNewTip && itValue->second != szValue) {
      AMI_ErrorAt(Line(tip), MSG_AMI_LIST_TIP_SHARED, Name(), Shown(tip).c_str());
    }
  }
}

// Line breaks in a Description: none of its lines past 1024 characters, as recommended.
bool HasLongLine(std::string_view szText) {
  size_t uiStart = 0;
  for (;;) {
    const size_t uiEnd = szText.find('\n', uiStart);
    const size_t uiLength = (uiEnd == std::string_view::npos ? szText.size() : uiEnd) - uiStart;
    if (uiLength > 1024) return true;
    if (uiEnd == std::string_view::npos) return false;
    uiStart = uiEnd + 1;
  }
}

void ParamCheck::ReadDescription() {
  if (aiLeaf_[AL_DESCRIPTION] < 0) return;
  const std::span<const AMI_ITEM> leaf = tree_.Items(aiLeaf_[AL_DESCRIPTION]);
  const unsigned long ulLine = tree_.nodes[aiLeaf_[AL_DESCRIPTION]].uiLine;
  if (leaf.size() != 2 || leaf[1].eKind != AI_STRING) {
    if (leaf.size() >= 2) AMI_ErrorAt(ulLine, MSG_AMI_DESCRIPTION_FORM, Name());
    return;
  }
  param_.szDescription = std::string(tree_.Text(leaf[1]));
  if (HasLongLine(tree_.Text(leaf[1])))
    AMI_WarningAt(ulLine, MSG_AMI_DESCRIPTION_LONG_LINE, Name());
}

// What the definition of a reserved parameter allows of its leaves, and its own values.
void ParamCheck::CheckReserved() {
  const AMI_RESERVED_ROW &row = kReserved[iReserved_];
  if (iUsage_ >= 0 && (row.uUsages & Bit(iUsage_)) == 0) {
    AMI_ErrorAt(tree_.nodes[aiLeaf_[AL_USAGE]].uiLine, MSG_AMI_RESERVED_USAGE, Name(),
                kUsageNames[iUsage_]);
  }
  const bool bPdf = iReserved_ == AR_TX_JITTER || iReserved_ == AR_RX_CLOCK_PDF;
  if (aiLeaf_[AL_TYPE] >= 0) {
    const unsigned long ulTypeLine = tree_.nodes[aiLeaf_[AL_TYPE]].uiLine;
    if (bPdf && iFormat_ == AF_TABLE && types_.size() > 1) {
      // Row number, time in seconds or UI, probability.
      const bool bColumns = types_.size() == 3 && types_[0] == AT_INTEGER &&
                            (types_[1] == AT_FLOAT || types_[1] == AT_UI) && types_[2] == AT_FLOAT;
      if (!bColumns) AMI_ErrorAt(ulTypeLine, MSG_AMI_PDF_TABLE_TYPES, Name());
    } else {
      for (int iType : types_) {
        if (iType >= 0 && (row.uTypes & Bit(iType)) == 0) {
          AMI_ErrorAt(ulTypeLine, MSG_AMI_RESERVED_TYPE, Name(), kTypeNames[iType]);
          break;
        }
      }
      if (bPdf && iFormat_ == AF_TABLE && types_.size() == 1 && types_[0] >= 0 &&
          (row.uTypes & Bit(types_[0])) != 0) {
        AMI_WarningAt(ulTypeLine, MSG_AMI_PDF_TABLE_ONE_TYPE, Name(), kTypeNames[types_[0]],
                      kTypeNames[types_[0]]);
      }
    }
  }
  const int iFormat = iFormat_ >= 0 ? iFormat_ : (aiLeaf_[AL_DEFAULT] >= 0 ? AF_VALUE : -1);
  if (iFormat >= 0 && (row.uFormats & Bit(iFormat)) == 0) {
    AMI_ErrorAt(iFormat_ >= 0 ? tree_.nodes[uiFormatNode_].uiLine : ulLine_,
                MSG_AMI_RESERVED_FORMAT, Name(), kFormats[iFormat].szName);
  }
  // The Table's columns where the definition sets them.
  if (iFormat_ == AF_TABLE && !param_.rows.empty()) {
    const unsigned uiWant = bPdf ? 3 : (iReserved_ == AR_SUPPORTING_FILES ? 1 : 0);
    const unsigned uiHave = static_cast<unsigned>(param_.rows[0].size());
    if (uiWant != 0 && uiHave != uiWant) {
      AMI_ErrorAt(tree_.nodes[uiFormatNode_].uiLine, MSG_AMI_RESERVED_COLUMNS, Name(), uiWant,
                  uiHave);
    }
  }
  if (bPdf && iFormat_ >= 0 && iFormat_ != AF_TABLE && eRules_ >= VER_6_0) {
    const char *szInstead = iReserved_ == AR_TX_JITTER
                                ? "Tx_Rj, Tx_Dj, Tx_Sj, Tx_Sj_Frequency and Tx_DCD"
                                : "Rx_Clock_Recovery_Rj, _Dj, _Sj and _DCD";
    AMI_WarningAt(tree_.nodes[uiFormatNode_].uiLine, MSG_AMI_JITTER_SUPERSEDED, Name(),
                  kFormats[iFormat_].szName, szInstead);
  }
  if (iReserved_ == AR_RX_NOISE && eRules_ >= VER_7_0) {
    AMI_WarningAt(ulLine_, MSG_AMI_RX_NOISE_NAME);
  }
  // A parameter of a later AMI_Version is reported as such; its values follow rules the file
  // does not know.
  if (!AMIPARAM_ReservedIn(iReserved_, eRules_)) return;

  // The values of parameters limited to some: each value given, the Default among them.
  const char *const *pszAllowed = nullptr;
  size_t uiAllowed = 0;
  const char *szAllowed = "";
  switch (iReserved_) {
    case AR_MODULATION:
      pszAllowed = kModulations, uiAllowed = std::size(kModulations);
      szAllowed = "\"NRZ\" and \"PAM4\"";
      break;
    case AR_REPEATER_TYPE:
      pszAllowed = kRepeaterTypes, uiAllowed = std::size(kRepeaterTypes);
      szAllowed = "\"Redriver\" and \"Retimer\"";
      break;
    case AR_BCI_STATE:
      pszAllowed = kBciStates, uiAllowed = std::size(kBciStates);
      szAllowed = "\"Off\", \"Training\", \"Converged\", \"Failed\" and \"Error\"";
      break;
    default: break;
  }
  std::vector<const AMI_ITEM *> given;
  if (iFormat_ >= 0 && iFormat_ != AF_TABLE) {
    for (const AMI_ITEM &item : tree_.Items(uiFormatNode_).subspan(uiDataFirst_)) {
      if (item.eKind == AI_STRING) given.push_back(&item);
    }
  }
  if (aiLeaf_[AL_DEFAULT] >= 0) {
    const std::span<const AMI_ITEM> leaf = tree_.Items(aiLeaf_[AL_DEFAULT]);
    if (leaf.size() >= 2 && leaf[1].eKind == AI_STRING && iFormat_ < 0) given.push_back(&leaf[1]);
  }
  for (const AMI_ITEM *pItem : given) {
    const std::string_view szValue = tree_.Text(*pItem);
    if (pszAllowed != nullptr) {
      bool bKnown = false;
      for (size_t i = 0; i < uiAllowed; ++i) bKnown = bKnown || szValue == pszAllowed[i];
      if (!bKnown) {
        AMI_ErrorAt(Line(*pItem), MSG_AMI_RESERVED_VALUE, Name(), Shown(*pItem).c_str(), szAllowed);
      }
    }
    if (iReserved_ == AR_PAM4_MAPPING) {
      std::string szSorted(szValue);
      std::sort(szSorted.begin(), szSorted.end());
      if (szSorted != "0123") {
        AMI_ErrorAt(Line(*pItem), MSG_AMI_PAM4_MAPPING, Shown(*pItem).c_str());
      }
    }
  }
}

// --- The file's parameters together ----------------------------------------------------------

// The first parameter of each reserved name, and the direction the file's own show.
struct FACTS {
  std::array<const AMI_PARAM *, AR_COUNT> apReserved{};
  const AMI_PARAM *pFirstRx = nullptr;  // the first Rx-only reserved parameter
  const AMI_PARAM *pFirstTx = nullptr;
};

FACTS FactsOf(const AMI_FILE &file) {
  FACTS facts;
  for (const AMI_PARAM &param : file.reserved) {
    const int iReserved = AMIPARAM_FindReserved(param.szName);
    if (iReserved < 0 || !AMIPARAM_ReservedIn(iReserved, file.eRules)) continue;
    if (facts.apReserved[iReserved] == nullptr) facts.apReserved[iReserved] = &param;
    if (kReserved[iReserved].uDirection == DIR_RX && facts.pFirstRx == nullptr) {
      facts.pFirstRx = &param;
    }
    if (kReserved[iReserved].uDirection == DIR_TX && facts.pFirstTx == nullptr) {
      facts.pFirstTx = &param;
    }
  }
  return facts;
}

// The single value a parameter gives (Value, or a Default standing for it), or none.
const std::string *SingleValue(const AMI_PARAM *pParam) {
  if (pParam == nullptr) return nullptr;
  if (pParam->szFormat == "Value" && pParam->values.size() == 1) return &pParam->values[0];
  if (pParam->szFormat.empty() && pParam->szDefault) return &*pParam->szDefault;
  return nullptr;
}

bool IsTrue(const AMI_PARAM *pParam) {
  const std::string *pValue = SingleValue(pParam);
  return pValue != nullptr && *pValue == "True";
}
bool IsFalse(const AMI_PARAM *pParam) {
  const std::string *pValue = SingleValue(pParam);
  return pValue != nullptr && *pValue == "False";
}

const char *NameOf(int iReserved) { return kReserved[iReserved].szName; }

// File references in an AMI file follow the reference rules of its own AMI rules' version,
// whatever the .ibs file's: the version is theirs while the value lives.
class ReferenceRules {
 public:
  explicit ReferenceRules(VER_Id eRules) : ePrevious_(VER_Current()) { VER_SetCurrent(eRules); }
  ~ReferenceRules() { VER_SetCurrent(ePrevious_); }
  ReferenceRules(const ReferenceRules &) = delete;
  ReferenceRules &operator=(const ReferenceRules &) = delete;

 private:
  VER_Id ePrevious_;
};

void CheckSupportingFiles(const AMI_PARAM &param) {
  for (const std::vector<std::string> &row : param.rows) {
    if (row.empty()) continue;
    const std::string &szEntry = row[0];
    const std::string szShown = AMI_Shown("\"" + szEntry + "\"");
    const unsigned long ulLine = param.ulLine;
    if (szEntry.empty() || szEntry == ".") {
      AMI_ErrorAt(ulLine, MSG_AMI_SUPPORTING_EMPTY, szShown.c_str());
      continue;
    }
    if (szEntry.find('\\') != std::string::npos) {
      AMI_ErrorAt(ulLine, MSG_AMI_SUPPORTING_BACKSLASH, szShown.c_str());
    }
    if (szEntry.back() == '/') AMI_ErrorAt(ulLine, MSG_AMI_SUPPORTING_SLASH_END, szShown.c_str());
    // From 7.0 the reference rules say it (absolute paths, "./"); before, the entry is
    // relative to the .ami file all the same.
    AMI_SetLine(ulLine);
    if (VER_Rules().bFileRefRelativePaths) {
      FILEREF_Check(szEntry, "Supporting_Files", nullptr, FILEREF_PATH_ONLY);
    } else if (szEntry[0] == '/' ||
               (szEntry.size() >= 2 && szEntry[1] == ':' && IsLetter(szEntry[0]))) {
      AMI_ErrorAt(ulLine, MSG_AMI_SUPPORTING_ABSOLUTE, szShown.c_str());
    }
  }
}

}  // namespace

int AMIPARAM_FindReserved(std::string_view szName) {
  static const std::unordered_map<std::string_view, int> kByName = [] {
    std::unordered_map<std::string_view, int> byName;
    for (int i = 0; i < AR_COUNT; ++i) byName.emplace(kReserved[i].szName, i);
    return byName;
  }();
  const auto it = kByName.find(szName);
  return it == kByName.end() ? -1 : it->second;
}

bool AMIPARAM_ReservedIn(int iReserved, VER_Id eRules) {
  RPT_ASSERT(iReserved >= 0 && iReserved < AR_COUNT);
  return kReserved[iReserved].eSince <= eRules && eRules <= kReserved[iReserved].eUntil;
}

bool AMIPARAM_IsParameter(const AMI_TREE &tree, uint32_t uiNode) {
  const std::span<const AMI_ITEM> items = tree.Items(uiNode);
  bool bBranch = false;
  for (size_t i = 1; i < items.size(); ++i) {
    if (items[i].eKind != AI_LIST) continue;  // a stray value, in a group or a parameter
    const int iLeaf = LeafOf(tree.Name(items[i].uiNode));
    if (iLeaf >= 0 && iLeaf != AL_DESCRIPTION) return true;
    if (iLeaf != AL_DESCRIPTION) bBranch = true;
  }
  return !bBranch;
}

void AMIPARAM_Check(const AMI_TREE &tree, uint32_t uiNode, VER_Id eRules, int iReserved,
                    AMI_PARAM &param) {
  ParamCheck(tree, uiNode, eRules, iReserved, param).Run();
}

void AMIPARAM_CheckFile(const AMI_FILE &file, unsigned long ulReservedLine) {
  const FACTS facts = FactsOf(file);
  const auto &ap = facts.apReserved;
  if (ulReservedLine != 0) {
    for (int iRequired : {AR_INIT_RETURNS_IMPULSE, AR_GETWAVE_EXISTS}) {
      if (ap[iRequired] == nullptr) {
        AMI_ErrorAt(ulReservedLine, MSG_AMI_RESERVED_REQUIRED, NameOf(iRequired));
      }
    }
  }
  const bool bGetWave = IsTrue(ap[AR_GETWAVE_EXISTS]);
  if (IsFalse(ap[AR_INIT_RETURNS_IMPULSE]) && ap[AR_GETWAVE_EXISTS] != nullptr && !bGetWave) {
    AMI_ErrorAt(ap[AR_GETWAVE_EXISTS]->ulLine, MSG_AMI_GETWAVE_FOR_IMPULSE);
  }
  if (IsFalse(ap[AR_USE_INIT_OUTPUT]) && ap[AR_GETWAVE_EXISTS] != nullptr && !bGetWave) {
    AMI_ErrorAt(ap[AR_GETWAVE_EXISTS]->ulLine, MSG_AMI_GETWAVE_FOR_USE_INIT);
  }
  // Dependent parameters are set by AMI_Resolve, which the file says it has.
  if (!IsTrue(ap[AR_RESOLVE_EXISTS]) && file.eRules >= VER_6_1) {
    for (const std::vector<AMI_PARAM> *pParams : {&file.reserved, &file.modelSpecific}) {
      for (const AMI_PARAM &param : *pParams) {
        if (param.szUsage == "Dep") {
          AMI_ErrorAt(param.ulLine, MSG_AMI_DEP_WITHOUT_RESOLVE, AMI_Shown(param.szName).c_str());
        }
      }
    }
  }

  // The back channel: its parameters stand with BCI_Protocol or not at all.
  if (const AMI_PARAM *pProtocol = ap[AR_BCI_PROTOCOL]) {
    for (int iWith : {AR_BCI_ID, AR_BCI_STATE}) {
      if (ap[iWith] == nullptr) AMI_ErrorAt(pProtocol->ulLine, MSG_AMI_BCI_MISSING, NameOf(iWith));
    }
    if (ap[AR_GETWAVE_EXISTS] != nullptr && !bGetWave) {
      AMI_ErrorAt(pProtocol->ulLine, MSG_AMI_BCI_GETWAVE);
    }
  } else {
    for (int iWith : {AR_BCI_ID, AR_BCI_STATE, AR_BCI_MESSAGE_INTERVAL_UI, AR_BCI_TRAINING_UI}) {
      if (ap[iWith] != nullptr) {
        AMI_ErrorAt(ap[iWith]->ulLine, MSG_AMI_BCI_WITHOUT_PROTOCOL, NameOf(iWith));
      }
    }
  }
  const std::string *pTraining = SingleValue(ap[AR_BCI_TRAINING_UI]);
  const std::string *pInterval = SingleValue(ap[AR_BCI_MESSAGE_INTERVAL_UI]);
  if (pTraining != nullptr && pInterval != nullptr) {
    const AMI_NUMBER training = ReadNumber(*pTraining), interval = ReadNumber(*pInterval);
    if (training.bValid && interval.bValid && training.dValue < 2 * interval.dValue) {
      AMI_WarningAt(ap[AR_BCI_TRAINING_UI]->ulLine, MSG_AMI_BCI_TRAINING_SHORT,
                    AMI_Shown(*pTraining).c_str(), AMI_Shown(*pInterval).c_str());
    }
  }

  // The analog circuit of a Ts4file.
  if (ap[AR_TS4FILE] == nullptr) {
    for (int iWith : {AR_TX_V, AR_TX_R, AR_RX_R}) {
      if (ap[iWith] != nullptr)
        AMI_ErrorAt(ap[iWith]->ulLine, MSG_AMI_NEEDS_TS4FILE, NameOf(iWith));
    }
  } else {
    const AMI_PARAM &ts4file = *ap[AR_TS4FILE];
    ReferenceRules rules(file.eRules);
    for (const std::string &szValue : ts4file.values) {
      AMI_SetLine(ts4file.ulLine);
      FILEREF_Check(szValue, "Ts4file", nullptr, FILEREF_PATH_ONLY);
    }
  }
  const std::string *pRepeater = SingleValue(ap[AR_REPEATER_TYPE]);
  if (pRepeater != nullptr && *pRepeater == "Retimer" && ap[AR_GETWAVE_EXISTS] != nullptr &&
      !bGetWave) {
    AMI_ErrorAt(ap[AR_REPEATER_TYPE]->ulLine, MSG_AMI_RETIMER_GETWAVE);
  }
  if (facts.pFirstRx != nullptr && facts.pFirstTx != nullptr) {
    const bool bRxFirst = facts.pFirstRx->ulLine <= facts.pFirstTx->ulLine;
    AMI_ErrorAt((bRxFirst ? facts.pFirstTx : facts.pFirstRx)->ulLine, MSG_AMI_DIRECTIONS_MIXED,
                facts.pFirstRx->szName.c_str(), facts.pFirstTx->szName.c_str());
  }
  if (ap[AR_SUPPORTING_FILES] != nullptr) {
    ReferenceRules rules(file.eRules);
    CheckSupportingFiles(*ap[AR_SUPPORTING_FILES]);
  }
  if (const AMI_PARAM *pSpecial = ap[AR_SPECIAL_PARAM_NAMES]) {
    std::unordered_set<std::string_view> names;
    for (const AMI_PARAM &param : file.modelSpecific) names.insert(param.szName);
    for (const std::vector<std::string> &row : pSpecial->rows) {
      for (const std::string &szName : row) {
        if (names.count(szName) == 0) {
          AMI_WarningAt(pSpecial->ulLine, MSG_AMI_SPECIAL_NAME_UNKNOWN,
                        AMI_Shown("\"" + szName + "\"").c_str());
        }
      }
    }
  }
}

void AMIPARAM_CheckUse(const AMI_FILE &file, const AMI_CONTEXT &context,
                       unsigned long ulReservedLine, unsigned &uDirectionsDone) {
  const FACTS facts = FactsOf(file);
  const auto &ap = facts.apReserved;
  const std::string &szType = context.szModelType;
  const bool bInputType = szType == "Input" || szType == "Input_ECL" || szType == "Input_diff";
  const bool bOutputType = szType == "Output" || szType == "3-state" || szType == "Open_sink" ||
                           szType == "Open_drain" || szType == "Open_source" ||
                           szType == "Output_ECL" || szType == "3-state_ECL" ||
                           szType == "Output_diff" || szType == "3-state_diff";
  // The direction the model uses the file in, and what says so.
  unsigned uDirection = 0;
  std::string szWhy;
  switch (context.eExecutable) {
    case AMI_EXEC_RX: uDirection = DIR_RX, szWhy = "Executable_Rx"; break;
    case AMI_EXEC_TX: uDirection = DIR_TX, szWhy = "Executable_Tx"; break;
    case AMI_EXEC_ANY:
      if (bInputType) uDirection = DIR_RX;
      if (bOutputType) uDirection = DIR_TX;
      szWhy = "Model_type " + szType;
      break;
    case AMI_EXEC_NONE:
      // A file alone shows its direction by its own one-way parameters.
      if (facts.pFirstRx != nullptr) uDirection |= DIR_RX;
      if (facts.pFirstTx != nullptr) uDirection |= DIR_TX;
      if (uDirection == DIR_BOTH) uDirection = 0;  // reported as mixed
      break;
  }
  const std::string szFile = AMI_Shown(file.szName);
  const std::string szModel = AMI_Shown(context.szModelName);
  if (context.eExecutable != AMI_EXEC_NONE && uDirection != 0) {
    for (const AMI_PARAM &param : file.reserved) {
      const int iReserved = AMIPARAM_FindReserved(param.szName);
      if (iReserved < 0 || !AMIPARAM_ReservedIn(iReserved, file.eRules)) continue;
      const unsigned uOwn = kReserved[iReserved].uDirection;
      if (uOwn == DIR_BOTH || uOwn == 0 || uOwn == uDirection) continue;
      AMI_ErrorAt(param.ulLine, MSG_AMI_DIRECTION_OF_MODEL, param.szName.c_str(),
                  uOwn == DIR_RX ? "Rx" : "Tx", szModel.c_str(), szFile.c_str(),
                  uDirection == DIR_RX ? "Rx" : "Tx", szWhy.c_str());
    }
  }

  // What each direction requires, once per direction the file is used in.
  if (uDirection != 0 && (uDirectionsDone & uDirection) == 0) {
    uDirectionsDone |= uDirection;
    if (uDirection == DIR_RX) {
      if (const AMI_PARAM *pProtocol = ap[AR_BCI_PROTOCOL]) {
        for (int iWith : {AR_BCI_MESSAGE_INTERVAL_UI, AR_BCI_TRAINING_UI}) {
          if (ap[iWith] == nullptr) {
            AMI_ErrorAt(pProtocol->ulLine, MSG_AMI_BCI_MISSING, NameOf(iWith));
          }
        }
      }
      if (const AMI_PARAM *pModulation = ap[AR_MODULATION]) {
        const bool bPam4 = std::find(pModulation->values.begin(), pModulation->values.end(),
                                     "PAM4") != pModulation->values.end() ||
                           (pModulation->szDefault && *pModulation->szDefault == "PAM4");
        for (int iWith : {AR_PAM4_UPPER_THRESHOLD, AR_PAM4_LOWER_THRESHOLD}) {
          if (bPam4 && ap[iWith] == nullptr) {
            AMI_ErrorAt(pModulation->ulLine, MSG_AMI_PAM4_THRESHOLD_MISSING, NameOf(iWith));
          }
        }
      }
    }
    if (uDirection == DIR_TX && ap[AR_TS4FILE] != nullptr && ap[AR_TX_V] == nullptr) {
      AMI_ErrorAt(ap[AR_TS4FILE]->ulLine, MSG_AMI_TX_V_MISSING);
    }
  }

  // A repeater's receiver: its model, its pins, and its file.
  if (context.eExecutable == AMI_EXEC_NONE) return;
  const bool bRepeaterInput = szType == "Input" || szType == "Input_diff";
  if (const AMI_PARAM *pRepeater = ap[AR_REPEATER_TYPE]) {
    if (!szType.empty() && !bRepeaterInput) {
      AMI_ErrorAt(pRepeater->ulLine, MSG_AMI_REPEATER_TYPE_MODEL_TYPE, szFile.c_str(),
                  szModel.c_str(), AMI_Shown(szType).c_str());
    } else if (!context.bRepeaterRx) {
      AMI_ErrorAt(pRepeater->ulLine, MSG_AMI_REPEATER_TYPE_NO_PIN, szFile.c_str(), szModel.c_str());
    }
  } else if (context.bRepeaterRx && bRepeaterInput && ulReservedLine != 0) {
    AMI_ErrorAt(ulReservedLine, MSG_AMI_REPEATER_TYPE_MISSING, szModel.c_str(), szFile.c_str());
  }
}
