// curve.hpp — piecewise-linear curves of vortanik-spice: a VI table or a waveform at one corner,
// read as ngspice's pwl() reads it (straight lines between rows, the end segments extended).
#pragma once

#include <optional>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace vortanik::spice {

enum class Corner { typ, min, max };
inline constexpr Corner kCorners[] = {Corner::typ, Corner::min, Corner::max};

// "typ", "min" or "max".
const char *corner_name(Corner corner);

// The corner's value of a triple; a minimum or maximum not given falls back to the typical
// value, as the format allows NA there to mean "as typical".
std::optional<double> at_corner(const std::optional<TypMinMax> &triple, Corner corner);

struct Point {
  double x = 0.0, y = 0.0;
};

// Rows in strictly increasing x. One point is a constant; no point is zero everywhere.
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Point> points);  // sorts by x and keeps the first of equal x

  const std::vector<Point> &points() const { return points_; }
  bool empty() const { return points_.empty(); }
  double at(double x) const;
  double slope_at(double x) const;  // of the segment x falls on (the end ones extended)
  double first_x() const { return points_.front().x; }
  double last_x() const { return points_.back().x; }

 private:
  std::vector<Point> points_;
};

// A VI table's rows usable at the corner (voltage and that corner's current given), in
// increasing voltage; the typical column stands in when fewer than two rows are usable at a
// minimum or maximum corner (a table given for typical conditions only). Empty when no two rows
// are usable. Where an end segment heads back towards zero current, a row at the same current
// one table width further out holds it there (see the source).
Curve vi_curve(const VITable &table, Corner corner);

// A waveform's rows usable at the corner, in increasing time; empty when fewer than two.
Curve waveform_curve(const Waveform &waveform, Corner corner);

}  // namespace vortanik::spice
