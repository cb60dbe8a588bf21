// netlist.hpp — the ngspice netlist: one .subckt per model and corner, its tables as B-sources
// with pwl(), its switching coefficients driven by timers of the logic input.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "buffer.hpp"
#include "switching.hpp"

namespace vortanik::spice {

// The package between the die pad and the pin, at the corner.
struct PackageParasitics {
  std::string component, pin;  // as in the file
  double r = 0.0, l = 0.0, c = 0.0;
};

// Everything one subcircuit is made of.
struct Subcircuit {
  std::string name;  // the SPICE identifier, "<model>_<corner>"
  Buffer buffer;
  Switching rise, fall;  // empty for a buffer that does not drive
  std::optional<PackageParasitics> package;
};

// The subcircuit for the buffer, its edges solved; its name made from the model's (unique among
// `used`, see spice_name) and the corner's.
Subcircuit make_subcircuit(Buffer buffer, std::optional<PackageParasitics> package,
                           const std::string &spice_model_name);

// The .subckt … .ends text.
std::string subcircuit_text(const Subcircuit &subcircuit);

// The netlist's opening comment lines: what made it, from which file, and the notes given.
std::string netlist_head(const std::string &input_name, const std::vector<std::string> &notes);

// The time, in ns, at which the subcircuit's timers stop counting (past every table).
double timer_limit_ns(const Subcircuit &subcircuit);

}  // namespace vortanik::spice
