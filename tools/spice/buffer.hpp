// buffer.hpp — one [Model] at one corner as the subcircuit needs it: which ports it has, the
// rails its tables are referenced to, its VI tables, die capacitance, terminator elements,
// waveforms with their fixtures and ramp. Made from the data view; says what is missing when a
// model cannot be simulated.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "curve.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::spice {

// What the Model_type lets the buffer do.
struct Kind {
  bool pullup = false, pulldown = false;  // drives high / low
  bool enable = false;                    // has an EN port (can be disabled)
  bool ecl = false;                       // [Pulldown] too is Vcc-relative
};

// The Model_type's kind; none for a type no subcircuit is made for (Series, Series_switch, the
// _diff types, an unknown word).
std::optional<Kind> model_kind(const std::string &model_type);

// Why no subcircuit is made for a model of this Model_type ("" when one is): the type is not a
// buffer at a pad (a series element, a true differential buffer), or not a word of the format.
std::string not_simulated_type(const std::string &model_type);

// The ports of a model of the kind, in order: "PAD IN EN", "PAD IN" or "PAD".
const char *port_list(const Kind &kind);

// A VI table on the pad's axis: the current into the pad at pad voltage v is
// table(rail - v) for a Vcc-relative table, table(v - rail) otherwise.
struct Table {
  Curve curve;  // as the file gives it, on its own axis
  double rail = 0.0;
  bool vcc_relative = false;
  unsigned long line = 0;

  bool present() const { return !curve.empty(); }
  double current(double pad) const { return curve.at(vcc_relative ? rail - pad : pad - rail); }
  // d current / d pad voltage
  double conductance(double pad) const {
    return vcc_relative ? -curve.slope_at(rail - pad) : curve.slope_at(pad - rail);
  }
};

// A waveform's test fixture (absent values are 0, as the format defines them).
struct Fixture {
  double r = 0.0, v = 0.0, c = 0.0, l = 0.0, r_dut = 0.0, l_dut = 0.0, c_dut = 0.0;
  bool reactive() const { return l != 0.0 || r_dut != 0.0 || l_dut != 0.0 || c_dut != 0.0; }
};

struct EdgeWaveform {
  Fixture fixture;
  Curve voltage;  // at the corner, against time
  unsigned long line = 0;
  int number = 0;  // 1 for the model's first waveform of the edge, ...
};

struct RampEdge {
  double dv = 0.0, dt = 0.0;
};

struct Buffer {
  std::string name;  // as in the file
  std::string model_type;
  Corner corner = Corner::typ;
  Kind kind;
  bool inverting = false, enable_active_low = false;
  Table pullup, pulldown, gnd_clamp, power_clamp;
  // Die capacitance: C_comp from the pad to node 0, or (where any is given) its parts, each from
  // the pad to the rail of its table: pullup.rail, pulldown.rail, power_clamp.rail,
  // gnd_clamp.rail, which are then the rails the file gives.
  double c_comp = 0.0;
  std::optional<double> c_comp_pullup, c_comp_pulldown, c_comp_power_clamp, c_comp_gnd_clamp;
  // Terminator elements, to the clamp rails and (Rac with Cac) to 0.
  std::optional<double> rgnd, rpower, rac, cac;
  std::vector<EdgeWaveform> rising, falling;
  std::optional<RampEdge> ramp_rise, ramp_fall;
  double r_load = 50.0;  // the ramp's load
  unsigned long line = 0;
  std::vector<std::string> notes;  // what is left out, and why

  // The supply, from the pulldown rail to the pullup rail (for a buffer without a pullup, its
  // reference or [Voltage Range], else the POWER clamp's rail).
  double low_rail() const;
  double high_rail() const;
  double total_c_comp() const;
};

// The model at the corner, or the reasons it cannot be simulated (each naming what is missing
// or inconsistent), in `problems`.
std::optional<Buffer> make_buffer(const Model &model, Corner corner,
                                  std::vector<std::string> &problems);

// Whether any VI table, waveform or ramp of the model has data of its own at the corner
// (always for typ): a corner given entirely as NA would only repeat typ.
bool corner_has_data(const Model &model, Corner corner);

}  // namespace vortanik::spice
