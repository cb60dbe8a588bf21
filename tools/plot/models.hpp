// models.hpp — the page's section of the models: per [Model] its values and the boxes of its
// parts ([Model Spec], [Receiver Thresholds], [Algorithmic Model]), its findings, the model
// selectors that list it, and a plot of each of its tables, those of its parts among them, the
// thresholds marked across them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "page.hpp"
#include "part.hpp"
#include "writer.hpp"

namespace vortanik::plot {

std::string model_anchor(size_t m);  // "model-1" for the first

// The waveforms of one edge (of a model or a submodel) in one plot, each in its colour under its
// number and fixture.
TimePlot waveform_plot(const std::string &key, const std::string &title,
                       const std::vector<Waveform> &waveforms);

// Each model, by its line and by its name in "Model 'name': ...", and each of its tables and
// its parts' places by their lines.
std::vector<PartRecord> model_records(const Document &document);
void model_contents(const Document &document, const PageIndex &index, PagePart &part);
// Writes the section (or says that the file defines no model). A large file's models are drawn
// by several writers at a time (PageOptions::threads); the page and the order of the calls of
// on_plot are those of one.
void write_models(const Document &document, const PageOptions &options, const PageIndex &index,
                  PagePart &part);

}  // namespace vortanik::plot
