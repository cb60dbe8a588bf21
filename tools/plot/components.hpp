// components.hpp — the page's section of the components: per [Component] its package values,
// its findings, its pins (each pin's model linked), its pin mappings and differential pins.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "part.hpp"
#include "writer.hpp"

namespace vortanik::plot {

std::string component_anchor(size_t c);  // "component-1" for the first

// Each component, by its line and by its name in "CMPT 'name', ..." and "Component 'name' ...".
std::vector<PartRecord> component_records(const Document &document);
void component_contents(const Document &document, const PageIndex &index, PagePart &part);
// Writes the section, when the document has components.
void write_components(const Document &document, const PageIndex &index, PagePart &part);

}  // namespace vortanik::plot
