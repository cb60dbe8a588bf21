// unmodelled.hpp — what a file holds that its subcircuits do not model, and why: the keywords the
// checker reads over (and so the data view does not hold), the file's parts that the subcircuits
// leave out, and its model selectors. Said on standard error, in the netlist's comments and by
// --list, so that nothing is left out silently.
#pragma once

#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace vortanik::spice {

// One line each, "<what> (line n): <why>", in file order: each keyword the checker read over,
// the file's differential pairs and package models. Empty when the subcircuits model all the
// file holds.
std::vector<std::string> unmodelled_notes(const Document &document);

// One line per [Model Selector]: its name and line, and its models, the default first.
std::vector<std::string> selector_lines(const Document &document);

// The selector of that name, or none.
const ModelSelector *find_selector(const Document &document, const std::string &name);

// The model's data that are not parts of a circuit (thresholds, timing test loads, [Model
// Spec], [Receiver Thresholds], [External Reference]), named in one line; "" when it has none.
std::string model_data_not_in_circuit(const Model &model);

}  // namespace vortanik::spice
