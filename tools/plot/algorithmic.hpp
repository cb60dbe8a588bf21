// algorithmic.hpp — the page's box for a model's [Algorithmic Model] (IBIS 5.0 and later): its
// executable lines, and which of the files they name were found beside the .ibs file.
#pragma once

#include <vector>

#include "part.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

// Appends the box, of id owner-"algorithmic-model", when the model has the section.
void write_algorithmic_box(const Model &model, const Owner &owner, PagePart &part);

// The line of the section (key "algorithmic-model"): findings at it and at its executable lines
// go to the box.
std::vector<PartPlace> algorithmic_places(const Model &model);

}  // namespace vortanik::plot
