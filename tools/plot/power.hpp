// power.hpp — the page's part for the power-aware keywords of a model: its [ISSO PU] and
// [ISSO PD] tables (IBIS 5.0), its transit times [TTgnd] and [TTpower] (IBIS 3.0) in its values
// box, and the [Composite Current] tables of its waveforms, drawn beside them.
#pragma once

#include <cstddef>
#include <vector>

#include "part.hpp"

namespace vortanik::plot {

// [ISSO PU], then [ISSO PD], as far as given.
std::vector<PartTable> isso_tables(const Model &model);
// [TTgnd], then [TTpower], as far as given.
std::vector<PartValue> power_values(const Model &model);
// The places (from 0) of the waveforms of the list that have a composite current.
std::vector<size_t> composite_waveforms(const std::vector<Waveform> &waveforms);
// The lines of the ISSO tables and of the composite currents (keys "rising-composite" and
// "falling-composite").
std::vector<PartPlace> power_places(const Model &model);

}  // namespace vortanik::plot
