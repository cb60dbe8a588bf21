// golden.hpp — the page's part for the golden waveforms of IBIS 4.0 and later: each [Test Data]
// with its driver, its load and a plot per golden waveform keyword, then each [Test Load] with
// the elements of its network. The page that holds the part draws its plots and finding boxes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// What the part asks of the page it is written into; each appends to that page's text.
struct GoldenPage {
  // A plot of time against voltage of the tables, each with its legend label; owner and key
  // name it for PageOptions::on_plot.
  std::function<void(const std::string &id, const std::string &title, const std::string &owner,
                     std::string_view key, const std::vector<const std::vector<WaveformRow> *> &,
                     const std::vector<std::string> &labels)>
      time_plot;
  std::function<void(size_t t)> test_data_findings;  // the finding box of a [Test Data]
  std::function<void(size_t l)> test_load_findings;
  std::function<void(const std::string &name)> model_link;  // a [Model] name, linked
};

// Appends the part (nothing for a document without test data and test loads).
void write_golden(std::string &out, const Document &document, const GoldenPage &page);

// The contents entries of the part, for the page's table of contents.
void golden_contents(std::string &out, const Document &document);

}  // namespace vortanik::plot
