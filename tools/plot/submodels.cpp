// submodels.cpp — the submodels' section of the report. A submodel inherits its voltages from
// the models that add it, so its VI tables are drawn on their own axes, with no operating range;
// its pulse tables are V-T tables, drawn as the corners of a VI table are, against time.
#include "submodels.hpp"

#include <string_view>

#include "text.hpp"

namespace vortanik::plot {

namespace {

struct SubmodelTable {
  const char *key;      // id part and short name, "gnd-clamp"
  const char *keyword;  // "[GND Clamp]"
  const char *title;    // "GND Clamp"
  const char *x;        // what the voltage column measures
  const std::optional<VITable> Submodel::*table;
};
// The tables of the supply side give their voltages from the rail down to the pin.
constexpr SubmodelTable kVITables[] = {
    {"pulldown", "[Pulldown]", "Pulldown", "Voltage", &Submodel::pulldown},
    {"pullup", "[Pullup]", "Pullup", "Vrail − Vpin", &Submodel::pullup},
    {"gnd-clamp", "[GND Clamp]", "GND Clamp", "Voltage", &Submodel::gnd_clamp},
    {"power-clamp", "[POWER Clamp]", "POWER Clamp", "Vrail − Vpin", &Submodel::power_clamp},
};

struct PulseRef {
  const char *key;      // "gnd-pulse"
  const char *keyword;  // "[GND Pulse Table]"
  const char *title;    // "GND Pulse Table"
  const char *y;        // what the voltage columns measure
  const std::optional<PulseTable> Submodel::*table;
};
constexpr PulseRef kPulseTables[] = {
    {"gnd-pulse", "[GND Pulse Table]", "GND Pulse Table", "Offset added to the GND clamp",
     &Submodel::gnd_pulse_table},
    {"power-pulse", "[POWER Pulse Table]", "POWER Pulse Table", "Offset taken from the POWER clamp",
     &Submodel::power_pulse_table},
};

struct CornerRef {
  const char *name;
  Dash dash;
  std::optional<double> WaveformRow::*value;
};
constexpr CornerRef kCorners[] = {{"typ", Dash::solid, &WaveformRow::typ},
                                  {"min", Dash::dashed, &WaveformRow::min},
                                  {"max", Dash::dotted, &WaveformRow::max}};

std::string Plural(size_t n, const char *one, const char *many) {
  std::string out;
  append_count(out, n);
  return out + " " + (n == 1 ? one : many);
}

// A pulse table's corners against time: the rows with a time and the corner's voltage.
Chart PulseChart(const std::string &owner, const std::string &anchor, const PulseRef &ref,
                 const PulseTable &pulse, std::vector<std::string> &notes) {
  Chart chart;
  chart.id = anchor;
  chart.title = owner + " — " + ref.title;
  chart.x_quantity = "Time";
  chart.x_unit = "s";
  chart.y_quantity = ref.y;
  chart.y_unit = "V";
  size_t no_time = 0;
  for (const WaveformRow &row : pulse.rows) no_time += !row.time;
  if (no_time != 0) {
    notes.push_back(Plural(no_time, "row has", "rows have") + " no time (NA): left out.");
  }
  for (size_t k = 0; k < std::size(kCorners); ++k) {
    const CornerRef &corner = kCorners[k];
    Series series{corner.name, static_cast<int>(k), corner.dash, {}};
    size_t missing = 0, too_large = 0;
    for (const WaveformRow &row : pulse.rows) {
      if (!row.time) continue;
      const std::optional<double> &v = row.*corner.value;
      if (!v) {
        ++missing;
        continue;
      }
      const Point p{*row.time, *v};
      if (drawable(p)) {
        series.points.push_back(p);
      } else {
        ++too_large;
      }
    }
    const std::string who = corner.name;
    if (too_large != 0) {
      notes.push_back(who + ": " + Plural(too_large, "value", "values") +
                      " not finite or beyond ±1e200: left out.");
    }
    if (series.points.empty()) {
      if (too_large == 0 && !pulse.rows.empty()) {
        notes.push_back(who + ": no value given (NA) in any row: not drawn.");
      }
      continue;
    }
    if (missing != 0) {
      notes.push_back(who + ": " + Plural(missing, "row", "rows") +
                      " NA: left out, the line joins the rows on each side.");
    }
    if (series.points.size() == 1) notes.push_back(who + ": a single usable row: drawn as a dot.");
    chart.legend.push_back({corner.name, static_cast<int>(k), corner.dash});
    chart.series.push_back(std::move(series));
  }
  if (pulse.rows.empty()) {
    chart.empty_reason = std::string("The ") + ref.keyword + " table has no rows.";
  } else if (chart.series.empty()) {
    chart.empty_reason = "No row has both a time and a voltage: nothing to draw.";
  }
  return chart;
}

// The models that add the submodel, each with the mode it is added in.
void AddedBy(const Document &document, const Submodel &submodel,
             const std::unordered_map<std::string, size_t> &models, std::string &out) {
  bool any = false;
  for (const Model &model : document.models) {
    for (const AddSubmodel &added : model.add_submodels) {
      if (added.submodel != submodel.name) continue;
      out += any ? ", " : " · added by ";
      any = true;
      const auto it = models.find(model.name);
      if (it != models.end()) {
        out += "<a href=\"#model-" + std::to_string(it->second + 1) + "\">";
        append_escaped(out, model.name);
        out += "</a>";
      } else {
        append_escaped(out, model.name);
      }
      out += " (";
      append_escaped(out, added.mode.empty() ? std::string_view("mode not valid") : added.mode);
      out += ")";
    }
  }
  if (!any) out += " · added by no model";
}

void Values(const Submodel &submodel, const std::string &anchor, PagePart &part) {
  std::string &out = part.text();
  out += "<div class=\"box\" id=\"" + anchor +
         "-values\"><h4>Values</h4>"
         "<table><tr><th></th><th class=\"num\">typ</th><th class=\"num\">min</th>"
         "<th class=\"num\">max</th></tr>";
  if (const std::optional<SubmodelSpec> &spec = submodel.submodel_spec) {
    part.triple_row("V_trigger_r", spec->v_trigger_r, "V");
    part.triple_row("V_trigger_f", spec->v_trigger_f, "V");
    part.triple_row("Off_delay", spec->off_delay, "s");
  }
  if (submodel.ramp) part.ramp_rows(*submodel.ramp);
  if (const std::optional<InitialDelay> &delay = submodel.initial_delay) {
    part.triple_row("Initial Delay V-T", delay->v_t, "s");
    part.triple_row("Initial Delay I-T", delay->i_t, "s");
  }
  out += "</table></div>";
}

void Section(const Document &document, size_t s, const std::vector<size_t> &findings,
             const std::unordered_map<std::string, size_t> &models, PagePart &part) {
  const Submodel &submodel = document.submodels[s];
  const std::string anchor = submodel_anchor(s);
  std::string &out = part.text();
  out += "<section class=\"record submodel\" id=\"" + anchor + "\"><h3>Submodel ";
  append_escaped(out, submodel.name);
  out += " <span class=\"tag\">";
  append_escaped(out, submodel.submodel_type.empty() ? std::string_view("Submodel_type not given")
                                                     : submodel.submodel_type);
  out += "</span></h3><p class=\"meta\">line " + std::to_string(submodel.line);
  AddedBy(document, submodel, models, out);
  out += "</p><div class=\"top\">";
  Values(submodel, anchor, part);
  part.finding_box(findings);
  part.text() += "</div><div class=\"plots\">";
  bool any = false;
  for (const SubmodelTable &ref : kVITables) {
    if (const std::optional<VITable> &table = submodel.*ref.table) {
      part.vi_plot(submodel.name, anchor + "-" + ref.key, ref.key, ref.keyword, ref.title, ref.x,
                   *table);
      any = true;
    }
  }
  if (!submodel.rising.empty()) {
    part.waveform_plot(submodel.name, anchor + "-rising", "rising", "Rising waveforms",
                       submodel.rising);
    any = true;
  }
  if (!submodel.falling.empty()) {
    part.waveform_plot(submodel.name, anchor + "-falling", "falling", "Falling waveforms",
                       submodel.falling);
    any = true;
  }
  for (const PulseRef &ref : kPulseTables) {
    if (const std::optional<PulseTable> &pulse = submodel.*ref.table) {
      const std::string id = anchor + "-" + ref.key;
      std::vector<std::string> notes;
      const Chart chart = PulseChart(submodel.name, id, ref, *pulse, notes);
      part.figure(chart, id, submodel.name, ref.key, std::move(notes));
      any = true;
    }
  }
  std::string &rest = part.text();
  rest += "</div>";
  if (!any) rest += "<p class=\"meta\">No table: nothing to draw.</p>";
  rest += "</section>\n";
}

}  // namespace

std::string submodel_anchor(size_t s) { return "submodel-" + std::to_string(s + 1); }

std::vector<SubmodelRecord> submodel_records(const Submodel &submodel, size_t s) {
  const std::string anchor = submodel_anchor(s), label = "Submodel " + submodel.name;
  std::vector<SubmodelRecord> records;
  records.push_back({submodel.line, anchor, label});
  for (const SubmodelTable &ref : kVITables) {
    if (const std::optional<VITable> &table = submodel.*ref.table) {
      records.push_back({table->line, anchor + "-" + ref.key, label + " · " + ref.keyword});
    }
  }
  for (const PulseRef &ref : kPulseTables) {
    if (const std::optional<PulseTable> &pulse = submodel.*ref.table) {
      records.push_back({pulse->line, anchor + "-" + ref.key, label + " · " + ref.keyword});
    }
  }
  if (submodel.submodel_spec) {
    records.push_back(
        {submodel.submodel_spec->line, anchor + "-values", label + " · [Submodel Spec]"});
  }
  if (submodel.ramp)
    records.push_back({submodel.ramp->line, anchor + "-values", label + " · [Ramp]"});
  for (size_t w = 0; w < submodel.rising.size(); ++w) {
    records.push_back({submodel.rising[w].line, anchor + "-rising",
                       label + " · [Rising Waveform] " + std::to_string(w + 1)});
  }
  for (size_t w = 0; w < submodel.falling.size(); ++w) {
    records.push_back({submodel.falling[w].line, anchor + "-falling",
                       label + " · [Falling Waveform] " + std::to_string(w + 1)});
  }
  return records;
}

void write_submodels(const Document &document, const std::vector<std::vector<size_t>> &findings,
                     const std::unordered_map<std::string, size_t> &models, PagePart &part) {
  if (document.submodels.empty()) return;
  part.text() += "<section id=\"submodels\"><h2>Submodels</h2>\n";
  for (size_t s = 0; s < document.submodels.size(); ++s) {
    Section(document, s, findings[s], models, part);
    part.flush();
  }
  part.text() += "</section>\n";
}

}  // namespace vortanik::plot
