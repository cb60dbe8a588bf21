// writer.cpp — what the page's sections and its parts share: the findings boxes, the rows of
// values tables, the links to models, and the plots, one way for VI tables and one for tables
// against time, each captioned with its notes and the findings at its table.
#include "writer.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "selectors.hpp"
#include "text.hpp"

namespace vortanik::plot {

namespace {

// Where the page is handed on: in pieces of about this size.
constexpr size_t kEmitChunk = 1 << 20;
constexpr size_t kOpenFindings = 12;    // kinds of finding shown open in a findings box
constexpr size_t kCaptionFindings = 6;  // kinds of finding listed under a plot

void Text(std::string &out, std::string_view raw) { append_escaped(out, raw); }

// The curve of one corner of a table: its usable rows (a given, drawable x and y).
struct CornerCurve {
  std::vector<Point> points;
  size_t missing = 0;  // rows with an x but no value of this corner
  size_t too_large = 0;
};

template <typename Row>
CornerCurve Corner(const std::vector<Row> &rows, std::optional<double> Row::*x,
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
constexpr CornerRef kCorners[] = {
    {"typ", Dash::solid}, {"min", Dash::dashed}, {"max", Dash::dotted}};

// Notes on a corner's curve; appends to `notes`.
void CornerNotes(const std::string &who, const CornerCurve &curve, size_t rows,
                 std::vector<std::string> &notes) {
  if (curve.points.empty() && curve.too_large == 0 && rows != 0) {
    notes.push_back(who + ": no value given (NA) in any row: not drawn.");
    return;
  }
  if (curve.too_large != 0) {
    notes.push_back(who + ": " + plural(curve.too_large, "value", "values") +
                    " not finite or beyond ±1e200: left out.");
  }
  if (curve.missing != 0 && !curve.points.empty()) {
    notes.push_back(who + ": " + plural(curve.missing, "row", "rows") +
                    " NA: left out, the line joins the rows on each side.");
  }
  if (curve.points.size() == 1) notes.push_back(who + ": a single usable row: drawn as a dot.");
}

// The least and greatest x of every curve, when any has a point.
std::optional<std::pair<double, double>> XExtent(const std::vector<Series> &series) {
  std::optional<std::pair<double, double>> extent;
  for (const Series &curve : series) {
    for (const Point &p : curve.points) {
      if (!extent) extent.emplace(p.x, p.x);
      extent->first = std::min(extent->first, p.x);
      extent->second = std::max(extent->second, p.x);
    }
  }
  return extent;
}

// A note on what the whole chart shows: x values all equal.
void ExtentNotes(const Chart &chart, const char *x_word, const char *unit,
                 std::vector<std::string> &notes) {
  size_t count = 0;
  for (const Series &series : chart.series) count += series.points.size();
  const auto extent = XExtent(chart.series);
  if (extent && count > 1 && extent->first == extent->second) {
    notes.push_back(std::string("Every usable row has the same ") + x_word + " (" +
                    engineering(extent->first, unit) + "): the curves are vertical lines.");
  }
}

// A corner's name in notes: after the table's, when it has one.
std::string Who(const std::string &name, const char *corner) {
  return name.empty() ? std::string(corner) : name + " " + corner;
}

}  // namespace

const char *severity_name(Severity severity) {
  switch (severity) {
    case Severity::bug: return "bug";
    case Severity::warning: return "warning";
    case Severity::error: break;
  }
  return "error";
}

void append_value_cell(std::string &out, const std::optional<double> &value,
                       std::string_view unit) {
  if (!value) {
    out += "<td class=\"num na\">NA</td>";
    return;
  }
  out += "<td class=\"num\">";
  if (unit == "°C" || unit.empty()) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, unit.empty() ? "%.6g" : "%.6g °C", *value);
    out += buffer;
  } else {
    Text(out, engineering(*value, unit));
  }
  out += "</td>";
}

// --- What every writer looks up ----------------------------------------------------------------

PageIndex::PageIndex(const Document &document)
    : places(place_findings(document)), listed_by(model_selectors_listing(document)) {
  for (size_t m = document.models.size(); m-- > 0;) models[document.models[m].name] = m;
  for (size_t s = document.model_selectors.size(); s-- > 0;) {
    model_selectors[document.model_selectors[s].name] = s;
  }
  for (size_t p = document.package_models.size(); p-- > 0;) {
    packages[document.package_models[p].name] = p;
  }
  for (size_t f = 0; f < places.size(); ++f) {
    const FindingPlace &place = places[f];
    if (!place.owner.empty()) owner_findings[place.owner].push_back(f);
    if (!place.anchor.empty()) anchor_findings[place.anchor].push_back(f);
  }
}

const std::vector<size_t> &PageIndex::findings_of(const std::string &owner) const {
  static const std::vector<size_t> kNone;
  const auto it = owner_findings.find(owner);
  return it == owner_findings.end() ? kNone : it->second;
}

// --- The writer --------------------------------------------------------------------------------

PageWriterBase::PageWriterBase(const Document &document, const PageOptions &options,
                               const PageIndex &index,
                               const std::function<void(std::string_view)> *emit,
                               std::vector<PendingPlot> *pending)
    : doc_(document), options_(options), index_(index), emit_(emit), pending_(pending) {}

void PageWriterBase::flush() {
  if (emit_ != nullptr && out_.size() >= kEmitChunk) {
    (*emit_)(out_);
    out_.clear();
  }
}

void PageWriterBase::flush_all() {
  if (emit_ != nullptr) (*emit_)(out_);
  out_.clear();
}

std::vector<PageWriterBase::FindingGroup> PageWriterBase::Groups(
    const std::vector<size_t> &list) const {
  std::vector<FindingGroup> groups;
  std::unordered_map<std::string, size_t> index;
  for (const size_t f : list) {
    const Finding &finding = result().findings[f];
    // Texts that quote the line they are about differ only past their first line.
    std::string key = severity_name(finding.severity);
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

// A short list of findings, each kind linked to its first row in the findings table; at most
// `limit` kinds, then how many more.
void PageWriterBase::FindingList(const std::vector<FindingGroup> &groups, size_t limit) {
  out_ += "<ul class=\"flist\">";
  for (size_t g = 0; g < groups.size() && g < limit; ++g) {
    const FindingGroup &group = groups[g];
    const Finding &finding = result().findings[group.first];
    out_ += "<li><a href=\"#f-" + std::to_string(group.first + 1) + "\"><span class=\"sev ";
    out_ += severity_name(finding.severity);
    out_ += "\">";
    out_ += severity_name(finding.severity);
    out_ += "</span></a> ";
    if (!finding.code.empty()) {
      out_ += "<span class=\"code\">";
      Text(out_, finding.code);
      out_ += "</span> ";
    }
    if (group.count > 1) out_ += "×" + count_text(group.count) + ", ";
    if (group.low != 0 && group.low == group.high) {
      out_ += "line " + std::to_string(group.low) + ": ";
    } else if (group.low != 0) {
      out_ += "lines " + std::to_string(group.low) + "–" + std::to_string(group.high) + ": ";
    }
    Text(out_, group.count > 1 ? finding.text.substr(0, finding.text.find('\n')) : finding.text);
    out_ += "</li>";
  }
  if (groups.size() > limit) {
    out_ += "<li class=\"meta\">… and " + plural(groups.size() - limit, "other", "others") +
            " (see the findings table)</li>";
  }
  out_ += "</ul>";
}

void PageWriterBase::finding_box(const std::string &owner) {
  const std::vector<size_t> &list = index_.findings_of(owner);
  out_ += "<div class=\"box findings-box\"><h4>Findings</h4>";
  const std::vector<FindingGroup> groups = Groups(list);
  if (list.empty()) {
    out_ += "<p class=\"meta\">None.</p>";
  } else if (groups.size() > kOpenFindings) {
    out_ += "<details><summary>" + plural(list.size(), "finding", "findings") + "</summary>";
    FindingList(groups, SIZE_MAX);
    out_ += "</details>";
  } else {
    FindingList(groups, SIZE_MAX);
  }
  out_ += "</div>";
}

void PageWriterBase::triple_row(std::string_view label, const std::optional<TypMinMax> &triple,
                                std::string_view unit) {
  if (!triple) return;
  out_ += "<tr><th>";
  out_ += label;
  out_ += "</th>";
  append_value_cell(out_, triple->typ, unit);
  append_value_cell(out_, triple->min, unit);
  append_value_cell(out_, triple->max, unit);
  out_ += "</tr>";
}

void PageWriterBase::single_row(std::string_view label, const std::optional<double> &value,
                                std::string_view unit) {
  if (!value) return;
  out_ += "<tr><th>";
  out_ += label;
  out_ += "</th>";
  append_value_cell(out_, value, unit);
  out_ += "<td></td><td></td></tr>";
}

void PageWriterBase::ramp_rows(const Ramp &ramp) {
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
        std::snprintf(rate, sizeof rate, " (%.3g V/ns)", ramp_corner.dv / ramp_corner.dt * 1e-9);
        text += rate;
      }
      Text(out_, text);
      out_ += "</td>";
    }
    out_ += "</tr>";
  };
  edge("Ramp dV/dt_r", ramp.dv_dt_r);
  edge("Ramp dV/dt_f", ramp.dv_dt_f);
  single_row("Ramp R_load", ramp.r_load, "Ω");
}

void PageWriterBase::model_link(const std::string &name) {
  if (const auto it = index_.models.find(name); it != index_.models.end()) {
    out_ += "<a href=\"#model-" + std::to_string(it->second + 1) + "\">";
    Text(out_, name);
    out_ += "</a>";
    return;
  }
  if (const auto it = index_.model_selectors.find(name); it != index_.model_selectors.end()) {
    out_ += "<a href=\"#" + model_selector_anchor(it->second) + "\" title=\"a model selector\">";
    Text(out_, name);
    out_ += "</a>";
    return;
  }
  std::string upper;
  for (const char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "POWER" || upper == "GND" || upper == "NC") {
    Text(out_, name);
  } else {
    out_ += "<span class=\"missing\" title=\"no model of this name\">";
    Text(out_, name);
    out_ += "</span>";
  }
}

// --- Plots -------------------------------------------------------------------------------------

void PageWriterBase::Figure(const Chart &chart, const Owner &owner, std::string_view table,
                            std::vector<std::string> notes) {
  Rendered rendered = render(chart);
  const std::string name = owner.plot_prefix + std::string(table);
  out_ += "<figure class=\"plot\" id=\"" + chart.id + "\" data-plot=\"";
  out_ += name;
  out_ += "\">";
  out_ += rendered.svg;
  const auto findings = index_.anchor_findings.find(chart.id);
  notes.insert(notes.end(), rendered.notes.begin(), rendered.notes.end());
  if (!notes.empty() || findings != index_.anchor_findings.end()) {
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
    if (findings != index_.anchor_findings.end()) {
      FindingList(Groups(findings->second), kCaptionFindings);
    }
    out_ += "</figcaption>";
  }
  out_ += "</figure>";
  if (!options_.on_plot) return;
  if (pending_ != nullptr) {
    pending_->push_back({owner.name, name, std::move(rendered)});
  } else {
    options_.on_plot(owner.name, name, rendered);
  }
}

void PageWriterBase::vi_plot(const Owner &owner, const PartTable &table,
                             const std::optional<OperatingRange> &range, const Marks &marks) {
  const std::vector<VIRow> &rows = *table.rows;
  Chart chart;
  chart.id = owner.anchor + "-" + table.key;
  chart.title = owner.name + " — " + table.title;
  chart.x_quantity = table.x;
  chart.x_unit = "V";
  chart.y_quantity = table.y;
  chart.y_unit = "A";
  chart.marks = marks.lines;
  std::vector<std::string> notes;
  size_t no_voltage = 0;
  for (const VIRow &row : rows) no_voltage += !row.voltage;
  if (no_voltage != 0) {
    notes.push_back(plural(no_voltage, "row has", "rows have") +
                    " no voltage (NA): left out of every curve.");
  }
  static constexpr std::optional<double> VIRow::*kY[] = {&VIRow::typ, &VIRow::min, &VIRow::max};
  for (size_t k = 0; k < 3; ++k) {
    CornerCurve curve = Corner(rows, &VIRow::voltage, kY[k]);
    CornerNotes(kCorners[k].name, curve, rows.size(), notes);
    if (curve.points.empty()) continue;
    chart.legend.push_back({kCorners[k].name, static_cast<int>(k), kCorners[k].dash});
    chart.series.push_back(
        {kCorners[k].name, static_cast<int>(k), kCorners[k].dash, std::move(curve.points)});
  }
  if (rows.empty()) {
    chart.empty_reason = "The " + table.keyword + " table has no rows.";
  } else if (chart.series.empty()) {
    chart.empty_reason = "No row has both a voltage and a current: nothing to draw.";
  }
  ExtentNotes(chart, "voltage", "V", notes);
  if (!chart.series.empty()) notes.insert(notes.end(), marks.notes.begin(), marks.notes.end());

  // Where the sweep squeezes the operating range, that range gets a plot of its own.
  const auto extent = XExtent(chart.series);
  if (!extent || !range || !squeezes(extent->first, extent->second, *range)) {
    Figure(chart, owner, table.key, std::move(notes));
    return;
  }
  const auto [lo, hi] = *extent;
  Chart zoom = chart;
  zoom.id = chart.id + "-range";
  zoom.series = clip_series(chart.series, range->lo, range->hi);
  zoom.legend.clear();
  for (const LegendEntry &entry : chart.legend) {
    const bool drawn = std::any_of(zoom.series.begin(), zoom.series.end(),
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
    zoom_notes.push_back("The table's voltages cover " + engineering(std::max(lo, range->lo), "V") +
                         " to " + engineering(std::min(hi, range->hi), "V") +
                         " of the range: drawn as far as they go.");
  }
  if (!zoom.series.empty()) {
    zoom_notes.insert(zoom_notes.end(), marks.notes.begin(), marks.notes.end());
  }
  Figure(chart, owner, table.key, std::move(notes));
  Figure(zoom, owner, table.key + "-range", std::move(zoom_notes));
}

void PageWriterBase::time_plot(const Owner &owner, const TimePlot &plot, const Marks &marks) {
  Chart chart;
  chart.id = owner.anchor + "-" + plot.key;
  chart.title = owner.name + " — " + plot.title;
  chart.x_quantity = "Time";
  chart.x_unit = "s";
  chart.y_quantity = plot.y;
  chart.y_unit = plot.y_unit;
  chart.marks = marks.lines;
  std::vector<std::string> notes;
  bool corners_used[3] = {false, false, false};
  static constexpr std::optional<double> WaveformRow::*kY[] = {&WaveformRow::typ, &WaveformRow::min,
                                                               &WaveformRow::max};
  for (const TimeTable &table : plot.tables) {
    const std::vector<WaveformRow> &rows = *table.rows;
    const std::string label =
        table.number == 0 ? table.detail : std::to_string(table.number) + ": " + table.detail;
    if (!label.empty()) chart.legend.push_back({label, table.colour, Dash::solid});
    if (rows.empty()) {
      // A plot's only table, unnamed, says it has no rows in the plot's place.
      if (!table.name.empty()) {
        notes.push_back(table.name + (table.detail.empty() ? "" : " (" + table.detail + ")") +
                        ": no rows.");
      }
      continue;
    }
    size_t no_time = 0;
    for (const WaveformRow &row : rows) no_time += !row.time;
    if (no_time != 0) {
      notes.push_back((table.name.empty() ? std::string() : table.name + ": ") +
                      plural(no_time, "row has", "rows have") + " no time (NA): left out.");
    }
    for (size_t k = 0; k < 3; ++k) {
      CornerCurve curve = Corner(rows, &WaveformRow::time, kY[k]);
      CornerNotes(Who(table.name, kCorners[k].name), curve, rows.size(), notes);
      if (curve.points.empty()) continue;
      corners_used[k] = true;
      const std::string key =
          table.key.empty() ? std::string(kCorners[k].name) : table.key + "-" + kCorners[k].name;
      chart.series.push_back({key, table.colour, kCorners[k].dash, std::move(curve.points)});
    }
  }
  // The key to the corners' dashes, when more than typ is drawn.
  if (corners_used[1] || corners_used[2]) {
    for (size_t k = 0; k < 3; ++k) {
      if (corners_used[k]) chart.legend.push_back({kCorners[k].name, -1, kCorners[k].dash});
    }
  }
  if (chart.series.empty()) chart.empty_reason = plot.empty;
  ExtentNotes(chart, "time", "s", notes);
  if (!chart.series.empty()) notes.insert(notes.end(), marks.notes.begin(), marks.notes.end());
  Figure(chart, owner, plot.key, std::move(notes));
}

}  // namespace vortanik::plot
