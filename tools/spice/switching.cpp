// switching.cpp — switching coefficients solved from waveforms, or from the ramp.
//
// At the die pad the buffer's current balances what the fixture takes:
//   ku·Ipu(V) + kd·Ipd(V) = −I_fixture − C_comp·dV/dt − I_clamps(V)
// one equation per waveform and time. The coefficients at each time minimise
//   Σ (a·k − b)² + λ²·|k − prior|²
// with λ a millionth of the edge's largest device current: where the equations fix k (two
// waveforms of different fixtures, or one waveform for a buffer that drives one way) this is
// their exact solution; where they do not (one waveform, two devices) it is the solution nearest
// the prior; and where they say nothing (no current in either device) it is the prior.
#include "switching.hpp"

#include <algorithm>
#include <cmath>

#include "dc.hpp"

namespace vortanik::spice {

namespace {

// d/dt at each row: the slope of the parabola through a row and its neighbours, flat before the
// first row and after the last.
std::vector<double> NodalSlopes(const std::vector<Point> &p) {
  std::vector<double> slope(p.size(), 0.0);
  for (size_t i = 0; i < p.size(); ++i) {
    const double left = i > 0 ? (p[i].y - p[i - 1].y) / (p[i].x - p[i - 1].x) : 0.0;
    const double right = i + 1 < p.size() ? (p[i + 1].y - p[i].y) / (p[i + 1].x - p[i].x) : 0.0;
    const double h1 = i > 0 ? p[i].x - p[i - 1].x : (i + 1 < p.size() ? p[i + 1].x - p[i].x : 1);
    const double h2 = i + 1 < p.size() ? p[i + 1].x - p[i].x : h1;
    slope[i] = (h2 * left + h1 * right) / (h1 + h2);
  }
  return slope;
}

// d/dt of samples on a grid.
std::vector<double> GridSlopes(const std::vector<double> &t, const std::vector<double> &v) {
  std::vector<Point> p(t.size());
  for (size_t i = 0; i < t.size(); ++i) p[i] = {t[i], v[i]};
  return NodalSlopes(p);
}

// A waveform as a smooth curve through its rows: the monotone cubic (Fritsch–Carlson), which
// neither overshoots a row nor wiggles on a flat stretch, flat at the first and the last row
// and held beyond them, as the format defines the DC states before and after an edge. A table's
// own straight lines would put a step of the pad's slope, and of the capacitive current, at
// every row; the cubic keeps the coefficients smooth for ngspice's step control while it still
// passes through every row the simulation is held to.
class Smooth {
 public:
  explicit Smooth(const Curve &curve) : p_(curve.points()), d_(p_.size(), 0.0) {
    const size_t n = p_.size();
    const auto step = [&](size_t i) { return p_[i + 1].y - p_[i].y; };  // row i to row i + 1
    // A step as small as a table's last digit, which a rounded table's staircase makes.
    const double small_step = n > 1 ? 2.5e-3 * std::fabs(p_.back().y - p_.front().y) : 0.0;
    for (size_t i = 1; i + 1 < n; ++i) {
      const double h0 = p_[i].x - p_[i - 1].x, h1 = p_[i + 1].x - p_[i].x;
      const double s0 = step(i - 1) / h0, s1 = step(i) / h1;
      if (s0 * s1 > 0.0) {
        const double w0 = 2 * h1 + h0, w1 = h1 + 2 * h0;
        d_[i] = (w0 + w1) / (w0 / s0 + w1 / s1);
      } else if ((s0 == 0.0) != (s1 == 0.0)) {
        // A row beside a repeated value: a flat stretch, or a rounded table's staircase (a
        // value repeated, then a small step the same way, again and again). A staircase's rows
        // lie on a curve that keeps moving, which the slope of zero a flat stretch needs would
        // turn into steps of the pad's capacitive current, and the simulation, following the
        // current, would lag the rows; so a staircase row gets the slope across its two
        // neighbours, which lets the curve stray a tenth of a step between repeated rows.
        const double moved = s0 != 0.0 ? step(i - 1) : step(i);
        double beyond = 0.0;  // the next step past the repeated rows
        if (s0 != 0.0) {
          for (size_t j = i + 1; j + 1 < n && j <= i + 3 && beyond == 0.0; ++j) beyond = step(j);
        } else {
          for (size_t j = i - 1; j-- > 0 && j + 4 >= i && beyond == 0.0;) beyond = step(j);
        }
        if (std::fabs(moved) <= small_step && moved * beyond > 0.0) {
          d_[i] = (p_[i + 1].y - p_[i - 1].y) / (h0 + h1);
        }
      }
    }
  }

  // The value and the slope at t.
  void at(double t, double &value, double &slope) const {
    slope = 0.0;
    if (t <= p_.front().x) {
      value = p_.front().y;
      return;
    }
    if (t >= p_.back().x) {
      value = p_.back().y;
      return;
    }
    const auto upper =
        std::upper_bound(p_.begin(), p_.end(), t, [](double x, const Point &q) { return x < q.x; });
    const size_t i = static_cast<size_t>(upper - p_.begin()) - 1;
    const double h = p_[i + 1].x - p_[i].x, s = (t - p_[i].x) / h;
    const double y0 = p_[i].y, y1 = p_[i + 1].y, m0 = h * d_[i], m1 = h * d_[i + 1];
    const double s2 = s * s, s3 = s2 * s;
    value = (2 * s3 - 3 * s2 + 1) * y0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * y1 +
            (s3 - s2) * m1;
    slope = ((6 * s2 - 6 * s) * y0 + (3 * s2 - 4 * s + 1) * m0 + (-6 * s2 + 6 * s) * y1 +
             (3 * s2 - 2 * s) * m1) /
            h;
  }

 private:
  const std::vector<Point> &p_;
  std::vector<double> d_;
};

// The times the coefficients are solved at: the union of the tables' times and, in each interval,
// points between, as many as the interval holds of the edge (up to 16 where a waveform makes a
// third of its swing, none where all are flat), so that ngspice's straight lines between
// coefficients follow the cubic closely where it bends and cost nothing where it does not.
std::vector<double> RefinedGrid(const std::vector<double> &grid,
                                const std::vector<const EdgeWaveform *> &waveforms) {
  constexpr double kPartsPerSwing = 400.0;
  constexpr int kMaxParts = 16;
  std::vector<double> refined;
  refined.reserve(grid.size() * 2);
  std::vector<double> swing;
  for (const EdgeWaveform *w : waveforms) {
    const std::vector<Point> &p = w->voltage.points();
    swing.push_back(std::max(std::fabs(p.back().y - p.front().y), 1e-12));
  }
  for (size_t i = 0; i + 1 < grid.size(); ++i) {
    const double a = grid[i], h = grid[i + 1] - grid[i];
    double share = 0.0;
    for (size_t k = 0; k < waveforms.size(); ++k) {
      const Curve &v = waveforms[k]->voltage;
      const double ya = v.at(std::min(std::max(a, v.first_x()), v.last_x()));
      const double yb = v.at(std::min(std::max(grid[i + 1], v.first_x()), v.last_x()));
      share = std::max(share, std::fabs(yb - ya) / swing[k]);
    }
    const int parts =
        std::min(kMaxParts, std::max(1, static_cast<int>(std::ceil(kPartsPerSwing * share))));
    for (int k = 0; k < parts; ++k) refined.push_back(a + h * k / parts);
  }
  refined.push_back(grid.back());
  return refined;
}

// The union of the waveforms' times, times closer than a millionth of the span taken as one.
std::vector<double> UnionGrid(const std::vector<const EdgeWaveform *> &waveforms) {
  std::vector<double> t;
  for (const EdgeWaveform *w : waveforms) {
    for (const Point &p : w->voltage.points()) t.push_back(p.x);
  }
  std::sort(t.begin(), t.end());
  const double tolerance = (t.back() - t.front()) * 1e-6;
  std::vector<double> grid;
  grid.reserve(t.size());
  for (const double x : t) {
    if (grid.empty() || x - grid.back() > tolerance) grid.push_back(x);
  }
  return grid;
}

double Clamp01(double x) { return std::min(1.0, std::max(0.0, x)); }

// The first time the curve reaches the level, held outside its table; none if it never does.
std::optional<double> Crossing(const Curve &curve, double level) {
  const std::vector<Point> &p = curve.points();
  const bool up = p.back().y >= p.front().y;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double a = p[i].y, b = p[i + 1].y;
    if (up ? (a <= level && b >= level) : (a >= level && b <= level)) {
      if (a == b) return p[i].x;
      return p[i].x + (p[i + 1].x - p[i].x) * (level - a) / (b - a);
    }
  }
  return std::nullopt;
}

struct Equation {
  double a_pullup = 0.0, a_pulldown = 0.0, b = 0.0;
};

// Fills the equations of one waveform at every grid time.
void AddEquations(const Buffer &buffer, const EdgeWaveform &waveform,
                  const std::vector<double> &grid, std::vector<std::vector<Equation>> &rows) {
  const DieTrace trace = die_trace(waveform, grid);
  const double c = buffer.total_c_comp();
  for (size_t j = 0; j < grid.size(); ++j) {
    const double v = trace.voltage[j];
    Equation e;
    if (buffer.kind.pullup) e.a_pullup = buffer.pullup.current(v);
    if (buffer.kind.pulldown) e.a_pulldown = buffer.pulldown.current(v);
    e.b = -trace.current[j] - c * trace.slope[j] - pad_current(buffer, 0.0, 0.0, v);
    rows[j].push_back(e);
  }
}

// Bounds of the coefficients. A negative one is a negative conductance: with the other device
// beside it the pad still has a positive one, and good data ask for a little of it (a C_comp a
// bit larger than the structure it stands for); a buffer that drives one way has no such help,
// and where its data ask for it (a waveform dipping below its rail) the simulation would run
// away. Above 2 no buffer is "on".
struct Bounds {
  double low = 0.0, high = 2.0;
  double clamp(double k) const { return std::min(high, std::max(low, k)); }
};

// The minimum of J(k) = kᵀMk − 2rᵀk over the box, M symmetric positive definite; (ku, kd)
// hold the fallback on entry. Returns whether the minimum lies on the box's edge.
bool BoxMinimum(const Bounds &box, double m11, double m12, double m22, double r1, double r2,
                double &ku, double &kd) {
  const auto cost = [&](double u, double d) {
    return m11 * u * u + 2 * m12 * u * d + m22 * d * d - 2 * r1 * u - 2 * r2 * d;
  };
  const double det = m11 * m22 - m12 * m12;
  if (!(det > 0.0) || !std::isfinite(det)) return false;
  const double u = (r1 * m22 - r2 * m12) / det, d = (m11 * r2 - m12 * r1) / det;
  if (!std::isfinite(u) || !std::isfinite(d)) return false;
  ku = box.clamp(u);
  kd = box.clamp(d);
  if (ku == u && kd == d) return false;
  // On the box's edges: one coefficient at a bound, the other at its best within the box.
  double best = cost(ku, kd);
  for (const double bound : {box.low, box.high}) {
    const double d_at = box.clamp((r2 - m12 * bound) / m22);
    const double u_at = box.clamp((r1 - m12 * bound) / m11);
    if (cost(bound, d_at) < best) best = cost(bound, d_at), ku = bound, kd = d_at;
    if (cost(u_at, bound) < best) best = cost(u_at, bound), ku = u_at, kd = bound;
  }
  return true;
}

// The prior of an edge: a complementary pair switching linearly over `duration` seconds,
// centred at `centre`.
struct Prior {
  double centre = 0.0, duration = 0.0;
  double on(double t) const {  // how far the edge's target device is on
    return duration > 0 ? Clamp01((t - centre) / duration + 0.5) : (t >= centre ? 1.0 : 0.0);
  }
};

void Solve(const Buffer &buffer, const std::vector<double> &grid,
           const std::vector<std::vector<Equation>> &rows, const Prior &prior, bool rising,
           Switching &out) {
  double scale = 0.0;
  for (const std::vector<Equation> &at : rows) {
    for (const Equation &e : at) {
      scale = std::max(scale, e.a_pullup * e.a_pullup + e.a_pulldown * e.a_pulldown);
    }
  }
  // λ: a thousandth of the edge's largest device current.
  const double lambda2 = scale > 0.0 ? 1e-6 * scale : 1.0;
  Bounds box;
  if (buffer.kind.pullup && buffer.kind.pulldown) box.low = -1.0;
  out.time = grid;
  out.pullup.resize(grid.size());
  out.pulldown.resize(grid.size());
  for (size_t j = 0; j < grid.size(); ++j) {
    const double s = prior.on(grid[j]);
    const double ppu = buffer.kind.pullup ? (rising ? s : 1.0 - s) : 0.0;
    const double ppd = buffer.kind.pulldown ? (rising ? 1.0 - s : s) : 0.0;
    // Normal equations of the regularised least squares, 2 × 2.
    double m11 = lambda2, m12 = 0.0, m22 = lambda2, r1 = lambda2 * ppu, r2 = lambda2 * ppd;
    for (const Equation &e : rows[j]) {
      m11 += e.a_pullup * e.a_pullup;
      m12 += e.a_pullup * e.a_pulldown;
      m22 += e.a_pulldown * e.a_pulldown;
      r1 += e.a_pullup * e.b;
      r2 += e.a_pulldown * e.b;
    }
    double ku = ppu, kd = ppd;
    if (BoxMinimum(box, m11, m12, m22, r1, r2, ku, kd)) ++out.bounded;
    ++out.solved;
    out.pullup[j] = buffer.kind.pullup ? ku : 0.0;
    out.pulldown[j] = buffer.kind.pulldown ? kd : 0.0;
  }
}

// Drops the times at which both coefficients lie within `tolerance` of the straight line between
// the times kept on either side: the long flat stretches of a table cost ngspice time in every
// instance and every step, and say nothing. Each candidate line is checked against at most
// kWindow times, so the walk stays linear.
void Simplify(Switching &s, double tolerance) {
  constexpr size_t kWindow = 64;
  const size_t n = s.time.size();
  if (n < 3) return;
  std::vector<size_t> kept = {0};
  const auto fits = [&](size_t a, size_t b) {
    for (size_t i = a + 1; i < b; ++i) {
      const double w = (s.time[i] - s.time[a]) / (s.time[b] - s.time[a]);
      for (const std::vector<double> *k : {&s.pullup, &s.pulldown}) {
        const double line = (*k)[a] + w * ((*k)[b] - (*k)[a]);
        if (std::fabs((*k)[i] - line) > tolerance) return false;
      }
    }
    return true;
  };
  for (size_t i = 2; i < n; ++i) {
    if (i - kept.back() > kWindow || !fits(kept.back(), i)) kept.push_back(i - 1);
  }
  kept.push_back(n - 1);
  for (std::vector<double> *v : {&s.time, &s.pullup, &s.pulldown}) {
    std::vector<double> out;
    out.reserve(kept.size());
    for (const size_t i : kept) out.push_back((*v)[i]);
    v->swap(out);
  }
}

// The rail a ramp's R_load goes to, as the format's derivation of the ramp sets it up.
double RampLoadRail(const Buffer &buffer, bool rising) {
  if (buffer.kind.ecl) return buffer.high_rail() - 2.0;
  if (!buffer.kind.pullup) return buffer.high_rail();   // open drain / sink: to POWER
  if (!buffer.kind.pulldown) return buffer.low_rail();  // open source: to GND
  return rising ? buffer.low_rail() : buffer.high_rail();
}

}  // namespace

DieTrace die_trace(const EdgeWaveform &waveform, const std::vector<double> &times) {
  const Fixture &f = waveform.fixture;
  const Smooth smooth(waveform.voltage);
  const size_t n = times.size();
  DieTrace trace;
  trace.voltage.resize(n);
  trace.slope.resize(n);
  trace.current.resize(n);
  for (size_t j = 0; j < n; ++j) smooth.at(times[j], trace.voltage[j], trace.slope[j]);
  if (!f.reactive()) {
    for (size_t j = 0; j < n; ++j) {
      trace.current[j] = (trace.voltage[j] - f.v) / f.r + f.c * trace.slope[j];
    }
    return trace;
  }
  // The fixture beyond the measured pin: L_fixture to the node of C_fixture and R_fixture,
  // integrated by the trapezoidal rule from its DC state at the first time.
  std::vector<double> pin_current(n);
  double i_l = (trace.voltage[0] - f.v) / f.r, v_f = trace.voltage[0];
  for (size_t j = 0; j < n; ++j) {
    if (j > 0 && f.l > 0.0) {
      const double h = times[j] - times[j - 1];
      const double vp = 0.5 * (trace.voltage[j] + trace.voltage[j - 1]);
      if (f.c > 0.0) {
        // L (i1 − i0)/h = vp − (vf1 + vf0)/2;  C (vf1 − vf0)/h = (i1 + i0)/2 − ((vf1 + vf0)/2 −
        // V)/R
        const double a11 = f.l / h, a12 = 0.5, b1 = f.l / h * i_l + vp - 0.5 * v_f;
        const double a21 = -0.5, a22 = f.c / h + 0.5 / f.r,
                     b2 = f.c / h * v_f + 0.5 * i_l - (0.5 * v_f - f.v) / f.r;
        const double det = a11 * a22 - a12 * a21;
        const double i1 = (b1 * a22 - a12 * b2) / det, v1 = (a11 * b2 - a21 * b1) / det;
        i_l = i1;
        v_f = v1;
      } else {
        i_l = (i_l * (f.l / h - 0.5 * f.r) + vp - f.v) / (f.l / h + 0.5 * f.r);
        v_f = f.v + f.r * i_l;
      }
    } else if (f.l == 0.0) {
      i_l = (trace.voltage[j] - f.v) / f.r + f.c * trace.slope[j];
    }
    pin_current[j] = i_l + f.c_dut * trace.slope[j];
  }
  // Back through R_dut and L_dut to the die.
  const std::vector<double> current_slope = GridSlopes(times, pin_current);
  for (size_t j = 0; j < n; ++j) {
    trace.voltage[j] += f.r_dut * pin_current[j] + f.l_dut * current_slope[j];
    trace.current[j] = pin_current[j];
  }
  trace.slope = GridSlopes(times, trace.voltage);
  return trace;
}

std::optional<double> smooth_crossing(const Curve &waveform, double level, double from) {
  const std::vector<Point> &p = waveform.points();
  const Smooth smooth(waveform);
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    if (p[i + 1].x < from) continue;
    const double a = p[i].y, b = p[i + 1].y;
    if (!((a <= level && b >= level) || (a >= level && b <= level))) continue;
    // The monotone cubic crosses where its rows do; halving the interval finds where.
    double lo = std::max(p[i].x, from), hi = p[i + 1].x, value = 0, slope = 0;
    smooth.at(lo, value, slope);
    const bool below = value < level;
    for (int k = 0; k < 60; ++k) {
      const double mid = 0.5 * (lo + hi);
      smooth.at(mid, value, slope);
      ((value < level) == below ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
  return std::nullopt;
}

std::optional<double> crossing_time(const Curve &waveform, double fraction) {
  if (waveform.points().size() < 2) return std::nullopt;
  const double first = waveform.points().front().y, last = waveform.points().back().y;
  return Crossing(waveform, first + fraction * (last - first));
}

Switching solve_edge(const Buffer &buffer, bool rising) {
  Switching out;
  const std::vector<EdgeWaveform> &waveforms = rising ? buffer.rising : buffer.falling;
  const std::optional<RampEdge> &ramp = rising ? buffer.ramp_rise : buffer.ramp_fall;
  const bool two_devices = buffer.kind.pullup && buffer.kind.pulldown;

  // Two waveforms: the pair of plain fixtures (R and V only, the ones the format recommends)
  // whose V_fixture differ most, else any pair whose fixtures differ.
  std::vector<const EdgeWaveform *> chosen;
  double best = 0.0;
  for (int pass = 0; pass < 2 && chosen.empty(); ++pass) {
    for (size_t i = 0; i < waveforms.size(); ++i) {
      for (size_t j = i + 1; j < waveforms.size(); ++j) {
        const Fixture &a = waveforms[i].fixture, &b = waveforms[j].fixture;
        if (pass == 0 && (a.reactive() || b.reactive() || a.c != 0.0 || b.c != 0.0)) continue;
        const double spread = std::fabs(a.v - b.v) + std::fabs(a.r - b.r) / (a.r + b.r);
        if (spread > best) {
          best = spread;
          chosen = {&waveforms[i], &waveforms[j]};
        }
      }
    }
  }
  if (!two_devices && !waveforms.empty()) chosen = {&waveforms.front()};
  if (chosen.empty() && !waveforms.empty()) chosen = {&waveforms.front()};

  // After the last time the coefficients go over to the settled state, in which the buffer is
  // exactly its VI tables (the pullup alone on after a rising edge, the pulldown after a
  // falling one), within a tenth of the edge's span. A file whose waveforms end where its VI
  // tables say they do needs no change there; one whose do not settles as its tables say.
  const auto finish = [&](const std::vector<double> &grid, double t2080) {
    out.offset = grid.front() < 0.0 ? -grid.front() : 0.0;
    for (double &t : out.time) t += out.offset;
    const double span = grid.back() - grid.front();
    const double end = out.time.back(), relax = 0.1 * (span > 0 ? span : 1e-9);
    const double pu = rising && buffer.kind.pullup ? 1.0 : 0.0;
    const double pd = !rising && buffer.kind.pulldown ? 1.0 : 0.0;
    const double pu0 = out.pullup.back(), pd0 = out.pulldown.back();
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      const double w = static_cast<double>(i) / kSteps;
      out.time.push_back(end + w * relax);
      out.pullup.push_back(pu0 + w * (pu - pu0));
      out.pulldown.push_back(pd0 + w * (pd - pd0));
    }
    // A coefficient off by d moves the pad by about d of its swing, and the 50 % crossing by
    // about d of the edge's 20 %-80 % time: held to half a picosecond of it, within 1e-6 and
    // 1e-4 (a slow edge needs more of the times, a fast one fewer).
    constexpr double kCrossing = 0.5e-12;
    Simplify(out, std::min(1e-4, std::max(1e-6, kCrossing / std::max(t2080, 1e-15))));
  };
  const auto grid_of = [&](const std::vector<const EdgeWaveform *> &ws) {
    return RefinedGrid(UnionGrid(ws), ws);
  };

  if (!chosen.empty()) {
    const std::vector<double> grid = grid_of(chosen);
    std::vector<std::vector<Equation>> rows(grid.size());
    // The prior switches over the ramp's time (or the waveforms' own 20 %–80 % time) around
    // the waveforms' mean 50 % crossing.
    Prior prior;
    double centres = 0.0, durations = 0.0;
    for (const EdgeWaveform *w : chosen) {
      AddEquations(buffer, *w, grid, rows);
      const std::optional<double> t20 = crossing_time(w->voltage, 0.2),
                                  t50 = crossing_time(w->voltage, 0.5),
                                  t80 = crossing_time(w->voltage, 0.8);
      centres += t50 ? *t50 : 0.5 * (w->voltage.first_x() + w->voltage.last_x());
      durations += t20 && t80 ? std::fabs(*t80 - *t20) / 0.6
                              : 0.5 * (w->voltage.last_x() - w->voltage.first_x());
      out.waveforms.push_back(w->number);
    }
    prior.centre = centres / static_cast<double>(chosen.size());
    prior.duration = ramp ? ramp->dt / 0.6 : durations / static_cast<double>(chosen.size());
    Solve(buffer, grid, rows, prior, rising, out);
    out.method = chosen.size() == 2    ? "two waveforms"
                 : two_devices && ramp ? "one waveform and the ramp"
                                       : "one waveform";
    finish(grid, 0.6 * durations / static_cast<double>(chosen.size()));
    return out;
  }

  // The ramp alone: a linear edge between the DC states into R_load, 20 % to 80 % in dt.
  const double duration = ramp ? ramp->dt / 0.6 : 1e-9;
  const double load = RampLoadRail(buffer, rising);
  const double low_near = buffer.low_rail(), high_near = buffer.high_rail();
  const double on_pu = buffer.kind.pullup ? 1.0 : 0.0, on_pd = buffer.kind.pulldown ? 1.0 : 0.0;
  const std::optional<double> high =
      dc_solution(buffer, on_pu, 0.0, buffer.r_load, load, high_near);
  const std::optional<double> low = dc_solution(buffer, 0.0, on_pd, buffer.r_load, load, low_near);
  EdgeWaveform synthetic;
  synthetic.fixture.r = buffer.r_load;
  synthetic.fixture.v = load;
  const double from = rising ? low.value_or(low_near) : high.value_or(high_near);
  const double to = rising ? high.value_or(high_near) : low.value_or(low_near);
  constexpr int kSteps = 40;
  std::vector<Point> points;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = duration * i / kSteps;
    points.push_back({t, from + (to - from) * i / kSteps});
  }
  points.push_back({duration * 1.25, to});
  synthetic.voltage = Curve(std::move(points));
  const std::vector<double> grid = grid_of({&synthetic});
  std::vector<std::vector<Equation>> rows(grid.size());
  AddEquations(buffer, synthetic, grid, rows);
  Prior prior;
  prior.centre = 0.5 * duration;
  prior.duration = duration;
  Solve(buffer, grid, rows, prior, rising, out);
  out.method = "the ramp";
  finish(grid, 0.6 * duration);
  return out;
}

}  // namespace vortanik::spice
