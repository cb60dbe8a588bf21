// selectors.hpp — the page's section of the model selectors (IBIS 3.0 and later): per [Model
// Selector] the models a programmable buffer's pin may take, each linked to its model's section
// with its description, the first marked as the default; and, in each model's section, the
// selectors that list it.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "part.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

struct PageIndex;

std::string model_selector_anchor(size_t s);  // "model-selector-1" for the first

// The selectors that list each model name, in file order, each once.
std::unordered_map<std::string, std::vector<size_t>> model_selectors_listing(
    const Document &document);

// Each selector by its line and by its name in "Model selector 'name' ...", each entry by its
// line.
std::vector<PartRecord> model_selector_records(const Document &document);
void model_selector_contents(const Document &document, PagePart &part);
// Writes the section, when the document has model selectors.
void write_model_selectors(const Document &document, PagePart &part);
// " · listed by ..." for a model's meta line: the selectors given, linked.
void write_listed_by(const Document &document, const std::vector<size_t> &selectors,
                     PagePart &part);

}  // namespace vortanik::plot
