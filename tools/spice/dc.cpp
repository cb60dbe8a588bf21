// dc.cpp — load-line solutions of the VI tables, exact for piecewise-linear tables: between two
// breakpoints of any table the net current is a straight line, so each segment has at most one
// root and it is found without iteration.
#include "dc.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vortanik::spice {

namespace {

void AddBreakpoints(const Table &table, std::vector<double> &into) {
  if (!table.present()) return;
  for (const Point &p : table.curve.points()) {
    into.push_back(table.vcc_relative ? table.rail - p.x : table.rail + p.x);
  }
}

}  // namespace

double pad_current(const Buffer &buffer, double pullup, double pulldown, double v) {
  double current = buffer.gnd_clamp.current(v) + buffer.power_clamp.current(v);
  if (pullup != 0.0 && buffer.pullup.present()) current += pullup * buffer.pullup.current(v);
  if (pulldown != 0.0 && buffer.pulldown.present()) {
    current += pulldown * buffer.pulldown.current(v);
  }
  if (buffer.rgnd) current += (v - buffer.gnd_clamp.rail) / *buffer.rgnd;
  if (buffer.rpower) current += (v - buffer.power_clamp.rail) / *buffer.rpower;
  return current;
}

std::optional<double> dc_solution(const Buffer &buffer, double pullup, double pulldown, double r,
                                  double load, double near) {
  if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(load)) return std::nullopt;
  // f(v) = pad current - load current; zero at a solution, rising through it when stable.
  const auto f = [&](double v) {
    return pad_current(buffer, pullup, pulldown, v) - (load - v) / r;
  };
  std::vector<double> x;
  for (const Table *table :
       {&buffer.pullup, &buffer.pulldown, &buffer.gnd_clamp, &buffer.power_clamp}) {
    AddBreakpoints(*table, x);
  }
  x.push_back(load);
  std::sort(x.begin(), x.end());
  x.erase(std::unique(x.begin(), x.end()), x.end());
  // Past the outermost breakpoints every table is a straight line: one more point each side,
  // far enough out, closes the search.
  const double span = std::max({1.0, std::fabs(x.front()), std::fabs(x.back())});
  x.insert(x.begin(), x.front() - 1e3 * span);
  x.push_back(x.back() + 1e3 * span);

  std::optional<double> best;
  bool best_stable = false;
  double fa = f(x[0]);
  for (size_t i = 0; i + 1 < x.size(); ++i) {
    const double a = x[i], b = x[i + 1], fb = f(b);
    std::optional<double> root;
    if (fa == 0.0) {
      root = a;
    } else if ((fa < 0.0) != (fb < 0.0) && fb != 0.0) {
      root = a + (b - a) * fa / (fa - fb);
    }
    if (root) {
      const bool stable = fb > fa;
      if (!best || (stable && !best_stable) ||
          (stable == best_stable && std::fabs(*root - near) < std::fabs(*best - near))) {
        best = root;
        best_stable = stable;
      }
    }
    fa = fb;
  }
  if (!best && f(x.back()) == 0.0) best = x.back();
  return best;
}

}  // namespace vortanik::spice
