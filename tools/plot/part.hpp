// part.hpp — what the page writer offers a part of the page written in a file of its own (the
// submodels' section, …): the page text to append to, the findings box of a record, and its
// plots, drawn and captioned as a model's are.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

class PagePart {
 public:
  virtual ~PagePart() = default;

  // The page text so far, to append to; and the hand-over of what is written, now and then.
  virtual std::string &text() = 0;
  virtual void flush() = 0;

  // The findings box of a record: the findings given (indices into the result's findings).
  virtual void finding_box(const std::vector<size_t> &findings) = 0;
  // A triple's row of a values table: its label, then typ, min and max in the unit.
  virtual void triple_row(const char *label, const std::optional<TypMinMax> &triple,
                          std::string_view unit) = 0;
  // A ramp's rows in a values table, labelled as a model's are.
  virtual void ramp_rows(const Ramp &ramp) = 0;

  // A VI table's plot, of id `anchor`: `keyword` "[Pulldown]", `title` "Pulldown", `x` what
  // the voltage column measures. `owner` names the record in the title and for on_plot, with
  // `table` the table's short name.
  virtual void vi_plot(const std::string &owner, const std::string &anchor, std::string_view table,
                       const char *keyword, const char *title, const char *x,
                       const VITable &vi) = 0;
  // The waveforms of one edge in one plot, as a model's are.
  virtual void waveform_plot(const std::string &owner, const std::string &anchor,
                             std::string_view table, const char *title,
                             const std::vector<Waveform> &waveforms) = 0;
  // A chart drawn and captioned (its notes, the findings that point at `anchor`), and handed to
  // on_plot.
  virtual void figure(const Chart &chart, const std::string &anchor, const std::string &owner,
                      std::string_view table, std::vector<std::string> notes) = 0;
};

}  // namespace vortanik::plot
