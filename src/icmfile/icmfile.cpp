// icmfile.cpp — the files interconnect models name: the .ims files of the groups, scanned as
// further passes, and the Touchstone and IBIS-ISS files of the models, each read once into what
// the checks need (a port count; the subcircuits and their terminals) and compared with the
// models that name it.
//
// Findings inside a Touchstone or IBIS-ISS file are made while it is read, as a side read of
// the scanner: they carry that file's name and line.
#include "icmfile/icmfile.h"

#include <sys/stat.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "cmn/cmn.h"
#include "fileref/fileref.h"
#include "icmset/icmset.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

namespace fs = std::filesystem;

// A port count whose numbers per frequency point (twice its square) would not fit in the
// counts is no port count.
constexpr unsigned long kMostPorts = 1000000;

// What a Touchstone file gave.
struct Touchstone {
  std::optional<unsigned long> pulPorts;
};

// A subcircuit of an IBIS-ISS file.
struct Subcircuit {
  unsigned long ulTerminals = 0;
  std::string szIdealNode;  // a terminal that is the ideal reference node, as written; or none
};
struct IbisIss {
  std::unordered_map<std::string, Subcircuit> subcircuits;  // by name in lower case
  bool bIncludes = false;  // it reads other files (.include, .inc, .lib), which are not read
};

// Kinds of file, for the findings' texts and the cache.
enum Kind : int { KIND_TS, KIND_ISS };
constexpr const char *kKindWords[] = {"File_TS", "File_IBIS-ISS"};

// A file read, or not read (reported when it was first named).
struct Read {
  bool bRead = false;
  Touchstone ts;
  IbisIss iss;
};

struct FileState {
  std::unordered_map<std::string, bool> imsScanned;   // .ims references: scanned
  std::map<std::pair<int, std::string>, Read> reads;  // by kind and path from the .ibs directory
};
thread_local FileState gFiles;

// ---------------------------------------------------------------------------------------------
// Paths

bool StaysBelow(std::string_view szReference) { return FILEREF_StaysBelow(szReference); }

// The directory part of a path from the .ibs directory, its last "/" included.
std::string DirectoryOf(std::string_view szPath) {
  const size_t uiSlash = szPath.rfind('/');
  return uiSlash == std::string_view::npos ? std::string()
                                           : std::string(szPath.substr(0, uiSlash + 1));
}

// The path on disk of a path from the .ibs file's directory.
std::string OnDisk(const std::string &szPath) { return CMN_DirectoryPrefix() + szPath; }

// True when the path, links resolved, lies in the .ibs file's directory or below it.
bool InsideTree(const std::string &szPath) {
  return FILEREF_InsideDirectory(CMN_DirectoryPrefix(), szPath);
}

// The file the path names is the .ibs file or the .ims file that names it: a cycle.
bool SameFile(const std::string &szPath, const std::string &szOther) {
  std::error_code ec;
  return fs::equivalent(fs::path(OnDisk(szPath)), fs::path(OnDisk(szOther)), ec) && !ec;
}

// Whether a referenced file may be read: it stays below the referring file's directory, is no
// file of the references that lead to it, and is not too large. What keeps it from being read
// is reported; szWhat names the reference ("File_TS", ...), szShown the reference as written.
bool MayRead(const char *szWhat, const std::string &szReference, const std::string &szPath,
             const std::vector<std::string> &chain) {
  if (!StaysBelow(szReference) || !InsideTree(szPath)) {
    if (StaysBelow(szReference) || !FILEREF_PathReported(szReference)) {
      RPT_Error(MSG_ICM_FILE_OUTSIDE, szWhat, szReference.c_str());
    }
    return false;
  }
  for (const std::string &szNaming : chain) {
    if (SameFile(szPath, szNaming)) {
      RPT_Error(MSG_ICM_FILE_CYCLE, szWhat, szReference.c_str(), szNaming.c_str());
      return false;
    }
  }
  struct stat info;
  if (stat(OnDisk(szPath).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<uint64_t>(info.st_size) > ICMFILE_SIZE_LIMIT) {
    RPT_Error(MSG_ICM_FILE_TOO_LARGE, szWhat, szReference.c_str(),
              static_cast<unsigned>(ICMFILE_SIZE_LIMIT >> 20));
    return false;
  }
  return true;
}

// Opens a file for a side read; a directory, or a file that does not open, is reported.
CMN_FileHandle OpenForReading(const char *szWhat, const std::string &szReference,
                              const std::string &szPath) {
  const std::string szDisk = OnDisk(szPath);
  std::FILE *pFile = std::fopen(szDisk.c_str(), "rb");
  struct stat info;
  if (pFile != nullptr && (fstat(fileno(pFile), &info) != 0 || S_ISDIR(info.st_mode))) {
    std::fclose(pFile);
    pFile = nullptr;
  }
  if (pFile == nullptr) {
    RPT_Error(MSG_ICM_FILE_CANNOT_OPEN, szWhat, szReference.c_str());
    return nullptr;
  }
  CMN_FileHandle file = std::make_unique<CMN_FILE>();
  file->pFile = pFile;
  file->block = std::make_unique_for_overwrite<char[]>(CMN_READ_BLOCK + 1);
  return file;
}

// The lines of a file read beside the passes, each with its number set for the findings.
class SideLines {
 public:
  SideLines(CMN_FILE *pFile, const std::string &szPath) : pFile_(pFile) {
    PARSE_BeginSideRead(szPath);
  }
  ~SideLines() { PARSE_EndSideRead(); }
  SideLines(const SideLines &) = delete;
  SideLines &operator=(const SideLines &) = delete;

  // The next line as a view, or false at the end.
  bool Next(std::string_view &szLine) {
    CMN_LINE_FACTS facts;
    char *pcLine = CMN_NextLine(pFile_, CMN_READ_BLOCK - 1, facts);
    if (pcLine == nullptr) return false;
    PARSE_SetSideLine(++ulLine_);
    szLine = std::string_view(pcLine, facts.uiLength);
    return true;
  }

 private:
  CMN_FILE *pFile_;
  unsigned long ulLine_ = 0;
};

std::string_view Trim(std::string_view szText) {
  while (!szText.empty() && CMN_IsSpace(szText.front())) szText.remove_prefix(1);
  while (!szText.empty() && CMN_IsSpace(szText.back())) szText.remove_suffix(1);
  return szText;
}

// The next blank-separated word of szText, which moves past it; empty at the end.
std::string_view NextWord(std::string_view &szText) {
  size_t i = 0;
  while (i < szText.size() && CMN_IsSpace(szText[i])) ++i;
  size_t j = i;
  while (j < szText.size() && !CMN_IsSpace(szText[j])) ++j;
  const std::string_view szWord = szText.substr(i, j - i);
  szText.remove_prefix(j);
  return szWord;
}

std::string Lower(std::string_view szText) {
  std::string szOut(szText);
  CMN_StrToLower(szOut);
  return szOut;
}

// ---------------------------------------------------------------------------------------------
// Touchstone

// The numbers of the network data, counted as they come.
struct NetworkCount {
  unsigned long ulPorts = 0;    // 0 while not known
  unsigned long ulNumbers = 0;  // numbers of the network data
  double dLastFrequency = 0.0;
  bool bNoise = false;  // the rest is noise data, not counted
};

Touchstone ReadTouchstone(CMN_FILE *pFile, const std::string &szPath, const std::string &szShown) {
  Touchstone result;
  const std::optional<unsigned long> pulOfName = ICMFILE_PortsOfName(szPath);
  std::optional<unsigned long> pulOfKeyword;
  std::optional<unsigned long> pulFrequencies;
  bool bVersion2 = false, bInData = false, bEnded = false, bBadReported = false;
  bool bHalfMatrix = false;  // [Matrix Format] Lower or Upper
  NetworkCount count;
  count.ulPorts = pulOfName.value_or(0);
  unsigned long ulPerPoint = 0;
  SideLines lines(pFile, szPath);
  std::string_view szLine;
  while (!bEnded && lines.Next(szLine)) {
    const size_t uiBang = szLine.find('!');
    if (uiBang != std::string_view::npos) szLine = szLine.substr(0, uiBang);
    szLine = Trim(szLine);
    if (szLine.empty() || szLine[0] == '#') continue;  // the option line says no port count
    if (szLine[0] == '[') {
      const size_t uiClose = szLine.find(']');
      const std::string szKeyword =
          Lower(szLine.substr(1, uiClose == std::string_view::npos ? 0 : uiClose - 1));
      std::string_view szValue =
          uiClose == std::string_view::npos ? std::string_view() : szLine.substr(uiClose + 1);
      const std::string_view szWord = NextWord(szValue);
      unsigned long ulValue = 0;
      const bool bNumber =
          !szWord.empty() && CMN_GetUnsigned(std::string(szWord).c_str(), ulValue) == 1;
      if (szKeyword == "version") {
        bVersion2 = true;
      } else if (szKeyword == "number of ports" && bNumber && ulValue != 0 &&
                 ulValue <= kMostPorts) {
        pulOfKeyword = ulValue;
        if (pulOfName && *pulOfName != ulValue) {
          RPT_ErrorAtLine(MSG_TS_PORTS_DISAGREE, szShown.c_str(), ulValue, *pulOfName);
        }
        if (!pulOfName) count.ulPorts = ulValue;
      } else if (szKeyword == "number of frequencies" && bNumber) {
        pulFrequencies = ulValue;
      } else if (szKeyword == "matrix format") {
        const std::string szFormat = Lower(szWord);
        bHalfMatrix = szFormat == "lower" || szFormat == "upper";
      } else if (szKeyword == "network data") {
        bInData = true;
      } else if (szKeyword == "noise data") {
        count.bNoise = true;
      } else if (szKeyword == "end") {
        bEnded = true;
      }
      continue;
    }
    // Version 1 files hold nothing but network data (and a 2-port's noise data) below the
    // option line; version 2 files hold it under [Network Data].
    if (count.bNoise || (bVersion2 && !bInData)) continue;
    if (count.ulPorts != 0 && ulPerPoint == 0) {
      const unsigned long ulN = count.ulPorts;
      ulPerPoint = 1 + (bHalfMatrix ? ulN * (ulN + 1) : 2 * ulN * ulN);
    }
    std::string_view szRest = szLine;
    for (std::string_view szWord = NextWord(szRest); !szWord.empty(); szWord = NextWord(szRest)) {
      double dValue = 0.0;
      const auto [pEnd, ec] = std::from_chars(szWord.data(), szWord.data() + szWord.size(), dValue);
      if (ec != std::errc() || pEnd != szWord.data() + szWord.size()) {
        if (!bBadReported) {
          RPT_ErrorAtLine(MSG_TS_NOT_A_NUMBER, szShown.c_str(), std::string(szWord).c_str());
          bBadReported = true;
        }
        continue;
      }
      // A two-port file of version 1 may end in noise data: a frequency not above the last.
      if (ulPerPoint != 0 && count.ulNumbers % ulPerPoint == 0) {
        if (!bVersion2 && count.ulPorts == 2 && count.ulNumbers != 0 &&
            dValue <= count.dLastFrequency) {
          count.bNoise = true;
          break;
        }
        count.dLastFrequency = dValue;
      }
      count.ulNumbers++;
    }
  }
  if (pulOfName) {
    result.pulPorts = pulOfName;
  } else if (pulOfKeyword) {
    result.pulPorts = pulOfKeyword;
  } else {
    RPT_Error(MSG_TS_PORTS_UNKNOWN, szShown.c_str());
  }
  if (count.ulNumbers == 0) {
    RPT_Error(MSG_TS_NO_DATA, szShown.c_str());
  } else if (ulPerPoint != 0 && count.ulNumbers % ulPerPoint != 0) {
    RPT_Error(MSG_TS_DATA_COUNT, szShown.c_str(), count.ulNumbers, count.ulPorts, ulPerPoint);
  } else if (ulPerPoint != 0 && pulFrequencies && count.ulNumbers / ulPerPoint != *pulFrequencies) {
    RPT_Error(MSG_TS_FREQUENCIES, szShown.c_str(), *pulFrequencies, count.ulNumbers / ulPerPoint);
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// IBIS-ISS

bool IsIdealNode(std::string_view szNode) {
  const std::string szLower = Lower(szNode);
  return szLower == "0" || szLower == "gnd" || szLower == "gnd!";
}

// One statement (its line and the "+" lines that continue it): a subcircuit's terminals, or
// the note of a file it reads.
void Statement(std::string_view szStatement, IbisIss &iss) {
  std::string_view szRest = szStatement;
  const std::string szFirst = Lower(NextWord(szRest));
  if (szFirst == ".include" || szFirst == ".inc" || szFirst == ".lib") {
    iss.bIncludes = true;
    return;
  }
  if (szFirst != ".subckt") return;
  const std::string_view szName = NextWord(szRest);
  if (szName.empty()) return;
  Subcircuit subcircuit;
  for (std::string_view szNode = NextWord(szRest); !szNode.empty(); szNode = NextWord(szRest)) {
    // The parameters follow the terminals.
    if (szNode.find('=') != std::string_view::npos) break;
    const std::string szLower = Lower(szNode);
    if (szLower == "params:" || szLower == "param:") break;
    subcircuit.ulTerminals++;
    if (subcircuit.szIdealNode.empty() && IsIdealNode(szNode)) subcircuit.szIdealNode = szNode;
  }
  // The first subcircuit of a name is the one a reference finds.
  iss.subcircuits.try_emplace(Lower(szName), std::move(subcircuit));
}

IbisIss ReadIbisIss(CMN_FILE *pFile, const std::string &szPath) {
  IbisIss iss;
  SideLines lines(pFile, szPath);
  std::string szStatement;  // the statement being read: only the two kinds that matter are kept
  bool bKept = false;
  std::string_view szLine;
  while (lines.Next(szLine)) {
    // "*" opens a comment line; "$" after a blank a comment to the end of the line.
    std::string_view szText = Trim(szLine);
    if (szText.empty() || szText[0] == '*') continue;
    for (size_t i = 0; i < szText.size(); ++i) {
      if (szText[i] == '$' && (i == 0 || CMN_IsSpace(szText[i - 1]))) {
        szText = Trim(szText.substr(0, i));
        break;
      }
    }
    if (szText.empty()) continue;
    if (szText[0] == '+') {
      if (bKept) {
        szStatement += ' ';
        szStatement.append(szText.substr(1));
      }
      continue;
    }
    if (bKept) Statement(szStatement, iss);
    szStatement.clear();
    std::string_view szPeek = szText;
    const std::string szFirst = Lower(NextWord(szPeek));
    bKept = szFirst == ".subckt" || szFirst == ".include" || szFirst == ".inc" || szFirst == ".lib";
    if (bKept) szStatement.assign(szText);
  }
  if (bKept) Statement(szStatement, iss);
  return iss;
}

// ---------------------------------------------------------------------------------------------
// Models against their files

// The file a model names, read once per run: by kind and path from the .ibs directory.
const Read &ReadOnce(Kind eKind, const std::string &szReference, const ICMSET &set) {
  const std::string szBase = set.bInIbs ? std::string() : DirectoryOf(set.szFile);
  const std::string szPath = szBase + szReference;
  auto [it, bNew] = gFiles.reads.try_emplace(std::make_pair(static_cast<int>(eKind), szPath));
  Read &read = it->second;
  if (!bNew) return read;
  const char *szWhat = kKindWords[eKind];
  std::vector<std::string> chain{PARSE_ReportFile()};
  if (!set.bInIbs) chain.push_back(set.szFile);
  if (!MayRead(szWhat, szReference, szPath, chain)) return read;
  CMN_FileHandle file = OpenForReading(szWhat, szReference, szPath);
  if (file == nullptr) return read;
  read.bRead = true;
  if (eKind == KIND_TS) {
    read.ts = ReadTouchstone(file.get(), szPath, szReference);
  } else {
    read.iss = ReadIbisIss(file.get(), szPath);
  }
  return read;
}

void CheckTouchstoneModel(const ICMMDL &model, const ICMSET &set) {
  const Read &read = ReadOnce(KIND_TS, *model.pszFileTs, set);
  const char *szName = model.szName.c_str();
  // The ports the file has; the terminals the model gives it when the file cannot tell.
  std::optional<unsigned long> pulPorts = read.bRead ? read.ts.pulPorts : std::nullopt;
  if (pulPorts && model.pulTerminals && *model.pulTerminals != *pulPorts + 1) {
    RPT_Error(MSG_ICM_TS_PORTS_MISMATCH, szName, *model.pulTerminals, *pulPorts + 1, *pulPorts,
              model.pszFileTs->c_str());
  }
  if (!pulPorts && model.pulTerminals && *model.pulTerminals >= 2) {
    pulPorts = *model.pulTerminals - 1;
  }
  if (!pulPorts) return;
  const unsigned long ulLines = model.terminals.size();
  if (ulLines < *pulPorts + 1 && !model.pUnused) {
    RPT_Error(MSG_ICM_UNUSED_REQUIRED, szName, ulLines, *pulPorts);
  } else if (ulLines == *pulPorts + 1 && model.pUnused) {
    RPT_Error(MSG_ICM_UNUSED_NOT_ALLOWED, szName);
  }
}

void CheckSubcircuitModel(const ICMMDL &model, const ICMSET &set) {
  const Read &read = ReadOnce(KIND_ISS, *model.pszFileIss, set);
  if (!read.bRead || model.szCircuit.empty()) return;
  const char *szName = model.szName.c_str();
  const char *szFile = model.pszFileIss->c_str();
  const auto it = read.iss.subcircuits.find(Lower(model.szCircuit));
  if (it == read.iss.subcircuits.end()) {
    if (read.iss.bIncludes) {
      RPT_Warning(MSG_ISS_SUBCKT_MAYBE_INCLUDED, szName, szFile, model.szCircuit.c_str());
    } else {
      RPT_Error(MSG_ISS_SUBCKT_NOT_FOUND, szName, szFile, model.szCircuit.c_str());
    }
    return;
  }
  const Subcircuit &subcircuit = it->second;
  if (model.pulTerminals && *model.pulTerminals != subcircuit.ulTerminals) {
    RPT_Error(MSG_ICM_ISS_TERMINALS_MISMATCH, szName, *model.pulTerminals, model.szCircuit.c_str(),
              szFile, subcircuit.ulTerminals);
  }
  if (!subcircuit.szIdealNode.empty()) {
    RPT_Error(MSG_ISS_IDEAL_NODE, szName, model.szCircuit.c_str(), szFile,
              subcircuit.szIdealNode.c_str());
  }
}

}  // namespace

std::optional<unsigned long> ICMFILE_PortsOfName(std::string_view szName) {
  const size_t uiSlash = szName.find_last_of("/\\");
  if (uiSlash != std::string_view::npos) szName = szName.substr(uiSlash + 1);
  const size_t uiPeriod = szName.rfind('.');
  if (uiPeriod == std::string_view::npos) return std::nullopt;
  const std::string_view szExtension = szName.substr(uiPeriod + 1);
  if (szExtension.size() < 3 || (szExtension.front() != 's' && szExtension.front() != 'S') ||
      (szExtension.back() != 'p' && szExtension.back() != 'P')) {
    return std::nullopt;
  }
  const std::string_view szDigits = szExtension.substr(1, szExtension.size() - 2);
  unsigned long ulPorts = 0;
  const auto [pEnd, ec] =
      std::from_chars(szDigits.data(), szDigits.data() + szDigits.size(), ulPorts);
  if (ec != std::errc() || pEnd != szDigits.data() + szDigits.size() || ulPorts == 0 ||
      ulPorts > kMostPorts) {
    return std::nullopt;
  }
  return ulPorts;
}

bool ICMFILE_ScanIms(const std::string &szReference) {
  auto [it, bNew] = gFiles.imsScanned.try_emplace(szReference, false);
  if (!bNew) return it->second;
  const char *szWhat = "Interconnect Model Set";
  if (szReference.size() >= CMN_PATH_MAX) {
    RPT_Error(MSG_CANNOT_ASSEMBLE_FILENAME);
    return false;
  }
  if (!MayRead(szWhat, szReference, szReference, {PARSE_ReportFile()})) return false;
  it->second = PARSE_File(szReference.c_str(), MODE_IMS) == 1;
  return it->second;
}

void ICMFILE_CheckModels(const ICMSET *pHead) {
  // The sets in the order they were read: the list runs newest first.
  std::vector<const ICMSET *> sets;
  for (const ICMSET *p = pHead; p != nullptr; p = p->pNext.get()) sets.push_back(p);
  for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
    for (const ICMMDL &model : (*it)->models) {
      // A model with both files or none has been reported; its file says nothing then.
      if (model.pszFileTs.has_value() == model.pszFileIss.has_value()) continue;
      if (model.pszFileTs) {
        CheckTouchstoneModel(model, **it);
      } else {
        CheckSubcircuitModel(model, **it);
      }
    }
  }
}

void ICMFILE_ResetRun() { gFiles = FileState(); }
