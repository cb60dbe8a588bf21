// switching.hpp — the switching coefficients of an edge: how far the pullup and the pulldown are
// on at each time after the input changed, solved so that the buffer, its VI tables scaled by
// them, drives the file's own waveforms into their fixtures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "buffer.hpp"

namespace vortanik::spice {

struct Switching {
  // Seconds since the input's edge, increasing; the coefficients hold their first values
  // before the first time and their last ones after the last.
  std::vector<double> time, pullup, pulldown;
  // Added to a waveform's time to give the time since the edge: rows before time 0 (which the
  // format does not expect) are moved to 0 rather than lost.
  double offset = 0.0;
  std::string method;          // how the coefficients were found, for the netlist and --verify
  std::vector<int> waveforms;  // the numbers of the waveforms they were solved from
  // Of the times solved, those at which the rows asked for a coefficient beyond its bounds
  // (below 0, or -1 with the other device beside it; above 2): more than the VI tables give.
  size_t bounded = 0, solved = 0;
};

// Solves the rising (or falling) edge of the buffer:
// - from two waveforms with different fixtures, when the edge has them: at every time of either
//   table the two fixtures' currents give two equations in the two coefficients, C_comp and the
//   fixture's capacitances included;
// - from one waveform otherwise, its one equation completed by the nearest coefficients to a
//   complementary pair switching linearly over the ramp's time around the waveform's 50 %
//   crossing (never dividing by the difference of the pullup and pulldown currents, so it stays
//   finite where they are equal);
// - from the ramp alone when there is no waveform: a linear edge into R_load with the ramp's
//   20 %–80 % time, solved as one waveform.
// A buffer that drives one way only has one coefficient; the other is 0. After the last solved
// time the coefficients go over, in a tenth of the edge's span, to the settled state (1 and 0):
// held, the buffer is exactly its VI tables.
Switching solve_edge(const Buffer &buffer, bool rising);

// The voltage the waveform's fixture sees at the die pad and the current the pad sends into it,
// at the given times (for fixtures with package parasitics or inductance the network is
// integrated from the table; the waveform is taken at the package pin of the fixture).
struct DieTrace {
  std::vector<double> voltage, current, slope;  // slope: d voltage / d time
};
DieTrace die_trace(const EdgeWaveform &waveform, const std::vector<double> &times);

// The first time at or after `from` that the monotone cubic through the waveform's rows (the
// curve its coefficients are solved to follow) reaches the level; none when it never does.
std::optional<double> smooth_crossing(const Curve &waveform, double level, double from);

// The first time the waveform reaches the level `fraction` of the way from its first to its last
// value, interpolated between rows; none when it never does.
std::optional<double> crossing_time(const Curve &waveform, double fraction);

}  // namespace vortanik::spice
