// part.hpp — what the parts of the page written in files of their own work with. A part of a
// model's section (power.cpp, series.cpp, thresholds.cpp, algorithmic.cpp) describes its tables,
// values and places, which the section draws and lists as its own, or writes a box into it; a
// section of its own (selectors.cpp, submodels.cpp, golden.cpp) writes itself and names its
// records, to which the page sends the findings that concern them. Both write through the
// PagePart the page gives them, which draws every VI table one way (vi_plot) and every table
// against time one way (time_plot), whoever owns it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart.hpp"
#include "ranges.hpp"
#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

// The record a plot or a box belongs to.
struct Owner {
  std::string name;    // raw: the title's first words and, for PageOptions::on_plot, the owner
  std::string anchor;  // its id in the page, "model-2"; its plots' ids are anchor-key
  std::string plot_prefix = {};  // before a table's key for on_plot: "golden-"
};

// A table of a voltage and three currents.
struct PartTable {
  std::string key;      // id part and short name, unique in its record: "isso-pd"
  std::string keyword;  // the keyword as the page names the table: "[ISSO PD]"
  std::string title;    // "ISSO PD"
  std::string x;        // what the voltage column measures
  std::string y;        // what the currents are
  const std::vector<VIRow> *rows = nullptr;  // never null
  unsigned long line = 0;                    // of its keyword
};

// The four VI tables a [Model] and a [Submodel] share, in page order, as far as given. The
// tables of the supply side give their voltages from the rail down to the pin.
template <typename Record>
std::vector<PartTable> vi_tables(const Record &record) {
  struct Ref {
    const char *key, *keyword, *title, *x;
    const std::optional<VITable> Record::*table;
  };
  static constexpr Ref kTables[] = {
      {"pulldown", "[Pulldown]", "Pulldown", "Voltage", &Record::pulldown},
      {"pullup", "[Pullup]", "Pullup", "Vrail − Vpin", &Record::pullup},
      {"gnd-clamp", "[GND Clamp]", "GND Clamp", "Voltage", &Record::gnd_clamp},
      {"power-clamp", "[POWER Clamp]", "POWER Clamp", "Vrail − Vpin", &Record::power_clamp},
  };
  std::vector<PartTable> out;
  for (const Ref &ref : kTables) {
    if (const std::optional<VITable> &table = record.*ref.table) {
      out.push_back({ref.key, ref.keyword, ref.title, ref.x, "Current into the pin", &table->rows,
                     table->line});
    }
  }
  return out;
}

// One table of a plot against time: a colour of its own, its corners in the corners' dashes.
struct TimeTable {
  std::string name;    // what the notes call it, "Waveform 2"; "" for the one table of a plot
  size_t number = 0;   // its legend entry's number, "2: ..."; 0 for none
  std::string detail;  // raw, what its legend entry says after the number: its fixture, its line
  std::string key;     // its curves' keys begin with it and '-'; "": the corners' names alone
  int colour = 0;
  const std::vector<WaveformRow> *rows = nullptr;  // never null
};
// A plot of tables against time.
struct TimePlot {
  std::string key;        // id part and short name, unique in its record: "rising", "gnd-pulse"
  std::string title;      // "Rising waveforms"
  std::string y, y_unit;  // what the tables' values are: "Voltage", "V"
  std::string empty;      // why nothing is drawn when no table has a point
  std::vector<TimeTable> tables;
};

// Levels to mark across a plot, and what its notes say of them.
struct Marks {
  std::vector<Mark> lines;
  std::vector<std::string> notes;
};

// A row of a values table: its label, then typ, min and max.
struct PartValue {
  std::string label;                                // "[TTgnd]", "[On] [R Series]"
  const std::optional<TypMinMax> *value = nullptr;  // never null
  const char *unit = "";
};

// A line of the file in a model's part and where in the model's section the findings at it go:
// the element of id model-anchor "-" key.
struct PartPlace {
  unsigned long line = 0;
  std::string key;    // "isso-pd", "values"
  std::string label;  // the keyword, "[On]"
};

// A record of a section that findings go to: those at its line (the greatest line of the file
// not after theirs), and, when `prefix` is set, those without a line whose text begins with it
// and the record's name quoted ("Submodel 'odt': ...").
struct PartRecord {
  unsigned long line = 0;  // 0: none
  std::string anchor;      // the element of the page: "submodel-2-gnd-clamp"
  std::string label;       // raw, naming it in the findings table: "Submodel odt · [GND Clamp]"
  std::string owner;       // the record whose findings box lists them: "submodel-2"
  const char *prefix = nullptr;  // "Submodel '"
  std::string name = {};
  std::string file = {};  // the file of its line, "" for the .ibs file
};

class PagePart {
 public:
  virtual ~PagePart() = default;

  // The page text so far, to append to; and the hand-over of what is written, now and then.
  virtual std::string &text() = 0;
  virtual void flush() = 0;

  // The findings box of the record of id `owner`: the findings placed in it.
  virtual void finding_box(const std::string &owner) = 0;
  // Rows of a values table of a label, typ, min and max: a triple, a single value under typ, a
  // ramp's rows as a model's. Nothing for a value not given.
  virtual void triple_row(std::string_view label, const std::optional<TypMinMax> &triple,
                          std::string_view unit) = 0;
  virtual void single_row(std::string_view label, const std::optional<double> &value,
                          std::string_view unit) = 0;
  virtual void ramp_rows(const Ramp &ramp) = 0;
  // A name a pin or a record gives for a model: linked to the [Model] or [Model Selector] of
  // that name, plain for POWER, GND and NC, marked as missing otherwise.
  virtual void model_link(const std::string &name) = 0;

  // A VI table's plot, and, where its sweep squeezes `range`, one of that range beside it.
  virtual void vi_plot(const Owner &owner, const PartTable &table,
                       const std::optional<OperatingRange> &range, const Marks &marks) = 0;
  // Tables against time in one plot.
  virtual void time_plot(const Owner &owner, const TimePlot &plot, const Marks &marks) = 0;
};

}  // namespace vortanik::plot
