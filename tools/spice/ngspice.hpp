// ngspice.hpp — runs ngspice on a netlist: as a child process with an argument list (never a
// shell), in a private temporary directory that is removed afterwards, within a time limit.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vortanik::spice {

struct NgspiceRun {
  bool started = false;  // false: ngspice could not be run at all (see error)
  bool timed_out = false;
  int status = -1;  // its exit status when it exited
  std::string log;  // what it printed (standard output and error), at most 1 MiB
  std::map<std::string, std::string> files;  // the requested output files that it wrote
  std::string error;                         // why it could not be run or did not finish
};

// Writes `netlist` as circuit.cir into a new directory of its own, runs
// `<program> -b circuit.cir` there, and collects the named files (plain names, written by the
// netlist's control commands) before removing the directory. `program` is looked up in PATH
// when it has no '/'. The child is killed after `timeout_seconds`.
NgspiceRun run_ngspice(const std::string &program, const std::string &netlist,
                       const std::vector<std::string> &output_files, double timeout_seconds);

}  // namespace vortanik::spice
