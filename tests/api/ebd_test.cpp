// ebd_test.cpp — board description files (.ebd, IBIS 3.0 and later) checked alone: each rule of
// the boards, their pin lists, paths and reference designator maps shown by one change to a
// small clean board, with the findings (code and line) its text asks for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

// Line numbers are those of kBoard; 0 for a finding without a line.
constexpr const char *kBoard =
    "[IBIS Ver] 3.2\n"                     // 1
    "[File Name] t.ebd\n"                  // 2
    "[File Rev] 1.0\n"                     // 3
    "[Begin Board Description] SIMM\n"     // 4
    "[Manufacturer] Quality SIMM Corp.\n"  // 5
    "[Number Of Pins] 3\n"                 // 6
    "[Pin List] signal_name\n"             // 7
    "A1 GND\n"                             // 8
    "B5 data\n"                            // 9
    "A5 data\n"                            // 10
    "[Path Description] P1\n"              // 11
    "Pin B5\n"                             // 12
    "Len=0 L=2n /\n"                       // 13
    "Len=1 L=1n C=2p /\n"                  // 14
    "Node u1.16\n"                         // 15
    "Pin A5\n"                             // 16
    "[Reference Designator Map]\n"         // 17
    "u1 part.ibs Part One\n"               // 18
    "[End Board Description]\n"            // 19
    "[End]\n";                             // 20

constexpr const char *kPart =
    "[IBIS Ver] 3.2\n[File Name] part.ibs\n[File Rev] 1.0\n[Component] Part One\n[End]\n";
constexpr const char *kOtherBoard =
    "[IBIS Ver] 3.2\n[File Name] b.ebd\n[File Rev] 1.0\n"
    "[Begin Board Description] Other Board  | its name ends before the comment\n[End]\n";

using Found = std::vector<std::pair<std::string, unsigned long>>;  // code, line

// A fresh directory with the board (and the files its map names), removed at the end.
class Board : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vortanik_ebd_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    Write("part.ibs", kPart);
    Write("sub/b.ebd", kOtherBoard);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string &name, const std::string &contents) {
    std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << contents;
  }

  vortanik::Document Load(const std::string &contents, bool bNewer = true) {
    Write("t.ebd", contents);
    vortanik::Options options;
    options.newer_versions = bNewer;
    return vortanik::load_file((dir_ / "t.ebd").string(), options);
  }

  static Found FoundIn(const vortanik::Result &result) {
    Found found;
    for (const vortanik::Finding &finding : result.findings) {
      found.emplace_back(finding.code, finding.line.value_or(0));
    }
    return found;
  }

  fs::path dir_;
};

// kBoard with each of the edits made: every occurrence of `from` becomes `to`, in order.
std::string Edited(const std::vector<std::pair<std::string, std::string>> &edits) {
  std::string text = kBoard;
  for (const auto &[from, to] : edits) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

struct Case {
  const char *name;
  std::vector<std::pair<std::string, std::string>> edits;
  Found found;
};

TEST_F(Board, EachRuleOfABoardDrawsItsFinding) {
  const std::string kLongName(41, 'x');
  const Case cases[] = {
      {"clean", {}, {}},
      // Boards.
      {"name too long", {{"SIMM\n", kLongName + "\n"}}, {{"B105", 4}}},
      {"no name", {{" SIMM\n", "\n"}}, {{"B104", 4}}},
      {"manufacturer missing", {{"[Manufacturer] Quality SIMM Corp.\n", ""}}, {{"B111", 0}}},
      {"manufacturer twice",
       {{"[Number Of Pins]", "[Manufacturer] Again\n[Number Of Pins]"}},
       {{"B110", 6}}},
      {"data after a one-line keyword", {{"Corp.\n", "Corp.\nmore\n"}}, {{"B109", 6}}},
      {"keyword before the board", {{"[Begin", "[Manufacturer] Early\n[Begin"}}, {{"B108", 4}}},
      {"keyword of .ibs files", {{"[Pin List]", "[Component] X\n[Pin List]"}}, {{"B101", 7}}},
      {"end with text", {{"[End Board Description]\n", "[End Board Description] SIMM\n"}},
       {{"B115", 19}}},
      {"board not ended", {{"[End Board Description]\n", ""}}, {{"B107", 19}}},
      // [Number Of Pins] and [Pin List].
      {"pin count not positive", {{"Pins] 3", "Pins] 0"}}, {{"B114", 6}}},
      {"pin count not decimal", {{"Pins] 3", "Pins] 3.0"}}, {{"B114", 6}}},
      {"pin count against the list", {{"Pins] 3", "Pins] 4"}}, {{"B208", 0}}},
      {"pin list first",
       {{"[Number Of Pins] 3\n[Pin List] signal_name\n", "[Pin List] signal_name\n"},
        {"A5 data\n", "A5 data\n[Number Of Pins] 3\n"}},
       {{"B201", 6}}},
      {"pin list sub-parameter", {{"] signal_name", "] signal"}}, {{"B202", 7}}},
      {"pin name not alphanumeric", {{"A1 GND", "A-1 GND"}}, {{"B206", 8}}},
      {"pin name too long", {{"A1 GND", "A12345678 GND"}}, {{"B205", 8}}},
      {"pin without signal", {{"A1 GND", "A1"}}, {{"B203", 8}}},
      {"pin with a third column", {{"A1 GND", "A1 GND extra"}}, {{"B204", 8}}},
      {"pin listed twice", {{"A1 GND\n", "A1 GND\nA1 POWER\n"}, {"Pins] 3", "Pins] 3"}},
       {{"B207", 9}}},
      // Supply and no-connect pins need no path; their names count in any case.
      {"plane and nc pins", {{"A1 GND", "A1 power3.3"}, {"A5 data\n", "A5 nc\n"},
                             {"Pin A5\n", ""}},
       {}},
      {"signal pin without a path", {{"Pin A5\n", ""}}, {{"B209", 10}}},
      // Paths.
      {"path name with a blank", {{"] P1", "] P 1"}}, {{"B303", 11}}},
      {"path not begun by Pin", {{"Pin B5\nLen=0 L=2n /\n", "Len=0 L=2n /\nPin B5\n"}},
       {{"B320", 12}}},
      {"pin not listed", {{"Pin A5", "Pin Z9"}}, {{"B325", 16}, {"B209", 10}}},
      {"signal pin in two paths",
       {{"[Reference", "[Path Description] P2\nPin B5\nLen=0 R=1 /\n[Reference"}},
       {{"B326", 18}}},
      {"path name used twice",
       {{"[Reference", "[Path Description] P1\nPin A1\nLen=0 R=1 /\n[Reference"}},
       {{"B304", 17}}},
      {"distributed section without C", {{"Len=1 L=1n C=2p /", "Len=1 L=1n /"}},
       {{"B319", 14}}},
      {"Len alone", {{"Len=0 L=2n /", "Len=0 /"}}, {{"B313", 13}}},
      {"section split over lines", {{"Len=1 L=1n C=2p /", "Len=1 L=1n\nC=2p /"}},
       {{"B317", 14}, {"B319", 14}, {"B311", 15}}},
      {"Fork beside a section", {{"Node u1.16\n", "Fork Len=0 C=1p /\nEndfork\nNode u1.16\n"}},
       {{"B318", 15}}},
      {"branch", {{"Node u1.16\n", "Fork\nLen=0 C=1p /\nNode u1.16\nEndfork\n"}}, {}},
      {"empty branch", {{"Node u1.16\n", "Node u1.16\nFork\nEndfork\n"}}, {{"B324", 17}}},
      {"Endfork alone", {{"Node u1.16\n", "Node u1.16\nEndfork\n"}}, {{"B314", 16}}},
      {"Fork not ended", {{"Node u1.16\n", "Node u1.16\nFork\nLen=0 C=1p /\n"}},
       {{"B315", 0}}},
      {"item after NC", {{"Pin A5\n", "NC\nPin A5\n"}}, {{"B323", 17}}},
      {"Pin without a name", {{"Pin A5\n", "Pin\n"}}, {{"B322", 16}, {"B209", 10}}},
      {"Node not reference_designator.pin", {{"Node u1.16", "Node u116"}}, {{"B327", 15}}},
      {"Node not mapped", {{"Node u1.16", "Node u2.16"}}, {{"B328", 15}}},
      {"Nodes without a map", {{"[Reference Designator Map]\nu1 part.ibs Part One\n", ""}},
       {{"B329", 0}}},
      // Reference designator maps and the files they name.
      {"row without component", {{"u1 part.ibs Part One", "u1 part.ibs"}}, {{"B401", 18}}},
      {"designator too long", {{"One\n", "One\nu1234567890 part.ibs Part One\n"}},
       {{"B402", 19}}},
      {"designator twice", {{"One\n", "One\nu1 part.ibs Part One\n"}}, {{"B403", 19}}},
      {"neither .ibs nor .ebd", {{"part.ibs", "part.pkg"}}, {{"B404", 18}}},
      {"file outside the directory", {{"part.ibs", "../part.ibs"}}, {{"B405", 18}}},
      {"file not found", {{"part.ibs", "none.ibs"}}, {{"B406", 18}}},
      {"component not in the file", {{"Part One", "Part Two"}}, {{"B408", 18}}},
      {"board of an .ebd file below", {{"part.ibs Part One", "sub/b.ebd Other Board"}}, {}},
      {"board of this file", {{"part.ibs Part One", "t.ebd SIMM"}}, {}},
      {"no such board in this file", {{"part.ibs Part One", "t.ebd Other"}}, {{"B408", 18}}},
      // The file as a whole.
      {"no board", {{"[Begin Board Description] SIMM\n", ""}, {"[End Board Description]\n", ""}},
       {{"B108", 4}, {"B108", 5}, {"B108", 6}, {"B108", 10}, {"B108", 16}, {"B116", 0}}},
      {"board name used twice",
       {{"[End]\n", "[Begin Board Description] SIMM\n[Manufacturer] Q\n[Number Of Pins] 1\n"
                    "[Pin List]\nA1 NC\n[Path Description] P\nPin A1\nLen=0 R=1 /\n"
                    "[End Board Description]\n[End]\n"}},
       {{"B106", 20}}},
  };
  for (const Case &c : cases) {
    const vortanik::Document document = Load(Edited(c.edits));
    EXPECT_EQ(FoundIn(document.result), c.found) << c.name << "\n" << document.result.output;
  }
}

TEST_F(Board, AFileOfAVersionBefore3IsCheckedBy3) {
  const vortanik::Document document = Load(Edited({{"Ver] 3.2", "Ver] 2.1"}}));
  EXPECT_EQ(FoundIn(document.result), (Found{{"B103", 1}})) << document.result.output;
  EXPECT_EQ(document.result.checker, "3.0");
  EXPECT_EQ(document.result.findings[0].text, "An .ebd file needs [IBIS Ver] 3.0 or later, not 2.1.");
}

TEST_F(Board, TheProgramsRulesRefuseTheFileAsBefore) {
  const vortanik::Document document = Load(kBoard, false);
  EXPECT_EQ(document.result.status, 2);
  EXPECT_EQ(document.result.output,
            "VORTANIK V2.1.15\nERROR - File Name Requires '.ibs' Extension.\n");
  EXPECT_TRUE(document.board_descriptions.empty());
}

TEST_F(Board, ABoardInAnIbsFileIsPassedOverWhole) {
  Write("t.ibs",
        "[IBIS Ver] 3.2\n[File Name] t.ibs\n[File Rev] 1.0\n"
        "[Begin Board Description] SIMM\n"  // 4
        "[Manufacturer] Q\n[Pin List]\nA1 GND\n[End Board Description]\n"
        "[Component] C\n[Manufacturer] M\n[Package]\nR_pkg 1 NA NA\nL_pkg 1n NA NA\n"
        "C_pkg 1p NA NA\n[Pin] signal_name model_name\n1 GND GND\n[End]\n");
  vortanik::Options options;
  options.newer_versions = true;
  const vortanik::Document document = vortanik::load_file((dir_ / "t.ibs").string(), options);
  EXPECT_EQ(FoundIn(document.result), (Found{{"B102", 4}})) << document.result.output;
  ASSERT_EQ(document.components.size(), 1u);
  EXPECT_TRUE(document.board_descriptions.empty());
}

}  // namespace
