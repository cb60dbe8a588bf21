// bench.hpp — the test benches of --verify: the subcircuits of one model driven into each of
// its waveforms' fixtures, into its ramp's load, held in each state into loads the file does not
// hold, and (where the pad can be quiet) forced beyond its rails: a transient netlist for each
// waveform or ramp, and one DC netlist.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "netlist.hpp"

namespace vortanik::spice {

// One edge into one waveform's fixture, compared with the waveform's table.
struct WaveformBench {
  size_t subcircuit = 0;  // index into the benches' subcircuits
  size_t run = 0;         // index into the transient netlists
  bool rising = true;
  const EdgeWaveform *waveform = nullptr;
  bool in_solution = false;  // one of the waveforms the coefficients were solved from
  double edge = 0.0;         // simulation time of the input's edge; table time t is edge + t
  std::string probe;         // the vector of the fixture's pin
};

// One edge of a ramp-only buffer into R_load, compared with the ramp's 20 %–80 % time.
struct RampBench {
  size_t subcircuit = 0, run = 0;
  bool rising = true;
  double dt = 0.0, load = 0.0, edge = 0.0;
  std::string probe;
};

// A settled state into a resistor to a voltage, compared with the VI tables' DC solution.
struct LoadBench {
  size_t subcircuit = 0;
  bool high = true;
  double r = 0.0, load = 0.0;
  std::optional<double> expected;  // none: the tables have no solution
  std::string probe;
};

// The pad held at a voltage beyond a rail with the buffer quiet (an input, a terminator, or a
// disabled buffer): the current into it against the tables'.
struct ClampBench {
  size_t subcircuit = 0;
  double voltage = 0.0, expected = 0.0;
  std::string probe;  // the current of the forcing source (into its + terminal)
};

struct Benches {
  std::vector<const Subcircuit *> subcircuits;
  std::vector<WaveformBench> waveforms;
  std::vector<RampBench> ramps;
  std::vector<LoadBench> loads;
  std::vector<ClampBench> clamps;
  std::vector<std::string> transient_netlists;  // one per waveform or ramp
  std::string dc_netlist;                       // empty when there are no DC benches
  static constexpr const char *kTransientFile = "tran.txt";
  static constexpr const char *kDcFile = "dc.txt";
};

// The benches of the subcircuits (one model's corners), with the netlist that runs them.
Benches make_benches(const std::vector<const Subcircuit *> &subcircuits);

// The resistor of the loads the file does not hold: the R_fixture of the model's first
// waveform, else the ramp's R_load.
double out_of_sample_resistance(const Buffer &buffer);

}  // namespace vortanik::spice
