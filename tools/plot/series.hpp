// series.hpp — the page's part for the series elements of a model (IBIS 3.0): the R, L and C
// elements of each path in its values box, and its [Series Current] and [Series MOSFET] tables,
// a Series_switch's under the state they belong to.
#pragma once

#include <vector>

#include "part.hpp"

namespace vortanik::plot {

// The tables in page order: the path outside the states, then [On], then [Off]; in each, its
// [Series Current], then its [Series MOSFET] tables in file order.
std::vector<PartTable> series_tables(const Model &model);
// The elements given, path by path, each element in the format's order.
std::vector<PartValue> series_values(const Model &model);
// The lines of the states and of the tables.
std::vector<PartPlace> series_places(const Model &model);

}  // namespace vortanik::plot
