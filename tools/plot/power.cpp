// power.cpp — the power-aware keywords of a model as the page shows them: the ISSO tables
// against the voltage of their own supply reference, the transit times as values, and which
// waveforms have a composite current to draw beside them.
#include "power.hpp"

#include <string>

namespace vortanik::plot {

std::vector<PartTable> isso_tables(const Model &model) {
  std::vector<PartTable> out;
  // The voltage counts as [Pullup] counts it: from the pullup reference down.
  if (model.isso_pu) {
    out.push_back({"isso-pu", "[ISSO PU]", "ISSO PU", "Vtable (from the pullup reference)",
                   "Effective pullup current", &model.isso_pu->rows, model.isso_pu->line});
  }
  if (model.isso_pd) {
    out.push_back({"isso-pd", "[ISSO PD]", "ISSO PD", "Vtable (from the pulldown reference)",
                   "Effective pulldown current", &model.isso_pd->rows, model.isso_pd->line});
  }
  return out;
}

std::vector<PartValue> power_values(const Model &model) {
  std::vector<PartValue> out;
  if (model.ttgnd) out.push_back({"[TTgnd]", &model.ttgnd, "s"});
  if (model.ttpower) out.push_back({"[TTpower]", &model.ttpower, "s"});
  return out;
}

std::vector<size_t> composite_waveforms(const std::vector<Waveform> &waveforms) {
  std::vector<size_t> out;
  for (size_t w = 0; w < waveforms.size(); ++w) {
    if (waveforms[w].composite_current) out.push_back(w);
  }
  return out;
}

std::vector<PartPlace> power_places(const Model &model) {
  std::vector<PartPlace> out;
  for (const PartTable &table : isso_tables(model)) {
    out.push_back({table.line, table.key, table.keyword});
  }
  struct Edge {
    const std::vector<Waveform> *waveforms;
    const char *key, *keyword;
  };
  for (const Edge &edge : {Edge{&model.rising, "rising-composite", "[Rising Waveform] "},
                           Edge{&model.falling, "falling-composite", "[Falling Waveform] "}}) {
    for (const size_t w : composite_waveforms(*edge.waveforms)) {
      out.push_back({(*edge.waveforms)[w].composite_current->line, edge.key,
                     edge.keyword + std::to_string(w + 1) + " · [Composite Current]"});
    }
  }
  return out;
}

}  // namespace vortanik::plot
