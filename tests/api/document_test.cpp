// document_test.cpp — load_file: the values of hand-written files as written in them, in file
// order, with the lines their records begin on; and the check it runs, the same as check_file's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "newer/case_options.h"
#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;
using vortanik::Document;

// A fresh directory for the files of one test, removed after it.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vortanik_document_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string &name, const std::string &text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }

  fs::path dir_;
};

// The 1-based number of the first line of text that begins with prefix (0 when none): the
// expected lines are read off the hand-written file itself.
unsigned long LineOf(const std::string &text, const std::string &prefix) {
  std::istringstream in(text);
  std::string line;
  for (unsigned long n = 1; std::getline(in, line); ++n) {
    if (line.rfind(prefix, 0) == 0) return n;
  }
  return 0;
}

// An absent optional prints as "-", so a mismatch shows which corner is wrong.
std::string Show(const std::optional<double> &value) {
  if (!value) return "-";
  char acText[32];
  std::snprintf(acText, sizeof acText, "%.9g", *value);
  return acText;
}
// A table's rows, one text a row: first column, then typical, minimum, maximum.
template <typename ROW>
std::vector<std::string> ShowRows(const std::vector<ROW> &rows) {
  std::vector<std::string> out;
  for (const ROW &row : rows) {
    const std::optional<double> &first = [&]() -> const std::optional<double> & {
      if constexpr (std::is_same_v<ROW, vortanik::VIRow>) {
        return row.voltage;
      } else {
        return row.time;
      }
    }();
    out.push_back(Show(first) + " " + Show(row.typ) + " " + Show(row.min) + " " + Show(row.max));
  }
  return out;
}

std::string Show(const std::optional<vortanik::TypMinMax> &triple) {
  if (!triple) return "none";
  return Show(triple->typ) + " " + Show(triple->min) + " " + Show(triple->max);
}

const std::string kFullFile = R"([IBIS Ver] 2.1
[File Name] full.ibs
[File Rev] 1.2
[Date] 31 Dec 2026
[Source] From the lab
bench two
[Notes] first note
[Copyright] Example Ltd
[Component] chip
[Manufacturer] Example Devices
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n NA 4n
C_pkg 0.5p 0.4p 0.6p
[Pin] signal_name model_name R_pin L_pin C_pin
1 io1 buf 0.1 1n 0.2p
2 gnd GND NA NA NA
3 vcc POWER
4 io2 buf
[Pin Mapping] pulldown_ref pullup_ref
1 gndbus vccbus
2 gndbus NC
3 NC vccbus
4 gndbus vccbus
[Diff Pin] inv_pin vdiff tdelay_typ tdelay_min tdelay_max
1 4 0.2 1n NA 2n
[Model] buf
Model_type I/O
Polarity Inverting
Enable Active-Low
Vinl = 0.8
Vinh = 2.0
Vmeas = 1.5
C_comp 3p NA 4p
[Voltage Range] 3.3 3.0 3.6
[Temperature Range] 50 0 100
[Pulldown]
-3.3 -0.1 -0.08 -0.12
0 0 NA 0
3.3 0.1 0.08 0.12
[Pullup]
-3.3 0.1 0.08 0.12
0 0 0 0
3.3 -0.1 -0.08 -0.12
[Ramp]
dV/dt_r 1.0/0.5n 0.9/0.6n NA
dV/dt_f 1.0/0.4n 0.9/0.5n 1.1/0.3n
R_load = 50
[Rising Waveform]
R_fixture = 50
V_fixture = 0
C_fixture = 1p
0 0 0 0
1n 1.5 NA 1.6
2n 3.0 2.8 3.2
[Falling Waveform]
R_fixture = 50
V_fixture = 3.3
0 3.3 3.0 3.6
2n 0 0 0
[Model] second
Model_type Input
Vinl = 0.8
Vinh = 2.0
C_comp 1p 1p 1p
[Voltage Range] 3.3 3.0 3.6
[End]
)";

TEST_F(DocumentTest, HeaderComponentAndModelHoldTheValuesWritten) {
  const Document doc = vortanik::load_file(Write("full.ibs", kFullFile));
  EXPECT_EQ(doc.result.status, 0);
  EXPECT_EQ(doc.result.checker, "2.1");

  ASSERT_TRUE(doc.header.has_value());
  EXPECT_EQ(doc.header->ibis_version, "2.1");
  EXPECT_EQ(doc.header->file_name, "full.ibs");
  EXPECT_EQ(doc.header->file_rev, "1.2");
  EXPECT_EQ(doc.header->date, "31 Dec 2026");
  EXPECT_EQ(doc.header->source, "From the lab\nbench two");
  EXPECT_EQ(doc.header->notes, "first note");
  EXPECT_FALSE(doc.header->disclaimer.has_value());
  EXPECT_EQ(doc.header->copyright, "Example Ltd");
  EXPECT_EQ(doc.header->file, "full.ibs");
  EXPECT_EQ(doc.header->line, 1u);
  EXPECT_EQ(doc.headers.size(), 1u);

  ASSERT_EQ(doc.components.size(), 1u);
  const vortanik::Component &chip = doc.components[0];
  EXPECT_EQ(chip.name, "chip");
  EXPECT_EQ(chip.manufacturer, "Example Devices");
  EXPECT_EQ(chip.line, LineOf(kFullFile, "[Component]"));
  ASSERT_TRUE(chip.package.has_value());
  EXPECT_EQ(Show(chip.package->r_pkg), "0.2 0.1 0.3");
  EXPECT_EQ(Show(chip.package->l_pkg), "3e-09 - 4e-09");
  EXPECT_EQ(Show(chip.package->c_pkg), "5e-13 4e-13 6e-13");
  EXPECT_EQ(chip.package_model, "");
  ASSERT_EQ(chip.pins.size(), 4u);
  const std::vector<std::string> pins = {
      chip.pins[0].name + " " + chip.pins[0].signal + " " + chip.pins[0].model + " " +
          Show(chip.pins[0].r_pin) + " " + Show(chip.pins[0].l_pin) + " " +
          Show(chip.pins[0].c_pin),
      chip.pins[1].name + " " + chip.pins[1].signal + " " + chip.pins[1].model + " " +
          Show(chip.pins[1].r_pin) + " " + Show(chip.pins[1].l_pin) + " " +
          Show(chip.pins[1].c_pin),
      chip.pins[2].name + " " + chip.pins[2].signal + " " + chip.pins[2].model + " " +
          Show(chip.pins[2].r_pin),
      chip.pins[3].name + " " + chip.pins[3].signal + " " + chip.pins[3].model};
  EXPECT_EQ(pins, (std::vector<std::string>{"1 io1 buf 0.1 1e-09 2e-13", "2 gnd GND - - -",
                                            "3 vcc POWER -", "4 io2 buf"}));
  ASSERT_EQ(chip.pin_mappings.size(), 4u);
  EXPECT_EQ(chip.pin_mappings[1].pin, "2");
  EXPECT_EQ(chip.pin_mappings[1].pulldown_ref, "gndbus");
  EXPECT_EQ(chip.pin_mappings[1].pullup_ref, "NC");
  EXPECT_EQ(chip.pin_mappings[1].gnd_clamp_ref, "");
  EXPECT_EQ(chip.pin_mappings[2].pulldown_ref, "NC");
  ASSERT_EQ(chip.diff_pins.size(), 1u);
  const vortanik::DiffPin &pair = chip.diff_pins[0];
  EXPECT_EQ(pair.pin + " " + pair.inv_pin + " " + Show(pair.vdiff) + " " + Show(pair.tdelay_typ) +
                " " + Show(pair.tdelay_min) + " " + Show(pair.tdelay_max),
            "1 4 0.2 1e-09 - 2e-09");

  ASSERT_EQ(doc.models.size(), 2u);
  const vortanik::Model &buf = doc.models[0];
  EXPECT_EQ(buf.name, "buf");
  EXPECT_EQ(doc.models[1].name, "second");
  EXPECT_EQ(buf.line, LineOf(kFullFile, "[Model] buf"));
  EXPECT_EQ(doc.models[1].line, LineOf(kFullFile, "[Model] second"));
  EXPECT_EQ(buf.model_type, "I/O");
  EXPECT_EQ(buf.polarity, "Inverting");
  EXPECT_EQ(buf.enable, "Active-Low");
  EXPECT_EQ(doc.models[1].model_type, "Input");
  EXPECT_EQ(doc.models[1].polarity, "");
  EXPECT_EQ(Show(buf.vinl) + " " + Show(buf.vinh) + " " + Show(buf.vmeas) + " " + Show(buf.cref),
            "0.8 2 1.5 -");
  EXPECT_EQ(Show(buf.c_comp), "3e-12 - 4e-12");
  EXPECT_EQ(Show(buf.voltage_range), "3.3 3 3.6");
  EXPECT_EQ(Show(buf.temperature_range), "50 0 100");
  EXPECT_EQ(Show(buf.pullup_reference), "none");
  EXPECT_EQ(Show(buf.rgnd), "none");

  ASSERT_TRUE(buf.pulldown.has_value());
  EXPECT_EQ(buf.pulldown->line, LineOf(kFullFile, "[Pulldown]"));
  EXPECT_EQ(ShowRows(buf.pulldown->rows),
            (std::vector<std::string>{"-3.3 -0.1 -0.08 -0.12", "0 0 - 0", "3.3 0.1 0.08 0.12"}));
  ASSERT_TRUE(buf.pullup.has_value());
  EXPECT_EQ(buf.pullup->line, LineOf(kFullFile, "[Pullup]"));
  EXPECT_EQ(ShowRows(buf.pullup->rows).back(), "3.3 -0.1 -0.08 -0.12");
  EXPECT_FALSE(buf.gnd_clamp.has_value());
  EXPECT_FALSE(buf.power_clamp.has_value());

  ASSERT_TRUE(buf.ramp.has_value());
  const vortanik::Ramp &ramp = *buf.ramp;
  EXPECT_EQ(ramp.line, LineOf(kFullFile, "[Ramp]"));
  ASSERT_TRUE(ramp.dv_dt_r && ramp.dv_dt_r->typ && ramp.dv_dt_r->min);
  EXPECT_DOUBLE_EQ(ramp.dv_dt_r->typ->dv, 1.0);
  EXPECT_DOUBLE_EQ(ramp.dv_dt_r->typ->dt, 0.5e-9);
  EXPECT_DOUBLE_EQ(ramp.dv_dt_r->min->dv, 0.9);
  EXPECT_DOUBLE_EQ(ramp.dv_dt_r->min->dt, 0.6e-9);
  EXPECT_FALSE(ramp.dv_dt_r->max.has_value());
  ASSERT_TRUE(ramp.dv_dt_f && ramp.dv_dt_f->max);
  EXPECT_DOUBLE_EQ(ramp.dv_dt_f->max->dv, 1.1);
  EXPECT_DOUBLE_EQ(ramp.dv_dt_f->max->dt, 0.3e-9);
  EXPECT_EQ(Show(ramp.r_load), "50");

  ASSERT_EQ(buf.rising.size(), 1u);
  const vortanik::Waveform &rise = buf.rising[0];
  EXPECT_EQ(rise.line, LineOf(kFullFile, "[Rising Waveform]"));
  EXPECT_EQ(Show(rise.r_fixture) + " " + Show(rise.v_fixture) + " " + Show(rise.c_fixture) + " " +
                Show(rise.l_fixture) + " " + Show(rise.v_fixture_min),
            "50 0 1e-12 - -");
  EXPECT_EQ(ShowRows(rise.rows),
            (std::vector<std::string>{"0 0 0 0", "1e-09 1.5 - 1.6", "2e-09 3 2.8 3.2"}));
  ASSERT_EQ(buf.falling.size(), 1u);
  EXPECT_EQ(buf.falling[0].line, LineOf(kFullFile, "[Falling Waveform]"));
  EXPECT_EQ(Show(buf.falling[0].v_fixture), "3.3");
  EXPECT_EQ(ShowRows(buf.falling[0].rows),
            (std::vector<std::string>{"0 3.3 3 3.6", "2e-09 0 0 0"}));
  EXPECT_TRUE(doc.models[1].rising.empty());
  EXPECT_FALSE(doc.models[1].ramp.has_value());
  EXPECT_TRUE(doc.package_models.empty());
}

// A package model with one matrix of each kind; pins named so that a column's name cannot pass
// for its number. Entries are (row pin, column pin, value) in the order given.
const std::string kMatrixFile = R"([IBIS Ver] 2.1
[File Name] mtx.ibs
[File Rev] 1.0
[Component] chip
[Manufacturer] acme
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Package Model] P
[Pin] signal_name model_name
A1 s1 NC
B2 s2 NC
C3 s3 NC
D4 s4 NC
[Define Package Model] P
[Manufacturer] acme
[OEM] acme
[Description] four pins
[Number of Pins] 4
[Pin Numbers]
A1
B2
C3
D4
[Model Data]
[Resistance Matrix] Full_matrix
[Row] A1
10 1 2 3
[Row] B2
20
4 5
[Row] C3
30 6
[Row] D4
40
[Inductance Matrix] Banded_matrix
[Bandwidth] 1
[Row] A1
1 0.1
[Row] B2
2 0.2
[Row] C3
3 0.3
[Row] D4
4 0.4
[Capacitance Matrix] Sparse_matrix
[Row] A1
C3 0.13
A1 1
[Row] B2
B2 2
[Row] C3
C3 3
D4 0.34
[Row] D4
D4 4
[End Model Data]
[End Package Model]
[End]
)";

// Each entry as "row pin,column pin=value", the column named by the package model's pin names
// ("" past them).
std::vector<std::string> ShowEntries(const vortanik::PackageModel &p,
                                     const std::optional<vortanik::Matrix> &matrix) {
  std::vector<std::string> out;
  if (!matrix) return out;
  for (size_t r = 0; r < matrix->rows.size(); ++r) {
    const vortanik::MatrixRow &row = matrix->rows[r];
    for (size_t k = 0; k < row.values.size(); ++k) {
      const size_t uiColumn = matrix->column(r, k);
      const std::string szColumn = uiColumn < p.pin_names.size() ? p.pin_names[uiColumn] : "";
      out.push_back(row.pin + "," + szColumn + "=" + Show(row.values[k]));
    }
  }
  return out;
}

TEST_F(DocumentTest, MatricesGiveEachEntryItsRowAndColumnPin) {
  const Document doc = vortanik::load_file(Write("mtx.ibs", kMatrixFile));
  ASSERT_EQ(doc.package_models.size(), 1u);
  const vortanik::PackageModel &p = doc.package_models[0];
  EXPECT_EQ(p.name, "P");
  EXPECT_EQ(p.manufacturer, "acme");
  EXPECT_EQ(p.oem, "acme");
  EXPECT_EQ(p.description, "four pins");
  EXPECT_EQ(p.number_of_pins, 4u);
  EXPECT_EQ(p.pin_names, (std::vector<std::string>{"A1", "B2", "C3", "D4"}));
  EXPECT_EQ(p.file, "mtx.ibs");
  EXPECT_EQ(p.line, LineOf(kMatrixFile, "[Define Package Model]"));
  EXPECT_EQ(doc.components.at(0).package_model, "P");

  ASSERT_TRUE(p.r_matrix.has_value());
  EXPECT_EQ(p.r_matrix->kind, "Full_matrix");
  EXPECT_FALSE(p.r_matrix->bandwidth.has_value());
  EXPECT_FALSE(p.r_matrix->wraps);
  EXPECT_EQ(p.r_matrix->line, LineOf(kMatrixFile, "[Resistance Matrix]"));
  EXPECT_EQ(ShowEntries(p, p.r_matrix),
            (std::vector<std::string>{"A1,A1=10", "A1,B2=1", "A1,C3=2", "A1,D4=3", "B2,B2=20",
                                      "B2,C3=4", "B2,D4=5", "C3,C3=30", "C3,D4=6", "D4,D4=40"}));

  // The last row, cut short by the end of the matrix, takes a second value: the band wraps
  // round to the first column.
  ASSERT_TRUE(p.l_matrix.has_value());
  EXPECT_EQ(p.l_matrix->kind, "Banded_matrix");
  EXPECT_EQ(p.l_matrix->bandwidth, 1u);
  EXPECT_TRUE(p.l_matrix->wraps);
  EXPECT_EQ(ShowEntries(p, p.l_matrix),
            (std::vector<std::string>{"A1,A1=1", "A1,B2=0.1", "B2,B2=2", "B2,C3=0.2", "C3,C3=3",
                                      "C3,D4=0.3", "D4,D4=4", "D4,A1=0.4"}));

  ASSERT_TRUE(p.c_matrix.has_value());
  EXPECT_EQ(p.c_matrix->kind, "Sparse_matrix");
  EXPECT_EQ(ShowEntries(p, p.c_matrix),
            (std::vector<std::string>{"A1,C3=0.13", "A1,A1=1", "B2,B2=2", "C3,C3=3", "C3,D4=0.34",
                                      "D4,D4=4"}));
  // The file is well formed: a view of it has nothing the checker objected to.
  EXPECT_TRUE(doc.result.passed) << doc.result.output;
}

TEST_F(DocumentTest, BandedMatrixThatDoesNotWrapStopsAtTheLastColumn) {
  std::string text = kMatrixFile;
  text.replace(text.find("4 0.4\n"), 6, "4\n");
  const Document doc = vortanik::load_file(Write("mtx.ibs", text));
  ASSERT_EQ(doc.package_models.size(), 1u);
  EXPECT_FALSE(doc.package_models[0].l_matrix->wraps);
  EXPECT_EQ(ShowEntries(doc.package_models[0], doc.package_models[0].l_matrix).back(), "D4,D4=4");
}

// Rows and columns go by place, not by name: a row's pin need not be listed, and a column past
// the [Pin Numbers] names given has no name.
TEST_F(DocumentTest, MatrixColumnsPastTheNamesGivenAndRowsOfUnlistedPins) {
  const std::string text =
      "[IBIS Ver] 2.1\n[File Name] short.ibs\n[File Rev] 1.0\n"
      "[Define Package Model] P\n[Manufacturer] acme\n[OEM] acme\n[Description] d\n"
      "[Number of Pins] 3\n[Pin Numbers]\nA1\nB2\n[Model Data]\n"
      "[Inductance Matrix] Full_matrix\n[Row] A1\n1 2 3\n[Row] Z9\n4 5\n[Row] B2\n6\n"
      "[End Model Data]\n[End Package Model]\n[End]\n";
  const Document doc = vortanik::load_file(Write("short.ibs", text));
  ASSERT_EQ(doc.package_models.size(), 1u);
  const vortanik::PackageModel &p = doc.package_models[0];
  ASSERT_TRUE(p.l_matrix.has_value());
  EXPECT_EQ(p.l_matrix->column_count, 3u);
  EXPECT_EQ(ShowEntries(p, p.l_matrix),
            (std::vector<std::string>{"A1,A1=1", "A1,B2=2", "A1,=3", "Z9,B2=4", "Z9,=5", "B2,=6"}));
}

TEST_F(DocumentTest, PackageModelFromAPackageFileNamesThatFileAndItsLines) {
  const std::string pkg = R"([IBIS Ver] 2.1
[File Name] ext.pkg
[File Rev] 1.0
[Define Package Model] ext
[Manufacturer] acme
[OEM] acme
[Description] external
[Number of Pins] 1
[Pin Numbers]
1
[Model Data]
[Inductance Matrix] Full_matrix
[Row] 1
1n
[Capacitance Matrix] Full_matrix
[Row] 1
1p
[End Model Data]
[End Package Model]
)";
  Write("ext.pkg", pkg);
  const std::string ibs =
      "[IBIS Ver] 2.1\n[File Name] t.ibs\n[File Rev] 1.0\n[Component] c\n[Manufacturer] m\n"
      "[Package Model] ext\n[Pin] signal_name model_name\n1 s NC\n[End]\n";
  const Document doc = vortanik::load_file(Write("t.ibs", ibs));
  ASSERT_EQ(doc.package_models.size(), 1u);
  EXPECT_EQ(doc.package_models[0].name, "ext");
  EXPECT_EQ(doc.package_models[0].file, "ext.pkg");
  EXPECT_EQ(doc.package_models[0].line, LineOf(pkg, "[Define Package Model]"));
  EXPECT_EQ(doc.package_models[0].l_matrix->line, LineOf(pkg, "[Inductance Matrix]"));
  // Both headers, the .ibs file's first; the document's own header is the .ibs file's.
  ASSERT_EQ(doc.headers.size(), 2u);
  EXPECT_EQ(doc.headers[0].file, "t.ibs");
  EXPECT_EQ(doc.headers[1].file, "ext.pkg");
  EXPECT_EQ(doc.headers[1].file_name, "ext.pkg");
  EXPECT_EQ(doc.header->file, "t.ibs");
}

TEST_F(DocumentTest, RecordsLeftIncompleteAppearAsFarAsRead) {
  // The file ends inside a model's table: no C_comp, no ramp, the table's rows as given.
  const std::string text =
      "[IBIS Ver] 2.1\n[File Name] cut.ibs\n[File Rev] 1.0\n[Component] c\n[Manufacturer] m\n"
      "[Pin] signal_name model_name\n1 s half\n[Model] half\nModel_type Output\n[Pulldown]\n"
      "0 0 0 0\n1 0.1 NA NA\n[Rising Waveform]\nR_fixture = 50\n1n 0.5 NA NA\n";
  const Document doc = vortanik::load_file(Write("cut.ibs", text));
  EXPECT_FALSE(doc.result.passed);
  ASSERT_EQ(doc.models.size(), 1u);
  const vortanik::Model &half = doc.models[0];
  EXPECT_EQ(half.name, "half");
  EXPECT_EQ(half.model_type, "Output");
  EXPECT_FALSE(half.c_comp.has_value());
  EXPECT_FALSE(half.ramp.has_value());
  EXPECT_FALSE(half.vinl.has_value());
  ASSERT_TRUE(half.pulldown.has_value());
  EXPECT_EQ(ShowRows(half.pulldown->rows), (std::vector<std::string>{"0 0 0 0", "1 0.1 - -"}));
  ASSERT_EQ(half.rising.size(), 1u);
  EXPECT_EQ(Show(half.rising[0].r_fixture) + " " + Show(half.rising[0].v_fixture), "50 -");
  EXPECT_EQ(ShowRows(half.rising[0].rows), (std::vector<std::string>{"1e-09 0.5 - -"}));
  // A component without [Package] has none.
  ASSERT_EQ(doc.components.size(), 1u);
  EXPECT_FALSE(doc.components[0].package.has_value());
}

TEST_F(DocumentTest, FilesNotReadAsVersion21GiveAnEmptyViewBesideTheirResult) {
  struct Case {
    const char *szName;
    const char *szFile;  // written when not null
    const char *szPath;  // what load_file is given
    int iStatus;
    const char *szChecker;
  };
  const Case cases[] = {
      {"no such file", nullptr, "missing.ibs", 2, ""},
      {"empty file", "", "empty.ibs", 2, ""},
      {"no version", "[Component] c\n", "nover.ibs", 3, ""},
      {"version 1.1", "[IBIS Ver] 1.1\n[File Name] old.ibs\n[End]\n", "old.ibs", 0, "1.1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.szName);
    if (c.szFile != nullptr) Write(c.szPath, c.szFile);
    const std::string path = (dir_ / c.szPath).string();
    const Document doc = vortanik::load_file(path);
    EXPECT_EQ(doc.result.status, c.iStatus);
    EXPECT_EQ(doc.result.checker, c.szChecker);
    EXPECT_EQ(doc.result.output, vortanik::check_file(path).output);
    EXPECT_FALSE(doc.header.has_value());
    EXPECT_TRUE(doc.headers.empty() && doc.models.empty() && doc.components.empty() &&
                doc.package_models.empty());
  }
}

// The result beside the view is check_file's, to the byte and the finding, limits included.
void ExpectSameResult(const vortanik::Result &a, const vortanik::Result &b) {
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.checker, b.checker);
  EXPECT_EQ(a.passed, b.passed);
  EXPECT_EQ(a.counts.errors, b.counts.errors);
  EXPECT_EQ(a.counts.warnings, b.counts.warnings);
  EXPECT_EQ(a.counts.bugs, b.counts.bugs);
  EXPECT_EQ(a.output, b.output);
  EXPECT_EQ(a.dropped_findings, b.dropped_findings);
  EXPECT_EQ(a.dropped_output_bytes, b.dropped_output_bytes);
  ASSERT_EQ(a.findings.size(), b.findings.size());
  for (size_t i = 0; i < a.findings.size(); ++i) {
    EXPECT_EQ(a.findings[i].severity, b.findings[i].severity);
    EXPECT_EQ(a.findings[i].line, b.findings[i].line);
    EXPECT_EQ(a.findings[i].code, b.findings[i].code);
    EXPECT_EQ(a.findings[i].text, b.findings[i].text);
    EXPECT_EQ(a.findings[i].file, b.findings[i].file);
  }
}

// Every end-to-end case, run in its own directory with its own argument as the program is: the
// output is the case's expected output, and the result that of check_file, with and without
// limits.
TEST(DocumentCases, ResultIsThatOfCheckFileOnEveryCase) {
  const fs::path root = VORTANIK_CASES_DIR;
  const fs::path cwd = fs::current_path();
  vortanik::Options limited;
  limited.max_findings = 3;
  limited.max_output_bytes = 200;
  size_t uiCases = 0;
  for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().filename() != "status") continue;
    const fs::path dir = entry.path().parent_path();
    std::ifstream argsFile(dir / "args");
    std::vector<std::string> args;
    for (std::string arg; std::getline(argsFile, arg);) args.push_back(arg);
    if (args.size() != 1) continue;  // the usage banner: no file to load
    SCOPED_TRACE(dir.string());
    fs::current_path(dir);
    vortanik::Options options = CaseOptions(dir);
    const Document doc = vortanik::load_file(args[0], options);
    std::ifstream expected(dir / "stdout", std::ios::binary);
    const std::string szExpected((std::istreambuf_iterator<char>(expected)),
                                 std::istreambuf_iterator<char>());
    EXPECT_EQ(doc.result.output, szExpected);
    ExpectSameResult(doc.result, vortanik::check_file(args[0], options));
    limited.newer_versions = options.newer_versions;
    ExpectSameResult(vortanik::load_file(args[0], limited).result,
                     vortanik::check_file(args[0], limited));
    fs::current_path(cwd);
    ++uiCases;
  }
  EXPECT_GT(uiCases, 100u);
}

// Sizes at which a cost that grows with the square of the rows or pins would show: a walk of
// the earlier rows per row, or of the earlier pins per matrix entry.
TEST_F(DocumentTest, LargeTableAndMatrixLoadWhole) {
  std::string text =
      "[IBIS Ver] 2.1\n[File Name] big.ibs\n[File Rev] 1.0\n[Component] c\n[Manufacturer] m\n"
      "[Package Model] P\n[Pin] signal_name model_name\n1 s big\n[Model] big\n"
      "Model_type Input\nVinl = 0.8\nVinh = 2.0\nC_comp 1p 1p 1p\n[Voltage Range] 3.3 3 3.6\n"
      "[GND Clamp]\n";
  constexpr int kRows = 100000;
  for (int i = 0; i < kRows; ++i)
    text += std::to_string(i) + "m " + std::to_string(i) + "u NA NA\n";
  constexpr int kPins = 5000;
  text += "[Define Package Model] P\n[Manufacturer] m\n[OEM] o\n[Description] d\n";
  text += "[Number of Pins] " + std::to_string(kPins) + "\n[Pin Numbers]\n";
  for (int i = 1; i <= kPins; ++i) text += "p" + std::to_string(i) + "\n";
  text += "[Model Data]\n[Inductance Matrix] Banded_matrix\n[Bandwidth] 2\n";
  for (int i = 1; i <= kPins; ++i) text += "[Row] p" + std::to_string(i) + "\n1n 0.1n 0.2n\n";
  text += "[Capacitance Matrix] Sparse_matrix\n";
  for (int i = 1; i <= kPins; ++i) {
    const std::string pin = "p" + std::to_string(i);
    text += "[Row] " + pin + "\n" + pin + " 1p\n";
  }
  text += "[End Model Data]\n[End Package Model]\n[End]\n";

  const auto start = std::chrono::steady_clock::now();
  const Document doc = vortanik::load_file(Write("big.ibs", text));
  const double dSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(doc.models.size(), 1u);
  ASSERT_TRUE(doc.models[0].gnd_clamp.has_value());
  const std::vector<vortanik::VIRow> &rows = doc.models[0].gnd_clamp->rows;
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));
  EXPECT_DOUBLE_EQ(*rows.back().voltage, (kRows - 1) * 1e-3);
  EXPECT_DOUBLE_EQ(*rows.back().typ, (kRows - 1) * 1e-6);
  EXPECT_FALSE(rows.back().min.has_value());
  ASSERT_EQ(doc.package_models.size(), 1u);
  const vortanik::PackageModel &p = doc.package_models[0];
  ASSERT_EQ(p.pin_names.size(), static_cast<size_t>(kPins));
  // The last row's band wraps round to the first two columns.
  const std::vector<std::string> entries = ShowEntries(p, p.l_matrix);
  ASSERT_EQ(entries.size(), 3u * kPins);
  EXPECT_EQ(entries[3 * (kPins - 1)], "p5000,p5000=1e-09");
  EXPECT_EQ(entries[3 * kPins - 2], "p5000,p1=1e-10");
  EXPECT_EQ(entries[3 * kPins - 1], "p5000,p2=2e-10");
  const std::vector<std::string> sparse = ShowEntries(p, p.c_matrix);
  ASSERT_EQ(sparse.size(), static_cast<size_t>(kPins));
  EXPECT_EQ(sparse.back(), "p5000,p5000=1e-12");
  // Generous: a linear load takes a fraction of this even under the sanitizers.
  EXPECT_LT(dSeconds, 30.0);
}

// Everything a view holds, as one text, so that two views compare whole.
std::string Digest(const Document &doc) {
  std::string out = doc.result.output;
  for (const vortanik::Model &model : doc.models) {
    out +=
        "model " + model.name + " " + std::to_string(model.line) + " " + Show(model.c_comp) + "\n";
    for (const auto *pTable :
         {&model.pulldown, &model.pullup, &model.gnd_clamp, &model.power_clamp}) {
      if (!*pTable) continue;
      for (const std::string &row : ShowRows((*pTable)->rows)) out += row + "\n";
    }
    for (const vortanik::Waveform &waveform : model.rising) {
      for (const std::string &row : ShowRows(waveform.rows)) out += row + "\n";
    }
  }
  for (const vortanik::Component &component : doc.components) {
    for (const vortanik::Pin &pin : component.pins) out += pin.name + pin.signal + pin.model + "\n";
  }
  for (const vortanik::PackageModel &package : doc.package_models) {
    for (const auto *pMatrix : {&package.r_matrix, &package.l_matrix, &package.c_matrix}) {
      for (const std::string &entry : ShowEntries(package, *pMatrix)) out += entry + "\n";
    }
  }
  return out;
}

// The sub-parameters and tables of later versions' component keywords, as written, each row
// with its line; the ext_ref column of [Pin Mapping] beside the others.
const char kLaterComponentFile[] =
    "[IBIS Ver]      7.0\n"
    "[File Name]     later.ibs\n"
    "[File Rev]      1.0\n"
    "[Component]     LATER\n"
    "Si_location     Die\n"
    "Timing_location Pin\n"
    "[Manufacturer]  Example Devices\n"
    "[Package]\n"
    "R_pkg           0.2       0.1       0.3\n"
    "L_pkg           3.0nH     2.0nH     4.0nH\n"
    "C_pkg           0.5pF     0.4pF     0.6pF\n"
    "[Package Model] PKG A\n"
    "[Alternate Package Models]\n"
    "PKG B wide\n"
    "PKG A\n"
    "[End Alternate Package Models]\n"
    "[Pin]  signal_name  model_name\n"
    "1      RXP          io_buf\n"
    "2      RXN          io_buf\n"
    "3      TXP          io_buf\n"
    "4      TXN          io_buf\n"
    "11     VSS          GND\n"
    "21     VDD          POWER\n"
    "[Pin Mapping] pulldown_ref pullup_ref gnd_clamp_ref power_clamp_ref ext_ref\n"
    "1      VSS          VDD          VSS          VDD          VREF\n"
    "2      VSS          VDD\n"
    "[Diff Pin]  inv_pin  vdiff  tdelay_typ\n"
    "1           2        0.1V   0ns\n"
    "3           4        0.1V   0ns\n"
    "[Repeater Pin]  tx_non_inv_pin\n"
    "1           3\n"
    "[Series Pin Mapping]  pin_2  model_name  function_table_group\n"
    "1      2      sw           G1\n"
    "3      4      fixed\n"
    "[Series Switch Groups]\n"
    "On G1 /\n"
    "Off G1\n"
    "    G2 On G3 /\n"
    "[Bus Label]    signal_name\n"
    "VSS_A          VSS\n"
    "[Die Supply Pads]  signal_name  bus_label\n"
    "PAD1           VSS          VSS_A\n"
    "PAD2           VDD\n"
    "[Model]         io_buf\n"
    "Model_type      Input\n"
    "Vinl = 0.8V\n"
    "Vinh = 2.0V\n"
    "C_comp          3.0pF     2.5pF     3.5pF\n"
    "[Voltage Range]         3.3V      3.0V      3.6V\n"
    "[End]\n";

TEST_F(DocumentTest, LaterComponentKeywordsHoldTheirRowsAndLines) {
  const std::string path = Write("later.ibs", kLaterComponentFile);
  vortanik::Options options;
  options.newer_versions = true;
  const Document doc = vortanik::load_file(path, options);
  ASSERT_EQ(doc.result.checker, "7.0");
  ASSERT_EQ(doc.components.size(), 1u);
  const vortanik::Component &c = doc.components[0];
  const std::string text = kLaterComponentFile;
  EXPECT_EQ(c.si_location, "Die");
  EXPECT_EQ(c.timing_location, "Pin");

  ASSERT_EQ(c.pin_mappings.size(), 2u);
  EXPECT_EQ(c.pin_mappings[0].ext_ref, "VREF");
  EXPECT_EQ(c.pin_mappings[0].power_clamp_ref, "VDD");
  EXPECT_EQ(c.pin_mappings[1].ext_ref, "");

  ASSERT_EQ(c.alternate_package_models.size(), 2u);
  EXPECT_EQ(c.alternate_package_models[0].name, "PKG B wide");
  EXPECT_EQ(c.alternate_package_models[0].line, LineOf(text, "PKG B wide"));
  EXPECT_EQ(c.alternate_package_models[1].name, "PKG A");
  EXPECT_EQ(c.alternate_package_models[1].line, LineOf(text, "PKG B wide") + 1);

  ASSERT_EQ(c.repeater_pins.size(), 1u);
  EXPECT_EQ(c.repeater_pins[0].pin, "1");
  EXPECT_EQ(c.repeater_pins[0].tx_non_inv_pin, "3");
  EXPECT_EQ(c.repeater_pins[0].line, LineOf(text, "1           3"));

  ASSERT_EQ(c.series_pin_mappings.size(), 2u);
  const vortanik::SeriesPinMapping &sw = c.series_pin_mappings[0];
  EXPECT_EQ(sw.pin + " " + sw.pin_2 + " " + sw.model_name + " " + sw.function_table_group,
            "1 2 sw G1");
  EXPECT_EQ(sw.line, LineOf(text, "1      2      sw"));
  EXPECT_EQ(c.series_pin_mappings[1].model_name, "fixed");
  EXPECT_EQ(c.series_pin_mappings[1].function_table_group, "");

  // A state runs from its On or Off to its "/", over lines and through both words.
  ASSERT_EQ(c.series_switch_groups.size(), 2u);
  EXPECT_EQ(c.series_switch_groups[0].on, std::vector<std::string>{"G1"});
  EXPECT_EQ(c.series_switch_groups[0].off, std::vector<std::string>());
  EXPECT_EQ(c.series_switch_groups[0].line, LineOf(text, "On G1 /"));
  EXPECT_EQ(c.series_switch_groups[1].on, std::vector<std::string>{"G3"});
  EXPECT_EQ(c.series_switch_groups[1].off, (std::vector<std::string>{"G1", "G2"}));
  EXPECT_EQ(c.series_switch_groups[1].line, LineOf(text, "Off G1"));

  ASSERT_EQ(c.bus_labels.size(), 1u);
  EXPECT_EQ(c.bus_labels[0].bus_label + " " + c.bus_labels[0].signal_name, "VSS_A VSS");
  EXPECT_EQ(c.bus_labels[0].line, LineOf(text, "VSS_A"));
  ASSERT_EQ(c.die_supply_pads.size(), 2u);
  EXPECT_EQ(c.die_supply_pads[0].pad_name + " " + c.die_supply_pads[0].signal_name + " " +
                c.die_supply_pads[0].bus_label,
            "PAD1 VSS VSS_A");
  EXPECT_EQ(c.die_supply_pads[1].bus_label, "");
  EXPECT_EQ(c.die_supply_pads[1].line, LineOf(text, "PAD2"));

  // Without the option the file is not read at all; a 2.1 file has none of these.
  const Document refused = vortanik::load_file(path);
  EXPECT_TRUE(refused.components.empty());
}

// The engine's state is kept per thread: views made on four threads at once are the serial ones.
TEST_F(DocumentTest, FourThreadsAtOnceGiveTheSerialViews) {
  const std::vector<std::string> paths = {Write("full.ibs", kFullFile),
                                          Write("mtx.ibs", kMatrixFile)};
  std::vector<std::string> serial;
  for (const std::string &path : paths) serial.push_back(Digest(vortanik::load_file(path)));
  constexpr int kThreads = 4, kRounds = 25;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < kRounds; ++k) {
        const size_t i = static_cast<size_t>(k + t) % paths.size();
        if (Digest(vortanik::load_file(paths[i])) != serial[i]) mismatches[t]++;
      }
    });
  }
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

}  // namespace
