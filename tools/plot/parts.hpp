// parts.hpp — what a part of a model's section that a later version of the format brought asks
// the page for: tables drawn as the VI tables are, rows of its values box, and the places in the
// file that findings about it point to. Each such part (series.hpp, power.hpp) says what it has;
// the page draws it all alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace vortanik::plot {

// A table of a voltage and three currents.
struct PartTable {
  std::string key;      // id part and short name, unique in the model: "isso-pd"
  std::string keyword;  // the keyword as the page names the table: "[ISSO PD]"
  std::string title;    // "ISSO PD"
  std::string x;        // what the voltage column measures
  std::string y;        // what the currents are
  const std::vector<VIRow> *rows = nullptr;  // never null
  unsigned long line = 0;                    // of its keyword
};

// A row of the model's values box.
struct PartValue {
  std::string label;                                // "[TTgnd]", "[On] [R Series]"
  const std::optional<TypMinMax> *value = nullptr;  // never null
  const char *unit = "";
};

// A line of the file and where the findings at it go: the table of `key`, or the values box
// ("values").
struct PartPlace {
  unsigned long line = 0;
  std::string key;
  std::string label;  // the keyword, "[On]"
};

}  // namespace vortanik::plot
