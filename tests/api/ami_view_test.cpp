// ami_view_test.cpp — check_file and load_file on an AMI parameter file named alone: checked by
// its own AMI rules when later versions are asked for, refused as the program refuses any name
// but an .ibs file's otherwise; the record of its parameters under the data view's names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

// Line 8 holds a value of the wrong type; the model-specific parameters are grouped.
const char kFile[] = R"((rx_model
  (Description "An example receiver")
  (Reserved_Parameters
    (AMI_Version (Usage Info) (Type String) (Value "6.1"))
    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Default True))
    (GetWave_Exists (Usage Info) (Type Boolean) (Value True))
    (Rx_Receiver_Sensitivity (Usage Info) (Type Float) (Corner 0.02 0.03 0.01))
    (Ignore_Bits (Usage Info) (Type Integer) (Value 1e-3)))
  (Model_Specific
    (ctle (Description "Peaking")
      (gain (Usage In) (Type Float) (Range 3 0 6) (Default 4.5) (Description "dB"))
      (mode (Usage In) (Type String) (List "auto" "fixed") (Description "Adaptation"))))
)
)";

class AmiView : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("vortanik_ami_view_" + std::to_string(getpid()));
    fs::create_directories(directory_);
    path_ = (directory_ / "rx.ami").string();
    std::ofstream(path_, std::ios::binary) << kFile;
  }
  void TearDown() override { fs::remove_all(directory_); }
  fs::path directory_;
  std::string path_;
};

vortanik::Options Newer() {
  vortanik::Options options;
  options.newer_versions = true;
  return options;
}

TEST_F(AmiView, CheckedAloneByItsOwnRules) {
  const vortanik::Result result = vortanik::check_file(path_, Newer());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.checker, "6.1");
  EXPECT_FALSE(result.passed);
  EXPECT_EQ(result.output,
            "VORTANIK V2.1.15\n"
            "\n"
            "Checking rx.ami for IBIS-AMI Compatibility...\n"
            "\n"
            "ERROR (line    8) -\n"
            "    Parameter 'Ignore_Bits': 1e-3 is not a value of Type Integer.\n"
            "\n"
            "Errors  : 1\n"
            "\n"
            "File Failed\n");
  ASSERT_EQ(result.findings.size(), 1u);
  EXPECT_EQ(result.findings[0].file, "rx.ami");
  EXPECT_EQ(result.findings[0].line, 8u);
  EXPECT_EQ(result.findings[0].code, "A619");
}

// Without later versions the name is refused as the program refuses it.
TEST_F(AmiView, RefusedWithoutLaterVersions) {
  const vortanik::Result result = vortanik::check_file(path_);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.output, "VORTANIK V2.1.15\nERROR - File Name Requires '.ibs' Extension.\n");
  EXPECT_TRUE(vortanik::load_file(path_).ami_files.empty());
}

TEST_F(AmiView, MissingFileIsStatusTwo) {
  const vortanik::Result result = vortanik::check_file((directory_ / "no.ami").string(), Newer());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.output,
            "VORTANIK V2.1.15\nERROR - Unable To Open File '" + directory_.string() + "/no.ami'\n");
}

TEST_F(AmiView, TheRecordHoldsTheParametersAsWritten) {
  const vortanik::Document document = vortanik::load_file(path_, Newer());
  ASSERT_EQ(document.ami_files.size(), 1u);
  EXPECT_FALSE(document.header);
  const vortanik::AmiFile &file = document.ami_files[0];
  EXPECT_EQ(file.file, "rx.ami");
  EXPECT_EQ(file.root, "rx_model");
  EXPECT_EQ(file.ami_version, "6.1");
  EXPECT_EQ(file.rules, "6.1");
  EXPECT_EQ(file.description, "An example receiver");
  EXPECT_EQ(file.line, 1u);
  ASSERT_EQ(file.reserved_parameters.size(), 5u);
  const vortanik::AmiParameter &impulse = file.reserved_parameters[1];
  EXPECT_EQ(impulse.name, "Init_Returns_Impulse");
  EXPECT_EQ(impulse.format, "");
  EXPECT_EQ(impulse.default_value, "True");
  const vortanik::AmiParameter &sensitivity = file.reserved_parameters[3];
  EXPECT_EQ(sensitivity.usage, "Info");
  EXPECT_EQ(sensitivity.types, std::vector<std::string>{"Float"});
  EXPECT_EQ(sensitivity.format, "Corner");
  EXPECT_EQ(sensitivity.values, (std::vector<std::string>{"0.02", "0.03", "0.01"}));
  EXPECT_EQ(sensitivity.line, 7u);
  ASSERT_EQ(file.model_specific_parameters.size(), 2u);
  const vortanik::AmiParameter &mode = file.model_specific_parameters[1];
  EXPECT_EQ(mode.name, "mode");
  EXPECT_EQ(mode.groups, std::vector<std::string>{"ctle"});
  EXPECT_EQ(mode.values, (std::vector<std::string>{"auto", "fixed"}));
  EXPECT_EQ(mode.description, "Adaptation");
  EXPECT_EQ(mode.line, 12u);
}

}  // namespace
