// verify.cpp — the figures of --verify: each waveform's largest difference from its table and
// the shift of its 50 % crossing, each ramp's 20 %–80 % time, each settled state's DC voltage
// into loads beyond the file's fixtures, each quiet pad's current beyond its rails.
#include "verify.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>

#include "bench.hpp"
#include "dc.hpp"
#include "ngspice.hpp"
#include "switching.hpp"

namespace vortanik::spice {

namespace {

// Columns of a wrdata file written with wr_singlescale and wr_vecnames: a line of names, then
// rows of numbers.
struct Columns {
  std::map<std::string, size_t> index;
  std::vector<std::vector<double>> rows;
};

bool ParseColumns(const std::string &text, Columns &columns) {
  size_t pos = 0;
  const auto next_line = [&](std::string_view &line) {
    if (pos >= text.size()) return false;
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    line = std::string_view(text).substr(pos, end - pos);
    pos = end + 1;
    return true;
  };
  std::string_view line;
  if (!next_line(line)) return false;
  size_t column = 0, start = 0;
  while (start < line.size()) {
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    size_t end = start;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (end > start) columns.index.emplace(std::string(line.substr(start, end - start)), column++);
    start = end + 1;
  }
  while (next_line(line)) {
    std::vector<double> row;
    row.reserve(column);
    std::string copy(line);
    const char *p = copy.c_str();
    char *end = nullptr;
    for (;;) {
      const double value = std::strtod(p, &end);
      if (end == p) break;
      row.push_back(value);
      p = end;
    }
    if (row.size() == column) columns.rows.push_back(std::move(row));
  }
  return !columns.rows.empty();
}

// The first time at or after `from` that the points reach the level, going the given way.
std::optional<double> CrossingAfter(const std::vector<Point> &p, double level, bool up,
                                    double from) {
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    if (p[i + 1].x < from) continue;
    const double a = p[i].y, b = p[i + 1].y;
    if (up ? (a <= level && b >= level) : (a >= level && b <= level)) {
      const double t = a == b ? p[i].x : p[i].x + (p[i + 1].x - p[i].x) * (level - a) / (b - a);
      if (t >= from) return t;
    }
  }
  return std::nullopt;
}

std::string Engineering(double value, const char *unit) {
  static constexpr struct {
    double scale;
    const char *prefix;
  } kPrefixes[] = {{1e-15, "f"}, {1e-12, "p"}, {1e-9, "n"}, {1e-6, "u"},
                   {1e-3, "m"},  {1, ""},      {1e3, "k"},  {1e6, "M"}};
  const double magnitude = std::fabs(value);
  size_t i = 0;
  while (i + 1 < std::size(kPrefixes) && magnitude >= kPrefixes[i + 1].scale * 0.9995) ++i;
  if (magnitude == 0.0) i = 5;
  char text[48];
  std::snprintf(text, sizeof text, "%.4g %s%s", value / kPrefixes[i].scale, kPrefixes[i].prefix,
                unit);
  return text;
}

std::string Percent(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g %%", value);
  return text;
}

std::string FixtureText(const Fixture &f) {
  std::string text = Engineering(f.r, "ohm") + " to " + Engineering(f.v, "V");
  if (f.c > 0) text += ", C_fixture " + Engineering(f.c, "F");
  if (f.l > 0) text += ", L_fixture " + Engineering(f.l, "H");
  if (f.r_dut > 0 || f.l_dut > 0 || f.c_dut > 0) text += ", with the R/L/C_dut package";
  return text;
}

}  // namespace

void Worst::take(double figure, const std::string &place) {
  if (!any || figure > value) {
    value = figure;
    where = place;
    any = true;
  }
}

VerifyStatus verify_model(const std::vector<const Subcircuit *> &subcircuits,
                          const VerifyOptions &options, std::FILE *out, VerifySummary &summary,
                          std::string &error) {
  const Benches benches = make_benches(subcircuits);
  NgspiceRun last;
  const auto fail = [&](const std::string &why) {
    error = why;
    if (!last.log.empty()) {
      // The end of ngspice's own words says what went wrong.
      const size_t from = last.log.size() > 2000 ? last.log.size() - 2000 : 0;
      error += "\nngspice printed:\n" + last.log.substr(from);
    }
    return VerifyStatus::failed_to_run;
  };
  // Runs one netlist and reads the columns its control commands wrote.
  const auto run = [&](const std::string &netlist, const char *file, Columns &into) {
    if (netlist.empty()) return true;
    last = run_ngspice(options.ngspice, netlist, {file}, options.timeout);
    if (!last.started || last.timed_out) {
      error = last.error;
      return false;
    }
    const auto it = last.files.find(file);
    if (it == last.files.end() || !ParseColumns(it->second, into)) {
      error = "ngspice ended with status " + std::to_string(last.status) +
              " without writing its results";
      return false;
    }
    return true;
  };
  Columns dc;
  std::vector<Columns> tran(benches.transient_netlists.size());
  if (!run(benches.dc_netlist, Benches::kDcFile, dc)) return fail(error);
  for (size_t i = 0; i < tran.size(); ++i) {
    if (!run(benches.transient_netlists[i], Benches::kTransientFile, tran[i])) return fail(error);
  }
  const auto column = [&](const Columns &c, const std::string &probe) -> const size_t * {
    const auto it = c.index.find(probe);
    return it == c.index.end() ? nullptr : &it->second;
  };
  const auto simulated = [&](size_t run, const std::string &probe) {
    std::vector<Point> points;
    const size_t *index = column(tran[run], probe);
    if (index == nullptr) return Curve();
    points.reserve(tran[run].rows.size());
    for (const std::vector<double> &row : tran[run].rows) points.push_back({row[0], row[*index]});
    return Curve(std::move(points));
  };
  const auto judge = [&](double percent) {
    ++summary.figures;
    const bool beyond = !(percent <= options.tolerance);
    if (beyond) ++summary.beyond;
    return beyond ? "  << beyond the tolerance" : "";
  };

  size_t current = subcircuits.size();
  const auto heading = [&](size_t index) {
    if (index == current) return;
    current = index;
    const Subcircuit &s = *subcircuits[index];
    std::fprintf(out, "%s (%s corner of [Model] %s)\n", s.name.c_str(),
                 corner_name(s.buffer.corner), s.buffer.name.c_str());
    ++summary.subcircuits;
  };
  for (size_t index = 0; index < subcircuits.size(); ++index) {
    const Subcircuit &s = *subcircuits[index];
    for (const WaveformBench &bench : benches.waveforms) {
      if (bench.subcircuit != index) continue;
      heading(index);
      const Curve sim = simulated(bench.run, bench.probe);
      const EdgeWaveform &w = *bench.waveform;
      const std::vector<Point> &table = w.voltage.points();
      const char *edge = bench.rising ? "rising" : "falling";
      if (sim.empty()) return fail(std::string("no result for a ") + edge + " waveform");
      double largest = 0.0;
      for (const Point &p : table)
        largest = std::max(largest, std::fabs(sim.at(p.x + bench.edge) - p.y));
      double swing = std::fabs(table.back().y - table.front().y);
      if (swing == 0.0) swing = 1e-12;
      const double percent = 100.0 * largest / swing;
      const double level = table.front().y + 0.5 * (table.back().y - table.front().y);
      const bool up = table.back().y >= table.front().y;
      // The table's crossing on the curve through its rows the subcircuit follows: straight
      // lines between rows far apart would put it some picoseconds elsewhere.
      const std::optional<double> t_table = smooth_crossing(w.voltage, level, table.front().x);
      const std::optional<double> t_sim =
          CrossingAfter(sim.points(), level, up, bench.edge + table.front().x);
      const std::string place = s.name + " " + edge + " waveform " + std::to_string(w.number);
      std::string delay_text = "no 50 % crossing";
      const char *delay_mark = "";
      if (t_table && t_sim) {
        const double delay = (*t_sim - bench.edge) - *t_table;
        delay_text =
            "50 % crossing " + std::string(delay >= 0 ? "+" : "") + Engineering(delay, "s");
        summary.delay.take(std::fabs(delay), place);
        if (options.delay_tolerance) {
          ++summary.figures;
          if (!(std::fabs(delay) <= *options.delay_tolerance)) {
            ++summary.beyond;
            delay_mark = "  << beyond the delay tolerance";
          }
        }
      }
      // How far the table's own first and last rows are from the DC solutions of the VI tables
      // into the same fixture: where the file disagrees with itself, the simulation cannot
      // agree with both, and the figure says which part of a difference is the file's.
      const Fixture &f = w.fixture;
      const Buffer &b = s.buffer;
      const double pu = b.kind.pullup ? 1.0 : 0.0, pd = b.kind.pulldown ? 1.0 : 0.0;
      const std::optional<double> high = dc_solution(b, pu, 0.0, f.r + f.r_dut, f.v, b.high_rail());
      const std::optional<double> low = dc_solution(b, 0.0, pd, f.r + f.r_dut, f.v, b.low_rail());
      std::string own = "";
      if (high && low) {
        const double start = bench.rising ? *low : *high, end = bench.rising ? *high : *low;
        const double off =
            std::max(std::fabs(start - table.front().y), std::fabs(end - table.back().y));
        own = "; its rows end " + Percent(100.0 * off / swing) + " of the swing off its VI tables";
        summary.own.take(100.0 * off / swing, place);
      }
      const Switching &sw = bench.rising ? s.rise : s.fall;
      if (bench.in_solution && sw.bounded != 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "; at %zu of its %zu times the rows ask more than the VI tables give",
                      sw.bounded, sw.solved);
        own += text;
        summary.bounded.take(
            100.0 * static_cast<double>(sw.bounded) / static_cast<double>(sw.solved), place);
      }
      summary.waveform.take(percent, place);
      std::fprintf(
          out, "  %-7s waveform %d, %s%s: largest difference %s, %s of the swing; %s%s%s%s\n", edge,
          w.number, FixtureText(w.fixture).c_str(), bench.in_solution ? "" : " (not solved from)",
          Engineering(largest, "V").c_str(), Percent(percent).c_str(), delay_text.c_str(),
          own.c_str(), judge(percent), delay_mark);
    }
    for (const RampBench &bench : benches.ramps) {
      if (bench.subcircuit != index) continue;
      heading(index);
      const Curve sim = simulated(bench.run, bench.probe);
      const char *edge = bench.rising ? "rising" : "falling";
      if (sim.empty()) return fail(std::string("no result for a ") + edge + " ramp");
      const double from = sim.at(bench.edge), to = sim.points().back().y;
      const bool up = to >= from;
      const std::optional<double> t20 =
          CrossingAfter(sim.points(), from + 0.2 * (to - from), up, bench.edge);
      const std::optional<double> t80 =
          CrossingAfter(sim.points(), from + 0.8 * (to - from), up, bench.edge);
      const std::string place = s.name + " " + edge + " ramp";
      if (!t20 || !t80) {
        ++summary.figures;
        ++summary.beyond;
        std::fprintf(
            out, "  %-7s ramp into %s to %s: no 20 %%-80 %% edge  << beyond the tolerance\n", edge,
            Engineering(s.buffer.r_load, "ohm").c_str(), Engineering(bench.load, "V").c_str());
        continue;
      }
      const double dt = *t80 - *t20;
      const double percent = 100.0 * std::fabs(dt - bench.dt) / bench.dt;
      summary.ramp.take(percent, place);
      std::fprintf(out,
                   "  %-7s ramp into %s to %s: 20 %%-80 %% in %s, the ramp's dt %s: %s of dt%s\n",
                   edge, Engineering(s.buffer.r_load, "ohm").c_str(),
                   Engineering(bench.load, "V").c_str(), Engineering(dt, "s").c_str(),
                   Engineering(bench.dt, "s").c_str(), Percent(percent).c_str(), judge(percent));
    }
    for (const LoadBench &bench : benches.loads) {
      if (bench.subcircuit != index) continue;
      heading(index);
      const size_t *c = column(dc, bench.probe);
      if (c == nullptr) return fail("no DC result");
      const double v = dc.rows.front()[*c];
      const double supply = s.buffer.high_rail() - s.buffer.low_rail();
      const std::string place = s.name + (bench.high ? " high" : " low") + " into " +
                                Engineering(bench.r, "ohm") + " to " + Engineering(bench.load, "V");
      if (!bench.expected) {
        std::fprintf(out, "  %-4s into %s to %s: %s; the tables have no DC solution\n",
                     bench.high ? "high" : "low", Engineering(bench.r, "ohm").c_str(),
                     Engineering(bench.load, "V").c_str(), Engineering(v, "V").c_str());
        continue;
      }
      const double percent = 100.0 * std::fabs(v - *bench.expected) / supply;
      summary.load.take(percent, place);
      std::fprintf(
          out, "  %-4s into %s to %s: %s, the tables' DC solution %s: %s of the supply%s\n",
          bench.high ? "high" : "low", Engineering(bench.r, "ohm").c_str(),
          Engineering(bench.load, "V").c_str(), Engineering(v, "V").c_str(),
          Engineering(*bench.expected, "V").c_str(), Percent(percent).c_str(), judge(percent));
    }
    for (const ClampBench &bench : benches.clamps) {
      if (bench.subcircuit != index) continue;
      heading(index);
      const size_t *c = column(dc, bench.probe);
      if (c == nullptr) return fail("no DC result");
      // The forcing source's current flows into its + terminal: the pad's is its opposite.
      const double current = -dc.rows.front()[*c];
      const double floor = 1e-6;
      const double percent =
          100.0 * std::fabs(current - bench.expected) / std::max(std::fabs(bench.expected), floor);
      const std::string place = s.name + " pad at " + Engineering(bench.voltage, "V");
      summary.clamp.take(percent, place);
      std::fprintf(out, "  pad held at %s%s: %s into the pad, the tables' %s: %s%s\n",
                   Engineering(bench.voltage, "V").c_str(),
                   s.buffer.kind.enable ? ", disabled" : "", Engineering(current, "A").c_str(),
                   Engineering(bench.expected, "A").c_str(), Percent(percent).c_str(),
                   judge(percent));
    }
  }
  return VerifyStatus::ok;
}

void print_summary(const VerifySummary &summary, const VerifyOptions &options, std::FILE *out) {
  const auto line = [&](const char *what, const Worst &worst, const char *unit) {
    if (!worst.any) return;
    std::fprintf(out, "worst %s: %s%s (%s)\n", what,
                 unit ? Percent(worst.value).c_str() : Engineering(worst.value, "s").c_str(),
                 unit ? unit : "", worst.where.c_str());
  };
  line("waveform", summary.waveform, " of the swing");
  line("50 % crossing", summary.delay, nullptr);
  line("ramp", summary.ramp, " of dt");
  line("out of sample", summary.load, " of the supply");
  line("clamp current", summary.clamp, " of the tables' current");
  line("disagreement of the file's waveforms with its VI tables", summary.own, " of the swing");
  line("share of an edge's times that ask more than the VI tables give", summary.bounded, "");
  char tolerance[64];
  std::snprintf(tolerance, sizeof tolerance, "%g %%", options.tolerance);
  const std::string delay =
      options.delay_tolerance ? " and " + Engineering(*options.delay_tolerance, "s") : "";
  std::fprintf(out, "%zu subcircuits, %zu figures: %zu beyond the tolerance of %s%s\n",
               summary.subcircuits, summary.figures, summary.beyond, tolerance, delay.c_str());
}

}  // namespace vortanik::spice
