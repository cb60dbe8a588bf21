// report_test.cpp — the reports as they go out while the checks run: the same bytes however the
// pieces and the flow fell, and, for JSON and SARIF, exactly the JSON library's own rendering
// of the document they hold; the text report, whatever names and texts its entries carry, one
// line per entry, each safe to show on a terminal.
#include "report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "carry.h"
#include "utf8.h"

namespace {

using vortanik::Finding;
using vortanik::Severity;

const std::vector<vortanik::MessageInfo> kCatalogue = {
    {"C101", "duplicate-pin", "error", "Pin '%s' is defined twice.", "A pin name appears twice.",
     "2.1", "Give each pin its own name.", false, 0},
    {"L201", "legacy-range", "warning", "Value %s out of range", "A value is implausible.", "1.1",
     "Check the value.", true, 0},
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

// Each format names the version whose rules ran for a file: a file of a later version, one of
// 2.1 that passed with no finding, and one of a later version refused as the program refuses it.
std::vector<batch::Entry> Versions() {
  std::vector<batch::Entry> entries;
  entries.push_back(Checked(
      "lib/new.ibs", false,
      {Finding{Severity::error, 4ul, "C101", "Pin '1' is defined twice.", "new.ibs"},
       Finding{Severity::warning, std::nullopt, "L201", "Value 2 out of range", "new.ibs"}}));
  entries.back().result.checker = "5.1";
  entries.back().result.status = 0;
  entries.push_back(Checked("lib/old.ibs", true, {}));
  entries.back().result.status = 0;
  batch::Entry refused = Checked("lib/refused.ibs", false, {});
  refused.result.checker.clear();
  refused.result.status = 3;
  refused.input.note = batch::NoteOf(refused, false);
  entries.push_back(refused);
  return entries;
}

TEST(ReportVersions, EachFormatNamesTheVersionWhoseRulesRan) {
  const std::vector<batch::Entry> entries = Versions();
  const auto json =
      nlohmann::json::parse(batch::WholeReport(*Make(Format::json, entries.size()), entries));
  EXPECT_EQ(json["schema_version"], 2);
  EXPECT_EQ(json["files"][0]["checker"], "5.1");
  EXPECT_EQ(json["files"][1]["checker"], "2.1");
  EXPECT_TRUE(json["files"][2]["checker"].is_null());
  EXPECT_EQ(json["files"][2]["status"], "error");

  // SARIF: each result of the file and its artifact carry it; a refused file's artifact none.
  const auto sarif =
      nlohmann::json::parse(batch::WholeReport(*Make(Format::sarif, entries.size()), entries));
  const auto &run = sarif["runs"][0];
  ASSERT_EQ(run["results"].size(), 2u);
  for (const auto &result : run["results"]) EXPECT_EQ(result["properties"]["checker"], "5.1");
  ASSERT_EQ(run["artifacts"].size(), 3u);
  EXPECT_EQ(run["artifacts"][0]["properties"]["checker"], "5.1");
  EXPECT_EQ(run["artifacts"][1]["properties"]["checker"], "2.1");
  EXPECT_FALSE(run["artifacts"][2].contains("properties"));
  // The rule's own version is that of the message, whatever the file's.
  EXPECT_EQ(run["tool"]["driver"]["rules"][1]["properties"]["checker"], "1.1");

  const std::string junit = batch::WholeReport(*Make(Format::junit, entries.size()), entries);
  const std::string property = "<property name=\"checker\" value=\"";
  const size_t first = junit.find("name=\"lib/new.ibs\"");
  const size_t second = junit.find("name=\"lib/old.ibs\"");
  const size_t third = junit.find("name=\"lib/refused.ibs\"");
  ASSERT_TRUE(first < second && second < third && third != std::string::npos) << junit;
  EXPECT_EQ(junit.find(property + "5.1\"/>", first), junit.find(property, first));
  EXPECT_LT(junit.find(property + "5.1\"/>", first), second);
  EXPECT_NE(junit.find("<failure message=\"5.1: 0 bugs, 1 error, 1 warning\""), std::string::npos);
  EXPECT_LT(junit.find(property + "2.1\"/>", second), third);
  EXPECT_EQ(junit.find(property, third), std::string::npos);

  const std::string text = batch::WholeReport(*Make(Format::text, entries.size()), entries);
  EXPECT_NE(text.find("FAIL  lib/new.ibs  (5.1: 0 bugs, 1 error, 1 warning)\n"), std::string::npos);
  EXPECT_NE(text.find("PASS  lib/old.ibs  (2.1: 0 bugs, 0 errors, 0 warnings)\n"),
            std::string::npos);
  EXPECT_NE(
      text.find("ERROR lib/refused.ibs  (not checked: IBIS version cannot be determined, only "
                "1.x and 2.x are checked with --only-2.1)\n"),
      std::string::npos);
}

TEST(ReportVersions, ARefusedFileSaysWhyForEitherChoiceOfVersions) {
  batch::Entry refused = Versions()[2];
  refused.input.note.clear();
  EXPECT_EQ(batch::NoteOf(refused, true), "IBIS version cannot be determined");
  EXPECT_EQ(batch::NoteOf(refused, false),
            "IBIS version cannot be determined, only 1.x and 2.x are checked with --only-2.1");
}

TEST(ReportVersions, SarifRulesCarryTheirHelp) {
  const std::vector<batch::Entry> entries = Versions();
  const auto sarif =
      nlohmann::json::parse(batch::WholeReport(*Make(Format::sarif, entries.size()), entries));
  const auto &rule = sarif["runs"][0]["tool"]["driver"]["rules"][0];
  EXPECT_EQ(rule["help"]["markdown"],
            "#### C101 duplicate-pin\n\n- error, without line number\n"
            "- Text: `Pin '%s' is defined twice.`\n- Version: IBIS 2.1\n"
            "- When: A pin name appears twice.\n- Mend: Give each pin its own name.");
  EXPECT_EQ(
      rule["help"]["text"],
      "C101 duplicate-pin\n\nerror, without line number\nText: Pin '%s' is defined twice.\n"
      "Version: IBIS 2.1\nWhen: A pin name appears twice.\nMend: Give each pin its own name.");
}

// ---------------------------------------------------------------------------------------------
// The text report with hostile names and contents

// Names as a directory walk, a command line or a list on standard input may give them (NUL only
// in the list, which the walk reports as unreadable), and contents as a file may hold them.
struct Hostile {
  const char *name;
  std::string path;
  std::string content;  // a text from the file, as a finding quotes it (never a line feed)
};
const Hostile kHostile[] = {
    {"line feed", "lib/a\nFAIL  fake.ibs", "m\x1B[2J"},
    {"line feed in a directory", "li\nFAIL  b/a.ibs", "m"},
    {"line feeds at the ends", "\nFAIL  x.ibs\n", "m"},
    {"carriage return", "lib/a\rFAIL  fake.ibs", "m\rFAIL  fake.ibs"},
    {"tab", "lib/a\tb.ibs", "m\tn"},
    {"escape sequence", "lib/\x1B[31mred\x1B[0m.ibs", "\x1B]0;title\x07"},
    {"NUL", std::string("lib/a\0b.ibs", 11), std::string("m\0n", 3)},
    {"C1 in UTF-8",
     "lib/\xC2\x9B"
     "31m\xC2\x85.ibs",
     "\xC2\x9B"
     "2J\xC2\x9D"
     "0;t"},
    {"C1 as Latin-1",
     "lib/\x9B"
     "31m\x85\xE9.ibs",
     "\x9B"
     "2J\x9D"
     "0;t\x9C"},
    {"DEL", "lib/a\x7F.ibs", "m\x7F"},
};

// What the checker prints for a file after its program line: one line a string (a name may
// hold line feeds, which are no line ends).
std::vector<std::string> ProgramLines(const std::string &path, const std::string &content,
                                      bool passed) {
  const std::string base = path.substr(path.find_last_of('/') + 1);
  std::vector<std::string> lines = {"", "Checking " + base + " for IBIS 2.1 Compatibility...", ""};
  if (!passed) {
    lines.push_back("ERROR (line    2) -");
    lines.push_back("    File name opened '" + base + "' not the same as File_name 'x.ibs'.");
    lines.push_back("ERROR (line   12) - Invalid Keyword. " + content);
    lines.push_back("ERROR (line   13) - Data for unknown keyword.");
    lines.push_back(content);
    lines.push_back("ERROR - Required keyword 'File_Rev' not found in file '" + path + "'.");
    lines.push_back("");
    lines.push_back("Errors  : 4");
  } else {
    lines.push_back("Errors  : 0");
  }
  lines.push_back("");
  lines.push_back(passed ? "File Passed" : "File Failed");
  return lines;
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines) text += line + "\n";
  return text;
}

batch::Entry NotChecked(const std::string &path, batch::InputKind kind, const std::string &note) {
  batch::Entry entry;
  entry.input = {path, kind, note};
  return entry;
}

// One entry of each kind the text report writes for the name: passed, failed, not opened,
// stopped by an internal error, unreadable, a link loop, a directory walked before.
std::vector<batch::Entry> HostileBatch(const Hostile &h) {
  std::vector<batch::Entry> entries;
  entries.push_back(Checked(h.path, true, {}));
  entries.back().result.output =
      "VORTANIK V2.1.15\n" + Joined(ProgramLines(h.path, h.content, true));
  entries.push_back(
      Checked(h.path, false,
              {Finding{Severity::error, 12ul, "S101", "Invalid Keyword. " + h.content, "a.ibs"}}));
  entries.back().result.status = 0;
  entries.back().result.output =
      "VORTANIK V2.1.15\n" + Joined(ProgramLines(h.path, h.content, false));
  batch::Entry missing = Checked(h.path, false, {});
  missing.result.checker.clear();
  missing.result.status = 2;
  missing.result.counts.errors = 1;
  missing.result.findings = {
      Finding{Severity::error, std::nullopt, "F101", "Unable To Open File '" + h.path + "'", ""}};
  missing.result.output = "VORTANIK V2.1.15\nERROR - Unable To Open File '" + h.path + "'\n";
  entries.push_back(missing);
  batch::Entry internal = Checked(h.path, false, {});
  internal.result.status = vortanik::status_internal_error;
  internal.result.output = "VORTANIK V2.1.15\n\nChecking " + h.path +
                           " for IBIS 2.1 Compatibility...\n\nERROR (line    1) - " + h.content +
                           "\nmdl:1:assertion failed.\n";
  entries.push_back(internal);
  entries.push_back(NotChecked(h.path, batch::InputKind::unreadable,
                               "cannot read: Too many levels of symbolic links"));
  entries.push_back(
      NotChecked(h.path, batch::InputKind::skipped, "symbolic link loop: leads back to " + h.path));
  entries.push_back(
      NotChecked("lib/sub", batch::InputKind::skipped, "already walked as " + h.path));
  return entries;
}

// Nothing a terminal reading UTF-8 or Latin-1 takes for a control, nor a line end: no C0
// control, no DEL, no C1 control in UTF-8 (C2 80 to C2 9F), no byte 0x80 to 0x9F outside a
// valid UTF-8 sequence.
// bTab: a tab allowed, as in the program's lines under an entry.
bool TerminalSafe(const std::string &line, bool bTab = false) {
  for (size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    const size_t length = vortanik::tools::Utf8SequenceLength(line, i);
    if ((c < 0x20 && !(bTab && c == '\t')) || c == 0x7F || (length == 0 && c <= 0x9F) ||
        (length == 2 && c == 0xC2 && static_cast<unsigned char>(line[i + 1]) <= 0x9F)) {
      return false;
    }
    i += length == 0 ? 1 : length;
  }
  return true;
}

// \xNN back to its byte (the names hold no backslash of their own).
std::string Unescaped(const std::string &shown) {
  std::string out;
  for (size_t i = 0; i < shown.size(); i++) {
    if (shown.compare(i, 2, "\\x") == 0 && i + 3 < shown.size()) {
      out.push_back(static_cast<char>(std::stoi(shown.substr(i + 2, 2), nullptr, 16)));
      i += 3;
    } else {
      out.push_back(shown[i]);
    }
  }
  return out;
}

std::vector<std::string> LinesOf(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the report ends with a line end";
  return lines;
}

std::string Report(const std::vector<batch::Entry> &entries, bool verbose) {
  batch::ReportOptions options;
  options.verbose = verbose;
  return batch::WholeReport(*batch::TextWriter(options, entries.size()), entries);
}

const std::regex kEntryLine("(PASS |FAIL |ERROR|SKIP ) (.*)  \\((.*)\\)");

TEST(TextReport, EveryLineIsOneEntryWhateverTheNamesAndNotesHold) {
  for (const Hostile &h : kHostile) {
    const std::vector<batch::Entry> entries = HostileBatch(h);
    const std::vector<std::string> lines = LinesOf(Report(entries, false));
    ASSERT_EQ(lines.size(), entries.size() + 1) << h.name;
    for (size_t i = 0; i < entries.size(); i++) {
      std::smatch match;
      ASSERT_TRUE(std::regex_match(lines[i], match, kEntryLine)) << h.name << ": " << lines[i];
      EXPECT_TRUE(TerminalSafe(lines[i])) << h.name << ": " << lines[i];
      EXPECT_EQ(Unescaped(match[2]), entries[i].input.path) << h.name;
      const std::string note = batch::NoteOf(entries[i]);
      if (!note.empty()) {
        const std::string shown = match[3];
        EXPECT_EQ(Unescaped(shown.substr(shown.size() - batch::PrintableText(note).size())), note)
            << h.name << ": " << lines[i];
      }
    }
    EXPECT_EQ(lines.back().rfind("5 files: 1 passed, 1 failed, 3 not checked, 2 skipped;", 0), 0u)
        << h.name << ": " << lines.back();
  }
}

TEST(TextReport, VerboseShowsEachLineOfTheProgramAsOneLine) {
  for (const Hostile &h : kHostile) {
    const std::vector<batch::Entry> entries = HostileBatch(h);
    const std::vector<std::string> lines = LinesOf(Report(entries, true));
    // Each entry's line, and under a checked one the program's lines and a blank line.
    std::vector<std::string> expected;
    for (const batch::Entry &entry : entries) {
      expected.push_back(LinesOf(Report({entry}, false)).front());
      if (!entry.checked) continue;
      const std::string &output = entry.result.output;
      std::vector<std::string> printed;
      if (entry.result.status == 2) {
        printed = {"ERROR - Unable To Open File '" + h.path + "'"};
      } else if (entry.result.status == vortanik::status_internal_error) {
        printed = {"", "Checking " + h.path + " for IBIS 2.1 Compatibility...", "",
                   "ERROR (line    1) - " + h.content, "mdl:1:assertion failed."};
      } else {
        printed = ProgramLines(h.path, h.content, entry.result.passed);
      }
      ASSERT_EQ("VORTANIK V2.1.15\n" + Joined(printed), output) << h.name;
      // Each line as PrintableText shows it, but for its tabs, which stay.
      for (const std::string &line : printed) {
        std::string shown = batch::PrintableText(line);
        for (size_t at; (at = shown.find("\\x09")) != std::string::npos;) {
          shown.replace(at, 4, "\t");
        }
        expected.push_back(shown);
      }
      expected.push_back("");
    }
    expected.push_back(lines.back());
    EXPECT_EQ(lines, expected) << h.name;
    for (const std::string &line : lines) {
      EXPECT_TRUE(TerminalSafe(line, true)) << h.name << ": " << line;
    }
  }
}

}  // namespace
