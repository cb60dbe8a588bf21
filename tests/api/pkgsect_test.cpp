// pkgsect_test.cpp — the package models of IBIS 3.0 and later: [Number Of Sections], the
// sections of [Pin Numbers] and [Merged Pins], each rule shown by a small file and the findings
// its text asks for; and a 2.x file, which knows none of them, checked as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

struct Checked {
  vortanik::Document document;
  Texts texts;  // the findings' texts, in order
};

Checked Check(const std::string &szContents, bool bNewer = true) {
  const fs::path dir = fs::temp_directory_path() / ("vortanik_pkgsect_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path path = dir / "t.ibs";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << szContents;
  vortanik::Options options;
  options.newer_versions = bNewer;
  Checked checked{vortanik::load_file(path.string(), options), {}};
  for (const vortanik::Finding &finding : checked.document.result.findings) {
    checked.texts.push_back(finding.text);
  }
  fs::remove_all(dir);
  return checked;
}

// The 1-based number of the first line of text that begins with prefix (0 when none).
unsigned long LineOf(const std::string &text, const std::string &prefix) {
  std::istringstream in(text);
  std::string line;
  for (unsigned long n = 1; std::getline(in, line); ++n) {
    if (line.rfind(prefix, 0) == 0) return n;
  }
  return 0;
}

// A clean file of one component and one model, with szPackage (a package model, or anything
// else) before its [End].
std::string File(const std::string &szVersion, const std::string &szPackage) {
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
         "[Pin]  signal_name  model_name  R_pin  L_pin   C_pin\n"
         "1      IO1          io_buf      0.15   2.5nH   0.4pF\n"
         "2      GND          GND\n"
         "[Model]         io_buf\n"
         "Model_type      Input\n"
         "Vinl = 0.8V\n"
         "Vinh = 2.0V\n"
         "C_comp          3.0pF     2.5pF     3.5pF\n"
         "[Voltage Range]         3.3V      3.0V      3.6V\n"
         "[GND Clamp]\n"
         "-3.3        -500mA      -400mA      -600mA\n"
         "0.0         0.0mA       0.0mA       0.0mA\n" +
         szPackage + "[End]\n";
}

// A package model P described by sections: [Number Of Sections] szSections (no keyword when
// null), uiPins pins, the [Pin Numbers] lines as given.
std::string SectionsModel(const char *szSections, unsigned uiPins, const Texts &pinLines) {
  std::string text =
      "[Define Package Model] P\n"
      "[Manufacturer] Example Devices\n"
      "[OEM] Example Packaging\n"
      "[Description] sections\n";
  if (szSections != nullptr) text += std::string("[Number Of Sections] ") + szSections + "\n";
  text += "[Number Of Pins] " + std::to_string(uiPins) + "\n[Pin Numbers]\n";
  for (const std::string &line : pinLines) text += line + "\n";
  return text + "[End Package Model]\n";
}

struct StubCase {
  const char *szName;
  const char *szSections;  // the [Number Of Sections] value
  unsigned uiPins;
  Texts pinLines;
  Texts expected;
};

// The grammar of a stub and the checks of its sections, one rule a case. The stubs of the text's
// own examples come first: they must pass.
const StubCase kStubCases[] = {
    {"three sections on one line",
     "3",
     1,
     {"A1 Len=0 L=1.2n/ Len=1.2 L=2.0n C=0.5p R=0.05/ Len=0 L=2.0n C=1.0p/"},
     {}},
    {"a section with no data",
     "4",
     1,
     {"A2 Len=0 L=1.2n/ Len=0/ Len=1.2 L=2.0n C=0.5p R=0.05/ Len=0 L=2.0n C=1.0p/"},
     {}},
    {"a branch between sections, over lines, counted among the sections",
     "5",
     1,
     {"A1 Len=0 L=2.3n /", "Len=1.2 L=1.0n C=2.5p /", "  Fork", "  Len=1.0 L=2.0n C=1.5p /",
      "  Endfork", "Len=0.5 L=1.0 C=2.5p/", "Len=0.0 L=1.5n /"},
     {}},
    {"a branch at the end of the stub",
     "4",
     1,
     {"B13 Len=0 L=2.3n /", "Len=1.2 L=1.0n C=2.5p /", "Len=0.5 L=1.0 C=2.5/", "Fork",
      "Len=1.0 L=2.0n C=1.5p /", "Endfork"},
     {}},
    {"blanks around the equals sign, a section over two lines",
     "2",
     2,
     {"A1 Len = 0 L = 1n /", "A2 Len=1 L=2n", "C=1p /"},
     {}},
    {"branches nested and paired",
     "3",
     1,
     {"A1 Len=0 L=1n/ Fork Len=1 C=1p/ Fork Len=1 C=1p/ Endfork Endfork"},
     {}},
    {"more sections than the keyword allows, those in the branch included",
     "4",
     1,
     {"A1 Len=0 L=2.3n /", "Len=1.2 L=1.0n C=2.5p /", "Fork", "Len=1.0 L=2.0n C=1.5p /", "Endfork",
      "Len=0.5 L=1.0 C=2.5p/", "Len=0.0 L=1.5n /"},
     {"Pin A1 of Package Model 'P' has 5 sections; [Number Of Sections] is 4."}},
    {"a pin without sections",
     "2",
     2,
     {"A1", "A2 Len=0/"},
     {"Pin A1 of Package Model 'P' has no section description."}},
    {"a stub whose only section is in a branch",
     "2",
     1,
     {"A1 Fork Len=0 L=1n/ Endfork"},
     {"Pin A1 of Package Model 'P' has no section outside Fork and Endfork."}},
    {"the last section not ended, found at the next pin",
     "2",
     2,
     {"A1 Len=0 L=1n", "A2 Len=0/"},
     {"Pin A1 of Package Model 'P': last section not ended by '/'."}},
    {"a branch not ended",
     "2",
     1,
     {"A1 Len=0 L=1n/ Fork Len=1 L=1n C=1p/"},
     {"Pin A1 of Package Model 'P': Fork without an Endfork."}},
    {"Endfork with no branch open",
     "2",
     1,
     {"A1 Len=0 L=1n/ Endfork"},
     {"Pin A1: Endfork without a Fork."}},
    {"a non-zero Len alone; Len=0 alone is a section",
     "2",
     1,
     {"A1 Len=1.5/ Len=0/"},
     {"Pin A1: a section of non-zero Len needs L, R or C."}},
    {"L twice in one section, the first kept",
     "1",
     1,
     {"A1 Len=0 L=1n L=2n/"},
     {"Pin A1: L given twice in one section."}},
    {"a section begun without Len: one finding, its slash ends it",
     "1",
     1,
     {"A1 L=1n/"},
     {"Pin A1: 'L' stands outside a section; a section begins with Len."}},
    {"a slash with no section open",
     "1",
     1,
     {"A1 Len=0 L=1n/ /"},
     {"Pin A1: '/' stands outside a section; a section begins with Len."}},
    {"Len and Fork inside an open section end it",
     "3",
     1,
     {"A1 Len=0 L=1n Len=0 C=1p Fork Len=1 C=1p/ Endfork"},
     {"Pin A1: section not ended by '/' before Len.",
      "Pin A1: section not ended by '/' before Fork."}},
    {"values: a digit after the scale letter, no number, no equals sign",
     "1",
     1,
     {"A1 Len=0 L=1n5 C=abc R/"},
     {"Pin A1: L value '1n5' has a digit after its scale letter.",
      "Pin A1: C value 'abc' is not a number.", "Pin A1: R needs '=' and a value."}},
    {"a value without its equals sign is one finding",
     "1",
     1,
     {"A1 Len 0 L=1n/"},
     {"Pin A1: Len needs '=' and a value."}},
    {"sub-parameter names are case-sensitive; an unknown word takes its value along",
     "1",
     1,
     {"A1 Len=0 len=1 L=1n/"},
     {"Pin A1: 'len' is not a sub-parameter of [Pin Numbers]."}},
    {"Fork takes no value",
     "2",
     1,
     {"A1 Len=0 L=1n/ Fork=1 Len=1 C=1p/ Endfork"},
     {"Pin A1: Fork takes no value."}},
    {"sections before the first pin",
     "1",
     1,
     {"Len=0 L=1n/", "A1 Len=0/"},
     {"Section data before the first pin name of [Pin Numbers]."}},
    {"the stub ends at the next keyword, its findings before that keyword's",
     "1",
     1,
     {"A1 Len=0 L=1n Fork"},
     {"Pin A1: section not ended by '/' before Fork.",
      "Pin A1 of Package Model 'P': Fork without an Endfork."}},
};

TEST(PackageSections, EachRuleOfAStub) {
  for (const StubCase &c : kStubCases) {
    SCOPED_TRACE(c.szName);
    const Checked checked = Check(File("3.2", SectionsModel(c.szSections, c.uiPins, c.pinLines)));
    EXPECT_EQ(checked.texts, c.expected);
  }
}

// The pin names are the lines' first words, with the 2.1 rules on them; the sections of each pin
// are its sub-parameters in file order, a section beginning with its Len.
TEST(PackageSections, TheDataViewHoldsEachPinsSubParametersWithTheirLines) {
  const std::string szModel = SectionsModel(
      "3", 2, {"A1 Len=0 L=1.2n/", "A2 Len=1.2 L=2.0n C=0.5p", "R=0.05/ Fork Len=0/ Endfork"});
  const Checked checked = Check(File("3.2", szModel));
  EXPECT_EQ(checked.texts, Texts());
  ASSERT_EQ(checked.document.package_models.size(), 1u);
  const vortanik::PackageModel &p = checked.document.package_models[0];
  EXPECT_EQ(p.number_of_sections, 3u);
  EXPECT_EQ(p.pin_names, (Texts{"A1", "A2"}));
  ASSERT_EQ(p.pin_sections.size(), 2u);
  const unsigned long ulA1 = LineOf(File("3.2", szModel), "A1 ");
  EXPECT_EQ(p.pin_sections[0].pin, "A1");
  EXPECT_EQ(p.pin_sections[0].line, ulA1);
  EXPECT_EQ(p.pin_sections[1].pin, "A2");
  EXPECT_EQ(p.pin_sections[1].line, ulA1 + 1);
  struct Item {
    const char *szKind;
    std::optional<double> value;
    unsigned long ulLine;
  };
  const std::vector<Item> a2 = {{"Len", 1.2, ulA1 + 1},
                                {"L", 2.0e-9, ulA1 + 1},
                                {"C", 0.5e-12, ulA1 + 1},
                                {"R", 0.05, ulA1 + 2},
                                {"Fork", std::nullopt, ulA1 + 2},
                                {"Len", 0.0, ulA1 + 2},
                                {"Endfork", std::nullopt, ulA1 + 2}};
  const std::vector<vortanik::PinSection> &got = p.pin_sections[1].sections;
  ASSERT_EQ(got.size(), a2.size());
  for (size_t i = 0; i < a2.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, a2[i].szKind);
    ASSERT_EQ(got[i].value.has_value(), a2[i].value.has_value());
    if (a2[i].value) {
      EXPECT_DOUBLE_EQ(*got[i].value, *a2[i].value);
    }
    EXPECT_EQ(got[i].line, a2[i].ulLine);
  }
  EXPECT_EQ(p.pin_sections[0].sections.size(), 2u);
}

struct KeywordCase {
  const char *szName;
  std::string szModel;
  Texts expected;
};

// [Number Of Sections]: its value, its place, and how it stands with [Model Data].
TEST(PackageSections, NumberOfSectionsAndModelData) {
  const std::string szMatrices =
      "[Model Data]\n[Inductance Matrix] Full_matrix\n[Row] A1\n1n\n"
      "[Capacitance Matrix] Full_matrix\n[Row] A1\n1p\n[End Model Data]\n";
  auto model = [](const std::string &szBefore, const std::string &szPins,
                  const std::string &szAfter) {
    return "[Define Package Model] P\n[Manufacturer] m\n[OEM] o\n[Description] d\n" + szBefore +
           "[Number Of Pins] 1\n[Pin Numbers]\n" + szPins + szAfter + "[End Package Model]\n";
  };
  const KeywordCase cases[] = {
      {"without a value",
       model("[Number Of Sections]\n", "A1 Len=0/\n", ""),
       {"[Number Of Sections] gives no value."}},
      {"zero",
       model("[Number Of Sections] 0\n", "A1 Len=0/\n", ""),
       {"[Number Of Sections] value '0' is not a positive integer."}},
      {"negative",
       model("[Number Of Sections] -2\n", "A1 Len=0/\n", ""),
       {"[Number Of Sections] value '-2' is not a positive integer."}},
      {"letters after the number: a warning, and the number holds the stubs",
       model("[Number Of Sections] 1x\n", "A1 Len=0/ Len=0/\n", ""),
       {"Suspicious [Number Of Sections] value '1x'.",
        "Pin A1 of Package Model 'P' has 2 sections; [Number Of Sections] is 1."}},
      {"given twice, the first kept",
       model("[Number Of Sections] 1\n[Number Of Sections] 5\n", "A1 Len=0/ Len=0/\n", ""),
       {"Duplicate 'Number_Of_Sections' keyword found.",
        "Pin A1 of Package Model 'P' has 2 sections; [Number Of Sections] is 1."}},
      {"after [Pin Numbers]: the pins before it have no sections",
       model("", "A1 Len=0/\n", "[Number Of Sections] 1\n"),
       {"Sub-parameters after pin A1 need [Number Of Sections].",
        "[Number Of Sections] must come before [Pin Numbers]."}},
      {"with [Model Data] and [End Model Data]: one finding, at the later keyword",
       model("[Number Of Sections] 1\n", "A1 Len=0/\n", szMatrices),
       {"[Number Of Sections] and [Model Data] exclude each other."}},
      {"neither: the matrices are asked for as in 2.1",
       model("", "A1\n", ""),
       {"Package Model 'P' has neither [Number Of Sections] nor [Model Data].",
        "Inductance matrix not found for Package Model 'P'.",
        "Capacitance matrix not found for Package Model 'P'.",
        "Required End_Model_Data keyword not found."}},
      {"matrices without sections, as in 2.1", model("", "A1\n", szMatrices), {}},
  };
  for (const KeywordCase &c : cases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(Check(File("3.2", c.szModel)).texts, c.expected);
  }
}

// A component that uses package model P, with power and ground pins on two buses; szMerged goes
// between [Pin Numbers] and [Model Data], szSupplyMapping is the [Pin Mapping] of the supply
// pins.
std::string MergedFile(const std::string &szVersion, const std::string &szMerged,
                       const std::string &szSupplyMapping =
                           "A2 NC PWRBUS\nA3 NC PWRBUS\n"
                           "B1 GNDBUS NC\nB2 GNDBUS NC\n") {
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
         "[Package Model] P\n"
         "[Pin]  signal_name  model_name\n"
         "A1     IO1          io_buf\n"
         "A2     VDD          POWER\n"
         "A3     VDD          POWER\n"
         "B1     VSS          GND\n"
         "B2     VSS          GND\n"
         "[Pin Mapping] pulldown_ref pullup_ref\n"
         "A1     GNDBUS   PWRBUS\n" +
         szSupplyMapping +
         "[Model]         io_buf\n"
         "Model_type      Input\n"
         "Vinl = 0.8V\n"
         "Vinh = 2.0V\n"
         "C_comp          3.0pF     2.5pF     3.5pF\n"
         "[Voltage Range]         3.3V      3.0V      3.6V\n"
         "[GND Clamp]\n"
         "-3.3        -500mA      -400mA      -600mA\n"
         "0.0         0.0mA       0.0mA       0.0mA\n"
         "[Define Package Model] P\n"
         "[Manufacturer] Example Devices\n"
         "[OEM] Example Packaging\n"
         "[Description] merged supply pins\n"
         "[Number Of Pins] 3\n"
         "[Pin Numbers]\n"
         "A1\n"
         "A2\n"
         "B1\n" +
         szMerged +
         "[Model Data]\n"
         "[Inductance Matrix] Full_matrix\n"
         "[Row] A1\n1n 0.1n 0.1n\n[Row] A2\n1n 0.1n\n[Row] B1\n1n\n"
         "[Capacitance Matrix] Full_matrix\n"
         "[Row] A1\n1p 0.1p 0.1p\n[Row] A2\n1p 0.1p\n[Row] B1\n1p\n"
         "[End Model Data]\n"
         "[End Package Model]\n"
         "[End]\n";
}

struct MergedCase {
  const char *szName;
  std::string szFile;
  Texts expected;
};

// [Merged Pins]: its place and its lists within the package model, then its pins against the
// [Pin] and [Pin Mapping] tables of the component that uses the package model.
TEST(MergedPins, EachRule) {
  const std::string szGood = "[Merged Pins] A2\nA3\n[Merged Pins] B1\nB2\n";
  const MergedCase cases[] = {
      {"two merging pins, each with its list", MergedFile("6.1", szGood), {}},
      {"a list over several lines",
       MergedFile("7.0", "[Merged Pins] B1\nB2\n\nA3\n"),
       {"Component 'EXBUF1': merged pin A3 is not on the bus of merging pin B1."}},
      {"no merging pin, or more than one",
       MergedFile("6.1", "[Merged Pins]\nA3\n[Merged Pins] B1 A2\nB2\n"),
       {"[Merged Pins] names no merging pin.",
        "[Merged Pins] takes one merging pin; 'A2' follows it."}},
      {"a merging pin not in [Pin Numbers]",
       MergedFile("6.1", "[Merged Pins] B2\nA3\n"),
       {"Merging pin B2 of [Merged Pins] is not in [Pin Numbers].",
        "Component 'EXBUF1': merged pin A3 is not on the bus of merging pin B2."}},
      {"merged pins in [Pin Numbers], or listed twice",
       MergedFile("6.1", "[Merged Pins] A2\nA3 B1\n[Merged Pins] B1\nB2 A3\n"),
       {"Merged pin B1 must not be listed in [Pin Numbers].",
        "Pin A3 appears more than once under [Merged Pins].",
        "Component 'EXBUF1': merged pin B1 is not on the bus of merging pin A2.",
        "Component 'EXBUF1': merged pin A3 is not on the bus of merging pin B1."}},
      {"a merging pin without its list, ended by the next keyword",
       MergedFile("6.1", "[Merged Pins] A2\n[Merged Pins] B1\nB2\n"),
       {"[Merged Pins] A2 of Package Model 'P' lists no merged pins."}},
      {"before [Pin Numbers]",
       [&] {
         std::string szFile = MergedFile("6.1", "");
         szFile.replace(szFile.find("[Pin Numbers]"), 0, "[Merged Pins] A2\nA3\n");
         return szFile;
       }(),
       {"[Merged Pins] must stand between [Pin Numbers] and [Model Data]."}},
      {"after [Model Data]",
       [&] {
         std::string szFile = MergedFile("6.1", "");
         szFile.replace(szFile.find("[Inductance Matrix]"), 0, "[Merged Pins] A2\nA3\n");
         return szFile;
       }(),
       {"[Merged Pins] must stand between [Pin Numbers] and [Model Data]."}},
      {"a signal pin, and a pin the component lacks",
       MergedFile("6.1", "[Merged Pins] A1\nB2 C9\n"),
       {"Component 'EXBUF1': pin A1 of [Merged Pins] in Package Model 'P' is not a POWER or "
        "GND pin.",
        "Component 'EXBUF1': pin C9 of [Merged Pins] in Package Model 'P' is not a POWER or "
        "GND pin."}},
      {"a merged pin on another bus",
       MergedFile("6.1", "[Merged Pins] B1\nB2\n",
                  "A2 NC PWRBUS\nA3 NC PWRBUS\nB1 GNDBUS NC\nB2 GNDBUS2 NC\n"),
       {"Component 'EXBUF1': merged pin B2 is not on the bus of merging pin B1."}},
      {"a merged pin on no bus",
       MergedFile("6.1", "[Merged Pins] B1\nB2\n", "A2 NC PWRBUS\nA3 NC PWRBUS\nB1 GNDBUS NC\n"),
       {"Component 'EXBUF1': Pin 'B2' not referenced in Pin Mappings.",
        "Component 'EXBUF1': merged pin B2 is not on the bus of merging pin B1."}},
      {"a merging pin on no bus: its merged pins are not compared with it",
       MergedFile("6.1", "[Merged Pins] B1\nB2\n",
                  "A2 NC PWRBUS\nA3 NC PWRBUS\nB1 NC NC\nB2 GNDBUS NC\n"),
       {"Component 'EXBUF1': merging pin B1 of Package Model 'P' is on no bus of [Pin Mapping]."}},
      {"in a file of 3.2: reported as needing 6.1, then read all the same",
       MergedFile("3.2", "[Merged Pins] A2\nA2\n"),
       {"Keyword [Merged Pins] requires IBIS Version 6.1 or later, the file declares 3.2.",
        "Merged pin A2 must not be listed in [Pin Numbers]."}},
  };
  for (const MergedCase &c : cases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(Check(c.szFile).texts, c.expected);
  }
}

TEST(MergedPins, WithSectionsThereIsNoModelDataForThem) {
  const std::string szModel =
      "[Define Package Model] P\n[Manufacturer] m\n[OEM] o\n[Description] d\n"
      "[Number Of Sections] 1\n[Number Of Pins] 1\n[Pin Numbers]\nA1 Len=0 L=1n/\n"
      "[Merged Pins] A1\nA2\n[End Package Model]\n";
  const Checked checked = Check(File("6.1", szModel));
  EXPECT_EQ(checked.texts, Texts{"Package Model 'P' has [Merged Pins] but no [Model Data]."});
  ASSERT_EQ(checked.document.package_models.size(), 1u);
  const std::vector<vortanik::MergedPins> &merged = checked.document.package_models[0].merged_pins;
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].pin, "A1");
  EXPECT_EQ(merged[0].pins, Texts{"A2"});
  EXPECT_EQ(merged[0].line, LineOf(File("6.1", szModel), "[Merged Pins]"));
}

// 2.x files know none of this: [Number Of Sections] and [Merged Pins] are no keywords, and a
// [Pin Numbers] line is one pin name, with or without the newer versions.
TEST(PackageSections, A21FileIsCheckedAsBefore) {
  const std::string szModel =
      "[Define Package Model] P\n[Manufacturer] m\n[OEM] o\n[Description] d\n"
      "[Number Of Sections] 2\n[Number Of Pins] 1\n[Pin Numbers]\nA1 Len=0 L=1n/\n"
      "[End Package Model]\n";
  for (bool bNewer : {false, true}) {
    SCOPED_TRACE(bNewer);
    const Checked checked = Check(File("2.1", szModel), bNewer);
    EXPECT_EQ(checked.texts, (Texts{"Invalid Keyword. Number_Of_Sections",
                                    "Pin Numbers name string too long. will be truncated.",
                                    "Required Model_Data keyword not found.",
                                    "Inductance matrix not found for Package Model 'P'.",
                                    "Capacitance matrix not found for Package Model 'P'.",
                                    "Required End_Model_Data keyword not found."}));
    ASSERT_EQ(checked.document.package_models.size(), 1u);
    EXPECT_EQ(checked.document.package_models[0].pin_names, Texts{"A1 Le"});
    EXPECT_TRUE(checked.document.package_models[0].pin_sections.empty());
    EXPECT_FALSE(checked.document.package_models[0].number_of_sections.has_value());
  }
}

// 2.1 holds a package model's [Description] to 60 characters; the later texts set no limit but
// the line's.
TEST(PackageSections, DescriptionLimitByVersion) {
  const std::string szLong(65, 'd');  // the line stays within 80 characters
  const std::string szModel =
      "[Define Package Model] P\n[Manufacturer] m\n[OEM] o\n[Description] " + szLong +
      "\n[Number Of Pins] 1\n[Pin Numbers]\nA1\n[Model Data]\n[Inductance Matrix] Full_matrix\n"
      "[Row] A1\n1n\n[Capacitance Matrix] Full_matrix\n[Row] A1\n1p\n[End Model Data]\n"
      "[End Package Model]\n";
  EXPECT_EQ(Check(File("2.1", szModel)).texts,
            Texts{"Description string '" + szLong + "' is too long, truncating to 60 characters."});
  const Checked checked = Check(File("3.2", szModel));
  EXPECT_EQ(checked.texts, Texts());
  EXPECT_EQ(checked.document.package_models.at(0).description, szLong);
}

}  // namespace
