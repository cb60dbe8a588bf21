// The library's check: its result against every end-to-end case, the findings against the
// output they were printed in, runs on many threads at once, limits, internal faults and bad
// paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <stdexcept>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "legacy/legacy_internal.h"
#include "parse/parse.h"
#include "report/report.h"
#include "newer/case_options.h"
#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path &path, const std::string &szContents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << szContents;
}

// A directory of the test's own, removed with the value.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> iCounter{0};
    path_ = fs::temp_directory_path() /
            ("vortanik_api_" + std::to_string(getpid()) + "_" + std::to_string(iCounter++));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path &Path() const { return path_; }

 private:
  fs::path path_;
};

// Runs in the directory for as long as the value lives (the end-to-end cases name their files
// relative to where the program runs).
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const fs::path &path) : previous_(fs::current_path()) {
    fs::current_path(path);
  }
  ~WorkingDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

struct Case {
  fs::path directory;
  std::string szArgument;
  vortanik::Options options;  // the newer-versions cases' need the option
};

// Every end-to-end case with one argument: the program's only command line that checks a file.
std::vector<Case> OneArgumentCases() {
  std::vector<Case> cases;
  for (const auto &entry : fs::recursive_directory_iterator(VORTANIK_CASES_DIR)) {
    if (entry.path().filename() != "status") continue;
    const fs::path directory = entry.path().parent_path();
    std::string szArgs = ReadFile(directory / "args");
    if (!szArgs.empty() && szArgs.back() == '\n') szArgs.pop_back();
    if (szArgs.empty() || szArgs.find('\n') != std::string::npos) continue;
    cases.push_back({directory, szArgs, CaseOptions(directory)});
  }
  std::sort(cases.begin(), cases.end(),
            [](const Case &a, const Case &b) { return a.directory < b.directory; });
  return cases;
}

// A copy of the case's inputs, as the end-to-end runner makes one.
void CopyInputs(const fs::path &from, const fs::path &to) {
  for (const auto &entry : fs::directory_iterator(from)) {
    const std::string szName = entry.path().filename().string();
    if (szName == "args" || szName == "stdout" || szName == "status") continue;
    fs::copy(entry.path(), to / szName, fs::copy_options::recursive);
  }
}

// The lines a finding prints as, by the layout of the checker that made it.
std::string LayoutOf(const vortanik::Finding &finding, const std::string &szChecker) {
  if (szChecker == "1.1") {
    int iLevel = LEVEL_BUG;
    if (finding.severity == vortanik::Severity::error) {
      iLevel = finding.line ? LEVEL_ERROR_AT_LINE : LEVEL_ERROR;
    } else if (finding.severity == vortanik::Severity::warning) {
      iLevel = LEVEL_WARNING;
    }
    return LEGACY_Layout(iLevel, finding.line ? static_cast<long>(*finding.line) : 0,
                         finding.text);
  }
  RPT_Severity eSeverity = SEV_ERROR;
  if (finding.severity == vortanik::Severity::bug) eSeverity = SEV_BUG;
  if (finding.severity == vortanik::Severity::warning) eSeverity = SEV_WARNING;
  return RPT_Layout(eSeverity, finding.line.has_value(), finding.line.value_or(0), finding.text);
}

// Output that is no finding: the program line, "Checking" lines (of .ibs, .pkg and .ami files),
// the version message, blank lines and the summary.
bool IsFrameLine(const std::string &szLine) {
  static const std::regex kFrame(
      "|VORTANIK V2\\.1\\.15|Checking .* for IBIS [1-7]\\.[0-9] Compatibility\\.\\.\\.|"
      "Checking .* for IBIS-AMI Compatibility\\.\\.\\.|"
      "(Bugs    |Errors  |Warnings): [0-9]+|File (Passed|Failed)(: .*)?|"
      "ERROR \\(line +[0-9]+\\) - IBIS Version Cannot Be Determined\\.  Exiting\\.");
  return std::regex_match(szLine, kFrame);
}

// The findings, laid out in order, must be the output less its frame, and the counts must be
// the findings'.
void ExpectFindingsRebuildOutput(const vortanik::Result &result, const std::string &szWhere) {
  size_t uiCursor = 0;
  std::string szFrame;
  vortanik::Counts counts;
  for (const vortanik::Finding &finding : result.findings) {
    const std::string szLayout = LayoutOf(finding, result.checker);
    const size_t uiAt = result.output.find(szLayout, uiCursor);
    ASSERT_NE(uiAt, std::string::npos) << szWhere << ": finding not in the output: " << szLayout;
    szFrame += result.output.substr(uiCursor, uiAt - uiCursor);
    uiCursor = uiAt + szLayout.size();
    switch (finding.severity) {
      case vortanik::Severity::bug: counts.bugs++; break;
      case vortanik::Severity::error: counts.errors++; break;
      case vortanik::Severity::warning: counts.warnings++; break;
    }
    EXPECT_FALSE(finding.file.empty()) << szWhere;
  }
  szFrame += result.output.substr(uiCursor);
  std::istringstream lines(szFrame);
  for (std::string szLine; std::getline(lines, szLine);) {
    EXPECT_TRUE(IsFrameLine(szLine)) << szWhere << ": output line that no finding made: "
                                     << szLine;
  }
  EXPECT_EQ(counts.bugs, result.counts.bugs) << szWhere;
  EXPECT_EQ(counts.errors, result.counts.errors) << szWhere;
  EXPECT_EQ(counts.warnings, result.counts.warnings) << szWhere;
  EXPECT_EQ(result.dropped_findings, 0u) << szWhere;
}

TEST(CheckFile, EveryCaseGivesTheProgramsOutputAndFindingsThatRebuildIt) {
  const std::vector<Case> cases = OneArgumentCases();
  ASSERT_GT(cases.size(), 300u);
  for (const Case &c : cases) {
    TempDir work;
    CopyInputs(c.directory, work.Path());
    vortanik::Result result;
    {
      WorkingDirectory here(work.Path());
      result = vortanik::check_file(c.szArgument, c.options);
    }
    const std::string szWhere = c.directory.string();
    EXPECT_EQ(result.output, ReadFile(c.directory / "stdout")) << szWhere;
    EXPECT_EQ(result.status, std::stoi(ReadFile(c.directory / "status"))) << szWhere;
    ExpectFindingsRebuildOutput(result, szWhere);
    // The verdict and the checker as the output shows them.
    const bool bPrintsPassed = result.output.find("\nFile Passed") != std::string::npos;
    EXPECT_EQ(result.passed, bPrintsPassed) << szWhere;
    if (result.output.find("for IBIS 2.1 Compatibility") != std::string::npos) {
      EXPECT_EQ(result.checker, "2.1") << szWhere;
    } else if (result.output.find("for IBIS 1.1 Compatibility") != std::string::npos) {
      EXPECT_EQ(result.checker, "1.1") << szWhere;
    }
  }
}

// A finding belongs to the file being read when it was made: a package file's findings, with a
// line or not, name it; those of the final checks after its pass name the .ibs file.
TEST(CheckFile, FindingsNameTheFileTheyWereMadeIn) {
  TempDir work;
  WriteFile(work.Path() / "top.ibs",
            "[IBIS Ver] 2.1\n[File Name] top.ibs\n[File Rev] 1\n[Component] C\n"
            "[Manufacturer] M\n[Package Model] P\n[Pin] signal_name model_name\n1 a NC\n"
            "[Bogus]\n[End]\n");
  WriteFile(work.Path() / "p.pkg",
            "[Define Package Model] P\n[Bogus]\n[End Package Model]\n"
            "[Define Package Model] P\n[End Package Model]\n");
  const vortanik::Result result = vortanik::check_file((work.Path() / "top.ibs").string());
  const size_t uiPkgPass = result.output.find("Checking p.pkg");
  ASSERT_NE(uiPkgPass, std::string::npos) << result.output;
  ASSERT_GE(result.findings.size(), 3u) << result.output;
  // In file order: the .ibs file's [Bogus], the package file's, and last the duplicate that
  // the package model check finds after every pass.
  const vortanik::Finding &first = result.findings.front();
  EXPECT_EQ(first.file, "top.ibs");
  EXPECT_EQ(first.line, 9u);
  bool bPkgBogus = false;
  for (const vortanik::Finding &finding : result.findings) {
    bPkgBogus |= finding.file == "p.pkg" && finding.line == 2u;
  }
  EXPECT_TRUE(bPkgBogus) << result.output;
  const vortanik::Finding &last = result.findings.back();
  EXPECT_EQ(last.text, "Define_Package_Model 'P' is duplicated within the .ibs file.");
  EXPECT_EQ(last.file, "top.ibs");
  EXPECT_FALSE(last.line.has_value());
}

// The shared corpus and its copies declaring 2.1 and 1.1, beside every case's input file.
struct Input {
  std::string szPath;
  vortanik::Result serial;
  vortanik::Options options;
};

std::vector<Input> CollectInputs(const fs::path &root) {
  std::vector<Input> inputs;
  size_t uiCase = 0;
  for (const Case &c : OneArgumentCases()) {
    const fs::path directory = root / ("case" + std::to_string(uiCase++));
    fs::create_directories(directory);
    CopyInputs(c.directory, directory);
    inputs.push_back({(directory / c.szArgument).string(), {}, c.options});
  }
  const fs::path corpus = VORTANIK_CORPUS_DIR;
  if (fs::is_directory(corpus)) {
    const std::regex kVersion("^(\\[IBIS[ _]Ver\\][ \\t]*)[^ \\t\\r\\n|]*",
                              std::regex::icase | std::regex::multiline);
    for (const auto &entry : fs::directory_iterator(corpus)) {
      if (entry.path().extension() != ".ibs") continue;
      // The real files at their own versions, and copies at 2.1 and 1.1.
      vortanik::Options newer;
      newer.newer_versions = true;
      inputs.push_back({entry.path().string(), {}, newer});
      const std::string szText = ReadFile(entry.path());
      for (const char *szVersion : {"2.1", "1.1"}) {
        const fs::path directory = root / (std::string("v") + szVersion);
        fs::create_directories(directory);
        const fs::path copy = directory / entry.path().filename();
        WriteFile(copy, std::regex_replace(szText, kVersion, std::string("$01") + szVersion,
                                           std::regex_constants::format_first_only));
        inputs.push_back({copy.string(), {}, {}});
      }
    }
  }
  return inputs;
}

void ExpectSameResult(const vortanik::Result &a, const vortanik::Result &b,
                      const std::string &szWhere) {
  EXPECT_EQ(a.status, b.status) << szWhere;
  EXPECT_EQ(a.checker, b.checker) << szWhere;
  EXPECT_EQ(a.passed, b.passed) << szWhere;
  EXPECT_EQ(a.counts.errors, b.counts.errors) << szWhere;
  EXPECT_EQ(a.counts.warnings, b.counts.warnings) << szWhere;
  EXPECT_EQ(a.counts.bugs, b.counts.bugs) << szWhere;
  EXPECT_TRUE(a.output == b.output) << szWhere;
  ASSERT_EQ(a.findings.size(), b.findings.size()) << szWhere;
  for (size_t i = 0; i < a.findings.size(); ++i) {
    EXPECT_EQ(a.findings[i].text, b.findings[i].text) << szWhere;
    EXPECT_EQ(a.findings[i].line, b.findings[i].line) << szWhere;
    EXPECT_EQ(a.findings[i].file, b.findings[i].file) << szWhere;
    EXPECT_EQ(a.findings[i].code, b.findings[i].code) << szWhere;
  }
}

TEST(CheckFile, EightThreadsAtOnceGiveTheSerialResults) {
  TempDir work;
  std::vector<Input> inputs = CollectInputs(work.Path());
  ASSERT_GT(inputs.size(), 300u);
  for (Input &input : inputs) input.serial = vortanik::check_file(input.szPath, input.options);

  constexpr size_t kThreads = 8;
  std::vector<std::vector<vortanik::Result>> results(kThreads);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread checks every input, starting at its own place, so that different files
      // are checked at the same moment.
      results[t].resize(inputs.size());
      for (size_t k = 0; k < inputs.size(); ++k) {
        const size_t i = (k + t * inputs.size() / kThreads) % inputs.size();
        results[t][i] = vortanik::check_file(inputs[i].szPath, inputs[i].options);
      }
    });
  }
  for (std::thread &thread : threads) thread.join();
  for (size_t t = 0; t < kThreads; ++t) {
    for (size_t i = 0; i < inputs.size(); ++i) {
      ExpectSameResult(results[t][i], inputs[i].serial, inputs[i].szPath);
    }
  }
}

// 4 000 differential pins of one name draw a finding for every pair of them.
std::string DiffPinFile(int iPairs) {
  std::string szText =
      "[IBIS Ver] 2.1\n[File Name] dp.ibs\n[File Rev] 1\n[Component] C\n[Manufacturer] M\n"
      "[Package]\nR_pkg 1 1 1\nL_pkg 1n 1n 1n\nC_pkg 1p 1p 1p\n"
      "[Pin] signal_name model_name\n1 a NC\n2 b NC\n"
      "[Diff Pin] inv_pin vdiff tdelay_typ tdelay_min tdelay_max\n";
  for (int i = 0; i < iPairs; ++i) szText += "1 2 0.1 0 0 0\n";
  return szText + "[End]\n";
}

TEST(CheckFile, LimitsKeepCountsExactAndSayWhatWasDropped) {
  TempDir work;
  WriteFile(work.Path() / "dp.ibs", DiffPinFile(300));
  const std::string szPath = (work.Path() / "dp.ibs").string();
  const vortanik::Result whole = vortanik::check_file(szPath);
  const size_t uiTotal = whole.counts.errors + whole.counts.warnings + whole.counts.bugs;
  ASSERT_GT(uiTotal, 40000u);
  ASSERT_EQ(whole.findings.size(), uiTotal);

  struct Limits {
    std::optional<size_t> findings, bytes;
  };
  for (const Limits &limits : {Limits{10, std::nullopt}, Limits{std::nullopt, 5000},
                               Limits{10, 5000}, Limits{0, 0}, Limits{uiTotal, std::nullopt}}) {
    vortanik::Options options;
    options.max_findings = limits.findings;
    options.max_output_bytes = limits.bytes;
    const vortanik::Result kept = vortanik::check_file(szPath, options);
    const std::string szWhere = "limits " + std::to_string(limits.findings.value_or(-1)) + "/" +
                                std::to_string(limits.bytes.value_or(-1));
    EXPECT_EQ(kept.counts.errors, whole.counts.errors) << szWhere;
    EXPECT_EQ(kept.counts.warnings, whole.counts.warnings) << szWhere;
    EXPECT_EQ(kept.passed, whole.passed) << szWhere;
    EXPECT_EQ(kept.findings.size() + kept.dropped_findings, uiTotal) << szWhere;
    if (limits.findings) {
      EXPECT_LE(kept.findings.size(), *limits.findings) << szWhere;
    }
    // The findings kept are the first ones.
    for (size_t i = 0; i < kept.findings.size(); ++i) {
      EXPECT_EQ(kept.findings[i].text, whole.findings[i].text) << szWhere;
    }
    // Output keeps its frame and a first part of the findings; what it left out is counted to
    // the byte.
    EXPECT_EQ(kept.output.size() + kept.dropped_output_bytes, whole.output.size()) << szWhere;
    if (limits.bytes) {
      const std::string szSummary = whole.output.substr(whole.output.rfind("\nErrors  :"));
      EXPECT_TRUE(kept.output.size() >= szSummary.size() &&
                  kept.output.compare(kept.output.size() - szSummary.size(), std::string::npos,
                                      szSummary) == 0)
          << szWhere;
      EXPECT_EQ(whole.output.compare(0, kept.output.size() - szSummary.size(), kept.output, 0,
                                     kept.output.size() - szSummary.size()),
                0)
          << szWhere;
    } else {
      EXPECT_EQ(kept.output, whole.output) << szWhere;
    }
    EXPECT_EQ(kept.truncated(), kept.dropped_findings != 0 || kept.dropped_output_bytes != 0);
  }
}

TEST(CheckFile, OutputSinkStreamsTheWholeOutputInOrder) {
  TempDir work;
  WriteFile(work.Path() / "dp.ibs", DiffPinFile(400));
  const std::string szPath = (work.Path() / "dp.ibs").string();
  const vortanik::Result whole = vortanik::check_file(szPath);
  std::string szStreamed;
  size_t uiPieces = 0;
  vortanik::Options options;
  options.max_findings = 0;
  options.max_output_bytes = 0;  // the sink gets everything whatever this says
  options.output_sink = [&](std::string_view piece) {
    szStreamed += piece;
    uiPieces++;
  };
  const vortanik::Result streamed = vortanik::check_file(szPath, options);
  EXPECT_TRUE(streamed.output.empty());
  EXPECT_TRUE(szStreamed == whole.output);
  EXPECT_GT(uiPieces, 1u);
  EXPECT_EQ(streamed.counts.errors, whole.counts.errors);
}

TEST(CheckFile, WhatTheOutputSinkThrowsReachesTheCallerAndEndsOnlyThatRun) {
  TempDir work;
  WriteFile(work.Path() / "dp.ibs", DiffPinFile(400));
  const std::string szPath = (work.Path() / "dp.ibs").string();
  vortanik::Options options;
  options.output_sink = [](std::string_view) { throw std::runtime_error("disk full"); };
  EXPECT_THROW(vortanik::check_file(szPath, options), std::runtime_error);
  const vortanik::Result next = vortanik::check_file(szPath);
  EXPECT_EQ(next.status, 0);
  EXPECT_GT(next.counts.errors, 40000u);
}

// A hook that breaks an assertion while the header is read, as an inconsistency of the checker
// itself would.
void FailingParse(int, int, char *) { RPT_ASSERT(false); }

TEST(CheckFile, AnAssertionEndsTheRunNotTheProcess) {
  TempDir work;
  WriteFile(work.Path() / "a.ibs", "[IBIS Ver] 2.1\n[File Name] a.ibs\n[File Rev] 1\n[End]\n");
  const std::string szPath = (work.Path() / "a.ibs").string();
  const vortanik::Result before = vortanik::check_file(szPath);
  const PARSE_SECTION_HOOKS hooks = {FailingParse, [](int) {}, [] {}};
  PARSE_SetSectionHooks(GROUP_HEADER, &hooks);
  const vortanik::Result failed = vortanik::check_file(szPath);
  PARSE_SetSectionHooks(GROUP_HEADER, nullptr);
  EXPECT_EQ(failed.status, vortanik::status_internal_error);
  EXPECT_FALSE(failed.passed);
  EXPECT_EQ(failed.checker, "2.1");
  EXPECT_NE(failed.output.find("Checking a.ibs for IBIS 2.1 Compatibility"), std::string::npos);
  EXPECT_TRUE(std::regex_search(failed.output, std::regex("\n[a-z_]+\\.cpp:[0-9]+:assertion "
                                                          "failed\\.\n$")))
      << failed.output;
  // Nothing of the broken run is left for the next one.
  const vortanik::Result next = vortanik::check_file(szPath);
  ExpectSameResult(next, before, "after the assertion");
}

// Names the program refuses or cannot open: status 2 and its message, never an exception.
TEST(CheckFile, PathsThatCannotBeCheckedGiveStatusTwo) {
  TempDir work;
  fs::create_directories(work.Path() / "dir.ibs");
  WriteFile(work.Path() / "empty.ibs", "");
  WriteFile(work.Path() / "notes.txt", "[IBIS Ver] 2.1\n");
  const struct {
    std::string szPath;
    std::string szMessage;  // "" for none: the program line alone
  } cases[] = {
      {"", "ERROR - Unable To Open File '.ibs'\n"},
      {(work.Path() / "notes.txt").string(), "ERROR - File Name Requires '.ibs' Extension.\n"},
      // The message shows the name as given, not as last retried.
      {(work.Path() / "missing.ibs").string(),
       "ERROR - Unable To Open File '" + (work.Path() / "missing.ibs").string() + "'\n"},
      {(work.Path() / "empty.ibs").string(), ""},
      // Cut to 260 characters the name has no extension left, and no room for one.
      {std::string(5000, 'a') + ".ibs", "ERROR - Unable to append filename extension.\n"},
      {std::string(200, 'd') + "/" + std::string(100, 'n') + ".ibs",
       "ERROR - Unable to assemble filename.\n"},
  };
  for (const auto &c : cases) {
    const vortanik::Result result = vortanik::check_file(c.szPath);
    EXPECT_EQ(result.status, 2) << c.szPath.substr(0, 80);
    EXPECT_EQ(result.output, "VORTANIK V2.1.15\n" + c.szMessage) << c.szPath.substr(0, 80);
    EXPECT_EQ(result.checker, "");
    EXPECT_FALSE(result.passed);
  }
  // A directory named like a file opens on some systems but holds no line.
  const vortanik::Result directory = vortanik::check_file((work.Path() / "dir.ibs").string());
  EXPECT_EQ(directory.status, 2);
}

// A file cut short or removed while it is read gives a result.
void TruncateWhileReading(int, int, char *) {
  const char *szPath = std::getenv("VORTANIK_TEST_TRUNCATE");
  if (szPath == nullptr) return;
  if (truncate(szPath, 0) != 0) unlink(szPath);
}

TEST(CheckFile, AFileThatShrinksWhileReadGivesAResult) {
  TempDir work;
  std::string szText = "[IBIS Ver] 2.1\n[File Name] s.ibs\n[File Rev] 1\n[Component] C\n";
  for (int i = 0; i < 20000; ++i) szText += "| padding past the first block of the reader\n";
  szText += "[End]\n";
  WriteFile(work.Path() / "s.ibs", szText);
  const std::string szPath = (work.Path() / "s.ibs").string();
  setenv("VORTANIK_TEST_TRUNCATE", szPath.c_str(), 1);
  const PARSE_SECTION_HOOKS hooks = {TruncateWhileReading, [](int) {}, [] {}};
  PARSE_SetSectionHooks(GROUP_HEADER, &hooks);
  const vortanik::Result result = vortanik::check_file(szPath);
  PARSE_SetSectionHooks(GROUP_HEADER, nullptr);
  unsetenv("VORTANIK_TEST_TRUNCATE");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find("\nFile "), std::string::npos) << result.output;
}

TEST(Version, IsTheProgramsVersion) { EXPECT_EQ(vortanik::version(), "V2.1.15"); }

}  // namespace
