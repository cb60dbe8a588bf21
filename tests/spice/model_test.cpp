// model_test.cpp — vortanik-spice's reading of a model: curves as pwl() reads them, the rails
// each table is referenced to, the DC solutions of the tables, and the names it writes.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>

#include "buffer.hpp"
#include "dc.hpp"
#include "names.hpp"
#include "netlist.hpp"
#include "switching.hpp"

namespace vortanik::spice {
namespace {

VITable Table(std::initializer_list<std::pair<double, double>> rows) {
  VITable table;
  for (const auto &[v, i] : rows) table.rows.push_back({v, i, std::nullopt, std::nullopt});
  return table;
}

TypMinMax Triple(double typ) { return {typ, std::nullopt, std::nullopt}; }

// A driver of two 25 ohm resistors, its rails given as the case asks.
Model Driver() {
  Model m;
  m.name = "drv";
  m.model_type = "Output";
  m.c_comp = Triple(1e-12);
  m.pulldown = Table({{-5, -0.2}, {0, 0}, {5, 0.2}});
  m.pullup = Table({{-5, 0.2}, {0, 0}, {5, -0.2}});
  Ramp ramp;
  ramp.dv_dt_r = DvDtTriple{DvDt{1.0, 1e-9}, std::nullopt, std::nullopt};
  ramp.dv_dt_f = ramp.dv_dt_r;
  m.ramp = ramp;
  return m;
}

TEST(Curve, ExtendsItsEndSegmentsAsPwlDoes) {
  const Curve c({{0, 0}, {1, 1}, {2, 4}});
  EXPECT_DOUBLE_EQ(c.at(3), 7);
  EXPECT_DOUBLE_EQ(c.at(-1), -1);
  EXPECT_DOUBLE_EQ(c.at(1.5), 2.5);
  // Written backwards, with a repeated voltage: sorted, the first of the two kept.
  const Curve d({{2, 4}, {1, 1}, {1, 9}, {0, 0}});
  ASSERT_EQ(d.points().size(), 3u);
  EXPECT_DOUBLE_EQ(d.at(1), 1);
}

TEST(Curve, HoldsAnEndThatHeadsBackToZeroCurrent) {
  // The pullup's last two rows head back towards 0 A: extended, the current would change sign
  // some volts out. A row at the same current one table width further holds it.
  const Curve c = vi_curve(Table({{-5, 0.05}, {-4.9, 0.06}, {5, -0.1}, {10, -0.15}}), Corner::typ);
  EXPECT_DOUBLE_EQ(c.at(-30), 0.05);
  EXPECT_DOUBLE_EQ(c.at(15), -0.2);  // heads away from zero: extended
}

TEST(Curve, MinimumCornerFallsBackToTypicalOnlyWhenNotGiven) {
  VITable t = Table({{0, 0}, {1, 1}});
  EXPECT_DOUBLE_EQ(vi_curve(t, Corner::min).at(1), 1);
  t.rows[0].min = 0;
  t.rows[1].min = 0.5;
  EXPECT_DOUBLE_EQ(vi_curve(t, Corner::min).at(1), 0.5);
}

struct RailCase {
  const char *name;
  std::optional<double> range, pullup_reference;
  double expected_pullup_rail;  // NaN: no rail, a problem
};

class Rails : public ::testing::TestWithParam<RailCase> {};

TEST_P(Rails, PullupIsReferencedToItsKeywordElseTheVoltageRange) {
  const RailCase &c = GetParam();
  Model m = Driver();
  if (c.range) m.voltage_range = Triple(*c.range);
  if (c.pullup_reference) m.pullup_reference = Triple(*c.pullup_reference);
  std::vector<std::string> problems;
  const std::optional<Buffer> b = make_buffer(m, Corner::typ, problems);
  if (std::isnan(c.expected_pullup_rail)) {
    ASSERT_FALSE(b);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("neither [Pullup Reference] nor [Voltage Range]"), std::string::npos)
        << problems[0];
    return;
  }
  ASSERT_TRUE(b) << (problems.empty() ? "" : problems[0]);
  EXPECT_DOUBLE_EQ(b->pullup.rail, c.expected_pullup_rail);
  EXPECT_TRUE(b->pullup.vcc_relative);
  EXPECT_DOUBLE_EQ(b->pulldown.rail, 0.0);
  EXPECT_FALSE(b->pulldown.vcc_relative);
}

INSTANTIATE_TEST_SUITE_P(Model, Rails,
                         ::testing::Values(RailCase{"range", 3.3, std::nullopt, 3.3},
                                           RailCase{"reference", std::nullopt, 2.5, 2.5},
                                           RailCase{"reference_over_range", 3.3, 2.5, 2.5},
                                           RailCase{"neither", std::nullopt, std::nullopt,
                                                    std::nan("")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Buffer, NamesWhatIsMissing) {
  Model m = Driver();
  m.voltage_range = Triple(3.3);
  m.c_comp.reset();
  m.pullup.reset();
  m.ramp.reset();
  std::vector<std::string> problems;
  EXPECT_FALSE(make_buffer(m, Corner::typ, problems));
  const auto has = [&](const char *text) {
    for (const std::string &p : problems) {
      if (p.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("[Pullup] table is missing"));
  EXPECT_TRUE(
      has("C_comp is missing, and so are C_comp_pullup, C_comp_pulldown, "
          "C_comp_power_clamp and C_comp_gnd_clamp"));
  EXPECT_TRUE(has("rising edge has neither a waveform nor a [Ramp]"));
}

// Model_types that are not a buffer at a pad get no subcircuit, and a reason that says what
// they are; a word the format does not have is named as such.
struct TypeCase {
  const char *type;
  const char *reason;  // a part of the one problem
};

class NotABuffer : public ::testing::TestWithParam<TypeCase> {};

TEST_P(NotABuffer, IsRefusedWithWhatItIs) {
  Model m = Driver();
  m.voltage_range = Triple(3.3);
  m.model_type = GetParam().type;
  std::vector<std::string> problems;
  EXPECT_FALSE(make_buffer(m, Corner::typ, problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(GetParam().reason), std::string::npos) << problems[0];
  EXPECT_FALSE(model_kind(m.model_type));
}

INSTANTIATE_TEST_SUITE_P(
    Buffer, NotABuffer,
    ::testing::Values(TypeCase{"Series", "Model_type Series is a series element between two pins"},
                      TypeCase{"Series_switch", "Series_switch is a series element"},
                      TypeCase{"Input_diff", "Input_diff is a true differential buffer"},
                      TypeCase{"Output_diff", "through [External Model]"},
                      TypeCase{"I/O_diff", "I/O_diff is a true differential buffer"},
                      TypeCase{"3-state_diff", "3-state_diff is a true differential buffer"},
                      TypeCase{"Bidirectional", "Model_type Bidirectional is not one"},
                      TypeCase{"", "its Model_type is missing"}),
    [](const auto &info) {
      std::string name = *info.param.type ? info.param.type : "missing";
      for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// The die capacitance: the C_comp_* parts where any is given (C_comp then left out, as the
// format forbids both), each across its table, so to that table's rail; [C Comp Corner] over
// all of the [Model]'s own values, its columns by corner.
struct CCompCase {
  const char *name;
  Corner corner;
  std::optional<double> c_comp, pullup, pulldown, power_clamp, gnd_clamp;
  bool corner_table;  // the values come from [C Comp Corner], the [Model]'s own C_comp 9 pF
  // Expected: C_comp to node 0, the parts, and a problem containing this text ("" none).
  double expected_c_comp;
  std::optional<double> expected_pullup, expected_pulldown, expected_power_clamp,
      expected_gnd_clamp;
  const char *problem;
};

class DieCapacitance : public ::testing::TestWithParam<CCompCase> {};

TEST_P(DieCapacitance, PartsOrCCompNeverBoth) {
  const CCompCase &c = GetParam();
  Model m = Driver();
  m.model_type = "I/O";
  m.voltage_range = TypMinMax{3.3, 3.0, 3.6};
  m.gnd_clamp_reference = Triple(-0.5);
  const auto triple = [&](const std::optional<double> &v) -> std::optional<TypMinMax> {
    if (!v) return std::nullopt;
    return TypMinMax{*v, *v / 2, *v * 2};  // min and max columns of their own
  };
  if (c.corner_table) {
    m.c_comp = Triple(9e-12);
    CCompCorner table;
    table.c_comp = triple(c.c_comp);
    table.c_comp_pullup = triple(c.pullup);
    table.c_comp_pulldown = triple(c.pulldown);
    table.c_comp_power_clamp = triple(c.power_clamp);
    table.c_comp_gnd_clamp = triple(c.gnd_clamp);
    m.c_comp_corner = table;
  } else {
    m.c_comp = triple(c.c_comp);
    m.c_comp_pullup = triple(c.pullup);
    m.c_comp_pulldown = triple(c.pulldown);
    m.c_comp_power_clamp = triple(c.power_clamp);
    m.c_comp_gnd_clamp = triple(c.gnd_clamp);
  }
  std::vector<std::string> problems;
  const std::optional<Buffer> b = make_buffer(m, c.corner, problems);
  if (*c.problem != '\0') {
    ASSERT_FALSE(b);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    return;
  }
  ASSERT_TRUE(b) << problems.at(0);
  EXPECT_DOUBLE_EQ(b->c_comp, c.expected_c_comp);
  EXPECT_EQ(b->c_comp_pullup, c.expected_pullup);
  EXPECT_EQ(b->c_comp_pulldown, c.expected_pulldown);
  EXPECT_EQ(b->c_comp_power_clamp, c.expected_power_clamp);
  EXPECT_EQ(b->c_comp_gnd_clamp, c.expected_gnd_clamp);
  // Each part's rail is its table's: 3.3 V ([Voltage Range]) for the pullup and the POWER
  // clamp, 0 V for the pulldown, the GND clamp's reference for its part.
  const double range = c.corner == Corner::min ? 3.0 : c.corner == Corner::max ? 3.6 : 3.3;
  EXPECT_DOUBLE_EQ(b->pullup.rail, range);
  EXPECT_DOUBLE_EQ(b->power_clamp.rail, range);
  EXPECT_DOUBLE_EQ(b->pulldown.rail, 0.0);
  EXPECT_DOUBLE_EQ(b->gnd_clamp.rail, -0.5);
}

constexpr std::nullopt_t no = std::nullopt;
INSTANTIATE_TEST_SUITE_P(
    Buffer, DieCapacitance,
    ::testing::Values(CCompCase{"c_comp_alone", Corner::typ, 2e-12, no, no, no, no, false, 2e-12,
                                no, no, no, no, ""},
                      CCompCase{"parts_over_c_comp", Corner::typ, 2e-12, 1e-12, 0.5e-12, no, no,
                                false, 0.0, 1e-12, 0.5e-12, no, no, ""},
                      CCompCase{"parts_at_the_max_corner", Corner::max, no, 1e-12, no, 0.25e-12,
                                0.5e-12, false, 0.0, 2e-12, no, 0.5e-12, 1e-12, ""},
                      CCompCase{"corner_table_over_the_model", Corner::min, 2e-12, no, no, no, no,
                                true, 1e-12, no, no, no, no, ""},
                      CCompCase{"corner_table_parts", Corner::typ, no, 1e-12, 1e-12, no, no, true,
                                0.0, 1e-12, 1e-12, no, no, ""},
                      CCompCase{"negative_part", Corner::typ, no, -1e-12, no, no, no, false, 0.0,
                                no, no, no, no, "its C_comp_pullup is negative"},
                      CCompCase{"nothing", Corner::typ, no, no, no, no, no, false, 0.0, no, no, no,
                                no, "its C_comp is missing, and so are C_comp_pullup"},
                      CCompCase{"nothing_in_the_corner_table", Corner::typ, no, no, no, no, no,
                                true, 0.0, no, no, no, no,
                                "its C_comp of its [C Comp Corner] is missing"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Buffer, CCompPartNeedsTheRailOfItsTable) {
  // An input has no pullup, but its C_comp_pullup still goes from the pad to the pullup's rail:
  // with neither [Pullup Reference] nor [Voltage Range] there is none, and none is assumed.
  Model m = Driver();
  m.model_type = "Input";
  m.power_clamp_reference = Triple(3.3);
  m.c_comp.reset();
  m.c_comp_pullup = Triple(1e-12);
  std::vector<std::string> problems;
  EXPECT_FALSE(make_buffer(m, Corner::typ, problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "its C_comp_pullup has no rail: neither [Pullup Reference] nor [Voltage Range] is "
            "given");
  m.pullup_reference = Triple(1.8);
  problems.clear();
  const std::optional<Buffer> b = make_buffer(m, Corner::typ, problems);
  ASSERT_TRUE(b);
  EXPECT_DOUBLE_EQ(b->pullup.rail, 1.8);
  EXPECT_DOUBLE_EQ(b->total_c_comp(), 1e-12);
}

TEST(Buffer, PortsFollowTheModelType) {
  EXPECT_STREQ(port_list(*model_kind("I/O")), "PAD IN EN");
  EXPECT_STREQ(port_list(*model_kind("3-state")), "PAD IN EN");
  EXPECT_STREQ(port_list(*model_kind("I/O_open_drain")), "PAD IN EN");
  EXPECT_STREQ(port_list(*model_kind("Output")), "PAD IN");
  EXPECT_STREQ(port_list(*model_kind("Open_drain")), "PAD IN");
  EXPECT_STREQ(port_list(*model_kind("Open_source")), "PAD IN");
  EXPECT_STREQ(port_list(*model_kind("Input")), "PAD");
  EXPECT_STREQ(port_list(*model_kind("Terminator")), "PAD");
  EXPECT_FALSE(model_kind("Series"));
  EXPECT_FALSE(model_kind(""));
}

TEST(Switching, RoundedStaircaseKeepsMovingAndAPlateauStays) {
  // An edge to 1 V whose tail a rounded table writes as a staircase of 1 mV steps, each value
  // twice, ending on a plateau. On the staircase the curve the coefficients follow moves at the
  // slope across each row's neighbours; where the edge ends, and beside the large step into the
  // staircase, it is flat, as a monotone curve must be there.
  EdgeWaveform w;
  w.fixture.r = 50;
  w.voltage = Curve({{0, 0},
                     {1, 0.9},
                     {2, 0.997},
                     {3, 0.997},
                     {4, 0.998},
                     {5, 0.998},
                     {6, 0.999},
                     {7, 0.999},
                     {8, 1.0},
                     {9, 1.0}});
  const DieTrace t = die_trace(w, {2, 3, 4, 8, 9});
  EXPECT_DOUBLE_EQ(t.slope[0], 0.0);
  EXPECT_NEAR(t.slope[1], 0.0005, 1e-12);
  EXPECT_NEAR(t.slope[2], 0.0005, 1e-12);
  EXPECT_DOUBLE_EQ(t.slope[3], 0.0);
  EXPECT_DOUBLE_EQ(t.slope[4], 0.0);
  // A shelf within the edge, its steps large, stays flat at its rows.
  w.voltage = Curve({{0, 0}, {1, 0.5}, {2, 0.5}, {3, 0.5}, {4, 1}});
  const DieTrace shelf = die_trace(w, {1, 2, 3});
  for (const double slope : shelf.slope) EXPECT_DOUBLE_EQ(slope, 0.0);
}

TEST(Netlist, CCompPartsGoFromThePadToTheirRails) {
  Model m = Driver();
  m.model_type = "I/O";
  m.voltage_range = Triple(3.3);
  m.gnd_clamp_reference = Triple(-0.5);
  m.c_comp = Triple(9e-12);
  m.c_comp_pullup = Triple(1e-12);
  m.c_comp_gnd_clamp = Triple(0.25e-12);
  std::vector<std::string> problems;
  const std::string text =
      subcircuit_text(make_subcircuit(*make_buffer(m, Corner::typ, problems), std::nullopt, "drv"));
  EXPECT_NE(text.find("\nCcomp_pullup PAD pu_ref 1e-12\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nCcomp_gnd_clamp PAD gc_ref 2.5e-13\n"), std::string::npos);
  EXPECT_NE(text.find("\nVgc_ref gc_ref 0 DC -0.5\n"), std::string::npos);
  EXPECT_EQ(text.find("\nCcomp "), std::string::npos) << "C_comp beside its parts";
  EXPECT_EQ(text.find("Ccomp_pulldown"), std::string::npos) << "a part the file does not give";
}

TEST(Dc, LoadLinesOfStraightTables) {
  Model m = Driver();
  m.voltage_range = Triple(3.3);
  std::vector<std::string> problems;
  const Buffer b = *make_buffer(m, Corner::typ, problems);
  // High into 50 ohm to 0 V: 3.3 * 50 / 75; low into 50 ohm to 3.3 V: 3.3 * 25 / 75.
  EXPECT_NEAR(*dc_solution(b, 1, 0, 50, 0, 3.3), 3.3 * 50 / 75, 1e-12);
  EXPECT_NEAR(*dc_solution(b, 0, 1, 50, 3.3, 0), 3.3 * 25 / 75, 1e-12);
  // Both on into nothing: the midpoint. A clamp adds its current beyond its knee.
  EXPECT_NEAR(*dc_solution(b, 1, 1, 1e12, 0, 1.65), 1.65, 1e-9);
  Model clamped = m;
  clamped.gnd_clamp = Table({{-2, -1.0}, {-1, 0}, {0, 0}});  // 1 ohm below -1 V
  const Buffer c = *make_buffer(clamped, Corner::typ, problems);
  // Held low, pulled to -10 V through 9 ohm: the pad at v with (v + 1)/1 + v/25 = (-10 - v)/9.
  const double v = (-10.0 / 9 - 1) / (1 + 1.0 / 25 + 1.0 / 9);
  EXPECT_NEAR(*dc_solution(c, 0, 1, 9, -10, 0), v, 1e-12);
}

TEST(Names, SpiceIdentifiers) {
  std::set<std::string> used;
  EXPECT_EQ(spice_name("DQ_34", used), "DQ_34");
  EXPECT_EQ(spice_name("dq_34", used), "dq_34_2");  // ngspice folds case
  EXPECT_EQ(spice_name("3state/out", used), "m_3state_out");
  EXPECT_EQ(spice_name("a b;c\n.end", used), "a_b_c__end");
  EXPECT_EQ(spice_name("", used), "m_");
  EXPECT_EQ(spice_name(std::string(100, 'x'), used).size(), 64u);
  EXPECT_EQ(comment_text("a\nb\\\xe9"), "a\\x0Ab\\x5C\\xE9");
}

TEST(Names, NumbersReadBackExactly) {
  for (const double v : {0.1, 1e-12, -3.3, 2.0 / 3.0, 1e300, 5e-324}) {
    EXPECT_EQ(std::strtod(number(v).c_str(), nullptr), v) << number(v);
  }
  EXPECT_EQ(number(0.1), "0.1");
  EXPECT_EQ(number(-0.0), "0");
}

}  // namespace
}  // namespace vortanik::spice
