// models.cpp — the models' section of the report: a record per [Model] with its values, the
// boxes of its parts and its findings, then its plots: its VI tables and those of its parts,
// each with a second plot of its operating range where its sweep squeezes it, then each edge's
// waveforms and their composite currents. Every text of the file goes through append_escaped;
// ids are made of indices only.
#include "models.hpp"

#include <algorithm>
#include <system_error>
#include <thread>

#include "algorithmic.hpp"
#include "power.hpp"
#include "ranges.hpp"
#include "selectors.hpp"
#include "series.hpp"
#include "text.hpp"
#include "thresholds.hpp"

namespace vortanik::plot {

namespace {

// From this many models on, their sections are made by several threads.
constexpr size_t kParallelModels = 64;

void Text(std::string &out, std::string_view raw) { append_escaped(out, raw); }

// What a waveform's legend entry says after its number.
std::string Fixture(const Waveform &waveform) {
  std::string label;
  const auto add = [&](const char *name, const std::optional<double> &value, const char *unit) {
    if (!value) return;
    if (!label.empty()) label += ", ";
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
  return label.empty() ? "no fixture given" : label;
}

struct Edge {
  const char *key;  // "rising"
  const char *title, *composite_title;
  const std::vector<Waveform> Model::*waveforms;
};
constexpr Edge kEdges[] = {
    {"rising", "Rising waveforms", "Composite currents of the rising waveforms", &Model::rising},
    {"falling", "Falling waveforms", "Composite currents of the falling waveforms",
     &Model::falling},
};

TimePlot Waveforms(const Edge &edge, const std::vector<Waveform> &waveforms) {
  return waveform_plot(edge.key, edge.title, waveforms);
}

// The composite currents of an edge's waveforms, each under the number, fixture and colour of
// its waveform.
TimePlot CompositeCurrents(const Edge &edge, const std::vector<Waveform> &waveforms) {
  TimePlot plot{std::string(edge.key) + "-composite",
                edge.composite_title,
                "Current of the power reference",
                "A",
                "No composite current has a row with both a time and a current: nothing to draw.",
                {}};
  for (const size_t w : composite_waveforms(waveforms)) {
    plot.tables.push_back({"Composite current " + std::to_string(w + 1), w + 1,
                           Fixture(waveforms[w]), "w" + std::to_string(w + 1), static_cast<int>(w),
                           &waveforms[w].composite_current->rows});
  }
  return plot;
}

void Values(const Model &model, const std::string &anchor, PagePart &part) {
  std::string &out = part.text();
  out += "<div class=\"box\" id=\"" + anchor +
         "-values\"><h4>Values</h4>"
         "<table><tr><th></th><th class=\"num\">typ</th><th class=\"num\">min</th>"
         "<th class=\"num\">max</th></tr>";
  part.triple_row("C_comp", model.c_comp, "F");
  part.triple_row("[Voltage Range]", model.voltage_range, "V");
  part.triple_row("[Temperature Range]", model.temperature_range, "°C");
  part.triple_row("[Pullup Reference]", model.pullup_reference, "V");
  part.triple_row("[Pulldown Reference]", model.pulldown_reference, "V");
  part.triple_row("[POWER Clamp Reference]", model.power_clamp_reference, "V");
  part.triple_row("[GND Clamp Reference]", model.gnd_clamp_reference, "V");
  part.triple_row("[Rgnd]", model.rgnd, "Ω");
  part.triple_row("[Rpower]", model.rpower, "Ω");
  part.triple_row("[Rac]", model.rac, "Ω");
  part.triple_row("[Cac]", model.cac, "F");
  part.single_row("Vinl", model.vinl, "V");
  part.single_row("Vinh", model.vinh, "V");
  part.single_row("Vmeas", model.vmeas, "V");
  part.single_row("Cref", model.cref, "F");
  part.single_row("Rref", model.rref, "Ω");
  part.single_row("Vref", model.vref, "V");
  if (model.ramp) part.ramp_rows(*model.ramp);
  for (const std::vector<PartValue> &values : {power_values(model), series_values(model)}) {
    for (const PartValue &value : values) part.triple_row(value.label, *value.value, value.unit);
  }
  out += "</table></div>";
}

void ModelSection(const Document &document, const PageIndex &index, size_t m, PagePart &part) {
  const Model &model = document.models[m];
  const Owner owner{model.name, model_anchor(m)};
  std::string &out = part.text();
  out += "<section class=\"record model\" id=\"" + owner.anchor + "\"><h3>Model ";
  Text(out, model.name);
  out += " <span class=\"tag\">";
  if (model.model_type.empty()) {
    out += "Model_type not given";
  } else {
    Text(out, model.model_type);
  }
  out += "</span></h3><p class=\"meta\">line " + std::to_string(model.line);
  if (!model.polarity.empty()) {
    out += " · ";
    Text(out, model.polarity);
  }
  if (!model.enable.empty()) {
    out += " · enable ";
    Text(out, model.enable);
  }
  // Only the model that links to the name go to lists the selectors that name it.
  if (const auto listed = index.listed_by.find(model.name);
      listed != index.listed_by.end() && index.models.at(model.name) == m) {
    write_listed_by(document, listed->second, part);
  }
  out += "</p><div class=\"top\">";
  Values(model, owner.anchor, part);
  write_threshold_boxes(model, owner, part);
  write_algorithmic_box(model, owner, part);
  part.finding_box(owner.anchor);
  out += "</div><div class=\"plots\">";
  bool any = false;
  for (const std::vector<PartTable> &tables :
       {vi_tables(model), isso_tables(model), series_tables(model)}) {
    for (const PartTable &table : tables) {
      part.vi_plot(owner, table, operating_range(model, table.key),
                   threshold_marks(model, table.key));
      any = true;
    }
  }
  for (const Edge &edge : kEdges) {
    const std::vector<Waveform> &waveforms = model.*edge.waveforms;
    if (waveforms.empty()) continue;
    part.time_plot(owner, Waveforms(edge, waveforms), threshold_marks(model, edge.key));
    if (!composite_waveforms(waveforms).empty()) {
      part.time_plot(owner, CompositeCurrents(edge, waveforms), {});
    }
    any = true;
  }
  out += "</div>";
  if (!any) out += "<p class=\"meta\">No VI table and no waveform: nothing to draw.</p>";
  out += "</section>\n";
}

// Sections made by `threads` writers at a time, kPerWorker models each, and joined in file
// order: the page and the order of on_plot are those of one writer.
void ParallelModelSections(const Document &document, const PageOptions &options,
                           const PageIndex &index, unsigned threads, PagePart &part) {
  constexpr size_t kPerWorker = 8;
  const size_t n = document.models.size();
  for (size_t base = 0; base < n; base += threads * kPerWorker) {
    const size_t end = std::min(n, base + threads * kPerWorker);
    const size_t workers = (end - base + kPerWorker - 1) / kPerWorker;
    std::vector<std::string> texts(workers);
    std::vector<std::vector<PendingPlot>> plots(workers);
    const auto work = [&](size_t w) {
      PageWriterBase writer(document, options, index, nullptr, &plots[w]);
      const size_t from = base + w * kPerWorker;
      for (size_t m = from; m < std::min(end, from + kPerWorker); ++m) {
        ModelSection(document, index, m, writer);
      }
      texts[w] = writer.take_text();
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
      part.text() += texts[w];
      for (const PendingPlot &p : plots[w]) options.on_plot(p.owner, p.table, p.plot);
      part.flush();
    }
  }
}

}  // namespace

std::string model_anchor(size_t m) { return "model-" + std::to_string(m + 1); }

TimePlot waveform_plot(const std::string &key, const std::string &title,
                       const std::vector<Waveform> &waveforms) {
  TimePlot plot{key,
                title,
                "Voltage",
                "V",
                "No waveform has a row with both a time and a voltage: nothing to draw.",
                {}};
  for (size_t w = 0; w < waveforms.size(); ++w) {
    plot.tables.push_back({"Waveform " + std::to_string(w + 1), w + 1, Fixture(waveforms[w]),
                           "w" + std::to_string(w + 1), static_cast<int>(w), &waveforms[w].rows});
  }
  return plot;
}

std::vector<PartRecord> model_records(const Document &document) {
  std::vector<PartRecord> records;
  for (size_t m = 0; m < document.models.size(); ++m) {
    const Model &model = document.models[m];
    const std::string anchor = model_anchor(m), label = "Model " + model.name;
    const auto add = [&](unsigned long line, const std::string &key, const std::string &what) {
      records.push_back({line, anchor + "-" + key, label + " · " + what, anchor});
    };
    records.push_back({model.line, anchor, label, anchor, "Model '", model.name});
    for (const PartTable &table : vi_tables(model)) add(table.line, table.key, table.keyword);
    if (model.ramp) add(model.ramp->line, "values", "[Ramp]");
    for (const Edge &edge : kEdges) {
      const std::vector<Waveform> &waveforms = model.*edge.waveforms;
      const std::string keyword =
          edge.waveforms == &Model::rising ? "[Rising Waveform] " : "[Falling Waveform] ";
      for (size_t w = 0; w < waveforms.size(); ++w) {
        add(waveforms[w].line, edge.key, keyword + std::to_string(w + 1));
      }
    }
    for (const std::vector<PartPlace> &places :
         {series_places(model), power_places(model), threshold_places(model),
          algorithmic_places(model)}) {
      for (const PartPlace &place : places) add(place.line, place.key, place.label);
    }
  }
  return records;
}

void model_contents(const Document &document, const PageIndex &index, PagePart &part) {
  std::string &out = part.text();
  for (size_t m = 0; m < document.models.size(); ++m) {
    const std::string anchor = model_anchor(m);
    out += "<a href=\"#" + anchor + "\">Model ";
    Text(out, document.models[m].name);
    const size_t findings = index.findings_of(anchor).size();
    if (findings != 0) out += " (" + count_text(findings) + ")";
    out += "</a>";
  }
}

void write_models(const Document &document, const PageOptions &options, const PageIndex &index,
                  PagePart &part) {
  if (document.models.empty()) {
    if (document.header) {
      part.text() +=
          "<section id=\"models\"><h2>Models</h2><p class=\"notice\">This file defines no "
          "[Model]: there is no curve to draw.</p></section>\n";
    }
    return;
  }
  part.text() += "<section id=\"models\"><h2>Models</h2>\n";
  const size_t n = document.models.size();
  unsigned threads =
      options.threads != 0 ? options.threads : std::min(4u, std::thread::hardware_concurrency());
  if (n < kParallelModels) threads = 1;
  if (threads <= 1) {
    for (size_t m = 0; m < n; ++m) {
      ModelSection(document, index, m, part);
      part.flush();
    }
  } else {
    ParallelModelSections(document, options, index, threads, part);
  }
  part.text() += "</section>\n";
}

}  // namespace vortanik::plot
