// ranges_test.cpp — the operating range of each VI table from the model's rails, when a table's
// sweep squeezes it, and the curves cut to it; and the page's second plot of such a table.
#include "ranges.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "page.hpp"

namespace {

using namespace vortanik;
using namespace vortanik::plot;

std::optional<TypMinMax> Typ(double typ) { return TypMinMax{typ, typ - 0.1, typ + 0.1}; }

TEST(OperatingRange, IsTheVoltageBetweenTheRailsOfTheTablesStructure) {
  Model plain;
  plain.voltage_range = Typ(3.3);
  Model referenced = plain;  // the references override [Voltage Range]
  referenced.pullup_reference = Typ(2.5);
  referenced.pulldown_reference = Typ(0.5);
  referenced.power_clamp_reference = Typ(5.0);
  referenced.gnd_clamp_reference = Typ(-1.0);
  Model references_only;  // no [Voltage Range]: the references alone
  references_only.pullup_reference = Typ(1.8);
  references_only.power_clamp_reference = Typ(1.2);
  Model nothing;
  Model na_typ;
  na_typ.voltage_range = TypMinMax{std::nullopt, 3.0, 3.6};
  Model ecl = plain;
  ecl.model_type = "Output_ECL";
  Model reversed = plain;  // a ground rail above the supply
  reversed.pulldown_reference = Typ(4.0);

  struct Case {
    const char *name;
    const Model &model;
    const char *table;
    std::optional<double> hi;
    const char *rails;
  } const cases[] = {
      {"pulldown, voltage range", plain, "pulldown", 3.3,
       "between [Voltage Range] typ 3.3 V and 0 V"},
      {"pullup, voltage range", plain, "pullup", 3.3, "between [Voltage Range] typ 3.3 V and 0 V"},
      {"gnd clamp, voltage range", plain, "gnd-clamp", 3.3, nullptr},
      {"power clamp, voltage range", plain, "power-clamp", 3.3, nullptr},
      {"pulldown, stage references", referenced, "pulldown", 2.0,
       "between [Pullup Reference] typ 2.5 V and [Pulldown Reference] typ 500 mV"},
      {"pullup, stage references", referenced, "pullup", 2.0, nullptr},
      {"gnd clamp, clamp references", referenced, "gnd-clamp", 6.0,
       "between [POWER Clamp Reference] typ 5 V and [GND Clamp Reference] typ -1 V"},
      {"power clamp, clamp references", referenced, "power-clamp", 6.0, nullptr},
      {"pulldown, pullup reference alone", references_only, "pulldown", 1.8, nullptr},
      {"gnd clamp, power clamp reference alone", references_only, "gnd-clamp", 1.2, nullptr},
      {"no rail given", nothing, "pulldown", std::nullopt, nullptr},
      {"typ not given", na_typ, "pullup", std::nullopt, nullptr},
      {"ECL", ecl, "pulldown", std::nullopt, nullptr},
      {"rails the wrong way round", reversed, "pulldown", std::nullopt, nullptr},
      {"not a VI table", plain, "rising", std::nullopt, nullptr},
  };
  for (const Case &c : cases) {
    const std::optional<OperatingRange> range = operating_range(c.model, c.table);
    ASSERT_EQ(range.has_value(), c.hi.has_value()) << c.name;
    if (!range) continue;
    EXPECT_EQ(range->lo, 0.0) << c.name;
    EXPECT_DOUBLE_EQ(range->hi, *c.hi) << c.name;
    if (c.rails != nullptr) {
      EXPECT_EQ(range->rails, c.rails) << c.name;
    }
  }
}

TEST(OperatingRange, SqueezedWhereItCoversLessThanHalfTheSweep) {
  const OperatingRange range{0.0, 3.3, ""};
  struct Case {
    double lo, hi;
    bool squeezed;
  } const cases[] = {
      {-3.3, 6.6, true},   // the usual sweep: a third of it
      {-3.3, 3.3, false},  // exactly half
      {-3.4, 3.3, true},   // a hair more than twice the range
      {0.0, 3.3, false},   // the range itself
      {-6.6, 0.0, false},  // all below the range: nothing in it to draw
      {4.0, 12.0, false},  // all above it
      {-10.0, 0.5, true},  // only a little of the range, but some
  };
  for (const Case &c : cases) {
    EXPECT_EQ(squeezes(c.lo, c.hi, range), c.squeezed) << c.lo << " to " << c.hi;
  }
}

TEST(ClipSeries, KeepsThePointsWithinAndInterpolatesTheCrossings) {
  const std::vector<Series> curves = {
      {"rising", 0, Dash::solid, {{-2, -20}, {0, 0}, {1, 10}, {4, 40}}},
      // Out of the range and back, as a table out of order may go.
      {"back", 1, Dash::dashed, {{-1, 0}, {2, 6}, {5, 0}, {1, 4}}},
      {"outside", 2, Dash::dotted, {{-5, 1}, {-4, 2}}},
      {"across", 0, Dash::solid, {{-1, 0}, {4, 10}}},  // no point within: the two crossings
      {"on the ends", 0, Dash::solid, {{0, 1}, {3, 2}, {3.5, 9}}},
  };
  const std::vector<Series> clipped = clip_series(curves, 0.0, 3.0);
  struct Expected {
    const char *key;
    std::vector<Point> points;
  } const expected[] = {
      {"rising", {{0, 0}, {1, 10}, {3, 30}}},
      {"back", {{0, 2}, {2, 6}, {3, 4}}},
      {"back", {{3, 2}, {1, 4}}},
      {"across", {{0, 2}, {3, 8}}},
      {"on the ends", {{0, 1}, {3, 2}}},
  };
  ASSERT_EQ(clipped.size(), std::size(expected));
  for (size_t i = 0; i < clipped.size(); ++i) {
    EXPECT_EQ(clipped[i].key, expected[i].key) << i;
    ASSERT_EQ(clipped[i].points.size(), expected[i].points.size()) << expected[i].key;
    for (size_t k = 0; k < clipped[i].points.size(); ++k) {
      EXPECT_DOUBLE_EQ(clipped[i].points[k].x, expected[i].points[k].x) << expected[i].key << k;
      EXPECT_DOUBLE_EQ(clipped[i].points[k].y, expected[i].points[k].y) << expected[i].key << k;
    }
  }
  EXPECT_EQ(clipped[1].dash, Dash::dashed);
  EXPECT_EQ(clipped[1].color, 1);
}

// The element with the id, from its start tag to the end tag `end`.
std::string Element(const std::string &html, const std::string &id, const std::string &end) {
  const size_t start = html.find("id=\"" + id + "\"");
  if (start == std::string::npos) return "";
  return html.substr(start, html.find(end, start) - start);
}

TEST(OperatingRange, ASqueezedTableGetsASecondPlotThatSaysWhatItShows) {
  Document d;
  d.result.checker = "3.2";
  d.result.passed = true;
  Model m;
  m.name = "buf";
  m.line = 3;
  m.voltage_range = Typ(3.3);
  const std::optional<double> na;
  // Swept from -3.3 V to 6.6 V: the range is a third of it.
  m.pulldown = VITable{{{-3.3, -1.0, na, na},
                        {0.0, 0.0, na, na},
                        {1.0, 0.02, na, 0.03},
                        {3.3, 0.05, na, 0.06},
                        {6.6, 2.0, na, 3.0}},
                       4};
  // Swept over twice the range only: no second plot.
  m.gnd_clamp = VITable{{{-3.3, -1.0, na, na}, {0.0, 0.0, na, na}, {3.3, 0.0, na, na}}, 10};
  d.models.push_back(m);
  std::vector<std::string> plots;
  const std::string html =
      page(d, PageOptions{"t.ibs", [&](const std::string &, std::string_view table,
                                       const Rendered &) { plots.emplace_back(table); }});
  EXPECT_EQ(plots, (std::vector<std::string>{"pulldown", "pulldown-range", "gnd-clamp"}));

  const std::string whole = Element(html, "model-1-pulldown", "</figure>");
  EXPECT_NE(whole.find("The whole table, -3.3 V to 6.6 V; the operating range, 0 V to 3.3 V, "),
            std::string::npos);
  const std::string range = Element(html, "model-1-pulldown-range", "</figure>");
  ASSERT_FALSE(range.empty());
  EXPECT_NE(range.find("data-plot=\"pulldown-range\""), std::string::npos);
  EXPECT_NE(range.find("Operating range, 0 V to 3.3 V: between [Voltage Range] typ 3.3 V and"),
            std::string::npos);
  // typ: the rows at 0 V and 1 V and the one at 3.3 V; max only from 1 V on, so only to 3.3 V.
  const size_t typ = range.find("data-curve=\"typ\"");
  const size_t max = range.find("data-curve=\"max\"");
  ASSERT_NE(typ, std::string::npos);
  ASSERT_NE(max, std::string::npos);
  EXPECT_EQ(range.find("data-curve=\"min\""), std::string::npos);
  const auto points_of = [&](size_t at) {
    const size_t from = range.find("points=\"", at) + 8;
    return range.substr(from, range.find('"', from) - from);
  };
  const std::string typ_points = points_of(typ), max_points = points_of(max);
  EXPECT_EQ(std::count(typ_points.begin(), typ_points.end(), ' '), 2) << typ_points;
  EXPECT_EQ(std::count(max_points.begin(), max_points.end(), ' '), 1) << max_points;
  // The current axis is that of the range, milliamperes, not the sweep's amperes.
  EXPECT_NE(range.find("Current into the pin (mA)"), std::string::npos);
  EXPECT_NE(whole.find("Current into the pin (A)"), std::string::npos);
  EXPECT_EQ(Element(html, "model-1-gnd-clamp-range", "</figure>"), "");
  EXPECT_EQ(Element(html, "model-1-gnd-clamp", "</figure>").find("The whole table"),
            std::string::npos);
}

}  // namespace
