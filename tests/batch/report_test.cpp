// report_test.cpp — the reports as they go out while the checks run: the same bytes however the
// pieces and the flow fell, and, for JSON and SARIF, exactly the JSON library's own rendering
// of the document they hold.
#include "report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using vortanik::Finding;
using vortanik::Severity;

const std::vector<vortanik::MessageInfo> kCatalogue = {
    {"C101", "duplicate-pin", "error", "Pin '%s' is defined twice.", "A pin name appears twice.",
     "2.1"},
    {"L201", "legacy-range", "warning", "Value %s out of range", "A value is implausible.", "1.1"},
};

batch::Entry Checked(const std::string &path, bool passed, std::vector<Finding> findings) {
  batch::Entry entry;
  entry.input = {path, batch::InputKind::file, ""};
  entry.checked = true;
  entry.result.checker = "2.1";
  entry.result.passed = passed;
  entry.result.status = passed ? 0 : 1;
  for (const Finding &finding : findings) {
    (finding.severity == Severity::warning ? entry.result.counts.warnings
                                           : entry.result.counts.errors)++;
  }
  entry.result.findings = std::move(findings);
  return entry;
}

// A batch with a bit of everything a report carries: findings on lines and after the pass, in
// a .pkg file, without a code, with bytes that are not UTF-8 and with quotes and brackets of
// the report's own syntax; a file that passes, a skipped directory, one that could not be read.
std::vector<batch::Entry> Batch() {
  std::vector<batch::Entry> entries;
  entries.push_back(
      Checked("lib/a.ibs", false,
              {Finding{Severity::error, 12ul, "C101", "Pin '1' is defined twice.", "a.ibs"},
               Finding{Severity::warning, std::nullopt, "L201", "x \"files\": [] \"results\":[]}]}",
                       "ext.pkg"},
               Finding{Severity::error, 3ul, "", "caf\xe9\n\tline", "a.ibs"}}));
  entries.push_back(Checked("lib/b c.ibs", true, {}));
  batch::Entry skipped;
  skipped.input = {"lib/empty", batch::InputKind::skipped, "no file named .ibs in this directory"};
  entries.push_back(skipped);
  batch::Entry unreadable;
  unreadable.input = {"lib/gone.ibs", batch::InputKind::unreadable, "Permission denied"};
  entries.push_back(unreadable);
  entries.push_back(Checked("lib/d.ibs", false,
                            {Finding{Severity::bug, std::nullopt, "C101", "twice", "d.ibs"},
                             Finding{Severity::error, 7ul, "C101", "again", "ext.pkg"}}));
  return entries;
}

enum class Format { text, json, sarif, junit };

std::unique_ptr<batch::Writer> Make(Format format, size_t count) {
  batch::ReportOptions options;
  options.max_findings = 10;
  options.cwd = "/work/project";
  options.base = "/work/project";
  switch (format) {
    case Format::text: return batch::TextWriter(options, count);
    case Format::json: return batch::JsonWriter(options, count);
    case Format::sarif: return batch::SarifWriter(options, count, kCatalogue);
    case Format::junit: return batch::JunitWriter(options, count);
  }
  return nullptr;
}

// The report when the pieces are made out of order and the report flows between them, as the
// threads of a run may make them.
std::string Flowed(Format format, const std::vector<batch::Entry> &entries,
                   const std::vector<size_t> &order) {
  std::unique_ptr<batch::Writer> writer = Make(format, entries.size());
  std::string text;
  const batch::Emit emit = [&text](std::string_view part) { text += part; };
  std::vector<bool> made(entries.size(), false);
  size_t ready = 0;
  for (const size_t i : order) {
    writer->Piece(i, entries[i]);
    made[i] = true;
    while (ready < entries.size() && made[ready]) ready++;
    writer->Flow(entries, ready, emit);
  }
  writer->Report(entries, emit);
  return text;
}

class Reports : public ::testing::TestWithParam<Format> {};

TEST_P(Reports, FlowGivesTheWholeReportWhateverTheOrder) {
  const std::vector<batch::Entry> entries = Batch();
  const std::string whole = batch::WholeReport(*Make(GetParam(), entries.size()), entries);
  ASSERT_FALSE(whole.empty());
  for (const std::vector<size_t> &order :
       {std::vector<size_t>{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {1, 0, 3, 4, 2}, {2, 4, 0, 3, 1}}) {
    EXPECT_EQ(Flowed(GetParam(), entries, order), whole)
        << "order " << order[0] << order[1] << order[2] << order[3] << order[4];
  }
}

INSTANTIATE_TEST_SUITE_P(Batch, Reports,
                         ::testing::Values(Format::text, Format::json, Format::sarif,
                                           Format::junit));

// Put together from pieces, the documents are still what the library writes for them: same
// fields in the same order, same spacing, same escapes.
TEST(ReportDocuments, AreTheLibrarysOwnRendering) {
  const std::vector<batch::Entry> entries = Batch();
  for (const std::vector<batch::Entry> &batch : {entries, std::vector<batch::Entry>{}}) {
    const std::string json = batch::WholeReport(*Make(Format::json, batch.size()), batch);
    EXPECT_EQ(nlohmann::ordered_json::parse(json).dump(2) + "\n", json);
    const std::string sarif = batch::WholeReport(*Make(Format::sarif, batch.size()), batch);
    EXPECT_EQ(nlohmann::ordered_json::parse(sarif).dump() + "\n", sarif);
  }
}

TEST(ReportDocuments, SarifResultsNameTheirArtifacts) {
  const std::vector<batch::Entry> entries = Batch();
  const auto log =
      nlohmann::json::parse(batch::WholeReport(*Make(Format::sarif, entries.size()), entries));
  const auto &run = log["runs"][0];
  std::vector<std::string> uris;
  for (const auto &artifact : run["artifacts"]) uris.push_back(artifact["location"]["uri"]);
  // Each once, in the order first named: the checked files and the .pkg file their findings are in.
  EXPECT_EQ(uris,
            (std::vector<std::string>{"lib/a.ibs", "lib/ext.pkg", "lib/b%20c.ibs", "lib/d.ibs"}));
  std::vector<std::string> named;
  for (const auto &result : run["results"]) {
    const auto &location = result["locations"][0]["physicalLocation"]["artifactLocation"];
    EXPECT_EQ(uris.at(location["index"].get<size_t>()), location["uri"]);
    named.push_back(location["uri"]);
  }
  EXPECT_EQ(named, (std::vector<std::string>{"lib/a.ibs", "lib/ext.pkg", "lib/a.ibs", "lib/d.ibs",
                                             "lib/ext.pkg"}));
}

}  // namespace
