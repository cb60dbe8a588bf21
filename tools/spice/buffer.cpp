// buffer.cpp — a [Model] at one corner, read as IBIS defines its parts: which tables drive,
// which rail each table is referenced to, the die capacitance and the fixtures.
#include "buffer.hpp"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace vortanik::spice {

namespace {

struct TypeEntry {
  const char *word;
  std::optional<Kind> kind;  // none: no subcircuit is made, for `refused`
  const char *refused = nullptr;
};

// Model_type words and what each may do: those of IBIS 2.1, the ones of later versions whose
// buffer is the same, and those of later versions that are not a buffer at a pad, with why.
constexpr const char kSeries[] =
    "is a series element between two pins, described by [R Series], [L Series], "
    "[Series Current], [Series MOSFET] and their kin, which the data view does not hold; "
    "vortanik-spice writes buffers at a pad only";
constexpr const char kDiff[] =
    "is a true differential buffer, defined through [External Model], which the data view "
    "does not hold; vortanik-spice writes single-ended buffers only (a [Diff Pin] pair of "
    "single-ended models is written as its two models)";
constexpr TypeEntry kTypes[] = {
    {"Input", Kind{false, false, false, false}},
    {"Output", Kind{true, true, false, false}},
    {"I/O", Kind{true, true, true, false}},
    {"3-state", Kind{true, true, true, false}},
    {"Open_drain", Kind{false, true, false, false}},
    {"I/O_open_drain", Kind{false, true, true, false}},
    {"Open_sink", Kind{false, true, false, false}},
    {"I/O_open_sink", Kind{false, true, true, false}},
    {"Open_source", Kind{true, false, false, false}},
    {"I/O_open_source", Kind{true, false, true, false}},
    {"Input_ECL", Kind{false, false, false, true}},
    {"Output_ECL", Kind{true, true, false, true}},
    {"I/O_ECL", Kind{true, true, true, true}},
    {"3-state_ECL", Kind{true, true, true, true}},
    {"Terminator", Kind{false, false, false, false}},
    {"Series", std::nullopt, kSeries},
    {"Series_switch", std::nullopt, kSeries},
    {"Input_diff", std::nullopt, kDiff},
    {"Output_diff", std::nullopt, kDiff},
    {"I/O_diff", std::nullopt, kDiff},
    {"3-state_diff", std::nullopt, kDiff},
};

const TypeEntry *FindType(const std::string &model_type) {
  for (const TypeEntry &entry : kTypes) {
    if (model_type == entry.word) return &entry;
  }
  return nullptr;
}

std::string Format(const char *format, const std::string &a, const std::string &b = "") {
  char text[512];
  std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
  return text;
}

bool Finite(const std::optional<double> &value) { return value && std::isfinite(*value); }

// The corner's value of a single-value quantity with typ fallback, when finite.
std::optional<double> Value(const std::optional<TypMinMax> &triple, Corner corner) {
  const std::optional<double> value = at_corner(triple, corner);
  return Finite(value) ? value : std::nullopt;
}

std::optional<RampEdge> RampAt(const std::optional<DvDtTriple> &triple, Corner corner) {
  if (!triple) return std::nullopt;
  const std::optional<DvDt> &chosen = corner == Corner::min   ? triple->min
                                      : corner == Corner::max ? triple->max
                                                              : triple->typ;
  const std::optional<DvDt> &value = chosen ? chosen : triple->typ;
  if (!value) return std::nullopt;
  return RampEdge{value->dv, value->dt};
}

double FixtureValue(const std::optional<double> &value) { return Finite(value) ? *value : 0.0; }

void AddWaveforms(const std::vector<Waveform> &waveforms, Corner corner, const char *edge,
                  std::vector<EdgeWaveform> &into, std::vector<std::string> &notes) {
  int number = 0;
  for (const Waveform &waveform : waveforms) {
    ++number;
    char where[96];
    std::snprintf(where, sizeof where, "%s waveform %d (line %lu)", edge, number, waveform.line);
    EdgeWaveform edge_waveform;
    edge_waveform.number = number;
    edge_waveform.line = waveform.line;
    edge_waveform.voltage = waveform_curve(waveform, corner);
    if (edge_waveform.voltage.empty()) {
      if (corner == Corner::typ) notes.push_back(Format("%s has fewer than two rows", where));
      continue;
    }
    if (!Finite(waveform.r_fixture) || *waveform.r_fixture <= 0.0) {
      notes.push_back(Format("%s is left out: its R_fixture is missing or not above 0", where));
      continue;
    }
    Fixture &f = edge_waveform.fixture;
    f.r = *waveform.r_fixture;
    f.v = FixtureValue(waveform.v_fixture);
    if (corner == Corner::min && Finite(waveform.v_fixture_min)) f.v = *waveform.v_fixture_min;
    if (corner == Corner::max && Finite(waveform.v_fixture_max)) f.v = *waveform.v_fixture_max;
    f.c = FixtureValue(waveform.c_fixture);
    f.l = FixtureValue(waveform.l_fixture);
    f.r_dut = FixtureValue(waveform.r_dut);
    f.l_dut = FixtureValue(waveform.l_dut);
    f.c_dut = FixtureValue(waveform.c_dut);
    if (f.c < 0 || f.l < 0 || f.r_dut < 0 || f.l_dut < 0 || f.c_dut < 0) {
      notes.push_back(Format("%s is left out: a fixture value is negative", where));
      continue;
    }
    into.push_back(std::move(edge_waveform));
  }
}

bool HasCorner(const std::optional<VITable> &table, Corner corner) {
  if (!table) return false;
  for (const VIRow &row : table->rows) {
    if (row.voltage && (corner == Corner::min ? row.min : row.max)) return true;
  }
  return false;
}

}  // namespace

std::optional<Kind> model_kind(const std::string &model_type) {
  const TypeEntry *entry = FindType(model_type);
  return entry != nullptr ? entry->kind : std::nullopt;
}

std::string not_simulated_type(const std::string &model_type) {
  if (model_type.empty()) return "its Model_type is missing or not one the file's version knows";
  const TypeEntry *entry = FindType(model_type);
  if (entry == nullptr) return "Model_type " + model_type + " is not one vortanik-spice knows";
  if (entry->refused == nullptr) return "";
  return "Model_type " + model_type + " " + entry->refused;
}

const char *port_list(const Kind &kind) {
  if (kind.enable) return "PAD IN EN";
  if (kind.pullup || kind.pulldown) return "PAD IN";
  return "PAD";
}

double Buffer::low_rail() const { return pulldown.rail; }

double Buffer::high_rail() const { return pullup.rail; }

double Buffer::total_c_comp() const {
  if (c_comp_pullup || c_comp_pulldown || c_comp_power_clamp || c_comp_gnd_clamp) {
    return c_comp_pullup.value_or(0) + c_comp_pulldown.value_or(0) +
           c_comp_power_clamp.value_or(0) + c_comp_gnd_clamp.value_or(0);
  }
  return c_comp;
}

bool corner_has_data(const Model &model, Corner corner) {
  if (corner == Corner::typ) return true;
  for (const auto *table : {&model.pulldown, &model.pullup, &model.gnd_clamp, &model.power_clamp}) {
    if (HasCorner(*table, corner)) return true;
  }
  for (const auto *waveforms : {&model.rising, &model.falling}) {
    for (const Waveform &waveform : *waveforms) {
      if (!waveform_curve(waveform, corner).empty()) return true;
    }
  }
  return false;
}

std::optional<Buffer> make_buffer(const Model &model, Corner corner,
                                  std::vector<std::string> &problems) {
  const size_t problems_before = problems.size();
  Buffer buffer;
  buffer.name = model.name;
  buffer.model_type = model.model_type;
  buffer.corner = corner;
  buffer.line = model.line;
  std::vector<std::string> notes;

  const std::optional<Kind> kind = model_kind(model.model_type);
  if (!kind) {
    problems.push_back(not_simulated_type(model.model_type));
    return std::nullopt;
  }
  buffer.kind = *kind;
  buffer.inverting = model.polarity == "Inverting";
  buffer.enable_active_low = model.enable == "Active-Low";

  // Rails: each table's own reference keyword, else [Voltage Range] for the Vcc-relative ones;
  // the pulldown and GND clamp rails are 0 V unless their keyword says otherwise (for ECL the
  // pulldown too is Vcc-relative). Nothing else is assumed: a rail a table needs and the file
  // does not give is a problem, never a default.
  const std::optional<double> range = Value(model.voltage_range, corner);
  const auto or_range = [&](const std::optional<TypMinMax> &reference) {
    const std::optional<double> value = Value(reference, corner);
    return value ? value : range;
  };
  const std::optional<double> pullup_rail = or_range(model.pullup_reference);
  const std::optional<double> power_clamp_rail = or_range(model.power_clamp_reference);
  std::optional<double> pulldown_rail = Value(model.pulldown_reference, corner);
  if (!pulldown_rail && !kind->ecl) pulldown_rail = 0.0;
  if (!pulldown_rail) pulldown_rail = range;
  const std::optional<double> gnd_clamp_rail =
      Value(model.gnd_clamp_reference, corner).value_or(0.0);

  const auto table = [&](const std::optional<VITable> &source, Table &into, const char *name,
                         const std::optional<double> &rail, const char *keyword, bool vcc_relative,
                         bool needed) {
    into.vcc_relative = vcc_relative;
    into.rail = rail.value_or(0.0);
    if (source) {
      into.line = source->line;
      into.curve = vi_curve(*source, corner);
    }
    if (!into.present()) {
      if (needed) {
        problems.push_back(Format("its %s table is missing or has fewer than two rows", name));
      } else if (source) {
        notes.push_back(Format("its %s table has fewer than two rows and is not used", name));
      }
      return;
    }
    if (!rail) {
      problems.push_back(Format("its %s table has no rail: neither %s nor [Voltage Range] is given",
                                name, keyword));
    }
  };
  const Kind &k = buffer.kind;
  if (k.pullup) {
    table(model.pullup, buffer.pullup, "[Pullup]", pullup_rail, "[Pullup Reference]", true, true);
  } else {
    buffer.pullup.rail = pullup_rail.value_or(power_clamp_rail.value_or(0.0));
    if (model.pullup) {
      notes.push_back("its [Pullup] table is not used: a " + model.model_type +
                      " buffer does not drive high");
    }
  }
  if (k.pulldown) {
    table(model.pulldown, buffer.pulldown, "[Pulldown]", pulldown_rail, "[Pulldown Reference]",
          k.ecl, true);
  } else {
    buffer.pulldown.rail = pulldown_rail.value_or(0.0);
    if (model.pulldown) {
      notes.push_back("its [Pulldown] table is not used: a " + model.model_type +
                      " buffer does not drive low");
    }
  }
  table(model.gnd_clamp, buffer.gnd_clamp, "[GND Clamp]", gnd_clamp_rail, "[GND Clamp Reference]",
        false, false);
  table(model.power_clamp, buffer.power_clamp, "[POWER Clamp]", power_clamp_rail,
        "[POWER Clamp Reference]", true, false);
  // Die capacitance: [C Comp Corner], where given, over the [Model]'s own values, as the format
  // ranks them; the parts C_comp_pullup … C_comp_gnd_clamp where any is given, each across its
  // structure (from the pad to that table's rail, whether or not the table is there), and
  // C_comp otherwise: never both, as the format forbids.
  const bool by_corner = model.c_comp_corner.has_value();
  const auto source = [&](const std::optional<TypMinMax> &own,
                          std::optional<TypMinMax> CCompCorner::*field) {
    return Value(by_corner ? (*model.c_comp_corner).*field : own, corner);
  };
  const char *const where = by_corner ? " of its [C Comp Corner]" : "";
  struct Part {
    const char *name;
    std::optional<double> value;
    std::optional<double> *into;
    bool has_rail;
    const char *rail_keywords;
  };
  const Part parts[] = {
      {"C_comp_pullup", source(model.c_comp_pullup, &CCompCorner::c_comp_pullup),
       &buffer.c_comp_pullup, pullup_rail.has_value(),
       "neither [Pullup Reference] nor [Voltage Range]"},
      {"C_comp_pulldown", source(model.c_comp_pulldown, &CCompCorner::c_comp_pulldown),
       &buffer.c_comp_pulldown, pulldown_rail.has_value(),
       "neither [Pulldown Reference] nor [Voltage Range]"},
      {"C_comp_power_clamp", source(model.c_comp_power_clamp, &CCompCorner::c_comp_power_clamp),
       &buffer.c_comp_power_clamp, power_clamp_rail.has_value(),
       "neither [POWER Clamp Reference] nor [Voltage Range]"},
      {"C_comp_gnd_clamp", source(model.c_comp_gnd_clamp, &CCompCorner::c_comp_gnd_clamp),
       &buffer.c_comp_gnd_clamp, true, ""},
  };
  bool split = false;
  for (const Part &part : parts) {
    if (!part.value) continue;
    split = true;
    if (*part.value < 0) {
      problems.push_back(Format("its %s%s is negative", part.name, where));
    } else if (!part.has_rail) {
      problems.push_back(Format("its %s has no rail: %s is given", part.name, part.rail_keywords));
    } else {
      *part.into = *part.value;
    }
  }
  const std::optional<double> c_comp = source(model.c_comp, &CCompCorner::c_comp);
  if (split) {
    if (c_comp) {
      notes.push_back(std::string("its C_comp") + where +
                      " is not used: its C_comp_* parts are, and the format forbids using both");
    }
  } else if (!c_comp) {
    problems.push_back(std::string("its C_comp") + where +
                       " is missing, and so are C_comp_pullup, C_comp_pulldown, "
                       "C_comp_power_clamp and C_comp_gnd_clamp");
  } else if (*c_comp < 0) {
    problems.push_back(std::string("its C_comp") + where + " is negative");
  } else {
    buffer.c_comp = *c_comp;
  }

  if (k.pullup || k.pulldown) {
    AddWaveforms(model.rising, corner, "rising", buffer.rising, notes);
    AddWaveforms(model.falling, corner, "falling", buffer.falling, notes);
    if (model.ramp) {
      buffer.ramp_rise = RampAt(model.ramp->dv_dt_r, corner);
      buffer.ramp_fall = RampAt(model.ramp->dv_dt_f, corner);
      if (Finite(model.ramp->r_load) && *model.ramp->r_load > 0)
        buffer.r_load = *model.ramp->r_load;
    }
    for (auto *edge : {&buffer.ramp_rise, &buffer.ramp_fall}) {
      if (*edge && (!std::isfinite((*edge)->dv) || !std::isfinite((*edge)->dt) ||
                    (*edge)->dt <= 0 || (*edge)->dv == 0)) {
        notes.push_back("a dV/dt of its [Ramp] is not used: dV is 0 or dt is not above 0");
        edge->reset();
      }
    }
    const auto edge_data = [&](const std::vector<EdgeWaveform> &waveforms,
                               const std::optional<RampEdge> &ramp, const char *edge) {
      if (waveforms.empty() && !ramp) {
        problems.push_back(Format("its %s edge has neither a waveform nor a [Ramp] dV/dt", edge));
      }
    };
    edge_data(buffer.rising, buffer.ramp_rise, "rising");
    edge_data(buffer.falling, buffer.ramp_fall, "falling");
  }

  if (model.model_type == "Terminator") {
    buffer.rgnd = Value(model.rgnd, corner);
    buffer.rpower = Value(model.rpower, corner);
    buffer.rac = Value(model.rac, corner);
    buffer.cac = Value(model.cac, corner);
    for (const auto *r : {&buffer.rgnd, &buffer.rpower, &buffer.rac}) {
      if (*r && **r <= 0) problems.push_back("a terminator resistance is not above 0");
    }
    if (buffer.cac && *buffer.cac < 0) problems.push_back("its [Cac] is negative");
    if (buffer.rac.has_value() != buffer.cac.has_value()) {
      notes.push_back("[Rac] and [Cac] come together; the one given alone is not used");
      buffer.rac.reset();
      buffer.cac.reset();
    }
    if (buffer.rpower && !power_clamp_rail) {
      problems.push_back(
          "its [Rpower] has no rail: neither [POWER Clamp Reference] nor [Voltage Range] is given");
    }
  }

  if (problems.size() != problems_before) return std::nullopt;
  buffer.notes = std::move(notes);
  return buffer;
}

}  // namespace vortanik::spice
