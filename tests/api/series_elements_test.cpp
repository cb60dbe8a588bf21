// series_elements_test.cpp — the series elements of IBIS 3.0: the model types [R Series] …
// [Series MOSFET] and [On]/[Off] are valid for, the two states of a Series_switch and what may
// stand under them, one of each element per path and the elements that need another beside
// them, the tables (VI tables without the monotonic order of 2.1's) and the Vds of each
// [Series MOSFET], and the model selectors a [Series Pin Mapping] names. Each case is a small
// file and the texts of the findings its check gives, read off the rules.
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

// The rows that name each model of szModels in the component, as every [Model] is named in its
// file: a series model by a [Series Pin Mapping] row between pins 1 and 2, any other by a pin
// of its own.
std::string Naming(const std::string &szModels) {
  std::istringstream in(szModels);
  std::string szLine, szName, szPins, szMapping;
  for (int iPin = 3; std::getline(in, szLine);) {
    std::istringstream words(szLine);
    std::string szKeyword, szValue;
    words >> szKeyword >> szValue;
    if (szKeyword == "[Model]") {
      szName = szValue;
    } else if (szKeyword == "Model_type" && !szName.empty()) {
      if (szValue == "Series" || szValue == "Series_switch") {
        szMapping += "1      2      " + szName + "\n";
      } else {
        szPins += std::to_string(iPin) + "      P" + std::to_string(iPin) + "     " + szName + "\n";
        ++iPin;
      }
      szName.clear();
    }
  }
  return szPins +
         (szMapping.empty() ? "" : "[Series Pin Mapping]  pin_2  model_name\n" + szMapping);
}

// A component whose pins use the terminator term, szTables after its [Pin] table (the rows that
// name szModels when none are given), then term and szModels.
std::string File(const std::string &szModels, const std::string &szTables = "",
                 const std::string &szVersion = "3.2") {
  return "[IBIS Ver]      " + szVersion +
         "\n"
         "[File Name]     t.ibs\n"
         "[File Rev]      1.0\n"
         "[Component]     SW1\n"
         "[Manufacturer]  Example Devices\n"
         "[Package]\n"
         "R_pkg           0.2       0.1       0.3\n"
         "L_pkg           3.0nH     2.0nH     4.0nH\n"
         "C_pkg           0.5pF     0.4pF     0.6pF\n"
         "[Pin]  signal_name  model_name\n"
         "1      A            term\n"
         "2      B            term\n" +
         (szTables.empty() ? Naming(szModels) : szTables) +
         "[Model]         term\n"
         "Model_type      Terminator\n"
         "C_comp          1.0pF     0.8pF     1.2pF\n"
         "[Voltage Range] 3.3V      3.0V      3.6V\n" +
         szModels + "[End]\n";
}

// A model of the type with the sub-parameters szSubs, its [Voltage Range], then szBody.
std::string Model(const std::string &szName, const std::string &szType, const std::string &szBody,
                  const std::string &szSubs = "") {
  return "[Model]         " + szName + "\nModel_type      " + szType + "\n" + szSubs +
         "[Voltage Range] 3.3V      3.0V      3.6V\n" + szBody;
}
std::string Series(const std::string &szBody) { return Model("s", "Series", szBody); }
std::string Switch(const std::string &szBody) { return Model("sw", "Series_switch", szBody); }

const std::string kTable =
    "-1.0   -10mA   -9mA    -11mA\n"
    " 1.0    10mA    9mA     11mA\n";

// The number of the line that is the nth (from 1) of those beginning with szPrefix.
unsigned long LineOf(const std::string &szFile, const std::string &szPrefix, int iNth = 1) {
  std::istringstream in(szFile);
  std::string szLine;
  for (unsigned long n = 1; std::getline(in, szLine); ++n) {
    if (szLine.rfind(szPrefix, 0) == 0 && --iNth == 0) return n;
  }
  return 0;
}

// The texts of the findings, in order; the component's own findings only when asked for.
Texts Check(const std::string &szContents, bool bComponent = false) {
  const fs::path path =
      fs::temp_directory_path() / ("vortanik_series_" + std::to_string(getpid())) / "t.ibs";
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
    if ((finding.code[0] == 'C') == bComponent) texts.push_back(finding.text);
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

TEST(SeriesElements, ValidOnlyInTheModelTypesThatTakeThem) {
  ExpectTexts({
      {"every element and table in a Series model",
       File(Series("[R Series]  8ohm  6ohm  12ohm\n[L Series]  5nH  NA  NA\n"
                   "[Rl Series] 4ohm  NA  NA\n[C Series]  50pF  NA  NA\n"
                   "[Lc Series] 1nH  NA  NA\n[Rc Series] 1ohm  NA  NA\n"
                   "[Series Current]\n" +
                   kTable + "[Series MOSFET]\nVds = 1.0\n" + kTable)),
       {}},
      {"an element in a Terminator",
       File(Model("t2", "Terminator", "[R Series]  50  NA  NA\n", "C_comp 1p 1p 1p\n")),
       {"[R Series] not valid for Model_type 'Terminator', only for Series and Series_switch"}},
      {"the tables in an Input",
       File(Model("in", "Input",
                  "[Series Current]\n" + kTable + "[Series MOSFET]\nVds = 1.0\n" + kTable,
                  "Vinl = 0.8\nVinh = 2.0\nC_comp 1p 1p 1p\n")),
       {"[Series Current] not valid for Model_type 'Input', only for Series and Series_switch",
        "[Series MOSFET] not valid for Model_type 'Input', only for Series and Series_switch"}},
      {"a state in a Series model, which describes one state",
       File(Series("[On]\n[R Series]  5  NA  NA\n")),
       {"[On] not valid for Model_type 'Series', only for Series_switch"}},
      {"a model whose type is not valid is not judged by it",
       File(Model("x", "series", "[R Series]  5  NA  NA\n")),
       {"Invalid Model_type (\"series\") (try \"Series\")", "Model 'x': C_comp Not Defined",
        "Model 'x': Ramp Not Defined"}},
  });
}

TEST(SeriesElements, ASeriesSwitchDescribesEachStateUnderItsOwnKeyword) {
  const std::string szOff = "[Off]\n[R Series]  1M  NA  NA\n";
  ExpectTexts({
      {"both states", File(Switch("[On]\n[R Series]  5  NA  NA\n" + szOff)), {}},
      {"neither state",
       File(Switch("")),
       {"Model 'sw': Series_switch model requires [On]",
        "Model 'sw': Series_switch model requires [Off]"}},
      {"no Off state",
       File(Switch("[On]\n[R Series]  5  NA  NA\n")),
       {"Model 'sw': Series_switch model requires [Off]"}},
      {"an element before the states applies to neither",
       File(Switch("[R Series]  5  NA  NA\n[On]\n[R Series]  5  NA  NA\n" + szOff)),
       {"[R Series] of a Series_switch must follow its [On] or [Off]"}},
      {"a second [On] goes on with the first: its [Rl Series] finds the [L Series] there",
       File(Switch("[On]\n[L Series]  1n  NA  NA\n" + szOff + "[On]\n[Rl Series]  1  NA  NA\n")),
       {"On Already Defined For Model 'sw'"}},
      {"another keyword of the model under a state",
       File(Switch("[On]\n[R Series]  5  NA  NA\n[Temperature Range]  25  0  100\n" + szOff)),
       {"[Temperature Range] not permitted under [On] or [Off] of a Series_switch"}},
      {"other keywords after the elements of a Series model",
       File(Series("[R Series]  5  NA  NA\n[Temperature Range]  25  0  100\n")),
       {}},
      {"the states hold everything on their keyword lines",
       File(Switch("[On] now\n5  NA  NA\n[R Series]  5  NA  NA\n" + szOff)),
       {"Incorrect Number of Line Items (2) For On: Expecting 1",
        "Expecting Keyword.  Invalid Line"}},
  });
}

TEST(SeriesElements, EachElementOncePerPathAndTheElementsItNeedsBesideIt) {
  ExpectTexts({
      {"twice in a Series model: the first is kept",
       File(Series("[R Series]  5  NA  NA\n[R Series]  NA  NA  NA\n")),
       {"R Series Already Defined For Model 's'"}},
      {"twice under one state",
       File(Switch("[On]\n[C Series]  1p  NA  NA\n[C Series]  2p  NA  NA\n[Off]\n")),
       {"[C Series] given twice under [On] of Model 'sw'"}},
      {"once under each state",
       File(Switch("[On]\n[C Series] 1p NA NA\n[Off]\n[C Series] 2p NA NA\n")),
       {}},
      {"[Rl Series] without [L Series]",
       File(Series("[R Series]  5  NA  NA\n[Rl Series]  1  NA  NA\n")),
       {"Model 's': [Rl Series] requires [L Series]"}},
      {"[Lc Series] and [Rc Series] without [C Series]",
       File(Series("[Rc Series]  1  NA  NA\n[Lc Series]  1n  NA  NA\n")),
       {"Model 's': [Lc Series] requires [C Series]",
        "Model 's': [Rc Series] requires [C Series]"}},
      {"the [L Series] of the other state does not count",
       File(Switch("[On]\n[L Series]  1n  NA  NA\n[Off]\n[Rl Series]  1  NA  NA\n")),
       {"Model 'sw': [Rl Series] requires [L Series] under [Off]"}},
      {"the values are a triple on the keyword line",
       File(Series("[R Series]  NA  5  6\n[L Series]  1n  2n\n[C Series]  1p  NA  NA\n1p\n")),
       {"'NA' Not Allowed For Typical Value", "No maximum Value Was Provided for L Series",
        "Expecting Keyword.  Invalid Line"}},
  });
}

TEST(SeriesElements, SeriesCurrentIsAVITableWithoutAMonotonicOrder) {
  const std::string szOneRow = Series("[Series Current]\n0.0  0  0  0\n");
  const std::string szLastNA = Series("[Series Current]\n-1.0  -1m  NA  NA\n1.0  NA  NA  NA\n");
  const std::string szTwice = Series("[Series Current]\n" + kTable + "[Series Current]\n" + kTable);
  ExpectTexts({
      {"a table that turns back twice",
       File(Series("[Series Current]\n-2 -1m NA NA\n-1 1m NA NA\n0 -1m NA NA\n1 -2m NA NA\n"
                   "0.5 1m NA NA\n")),
       {}},
      {"one row",
       File(szOneRow),
       {"Require at least 2 Voltage Points for Series Current Beginning at Line " +
        std::to_string(LineOf(File(szOneRow), "[Series Current]"))}},
      {"the last row's typical current NA",
       File(szLastNA),
       {"Last Typical Value Cannot Be 'NA' for Series Current Beginning at Line " +
        std::to_string(LineOf(File(szLastNA), "[Series Current]"))}},
      {"a voltage NA",
       File(Series("[Series Current]\n-1  -1m  NA  NA\nNA  0  NA  NA\n1  1m  NA  NA\n")),
       {"Voltage Value Cannot Be 'NA'"}},
      {"a second table in one path replaces the first",
       File(szTwice),
       {"Series Current Already Defined"}},
      {"one table in each state",
       File(Switch("[On]\n[Series Current]\n" + kTable + "[Off]\n[Series Current]\n" + kTable)),
       {}},
  });
}

TEST(SeriesElements, EachSeriesMosfetTableBeginsWithAVdsOfItsOwn) {
  const std::string szNoVds = Series("[Series MOSFET]\n" + kTable);
  const std::string szUnordered = Series(
      "[Series MOSFET]\nVds = 1.0\n5.0 257.9m NA NA\n3.0 129.8m NA NA\n4.0 0.1m NA NA\n"
      "0.0 NA NA NA\n");
  ExpectTexts({
      {"tables of different Vds",
       File(Series("[Series MOSFET]\nVds = 1.0\n" + kTable + "[Series MOSFET]\nVds = 0.5\n" +
                   kTable)),
       {}},
      {"no Vds",
       File(szNoVds),
       {"Vds Not Defined For Series MOSFET Beginning at Line " +
        std::to_string(LineOf(File(szNoVds), "[Series MOSFET]"))}},
      {"Vds after the rows",
       File(Series("[Series MOSFET]\n-1.0  -10mA  -9mA  -11mA\nVds = 1.0\n"
                   " 1.0   10mA   9mA   11mA\n")),
       {"Vds specified after beginning of Series MOSFET table data"}},
      {"Vds of 0 V",
       File(Series("[Series MOSFET]\nVds = 0\n" + kTable)),
       {"Vds must be greater than 0, not 0"}},
      {"a Vds that is no number is not judged further",
       File(Series("[Series MOSFET]\nVds = one\n" + kTable)),
       {"Invalid Vds Value (\"one\")"}},
      {"two Vds lines in one table",
       File(Series("[Series MOSFET]\nVds = 1.0\nVds = 2.0\n" + kTable)),
       {"Vds Already Defined For Model 's'"}},
      {"the Vds of an earlier table of the model",
       File(
           Series("[Series MOSFET]\nVds = 1.0\n" + kTable + "[Series MOSFET]\nVds = 1\n" + kTable)),
       {"Series MOSFET table of Vds = 1 already given for Model 's'"}},
      {"the Vds of an earlier table of the state",
       File(Switch("[On]\n[Series MOSFET]\nVds = 1.0\n" + kTable + "[Series MOSFET]\nVds = 1\n" +
                   kTable + "[Off]\n")),
       {"Series MOSFET table of Vds = 1 already given under [On] for Model 'sw'"}},
      {"the same Vds in each state",
       File(Switch("[On]\n[Series MOSFET]\nVds = 1.0\n" + kTable +
                   "[Off]\n[Series MOSFET]\n"
                   "Vds = 1.0\n" +
                   kTable)),
       {}},
      {"the sub-parameter's name compares with case",
       File(Series("[Series MOSFET]\nvds = 1.0\nVds = 1.0\n" + kTable)),
       {"Unknown Line Among Series MOSFET Data"}},
      {"the rows are those of a VI table, in no monotonic order",
       File(szUnordered),
       {"Last Typical Value Cannot Be 'NA' for Series MOSFET Beginning at Line " +
        std::to_string(LineOf(File(szUnordered), "[Series MOSFET]"))}},
  });
}

TEST(SeriesElements, AtMostAHundredSeriesMosfetTablesPerModel) {
  std::string szOn, szOff;
  for (int i = 1; i <= 102; ++i) {
    (i <= 51 ? szOn : szOff) += "[Series MOSFET]\nVds = " + std::to_string(i) + "\n" + kTable;
  }
  const std::string szFile = File(Switch("[On]\n" + szOn + "[Off]\n" + szOff));
  // The tables of both states count: the 101st and the 102nd are reported.
  EXPECT_EQ(Check(szFile),
            (Texts{"More than 100 Series MOSFET tables are defined for Model 'sw'",
                   "More than 100 Series MOSFET tables are defined for Model 'sw'"}));
}

TEST(SeriesElements, ASeriesPinMappingSelectorOffersSeriesModelsOnly) {
  const std::string szTables =
      "[Series Pin Mapping]  pin_2  model_name\n"
      "1      2      choice\n"
      "1      2      plain\n";
  const std::string szSelectors =
      "[Model Selector] choice\n"
      "s      the series resistor\n"
      "term   the terminator\n"
      "[Model Selector] plain\n"
      "s      the series resistor\n"
      "sw     the switch\n";
  const std::string szModels =
      Series("[R Series]  5  NA  NA\n") + Switch("[On]\n[R Series]  5  NA  NA\n[Off]\n");
  EXPECT_EQ(Check(File(szSelectors + szModels, szTables), true),
            (Texts{"Component 'SW1': Model selector 'choice' for Series Pin Mapping pin '1' lists "
                   "Model 'term' of Model_type Terminator, not Series or Series_switch."}));
}

}  // namespace
