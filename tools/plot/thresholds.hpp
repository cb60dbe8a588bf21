// thresholds.hpp — the page's part for a model's thresholds: its [Model Spec] and [Receiver
// Thresholds] (IBIS 4.0 and later) as values tables beside its own values, and the levels they
// and the model's own Vinl, Vinh and Vmeas give, marked across its plots: horizontal lines on
// its waveforms, vertical lines on its four VI tables, where each level of the pin lies in the
// table's own voltage.
#pragma once

#include <string_view>
#include <vector>

#include "part.hpp"

namespace vortanik::plot {

// The boxes of [Model Spec] and of [Receiver Thresholds], as far as given; ids
// owner-"model-spec" and owner-"receiver-thresholds".
void write_threshold_boxes(const Model &model, const Owner &owner, PagePart &part);

// The levels to mark on the model's plot of `table`: one of its VI tables ("pulldown", ...)
// or its waveforms ("rising", "falling"); none for any other. In order: Vinl and Vinh (the
// typ of [Model Spec] where it gives them, which overrides the model's), the hysteresis
// thresholds Vinh+, Vinh-, Vinl+ and Vinl-, Vmeas (on a waveform plot the one of its edge where
// [Model Spec] gives Vmeas_rising or Vmeas_falling), then Vth, Vth_min and Vth_max, the ac and
// dc levels at Vth plus their offsets, and Vcross_low and Vcross_high.
Marks threshold_marks(const Model &model, std::string_view table);

// The lines of [Model Spec] and [Receiver Thresholds] (keys "model-spec" and
// "receiver-thresholds").
std::vector<PartPlace> threshold_places(const Model &model);

}  // namespace vortanik::plot
