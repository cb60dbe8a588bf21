// document_newer_test.cpp — load_file on files of IBIS 3.0 and later: the model records those
// versions brought (C_comp parts, the differential test load, [External Reference], [Model
// Spec], [Receiver Thresholds], [C Comp Corner], the series elements of each path, the transit
// times, the ISSO tables, the composite currents, [External Model], EMI) and the multi-lingual
// and EMI records of components and of the file hold the values written, with their lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

const char kFile[] = R"([IBIS Ver] 5.1
[File Name] t.ibs
[File Rev] 1.0
[Component] chip
[Manufacturer] acme
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Pin] signal_name model_name
1 dq rx
2 gnd GND
[Model] rx
Model_type Input
Vinl = 0.7
Vinh = 1.1
C_comp_pullup 0.1p NA 0.3p
C_comp_pulldown 0.2p 0.15p 0.25p
C_comp_power_clamp 0.3p 0.2p 0.4p
C_comp_gnd_clamp 0.4p 0.3p 0.5p
Rref_diff = 100
Cref_diff = 5p
[Model Spec]
Vinh 1.1 1.05 1.15
Vmeas 0.9 NA 0.95
Vref_rising 0 NA NA
Vref_falling 1.8 1.7 1.9
[Receiver Thresholds]
Vth = 0.9
Vinh_ac = 0.2
Vinh_dc = 0.125
Vinl_ac = -0.2
Vinl_dc = -0.125
Tslew_ac = 5n
Threshold_sensitivity = 0.5
Reference_supply Ext_ref
[Voltage Range] 1.8 1.7 1.9
[External Reference] 0.9 0.85 0.95
[C Comp Corner]
C_comp 1p 1.2p 0.8p
C_comp_gnd_clamp 0.5p NA NA
[End]
)";

unsigned long LineOf(const std::string &text, const std::string &prefix, int nth = 1) {
  std::istringstream in(text);
  std::string line;
  for (unsigned long n = 1; std::getline(in, line); ++n) {
    if (line.rfind(prefix, 0) == 0 && --nth == 0) return n;
  }
  return 0;
}

// A triple as text, "-" for a corner not given, so a mismatch shows the corner.
std::string Show(const std::optional<vortanik::TypMinMax> &triple) {
  if (!triple) return "none";
  std::string out;
  for (const std::optional<double> *p : {&triple->typ, &triple->min, &triple->max}) {
    char acText[32] = "-";
    if (*p) std::snprintf(acText, sizeof acText, "%.9g", **p);
    out += (out.empty() ? "" : " ") + std::string(acText);
  }
  return out;
}

vortanik::Document Load(const std::string &szPath) {
  vortanik::Options options;
  options.newer_versions = true;
  return vortanik::load_file(szPath, options);
}

TEST(DocumentNewer, ModelRecordsOfLaterVersionsHoldTheValuesWritten) {
  const fs::path dir =
      fs::temp_directory_path() / ("vortanik_document_newer_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "t.ibs", std::ios::binary) << kFile;
  const vortanik::Document doc = Load((dir / "t.ibs").string());
  fs::remove_all(dir);
  ASSERT_EQ(doc.result.checker, "5.1");
  ASSERT_TRUE(doc.result.passed) << doc.result.output;
  ASSERT_EQ(doc.models.size(), 1u);
  const vortanik::Model &rx = doc.models[0];

  EXPECT_FALSE(rx.c_comp);
  EXPECT_EQ(Show(rx.c_comp_pullup), "1e-13 - 3e-13");
  EXPECT_EQ(Show(rx.c_comp_pulldown), "2e-13 1.5e-13 2.5e-13");
  EXPECT_EQ(Show(rx.c_comp_power_clamp), "3e-13 2e-13 4e-13");
  EXPECT_EQ(Show(rx.c_comp_gnd_clamp), "4e-13 3e-13 5e-13");
  EXPECT_EQ(rx.rref_diff, 100.0);
  EXPECT_EQ(rx.cref_diff, 5e-12);
  EXPECT_EQ(Show(rx.external_reference), "0.9 0.85 0.95");

  ASSERT_TRUE(rx.model_spec);
  const vortanik::ModelSpec &spec = *rx.model_spec;
  EXPECT_EQ(spec.line, LineOf(kFile, "[Model Spec]"));
  EXPECT_EQ(Show(spec.vinh), "1.1 1.05 1.15");
  EXPECT_EQ(Show(spec.vmeas), "0.9 - 0.95");
  EXPECT_EQ(Show(spec.vref_rising), "0 - -");
  EXPECT_EQ(Show(spec.vref_falling), "1.8 1.7 1.9");
  EXPECT_EQ(Show(spec.vinl), "none");
  EXPECT_EQ(Show(spec.vref), "none");

  ASSERT_TRUE(rx.receiver_thresholds);
  const vortanik::ReceiverThresholds &thresholds = *rx.receiver_thresholds;
  EXPECT_EQ(thresholds.line, LineOf(kFile, "[Receiver Thresholds]"));
  EXPECT_EQ(thresholds.vth, 0.9);
  EXPECT_EQ(thresholds.vinl_ac, -0.2);
  EXPECT_EQ(thresholds.tslew_ac, 5e-9);
  EXPECT_EQ(thresholds.threshold_sensitivity, 0.5);
  EXPECT_FALSE(thresholds.vcross_low);
  EXPECT_EQ(thresholds.reference_supply, "Ext_ref");

  ASSERT_TRUE(rx.c_comp_corner);
  EXPECT_EQ(rx.c_comp_corner->line, LineOf(kFile, "[C Comp Corner]"));
  EXPECT_EQ(Show(rx.c_comp_corner->c_comp), "1e-12 1.2e-12 8e-13");
  EXPECT_EQ(Show(rx.c_comp_corner->c_comp_gnd_clamp), "5e-13 - -");
  EXPECT_EQ(Show(rx.c_comp_corner->c_comp_pullup), "none");
}

// A clean file of every multi-lingual and EMI record, and the subcircuits its Corner lines name.
const char kMultilingualFile[] = R"([IBIS Ver] 5.1
[File Name] t.ibs
[File Rev] 1.0
[Component] die
[Manufacturer] acme
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Pin] signal_name model_name
1 io1 buf
2 io2 CIRCUITCALL
3 gnd GND
[Node Declarations]
n1 n2
[End Node Declarations]
[Circuit Call] bus
Signal_pin 2
Parameters len = 2
Port_map io 2
Port_map ref n1
[End Circuit Call]
[Begin EMI Component]
Domain Digital_analog
Cpd = 6.4pF
C_Heatsink_float = 2pF
[Pin EMI] domain_name clock_div
1 CPU 0.5
2 NA NA
[Pin Domain EMI] percentage
CPU 40
[End EMI Component]
[Model] buf
Model_type Output
[Voltage Range] 3.3 3.0 3.6
[Ramp]
dV/dt_r 1.0/0.5n 0.9/0.6n 1.1/0.4n
dV/dt_f 1.0/0.5n 0.9/0.6n 1.1/0.4n
[External Model]
Language IBIS-ISS
Corner Typ buf.iss buf_typ
Corner Min buf.iss buf_min
Parameters r1
Converter_Parameters vhi = 3.3
Ports A_signal in ref
D_to_A D_drive in ref 0 vhi 0.1n 0.2n
A_to_D D_receive A_signal ref 0.8 2.0 Typ
[End External Model]
[Begin EMI Model]
Model_emi_type Ferrite
Model_Domain Analog
[End EMI Model]
[External Circuit] bus
Language SPICE
Corner Typ bus.spi bus
Ports io ref
[End External Circuit]
[End]
)";

TEST(DocumentNewer, MultilingualAndEmiRecordsHoldTheValuesWritten) {
  const fs::path dir =
      fs::temp_directory_path() / ("vortanik_document_multilingual_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "t.ibs", std::ios::binary) << kMultilingualFile;
  std::ofstream(dir / "buf.iss", std::ios::binary)
      << ".subckt buf_typ A_signal in ref r1=1\n.ends\n.subckt buf_min A_signal in ref r1=1\n";
  std::ofstream(dir / "bus.spi", std::ios::binary) << ".subckt bus io ref\n.ends\n";
  const vortanik::Document doc = Load((dir / "t.ibs").string());
  fs::remove_all(dir);
  ASSERT_TRUE(doc.result.passed) << doc.result.output;
  const std::string szText = kMultilingualFile;

  ASSERT_EQ(doc.models.size(), 1u);
  ASSERT_TRUE(doc.models[0].external_model);
  const vortanik::ExternalModel &external = *doc.models[0].external_model;
  EXPECT_EQ(external.line, LineOf(szText, "[External Model]"));
  EXPECT_EQ(external.language, "IBIS-ISS");
  ASSERT_EQ(external.corners.size(), 2u);
  EXPECT_EQ(external.corners[1].corner_name, "Min");
  EXPECT_EQ(external.corners[1].file_reference, "buf.iss");
  EXPECT_EQ(external.corners[1].circuit_name, "buf_min");
  EXPECT_EQ(external.corners[1].line, LineOf(szText, "Corner Min"));
  ASSERT_EQ(external.parameters.size(), 1u);
  EXPECT_EQ(external.parameters[0].name, "r1");
  EXPECT_FALSE(external.parameters[0].value);
  ASSERT_EQ(external.converter_parameters.size(), 1u);
  EXPECT_EQ(external.converter_parameters[0].value, "3.3");
  EXPECT_EQ(external.ports, (std::vector<std::string>{"A_signal", "in", "ref"}));
  ASSERT_EQ(external.d_to_a.size(), 1u);
  const vortanik::DToA &dToA = external.d_to_a[0];
  EXPECT_EQ(dToA.d_port + " " + dToA.port1 + " " + dToA.port2 + " " + dToA.vlow + " " +
                dToA.vhigh + " " + dToA.trise + " " + dToA.tfall,
            "D_drive in ref 0 vhi 0.1n 0.2n");
  EXPECT_EQ(dToA.corner_name, "");  // left out: Typ
  EXPECT_EQ(dToA.polarity, "");
  ASSERT_EQ(external.a_to_d.size(), 1u);
  EXPECT_EQ(external.a_to_d[0].port1, "A_signal");
  EXPECT_EQ(external.a_to_d[0].corner_name, "Typ");
  EXPECT_EQ(external.a_to_d[0].line, LineOf(szText, "A_to_D"));
  ASSERT_TRUE(doc.models[0].emi_model);
  EXPECT_EQ(doc.models[0].emi_model->model_emi_type, "Ferrite");
  EXPECT_EQ(doc.models[0].emi_model->model_domain, "Analog");
  EXPECT_EQ(doc.models[0].emi_model->line, LineOf(szText, "[Begin EMI Model]"));

  ASSERT_EQ(doc.external_circuits.size(), 1u);
  EXPECT_EQ(doc.external_circuits[0].name, "bus");
  EXPECT_EQ(doc.external_circuits[0].language, "SPICE");
  EXPECT_EQ(doc.external_circuits[0].line, LineOf(szText, "[External Circuit]"));

  ASSERT_EQ(doc.components.size(), 1u);
  const vortanik::Component &die = doc.components[0];
  ASSERT_EQ(die.node_declarations.size(), 2u);
  EXPECT_EQ(die.node_declarations[1].name, "n2");
  EXPECT_EQ(die.node_declarations[1].line, LineOf(szText, "n1 n2"));
  ASSERT_EQ(die.circuit_calls.size(), 1u);
  const vortanik::CircuitCall &call = die.circuit_calls[0];
  EXPECT_EQ(call.circuit, "bus");
  EXPECT_EQ(call.signal_pin, "2");
  EXPECT_TRUE(call.diff_signal_pins.empty());
  ASSERT_EQ(call.parameters.size(), 1u);
  EXPECT_EQ(call.parameters[0].value, "2");
  ASSERT_EQ(call.port_map.size(), 2u);
  EXPECT_EQ(call.port_map[1].port + " " + call.port_map[1].node, "ref n1");
  EXPECT_EQ(call.line, LineOf(szText, "[Circuit Call]"));
  ASSERT_TRUE(die.emi);
  EXPECT_EQ(die.emi->domain, "Digital_analog");
  EXPECT_EQ(die.emi->cpd, 6.4e-12);
  EXPECT_FALSE(die.emi->c_heatsink_gnd);
  EXPECT_EQ(die.emi->c_heatsink_float, 2e-12);
  ASSERT_EQ(die.emi->pin_emi.size(), 2u);
  EXPECT_EQ(die.emi->pin_emi[0].domain_name, "CPU");
  EXPECT_EQ(die.emi->pin_emi[0].clock_div, 0.5);
  EXPECT_FALSE(die.emi->pin_emi[1].domain_name);
  EXPECT_FALSE(die.emi->pin_emi[1].clock_div);
  ASSERT_EQ(die.emi->pin_domain_emi.size(), 1u);
  EXPECT_EQ(die.emi->pin_domain_emi[0].percentage, 40u);
  EXPECT_EQ(die.emi->line, LineOf(szText, "[Begin EMI Component]"));
}

// A real 3.2 file: its [Model Spec] under the input model, its other models without one.
TEST(DocumentNewer, ModelSpecOfARealFile) {
  const std::string szPath = std::string(VORTANIK_CORPUS_DIR) + "/hct1g08.ibs";
  if (!fs::exists(szPath)) GTEST_SKIP() << "no corpus at " << szPath;
  std::ifstream in(szPath, std::ios::binary);
  const std::string szText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const vortanik::Document doc = Load(szPath);
  ASSERT_EQ(doc.result.checker, "3.2");
  const vortanik::Model *pInput = nullptr;
  for (const vortanik::Model &model : doc.models) {
    if (model.name == "HCT1G08_IN_50") pInput = &model;
  }
  ASSERT_NE(pInput, nullptr);
  ASSERT_TRUE(pInput->model_spec);
  EXPECT_EQ(pInput->model_spec->line, LineOf(szText, "[Model Spec]"));
  EXPECT_EQ(Show(pInput->model_spec->vinl), "0.8 0.8 0.8");
  EXPECT_EQ(Show(pInput->model_spec->s_overshoot_high), "7 7 7");
  EXPECT_EQ(Show(pInput->model_spec->d_overshoot_low), "-1.3 -1.3 -1.3");
  EXPECT_EQ(Show(pInput->model_spec->d_overshoot_time), "3e-09 3e-09 3e-09");
  EXPECT_FALSE(pInput->receiver_thresholds);
  // Without the option the file is not read at all.
  EXPECT_TRUE(vortanik::load_file(szPath).models.empty());
}

const char kSeriesFile[] = R"([IBIS Ver] 5.0
[File Name] t.ibs
[File Rev] 1.0
[Component] chip
[Manufacturer] acme
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Pin] signal_name model_name
1 a term
2 b term
3 dq out
[Series Pin Mapping] pin_2 model_name function_table_group
1 2 sw G1
[Series Switch Groups]
On G1 /
[Model] term
Model_type Terminator
C_comp 1p 1p 1p
[Voltage Range] 3.3 3 3.6
[Model] sw
Model_type Series_switch
[Voltage Range] 3.3 3 3.6
[On]
[R Series] 5 4.5 NA
[Series MOSFET]
Vds = 1.0
0 0 NA NA
3.3 60m NA NA
[Series MOSFET]
Vds = 0.5
0 0 NA NA
3.3 30m NA NA
[Off]
[C Series] 1p NA NA
[Lc Series] 1n NA NA
[Series Current]
-1 -1u NA NA
1 1u NA NA
[Model] out
Model_type Output
C_comp 1p 1p 1p
[Voltage Range] 3.3 3 3.6
[TTgnd] 10n 12n 9n
[TTpower] 12n NA NA
[Pulldown]
-3.3 -33m -30m -36m
3.3 33m 30m 36m
[Pullup]
-3.3 33m 30m 36m
3.3 -33m -30m -36m
[ISSO PD]
-3.3 10m NA NA
0 33m NA NA
3.3 0 NA NA
[ISSO PU]
-3.3 -10m NA NA
0 -33m NA NA
3.3 0 NA NA
[Ramp]
dV/dt_r 1.0/0.5n 0.9/0.6n 1.1/0.4n
dV/dt_f 1.0/0.5n 0.9/0.6n 1.1/0.4n
[Rising Waveform]
R_fixture = 1M
V_fixture = 0
0 0 0 0
1n 3.3 3 3.6
[Composite Current]
0 1m NA NA
0.5n 5m NA NA
1n 1m NA NA
[Falling Waveform]
R_fixture = 1M
V_fixture = 3.3
0 3.3 3 3.6
1n 0 0 0
[End]
)";

// A table's rows as text, "-" for a value not given.
template <typename ROW>
std::string Rows(const std::vector<ROW> &rows, std::optional<double> ROW::*pFirst) {
  std::string out;
  for (const ROW &row : rows) {
    for (const std::optional<double> *p : {&(row.*pFirst), &row.typ, &row.min, &row.max}) {
      char acText[32] = "-";
      if (*p) std::snprintf(acText, sizeof acText, "%.9g", **p);
      out += (out.empty() || out.back() == '/' ? "" : " ") + std::string(acText);
    }
    out += "/";
  }
  return out;
}

TEST(DocumentNewer, SeriesElementsAndPowerAwareTablesHoldTheValuesWritten) {
  const fs::path dir =
      fs::temp_directory_path() / ("vortanik_document_series_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "t.ibs", std::ios::binary) << kSeriesFile;
  const vortanik::Document doc = Load((dir / "t.ibs").string());
  fs::remove_all(dir);
  ASSERT_TRUE(doc.result.passed) << doc.result.output;
  EXPECT_EQ(doc.result.counts.warnings, 0) << doc.result.output;
  ASSERT_EQ(doc.models.size(), 3u);

  const vortanik::Model &sw = doc.models[1];
  EXPECT_FALSE(sw.series_elements);
  ASSERT_TRUE(sw.on);
  ASSERT_TRUE(sw.off);
  EXPECT_EQ(sw.on->line, LineOf(kSeriesFile, "[On]"));
  EXPECT_EQ(Show(sw.on->r_series), "5 4.5 -");
  EXPECT_EQ(Show(sw.on->c_series), "none");
  EXPECT_FALSE(sw.on->series_current);
  ASSERT_EQ(sw.on->series_mosfet.size(), 2u);
  EXPECT_EQ(sw.on->series_mosfet[0].vds, 1.0);
  EXPECT_EQ(sw.on->series_mosfet[0].line, LineOf(kSeriesFile, "[Series MOSFET]"));
  EXPECT_EQ(Rows(sw.on->series_mosfet[0].rows, &vortanik::VIRow::voltage), "0 0 - -/3.3 0.06 - -/");
  EXPECT_EQ(sw.on->series_mosfet[1].vds, 0.5);
  EXPECT_EQ(sw.on->series_mosfet[1].line, LineOf(kSeriesFile, "[Series MOSFET]", 2));
  EXPECT_EQ(sw.off->line, LineOf(kSeriesFile, "[Off]"));
  EXPECT_EQ(Show(sw.off->c_series), "1e-12 - -");
  EXPECT_EQ(Show(sw.off->lc_series), "1e-09 - -");
  ASSERT_TRUE(sw.off->series_current);
  EXPECT_EQ(sw.off->series_current->line, LineOf(kSeriesFile, "[Series Current]"));
  EXPECT_EQ(Rows(sw.off->series_current->rows, &vortanik::VIRow::voltage),
            "-1 -1e-06 - -/1 1e-06 - -/");
  EXPECT_TRUE(sw.off->series_mosfet.empty());

  const vortanik::Model &out = doc.models[2];
  EXPECT_FALSE(out.on);
  EXPECT_EQ(Show(out.ttgnd), "1e-08 1.2e-08 9e-09");
  EXPECT_EQ(Show(out.ttpower), "1.2e-08 - -");
  ASSERT_TRUE(out.isso_pd);
  EXPECT_EQ(out.isso_pd->line, LineOf(kSeriesFile, "[ISSO PD]"));
  EXPECT_EQ(Rows(out.isso_pd->rows, &vortanik::VIRow::voltage),
            "-3.3 0.01 - -/0 0.033 - -/3.3 0 - -/");
  ASSERT_TRUE(out.isso_pu);
  EXPECT_EQ(out.isso_pu->line, LineOf(kSeriesFile, "[ISSO PU]"));
  ASSERT_EQ(out.rising.size(), 1u);
  ASSERT_TRUE(out.rising[0].composite_current);
  EXPECT_EQ(out.rising[0].composite_current->line, LineOf(kSeriesFile, "[Composite Current]"));
  EXPECT_EQ(Rows(out.rising[0].composite_current->rows, &vortanik::WaveformRow::time),
            "0 0.001 - -/5e-10 0.005 - -/1e-09 0.001 - -/");
  ASSERT_EQ(out.falling.size(), 1u);
  EXPECT_FALSE(out.falling[0].composite_current);
}

// A real file's series elements: a Series model's, and those of a switch's two states.
TEST(DocumentNewer, SeriesElementsOfARealFile) {
  const std::string szPath = std::string(VORTANIK_CORPUS_DIR) + "/kicad_ibis_v4_1_r_series.ibs";
  if (!fs::exists(szPath)) GTEST_SKIP() << "no corpus at " << szPath;
  const vortanik::Document doc = Load(szPath);
  ASSERT_EQ(doc.result.checker, "4.1");
  ASSERT_EQ(doc.models.size(), 2u);
  const vortanik::Model &series = doc.models[0];
  ASSERT_TRUE(series.series_elements);
  EXPECT_EQ(Show(series.series_elements->r_series), "25 22 28");
  EXPECT_EQ(Show(series.series_elements->lc_series), "5e-10 4e-10 6e-10");
  ASSERT_TRUE(series.series_elements->series_current);
  EXPECT_EQ(series.series_elements->series_current->rows.size(), 3u);
  EXPECT_FALSE(series.on);
  const vortanik::Model &sw = doc.models[1];
  EXPECT_FALSE(sw.series_elements);
  ASSERT_TRUE(sw.on && sw.off);
  EXPECT_EQ(Show(sw.on->r_series), "5 4.5 5.5");
  EXPECT_EQ(Show(sw.off->r_series), "1000000 900000 1100000");
}

}  // namespace
