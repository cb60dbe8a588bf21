// document.hpp — from a read file to subcircuits: which models and corners are asked for, the
// package of a pin, and the netlist text of them all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "netlist.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::spice {

struct Request {
  std::optional<std::string> model;      // none: every model of the file
  std::optional<Corner> corner;          // none: typ, and min and max where the model has data
  std::optional<std::string> component;  // with pin: PAD is that pin, behind its package
  std::optional<std::string> pin;
};

// One model's subcircuits, or why it has none.
struct ModelExport {
  const Model *model = nullptr;
  std::string spice_name;  // the model's identifier; subcircuits add "_<corner>"
  std::optional<Kind> kind;
  std::vector<Corner> corners;
  std::vector<Subcircuit> subcircuits;  // one per corner; empty when problems
  std::vector<std::string> problems;    // what is missing or inconsistent
};

// The models the request names, in file order: the one --model names, the model of the pin
// asked for (every model of its [Model Selector], or the one of them --model names), or all. A
// request that names no model of the file, or a component or pin it does not hold, gives
// nothing and says why in `error`. With `solve` false the subcircuits are not made (enough for
// --list). What the choice of models leaves to the user is added to `notes`.
std::vector<ModelExport> export_models(const Document &document, const Request &request, bool solve,
                                       std::string &error, std::vector<std::string> &notes);

// The whole netlist of the exports that have subcircuits, `notes` (what is not modelled, the
// selectors) in its opening comments.
std::string netlist_text(const std::vector<ModelExport> &exports, const std::string &input_name,
                         const std::vector<std::string> &notes);

}  // namespace vortanik::spice
