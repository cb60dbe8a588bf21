// writer.hpp — the page writer as its parts see it (the PagePart of part.hpp): what every part
// looks up (where each finding goes, the records links go to), and a writer that holds the page
// text and draws the boxes, rows, links and plots alike for all. page.cpp writes the page with
// it; the parts in files of their own write through it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chart.hpp"
#include "page.hpp"
#include "part.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

const char *severity_name(Severity severity);

// A value's cell: engineering units (plain degrees for "°C", a plain number without a unit), or
// NA.
void append_value_cell(std::string &out, const std::optional<double> &value, std::string_view unit);

// What every writer of the page looks up: built once, read by every writer (and thread).
struct PageIndex {
  explicit PageIndex(const Document &document);

  const std::vector<FindingPlace> places;  // of each finding
  // The first record of each name, which links to the name go to.
  std::unordered_map<std::string, size_t> models, model_selectors, packages;
  // The findings of each record's box, by the record's id; those of each element, by its id.
  std::unordered_map<std::string, std::vector<size_t>> owner_findings, anchor_findings;
  // The model selectors that list each model name, in file order.
  std::unordered_map<std::string, std::vector<size_t>> listed_by;

  const std::vector<size_t> &findings_of(const std::string &owner) const;
};

// A plot drawn by a worker, handed to PageOptions::on_plot in page order afterwards.
struct PendingPlot {
  std::string owner;
  std::string table;
  Rendered plot;
};

class PageWriterBase : public PagePart {
 public:
  // emit: where the page goes, or null for a writer whose text the caller takes (take_text).
  // pending: where plots are kept for on_plot, or null to call it at once.
  PageWriterBase(const Document &document, const PageOptions &options, const PageIndex &index,
                 const std::function<void(std::string_view)> *emit,
                 std::vector<PendingPlot> *pending);

  std::string take_text() { return std::move(out_); }

  std::string &text() override { return out_; }
  void flush() override;
  void finding_box(const std::string &owner) override;
  void triple_row(std::string_view label, const std::optional<TypMinMax> &triple,
                  std::string_view unit) override;
  void single_row(std::string_view label, const std::optional<double> &value,
                  std::string_view unit) override;
  void ramp_rows(const Ramp &ramp) override;
  void model_link(const std::string &name) override;
  void vi_plot(const Owner &owner, const PartTable &table,
               const std::optional<OperatingRange> &range, const Marks &marks) override;
  void time_plot(const Owner &owner, const TimePlot &plot, const Marks &marks) override;

 protected:
  const Result &result() const { return doc_.result; }
  // Hands on all the text written, whatever its size.
  void flush_all();

  const Document &doc_;
  const PageOptions &options_;
  const PageIndex &index_;
  std::string out_;

 private:
  // Findings of one text, severity and code, which files repeat by the thousand ("Data for
  // unknown keyword."): shown once with their count and lines.
  struct FindingGroup {
    size_t first = 0, count = 0;
    unsigned long low = 0, high = 0;  // lines; 0 none
  };
  std::vector<FindingGroup> Groups(const std::vector<size_t> &list) const;
  void FindingList(const std::vector<FindingGroup> &groups, size_t limit);
  void Figure(const Chart &chart, const Owner &owner, std::string_view table,
              std::vector<std::string> notes);

  const std::function<void(std::string_view)> *emit_;
  std::vector<PendingPlot> *pending_;
};

}  // namespace vortanik::plot
