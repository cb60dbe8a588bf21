// submodel_newer_test.cpp — submodels and driver schedules of IBIS 3.0 and later: [Add Submodel]
// with its modes, [Submodel] and the rules of each Submodel_type, [Submodel Spec], the pulse
// tables, [Driver Schedule] and [Initial Delay]. Each case is a small file and the texts of the
// findings its check gives, read off the rules.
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

// A component whose pins use model m1, the model (szModel after its [Model] line), then szAfter:
// further models and the submodels. szPins are further rows of the [Pin] table, naming the
// further models, as every [Model] is named in its file.
std::string File(const std::string &szVersion, const std::string &szModel,
                 const std::string &szAfter = "", const std::string &szPins = "") {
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
         "3      GND          GND\n" +
         szPins + "[Model]         m1\n" + szModel + szAfter + "[End]\n";
}

const std::string kRange = "[Voltage Range] 3.3V      3.0V      3.6V\n";
const std::string kRamp =
    "[Ramp]\n"
    "dV/dt_r         1.0/0.5n  0.9/0.6n  1.1/0.4n\n"
    "dV/dt_f         1.0/0.5n  0.9/0.6n  1.1/0.4n\n";
// A complete model of the type, its keywords (szKeywords) after its sub-parameters.
std::string Model(const std::string &szType, const std::string &szKeywords = "") {
  return "Model_type " + szType + "\nVinl = 0.8V\nVinh = 2.0V\nC_comp 3p 2.5p 3.5p\n" + kRange +
         kRamp + szKeywords;
}
std::string Adding(const std::string &szLines, const std::string &szType = "I/O") {
  return Model(szType, "[Add Submodel]\n" + szLines);
}

const std::string kPulldown = "[Pulldown]\n-5 -100u -80u -120u\n0 0 0 0\n5 100u 80u 120u\n";
const std::string kPullup = "[Pullup]\n-5 100u 80u 120u\n0 0 0 0\n5 -100u -80u -120u\n";
const std::string kGndClamp = "[GND Clamp]\n-5 -1 -1 -1\n0 0 0 0\n5 0 0 0\n";
const std::string kPowerClamp = "[POWER Clamp]\n-5 1 1 1\n0 0 0 0\n5 0 0 0\n";
const std::string kTriggers = "[Submodel Spec]\nV_trigger_r 3.1 2.6 4.6\nV_trigger_f 1.3 1.2 1.4\n";
const std::string kGndPulse = "[GND Pulse Table]\n0 0 0 0\n1n 0.9 0.8 1.0\n2n 0 0 0\n";
const std::string kPowerPulse = "[POWER Pulse Table]\n0 0 0 0\n1n -0.9 -1 -0.8\n2n 0 0 0\n";

std::string Submodel(const std::string &szName, const std::string &szType,
                     const std::string &szKeywords) {
  return "[Submodel] " + szName + "\nSubmodel_type " + szType + "\n" + szKeywords;
}
// A complete bus hold and a complete dynamic clamp.
const std::string kBusHold = Submodel("bh", "Bus_hold", kTriggers + kPulldown + kRamp);
const std::string kDynamicClamp = Submodel("dc", "Dynamic_clamp", kGndClamp + kPowerClamp);

struct Checked {
  vortanik::Result result;
  Texts texts;  // every finding's text but the component's, in order
};

Checked Check(const std::string &szContents) {
  const fs::path path =
      fs::temp_directory_path() / ("vortanik_submodel_newer_" + std::to_string(getpid())) / "t.ibs";
  fs::create_directories(path.parent_path());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << szContents;
  }
  vortanik::Options options;
  options.newer_versions = true;
  Checked checked{vortanik::check_file(path.string(), options), {}};
  for (const vortanik::Finding &finding : checked.result.findings) {
    // Which pins may name which models is the component's family, tested with it.
    if (finding.code[0] == 'C') continue;
    checked.texts.push_back(finding.text);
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
// [Add Submodel]

TEST(SubmodelNewer, AddSubmodelLines) {
  ExpectTexts({
      {"a name and a mode", File("3.2", Adding("bh All\n"), kBusHold), {}},
      {"the mode missing",
       File("3.2", Adding("bh\n"), kBusHold),
       {"[Add Submodel] line for 'bh' gives no mode."}},
      {"more than a name and a mode",
       File("3.2", Adding("bh All | comment\nbh2 Driving extra\n"),
            kBusHold + Submodel("bh2", "Bus_hold", kTriggers + kPulldown + kRamp)),
       {"Incorrect Number of Line Items (3) For Add Submodel: Expecting 2"}},
      {"modes are words compared with case",
       File("3.2", Adding("bh non-driving\n"), kBusHold),
       {"Invalid Submodel mode (\"non-driving\") (try \"Non-Driving\")"}},
      {"a mode that is none",
       File("3.2", Adding("bh Always\n"), kBusHold),
       {"Invalid Submodel mode (\"Always\")"}},
      {"a submodel added twice",
       File("3.2", Adding("bh Driving\nbh Non-Driving\n"), kBusHold),
       {"Submodel 'bh' is added to model 'm1' more than once."}},
      {"twice over two keywords of the model",
       File("3.2", Adding("bh All\n") + "[Add Submodel]\nbh All\n", kBusHold),
       {"Submodel 'bh' is added to model 'm1' more than once."}},
      {"a keyword without lines",
       File("3.2", Adding("") + "[Add Submodel]\nbh All\n", kBusHold),
       {"Model 'm1': [Add Submodel] lists no submodel."}},
      {"text after the keyword",
       File("3.2", Model("I/O", "[Add Submodel] bh\nbh All\n"), kBusHold),
       {"Incorrect Number of Line Items (2) For Add Submodel: Expecting 1"}},
      {"a name of 21 characters, kept cut to 20",
       File("3.2", Adding("bus_hold_of_21_chars_ All\n"),
            Submodel("bus_hold_of_21_chars", "Bus_hold", kTriggers + kPulldown + kRamp)),
       {"Submodel name 'bus_hold_of_21_chars_' is longer than 20 characters."}},
      {"20 characters also in a 4.2 file, whose model names take 40",
       File("4.2", Adding("bus_hold_of_21_chars_ All\n"),
            Submodel("bus_hold_of_21_chars_", "Bus_hold", kTriggers + kPulldown + kRamp)),
       {"Submodel name 'bus_hold_of_21_chars_' is longer than 20 characters.",
        "Submodel name 'bus_hold_of_21_chars_' is longer than 20 characters."}},
  });
}

TEST(SubmodelNewer, TheModeCannotConflictWithTheModelType) {
  struct TypeCase {
    const char *szType;
    const char *szMode;
    const char *szFinding;  // nullptr: none
  };
  const TypeCase cases[] = {
      {"I/O", "Driving", nullptr},
      {"3-state", "Non-Driving", nullptr},
      {"I/O_open_drain", "Non-Driving", nullptr},
      {"Output", "Non-Driving", "Submodel mode Non-Driving conflicts with Model_type 'Output'."},
      {"Open_drain", "Non-Driving",
       "Submodel mode Non-Driving conflicts with Model_type 'Open_drain'."},
      {"Output", "All", nullptr},
      {"Input", "Driving", "Submodel mode Driving conflicts with Model_type 'Input'."},
      {"Terminator", "Driving", "Submodel mode Driving conflicts with Model_type 'Terminator'."},
      {"Input", "All", nullptr},
  };
  for (const TypeCase &c : cases) {
    const Texts expected = c.szFinding != nullptr ? Texts{c.szFinding} : Texts{};
    EXPECT_EQ(
        Check(File("3.2", Adding(std::string("bh ") + c.szMode + "\n", c.szType), kBusHold)).texts,
        expected)
        << c.szType << " " << c.szMode;
  }
}

TEST(SubmodelNewer, WhichModelsMayAddWhichSubmodels) {
  const std::string kFallBack = Submodel("fb", "Fall_back", kTriggers + kPullup + kRamp);
  ExpectTexts({
      {"series elements take no submodels",
       File("3.2", "Model_type Series\n" + kRange + "[Add Submodel]\nbh All\n", kBusHold),
       {"[Add Submodel] is not defined for Model_type 'Series'."}},
      {"a fall back acts only while the model drives",
       File("4.0", Adding("fb Driving\n") + "[Model] m2\n" + Adding("fb Non-Driving\n"), kFallBack,
            "2      IO2          m2\n"),
       {"Model 'm2': Fall_back submodel 'fb' would never act: it acts only while the model "
        "drives."}},
      {"so an input model's is inactive in every mode",
       File("4.0", Adding("fb All\n", "Input"), kFallBack),
       {"Model 'm1': Fall_back submodel 'fb' would never act: it acts only while the model "
        "drives."}},
      {"Fall_back came with 4.0",
       File("3.2", Adding("fb Driving\n"), kFallBack),
       {"'Fall_back' requires IBIS Version 4.0 or later, the file declares 3.2."}},
  });
}

TEST(SubmodelNewer, EverySubmodelAddedIsDefinedAndEveryDefinedOneAdded) {
  ExpectTexts({
      {"a name that no [Submodel] defines, looked for with case",
       File("3.2", Adding("BH All\n"), kBusHold),
       {"Model 'm1': Submodel 'BH' not defined.", "Submodel 'bh' is added by no [Add Submodel]."}},
      {"a submodel no model adds",
       File("3.2", Model("I/O"), kBusHold),
       {"Submodel 'bh' is added by no [Add Submodel]."}},
      {"two models may add one submodel, defined before them or after",
       File("3.2", Adding("bh All\n") + kDynamicClamp + "[Model] m2\n" + Adding("bh Driving\n"),
            kBusHold + "[Model] m3\n" + Adding("dc All\n"),
            "2      IO2          m2\n4      IO4          m3\n"),
       {}},
      {"a submodel defined twice: the first one is added",
       File("3.2", Adding("dc All\n"), kDynamicClamp + Submodel("dc", "Bus_hold", kPulldown)),
       {"Submodel 'dc' is defined twice.", "Submodel 'dc': Bus_hold submodel requires [Ramp]",
        "Submodel 'dc': Bus_hold submodel requires [Submodel Spec]"}},
  });
}

// ---------------------------------------------------------------------------------------------
// [Submodel]

TEST(SubmodelNewer, SubmodelNameAndType) {
  ExpectTexts({
      {"no name",
       File("3.2", Model("I/O"), "[Submodel]\nSubmodel_type Dynamic_clamp\n" + kGndClamp),
       {"[Submodel] gives no name."}},
      {"two names",
       File("3.2", Adding("dc All\n"),
            "[Submodel] dc extra\nSubmodel_type Dynamic_clamp\n" + kGndClamp),
       {"[Submodel] takes one name; the line holds 2 items."}},
      {"no Submodel_type",
       File("3.2", Adding("dc All\n"), "[Submodel] dc\n" + kGndClamp),
       {"Submodel 'dc': Submodel_type Not Defined"}},
      {"a type in the wrong case is no type",
       File("3.2", Adding("dc All\n"), Submodel("dc", "dynamic_clamp", kGndClamp)),
       {"Invalid Submodel_type (\"dynamic_clamp\") (try \"Dynamic_clamp\")"}},
      {"a type that is none",
       File("3.2", Adding("dc All\n"), Submodel("dc", "Clamp", kGndClamp)),
       {"Invalid Submodel_type (\"Clamp\")"}},
      {"given twice, the first kept",
       File("3.2", Adding("dc All\n"),
            "[Submodel] dc\nSubmodel_type Dynamic_clamp\nSubmodel_type Bus_hold\n" + kGndClamp),
       {"Submodel_type Already Defined For Submodel 'dc'"}},
      {"without its setting",
       File("3.2", Adding("dc All\n"), "[Submodel] dc\nSubmodel_type\n" + kGndClamp),
       {"'Submodel_type' Subparameter Missing Setting"}},
  });
}

TEST(SubmodelNewer, WhatASubmodelMayHold) {
  ExpectTexts({
      {"no sub-parameter of [Model]: the die capacitance is the top-level model's",
       File("3.2", Adding("dc All\n"),
            Submodel("dc", "Dynamic_clamp", "") + "C_comp 1p 1p 1p\nModel_type I/O\n" + kGndClamp),
       {"C_comp is not permitted under [Submodel].",
        "Model_type is not permitted under [Submodel]."}},
      {"a line that is nothing",
       File("3.2", Adding("dc All\n"),
            Submodel("dc", "Dynamic_clamp", "") + "Type X\n" + kGndClamp),
       {"Unknown Line Among Submodel Data"}},
      {"the voltages are inherited: no range or reference keyword",
       File("3.2", Adding("dc All\n"),
            Submodel("dc", "Dynamic_clamp",
                     "[Voltage Range] 3.3 3 3.6\n[GND Clamp Reference] 0 0 0\n" + kGndClamp)),
       {"[Voltage Range] is not permitted in a [Submodel].",
        "[GND Clamp Reference] is not permitted in a [Submodel]."}},
      {"nor another keyword of a model's section, its lines not read",
       File("3.2", Adding("dc All\n"),
            Submodel("dc", "Dynamic_clamp", "[Model Spec]\nVinh 2 NA NA\n" + kGndClamp)),
       {"[Model Spec] is not permitted in a [Submodel]."}},
      {"the submodel's keywords have no place in a model",
       File("3.2",
            Model("I/O", "[Submodel Spec]\nV_trigger_r 1 1 1\n[GND Pulse Table]\n0 0 0 0\n")),
       {"[Submodel Spec] is to be used only in a [Submodel].",
        "[GND Pulse Table] is to be used only in a [Submodel]."}},
      {"a [Submodel] ends the model before it: the tables after it are the submodel's",
       File("3.2", Adding("dc All\n"), Submodel("dc", "Dynamic_clamp", kGndClamp) + kPullup),
       {"[Pullup] has no use in a Dynamic_clamp submodel; it is ignored."}},
  });
}

TEST(SubmodelNewer, TheKeywordsEachTypeUses) {
  ExpectTexts({
      {"a dynamic clamp uses its clamps and pulse tables only",
       File("3.2", Adding("dc All\n"),
            Submodel("dc", "Dynamic_clamp",
                     kGndClamp + kPulldown + kRamp + "[Submodel Spec]\nOff_delay 1n 1n 1n\n")),
       {"[Pulldown] has no use in a Dynamic_clamp submodel; it is ignored.",
        "[Ramp] has no use in a Dynamic_clamp submodel; it is ignored.",
        "Off_delay has no use in a Dynamic_clamp submodel; it is ignored."}},
      {"a bus hold no pulse table",
       File("3.2", Adding("bh All\n"), kBusHold + kGndPulse),
       {"[GND Pulse Table] has no use in a Bus_hold submodel; it is ignored."}},
  });
}

TEST(SubmodelNewer, BusHoldRequirements) {
  ExpectTexts({
      {"a pullup or pulldown, a ramp and both triggers",
       File("3.2", Adding("bh All\n"),
            Submodel("bh", "Bus_hold", "[Submodel Spec]\nV_trigger_r 3.1 NA NA\n")),
       {"Submodel 'bh': Bus_hold submodel requires [Pullup] or [Pulldown]",
        "Submodel 'bh': Bus_hold submodel requires [Ramp]",
        "Submodel 'bh': Bus_hold submodel requires V_trigger_f"}},
      {"[Submodel Spec] itself",
       File("3.2", Adding("bh All\n"), Submodel("bh", "Bus_hold", kPullup + kPulldown + kRamp)),
       {"Submodel 'bh': Bus_hold submodel requires [Submodel Spec]"}},
      {"Off_delay with one structure",
       File("3.2", Adding("bh All\n"),
            Submodel("bh", "Bus_hold", kTriggers + "Off_delay 3n 2n 5n\n" + kPulldown + kRamp)),
       {}},
      {"Off_delay with both",
       File("3.2", Adding("bh All\n"),
            Submodel("bh", "Bus_hold",
                     kTriggers + "Off_delay 3n 2n 5n\n" + kPullup + kPulldown + kRamp)),
       {"Submodel 'bh': Off_delay allows [Pullup] or [Pulldown], not both"}},
      {"Off_delay ordered by magnitude",
       File("3.2", Adding("bh All\n"),
            Submodel("bh", "Bus_hold", kTriggers + "Off_delay 3n 5n 2n\n" + kPulldown + kRamp)),
       {"Off_delay should hold its smallest value under min, its largest under max"}},
  });
}

TEST(SubmodelNewer, FallBackRequirements) {
  ExpectTexts({
      {"one structure, a ramp, both triggers",
       File("4.0", Adding("fb Driving\n"),
            Submodel("fb", "Fall_back", kTriggers + kPullup + kRamp)),
       {}},
      {"not both structures",
       File("4.0", Adding("fb Driving\n"),
            Submodel("fb", "Fall_back", kTriggers + kPullup + kPulldown + kRamp)),
       {"Submodel 'fb': Fall_back submodel allows [Pullup] or [Pulldown], not both"}},
      {"nor none",
       File("4.0", Adding("fb Driving\n"), Submodel("fb", "Fall_back", kTriggers + kRamp)),
       {"Submodel 'fb': Fall_back submodel requires [Pullup] or [Pulldown]"}},
      {"no Off_delay",
       File("4.0", Adding("fb Driving\n"),
            Submodel("fb", "Fall_back", kTriggers + "Off_delay 1n 1n 1n\n" + kPullup + kRamp)),
       {"Off_delay is not permitted in a Fall_back submodel."}},
      {"the ramp is required even with waveforms",
       File("4.0", Adding("fb Driving\n"),
            Submodel("fb", "Fall_back",
                     kTriggers + kPullup +
                         "[Rising Waveform]\nR_fixture = 50\nV_fixture = 0\n0 0 0 0\n1n 1 1 1\n")),
       {"Submodel 'fb': Fall_back submodel requires [Ramp]"}},
  });
}

TEST(SubmodelNewer, DynamicClampAndItsPulseTables) {
  ExpectTexts({
      {"clamps and pulses, each started by its trigger",
       File("3.2", Adding("dc All\n"),
            Submodel("dc", "Dynamic_clamp",
                     kTriggers + kGndPulse + kGndClamp + kPowerPulse + kPowerClamp)),
       {}},
      {"no clamp at all",
       File("3.2", Adding("dc All\n"), Submodel("dc", "Dynamic_clamp", "")),
       {"Submodel 'dc': Dynamic_clamp submodel has neither [GND Clamp] nor [POWER Clamp]"}},
      {"a pulse table without its trigger or its clamp",
       File("3.2", Adding("dc All\n"),
            Submodel("dc", "Dynamic_clamp",
                     "[Submodel Spec]\nV_trigger_r 3.6 NA NA\n" + kGndPulse + kPowerClamp)),
       {"Submodel 'dc': [GND Pulse Table] requires V_trigger_f",
        "Submodel 'dc': [GND Pulse Table] has no [GND Clamp] to shift"}},
  });
}

TEST(SubmodelNewer, PulseTables) {
  const auto pulse = [](const std::string &szRows) {
    return File(
        "3.2", Adding("dc All\n"),
        Submodel("dc", "Dynamic_clamp", kTriggers + kGndClamp + "[GND Pulse Table]\n" + szRows));
  };
  std::string szLong;
  for (int i = 0; i <= 100; ++i) szLong += std::to_string(i) + "n 0 0 0\n";
  ExpectTexts({
      {"times increase",
       pulse("0 0 NA NA\n2n 0.9 NA NA\n2n 0.9 NA NA\n3n 0 NA NA\n"),
       {"Time value did not increase"}},
      {"two rows at least",
       pulse("0 0 0 0\n"),
       {"Require at least 2 Data Points for GND Pulse Table Beginning at Line 33"}},
      {"numbers in the first and last rows",
       pulse("0 NA 0 0\n1n 0.9 0.8 1\n2n 0 0 0\n"),
       {"First Typical Value Cannot Be 'NA' for GND Pulse Table Beginning at Line 33"}},
      {"the pulse ends where it starts, column by column",
       pulse("0 0 0 0\n1n 0.9 0.8 1\n2n 0 0.1 0\n"),
       {"Last Minimum Value Differs From the First for GND Pulse Table Beginning at Line 33"}},
      {"a line that is no row",
       pulse("0 0 0 0\nT 1 1 1\n2n 0 0 0\n"),
       {"Unknown Line Among GND Pulse Table Data"}},
      {"100 rows in every version",
       pulse(szLong),
       {"More than 100 data points provided for GND Pulse Table table"}},
      {"one table of each kind",
       File("3.2", Adding("dc All\n"),
            Submodel("dc", "Dynamic_clamp", kTriggers + kGndClamp + kGndPulse + kGndPulse)),
       {"GND Pulse Table Already Defined For Submodel 'dc'"}},
  });
}

TEST(SubmodelNewer, SubmodelSpecLines) {
  const auto spec = [](const std::string &szLines) {
    return File("3.2", Adding("bh All\n"),
                Submodel("bh", "Bus_hold", "[Submodel Spec]\n" + szLines + kPulldown + kRamp));
  };
  ExpectTexts({
      {"all four columns",
       spec("V_trigger_r 3.1 2.6\nV_trigger_f 1.3 NA NA\n"),
       {"No maximum Value Was Provided for V_trigger_r"}},
      {"the typical value is required",
       spec("V_trigger_r NA 2.6 4.6\nV_trigger_f 1.3 NA NA\n"),
       {"'NA' Not Allowed For Typical Value"}},
      {"names compare with case",
       spec("v_trigger_r 3.1 NA NA\nV_trigger_r 3.1 NA NA\nV_trigger_f 1.3 NA NA\n"),
       {"Unknown Line Among Submodel Spec Data"}},
      {"given twice",
       spec("V_trigger_r 3.1 NA NA\nV_trigger_r 3.2 NA NA\nV_trigger_f 1.3 NA NA\n"),
       {"V_trigger_r Already Defined For Submodel 'bh'"}},
  });
}

// The 2.1 rules of a model's tables hold for a submodel's, which the same readers read. The
// senses of the currents are a non-ECL model's, except [Pulldown]'s, which depends on whether
// the model adding the submodel is an ECL one.
TEST(SubmodelNewer, ASubmodelsTablesFollowTheRulesOfAModels) {
  ExpectTexts({
      {"a VI table's rows",
       File("3.2", Adding("dc All\n"),
            Submodel("dc", "Dynamic_clamp", "[GND Clamp]\n-5 -1 -1 -1\n0 0 0 0\n-1 NA 0 0\n")),
       {"GND Clamp Voltage data is non-monotonic",
        "Last Typical Value Cannot Be 'NA' for GND Clamp Beginning at Line 26"}},
      {"the sense of its current",
       File("3.2", Adding("dc All\n"),
            Submodel("dc", "Dynamic_clamp", "[POWER Clamp]\n-5 -1 -1 -1\n5 1 1 1\n")),
       {"Model dc: POWER Clamp has Increasing Current"}},
      {"but not [Pulldown]'s",
       File("3.2", Adding("bh All\n"),
            Submodel("bh", "Bus_hold", kTriggers + "[Pulldown]\n-5 1 1 1\n5 -1 -1 -1\n" + kRamp)),
       {}},
      {"a ramp and a waveform",
       File("3.2", Adding("bh All\n"),
            Submodel("bh", "Bus_hold",
                     kTriggers + kPulldown + "[Ramp]\ndV/dt_r 1/1n 1/1n 1/1n\n" +
                         "[Falling Waveform]\nR_fixture = 50\n0 1 1 1\n")),
       {"dV/dt_f Not Defined For Ramp Beginning on Line 33",
        "V_fixture Not Defined For Falling Waveform Beginning on Line 35",
        "Require at least 2 Data Points for Falling Waveform Beginning at Line 35"}},
      {"the clamp currents and ramp times of the cross-checks",
       File("3.2", Adding("bh All\n"),
            Submodel("bh", "Bus_hold",
                     kTriggers + kPulldown + "[GND Clamp]\n-2 -20 -20 -20\n0 0 0 0\n" +
                         "[Ramp]\ndV/dt_r 1/2m 1/1n 1/1n\ndV/dt_f 1/1n 1/1n 1/1n\n")),
       {"Model 'bh': Extreme currents present in TYP GND_Clamp VI Curve (-15A @ -1.5V)",
        "Model 'bh': Extreme currents present in MIN GND_Clamp VI Curve (-15A @ -1.5V)",
        "Model 'bh': Extreme currents present in MAX GND_Clamp VI Curve (-15A @ -1.5V)",
        "Model 'bh': TYP Rising Ramptime 2.000e+06nsec unusually large ( > 1.000e+06nsec )"}},
  });
}

TEST(SubmodelNewer, SubmodelKeywordsByVersion) {
  ExpectTexts({
      {"[Add Submodel] and [Submodel] came with 3.2",
       File("3.1", Adding("dc All\n"), kDynamicClamp),
       {"Keyword [Add Submodel] requires IBIS Version 3.2 or later, the file declares 3.1.",
        "Keyword [Submodel] requires IBIS Version 3.2 or later, the file declares 3.1."}},
      {"they do not exist in a 2.1 file",
       File("2.1", Adding("dc All\n"), kDynamicClamp),
       // Lines after an unknown keyword stay the open model's, as in every 2.1 file.
       {"Invalid Keyword. Add_Submodel", "Data for unknown keyword.\ndc All",
        "Invalid Keyword. Submodel", "Data for unknown keyword.\nSubmodel_type Dynamic_clamp"}},
  });
}

// ---------------------------------------------------------------------------------------------
// [Driver Schedule]

// Model m1 with the schedule's rows, its golden waveforms, and the stages m2 (Open_source) and
// m3 (Open_drain), each also on a pin of its own (a model may be scheduled and used alone), so
// that both are named in the file whatever rows a case gives; szPins name the stages it adds.
std::string Schedule(const std::string &szRows, const std::string &szStages = "",
                     const std::string &szPins = "") {
  const std::string szWaveforms =
      "[Rising Waveform]\nR_fixture = 50\nV_fixture = 0\n0 0 0 0\n1n 0 0 0\n"
      "[Falling Waveform]\nR_fixture = 50\nV_fixture = 0\n0 0 0 0\n1n 0 0 0\n";
  return File(
      "3.2", Model("3-state", "[Driver Schedule]\n" + szRows + szWaveforms),
      "[Model] m2\n" + Model("Open_source") + "[Model] m3\n" + Model("Open_drain") + szStages,
      "2      IO2          m2\n4      IO4          m3\n" + szPins);
}

TEST(DriverScheduleNewer, DelayColumns) {
  ExpectTexts({
      {"the text's rows",
       Schedule("m2 0.5ns NA 0.5ns NA\nm2 0.5n 1.5n NA NA\nm3 NA NA 1.5n 2.0n\n"
                "m3 1n 2n 2n 1n\nm3 NA 1n NA 1n\n"),
       {}},
      {"five columns",
       Schedule("m2 0.5n NA 0.5n\n"),
       {"Incorrect Number of Line Items (4) For Driver Schedule: Expecting 5"}},
      {"a delay that is no number",
       Schedule("m2 soon NA 0.5n NA\n"),
       {"Invalid Rise_on_dly Value (\"soon\")"}},
      {"no negative delay",
       Schedule("m2 -1n NA 0.5n NA\n"),
       {"Rise_on_dly of scheduled model 'm2' is negative; delays must be 0 or more."}},
      {"no schedule without a row",
       File("3.2", Model("3-state",
                         "[Driver Schedule]\n[Rising Waveform]\nR_fixture = 50\n"
                         "V_fixture = 0\n0 0 0 0\n1n 0 0 0\n[Falling Waveform]\n"
                         "R_fixture = 50\nV_fixture = 0\n0 0 0 0\n1n 0 0 0\n")),
       {"Model 'm1': [Driver Schedule] lists no model."}},
  });
}

TEST(DriverScheduleNewer, OnlyFiveCombinationsOfDelays) {
  struct Combination {
    const char *szDelays;  // the four columns
    const char *szGiven;   // nullptr: allowed
  };
  const Combination cases[] = {
      {"1n NA 1n NA", nullptr},
      {"NA 1n NA 1n", nullptr},
      {"1n 2n NA NA", nullptr},
      {"NA NA 1n 2n", nullptr},
      {"1n 2n 2n 1n", nullptr},
      {"1n NA NA NA", "Rise_on_dly"},
      {"1n NA NA 1n", "Rise_on_dly, Fall_off_dly"},
      {"NA 1n 1n NA", "Rise_off_dly, Fall_on_dly"},
      {"1n 2n 1n NA", "Rise_on_dly, Rise_off_dly, Fall_on_dly"},
      {"NA NA NA NA", "no delay"},
  };
  for (const Combination &c : cases) {
    const Texts expected =
        c.szGiven == nullptr
            ? Texts{}
            : Texts{std::string("Scheduled model 'm2' gives ") + c.szGiven +
                    "; the delays allowed are Rise_on_dly with Fall_on_dly, Rise_off_dly with "
                    "Fall_off_dly, both of one edge, or all four."};
    EXPECT_EQ(Check(Schedule(std::string("m2 ") + c.szDelays + "\n")).texts, expected)
        << c.szDelays;
  }
}

TEST(DriverScheduleNewer, TheOrderOfTheDelaysOfOneEdge) {
  ExpectTexts({
      {"equal delays of one edge",
       Schedule("m2 1n 1n NA NA\n"),
       {"Scheduled model 'm2': Rise_on_dly and Rise_off_dly are equal, so it would turn on and "
        "off at once."}},
      {"four delays, on before off on both edges",
       Schedule("m2 1n 2n 1n 2n\n"),
       {"Scheduled model 'm2': its four delays in this order leave its initial state "
        "ambiguous."}},
      {"and off before on on both",
       Schedule("m2 2n 1n 2n 1n\n"),
       {"Scheduled model 'm2': its four delays in this order leave its initial state "
        "ambiguous."}},
      {"the table's other order", Schedule("m2 2n 1n 1n 2n\n"), {}},
  });
}

TEST(DriverScheduleNewer, TheScheduledModels) {
  ExpectTexts({
      {"a model of the file, looked for with case",
       Schedule("M2 1n NA 1n NA\n"),
       {"Model 'm1': scheduled Model 'M2' not defined."}},
      {"of a type that drives",
       Schedule("m4 1n NA 1n NA\n", "[Model] m4\n" + Model("Input")),
       {"Model 'm1': scheduled Model 'm4' of Model_type 'Input' does not drive."}},
      {"without a schedule of its own",
       Schedule("m3 1n NA 1n NA\n",
                "[Model] m4\n" + Model("Open_drain", "[Driver Schedule]\nm2 1n NA 1n NA\n"),
                "5      IO5          m4\n"),
       {"Model 'm4': the top-level model of a [Driver Schedule] should give a [Rising Waveform]",
        "Model 'm4': the top-level model of a [Driver Schedule] should give a [Falling Waveform]"}},
      {"a schedule naming its own model",
       Schedule("m1 1n NA 1n NA\n"),
       {"Model 'm1': scheduled Model 'm1' has a [Driver Schedule] of its own."}},
      {"two schedules naming each other: each is reported, neither followed",
       File("3.2", Model("Open_drain", "[Driver Schedule]\nm2 1n NA 1n NA\n"),
            "[Model] m2\n" + Model("Open_drain", "[Driver Schedule]\nm1 1n NA 1n NA\n")),
       {"Model 'm2': scheduled Model 'm1' has a [Driver Schedule] of its own.",
        "Model 'm2': the top-level model of a [Driver Schedule] should give a [Rising Waveform]",
        "Model 'm2': the top-level model of a [Driver Schedule] should give a [Falling Waveform]",
        "Model 'm1': scheduled Model 'm2' has a [Driver Schedule] of its own.",
        "Model 'm1': the top-level model of a [Driver Schedule] should give a [Rising Waveform]",
        "Model 'm1': the top-level model of a [Driver Schedule] should give a [Falling Waveform]"}},
      {"the top-level model drives too",
       File("3.2", Model("Input", "[Driver Schedule]\nm2 1n NA 1n NA\n"),
            "[Model] m2\n" + Model("Open_source")),
       {"[Driver Schedule] is not defined for Model_type 'Input'.",
        "Model 'm1': the top-level model of a [Driver Schedule] should give a [Rising Waveform]",
        "Model 'm1': the top-level model of a [Driver Schedule] should give a [Falling Waveform]"}},
      {"one schedule per model",
       Schedule("m2 1n NA 1n NA\n[Driver Schedule]\nm3 1n NA 1n NA\n"),
       {"Driver Schedule Already Defined For Model 'm1'"}},
  });
}

TEST(DriverScheduleNewer, NotInA21File) {
  ExpectTexts(
      {{"the keyword is no keyword of 2.1",
        File("2.1", Model("3-state", "[Driver Schedule]\nm2 1n NA 1n NA\n")),
        {"Invalid Keyword. Driver_Schedule", "Data for unknown keyword.\nm2 1n NA 1n NA"}}});
}

// ---------------------------------------------------------------------------------------------
// [Initial Delay]

const std::string kRising = "[Rising Waveform]\nR_fixture = 50\nV_fixture = 0\n0 0 0 0\n1n 0 0 0\n";

TEST(InitialDelayNewer, InitialDelayOfAModel) {
  const auto delay = [](const std::string &szLines, const std::string &szTables = kRising) {
    return File("6.1", Model("I/O", szTables + "[Initial Delay]\n" + szLines));
  };
  ExpectTexts({
      {"the text's example, with the tables each delays",
       delay("V-T 0.20e-9 0.22e-9 0.18e-9\nI-T 0.05e-9 NA NA\n",
             kRising + "[Composite Current]\n0 1m NA NA\n1n 1m NA NA\n"),
       {}},
      {"one sub-parameter or both",
       delay(""),
       {"Model 'm1': [Initial Delay] gives neither V-T nor I-T"}},
      {"non-negative delays, NA only for min and max",
       delay("V-T NA 0.1n NA\nI-T 1n -1n NA\n", kRising + "[Composite Current]\n0 1m NA NA\n"),
       {"'NA' Not Allowed For Typical Value",
        "I-T delay of [Initial Delay] is negative; the delays must be 0 or more."}},
      {"V-T delays voltage waveforms, I-T composite currents",
       delay("V-T 1n NA NA\nI-T 1n NA NA\n", ""),
       {"Model 'm1': V-T of [Initial Delay] requires a [Rising Waveform] or [Falling Waveform]",
        "Model 'm1': I-T of [Initial Delay] requires a [Composite Current]"}},
      {"each given once, and one block per model",
       delay("V-T 1n NA NA\nV-T 2n NA NA\n[Initial Delay]\nV-T 1n NA NA\n"),
       {"V-T Already Defined For Model 'm1'", "Initial Delay Already Defined For Model 'm1'"}},
      {"a line that is neither",
       delay("V-t 1n NA NA\nV-T 1n NA NA\n"),
       {"Unknown Line Among Initial Delay Data"}},
      {"the keyword came with 6.1",
       File("6.0", Model("I/O", kRising + "[Initial Delay]\nV-T 1n NA NA\n")),
       {"Keyword [Initial Delay] requires IBIS Version 6.1 or later, the file declares 6.0."}},
  });
}

TEST(InitialDelayNewer, InitialDelayOfASubmodel) {
  const auto submodel = [](const std::string &szLines) {
    return File("6.1", Adding("bh All\n"),
                Submodel("bh", "Bus_hold",
                         kTriggers + kPulldown + kRamp + kRising + "[Initial Delay]\n" + szLines));
  };
  ExpectTexts({
      {"V-T for its waveforms", submodel("V-T 0.1n NA NA\n"), {}},
      {"a submodel has no composite current",
       submodel("I-T 0.1n NA NA\n"),
       {"Submodel 'bh': I-T of [Initial Delay] requires a [Composite Current]"}},
      {"once",
       submodel("V-T 0.1n NA NA\nV-T 0.1n NA NA\n"),
       {"V-T Already Defined For Submodel 'bh'"}},
  });
}

// ---------------------------------------------------------------------------------------------
// The data view

TEST(SubmodelNewer, TheDataViewKeepsWhatWasRead) {
  const fs::path path =
      fs::temp_directory_path() / ("vortanik_submodel_view_" + std::to_string(getpid())) / "t.ibs";
  fs::create_directories(path.parent_path());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << File("6.1",
                Adding("dc Non-Driving\nbh Bogus\n") + "[Driver Schedule]\nm2 0.5n NA NA 1n\n" +
                    kRising + "[Initial Delay]\nV-T 0.2n NA 0.1n\n",
                "[Model] m2\n" + Model("Open_source") +
                    Submodel("dc", "Dynamic_clamp", kTriggers + kGndPulse + kGndClamp) +
                    Submodel("bh", "Bus_hold", kTriggers + kPulldown + kRamp));
  }
  vortanik::Options options;
  options.newer_versions = true;
  const vortanik::Document document = vortanik::load_file(path.string(), options);
  fs::remove_all(path.parent_path());

  ASSERT_EQ(document.models.size(), 2u);
  const vortanik::Model &model = document.models[0];
  ASSERT_EQ(model.add_submodels.size(), 2u);
  EXPECT_EQ(model.add_submodels[0].submodel, "dc");
  EXPECT_EQ(model.add_submodels[0].mode, "Non-Driving");
  EXPECT_EQ(model.add_submodels[0].line, 23u);
  EXPECT_EQ(model.add_submodels[1].mode, "");
  ASSERT_TRUE(model.driver_schedule.has_value());
  EXPECT_EQ(model.driver_schedule->line, 25u);
  ASSERT_EQ(model.driver_schedule->rows.size(), 1u);
  const vortanik::DriverScheduleRow &row = model.driver_schedule->rows[0];
  EXPECT_EQ(row.model, "m2");
  EXPECT_DOUBLE_EQ(row.rise_on_dly.value_or(0), 0.5e-9);
  EXPECT_FALSE(row.rise_off_dly.has_value());
  EXPECT_FALSE(row.fall_on_dly.has_value());
  EXPECT_DOUBLE_EQ(row.fall_off_dly.value_or(0), 1e-9);
  EXPECT_EQ(row.line, 26u);
  ASSERT_TRUE(model.initial_delay.has_value());
  ASSERT_TRUE(model.initial_delay->v_t.has_value());
  EXPECT_DOUBLE_EQ(model.initial_delay->v_t->typ.value_or(0), 0.2e-9);
  EXPECT_FALSE(model.initial_delay->v_t->min.has_value());
  EXPECT_DOUBLE_EQ(model.initial_delay->v_t->max.value_or(0), 0.1e-9);
  EXPECT_FALSE(model.initial_delay->i_t.has_value());
  EXPECT_EQ(model.initial_delay->line, 32u);

  ASSERT_EQ(document.submodels.size(), 2u);
  const vortanik::Submodel &dc = document.submodels[0];
  EXPECT_EQ(dc.name, "dc");
  EXPECT_EQ(dc.submodel_type, "Dynamic_clamp");
  ASSERT_TRUE(dc.submodel_spec.has_value());
  ASSERT_TRUE(dc.submodel_spec->v_trigger_r && dc.submodel_spec->v_trigger_f);
  EXPECT_DOUBLE_EQ(dc.submodel_spec->v_trigger_r->typ.value_or(0), 3.1);
  EXPECT_DOUBLE_EQ(dc.submodel_spec->v_trigger_f->max.value_or(0), 1.4);
  EXPECT_FALSE(dc.submodel_spec->off_delay.has_value());
  ASSERT_TRUE(dc.gnd_pulse_table.has_value());
  ASSERT_EQ(dc.gnd_pulse_table->rows.size(), 3u);
  EXPECT_DOUBLE_EQ(dc.gnd_pulse_table->rows[1].time.value_or(0), 1e-9);
  EXPECT_DOUBLE_EQ(dc.gnd_pulse_table->rows[1].min.value_or(0), 0.8);
  EXPECT_FALSE(dc.power_pulse_table.has_value());
  ASSERT_TRUE(dc.gnd_clamp.has_value());
  EXPECT_EQ(dc.gnd_clamp->rows.size(), 3u);
  EXPECT_FALSE(dc.pulldown.has_value());
  const vortanik::Submodel &bh = document.submodels[1];
  EXPECT_EQ(bh.submodel_type, "Bus_hold");
  ASSERT_TRUE(bh.pulldown.has_value());
  ASSERT_TRUE(bh.ramp.has_value());
  EXPECT_EQ(dc.line, 43u);
  EXPECT_EQ(bh.line, 56u);
}

}  // namespace
