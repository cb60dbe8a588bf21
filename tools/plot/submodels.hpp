// submodels.hpp — the page's section of the submodels (IBIS 3.2 and later): each submodel with
// the models that add it, its values, its findings, and a plot of each of its tables: the VI
// tables and waveforms as a model's, the pulse tables as offset voltage against time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "part.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

struct PageIndex;

// The id of submodel s (0-based) in the page.
std::string submodel_anchor(size_t s);

// Each submodel by its line and by its name in "Submodel 'name': ...", each of its tables and
// its spec by their lines.
std::vector<PartRecord> submodel_records(const Document &document);
void submodel_contents(const Document &document, PagePart &part);
// Writes the section, when the document has submodels.
void write_submodels(const Document &document, const PageIndex &index, PagePart &part);

}  // namespace vortanik::plot
