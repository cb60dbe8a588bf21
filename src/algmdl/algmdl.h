// algmdl.h — a model's [Algorithmic Model] … [End Algorithmic Model] (IBIS 5.0 and later): the
// executable model file of each platform with its AMI parameter (.ami) file, the model types and
// directions they may serve, and where the files lie beside the .ibs file. The files are looked
// for and nothing more: never opened, loaded or run.
#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ver/ver.h"

// ORDER ALGORITHMIC_MODEL: the sub-parameters in the order the format lists them;
// kAlgorithmicSubs is indexed by it.
enum ALGMDL_Sub : int { AS_EXECUTABLE, AS_EXECUTABLE_RX, AS_EXECUTABLE_TX, AS_COUNT };

struct ALGMDL_SUB_FACTS {
  const char *szWord;
  VER_Id eSince;  // the version that brought it
};
inline constexpr ALGMDL_SUB_FACTS kAlgorithmicSubs[] = {
    {"Executable", VER_5_0},
    {"Executable_Rx", VER_6_0},
    {"Executable_Tx", VER_6_0},
};
static_assert(std::size(kAlgorithmicSubs) == AS_COUNT, "one entry per sub-parameter");

// One Executable, Executable_Rx or Executable_Tx line; an entry the line lacks is empty.
struct ALGMDL_EXECUTABLE {
  ALGMDL_Sub eSub = AS_EXECUTABLE;
  std::string szPlatform;         // Platform_Compiler_Bits
  std::string szExecutable;       // Executable_Model_File, as written
  std::string szAmiFile;          // AMI_Parameter_File, as written
  bool bExecutableFound = false;  // a file at that path from the .ibs file's directory
  bool bAmiFileFound = false;
  unsigned long ulLine = 0;
};

struct ALGMDL {
  std::vector<ALGMDL_EXECUTABLE> executables;  // file order
  unsigned long ulLine = 0;                    // the line of its keyword
};

// An .ami file found beside the .ibs file, as the checker of AMI parameter files takes it.
struct ALGMDL_AMI_FILE {
  std::string szPath;       // the .ibs file's directory prefix and the reference, "/" between parts
  std::string szReference;  // as the .ibs file writes it
  std::string szModel;      // the model whose [Algorithmic Model] named it first
  ALGMDL_Sub eSub = AS_EXECUTABLE;  // the sub-parameter of that line
  unsigned long ulLine = 0;         // and its line
};

// Keyword line of [Algorithmic Model] in the model szModelName of type eModelType (known by
// now: the [Model] block has ended). A section already in the slot is reported and replaced.
// The new section becomes the open one.
void ALGMDL_Init(const char *szText, std::unique_ptr<ALGMDL> &pSlot, const char *szModelName,
                 int eModelType);
// One data line of the open section: an executable line, or an unknown one. The files it names
// are judged by the run's file-name rules and looked for at once.
void ALGMDL_Parse(const char *szText, ALGMDL *pAlg, const char *szModelName, int eModelType);
// End of the section, at the keyword iNewId: anything but [End Algorithmic Model] leaves it
// unended (reported at that keyword's line). A section that is not the open one gets nothing.
void ALGMDL_KeywordEnd(const ALGMDL *pAlg, const char *szModelName, int eModelType, int iNewId);
// The [End Algorithmic Model] keyword line: it closes the section just ended, or none.
void ALGMDL_End(const char *szText);

// Forgets the open section without its end checks: the model holding it has ended or is going.
void ALGMDL_Forget();

// The .ami files the run's sections named and found, each once, in the order first named.
const std::vector<ALGMDL_AMI_FILE> &ALGMDL_AmiFiles();

// The hand-off to the checker of AMI parameter files, after the scan's final checks: every
// Executable line of the models (pModels, the container's list) whose .ami file was found is
// handed to AMI_CheckFile with what the line and its model say of the file (direction, type,
// whether the model receives for a repeater of pComponents, the file's version); the checker
// reads each file once. A check set here observes the hand-off instead (for tests): it is called
// once for each file of ALGMDL_AmiFiles, in their order. It belongs to the thread that set it and
// is kept from run to run (ALGMDL_ResetRun leaves it).
using ALGMDL_AMI_CHECK = std::function<void(const ALGMDL_AMI_FILE &)>;
void ALGMDL_SetAmiCheck(ALGMDL_AMI_CHECK fnCheck);
struct MDL;
struct CMPNT;
void ALGMDL_CheckAmiFiles(const MDL *pModels, const CMPNT *pComponents);

// Module state (open section, files looked for) back to its program-start values.
void ALGMDL_ResetRun();
