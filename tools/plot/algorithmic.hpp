// algorithmic.hpp — the page's box for a model's [Algorithmic Model] (IBIS 5.0 and later): its
// executable lines, and which of the files they name were found beside the .ibs file.
#pragma once

#include <string>

#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

// Appends the box, whose id is `anchor`.
void write_algorithmic_model(std::string &out, const AlgorithmicModel &section,
                             const std::string &anchor);

}  // namespace vortanik::plot
