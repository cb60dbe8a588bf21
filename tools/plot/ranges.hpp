// ranges.hpp — the operating range of a VI table: the voltages its pin sees between the rails of
// its structure, which a table's sweep (often from minus the supply to twice it) may squeeze into
// a sliver of its plot. Such a table gets a second plot of that range alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

struct OperatingRange {
  double lo = 0.0, hi = 0.0;  // in the table's own voltage: from 0 to the rails' difference
  std::string rails;          // raw: where the rails came from, e.g. "[Voltage Range] typ 3.3 V"
};

// The range of the table (its short name: "pulldown", "pullup", "gnd-clamp", "power-clamp"):
// from 0 to the voltage between the two rails of its structure, taken at typ. The output stage's
// rails, for [Pullup] and [Pulldown], are [Pullup Reference] (else [Voltage Range]) and
// [Pulldown Reference] (else 0 V); the clamps', for [POWER Clamp] and [GND Clamp], [POWER Clamp
// Reference] (else [Voltage Range]) and [GND Clamp Reference] (else 0 V). The supply-side
// tables count from the rail down to the pin and the ground-side ones from the rail up, so both
// see the pin's swing between the rails as 0 to that voltage. None when a rail is not given, the
// rails are not apart, or the model is an ECL one (whose tables all count from the upper rail).
std::optional<OperatingRange> operating_range(const Model &model, std::string_view table);

// Whether the model is an ECL one (its Model_type names ECL), whose tables all count from the
// upper rail.
bool is_ecl(const Model &model);

// Where a pin voltage lies on the voltage axis of one of the model's four VI tables (its short
// name, as above): a ground-side table counts from its rail up (x = Vpin − rail), a supply-side
// one from its rail down (x = rail − Vpin), the rails taken at typ as for the operating range.
// None for an ECL model, for any other table, or when the rail is not given.
struct PinAxis {
  double rail = 0.0;
  bool from_rail_down = false;
  std::string rail_named;  // raw: where the rail came from, "[Voltage Range] typ 3.3 V", "0 V"
  double at(double pin) const { return from_rail_down ? rail - pin : pin - rail; }
};
std::optional<PinAxis> pin_axis(const Model &model, std::string_view table);

// Whether a table whose drawn voltages span lo to hi squeezes the range: the range covers less
// than half of the span, and the table has voltages on both sides of one of its ends or within
// it, so that a curve is left to draw.
bool squeezes(double lo, double hi, const OperatingRange &range);

// The curves cut to the voltages from lo to hi: the points within, and where a line between two
// points crosses lo or hi, the point of the crossing. A curve that leaves the range and comes
// back is cut into one series per stretch, of the same key; a curve with nothing in the range
// is left out.
std::vector<Series> clip_series(const std::vector<Series> &series, double lo, double hi);

}  // namespace vortanik::plot
