// thresholds_test.cpp — where a model's thresholds are marked on each of its plots: the levels
// of the pin in each VI table's own voltage (from its rail up or down), across the waveforms as
// they are, [Model Spec] over the model's own values and offsets from Vth made levels.
#include "thresholds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vortanik;

struct Level {
  std::string key;
  double value;
};

// Own Vinl, Vinh and Vmeas; [Model Spec] overrides Vinh and gives a rising edge's Vmeas;
// [Receiver Thresholds] gives Vth, offsets of both signs from it, a crossing level, and a slew
// time, which is no level.
Model Thresholds() {
  Model m;
  m.name = "rx";
  m.model_type = "I/O";
  m.vinl = 0.8;
  m.vinh = 2.0;
  m.vmeas = 1.5;
  m.voltage_range = TypMinMax{3.3, 3.0, 3.6};
  ModelSpec spec;
  spec.vinh = TypMinMax{1.9, 1.8, 2.0};
  spec.vmeas_rising = TypMinMax{1.4, {}, {}};
  m.model_spec = spec;
  ReceiverThresholds rt;
  rt.vth = 1.0;
  rt.vinh_ac = 0.2;
  rt.vinl_dc = -0.1;
  rt.vcross_low = 0.9;
  rt.tslew_ac = 1e-9;
  m.receiver_thresholds = rt;
  return m;
}

TEST(ThresholdMarks, LevelsOfThePinLieInEachPlotsOwnVoltage) {
  const Model model = Thresholds();
  Model referenced = model;  // a [Pulldown Reference] moves the ground side's zero
  referenced.pulldown_reference = TypMinMax{0.5, {}, {}};
  struct Case {
    const Model *model;
    const char *table;
    bool vertical;
    std::vector<Level> levels;
  } const cases[] = {
      // The ground side counts from its rail up: at 0 V the pin's own voltage.
      {&model,
       "pulldown",
       true,
       {{"vinl", 0.8},
        {"vinh", 1.9},
        {"vmeas", 1.5},
        {"vmeas-rising", 1.4},
        {"vth", 1.0},
        {"vinh-ac", 1.2},
        {"vinl-dc", 0.9},
        {"vcross-low", 0.9}}},
      {&referenced,
       "gnd-clamp",
       true,
       {{"vinl", 0.8},
        {"vinh", 1.9},
        {"vmeas", 1.5},
        {"vmeas-rising", 1.4},
        {"vth", 1.0},
        {"vinh-ac", 1.2},
        {"vinl-dc", 0.9},
        {"vcross-low", 0.9}}},
      {&referenced,
       "pulldown",
       true,
       {{"vinl", 0.3},
        {"vinh", 1.4},
        {"vmeas", 1.0},
        {"vmeas-rising", 0.9},
        {"vth", 0.5},
        {"vinh-ac", 0.7},
        {"vinl-dc", 0.4},
        {"vcross-low", 0.4}}},
      // The supply side counts down from [Voltage Range] typ 3.3 V, no [Pullup Reference] given.
      {&model,
       "pullup",
       true,
       {{"vinl", 2.5},
        {"vinh", 1.4},
        {"vmeas", 1.8},
        {"vmeas-rising", 1.9},
        {"vth", 2.3},
        {"vinh-ac", 2.1},
        {"vinl-dc", 2.4},
        {"vcross-low", 2.4}}},
      {&model,
       "power-clamp",
       true,
       {{"vinl", 2.5},
        {"vinh", 1.4},
        {"vmeas", 1.8},
        {"vmeas-rising", 1.9},
        {"vth", 2.3},
        {"vinh-ac", 2.1},
        {"vinl-dc", 2.4},
        {"vcross-low", 2.4}}},
      // A waveform is the pin's voltage; an edge takes its own Vmeas where one is given.
      {&model,
       "rising",
       false,
       {{"vinl", 0.8},
        {"vinh", 1.9},
        {"vmeas", 1.4},
        {"vth", 1.0},
        {"vinh-ac", 1.2},
        {"vinl-dc", 0.9},
        {"vcross-low", 0.9}}},
      {&model,
       "falling",
       false,
       {{"vinl", 0.8},
        {"vinh", 1.9},
        {"vmeas", 1.5},
        {"vth", 1.0},
        {"vinh-ac", 1.2},
        {"vinl-dc", 0.9},
        {"vcross-low", 0.9}}},
      // No pin voltage on the axes of the other tables.
      {&model, "isso-pu", false, {}},
      {&model, "series-current", false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.table);
    const plot::Marks marks = plot::threshold_marks(*c.model, c.table);
    ASSERT_EQ(marks.lines.size(), c.levels.size());
    for (size_t k = 0; k < c.levels.size(); ++k) {
      EXPECT_EQ(marks.lines[k].key, c.levels[k].key);
      EXPECT_NEAR(marks.lines[k].value, c.levels[k].value, 1e-12) << c.levels[k].key;
      EXPECT_EQ(marks.lines[k].vertical, c.vertical) << c.levels[k].key;
    }
  }
}

TEST(ThresholdMarks, LabelsNameTheSourceAndTheOffset) {
  const plot::Marks marks = plot::threshold_marks(Thresholds(), "rising");
  std::vector<std::string> labels;
  for (const plot::Mark &mark : marks.lines) labels.push_back(mark.label);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Vinl = 800 mV", "Vinh = 1.9 V ([Model Spec])",
                                      "Vmeas_rising = 1.4 V ([Model Spec])", "Vth = 1 V",
                                      "Vinh_ac = Vth + 200 mV = 1.2 V",
                                      "Vinl_dc = Vth − 100 mV = 900 mV", "Vcross_low = 900 mV"}));
}

// Where a table's voltage cannot be told from the pin's, nothing is marked and the plot says
// why; offsets without Vth are no levels.
TEST(ThresholdMarks, NoneWhereTheAxisIsNotThePinsOwn) {
  Model ecl = Thresholds();
  ecl.model_type = "Output_ECL";
  Model no_rail = Thresholds();
  no_rail.voltage_range.reset();
  struct Case {
    const Model *model;
    const char *table;
    const char *note;
  } const cases[] = {
      {&ecl, "pulldown", "an ECL model's tables count from its upper rail"},
      {&no_rail, "pullup", "no rail this table counts from is given"},
  };
  for (const Case &c : cases) {
    const plot::Marks marks = plot::threshold_marks(*c.model, c.table);
    EXPECT_TRUE(marks.lines.empty()) << c.table;
    ASSERT_EQ(marks.notes.size(), 1u) << c.table;
    EXPECT_NE(marks.notes[0].find(c.note), std::string::npos) << marks.notes[0];
  }
  // The ground side of the railless model still counts from 0 V.
  EXPECT_FALSE(plot::threshold_marks(no_rail, "pulldown").lines.empty());

  Model offsets;
  offsets.receiver_thresholds = ReceiverThresholds{};
  offsets.receiver_thresholds->vinh_ac = 0.2;
  offsets.receiver_thresholds->vinl_ac = -0.2;
  EXPECT_TRUE(plot::threshold_marks(offsets, "rising").lines.empty());
}

}  // namespace
