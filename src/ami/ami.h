// ami.h — AMI parameter definition files (.ami, IBIS 5.0 and later): the parenthesised tree an
// [Algorithmic Model] names, read once per run and checked by the AMI rules of the AMI_Version
// it declares, then against each model that uses it; and the record kept of it.
//
// The [Algorithmic Model] reader resolves each AMI_Parameter_File of its Executable,
// Executable_Rx and Executable_Tx lines and calls AMI_CheckFile with what the .ibs file says
// about the model. A file named again (by another line, model or component) is not read again:
// only its fit with the new model is checked. A file is only ever read, and the executable model
// files beside it are never opened.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ver/ver.h"

// The sub-parameter of [Algorithmic Model] whose line names the file.
enum AMI_EXECUTABLE : int {
  AMI_EXEC_NONE = 0,  // no .ibs file: the file is checked alone
  AMI_EXEC_ANY,       // Executable: the file's direction follows the model's Model_type
  AMI_EXEC_RX,        // Executable_Rx
  AMI_EXEC_TX,        // Executable_Tx
};

// What the .ibs file knows of the model that names the file.
struct AMI_CONTEXT {
  std::string szReference;  // the file as the .ibs file names it: the name its findings carry
  std::string szModelName;  // the [Model]
  std::string szModelType;  // its Model_type as written ("Input", "I/O_diff", ...); "" unknown
  AMI_EXECUTABLE eExecutable = AMI_EXEC_NONE;
  // The model serves a pin of the first column of [Repeater Pin] (or the non-inverting pin of
  // such a differential pair): the receiver of a repeater.
  bool bRepeaterRx = false;
  VER_Id eIbisVersion = VER_COUNT;  // the .ibs file's [IBIS Ver]
};

// One AMI parameter with its leaves as written (texts of strings without their quotes).
struct AMI_PARAM {
  std::string szName;
  std::vector<std::string> groups;  // Model_Specific: the branches above it, outermost first
  std::string szUsage;              // "" when not given
  std::vector<std::string> types;   // one, or one per column of a Table
  std::string szFormat;             // "Value", "Range", ..., "DjRj"; "" when none
  std::vector<std::string> values;  // the data of the format (Table: none)
  std::vector<std::vector<std::string>> rows;  // Table: its rows, Labels left out
  std::optional<std::string> szDefault;
  std::optional<std::string> szDescription;
  unsigned long ulLine = 0;  // the line of its opening parenthesis
};

struct AMI_FILE {
  std::string szPath;  // as read
  std::string szName;  // as the findings name it
  bool bRead = false;  // opened and not too large
  std::string szRoot;
  std::string szAmiVersion;  // the value of AMI_Version; "" when the file gives none
  VER_Id eRules = VER_5_0;   // the AMI rules it was checked by
  std::optional<std::string> szDescription;
  std::vector<AMI_PARAM> reserved;       // Reserved_Parameters, in file order
  std::vector<AMI_PARAM> modelSpecific;  // Model_Specific, in file order at any depth
  unsigned long ulLine = 0;              // the root's opening parenthesis
};

// Checks the AMI parameter file at szPath for the model the context describes: reads it and
// checks its tree and parameters the first time the run names it (printing a "Checking" line
// before its findings), then whether it fits the model. Findings carry context.szReference
// (the file name when empty) and the file's own line numbers.
void AMI_CheckFile(const std::string &szPath, const AMI_CONTEXT &context);

// Checks a file named alone, by the AMI rules it declares (the run's version is set to them):
// what a check of an .ami file does. Returns false when the file could not be opened (reported
// as an .ibs file that does not open is).
bool AMI_CheckFileAlone(const std::string &szPath);

// True for a name whose extension is "ami" in any letter case.
bool AMI_IsParameterFileName(const std::string &szPath);

// The files the run read (or tried to), in the order first named. Valid until the next reset.
const std::vector<std::unique_ptr<AMI_FILE>> &AMI_Files();

// Module state (the files read and the models checked against them) back to program start.
void AMI_ResetRun();
