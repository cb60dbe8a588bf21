// series.cpp — the series elements of a model as the page shows them: each path named by the
// keyword of its state, its tables named by their own keyword and, for [Series MOSFET], the Vds
// they were taken at.
#include "series.hpp"

#include <iterator>
#include <string>

#include "text.hpp"

namespace vortanik::plot {

namespace {

struct Path {
  const char *key;    // the key's prefix: "", "on-", "off-"
  const char *label;  // the label's prefix: "", "[On] "
  const char *state;  // the keyword of its state, or nullptr
  const std::optional<SeriesElements> Model::*path;
};
// Page order.
constexpr Path kPaths[] = {
    {"", "", nullptr, &Model::series_elements},
    {"on-", "[On] ", "[On]", &Model::on},
    {"off-", "[Off] ", "[Off]", &Model::off},
};

struct Element {
  const char *keyword;
  const char *unit;
  const std::optional<TypMinMax> SeriesElements::*value;
};
// The format's order.
constexpr Element kElements[] = {
    {"[R Series]", "Ω", &SeriesElements::r_series},
    {"[L Series]", "H", &SeriesElements::l_series},
    {"[Rl Series]", "Ω", &SeriesElements::rl_series},
    {"[C Series]", "F", &SeriesElements::c_series},
    {"[Lc Series]", "H", &SeriesElements::lc_series},
    {"[Rc Series]", "Ω", &SeriesElements::rc_series},
};

// Voltages across the switch or the element, currents into Pin 1 of [Series Pin Mapping].
constexpr const char *kCurrent = "Current into Pin 1";

}  // namespace

std::vector<PartTable> series_tables(const Model &model) {
  std::vector<PartTable> out;
  for (const Path &ref : kPaths) {
    const std::optional<SeriesElements> &path = model.*ref.path;
    if (!path) continue;
    if (const std::optional<VITable> &current = path->series_current) {
      out.push_back({std::string(ref.key) + "series-current", "[Series Current]",
                     std::string(ref.label) + "Series Current", "Vpin1 − Vpin2", kCurrent,
                     &current->rows, current->line});
    }
    for (size_t k = 0; k < path->series_mosfet.size(); ++k) {
      const SeriesMosfet &mosfet = path->series_mosfet[k];
      std::string title = std::string(ref.label) + "Series MOSFET";
      if (mosfet.vds) title += ", Vds = " + engineering(*mosfet.vds, "V");
      out.push_back({std::string(ref.key) + "series-mosfet-" + std::to_string(k + 1),
                     "[Series MOSFET]", title, "Vtable = Vcc − Vs", kCurrent, &mosfet.rows,
                     mosfet.line});
    }
  }
  return out;
}

std::vector<PartValue> series_values(const Model &model) {
  std::vector<PartValue> out;
  for (const Path &ref : kPaths) {
    const std::optional<SeriesElements> &path = model.*ref.path;
    if (!path) continue;
    for (const Element &element : kElements) {
      const std::optional<TypMinMax> &value = (*path).*element.value;
      if (value) out.push_back({std::string(ref.label) + element.keyword, &value, element.unit});
    }
  }
  return out;
}

std::vector<PartPlace> series_places(const Model &model) {
  std::vector<PartPlace> out;
  for (const Path &ref : kPaths) {
    const std::optional<SeriesElements> &path = model.*ref.path;
    if (path && ref.state != nullptr) out.push_back({path->line, "values", ref.state});
  }
  for (const PartTable &table : series_tables(model)) {
    out.push_back({table.line, table.key, table.keyword});
  }
  return out;
}

}  // namespace vortanik::plot
