// page.hpp — the report: one self-contained HTML page of a checked file, every curve drawn and
// every finding beside the record it concerns.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

struct PageOptions {
  std::string input_name;  // the file as named on the command line, shown in the head
  // Called with every plot drawn, its model's name and the table's short name ("pulldown",
  // "rising" …), when set.
  std::function<void(const std::string &model, std::string_view table, const Rendered &plot)>
      on_plot;
  // Threads that draw the models of a large file (0: up to 4, as the machine has cores). The
  // page and the calls of on_plot, always from the calling thread, are the same for any count.
  unsigned threads = 0;
  // Whether the file was checked with Options::newer_versions: without, the page of a file the
  // checker refused says that only 1.x and 2.x files are taken.
  bool newer_versions = true;
};

// Writes the page, handing it to `emit` in pieces in order. The page loads nothing, needs no
// script, and holds every text of the file escaped.
void write_page(const Document &document, const PageOptions &options,
                const std::function<void(std::string_view)> &emit);

// The page as one string (for tests).
std::string page(const Document &document, const PageOptions &options);

// Where a finding points in the page: the record of the same file with the greatest line not
// after the finding's own. A finding without a line goes by the line its text ends with
// ("... Beginning at Line 12"), or else to the record its text begins with ("Model 'name': ...",
// "CMPT 'name', ...", "Component 'name' ...", "Submodel 'name': ...", "Model selector 'name' ...",
// "Test Data 'name': ...", "Test Load 'name': ..."). Empty anchor: none.
struct FindingPlace {
  std::string anchor;  // id of the page element, e.g. "model-2-pulldown"
  std::string label;   // raw text naming the record, e.g. "Model buf · [Pulldown]"
  std::string owner;   // id of the record whose findings box lists it, e.g. "model-2"; "" none
};
std::vector<FindingPlace> place_findings(const Document &document);

}  // namespace vortanik::plot
