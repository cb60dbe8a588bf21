// submodels.hpp — the page's section of the submodels (IBIS 3.2 and later): each submodel with
// the models that add it, its values, its findings, and a plot of each of its tables: the VI
// tables and waveforms as a model's, the pulse tables as offset voltage against time.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "part.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

// The id of submodel s (0-based) in the page.
std::string submodel_anchor(size_t s);

// A record of submodel s that findings may point at, by the line its keyword stands on.
struct SubmodelRecord {
  unsigned long line = 0;
  std::string anchor;  // "submodel-2", "submodel-2-gnd-clamp", …
  std::string label;   // raw: "Submodel odt · [GND Clamp]"
};
// The submodel itself and each of its tables that has a line.
std::vector<SubmodelRecord> submodel_records(const Submodel &submodel, size_t s);

// Writes the section, when the document has submodels. findings[s]: the findings of submodel s;
// models: the first model of each name, for the links to the models that add a submodel.
void write_submodels(const Document &document, const std::vector<std::vector<size_t>> &findings,
                     const std::unordered_map<std::string, size_t> &models, PagePart &part);

}  // namespace vortanik::plot
