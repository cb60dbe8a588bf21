// bench.cpp — writes the verification benches of one model: transient netlists and a DC one.
#include "bench.hpp"

#include <algorithm>
#include <cmath>

#include "dc.hpp"
#include "names.hpp"
#include "switching.hpp"

namespace vortanik::spice {

namespace {

// The input's edge in the transient: the circuit rests in its DC state before it.
constexpr double kEdge = 10e-12;
constexpr double kEdgeRise = 0.1e-12;

void Line(std::string &out, const std::string &text) { out += text + "\n"; }

// Instance of the subcircuit with its IN and EN held or switched as asked; `in` is a SPICE
// source value for IN.
void Instance(std::string &out, const std::string &id, const Subcircuit &s, const std::string &pad,
              const std::string &in, bool enabled) {
  const Kind &k = s.buffer.kind;
  std::string line = "X" + id + " " + pad;
  if (k.pullup || k.pulldown) {
    line += " " + id + "_in";
    Line(out, "V" + id + "_in " + id + "_in 0 " + in);
  }
  if (k.enable) {
    line += " " + id + "_en";
    const bool high = enabled != s.buffer.enable_active_low;
    Line(out, "V" + id + "_en " + id + "_en 0 DC " + (high ? "1" : "0"));
  }
  Line(out, line + " " + s.name);
}

// IN for an output edge: held at the level of the state before, switched at kEdge.
std::string EdgeSource(const Buffer &b, bool rising) {
  const bool in_high_after = rising != b.inverting;
  const std::string before = in_high_after ? "0" : "1", after = in_high_after ? "1" : "0";
  return "PWL(0 " + before + " " + number(kEdge) + " " + before + " " + number(kEdge + kEdgeRise) +
         " " + after + ")";
}

std::string HeldSource(const Buffer &b, bool high) {
  return std::string("DC ") + (high != b.inverting ? "1" : "0");
}

}  // namespace

double out_of_sample_resistance(const Buffer &buffer) {
  if (!buffer.rising.empty()) return buffer.rising.front().fixture.r;
  if (!buffer.falling.empty()) return buffer.falling.front().fixture.r;
  return buffer.r_load;
}

Benches make_benches(const std::vector<const Subcircuit *> &subcircuits) {
  Benches benches;
  benches.subcircuits = subcircuits;
  // One transient run per waveform (or ramp), each with its own end and step: tables of one
  // model may span very different times, and one run would take the shortest steps any of them
  // needs for as long as the longest lasts. The DC benches go to one run of their own, which a
  // transient would only evaluate again at every step.
  struct Run {
    const Subcircuit *subcircuit = nullptr;
    std::string body;
    std::vector<std::string> probes, nodesets;
    double stop = 0.0, max_step = 1.0;
    bool tight = false;  // the truncation error held to its estimate
  };
  std::vector<Run> runs;
  Run dc;
  int n = 0;
  const auto next_id = [&](const char *kind) { return std::string(kind) + std::to_string(++n); };

  for (size_t si = 0; si < subcircuits.size(); ++si) {
    const Subcircuit &s = *subcircuits[si];
    const Buffer &b = s.buffer;
    const Kind &k = b.kind;
    if (k.pullup || k.pulldown) {
      for (const bool rising : {true, false}) {
        const Switching &sw = rising ? s.rise : s.fall;
        const std::vector<EdgeWaveform> &waveforms = rising ? b.rising : b.falling;
        const std::optional<RampEdge> &ramp = rising ? b.ramp_rise : b.ramp_fall;
        for (const EdgeWaveform &w : waveforms) {
          Run run;
          run.subcircuit = &s;
          const std::string id = next_id("w");
          const Fixture &f = w.fixture;
          Instance(run.body, id, s, id + "_die", EdgeSource(b, rising), true);
          std::string node = id + "_die";
          const auto series = [&](const char *kind, double value, const char *suffix) {
            if (value <= 0) return;
            const std::string to = id + suffix;
            Line(run.body, kind + id + suffix + " " + node + " " + to + " " + number(value));
            node = to;
          };
          series("R", f.r_dut, "_rdut");
          series("L", f.l_dut, "_ldut");
          const std::string pin = node;
          if (f.c_dut > 0) Line(run.body, "C" + id + "_cdut " + pin + " 0 " + number(f.c_dut));
          series("L", f.l, "_lfix");
          if (f.c > 0) Line(run.body, "C" + id + "_cfix " + node + " 0 " + number(f.c));
          Line(run.body, "R" + id + "_rfix " + node + " " + id + "_vfix " + number(f.r));
          Line(run.body, "V" + id + "_vfix " + id + "_vfix 0 DC " + number(f.v));
          WaveformBench bench;
          bench.subcircuit = si;
          bench.run = runs.size();
          bench.rising = rising;
          bench.waveform = &w;
          bench.in_solution =
              std::find(sw.waveforms.begin(), sw.waveforms.end(), w.number) != sw.waveforms.end();
          bench.edge = kEdge + sw.offset;
          bench.probe = "v(" + pin + ")";
          // Newton starts from the state the table starts in, not from 0 V.
          run.nodesets.push_back(bench.probe + "=" + number(w.voltage.points().front().y));
          run.probes.push_back(bench.probe);
          // Steps of an eighth of the table's shortest interval, which may hold a corner of the
          // edge, where ngspice's error control would not see it; past its time, at least
          // 2 000 steps over the table, whatever its intervals.
          const std::vector<Point> &p = w.voltage.points();
          const double span = p.back().x - p.front().x;
          double shortest = span;
          for (size_t i = 1; i < p.size(); ++i) shortest = std::min(shortest, p[i].x - p[i - 1].x);
          run.stop = std::max(run.stop, bench.edge + p.back().x + 0.02 * span);
          run.max_step = std::max(shortest / 8, span / 2000);
          // Where those steps are more than a hundredth of the edge's 20 %-80 % time (a fast
          // edge between rows far apart), ngspice's own truncation error, seven times its
          // estimate, would put the 50 % crossing picoseconds late: it is held to the estimate.
          const std::optional<double> t20 = crossing_time(w.voltage, 0.2),
                                      t80 = crossing_time(w.voltage, 0.8);
          run.tight = run.max_step > 0.01 * (t20 && t80 ? std::fabs(*t80 - *t20) : span);
          benches.waveforms.push_back(bench);
          runs.push_back(std::move(run));
        }
        if (waveforms.empty() && ramp) {
          Run run;
          run.subcircuit = &s;
          const std::string id = next_id("r");
          RampBench bench;
          bench.subcircuit = si;
          bench.run = runs.size();
          bench.rising = rising;
          bench.dt = ramp->dt;
          bench.edge = kEdge + sw.offset;
          // The load the switching was solved for, at the end of its synthetic edge.
          bench.load = k.ecl         ? b.high_rail() - 2.0
                       : !k.pullup   ? b.high_rail()
                       : !k.pulldown ? b.low_rail()
                       : rising      ? b.low_rail()
                                     : b.high_rail();
          Instance(run.body, id, s, id + "_die", EdgeSource(b, rising), true);
          Line(run.body, "R" + id + "_load " + id + "_die " + id + "_vload " + number(b.r_load));
          Line(run.body, "V" + id + "_vload " + id + "_vload 0 DC " + number(bench.load));
          bench.probe = "v(" + id + "_die)";
          run.probes.push_back(bench.probe);
          const double duration = ramp->dt / 0.6;
          run.stop = std::max(run.stop, bench.edge + 2.0 * duration);
          run.max_step = duration / 400;
          benches.ramps.push_back(bench);
          runs.push_back(std::move(run));
        }
      }
      // Each settled state into loads no fixture of the file has.
      const double low = b.low_rail(), high = b.high_rail(), supply = high - low;
      const double r = out_of_sample_resistance(b);
      if (supply > 0 && r > 0) {
        for (const bool state_high : {true, false}) {
          for (int which = 0; which < 2; ++which) {
            const std::string id = next_id("d");
            LoadBench bench;
            bench.subcircuit = si;
            bench.high = state_high;
            bench.r = which == 0 ? r : 10 * r;
            bench.load = which == 0 ? low + 0.5 * supply : (state_high ? low : high);
            const double ku = state_high && k.pullup ? 1.0 : 0.0;
            const double kd = !state_high && k.pulldown ? 1.0 : 0.0;
            bench.expected = dc_solution(b, ku, kd, bench.r, bench.load, state_high ? high : low);
            Instance(dc.body, id, s, id + "_die", HeldSource(b, state_high), true);
            Line(dc.body, "R" + id + "_load " + id + "_die " + id + "_vload " + number(bench.r));
            Line(dc.body, "V" + id + "_vload " + id + "_vload 0 DC " + number(bench.load));
            bench.probe = "v(" + id + "_die)";
            if (bench.expected) dc.nodesets.push_back(bench.probe + "=" + number(*bench.expected));
            dc.probes.push_back(bench.probe);
            benches.loads.push_back(bench);
          }
        }
      }
    }
    // The clamps alone, where the pad can be quiet.
    if (!(k.pullup || k.pulldown) || k.enable) {
      for (const double v : {b.low_rail() - 1.0, b.high_rail() + 1.0}) {
        const std::string id = next_id("c");
        ClampBench bench;
        bench.subcircuit = si;
        bench.voltage = v;
        bench.expected = pad_current(b, 0.0, 0.0, v);
        Instance(dc.body, id, s, id + "_die", HeldSource(b, false), false);
        Line(dc.body, "V" + id + "_force " + id + "_die 0 DC " + number(v));
        bench.probe = "i(v" + id + "_force)";
        dc.probes.push_back(bench.probe);
        benches.clamps.push_back(bench);
      }
    }
  }

  const auto netlist = [&](const std::vector<const Subcircuit *> &used, const Run &run,
                           const std::string &analysis, const char *file) {
    std::string out;
    Line(out, "* vortanik-spice --verify benches");
    for (const Subcircuit *s : used) out += subcircuit_text(*s);
    Line(out, "");
    out += run.body;
    for (size_t i = 0; i < run.nodesets.size(); i += 8) {
      std::string line = ".nodeset";
      for (size_t j = i; j < std::min(run.nodesets.size(), i + 8); ++j) {
        line += " " + run.nodesets[j];
      }
      Line(out, line);
    }
    // Gear's method does not ring where a coefficient turns sharply; the tighter tolerance
    // keeps the simulation's own error well below the figures it is to show.
    Line(out, std::string(".options method=gear reltol=1e-4") + (run.tight ? " trtol=1" : ""));
    Line(out, ".control");
    Line(out, "set wr_singlescale");
    Line(out, "set wr_vecnames");
    Line(out, analysis);
    std::string line = std::string("wrdata ") + file;
    for (const std::string &p : run.probes) line += " " + p;
    Line(out, line);
    Line(out, ".endc");
    Line(out, ".end");
    return out;
  };
  for (const Run &run : runs) {
    benches.transient_netlists.push_back(netlist(
        {run.subcircuit}, run,
        "tran " + number(run.stop / 1000) + " " + number(run.stop) + " 0 " + number(run.max_step),
        Benches::kTransientFile));
  }
  if (!dc.probes.empty()) {
    benches.dc_netlist = netlist(subcircuits, dc, "op", Benches::kDcFile);
  }
  return benches;
}

}  // namespace vortanik::spice
