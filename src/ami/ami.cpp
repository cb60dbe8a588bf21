// ami.cpp — AMI parameter definition files: each read once per run and within a size limit,
// its parenthesised tree built in one pass without recursion and to a bounded depth, the root
// and its Reserved_Parameters and Model_Specific branches checked, every parameter handed to
// amiparam.cpp; and the run's record of the files read, which the data view copies.
//
// The tree's own syntax (comments after "|", strings in double quotes that may span lines,
// words, parentheses) is not that of .ibs files: lines have no length limit and keywords no
// brackets. Findings carry the file's name and its line numbers through the reporter's location.
#include "ami/ami.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ami/ami_tree.h"
#include "report/report.h"

namespace {

constexpr unsigned kMaxFileMiB = 16;
constexpr size_t kMaxFileBytes = size_t{kMaxFileMiB} << 20;
// Deeper than any parameter file needs (root, branch, groups, parameter, leaf, row), shallow
// enough that no walk of the tree need fear it.
constexpr size_t kMaxDepth = 64;
constexpr size_t kShownLimit = 80;

// What later uses of a file need beyond its record.
struct FILE_STATE {
  unsigned long ulReservedLine = 0;      // the Reserved_Parameters branch, 0 for none
  unsigned uDirectionsDone = 0;          // directions whose requirements were checked
  std::unordered_set<std::string> uses;  // the models checked against it, with their line kind
};

struct AmiRun {
  std::vector<std::unique_ptr<AMI_FILE>> files;  // in the order first named
  std::vector<FILE_STATE> states;                // beside each file
  std::unordered_map<std::string, size_t> byPath;
  RPT_LOCATION location;
};
thread_local AmiRun gAmi;

// The reporter's location is the file's while the value lives.
class LocationScope {
 public:
  explicit LocationScope(const AMI_FILE &file) : pPrevious_(RPT_GetLocation()) {
    gAmi.location = RPT_LOCATION{file.szName.c_str(), 0};
    RPT_SetLocation(&gAmi.location);
  }
  ~LocationScope() { RPT_SetLocation(pPrevious_); }
  LocationScope(const LocationScope &) = delete;
  LocationScope &operator=(const LocationScope &) = delete;

 private:
  const RPT_LOCATION *pPrevious_;
};

// --- Reading -----------------------------------------------------------------------------------

enum READ_OUTCOME : int { READ_OK, READ_NOT_OPENED, READ_NOT_REGULAR, READ_TOO_LARGE };

// The whole file, if it is a regular file within the limit. A file that grows while it is read
// is cut at the limit and taken as too large.
READ_OUTCOME ReadWhole(const std::string &szPath, std::string &szOut) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(szPath, ec);
  if (ec || !fs::exists(status)) return READ_NOT_OPENED;
  if (!fs::is_regular_file(status)) return READ_NOT_REGULAR;
  const std::uintmax_t uiSize = fs::file_size(szPath, ec);
  if (!ec && uiSize > kMaxFileBytes) return READ_TOO_LARGE;
  std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(szPath.c_str(), "rb"),
                                                        &std::fclose);
  if (!file) return READ_NOT_OPENED;
  szOut.clear();
  char acBlock[1 << 16];
  size_t uiRead = 0;
  while ((uiRead = std::fread(acBlock, 1, sizeof acBlock, file.get())) > 0) {
    if (szOut.size() + uiRead > kMaxFileBytes) return READ_TOO_LARGE;
    szOut.append(acBlock, uiRead);
  }
  return READ_OK;
}

// --- The tree ------------------------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool EndsWord(char c) { return IsBlank(c) || c == '(' || c == ')' || c == '"' || c == '|'; }
// Strings hold printable ASCII but the double quote, the tab and the line ends.
bool StringCharacter(unsigned char c) {
  return (c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\n' || c == '\r';
}

// One pass over the text: lists are opened and closed on an explicit stack, and the items of
// each open list wait in their own vector until it closes, when they join the tree's block.
class TreeBuilder {
 public:
  explicit TreeBuilder(AMI_TREE &tree) : tree_(tree), szText_(tree.szText) {}
  void Run();

 private:
  void Open();
  void Close();
  void Add(AMI_ITEM_KIND eKind, size_t uiOffset, size_t uiLength, unsigned long ulLine);
  size_t String(size_t i);
  size_t Word(size_t i);
  std::string ShownAt(size_t i) const;

  AMI_TREE &tree_;
  std::string_view szText_;
  unsigned long ulLine_ = 1;
  std::vector<uint32_t> open_;                  // the open lists, outermost first
  std::vector<std::vector<AMI_ITEM>> pending_;  // their items, by depth (kept for reuse)
  size_t uiSkipped_ = 0;                        // lists open below the depth limit
  bool bDeepReported_ = false;
  bool bOutsideReported_ = false;
  unsigned long ulBadLine_ = 0;  // the last line a character outside strings was reported on
};

void TreeBuilder::Add(AMI_ITEM_KIND eKind, size_t uiOffset, size_t uiLength, unsigned long ulLine) {
  if (uiSkipped_ > 0 || open_.empty()) return;
  pending_[open_.size() - 1].push_back(AMI_ITEM{eKind, static_cast<uint32_t>(ulLine),
                                                static_cast<uint32_t>(uiOffset),
                                                static_cast<uint32_t>(uiLength), 0});
}

void TreeBuilder::Open() {
  if (uiSkipped_ > 0 || open_.size() == kMaxDepth) {
    if (!bDeepReported_) {
      AMI_ErrorAt(ulLine_, MSG_AMI_TOO_DEEP, static_cast<unsigned>(kMaxDepth));
      bDeepReported_ = true;
    }
    uiSkipped_++;
    return;
  }
  const uint32_t uiNode = static_cast<uint32_t>(tree_.nodes.size());
  tree_.nodes.push_back(AMI_NODE{static_cast<uint32_t>(ulLine_), 0, 0});
  if (open_.empty()) {
    tree_.iRoot = static_cast<int>(uiNode);
  } else {
    pending_[open_.size() - 1].push_back(
        AMI_ITEM{AI_LIST, static_cast<uint32_t>(ulLine_), 0, 0, uiNode});
  }
  open_.push_back(uiNode);
  if (pending_.size() < open_.size()) pending_.emplace_back();
  pending_[open_.size() - 1].clear();
}

void TreeBuilder::Close() {
  if (uiSkipped_ > 0) {
    uiSkipped_--;
    return;
  }
  std::vector<AMI_ITEM> &items = pending_[open_.size() - 1];
  AMI_NODE &node = tree_.nodes[open_.back()];
  node.uiFirst = static_cast<uint32_t>(tree_.items.size());
  node.uiCount = static_cast<uint32_t>(items.size());
  tree_.items.insert(tree_.items.end(), items.begin(), items.end());
  items.clear();
  open_.pop_back();
}

// The string whose opening quote is at i; returns the place after its closing quote.
size_t TreeBuilder::String(size_t i) {
  const unsigned long ulStart = ulLine_;
  const size_t uiClose = szText_.find('"', i + 1);
  const size_t uiEnd = uiClose == std::string_view::npos ? szText_.size() : uiClose;
  bool bReported = false;
  for (size_t k = i + 1; k < uiEnd; ++k) {
    const unsigned char c = static_cast<unsigned char>(szText_[k]);
    if (c == '\n') ulLine_++;
    if (!bReported && !StringCharacter(c)) {
      AMI_ErrorAt(ulLine_, MSG_AMI_STRING_CHARACTER, static_cast<unsigned>(c));
      bReported = true;
    }
  }
  if (uiClose == std::string_view::npos) AMI_ErrorAt(ulStart, MSG_AMI_STRING_UNTERMINATED);
  Add(AI_STRING, i + 1, uiEnd - i - 1, ulStart);
  if (open_.empty() && uiSkipped_ == 0 && !bOutsideReported_) {
    AMI_ErrorAt(ulStart, MSG_AMI_OUTSIDE_TREE, ShownAt(i).c_str());
    bOutsideReported_ = true;
  }
  return uiClose == std::string_view::npos ? uiEnd : uiClose + 1;
}

// The word that begins at i; returns the place after it.
size_t TreeBuilder::Word(size_t i) {
  size_t j = i;
  while (j < szText_.size() && !EndsWord(szText_[j])) {
    const unsigned char c = static_cast<unsigned char>(szText_[j]);
    if ((c < 0x21 || c > 0x7E) && ulBadLine_ != ulLine_) {
      AMI_ErrorAt(ulLine_, MSG_AMI_CHARACTER, static_cast<unsigned>(c));
      ulBadLine_ = ulLine_;
    }
    ++j;
  }
  if (open_.empty() && !bOutsideReported_) {
    AMI_ErrorAt(ulLine_, MSG_AMI_OUTSIDE_TREE, ShownAt(i).c_str());
    bOutsideReported_ = true;
  }
  Add(AI_WORD, i, j - i, ulLine_);
  return j;
}

// What begins at i, for a finding.
std::string TreeBuilder::ShownAt(size_t i) const {
  if (szText_[i] == '(' || szText_[i] == ')') return std::string("'") + szText_[i] + "'";
  size_t j = i + 1;
  if (szText_[i] == '"') {
    const size_t uiClose = szText_.find('"', j);
    j = uiClose == std::string_view::npos ? szText_.size() : uiClose + 1;
  } else {
    while (j < szText_.size() && !EndsWord(szText_[j])) ++j;
  }
  return AMI_Shown(szText_.substr(i, j - i));
}

void TreeBuilder::Run() {
  bool bRootClosed = false;
  size_t i = 0;
  while (i < szText_.size()) {
    const char c = szText_[i];
    if (c == '\n') {
      ulLine_++;
      ++i;
      continue;
    }
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (c == '|') {
      const size_t uiEnd = szText_.find('\n', i);
      i = uiEnd == std::string_view::npos ? szText_.size() : uiEnd;
      continue;
    }
    if (bRootClosed) {
      // One tree makes the file; what follows it is not read.
      AMI_ErrorAt(ulLine_, MSG_AMI_AFTER_ROOT, ShownAt(i).c_str());
      return;
    }
    if (c == '(') {
      Open();
      ++i;
    } else if (c == ')') {
      if (open_.empty() && uiSkipped_ == 0) {
        if (!bOutsideReported_) AMI_ErrorAt(ulLine_, MSG_AMI_OUTSIDE_TREE, "')'");
        bOutsideReported_ = true;
      } else {
        Close();
        bRootClosed = open_.empty() && uiSkipped_ == 0;
      }
      ++i;
    } else if (c == '"') {
      i = String(i);
    } else {
      i = Word(i);
    }
  }
  if (!open_.empty() || uiSkipped_ > 0) {
    const unsigned uiOpen = static_cast<unsigned>(open_.size() + uiSkipped_);
    const unsigned long ulLine = open_.empty() ? ulLine_ : tree_.nodes[open_.back()].uiLine;
    AMI_ErrorAt(ulLine, MSG_AMI_NOT_CLOSED, uiOpen);
    uiSkipped_ = 0;
    while (!open_.empty()) Close();
  }
  if (tree_.iRoot < 0) RPT_Error(MSG_AMI_NO_TREE);
}

// --- The branches ------------------------------------------------------------------------------

// A Description leaf: one quoted string. Returns its text when it is one.
std::optional<std::string> ReadDescription(const AMI_TREE &tree, uint32_t uiNode,
                                           std::string_view szOwner) {
  const std::span<const AMI_ITEM> items = tree.Items(uiNode);
  if (items.size() != 2 || items[1].eKind != AI_STRING) {
    AMI_ErrorAt(tree.nodes[uiNode].uiLine, MSG_AMI_DESCRIPTION_FORM, AMI_Shown(szOwner).c_str());
    return std::nullopt;
  }
  return std::string(tree.Text(items[1]));
}

// The children of a branch that are lists with a name, each name once; values and nameless
// lists are reported. Calls visit(node, name) for each.
template <typename Visit>
void ForEachBranch(const AMI_TREE &tree, uint32_t uiNode, std::string_view szOwner, Visit &&visit) {
  const std::span<const AMI_ITEM> items = tree.Items(uiNode);
  const std::string szShownOwner = AMI_Shown(szOwner);
  std::unordered_set<std::string_view> names;
  for (size_t i = 1; i < items.size(); ++i) {
    const AMI_ITEM &item = items[i];
    if (item.eKind != AI_LIST) {
      AMI_ErrorAt(item.uiLine, MSG_AMI_STRAY_VALUE, szShownOwner.c_str(),
                  AMI_Shown(tree, item).c_str());
      continue;
    }
    const std::string_view szName = tree.Name(item.uiNode);
    if (szName.empty()) {
      AMI_ErrorAt(item.uiLine, MSG_AMI_NAMELESS, szShownOwner.c_str());
      continue;
    }
    if (!names.insert(szName).second) {
      AMI_ErrorAt(item.uiLine, MSG_AMI_NAME_REPEATED, AMI_Shown(szName).c_str(),
                  szShownOwner.c_str());
      continue;
    }
    visit(item.uiNode, szName);
  }
}

// The value of AMI_Version as the file gives it (Value, Default or Format Value), or none.
std::optional<std::string_view> AmiVersionOf(const AMI_TREE &tree, uint32_t uiParam) {
  const std::span<const AMI_ITEM> items = tree.Items(uiParam);
  for (size_t i = 1; i < items.size(); ++i) {
    if (items[i].eKind != AI_LIST) continue;
    const std::span<const AMI_ITEM> leaf = tree.Items(items[i].uiNode);
    size_t uiData = 1;
    std::string_view szWord = tree.Name(items[i].uiNode);
    if (szWord == "Format" && leaf.size() > 1 && leaf[1].eKind == AI_WORD) {
      szWord = tree.Text(leaf[1]);
      uiData = 2;
    }
    if ((szWord == "Value" || szWord == "Default") && leaf.size() > uiData &&
        leaf[uiData].eKind != AI_LIST) {
      return tree.Text(leaf[uiData]);
    }
  }
  return std::nullopt;
}

class FileCheck {
 public:
  FileCheck(const AMI_TREE &tree, AMI_FILE &file, FILE_STATE &state, bool bAlone)
      : tree_(tree), file_(file), state_(state), bAlone_(bAlone) {}
  void Run();

 private:
  void SetRules(int iReserved);
  void ReadReserved(uint32_t uiReserved);
  void ReadModelSpecific(uint32_t uiBranch);

  const AMI_TREE &tree_;
  AMI_FILE &file_;
  FILE_STATE &state_;
  bool bAlone_;
};

void FileCheck::Run() {
  const uint32_t uiRoot = static_cast<uint32_t>(tree_.iRoot);
  file_.ulLine = tree_.nodes[uiRoot].uiLine;
  file_.szRoot = std::string(tree_.Name(uiRoot));
  if (file_.szRoot.empty()) AMI_ErrorAt(file_.ulLine, MSG_AMI_ROOT_NO_NAME);
  int iReserved = -1, iModelSpecific = -1;
  bool bDescription = false;
  const std::string_view szRoot =
      file_.szRoot.empty() ? std::string_view("the root") : std::string_view(file_.szRoot);
  ForEachBranch(tree_, uiRoot, szRoot, [&](uint32_t uiNode, std::string_view szName) {
    if (szName == "Reserved_Parameters") {
      iReserved = static_cast<int>(uiNode);
    } else if (szName == "Model_Specific") {
      iModelSpecific = static_cast<int>(uiNode);
    } else if (szName == "Description") {
      bDescription = true;
      file_.szDescription = ReadDescription(tree_, uiNode, szRoot);
    } else {
      AMI_ErrorAt(tree_.nodes[uiNode].uiLine, MSG_AMI_ROOT_BRANCH, AMI_Shown(szName).c_str());
    }
  });
  if (iReserved < 0) RPT_Error(MSG_AMI_RESERVED_BRANCH_MISSING);
  SetRules(iReserved);
  if (iReserved >= 0 && iModelSpecific >= 0 && iModelSpecific < iReserved &&
      file_.eRules >= VER_5_1) {
    AMI_ErrorAt(tree_.nodes[iModelSpecific].uiLine, MSG_AMI_BRANCH_ORDER, VER_Name(file_.eRules));
  }
  if (!bDescription) RPT_Warning(MSG_AMI_ROOT_DESCRIPTION_MISSING);
  if (iReserved >= 0) ReadReserved(static_cast<uint32_t>(iReserved));
  if (iModelSpecific >= 0) ReadModelSpecific(static_cast<uint32_t>(iModelSpecific));
  AMIPARAM_CheckFile(file_, state_.ulReservedLine);
}

// The AMI rules the file is checked by: those of its AMI_Version, those of 5.0 without one.
void FileCheck::SetRules(int iReserved) {
  file_.eRules = VER_5_0;
  const std::span<const AMI_ITEM> items =
      iReserved >= 0 ? tree_.Items(static_cast<uint32_t>(iReserved)) : std::span<const AMI_ITEM>();
  for (const AMI_ITEM &item : items) {
    if (item.eKind != AI_LIST || tree_.Name(item.uiNode) != "AMI_Version") continue;
    const std::optional<std::string_view> szVersion = AmiVersionOf(tree_, item.uiNode);
    if (!szVersion) break;  // its leaves are reported with the parameter
    file_.szAmiVersion = std::string(*szVersion);
    const VER_Id eVersion = VER_FromText(file_.szAmiVersion.c_str());
    if (eVersion == VER_COUNT || eVersion < VER_5_1) {
      // A file with AMI_Version follows the rules of 5.1 or later; a value that names none of
      // them leaves the newest.
      file_.eRules = static_cast<VER_Id>(VER_COUNT - 1);
      AMI_ErrorAt(item.uiLine, MSG_AMI_VERSION_UNKNOWN,
                  AMI_Shown("\"" + file_.szAmiVersion + "\"").c_str(), VER_Name(file_.eRules));
    } else {
      file_.eRules = eVersion;
    }
    break;
  }
  // A check of a file alone is a check by its own rules.
  if (bAlone_) VER_SetCurrent(file_.eRules);
}

void FileCheck::ReadReserved(uint32_t uiReserved) {
  state_.ulReservedLine = tree_.nodes[uiReserved].uiLine;
  bool bFirst = true;
  ForEachBranch(
      tree_, uiReserved, "Reserved_Parameters", [&](uint32_t uiNode, std::string_view szName) {
        const unsigned long ulLine = tree_.nodes[uiNode].uiLine;
        if (szName == "Description") {
          ReadDescription(tree_, uiNode, "Reserved_Parameters");
          return;
        }
        const int iReserved = AMIPARAM_FindReserved(szName);
        if (szName == "AMI_Version" && !bFirst) {
          AMI_ErrorAt(ulLine, MSG_AMI_VERSION_NOT_FIRST);
        }
        bFirst = false;
        if (iReserved < 0) {
          AMI_ErrorAt(ulLine, MSG_AMI_NOT_RESERVED, AMI_Shown(szName).c_str());
          return;
        }
        // AMI_Version of the rules of 5.0 is reported with its value.
        if (!AMIPARAM_ReservedIn(iReserved, file_.eRules) && szName != "AMI_Version") {
          if (szName == "Use_Init_Output") {
            AMI_ErrorAt(ulLine, MSG_AMI_RESERVED_ONLY_5_0, "Use_Init_Output");
          } else {
            // The first version that has it is the first after the file's that does.
            VER_Id eSince = file_.eRules;
            while (eSince < VER_COUNT - 1 && !AMIPARAM_ReservedIn(iReserved, eSince)) {
              eSince = static_cast<VER_Id>(eSince + 1);
            }
            AMI_ErrorAt(ulLine, MSG_AMI_RESERVED_TOO_EARLY, std::string(szName).c_str(),
                        VER_Name(eSince), VER_Name(file_.eRules));
          }
        }
        AMIPARAM_Check(tree_, uiNode, file_.eRules, iReserved, file_.reserved.emplace_back());
      });
}

// Model_Specific and the branches that group its parameters, walked in file order with an
// explicit stack.
void FileCheck::ReadModelSpecific(uint32_t uiBranch) {
  struct FRAME {
    uint32_t uiNode;
    std::vector<uint32_t> children;  // its named lists, in file order
    size_t uiNext = 0;
  };
  std::vector<FRAME> stack;
  std::vector<std::string> groups;
  auto enter = [&](uint32_t uiNode, std::string_view szName) {
    FRAME &frame = stack.emplace_back(FRAME{uiNode, {}, 0});
    ForEachBranch(tree_, uiNode, szName, [&](uint32_t uiChild, std::string_view szChild) {
      if (szChild == "Description") {
        ReadDescription(tree_, uiChild, szName);
      } else {
        frame.children.push_back(uiChild);
      }
    });
  };
  enter(uiBranch, "Model_Specific");
  while (!stack.empty()) {
    FRAME &frame = stack.back();
    if (frame.uiNext == frame.children.size()) {
      stack.pop_back();
      if (!groups.empty()) groups.pop_back();
      continue;
    }
    const uint32_t uiNode = frame.children[frame.uiNext++];
    const std::string_view szName = tree_.Name(uiNode);
    if (stack.size() == 1) {
      const int iReserved = AMIPARAM_FindReserved(szName);
      if (iReserved >= 0 && AMIPARAM_ReservedIn(iReserved, file_.eRules)) {
        AMI_ErrorAt(tree_.nodes[uiNode].uiLine, MSG_AMI_RESERVED_IN_MODEL_SPECIFIC,
                    std::string(szName).c_str());
      }
    }
    if (AMIPARAM_IsParameter(tree_, uiNode)) {
      AMI_PARAM &param = file_.modelSpecific.emplace_back();
      param.groups = groups;
      AMIPARAM_Check(tree_, uiNode, file_.eRules, -1, param);
    } else {
      groups.emplace_back(szName);
      enter(uiNode, szName);  // frame is not used after this: the stack may move
    }
  }
}

// Reads the file into its record and checks it, the first time the run names it.
void ReadAndCheck(AMI_FILE &file, FILE_STATE &state, bool bAlone) {
  std::string szText;
  switch (ReadWhole(file.szPath, szText)) {
    case READ_OK: break;
    case READ_NOT_OPENED: RPT_Error(MSG_AMI_FILE_NOT_OPENED, file.szName.c_str()); return;
    case READ_NOT_REGULAR: RPT_Error(MSG_AMI_FILE_NOT_REGULAR, file.szName.c_str()); return;
    case READ_TOO_LARGE:
      RPT_Error(MSG_AMI_FILE_TOO_LARGE, file.szName.c_str(), kMaxFileMiB);
      return;
  }
  file.bRead = true;
  RPT_Printf("\nChecking %s for IBIS-AMI Compatibility...\n\n", file.szName.c_str());
  LocationScope scope(file);
  AMI_TREE tree;
  tree.szText = szText;
  TreeBuilder(tree).Run();
  if (tree.iRoot < 0) {
    if (bAlone) VER_SetCurrent(file.eRules);
    return;
  }
  FileCheck(tree, file, state, bAlone).Run();
}

// The file's place in the run's lists, made when the path is new (then bNew is set).
size_t FileIndexOf(const std::string &szPath, const std::string &szName, bool &bNew) {
  // One file under two names (a link, "./") is one file.
  std::error_code ec;
  std::filesystem::path key = std::filesystem::weakly_canonical(szPath, ec);
  if (ec) key = std::filesystem::path(szPath).lexically_normal();
  const std::string szKey = key.generic_string();
  const auto [it, bInserted] = gAmi.byPath.emplace(szKey, gAmi.files.size());
  bNew = bInserted;
  if (bInserted) {
    auto pFile = std::make_unique<AMI_FILE>();
    pFile->szPath = szPath;
    pFile->szName = szName;
    gAmi.files.push_back(std::move(pFile));
    gAmi.states.emplace_back();
  }
  return it->second;
}

std::string BaseName(const std::string &szPath) {
  const size_t uiSlash = szPath.find_last_of("/\\");
  return uiSlash == std::string::npos ? szPath : szPath.substr(uiSlash + 1);
}

}  // namespace

std::string AMI_Shown(std::string_view szText) {
  std::string szOut(szText.substr(0, kShownLimit));
  if (szText.size() > kShownLimit) szOut.replace(kShownLimit - 3, 3, "...");
  // A finding stays on its line, in printable ASCII.
  for (char &c : szOut) {
    if (c == '\n' || c == '\r' || c == '\t') {
      c = ' ';
    } else if (c < 0x20 || c > 0x7E) {
      c = '?';
    }
  }
  return szOut;
}

std::string AMI_Shown(const AMI_TREE &tree, const AMI_ITEM &item) {
  switch (item.eKind) {
    case AI_STRING: {
      const std::string_view szText = tree.Text(item);
      if (szText.size() + 2 <= kShownLimit) return AMI_Shown("\"" + std::string(szText) + "\"");
      return AMI_Shown("\"" + std::string(szText.substr(0, kShownLimit)));
    }
    case AI_LIST: return "(...)";
    case AI_WORD: break;
  }
  return AMI_Shown(tree.Text(item));
}

void AMI_SetLine(unsigned long ulLine) { gAmi.location.ulLine = ulLine; }

void AMI_CheckFile(const std::string &szPath, const AMI_CONTEXT &context) {
  bool bNew = false;
  const size_t uiFile = FileIndexOf(
      szPath, context.szReference.empty() ? BaseName(szPath) : context.szReference, bNew);
  AMI_FILE &file = *gAmi.files[uiFile];
  FILE_STATE &state = gAmi.states[uiFile];
  if (bNew) {
    ReadAndCheck(file, state, false);
    if (file.bRead && file.szAmiVersion.empty() && context.eIbisVersion != VER_COUNT &&
        context.eIbisVersion >= VER_5_1) {
      LocationScope scope(file);
      RPT_Warning(MSG_AMI_VERSION_MISSING, VER_Name(context.eIbisVersion));
    }
  }
  if (!file.bRead) return;
  const std::string szUse =
      context.szModelName + '\n' + static_cast<char>('0' + context.eExecutable);
  if (!state.uses.insert(szUse).second) return;
  LocationScope scope(file);
  AMIPARAM_CheckUse(file, context, state.ulReservedLine, state.uDirectionsDone);
}

bool AMI_CheckFileAlone(const std::string &szPath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(szPath, ec)) {
    const size_t uiSlash = szPath.find_last_of("/\\");
    const std::string szDirectory =
        uiSlash == std::string::npos ? std::string() : szPath.substr(0, uiSlash + 1);
    RPT_Error(MSG_CANNOT_OPEN_FILE, szDirectory.c_str(), BaseName(szPath).c_str());
    return false;
  }
  bool bNew = false;
  const size_t uiFile = FileIndexOf(szPath, BaseName(szPath), bNew);
  AMI_FILE &file = *gAmi.files[uiFile];
  FILE_STATE &state = gAmi.states[uiFile];
  if (!bNew) return true;
  ReadAndCheck(file, state, true);
  if (!file.bRead) return true;
  LocationScope scope(file);
  AMIPARAM_CheckUse(file, AMI_CONTEXT(), state.ulReservedLine, state.uDirectionsDone);
  return true;
}

bool AMI_IsParameterFileName(const std::string &szPath) {
  const std::string szName = BaseName(szPath);
  const size_t uiPeriod = szName.rfind('.');
  if (uiPeriod == std::string::npos || szName.size() - uiPeriod != 4) return false;
  std::string szExtension = szName.substr(uiPeriod + 1);
  for (char &c : szExtension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return szExtension == "ami";
}

const std::vector<std::unique_ptr<AMI_FILE>> &AMI_Files() { return gAmi.files; }

void AMI_ResetRun() { gAmi = AmiRun(); }
