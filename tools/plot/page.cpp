// page.cpp — the HTML report: head, findings, components, models with their plots, the golden
// waveforms (golden.cpp), package models with their matrices. Every text of the file goes through
// append_escaped; ids and links are made of indices only, never of names.
#include "page.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "algorithmic.hpp"
#include "golden.hpp"
#include "ranges.hpp"
#include "text.hpp"

namespace vortanik::plot {

namespace {

// Where the page is handed on: in pieces of about this size.
constexpr size_t kEmitChunk = 1 << 20;
// From this many models on, their sections are made by several threads.
constexpr size_t kParallelModels = 64;
// Lists longer than these are collapsed.
constexpr size_t kOpenPins = 64;
constexpr size_t kOpenFindings = 12;
constexpr size_t kOpenContents = 60;
constexpr size_t kCaptionFindings = 6;  // kinds of finding listed under a plot
// A matrix is shown as a grid up to this many pins (open up to kOpenGridPins), as a list of its
// entries above, of which at most kListedEntries are written.
constexpr size_t kGridPins = 32;
constexpr size_t kOpenGridPins = 12;
constexpr size_t kListedEntries = 5000;

constexpr const char kStyle[] = R"css(
:root{--ink:#1d2733;--muted:#5b6673;--line:#d8dde3;--soft:#f4f6f8;--err:#b3261e;--warn:#9a6700;
--bug:#6f42c1;--ok:#1a7f37;--link:#1f5fbf}
*{box-sizing:border-box}
body{margin:0;color:var(--ink);background:#fff;font:15px/1.45 'DejaVu Sans','Segoe UI',Helvetica,Arial,sans-serif}
main{max-width:1380px;margin:0 auto;padding:0 24px 48px}
a{color:var(--link);text-decoration:none}a:hover{text-decoration:underline}
header.report{background:#1d2733;color:#fff;padding:20px 24px 16px}
header.report .inner{max-width:1332px;margin:0 auto;display:flex;flex-wrap:wrap;gap:8px 28px;align-items:baseline}
header.report h1{font-size:26px;margin:0;word-break:break-all}
header.report .by{color:#c9d1da;font-size:14px}
.verdict{display:inline-block;font-weight:bold;padding:3px 12px;border-radius:4px;font-size:16px}
.verdict.pass{background:var(--ok);color:#fff}.verdict.fail{background:var(--err);color:#fff}
.verdict.none{background:#5b6673;color:#fff}
.counts{display:flex;gap:18px;font-size:15px}.counts b{font-size:18px}
h2{font-size:21px;border-bottom:2px solid var(--ink);padding-bottom:4px;margin:36px 0 12px}
h3{font-size:18px;margin:0 0 4px}h4{font-size:15px;margin:0 0 6px}
table{border-collapse:collapse;font-size:14px}
th,td{border:1px solid var(--line);padding:3px 8px;text-align:left;vertical-align:top}
th{background:var(--soft);font-weight:600}
td.num,th.num{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
.na{color:var(--muted);font-style:italic}
.free{white-space:pre-wrap;word-break:break-word;margin:0;font:inherit}
.kw th{width:10em}
.sev{display:inline-block;min-width:5.5em;text-align:center;font-size:12px;font-weight:bold;border-radius:3px;padding:1px 6px;color:#fff}
.sev-error .sev,.sev.error{background:var(--err)}.sev-warning .sev,.sev.warning{background:var(--warn)}
.sev-bug .sev,.sev.bug{background:var(--bug)}
table.findings{width:100%}table.findings td.text{white-space:pre-wrap;word-break:break-word;font-family:'DejaVu Sans Mono',Consolas,monospace;font-size:13px}
table.findings tr:target{background:#fff6d6}
.notice{border-left:4px solid var(--warn);background:#fff8e6;padding:8px 12px;margin:12px 0}
.notice.info{border-color:var(--link);background:#eef4fc}
section.record{border:1px solid var(--line);border-radius:6px;padding:14px 16px;margin:16px 0;break-inside:auto}
section.record:target,figure:target{outline:3px solid #f0b400}
.meta{color:var(--muted);font-size:14px;margin:0 0 10px}
.tag{display:inline-block;background:var(--soft);border:1px solid var(--line);border-radius:3px;padding:0 6px;font-size:13px;font-weight:normal;color:var(--ink)}
.top{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-start;margin-bottom:12px}
.box{border:1px solid var(--line);border-radius:4px;padding:8px 10px;background:#fcfcfd;flex:0 1 auto;min-width:0;max-width:100%;overflow-x:auto}
.box.findings-box{flex:1 1 340px}
ul.flist{list-style:none;margin:0;padding:0;font-size:13px}
ul.flist li{margin:0 0 4px;white-space:pre-wrap;word-break:break-word}
ul.flist .sev{min-width:4.5em;font-size:11px}
ul.flist .code{font-family:'DejaVu Sans Mono',Consolas,monospace;color:var(--muted)}
.plots{display:grid;grid-template-columns:repeat(auto-fill,minmax(540px,1fr));gap:16px}
figure.plot{margin:0;border:1px solid var(--line);border-radius:4px;padding:6px;background:#fff;break-inside:avoid}
figure.plot svg{display:block;width:100%;height:auto;max-width:656px;margin:0 auto}
figcaption{font-size:13px;color:var(--muted);padding:4px 6px 0}
figcaption ul{margin:2px 0 0;padding-left:18px}
details>summary{cursor:pointer;font-weight:600;margin:6px 0}
.scroll{overflow-x:auto;max-width:100%}
pre.output{background:var(--soft);padding:10px;overflow-x:auto;font-size:13px;white-space:pre-wrap;word-break:break-word}
nav.toc{columns:3 260px;font-size:14px;margin:8px 0}nav.toc a{display:block}
.missing{color:var(--err)}
footer{color:var(--muted);font-size:13px;border-top:1px solid var(--line);margin-top:40px;padding-top:8px}
@media print{
body{font-size:10pt}main{max-width:none;padding:0}
header.report{background:none;color:#000;border-bottom:2px solid #000;padding:0 0 8px}
header.report .by{color:#333}
.verdict{border:2px solid #000;color:#000!important;background:none!important}
nav.toc,.noprint{display:none}
.plots{display:block}figure.plot{margin:0 0 10px;page-break-inside:avoid;break-inside:avoid;border:none}
figure.plot svg{max-width:17cm}
section.record{border:none;padding:0;border-top:1px solid #999;border-radius:0}
details::details-content{content-visibility:visible;display:contents}
details>summary{list-style:none}
a{color:inherit}
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}
}
)css";

const char *SeverityName(Severity severity) {
  switch (severity) {
    case Severity::bug: return "bug";
    case Severity::warning: return "warning";
    case Severity::error: break;
  }
  return "error";
}

void Text(std::string &out, std::string_view raw) { append_escaped(out, raw); }

std::string Count(unsigned long long n) {
  std::string out;
  append_count(out, n, true);
  return out;
}

std::string Plural(unsigned long long n, const char *one, const char *many) {
  return Count(n) + " " + (n == 1 ? one : many);
}

// A value for a cell: engineering units, but temperatures as plain degrees.
std::string ValueText(double value, std::string_view unit) {
  if (unit == "°C") {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.6g °C", value);
    return buffer;
  }
  return engineering(value, unit);
}

void ValueCell(std::string &out, const std::optional<double> &value, std::string_view unit) {
  if (value) {
    out += "<td class=\"num\">";
    Text(out, ValueText(*value, unit));
  } else {
    out += "<td class=\"num na\">NA";
  }
  out += "</td>";
}

// --- Findings and the records they concern ----------------------------------------------------

struct Record {
  unsigned long line = 0;
  FindingPlace place;
};

std::string ModelAnchor(size_t m) { return "model-" + std::to_string(m + 1); }
std::string ComponentAnchor(size_t c) { return "component-" + std::to_string(c + 1); }
std::string PackageAnchor(size_t p) { return "package-model-" + std::to_string(p + 1); }

struct VITableRef {
  const char *key;        // id part and short name, "pulldown"
  const char *range_key;  // the same of its operating range's plot, "pulldown-range"
  const char *keyword;    // "[Pulldown]"
  const char *title;      // "Pulldown"
  const char *x;          // what the voltage column measures
  const std::optional<VITable> Model::*table;
};
// The tables of the supply side give their voltages from the rail down to the pin.
constexpr VITableRef kVITables[] = {
    {"pulldown", "pulldown-range", "[Pulldown]", "Pulldown", "Voltage", &Model::pulldown},
    {"pullup", "pullup-range", "[Pullup]", "Pullup", "Vrail − Vpin", &Model::pullup},
    {"gnd-clamp", "gnd-clamp-range", "[GND Clamp]", "GND Clamp", "Voltage", &Model::gnd_clamp},
    {"power-clamp", "power-clamp-range", "[POWER Clamp]", "POWER Clamp", "Vrail − Vpin",
     &Model::power_clamp},
};

struct MatrixRef {
  const char *key, *keyword, *title, *unit;
  const std::optional<Matrix> PackageModel::*matrix;
};
constexpr MatrixRef kMatrices[] = {
    {"r-matrix", "[Resistance Matrix]", "Resistance matrix", "Ω", &PackageModel::r_matrix},
    {"l-matrix", "[Inductance Matrix]", "Inductance matrix", "H", &PackageModel::l_matrix},
    {"c-matrix", "[Capacitance Matrix]", "Capacitance matrix", "F", &PackageModel::c_matrix},
};

// The records of each file, by line.
std::map<std::string, std::vector<Record>> CollectRecords(const Document &document) {
  std::map<std::string, std::vector<Record>> files;
  const std::string ibs = document.header ? document.header->file : std::string();
  const auto add = [&](const std::string &file, unsigned long line, FindingPlace place) {
    if (line != 0) files[file].push_back({line, std::move(place)});
  };
  if (document.header) {
    add(ibs, document.header->line, {"file-header", "File header", -1, -1, -1});
  }
  for (size_t c = 0; c < document.components.size(); ++c) {
    const Component &component = document.components[c];
    add(ibs, component.line,
        {ComponentAnchor(c), "Component " + component.name, -1, static_cast<long>(c), -1});
  }
  for (size_t m = 0; m < document.models.size(); ++m) {
    const Model &model = document.models[m];
    const long owner = static_cast<long>(m);
    const std::string anchor = ModelAnchor(m), label = "Model " + model.name;
    add(ibs, model.line, {anchor, label, owner, -1, -1});
    for (const VITableRef &ref : kVITables) {
      const std::optional<VITable> &table = model.*ref.table;
      if (table) {
        add(ibs, table->line, {anchor + "-" + ref.key, label + " · " + ref.keyword, owner, -1, -1});
      }
    }
    if (model.ramp)
      add(ibs, model.ramp->line, {anchor + "-values", label + " · [Ramp]", owner, -1, -1});
    for (size_t w = 0; w < model.rising.size(); ++w) {
      add(ibs, model.rising[w].line,
          {anchor + "-rising", label + " · [Rising Waveform] " + std::to_string(w + 1), owner, -1,
           -1});
    }
    for (size_t w = 0; w < model.falling.size(); ++w) {
      add(ibs, model.falling[w].line,
          {anchor + "-falling", label + " · [Falling Waveform] " + std::to_string(w + 1), owner, -1,
           -1});
    }
    if (model.algorithmic_model) {
      add(ibs, model.algorithmic_model->line,
          {anchor + "-algorithmic-model", label + " · [Algorithmic Model]", owner, -1, -1});
    }
  }
  for (size_t t = 0; t < document.test_data.size(); ++t) {
    const TestData &data = document.test_data[t];
    const long owner = static_cast<long>(t);
    const std::string anchor = test_data_anchor(t), label = "Test data " + data.name;
    add(ibs, data.line, {anchor, label, -1, -1, -1, owner, -1});
    for (const GoldenKeyword &keyword : kGoldenKeywords) {
      const std::vector<GoldenWaveform> &waveforms = data.*keyword.tables;
      for (size_t w = 0; w < waveforms.size(); ++w) {
        add(ibs, waveforms[w].line,
            {anchor + "-" + keyword.key,
             label + " · " + keyword.keyword + " " + std::to_string(w + 1), -1, -1, -1, owner, -1});
      }
    }
  }
  for (size_t l = 0; l < document.test_loads.size(); ++l) {
    const TestLoad &load = document.test_loads[l];
    add(ibs, load.line,
        {test_load_anchor(l), "Test load " + load.name, -1, -1, -1, -1, static_cast<long>(l)});
  }
  for (size_t p = 0; p < document.package_models.size(); ++p) {
    const PackageModel &package = document.package_models[p];
    const long owner = static_cast<long>(p);
    const std::string anchor = PackageAnchor(p), label = "Package model " + package.name;
    add(package.file, package.line, {anchor, label, -1, -1, owner});
    for (const MatrixRef &ref : kMatrices) {
      const std::optional<Matrix> &matrix = package.*ref.matrix;
      if (matrix) {
        add(package.file, matrix->line,
            {anchor + "-" + ref.key, label + " · " + ref.keyword, -1, -1, owner});
      }
    }
  }
  for (auto &[file, records] : files) {
    std::stable_sort(records.begin(), records.end(),
                     [](const Record &a, const Record &b) { return a.line < b.line; });
  }
  return files;
}

// The longest name of `names` quoted at the start of a text after `prefix` and followed by ':',
// ',' or a blank ("Model 'buf': ...", "CMPT 'X', Pin ...", "Component 'X' is ..."). Names may
// hold quotes themselves, so every quote is tried.
std::optional<size_t> QuotedName(const std::string &text, std::string_view prefix,
                                 const std::unordered_map<std::string, size_t> &names) {
  if (text.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::optional<size_t> found;
  for (size_t end = text.find('\'', prefix.size());
       end != std::string::npos && end + 1 < text.size(); end = text.find('\'', end + 1)) {
    const char next = text[end + 1];
    if (next != ':' && next != ',' && next != ' ') continue;
    const auto it = names.find(text.substr(prefix.size(), end - prefix.size()));
    if (it != names.end()) found = it->second;
  }
  return found;
}

// The line a finding without a line of its own names at its end: "... Beginning at Line 12".
std::optional<unsigned long> NamedLine(const std::string &text) {
  static constexpr std::string_view kTail = "Beginning at Line ";
  const size_t at = text.rfind(kTail);
  if (at == std::string::npos) return std::nullopt;
  const size_t digits = at + kTail.size();
  if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos) {
    return std::nullopt;
  }
  return std::strtoul(text.c_str() + digits, nullptr, 10);
}

}  // namespace

std::vector<FindingPlace> place_findings(const Document &document) {
  const std::map<std::string, std::vector<Record>> files = CollectRecords(document);
  const std::string ibs = document.header ? document.header->file : std::string();
  std::unordered_map<std::string, size_t> models, components, test_data, test_loads;
  for (size_t m = document.models.size(); m-- > 0;) models[document.models[m].name] = m;
  for (size_t c = document.components.size(); c-- > 0;) {
    components[document.components[c].name] = c;
  }
  for (size_t t = document.test_data.size(); t-- > 0;) test_data[document.test_data[t].name] = t;
  for (size_t l = document.test_loads.size(); l-- > 0;) {
    test_loads[document.test_loads[l].name] = l;
  }
  const std::vector<Finding> &findings = document.result.findings;
  std::vector<FindingPlace> places(findings.size());
  for (size_t f = 0; f < findings.size(); ++f) {
    const Finding &finding = findings[f];
    std::optional<unsigned long> line = finding.line;
    if (!line) line = NamedLine(finding.text);
    if (!line) {
      if (const auto m = QuotedName(finding.text, "Model '", models)) {
        places[f] = {ModelAnchor(*m), "Model " + document.models[*m].name, static_cast<long>(*m),
                     -1, -1};
      } else if (const auto c = QuotedName(finding.text, "CMPT '", components)) {
        places[f] = {ComponentAnchor(*c), "Component " + document.components[*c].name, -1,
                     static_cast<long>(*c), -1};
      } else if (const auto c2 = QuotedName(finding.text, "Component '", components)) {
        places[f] = {ComponentAnchor(*c2), "Component " + document.components[*c2].name, -1,
                     static_cast<long>(*c2), -1};
      } else if (const auto t = QuotedName(finding.text, "Test Data '", test_data)) {
        places[f] = {test_data_anchor(*t),
                     "Test data " + document.test_data[*t].name,
                     -1,
                     -1,
                     -1,
                     static_cast<long>(*t),
                     -1};
      } else if (const auto l = QuotedName(finding.text, "Test Load '", test_loads)) {
        places[f] = {
            test_load_anchor(*l), "Test load " + document.test_loads[*l].name, -1, -1, -1, -1,
            static_cast<long>(*l)};
      }
      continue;
    }
    // Findings of the .ibs file may name it as the header does or not at all.
    auto it = files.find(finding.file);
    if (it == files.end()) it = files.find(ibs);
    if (it == files.end()) continue;
    const std::vector<Record> &records = it->second;
    const auto after = std::upper_bound(
        records.begin(), records.end(), *line,
        [](unsigned long line, const Record &record) { return line < record.line; });
    if (after != records.begin()) places[f] = std::prev(after)->place;
  }
  return places;
}

namespace {

// --- The page --------------------------------------------------------------------------------

// What every part of the page looks up: built once, read by every writer (and thread).
struct PageIndex {
  explicit PageIndex(const Document &document) : places(place_findings(document)) {
    for (size_t m = document.models.size(); m-- > 0;) models[document.models[m].name] = m;
    for (size_t p = document.package_models.size(); p-- > 0;) {
      packages[document.package_models[p].name] = p;
    }
    model_findings.resize(document.models.size());
    component_findings.resize(document.components.size());
    package_findings.resize(document.package_models.size());
    test_data_findings.resize(document.test_data.size());
    test_load_findings.resize(document.test_loads.size());
    for (size_t f = 0; f < places.size(); ++f) {
      const FindingPlace &place = places[f];
      if (place.model >= 0) model_findings[place.model].push_back(f);
      if (place.component >= 0) component_findings[place.component].push_back(f);
      if (place.package_model >= 0) package_findings[place.package_model].push_back(f);
      if (place.test_data >= 0) test_data_findings[place.test_data].push_back(f);
      if (place.test_load >= 0) test_load_findings[place.test_load].push_back(f);
      if (!place.anchor.empty()) anchor_findings[place.anchor].push_back(f);
    }
  }
  const std::vector<FindingPlace> places;
  std::unordered_map<std::string, size_t> models, packages;
  std::vector<std::vector<size_t>> model_findings, component_findings, package_findings;
  std::vector<std::vector<size_t>> test_data_findings, test_load_findings;
  std::unordered_map<std::string, std::vector<size_t>> anchor_findings;
};

// A plot drawn by a worker, handed to PageOptions::on_plot in page order afterwards.
struct PendingPlot {
  std::string model;
  std::string_view table;
  Rendered plot;
};

class PageWriter {
 public:
  // emit: where the page goes, or null for a writer of model sections whose text the caller
  // takes (ModelSection, TakeText). pending: where plots are kept for on_plot, or null to call
  // it at once.
  PageWriter(const Document &document, const PageOptions &options, const PageIndex &index,
             const std::function<void(std::string_view)> *emit, std::vector<PendingPlot> *pending)
      : doc_(document),
        options_(options),
        index_(index),
        emit_(emit),
        pending_(pending),
        places_(index.places),
        models_(index.models),
        packages_(index.packages),
        model_findings_(index.model_findings),
        component_findings_(index.component_findings),
        package_findings_(index.package_findings),
        anchor_findings_(index.anchor_findings) {}

  void Write() {
    Head();
    Findings();
    Components();
    Models();
    Golden();
    PackageModels();
    Output();
    out_ += "<footer>Made by vortanik-plot ";
    Text(out_, version());
    out_ += ". Curves with more than ";
    out_ += Count(kPointBound);
    out_ +=
        " points are drawn with fewer only where points fall into one pixel column: of "
        "those, the first, lowest, highest and last are kept, and so are the points with "
        "the least and greatest voltage (or time) and current (or voltage) of the "
        "curve.</footer>\n</main>\n</body>\n</html>\n";
    (*emit_)(out_);
    out_.clear();
  }

  std::string TakeText() { return std::move(out_); }

 private:
  void Flush() {
    if (emit_ != nullptr && out_.size() >= kEmitChunk) {
      (*emit_)(out_);
      out_.clear();
    }
  }

  const Result &result() const { return doc_.result; }

  void Head() {
    const std::string &name = options_.input_name;
    out_ +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"vortanik-plot ";
    Text(out_, version());
    out_ += "\">\n<title>";
    Text(out_, name);
    out_ += " — IBIS check report</title>\n<style>";
    out_ += kStyle;
    out_ += "</style>\n</head>\n<body>\n<header class=\"report\"><div class=\"inner\"><h1";
    // The file's own name as the heading, the path it was given by as its tooltip.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
      out_ += " title=\"";
      Text(out_, name);
      out_ += '"';
    }
    out_ += '>';
    Text(out_, slash == std::string::npos ? name : name.substr(slash + 1));
    out_ += "</h1>";
    const Result &r = result();
    const bool checked = !r.checker.empty();
    if (!checked) {
      out_ += "<span class=\"verdict none\">Not checked</span>";
    } else if (r.passed) {
      out_ += "<span class=\"verdict pass\">File Passed</span>";
    } else {
      out_ += "<span class=\"verdict fail\">File Failed</span>";
    }
    const auto count = [&](unsigned long n, const char *one, const char *many) {
      out_ += "<span><b>" + Count(n) + "</b> " + (n == 1 ? one : many) + "</span>";
    };
    out_ += "<span class=\"counts\">";
    count(r.counts.errors, "error", "errors");
    count(r.counts.warnings, "warning", "warnings");
    if (r.counts.bugs != 0) count(r.counts.bugs, "program bug", "program bugs");
    out_ += "</span><span class=\"by\">VORTANIK ";
    Text(out_, version());
    if (!r.checker.empty()) {
      out_ += " · IBIS ";
      Text(out_, r.checker);
      out_ += " checker";
    }
    if (r.status != 0) out_ += " · status " + std::to_string(r.status);
    out_ += "</span></div></header>\n<main>\n";

    if (r.status == status_internal_error) {
      out_ +=
          "<p class=\"notice\">The checker stopped on an internal inconsistency (see the "
          "checker's output below); what it had read up to there is shown.</p>\n";
    } else if (r.checker.empty() && !options_.newer_versions) {
      out_ +=
          "<p class=\"notice\">With --only-2.1 only files of IBIS 1.x and 2.x are checked, as "
          "vortanik checks them: the IBIS version of this file could not be taken, so it was "
          "not checked and nothing of it can be shown. A file of IBIS 3.0 to 7.2 is checked by "
          "its own version without --only-2.1. The checker's output is at the end of the "
          "page.</p>\n";
    } else if (r.checker.empty()) {
      out_ +=
          "<p class=\"notice\">The IBIS version of this file could not be determined, so "
          "it was not checked and nothing of it can be shown. The checker's output is at "
          "the end of the page.</p>\n";
    } else if (r.checker == "1.1") {
      out_ +=
          "<p class=\"notice info\">This file declares IBIS 1.x and was checked by the "
          "IBIS 1.1 checker, whose findings are listed below. Models, tables and pins are "
          "read from files of IBIS 2.0 and later only, so none are drawn.</p>\n";
    }

    // The header keywords.
    if (const std::optional<Header> &header = doc_.header) {
      out_ += "<section id=\"file-header\"><h2>File header</h2><table class=\"kw\">";
      const auto row = [&](const char *keyword, const std::string *value) {
        out_ += "<tr><th>";
        out_ += keyword;
        out_ += "</th><td>";
        if (value == nullptr) {
          out_ += "<span class=\"na\">not given</span>";
        } else {
          out_ += "<pre class=\"free\">";
          Text(out_, *value);
          out_ += "</pre>";
        }
        out_ += "</td></tr>";
      };
      const auto given = [](const std::string &s) { return s.empty() ? nullptr : &s; };
      const auto free = [](const std::optional<std::string> &s) { return s ? &*s : nullptr; };
      row("[IBIS Ver]", given(header->ibis_version));
      row("[File Name]", given(header->file_name));
      row("[File Rev]", given(header->file_rev));
      row("[Date]", given(header->date));
      row("[Source]", free(header->source));
      row("[Notes]", free(header->notes));
      row("[Disclaimer]", free(header->disclaimer));
      row("[Copyright]", free(header->copyright));
      out_ += "</table></section>\n";
    }

    // Contents.
    const size_t entries = doc_.components.size() + doc_.models.size() + doc_.test_data.size() +
                           doc_.test_loads.size() + doc_.package_models.size();
    if (entries > kOpenContents) {
      out_ += "<details class=\"noprint\"><summary>Contents (" + Count(entries + 1) +
              " entries)</summary>";
    }
    out_ += "<nav class=\"toc\" aria-label=\"Contents\"><a href=\"#findings\">Findings (";
    out_ += Count(r.findings.size() + r.dropped_findings);
    out_ += ")</a>";
    for (size_t c = 0; c < doc_.components.size(); ++c) {
      out_ += "<a href=\"#" + ComponentAnchor(c) + "\">Component ";
      Text(out_, doc_.components[c].name);
      out_ += "</a>";
    }
    for (size_t m = 0; m < doc_.models.size(); ++m) {
      out_ += "<a href=\"#" + ModelAnchor(m) + "\">Model ";
      Text(out_, doc_.models[m].name);
      if (!model_findings_[m].empty()) {
        out_ += " (" + Count(model_findings_[m].size()) + ")";
      }
      out_ += "</a>";
    }
    golden_contents(out_, doc_);
    for (size_t p = 0; p < doc_.package_models.size(); ++p) {
      out_ += "<a href=\"#" + PackageAnchor(p) + "\">Package model ";
      Text(out_, doc_.package_models[p].name);
      out_ += "</a>";
    }
    out_ += "</nav>\n";
    if (entries > kOpenContents) out_ += "</details>\n";
  }

  void FindingRow(size_t f) {
    const Finding &finding = result().findings[f];
    out_ += "<tr id=\"f-";
    out_ += std::to_string(f + 1);
    out_ += "\" class=\"sev-";
    out_ += SeverityName(finding.severity);
    out_ += "\"><td><span class=\"sev\">";
    out_ += SeverityName(finding.severity);
    out_ += "</span></td><td class=\"num\">";
    const std::string ibs = doc_.header ? doc_.header->file : std::string();
    if (!finding.file.empty() && !ibs.empty() && finding.file != ibs) {
      Text(out_, finding.file);
      out_ += finding.line ? ":" : "";
    }
    if (finding.line) out_ += std::to_string(*finding.line);
    out_ += "</td><td>";
    Text(out_, finding.code);
    out_ += "</td><td class=\"text\">";
    Text(out_, finding.text);
    out_ += "</td><td>";
    const FindingPlace &place = places_[f];
    if (!place.anchor.empty()) {
      out_ += "<a href=\"#" + place.anchor + "\">";
      Text(out_, place.label);
      out_ += "</a>";
    }
    out_ += "</td></tr>\n";
  }

  void Findings() {
    const Result &r = result();
    out_ += "<section id=\"findings\"><h2>Findings</h2>\n";
    if (r.dropped_findings != 0) {
      out_ += "<p class=\"notice\">The first ";
      out_ += Count(r.findings.size());
      out_ += " findings are listed; ";
      out_ += Count(r.dropped_findings);
      out_ +=
          " more were counted (the counts above are complete) but are not listed: the "
          "report keeps at most ";
      out_ += Count(r.findings.size());
      out_ += " findings of a file.</p>\n";
    }
    if (r.findings.empty() && r.dropped_findings == 0) {
      out_ += "<p>No findings.</p></section>\n";
      return;
    }
    out_ +=
        "<table class=\"findings\"><thead><tr><th>Severity</th><th class=\"num\">Line</th>"
        "<th>Code</th><th>Finding</th><th>Concerns</th></tr></thead><tbody>\n";
    for (size_t f = 0; f < r.findings.size(); ++f) {
      FindingRow(f);
      Flush();
    }
    out_ += "</tbody></table></section>\n";
  }

  // Findings of one text, severity and code, which files repeat by the thousand ("Data for
  // unknown keyword."): shown once with their count and lines.
  struct FindingGroup {
    size_t first = 0, count = 0;
    unsigned long low = 0, high = 0;  // lines; 0 none
  };
  std::vector<FindingGroup> Groups(const std::vector<size_t> &list) const {
    std::vector<FindingGroup> groups;
    std::unordered_map<std::string, size_t> index;
    for (const size_t f : list) {
      const Finding &finding = result().findings[f];
      // Texts that quote the line they are about differ only past their first line.
      std::string key = SeverityName(finding.severity);
      key += '\0' + finding.code + '\0' + finding.text.substr(0, finding.text.find('\n'));
      const auto [it, added] = index.emplace(std::move(key), groups.size());
      if (added) groups.push_back({f, 0, 0, 0});
      FindingGroup &group = groups[it->second];
      ++group.count;
      if (finding.line) {
        group.low = group.low == 0 ? *finding.line : std::min(group.low, *finding.line);
        group.high = std::max(group.high, *finding.line);
      }
    }
    return groups;
  }

  // A short list of findings, each kind linked to its first row in the findings table; at
  // most `limit` kinds, then how many more.
  void FindingList(const std::vector<FindingGroup> &groups, size_t limit) {
    out_ += "<ul class=\"flist\">";
    for (size_t g = 0; g < groups.size() && g < limit; ++g) {
      const FindingGroup &group = groups[g];
      const Finding &finding = result().findings[group.first];
      out_ += "<li><a href=\"#f-" + std::to_string(group.first + 1) + "\"><span class=\"sev ";
      out_ += SeverityName(finding.severity);
      out_ += "\">";
      out_ += SeverityName(finding.severity);
      out_ += "</span></a> ";
      if (!finding.code.empty()) {
        out_ += "<span class=\"code\">";
        Text(out_, finding.code);
        out_ += "</span> ";
      }
      if (group.count > 1) out_ += "×" + Count(group.count) + ", ";
      if (group.low != 0 && group.low == group.high) {
        out_ += "line " + std::to_string(group.low) + ": ";
      } else if (group.low != 0) {
        out_ += "lines " + std::to_string(group.low) + "–" + std::to_string(group.high) + ": ";
      }
      Text(out_, group.count > 1 ? finding.text.substr(0, finding.text.find('\n')) : finding.text);
      out_ += "</li>";
    }
    if (groups.size() > limit) {
      out_ += "<li class=\"meta\">… and " + Plural(groups.size() - limit, "other", "others") +
              " (see the findings table)</li>";
    }
    out_ += "</ul>";
  }

  void FindingBox(const std::vector<size_t> &list) {
    out_ += "<div class=\"box findings-box\"><h4>Findings</h4>";
    const std::vector<FindingGroup> groups = Groups(list);
    if (list.empty()) {
      out_ += "<p class=\"meta\">None.</p>";
    } else if (groups.size() > kOpenFindings) {
      out_ += "<details><summary>" + Plural(list.size(), "finding", "findings") + "</summary>";
      FindingList(groups, SIZE_MAX);
      out_ += "</details>";
    } else {
      FindingList(groups, SIZE_MAX);
    }
    out_ += "</div>";
  }

  void ModelLink(const std::string &name) {
    const auto it = models_.find(name);
    if (it != models_.end()) {
      out_ += "<a href=\"#" + ModelAnchor(it->second) + "\">";
      Text(out_, name);
      out_ += "</a>";
      return;
    }
    std::string upper;
    for (const char c : name)
      upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "POWER" || upper == "GND" || upper == "NC") {
      Text(out_, name);
    } else {
      out_ += "<span class=\"missing\" title=\"no model of this name\">";
      Text(out_, name);
      out_ += "</span>";
    }
  }

  void TripleRows(const char *label, const std::optional<TypMinMax> &triple,
                  std::string_view unit) {
    if (!triple) return;
    out_ += "<tr><th>";
    out_ += label;
    out_ += "</th>";
    ValueCell(out_, triple->typ, unit);
    ValueCell(out_, triple->min, unit);
    ValueCell(out_, triple->max, unit);
    out_ += "</tr>";
  }

  void SingleRow(const char *label, const std::optional<double> &value, std::string_view unit) {
    if (!value) return;
    out_ += "<tr><th>";
    out_ += label;
    out_ += "</th>";
    ValueCell(out_, value, unit);
    out_ += "<td></td><td></td></tr>";
  }

  void Components() {
    if (doc_.components.empty()) return;
    out_ += "<section id=\"components\"><h2>Components</h2>\n";
    for (size_t c = 0; c < doc_.components.size(); ++c) {
      const Component &component = doc_.components[c];
      out_ +=
          "<section class=\"record component\" id=\"" + ComponentAnchor(c) + "\"><h3>Component ";
      Text(out_, component.name);
      out_ += "</h3><p class=\"meta\">Manufacturer: ";
      if (component.manufacturer.empty()) {
        out_ += "<span class=\"na\">not given</span>";
      } else {
        Text(out_, component.manufacturer);
      }
      out_ += " · line " + std::to_string(component.line);
      if (!component.package_model.empty()) {
        out_ += " · package model ";
        const auto it = packages_.find(component.package_model);
        if (it != packages_.end()) {
          out_ += "<a href=\"#" + PackageAnchor(it->second) + "\">";
          Text(out_, component.package_model);
          out_ += "</a>";
        } else {
          out_ += "<span class=\"missing\">";
          Text(out_, component.package_model);
          out_ += "</span>";
        }
      }
      out_ += "</p><div class=\"top\"><div class=\"box\"><h4>Package</h4>";
      if (component.package) {
        out_ +=
            "<table><tr><th></th><th class=\"num\">typ</th><th class=\"num\">min</th>"
            "<th class=\"num\">max</th></tr>";
        TripleRows("R_pkg", component.package->r_pkg, "Ω");
        TripleRows("L_pkg", component.package->l_pkg, "H");
        TripleRows("C_pkg", component.package->c_pkg, "F");
        out_ += "</table>";
      } else {
        out_ += "<p class=\"meta\">No [Package].</p>";
      }
      out_ += "</div>";
      FindingBox(component_findings_[c]);
      out_ += "</div>";
      PinTable(component);
      out_ += "</section>\n";
      Flush();
    }
    out_ += "</section>\n";
  }

  void PinTable(const Component &component) {
    const bool open = component.pins.size() <= kOpenPins;
    out_ += open ? "<details open>" : "<details>";
    out_ += "<summary>Pins (" + Count(component.pins.size()) + ")</summary>";
    if (!component.pins.empty()) {
      out_ +=
          "<div class=\"scroll\"><table class=\"pins\"><thead><tr><th>Pin</th><th>Signal</th>"
          "<th>Model</th><th class=\"num\">R_pin</th><th class=\"num\">L_pin</th>"
          "<th class=\"num\">C_pin</th></tr></thead><tbody>";
      for (const Pin &pin : component.pins) {
        out_ += "<tr><td>";
        Text(out_, pin.name);
        out_ += "</td><td>";
        Text(out_, pin.signal);
        out_ += "</td><td>";
        ModelLink(pin.model);
        out_ += "</td>";
        ValueCell(out_, pin.r_pin, "Ω");
        ValueCell(out_, pin.l_pin, "H");
        ValueCell(out_, pin.c_pin, "F");
        out_ += "</tr>\n";
        Flush();
      }
      out_ += "</tbody></table></div>";
    }
    out_ += "</details>";
    if (!component.pin_mappings.empty()) {
      out_ += component.pin_mappings.size() <= kOpenPins ? "<details open>" : "<details>";
      out_ += "<summary>Pin mapping (" + Count(component.pin_mappings.size()) +
              ")</summary><div class=\"scroll\"><table><thead><tr><th>Pin</th>"
              "<th>pulldown_ref</th><th>pullup_ref</th><th>gnd_clamp_ref</th>"
              "<th>power_clamp_ref</th></tr></thead><tbody>";
      for (const PinMapping &mapping : component.pin_mappings) {
        out_ += "<tr>";
        for (const std::string *cell : {&mapping.pin, &mapping.pulldown_ref, &mapping.pullup_ref,
                                        &mapping.gnd_clamp_ref, &mapping.power_clamp_ref}) {
          out_ += "<td>";
          Text(out_, *cell);
          out_ += "</td>";
        }
        out_ += "</tr>\n";
        Flush();
      }
      out_ += "</tbody></table></div></details>";
    }
    if (!component.diff_pins.empty()) {
      out_ += component.diff_pins.size() <= kOpenPins ? "<details open>" : "<details>";
      out_ += "<summary>Differential pins (" + Count(component.diff_pins.size()) +
              ")</summary><div class=\"scroll\"><table><thead><tr><th>Pin</th><th>inv_pin</th>"
              "<th class=\"num\">vdiff</th><th class=\"num\">tdelay_typ</th>"
              "<th class=\"num\">tdelay_min</th><th class=\"num\">tdelay_max</th></tr></thead>"
              "<tbody>";
      for (const DiffPin &pin : component.diff_pins) {
        out_ += "<tr><td>";
        Text(out_, pin.pin);
        out_ += "</td><td>";
        Text(out_, pin.inv_pin);
        out_ += "</td>";
        ValueCell(out_, pin.vdiff, "V");
        ValueCell(out_, pin.tdelay_typ, "s");
        ValueCell(out_, pin.tdelay_min, "s");
        ValueCell(out_, pin.tdelay_max, "s");
        out_ += "</tr>\n";
        Flush();
      }
      out_ += "</tbody></table></div></details>";
    }
  }

  void ModelValues(const Model &model, size_t m) {
    out_ += "<div class=\"box\" id=\"" + ModelAnchor(m) +
            "-values\"><h4>Values</h4>"
            "<table><tr><th></th><th class=\"num\">typ</th><th class=\"num\">min</th>"
            "<th class=\"num\">max</th></tr>";
    TripleRows("C_comp", model.c_comp, "F");
    TripleRows("[Voltage Range]", model.voltage_range, "V");
    TripleRows("[Temperature Range]", model.temperature_range, "°C");
    TripleRows("[Pullup Reference]", model.pullup_reference, "V");
    TripleRows("[Pulldown Reference]", model.pulldown_reference, "V");
    TripleRows("[POWER Clamp Reference]", model.power_clamp_reference, "V");
    TripleRows("[GND Clamp Reference]", model.gnd_clamp_reference, "V");
    TripleRows("[Rgnd]", model.rgnd, "Ω");
    TripleRows("[Rpower]", model.rpower, "Ω");
    TripleRows("[Rac]", model.rac, "Ω");
    TripleRows("[Cac]", model.cac, "F");
    SingleRow("Vinl", model.vinl, "V");
    SingleRow("Vinh", model.vinh, "V");
    SingleRow("Vmeas", model.vmeas, "V");
    SingleRow("Cref", model.cref, "F");
    SingleRow("Rref", model.rref, "Ω");
    SingleRow("Vref", model.vref, "V");
    if (model.ramp) {
      const Ramp &ramp = *model.ramp;
      const auto edge = [&](const char *label, const std::optional<DvDtTriple> &triple) {
        if (!triple) return;
        out_ += "<tr><th>";
        out_ += label;
        out_ += "</th>";
        for (const std::optional<DvDt> *corner : {&triple->typ, &triple->min, &triple->max}) {
          if (!*corner) {
            out_ += "<td class=\"num na\">NA</td>";
            continue;
          }
          out_ += "<td class=\"num\">";
          const DvDt &ramp_corner = **corner;
          std::string text =
              engineering(ramp_corner.dv, "V") + " / " + engineering(ramp_corner.dt, "s");
          if (ramp_corner.dt > 0) {
            char rate[48];
            std::snprintf(rate, sizeof rate, " (%.3g V/ns)",
                          ramp_corner.dv / ramp_corner.dt * 1e-9);
            text += rate;
          }
          Text(out_, text);
          out_ += "</td>";
        }
        out_ += "</tr>";
      };
      edge("Ramp dV/dt_r", ramp.dv_dt_r);
      edge("Ramp dV/dt_f", ramp.dv_dt_f);
      SingleRow("Ramp R_load", ramp.r_load, "Ω");
    }
    out_ += "</table></div>";
  }

  // The curve of one corner of a table: its usable rows (a given, drawable x and y).
  struct CornerCurve {
    std::vector<Point> points;
    size_t missing = 0;  // rows with an x but no value of this corner
    size_t too_large = 0;
  };

  template <typename Row>
  static CornerCurve Corner(const std::vector<Row> &rows, std::optional<double> Row::*x,
                            std::optional<double> Row::*y) {
    CornerCurve curve;
    curve.points.reserve(rows.size());
    for (const Row &row : rows) {
      if (!(row.*x)) continue;
      if (!(row.*y)) {
        ++curve.missing;
        continue;
      }
      const Point p{*(row.*x), *(row.*y)};
      if (drawable(p)) {
        curve.points.push_back(p);
      } else {
        ++curve.too_large;
      }
    }
    return curve;
  }

  struct CornerRef {
    const char *name;
    Dash dash;
  };
  static constexpr CornerRef kCorners[] = {
      {"typ", Dash::solid}, {"min", Dash::dashed}, {"max", Dash::dotted}};

  // Notes on a corner's curve; appends to `notes`.
  static void CornerNotes(const std::string &who, const CornerCurve &curve, size_t rows,
                          std::vector<std::string> &notes) {
    if (curve.points.empty() && curve.too_large == 0 && rows != 0) {
      notes.push_back(who + ": no value given (NA) in any row: not drawn.");
      return;
    }
    if (curve.too_large != 0) {
      notes.push_back(who + ": " + Plural(curve.too_large, "value", "values") +
                      " not finite or beyond ±1e200: left out.");
    }
    if (curve.missing != 0 && !curve.points.empty()) {
      notes.push_back(who + ": " + Plural(curve.missing, "row", "rows") +
                      " NA: left out, the line joins the rows on each side.");
    }
    if (curve.points.size() == 1) notes.push_back(who + ": a single usable row: drawn as a dot.");
  }

  // Notes on what the whole chart shows: x values all equal.
  static void ExtentNotes(const Chart &chart, const char *x_word, const char *unit,
                          std::vector<std::string> &notes) {
    bool any = false;
    double lo = 0, hi = 0;
    size_t count = 0;
    for (const Series &series : chart.series) {
      for (const Point &p : series.points) {
        lo = any ? std::min(lo, p.x) : p.x;
        hi = any ? std::max(hi, p.x) : p.x;
        any = true;
        ++count;
      }
    }
    if (any && count > 1 && lo == hi) {
      notes.push_back(std::string("Every usable row has the same ") + x_word + " (" +
                      engineering(lo, unit) + "): the curves are vertical lines.");
    }
  }

  // owner: the name of the record the plot belongs to, for PageOptions::on_plot.
  void Figure(const Chart &chart, const std::string &anchor, const std::string &owner,
              std::string_view table, std::vector<std::string> notes) {
    Rendered rendered = render(chart);
    out_ += "<figure class=\"plot\" id=\"" + anchor + "\" data-plot=\"";
    out_ += table;
    out_ += "\">";
    out_ += rendered.svg;
    const auto findings = anchor_findings_.find(anchor);
    notes.insert(notes.end(), rendered.notes.begin(), rendered.notes.end());
    if (!notes.empty() || findings != anchor_findings_.end()) {
      out_ += "<figcaption>";
      if (!notes.empty()) {
        out_ += "<ul class=\"notes\">";
        for (const std::string &note : notes) {
          out_ += "<li>";
          Text(out_, note);
          out_ += "</li>";
        }
        out_ += "</ul>";
      }
      if (findings != anchor_findings_.end())
        FindingList(Groups(findings->second), kCaptionFindings);
      out_ += "</figcaption>";
    }
    out_ += "</figure>";
    if (!options_.on_plot) return;
    if (pending_ != nullptr) {
      pending_->push_back({owner, table, std::move(rendered)});
    } else {
      options_.on_plot(owner, table, rendered);
    }
  }

  void VIPlot(const Model &model, size_t m, const VITableRef &ref, const VITable &table) {
    Chart chart;
    chart.id = ModelAnchor(m) + "-" + ref.key;
    chart.title = model.name + " — " + ref.title;
    chart.x_quantity = ref.x;
    chart.x_unit = "V";
    chart.y_quantity = "Current into the pin";
    chart.y_unit = "A";
    std::vector<std::string> notes;
    size_t no_voltage = 0;
    for (const VIRow &row : table.rows) no_voltage += !row.voltage;
    if (no_voltage != 0) {
      notes.push_back(Plural(no_voltage, "row has", "rows have") +
                      " no voltage (NA): left out of every curve.");
    }
    static constexpr std::optional<double> VIRow::*kY[] = {&VIRow::typ, &VIRow::min, &VIRow::max};
    for (size_t k = 0; k < 3; ++k) {
      CornerCurve curve = Corner(table.rows, &VIRow::voltage, kY[k]);
      CornerNotes(kCorners[k].name, curve, table.rows.size(), notes);
      if (curve.points.empty()) continue;
      chart.legend.push_back({kCorners[k].name, static_cast<int>(k), kCorners[k].dash});
      chart.series.push_back(
          {kCorners[k].name, static_cast<int>(k), kCorners[k].dash, std::move(curve.points)});
    }
    if (table.rows.empty()) {
      chart.empty_reason = std::string("The ") + ref.keyword + " table has no rows.";
    } else if (chart.series.empty()) {
      chart.empty_reason = "No row has both a voltage and a current: nothing to draw.";
    }
    ExtentNotes(chart, "voltage", "V", notes);

    // Where the sweep squeezes the operating range, that range gets a plot of its own.
    bool any = false;
    double lo = 0, hi = 0;
    for (const Series &series : chart.series) {
      for (const Point &p : series.points) {
        lo = any ? std::min(lo, p.x) : p.x;
        hi = any ? std::max(hi, p.x) : p.x;
        any = true;
      }
    }
    const std::optional<OperatingRange> range = operating_range(model, ref.key);
    if (!any || !range || !squeezes(lo, hi, *range)) {
      Figure(chart, chart.id, model.name, ref.key, std::move(notes));
      return;
    }
    Chart zoom = chart;
    zoom.id = chart.id + "-range";
    zoom.series = clip_series(chart.series, range->lo, range->hi);
    zoom.legend.clear();
    for (const LegendEntry &entry : chart.legend) {
      const bool drawn =
          std::any_of(zoom.series.begin(), zoom.series.end(),
                      [&](const Series &series) { return series.key == entry.label; });
      if (drawn) zoom.legend.push_back(entry);
    }
    zoom.empty_reason = "No curve has a point in the operating range.";
    const std::string shown = engineering(range->lo, "V") + " to " + engineering(range->hi, "V");
    zoom.subtitle = "Operating range, " + shown + ": " + range->rails;
    chart.subtitle = "The whole table, " + engineering(lo, "V") + " to " + engineering(hi, "V") +
                     "; the operating range, " + shown + ", is drawn beside it";
    std::vector<std::string> zoom_notes;
    if (lo > range->lo || hi < range->hi) {
      zoom_notes.push_back(
          "The table's voltages cover " + engineering(std::max(lo, range->lo), "V") + " to " +
          engineering(std::min(hi, range->hi), "V") + " of the range: drawn as far as they go.");
    }
    Figure(chart, chart.id, model.name, ref.key, std::move(notes));
    Figure(zoom, zoom.id, model.name, ref.range_key, std::move(zoom_notes));
  }

  static std::string FixtureLabel(size_t w, const Waveform &waveform) {
    std::string label = std::to_string(w + 1) + ":";
    const auto add = [&](const char *name, const std::optional<double> &value, const char *unit) {
      if (!value) return;
      label += label.back() == ':' ? " " : ", ";
      label += name;
      label += '=';
      label += engineering(*value, unit);
    };
    add("R_fixture", waveform.r_fixture, "Ω");
    add("V_fixture", waveform.v_fixture, "V");
    add("V_fixture_min", waveform.v_fixture_min, "V");
    add("V_fixture_max", waveform.v_fixture_max, "V");
    add("C_fixture", waveform.c_fixture, "F");
    add("L_fixture", waveform.l_fixture, "H");
    add("R_dut", waveform.r_dut, "Ω");
    add("L_dut", waveform.l_dut, "H");
    add("C_dut", waveform.c_dut, "F");
    if (label.back() == ':') label += " no fixture given";
    return label;
  }

  void WaveformPlot(const Model &model, size_t m, const char *key, const char *title,
                    const std::vector<Waveform> &waveforms) {
    std::vector<const std::vector<WaveformRow> *> tables;
    std::vector<std::string> labels;
    for (size_t w = 0; w < waveforms.size(); ++w) {
      tables.push_back(&waveforms[w].rows);
      labels.push_back(FixtureLabel(w, waveforms[w]));
    }
    TimePlot(ModelAnchor(m) + "-" + key, model.name + " — " + title, model.name, key, tables,
             labels);
  }

  // Time against voltage of V-T tables, each in a colour of its own with its legend label
  // ("1: ..."), its corners in the corners' dashes.
  void TimePlot(const std::string &id, const std::string &title, const std::string &owner,
                std::string_view key, const std::vector<const std::vector<WaveformRow> *> &tables,
                const std::vector<std::string> &labels) {
    Chart chart;
    chart.id = id;
    chart.title = title;
    chart.x_quantity = "Time";
    chart.x_unit = "s";
    chart.y_quantity = "Voltage";
    chart.y_unit = "V";
    std::vector<std::string> notes;
    bool corners_used[3] = {false, false, false};
    static constexpr std::optional<double> WaveformRow::*kY[] = {
        &WaveformRow::typ, &WaveformRow::min, &WaveformRow::max};
    for (size_t w = 0; w < tables.size(); ++w) {
      const std::vector<WaveformRow> &rows = *tables[w];
      const std::string who = "Waveform " + std::to_string(w + 1);
      const int colour = static_cast<int>(w);
      const std::string &label = labels[w];
      chart.legend.push_back({label, colour, Dash::solid});
      if (rows.empty()) {
        notes.push_back(who + " (" + label.substr(label.find(' ') + 1) + "): no rows.");
        continue;
      }
      size_t no_time = 0;
      for (const WaveformRow &row : rows) no_time += !row.time;
      if (no_time != 0) {
        notes.push_back(who + ": " + Plural(no_time, "row has", "rows have") +
                        " no time (NA): left out.");
      }
      for (size_t k = 0; k < 3; ++k) {
        CornerCurve curve = Corner(rows, &WaveformRow::time, kY[k]);
        CornerNotes(who + " " + kCorners[k].name, curve, rows.size(), notes);
        if (curve.points.empty()) continue;
        corners_used[k] = true;
        chart.series.push_back({"w" + std::to_string(w + 1) + "-" + kCorners[k].name, colour,
                                kCorners[k].dash, std::move(curve.points)});
      }
    }
    // The key to the corners' dashes, when more than typ is drawn.
    if (corners_used[1] || corners_used[2]) {
      for (size_t k = 0; k < 3; ++k) {
        if (corners_used[k]) chart.legend.push_back({kCorners[k].name, -1, kCorners[k].dash});
      }
    }
    if (chart.series.empty()) {
      chart.empty_reason = "No waveform has a row with both a time and a voltage: nothing to draw.";
    }
    ExtentNotes(chart, "time", "s", notes);
    Figure(chart, chart.id, owner, key, std::move(notes));
  }

  void Golden() {
    GoldenPage page;
    page.time_plot = [this](const std::string &id, const std::string &title,
                            const std::string &owner, std::string_view key,
                            const std::vector<const std::vector<WaveformRow> *> &tables,
                            const std::vector<std::string> &labels) {
      TimePlot(id, title, owner, key, tables, labels);
    };
    page.test_data_findings = [this](size_t t) { FindingBox(index_.test_data_findings[t]); };
    page.test_load_findings = [this](size_t l) { FindingBox(index_.test_load_findings[l]); };
    page.model_link = [this](const std::string &name) { ModelLink(name); };
    write_golden(out_, doc_, page);
    Flush();
  }

  void Models() {
    if (doc_.models.empty()) {
      if (doc_.header) {
        out_ +=
            "<section id=\"models\"><h2>Models</h2><p class=\"notice\">This file defines no "
            "[Model]: there is no curve to draw.</p></section>\n";
      }
      return;
    }
    out_ += "<section id=\"models\"><h2>Models</h2>\n";
    const size_t n = doc_.models.size();
    unsigned threads = options_.threads != 0 ? options_.threads
                                             : std::min(4u, std::thread::hardware_concurrency());
    if (n < kParallelModels) threads = 1;
    if (threads <= 1) {
      for (size_t m = 0; m < n; ++m) {
        ModelSection(m);
        Flush();
      }
    } else {
      ParallelModelSections(threads);
    }
    out_ += "</section>\n";
  }

  // Sections made by `threads` writers at a time, kPerWorker models each, and joined in file
  // order: the page and the order of on_plot are those of one writer.
  void ParallelModelSections(unsigned threads) {
    constexpr size_t kPerWorker = 8;
    const size_t n = doc_.models.size();
    for (size_t base = 0; base < n; base += threads * kPerWorker) {
      const size_t end = std::min(n, base + threads * kPerWorker);
      const size_t workers = (end - base + kPerWorker - 1) / kPerWorker;
      std::vector<std::string> texts(workers);
      std::vector<std::vector<PendingPlot>> plots(workers);
      const auto work = [&](size_t w) {
        PageWriter writer(doc_, options_, index_, nullptr, &plots[w]);
        const size_t from = base + w * kPerWorker;
        for (size_t m = from; m < std::min(end, from + kPerWorker); ++m) writer.ModelSection(m);
        texts[w] = writer.TakeText();
      };
      std::vector<std::thread> pool;
      size_t started = 0;
      try {
        for (; started < workers; ++started) pool.emplace_back(work, started);
      } catch (const std::system_error &) {
        // No more threads to be had: this one does the rest of the block itself.
      }
      for (size_t w = started; w < workers; ++w) work(w);
      for (std::thread &t : pool) t.join();
      for (size_t w = 0; w < workers; ++w) {
        out_ += texts[w];
        for (const PendingPlot &p : plots[w]) options_.on_plot(p.model, p.table, p.plot);
        Flush();
      }
    }
  }

 public:
  void ModelSection(size_t m) {
    const Model &model = doc_.models[m];
    out_ += "<section class=\"record model\" id=\"" + ModelAnchor(m) + "\"><h3>Model ";
    Text(out_, model.name);
    out_ += " <span class=\"tag\">";
    if (model.model_type.empty()) {
      out_ += "Model_type not given";
    } else {
      Text(out_, model.model_type);
    }
    out_ += "</span></h3><p class=\"meta\">line " + std::to_string(model.line);
    if (!model.polarity.empty()) {
      out_ += " · ";
      Text(out_, model.polarity);
    }
    if (!model.enable.empty()) {
      out_ += " · enable ";
      Text(out_, model.enable);
    }
    out_ += "</p><div class=\"top\">";
    ModelValues(model, m);
    if (model.algorithmic_model) {
      write_algorithmic_model(out_, *model.algorithmic_model,
                              ModelAnchor(m) + "-algorithmic-model");
    }
    FindingBox(model_findings_[m]);
    out_ += "</div><div class=\"plots\">";
    bool any = false;
    for (const VITableRef &ref : kVITables) {
      if (const std::optional<VITable> &table = model.*ref.table) {
        VIPlot(model, m, ref, *table);
        any = true;
      }
    }
    if (!model.rising.empty()) {
      WaveformPlot(model, m, "rising", "Rising waveforms", model.rising);
      any = true;
    }
    if (!model.falling.empty()) {
      WaveformPlot(model, m, "falling", "Falling waveforms", model.falling);
      any = true;
    }
    out_ += "</div>";
    if (!any) out_ += "<p class=\"meta\">No VI table and no waveform: nothing to draw.</p>";
    out_ += "</section>\n";
  }

 private:
  void MatrixSection(const PackageModel &package, size_t p, const MatrixRef &ref,
                     const Matrix &matrix) {
    const std::string anchor = PackageAnchor(p) + "-" + ref.key;
    const size_t pins = package.pin_names.size();
    std::unordered_map<std::string, size_t> index;
    for (size_t k = pins; k-- > 0;) index[package.pin_names[k]] = k;
    static const std::string kNoName;
    // The name of a column: entries carry places in the pin names, "" past the names given.
    const auto columnName = [&](size_t column) -> const std::string & {
      return column < pins ? package.pin_names[column] : kNoName;
    };
    const size_t entries = matrix.entry_count();
    bool placeable = pins <= kGridPins;
    for (size_t r = 0; placeable && r < matrix.rows.size(); ++r) {
      const MatrixRow &row = matrix.rows[r];
      placeable = row.values.empty() || index.count(row.pin) != 0;
      for (size_t k = 0; placeable && k < row.values.size(); ++k) {
        placeable = index.count(columnName(matrix.column(r, k))) != 0;
      }
    }
    out_ += "<div class=\"matrix\" id=\"" + anchor + "\">";
    out_ += placeable && pins <= kOpenGridPins ? "<details open>" : "<details>";
    out_ += "<summary>";
    out_ += ref.title;
    out_ += " — ";
    if (matrix.kind.empty()) {
      out_ += "type unknown";
    } else {
      Text(out_, matrix.kind);
    }
    if (matrix.bandwidth) out_ += ", bandwidth " + std::to_string(*matrix.bandwidth);
    out_ += ", " + Plural(entries, "entry", "entries") + " (line " +
            std::to_string(matrix.line) + ")</summary>";
    const auto value = [&](double v) { Text(out_, engineering(v, ref.unit)); };
    if (entries == 0) {
      out_ += "<p class=\"meta\">No entries.</p>";
    } else if (placeable) {
      std::vector<std::optional<double>> grid(pins * pins);
      for (size_t r = 0; r < matrix.rows.size(); ++r) {
        const MatrixRow &row = matrix.rows[r];
        for (size_t k = 0; k < row.values.size(); ++k) {
          grid[index[row.pin] * pins + index[columnName(matrix.column(r, k))]] = row.values[k];
        }
      }
      out_ += "<div class=\"scroll\"><table class=\"grid\"><tr><th></th>";
      for (const std::string &name : package.pin_names) {
        out_ += "<th class=\"num\">";
        Text(out_, name);
        out_ += "</th>";
      }
      out_ += "</tr>";
      for (size_t r = 0; r < pins; ++r) {
        out_ += "<tr><th>";
        Text(out_, package.pin_names[r]);
        out_ += "</th>";
        for (size_t c = 0; c < pins; ++c) {
          out_ += "<td class=\"num\">";
          if (grid[r * pins + c]) value(*grid[r * pins + c]);
          out_ += "</td>";
        }
        out_ += "</tr>";
      }
      out_ += "</table></div>";
    } else {
      const size_t shown = std::min(entries, kListedEntries);
      if (shown < entries) {
        out_ += "<p class=\"meta\">The first " + Count(shown) + " of " + Count(entries) +
                " entries are listed.</p>";
      }
      out_ +=
          "<div class=\"scroll\"><table><thead><tr><th>Row</th><th>Column</th>"
          "<th class=\"num\">Value</th></tr></thead><tbody>";
      size_t listed = 0;
      for (size_t r = 0; r < matrix.rows.size() && listed < shown; ++r) {
        const MatrixRow &row = matrix.rows[r];
        for (size_t k = 0; k < row.values.size() && listed < shown; ++k, ++listed) {
          out_ += "<tr><td>";
          Text(out_, row.pin);
          out_ += "</td><td>";
          Text(out_, columnName(matrix.column(r, k)));
          out_ += "</td><td class=\"num\">";
          value(row.values[k]);
          out_ += "</td></tr>\n";
          Flush();
        }
      }
      out_ += "</tbody></table></div>";
    }
    out_ += "</details></div>";
    Flush();
  }

  void PackageModels() {
    if (doc_.package_models.empty()) return;
    out_ += "<section id=\"package-models\"><h2>Package models</h2>\n";
    for (size_t p = 0; p < doc_.package_models.size(); ++p) {
      const PackageModel &package = doc_.package_models[p];
      out_ += "<section class=\"record package-model\" id=\"" + PackageAnchor(p) +
              "\"><h3>Package model ";
      Text(out_, package.name);
      out_ += "</h3><p class=\"meta\">";
      Text(out_, package.file);
      out_ += ", line " + std::to_string(package.line) +
              "</p><div class=\"top\"><div class=\"box\">"
              "<table class=\"kw\">";
      const auto row = [&](const char *label, const std::string &value) {
        out_ += "<tr><th>";
        out_ += label;
        out_ += "</th><td>";
        if (value.empty()) {
          out_ += "<span class=\"na\">not given</span>";
        } else {
          Text(out_, value);
        }
        out_ += "</td></tr>";
      };
      row("[Manufacturer]", package.manufacturer);
      row("[OEM]", package.oem);
      row("[Description]", package.description);
      row("[Number of Pins]",
          package.number_of_pins ? std::to_string(*package.number_of_pins) : std::string());
      out_ += "</table>";
      out_ += package.pin_names.size() <= kOpenPins ? "<details open>" : "<details>";
      out_ += "<summary>[Pin Numbers] (" + Count(package.pin_names.size()) + ")</summary><p>";
      for (size_t k = 0; k < package.pin_names.size(); ++k) {
        if (k != 0) out_ += ", ";
        Text(out_, package.pin_names[k]);
        Flush();
      }
      out_ += "</p></details></div>";
      FindingBox(package_findings_[p]);
      out_ += "</div>";
      bool any = false;
      for (const MatrixRef &ref : kMatrices) {
        if (const std::optional<Matrix> &matrix = package.*ref.matrix) {
          MatrixSection(package, p, ref, *matrix);
          any = true;
        }
      }
      if (!any) out_ += "<p class=\"meta\">No matrix.</p>";
      out_ += "</section>\n";
    }
    out_ += "</section>\n";
  }

  void Output() {
    const Result &r = result();
    out_ += "<section id=\"output\"><h2>Checker output</h2><details";
    out_ += doc_.header ? ">" : " open>";
    if (r.checker.empty() || r.checker == "2.1" || r.checker == "1.1") {
      out_ += "<summary>What <code>vortanik</code> prints for this file</summary>";
    } else {
      // The program itself refuses the file: the user is told where this text comes from.
      out_ += "<summary>What the checker prints for this file by the rules of IBIS ";
      Text(out_, r.checker);
      out_ +=
          " (<code>vortanik</code> refuses files of IBIS 3.0 and later; <code>vortanik-batch "
          "--verbose</code> prints this)</summary>";
    }
    if (r.dropped_output_bytes != 0) {
      out_ += "<p class=\"meta\">" + Count(r.dropped_output_bytes) +
              " bytes of findings past the report's limit are not shown.</p>";
    }
    out_ += "<pre class=\"output\">";
    Text(out_, r.output);
    out_ += "</pre></details></section>\n";
  }

  const Document &doc_;
  const PageOptions &options_;
  const PageIndex &index_;
  const std::function<void(std::string_view)> *emit_;
  std::vector<PendingPlot> *pending_;
  const std::vector<FindingPlace> &places_;
  const std::unordered_map<std::string, size_t> &models_, &packages_;
  const std::vector<std::vector<size_t>> &model_findings_, &component_findings_, &package_findings_;
  const std::unordered_map<std::string, std::vector<size_t>> &anchor_findings_;
  std::string out_;
};

}  // namespace

void write_page(const Document &document, const PageOptions &options,
                const std::function<void(std::string_view)> &emit) {
  const PageIndex index(document);
  PageWriter(document, options, index, &emit, nullptr).Write();
}

std::string page(const Document &document, const PageOptions &options) {
  std::string out;
  write_page(document, options, [&](std::string_view piece) { out += piece; });
  return out;
}

}  // namespace vortanik::plot
