// submodels.cpp — the submodels' section of the report. A submodel inherits its voltages from
// the models that add it, so its VI tables are drawn on their own axes, with no operating range
// and no thresholds; its pulse tables are V-T tables, drawn against time as a waveform is.
#include "submodels.hpp"

#include <optional>
#include <string_view>

#include "models.hpp"
#include "text.hpp"
#include "writer.hpp"

namespace vortanik::plot {

namespace {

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

struct Edge {
  const char *key, *title, *keyword;
  const std::vector<Waveform> Submodel::*waveforms;
};
constexpr Edge kEdges[] = {
    {"rising", "Rising waveforms", "[Rising Waveform] ", &Submodel::rising},
    {"falling", "Falling waveforms", "[Falling Waveform] ", &Submodel::falling},
};

// The models that add the submodel, each with the mode it is added in.
void AddedBy(const Document &document, const PageIndex &index, const Submodel &submodel,
             std::string &out) {
  bool any = false;
  for (const Model &model : document.models) {
    for (const AddSubmodel &added : model.add_submodels) {
      if (added.submodel != submodel.name) continue;
      out += any ? ", " : " · added by ";
      any = true;
      const auto it = index.models.find(model.name);
      if (it != index.models.end()) {
        out += "<a href=\"#" + model_anchor(it->second) + "\">";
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
  part.text() += "<div class=\"box\" id=\"" + anchor +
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
  part.text() += "</table></div>";
}

// A pulse table alone in its plot: its corners in one colour, told apart by their dashes.
TimePlot PulsePlot(const PulseRef &ref, const PulseTable &pulse) {
  TimePlot plot{ref.key,
                ref.title,
                ref.y,
                "V",
                pulse.rows.empty() ? std::string("The ") + ref.keyword + " table has no rows."
                                   : std::string("No row has both a time and a voltage: nothing "
                                                 "to draw."),
                {}};
  plot.tables.push_back({"", 0, "", "", 0, &pulse.rows});
  return plot;
}

void Section(const Document &document, const PageIndex &index, size_t s, PagePart &part) {
  const Submodel &submodel = document.submodels[s];
  const Owner owner{submodel.name, submodel_anchor(s)};
  std::string &out = part.text();
  out += "<section class=\"record submodel\" id=\"" + owner.anchor + "\"><h3>Submodel ";
  append_escaped(out, submodel.name);
  out += " <span class=\"tag\">";
  append_escaped(out, submodel.submodel_type.empty() ? std::string_view("Submodel_type not given")
                                                     : submodel.submodel_type);
  out += "</span></h3><p class=\"meta\">line " + std::to_string(submodel.line);
  AddedBy(document, index, submodel, out);
  out += "</p><div class=\"top\">";
  Values(submodel, owner.anchor, part);
  part.finding_box(owner.anchor);
  part.text() += "</div><div class=\"plots\">";
  bool any = false;
  for (const PartTable &table : vi_tables(submodel)) {
    part.vi_plot(owner, table, std::nullopt, {});
    any = true;
  }
  for (const Edge &edge : kEdges) {
    const std::vector<Waveform> &waveforms = submodel.*edge.waveforms;
    if (waveforms.empty()) continue;
    part.time_plot(owner, waveform_plot(edge.key, edge.title, waveforms), {});
    any = true;
  }
  for (const PulseRef &ref : kPulseTables) {
    if (const std::optional<PulseTable> &pulse = submodel.*ref.table) {
      part.time_plot(owner, PulsePlot(ref, *pulse), {});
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

std::vector<PartRecord> submodel_records(const Document &document) {
  std::vector<PartRecord> records;
  for (size_t s = 0; s < document.submodels.size(); ++s) {
    const Submodel &submodel = document.submodels[s];
    const std::string anchor = submodel_anchor(s), label = "Submodel " + submodel.name;
    const auto add = [&](unsigned long line, const std::string &key, const std::string &what) {
      records.push_back({line, anchor + "-" + key, label + " · " + what, anchor});
    };
    records.push_back({submodel.line, anchor, label, anchor, "Submodel '", submodel.name});
    for (const PartTable &table : vi_tables(submodel)) add(table.line, table.key, table.keyword);
    for (const PulseRef &ref : kPulseTables) {
      if (const std::optional<PulseTable> &pulse = submodel.*ref.table) {
        add(pulse->line, ref.key, ref.keyword);
      }
    }
    if (submodel.submodel_spec) add(submodel.submodel_spec->line, "values", "[Submodel Spec]");
    if (submodel.ramp) add(submodel.ramp->line, "values", "[Ramp]");
    for (const Edge &edge : kEdges) {
      const std::vector<Waveform> &waveforms = submodel.*edge.waveforms;
      for (size_t w = 0; w < waveforms.size(); ++w) {
        add(waveforms[w].line, edge.key, edge.keyword + std::to_string(w + 1));
      }
    }
  }
  return records;
}

void submodel_contents(const Document &document, PagePart &part) {
  std::string &out = part.text();
  for (size_t s = 0; s < document.submodels.size(); ++s) {
    out += "<a href=\"#" + submodel_anchor(s) + "\">Submodel ";
    append_escaped(out, document.submodels[s].name);
    out += "</a>";
  }
}

void write_submodels(const Document &document, const PageIndex &index, PagePart &part) {
  if (document.submodels.empty()) return;
  part.text() += "<section id=\"submodels\"><h2>Submodels</h2>\n";
  for (size_t s = 0; s < document.submodels.size(); ++s) {
    Section(document, index, s, part);
    part.flush();
  }
  part.text() += "</section>\n";
}

}  // namespace vortanik::plot
