// package_models.hpp — the page's section of the package models: per [Define Package Model]
// (of the .ibs file or of a .pkg file) its keywords, its pins and its matrices, small ones as
// grids and large ones as lists, and its findings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "part.hpp"
#include "writer.hpp"

namespace vortanik::plot {

std::string package_model_anchor(size_t p);  // "package-model-1" for the first

// Each package model and each of its matrices, by their lines in the file they were read from.
std::vector<PartRecord> package_model_records(const Document &document);
void package_model_contents(const Document &document, const PageIndex &index, PagePart &part);
// Writes the section, when the document has package models.
void write_package_models(const Document &document, const PageIndex &index, PagePart &part);

}  // namespace vortanik::plot
