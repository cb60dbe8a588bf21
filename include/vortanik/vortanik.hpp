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
  std::string file;                   // the file being read when it was made (.ibs or .pkg)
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

struct Model {
  std::string name;
  std::string model_type;  // the Model_type word ("I/O", "Input", ...); "" when not given or invalid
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
};
struct DiffPin {
  std::string pin, inv_pin;
  std::optional<double> vdiff, tdelay_typ, tdelay_min, tdelay_max;
};
struct Component {
  std::string name, manufacturer;
  std::optional<Package> package;
  std::string package_model;  // "" when none
  std::vector<Pin> pins;
  std::vector<PinMapping> pin_mappings;
  std::vector<DiffPin> diff_pins;
  unsigned long line = 0;
};

struct MatrixEntry {
  std::string row, column;  // pin names
  double value = 0.0;
};
struct Matrix {
  std::string kind;  // "Banded_matrix", "Sparse_matrix", "Full_matrix", or "" when unknown
  std::optional<unsigned> bandwidth;
  // The entries given, row by row, each row's in the order given. The row is the pin its [Row]
  // names; the column is the [Pin Numbers] name at the entry's place ("" past the names given).
  // The n-th row read fills its columns from the n-th on (so, in a file whose rows follow the
  // [Pin Numbers] list, its first entry is its self-coupled one), a sparse entry names its own.
  std::vector<MatrixEntry> entries;
  bool wraps = false;  // banded, the band circling back past the last column
  unsigned long line = 0;
};
struct PackageModel {
  std::string name, manufacturer, oem, description;
  std::optional<unsigned> number_of_pins;
  std::vector<std::string> pin_names;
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

struct Document {
  Result result;  // as check_file gives it
  std::optional<Header> header;  // the .ibs file's header
  std::vector<Header> headers;   // every header read: the .ibs file's, then any of package files
  std::vector<Model> models;
  std::vector<Component> components;
  std::vector<PackageModel> package_models;
  std::vector<ModelSelector> model_selectors;  // with Options::newer_versions, in file order
};

// Checks the file as check_file does and keeps what the checker read. A file not read by the
// main checker (no version, 1.x, status 2 or 3; 3.0 and later without Options::newer_versions)
// gives an empty view beside its result.
VORTANIK_API Document load_file(const std::string &path);
VORTANIK_API Document load_file(const std::string &path, const Options &options);

}  // namespace vortanik
