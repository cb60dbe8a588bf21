// model_newer_test.cpp — the model level of IBIS 3.0 and later: the Model_type values and
// [Model] sub-parameters each version brought and what each type requires, [Model Spec],
// [Receiver Thresholds], [External Reference], [C Comp Corner], the waveform limits, every model
// named by a pin, selector, series pin mapping or driver schedule, and the cross-checks on the
// new types and values. Each case is a small file and the texts of the findings its check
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

// A component whose pins 1 and 2 use model m1, then the model: szComponent after the [Pin]
// table, szModel after the [Model] line.
std::string File(const std::string &szVersion, const std::string &szModel,
                 const std::string &szComponent = "") {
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
         "2      IO2          m1\n"
         "3      GND          GND\n" +
         szComponent + "[Model]         m1\n" + szModel + "[End]\n";
}

const std::string kCComp = "C_comp          3.0pF     2.5pF     3.5pF\n";
const std::string kThresholds = "Vinl = 0.8V\nVinh = 2.0V\n";
const std::string kRange = "[Voltage Range] 3.3V      3.0V      3.6V\n";
const std::string kRamp =
    "[Ramp]\n"
    "dV/dt_r         1.0/0.5n  0.9/0.6n  1.1/0.4n\n"
    "dV/dt_f         1.0/0.5n  0.9/0.6n  1.1/0.4n\n";
// A complete input model, its last sub-parameter line before szAfterCComp and its keywords.
std::string InputModel(const std::string &szAfterCComp = "", const std::string &szKeywords = "") {
  return "Model_type      Input\n" + kThresholds + kCComp + szAfterCComp + szKeywords + kRange;
}
// The single-ended receiver thresholds the format requires.
const std::string kSingleEnded =
    "Vth = 1.5V\nVinh_ac = +225mV\nVinh_dc = +100mV\nVinl_ac = -225mV\nVinl_dc = -100mV\n"
    "Tslew_ac = 1.2ns\n";
const std::string kDifferential =
    "Vcross_low = 0.65V\nVcross_high = 0.90V\nVdiff_ac = +200mV\nVdiff_dc = +100mV\n"
    "Tdiffslew_ac = 200ps\n";

struct Checked {
  vortanik::Result result;
  Texts texts;   // every finding's text, in order
  Texts errors;  // the errors' texts alone
};

Checked Check(const std::string &szContents) {
  const fs::path path =
      fs::temp_directory_path() / ("vortanik_model_newer_" + std::to_string(getpid())) / "t.ibs";
  fs::create_directories(path.parent_path());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << szContents;
  }
  vortanik::Options options;
  options.newer_versions = true;
  Checked checked{vortanik::check_file(path.string(), options), {}, {}};
  for (const vortanik::Finding &finding : checked.result.findings) {
    // The component's own rules (which pins may name which model types) are another family's,
    // tested with it; the fixture's [Pin] names m1 whatever its type.
    if (finding.code[0] == 'C') continue;
    checked.texts.push_back(finding.text);
    if (finding.severity == vortanik::Severity::error) checked.errors.push_back(finding.text);
  }
  fs::remove_all(path.parent_path());
  return checked;
}

struct Case {
  const char *szWhat;
  std::string szFile;
  Texts expected;
};

void ExpectTexts(const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    EXPECT_EQ(Check(c.szFile).texts, c.expected) << c.szWhat;
  }
}

// ---------------------------------------------------------------------------------------------
// Model_type

TEST(ModelNewer, WhatEachLaterModelTypeRequires) {
  ExpectTexts({
      {"a series element needs neither C_comp nor [Ramp]",
       File("3.0", "Model_type Series\n" + kRange),
       {}},
      {"a series switch neither (it needs its two states)",
       File("3.0", "Model_type Series_switch\n" + kRange + "[On]\n[Off]\n"),
       {}},
      {"3-state_ECL drives: it needs [Ramp], not Vinl or Vinh",
       File("3.2", "Model_type 3-state_ECL\n" + kCComp + kRange),
       {"Model 'm1': Ramp Not Defined"}},
      {"3-state_ECL complete",
       File("3.2", "Model_type 3-state_ECL\n" + kCComp + kRamp + kRange),
       {}},
      // Without its [External Model] a true differential model is reported as such.
      {"a true differential input needs no C_comp, [Ramp], Vinl or Vinh",
       File("4.1", "Model_type Input_diff\n" + kRange),
       {"Model 'm1': Model_type 'Input_diff' is a true differential model, which requires an "
        "[External Model]."}},
      {"a true differential output needs [Ramp] but no C_comp",
       File("4.1", "Model_type Output_diff\n" + kRange),
       {"Model 'm1': Model_type 'Output_diff' is a true differential model, which requires an "
        "[External Model].", "Model 'm1': Ramp Not Defined"}},
      {"I/O_diff and 3-state_diff likewise",
       File("7.0",
            "Model_type I/O_diff\n" + kRamp + kRange + "[Model] m2\nModel_type 3-state_diff\n" +
                kRange,
            "4      IO4          m2\n"),
       {"Model 'm1': Model_type 'I/O_diff' is a true differential model, which requires an "
        "[External Model].", "Model 'm2': Model_type '3-state_diff' is a true differential model, which requires an "
        "[External Model].",
        "Model 'm2': Ramp Not Defined"}},
      {"a type in the wrong case is no type: everything is required",
       File("5.0", "Model_type      series\n" + kRange),
       {"Invalid Model_type (\"series\") (try \"Series\")", "Model 'm1': C_comp Not Defined",
        "Model 'm1': Ramp Not Defined"}},
  });
}

TEST(ModelNewer, AModelTypeNewerThanTheFileIsReportedAndReadAllTheSame) {
  ExpectTexts({
      {"3-state_ECL came with 3.2",
       File("3.1", "Model_type 3-state_ECL\n" + kCComp + kRamp + kRange),
       {"'3-state_ECL' requires IBIS Version 3.2 or later, the file declares 3.1."}},
      {"the _diff types with 4.1",
       File("4.0", "Model_type Input_diff\n" + kRange),
       {"'Input_diff' requires IBIS Version 4.1 or later, the file declares 4.0.",
        "Model 'm1': Model_type 'Input_diff' is a true differential model, which requires an "
        "[External Model]."}},
      {"Series with 3.0", File("3.0", "Model_type Series\n" + kRange), {}},
  });
}

// In a 2.1 run the later values do not exist: the findings stay those of 2.1.
TEST(ModelNewer, LaterModelItemsDoNotExistInA21File) {
  ExpectTexts({
      {"3-state_ECL",
       File("2.1", "Model_type 3-state_ECL\n" + kCComp + kRamp + kRange),
       {"Invalid Model_type (\"3-state_ECL\")"}},
      {"Series needs [Ramp] as any invalid type does",
       File("2.1", "Model_type Series\n" + kCComp + kRange),
       {"Invalid Model_type (\"Series\")", "Model 'm1': Ramp Not Defined"}},
      {"C_comp_pullup and Rref_diff are unknown lines",
       File("2.1", InputModel("C_comp_pullup 1p 1p 1p\nRref_diff = 100\n")),
       {"Unknown Line Among Model Data", "Unknown Line Among Model Data"}},
      {"[External Reference] is no keyword",
       File("2.1", InputModel("", "[External Reference] 1 1 1\n")),
       {"Invalid Keyword. External_Reference"}},
  });
}

// ---------------------------------------------------------------------------------------------
// C_comp and its parts, Rref_diff and Cref_diff

TEST(ModelNewer, CCompOrOneOfItsPartsIsRequired) {
  const std::string szInput = "Model_type Input\n" + kThresholds;
  ExpectTexts({
      {"a part stands for C_comp",
       File("4.0", szInput + "C_comp_pulldown 1p NA NA\n" + kRange),
       {}},
      {"all four parts",
       File("4.0", szInput +
                       "C_comp_pullup 1p NA NA\nC_comp_pulldown 1p NA NA\n"
                       "C_comp_power_clamp 1p NA NA\n"
                       "C_comp_gnd_clamp 1p NA NA\n" +
                       kRange),
       {}},
      {"C_comp beside its parts is allowed",
       File("4.0", InputModel("C_comp_gnd_clamp 1p 0.5p 1.5p\n")),
       {}},
      {"none of them", File("4.0", szInput + kRange), {"Model 'm1': C_comp Not Defined"}},
      {"a part in a file before 4.0 is reported and counts",
       File("3.2", szInput + "C_comp_pullup 1p NA NA\n" + kRange),
       {"'C_comp_pullup' requires IBIS Version 4.0 or later, the file declares 3.2."}},
  });
}

TEST(ModelNewer, CCompPartsFollowTheRulesOfCComp) {
  ExpectTexts({
      {"NA only for min and max",
       File("4.0", InputModel("C_comp_power_clamp NA 1p 1p\n")),
       {"'NA' Not Allowed For Typical Value"}},
      {"three columns",
       File("4.0", InputModel("C_comp_pullup 1p\n")),
       {"No minimum Value Was Provided for C_comp_pullup",
        "No maximum Value Was Provided for C_comp_pullup"}},
      {"given twice",
       File("4.0", InputModel("C_comp_gnd_clamp 1p 1p 1p\nC_comp_gnd_clamp 2p 2p 2p\n")),
       {"C_comp_gnd_clamp Already Defined For Model 'm1'"}},
      {"the range of C_comp",
       File("4.0", InputModel("C_comp_pulldown 2nF 1pF -1pF\n")),
       {"Model 'm1': C_comp_pulldown TYP value 2000pF out of expected range (0pF, 1000pF)",
        "Model 'm1': C_comp_pulldown MAX value -1pF out of expected range (0pF, 1000pF)"}},
  });
}

TEST(ModelNewer, DifferentialTimingTestLoad) {
  ExpectTexts({
      {"both from 4.1", File("4.1", InputModel("Rref_diff = 100\nCref_diff = 5pF\n")), {}},
      {"before 4.1",
       File("4.0", InputModel("Cref_diff = 5pF\n")),
       {"'Cref_diff' requires IBIS Version 4.1 or later, the file declares 4.0."}},
      {"the line form of Rref",
       File("4.1", InputModel("Rref_diff 100\nCref_diff = 5pF\nCref_diff = 6pF\n")),
       {"Invalid Rref_diff Line", "Cref_diff Already Defined For Model 'm1'"}},
  });
}

// ---------------------------------------------------------------------------------------------
// [Model Spec]

std::string SpecFile(const std::string &szVersion, const std::string &szLines) {
  return File(szVersion, InputModel("", "[Model Spec]\n" + szLines));
}

TEST(ModelNewer, ModelSpecLinesAreTriples) {
  ExpectTexts({
      {"typical values, NA for the others",
       SpecFile("3.0", "Vinh 3.5 3.15 3.85\nVinl 1.5 NA NA\n"),
       {}},
      {"the typical value is required",
       SpecFile("3.0", "Vinh NA 3.15 3.85\n"),
       {"'NA' Not Allowed For Typical Value"}},
      {"all four columns",
       SpecFile("3.0", "Vinh 3.5\n"),
       {"No minimum Value Was Provided for Vinh", "No maximum Value Was Provided for Vinh"}},
      {"a value that is no number",
       SpecFile("3.0", "Vinl 1.5 low NA\n"),
       {"Invalid Minimum Value (\"low\")"}},
      {"names compare with case",
       SpecFile("3.0", "vinh 3.5 NA NA\n"),
       {"Unknown Line Among Model Spec Data"}},
      {"given twice, the first kept",
       SpecFile("3.0", "Vinh 3.5 NA NA\nVinh 3.6 NA NA\n"),
       {"Vinh Already Defined For Model 'm1'"}},
      {"text after the keyword",
       File("3.0", InputModel("", "[Model Spec] now\n")),
       {"Incorrect Number of Line Items (2) For Model Spec: Expecting 1"}},
  });
}

TEST(ModelNewer, ModelSpecSubParametersByVersion) {
  ExpectTexts({
      {"Vmeas came with 3.2",
       SpecFile("3.0", "Vmeas 1.5 NA NA\n"),
       {"'Vmeas' requires IBIS Version 3.2 or later, the file declares 3.0."}},
      {"Vref with 4.0",
       SpecFile("3.2", "Vmeas 1.5 NA NA\nVref 0 NA NA\n"),
       {"'Vref' requires IBIS Version 4.0 or later, the file declares 3.2."}},
      {"Rref_diff with 4.1",
       SpecFile("4.0", "Rref_diff 100 90 110\n"),
       {"'Rref_diff' requires IBIS Version 4.1 or later, the file declares 4.0."}},
      {"the overshoot areas with 5.0",
       SpecFile("4.2", "D_overshoot_area_h 0.38n NA NA\nD_overshoot_ampl_h 0.9 NA NA\n"),
       {"'D_overshoot_area_h' requires IBIS Version 5.0 or later, the file declares 4.2.",
        "'D_overshoot_ampl_h' requires IBIS Version 5.0 or later, the file declares 4.2."}},
      {"the weak tie-ups with 5.1",
       SpecFile("5.0", "Weak_I -10u NA NA\nWeak_V 1.5 NA NA\n"),
       {"'Weak_I' requires IBIS Version 5.1 or later, the file declares 5.0.",
        "'Weak_V' requires IBIS Version 5.1 or later, the file declares 5.0."}},
      {"the keyword itself with 3.0",
       File("2.1", InputModel("", "[Model Spec]\n")),
       {"Invalid Keyword. Model_Spec"}},
  });
}

TEST(ModelNewer, ModelSpecSubParametersThatNeedOthers) {
  ExpectTexts({
      {"hysteresis needs all four thresholds",
       SpecFile("3.0", "Vinh- 1.6 NA NA\nVinl+ 1.1 NA NA\n"),
       {"Model 'm1': Model Spec gives Vinh- but not all of Vinh+, Vinh-, Vinl+ and Vinl-"}},
      {"all four",
       SpecFile("3.0",
                "Vinh+ 2.0 NA NA\nVinh- 1.6 NA NA\nVinl+ 1.1 NA NA\n"
                "Vinl- 0.6 NA NA\n"),
       {}},
      {"dynamic overshoot needs the static one and the time",
       SpecFile("3.0",
                "D_overshoot_high 6.0 5.5 6.5\nD_overshoot_low -1 -1 -1\n"
                "S_overshoot_low -0.5 NA NA\n"),
       {"Model 'm1': Model Spec D_overshoot_high requires S_overshoot_high",
        "Model 'm1': Model Spec D_overshoot_high requires D_overshoot_time",
        "Model 'm1': Model Spec D_overshoot_low requires D_overshoot_time"}},
      {"with both areas and both amplitudes the other limits are optional",
       SpecFile("5.0",
                "D_overshoot_high 6.0 NA NA\nD_overshoot_area_h 0.38n NA NA\n"
                "D_overshoot_area_l 0.38n NA NA\nD_overshoot_ampl_h 0.9 NA NA\n"
                "D_overshoot_ampl_l 0.9 NA NA\n"),
       {}},
      {"an area needs its amplitude",
       SpecFile("5.0", "D_overshoot_area_l 0.38n NA NA\n"),
       {"Model 'm1': Model Spec D_overshoot_area_l requires D_overshoot_ampl_l"}},
      {"pulse immunity needs Pulse_time",
       SpecFile("3.0", "Pulse_high 3 NA NA\nPulse_low 0 NA NA\n"),
       {"Model 'm1': Model Spec Pulse_high requires Pulse_time",
        "Model 'm1': Model Spec Pulse_low requires Pulse_time"}},
      {"an edge's test load needs the other edge's",
       SpecFile("4.0", "Cref_rising 10p 10p 10p\nVmeas_falling 2.0 1.8 2.2\n"),
       {"Model 'm1': Model Spec Cref_rising requires Cref_falling",
        "Model 'm1': Model Spec Vmeas_falling requires Vmeas_rising"}},
      {"a weak tie-up is a resistance or a current, with its voltage",
       SpecFile("5.1", "Weak_R 10k NA NA\n"),
       {"Model 'm1': Model Spec Weak_R requires Weak_V"}},
      {"a weak voltage alone",
       SpecFile("5.1", "Weak_V 1.5 NA NA\n"),
       {"Model 'm1': Model Spec Weak_V requires Weak_R or Weak_I"}},
  });
}

TEST(ModelNewer, ModelSpecSubParametersThatExcludeOthers) {
  ExpectTexts({
      {"a value beside its edge-specific versions",
       SpecFile("4.0", "Vref 0.9 NA NA\nVref_rising 0 NA NA\nVref_falling 3.3 NA NA\n"),
       {"Model 'm1': Model Spec Vref may not be used with Vref_rising",
        "Model 'm1': Model Spec Vref may not be used with Vref_falling"}},
      {"a weak resistance and a weak current",
       SpecFile("5.1", "Weak_R 10k NA NA\nWeak_I -10u NA NA\nWeak_V 1.5V NA NA\n"),
       {"Model 'm1': Model Spec Weak_R may not be used with Weak_I"}},
      {"amplitudes are given as absolute values",
       SpecFile("5.0", "D_overshoot_ampl_h 0.9 -0.1 NA\n"),
       {"D_overshoot_ampl_h should be an absolute (non-negative) value"}},
  });
}

TEST(ModelNewer, ARepeatedModelSpecReplacesTheFirst) {
  // The first block's end is checked at the second keyword; the second block is a new one.
  ExpectTexts({{"two blocks",
                File("3.0", InputModel("",
                                       "[Model Spec]\nPulse_high 3 NA NA\n[Model Spec]\n"
                                       "Pulse_high 3 NA NA\nPulse_time 3n NA NA\n")),
                {"Model 'm1': Model Spec Pulse_high requires Pulse_time",
                 "Model Spec Already Defined For Model 'm1'"}}});
}

// ---------------------------------------------------------------------------------------------
// [Receiver Thresholds]

std::string ThresholdsFile(const std::string &szVersion, const std::string &szLines,
                           const std::string &szType = "Input", const std::string &szComponent = "",
                           const std::string &szAfter = "") {
  return File(szVersion,
              "Model_type " + szType + "\n" + kThresholds + kCComp + "[Receiver Thresholds]\n" +
                  szLines + szAfter + kRamp + kRange,
              szComponent);
}

const std::string kDiffPin =
    "[Diff Pin]  inv_pin  vdiff  tdelay_typ  tdelay_min  tdelay_max\n"
    "1           2        0.1V   0ns         NA          NA\n";

// The file with pins 1 and 2 naming model selector sel, which lists m1.
std::string ThroughSelector(std::string szFile) {
  for (const char *szRow : {"1      IO1          m1\n", "2      IO2          m1\n"}) {
    const std::string szFrom(szRow);
    const size_t uiAt = szFile.find(szFrom);
    szFile.replace(uiAt, szFrom.size(), szFrom.substr(0, szFrom.size() - 3) + "sel\n");
  }
  szFile.insert(szFile.rfind("[End]"), "[Model Selector] sel\nm1  the only mode\n");
  return szFile;
}

TEST(ModelNewer, ReceiverThresholdsOfEachKindOfReceiver) {
  ExpectTexts({
      {"a single-ended receiver", ThresholdsFile("4.0", kSingleEnded), {}},
      {"a single-ended receiver lacking thresholds",
       ThresholdsFile("4.0", "Vth = 1.5V\nVinh_dc = +100mV\nVinl_ac = -225mV\n"),
       {"Model 'm1': Receiver Thresholds of a single-ended receiver requires Vinh_ac",
        "Model 'm1': Receiver Thresholds of a single-ended receiver requires Vinl_dc",
        "Model 'm1': Receiver Thresholds of a single-ended receiver requires Tslew_ac"}},
      {"a model of a [Diff Pin] pair is a differential receiver",
       ThresholdsFile("4.0", kDifferential, "I/O", kDiffPin),
       {}},
      {"which needs the differential thresholds",
       ThresholdsFile("4.0", kSingleEnded + "Vcross_low = 0.65V\n", "I/O", kDiffPin),
       {"Model 'm1': Receiver Thresholds of a differential receiver requires Vcross_high",
        "Model 'm1': Receiver Thresholds of a differential receiver requires Vdiff_ac",
        "Model 'm1': Receiver Thresholds of a differential receiver requires Vdiff_dc",
        "Model 'm1': Receiver Thresholds of a differential receiver requires Tdiffslew_ac"}},
      {"a pair's pins reach the model through a model selector too",
       ThroughSelector(
           ThresholdsFile("4.0", kSingleEnded + "Vcross_low = 0.65V\n", "I/O", kDiffPin)),
       {"Model 'm1': Receiver Thresholds of a differential receiver requires Vcross_high",
        "Model 'm1': Receiver Thresholds of a differential receiver requires Vdiff_ac",
        "Model 'm1': Receiver Thresholds of a differential receiver requires Vdiff_dc",
        "Model 'm1': Receiver Thresholds of a differential receiver requires Tdiffslew_ac"}},
      {"so does a true differential model",
       File("4.1",
            "Model_type Input_diff\n[Receiver Thresholds]\nVcross_low = 0.65V\n"
            "Vcross_high = 0.90V\nVdiff_ac = +200mV\nVdiff_dc = +100mV\n" +
                kRange),
       {"Model 'm1': Model_type 'Input_diff' is a true differential model, which requires an "
        "[External Model].",
        "Model 'm1': Receiver Thresholds of a differential receiver requires Tdiffslew_ac"}},
  });
}

TEST(ModelNewer, ReceiverThresholdsOnlyForInputsAndRightAfterTheModel) {
  ExpectTexts({
      {"an output has no receiver, and what its block lacks is not reported",
       ThresholdsFile("4.0", "Vth = 1.5V\n", "Output"),
       {"Receiver Thresholds not valid for Model_type 'Output'"}},
      {"nor does a series element",
       File("4.0", "Model_type Series\n[Receiver Thresholds]\n" + kSingleEnded + kRange),
       {"Receiver Thresholds not valid for Model_type 'Series'"}},
      {"after [Model Spec]",
       File("4.0",
            InputModel("", "[Model Spec]\nVinh 2.0 NA NA\n[Receiver Thresholds]\n" + kSingleEnded)),
       {}},
      {"after another keyword of the model",
       File("4.0", "Model_type Input\n" + kThresholds + kCComp + kRange +
                       "[Receiver Thresholds]\n" + kSingleEnded),
       {"Receiver Thresholds must precede the model's keywords but Model Spec"}},
  });
}

TEST(ModelNewer, ReceiverThresholdsLinesAndTheSupplyTheyTrack) {
  ExpectTexts({
      {"a sensitivity needs its supply",
       ThresholdsFile("4.0", kSingleEnded + "Threshold_sensitivity = 0.45\n"),
       {"Model 'm1': Receiver Thresholds Threshold_sensitivity requires Reference_supply"}},
      {"with it",
       ThresholdsFile("4.0", kSingleEnded + "Threshold_sensitivity = 0.45\n"
                                            "Reference_supply Power_clamp_ref\n"),
       {}},
      {"supplies are words of a table",
       ThresholdsFile("4.0", kSingleEnded + "Reference_supply pullup_ref\nReference_supply Vdd\n"),
       {"Invalid Reference_supply (\"pullup_ref\") (try \"Pullup_ref\")",
        "Reference_supply Already Defined For Model 'm1'"}},
      {"written with an equals sign",
       ThresholdsFile("4.0", kSingleEnded + "Reference_supply = Pullup_ref\n"),
       {"Invalid Reference_supply Line"}},
      {"Ext_ref came with 4.1 and needs [External Reference]",
       ThresholdsFile("4.0", kSingleEnded + "Reference_supply Ext_ref\n"),
       {"'Ext_ref' requires IBIS Version 4.1 or later, the file declares 4.0.",
        "Model 'm1': Reference_supply Ext_ref requires External Reference"}},
      {"Ext_ref with its reference",
       ThresholdsFile("4.1", kSingleEnded + "Reference_supply Ext_ref\n", "Input", "",
                      "[External Reference] 1.0V 0.95V 1.05V\n"),
       {}},
      {"numbers are not fractions",
       ThresholdsFile("4.0", kSingleEnded + "Threshold_sensitivity = 1/2\n"
                                            "Reference_supply Pullup_ref\n"),
       {"Invalid Threshold_sensitivity Value (\"1/2\")"}},
      {"names compare with case",
       ThresholdsFile("4.0", kSingleEnded + "vth = 1.5\n"),
       {"Unknown Line Among Receiver Thresholds Data"}},
      {"given twice",
       ThresholdsFile("4.0", kSingleEnded + "Vth = 1.6V\n"),
       {"Vth Already Defined For Model 'm1'"}},
  });
}

// ---------------------------------------------------------------------------------------------
// [External Reference], [C Comp Corner]

TEST(ModelNewer, ExternalReferenceIsATripleOnItsKeywordLine) {
  const auto file = [](const std::string &szVersion, const std::string &szLine) {
    return File(szVersion, InputModel("", "[External Reference] " + szLine + "\n"));
  };
  ExpectTexts({
      {"smallest to largest", file("4.1", "1.00V 0.95V 1.05V"), {}},
      {"NA for min and max only",
       file("4.1", "NA 0.95V 1.05V"),
       {"'NA' Not Allowed For Typical Value"}},
      {"out of order",
       file("4.1", "1.00V 1.05V 0.95V"),
       {"External Reference should hold its smallest value under min, its largest under max"}},
      {"out of order around an NA",
       file("4.1", "1.00V NA 0.95V"),
       {"External Reference should hold its smallest value under min, its largest under max"}},
      {"before 4.1",
       file("4.0", "1.00V 0.95V 1.05V"),
       {"Keyword [External Reference] requires IBIS Version 4.1 or later, the file declares 4.0."}},
      {"its values stand on its line",
       File("4.1",
            InputModel("", "[External Reference] 1 1 1\n1 1 1\n[External Reference] 1 1 1\n")),
       {"Expecting Keyword.  Invalid Line", "External Reference Already Defined For Model 'm1'"}},
  });
}

TEST(ModelNewer, CCompCornerGivesTheValuesOfEachCorner) {
  const auto file = [](const std::string &szLines) {
    return File("5.1", InputModel("", "[C Comp Corner]\n" + szLines));
  };
  ExpectTexts({
      {"values by corner, not by magnitude", file("C_comp 7.0pF 9.0pF 5.0pF\n"), {}},
      {"the parts instead of C_comp", file("C_comp_pullup 3.0pF 3.5pF 2.5pF\n"), {}},
      {"neither",
       file("| nothing\n"),
       {"Model 'm1': C Comp Corner requires C_comp or one of the C_comp_* sub-parameters"}},
      {"NA for min and max only",
       file("C_comp NA 9.0pF 5.0pF\n"),
       {"'NA' Not Allowed For Typical Value"}},
      {"its sub-parameters only",
       file("C_comp 7p 9p 5p\nC_fixture 1p 1p 1p\n"),
       {"Unknown Line Among C Comp Corner Data"}},
      {"given twice",
       file("C_comp 7p 9p 5p\nC_comp 7p 9p 5p\n"),
       {"C_comp Already Defined For Model 'm1'"}},
      {"the range of C_comp",
       file("C_comp_gnd_clamp 1p 1.5nF 0.5p\n"),
       {"Model 'm1': C Comp Corner C_comp_gnd_clamp MIN value 1500pF out of expected range (0pF, "
        "1000pF)"}},
      {"before 5.1",
       File("5.0", InputModel("", "[C Comp Corner]\nC_comp 7p 9p 5p\n")),
       {"Keyword [C Comp Corner] requires IBIS Version 5.1 or later, the file declares 5.0."}},
  });
}

// ---------------------------------------------------------------------------------------------
// Waveforms

// An output model with nRising and nFalling waveform tables of nRows rows each.
std::string WaveformFile(const std::string &szVersion, int nRising, int nFalling, int nRows) {
  std::string szModel = "Model_type Output\n" + kCComp + kRamp + kRange;
  for (int k = 0; k < nRising + nFalling; ++k) {
    szModel += k < nRising ? "[Rising Waveform]\n" : "[Falling Waveform]\n";
    szModel += "R_fixture = 50\nV_fixture = 0\n";
    for (int i = 0; i < nRows; ++i) {
      szModel += std::to_string(i) + "n 0 0 0\n";
    }
  }
  return File(szVersion, szModel);
}

TEST(ModelNewer, WaveformRowsByVersion) {
  struct RowCase {
    const char *szVersion;
    int nRows;
    Texts expected;
  } const cases[] = {
      {"2.1", 101, {"More than 100 data points provided for Rising Waveform table"}},
      {"3.2", 100, {}},
      {"3.2", 101, {"Rising Waveform table has more than 100 rows, the limit of IBIS 3.2."}},
      {"4.0", 1000, {}},
      {"4.0", 1001, {"Rising Waveform table has more than 1000 rows, the limit of IBIS 4.0."}},
      {"7.2", 1002, {"Rising Waveform table has more than 1000 rows, the limit of IBIS 7.2."}},
  };
  for (const RowCase &c : cases) {
    EXPECT_EQ(Check(WaveformFile(c.szVersion, 1, 0, c.nRows)).errors, c.expected)
        << c.szVersion << " " << c.nRows;
  }
}

TEST(ModelNewer, WaveformTablesPerModel) {
  // 2.1 counts each edge on its own, a later version the model's tables together.
  EXPECT_EQ(Check(WaveformFile("2.1", 60, 41, 2)).errors, Texts());
  EXPECT_EQ(Check(WaveformFile("3.0", 60, 40, 2)).errors, Texts());
  EXPECT_EQ(Check(WaveformFile("3.0", 60, 42, 2)).errors,
            (Texts{"More than 100 waveform tables are defined for Model 'm1'",
                   "More than 100 waveform tables are defined for Model 'm1'"}));
}

// ---------------------------------------------------------------------------------------------
// Every [Model] named where it is used

std::string Unnamed(const std::string &szModel) {
  return "Model '" + szModel +
         "' is named by no [Pin], [Model Selector], [Series Pin Mapping] or [Driver Schedule].";
}

TEST(ModelNewer, EveryModelIsNamedWhereItIsUsed) {
  const std::string szM2 = "[Model] m2\n" + InputModel();
  const std::string szSeries = "[Model] s\nModel_type Series\n" + kRange + "[R Series] 5 NA NA\n";
  const std::string szWaveforms =
      "[Rising Waveform]\nR_fixture = 50\nV_fixture = 0\n0 0 0 0\n1n 0 0 0\n"
      "[Falling Waveform]\nR_fixture = 50\nV_fixture = 0\n0 0 0 0\n1n 0 0 0\n";
  const std::string szStage = "[Model] m2\nModel_type Open_source\n" + kCComp + kRange + kRamp;
  ExpectTexts({
      {"named by a pin", File("3.2", InputModel() + szM2, "4      IO4          m2\n"), {}},
      {"by an entry of the model selector a pin names",
       File("3.2", InputModel() + szM2 + "[Model Selector] sel\nm1  the first\nm2  the second\n",
            "4      IO4          sel\n"),
       {}},
      {"by a [Series Pin Mapping], which a series model needs",
       File("3.2", InputModel() + szSeries,
            "[Series Pin Mapping]  pin_2  model_name\n1      2      s\n"),
       {}},
      {"by a row of the [Driver Schedule] of a model a pin names, and nothing else",
       File("3.2", "Model_type 3-state\n" + kCComp + kRange + kRamp + "[Driver Schedule]\n" +
                       "m2 1n NA 1n NA\n" + szWaveforms + szStage),
       {}},
      {"by the driver of a [Test Data] and the receiver of its [Test Load]",
       File("4.0",
            InputModel() + "[Model] m2\nModel_type Output\n" + kCComp + kRange + kRamp +
                "[Model] m3\n" + InputModel() +
                "[Test Data] d1\nTest_data_type Single_ended\nDriver_model m2\nTest_load l1\n"
                "[Rising Waveform Near]\n0 0 0 0\n1n 1 1 1\n"
                "[Test Load] l1\nTest_load_type Single_ended\nRs_near = 10\n"
                "Receiver_model m3\n"),
       {}},
      {"named nowhere, from 3.0 on", File("3.0", InputModel() + szM2), {Unnamed("m2")}},
      {"every model named nowhere is reported",
       File("7.0", InputModel() + szM2 + szSeries),
       {Unnamed("s"), Unnamed("m2")}},
      {"names compare with case",
       File("3.2", InputModel() + szM2 + szSeries,
            "4      IO4          M2\n[Series Pin Mapping]  pin_2  model_name\n1      2      S\n"),
       {Unnamed("s"), Unnamed("m2")}},
      {"a 2.1 file has no such rule", File("2.1", InputModel() + szM2), {}},
  });
}

// ---------------------------------------------------------------------------------------------
// Cross-checks

// An output whose [Pulldown] is 10 ohms to ground and [Pullup] 10 ohms to the supply: into
// 50 ohms to 0 V it drives 0 V low and 50/60 of the supply high (2.75 V typical, 2.5 V minimum,
// 3.25 V maximum).
std::string DriverFile(const std::string &szVersion, const std::string &szAfterCComp,
                       const std::string &szKeywords) {
  return File(szVersion, "Model_type Output\n" + kCComp + szAfterCComp + szKeywords +
                             "[Voltage Range] 3.3V      3.0V      3.9V\n"
                             "[Pulldown]\n"
                             "-3.3 -0.33 -0.33 -0.33\n0 0 0 0\n3.3 0.33 0.33 0.33\n"
                             "[Pullup]\n"
                             "-3.3 0.33 0.33 0.33\n0 0 0 0\n3.3 -0.33 -0.33 -0.33\n" +
                             kRamp);
}

TEST(ModelNewer, VmeasCheckTakesTheTestLoadOfModelSpec) {
  const std::string szLoad = "Vmeas = 1.5V\nRref = 50\nVref = 0\n";
  ExpectTexts({
      {"the load of [Model] alone", DriverFile("4.0", szLoad, ""), {}},
      {"[Model Spec] overrides Vmeas, its NA standing for the typical value",
       DriverFile("4.0", szLoad, "[Model Spec]\nVmeas 3.0 2.4 NA\n"),
       {"Model 'm1': TYP VI curves cannot drive through Vmeas=3V\n          given load Rref=50 "
        "Ohms to Vref=0V"}},
      {"a corner of its own",
       DriverFile("4.0", szLoad, "[Model Spec]\nVmeas 1.5 2.6 NA\n"),
       {"Model 'm1': MIN VI curves cannot drive through Vmeas=2.6V\n          given load Rref=50 "
        "Ohms to Vref=0V"}},
      {"the load may come from [Model Spec] alone",
       DriverFile("4.0", "", "[Model Spec]\nVmeas 3.0 2.4 NA\nRref 50 NA NA\nVref 0 NA NA\n"),
       {"Model 'm1': TYP VI curves cannot drive through Vmeas=3V\n          given load Rref=50 "
        "Ohms to Vref=0V"}},
      {"a rising edge measured high, a falling edge low",
       DriverFile("4.0", szLoad,
                  "[Model Spec]\nVmeas_rising 3.0 NA 3.0\nVmeas_falling 0.5 NA NA\n"),
       {"Model 'm1': TYP VI curves cannot drive through Vmeas=3V\n          given load Rref=50 "
        "Ohms to Vref=0V",
        "Model 'm1': MIN VI curves cannot drive through Vmeas=3V\n          given load Rref=50 "
        "Ohms to Vref=0V"}},
  });
}

TEST(ModelNewer, CornerChecksPassOverModelsWithoutDriverCurves) {
  const std::string szLoad = "Vmeas = 1.5V\nRref = 50\nVref = 0\n";
  const std::string szWaveform =
      "[Rising Waveform]\nR_fixture = 50\nV_fixture = 0\n"
      "0 0 0 0\n1n 2.75 2.5 3.25\n";
  ExpectTexts({
      {"a series element", File("4.1", "Model_type Series\n" + szLoad + kRange), {}},
      {"a true differential model without tables",
       File("4.1", "Model_type Output_diff\n" + szLoad + kRamp + kRange + szWaveform),
       {"Model 'm1': Model_type 'Output_diff' is a true differential model, which requires an "
        "[External Model]."}},
  });
  // An output without tables draws the 2.1 warning: its curves give no current at all.
  EXPECT_EQ(Check(File("4.1", "Model_type Output\n" + kCComp + szLoad + kRamp + kRange)).texts,
            (Texts{"Model 'm1': TYP VI curves cannot drive through Vmeas=1.5V\n          given "
                   "load Rref=50 Ohms to Vref=0V",
                   "Model 'm1': MIN VI curves cannot drive through Vmeas=1.5V\n          given "
                   "load Rref=50 Ohms to Vref=0V",
                   "Model 'm1': MAX VI curves cannot drive through Vmeas=1.5V\n          given "
                   "load Rref=50 Ohms to Vref=0V"}));
}

TEST(ModelNewer, ThreeStateEclFollowsTheEclConventions) {
  // An ECL [Pulldown] is given against the supply, like [Pullup]: its current must not rise.
  const std::string szPulldown = "[Pulldown]\n-1 0.1 0.1 0.1\n0 0 0 0\n1 -0.1 -0.1 -0.1\n";
  ExpectTexts({
      {"3-state_ECL",
       File("3.2", "Model_type 3-state_ECL\n" + kCComp + kRamp + kRange + szPulldown),
       {}},
      {"3-state",
       File("3.2", "Model_type 3-state\n" + kCComp + kRamp + kRange + szPulldown),
       {"Model m1: Pulldown has Decreasing Current"}},
  });
}

}  // namespace
