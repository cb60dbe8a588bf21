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
struct Waveform {
  std::optional<double> r_fixture, v_fixture, v_fixture_min, v_fixture_max, c_fixture, l_fixture,
      r_dut, l_dut, c_dut;
  std::vector<WaveformRow> rows;
  unsigned long line = 0;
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

struct Document {
  Result result;  // as check_file gives it
  std::optional<Header> header;  // the .ibs file's header
  std::vector<Header> headers;   // every header read: the .ibs file's, then any of package files
  std::vector<Model> models;
  std::vector<Component> components;
  std::vector<PackageModel> package_models;
  std::vector<ModelSelector> model_selectors;  // with Options::newer_versions, in file order
  // The AMI parameter files the check read, in the order first named: with
  // Options::newer_versions, the file itself when the path names an .ami file.
  std::vector<AmiFile> ami_files;
};

// Checks the file as check_file does and keeps what the checker read. A file not read by the
// main checker (no version, 1.x, status 2 or 3; 3.0 and later without Options::newer_versions)
// gives an empty view beside its result.
VORTANIK_API Document load_file(const std::string &path);
VORTANIK_API Document load_file(const std::string &path, const Options &options);

}  // namespace vortanik
