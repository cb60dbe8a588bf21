// module.cpp — the Python module `vortanik`: check an IBIS file and read what the checker read,
// through the library's public header only.
//
// The objects are views of the library's own records: a Document owns one load, and a Model,
// a Pin or a Matrix taken from it keeps it alive. Values come out as Python values when they are
// asked for: floats, None for a value not given, tables as lists of row tuples. The GIL is let go
// while a file is read, so threads check files in parallel.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace py = pybind11;

namespace {

using namespace vortanik;

// What the front-ends keep of a file by default: the findings past these are counted, not kept.
constexpr std::size_t kDefaultMaxOutputBytes = std::size_t{4} << 20;

// ---------------------------------------------------------------------------------------------
// Values

// Texts from a file are bytes of no declared encoding: read as UTF-8, and any other byte kept
// as os.fsdecode keeps it, so that text.encode("utf-8", "surrogateescape") gives the bytes back
// and no file makes a text unreadable.
py::str Str(std::string_view text) {
  PyObject *pText =
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
  if (pText == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(pText);
}

py::object Value(const std::optional<double> &value) {
  return value ? py::object(py::float_(*value)) : py::object(py::none());
}

// A text that the view leaves empty when the file did not give it.
py::object Text(const std::string &text) {
  return text.empty() ? py::object(py::none()) : py::object(Str(text));
}

py::object Text(const std::optional<std::string> &text) {
  return text ? py::object(Str(*text)) : py::object(py::none());
}

// A list of texts, each a str.
py::list Strs(const std::vector<std::string> &texts) {
  py::list out(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) out[i] = Str(texts[i]);
  return out;
}

py::object Triple(const std::optional<TypMinMax> &triple) {
  if (!triple) return py::none();
  return py::make_tuple(Value(triple->typ), Value(triple->min), Value(triple->max));
}

template <typename ROW>
py::list Rows(const std::vector<ROW> &rows, std::optional<double> ROW::*pFirst) {
  py::list out(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ROW &row = rows[i];
    out[i] = py::make_tuple(Value(row.*pFirst), Value(row.typ), Value(row.min), Value(row.max));
  }
  return out;
}

py::object Table(const std::optional<VITable> &table) {
  if (!table) return py::none();
  return Rows(table->rows, &VIRow::voltage);
}

py::object Edge(const std::optional<DvDtTriple> &edge) {
  if (!edge) return py::none();
  auto corner = [](const std::optional<DvDt> &c) -> py::object {
    if (!c) return py::none();
    return py::make_tuple(c->dv, c->dt);
  };
  return py::make_tuple(corner(edge->typ), corner(edge->min), corner(edge->max));
}

// The elements of a list held by parent, each a view that keeps parent alive.
template <typename T>
py::list Views(const std::vector<T> &items, py::handle parent) {
  py::list out(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    out[i] = py::cast(&items[i], py::return_value_policy::reference_internal, parent);
  }
  return out;
}

template <typename T>
py::object View(const std::optional<T> &item, py::handle parent) {
  if (!item) return py::none();
  return py::cast(&*item, py::return_value_policy::reference_internal, parent);
}

// A matrix as Python sees it: its columns are named by its package model's pin names.
struct MatrixView {
  const Matrix *pMatrix;
  const PackageModel *pPackage;
};

// ---------------------------------------------------------------------------------------------
// Short texts for repr

std::string Quoted(std::string_view text, std::size_t uiLimit) {
  std::string out = py::repr(Str(text.substr(0, uiLimit))).cast<std::string>();
  if (text.size() > uiLimit) out.insert(out.size() - 1, "...");
  return out;
}

std::string Number(double dValue) {
  char acText[32];
  std::snprintf(acText, sizeof acText, "%g", dValue);
  return acText;
}

std::string Plural(std::size_t uiCount, const char *szWord) {
  return std::to_string(uiCount) + " " + szWord + (uiCount == 1 ? "" : "s");
}

std::string LineText(unsigned long ulLine) { return "line " + std::to_string(ulLine); }

std::string CountsText(const Counts &counts) {
  return "errors=" + std::to_string(counts.errors) +
         ", warnings=" + std::to_string(counts.warnings) + ", bugs=" + std::to_string(counts.bugs);
}

// ---------------------------------------------------------------------------------------------
// Reading

// A str or an os.PathLike, as the os module takes them; bytes are not a name here.
std::string PathOf(const py::handle &path) {
  if (!py::isinstance<py::str>(path) && !py::hasattr(path, "__fspath__")) {
    throw py::type_error(std::string("path must be str or os.PathLike, not ") +
                         std::string(py::str(path.get_type().attr("__name__"))));
  }
  // The name's bytes as the file system takes them, so that any name a file can have reaches it.
  std::string szPath = py::module_::import("os").attr("fsencode")(path).cast<std::string>();
  if (szPath.find('\0') != std::string::npos) {
    throw py::value_error("embedded null character in path");
  }
  return szPath;
}

Options OptionsOf(const std::optional<std::size_t> &maxFindings,
                  const std::optional<std::size_t> &maxOutputBytes, bool bNewerVersions) {
  Options options;
  options.max_findings = maxFindings;
  options.max_output_bytes = maxOutputBytes;
  options.newer_versions = bNewerVersions;
  return options;
}

// A limit keyword: a count of 0 or more, or None for none.
std::optional<std::size_t> LimitOf(const py::handle &limit, const char *szName) {
  if (limit.is_none()) return std::nullopt;
  if (!py::isinstance<py::int_>(limit) || py::isinstance<py::bool_>(limit)) {
    throw py::type_error(std::string(szName) + " must be an int or None");
  }
  const int iNegative = PyObject_RichCompareBool(limit.ptr(), py::int_(0).ptr(), Py_LT);
  if (iNegative < 0) throw py::error_already_set();
  if (iNegative) throw py::value_error(std::string(szName) + " must not be negative");
  const std::size_t uiValue = PyLong_AsSize_t(limit.ptr());
  if (uiValue == static_cast<std::size_t>(-1) && PyErr_Occurred()) {
    PyErr_Clear();  // more than any count: no limit to speak of
    return SIZE_MAX;
  }
  return uiValue;
}

Result Check(const py::object &path, const py::object &maxFindings,
             const py::object &maxOutputBytes, bool bNewerVersions) {
  const std::string szPath = PathOf(path);
  const Options options = OptionsOf(LimitOf(maxFindings, "max_findings"),
                                    LimitOf(maxOutputBytes, "max_output_bytes"), bNewerVersions);
  py::gil_scoped_release release;
  return check_file(szPath, options);
}

std::unique_ptr<Document> Load(const py::object &path, const py::object &maxFindings,
                               const py::object &maxOutputBytes, bool bNewerVersions) {
  const std::string szPath = PathOf(path);
  const Options options = OptionsOf(LimitOf(maxFindings, "max_findings"),
                                    LimitOf(maxOutputBytes, "max_output_bytes"), bNewerVersions);
  py::gil_scoped_release release;
  return std::make_unique<Document>(load_file(szPath, options));
}

// A read-only attribute that converts the field when it is read.
template <typename T, typename F>
void Property(py::class_<T> &cls, const char *szName, F getter, const char *szDoc) {
  cls.def_property_readonly(szName, getter, szDoc);
}

// A text field, always a str.
template <typename T>
void TextField(py::class_<T> &cls, const char *szName, std::string T::*pField, const char *szDoc) {
  cls.def_property_readonly(
      szName, [pField](const T &x) { return Str(x.*pField); }, szDoc);
}

}  // namespace

PYBIND11_MODULE(vortanik, m) {
  // The docstrings give each function's signature in Python's own terms.
  py::options options;
  options.disable_function_signatures();
  m.doc() =
      "Check IBIS files by the rules of the version they declare (1.x files by the legacy "
      "checker, 2.x by those of 2.1, 3.0 to 7.2 by their own) and read the models, components "
      "and package models the checker read.";

  // --- Checking ----------------------------------------------------------------------------
  py::class_<Counts> counts(m, "Counts", "How many findings of each severity a check made.");
  counts.def_readonly("errors", &Counts::errors, "Number of errors.")
      .def_readonly("warnings", &Counts::warnings, "Number of warnings.")
      .def_readonly("bugs", &Counts::bugs, "Number of program bugs.")
      .def("__repr__", [](const Counts &c) { return "Counts(" + CountsText(c) + ")"; });

  py::class_<Finding> finding(m, "Finding", "One finding of a check.");
  Property(
      finding, "severity", [](const Finding &f) { return std::string(to_string(f.severity)); },
      "\"error\", \"warning\" or \"bug\".");
  Property(
      finding, "line",
      [](const Finding &f) -> py::object {
        return f.line ? py::object(py::int_(*f.line)) : py::object(py::none());
      },
      "The line number printed with it, or None for a finding made after the file was read.");
  TextField(finding, "code", &Finding::code, "Its stable message code (see catalogue()).");
  TextField(finding, "text", &Finding::text, "The message text alone, not wrapped.");
  TextField(finding, "file", &Finding::file,
            "The file being read when it was made (.ibs, .pkg or .ami).");
  finding.def("__repr__", [](const Finding &f) {
    std::string out = "<Finding " + std::string(to_string(f.severity));
    if (f.line) out += " " + LineText(*f.line);
    if (!f.code.empty()) out += " " + f.code;
    return out + " " + Quoted(f.text, 60) + ">";
  });

  py::class_<Result> result(m, "Result", "The outcome of a check, as the program reports it.");
  TextField(result, "checker", &Result::checker,
            "The IBIS version whose rules ran: \"2.1\" for every 2.x file, \"1.1\", the version a "
            "3.0 or later file declares (\"3.2\", \"5.1\", ...), or \"\" when none ran.");
  TextField(result, "output", &Result::output,
            "The text the program prints for the file (findings past max_output_bytes left out); "
            "output.encode('utf-8', 'surrogateescape') gives its bytes.");
  result.def_readonly("status", &Result::status, "The exit status the program would return.")
      .def_readonly("passed", &Result::passed, "The verdict the output prints.")
      .def_readonly("counts", &Result::counts, "Counts of errors, warnings and bugs, always exact.")
      .def_readonly("dropped_findings", &Result::dropped_findings,
                    "Findings counted but not kept, past max_findings.")
      .def_readonly("dropped_output_bytes", &Result::dropped_output_bytes,
                    "Bytes of findings left out of output, past max_output_bytes.");
  Property(
      result, "findings",
      [](py::object self) { return Views(self.cast<const Result &>().findings, self); },
      "The findings kept, in the order printed: a list of Finding.");
  Property(
      result, "truncated", [](const Result &r) { return r.truncated(); },
      "True when findings or output were dropped by the limits.");
  result.def("__repr__", [](const Result &r) {
    std::string out = "<Result status=" + std::to_string(r.status);
    if (!r.checker.empty()) out += " checker=" + r.checker;
    out += std::string(r.passed ? " Passed " : " Failed ") + CountsText(r.counts);
    if (r.truncated()) out += " (" + std::to_string(r.dropped_findings) + " findings dropped)";
    return out + ">";
  });

  // --- The data view -----------------------------------------------------------------------
  py::class_<Header> header(m, "Header", "The header of a file: [IBIS Ver] and what follows it.");
  TextField(header, "ibis_version", &Header::ibis_version, "The [IBIS Ver] value.");
  TextField(header, "file_name", &Header::file_name, "The [File Name] value.");
  TextField(header, "file_rev", &Header::file_rev, "The [File Rev] value.");
  TextField(header, "file", &Header::file, "The file it was read from.");
  header.def_readonly("line", &Header::line, "The line of its [IBIS Ver].");
  Property(
      header, "date", [](const Header &h) { return Text(h.date); }, "The [Date] value, or None.");
  Property(
      header, "source", [](const Header &h) { return Text(h.source); },
      "The [Source] text as read (lines joined by a line feed), or None.");
  Property(
      header, "notes", [](const Header &h) { return Text(h.notes); }, "The [Notes] text, or None.");
  Property(
      header, "disclaimer", [](const Header &h) { return Text(h.disclaimer); },
      "The [Disclaimer] text, or None.");
  Property(
      header, "copyright", [](const Header &h) { return Text(h.copyright); },
      "The [Copyright] text, or None.");
  header.def("__repr__", [](const Header &h) {
    return "<Header " + Quoted(h.file, 40) + " IBIS " + Quoted(h.ibis_version, 10) + " " +
           LineText(h.line) + ">";
  });

  py::class_<Ramp> ramp(m, "Ramp", "A model's [Ramp].");
  Property(
      ramp, "dv_dt_r", [](const Ramp &r) { return Edge(r.dv_dt_r); },
      "dV/dt_r as (typ, min, max), each corner a (dv, dt) tuple or None; None when not given.");
  Property(
      ramp, "dv_dt_f", [](const Ramp &r) { return Edge(r.dv_dt_f); },
      "dV/dt_f as (typ, min, max), each corner a (dv, dt) tuple or None; None when not given.");
  Property(
      ramp, "r_load", [](const Ramp &r) { return Value(r.r_load); }, "R_load, or None.");
  ramp.def_readonly("line", &Ramp::line, "The line of its [Ramp] keyword.")
      .def("__repr__", [](const Ramp &r) {
        return std::string("<Ramp") + (r.dv_dt_r ? " dV/dt_r" : "") +
               (r.dv_dt_f ? " dV/dt_f" : "") + " " + LineText(r.line) + ">";
      });

  py::class_<Waveform> waveform(m, "Waveform", "A [Rising Waveform] or [Falling Waveform].");
  const std::pair<const char *, std::optional<double> Waveform::*> fixtures[] = {
      {"r_fixture", &Waveform::r_fixture},
      {"v_fixture", &Waveform::v_fixture},
      {"v_fixture_min", &Waveform::v_fixture_min},
      {"v_fixture_max", &Waveform::v_fixture_max},
      {"c_fixture", &Waveform::c_fixture},
      {"l_fixture", &Waveform::l_fixture},
      {"r_dut", &Waveform::r_dut},
      {"l_dut", &Waveform::l_dut},
      {"c_dut", &Waveform::c_dut}};
  for (const auto &[szName, pField] : fixtures) {
    Property(
        waveform, szName, [pField = pField](const Waveform &w) { return Value(w.*pField); },
        "The fixture value, or None when not given (0.0 when its line was unreadable).");
  }
  Property(
      waveform, "rows", [](const Waveform &w) { return Rows(w.rows, &WaveformRow::time); },
      "The table: a list of (time, typ, min, max) tuples, None for NA.");
  Property(
      waveform, "composite_current",
      [](const Waveform &w) -> py::object {
        if (!w.composite_current) return py::none();
        return Rows(w.composite_current->rows, &WaveformRow::time);
      },
      "The [Composite Current] under it (IBIS 5.0): a list of (time, typ, min, max) tuples of "
      "the current, None for NA; None when it has none.");
  Property(
      waveform, "composite_current_line",
      [](const Waveform &w) -> py::object {
        if (!w.composite_current) return py::none();
        return py::int_(w.composite_current->line);
      },
      "The line of its [Composite Current] keyword, or None.");
  waveform.def_readonly("line", &Waveform::line, "The line of its keyword.")
      .def("__repr__", [](const Waveform &w) {
        std::string out = "<Waveform " + Plural(w.rows.size(), "row");
        if (w.r_fixture) out += " R_fixture=" + Number(*w.r_fixture);
        if (w.v_fixture) out += " V_fixture=" + Number(*w.v_fixture);
        return out + " " + LineText(w.line) + ">";
      });

  py::class_<ModelSpec> modelSpec(m, "ModelSpec",
                                  "A model's [Model Spec]: each sub-parameter as (typ, min, max).");
  const std::pair<const char *, std::optional<TypMinMax> ModelSpec::*> specValues[] = {
      {"vinh", &ModelSpec::vinh},
      {"vinl", &ModelSpec::vinl},
      {"vinh_plus", &ModelSpec::vinh_plus},
      {"vinh_minus", &ModelSpec::vinh_minus},
      {"vinl_plus", &ModelSpec::vinl_plus},
      {"vinl_minus", &ModelSpec::vinl_minus},
      {"s_overshoot_high", &ModelSpec::s_overshoot_high},
      {"s_overshoot_low", &ModelSpec::s_overshoot_low},
      {"d_overshoot_high", &ModelSpec::d_overshoot_high},
      {"d_overshoot_low", &ModelSpec::d_overshoot_low},
      {"d_overshoot_time", &ModelSpec::d_overshoot_time},
      {"d_overshoot_area_h", &ModelSpec::d_overshoot_area_h},
      {"d_overshoot_area_l", &ModelSpec::d_overshoot_area_l},
      {"d_overshoot_ampl_h", &ModelSpec::d_overshoot_ampl_h},
      {"d_overshoot_ampl_l", &ModelSpec::d_overshoot_ampl_l},
      {"pulse_high", &ModelSpec::pulse_high},
      {"pulse_low", &ModelSpec::pulse_low},
      {"pulse_time", &ModelSpec::pulse_time},
      {"vmeas", &ModelSpec::vmeas},
      {"vref", &ModelSpec::vref},
      {"cref", &ModelSpec::cref},
      {"rref", &ModelSpec::rref},
      {"cref_rising", &ModelSpec::cref_rising},
      {"cref_falling", &ModelSpec::cref_falling},
      {"rref_rising", &ModelSpec::rref_rising},
      {"rref_falling", &ModelSpec::rref_falling},
      {"vref_rising", &ModelSpec::vref_rising},
      {"vref_falling", &ModelSpec::vref_falling},
      {"vmeas_rising", &ModelSpec::vmeas_rising},
      {"vmeas_falling", &ModelSpec::vmeas_falling},
      {"rref_diff", &ModelSpec::rref_diff},
      {"cref_diff", &ModelSpec::cref_diff},
      {"weak_r", &ModelSpec::weak_r},
      {"weak_i", &ModelSpec::weak_i},
      {"weak_v", &ModelSpec::weak_v}};
  for (const auto &[szName, pField] : specValues) {
    Property(
        modelSpec, szName, [pField = pField](const ModelSpec &x) { return Triple(x.*pField); },
        "(typ, min, max), None for a corner NA (the typical value then stands for it); None "
        "when not given.");
  }
  modelSpec.def_readonly("line", &ModelSpec::line, "The line of its [Model Spec] keyword.")
      .def("__repr__", [](const ModelSpec &x) { return "<ModelSpec " + LineText(x.line) + ">"; });

  py::class_<ReceiverThresholds> receiverThresholds(m, "ReceiverThresholds",
                                                    "A model's [Receiver Thresholds].");
  const std::pair<const char *, std::optional<double> ReceiverThresholds::*> thresholds[] = {
      {"vth", &ReceiverThresholds::vth},
      {"vth_min", &ReceiverThresholds::vth_min},
      {"vth_max", &ReceiverThresholds::vth_max},
      {"vinh_ac", &ReceiverThresholds::vinh_ac},
      {"vinh_dc", &ReceiverThresholds::vinh_dc},
      {"vinl_ac", &ReceiverThresholds::vinl_ac},
      {"vinl_dc", &ReceiverThresholds::vinl_dc},
      {"threshold_sensitivity", &ReceiverThresholds::threshold_sensitivity},
      {"vcross_low", &ReceiverThresholds::vcross_low},
      {"vcross_high", &ReceiverThresholds::vcross_high},
      {"vdiff_ac", &ReceiverThresholds::vdiff_ac},
      {"vdiff_dc", &ReceiverThresholds::vdiff_dc},
      {"tslew_ac", &ReceiverThresholds::tslew_ac},
      {"tdiffslew_ac", &ReceiverThresholds::tdiffslew_ac}};
  for (const auto &[szName, pField] : thresholds) {
    Property(
        receiverThresholds, szName,
        [pField = pField](const ReceiverThresholds &x) { return Value(x.*pField); },
        "The value, or None when not given (0.0 when its line was unreadable).");
  }
  Property(
      receiverThresholds, "reference_supply",
      [](const ReceiverThresholds &x) { return Text(x.reference_supply); },
      "The Reference_supply word (\"Pullup_ref\", ..., \"Ext_ref\"), or None.");
  receiverThresholds
      .def_readonly("line", &ReceiverThresholds::line,
                    "The line of its [Receiver Thresholds] keyword.")
      .def("__repr__", [](const ReceiverThresholds &x) {
        std::string out = "<ReceiverThresholds";
        if (x.vth) out += " Vth=" + Number(*x.vth);
        return out + " " + LineText(x.line) + ">";
      });

  py::class_<CCompCorner> cCompCorner(m, "CCompCorner",
                                      "A model's [C Comp Corner]: the values of each corner.");
  const std::pair<const char *, std::optional<TypMinMax> CCompCorner::*> cornerValues[] = {
      {"c_comp", &CCompCorner::c_comp},
      {"c_comp_pullup", &CCompCorner::c_comp_pullup},
      {"c_comp_pulldown", &CCompCorner::c_comp_pulldown},
      {"c_comp_power_clamp", &CCompCorner::c_comp_power_clamp},
      {"c_comp_gnd_clamp", &CCompCorner::c_comp_gnd_clamp}};
  for (const auto &[szName, pField] : cornerValues) {
    Property(
        cCompCorner, szName, [pField = pField](const CCompCorner &x) { return Triple(x.*pField); },
        "(typ, min, max) as the corners give them, None for NA; None when not given.");
  }
  cCompCorner.def_readonly("line", &CCompCorner::line, "The line of its [C Comp Corner] keyword.")
      .def("__repr__",
           [](const CCompCorner &x) { return "<CCompCorner " + LineText(x.line) + ">"; });

  py::class_<SeriesMosfet> seriesMosfet(m, "SeriesMosfet",
                                        "A [Series MOSFET] table and the Vds it was taken at.");
  Property(
      seriesMosfet, "vds", [](const SeriesMosfet &x) { return Value(x.vds); },
      "Vds, or None when not given (0.0 when its line was unreadable).");
  Property(
      seriesMosfet, "rows", [](const SeriesMosfet &x) { return Rows(x.rows, &VIRow::voltage); },
      "The table: a list of (voltage, typ, min, max) tuples, None for NA.");
  seriesMosfet.def_readonly("line", &SeriesMosfet::line, "The line of its keyword.")
      .def("__repr__", [](const SeriesMosfet &x) {
        std::string out = "<SeriesMosfet";
        if (x.vds) out += " Vds=" + Number(*x.vds);
        return out + " " + Plural(x.rows.size(), "row") + " " + LineText(x.line) + ">";
      });

  py::class_<SeriesElements> seriesElements(
      m, "SeriesElements",
      "The series elements of one path: a Series model's, or one state of a Series_switch.");
  const std::pair<const char *, std::optional<TypMinMax> SeriesElements::*> elements[] = {
      {"r_series", &SeriesElements::r_series},   {"l_series", &SeriesElements::l_series},
      {"rl_series", &SeriesElements::rl_series}, {"c_series", &SeriesElements::c_series},
      {"lc_series", &SeriesElements::lc_series}, {"rc_series", &SeriesElements::rc_series}};
  for (const auto &[szName, pField] : elements) {
    Property(
        seriesElements, szName,
        [pField = pField](const SeriesElements &x) { return Triple(x.*pField); },
        "(typ, min, max), None for a corner NA; None when not given.");
  }
  Property(
      seriesElements, "series_current",
      [](const SeriesElements &x) { return Table(x.series_current); },
      "The [Series Current] table: a list of (voltage, typ, min, max) tuples, None for NA; None "
      "when not given.");
  Property(
      seriesElements, "series_current_line",
      [](const SeriesElements &x) -> py::object {
        if (!x.series_current) return py::none();
        return py::int_(x.series_current->line);
      },
      "The line of its [Series Current] keyword, or None.");
  Property(
      seriesElements, "series_mosfet",
      [](py::object self) {
        return Views(self.cast<const SeriesElements &>().series_mosfet, self);
      },
      "The [Series MOSFET] tables in file order: a list of SeriesMosfet.");
  seriesElements
      .def_readonly("line", &SeriesElements::line,
                    "The line of its [On] or [Off]; outside them, of its first keyword.")
      .def("__repr__",
           [](const SeriesElements &x) { return "<SeriesElements " + LineText(x.line) + ">"; });
  py::class_<AddSubmodel> addSubmodel(m, "AddSubmodel",
                                      "One line of a model's [Add Submodel] (IBIS 3.2 and later).");
  TextField(addSubmodel, "submodel", &AddSubmodel::submodel, "The [Submodel] name it adds.");
  Property(
      addSubmodel, "mode", [](const AddSubmodel &x) { return Text(x.mode); },
      "\"Driving\", \"Non-Driving\" or \"All\"; None when missing or not valid.");
  addSubmodel.def_readonly("line", &AddSubmodel::line, "The line it stands on.")
      .def("__repr__", [](const AddSubmodel &x) {
        return "<AddSubmodel " + Quoted(x.submodel, 20) + (x.mode.empty() ? "" : " " + x.mode) +
               " " + LineText(x.line) + ">";
      });

  py::class_<DriverScheduleRow> scheduleRow(m, "DriverScheduleRow",
                                            "One row of a [Driver Schedule]: a stage's model and "
                                            "its delays.");
  TextField(scheduleRow, "model", &DriverScheduleRow::model, "The scheduled [Model] name.");
  const std::pair<const char *, std::optional<double> DriverScheduleRow::*> delays[] = {
      {"rise_on_dly", &DriverScheduleRow::rise_on_dly},
      {"rise_off_dly", &DriverScheduleRow::rise_off_dly},
      {"fall_on_dly", &DriverScheduleRow::fall_on_dly},
      {"fall_off_dly", &DriverScheduleRow::fall_off_dly}};
  for (const auto &[szName, pField] : delays) {
    Property(
        scheduleRow, szName,
        [pField = pField](const DriverScheduleRow &x) { return Value(x.*pField); },
        "The delay in seconds, or None for NA (or a value not read).");
  }
  scheduleRow.def_readonly("line", &DriverScheduleRow::line, "The line it stands on.")
      .def("__repr__", [](const DriverScheduleRow &x) {
        return "<DriverScheduleRow " + Quoted(x.model, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<DriverSchedule> schedule(m, "DriverSchedule",
                                      "A model's [Driver Schedule] (IBIS 3.0 and later).");
  Property(
      schedule, "rows",
      [](py::object self) { return Views(self.cast<const DriverSchedule &>().rows, self); },
      "Its rows in file order: a list of DriverScheduleRow.");
  schedule.def_readonly("line", &DriverSchedule::line, "The line of its keyword.")
      .def("__repr__", [](const DriverSchedule &x) {
        return "<DriverSchedule " + Plural(x.rows.size(), "row") + " " + LineText(x.line) + ">";
      });

  py::class_<InitialDelay> initialDelay(
      m, "InitialDelay", "[Initial Delay] of a model or submodel (IBIS 6.1 and later).");
  Property(
      initialDelay, "v_t", [](const InitialDelay &x) { return Triple(x.v_t); },
      "The V-T delays as (typ, min, max), None for NA (the typical value stands for it); None "
      "when not given.");
  Property(
      initialDelay, "i_t", [](const InitialDelay &x) { return Triple(x.i_t); },
      "The I-T delays, as v_t.");
  initialDelay.def_readonly("line", &InitialDelay::line, "The line of its keyword.")
      .def("__repr__", [](const InitialDelay &x) {
        return std::string("<InitialDelay") + (x.v_t ? " V-T" : "") + (x.i_t ? " I-T" : "") +
               " " + LineText(x.line) + ">";
      });

  py::class_<AlgorithmicExecutable> executable(
      m, "AlgorithmicExecutable",
      "One Executable, Executable_Rx or Executable_Tx line of an [Algorithmic Model].");
  TextField(executable, "kind", &AlgorithmicExecutable::kind,
            "\"Executable\", \"Executable_Rx\" or \"Executable_Tx\".");
  const std::pair<const char *, std::string AlgorithmicExecutable::*> executableTexts[] = {
      {"platform_compiler_bits", &AlgorithmicExecutable::platform_compiler_bits},
      {"executable_model_file", &AlgorithmicExecutable::executable_model_file},
      {"ami_parameter_file", &AlgorithmicExecutable::ami_parameter_file}};
  for (const auto &[szName, pField] : executableTexts) {
    Property(
        executable, szName,
        [pField = pField](const AlgorithmicExecutable &x) { return Text(x.*pField); },
        "The entry as written, or None when the line lacks it.");
  }
  executable
      .def_readonly("executable_model_file_found",
                    &AlgorithmicExecutable::executable_model_file_found,
                    "True when a file is at that path from the .ibs file's directory (looked for, "
                    "never opened or loaded).")
      .def_readonly("ami_parameter_file_found", &AlgorithmicExecutable::ami_parameter_file_found,
                    "True when the .ami file is at that path from the .ibs file's directory.")
      .def_readonly("line", &AlgorithmicExecutable::line, "The line it stands on.")
      .def("__repr__", [](const AlgorithmicExecutable &x) {
        return "<AlgorithmicExecutable " + x.kind + " " + Quoted(x.platform_compiler_bits, 40) +
               " " + Quoted(x.executable_model_file, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<AlgorithmicModel> algorithmicModel(m, "AlgorithmicModel",
                                                "A model's [Algorithmic Model].");
  Property(
      algorithmicModel, "executables",
      [](py::object self) {
        return Views(self.cast<const AlgorithmicModel &>().executables, self);
      },
      "Its lines in file order: a list of AlgorithmicExecutable.");
  algorithmicModel
      .def_readonly("line", &AlgorithmicModel::line, "The line of its [Algorithmic Model] keyword.")
      .def("__repr__", [](const AlgorithmicModel &x) {
        return "<AlgorithmicModel " + Plural(x.executables.size(), "executable") + " " +
               LineText(x.line) + ">";
      });


  // Multi-lingual models: the sub-parameters [External Model] and [External Circuit] share.
  py::class_<ExternalCorner> externalCorner(m, "ExternalCorner",
                                            "A Corner line of an external model or circuit.");
  TextField(externalCorner, "corner_name", &ExternalCorner::corner_name,
            "\"Typ\", \"Min\" or \"Max\", as written.");
  Property(
      externalCorner, "file_reference",
      [](const ExternalCorner &x) { return Text(x.file_reference); },
      "The file it names, as written, or None.");
  Property(
      externalCorner, "circuit_name", [](const ExternalCorner &x) { return Text(x.circuit_name); },
      "The .subckt, entity(architecture) or module it names, or None.");
  externalCorner.def_readonly("line", &ExternalCorner::line, "The line it stands on.")
      .def("__repr__", [](const ExternalCorner &x) {
        return "<ExternalCorner " + x.corner_name + " " + Quoted(x.file_reference, 40) + " " +
               Quoted(x.circuit_name, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<ExternalParameter> externalParameter(
      m, "ExternalParameter", "A name of Parameters or Converter_Parameters, and its value.");
  TextField(externalParameter, "name", &ExternalParameter::name, "The parameter's name.");
  Property(
      externalParameter, "value", [](const ExternalParameter &x) { return Text(x.value); },
      "The value after \"=\", as written, or None.");
  externalParameter.def_readonly("line", &ExternalParameter::line, "The line it stands on.")
      .def("__repr__", [](const ExternalParameter &x) {
        return "<ExternalParameter " + Quoted(x.name, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<DToA> dToA(m, "DToA", "A D_to_A converter line; its entries as written.");
  const std::pair<const char *, std::string DToA::*> dToAEntries[] = {
      {"d_port", &DToA::d_port},    {"port1", &DToA::port1},
      {"port2", &DToA::port2},      {"vlow", &DToA::vlow},
      {"vhigh", &DToA::vhigh},      {"trise", &DToA::trise},
      {"tfall", &DToA::tfall},      {"corner_name", &DToA::corner_name},
      {"polarity", &DToA::polarity}};
  for (const auto &[szName, pField] : dToAEntries) {
    Property(
        dToA, szName, [pField = pField](const DToA &x) { return Text(x.*pField); },
        "The entry as written, or None when left out (corner_name: Typ; polarity: "
        "Non-Inverting).");
  }
  dToA.def_readonly("line", &DToA::line, "The line it stands on.")
      .def("__repr__", [](const DToA &x) {
        return "<DToA " + Quoted(x.d_port, 20) + " " + LineText(x.line) + ">";
      });

  py::class_<AToD> aToD(m, "AToD", "An A_to_D converter line; its entries as written.");
  const std::pair<const char *, std::string AToD::*> aToDEntries[] = {
      {"d_port", &AToD::d_port}, {"port1", &AToD::port1}, {"port2", &AToD::port2},
      {"vlow", &AToD::vlow},     {"vhigh", &AToD::vhigh}, {"corner_name", &AToD::corner_name}};
  for (const auto &[szName, pField] : aToDEntries) {
    Property(
        aToD, szName, [pField = pField](const AToD &x) { return Text(x.*pField); },
        "The entry as written, or None.");
  }
  aToD.def_readonly("line", &AToD::line, "The line it stands on.")
      .def("__repr__", [](const AToD &x) {
        return "<AToD " + Quoted(x.d_port, 20) + " " + LineText(x.line) + ">";
      });

  py::class_<ExternalModel> externalModel(
      m, "ExternalModel", "A model's [External Model]: a model in another language.");
  Property(
      externalModel, "language", [](const ExternalModel &x) { return Text(x.language); },
      "The Language as written (\"SPICE\", \"IBIS-ISS\", \"VHDL-AMS\", ...), or None.");
  Property(
      externalModel, "corners",
      [](py::object self) { return Views(self.cast<const ExternalModel &>().corners, self); },
      "The Corner lines in file order: a list of ExternalCorner.");
  Property(
      externalModel, "parameters",
      [](py::object self) { return Views(self.cast<const ExternalModel &>().parameters, self); },
      "The Parameters in file order: a list of ExternalParameter.");
  Property(
      externalModel, "converter_parameters",
      [](py::object self) {
        return Views(self.cast<const ExternalModel &>().converter_parameters, self);
      },
      "The Converter_Parameters in file order: a list of ExternalParameter.");
  Property(
      externalModel, "ports",
      [](const ExternalModel &x) {
        py::list out;
        for (const std::string &szPort : x.ports) out.append(Str(szPort));
        return out;
      },
      "The port names of Ports, in order: a list of str.");
  Property(
      externalModel, "d_to_a",
      [](py::object self) { return Views(self.cast<const ExternalModel &>().d_to_a, self); },
      "The D_to_A lines in file order: a list of DToA.");
  Property(
      externalModel, "a_to_d",
      [](py::object self) { return Views(self.cast<const ExternalModel &>().a_to_d, self); },
      "The A_to_D lines in file order: a list of AToD.");
  externalModel.def_readonly("line", &ExternalModel::line, "The line of its keyword.")
      .def("__repr__", [](const ExternalModel &x) {
        return "<ExternalModel " + Quoted(x.language, 20) + " " +
               Plural(x.corners.size(), "corner") + " " + LineText(x.line) + ">";
      });

  py::class_<ExternalCircuit, ExternalModel> externalCircuit(
      m, "ExternalCircuit",
      "An [External Circuit]: a circuit in another language that [Circuit Call]s instantiate; "
      "the sub-parameters of ExternalModel and its name.");
  externalCircuit.def_property_readonly(
      "name", [](const ExternalCircuit &x) { return Str(x.name); },
      "The name [Circuit Call]s use (\"\" when the keyword gives none).");
  externalCircuit.def("__repr__", [](const ExternalCircuit &x) {
    return "<ExternalCircuit " + Quoted(x.name, 40) + " " + Quoted(x.language, 20) + " " +
           LineText(x.line) + ">";
  });

  py::class_<EmiModel> emiModel(m, "EmiModel", "A model's [Begin EMI Model] block.");
  Property(
      emiModel, "model_emi_type", [](const EmiModel &x) { return Text(x.model_emi_type); },
      "\"Ferrite\" or \"Not_a_ferrite\" as given, or None.");
  Property(
      emiModel, "model_domain", [](const EmiModel &x) { return Text(x.model_domain); },
      "\"Digital\" or \"Analog\" as given, or None.");
  emiModel.def_readonly("line", &EmiModel::line, "The line of [Begin EMI Model].")
      .def("__repr__", [](const EmiModel &x) { return "<EmiModel " + LineText(x.line) + ">"; });

  py::class_<Model> model(m, "Model", "A [Model] with its sub-parameters, tables and waveforms.");
  TextField(model, "name", &Model::name, "The model's name.");
  model.def_readonly("line", &Model::line, "The line of its [Model] keyword.");
  Property(
      model, "model_type", [](const Model &x) { return Text(x.model_type); },
      "The Model_type word (\"I/O\", \"Input\", \"Series\", ...), or None when not given or "
      "not valid.");
  Property(
      model, "polarity", [](const Model &x) { return Text(x.polarity); },
      "\"Non-Inverting\", \"Inverting\", or None.");
  Property(
      model, "enable", [](const Model &x) { return Text(x.enable); },
      "\"Active-High\", \"Active-Low\", or None.");
  const std::pair<const char *, std::optional<TypMinMax> Model::*> triples[] = {
      {"c_comp", &Model::c_comp},
      {"temperature_range", &Model::temperature_range},
      {"voltage_range", &Model::voltage_range},
      {"pullup_reference", &Model::pullup_reference},
      {"pulldown_reference", &Model::pulldown_reference},
      {"power_clamp_reference", &Model::power_clamp_reference},
      {"gnd_clamp_reference", &Model::gnd_clamp_reference},
      {"rgnd", &Model::rgnd},
      {"rpower", &Model::rpower},
      {"rac", &Model::rac},
      {"cac", &Model::cac},
      {"c_comp_pullup", &Model::c_comp_pullup},
      {"c_comp_pulldown", &Model::c_comp_pulldown},
      {"c_comp_power_clamp", &Model::c_comp_power_clamp},
      {"c_comp_gnd_clamp", &Model::c_comp_gnd_clamp},
      {"external_reference", &Model::external_reference},
      {"ttgnd", &Model::ttgnd},
      {"ttpower", &Model::ttpower}};
  for (const auto &[szName, pField] : triples) {
    Property(
        model, szName, [pField = pField](const Model &x) { return Triple(x.*pField); },
        "(typ, min, max), None for a corner not given or NA; None when not given.");
  }
  const std::pair<const char *, std::optional<double> Model::*> values[] = {
      {"vinl", &Model::vinl}, {"vinh", &Model::vinh}, {"vmeas", &Model::vmeas},
      {"cref", &Model::cref}, {"rref", &Model::rref}, {"vref", &Model::vref},
      {"rref_diff", &Model::rref_diff}, {"cref_diff", &Model::cref_diff}};
  for (const auto &[szName, pField] : values) {
    Property(
        model, szName, [pField = pField](const Model &x) { return Value(x.*pField); },
        "The value, or None when not given (0.0 when its line was unreadable).");
  }
  const std::pair<const char *, std::optional<VITable> Model::*> tables[] = {
      {"pulldown", &Model::pulldown},
      {"pullup", &Model::pullup},
      {"gnd_clamp", &Model::gnd_clamp},
      {"power_clamp", &Model::power_clamp},
      {"isso_pu", &Model::isso_pu},
      {"isso_pd", &Model::isso_pd}};
  for (const auto &[szName, pField] : tables) {
    Property(
        model, szName, [pField = pField](const Model &x) { return Table(x.*pField); },
        "The VI table: a list of (voltage, typ, min, max) tuples, None for NA; None when the "
        "model has no such table.");
  }
  Property(
      model, "table_lines",
      [tables](const Model &x) {
        py::dict out;
        for (const auto &[szName, pField] : tables) {
          if (x.*pField) out[szName] = (x.*pField)->line;
        }
        return out;
      },
      "The line of each VI table's keyword, by table name, for the tables given.");
  Property(
      model, "ramp", [](py::object self) { return View(self.cast<const Model &>().ramp, self); },
      "The Ramp, or None.");
  Property(
      model, "model_spec",
      [](py::object self) { return View(self.cast<const Model &>().model_spec, self); },
      "The ModelSpec, or None.");
  Property(
      model, "receiver_thresholds",
      [](py::object self) { return View(self.cast<const Model &>().receiver_thresholds, self); },
      "The ReceiverThresholds, or None.");
  Property(
      model, "c_comp_corner",
      [](py::object self) { return View(self.cast<const Model &>().c_comp_corner, self); },
      "The CCompCorner, or None.");
  const std::pair<const char *, std::optional<SeriesElements> Model::*> paths[] = {
      {"series_elements", &Model::series_elements}, {"on", &Model::on}, {"off", &Model::off}};
  for (const auto &[szName, pField] : paths) {
    Property(
        model, szName,
        [pField = pField](py::object self) {
          return View(self.cast<const Model &>().*pField, self);
        },
        "The SeriesElements (outside [On] and [Off], as a Series model gives them; or under the "
        "[On] or [Off] of a Series_switch), or None.");
  }
  Property(
      model, "algorithmic_model",
      [](py::object self) { return View(self.cast<const Model &>().algorithmic_model, self); },
      "The AlgorithmicModel, or None.");
  Property(
      model, "external_model",
      [](py::object self) { return View(self.cast<const Model &>().external_model, self); },
      "The ExternalModel, or None.");
  Property(
      model, "emi_model",
      [](py::object self) { return View(self.cast<const Model &>().emi_model, self); },
      "The EmiModel, or None.");
  Property(
      model, "rising",
      [](py::object self) { return Views(self.cast<const Model &>().rising, self); },
      "The [Rising Waveform]s in file order: a list of Waveform.");
  Property(
      model, "falling",
      [](py::object self) { return Views(self.cast<const Model &>().falling, self); },
      "The [Falling Waveform]s in file order: a list of Waveform.");
  Property(
      model, "add_submodels",
      [](py::object self) { return Views(self.cast<const Model &>().add_submodels, self); },
      "The lines of its [Add Submodel] keywords in file order: a list of AddSubmodel.");
  Property(
      model, "driver_schedule",
      [](py::object self) { return View(self.cast<const Model &>().driver_schedule, self); },
      "The DriverSchedule, or None.");
  Property(
      model, "initial_delay",
      [](py::object self) { return View(self.cast<const Model &>().initial_delay, self); },
      "The InitialDelay, or None.");
  model.def("__repr__", [](const Model &x) {
    return "<Model " + Quoted(x.name, 20) + (x.model_type.empty() ? "" : " " + x.model_type) + " " +
           LineText(x.line) + ">";
  });

  py::class_<Package> package(m, "Package", "A component's [Package]: R_pkg, L_pkg and C_pkg.");
  Property(
      package, "r_pkg", [](const Package &p) { return Triple(p.r_pkg); },
      "R_pkg as (typ, min, max), or None.");
  Property(
      package, "l_pkg", [](const Package &p) { return Triple(p.l_pkg); },
      "L_pkg as (typ, min, max), or None.");
  Property(
      package, "c_pkg", [](const Package &p) { return Triple(p.c_pkg); },
      "C_pkg as (typ, min, max), or None.");
  package.def("__repr__", [](const Package &) { return std::string("<Package>"); });

  py::class_<Pin> pin(m, "Pin", "One line of a [Pin] table.");
  TextField(pin, "name", &Pin::name, "The pin name.");
  TextField(pin, "signal", &Pin::signal, "The signal name.");
  TextField(pin, "model", &Pin::model, "The model name, or POWER, GND, NC.");
  Property(
      pin, "r_pin", [](const Pin &p) { return Value(p.r_pin); }, "R_pin, or None.");
  Property(
      pin, "l_pin", [](const Pin &p) { return Value(p.l_pin); }, "L_pin, or None.");
  Property(
      pin, "c_pin", [](const Pin &p) { return Value(p.c_pin); }, "C_pin, or None.");
  pin.def("__repr__", [](const Pin &p) {
    return "<Pin " + Quoted(p.name, 5) + " " + Quoted(p.signal, 20) + " " + Quoted(p.model, 20) +
           ">";
  });

  py::class_<PinMapping> mapping(m, "PinMapping", "One line of a [Pin Mapping] table.");
  TextField(mapping, "pin", &PinMapping::pin, "The pin name.");
  const std::pair<const char *, std::string PinMapping::*> buses[] = {
      {"pulldown_ref", &PinMapping::pulldown_ref},
      {"pullup_ref", &PinMapping::pullup_ref},
      {"gnd_clamp_ref", &PinMapping::gnd_clamp_ref},
      {"power_clamp_ref", &PinMapping::power_clamp_ref},
      {"ext_ref", &PinMapping::ext_ref}};
  for (const auto &[szName, pField] : buses) {
    Property(
        mapping, szName, [pField = pField](const PinMapping &x) { return Text(x.*pField); },
        "The bus name (NC included), or None when the column is missing.");
  }
  mapping.def("__repr__", [](const PinMapping &x) {
    return "<PinMapping " + Quoted(x.pin, 5) + " " + Quoted(x.pulldown_ref, 15) + " " +
           Quoted(x.pullup_ref, 15) + ">";
  });

  py::class_<DiffPin> diffPin(m, "DiffPin", "One line of a [Diff Pin] table.");
  TextField(diffPin, "pin", &DiffPin::pin, "The pin of the pair.");
  Property(
      diffPin, "inv_pin", [](const DiffPin &d) { return Text(d.inv_pin); },
      "Its inverting partner, or None when missing.");
  Property(
      diffPin, "vdiff", [](const DiffPin &d) { return Value(d.vdiff); }, "vdiff, or None.");
  Property(
      diffPin, "tdelay_typ", [](const DiffPin &d) { return Value(d.tdelay_typ); },
      "tdelay_typ, or None.");
  Property(
      diffPin, "tdelay_min", [](const DiffPin &d) { return Value(d.tdelay_min); },
      "tdelay_min, or None.");
  Property(
      diffPin, "tdelay_max", [](const DiffPin &d) { return Value(d.tdelay_max); },
      "tdelay_max, or None.");
  diffPin.def("__repr__", [](const DiffPin &d) {
    return "<DiffPin " + Quoted(d.pin, 5) + " " + Quoted(d.inv_pin, 5) + ">";
  });

  // The tables of later versions' component keywords, read with newer_versions=True.
  py::class_<SeriesPinMapping> seriesPinMapping(m, "SeriesPinMapping",
                                                "One line of a [Series Pin Mapping] table.");
  TextField(seriesPinMapping, "pin", &SeriesPinMapping::pin, "The first pin.");
  Property(
      seriesPinMapping, "pin_2", [](const SeriesPinMapping &x) { return Text(x.pin_2); },
      "The other pin of the series model, or None when missing.");
  Property(
      seriesPinMapping, "model_name", [](const SeriesPinMapping &x) { return Text(x.model_name); },
      "The series model (or model selector), or None when missing.");
  Property(
      seriesPinMapping, "function_table_group",
      [](const SeriesPinMapping &x) { return Text(x.function_table_group); },
      "The group of the series switch, or None when not given.");
  seriesPinMapping.def_readonly("line", &SeriesPinMapping::line, "The line it stands on.")
      .def("__repr__", [](const SeriesPinMapping &x) {
        return "<SeriesPinMapping " + Quoted(x.pin, 5) + " " + Quoted(x.pin_2, 5) + " " +
               Quoted(x.model_name, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<SeriesSwitchGroup> switchGroup(
      m, "SeriesSwitchGroup", "One state of [Series Switch Groups], from On or Off to its \"/\".");
  Property(
      switchGroup, "on",
      [](const SeriesSwitchGroup &x) {
        py::list out;
        for (const std::string &szName : x.on) out.append(Str(szName));
        return out;
      },
      "The groups the state switches on: a list of str.");
  Property(
      switchGroup, "off",
      [](const SeriesSwitchGroup &x) {
        py::list out;
        for (const std::string &szName : x.off) out.append(Str(szName));
        return out;
      },
      "The groups the state switches off: a list of str.");
  switchGroup.def_readonly("line", &SeriesSwitchGroup::line, "The line the state begins on.")
      .def("__repr__", [](const SeriesSwitchGroup &x) {
        return "<SeriesSwitchGroup on=" + std::to_string(x.on.size()) +
               " off=" + std::to_string(x.off.size()) + " " + LineText(x.line) + ">";
      });

  py::class_<RepeaterPin> repeaterPin(m, "RepeaterPin", "One line of a [Repeater Pin] table.");
  TextField(repeaterPin, "pin", &RepeaterPin::pin, "The receiver's non-inverting pin.");
  Property(
      repeaterPin, "tx_non_inv_pin", [](const RepeaterPin &x) { return Text(x.tx_non_inv_pin); },
      "The transmitter's non-inverting pin, or None when missing.");
  repeaterPin.def_readonly("line", &RepeaterPin::line, "The line it stands on.")
      .def("__repr__", [](const RepeaterPin &x) {
        return "<RepeaterPin " + Quoted(x.pin, 5) + " " + Quoted(x.tx_non_inv_pin, 5) + " " +
               LineText(x.line) + ">";
      });

  py::class_<BusLabel> busLabel(m, "BusLabel", "One line of a [Bus Label] table.");
  TextField(busLabel, "bus_label", &BusLabel::bus_label, "The bus label.");
  Property(
      busLabel, "signal_name", [](const BusLabel &x) { return Text(x.signal_name); },
      "The signal_name of the POWER or GND pins it joins, or None when missing.");
  busLabel.def_readonly("line", &BusLabel::line, "The line it stands on.")
      .def("__repr__", [](const BusLabel &x) {
        return "<BusLabel " + Quoted(x.bus_label, 15) + " " + Quoted(x.signal_name, 40) + " " +
               LineText(x.line) + ">";
      });

  py::class_<DieSupplyPad> dieSupplyPad(m, "DieSupplyPad",
                                        "One line of a [Die Supply Pads] table.");
  TextField(dieSupplyPad, "pad_name", &DieSupplyPad::pad_name, "The supply die pad.");
  Property(
      dieSupplyPad, "signal_name", [](const DieSupplyPad &x) { return Text(x.signal_name); },
      "Its signal_name, or None when missing.");
  Property(
      dieSupplyPad, "bus_label", [](const DieSupplyPad &x) { return Text(x.bus_label); },
      "Its bus label, or None when not given (the signal_name is its label then).");
  dieSupplyPad.def_readonly("line", &DieSupplyPad::line, "The line it stands on.")
      .def("__repr__", [](const DieSupplyPad &x) {
        return "<DieSupplyPad " + Quoted(x.pad_name, 20) + " " + Quoted(x.signal_name, 40) + " " +
               LineText(x.line) + ">";
      });

  py::class_<AlternatePackageModel> alternate(m, "AlternatePackageModel",
                                              "A name of [Alternate Package Models].");
  TextField(alternate, "name", &AlternatePackageModel::name, "The package model's name.");
  alternate.def_readonly("line", &AlternatePackageModel::line, "The line it stands on.")
      .def("__repr__", [](const AlternatePackageModel &x) {
        return "<AlternatePackageModel " + Quoted(x.name, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<InterconnectModelGroupEntry> groupEntry(
      m, "InterconnectModelGroupEntry", "A line of an [Interconnect Model Group]: a set and its file.");
  TextField(groupEntry, "set", &InterconnectModelGroupEntry::set,
            "The [Interconnect Model Set] name.");
  TextField(groupEntry, "file_reference", &InterconnectModelGroupEntry::file_reference,
            "The .ims file it is in, or \"NA\" (as written) for a set of the .ibs file.");
  groupEntry.def_readonly("line", &InterconnectModelGroupEntry::line, "The line it stands on.")
      .def("__repr__", [](const InterconnectModelGroupEntry &x) {
        return "<InterconnectModelGroupEntry " + Quoted(x.set, 40) + " " +
               Quoted(x.file_reference, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<InterconnectModelGroup> group(m, "InterconnectModelGroup",
                                           "An [Interconnect Model Group] of a component.");
  TextField(group, "name", &InterconnectModelGroup::name, "The group's name.");
  group.def_readonly("line", &InterconnectModelGroup::line, "The line of its keyword.");
  Property(
      group, "sets",
      [](py::object self) { return Views(self.cast<const InterconnectModelGroup &>().sets, self); },
      "Its lines in file order: a list of InterconnectModelGroupEntry.");
  group.def("__repr__", [](const InterconnectModelGroup &x) {
    return "<InterconnectModelGroup " + Quoted(x.name, 40) + " " + Plural(x.sets.size(), "set") +
           " " + LineText(x.line) + ">";
  });

  py::class_<NodeDeclaration> nodeDeclaration(m, "NodeDeclaration",
                                              "A die node or pad of [Node Declarations].");
  TextField(nodeDeclaration, "name", &NodeDeclaration::name, "The node's name.");
  nodeDeclaration.def_readonly("line", &NodeDeclaration::line, "The line it stands on.")
      .def("__repr__", [](const NodeDeclaration &x) {
        return "<NodeDeclaration " + Quoted(x.name, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<PortMap> portMap(m, "PortMap", "A Port_map line of a [Circuit Call].");
  TextField(portMap, "port", &PortMap::port, "The external circuit's port.");
  TextField(portMap, "node", &PortMap::node, "The die node, die pad or pin it connects to.");
  portMap.def_readonly("line", &PortMap::line, "The line it stands on.")
      .def("__repr__", [](const PortMap &x) {
        return "<PortMap " + Quoted(x.port, 40) + " " + Quoted(x.node, 40) + " " +
               LineText(x.line) + ">";
      });

  py::class_<CircuitCall> circuitCall(m, "CircuitCall",
                                      "A [Circuit Call]: an instance of an [External Circuit].");
  Property(
      circuitCall, "circuit", [](const CircuitCall &x) { return Text(x.circuit); },
      "The [External Circuit] it instantiates, or None.");
  Property(
      circuitCall, "signal_pin", [](const CircuitCall &x) { return Text(x.signal_pin); },
      "The pin of Signal_pin, or None.");
  const std::pair<const char *, std::vector<std::string> CircuitCall::*> pinLists[] = {
      {"diff_signal_pins", &CircuitCall::diff_signal_pins},
      {"series_pins", &CircuitCall::series_pins}};
  for (const auto &[szName, pField] : pinLists) {
    Property(
        circuitCall, szName,
        [pField = pField](const CircuitCall &x) {
          py::list out;
          for (const std::string &szPin : x.*pField) out.append(Str(szPin));
          return out;
        },
        "The two pins (non-inverting or positive first), as a list; empty when not given.");
  }
  Property(
      circuitCall, "parameters",
      [](py::object self) { return Views(self.cast<const CircuitCall &>().parameters, self); },
      "The Parameters in file order: a list of ExternalParameter.");
  Property(
      circuitCall, "converter_parameters",
      [](py::object self) {
        return Views(self.cast<const CircuitCall &>().converter_parameters, self);
      },
      "The Converter_Parameters in file order: a list of ExternalParameter.");
  Property(
      circuitCall, "port_map",
      [](py::object self) { return Views(self.cast<const CircuitCall &>().port_map, self); },
      "The Port_map lines in file order: a list of PortMap.");
  circuitCall.def_readonly("line", &CircuitCall::line, "The line of its keyword.")
      .def("__repr__", [](const CircuitCall &x) {
        return "<CircuitCall " + Quoted(x.circuit, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<PinEmi> pinEmi(m, "PinEmi", "A line of [Pin EMI].");
  TextField(pinEmi, "pin", &PinEmi::pin, "The pin's name.");
  Property(
      pinEmi, "domain_name", [](const PinEmi &x) { return Text(x.domain_name); },
      "The pin's clock domain, or None for NA.");
  Property(
      pinEmi, "clock_div", [](const PinEmi &x) { return Value(x.clock_div); },
      "The ratio of the pin's frequency to the reference pin's, or None for NA.");
  pinEmi.def_readonly("line", &PinEmi::line, "The line it stands on.")
      .def("__repr__", [](const PinEmi &x) {
        return "<PinEmi " + Quoted(x.pin, 5) + " " + LineText(x.line) + ">";
      });

  py::class_<PinDomainEmi> pinDomainEmi(m, "PinDomainEmi", "A line of [Pin Domain EMI].");
  TextField(pinDomainEmi, "domain_name", &PinDomainEmi::domain_name, "The clock domain.");
  Property(
      pinDomainEmi, "percentage",
      [](const PinDomainEmi &x) -> py::object {
        return x.percentage ? py::object(py::int_(*x.percentage)) : py::object(py::none());
      },
      "The domain's share of the power in percent, or None when not valid.");
  pinDomainEmi.def_readonly("line", &PinDomainEmi::line, "The line it stands on.")
      .def("__repr__", [](const PinDomainEmi &x) {
        return "<PinDomainEmi " + Quoted(x.domain_name, 20) + " " + LineText(x.line) + ">";
      });

  py::class_<ComponentEmi> componentEmi(m, "ComponentEmi",
                                        "A component's [Begin EMI Component] block.");
  Property(
      componentEmi, "domain", [](const ComponentEmi &x) { return Text(x.domain); },
      "The Domain as given (\"Digital\", \"Analog\", \"Digital_analog\"), or None.");
  const std::pair<const char *, std::optional<double> ComponentEmi::*> emiValues[] = {
      {"cpd", &ComponentEmi::cpd},
      {"c_heatsink_gnd", &ComponentEmi::c_heatsink_gnd},
      {"c_heatsink_float", &ComponentEmi::c_heatsink_float}};
  for (const auto &[szName, pField] : emiValues) {
    Property(
        componentEmi, szName, [pField = pField](const ComponentEmi &x) { return Value(x.*pField); },
        "The capacitance in farads, or None when not given.");
  }
  Property(
      componentEmi, "pin_emi",
      [](py::object self) { return Views(self.cast<const ComponentEmi &>().pin_emi, self); },
      "The [Pin EMI] lines in file order: a list of PinEmi.");
  Property(
      componentEmi, "pin_domain_emi",
      [](py::object self) { return Views(self.cast<const ComponentEmi &>().pin_domain_emi, self); },
      "The [Pin Domain EMI] lines in file order: a list of PinDomainEmi.");
  componentEmi.def_readonly("line", &ComponentEmi::line, "The line of [Begin EMI Component].")
      .def("__repr__",
           [](const ComponentEmi &x) { return "<ComponentEmi " + LineText(x.line) + ">"; });

  py::class_<Component> component(m, "Component", "A [Component] with its pins and tables.");
  TextField(component, "name", &Component::name, "The component's name.");
  component.def_readonly("line", &Component::line, "The line of its [Component] keyword.");
  Property(
      component, "manufacturer", [](const Component &c) { return Text(c.manufacturer); },
      "The [Manufacturer] text, or None.");
  Property(
      component, "package",
      [](py::object self) { return View(self.cast<const Component &>().package, self); },
      "The Package, or None.");
  Property(
      component, "package_model", [](const Component &c) { return Text(c.package_model); },
      "The [Package Model] name, or None.");
  Property(
      component, "pins",
      [](py::object self) { return Views(self.cast<const Component &>().pins, self); },
      "The [Pin] lines in file order: a list of Pin.");
  Property(
      component, "pin_mappings",
      [](py::object self) { return Views(self.cast<const Component &>().pin_mappings, self); },
      "The [Pin Mapping] lines in file order: a list of PinMapping.");
  Property(
      component, "diff_pins",
      [](py::object self) { return Views(self.cast<const Component &>().diff_pins, self); },
      "The [Diff Pin] lines in file order: a list of DiffPin.");
  Property(
      component, "si_location", [](const Component &c) { return Text(c.si_location); },
      "The Si_location value as given (\"Die\", \"Pin\"), or None.");
  Property(
      component, "timing_location", [](const Component &c) { return Text(c.timing_location); },
      "The Timing_location value as given (\"Die\", \"Pin\"), or None.");
  Property(
      component, "series_pin_mappings",
      [](py::object self) {
        return Views(self.cast<const Component &>().series_pin_mappings, self);
      },
      "The [Series Pin Mapping] lines in file order: a list of SeriesPinMapping.");
  Property(
      component, "series_switch_groups",
      [](py::object self) {
        return Views(self.cast<const Component &>().series_switch_groups, self);
      },
      "The states of [Series Switch Groups] in file order: a list of SeriesSwitchGroup.");
  Property(
      component, "repeater_pins",
      [](py::object self) { return Views(self.cast<const Component &>().repeater_pins, self); },
      "The [Repeater Pin] lines in file order: a list of RepeaterPin.");
  Property(
      component, "bus_labels",
      [](py::object self) { return Views(self.cast<const Component &>().bus_labels, self); },
      "The [Bus Label] lines in file order: a list of BusLabel.");
  Property(
      component, "die_supply_pads",
      [](py::object self) { return Views(self.cast<const Component &>().die_supply_pads, self); },
      "The [Die Supply Pads] lines in file order: a list of DieSupplyPad.");
  Property(
      component, "alternate_package_models",
      [](py::object self) {
        return Views(self.cast<const Component &>().alternate_package_models, self);
      },
      "The names of [Alternate Package Models] in file order: a list of AlternatePackageModel.");
  Property(
      component, "interconnect_model_groups",
      [](py::object self) {
        return Views(self.cast<const Component &>().interconnect_model_groups, self);
      },
      "The [Interconnect Model Group]s in file order: a list of InterconnectModelGroup.");
  Property(
      component, "node_declarations",
      [](py::object self) { return Views(self.cast<const Component &>().node_declarations, self); },
      "The names of [Node Declarations] in file order: a list of NodeDeclaration.");
  Property(
      component, "circuit_calls",
      [](py::object self) { return Views(self.cast<const Component &>().circuit_calls, self); },
      "The [Circuit Call]s in file order: a list of CircuitCall.");
  Property(
      component, "emi",
      [](py::object self) { return View(self.cast<const Component &>().emi, self); },
      "The ComponentEmi, or None.");
  component.def("__repr__", [](const Component &c) {
    return "<Component " + Quoted(c.name, 40) + " " + Plural(c.pins.size(), "pin") + " " +
           LineText(c.line) + ">";
  });

  py::class_<MatrixView> matrix(m, "Matrix",
                                "A package model's resistance, inductance or capacitance matrix.");
  Property(
      matrix, "kind", [](const MatrixView &x) { return Text(x.pMatrix->kind); },
      "\"Banded_matrix\", \"Sparse_matrix\", \"Full_matrix\", or None when not known.");
  Property(
      matrix, "bandwidth",
      [](const MatrixView &x) -> py::object {
        const std::optional<unsigned> &bandwidth = x.pMatrix->bandwidth;
        return bandwidth ? py::object(py::int_(*bandwidth)) : py::object(py::none());
      },
      "The [Bandwidth], or None.");
  Property(
      matrix, "wraps", [](const MatrixView &x) { return x.pMatrix->wraps; },
      "True for a banded matrix whose band circles back.");
  Property(
      matrix, "line", [](const MatrixView &x) { return x.pMatrix->line; },
      "The line of its matrix keyword.");
  Property(
      matrix, "entries",
      [](const MatrixView &x) {
        const Matrix &matrix = *x.pMatrix;
        const std::vector<std::string> &pinNames = x.pPackage->pin_names;
        py::list out(matrix.entry_count());
        // Pin names repeat over the whole matrix: one str each, shared by its entries.
        std::vector<py::object> columnNames(pinNames.size());
        const py::str noName = Str("");
        std::size_t i = 0;
        for (std::size_t r = 0; r < matrix.rows.size(); ++r) {
          const MatrixRow &row = matrix.rows[r];
          const py::str rowName = Str(row.pin);
          for (std::size_t k = 0; k < row.values.size(); ++k) {
            const std::size_t uiColumn = matrix.column(r, k);
            py::object column = noName;
            if (uiColumn < pinNames.size()) {
              if (!columnNames[uiColumn]) columnNames[uiColumn] = Str(pinNames[uiColumn]);
              column = columnNames[uiColumn];
            }
            out[i++] = py::make_tuple(rowName, column, row.values[k]);
          }
        }
        return out;
      },
      "The entries given, row by row: a list of (row pin, column pin, value) tuples; the column "
      "pin is \"\" past the [Pin Numbers] names given.");
  matrix.def("__repr__", [](const MatrixView &x) {
    const std::size_t uiCount = x.pMatrix->entry_count();
    const std::string &kind = x.pMatrix->kind;
    return "<Matrix " + (kind.empty() ? std::string("unknown") : kind) + " " +
           std::to_string(uiCount) + (uiCount == 1 ? " entry " : " entries ") +
           LineText(x.pMatrix->line) + ">";
  });

  py::class_<PinSection> pinSection(m, "PinSection",
                                    "One sub-parameter of a pin's stub: Len, L, R, C, Fork or "
                                    "Endfork.");
  TextField(pinSection, "kind", &PinSection::kind,
            "\"Len\", \"L\", \"R\", \"C\", \"Fork\" or \"Endfork\".");
  Property(
      pinSection, "value", [](const PinSection &x) { return Value(x.value); },
      "The value of Len, L, R or C; None for Fork and Endfork, or a value not read.");
  pinSection.def_readonly("line", &PinSection::line, "The line it stands on.");
  pinSection.def("__repr__", [](const PinSection &x) {
    return "<PinSection " + x.kind + (x.value ? "=" + Number(*x.value) : std::string()) + " " +
           LineText(x.line) + ">";
  });

  py::class_<PinSections> pinSections(m, "PinSections",
                                      "A pin of [Pin Numbers] and the sections of its stub.");
  TextField(pinSections, "pin", &PinSections::pin, "The pin name.");
  Property(
      pinSections, "sections",
      [](py::object self) { return Views(self.cast<const PinSections &>().sections, self); },
      "Its sub-parameters in file order: a list of PinSection (a section begins with its Len).");
  pinSections.def_readonly("line", &PinSections::line, "The line of the pin's name.");
  pinSections.def("__repr__", [](const PinSections &x) {
    return "<PinSections " + Quoted(x.pin, 5) + " " + Plural(x.sections.size(), "item") + " " +
           LineText(x.line) + ">";
  });

  py::class_<MergedPins> mergedPins(m, "MergedPins",
                                    "A [Merged Pins]: a merging pin and its list.");
  Property(
      mergedPins, "pin", [](const MergedPins &x) { return Text(x.pin); },
      "The merging pin, or None when the keyword names none.");
  Property(
      mergedPins, "pins",
      [](const MergedPins &x) {
        py::list out(x.pins.size());
        for (std::size_t i = 0; i < x.pins.size(); ++i) out[i] = Str(x.pins[i]);
        return out;
      },
      "The merged pins in file order.");
  mergedPins.def_readonly("line", &MergedPins::line, "The line of its keyword.");
  mergedPins.def("__repr__", [](const MergedPins &x) {
    return "<MergedPins " + Quoted(x.pin, 5) + " " + Plural(x.pins.size(), "pin") + " " +
           LineText(x.line) + ">";
  });

  py::class_<PackageModel> packageModel(m, "PackageModel", "A [Define Package Model].");
  TextField(packageModel, "name", &PackageModel::name, "The package model's name.");
  TextField(packageModel, "file", &PackageModel::file, "The file it was read from (.ibs or .pkg).");
  packageModel.def_readonly("line", &PackageModel::line, "The line of its [Define Package Model].");
  Property(
      packageModel, "manufacturer", [](const PackageModel &p) { return Text(p.manufacturer); },
      "The [Manufacturer] text, or None.");
  Property(
      packageModel, "oem", [](const PackageModel &p) { return Text(p.oem); },
      "The [OEM] text, or None.");
  Property(
      packageModel, "description", [](const PackageModel &p) { return Text(p.description); },
      "The [Description] text, or None.");
  Property(
      packageModel, "number_of_pins",
      [](const PackageModel &p) -> py::object {
        return p.number_of_pins ? py::object(py::int_(*p.number_of_pins)) : py::object(py::none());
      },
      "The [Number of Pins], or None when not given or not usable.");
  Property(
      packageModel, "pin_names",
      [](const PackageModel &p) {
        py::list out(p.pin_names.size());
        for (std::size_t i = 0; i < p.pin_names.size(); ++i) out[i] = Str(p.pin_names[i]);
        return out;
      },
      "The [Pin Numbers] names in file order.");
  const std::pair<const char *, std::optional<Matrix> PackageModel::*> matrices[] = {
      {"r_matrix", &PackageModel::r_matrix},
      {"l_matrix", &PackageModel::l_matrix},
      {"c_matrix", &PackageModel::c_matrix}};
  for (const auto &[szName, pField] : matrices) {
    // The view keeps the package model, and so the document, alive.
    packageModel.def_property_readonly(
        szName,
        py::cpp_function(
            [pField = pField](const PackageModel &package) -> py::object {
              const std::optional<Matrix> &matrix = package.*pField;
              if (!matrix) return py::none();
              return py::cast(MatrixView{&*matrix, &package});
            },
            py::keep_alive<0, 1>()),
        "The Matrix, or None when not given.");
  }
  Property(
      packageModel, "number_of_sections",
      [](const PackageModel &p) -> py::object {
        return p.number_of_sections ? py::object(py::int_(*p.number_of_sections))
                                    : py::object(py::none());
      },
      "The [Number Of Sections], or None when not given or not usable.");
  Property(
      packageModel, "pin_sections",
      [](py::object self) { return Views(self.cast<const PackageModel &>().pin_sections, self); },
      "The pins' stubs of [Pin Numbers] with [Number Of Sections]: a list of PinSections.");
  Property(
      packageModel, "merged_pins",
      [](py::object self) { return Views(self.cast<const PackageModel &>().merged_pins, self); },
      "The [Merged Pins] in file order: a list of MergedPins.");
  packageModel.def("__repr__", [](const PackageModel &p) {
    return "<PackageModel " + Quoted(p.name, 40) + " " + Plural(p.pin_names.size(), "pin") + " " +
           Quoted(p.file, 40) + " " + LineText(p.line) + ">";
  });

  py::class_<ModelSelectorEntry> selectorEntry(m, "ModelSelectorEntry",
                                                "One line under a [Model Selector].");
  TextField(selectorEntry, "model", &ModelSelectorEntry::model, "The [Model] name.");
  Property(
      selectorEntry, "description",
      [](const ModelSelectorEntry &e) { return Text(e.description); },
      "The description of the model's mode, as written, or None when missing.");
  selectorEntry.def_readonly("line", &ModelSelectorEntry::line, "The line it stands on.");
  selectorEntry.def("__repr__", [](const ModelSelectorEntry &e) {
    return "<ModelSelectorEntry " + Quoted(e.model, 40) + " " + Quoted(e.description, 40) + " " +
           LineText(e.line) + ">";
  });

  py::class_<ModelSelector> selector(m, "ModelSelector",
                                     "A [Model Selector]: the models of a programmable buffer.");
  TextField(selector, "name", &ModelSelector::name, "The name pins use as their model_name.");
  selector.def_readonly("line", &ModelSelector::line, "The line of its [Model Selector] keyword.");
  Property(
      selector, "entries",
      [](py::object self) { return Views(self.cast<const ModelSelector &>().entries, self); },
      "Its lines in file order, the default first: a list of ModelSelectorEntry.");
  selector.def("__repr__", [](const ModelSelector &x) {
    return "<ModelSelector " + Quoted(x.name, 40) + " " + Plural(x.entries.size(), "model") + " " +
           LineText(x.line) + ">";
  });

  py::class_<InterconnectParam> param(m, "InterconnectParam", "A Param line of an [Interconnect Model].");
  TextField(param, "name", &InterconnectParam::name, "The parameter's name.");
  TextField(param, "format", &InterconnectParam::format, "Its format (Value).");
  TextField(param, "value", &InterconnectParam::value,
            "Its value as written: a number, or a string with its double quotes.");
  param.def_readonly("line", &InterconnectParam::line, "The line it stands on.")
      .def("__repr__", [](const InterconnectParam &x) {
        return "<InterconnectParam " + Quoted(x.name, 40) + " " + Quoted(x.value, 40) + " " +
               LineText(x.line) + ">";
      });

  py::class_<InterconnectTerminal> terminal(m, "InterconnectTerminal",
                                            "A terminal line of an [Interconnect Model].");
  terminal.def_readonly("number", &InterconnectTerminal::number,
                        "Its Terminal_number; 0 when not a whole number of 1 or more.");
  TextField(terminal, "type", &InterconnectTerminal::type,
            "Its Terminal_type as written (\"Pin_I/O\", ..., \"A_gnd\").");
  Property(
      terminal, "qualifier", [](const InterconnectTerminal &x) { return Text(x.qualifier); },
      "Its Terminal_type_qualifier (pin_name, signal_name, bus_label, pad_name), or None.");
  Property(
      terminal, "entry", [](const InterconnectTerminal &x) { return Text(x.entry); },
      "Its Qualifier_entry, or None.");
  terminal.def_readonly("aggressor_only", &InterconnectTerminal::aggressor_only,
                        "True when marked Aggressor_Only.");
  terminal.def_readonly("line", &InterconnectTerminal::line, "The line it stands on.")
      .def("__repr__", [](const InterconnectTerminal &x) {
        return "<InterconnectTerminal " + std::to_string(x.number) + " " + Quoted(x.type, 20) +
               " " + Quoted(x.entry, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<IbisIssReference> issReference(m, "IbisIssReference",
                                            "File_IBIS-ISS: a file and its subcircuit.");
  TextField(issReference, "file", &IbisIssReference::file,
            "The file reference, from the directory of the file that names it.");
  Property(
      issReference, "circuit_name", [](const IbisIssReference &x) { return Text(x.circuit_name); },
      "The subcircuit's name, or None when missing.");
  issReference.def("__repr__", [](const IbisIssReference &x) {
    return "<IbisIssReference " + Quoted(x.file, 40) + " " + Quoted(x.circuit_name, 40) + ">";
  });

  py::class_<UnusedPortTermination> unused(m, "UnusedPortTermination",
                                           "Unused_port_termination of a Touchstone model.");
  TextField(unused, "kind", &UnusedPortTermination::kind,
            "\"Open\", \"Reference\", \"Resistance\", or the word given.");
  Property(
      unused, "resistance", [](const UnusedPortTermination &x) { return Value(x.resistance); },
      "With Resistance, its value in ohms; else None.");
  unused.def("__repr__", [](const UnusedPortTermination &x) {
    return "<UnusedPortTermination " + Quoted(x.kind, 20) + ">";
  });

  py::class_<InterconnectModel> icModel(m, "InterconnectModel",
                                        "An [Interconnect Model] of an interconnect model set.");
  TextField(icModel, "name", &InterconnectModel::name, "The model's name.");
  Property(
      icModel, "params",
      [](py::object self) { return Views(self.cast<const InterconnectModel &>().params, self); },
      "Its Param lines in file order: a list of InterconnectParam.");
  Property(
      icModel, "file_ts",
      [](const InterconnectModel &x) -> py::object {
        if (!x.file_ts) return py::none();
        return Str(*x.file_ts);
      },
      "The File_TS file reference, or None.");
  Property(
      icModel, "file_ibis_iss",
      [](py::object self) {
        return View(self.cast<const InterconnectModel &>().file_ibis_iss, self);
      },
      "File_IBIS-ISS as an IbisIssReference, or None.");
  Property(
      icModel, "number_of_terminals",
      [](const InterconnectModel &x) -> py::object {
        if (!x.number_of_terminals) return py::none();
        return py::int_(*x.number_of_terminals);
      },
      "Number_of_terminals, or None when not given or not readable.");
  Property(
      icModel, "terminals",
      [](py::object self) { return Views(self.cast<const InterconnectModel &>().terminals, self); },
      "Its terminal lines in file order: a list of InterconnectTerminal.");
  Property(
      icModel, "unused_port_termination",
      [](py::object self) {
        return View(self.cast<const InterconnectModel &>().unused_port_termination, self);
      },
      "Unused_port_termination as an UnusedPortTermination, or None.");
  TextField(icModel, "file", &InterconnectModel::file,
            "The file it was read from: the .ibs file or an .ims file.");
  icModel.def_readonly("line", &InterconnectModel::line, "The line of its keyword.")
      .def("__repr__", [](const InterconnectModel &x) {
        return "<InterconnectModel " + Quoted(x.name, 40) + " " +
               Plural(x.terminals.size(), "terminal") + " " + LineText(x.line) + ">";
      });

  py::class_<InterconnectModelSet> icSet(m, "InterconnectModelSet",
                                         "An [Interconnect Model Set] and its models.");
  TextField(icSet, "name", &InterconnectModelSet::name, "The set's name.");
  Property(
      icSet, "manufacturer", [](const InterconnectModelSet &x) { return Text(x.manufacturer); },
      "Its [Manufacturer], or None.");
  Property(
      icSet, "description", [](const InterconnectModelSet &x) { return Text(x.description); },
      "Its [Description], or None.");
  Property(
      icSet, "models",
      [](py::object self) { return Views(self.cast<const InterconnectModelSet &>().models, self); },
      "Its [Interconnect Model]s in file order: a list of InterconnectModel.");
  TextField(icSet, "file", &InterconnectModelSet::file,
            "The file it was read from: the .ibs file or an .ims file.");
  icSet.def_readonly("line", &InterconnectModelSet::line, "The line of its keyword.")
      .def("__repr__", [](const InterconnectModelSet &x) {
        return "<InterconnectModelSet " + Quoted(x.name, 40) + " " +
               Plural(x.models.size(), "model") + " " + LineText(x.line) + ">";
      });

  py::class_<SubmodelSpec> submodelSpec(m, "SubmodelSpec",
                                        "A submodel's [Submodel Spec]: each sub-parameter as "
                                        "(typ, min, max).");
  const std::pair<const char *, std::optional<TypMinMax> SubmodelSpec::*> submodelSpecValues[] = {
      {"v_trigger_r", &SubmodelSpec::v_trigger_r},
      {"v_trigger_f", &SubmodelSpec::v_trigger_f},
      {"off_delay", &SubmodelSpec::off_delay}};
  for (const auto &[szName, pField] : submodelSpecValues) {
    Property(
        submodelSpec, szName, [pField = pField](const SubmodelSpec &x) { return Triple(x.*pField); },
        "(typ, min, max), None for NA (the typical value stands for it); None when not given.");
  }
  submodelSpec.def_readonly("line", &SubmodelSpec::line, "The line of its keyword.")
      .def("__repr__",
           [](const SubmodelSpec &x) { return "<SubmodelSpec " + LineText(x.line) + ">"; });

  py::class_<PulseTable> pulseTable(m, "PulseTable",
                                    "A [GND Pulse Table] or [POWER Pulse Table]: the offset "
                                    "voltage of a clamp against time.");
  Property(
      pulseTable, "rows", [](const PulseTable &x) { return Rows(x.rows, &WaveformRow::time); },
      "The table: a list of (time, typ, min, max) tuples, None for NA.");
  pulseTable.def_readonly("line", &PulseTable::line, "The line of its keyword.")
      .def("__repr__", [](const PulseTable &x) {
        return "<PulseTable " + Plural(x.rows.size(), "row") + " " + LineText(x.line) + ">";
      });

  py::class_<Submodel> submodel(m, "Submodel",
                                "A [Submodel] (IBIS 3.2 and later): the tables it adds to the "
                                "models that add it, whose voltages it inherits.");
  TextField(submodel, "name", &Submodel::name, "The submodel's name.");
  submodel.def_readonly("line", &Submodel::line, "The line of its [Submodel] keyword.");
  Property(
      submodel, "submodel_type", [](const Submodel &x) { return Text(x.submodel_type); },
      "\"Dynamic_clamp\", \"Bus_hold\" or \"Fall_back\"; None when not given or not valid.");
  const std::pair<const char *, std::optional<VITable> Submodel::*> submodelTables[] = {
      {"pulldown", &Submodel::pulldown},
      {"pullup", &Submodel::pullup},
      {"gnd_clamp", &Submodel::gnd_clamp},
      {"power_clamp", &Submodel::power_clamp}};
  for (const auto &[szName, pField] : submodelTables) {
    Property(
        submodel, szName, [pField = pField](const Submodel &x) { return Table(x.*pField); },
        "The VI table: a list of (voltage, typ, min, max) tuples, None for NA; None when the "
        "submodel has no such table.");
  }
  Property(
      submodel, "ramp",
      [](py::object self) { return View(self.cast<const Submodel &>().ramp, self); },
      "The Ramp, or None.");
  Property(
      submodel, "rising",
      [](py::object self) { return Views(self.cast<const Submodel &>().rising, self); },
      "The [Rising Waveform]s in file order: a list of Waveform.");
  Property(
      submodel, "falling",
      [](py::object self) { return Views(self.cast<const Submodel &>().falling, self); },
      "The [Falling Waveform]s in file order: a list of Waveform.");
  Property(
      submodel, "submodel_spec",
      [](py::object self) { return View(self.cast<const Submodel &>().submodel_spec, self); },
      "The SubmodelSpec, or None.");
  Property(
      submodel, "gnd_pulse_table",
      [](py::object self) { return View(self.cast<const Submodel &>().gnd_pulse_table, self); },
      "The [GND Pulse Table] as a PulseTable, or None.");
  Property(
      submodel, "power_pulse_table",
      [](py::object self) { return View(self.cast<const Submodel &>().power_pulse_table, self); },
      "The [POWER Pulse Table] as a PulseTable, or None.");
  Property(
      submodel, "initial_delay",
      [](py::object self) { return View(self.cast<const Submodel &>().initial_delay, self); },
      "The InitialDelay, or None.");
  submodel.def("__repr__", [](const Submodel &x) {
    return "<Submodel " + Quoted(x.name, 20) +
           (x.submodel_type.empty() ? "" : " " + x.submodel_type) + " " + LineText(x.line) + ">";
  });

  py::class_<GoldenWaveform> goldenWaveform(m, "GoldenWaveform",
                                            "A golden waveform of a [Test Data]: a V-T table.");
  Property(
      goldenWaveform, "rows",
      [](const GoldenWaveform &w) { return Rows(w.rows, &WaveformRow::time); },
      "The table: a list of (time, typ, min, max) tuples, None for NA.");
  goldenWaveform.def_readonly("line", &GoldenWaveform::line, "The line of its keyword.")
      .def("__repr__", [](const GoldenWaveform &w) {
        return "<GoldenWaveform " + Plural(w.rows.size(), "row") + " " + LineText(w.line) + ">";
      });

  py::class_<TestData> testData(m, "TestData",
                                "A [Test Data]: golden waveforms of a driver into a [Test Load].");
  TextField(testData, "name", &TestData::name, "The name after [Test Data].");
  const std::pair<const char *, std::string TestData::*> testDataTexts[] = {
      {"test_data_type", &TestData::test_data_type},
      {"driver_model", &TestData::driver_model},
      {"driver_model_inv", &TestData::driver_model_inv},
      {"test_load", &TestData::test_load}};
  for (const auto &[szName, pField] : testDataTexts) {
    Property(
        testData, szName, [pField = pField](const TestData &x) { return Text(x.*pField); },
        "The sub-parameter's word or name as written, or None when not given (a type also when "
        "not valid).");
  }
  const std::pair<const char *, std::vector<GoldenWaveform> TestData::*> goldenWaveforms[] = {
      {"rising_waveform_near", &TestData::rising_waveform_near},
      {"falling_waveform_near", &TestData::falling_waveform_near},
      {"rising_waveform_far", &TestData::rising_waveform_far},
      {"falling_waveform_far", &TestData::falling_waveform_far},
      {"diff_rising_waveform_near", &TestData::diff_rising_waveform_near},
      {"diff_falling_waveform_near", &TestData::diff_falling_waveform_near},
      {"diff_rising_waveform_far", &TestData::diff_rising_waveform_far},
      {"diff_falling_waveform_far", &TestData::diff_falling_waveform_far}};
  for (const auto &[szName, pField] : goldenWaveforms) {
    Property(
        testData, szName,
        [pField = pField](py::object self) {
          return Views(self.cast<const TestData &>().*pField, self);
        },
        "The tables of this keyword in file order: a list of GoldenWaveform.");
  }
  testData.def_readonly("line", &TestData::line, "The line of its [Test Data] keyword.")
      .def("__repr__", [](const TestData &x) {
        return "<TestData " + Quoted(x.name, 40) + " " + LineText(x.line) + ">";
      });

  py::class_<TestLoad> testLoad(m, "TestLoad",
                                "A [Test Load]: a test network of golden waveforms.");
  TextField(testLoad, "name", &TestLoad::name, "The name after [Test Load].");
  const std::pair<const char *, std::string TestLoad::*> testLoadTexts[] = {
      {"test_load_type", &TestLoad::test_load_type},
      {"receiver_model", &TestLoad::receiver_model},
      {"receiver_model_inv", &TestLoad::receiver_model_inv}};
  for (const auto &[szName, pField] : testLoadTexts) {
    Property(
        testLoad, szName, [pField = pField](const TestLoad &x) { return Text(x.*pField); },
        "The sub-parameter's word or name as written, or None when not given (the type also "
        "when not valid).");
  }
  const std::pair<const char *, std::optional<double> TestLoad::*> testLoadValues[] = {
      {"c1_near", &TestLoad::c1_near},
      {"rs_near", &TestLoad::rs_near},
      {"ls_near", &TestLoad::ls_near},
      {"c2_near", &TestLoad::c2_near},
      {"rp1_near", &TestLoad::rp1_near},
      {"rp2_near", &TestLoad::rp2_near},
      {"td", &TestLoad::td},
      {"zo", &TestLoad::zo},
      {"rp1_far", &TestLoad::rp1_far},
      {"rp2_far", &TestLoad::rp2_far},
      {"c2_far", &TestLoad::c2_far},
      {"ls_far", &TestLoad::ls_far},
      {"rs_far", &TestLoad::rs_far},
      {"c1_far", &TestLoad::c1_far},
      {"r_diff_near", &TestLoad::r_diff_near},
      {"r_diff_far", &TestLoad::r_diff_far}};
  for (const auto &[szName, pField] : testLoadValues) {
    Property(
        testLoad, szName, [pField = pField](const TestLoad &x) { return Value(x.*pField); },
        "The element's value, or None when left out (0.0 when its line was unreadable).");
  }
  const std::pair<const char *, std::optional<TypMinMax> TestLoad::*> terminations[] = {
      {"v_term1", &TestLoad::v_term1}, {"v_term2", &TestLoad::v_term2}};
  for (const auto &[szName, pField] : terminations) {
    Property(
        testLoad, szName, [pField = pField](const TestLoad &x) { return Triple(x.*pField); },
        "The termination voltage as (typ, min, max), None for NA; None when not given.");
  }
  testLoad.def_readonly("line", &TestLoad::line, "The line of its [Test Load] keyword.")
      .def("__repr__", [](const TestLoad &x) {
        return "<TestLoad " + Quoted(x.name, 40) +
               (x.test_load_type.empty() ? "" : " " + x.test_load_type) + " " + LineText(x.line) +
               ">";
      });


  py::class_<AmiParameter> amiParameter(
      m, "AmiParameter",
      "An AMI parameter of an .ami file, its leaves as written (strings without their quotes).");
  TextField(amiParameter, "name", &AmiParameter::name, "Its name.");
  Property(
      amiParameter, "groups", [](const AmiParameter &p) { return Strs(p.groups); },
      "Under Model_Specific, the branches that group it, outermost first: a list of str.");
  Property(
      amiParameter, "usage", [](const AmiParameter &p) { return Text(p.usage); },
      "\"In\", \"Out\", \"InOut\", \"Info\" or \"Dep\" as written, or None.");
  Property(
      amiParameter, "types", [](const AmiParameter &p) { return Strs(p.types); },
      "Its Type: one, or one per column of a Table; a list of str.");
  Property(
      amiParameter, "format", [](const AmiParameter &p) { return Text(p.format); },
      "\"Value\", \"Range\", \"List\", \"Corner\", \"Increment\", \"Steps\", \"Table\", "
      "\"Gaussian\", \"Dual-Dirac\", \"DjRj\", or None.");
  Property(
      amiParameter, "values", [](const AmiParameter &p) { return Strs(p.values); },
      "The data of its format (none for a Table): a list of str.");
  Property(
      amiParameter, "rows",
      [](const AmiParameter &p) {
        py::list out(p.rows.size());
        for (std::size_t i = 0; i < p.rows.size(); ++i) out[i] = Strs(p.rows[i]);
        return out;
      },
      "A Table's rows without its Labels: a list of lists of str.");
  Property(
      amiParameter, "default", [](const AmiParameter &p) { return Text(p.default_value); },
      "Its Default, or None.");
  Property(
      amiParameter, "description", [](const AmiParameter &p) { return Text(p.description); },
      "Its Description, or None.");
  amiParameter.def_readonly("line", &AmiParameter::line, "The line of its opening parenthesis.");
  amiParameter.def("__repr__", [](const AmiParameter &p) {
    return "<AmiParameter " + Quoted(p.name, 40) + " " + Quoted(p.format, 12) + " " +
           LineText(p.line) + ">";
  });

  py::class_<AmiFile> amiFile(m, "AmiFile", "An AMI parameter definition file (.ami).");
  TextField(amiFile, "file", &AmiFile::file, "Its name, as its findings carry it.");
  TextField(amiFile, "root", &AmiFile::root, "The name of the tree's root.");
  Property(
      amiFile, "ami_version", [](const AmiFile &f) { return Text(f.ami_version); },
      "The value of its AMI_Version, or None when it gives none.");
  TextField(amiFile, "rules", &AmiFile::rules,
            "The AMI rules it was checked by: \"5.0\" without AMI_Version, else its version's.");
  Property(
      amiFile, "description", [](const AmiFile &f) { return Text(f.description); },
      "The Description of the model under the root, or None.");
  Property(
      amiFile, "reserved_parameters",
      [](py::object self) { return Views(self.cast<const AmiFile &>().reserved_parameters, self); },
      "Reserved_Parameters in file order: a list of AmiParameter.");
  Property(
      amiFile, "model_specific_parameters",
      [](py::object self) {
        return Views(self.cast<const AmiFile &>().model_specific_parameters, self);
      },
      "Model_Specific parameters in file order, at any depth: a list of AmiParameter.");
  amiFile.def_readonly("line", &AmiFile::line, "The line of the root's opening parenthesis.");
  amiFile.def("__repr__", [](const AmiFile &f) {
    return "<AmiFile " + Quoted(f.file, 40) + " AMI " + f.rules + " " +
           Plural(f.reserved_parameters.size() + f.model_specific_parameters.size(), "parameter") +
           ">";
  });

  py::class_<BoardPin> boardPin(m, "BoardPin", "A row of a board's [Pin List].");
  TextField(boardPin, "pin_name", &BoardPin::pin_name, "The pin name.");
  TextField(boardPin, "signal_name", &BoardPin::signal_name, "The signal name; \"\" if none.");
  boardPin.def_readonly("line", &BoardPin::line, "The line of the row.");
  boardPin.def("__repr__", [](const BoardPin &x) {
    return "<BoardPin " + Quoted(x.pin_name, 8) + " " + Quoted(x.signal_name, 20) + " " +
           LineText(x.line) + ">";
  });

  py::class_<PathItem> pathItem(
      m, "PathItem", "One sub-parameter of a [Path Description]: Len, L, R, C, Fork, ... NC.");
  TextField(pathItem, "kind", &PathItem::kind,
            "\"Len\", \"L\", \"R\", \"C\", \"Fork\", \"Endfork\", \"Pin\", \"Node\" or \"NC\".");
  Property(
      pathItem, "value", [](const PathItem &x) { return Value(x.value); },
      "The value of Len, L, R or C; None for the others, or a value not read.");
  Property(
      pathItem, "name", [](const PathItem &x) { return Text(x.name); },
      "The pin name after Pin, \"reference_designator.pin\" after Node; None for the others.");
  pathItem.def_readonly("line", &PathItem::line, "The line it stands on.");
  pathItem.def("__repr__", [](const PathItem &x) {
    return "<PathItem " + x.kind + (x.value ? "=" + Number(*x.value) : std::string()) +
           (x.name.empty() ? std::string() : " " + Quoted(x.name, 20)) + " " + LineText(x.line) +
           ">";
  });

  py::class_<PathDescription> pathDescription(m, "PathDescription",
                                              "A [Path Description] of a board.");
  TextField(pathDescription, "path_name", &PathDescription::path_name, "The path's name.");
  Property(
      pathDescription, "items",
      [](py::object self) { return Views(self.cast<const PathDescription &>().items, self); },
      "Its sub-parameters in file order: a list of PathItem (a section begins with its Len).");
  pathDescription.def_readonly("line", &PathDescription::line, "The line of its keyword.");
  pathDescription.def("__repr__", [](const PathDescription &x) {
    return "<PathDescription " + Quoted(x.path_name, 40) + " " + Plural(x.items.size(), "item") +
           " " + LineText(x.line) + ">";
  });

  py::class_<ReferenceDesignator> referenceDesignator(
      m, "ReferenceDesignator", "A row of a board's [Reference Designator Map].");
  TextField(referenceDesignator, "reference_designator",
            &ReferenceDesignator::reference_designator, "The reference designator.");
  TextField(referenceDesignator, "file_reference", &ReferenceDesignator::file_reference,
            "The .ibs or .ebd file, as written; \"\" if none.");
  TextField(referenceDesignator, "component_name", &ReferenceDesignator::component_name,
            "The [Component] or board in that file, blanks inside kept; \"\" if none.");
  referenceDesignator.def_readonly("line", &ReferenceDesignator::line, "The line of the row.");
  referenceDesignator.def("__repr__", [](const ReferenceDesignator &x) {
    return "<ReferenceDesignator " + Quoted(x.reference_designator, 10) + " " +
           Quoted(x.file_reference, 40) + " " + LineText(x.line) + ">";
  });

  py::class_<BoardDescription> boardDescription(
      m, "BoardDescription", "A board of an .ebd file, [Begin Board Description] to its end.");
  TextField(boardDescription, "name", &BoardDescription::name, "The board's name.");
  TextField(boardDescription, "manufacturer", &BoardDescription::manufacturer,
            "Its [Manufacturer]; \"\" if none.");
  Property(
      boardDescription, "number_of_pins",
      [](const BoardDescription &x) {
        return x.number_of_pins ? py::object(py::int_(*x.number_of_pins)) : py::object(py::none());
      },
      "Its [Number Of Pins], or None when not given or not usable.");
  Property(
      boardDescription, "pin_list",
      [](py::object self) { return Views(self.cast<const BoardDescription &>().pin_list, self); },
      "Its [Pin List] rows in file order, each pin once: a list of BoardPin.");
  Property(
      boardDescription, "path_descriptions",
      [](py::object self) {
        return Views(self.cast<const BoardDescription &>().path_descriptions, self);
      },
      "Its [Path Description]s in file order: a list of PathDescription.");
  Property(
      boardDescription, "reference_designator_map",
      [](py::object self) {
        return Views(self.cast<const BoardDescription &>().reference_designator_map, self);
      },
      "Its [Reference Designator Map] rows in file order: a list of ReferenceDesignator.");
  TextField(boardDescription, "file", &BoardDescription::file, "The .ebd file.");
  boardDescription.def_readonly("line", &BoardDescription::line,
                                "The line of its [Begin Board Description].");
  boardDescription.def("__repr__", [](const BoardDescription &x) {
    return "<BoardDescription " + Quoted(x.name, 40) + " " + Plural(x.pin_list.size(), "pin") +
           " " + LineText(x.line) + ">";
  });

  py::class_<Document> document(m, "Document",
                                "What the checker read from a file, beside its Result.");
  Property(
      document, "result",
      [](py::object self) {
        return py::cast(&self.cast<const Document &>().result,
                        py::return_value_policy::reference_internal, self);
      },
      "The Result of the check, as check() gives it.");
  Property(
      document, "header",
      [](py::object self) { return View(self.cast<const Document &>().header, self); },
      "The .ibs file's Header, or None.");
  Property(
      document, "headers",
      [](py::object self) { return Views(self.cast<const Document &>().headers, self); },
      "Every Header read: the .ibs file's, then those of package files.");
  Property(
      document, "models",
      [](py::object self) { return Views(self.cast<const Document &>().models, self); },
      "The models in file order: a list of Model.");
  Property(
      document, "components",
      [](py::object self) { return Views(self.cast<const Document &>().components, self); },
      "The components in file order: a list of Component.");
  Property(
      document, "package_models",
      [](py::object self) { return Views(self.cast<const Document &>().package_models, self); },
      "The package models in the order read: a list of PackageModel.");
  Property(
      document, "model_selectors",
      [](py::object self) { return Views(self.cast<const Document &>().model_selectors, self); },
      "The [Model Selector]s in file order (files of IBIS 3.0 and later, read with "
      "newer_versions=True): a list of ModelSelector.");
  Property(
      document, "interconnect_model_sets",
      [](py::object self) {
        return Views(self.cast<const Document &>().interconnect_model_sets, self);
      },
      "The [Interconnect Model Set]s (IBIS 7.0, read with newer_versions=True): those of the "
      ".ibs file, then those of the .ims files in the order scanned; a list of "
      "InterconnectModelSet.");
  Property(
      document, "submodels",
      [](py::object self) { return Views(self.cast<const Document &>().submodels, self); },
      "The [Submodel]s in file order (files of IBIS 3.2 and later, read with "
      "newer_versions=True): a list of Submodel.");
  Property(
      document, "test_data",
      [](py::object self) { return Views(self.cast<const Document &>().test_data, self); },
      "The [Test Data] sections in file order (files of IBIS 4.0 and later, read with "
      "newer_versions=True): a list of TestData.");
  Property(
      document, "test_loads",
      [](py::object self) { return Views(self.cast<const Document &>().test_loads, self); },
      "The [Test Load]s in file order (likewise): a list of TestLoad.");
  Property(
      document, "external_circuits",
      [](py::object self) { return Views(self.cast<const Document &>().external_circuits, self); },
      "The [External Circuit]s in file order (IBIS 4.1 and later): a list of ExternalCircuit.");
  Property(
      document, "ami_files",
      [](py::object self) { return Views(self.cast<const Document &>().ami_files, self); },
      "The AMI parameter files read, in the order first named (with newer_versions=True; a path "
      "naming an .ami file gives that file): a list of AmiFile.");
  Property(
      document, "board_descriptions",
      [](py::object self) { return Views(self.cast<const Document &>().board_descriptions, self); },
      "The boards of an .ebd file, in file order (a path naming an .ebd file, read with "
      "newer_versions=True): a list of BoardDescription.");
  document.def("__repr__", [](const Document &d) {
    return "<Document " + Plural(d.models.size(), "model") + ", " +
           Plural(d.components.size(), "component") + ", " +
           Plural(d.package_models.size(), "package model") +
           (d.result.passed ? " Passed" : " Failed") + ">";
  });

  py::class_<MessageInfo> message(m, "MessageInfo", "One entry of the message catalogue.");
  TextField(message, "code", &MessageInfo::code, "The stable code, e.g. \"C301\".");
  TextField(message, "name", &MessageInfo::name, "Short kebab-case name.");
  TextField(message, "severity", &MessageInfo::severity, "\"error\", \"warning\" or \"bug\".");
  TextField(message, "format", &MessageInfo::format, "The printf-style template of the text.");
  TextField(message, "summary", &MessageInfo::summary, "One line: what the message means.");
  TextField(message, "checker", &MessageInfo::checker,
            "The IBIS version whose rule it reports: \"1.1\" for the 1.x checker's, \"2.1\" for "
            "the rules of 2.1 and before, a later version (\"3.2\", \"7.0\") for a rule it "
            "brought.");
  TextField(message, "mend", &MessageInfo::mend, "How to mend the file.");
  message.def_readonly("at_line", &MessageInfo::at_line,
                       "True when it is printed with the number of the line being read.");
  message.def_readonly("place", &MessageInfo::place,
                       "For a program-bug text that prints its place, that fixed number; else 0.");
  message.def("__repr__", [](const MessageInfo &x) {
    return "<MessageInfo " + x.code + " " + x.name + " " + x.severity + ">";
  });

  // --- Functions ---------------------------------------------------------------------------
  const std::size_t uiDefaultFindings = default_finding_limit;
  m.attr("DEFAULT_MAX_FINDINGS") = uiDefaultFindings;
  m.attr("DEFAULT_MAX_OUTPUT_BYTES") = kDefaultMaxOutputBytes;
  m.def(
      "check", &Check, py::arg("path"), py::kw_only(), py::arg("max_findings") = uiDefaultFindings,
      py::arg("max_output_bytes") = kDefaultMaxOutputBytes, py::arg("newer_versions") = true,
      "check(path, *, max_findings=DEFAULT_MAX_FINDINGS, max_output_bytes=DEFAULT_MAX_OUTPUT_BYTES,"
      " newer_versions=True) -> Result\n\n"
      "Checks the IBIS file as the vortanik program does (same name rules: '.ibs' is added to a "
      "name without extension, package files are searched beside it) and returns its Result; "
      "a file of IBIS 3.0 to 7.2, which the program refuses, is checked by the rules of its own "
      "version. newer_versions=False gives the program's result for such a file too (status 3, "
      "'IBIS Version Cannot Be Determined'). With newer_versions=True a path naming an .ami "
      "file is checked as an AMI parameter file alone. A file that cannot be read gives a Result "
      "with status 2, never an exception. Findings past max_findings, and findings' text past "
      "max_output_bytes, are counted but not kept (None: keep all). path is a str or "
      "os.PathLike.");
  m.def(
      "load", &Load, py::arg("path"), py::kw_only(), py::arg("max_findings") = uiDefaultFindings,
      py::arg("max_output_bytes") = kDefaultMaxOutputBytes, py::arg("newer_versions") = true,
      "load(path, *, max_findings=DEFAULT_MAX_FINDINGS, max_output_bytes=DEFAULT_MAX_OUTPUT_BYTES,"
      " newer_versions=True) -> Document\n\n"
      "Checks the file as check() does and returns what the checker read: header, models, "
      "components, package models, model selectors, test data, test loads and AMI parameter files "
      "in file order, "
      "beside the Result. A file "
      "of IBIS 1.x, or one not checked at all, gives an empty Document.");
  m.def(
      "catalogue",
      []() {
        py::list out;
        for (const MessageInfo &info : catalogue()) out.append(py::cast(info));
        return out;
      },
      "catalogue() -> list[MessageInfo]\n\nEvery message either checker can report, by code.");
  m.def(
      "version", []() { return std::string(version()); },
      "version() -> str\n\nThe checker's version as the program prints it, e.g. \"V2.1.15\".");
  std::string szVersion(version());
  if (!szVersion.empty() && szVersion[0] == 'V') szVersion.erase(0, 1);
  m.attr("__version__") = szVersion;
}
