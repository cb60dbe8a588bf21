// dc.hpp — the buffer's DC solutions from its VI tables alone: what the file says the pad
// settles to with a resistor to a fixed voltage, the reference the simulations are held to.
#pragma once

#include <optional>

#include "buffer.hpp"

namespace vortanik::spice {

// The current into the pad at pad voltage v, the pullup and pulldown scaled by their switching
// coefficients, the clamps and terminator resistors always present.
double pad_current(const Buffer &buffer, double pullup, double pulldown, double v);

// The pad voltage where the pad current equals the current a resistor r from `load` brings in,
// (load - v) / r. Of several solutions the stable ones (the net current falls as v rises) are
// taken first, and of those the one nearest `near`. None when the tables give no solution.
std::optional<double> dc_solution(const Buffer &buffer, double pullup, double pulldown, double r,
                                  double load, double near);

}  // namespace vortanik::spice
