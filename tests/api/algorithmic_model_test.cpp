// algorithmic_model_test.cpp — [Algorithmic Model] … [End Algorithmic Model] of IBIS 5.0 and
// later: the form of the section and of its executable lines, the model types and directions
// each version allows, the names of the files by the version's rules, and the files looked for
// beside the .ibs file (and handed on to the .ami checker when there). Each case is a small file
// in a directory of its own, with the files it delivers, and the texts of the findings its check
// gives, read off the rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "algmdl/algmdl.h"
#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

const std::string kCComp = "C_comp          3.0pF     2.5pF     3.5pF\n";
const std::string kThresholds = "Vinl = 0.8V\nVinh = 2.0V\n";
const std::string kRange = "[Voltage Range] 3.3V      3.0V      3.6V\n";
const std::string kRamp =
    "[Ramp]\n"
    "dV/dt_r         1.0/0.5n  0.9/0.6n  1.1/0.4n\n"
    "dV/dt_f         1.0/0.5n  0.9/0.6n  1.1/0.4n\n";

// What each type needs besides its type line to draw no finding of the model section.
std::string Complete(const std::string &szType) {
  const std::string szLine = "Model_type      " + szType + "\n";
  if (szType == "Series" || szType == "Series_switch") return szLine + kRange;
  if (szType == "Terminator") return szLine + kCComp + kRange;
  if (szType == "Input") return szLine + kThresholds + kCComp + kRange;
  if (szType.rfind("I/O", 0) == 0) return szLine + kThresholds + kCComp + kRange + kRamp;
  return szLine + kCComp + kRange + kRamp;
}

// A Series_switch describes its two states last: no other keyword may follow them.
std::string States(const std::string &szType) {
  if (szType != "Series_switch") return "";
  return "[On]\n[R Series] 1 1 1\n[Off]\n[R Series] 1M 1M 1M\n";
}

// A component of one pin using model m1 of type szType, whose keywords end with szSection; szPins
// are further rows of the [Pin] table, naming the models a case adds.
std::string File(const std::string &szVersion, const std::string &szType,
                 const std::string &szSection, const std::string &szPins = "") {
  return "[IBIS Ver]      " + szVersion +
         "\n"
         "[File Name]     t.ibs\n"
         "[File Rev]      1.0\n"
         "[Component]     EXBUF1\n"
         "[Manufacturer]  Example Devices\n"
         "[Package]\n"
         "R_pkg           0.2       0.1       0.3\n"
         "L_pkg           3.0nH     2.0nH     4.0nH\n"
         "C_pkg           0.5pF     0.4pF     0.6pF\n"
         "[Pin]  signal_name  model_name\n"
         "1      IO1          m1\n"
         "2      GND          GND\n" +
         szPins + "[Model]         m1\n" + Complete(szType) + szSection + States(szType) +
         "[End]\n";
}

// The pin of the second model cases add, which a model needs to be named in the file.
const std::string kPinM2 = "3      IO2          m2\n";

std::string Section(const std::string &szLines) {
  return "[Algorithmic Model]\n" + szLines + "[End Algorithmic Model]\n";
}

// The files the examples of the format name, all delivered unless a case says otherwise.
const std::vector<std::string> kDelivered = {
    "tx_getwave.dll", "libtx_getwave.so",      "tx_getwave_params.ami",
    "rx_getwave.dll", "rx_getwave_params.ami", "sub/lib/rx.so",
    "sub/rx.ami",
};

struct Checked {
  Texts texts;                              // every finding's text but the component's
  std::vector<vortanik::Finding> findings;  // all of them
  std::vector<ALGMDL_AMI_FILE> handed;      // the .ami files handed to their checker
  vortanik::Document document;
};

// Writes t.ibs with the files beside it in a directory of its own and checks it there, from
// that directory (names in findings and paths handed on then start at the directory).
Checked Check(const std::string &szContents, const std::vector<std::string> &files = kDelivered) {
  const fs::path directory =
      fs::temp_directory_path() / ("vortanik_algmdl_" + std::to_string(getpid()));
  fs::remove_all(directory);
  fs::create_directories(directory);
  for (const std::string &szFile : files) {
    const fs::path path = directory / szFile;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "not a library\n";
  }
  std::ofstream(directory / "t.ibs", std::ios::binary) << szContents;
  Checked checked;
  ALGMDL_SetAmiCheck([&checked](const ALGMDL_AMI_FILE &file) { checked.handed.push_back(file); });
  vortanik::Options options;
  options.newer_versions = true;
  const fs::path previous = fs::current_path();
  fs::current_path(directory);
  checked.document = vortanik::load_file("t.ibs", options);
  fs::current_path(previous);
  ALGMDL_SetAmiCheck(nullptr);
  for (const vortanik::Finding &finding : checked.document.result.findings) {
    checked.findings.push_back(finding);
    // Which pins may use which model types is the component's rule, tested with it.
    if (finding.code[0] != 'C') checked.texts.push_back(finding.text);
  }
  fs::remove_all(directory);
  return checked;
}

struct Case {
  const char *szWhat;
  std::string szFile;
  Texts expected;
  std::vector<std::string> files = kDelivered;
};

void ExpectTexts(const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    EXPECT_EQ(Check(c.szFile, c.files).texts, c.expected) << c.szWhat;
  }
}

const std::string kTextExample =
    "Executable Windows_VisualStudio_32 tx_getwave.dll tx_getwave_params.ami\n"
    "Executable Solaris_cc_32 libtx_getwave.so tx_getwave_params.ami\n";
const std::string kTextDirectionalExample =
    "Executable_Tx Windows_VisualStudio_32 tx_getwave.dll tx_getwave_params.ami\n"
    "Executable_Tx Solaris_cc_32 libtx_getwave.so tx_getwave_params.ami\n"
    "Executable_Rx Windows_VisualStudio_32 rx_getwave.dll rx_getwave_params.ami\n"
    "Executable_Rx Solaris_cc_32 libtx_getwave.so rx_getwave_params.ami\n";

// ---------------------------------------------------------------------------------------------
// The section and its lines

TEST(AlgorithmicModel, TheExamplesOfTheFormatPass) {
  ExpectTexts({
      {"Executable lines of an output", File("5.1", "Output", Section(kTextExample)), {}},
      {"an input, in the latest version", File("7.2", "Input", Section(kTextExample)), {}},
      {"Executable_Tx and Executable_Rx of an I/O model, one library serving both",
       File("6.1", "I/O", Section(kTextDirectionalExample)),
       {}},
      {"files in directories below the .ibs file's, from 7.0",
       File("7.0", "Input", Section("Executable Linux_gcc4.1.2_64 sub/lib/rx.so sub/rx.ami\n")),
       {}},
  });
}

TEST(AlgorithmicModel, TheFormOfTheSection) {
  const std::string szLine = "Executable Linux_gcc_64 libtx_getwave.so tx_getwave_params.ami\n";
  ExpectTexts({
      {"no executable line",
       File("5.0", "Output", Section("")),
       {"Model 'm1': Algorithmic Model names no executable model file"}},
      {"a line that is no sub-parameter (names compare with case)",
       File("5.0", "Output", Section(szLine + "executable Linux_gcc_64 a.so a.ami\n")),
       {"Unknown Line Among Algorithmic Model Data"}},
      {"text after the keywords",
       File("5.0", "Output", "[Algorithmic Model] tx\n" + szLine + "[End Algorithmic Model] tx\n"),
       {"Incorrect Number of Line Items (2) For Algorithmic Model: Expecting 1",
        "Incorrect Number of Line Items (2) For End Algorithmic Model: Expecting 1"}},
      {"ended by another keyword, reported at its line",
       File("5.0", "Output", "[Algorithmic Model]\n" + szLine + "[Temperature Range] 25 0 100\n"),
       {"Missing [End Algorithmic Model] before this keyword."}},
      {"ended by the end of the file, which has no [End]",
       "[IBIS Ver] 5.0\n[File Name] t.ibs\n[File Rev] 1\n[Model] m1\n" + Complete("Output") +
           "[Algorithmic Model]\n" + szLine,
       {"Required keyword 'End' not found.",
        "Missing [End Algorithmic Model] before this keyword."}},
      {"an end without a beginning, and one after the end",
       File("5.0", "Output", Section(szLine) + "[End Algorithmic Model]\n"),
       {"[End Algorithmic Model] without [Algorithmic Model]."}},
      {"an end in the middle of another keyword's block",
       File("5.0", "Output", "[Temperature Range] 25 0 100\n[End Algorithmic Model]\n"),
       {"[End Algorithmic Model] without [Algorithmic Model]."}},
      {"data after the end",
       File("5.0", "Output", Section(szLine) + "Executable Linux_gcc_32 a.so a.ami\n"),
       {"Data on this line appears to be for the End Algorithmic Model keyword, which does not "
        "allow data on subsequent lines."}},
      {"once per model: the second replaces the first",
       File("5.0", "Output", Section(szLine) + Section(szLine)),
       {"Algorithmic Model Already Defined For Model 'm1'"}},
      {"two models, a section each, of the same platforms",
       File("5.0", "Output",
            Section(szLine) + "[Model] m2\n" + Complete("Output") + Section(szLine), kPinM2),
       {}},
  });
}

TEST(AlgorithmicModel, TheEntriesOfAnExecutableLine) {
  ExpectTexts({
      {"an entry missing",
       File("5.0", "Output", Section("Executable Linux_gcc_64 libtx_getwave.so\n")),
       {"Incorrect Number of Line Items (3) For Executable: Expecting 4"}},
      {"an entry too many: the first three are taken",
       File("5.0", "Output",
            Section("Executable Linux_gcc_64 libtx_getwave.so tx_getwave_params.ami x\n")),
       {"Incorrect Number of Line Items (5) For Executable: Expecting 4"}},
      {"Platform_Compiler_Bits of two fields, of bits other than 32 or 64, of an underscore in a "
       "version",
       File("5.0", "Output",
            Section("Executable Linux_64 libtx_getwave.so tx_getwave_params.ami\n"
                    "Executable Linux_gcc_16 libtx_getwave.so tx_getwave_params.ami\n"
                    "Executable Linux_gcc_4_1_64 libtx_getwave.so tx_getwave_params.ami\n"
                    "Executable _gcc_64 libtx_getwave.so tx_getwave_params.ami\n"
                    "Executable HP-UX_accA.03.52_32 libtx_getwave.so tx_getwave_params.ami\n")),
       {"Executable Platform_Compiler_Bits 'Linux_64' is not system, compiler and 32 or 64 "
        "joined by '_'.",
        "Executable Platform_Compiler_Bits 'Linux_gcc_16' is not system, compiler and 32 or 64 "
        "joined by '_'.",
        "Executable Platform_Compiler_Bits 'Linux_gcc_4_1_64' is not system, compiler and 32 or "
        "64 joined by '_'.",
        "Executable Platform_Compiler_Bits '_gcc_64' is not system, compiler and 32 or 64 joined "
        "by '_'."}},
      {"a platform given twice by one sub-parameter; Rx and Tx may share one",
       File("6.1", "I/O",
            Section("Executable_Tx Linux_gcc_64 libtx_getwave.so tx_getwave_params.ami\n"
                    "Executable_Rx Linux_gcc_64 libtx_getwave.so rx_getwave_params.ami\n"
                    "Executable_Tx Linux_gcc_64 tx_getwave.dll tx_getwave_params.ami\n")),
       {"Executable_Tx for platform 'Linux_gcc_64' is already given in this Algorithmic Model."}},
  });
}

// ---------------------------------------------------------------------------------------------
// Model types and directions, by version

TEST(AlgorithmicModel, TheModelTypesItIsBannedFrom) {
  ExpectTexts({
      {"Terminator, from 5.1",
       File("5.1", "Terminator", Section(kTextExample)),
       {"Algorithmic Model not allowed for Model_type 'Terminator'"}},
      {"Series",
       File("6.0", "Series", Section(kTextExample)),
       {"Algorithmic Model not allowed for Model_type 'Series'"}},
      {"Series_switch",
       File("7.0", "Series_switch", Section(kTextExample)),
       {"Algorithmic Model not allowed for Model_type 'Series_switch'"}},
      {"allowed in a Terminator of 5.0", File("5.0", "Terminator", Section(kTextExample)), {}},
  });
}

TEST(AlgorithmicModel, IOModelsNameTheirExecutablesByDirectionFrom61) {
  ExpectTexts({
      {"Executable in an I/O model",
       File("6.1", "I/O", Section(kTextExample)),
       {"Executable not allowed for Model_type 'I/O': use Executable_Rx or Executable_Tx.",
        "Executable not allowed for Model_type 'I/O': use Executable_Rx or Executable_Tx.",
        "Model 'm1': Algorithmic Model of Model_type 'I/O' requires Executable_Rx or "
        "Executable_Tx"}},
      {"an empty section of an I/O_ECL model needs its directions",
       File("7.0", "I/O_ECL", Section("")),
       {"Model 'm1': Algorithmic Model of Model_type 'I/O_ECL' requires Executable_Rx or "
        "Executable_Tx"}},
      {"one direction is enough",
       File("6.1", "I/O_open_sink",
            Section("Executable_Rx Linux_gcc_64 libtx_getwave.so rx_getwave_params.ami\n")),
       {}},
      {"a direction in a model of another type",
       File("6.1", "Output",
            Section("Executable_Tx Linux_gcc_64 libtx_getwave.so tx_getwave_params.ami\n")),
       {"Executable_Tx is only for I/O models, not for Model_type 'Output': use Executable."}},
      {"I/O_diff is none of the I/O types the rule names (its own rule asks for an External Model)",
       File("6.1", "I/O_diff", Section(kTextExample)),
       {"Model 'm1': Model_type 'I/O_diff' is a true differential model, which requires an "
        "[External Model]."}},
      {"the directions share an .ami file: once per file",
       File("6.1", "I/O_open_drain",
            Section("Executable_Tx Linux_gcc_64 libtx_getwave.so tx_getwave_params.ami\n"
                    "Executable_Rx Linux_gcc_64 libtx_getwave.so tx_getwave_params.ami\n"
                    "Executable_Rx Linux_gcc_32 libtx_getwave.so tx_getwave_params.ami\n")),
       {"AMI parameter file 'tx_getwave_params.ami' is named by both Executable_Rx and "
        "Executable_Tx."}},
      {"before 6.1 an I/O model may use Executable", File("6.0", "I/O", Section(kTextExample)), {}},
      {"Executable_Rx and Executable_Tx came with 6.0, and are read all the same",
       File("5.1", "I/O", Section(kTextDirectionalExample)),
       {"'Executable_Tx' requires IBIS Version 6.0 or later, the file declares 5.1.",
        "'Executable_Tx' requires IBIS Version 6.0 or later, the file declares 5.1.",
        "'Executable_Rx' requires IBIS Version 6.0 or later, the file declares 5.1.",
        "'Executable_Rx' requires IBIS Version 6.0 or later, the file declares 5.1."}},
  });
}

TEST(AlgorithmicModel, TheKeywordIsOfVersion50) {
  ExpectTexts({
      {"in a 4.2 file it is reported and read",
       File("4.2", "Terminator", Section("Executable Linux_gcc_64 a.so a.ami\n")),
       {"Keyword [Algorithmic Model] requires IBIS Version 5.0 or later, the file declares 4.2.",
        "Executable model file 'a.so' not found beside the .ibs file.",
        "AMI parameter file 'a.ami' not found beside the .ibs file.",
        "Keyword [End Algorithmic Model] requires IBIS Version 5.0 or later, the file declares "
        "4.2."}},
      {"in a 2.1 file it does not exist",
       File("2.1", "Output", Section("Executable Linux_gcc_64 a.so a.ami\n")),
       {"Invalid Keyword. Algorithmic_Model",
        "Data for unknown keyword.\nExecutable Linux_gcc_64 a.so a.ami",
        "Invalid Keyword. End_Algorithmic_Model"}},
  });
}

// ---------------------------------------------------------------------------------------------
// The files it names

TEST(AlgorithmicModel, FilesAreLookedForBesideTheIbsFileOncePerFile) {
  ExpectTexts({
      {"each missing file once, at the first line naming it",
       File("5.1", "Output",
            Section("Executable Windows_VisualStudio_32 tx.dll params.ami\n"
                    "Executable Windows_VisualStudio_64 tx.dll params.ami\n"
                    "Executable Linux_gcc_64 libtx_getwave.so params.ami\n")),
       {"Executable model file 'tx.dll' not found beside the .ibs file.",
        "AMI parameter file 'params.ami' not found beside the .ibs file."}},
      {"and once in the whole file",
       File("5.1", "Output",
            Section("Executable Linux_gcc_64 tx.so tx_getwave_params.ami\n") + "[Model] m2\n" +
                Complete("Input") +
                Section("Executable Linux_gcc_64 tx.so rx_getwave_params.ami\n"),
            kPinM2),
       {"Executable model file 'tx.so' not found beside the .ibs file."}},
      {"a directory of the file's name is no file",
       File("5.1", "Output", Section("Executable Linux_gcc_64 sub tx_getwave_params.ami\n")),
       {"Executable file name 'sub' has no period and extension.",
        "Executable model file 'sub' not found beside the .ibs file."}},
      {"nothing delivered",
       File("7.0", "Input", Section(kTextExample)),
       {"Executable model file 'tx_getwave.dll' not found beside the .ibs file.",
        "AMI parameter file 'tx_getwave_params.ami' not found beside the .ibs file.",
        "Executable model file 'libtx_getwave.so' not found beside the .ibs file."},
       {}},
  });
}

TEST(AlgorithmicModel, FileNamesFollowTheRulesOfTheVersion) {
  ExpectTexts({
      {"upper case before 7.0; the file is still looked for",
       File("5.1", "Output", Section("Executable Linux_gcc_64 Tx.so tx_getwave_params.ami\n")),
       {"Executable file name 'Tx.so' contains an upper case character 'T'.",
        "Executable model file 'Tx.so' not found beside the .ibs file."}},
      {"upper case from 7.0",
       File("7.0", "Output", Section("Executable Linux_gcc_64 Tx.so tx_getwave_params.ami\n")),
       {"Executable model file 'Tx.so' not found beside the .ibs file."}},
      {"the parameter file's extension is ami",
       File("5.1", "Output", Section("Executable Linux_gcc_64 libtx_getwave.so params.txt\n")),
       {"AMI parameter file name 'params.txt' does not have the extension 'ami'."},
       {"libtx_getwave.so", "params.txt"}},
      {"a stem longer than 40 characters in 6.1",
       File("6.1", "Output",
            Section("Executable Linux_gcc_64 libtx_getwave.so "
                    "a_parameter_file_of_a_name_longer_than_allowed.ami\n")),
       {"AMI parameter file name 'a_parameter_file_of_a_name_longer_than_allowed.ami' has a "
        "stem of more than 40 characters, the limit of IBIS 6.1.",
        "AMI parameter file 'a_parameter_file_of_a_name_longer_than_allowed.ami' not found "
        "beside the .ibs file."}},
  });
}

TEST(AlgorithmicModel, AReferenceOutsideTheDirectoryTreeIsReportedAndNotLookedFor) {
  ExpectTexts({
      {"before 7.0, through \"..\"",
       File("5.1", "Output", Section("Executable Linux_gcc_64 ../tx.so tx_getwave_params.ami\n")),
       {"Executable model file '../tx.so' is not in the directory of the .ibs file or below it."}},
      {"before 7.0, absolute, in either form",
       File("6.0", "Output",
            Section("Executable Linux_gcc_64 /lib/tx.so tx_getwave_params.ami\n"
                    "Executable Windows_VisualStudio_64 tx_getwave.dll C:\\models\\tx.ami\n")),
       {"Executable model file '/lib/tx.so' is not in the directory of the .ibs file or below it.",
        "AMI parameter file 'C:\\models\\tx.ami' is not in the directory of the .ibs file or "
        "below it."}},
      {"before 7.0, through \"..\" between backslashes",
       File("5.1", "Output",
            Section("Executable Linux_gcc_64 sub\\..\\..\\tx.so tx_getwave_params.ami\n")),
       {"Executable model file 'sub\\..\\..\\tx.so' is not in the directory of the .ibs file or "
        "below it."}},
      {"from 7.0 the file-reference rules say it",
       File("7.0", "Output",
            Section("Executable Linux_gcc_64 ../tx.so tx_getwave_params.ami\n"
                    "Executable Linux_gcc_32 /lib/tx.so tx_getwave_params.ami\n")),
       {"Executable file reference '../tx.so' contains \"./\".",
        "Executable file reference '/lib/tx.so' is an absolute path."}},
  });
}

TEST(AlgorithmicModel, TheAmiFilesFoundAreHandedOnOnceEach) {
  const Checked checked = Check(File(
      "6.1", "I/O",
      Section(kTextDirectionalExample + "Executable_Rx Linux_gcc_64 libtx_getwave.so none.ami\n" +
              "Executable_Rx Linux_gcc_32 libtx_getwave.so sub\\rx.ami\n")));
  ASSERT_EQ(checked.handed.size(), 3u);
  EXPECT_EQ(checked.handed[0].szPath, "tx_getwave_params.ami");
  EXPECT_EQ(checked.handed[0].szModel, "m1");
  EXPECT_EQ(checked.handed[0].eSub, AS_EXECUTABLE_TX);
  EXPECT_EQ(checked.handed[0].ulLine, 23u);
  EXPECT_EQ(checked.handed[1].szPath, "rx_getwave_params.ami");
  EXPECT_EQ(checked.handed[1].eSub, AS_EXECUTABLE_RX);
  // A reference written with "\" is looked for with "/" and handed on as found.
  EXPECT_EQ(checked.handed[2].szPath, "sub/rx.ami");
  EXPECT_EQ(checked.handed[2].szReference, "sub\\rx.ami");
}

TEST(AlgorithmicModel, TheDataViewKeepsTheLinesAndWhatWasFound) {
  const Checked checked =
      Check(File("5.1", "Output",
                 Section("Executable Windows_VisualStudio_32 tx_getwave.dll tx_getwave_params.ami\n"
                         "Executable Linux_gcc_64 missing.so\n")));
  ASSERT_EQ(checked.document.models.size(), 1u);
  const std::optional<vortanik::AlgorithmicModel> &section =
      checked.document.models[0].algorithmic_model;
  ASSERT_TRUE(section.has_value());
  EXPECT_EQ(section->line, 20u);
  ASSERT_EQ(section->executables.size(), 2u);
  const vortanik::AlgorithmicExecutable &first = section->executables[0];
  EXPECT_EQ(first.kind, "Executable");
  EXPECT_EQ(first.platform_compiler_bits, "Windows_VisualStudio_32");
  EXPECT_EQ(first.executable_model_file, "tx_getwave.dll");
  EXPECT_EQ(first.ami_parameter_file, "tx_getwave_params.ami");
  EXPECT_TRUE(first.executable_model_file_found);
  EXPECT_TRUE(first.ami_parameter_file_found);
  EXPECT_EQ(first.line, 21u);
  const vortanik::AlgorithmicExecutable &second = section->executables[1];
  EXPECT_EQ(second.executable_model_file, "missing.so");
  EXPECT_EQ(second.ami_parameter_file, "");
  EXPECT_FALSE(second.executable_model_file_found);
  EXPECT_FALSE(second.ami_parameter_file_found);
}

}  // namespace
