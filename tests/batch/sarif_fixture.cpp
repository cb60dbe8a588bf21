// sarif_fixture.cpp — writes a SARIF report with a message catalogue of its own, so that the
// rules and the results that name them are validated before (and whatever) the library's
// catalogue holds: findings with a code, without one, with one the catalogue lacks, on a line,
// after the pass, in a .pkg file beside the .ibs file, with bytes that are not UTF-8.
#include <cstdio>
#include <string>
#include <vector>

#include "report.h"

int main() {
  using vortanik::Finding;
  using vortanik::Severity;
  const std::vector<vortanik::MessageInfo> catalogue = {
      {"C101", "duplicate-pin", "error", "Pin '%s' is defined twice.", "A pin name appears twice.",
       "2.1", "Give each pin its own name.", false, 0},
      {"C102", "pin-without-model", "bug", "%s:%d:Pin '%s' has no model.",
       "A pin names no model.", "3.2", "Report it with the file.", true, 41},
      {"L201", "legacy-range", "warning", "Value %s out of range\n\t`*x*`",
       "A value is implausible.", "1.1", "Check the <unit> & the *scale*.", true, 0},
  };
  batch::Entry failing;
  failing.input = {"lib/a.ibs", batch::InputKind::file, ""};
  failing.checked = true;
  failing.result.checker = "2.1";
  failing.result.counts = {0, 3, 1};
  failing.result.findings = {
      Finding{Severity::error, 12ul, "C101", "Pin '1' is defined twice.", "a.ibs"},
      Finding{Severity::warning, std::nullopt, "L201", "Value 1e9 out of range", "ext.pkg"},
      Finding{Severity::error, 0ul, "", "Name 'caf\xe9\x01' is odd.", "a.ibs"},
      Finding{Severity::bug, std::nullopt, "Z999", "row:7:inconsistent", "a.ibs"},
  };
  failing.result.dropped_findings = 0;
  batch::Entry passing;
  passing.input = {"lib/b c.ibs", batch::InputKind::file, ""};
  passing.checked = true;
  passing.result.checker = "1.1";
  passing.result.passed = true;
  batch::Entry empty;
  empty.input = {"lib/empty", batch::InputKind::skipped, "no file named .ibs in this directory"};

  batch::ReportOptions options;
  options.max_findings = 10;
  options.cwd = "/work/project";
  options.base = "/work/project";
  const std::string report =
      batch::WholeReport(*batch::SarifWriter(options, 3, catalogue), {failing, passing, empty});
  std::fwrite(report.data(), 1, report.size(), stdout);
  return 0;
}
