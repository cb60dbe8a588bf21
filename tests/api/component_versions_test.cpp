// The component rules that the declared version decides: repeated pin names, the pins that need
// a [Pin Mapping] row, the model_name of a supply signal's pins, the signal_names of one bus;
// and the rules that ask for a model's Model_type (series models, true differential models).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

// A file of one component whose [Pin] rows (after the header) and further component lines
// (after the [Pin] table) are given, one Input model io_buf, and szModels after it.
std::string File(const std::string &szVersion, const std::string &szPins,
                 const std::string &szTables = "", const std::string &szModels = "") {
  return "[IBIS Ver]      " + szVersion +
         "\n"
         "[File Name]     t.ibs\n"
         "[File Rev]      1.0\n"
         "[Component]     C1\n"
         "[Manufacturer]  Example Devices\n"
         "[Package]\n"
         "R_pkg           0.2       0.1       0.3\n"
         "L_pkg           3.0nH     2.0nH     4.0nH\n"
         "C_pkg           0.5pF     0.4pF     0.6pF\n"
         "[Pin]  signal_name  model_name\n" +
         szPins + szTables +
         "[Model]         io_buf\n"
         "Model_type      Input\n"
         "Vinl = 0.8V\n"
         "Vinh = 2.0V\n"
         "C_comp          3.0pF     2.5pF     3.5pF\n"
         "[Voltage Range]         3.3V      3.0V      3.6V\n"
         "[GND Clamp]\n"
         "-3.3        -500mA      -400mA      -600mA\n"
         "0.0         0.0mA       0.0mA       0.0mA\n" +
         szModels + "[End]\n";
}

// A model of the Model_type given, complete for the checks of its section.
std::string ModelOfType(const std::string &szName, const std::string &szType) {
  return "[Model]         " + szName + "\n" + "Model_type      " + szType +
         "\n"
         "C_comp          1.0pF     1.0pF     1.0pF\n";
}

// A finding as "error: text" or "warning: text".
using Findings = std::vector<std::string>;

Findings Check(const std::string &szContents, bool bNewer = true) {
  const fs::path path = fs::temp_directory_path() /
                        ("vortanik_component_versions_" + std::to_string(getpid())) / "t.ibs";
  fs::create_directories(path.parent_path());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << szContents;
  }
  vortanik::Options options;
  options.newer_versions = bNewer;
  const vortanik::Result result = vortanik::check_file(path.string(), options);
  Findings findings;
  for (const vortanik::Finding &finding : result.findings) {
    findings.push_back(std::string(vortanik::to_string(finding.severity)) + ": " + finding.text);
  }
  fs::remove_all(path.parent_path());
  return findings;
}

TEST(ComponentVersions, ARepeatedPinNameIsAnErrorIn2xAnd70OnAWarningBetween) {
  const std::string szPins =
      "1      IO1          io_buf\n"
      "1      IO2          io_buf\n"
      "2      GND          GND\n";
  const std::string szError = "error: Duplicate Pin '1'.";
  const std::string szWarning =
      "warning: Pin '1' repeats an earlier pin's name; IBIS 7.0 requires unique pin names.";
  const struct {
    const char *szVersion;
    std::string szFinding;
  } cases[] = {{"2.1", szError},   {"3.0", szWarning}, {"4.2", szWarning},
               {"6.1", szWarning}, {"7.0", szError},   {"7.2", szError}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.szVersion);
    EXPECT_EQ(Check(File(c.szVersion, szPins)), Findings{c.szFinding});
  }
  // A 2.x file is a 2.1 file with the option or without it.
  EXPECT_EQ(Check(File("2.1", szPins), false), Findings{szError});
}

TEST(ComponentVersions, From70OnlyThePinsOfModelsNeedAPinMappingRow) {
  const std::string szPins =
      "1      IO1          io_buf\n"
      "2      IO2          io_buf\n"
      "11     VSS          GND\n"
      "21     VDD          POWER\n"
      "31     NC           NC\n";
  // The supply pins' buses come from their signal_names from 7.0 on; before, pin 2's buses
  // reach no supply pin's row.
  const std::string szMapping =
      "[Pin Mapping]  pulldown_ref  pullup_ref\n"
      "2      VSS          VDD\n";
  const Findings before = {
      "error: Component 'C1': Pin '1' not referenced in Pin Mappings.",
      "error: Component 'C1': Pin '11' not referenced in Pin Mappings.",
      "error: Component 'C1': Pin '21' not referenced in Pin Mappings.",
      "error: Component 'C1': Pin '31' not referenced in Pin Mappings.",
      "error: Component 'C1': Pin Mapping pulldown_ref entry 'VSS' is not connected to at least "
      "one pin whose model_name is POWER or GND.",
      "error: Component 'C1': Pin Mapping pullup_ref entry 'VDD' is not connected to at least one "
      "pin whose model_name is POWER or GND."};
  EXPECT_EQ(Check(File("2.1", szPins, szMapping)), before);
  EXPECT_EQ(Check(File("6.1", szPins, szMapping)), before);
  EXPECT_EQ(Check(File("7.0", szPins, szMapping)),
            Findings{"error: Component 'C1': Pin '1' not referenced in Pin Mappings."});
}

TEST(ComponentVersions, From70ThePinsOfASupplySignalShareItsModelName) {
  const std::string szPins =
      "1      VCC          POWER\n"
      "2      VCC          io_buf\n"
      "3      VSS          GND\n"
      "4      VSS          POWER\n"
      "5      IO           io_buf\n";
  EXPECT_EQ(Check(File("6.1", szPins)), Findings());
  EXPECT_EQ(Check(File("7.0", szPins)),
            (Findings{"error: Component 'C1': Pin '2' has model_name 'io_buf', but signal_name "
                      "'VCC' is that of a POWER pin.",
                      "error: Component 'C1': Pin '3' has model_name 'GND', but signal_name "
                      "'VSS' is that of a POWER pin.",
                      "error: Component 'C1': Pin '4' has model_name 'POWER', but signal_name "
                      "'VSS' is that of a GND pin."}));
}

TEST(ComponentVersions, From70TheSupplyPinsOfOneBusShareASignalName) {
  const std::string szPins =
      "1      IO1          io_buf\n"
      "11     VSS          GND\n"
      "12     VSSQ         GND\n"
      "13     VSS          GND\n";
  const std::string szMapping =
      "[Pin Mapping]  pulldown_ref  pullup_ref\n"
      "1      GNDBUS       NC\n"
      "11     GNDBUS       NC\n"
      "12     GNDBUS       NC\n"
      "13     GNDBUS       NC\n";
  EXPECT_EQ(Check(File("6.1", szPins, szMapping)), Findings());
  EXPECT_EQ(Check(File("7.0", szPins, szMapping)),
            Findings{"error: Component 'C1': Pin Mapping bus 'GNDBUS' joins POWER or GND pins of "
                     "signal_name 'VSS' and 'VSSQ'."});
}

// The ext_ref column (4.1): the columns a [Pin Mapping] row may have, by the file's version and
// the table's header; a file before 4.1 that names the column is told so and read as 4.1 reads.
TEST(ComponentVersions, PinMappingColumnsByVersionAndHeader) {
  const std::string szPins =
      "1      IO1          io_buf\n"
      "11     VSS          GND\n"
      "21     VDD          POWER\n";
  const std::string szFive = " pulldown_ref pullup_ref gnd_clamp_ref power_clamp_ref";
  const std::string szSix = szFive + " ext_ref";
  const std::string szRowSix = "1      VSS  VDD  VSS  VDD  VDD\n";
  const std::string szRowFour = "1      VSS  VDD  VSS\n";
  const std::string szNoHeaders = "error: Unable to find column headers after Pin_Mapping keyword.";
  const std::string szExtra = "error: Extra data columns on this line.";
  const struct {
    const char *szVersion;
    std::string szHeader;
    std::string szRow;
    Findings expected;
  } cases[] = {
      {"2.1", szSix, szRowSix, {szExtra}},
      {"3.2",
       szSix,
       szRowSix,
       {"error: 'ext_ref' requires IBIS Version 4.1 or later, the file declares 3.2."}},
      {"3.2", szFive, szRowSix, {szExtra}},
      {"3.2", "", szRowSix, {szNoHeaders, szExtra}},
      {"3.2",
       szSix,
       szRowFour,
       {"error: 'ext_ref' requires IBIS Version 4.1 or later, the file declares 3.2.",
        "error: Pin Mapping data lines must contain either 3, 5 or 6 columns."}},
      {"3.2",
       szFive,
       szRowFour,
       {"error: Pin Mapping data lines must contain either 3 or 5 columns."}},
      {"4.1", szSix, szRowSix, {}},
      {"4.1",
       szFive,
       szRowSix,
       {"error: When 6 columns are specified, the headings gnd_clamp_ref, power_clamp_ref and "
        "ext_ref must be used."}},
      {"4.1", "", szRowSix, {szNoHeaders}},
      {"7.0",
       szSix,
       szRowFour,
       {"error: Pin Mapping data lines must contain either 3, 5 or 6 columns."}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.szVersion) + " [Pin Mapping]" + c.szHeader + " / " + c.szRow);
    const std::string szTables = "[Pin Mapping]" + c.szHeader + "\n" + c.szRow +
                                 "11     VSS  NC\n"
                                 "21     NC   VDD\n";
    EXPECT_EQ(Check(File(c.szVersion, szPins, szTables)), c.expected);
  }
}

// The Model_type words of series and true differential models belong to the model section; a
// check that does not know them yet reports the model's Model_type instead, and the rules that
// ask for them cannot be seen at work.
TEST(ComponentVersions, SeriesModelsJoinPinsOnlyThroughSeriesPinMapping) {
  const std::string szPins =
      "1      A            term\n"
      "2      B            term\n"
      "3      C            r_series\n";
  const std::string szTables =
      "[Series Pin Mapping]  pin_2  model_name  function_table_group\n"
      "1      2      r_series\n"
      "1      2      r_series     G1\n"
      "1      2      sw\n"
      "1      2      sw           G1\n"
      "1      2      choice\n"
      "[Series Switch Groups]\n"
      "On G1 /\n";
  // A model selector stands for its models: its name is defined, and the types are theirs.
  const std::string szModels = ModelOfType("term", "Terminator") +
                               ModelOfType("r_series", "Series") +
                               ModelOfType("sw", "Series_switch") +
                               "[Model Selector] choice\n"
                               "r_series  the plain series resistor\n";
  const Findings findings = Check(File("3.2", szPins, szTables, szModels));
  const Findings expected = {
      "error: Component 'C1': Model 'r_series' for Pin '3' is of Model_type Series, which a "
      "[Pin] may not name.",
      "error: Component 'C1': Series Model 'r_series' for Series Pin Mapping pin '1' takes no "
      "function_table_group."};
  // The models' own sections may report more of them; these are the component's findings.
  Findings component;
  for (const std::string &szFinding : findings) {
    if (szFinding.rfind("error: Component 'C1'", 0) == 0) component.push_back(szFinding);
  }
  EXPECT_EQ(component, expected);
}

TEST(ComponentVersions, ThePinsOfATrueDifferentialModelArePairedOnOneModel) {
  const std::string szPins =
      "1      RXP          rx_diff\n"
      "2      RXN          rx_diff\n"
      "3      R2P          rx_diff\n"
      "4      R2N          io_buf\n"
      "5      R3P          rx_diff\n";
  const std::string szTables =
      "[Diff Pin]  inv_pin  vdiff  tdelay_typ\n"
      "1           2        0.1V   0ns\n"
      "3           4        0.1V   0ns\n";
  const Findings findings =
      Check(File("4.1", szPins, szTables, ModelOfType("rx_diff", "Input_diff")));
  Findings component;
  for (const std::string &szFinding : findings) {
    if (szFinding.rfind("error: Component 'C1'", 0) == 0) component.push_back(szFinding);
  }
  EXPECT_EQ(component,
            (Findings{"error: Component 'C1': Diff_Pin '3' and inv_pin '4' name different models, "
                      "'rx_diff' and 'io_buf'.",
                      "error: Component 'C1': Pin '5' of true differential Model 'rx_diff' is in "
                      "no [Diff Pin] pair."}));
}

}  // namespace
