// curve.cpp — piecewise-linear curves from the data view's tables.
#include "curve.hpp"

#include <algorithm>
#include <cmath>

namespace vortanik::spice {

namespace {

std::optional<double> CornerValue(const std::optional<double> &typ,
                                  const std::optional<double> &min,
                                  const std::optional<double> &max, Corner corner) {
  switch (corner) {
    case Corner::typ: return typ;
    case Corner::min: return min;
    case Corner::max: return max;
  }
  return std::nullopt;
}

template <typename Row>
std::vector<Point> Usable(const std::vector<Row> &rows, Corner corner,
                          std::optional<double> Row::*x) {
  std::vector<Point> points;
  points.reserve(rows.size());
  for (const Row &row : rows) {
    const std::optional<double> value = CornerValue(row.typ, row.min, row.max, corner);
    // A number too large for a double (read as infinite) has no place on a curve.
    if (row.*x && value && std::isfinite(*(row.*x)) && std::isfinite(*value)) {
      points.push_back({*(row.*x), *value});
    }
  }
  return points;
}

}  // namespace

const char *corner_name(Corner corner) {
  switch (corner) {
    case Corner::typ: return "typ";
    case Corner::min: return "min";
    case Corner::max: return "max";
  }
  return "typ";
}

std::optional<double> at_corner(const std::optional<TypMinMax> &triple, Corner corner) {
  if (!triple) return std::nullopt;
  const std::optional<double> value = CornerValue(triple->typ, triple->min, triple->max, corner);
  return value ? value : triple->typ;
}

Curve::Curve(std::vector<Point> points) : points_(std::move(points)) {
  // Tables are written in order almost always; a stable sort keeps the first of equal
  // abscissas first, and that one is kept, as pwl() cannot hold a vertical step.
  if (!std::is_sorted(points_.begin(), points_.end(),
                      [](const Point &a, const Point &b) { return a.x < b.x; })) {
    std::stable_sort(points_.begin(), points_.end(),
                     [](const Point &a, const Point &b) { return a.x < b.x; });
  }
  const auto last = std::unique(points_.begin(), points_.end(),
                                [](const Point &a, const Point &b) { return a.x == b.x; });
  points_.erase(last, points_.end());
}

double Curve::at(double x) const {
  if (points_.empty()) return 0.0;
  if (points_.size() == 1) return points_.front().y;
  // The segment holding x; before the first row the first segment, past the last the last.
  auto upper = std::upper_bound(points_.begin(), points_.end(), x,
                                [](double value, const Point &p) { return value < p.x; });
  if (upper == points_.begin()) ++upper;
  if (upper == points_.end()) --upper;
  const Point &a = *(upper - 1), &b = *upper;
  return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
}

double Curve::slope_at(double x) const {
  if (points_.size() < 2) return 0.0;
  auto upper = std::upper_bound(points_.begin(), points_.end(), x,
                                [](double value, const Point &p) { return value < p.x; });
  if (upper == points_.begin()) ++upper;
  if (upper == points_.end()) --upper;
  const Point &a = *(upper - 1), &b = *upper;
  return (b.y - a.y) / (b.x - a.x);
}

Curve vi_curve(const VITable &table, Corner corner) {
  std::vector<Point> points = Usable(table.rows, corner, &VIRow::voltage);
  Curve curve(points);
  if (curve.points().size() < 2 && corner != Corner::typ) {
    points = Usable(table.rows, Corner::typ, &VIRow::voltage);
    curve = Curve(points);
  }
  if (curve.points().size() < 2) return Curve();
  // Beyond its rows a table goes on along its end segment, unless that segment heads back
  // towards zero current: extended, it would change the current's sign some volts out and give
  // the buffer DC solutions far beyond its rails. There the current is held instead.
  points = curve.points();
  const double span = points.back().x - points.front().x;
  const auto hold = [&](const Point &end, const Point &inner) {
    const double outward = end.y - inner.y;  // the current's change going outwards
    return end.y > 0 ? outward < 0 : end.y < 0 ? outward > 0 : outward != 0;
  };
  if (hold(points.front(), points[1])) {
    points.insert(points.begin(), {points.front().x - span, points.front().y});
  }
  if (hold(points.back(), points[points.size() - 2])) {
    points.push_back({points.back().x + span, points.back().y});
  }
  return Curve(std::move(points));
}

Curve waveform_curve(const Waveform &waveform, Corner corner) {
  Curve curve(Usable(waveform.rows, corner, &WaveformRow::time));
  return curve.points().size() < 2 ? Curve() : curve;
}

}  // namespace vortanik::spice
