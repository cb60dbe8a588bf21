// load_file.cpp — the library's data view of one file, timed from outside beside check_file:
// bench_load_file FILE [max_findings [max_output_bytes]] runs load_file and prints what the view
// holds.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vortanik/vortanik.hpp"

int main(int argc, char *argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [max_findings [max_output_bytes]]\n", argv[0]);
    return 2;
  }
  vortanik::Options options;
  if (argc > 2) options.max_findings = std::strtoul(argv[2], nullptr, 10);
  if (argc > 3) options.max_output_bytes = std::strtoul(argv[3], nullptr, 10);
  const vortanik::Document document = vortanik::load_file(argv[1], options);
  size_t uiRows = 0, uiPins = 0, uiEntries = 0;
  for (const vortanik::Model &model : document.models) {
    for (const auto *pTable :
         {&model.pulldown, &model.pullup, &model.gnd_clamp, &model.power_clamp}) {
      if (*pTable) uiRows += (*pTable)->rows.size();
    }
    for (const auto *pWaves : {&model.rising, &model.falling}) {
      for (const vortanik::Waveform &waveform : *pWaves) uiRows += waveform.rows.size();
    }
  }
  for (const vortanik::Component &component : document.components) uiPins += component.pins.size();
  for (const vortanik::PackageModel &package : document.package_models) {
    for (const auto *pMatrix : {&package.r_matrix, &package.l_matrix, &package.c_matrix}) {
      if (*pMatrix) uiEntries += (*pMatrix)->entry_count();
    }
  }
  std::printf("status %d, %lu errors, %zu models, %zu table rows, %zu pins, %zu matrix entries\n",
              document.result.status, document.result.counts.errors, document.models.size(), uiRows,
              uiPins, uiEntries);
  return 0;
}
