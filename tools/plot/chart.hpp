// chart.hpp — one plot as SVG text: axes with ticks in engineering units, a grid, the curves,
// the thresholds marked across them, and their legend. No plotting runtime: the SVG is written
// here, point by point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vortanik::plot {

struct Point {
  double x = 0.0, y = 0.0;
};

// Values beyond this size are not drawn: spans and projections of them would overflow.
inline constexpr double kMaxMagnitude = 1e200;
inline bool drawable(double v) { return v >= -kMaxMagnitude && v <= kMaxMagnitude; }
inline bool drawable(Point p) { return drawable(p.x) && drawable(p.y); }

enum class Dash { solid, dashed, dotted, dash_dot };

// One drawn line: its usable points in table order.
struct Series {
  std::string key;  // ASCII, identifies the curve in the SVG (data-curve), e.g. "typ", "w2-min"
  int color = 0;    // index into the palette
  Dash dash = Dash::solid;
  std::vector<Point> points;
};

struct LegendEntry {
  std::string label;  // raw text (escaped when written)
  int color = 0;
  Dash dash = Dash::solid;
};

// A level marked across the plot (a receiver's threshold, a measurement voltage): a vertical
// line at a value of the x axis, or a horizontal one at a value of the y axis, drawn thin under
// the curves and named in the legend after their entries.
struct Mark {
  std::string key;    // ASCII, identifies the line in the SVG (data-mark), e.g. "vinh"
  std::string label;  // raw legend text, e.g. "Vinh = 2 V"
  double value = 0.0;
  bool vertical = false;  // at a value of the x axis
  int color = 0;          // index into the marks' own palette, apart from the curves'
  Dash dash = Dash::dashed;
};

struct Chart {
  std::string id;        // ASCII, unique in the page; the SVG's own ids start with it
  std::string title;     // raw text
  std::string subtitle;  // raw text under the title, e.g. the voltages a plot shows; "" for none
  std::string x_quantity, x_unit, y_quantity, y_unit;  // "Voltage", "V"; "Current", "A"
  std::vector<Series> series;
  std::vector<LegendEntry> legend;
  std::vector<Mark> marks;
  std::string empty_reason;  // raw: why nothing is drawn, shown when no series has a point
};

struct Axis {
  double lo = 0.0, hi = 1.0;        // the axis' ends, multiples of the step
  std::vector<double> ticks;        // values from lo to hi
  std::vector<std::string> labels;  // tick values in the axis' unit, e.g. "-20" for -20 mA
  std::string unit_prefix;          // "m", "µ", "" …, or "×1e15 " beyond the SI prefixes
  bool widened = false;             // the values were all equal: the axis was widened around them
};

// Ticks for values from lo to hi (finite, lo <= hi) with about `target` intervals of 1, 2 or 5
// times a power of ten. Equal values (or a span below 1e-9 of their size) give an axis widened
// by a tenth of their size on each side (by 1 unit around zero).
Axis make_axis(double lo, double hi, int target);

// Indices of the points to draw, in order. Below `bound` points all are drawn. Above it, runs of
// consecutive points that fall into one of `columns` equal columns between x_lo and x_hi are
// cut to their first, lowest, highest and last point; the points with the least and greatest x
// and y of the whole series are always kept. For points in x order at most 4 × columns remain.
std::vector<size_t> reduce_points(const std::vector<Point> &points, double x_lo, double x_hi,
                                  size_t columns, size_t bound);

// The plot area's width in user units, and so the number of columns a curve is reduced to.
inline constexpr size_t kPlotColumns = 560;
// A curve keeps every point up to this count.
inline constexpr size_t kPointBound = 4 * kPlotColumns;

struct Rendered {
  std::string svg;                 // the <svg> element, without XML declaration
  std::vector<std::string> notes;  // raw: what the drawing left out or changed (reduced curves)
};

// Draws the chart. A chart with no point to draw shows its title, a frame and empty_reason.
// Marks do not widen the axes: one beyond an axis' ends is left out, and the notes say so.
// Titles and legend labels too long for a line wrap onto more, the plot moving down and the
// legend growing to make room: none is cut. A legend entry carries its whole label as its title.
Rendered render(const Chart &chart);

// The SVG as a file of its own: XML declaration, then the element.
std::string standalone_svg(const Rendered &rendered);

}  // namespace vortanik::plot
