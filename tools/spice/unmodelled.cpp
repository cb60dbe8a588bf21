// unmodelled.cpp — the notes on what the subcircuits leave out: the keywords the data view holds
// but the subcircuits do not use, and, from the check's findings, those the checker reads over.
#include "unmodelled.hpp"

#include <cstdio>
#include <string_view>

namespace vortanik::spice {

namespace {

// The message code of a keyword whose lines the checker reads over, reported at its first line.
constexpr std::string_view kReadOverCode = "S211";

// Why a keyword that the checker reads over is not in the subcircuits, by keyword (upper case,
// '_' read as ' ', as the format matches keywords); the families of IBIS 3.0 to 7.2.
struct ReadOverReason {
  const char *keywords[10];
  const char *why;
};
constexpr ReadOverReason kReadOverReasons[] = {
    {{"ISSO PU", "ISSO PD", "COMPOSITE CURRENT"},
     "the rails inside each subcircuit are ideal sources, so the supply currents and their "
     "effect on the output are not modelled"},
    {{"ADD SUBMODEL", "SUBMODEL", "SUBMODEL SPEC", "GND PULSE TABLE", "POWER PULSE TABLE"},
     "submodels (dynamic clamps, bus hold, fall-back, on-die termination) are not added to the "
     "buffers they belong to"},
    {{"DRIVER SCHEDULE"},
     "the scheduled models of a multi-stage driver are not combined: each model's own tables "
     "are written as they are"},
    {{"EXTERNAL MODEL", "EXTERNAL CIRCUIT", "NODE DECLARATIONS", "CIRCUIT CALL"},
     "external circuits are not run: a model's own tables are written in their place"},
    {{"ALGORITHMIC MODEL"}, "the algorithmic (AMI) model of the channel is not run"},
    {{"TTGND", "TTPOWER"}, "the clamps' transit-time capacitances are not modelled"},
    {{"ON", "OFF", "R SERIES", "L SERIES", "RL SERIES", "C SERIES", "LC SERIES", "RC SERIES",
      "SERIES CURRENT", "SERIES MOSFET"},
     "series elements are not modelled (Series and Series_switch models are not written)"},
    {{"TEST DATA", "TEST LOAD", "RISING WAVEFORM NEAR", "FALLING WAVEFORM NEAR",
      "RISING WAVEFORM FAR", "FALLING WAVEFORM FAR", "DIFF RISING WAVEFORM NEAR",
      "DIFF FALLING WAVEFORM NEAR", "DIFF RISING WAVEFORM FAR", "DIFF FALLING WAVEFORM FAR"},
     "test data and test loads are not used by --verify"},
    {{"INITIAL DELAY"}, "the initial delay is not applied to the edges"},
    {{"C COMP MODEL"}, "the die capacitance circuit is not used: the C_comp values are"},
    {{"BEGIN EMI COMPONENT", "PIN EMI", "PIN DOMAIN EMI", "BEGIN EMI MODEL"},
     "EMI data are not modelled"},
    {{"INTERCONNECT MODEL GROUP", "INTERCONNECT MODEL SET", "INTERCONNECT MODEL"},
     "interconnect models are not used: with --pin, PAD is behind R_pin/L_pin/C_pin or "
     "R_pkg/L_pkg/C_pkg"},
    {{"CLOCK PINS"}, "clock pin data are not modelled"},
};

std::string Folded(std::string_view keyword) {
  std::string out(keyword);
  for (char &c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '_') c = ' ';
  }
  return out;
}

const char *ReasonOf(std::string_view keyword) {
  const std::string folded = Folded(keyword);
  for (const ReadOverReason &reason : kReadOverReasons) {
    for (const char *k : reason.keywords) {
      if (k != nullptr && folded == k) return reason.why;
    }
  }
  return "it is not modelled";
}

// A keyword the data view holds but the subcircuits leave out: its reason's key, its name as a
// reader writes it, and the first line it is given at.
struct Seen {
  const char *key;
  const char *shown;
  unsigned long line = 0;
};

void Note(std::vector<Seen> &seen, const char *key, const char *shown, unsigned long line) {
  if (line == 0) return;
  for (Seen &s : seen) {
    if (std::string_view(s.shown) == shown) {
      if (line < s.line) s.line = line;
      return;
    }
  }
  seen.push_back({key, shown, line});
}

// A keyword that gives values on its own line only (TTgnd, TTpower) is named at its model's line.
std::vector<Seen> HeldButUnmodelled(const Document &document) {
  std::vector<Seen> seen;
  for (const Model &m : document.models) {
    if (m.isso_pu) Note(seen, "ISSO PU", "[ISSO PU]", m.isso_pu->line);
    if (m.isso_pd) Note(seen, "ISSO PD", "[ISSO PD]", m.isso_pd->line);
    for (const std::vector<Waveform> *edge : {&m.rising, &m.falling}) {
      for (const Waveform &w : *edge) {
        if (w.composite_current) {
          Note(seen, "COMPOSITE CURRENT", "[Composite Current]", w.composite_current->line);
        }
      }
    }
    for (const AddSubmodel &a : m.add_submodels) {
      Note(seen, "ADD SUBMODEL", "[Add Submodel]", a.line);
    }
    if (m.driver_schedule) {
      Note(seen, "DRIVER SCHEDULE", "[Driver Schedule]", m.driver_schedule->line);
    }
    if (m.algorithmic_model) {
      Note(seen, "ALGORITHMIC MODEL", "[Algorithmic Model]", m.algorithmic_model->line);
    }
    if (m.ttgnd || m.ttpower) Note(seen, "TTGND", "[TTgnd]/[TTpower]", m.line);
    if (m.on) Note(seen, "ON", "[On]", m.on->line);
    if (m.off) Note(seen, "OFF", "[Off]", m.off->line);
    if (m.series_elements) {
      Note(seen, "R SERIES", "[R Series] and its kin", m.series_elements->line);
    }
    if (m.initial_delay) Note(seen, "INITIAL DELAY", "[Initial Delay]", m.initial_delay->line);
  }
  for (const Submodel &s : document.submodels) Note(seen, "SUBMODEL", "[Submodel]", s.line);
  for (const TestData &t : document.test_data) Note(seen, "TEST DATA", "[Test Data]", t.line);
  for (const TestLoad &t : document.test_loads) Note(seen, "TEST LOAD", "[Test Load]", t.line);
  for (const InterconnectModelSet &s : document.interconnect_model_sets) {
    Note(seen, "INTERCONNECT MODEL SET", "[Interconnect Model Set]", s.line);
  }
  for (const Component &c : document.components) {
    for (const InterconnectModelGroup &g : c.interconnect_model_groups) {
      Note(seen, "INTERCONNECT MODEL GROUP", "[Interconnect Model Group]", g.line);
    }
  }
  return seen;
}

std::string AtLine(unsigned long line) {
  char text[48];
  std::snprintf(text, sizeof text, " (line %lu)", line);
  return text;
}

}  // namespace

std::vector<std::string> unmodelled_notes(const Document &document) {
  // Keywords of one reason go together, in the order the first of them appears.
  struct Group {
    const char *why;
    std::string what;
  };
  std::vector<Group> groups;
  const auto add = [&](const char *why, const std::string &what) {
    for (Group &group : groups) {
      if (group.why == why) {
        group.what += ", " + what;
        return;
      }
    }
    groups.push_back({why, what});
  };
  // What the data view holds but the subcircuits leave out.
  for (const Seen &held : HeldButUnmodelled(document)) {
    add(ReasonOf(held.key), std::string(held.shown) + " (first at line " +
                                std::to_string(held.line) + ")");
  }
  const size_t uiHeld = groups.size();
  for (const Finding &finding : document.result.findings) {
    if (finding.code != kReadOverCode) continue;
    // The text names the keyword between its brackets, as the file writes it.
    const size_t open = finding.text.find('['), close = finding.text.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    const std::string keyword = finding.text.substr(open, close - open + 1);
    add(ReasonOf(std::string_view(keyword).substr(1, keyword.size() - 2)),
        keyword + (finding.line ? " (first at line " + std::to_string(*finding.line) + ")" : ""));
  }
  std::vector<std::string> notes;
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group &group = groups[i];
    notes.push_back(group.what +
                    (i < uiHeld ? ": read by the checker but not in the subcircuits; "
                                : ": read over by the checker, so not in the data view; ") +
                    group.why);
  }
  if (document.result.dropped_findings != 0) {
    notes.push_back("the check's findings past the first " +
                    std::to_string(document.result.findings.size()) +
                    " were not kept: a keyword read over after them is not named here");
  }
  std::string diff, package;
  for (const Component &component : document.components) {
    const std::string name = "[Component] " + component.name + AtLine(component.line);
    if (!component.diff_pins.empty()) diff += (diff.empty() ? "" : ", ") + name;
    if (!component.package_model.empty()) {
      package += (package.empty() ? "" : ", ") + component.package_model + " of " + name;
    }
  }
  if (!diff.empty()) {
    notes.push_back("[Diff Pin] of " + diff +
                    ": each pin of a pair is written as its own single-ended model; Vdiff and "
                    "Tdelay are not modelled");
  }
  if (!package.empty()) {
    notes.push_back("[Package Model] " + package +
                    ": its coupled matrices are not used; with --pin, PAD is behind the pin's "
                    "R_pin/L_pin/C_pin or the component's R_pkg/L_pkg/C_pkg");
  }
  return notes;
}

std::vector<std::string> selector_lines(const Document &document) {
  std::vector<std::string> lines;
  for (const ModelSelector &selector : document.model_selectors) {
    std::string line = "[Model Selector] " + selector.name + AtLine(selector.line) + ":";
    for (size_t i = 0; i < selector.entries.size(); ++i) {
      line += (i ? ", " : " ") + selector.entries[i].model + (i == 0 ? " (the default)" : "");
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

const ModelSelector *find_selector(const Document &document, const std::string &name) {
  for (const ModelSelector &selector : document.model_selectors) {
    if (selector.name == name) return &selector;
  }
  return nullptr;
}

std::string model_data_not_in_circuit(const Model &m) {
  std::vector<const char *> parts;
  if (m.vinl || m.vinh) parts.push_back("Vinl/Vinh");
  if (m.vmeas || m.cref || m.rref || m.vref) parts.push_back("Vmeas/Cref/Rref/Vref");
  if (m.rref_diff || m.cref_diff) parts.push_back("Rref_diff/Cref_diff");
  if (m.model_spec) parts.push_back("[Model Spec]");
  if (m.receiver_thresholds) parts.push_back("[Receiver Thresholds]");
  if (m.external_reference) parts.push_back("[External Reference]");
  if (m.temperature_range) parts.push_back("[Temperature Range]");
  if (parts.empty()) return "";
  std::string text =
      "not in the circuit, as thresholds, timing test loads or the data's "
      "conditions: its ";
  for (size_t i = 0; i < parts.size(); ++i) {
    text += i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace vortanik::spice
