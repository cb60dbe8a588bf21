// verify.hpp — --verify: simulates a model's subcircuits in their benches and holds the results
// against the file's own tables, printing the figures.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "netlist.hpp"

namespace vortanik::spice {

struct VerifyOptions {
  double tolerance = 1.0;                 // percent: of the swing, the supply, dt, the current
  std::optional<double> delay_tolerance;  // seconds, for the 50 % crossing; none: not judged
  std::string ngspice = "ngspice";
  double timeout = 60.0;  // seconds per ngspice run
};

// The worst figure of a kind over everything verified so far, and where it was.
struct Worst {
  double value = 0.0;
  std::string where;
  bool any = false;
  void take(double figure, const std::string &place);
};

struct VerifySummary {
  Worst waveform, delay, load, ramp, clamp;
  Worst own;      // the file's waveform ends against its VI tables (not judged)
  Worst bounded;  // percent of an edge's times whose coefficients met a bound (not judged)
  size_t figures = 0, beyond = 0;  // figures judged, and those past their tolerance
  size_t subcircuits = 0;
};

enum class VerifyStatus { ok, failed_to_run };

// Simulates the subcircuits (one model's corners) and prints their figures to `out`, adding them
// to `summary`. failed_to_run: ngspice could not be run or did not finish; `error` says why.
VerifyStatus verify_model(const std::vector<const Subcircuit *> &subcircuits,
                          const VerifyOptions &options, std::FILE *out, VerifySummary &summary,
                          std::string &error);

// The closing lines: the worst of each kind and the count past the tolerance.
void print_summary(const VerifySummary &summary, const VerifyOptions &options, std::FILE *out);

}  // namespace vortanik::spice
