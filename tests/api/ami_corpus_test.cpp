// ami_corpus_test.cpp — the AMI models of the shared corpus with .ami files written for them
// (tests/ami/corpus): each file beside its .ibs file, checked for every Executable line that
// names it, with what the .ibs file says of the model, passes; a file named by several lines and
// models is read once.
//
// The [Algorithmic Model] lines are found here by a plain reading of the .ibs text; once that
// keyword is read by the checker itself, check_file on the .ibs file makes these calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ami/ami.h"
#include "report/report.h"
#include "ver/ver.h"
#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

class CountSink : public RPT_SINK {
 public:
  void Write(const char *pcText, size_t uiLength) override { szOutput.append(pcText, uiLength); }
  void Finding(const RPT_FINDING &finding) override { texts.emplace_back(finding.szLayout); }
  void Dropped(RPT_Severity, size_t) override {}
  std::vector<std::string> texts;
  std::string szOutput;
};

// One Executable line: the model whose [Algorithmic Model] it is in, its sub-parameter and the
// .ami file it names.
struct EXECUTABLE_LINE {
  std::string szModel;
  AMI_EXECUTABLE eExecutable = AMI_EXEC_ANY;
  std::string szAmi;
};

std::vector<EXECUTABLE_LINE> ExecutableLines(const fs::path &ibs) {
  std::ifstream in(ibs);
  std::vector<EXECUTABLE_LINE> lines;
  std::string szLine, szModel;
  bool bAlgorithmic = false;
  while (std::getline(in, szLine)) {
    std::istringstream words(szLine);
    std::string szFirst, szPlatform, szExecutable, szAmi;
    words >> szFirst;
    if (szFirst == "[Model]") words >> szModel;
    if (szFirst == "[Algorithmic") bAlgorithmic = szLine.find("[End") == std::string::npos;
    if (szFirst == "[End") bAlgorithmic = false;
    if (!bAlgorithmic || szFirst.rfind("Executable", 0) != 0) continue;
    words >> szPlatform >> szExecutable >> szAmi;
    const AMI_EXECUTABLE eExecutable = szFirst == "Executable_Rx"   ? AMI_EXEC_RX
                                       : szFirst == "Executable_Tx" ? AMI_EXEC_TX
                                                                    : AMI_EXEC_ANY;
    lines.push_back({szModel, eExecutable, szAmi});
  }
  return lines;
}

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

  // What the .ibs file says of its models and its version.
  vortanik::Options options;
  options.newer_versions = true;
  const vortanik::Document document = vortanik::load_file((work / c.szIbs).string(), options);
  ASSERT_TRUE(document.header);
  const VER_Id eIbis = VER_FromText(document.header->ibis_version.c_str());

  const std::vector<EXECUTABLE_LINE> lines = ExecutableLines(work / c.szIbs);
  ASSERT_EQ(lines.size(), c.uiLines);
  CountSink sink;
  RPT_ResetRun();
  AMI_ResetRun();
  RPT_SetSink(&sink);
  for (const EXECUTABLE_LINE &line : lines) {
    AMI_CONTEXT context;
    context.szReference = line.szAmi;
    context.szModelName = line.szModel;
    for (const vortanik::Model &model : document.models) {
      if (model.name == line.szModel) context.szModelType = model.model_type;
    }
    ASSERT_FALSE(context.szModelType.empty()) << line.szModel;
    context.eExecutable = line.eExecutable;
    context.eIbisVersion = eIbis;
    AMI_CheckFile((work / line.szAmi).string(), context);
  }
  RPT_SetSink(nullptr);
  EXPECT_EQ(sink.texts, std::vector<std::string>());
  // Each file once, however many lines name it.
  EXPECT_EQ(AMI_Files().size(), c.amiFiles.size());
  std::string szHeadings;
  for (const char *szAmi : c.amiFiles) {
    szHeadings += std::string("\nChecking ") + szAmi + " for IBIS-AMI Compatibility...\n\n";
  }
  EXPECT_EQ(sink.szOutput, szHeadings);
  AMI_ResetRun();
  RPT_ResetRun();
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

}  // namespace
