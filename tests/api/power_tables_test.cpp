// power_tables_test.cpp — the power-aware keywords of a model: [TTgnd] and [TTpower] as triples
// on their keyword lines, [ISSO PU] and [ISSO PD] as VI tables without the monotonic order of
// 2.1's, and compared at 0 V with the [Pullup] and [Pulldown] currents they were taken to equal
// there, and [Composite Current] as the I-T table of the waveform it stands under. Each case is
// a small file and the texts of the findings its check gives, read off the rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// An output model o1 of a pulldown and a pullup of 10 mA per volt in every corner, as far as
// 3.6 V, which its [Voltage Range] of 3.3 V, 3.0 V and 3.6 V reaches: szType, then szKeywords
// after its tables, then szModels.
std::string File(const std::string &szKeywords, const std::string &szVersion = "5.0",
                 const std::string &szType = "Output", const std::string &szModels = "") {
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
         "[Pin]  signal_name  model_name\n"
         "1      OUT          o1\n"
         "[Model]         o1\n"
         "Model_type      " +
         szType +
         "\n"
         "C_comp          1.0pF     0.8pF     1.2pF\n"
         "[Voltage Range] 3.3V      3.0V      3.6V\n"
         "[Pulldown]\n"
         "-3.6   -36mA   -36mA   -36mA\n"
         " 0.0     0mA     0mA     0mA\n"
         " 3.6    36mA    36mA    36mA\n"
         "[Pullup]\n"
         "-3.6    36mA    36mA    36mA\n"
         " 0.0     0mA     0mA     0mA\n"
         " 3.6   -36mA   -36mA   -36mA\n"
         "[Ramp]\n"
         "dV/dt_r         1.0/0.5n  0.9/0.6n  1.1/0.4n\n"
         "dV/dt_f         1.0/0.5n  0.9/0.6n  1.1/0.4n\n" +
         szKeywords + szModels + "[End]\n";
}

// ISSO tables of the shape of the text's example (the current rises, then falls) with the
// currents at 0 V given; the VI tables above give 33 mA, 30 mA and 36 mA there.
std::string Isso(const std::string &szPd0, const std::string &szPu0) {
  return "[ISSO PD]\n"
         "-3.3   20mA   18mA   22mA\n"
         "-1.0   60mA   55mA   65mA\n"
         " 0.0   " +
         szPd0 +
         "\n"
         " 3.3    0mA    0mA    0mA\n"
         "[ISSO PU]\n"
         "-3.3  -20mA  -18mA  -22mA\n"
         "-1.0  -60mA  -55mA  -65mA\n"
         " 0.0   " +
         szPu0 +
         "\n"
         " 3.3    0mA    0mA    0mA\n";
}

const std::string kRising =
    "[Rising Waveform]\n"
    "R_fixture = 50\n"
    "V_fixture = 0\n"
    "0.0     0.0     0.0     0.0\n"
    "1.0n    1.65    1.5     1.8\n";
const std::string kFalling =
    "[Falling Waveform]\n"
    "R_fixture = 50\n"
    "V_fixture = 3.3\n"
    "0.0     1.65    1.5     1.8\n"
    "1.0n    3.3     3.0     3.6\n";
const std::string kCurrent =
    "[Composite Current]\n"
    "0.0     1mA     NA      NA\n"
    "0.5n    20mA    NA      NA\n"
    "1.0n    2mA     NA      NA\n";

// The number of the line that is the nth (from 1) of those beginning with szPrefix.
unsigned long LineOf(const std::string &szFile, const std::string &szPrefix, int iNth = 1) {
  std::istringstream in(szFile);
  std::string szLine;
  for (unsigned long n = 1; std::getline(in, szLine); ++n) {
    if (szLine.rfind(szPrefix, 0) == 0 && --iNth == 0) return n;
  }
  return 0;
}

// The texts of the findings whose code begins with one of the prefixes, in order. The model's
// waveforms are no fit for its VI tables; the cross-checks of 2.1 are left out by default.
Texts Check(const std::string &szContents,
            const std::vector<std::string> &prefixes = {"M", "N", "S"}) {
  const fs::path path =
      fs::temp_directory_path() / ("vortanik_power_" + std::to_string(getpid())) / "t.ibs";
  fs::create_directories(path.parent_path());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << szContents;
  }
  vortanik::Options options;
  options.newer_versions = true;
  const vortanik::Result result = vortanik::check_file(path.string(), options);
  fs::remove_all(path.parent_path());
  Texts texts;
  for (const vortanik::Finding &finding : result.findings) {
    for (const std::string &szPrefix : prefixes) {
      if (finding.code.rfind(szPrefix, 0) == 0) {
        texts.push_back(finding.text);
        break;
      }
    }
  }
  return texts;
}

struct Case {
  const char *szWhat;
  std::string szFile;
  Texts expected;
};

void ExpectTexts(const std::vector<Case> &cases,
                 const std::vector<std::string> &prefixes = {"M", "N", "S"}) {
  for (const Case &c : cases) EXPECT_EQ(Check(c.szFile, prefixes), c.expected) << c.szWhat;
}

TEST(PowerTables, TransitTimesAreTriplesOnTheKeywordLine) {
  ExpectTexts({
      {"the values of the text's example",
       File("[TTgnd]  10n  12n  9n\n[TTpower]  12n  NA  NA\n"),
       {}},
      {"the typical value NA",
       File("[TTgnd]  NA  12n  9n\n"),
       {"'NA' Not Allowed For Typical Value"}},
      {"a column missing",
       File("[TTpower]  12n  NA\n"),
       {"No maximum Value Was Provided for TTpower"}},
      {"given twice: the first is kept",
       File("[TTgnd]  10n  12n  9n\n[TTgnd]  NA\n"),
       {"TTgnd Already Defined For Model 'o1'"}},
      {"a data line under it",
       File("[TTgnd]  10n  12n  9n\n1n  1n  1n\n"),
       {"Expecting Keyword.  Invalid Line"}},
      {"a keyword of 3.0 in a file of 3.0", File("[TTgnd]  10n  12n  9n\n", "3.0"), {}},
  });
}

TEST(PowerTables, IssoTablesAreVITablesWithoutAMonotonicOrder) {
  const std::string szOneRow = File("[ISSO PD]\n0.0  33mA  30mA  36mA\n");
  const std::string szFirstNA = File("[ISSO PU]\n-3.3  NA  -30mA  -36mA\n0.0  -33mA  -30mA  -36mA\n");
  ExpectTexts({
      {"the shape of the text's example: up, then down",
       File(Isso("33mA   30mA   36mA", "-33mA  -30mA  -36mA")),
       {}},
      {"one row",
       szOneRow,
       {"Require at least 2 Voltage Points for ISSO PD Beginning at Line " +
        std::to_string(LineOf(szOneRow, "[ISSO PD]"))}},
      {"the first row's currents NA",
       szFirstNA,
       {"First Typical Value Cannot Be 'NA' for ISSO PU Beginning at Line " +
        std::to_string(LineOf(szFirstNA, "[ISSO PU]"))}},
      {"a second table replaces the first",
       File("[ISSO PD]\n0 1m 1m 1m\n3 0 0 0\n[ISSO PD]\n0 33mA 30mA 36mA\n3 0 0 0\n"),
       {"ISSO PD Already Defined"}},
      {"a keyword of 5.0 in a file of 4.2 is reported and read",
       File("[ISSO PD]\n0.0  33mA  30mA  36mA\n", "4.2"),
       {"Keyword [ISSO PD] requires IBIS Version 5.0 or later, the file declares 4.2.",
        "Require at least 2 Voltage Points for ISSO PD Beginning at Line " +
            std::to_string(LineOf(szOneRow, "[ISSO PD]"))}},
  });
}

TEST(PowerTables, IssoTablesAtZeroAreTheVITablesBetweenTheRails) {
  const std::vector<std::string> kCrossChecks = {"X106"};
  ExpectTexts(
      {
          {"equal in every corner", File(Isso("33mA   30mA   36mA", "-33mA  -30mA  -36mA")), {}},
          {"within 2 per cent of the larger",
           File(Isso("33.6mA 30mA 36mA", "-33mA -29.5mA -36mA")),
           {}},
          {"the minimum pulldown current off by more",
           File(Isso("33mA   29mA   36mA", "-33mA  -30mA  -36mA")),
           {"Model 'o1': MIN ISSO PD current at 0 V (0.029A) should equal the Pulldown current "
            "at 3V (0.03A)"}},
          {"the typical pullup current off",
           File(Isso("33mA   30mA   36mA", "-30mA  -30mA  -36mA")),
           {"Model 'o1': TYP ISSO PU current at 0 V (-0.03A) should equal the Pullup current at "
            "3.3V (-0.033A)"}},
          {"a table that does not reach 0 V is not compared",
           File("[ISSO PD]\n0.1  1mA  1mA  1mA\n3.3  0  0  0\n"),
           {}},
          {"an ECL model counts its tables from another rail",
           File(Isso("1mA  1mA  1mA", "-1mA  -1mA  -1mA"), "5.0", "Output_ECL"),
           {}},
      },
      kCrossChecks);
}

TEST(PowerTables, ACompositeCurrentBelongsToTheWaveformAboveIt) {
  const std::string szEmpty = File(kRising + "[Composite Current]\n");
  ExpectTexts({
      {"under each waveform", File(kRising + kCurrent + kFalling + kCurrent), {}},
      {"under another keyword: read, and kept nowhere",
       File("[TTgnd]  1n  NA  NA\n" + kCurrent + kRising),
       {"Composite Current must follow the rows of a Rising or Falling Waveform"}},
      {"a second one under a waveform",
       File(kRising + kCurrent + kCurrent),
       {"Composite Current must follow the rows of a Rising or Falling Waveform"}},
      {"no rows",
       szEmpty,
       {"No Data Points for Composite Current Beginning at Line " +
        std::to_string(LineOf(szEmpty, "[Composite Current]"))}},
      {"text after the keyword",
       File(kRising + "[Composite Current]  typ\n0.0  1mA  NA  NA\n"),
       {"Incorrect Number of Line Items (2) For Composite Current: Expecting 1"}},
      {"a keyword of 5.0 in a file of 4.2",
       File(kRising + kCurrent, "4.2"),
       {"Keyword [Composite Current] requires IBIS Version 5.0 or later, the file declares 4.2."}},
  });
}

TEST(PowerTables, CompositeCurrentRowsFollowTheTimeRulesOfAWaveform) {
  const std::string szFirstNA =
      File(kRising + "[Composite Current]\n0.0  NA  NA  NA\n1.0n  1mA  NA  NA\n");
  std::string szLong = kRising + "[Composite Current]\n";
  for (int i = 0; i < 1001; ++i) szLong += std::to_string(i) + "p  1mA  NA  NA\n";
  ExpectTexts({
      {"a time NA",
       File(kRising + "[Composite Current]\n0.0  1mA  NA  NA\nNA  1mA  NA  NA\n1n  1mA  NA  NA\n"),
       {"'NA' not allowed for Time value"}},
      {"a time that does not increase",
       File(kRising + "[Composite Current]\n0.0  1mA  NA  NA\n0.0  2mA  NA  NA\n"),
       {"Time value did not increase"}},
      {"the first row's typical current NA",
       szFirstNA,
       {"First Typical Value Cannot Be 'NA' for Composite Current Beginning at Line " +
        std::to_string(LineOf(szFirstNA, "[Composite Current]"))}},
      {"1001 rows", File(szLong), {"Composite Current table has more than 1000 rows"}},
  });
}

}  // namespace
