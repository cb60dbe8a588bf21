// ami_corpus_test.cpp — the AMI models of the shared corpus with .ami files written for them
// (tests/ami/corpus): each file beside its .ibs file, the check of the .ibs file hands it on for
// every Executable line that names it, with what the .ibs file says of the model, and it passes;
// a file named by several lines and models is read once. A file whose parameters do not fit the
// direction a model uses it in is reported at its own name and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

struct CorpusModel {
  const char *szIbs;
  std::vector<const char *> amiFiles;  // written for it, beside it
  size_t uiLines;                      // its Executable lines
};

class AmiCorpus : public ::testing::TestWithParam<CorpusModel> {};

TEST_P(AmiCorpus, HandWrittenFilesPassForEveryLineThatNamesThem) {
  const CorpusModel &c = GetParam();
  const fs::path corpus = VORTANIK_CORPUS_DIR;
  if (!fs::exists(corpus / c.szIbs)) GTEST_SKIP() << "the shared corpus is not here";
  const fs::path work =
      fs::temp_directory_path() / ("vortanik_ami_corpus_" + std::to_string(getpid()));
  fs::create_directories(work);
  fs::copy_file(corpus / c.szIbs, work / c.szIbs, fs::copy_options::overwrite_existing);
  for (const char *szAmi : c.amiFiles) {
    fs::copy_file(fs::path(VORTANIK_SOURCE_DIR) / "tests/ami/corpus" / szAmi, work / szAmi,
                  fs::copy_options::overwrite_existing);
  }

  vortanik::Options options;
  options.newer_versions = true;
  const vortanik::Document document = vortanik::load_file((work / c.szIbs).string(), options);
  size_t uiLines = 0;
  for (const vortanik::Model &model : document.models) {
    if (model.algorithmic_model) uiLines += model.algorithmic_model->executables.size();
  }
  EXPECT_EQ(uiLines, c.uiLines);
  // No finding of the .ami files; each read once, however many lines name it.
  for (const vortanik::Finding &finding : document.result.findings) {
    EXPECT_EQ(finding.file.find(".ami"), std::string::npos) << finding.file << ": " << finding.text;
  }
  ASSERT_EQ(document.ami_files.size(), c.amiFiles.size());
  for (const char *szAmi : c.amiFiles) {
    const std::string szHeading = std::string("\nChecking ") + szAmi +
                                  " for IBIS-AMI Compatibility...\n\n";
    const std::string &szOutput = document.result.output;
    EXPECT_NE(szOutput.find(szHeading), std::string::npos) << szAmi;
    EXPECT_EQ(szOutput.find(szHeading), szOutput.rfind(szHeading)) << szAmi;
  }
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, AmiCorpus,
    ::testing::Values(CorpusModel{"ibis_ami_example_tx.ibs", {"ibis_ami_example_tx.ami"}, 4},
                      // Its Rx (Input) and Tx (Output) model name one file.
                      CorpusModel{"pcieg5_16gt.ibs", {"pcieg5_16gt.ami"}, 6},
                      CorpusModel{"pybert_example_rx.ibs", {"example_rx.ami"}, 4}),
    [](const ::testing::TestParamInfo<CorpusModel> &info) {
      std::string szName = info.param.szIbs;
      return szName.substr(0, szName.find('.'));
    });

// The direction a model uses a file in comes from its Executable_Rx or Executable_Tx line: a
// Tx-only parameter in the file an I/O model receives with is the file's fault, at its line.
TEST(AmiHandOff, TheDirectionOfTheLineReachesTheFile) {
  const fs::path work =
      fs::temp_directory_path() / ("vortanik_ami_hand_off_" + std::to_string(getpid()));
  fs::create_directories(work);
  const auto write = [&work](const char *szName, const std::string &szText) {
    std::ofstream(work / szName, std::ios::binary) << szText;
  };
  write("t.ibs",
        "[IBIS Ver]      6.1\n"
        "[File Name]     t.ibs\n"
        "[File Rev]      1.0\n"
        "[Component]     SERDES\n"
        "[Manufacturer]  Example Devices\n"
        "[Package]\n"
        "R_pkg           0.2       0.1       0.3\n"
        "L_pkg           3.0nH     2.0nH     4.0nH\n"
        "C_pkg           0.5pF     0.4pF     0.6pF\n"
        "[Pin]  signal_name  model_name\n"
        "1      IO1          io_buf\n"
        "2      GND          GND\n"
        "[Model]         io_buf\n"
        "Model_type      I/O\n"
        "Vinl = 0.8V\n"
        "Vinh = 2.0V\n"
        "C_comp          3.0pF     2.5pF     3.5pF\n"
        "[Voltage Range] 3.3V      3.0V      3.6V\n"
        "[Ramp]\n"
        "dV/dt_r         1.0/0.5n  0.9/0.6n  1.1/0.4n\n"
        "dV/dt_f         1.0/0.5n  0.9/0.6n  1.1/0.4n\n"
        "[Algorithmic Model]\n"
        "Executable_Rx Linux_gcc_64 io.so rx.ami\n"
        "Executable_Tx Linux_gcc_64 io.so tx.ami\n"
        "[End Algorithmic Model]\n"
        "[End]\n");
  write("io.so", "");
  const std::string szReserved =
      "    (AMI_Version (Usage Info) (Type String) (Value \"6.1\") (Description \"6.1\"))\n"
      "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
      "    (GetWave_Exists (Usage Info) (Type Boolean) (Value True))\n";
  write("tx.ami", "(io_tx\n  (Description \"Tx\")\n  (Reserved_Parameters\n" + szReserved +
                      "    (Tx_DCD (Usage Info) (Type Float) (Range 1e-12 0 2e-12))\n  )\n)\n");
  write("rx.ami", "(io_rx\n  (Description \"Rx\")\n  (Reserved_Parameters\n" + szReserved +
                      "    (Tx_DCD (Usage Info) (Type Float) (Range 1e-12 0 2e-12))\n  )\n)\n");
  vortanik::Options options;
  options.newer_versions = true;
  const vortanik::Result result = vortanik::check_file((work / "t.ibs").string(), options);
  std::vector<std::string> amiFindings;
  for (const vortanik::Finding &finding : result.findings) {
    if (finding.file.find(".ami") == std::string::npos) continue;
    amiFindings.push_back(finding.file + ":" + std::to_string(finding.line.value_or(0)) + ": " +
                          finding.code + " " + finding.text);
  }
  EXPECT_EQ(amiFindings,
            std::vector<std::string>{"rx.ami:7: A813 Tx_DCD is Tx-only, but model 'io_buf' uses "
                                     "rx.ami as its Rx file (Executable_Rx)."});
  fs::remove_all(work);
}

}  // namespace
