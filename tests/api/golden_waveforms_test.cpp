// golden_waveforms_test.cpp — the golden waveforms of IBIS 4.0 and later: [Test Data] with its
// sub-parameters and its near and far, single-ended and differential waveforms, [Test Load]
// with its elements and termination voltages, the references between them and to the models,
// and the data view of both. Each case is a small file and the texts of the findings its check
// gives, read off the rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// A component with a driver, Buffer1, and a receiver, Input1; szSections follows the models
// from line 27 on.
std::string File(const std::string &szVersion, const std::string &szSections) {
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
         "1      IO1          Buffer1\n"
         "2      IN1          Input1\n"
         "3      GND          GND\n"
         "[Model]         Buffer1\n"
         "Model_type      Output\n"
         "C_comp          3.0pF     2.5pF     3.5pF\n"
         "[Voltage Range] 3.3V      3.0V      3.6V\n"
         "[Ramp]\n"
         "dV/dt_r         1.0/0.5n  0.9/0.6n  1.1/0.4n\n"
         "dV/dt_f         1.0/0.5n  0.9/0.6n  1.1/0.4n\n"
         "[Model]         Input1\n"
         "Model_type      Input\n"
         "Vinl = 0.8V\n"
         "Vinh = 2.0V\n"
         "C_comp          3.0pF     2.5pF     3.5pF\n"
         "[Voltage Range] 3.3V      3.0V      3.6V\n" +
         szSections + "[End]\n";
}

// The sub-parameters of the format's example of [Test Data] (four lines); its waveforms.
const std::string kDataSubs =
    "Test_data_type Single_ended\n"
    "Driver_model Buffer1\n"
    "Test_load Load1\n";
const std::string kRisingFar =
    "[Rising Waveform Far]\n"
    "| Time            V(typ)                     V(min)                   V(max)\n"
    "   0.0000s       25.2100mV                  15.2200mV                43.5700mV\n"
    "   0.2000ns       2.3325mV                  -8.5090mV                23.4150mV\n"
    "  10.0000ns       2.7780V                     2.3600V                 3.1670V\n";
const std::string kFallingFar =
    "[Falling Waveform Far]\n"
    "   0.0000s        5.0000V                     4.5000V                 5.5000V\n"
    "   0.2000ns       4.7470V                     4.4695V                 4.8815V\n"
    "  10.0000ns       0.3950V                     0.4935V                 0.3841V\n";
// A table of two rows, for the other keywords.
std::string Table(const std::string &szKeyword) {
  return "[" + szKeyword + "]\n0.0 0.0 NA NA\n1ns 1.0 NA NA\n";
}

std::string Data(const std::string &szName, const std::string &szSubs,
                 const std::string &szWaveforms) {
  return "[Test Data] " + szName + "\n" + szSubs + szWaveforms;
}
std::string Data(const std::string &szSubs = kDataSubs) {
  return Data("Data1", szSubs, kRisingFar + kFallingFar);
}

// The format's example of [Test Load], whose receiver is Input1.
const std::string kLoadElements =
    "C1_near     = 1p\n"
    "Rs_near     = 10\n"
    "Ls_near     = 1n\n"
    "C2_near     = 1p\n"
    "Rp1_near    = 100\n"
    "Rp2_near    = 100\n"
    "Td          = 1ns\n"
    "Zo          = 50\n"
    "Rp1_far     = 100\n"
    "Rp2_far     = 100\n"
    "C2_far      = 1p\n"
    "Ls_far      = 1n\n"
    "Rs_far      = 10\n"
    "C1_far      = 1p\n"
    "R_diff_far = 100\n"
    "Receiver_model Input1\n"
    "| variable       typ            min             max\n"
    "|\n"
    "V_term1           1.5            1.4             1.6\n"
    "V_term2           0.0            0.0             0.0\n";
std::string Load(const std::string &szName = "Load1",
                 const std::string &szSubs = "Test_load_type Single_ended\n" + kLoadElements) {
  return "[Test Load] " + szName + "\n" + szSubs;
}

vortanik::Document LoadFile(const std::string &szContents) {
  const fs::path path =
      fs::temp_directory_path() / ("vortanik_golden_" + std::to_string(getpid())) / "t.ibs";
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << szContents;
  vortanik::Options options;
  options.newer_versions = true;
  vortanik::Document document = vortanik::load_file(path.string(), options);
  fs::remove_all(path.parent_path());
  return document;
}

Texts Check(const std::string &szContents) {
  Texts texts;
  for (const vortanik::Finding &finding : LoadFile(szContents).result.findings) {
    texts.push_back(finding.text);
  }
  return texts;
}

struct Case {
  const char *szWhat;
  std::string szFile;
  Texts expected;
};

void ExpectTexts(const std::vector<Case> &cases) {
  for (const Case &c : cases) EXPECT_EQ(Check(c.szFile), c.expected) << c.szWhat;
}

// ---------------------------------------------------------------------------------------------
// The format's examples

TEST(GoldenWaveforms, TheExamplesOfTheFormat) {
  ExpectTexts({
      {"test data and its load", File("4.0", Data() + Load()), {}},
      {"the load before the data, in the latest version", File("7.2", Load() + Data()), {}},
      {"the second example of a load leaves out the required Test_load_type",
       File("4.0", Data() + Load() +
                       Load("Tline_rcv",
                            "Td          = 1n\nZo          = 50\n"
                            "Receiver_model Input1\n")),
       {"Test Load 'Tline_rcv': Test_load_type Not Defined"}},
  });
}

// ---------------------------------------------------------------------------------------------
// [Test Data]

TEST(GoldenWaveforms, TheNameAndSubParametersOfTestData) {
  ExpectTexts({
      {"no name",
       File("4.0", Data("", kDataSubs, kRisingFar) + Load()),
       {"[Test Data] gives no name."}},
      {"two names",
       File("4.0", Data("Data1 Data2", kDataSubs, kRisingFar) + Load()),
       {"[Test Data] takes one name; the line holds 2 items."}},
      {"a name given twice",
       File("4.0", Data() + Data() + Load()),
       {"Test Data 'Data1' is defined twice."}},
      {"the three required sub-parameters",
       File("4.0", Data("") + Load()),
       {"Test Data 'Data1': Test_data_type Not Defined",
        "Test Data 'Data1': Driver_model Not Defined", "Test Data 'Data1': Test_load Not Defined"}},
      {"a sub-parameter given twice, the first kept",
       File("4.0", Data(kDataSubs + "Driver_model Input2\nTest_data_type Differential\n") + Load()),
       {"Driver_model Already Defined For Test Data 'Data1'",
        "Test_data_type Already Defined For Test Data 'Data1'"}},
      {"names compare with case",
       File("4.0",
            Data("Test_data_type Single_ended\ndriver_model Buffer1\nTest_load Load1\n") + Load()),
       {"Unknown Line Among Test Data Sub-Parameters",
        "Test Data 'Data1': Driver_model Not Defined"}},
      {"a reference without its name counts as given",
       File("4.0",
            Data("Test_data_type Single_ended\nDriver_model\nTest_load Load1 Load2\n") + Load()),
       {"Driver_model gives no name.",
        "Incorrect Number of Line Items (3) For Test_load: Expecting 2"}},
      {"the types are Single_ended and Differential, as written",
       File("4.0", Data("Test_data_type Single_Ended\nDriver_model Buffer1\nTest_load Load1\n") +
                       Load() +
                       Data("Data2", "Test_data_type Diff\nDriver_model Buffer1\nTest_load Load1\n",
                            kRisingFar)),
       {"Invalid Test_data_type (\"Single_Ended\") (try \"Single_ended\")",
        "Invalid Test_data_type (\"Diff\")"}},
      {"Driver_model_inv only with Differential test data",
       File("4.0", Data(kDataSubs + "Driver_model_inv Buffer1\n") + Load()),
       {"Test Data 'Data1': Driver_model_inv is only legal when Test_data_type is Differential"}},
      {"no golden waveform",
       File("4.0", Data("Data1", kDataSubs, "") + Load()),
       {"Test Data 'Data1' has no golden waveform"}},
  });
}

TEST(GoldenWaveforms, EveryReferenceResolves) {
  const std::string szDifferentialLoad = Load("Load2",
                                              "Test_load_type Differential\nReceiver_model Input1\n"
                                              "Receiver_model_inv Input1\nR_diff_near = 100\n");
  ExpectTexts({
      {"a differential pair of drivers into a differential load",
       File("4.0", Data("Data1",
                        "Test_data_type Differential\nDriver_model Buffer1\n"
                        "Driver_model_inv Buffer1\nTest_load Load2\n",
                        Table("Diff Rising Waveform Near") + Table("Rising Waveform Near")) +
                       szDifferentialLoad),
       {}},
      {"models that are not there (names compare with case)",
       File("4.0", Data("Data1",
                        "Test_data_type Differential\nDriver_model buffer1\n"
                        "Driver_model_inv Buffer2\nTest_load Load2\n",
                        kRisingFar) +
                       Load("Load2",
                            "Test_load_type Differential\nReceiver_model Input2\n"
                            "Receiver_model_inv input1\n")),
       {"Test Load 'Load2': Receiver_model 'Input2' names no [Model] of the file",
        "Test Load 'Load2': Receiver_model_inv 'input1' names no [Model] of the file",
        "Test Data 'Data1': Driver_model 'buffer1' names no [Model] of the file",
        "Test Data 'Data1': Driver_model_inv 'Buffer2' names no [Model] of the file"}},
      {"a load that is not there",
       File("4.0",
            Data("Test_data_type Single_ended\nDriver_model Buffer1\nTest_load load1\n") + Load()),
       {"Test Data 'Data1': Test_load 'load1' names no [Test Load] of the file"}},
      {"the types of data and load differ",
       File("4.0", Data("Test_data_type Single_ended\nDriver_model Buffer1\nTest_load Load2\n") +
                       szDifferentialLoad),
       {"Test Data 'Data1' is Single_ended but its Test Load 'Load2' is Differential"}},
      {"a load of a name given twice: the first is the one named",
       File("4.0", Data() + Load() + Load("Load1", "Test_load_type Differential\n")),
       {"Test Load 'Load1' is defined twice."}},
      {"the findings after the scan, the newest section first",
       File("4.0", Data("Data1", "Test_data_type Single_ended\nDriver_model B1\nTest_load L1\n",
                        kRisingFar) +
                       Data("Data2", "Test_data_type Single_ended\nDriver_model B2\nTest_load L2\n",
                            kRisingFar)),
       {"Test Data 'Data2': Driver_model 'B2' names no [Model] of the file",
        "Test Data 'Data2': Test_load 'L2' names no [Test Load] of the file",
        "Test Data 'Data1': Driver_model 'B1' names no [Model] of the file",
        "Test Data 'Data1': Test_load 'L1' names no [Test Load] of the file"}},
  });
}

// ---------------------------------------------------------------------------------------------
// The golden waveforms: V-T tables in the format of [Rising Waveform]

TEST(GoldenWaveforms, EveryKeywordReadsItsTable) {
  std::string szAll;
  for (const char *szKeyword :
       {"Rising Waveform Near", "Falling Waveform Near", "Rising Waveform Far",
        "Falling Waveform Far", "Diff Rising Waveform Near", "Diff Falling Waveform Near",
        "Diff Rising Waveform Far", "Diff Falling Waveform Far"}) {
    szAll += Table(szKeyword);
  }
  const vortanik::Document document =
      LoadFile(File("4.0", Data("Data1", kDataSubs, szAll) + Load()));
  EXPECT_TRUE(document.result.findings.empty());
  ASSERT_EQ(document.test_data.size(), 1u);
  const vortanik::TestData &data = document.test_data[0];
  const std::vector<vortanik::GoldenWaveform> *tables[] = {
      &data.rising_waveform_near,      &data.falling_waveform_near,
      &data.rising_waveform_far,       &data.falling_waveform_far,
      &data.diff_rising_waveform_near, &data.diff_falling_waveform_near,
      &data.diff_rising_waveform_far,  &data.diff_falling_waveform_far};
  unsigned long ulLine = 31;  // the first keyword's line, each table three lines
  for (const std::vector<vortanik::GoldenWaveform> *pTables : tables) {
    ASSERT_EQ(pTables->size(), 1u);
    EXPECT_EQ(pTables->front().line, ulLine);
    ASSERT_EQ(pTables->front().rows.size(), 2u);
    EXPECT_DOUBLE_EQ(*pTables->front().rows[1].time, 1e-9);
    EXPECT_EQ(pTables->front().rows[1].typ, 1.0);
    EXPECT_FALSE(pTables->front().rows[1].min.has_value());
    ulLine += 3;
  }
}

TEST(GoldenWaveforms, TheRulesOfTheTables) {
  const auto data = [](const std::string &szWaveforms) {
    return File("4.0", Data("Data1", kDataSubs, szWaveforms) + Load());
  };
  ExpectTexts({
      {"one row",
       data("[Rising Waveform Near]\n0 0 0 0\n"),
       {"Require at least 2 Data Points for Rising Waveform Near Beginning at Line 31"}},
      {"no row",
       data("[Diff Falling Waveform Far]\n" + kRisingFar),
       {"Require at least 2 Data Points for Diff Falling Waveform Far Beginning at Line 31"}},
      {"NA in the first and the last row",
       data("[Falling Waveform Near]\n0 NA 1 1\n1n 1 1 1\n2n 1 1 NA\n"),
       {"First Typical Value Cannot Be 'NA' for Falling Waveform Near Beginning at Line 31",
        "Last Maximum Value Cannot Be 'NA' for Falling Waveform Near Beginning at Line 31"}},
      {"times increase, and are numbers",
       data("[Rising Waveform Far]\n0 0 0 0\n1n 1 1 1\n1n 1 1 1\nNA 1 1 1\n2n 1 1 1\n"),
       {"Time value did not increase", "'NA' not allowed for Time value"}},
      {"four columns",
       data("[Rising Waveform Far]\n0 0 0\n1n 1 1 1 1\n"),
       {"No maximum Value Was Provided for Rising Waveform Far",
        "Incorrect Number of Line Items (5) For Rising Waveform Far: Expecting 4"}},
      {"no fixture: the load is the Test Load",
       data("[Rising Waveform Far]\nR_fixture = 50\n0 0 0 0\n1n 1 1 1\n"),
       {"Unknown Line Among Rising Waveform Far Data"}},
      {"nothing after the keyword",
       data("[Rising Waveform Far] typ\n0 0 0 0\n1n 1 1 1\n"),
       {"Incorrect Number of Line Items (2) For Rising Waveform Far: Expecting 1"}},
      {"outside a [Test Data]: reported, its table not read",
       File("4.0", Load() + "[Rising Waveform Near]\n0 NA 0 0\n" + Data()),
       {"[Rising Waveform Near] outside a [Test Data] section."}},
      {"a [Test Load] ends the [Test Data]",
       File("4.0", Data() + Load() + "[Falling Waveform Near]\n0 0 0 0\n1n 1 1 1\n"),
       {"[Falling Waveform Near] outside a [Test Data] section."}},
  });
}

TEST(GoldenWaveforms, TablesTakeTheRowLimitOfTheVersion) {
  std::string szRows = "[Rising Waveform Near]\n";
  for (int i = 0; i <= 1000; ++i) szRows += std::to_string(i) + "p 1 1 1\n";
  EXPECT_EQ(Check(File("4.0", Data("Data1", kDataSubs, szRows) + Load())),
            Texts{"Rising Waveform Near table has more than 1000 rows, the limit of IBIS 4.0."});
}

// ---------------------------------------------------------------------------------------------
// [Test Load]

TEST(GoldenWaveforms, TheElementsOfATestLoad) {
  const auto load = [](const std::string &szElements) {
    return File("4.0", Data() + Load("Load1", "Test_load_type Single_ended\n" + szElements));
  };
  ExpectTexts({
      {"every element left out: shorted or open", load(""), {}},
      {"Td needs Zo, not the other way round",
       load("Td = 1n\n"),
       {"Test Load 'Load1': Td requires Zo"}},
      {"Zo alone", load("Zo = 50\n"), {}},
      {"each parallel resistor its termination voltage",
       load("Rp1_near = 100\nRp1_far = 100\nRp2_far = 50\nV_term2 0 0 0\n"),
       {"Test Load 'Load1': Rp1_near requires V_term1",
        "Test Load 'Load1': Rp1_far requires V_term1"}},
      {"Rp2 without V_term2",
       load("Rp2_near = 100\nV_term1 1.5 1.4 1.6\n"),
       {"Test Load 'Load1': Rp2_near requires V_term2"}},
      {"an element's line is a name, \"=\" and a value",
       load("Rs_near 10\nLs_near = 1nH\nC1_near = small\nC2_far=1p\n"),
       {"Invalid Rs_near Line", "Invalid C1_near Value (\"small\")"}},
      {"the termination voltages are typical, minimum and maximum",
       load("V_term1 1.5 1.4\nV_term2 NA 0 0\n"),
       {"No maximum Value Was Provided for V_term1", "'NA' Not Allowed For Typical Value"}},
      {"an element given twice, the first kept",
       load("Zo = 50\nZo = 60\n"),
       {"Zo Already Defined For Test Load 'Load1'"}},
      {"names compare with case",
       load("zo = 50\nVterm1 1 1 1\n"),
       {"Unknown Line Among Test Load Sub-Parameters",
        "Unknown Line Among Test Load Sub-Parameters"}},
      {"the type, as written",
       File("4.0", Data() + Load("Load1", "Test_load_type Single-ended\n")),
       {"Invalid Test_load_type (\"Single-ended\")"}},
      {"no name",
       File("4.0", Data() + Load() + Load("", "Test_load_type Single_ended\n")),
       {"[Test Load] gives no name."}},
  });
}

// ---------------------------------------------------------------------------------------------
// Versions

TEST(GoldenWaveforms, TheKeywordsCameWith40) {
  ExpectTexts({
      {"in a 3.2 file every keyword is reported and read",
       File("3.2", Data("Data1", kDataSubs, kRisingFar) + Load("Load1", "Test_load_type Sin\n")),
       {"Keyword [Test Data] requires IBIS Version 4.0 or later, the file declares 3.2.",
        "Keyword [Rising Waveform Far] requires IBIS Version 4.0 or later, the file declares 3.2.",
        "Keyword [Test Load] requires IBIS Version 4.0 or later, the file declares 3.2.",
        "Invalid Test_load_type (\"Sin\")"}},
      {"in a 2.1 file they do not exist",
       File("2.1", Load("Load1", "Test_load_type Single_ended\n")),
       {"Invalid Keyword. Test_Load", "Data for unknown keyword.\nTest_load_type Single_ended"}},
  });
}

// ---------------------------------------------------------------------------------------------
// The data view

TEST(GoldenWaveforms, TheDataViewHoldsTheSectionsInFileOrder) {
  const vortanik::Document document =
      LoadFile(File("4.0", Data() + Load() +
                               Data("Data2",
                                    "Test_data_type Differential\nDriver_model Buffer1\n"
                                    "Driver_model_inv Input1\nTest_load Load1\n",
                                    kRisingFar)));
  ASSERT_EQ(document.test_data.size(), 2u);
  const vortanik::TestData &first = document.test_data[0];
  EXPECT_EQ(first.name, "Data1");
  EXPECT_EQ(first.line, 27u);
  EXPECT_EQ(first.test_data_type, "Single_ended");
  EXPECT_EQ(first.driver_model, "Buffer1");
  EXPECT_EQ(first.driver_model_inv, "");
  EXPECT_EQ(first.test_load, "Load1");
  ASSERT_EQ(first.rising_waveform_far.size(), 1u);
  EXPECT_EQ(first.rising_waveform_far[0].line, 31u);
  ASSERT_EQ(first.rising_waveform_far[0].rows.size(), 3u);
  EXPECT_DOUBLE_EQ(*first.rising_waveform_far[0].rows[0].typ, 25.21e-3);
  EXPECT_DOUBLE_EQ(*first.rising_waveform_far[0].rows[1].min, -8.509e-3);
  ASSERT_EQ(first.falling_waveform_far.size(), 1u);
  EXPECT_TRUE(first.rising_waveform_near.empty());
  EXPECT_EQ(document.test_data[1].driver_model_inv, "Input1");
  EXPECT_EQ(document.test_data[1].test_data_type, "Differential");

  ASSERT_EQ(document.test_loads.size(), 1u);
  const vortanik::TestLoad &load = document.test_loads[0];
  EXPECT_EQ(load.name, "Load1");
  EXPECT_EQ(load.line, 40u);
  EXPECT_EQ(load.test_load_type, "Single_ended");
  EXPECT_DOUBLE_EQ(*load.c1_near, 1e-12);
  EXPECT_DOUBLE_EQ(*load.td, 1e-9);
  EXPECT_EQ(load.zo, 50.0);
  EXPECT_EQ(load.r_diff_far, 100.0);
  EXPECT_FALSE(load.r_diff_near.has_value());
  EXPECT_EQ(load.receiver_model, "Input1");
  EXPECT_EQ(load.receiver_model_inv, "");
  ASSERT_TRUE(load.v_term1.has_value());
  EXPECT_EQ(load.v_term1->typ, 1.5);
  EXPECT_EQ(load.v_term1->min, 1.4);
  EXPECT_EQ(load.v_term1->max, 1.6);
}

}  // namespace
