// thresholds.cpp — a model's thresholds on the page: [Model Spec] as a table of typ, min and max
// like the model's values, [Receiver Thresholds] as one of single values with the level each
// marks, and the marks themselves. A plot marks the typical levels only: its corners' curves are
// measured against them as the typical column is the one the format requires.
#include "thresholds.hpp"

#include <cmath>
#include <iterator>
#include <string>

#include "ranges.hpp"
#include "text.hpp"
#include "writer.hpp"

namespace vortanik::plot {

namespace {

struct SpecRef {
  const char *label, *unit;
  const std::optional<TypMinMax> ModelSpec::*value;
};
// The format's order.
constexpr SpecRef kSpec[] = {
    {"Vinh", "V", &ModelSpec::vinh},
    {"Vinl", "V", &ModelSpec::vinl},
    {"Vinh+", "V", &ModelSpec::vinh_plus},
    {"Vinh-", "V", &ModelSpec::vinh_minus},
    {"Vinl+", "V", &ModelSpec::vinl_plus},
    {"Vinl-", "V", &ModelSpec::vinl_minus},
    {"S_overshoot_high", "V", &ModelSpec::s_overshoot_high},
    {"S_overshoot_low", "V", &ModelSpec::s_overshoot_low},
    {"D_overshoot_high", "V", &ModelSpec::d_overshoot_high},
    {"D_overshoot_low", "V", &ModelSpec::d_overshoot_low},
    {"D_overshoot_time", "s", &ModelSpec::d_overshoot_time},
    {"D_overshoot_area_h", "V·s", &ModelSpec::d_overshoot_area_h},
    {"D_overshoot_area_l", "V·s", &ModelSpec::d_overshoot_area_l},
    {"D_overshoot_ampl_h", "V", &ModelSpec::d_overshoot_ampl_h},
    {"D_overshoot_ampl_l", "V", &ModelSpec::d_overshoot_ampl_l},
    {"Pulse_high", "V", &ModelSpec::pulse_high},
    {"Pulse_low", "V", &ModelSpec::pulse_low},
    {"Pulse_time", "s", &ModelSpec::pulse_time},
    {"Vmeas", "V", &ModelSpec::vmeas},
    {"Vref", "V", &ModelSpec::vref},
    {"Cref", "F", &ModelSpec::cref},
    {"Rref", "Ω", &ModelSpec::rref},
    {"Cref_rising", "F", &ModelSpec::cref_rising},
    {"Cref_falling", "F", &ModelSpec::cref_falling},
    {"Rref_rising", "Ω", &ModelSpec::rref_rising},
    {"Rref_falling", "Ω", &ModelSpec::rref_falling},
    {"Vref_rising", "V", &ModelSpec::vref_rising},
    {"Vref_falling", "V", &ModelSpec::vref_falling},
    {"Vmeas_rising", "V", &ModelSpec::vmeas_rising},
    {"Vmeas_falling", "V", &ModelSpec::vmeas_falling},
    {"Rref_diff", "Ω", &ModelSpec::rref_diff},
    {"Cref_diff", "F", &ModelSpec::cref_diff},
    {"Weak_R", "Ω", &ModelSpec::weak_r},
    {"Weak_I", "A", &ModelSpec::weak_i},
    {"Weak_V", "V", &ModelSpec::weak_v},
};

// How [Receiver Thresholds] gives a value, and so where it is marked.
enum class Given { level, offset, other };  // a level of the pin, an offset from Vth, neither
struct ReceiverRef {
  const char *label, *key, *unit;
  Given given;
  int colour;
  Dash dash;
  const std::optional<double> ReceiverThresholds::*value;
};
// The format's order. Marks: Vth solid, its spread dotted, the ac levels dashed, the dc ones
// dash-dotted, in one colour; the crossing voltages in another.
constexpr ReceiverRef kReceiver[] = {
    {"Vth", "vth", "V", Given::level, 2, Dash::solid, &ReceiverThresholds::vth},
    {"Vth_min", "vth-min", "V", Given::level, 2, Dash::dotted, &ReceiverThresholds::vth_min},
    {"Vth_max", "vth-max", "V", Given::level, 2, Dash::dotted, &ReceiverThresholds::vth_max},
    {"Vinh_ac", "vinh-ac", "V", Given::offset, 2, Dash::dashed, &ReceiverThresholds::vinh_ac},
    {"Vinh_dc", "vinh-dc", "V", Given::offset, 2, Dash::dash_dot, &ReceiverThresholds::vinh_dc},
    {"Vinl_ac", "vinl-ac", "V", Given::offset, 2, Dash::dashed, &ReceiverThresholds::vinl_ac},
    {"Vinl_dc", "vinl-dc", "V", Given::offset, 2, Dash::dash_dot, &ReceiverThresholds::vinl_dc},
    {"Threshold_sensitivity", "", "", Given::other, 0, Dash::solid,
     &ReceiverThresholds::threshold_sensitivity},
    {"Vcross_low", "vcross-low", "V", Given::level, 3, Dash::dashed,
     &ReceiverThresholds::vcross_low},
    {"Vcross_high", "vcross-high", "V", Given::level, 3, Dash::dashed,
     &ReceiverThresholds::vcross_high},
    {"Vdiff_ac", "", "V", Given::other, 0, Dash::solid, &ReceiverThresholds::vdiff_ac},
    {"Vdiff_dc", "", "V", Given::other, 0, Dash::solid, &ReceiverThresholds::vdiff_dc},
    {"Tslew_ac", "", "s", Given::other, 0, Dash::solid, &ReceiverThresholds::tslew_ac},
    {"Tdiffslew_ac", "", "s", Given::other, 0, Dash::solid, &ReceiverThresholds::tdiffslew_ac},
};

// The level a row of [Receiver Thresholds] marks, if any.
std::optional<double> LevelOf(const ReceiverThresholds &thresholds, const ReceiverRef &ref) {
  const std::optional<double> &value = thresholds.*ref.value;
  if (!value || ref.given == Given::other) return std::nullopt;
  if (ref.given == Given::level) return value;
  if (!thresholds.vth) return std::nullopt;
  return *thresholds.vth + *value;
}

// The typ of a [Model Spec] row, when given.
std::optional<double> SpecTyp(const Model &model, const std::optional<TypMinMax> ModelSpec::*row) {
  if (!model.model_spec) return std::nullopt;
  const std::optional<TypMinMax> &value = (*model.model_spec).*row;
  return value ? value->typ : std::nullopt;
}

// The levels of the pin to mark on the plot: Mark with the pin's voltage as its value.
std::vector<Mark> Levels(const Model &model, std::string_view table) {
  std::vector<Mark> levels;
  const auto add = [&](const char *key, std::string label, double value, int colour, Dash dash) {
    levels.push_back({key, std::move(label), value, false, colour, dash});
  };
  const auto level = [&](const char *key, const char *name, const std::optional<double> &spec,
                         const std::optional<double> &own, int colour, Dash dash) {
    if (spec) {
      add(key, std::string(name) + " = " + engineering(*spec, "V") + " ([Model Spec])", *spec,
          colour, dash);
    } else if (own) {
      add(key, std::string(name) + " = " + engineering(*own, "V"), *own, colour, dash);
    }
  };
  level("vinl", "Vinl", SpecTyp(model, &ModelSpec::vinl), model.vinl, 0, Dash::dashed);
  level("vinh", "Vinh", SpecTyp(model, &ModelSpec::vinh), model.vinh, 0, Dash::dashed);
  level("vinh-plus", "Vinh+", SpecTyp(model, &ModelSpec::vinh_plus), {}, 0, Dash::dotted);
  level("vinh-minus", "Vinh-", SpecTyp(model, &ModelSpec::vinh_minus), {}, 0, Dash::dotted);
  level("vinl-plus", "Vinl+", SpecTyp(model, &ModelSpec::vinl_plus), {}, 0, Dash::dotted);
  level("vinl-minus", "Vinl-", SpecTyp(model, &ModelSpec::vinl_minus), {}, 0, Dash::dotted);
  const std::optional<double> rising = SpecTyp(model, &ModelSpec::vmeas_rising),
                              falling = SpecTyp(model, &ModelSpec::vmeas_falling);
  if (table == "rising" && rising) {
    level("vmeas", "Vmeas_rising", rising, {}, 1, Dash::solid);
  } else if (table == "falling" && falling) {
    level("vmeas", "Vmeas_falling", falling, {}, 1, Dash::solid);
  } else {
    level("vmeas", "Vmeas", SpecTyp(model, &ModelSpec::vmeas), model.vmeas, 1, Dash::solid);
    if (table != "rising" && table != "falling") {
      level("vmeas-rising", "Vmeas_rising", rising, {}, 1, Dash::dashed);
      level("vmeas-falling", "Vmeas_falling", falling, {}, 1, Dash::dotted);
    }
  }
  if (const std::optional<ReceiverThresholds> &thresholds = model.receiver_thresholds) {
    for (const ReceiverRef &ref : kReceiver) {
      const std::optional<double> at = LevelOf(*thresholds, ref);
      if (!at) continue;
      const double value = *((*thresholds).*ref.value);
      std::string label = std::string(ref.label) + " = ";
      if (ref.given == Given::offset) {
        label += (value < 0 ? "Vth − " : "Vth + ") + engineering(std::fabs(value), "V") + " = ";
      }
      add(ref.key, label + engineering(*at, "V"), *at, ref.colour, ref.dash);
    }
  }
  return levels;
}

}  // namespace

void write_threshold_boxes(const Model &model, const Owner &owner, PagePart &part) {
  if (const std::optional<ModelSpec> &spec = model.model_spec) {
    part.text() += "<div class=\"box\" id=\"" + owner.anchor +
                   "-model-spec\"><h4>[Model Spec]</h4>"
                   "<table><tr><th></th><th class=\"num\">typ</th><th class=\"num\">min</th>"
                   "<th class=\"num\">max</th></tr>";
    for (const SpecRef &ref : kSpec) part.triple_row(ref.label, (*spec).*ref.value, ref.unit);
    part.text() += "</table></div>";
  }
  if (const std::optional<ReceiverThresholds> &thresholds = model.receiver_thresholds) {
    std::string &out = part.text();
    out += "<div class=\"box\" id=\"" + owner.anchor +
           "-receiver-thresholds\"><h4>[Receiver Thresholds]</h4>"
           "<table><tr><th></th><th class=\"num\">value</th><th class=\"num\">marked at</th></tr>";
    for (const ReceiverRef &ref : kReceiver) {
      const std::optional<double> &value = (*thresholds).*ref.value;
      if (!value) continue;
      out += "<tr><th>";
      out += ref.label;
      out += "</th>";
      append_value_cell(out, value, ref.unit);
      if (const std::optional<double> at = LevelOf(*thresholds, ref)) {
        append_value_cell(out, at, "V");
      } else {
        out += "<td></td>";
      }
      out += "</tr>";
    }
    if (!thresholds->reference_supply.empty()) {
      out += "<tr><th>Reference_supply</th><td>";
      append_escaped(out, thresholds->reference_supply);
      out += "</td><td></td></tr>";
    }
    out += "</table>";
    if (!thresholds->vth && (thresholds->vinh_ac || thresholds->vinh_dc || thresholds->vinl_ac ||
                             thresholds->vinl_dc)) {
      out += "<p class=\"meta\">No Vth: the ac and dc levels, offsets from it, are not marked.</p>";
    }
    out += "</div>";
  }
}

Marks threshold_marks(const Model &model, std::string_view table) {
  const bool edge = table == "rising" || table == "falling";
  const bool vi =
      table == "pulldown" || table == "pullup" || table == "gnd-clamp" || table == "power-clamp";
  if (!edge && !vi) return {};
  Marks marks;
  marks.lines = Levels(model, table);
  if (marks.lines.empty() || edge) return marks;
  const std::optional<PinAxis> axis = pin_axis(model, table);
  if (!axis) {
    marks.notes.push_back(is_ecl(model)
                              ? "The thresholds are not marked: an ECL model's tables count from "
                                "its upper rail."
                              : "The thresholds are not marked: no rail this table counts from "
                                "is given.");
    marks.lines.clear();
    return marks;
  }
  for (Mark &mark : marks.lines) {
    mark.value = axis->at(mark.value);
    mark.vertical = true;
  }
  if (axis->from_rail_down) {
    marks.notes.push_back("The thresholds are marked at Vrail − Vpin, Vrail the " +
                          axis->rail_named + ".");
  } else if (axis->rail != 0.0) {
    marks.notes.push_back("The thresholds are marked at Vpin − " + axis->rail_named + ".");
  }
  return marks;
}

std::vector<PartPlace> threshold_places(const Model &model) {
  std::vector<PartPlace> places;
  if (model.model_spec) places.push_back({model.model_spec->line, "model-spec", "[Model Spec]"});
  if (model.receiver_thresholds) {
    places.push_back(
        {model.receiver_thresholds->line, "receiver-thresholds", "[Receiver Thresholds]"});
  }
  return places;
}

}  // namespace vortanik::plot
