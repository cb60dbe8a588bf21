// vortanik.hpp — the public interface of libvortanik: check an IBIS file, get its findings as
// data, read the models it holds.
//
// One header, C++17, standard library only. Every function may be called from any number of
// threads at once; no call prints, exits or throws (std::bad_alloc aside), whatever the input.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The library's public names; everything else in it stays hidden.
#if defined(__GNUC__)
#define VORTANIK_API __attribute__((visibility("default")))
#else
#define VORTANIK_API
#endif

namespace vortanik {

// ---------------------------------------------------------------------------------------------
// Checking

enum class Severity { bug, error, warning };

// "bug", "error" or "warning".
VORTANIK_API std::string_view to_string(Severity severity);

struct Finding {
  Severity severity = Severity::error;
  std::optional<unsigned long> line;  // as printed; none for findings made after a pass
  std::string code;                   // stable message code (see catalogue())
  std::string text;                   // the message text alone: no "ERROR (line n) - ", not wrapped
  std::string file;                   // the file being read when it was made (.ibs, .pkg, .ami)
};

struct Counts {
  unsigned long bugs = 0, errors = 0, warnings = 0;
};

// The status a run ends with when the checker caught itself in an inconsistency: the program
// aborts then, which a shell reports as 128 + SIGABRT. Result::output ends with the
// "<module>:<n>:assertion failed." line.
inline constexpr int status_internal_error = 134;

// The finding limit the front-ends use by default.
inline constexpr std::size_t default_finding_limit = 10000;

struct Result {
  int status = 0;           // the exit status the program would return
  // The version whose rules ran: "2.1" (for every 2.x file), "1.1", with
  // Options::newer_versions the version a 3.0 or later file declares ("3.2", "5.1", ...; the
  // newest, "7.2", for a value that names no version), or "" when no version was found.
  std::string checker;
  bool passed = false;      // the verdict the output prints
  Counts counts;            // always exact, limits or not
  std::vector<Finding> findings;  // in the order printed (up to Options::max_findings)
  std::string output;       // the bytes the program prints for this file (see Options)
  std::size_t dropped_findings = 0;      // findings past Options::max_findings
  std::size_t dropped_output_bytes = 0;  // bytes of findings past Options::max_output_bytes

  bool truncated() const { return dropped_findings != 0 || dropped_output_bytes != 0; }
};

struct Options {
  // Findings kept in Result::findings; the rest are counted in dropped_findings. None: all.
  std::optional<std::size_t> max_findings;
  // Bytes of findings kept in Result::output. A finding that would pass the limit is left out
  // whole, as is every finding after it; the program line, the "Checking" lines and the summary
  // are always kept. None: the whole output.
  std::optional<std::size_t> max_output_bytes;
  // Check files of IBIS 3.0 and later by the rules of the version they declare. Off, such a
  // file is refused as the program refuses it (status 3, "IBIS Version Cannot Be Determined"),
  // and every result is the program's.
  bool newer_versions = false;
  // When set, the output is handed here in pieces as it is made, in order, whole and without
  // limit, and Result::output stays empty: a file that draws millions of findings streams
  // through in constant memory.
  std::function<void(std::string_view)> output_sink;
};

// What `vortanik path` does, with the same name rules (".ibs" appended to a name without an
// extension, case retries, the .pkg search beside the file), relative to the current directory.
// With Options::newer_versions a path whose extension is .ami is checked as an AMI parameter
// file alone, by the AMI rules its AMI_Version names (Result::checker gives them).
VORTANIK_API Result check_file(const std::string &path);
VORTANIK_API Result check_file(const std::string &path, const Options &options);

// ---------------------------------------------------------------------------------------------
// The message catalogue

struct MessageInfo {
  std::string code;      // e.g. "C301"; never changes meaning once published
  std::string name;      // short kebab-case name, e.g. "duplicate-pin"
  std::string severity;  // "error", "warning" or "bug"
  std::string format;    // the printf-style template of the text
  std::string summary;   // one line: what the message means
  // The version whose rule the message reports: "1.1" for the 1.x checker's messages, "2.1"
  // for the rules of 2.1 and before, a later version ("3.2", "7.0") for a rule it brought.
  std::string checker;
  std::string mend;      // how to mend the file (for a program bug: what to report)
  bool at_line = false;  // printed with the number of the line being read
  int place = 0;         // a program-bug text that prints its place: that fixed number, else 0
};

// Every message either checker can report, ordered by code.
VORTANIK_API const std::vector<MessageInfo> &catalogue();

// "V2.1.15"
VORTANIK_API std::string_view version();

// ---------------------------------------------------------------------------------------------
// The data view: a read-only copy of what the checker read. Values are doubles as read; an
// absent optional is a value not given (or "NA"). Records left incomplete by the file appear as
// far as they were read. Lists are in file order.

struct TypMinMax {
  std::optional<double> typ, min, max;
};

struct Header {
  std::string ibis_version, file_name, file_rev, date;
  std::optional<std::string> source, notes, disclaimer, copyright;  // free texts as read
  std::string file;        // the file it was read from
  unsigned long line = 0;  // line of its [IBIS Ver]
};

struct VIRow {
  std::optional<double> voltage, typ, min, max;
};
struct VITable {
  std::vector<VIRow> rows;
  unsigned long line = 0;
};

struct DvDt {  // one corner of dV/dt_r or dV/dt_f
  double dv = 0.0, dt = 0.0;
};
struct DvDtTriple {
  std::optional<DvDt> typ, min, max;
};
struct Ramp {
  std::optional<DvDtTriple> dv_dt_r, dv_dt_f;
  std::optional<double> r_load;
  unsigned long line = 0;
};

struct WaveformRow {
  std::optional<double> time, typ, min, max;
};
// [Composite Current] (IBIS 5.0): time and the typical, minimum and maximum current through the
// power reference terminal, into the fixture of the waveform it stands under.
struct CompositeCurrent {
  std::vector<WaveformRow> rows;
  unsigned long line = 0;  // line of its keyword
};
struct Waveform {
  std::optional<double> r_fixture, v_fixture, v_fixture_min, v_fixture_max, c_fixture, l_fixture,
      r_dut, l_dut, c_dut;
  std::vector<WaveformRow> rows;
  unsigned long line = 0;
  std::optional<CompositeCurrent> composite_current;
};

// [Model Spec]: each sub-parameter's typical, minimum and maximum column as read ("NA" gives
// none: the typical value stands for it).
struct ModelSpec {
  std::optional<TypMinMax> vinh, vinl, vinh_plus, vinh_minus, vinl_plus, vinl_minus,
      s_overshoot_high, s_overshoot_low, d_overshoot_high, d_overshoot_low, d_overshoot_time,
      d_overshoot_area_h, d_overshoot_area_l, d_overshoot_ampl_h, d_overshoot_ampl_l, pulse_high,
      pulse_low, pulse_time, vmeas, vref, cref, rref, cref_rising, cref_falling, rref_rising,
      rref_falling, vref_rising, vref_falling, vmeas_rising, vmeas_falling, rref_diff, cref_diff,
      weak_r, weak_i, weak_v;
  unsigned long line = 0;
};

// [Receiver Thresholds]. A value is given once its line was read, 0.0 when it could not be.
struct ReceiverThresholds {
  std::optional<double> vth, vth_min, vth_max, vinh_ac, vinh_dc, vinl_ac, vinl_dc,
      threshold_sensitivity, vcross_low, vcross_high, vdiff_ac, vdiff_dc, tslew_ac, tdiffslew_ac;
  std::string reference_supply;  // "Pullup_ref", ..., "Ext_ref"; "" when not given or invalid
  unsigned long line = 0;
};

// [C Comp Corner]: the values of each corner (not ordered by magnitude as C_comp's are).
struct CCompCorner {
  std::optional<TypMinMax> c_comp, c_comp_pullup, c_comp_pulldown, c_comp_power_clamp,
      c_comp_gnd_clamp;
  unsigned long line = 0;
};

// [Series MOSFET] (IBIS 3.0): the current into Pin 1 against Vtable = Vcc - Vs, for one Vds.
struct SeriesMosfet {
  std::optional<double> vds;  // given once its line was read (0.0 when its value was not)
  std::vector<VIRow> rows;
  unsigned long line = 0;  // line of its keyword
};
// The series elements of one path (IBIS 3.0): a Series model's, or one state of a Series_switch.
struct SeriesElements {
  std::optional<TypMinMax> r_series, l_series, rl_series, c_series, lc_series, rc_series;
  std::optional<VITable> series_current;
  std::vector<SeriesMosfet> series_mosfet;  // file order
  unsigned long line = 0;  // line of its [On] or [Off]; of its first keyword outside them
};
// IBIS 3.2 and later: a line of a model's [Add Submodel], the submodel it adds and the mode it
// is used in.
struct AddSubmodel {
  std::string submodel;
  std::string mode;  // "Driving", "Non-Driving" or "All"; "" when missing or invalid
  unsigned long line = 0;
};
// IBIS 3.0 and later: a row of [Driver Schedule], a stage's model and its delays after the
// stimulus's rising and falling edges (none: NA, or not read).
struct DriverScheduleRow {
  std::string model;
  std::optional<double> rise_on_dly, rise_off_dly, fall_on_dly, fall_off_dly;
  unsigned long line = 0;
};
struct DriverSchedule {
  std::vector<DriverScheduleRow> rows;
  unsigned long line = 0;
};
// IBIS 6.1 and later: [Initial Delay] of a model or submodel; a minimum or maximum given as NA
// (none here) stands for the typical value.
struct InitialDelay {
  std::optional<TypMinMax> v_t, i_t;
  unsigned long line = 0;
};
// [Algorithmic Model] (IBIS 5.0 and later): one Executable, Executable_Rx or Executable_Tx line.
// An entry the line lacks is "". The files are looked for from the .ibs file's directory, never
// opened: found is whether a file is at that path (false also for a path outside that directory,
// which is not looked for).
struct AlgorithmicExecutable {
  std::string kind;  // "Executable", "Executable_Rx" or "Executable_Tx"
  std::string platform_compiler_bits, executable_model_file, ami_parameter_file;
  bool executable_model_file_found = false, ami_parameter_file_found = false;
  unsigned long line = 0;
};
struct AlgorithmicModel {
  std::vector<AlgorithmicExecutable> executables;  // file order
  unsigned long line = 0;                          // line of its [Algorithmic Model] keyword
};
// Multi-lingual models (IBIS 4.1 and later): the sub-parameters [External Model] and [External
// Circuit] share. Texts are as written; "" for an entry the file leaves out.
struct ExternalCorner {  // a Corner line
  std::string corner_name, file_reference, circuit_name;
  unsigned long line = 0;
};
struct ExternalParameter {  // a name of Parameters or Converter_Parameters
  std::string name;
  std::optional<std::string> value;  // after "=", as written; none without one
  unsigned long line = 0;
};
struct DToA {  // a D_to_A line; corner_name "" stands for Typ, polarity "" for Non-Inverting
  std::string d_port, port1, port2, vlow, vhigh, trise, tfall, corner_name, polarity;
  unsigned long line = 0;
};
struct AToD {  // an A_to_D line
  std::string d_port, port1, port2, vlow, vhigh, corner_name;
  unsigned long line = 0;
};
struct ExternalModel {
  std::string language;  // "SPICE", "IBIS-ISS", ..., as written; "" when not given
  std::vector<ExternalCorner> corners;
  std::vector<ExternalParameter> parameters, converter_parameters;
  std::vector<std::string> ports;  // in the order of Ports
  std::vector<DToA> d_to_a;
  std::vector<AToD> a_to_d;
  unsigned long line = 0;  // the line of its keyword
};
// A top-level [External Circuit]: its name and the same sub-parameters.
struct ExternalCircuit : ExternalModel {
  std::string name;
};

// EMI parameters (IBIS 5.0 and later), as given.
struct EmiModel {  // [Begin EMI Model]
  std::optional<std::string> model_emi_type, model_domain;
  unsigned long line = 0;
};

struct Model {
  std::string name;
  // The Model_type word ("I/O", "Input", "Series", "I/O_diff", ...); "" when not given or invalid
  std::string model_type;
  std::string polarity;    // "Non-Inverting", "Inverting" or ""
  std::string enable;      // "Active-High", "Active-Low" or ""
  std::optional<TypMinMax> c_comp, temperature_range, voltage_range, pullup_reference,
      pulldown_reference, power_clamp_reference, gnd_clamp_reference, rgnd, rpower, rac, cac;
  // Given once their line was read; 0.0 when its value could not be read (the checker counts
  // such a line as given), as are the fixture values of a waveform.
  std::optional<double> vinl, vinh, vmeas, cref, rref, vref;
  std::optional<VITable> pulldown, pullup, gnd_clamp, power_clamp;
  std::optional<Ramp> ramp;
  std::vector<Waveform> rising, falling;
  unsigned long line = 0;
  // IBIS 4.0 and later: the die capacitance split among the four structures, the differential
  // timing test load, the external threshold reference, and the keyword blocks.
  std::optional<TypMinMax> c_comp_pullup, c_comp_pulldown, c_comp_power_clamp, c_comp_gnd_clamp,
      external_reference;
  std::optional<double> rref_diff, cref_diff;
  std::optional<ModelSpec> model_spec;
  std::optional<ReceiverThresholds> receiver_thresholds;
  std::optional<CCompCorner> c_comp_corner;
  // IBIS 3.0 and later: the transit times of the clamps; the series elements outside [On] and
  // [Off] (a Series model's) and those of a Series_switch's two states; IBIS 5.0: the ISSO
  // tables (the composite currents are their waveforms').
  std::optional<TypMinMax> ttgnd, ttpower;
  std::optional<SeriesElements> series_elements, on, off;
  std::optional<VITable> isso_pu, isso_pd;
  // IBIS 3.0 and later: the submodels it adds, its stages, the delay its waveforms carry.
  std::vector<AddSubmodel> add_submodels;  // every [Add Submodel] line, file order
  std::optional<DriverSchedule> driver_schedule;
  std::optional<InitialDelay> initial_delay;
  std::optional<AlgorithmicModel> algorithmic_model;  // IBIS 5.0 and later
  std::optional<ExternalModel> external_model;  // IBIS 4.1
  std::optional<EmiModel> emi_model;            // IBIS 5.0
};

struct Package {
  std::optional<TypMinMax> r_pkg, l_pkg, c_pkg;
};
struct Pin {
  std::string name, signal, model;
  std::optional<double> r_pin, l_pin, c_pin;
};
struct PinMapping {
  std::string pin, pulldown_ref, pullup_ref, gnd_clamp_ref, power_clamp_ref;  // "" when missing
  std::string ext_ref;  // IBIS 4.1; "" when missing
};
struct DiffPin {
  std::string pin, inv_pin;
  std::optional<double> vdiff, tdelay_typ, tdelay_min, tdelay_max;
};
// The tables of later versions' component keywords, read in a check of such a version. Texts
// are "" when the file leaves them out.
// [Series Pin Mapping]
struct SeriesPinMapping {
  std::string pin, pin_2, model_name, function_table_group;
  unsigned long line = 0;
};
// One state of [Series Switch Groups], from On or Off to its "/".
struct SeriesSwitchGroup {
  std::vector<std::string> on, off;  // the group names, in the order given
  unsigned long line = 0;            // the line the state begins on
};
// [Repeater Pin]
struct RepeaterPin {
  std::string pin, tx_non_inv_pin;
  unsigned long line = 0;
};
// [Bus Label]
struct BusLabel {
  std::string bus_label, signal_name;
  unsigned long line = 0;
};
// [Die Supply Pads]; bus_label is "" when not given.
struct DieSupplyPad {
  std::string pad_name, signal_name, bus_label;
  unsigned long line = 0;
};
// A name of [Alternate Package Models].
struct AlternatePackageModel {
  std::string name;
  unsigned long line = 0;
};
// A line of an [Interconnect Model Group] (IBIS 7.0): a set and where it is.
struct InterconnectModelGroupEntry {
  std::string set;             // the [Interconnect Model Set] name
  std::string file_reference;  // the .ims file, or "NA" (as written) for a set of the .ibs file
  unsigned long line = 0;
};
struct InterconnectModelGroup {
  std::string name;
  std::vector<InterconnectModelGroupEntry> sets;  // file order
  unsigned long line = 0;                         // line of its keyword
};
// [Node Declarations]: one name each.
struct NodeDeclaration {
  std::string name;
  unsigned long line = 0;
};
// A Port_map line of a [Circuit Call].
struct PortMap {
  std::string port, node;  // node: a die node, die pad or pin
  unsigned long line = 0;
};
// A [Circuit Call]: the [External Circuit] it instantiates, the pins that take the stimulus
// (one of signal_pin, diff_signal_pins, series_pins), its parameters and port connections.
struct CircuitCall {
  std::string circuit;  // "" when the keyword names none
  std::optional<std::string> signal_pin;
  std::vector<std::string> diff_signal_pins, series_pins;
  std::vector<ExternalParameter> parameters, converter_parameters;
  std::vector<PortMap> port_map;
  unsigned long line = 0;
};
// [Begin EMI Component] with its [Pin EMI] and [Pin Domain EMI] tables.
struct PinEmi {
  std::string pin;
  std::optional<std::string> domain_name;  // none for NA
  std::optional<double> clock_div;         // none for NA
  unsigned long line = 0;
};
struct PinDomainEmi {
  std::string domain_name;
  std::optional<unsigned> percentage;  // none when not valid
  unsigned long line = 0;
};
struct ComponentEmi {
  std::optional<std::string> domain;  // "Digital", "Analog", "Digital_analog", as given
  std::optional<double> cpd, c_heatsink_gnd, c_heatsink_float;
  std::vector<PinEmi> pin_emi;
  std::vector<PinDomainEmi> pin_domain_emi;
  unsigned long line = 0;  // the line of [Begin EMI Component]
};

struct Component {
  std::string name, manufacturer;
  std::optional<Package> package;
  std::string package_model;  // "" when none
  std::vector<Pin> pins;
  std::vector<PinMapping> pin_mappings;
  std::vector<DiffPin> diff_pins;
  unsigned long line = 0;
  std::optional<std::string> si_location, timing_location;  // as given: "Die", "Pin", ...
  std::vector<SeriesPinMapping> series_pin_mappings;
  std::vector<SeriesSwitchGroup> series_switch_groups;
  std::vector<RepeaterPin> repeater_pins;
  std::vector<BusLabel> bus_labels;
  std::vector<DieSupplyPad> die_supply_pads;
  std::vector<AlternatePackageModel> alternate_package_models;
  std::vector<InterconnectModelGroup> interconnect_model_groups;  // IBIS 7.0
  std::vector<NodeDeclaration> node_declarations;  // IBIS 4.1
  std::vector<CircuitCall> circuit_calls;          // IBIS 4.1
  std::optional<ComponentEmi> emi;                 // IBIS 5.0
};

// One [Row] of a matrix and the entries given for it. Columns are places in the package
// model's pin_names (0-based), so an entry carries no name: a place past the names given names
// no pin.
struct MatrixRow {
  std::string pin;             // the pin its [Row] names
  std::vector<double> values;  // its entries, in the order given
  // Sparse rows: the column of each value. Empty in full and banded rows, whose columns follow
  // from the row's place (see Matrix::column).
  std::vector<unsigned> columns;
};
struct Matrix {
  std::string kind;  // "Banded_matrix", "Sparse_matrix", "Full_matrix", or "" when unknown
  std::optional<unsigned> bandwidth;
  std::vector<MatrixRow> rows;  // in the order read
  std::size_t column_count = 0;  // the package model's [Number of Pins] when the matrix began
  bool wraps = false;  // banded, the band circling back past the last column
  unsigned long line = 0;

  // The column of value k of row r. The n-th row read fills its columns from the n-th on (so, in
  // a file whose rows follow the [Pin Numbers] list, its first entry is its self-coupled one),
  // past the last column on again from the first once the band wraps; a sparse entry names its
  // own.
  std::size_t column(std::size_t r, std::size_t k) const {
    const MatrixRow &row = rows[r];
    if (!row.columns.empty()) return row.columns[k];
    return wraps && column_count != 0 ? (r + k) % column_count : r + k;
  }
  // The entries of all rows.
  std::size_t entry_count() const {
    std::size_t n = 0;
    for (const MatrixRow &row : rows) n += row.values.size();
    return n;
  }
};
// IBIS 3.0 and later: a pin's stub under [Pin Numbers], one section after the other.
struct PinSection {  // one sub-parameter of a stub, in file order; a section begins with its Len
  std::string kind;  // "Len", "L", "R", "C", "Fork" or "Endfork"
  std::optional<double> value;  // as read; none for Fork and Endfork, and for a value not read
  unsigned long line = 0;
};
struct PinSections {  // a pin of a package model with [Number Of Sections]
  std::string pin;
  std::vector<PinSection> sections;
  unsigned long line = 0;  // the line of the pin's name
};
struct MergedPins {               // one [Merged Pins] (IBIS 6.1 and later)
  std::string pin;                // the merging pin; "" when the keyword names none
  std::vector<std::string> pins;  // the merged pins, in file order
  unsigned long line = 0;         // the line of its keyword
};
struct PackageModel {
  std::string name, manufacturer, oem, description;
  std::optional<unsigned> number_of_sections;  // not given or not usable: none
  std::optional<unsigned> number_of_pins;
  std::vector<std::string> pin_names;
  std::vector<PinSections> pin_sections;  // every pin read while [Number Of Sections] held
  std::vector<MergedPins> merged_pins;
  std::optional<Matrix> r_matrix, l_matrix, c_matrix;
  std::string file;  // the file it was read from: the .ibs file or a .pkg file
  unsigned long line = 0;
};

// A [Model Selector] (IBIS 3.0 and later): the models of a programmable buffer's modes, which a
// pin whose model_name is the selector's name may take.
struct ModelSelectorEntry {
  std::string model;        // the [Model] name
  std::string description;  // the rest of its line, as written ("" when missing)
  unsigned long line = 0;
};
struct ModelSelector {
  std::string name;
  std::vector<ModelSelectorEntry> entries;  // file order; the first is the default
  unsigned long line = 0;                   // line of its [Model Selector] keyword
};

// An [Interconnect Model Set] (IBIS 7.0), of the .ibs file or of an .ims file a group names,
// and its [Interconnect Model]s. Texts the file leaves out are "".
struct InterconnectParam {  // a Param line
  std::string name, format;
  std::string value;  // as written: a number, or a string with its double quotes
  unsigned long line = 0;
};
struct InterconnectTerminal {  // a terminal line
  unsigned long number = 0;    // 0 when not a whole number of 1 or more
  std::string type;            // Terminal_type as written ("Pin_I/O", ..., "A_gnd")
  std::string qualifier;       // "pin_name", "signal_name", "bus_label", "pad_name"; "" for none
  std::string entry;           // the Qualifier_entry; "" for none
  bool aggressor_only = false;
  unsigned long line = 0;
};
struct IbisIssReference {  // File_IBIS-ISS
  std::string file;        // the file reference, from the directory of the file that names it
  std::string circuit_name;
};
struct UnusedPortTermination {
  std::string kind;                   // "Open", "Reference", "Resistance", or the word given
  std::optional<double> resistance;   // with Resistance, when readable
};
struct InterconnectModel {
  std::string name;
  std::vector<InterconnectParam> params;
  std::optional<std::string> file_ts;  // File_TS: the Touchstone file reference
  std::optional<IbisIssReference> file_ibis_iss;
  std::optional<unsigned long> number_of_terminals;  // none when not given or not readable
  std::vector<InterconnectTerminal> terminals;       // file order
  std::optional<UnusedPortTermination> unused_port_termination;
  std::string file;        // the file it was read from: the .ibs file or an .ims file
  unsigned long line = 0;  // line of its [Interconnect Model]
};
struct InterconnectModelSet {
  std::string name, manufacturer, description;
  std::vector<InterconnectModel> models;  // file order
  std::string file;  // the file it was read from, as its "Checking" line names it
  unsigned long line = 0;
};
// A [Submodel] (IBIS 3.2 and later): the tables it adds to the models that add it, whose
// voltages it inherits.
struct SubmodelSpec {
  std::optional<TypMinMax> v_trigger_r, v_trigger_f, off_delay;
  unsigned long line = 0;
};
struct PulseTable {  // [GND Pulse Table] or [POWER Pulse Table]: offset voltage against time
  std::vector<WaveformRow> rows;
  unsigned long line = 0;
};
struct Submodel {
  std::string name;
  std::string submodel_type;  // "Dynamic_clamp", "Bus_hold", "Fall_back"; "" when not given
  std::optional<VITable> pulldown, pullup, gnd_clamp, power_clamp;
  std::optional<Ramp> ramp;
  std::vector<Waveform> rising, falling;
  std::optional<SubmodelSpec> submodel_spec;
  std::optional<PulseTable> gnd_pulse_table, power_pulse_table;
  std::optional<InitialDelay> initial_delay;
  unsigned long line = 0;  // line of its [Submodel] keyword
};
// Golden waveforms (IBIS 4.0 and later). A [Test Data]: the driver whose golden waveforms it
// holds and the [Test Load] they were simulated into; each waveform a V-T table as a [Rising
// Waveform] has, without fixture. Texts are "" when not given (a type also when not valid).
struct GoldenWaveform {
  std::vector<WaveformRow> rows;
  unsigned long line = 0;  // line of its keyword
};
struct TestData {
  std::string name;
  std::string test_data_type;  // "Single_ended" or "Differential"
  std::string driver_model, driver_model_inv, test_load;
  // Each keyword's tables in file order: [Rising Waveform Near] ... [Diff Falling Waveform Far].
  std::vector<GoldenWaveform> rising_waveform_near, falling_waveform_near, rising_waveform_far,
      falling_waveform_far, diff_rising_waveform_near, diff_falling_waveform_near,
      diff_rising_waveform_far, diff_falling_waveform_far;
  unsigned long line = 0;  // line of its [Test Data] keyword
};
// A [Test Load]: the elements of its network (an element not given is shorted when in series,
// open when shunt), given once their line was read (0.0 when its value could not be).
struct TestLoad {
  std::string name;
  std::string test_load_type;  // "Single_ended" or "Differential"
  std::optional<double> c1_near, rs_near, ls_near, c2_near, rp1_near, rp2_near, td, zo, rp1_far,
      rp2_far, c2_far, ls_far, rs_far, c1_far, r_diff_near, r_diff_far;
  std::optional<TypMinMax> v_term1, v_term2;
  std::string receiver_model, receiver_model_inv;
  unsigned long line = 0;  // line of its [Test Load] keyword
};
// An AMI parameter definition file (IBIS 5.0 and later) and its parameters, their leaves as
// written (the texts of strings without their quotes).
struct AmiParameter {
  std::string name;
  // Under Model_Specific: the branches that group it, outermost first.
  std::vector<std::string> groups;
  std::string usage;                // "In", "Out", "InOut", "Info" or "Dep"; "" when not given
  std::vector<std::string> types;   // one, or one per column of a Table
  std::string format;               // "Value", "Range", "List", ..., "DjRj"; "" when none
  std::vector<std::string> values;  // the data of the format (a Table: none)
  std::vector<std::vector<std::string>> rows;  // a Table: its rows, without the Labels
  std::optional<std::string> default_value;
  std::optional<std::string> description;
  unsigned long line = 0;  // the line of its opening parenthesis
};
struct AmiFile {
  std::string file;         // its name as findings carry it
  std::string root;         // the root's name
  std::string ami_version;  // the value of AMI_Version; "" when the file gives none
  std::string rules;        // the AMI rules it was checked by: "5.0" (no AMI_Version), "5.1", ...
  std::optional<std::string> description;               // the model's, under the root
  std::vector<AmiParameter> reserved_parameters;        // file order
  std::vector<AmiParameter> model_specific_parameters;  // file order, at any depth
  unsigned long line = 0;                               // the root's opening parenthesis
};

// A board of an .ebd file (IBIS 3.0 and later), read when Options::newer_versions checks the
// .ebd file itself. Texts as written; "" when not given.
struct BoardPin {  // a row of [Pin List]
  std::string pin_name, signal_name;
  unsigned long line = 0;
};
struct PathItem {  // one sub-parameter of a [Path Description], in file order
  std::string kind;  // "Len", "L", "R", "C", "Fork", "Endfork", "Pin", "Node" or "NC"
  std::optional<double> value;  // Len, L, R, C as read; none for the others and a value not read
  std::string name;             // Pin: the pin name; Node: "reference_designator.pin"
  unsigned long line = 0;
};
struct PathDescription {
  std::string path_name;
  std::vector<PathItem> items;  // a section begins with its Len
  unsigned long line = 0;       // the line of its keyword
};
struct ReferenceDesignator {  // a row of [Reference Designator Map]
  std::string reference_designator, file_reference, component_name;
  unsigned long line = 0;
};
struct BoardDescription {
  std::string name;  // after [Begin Board Description]
  std::string manufacturer;
  std::optional<unsigned long> number_of_pins;  // not given or not usable: none
  std::vector<BoardPin> pin_list;               // file order, each pin once
  std::vector<PathDescription> path_descriptions;
  std::vector<ReferenceDesignator> reference_designator_map;  // file order, each once
  std::string file;         // the .ebd file
  unsigned long line = 0;   // the line of its [Begin Board Description]
};

struct Document {
  Result result;  // as check_file gives it
  std::optional<Header> header;  // the .ibs file's header
  std::vector<Header> headers;   // every header read: the .ibs file's, then any of package files
  std::vector<Model> models;
  std::vector<Component> components;
  std::vector<PackageModel> package_models;
  std::vector<ModelSelector> model_selectors;  // with Options::newer_versions, in file order
  // With Options::newer_versions: the sets of the .ibs file, then those of the .ims files in
  // the order they were scanned.
  std::vector<InterconnectModelSet> interconnect_model_sets;
  std::vector<Submodel> submodels;             // the same
  std::vector<TestData> test_data;             // likewise
  std::vector<TestLoad> test_loads;            // likewise
  std::vector<ExternalCircuit> external_circuits;  // likewise
  // The AMI parameter files the check read, in the order first named: with
  // Options::newer_versions, the file itself when the path names an .ami file.
  std::vector<AmiFile> ami_files;
  // With Options::newer_versions, when the path names an .ebd file: its boards, in file order.
  std::vector<BoardDescription> board_descriptions;
};

// Checks the file as check_file does and keeps what the checker read. A file not read by the
// main checker (no version, 1.x, status 2 or 3; 3.0 and later without Options::newer_versions)
// gives an empty view beside its result.
VORTANIK_API Document load_file(const std::string &path);
VORTANIK_API Document load_file(const std::string &path, const Options &options);

}  // namespace vortanik
