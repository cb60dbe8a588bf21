// golden.hpp — the page's part for the golden waveforms of IBIS 4.0 and later: each [Test Data]
// with its driver, its load and a plot per golden waveform keyword, then each [Test Load] with
// the elements of its network, drawn and listed through the page's PagePart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "part.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

std::string test_data_anchor(size_t t);  // "test-data-1" for the first
std::string test_load_anchor(size_t l);  // "test-load-1"

// ORDER GOLDEN: the golden waveform keywords in the order the format lists them.
struct GoldenKeyword {
  const char *key;      // id part, "rising-near"
  const char *table;    // the plot's name for PageOptions::on_plot, "golden-rising-near"
  const char *keyword;  // "[Rising Waveform Near]"
  const char *title;    // "Rising waveform near"
  const std::vector<GoldenWaveform> TestData::*tables;
};
extern const GoldenKeyword kGoldenKeywords[8];

// Each [Test Data] and each of its waveforms by their lines, each [Test Load] by its line, and
// both by their names in "Test Data 'name': ..." and "Test Load 'name': ...".
std::vector<PartRecord> golden_records(const Document &document);

// Writes the part (nothing for a document without test data and test loads).
void write_golden(const Document &document, PagePart &part);

// The contents entries of the part, for the page's table of contents.
void golden_contents(const Document &document, PagePart &part);

}  // namespace vortanik::plot
