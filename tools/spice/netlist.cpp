// netlist.cpp — writes a buffer as an ngspice subcircuit.
//
// Inside, every node is referred to node 0: the rails are DC sources, the VI tables B-sources
// whose pwl() reads the table on its own axis (V(rail, PAD) for the Vcc-relative ones), scaled by
// the switching coefficients ku and kd. Those are pwl() tables of timers: capacitors charged at
// 1 V/ns from the moment the output is asked to rise (trise) or to fall (tfall), held at 0 while
// it is asked the other way, and stopping at a limit past every table, so that the DC solution of
// a held input is the settled state.
#include "netlist.hpp"

#include <algorithm>
#include <cstdio>

#include "names.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::spice {

namespace {

constexpr double kNs = 1e-9;

// "pwl(<x>, x1, y1, …)" over continuation lines of a few pairs each.
void AppendPwl(std::string &out, const std::string &x, const std::vector<Point> &points) {
  out += "pwl(" + x;
  size_t pairs = 0;
  for (const Point &p : points) {
    if (pairs++ % 4 == 0) out += "\n+ ";
    out += ", " + number(p.x) + ", " + number(p.y);
  }
  out += ")";
}

// A coefficient against its timer, held flat before the first time and after the last.
std::vector<Point> CoefficientPoints(const Switching &s, const std::vector<double> &k,
                                     double limit_ns) {
  std::vector<Point> points;
  points.reserve(k.size() + 2);
  points.push_back({-1.0, k.front()});
  for (size_t i = 0; i < k.size(); ++i) {
    const double t = s.time[i] / kNs;
    if (t > points.back().x) points.push_back({t, k[i]});
  }
  points.push_back({std::max(2.0 * limit_ns, points.back().x + 1.0), k.back()});
  return points;
}

void Line(std::string &out, const std::string &text) { out += text + "\n"; }

std::string Comment(const std::string &text) { return "* " + comment_text(text); }

std::string Methods(const Subcircuit &s) {
  const auto one = [](const char *edge, const Switching &sw) {
    std::string text = std::string(edge) + " edge from " + sw.method;
    if (!sw.waveforms.empty()) {
      text += " (";
      for (size_t i = 0; i < sw.waveforms.size(); ++i) {
        text += (i ? ", " : "") + std::to_string(sw.waveforms[i]);
      }
      text += ")";
    }
    return text;
  };
  return one("rising", s.rise) + "; " + one("falling", s.fall);
}

}  // namespace

double timer_limit_ns(const Subcircuit &s) {
  double last = 0.0;
  for (const Switching *sw : {&s.rise, &s.fall}) {
    if (!sw->time.empty()) last = std::max(last, sw->time.back() / kNs);
  }
  return 1.0 + 1.1 * last;
}

Subcircuit make_subcircuit(Buffer buffer, std::optional<PackageParasitics> package,
                           const std::string &spice_model_name) {
  Subcircuit s;
  s.name = spice_model_name + "_" + corner_name(buffer.corner);
  if (buffer.kind.pullup || buffer.kind.pulldown) {
    s.rise = solve_edge(buffer, true);
    s.fall = solve_edge(buffer, false);
  }
  s.buffer = std::move(buffer);
  s.package = std::move(package);
  return s;
}

std::string netlist_head(const std::string &input_name, const std::vector<std::string> &notes) {
  std::string out;
  const std::string_view v = version();
  Line(out, Comment("ngspice subcircuits of the IBIS models of " + input_name +
                    ", written by "
                    "vortanik-spice " +
                    std::string(v)));
  Line(out, Comment("Each .subckt is one model at one corner; its ports and what is inside are "
                    "described in vortanik-spice(1)."));
  for (const std::string &note : notes) Line(out, Comment(note));
  return out;
}

std::string subcircuit_text(const Subcircuit &s) {
  const Buffer &b = s.buffer;
  const Kind &k = b.kind;
  const bool drives = k.pullup || k.pulldown;
  std::string out;
  Line(out, "");
  Line(out, Comment("[Model] " + b.name + " (" + b.model_type + "), " + corner_name(b.corner) +
                    " corner, line " + std::to_string(b.line)));
  if (s.package) {
    Line(out, Comment("PAD is pin " + s.package->pin + " of [Component] " + s.package->component +
                      ", behind its package"));
  }
  if (drives) Line(out, Comment(Methods(s)));
  for (const std::string &note : b.notes) Line(out, Comment("note: " + note));
  Line(out, ".subckt " + s.name + " " + port_list(k));

  // The die pad: PAD itself, or the end of the package's chain from the pin.
  std::string die = "PAD";
  if (s.package) {
    const PackageParasitics &p = *s.package;
    Line(out, Comment("package: R and L from the pin to the die, C at the pin"));
    if (p.r > 0) {
      Line(out, "Rpkg " + die + " pkg_r " + number(p.r));
      die = "pkg_r";
    }
    if (p.l > 0) {
      Line(out, "Lpkg " + die + " pkg_l " + number(p.l));
      die = "pkg_l";
    }
    if (p.c > 0) Line(out, "Cpkg PAD 0 " + number(p.c));
  }

  Line(out, Comment("rails, referred to node 0"));
  Line(out, "Vpu_ref pu_ref 0 DC " + number(b.pullup.rail));
  Line(out, "Vpd_ref pd_ref 0 DC " + number(b.pulldown.rail));
  Line(out, "Vpc_ref pc_ref 0 DC " + number(b.power_clamp.rail));
  Line(out, "Vgc_ref gc_ref 0 DC " + number(b.gnd_clamp.rail));

  if (drives) {
    const double limit = timer_limit_ns(s);
    Line(out, Comment(std::string("logic: the output is asked high while IN is ") +
                      (b.inverting ? "below" : "above") + " 0.5 V"));
    Line(out, std::string("Bhigh high 0 V = V(IN) ") + (b.inverting ? "<" : ">") + " 0.5 ? 1 : 0");
    if (k.enable) {
      Line(out, Comment(std::string("enabled while EN is ") +
                        (b.enable_active_low ? "below" : "above") + " 0.5 V"));
      Line(out,
           std::string("Bon on 0 V = V(EN) ") + (b.enable_active_low ? "<" : ">") + " 0.5 ? 1 : 0");
    }
    Line(out, Comment("timers: ns since the output was last asked to rise or to fall"));
    const std::string limit_text = number(limit);
    Line(out, "Ctrise trise 0 1n");
    Line(out, "Btrise 0 trise I = V(high) > 0.5 ? min(1, 10 * (" + limit_text +
                  " - V(trise))) : -1000 * V(trise)");
    Line(out, "Ctfall tfall 0 1n");
    Line(out, "Btfall 0 tfall I = V(high) > 0.5 ? -1000 * V(tfall) : min(1, 10 * (" + limit_text +
                  " - V(tfall)))");
    Line(out,
         Comment("switching coefficients of the pullup (ku) and the pulldown (kd); each also"));
    Line(out,
         Comment("charges a capacitor through a picosecond's RC, which nothing else uses: so"));
    Line(out, Comment("ngspice's error control sees the coefficients change and steps with them"));
    const std::string enabled = k.enable ? "V(on) * " : "";
    const auto coefficient = [&](const char *node, const std::vector<double> &rise,
                                 const std::vector<double> &fall) {
      std::string text =
          std::string("B") + node + " " + node + " 0 V = " + enabled + "(V(high) > 0.5 ? ";
      AppendPwl(text, "V(trise)", CoefficientPoints(s.rise, rise, limit));
      text += "\n+ : ";
      AppendPwl(text, "V(tfall)", CoefficientPoints(s.fall, fall, limit));
      text += ")";
      Line(out, text);
      Line(out, std::string("R") + node + "_watch " + node + " " + node + "_watch 1e-3");
      Line(out, std::string("C") + node + "_watch " + node + "_watch 0 1n");
    };
    if (k.pullup) coefficient("ku", s.rise.pullup, s.fall.pullup);
    if (k.pulldown) coefficient("kd", s.rise.pulldown, s.fall.pulldown);
  }

  const auto table = [&](const char *name, const Table &t, const char *rail, const char *scale) {
    if (!t.present()) return;
    std::string text = std::string("B") + name + " " + die + " " + rail + " I = " + scale;
    AppendPwl(text,
              t.vcc_relative ? "V(" + std::string(rail) + ", " + die + ")"
                             : "V(" + die + ", " + rail + ")",
              t.curve.points());
    Line(out, text);
  };
  if (b.pullup.present() || b.pulldown.present()) {
    Line(out, Comment("pullup and pulldown: currents into the pad, scaled by ku and kd"));
  }
  table("pullup", b.pullup, "pu_ref", "V(ku) * ");
  table("pulldown", b.pulldown, "pd_ref", "V(kd) * ");
  if (b.power_clamp.present() || b.gnd_clamp.present()) {
    Line(out, Comment("clamps, always present"));
  }
  table("power_clamp", b.power_clamp, "pc_ref", "");
  table("gnd_clamp", b.gnd_clamp, "gc_ref", "");

  if (b.rgnd || b.rpower || b.rac) Line(out, Comment("terminator"));
  if (b.rgnd) Line(out, "Rgnd " + die + " gc_ref " + number(*b.rgnd));
  if (b.rpower) Line(out, "Rpower " + die + " pc_ref " + number(*b.rpower));
  if (b.rac && b.cac) {
    Line(out, "Rac " + die + " term_ac " + number(*b.rac));
    Line(out, "Cac term_ac gc_ref " + number(*b.cac));
  }

  Line(out, Comment("die capacitance"));
  if (b.c_comp_pullup || b.c_comp_pulldown || b.c_comp_power_clamp || b.c_comp_gnd_clamp) {
    const auto part = [&](const char *name, const std::optional<double> &c, const char *rail) {
      if (c && *c > 0)
        Line(out, std::string("C") + name + " " + die + " " + rail + " " + number(*c));
    };
    part("comp_pullup", b.c_comp_pullup, "pu_ref");
    part("comp_pulldown", b.c_comp_pulldown, "pd_ref");
    part("comp_power_clamp", b.c_comp_power_clamp, "pc_ref");
    part("comp_gnd_clamp", b.c_comp_gnd_clamp, "gc_ref");
  } else if (b.c_comp > 0) {
    Line(out, "Ccomp " + die + " 0 " + number(b.c_comp));
  }
  // A pad with no element but capacitance and clamps still needs a DC path for ngspice.
  Line(out, "Rleak " + die + " 0 1e12");
  Line(out, ".ends " + s.name);
  return out;
}

}  // namespace vortanik::spice
