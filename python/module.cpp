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
      {"external_reference", &Model::external_reference}};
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
      {"power_clamp", &Model::power_clamp}};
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
  Property(
      model, "rising",
      [](py::object self) { return Views(self.cast<const Model &>().rising, self); },
      "The [Rising Waveform]s in file order: a list of Waveform.");
  Property(
      model, "falling",
      [](py::object self) { return Views(self.cast<const Model &>().falling, self); },
      "The [Falling Waveform]s in file order: a list of Waveform.");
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
      document, "ami_files",
      [](py::object self) { return Views(self.cast<const Document &>().ami_files, self); },
      "The AMI parameter files read, in the order first named (with newer_versions=True; a path "
      "naming an .ami file gives that file): a list of AmiFile.");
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
      "components, package models, model selectors and AMI parameter files in file order, "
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
