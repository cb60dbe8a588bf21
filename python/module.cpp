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
      "Check IBIS files against IBIS 2.1 (1.x files by the legacy checker) and read the models, "
      "components and package models the checker read.";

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
            "The file being read when it was made (.ibs or .pkg).");
  finding.def("__repr__", [](const Finding &f) {
    std::string out = "<Finding " + std::string(to_string(f.severity));
    if (f.line) out += " " + LineText(*f.line);
    if (!f.code.empty()) out += " " + f.code;
    return out + " " + Quoted(f.text, 60) + ">";
  });

  py::class_<Result> result(m, "Result", "The outcome of a check, as the program reports it.");
  TextField(result, "checker", &Result::checker,
            "\"2.1\", \"1.1\", or \"\" when no version was found.");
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

  py::class_<Model> model(m, "Model", "A [Model] with its sub-parameters, tables and waveforms.");
  TextField(model, "name", &Model::name, "The model's name.");
  model.def_readonly("line", &Model::line, "The line of its [Model] keyword.");
  Property(
      model, "model_type", [](const Model &x) { return Text(x.model_type); },
      "The Model_type word (\"I/O\", \"Input\", ...), or None when not given or not valid.");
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
      {"cac", &Model::cac}};
  for (const auto &[szName, pField] : triples) {
    Property(
        model, szName, [pField = pField](const Model &x) { return Triple(x.*pField); },
        "(typ, min, max), None for a corner not given or NA; None when not given.");
  }
  const std::pair<const char *, std::optional<double> Model::*> values[] = {
      {"vinl", &Model::vinl}, {"vinh", &Model::vinh}, {"vmeas", &Model::vmeas},
      {"cref", &Model::cref}, {"rref", &Model::rref}, {"vref", &Model::vref}};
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
      {"power_clamp_ref", &PinMapping::power_clamp_ref}};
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
  component.def("__repr__", [](const Component &c) {
    return "<Component " + Quoted(c.name, 40) + " " + Plural(c.pins.size(), "pin") + " " +
           LineText(c.line) + ">";
  });

  py::class_<Matrix> matrix(m, "Matrix",
                            "A package model's resistance, inductance or capacitance matrix.");
  Property(
      matrix, "kind", [](const Matrix &x) { return Text(x.kind); },
      "\"Banded_matrix\", \"Sparse_matrix\", \"Full_matrix\", or None when not known.");
  Property(
      matrix, "bandwidth",
      [](const Matrix &x) -> py::object {
        return x.bandwidth ? py::object(py::int_(*x.bandwidth)) : py::object(py::none());
      },
      "The [Bandwidth], or None.");
  matrix.def_readonly("wraps", &Matrix::wraps, "True for a banded matrix whose band circles back.")
      .def_readonly("line", &Matrix::line, "The line of its matrix keyword.");
  Property(
      matrix, "entries",
      [](const Matrix &x) {
        py::list out(x.entries.size());
        // Pin names repeat over the whole matrix: one str each, shared by its entries.
        py::dict names;
        auto name = [&names](const std::string &text) -> py::object {
          py::str key = Str(text);
          if (!names.contains(key)) names[key] = key;
          return names[key];
        };
        for (std::size_t i = 0; i < x.entries.size(); ++i) {
          const MatrixEntry &e = x.entries[i];
          out[i] = py::make_tuple(name(e.row), name(e.column), e.value);
        }
        return out;
      },
      "The entries given, row by row: a list of (row pin, column pin, value) tuples.");
  matrix.def("__repr__", [](const Matrix &x) {
    const std::size_t uiCount = x.entries.size();
    return "<Matrix " + (x.kind.empty() ? std::string("unknown") : x.kind) + " " +
           std::to_string(uiCount) + (uiCount == 1 ? " entry " : " entries ") + LineText(x.line) +
           ">";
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
    Property(
        packageModel, szName,
        [pField = pField](py::object self) {
          return View(self.cast<const PackageModel &>().*pField, self);
        },
        "The Matrix, or None when not given.");
  }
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

  py::class_<Document> document(m, "Document",
                                "What the 2.1 checker read from a file, beside its Result.");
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
  TextField(message, "checker", &MessageInfo::checker, "\"2.1\" or \"1.1\".");
  message.def("__repr__", [](const MessageInfo &x) {
    return "<MessageInfo " + x.code + " " + x.name + " " + x.severity + ">";
  });

  // --- Functions ---------------------------------------------------------------------------
  const std::size_t uiDefaultFindings = default_finding_limit;
  m.attr("DEFAULT_MAX_FINDINGS") = uiDefaultFindings;
  m.attr("DEFAULT_MAX_OUTPUT_BYTES") = kDefaultMaxOutputBytes;
  m.def(
      "check", &Check, py::arg("path"), py::kw_only(), py::arg("max_findings") = uiDefaultFindings,
      py::arg("max_output_bytes") = kDefaultMaxOutputBytes, py::arg("newer_versions") = false,
      "check(path, *, max_findings=DEFAULT_MAX_FINDINGS, max_output_bytes=DEFAULT_MAX_OUTPUT_BYTES,"
      " newer_versions=False) -> Result\n\n"
      "Checks the IBIS file as the vortanik program does (same name rules: '.ibs' is added to a "
      "name without extension, package files are searched beside it) and returns its Result. "
      "A file that cannot be read gives a Result with status 2, never an exception. Findings "
      "past max_findings, and findings' text past max_output_bytes, are counted but not kept "
      "(None: keep all). newer_versions=True checks a file of IBIS 3.0 or later by the rules of "
      "the version it declares. path is a str or os.PathLike.");
  m.def(
      "load", &Load, py::arg("path"), py::kw_only(), py::arg("max_findings") = uiDefaultFindings,
      py::arg("max_output_bytes") = kDefaultMaxOutputBytes, py::arg("newer_versions") = false,
      "load(path, *, max_findings=DEFAULT_MAX_FINDINGS, max_output_bytes=DEFAULT_MAX_OUTPUT_BYTES,"
      " newer_versions=False) -> Document\n\n"
      "Checks the file as check() does and returns what the checker read: header, models, "
      "components, package models and (newer_versions=True) model selectors in file order, "
      "beside the Result. A file not read by the main checker gives an empty Document.");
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
