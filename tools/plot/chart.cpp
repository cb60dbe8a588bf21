// chart.cpp — SVG plots: the axes' ticks, the reduction of long curves to what the screen can
// show, and the drawing itself, marks and legend included.
#include "chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "layout.hpp"
#include "text.hpp"

namespace vortanik::plot {

namespace {

// Layout in user units (one CSS pixel at the page's default width).
constexpr double kWidth = 656;
constexpr double kLeft = 76;
constexpr double kRight = kLeft + static_cast<double>(kPlotColumns);
// With a title of one line and no subtitle; more lines move everything below them down.
constexpr double kTop = 40;
constexpr double kBottom = 320;
constexpr double kLegendTop = 378;
constexpr double kLegendRow = 20;
constexpr double kLegendLine = 15;  // between the lines of one legend label
constexpr double kTitleSize = 15, kTitleLine = 19;
constexpr double kSubtitleSize = 12, kSubtitleLine = 16;
constexpr double kTextRight = kWidth - 8;  // no text goes past this
// A legend entry: its line sample, then its label; the room after it.
constexpr double kSampleWidth = 34, kEntryGap = 18;

constexpr const char *kPalette[] = {"#1f5fbf", "#d1495b", "#2a9d4b", "#8e44ad",
                                    "#e08a00", "#00838f", "#6d4c41", "#c2185b"};
constexpr int kPaletteSize = static_cast<int>(std::size(kPalette));

// Negative indices are the neutral grey of keys that stand for no one curve.
const char *Colour(int index) { return index < 0 ? "#4a5563" : kPalette[index % kPaletteSize]; }

// Darker and duller than the curves', so that a thin mark is not taken for a curve.
constexpr const char *kMarkPalette[] = {"#9c6500", "#006064", "#6a1b9a", "#455a64"};
const char *MarkColour(int index) {
  constexpr int size = static_cast<int>(std::size(kMarkPalette));
  return kMarkPalette[((index % size) + size) % size];
}

void AppendDash(std::string &out, Dash dash) {
  switch (dash) {
    case Dash::solid: break;
    case Dash::dashed: out += " stroke-dasharray=\"7 4\""; break;
    case Dash::dotted: out += " stroke-dasharray=\"1.5 3.5\" stroke-linecap=\"round\""; break;
    case Dash::dash_dot: out += " stroke-dasharray=\"8 3 1.5 3\""; break;
  }
}

void AppendText(std::string &out, double x, double y, const char *attributes,
                std::string_view raw) {
  out += "<text x=\"";
  append_tenths(out, x);
  out += "\" y=\"";
  append_tenths(out, y);
  out += '"';
  if (*attributes != '\0') {
    out += ' ';
    out += attributes;
  }
  out += '>';
  append_escaped(out, raw);
  out += "</text>";
}

std::string AxisLabel(const std::string &quantity, const std::string &unit, const Axis &axis) {
  return quantity + " (" + axis.unit_prefix + unit + ")";
}

// Lines of one text: a single line as a plain text element, more as tspans of one, `step` apart.
void AppendLines(std::string &out, double x, double y, double step, const char *attributes,
                 const std::vector<std::string> &lines) {
  if (lines.size() == 1) {
    AppendText(out, x, y, attributes, lines[0]);
    return;
  }
  out += "<text";
  if (*attributes != '\0') {
    out += ' ';
    out += attributes;
  }
  out += '>';
  for (const std::string &line : lines) {
    out += "<tspan x=\"";
    append_tenths(out, x);
    out += "\" y=\"";
    append_tenths(out, y);
    out += "\">";
    append_escaped(out, line);
    out += "</tspan>";
    y += step;
  }
  out += "</text>";
}

// The rectangle of the plot area (from top to bottom), drawn with the given paint.
void AppendFrame(std::string &out, double top, double bottom, const char *paint) {
  out += "<rect class=\"frame\" x=\"";
  append_tenths(out, kLeft);
  out += "\" y=\"";
  append_tenths(out, top);
  out += "\" width=\"";
  append_tenths(out, kRight - kLeft);
  out += "\" height=\"";
  append_tenths(out, bottom - top);
  out += "\" ";
  out += paint;
  out += "/>";
}

}  // namespace

Axis make_axis(double lo, double hi, int target) {
  Axis axis;
  const double size = std::max(std::fabs(lo), std::fabs(hi));
  if (hi - lo <= size * 1e-9) {
    const double centre = lo / 2 + hi / 2;
    const double half = centre != 0.0 ? std::fabs(centre) / 10 : 1.0;
    lo = centre - half;
    hi = centre + half;
    axis.widened = true;
  }
  const double raw = (hi - lo) / std::max(target, 1);
  int k = static_cast<int>(std::floor(std::log10(raw)));
  const double fraction = raw / std::pow(10.0, k);
  int mantissa = 10;
  for (const int m : {1, 2, 5}) {
    if (fraction <= m * (1 + 1e-9)) {
      mantissa = m;
      break;
    }
  }
  if (mantissa == 10) {
    mantissa = 1;
    ++k;
  }
  const double step = mantissa * std::pow(10.0, k);
  // The ends are whole steps; a quotient a hair off a whole number is taken as that number.
  const long long from = static_cast<long long>(std::floor(lo / step + 1e-9));
  const long long last = static_cast<long long>(std::ceil(hi / step - 1e-9));
  // The ends take in the values even where that tolerance put a whole step a hair inside them.
  axis.lo = std::min(static_cast<double>(from) * step, lo);
  axis.hi = std::max(static_cast<double>(last) * step, hi);

  const int exponent3 = engineering_exponent(std::max(std::fabs(axis.lo), std::fabs(axis.hi)));
  if (exponent3 >= -18 && exponent3 <= 12) {
    axis.unit_prefix = si_prefix(exponent3);
  } else {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "×1e%d ", exponent3);
    axis.unit_prefix = buffer;
  }
  const int decimals = std::max(0, exponent3 - k);
  const double scale = std::pow(10.0, exponent3);
  for (long long i = from; i <= last; ++i) {
    const double value = i == 0 ? 0.0 : static_cast<double>(i) * step;
    axis.ticks.push_back(value);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value / scale);
    std::string label = buffer;
    // Text of a minus sign; a rounded zero is unsigned.
    if (label[0] == '-') {
      if (label.find_first_not_of("-0.") == std::string::npos) {
        label.erase(0, 1);
      } else {
        label.replace(0, 1, "−");
      }
    }
    axis.labels.push_back(label);
  }
  return axis;
}

std::vector<size_t> reduce_points(const std::vector<Point> &points, double x_lo, double x_hi,
                                  size_t columns, size_t bound) {
  std::vector<size_t> kept;
  const size_t n = points.size();
  if (n <= bound || columns == 0 || !(x_hi > x_lo)) {
    kept.resize(n);
    for (size_t i = 0; i < n; ++i) kept[i] = i;
    return kept;
  }
  size_t extremes[4] = {0, 0, 0, 0};  // least x, greatest x, least y, greatest y
  for (size_t i = 1; i < n; ++i) {
    if (points[i].x < points[extremes[0]].x) extremes[0] = i;
    if (points[i].x > points[extremes[1]].x) extremes[1] = i;
    if (points[i].y < points[extremes[2]].y) extremes[2] = i;
    if (points[i].y > points[extremes[3]].y) extremes[3] = i;
  }
  const double per_column = static_cast<double>(columns) / (x_hi - x_lo);
  const auto column = [&](size_t i) {
    const double c = std::floor((points[i].x - x_lo) * per_column);
    return static_cast<long long>(std::clamp(c, 0.0, static_cast<double>(columns - 1)));
  };
  size_t start = 0;
  while (start < n) {
    const long long c = column(start);
    size_t end = start + 1;
    size_t low = start, high = start;
    while (end < n && column(end) == c) {
      if (points[end].y < points[low].y) low = end;
      if (points[end].y > points[high].y) high = end;
      ++end;
    }
    size_t run[8] = {start, low, high, end - 1};
    size_t count = 4;
    for (const size_t e : extremes) {
      if (e >= start && e < end) run[count++] = e;
    }
    for (size_t k = 1; k < count; ++k) {  // a handful: insertion
      for (size_t j = k; j > 0 && run[j - 1] > run[j]; --j) std::swap(run[j - 1], run[j]);
    }
    for (size_t k = 0; k < count; ++k) {
      if (k == 0 || run[k] != run[k - 1]) kept.push_back(run[k]);
    }
    start = end;
  }
  return kept;
}

Rendered render(const Chart &chart) {
  Rendered rendered;
  std::string &out = rendered.svg;

  // The title's and subtitle's lines set where the plot area starts.
  std::vector<std::string> title = wrap_lines(chart.title, kTextRight - kLeft, kTitleSize, true);
  if (title.empty()) title.emplace_back();
  const std::vector<std::string> subtitle =
      wrap_lines(chart.subtitle, kTextRight - kLeft, kSubtitleSize);
  const double shift = kTitleLine * static_cast<double>(title.size() - 1) +
                       kSubtitleLine * static_cast<double>(subtitle.size());
  const double top = kTop + shift, bottom = kBottom + shift;

  // The data's extent, over every series.
  bool any = false;
  double x_lo = 0, x_hi = 0, y_lo = 0, y_hi = 0;
  for (const Series &series : chart.series) {
    for (const Point &p : series.points) {
      if (!drawable(p)) continue;
      if (!any) {
        x_lo = x_hi = p.x;
        y_lo = y_hi = p.y;
        any = true;
      }
      x_lo = std::min(x_lo, p.x);
      x_hi = std::max(x_hi, p.x);
      y_lo = std::min(y_lo, p.y);
      y_hi = std::max(y_hi, p.y);
    }
  }
  const Axis ax = any ? make_axis(x_lo, x_hi, 7) : Axis{};
  const Axis ay = any ? make_axis(y_lo, y_hi, 6) : Axis{};

  // The marks within their axis' ends; the rest are named in the notes.
  std::vector<const Mark *> marks;
  for (const Mark &mark : chart.marks) {
    if (!any) break;
    const Axis &axis = mark.vertical ? ax : ay;
    if (drawable(mark.value) && mark.value >= axis.lo && mark.value <= axis.hi) {
      marks.push_back(&mark);
      continue;
    }
    const std::string &unit = mark.vertical ? chart.x_unit : chart.y_unit;
    rendered.notes.push_back(mark.label + ": beyond the plot's " + (mark.vertical ? "x" : "y") +
                             " axis (" + engineering(axis.lo, unit) + " to " +
                             engineering(axis.hi, unit) + "), not marked.");
  }

  // The legend's rows, laid out next: they set the height. Entries of one line share rows; a
  // label too long for one has rows of its own. The curves' entries come first, then the
  // marks'.
  struct Placed {
    double x, y;
    const std::string *label;
    const char *stroke;
    Dash dash;
    std::vector<std::string> lines;
  };
  struct Entry {
    const std::string *label;
    const char *stroke;
    Dash dash;
  };
  std::vector<Entry> entries;
  for (const LegendEntry &entry : chart.legend) {
    entries.push_back({&entry.label, Colour(entry.color), entry.dash});
  }
  for (const Mark *mark : marks)
    entries.push_back({&mark->label, MarkColour(mark->color), mark->dash});
  std::vector<Placed> placed;
  double x = kLeft, y = kLegendTop + shift;
  for (const Entry &entry : entries) {
    std::vector<std::string> lines =
        wrap_lines(*entry.label, kTextRight - kLeft - kSampleWidth, kSubtitleSize);
    if (lines.empty()) lines.emplace_back();
    double widest = 0;
    for (const std::string &line : lines) {
      widest = std::max(widest, text_width(line, kSubtitleSize));
    }
    const double width = kSampleWidth + widest + kEntryGap;
    if (x != kLeft && (lines.size() > 1 || x + width > kTextRight)) {
      x = kLeft;
      y += kLegendRow;
    }
    const size_t count = lines.size();
    placed.push_back({x, y, entry.label, entry.stroke, entry.dash, std::move(lines)});
    if (count > 1) {
      y += kLegendLine * static_cast<double>(count - 1);
      x = kTextRight;  // the next entry starts a row of its own
    } else {
      x += width;
    }
  }
  const double height = placed.empty() ? kLegendTop + shift - 8 : y + 10;

  const std::string &id = chart.id;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" id=\"";
  out += id;
  out += "-svg\" viewBox=\"0 0 ";
  append_tenths(out, kWidth);
  out += ' ';
  append_tenths(out, height);
  out += "\" width=\"";
  append_tenths(out, kWidth);
  out += "\" height=\"";
  append_tenths(out, height);
  out += "\" role=\"img\" aria-labelledby=\"";
  out += id;
  out +=
      "-title\" font-family=\"'DejaVu Sans', 'Segoe UI', Helvetica, Arial, sans-serif\" "
      "font-size=\"12\" fill=\"#1d2733\">";
  out += "<title id=\"";
  out += id;
  out += "-title\">";
  append_escaped(out, chart.title);
  out += "</title>";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>";
  AppendLines(out, kLeft, 24, kTitleLine,
              "class=\"chart-title\" font-size=\"15\" font-weight=\"bold\"", title);
  if (!subtitle.empty()) {
    AppendLines(out, kLeft, 24 + kTitleLine * static_cast<double>(title.size() - 1) + kSubtitleLine,
                kSubtitleLine, "class=\"chart-subtitle\" fill=\"#5b6673\"", subtitle);
  }

  if (!any) {
    AppendFrame(out, top, bottom, "fill=\"#f6f7f9\" stroke=\"#8a94a0\" stroke-dasharray=\"4 3\"");
    const std::string reason =
        chart.empty_reason.empty() ? std::string("Nothing to draw.") : chart.empty_reason;
    const std::vector<std::string> lines = wrap_lines(reason, kRight - kLeft - 40, 14);
    double line_y = (top + bottom) / 2 - 9.0 * static_cast<double>(lines.size() - 1);
    for (const std::string &line : lines) {
      AppendText(out, (kLeft + kRight) / 2, line_y,
                 "class=\"empty-reason\" text-anchor=\"middle\" font-size=\"14\"", line);
      line_y += 18;
    }
    out += "</svg>";
    return rendered;
  }

  const double sx = (kRight - kLeft) / (ax.hi - ax.lo);
  const double sy = (bottom - top) / (ay.hi - ay.lo);
  const auto px = [&](double v) { return kLeft + (v - ax.lo) * sx; };
  const auto py = [&](double v) { return bottom - (v - ay.lo) * sy; };

  // Grid, zero lines, frame.
  out += "<g class=\"grid\" stroke=\"#e2e6eb\" stroke-width=\"1\">";
  for (const double t : ax.ticks) {
    out += "<line x1=\"";
    append_tenths(out, px(t));
    out += "\" x2=\"";
    append_tenths(out, px(t));
    out += "\" y1=\"";
    append_tenths(out, top);
    out += "\" y2=\"";
    append_tenths(out, bottom);
    out += "\"/>";
  }
  for (const double t : ay.ticks) {
    out += "<line x1=\"";
    append_tenths(out, kLeft);
    out += "\" x2=\"";
    append_tenths(out, kRight);
    out += "\" y1=\"";
    append_tenths(out, py(t));
    out += "\" y2=\"";
    append_tenths(out, py(t));
    out += "\"/>";
  }
  out += "</g><g class=\"zero\" stroke=\"#9aa5b1\" stroke-width=\"1\">";
  if (ax.lo < 0 && ax.hi > 0) {
    out += "<line x1=\"";
    append_tenths(out, px(0));
    out += "\" x2=\"";
    append_tenths(out, px(0));
    out += "\" y1=\"";
    append_tenths(out, top);
    out += "\" y2=\"";
    append_tenths(out, bottom);
    out += "\"/>";
  }
  if (ay.lo < 0 && ay.hi > 0) {
    out += "<line x1=\"";
    append_tenths(out, kLeft);
    out += "\" x2=\"";
    append_tenths(out, kRight);
    out += "\" y1=\"";
    append_tenths(out, py(0));
    out += "\" y2=\"";
    append_tenths(out, py(0));
    out += "\"/>";
  }
  out += "</g>";
  AppendFrame(out, top, bottom, "fill=\"none\" stroke=\"#5b6673\"");

  // Tick labels and axis labels.
  out += "<g class=\"ticks\" fill=\"#3a4552\">";
  for (size_t i = 0; i < ax.ticks.size(); ++i) {
    AppendText(out, px(ax.ticks[i]), bottom + 17, "text-anchor=\"middle\"", ax.labels[i]);
  }
  for (size_t i = 0; i < ay.ticks.size(); ++i) {
    AppendText(out, kLeft - 7, py(ay.ticks[i]) + 4, "text-anchor=\"end\"", ay.labels[i]);
  }
  out += "</g>";
  AppendText(out, (kLeft + kRight) / 2, bottom + 42,
             "class=\"axis-label\" text-anchor=\"middle\" font-size=\"13\"",
             AxisLabel(chart.x_quantity, chart.x_unit, ax));
  out +=
      "<text class=\"axis-label\" text-anchor=\"middle\" font-size=\"13\" "
      "transform=\"translate(18 ";
  append_tenths(out, (top + bottom) / 2);
  out += ") rotate(-90)\">";
  append_escaped(out, AxisLabel(chart.y_quantity, chart.y_unit, ay));
  out += "</text>";

  // The marks, under the curves, each across the whole plot area.
  if (!marks.empty()) {
    out += "<g class=\"marks\" stroke-width=\"1.2\" stroke-opacity=\"0.9\">";
    for (const Mark *mark : marks) {
      const double at = mark->vertical ? px(mark->value) : py(mark->value);
      out += "<line class=\"mark\" data-mark=\"";
      out += mark->key;
      out += "\" x1=\"";
      append_tenths(out, mark->vertical ? at : kLeft);
      out += "\" x2=\"";
      append_tenths(out, mark->vertical ? at : kRight);
      out += "\" y1=\"";
      append_tenths(out, mark->vertical ? top : at);
      out += "\" y2=\"";
      append_tenths(out, mark->vertical ? bottom : at);
      out += "\" stroke=\"";
      out += MarkColour(mark->color);
      out += '"';
      AppendDash(out, mark->dash);
      out += "><title>";
      append_escaped(out, mark->label);
      out += "</title></line>";
    }
    out += "</g>";
  }

  // Markers at the points of short curves, one per colour used.
  std::vector<int> colours;
  for (const Series &series : chart.series) {
    if (std::find(colours.begin(), colours.end(), series.color) == colours.end()) {
      colours.push_back(series.color);
    }
  }
  out += "<defs>";
  for (const int c : colours) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "-m%d", c < 0 ? 99 : c);
    out += "<marker id=\"";
    out += id;
    out += buffer;
    out +=
        "\" viewBox=\"0 0 6 6\" refX=\"3\" refY=\"3\" markerWidth=\"6\" markerHeight=\"6\" "
        "markerUnits=\"userSpaceOnUse\"><circle cx=\"3\" cy=\"3\" r=\"2.2\" fill=\"";
    out += Colour(c);
    out += "\"/></marker>";
  }
  out += "</defs>";

  // The curves.
  constexpr size_t kMarkedPoints = 60;
  out += "<g class=\"curves\" fill=\"none\" stroke-width=\"1.7\" stroke-linejoin=\"round\">";
  for (const Series &series : chart.series) {
    // Callers pass drawable points as a rule: a copy is made only when some are not.
    std::vector<Point> filtered;
    const bool all = std::all_of(series.points.begin(), series.points.end(),
                                 [](const Point &p) { return drawable(p); });
    if (!all) {
      for (const Point &p : series.points) {
        if (drawable(p)) filtered.push_back(p);
      }
    }
    const std::vector<Point> &finite = all ? series.points : filtered;
    if (finite.empty()) continue;
    const char *colour = Colour(series.color);
    if (finite.size() == 1) {
      out += "<circle class=\"curve\" data-curve=\"";
      out += series.key;
      out += "\" cx=\"";
      append_tenths(out, px(finite[0].x));
      out += "\" cy=\"";
      append_tenths(out, py(finite[0].y));
      out += "\" r=\"3.5\" fill=\"";
      out += colour;
      out += "\" stroke=\"none\"/>";
      continue;
    }
    const std::vector<size_t> kept = reduce_points(finite, ax.lo, ax.hi, kPlotColumns, kPointBound);
    if (kept.size() < finite.size()) {
      std::string note = series.key + ": ";
      append_count(note, finite.size(), true);
      note += " points drawn with ";
      append_count(note, kept.size(), true);
      note +=
          ": of the points that fall into one pixel column one after another, the first, "
          "lowest, highest and last are drawn.";
      rendered.notes.push_back(note);
    }
    out += "<polyline class=\"curve\" data-curve=\"";
    out += series.key;
    out += "\" stroke=\"";
    out += colour;
    out += '"';
    AppendDash(out, series.dash);
    if (kept.size() <= kMarkedPoints) {
      char buffer[48];
      std::snprintf(buffer, sizeof buffer, "-m%d)", series.color < 0 ? 99 : series.color);
      for (const char *where : {" marker-start", " marker-mid", " marker-end"}) {
        out += where;
        out += "=\"url(#";
        out += id;
        out += buffer;
        out += '"';
      }
    }
    out += " points=\"";
    out.reserve(out.size() + kept.size() * 12);
    for (size_t k = 0; k < kept.size(); ++k) {
      if (k != 0) out += ' ';
      append_tenths(out, px(finite[kept[k]].x));
      out += ',';
      append_tenths(out, py(finite[kept[k]].y));
    }
    out += "\"/>";
  }
  out += "</g>";

  // The legend.
  if (!placed.empty()) {
    out += "<g class=\"legend\">";
    for (const Placed &p : placed) {
      // The whole label as the entry's title, however its lines fell.
      out += "<g class=\"legend-entry\"><title>";
      append_escaped(out, *p.label);
      out += "</title><line x1=\"";
      append_tenths(out, p.x);
      out += "\" x2=\"";
      append_tenths(out, p.x + kSampleWidth - 6);
      out += "\" y1=\"";
      append_tenths(out, p.y - 4);
      out += "\" y2=\"";
      append_tenths(out, p.y - 4);
      out += "\" stroke=\"";
      out += p.stroke;
      out += "\" stroke-width=\"2.2\"";
      AppendDash(out, p.dash);
      out += "/>";
      AppendLines(out, p.x + kSampleWidth, p.y, kLegendLine, "", p.lines);
      out += "</g>";
    }
    out += "</g>";
  }
  out += "</svg>";
  return rendered;
}

std::string standalone_svg(const Rendered &rendered) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += rendered.svg;
  out += '\n';
  return out;
}

}  // namespace vortanik::plot
