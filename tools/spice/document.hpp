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

// The models the request names, in file order. A request that names no model of the file, or a
// component or pin it does not hold, gives nothing and says why in `error`. With
// `solve` false the subcircuits are not made (enough for --list).
std::vector<ModelExport> export_models(const Document &document, const Request &request, bool solve,
                                       std::string &error);

// The whole netlist of the exports that have subcircuits.
std::string netlist_text(const std::vector<ModelExport> &exports, const std::string &input_name);

}  // namespace vortanik::spice
