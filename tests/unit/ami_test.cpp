// AMI parameter files checked by the rules of the AMI_Version they declare, alone and for the
// model that names them. Each case is a small file written from the grammar and examples of the
// AMI text, with the findings (code and line) its rules call for.
#include "ami/ami.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "report/report.h"
#include "ver/ver.h"

namespace {

namespace fs = std::filesystem;

using Seen = std::vector<std::string>;

// Keeps each finding as "code@line" ("code@-" without line), its text and its file.
class CollectSink : public RPT_SINK {
 public:
  void Write(const char *pcText, size_t uiLength) override { szOutput.append(pcText, uiLength); }
  void Finding(const RPT_FINDING &finding) override {
    const std::string szCode = RPT_MessageCode(finding.iMessage);
    codes.push_back(szCode + "@" + (finding.bAtLine ? std::to_string(finding.ulLine) : "-"));
    texts.emplace_back(finding.szText);
    files.emplace_back(finding.szFile != nullptr ? finding.szFile : "(scanner)");
  }
  void Dropped(RPT_Severity, size_t) override {}
  Seen codes, texts, files;
  std::string szOutput;
};

// A directory of the test process's own, removed at the end.
class AmiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("vortanik_ami_" + std::to_string(getpid()));
    fs::create_directories(directory_);
    RPT_ResetRun();
    AMI_ResetRun();
    RPT_SetSink(&sink_);
  }
  void TearDown() override {
    RPT_SetSink(nullptr);
    AMI_ResetRun();
    RPT_ResetRun();
    VER_ResetRun();
    fs::remove_all(directory_);
  }
  std::string Write(const std::string &szName, const std::string &szText) {
    const fs::path path = directory_ / szName;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << szText;
    return path.string();
  }
  // The findings, ordered so that a case names them in any order.
  Seen Sorted() const {
    Seen codes = sink_.codes;
    std::sort(codes.begin(), codes.end());
    return codes;
  }

  fs::path directory_;
  CollectSink sink_;
};

// A file of AMI_Version szVersion (none: nullptr; line 4 is a comment then) whose required
// reserved parameters stand on lines 4 to 6, the further reserved parameters from line 7 on,
// and, when there are model-specific parameters, those from line 9 + reserved.size() on.
std::string File(const char *szVersion, const std::vector<std::string> &reserved,
                 const std::vector<std::string> &modelSpecific = {}) {
  std::string szText = "(t\n  (Description \"d\")\n  (Reserved_Parameters\n";
  szText += szVersion != nullptr
                ? std::string("    (AMI_Version (Usage Info) (Type String) (Value \"") + szVersion +
                      "\"))\n"
                : std::string("    | no AMI_Version\n");
  szText += "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n";
  szText += "    (GetWave_Exists (Usage Info) (Type Boolean) (Value True))\n";
  for (const std::string &szLine : reserved) szText += "    " + szLine + "\n";
  szText += "  )\n";
  if (!modelSpecific.empty()) {
    szText += "  (Model_Specific\n";
    for (const std::string &szLine : modelSpecific) szText += "    " + szLine + "\n";
    szText += "  )\n";
  }
  return szText + ")\n";
}

struct AmiCase {
  const char *szName;
  std::string szText;
  Seen expected;  // "code@line", any order
};

void PrintTo(const AmiCase &c, std::ostream *os) { *os << c.szName; }

class AmiAlone : public AmiTest, public ::testing::WithParamInterface<AmiCase> {};

TEST_P(AmiAlone, ReportsWhatTheRulesCallFor) {
  const AmiCase &c = GetParam();
  ASSERT_TRUE(AMI_CheckFileAlone(Write("t.ami", c.szText)));
  Seen expected = c.expected;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Sorted(), expected) << c.szText;
}

// The tree: comments, strings, words and parentheses, and what may stand around the root.
INSTANTIATE_TEST_SUITE_P(
    Tree, AmiAlone,
    ::testing::Values(
        // A "(" in a comment opens nothing; "|" and "(" in a string are its text, and a string
        // may span lines, which count on.
        AmiCase{"comments_and_strings",
                "(t | (not a list\n"
                "  (Description \"a | is text here, and a ( too\n"
                "on two lines\")\n"
                "  (Reserved_Parameters\n"
                "    (AMI_Version (Usage Info) (Type String) (Value \"7.0\"))\n"
                "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
                "    (GetWave_Exists (Usage Info) (Type Boolean) (Value Maybe))\n"
                "  )\n"
                ")\n",
                {"A619@7"}},
        // A string without its closing quote runs to the end and leaves its lists open.
        AmiCase{"string_not_closed",
                "(t\n  (Description \"runs on\n)\n",
                {"A506@2", "A510@2", "A515@-"}},
        // Control characters: outside strings once a line, in a string once a string; the tab
        // is allowed in both.
        AmiCase{"characters",
                "(t \x01\n"
                "  (Description \"tab\there, a bell\x07 not\")\n"
                "  (Reserved_Parameters\t\n"
                "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
                "    (GetWave_Exists (Usage Info) (Type Boolean) (Value True)))\n"
                ")\n",
                {"A504@1", "A514@1", "A505@2"}},
        AmiCase{"text_before_the_tree_and_after_the_root",
                "junk\n"
                "(t (Description \"d\") (Reserved_Parameters\n"
                "  (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
                "  (GetWave_Exists (Usage Info) (Type Boolean) (Value True))))\n"
                ") (more)\n",
                {"A508@1", "A509@5"}},
        // The innermost list left open is named, with the count of all of them.
        AmiCase{"lists_left_open",
                "(t (Description \"d\")\n"
                "  (Reserved_Parameters\n"
                "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
                "    (GetWave_Exists (Usage Info) (Type Boolean) (Value True)\n",
                {"A510@4"}},
        AmiCase{"no_tree", "| nothing but a comment\n", {"A507@-"}},
        // A quoted root is no name; only the two branches and a Description hang from it.
        AmiCase{"root_and_its_branches",
                "(\"t\"\n  (Foo (Usage In))\n  word\n  (Model_Specific)\n)\n",
                {"A512@1", "A513@2", "A514@3", "A515@-", "A519@-"}},
        // From 5.1, Reserved_Parameters comes first; a branch appears once.
        AmiCase{"branch_order_from_5_1",
                "(t (Description \"d\")\n"
                "  (Model_Specific (p (Usage In) (Type Integer) (Value 1) (Description \"d\")))\n"
                "  (Reserved_Parameters\n"
                "    (AMI_Version (Usage Info) (Type String) (Value \"5.1\"))\n"
                "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
                "    (GetWave_Exists (Usage Info) (Type Boolean) (Value True)))\n"
                "  (Model_Specific)\n"
                ")\n",
                {"A517@2", "A516@7"}},
        AmiCase{"branch_order_free_in_5_0",
                "(t (Description \"d\")\n"
                "  (Model_Specific (p (Usage In) (Type Integer) (Value 1) (Description \"d\")))\n"
                "  (Reserved_Parameters\n"
                "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
                "    (GetWave_Exists (Usage Info) (Type Boolean) (Value True)))\n"
                ")\n",
                {}},
        // A group holds branches and a Description only.
        AmiCase{
            "group_with_a_value",
            File("7.0", {},
                 {"(grp \"oops\" (p (Usage In) (Type Integer) (Value 1) (Description \"d\")))"}),
            {"A514@9"}},
        // The text's own example of a branch without a name, and a name given twice.
        AmiCase{"nameless_and_repeated_branches",
                File("7.0", {"(Ignore_Bits (Usage Info) (Type Integer) (Value 1))"},
                     {"((xyx (Usage Info) (Type Integer) (Value 1)))",
                      "(p (Usage In) (Type Integer) (Value 1) (Description \"d\"))",
                      "(p (Usage In) (Type Integer) (Value 2) (Description \"d\"))"}),
                {"A518@10", "A516@12"}}));

// The leaves of a parameter, each Model_Specific parameter on its own line from line 9.
INSTANTIATE_TEST_SUITE_P(
    Leaves, AmiAlone,
    ::testing::Values(
        AmiCase{"usage",
                File("7.0", {},
                     {"(a (Type Integer) (Value 1) (Description \"d\"))",
                      "(b (Usage Inn) (Type Integer) (Value 1) (Description \"d\"))",
                      "(c (Usage In Out) (Type Integer) (Value 1) (Description \"d\"))",
                      "(d (Usage (In)) (Type Integer) (Value 1) (Description \"d\"))",
                      "(e (Usage) (Type Integer) (Value 1) (Description \"d\"))"}),
                {"A601@9", "A602@10", "A603@11", "A613@12", "A611@13"}},
        // Dep came with 6.1 and needs Resolve_Exists True.
        AmiCase{"dep_before_6_1",
                File("6.0", {}, {"(d (Usage Dep) (Type Integer) (Value 1) (Description \"d\"))"}),
                {"A604@9"}},
        AmiCase{"dep_without_resolve",
                File("7.0", {}, {"(d (Usage Dep) (Type Integer) (Value 1) (Description \"d\"))"}),
                {"A803@9"}},
        AmiCase{"dep_with_resolve",
                File("6.1", {"(Resolve_Exists (Usage Info) (Type Boolean) (Value True))"},
                     {"(d (Usage Dep) (Type Integer) (Value 1) (Description \"d\"))"}),
                {}},
        AmiCase{"type",
                File("7.0", {},
                     {"(a (Usage In) (Value 1) (Description \"d\"))",
                      "(b (Usage In) (Type Real) (Value 1) (Description \"d\"))",
                      "(c (Usage In) (Type Integer Float) (Value 1) (Description \"d\"))"}),
                {"A605@9", "A606@10", "A607@11"}},
        AmiCase{"leaves_and_formats",
                File("7.0", {},
                     {"(a (Usage In) (Type Integer) (Value 1) (Valeu 2) (Description \"d\"))",
                      "(b (Usage In) (Usage In) (Type Integer) (Value 1) (Description \"d\"))",
                      "(c (Usage In) (Type Integer) (Value 1) (List 1 2) (Description \"d\"))",
                      "(d (Usage In) (Type Integer) (Description \"d\"))",
                      "(e (Usage In) (Type Integer) (Format Range 1 0 2) (Description \"d\"))",
                      "(f (Usage In) (Type Integer) (Format Ramp 1 0 2) (Description \"d\"))",
                      "(g (Usage In) (Type Integer) (Value) (Description \"d\"))",
                      "(h (Usage In) (Type Integer) 5 (Value 1) (Description \"d\"))"}),
                {"A610@9", "A612@10", "A614@11", "A615@12", "A616@14", "A615@14", "A618@15",
                 "A514@16"}},
        // Which types each format takes.
        AmiCase{"format_types",
                File("7.0", {},
                     {"(a (Usage In) (Type String) (Range \"a\" \"b\" \"c\") (Description \"d\"))",
                      "(b (Usage In) (Type Boolean) (Gaussian True False) (Description \"d\"))",
                      "(-3 (Usage In) (Type Tap) (Table (1 2)) (Description \"d\"))",
                      "(d (Usage In) (Type Boolean) (Corner True False True) (Description \"d\"))",
                      "(e (Usage In) (Type UI) (DjRj 0 0.1 0.01) (Description \"d\"))"}),
                {"A617@9", "A617@10", "A608@11"}},
        // Numbers of the AMI files: no scale letters; integers in 32 bits without a fraction.
        AmiCase{
            "values_of_each_type",
            File("7.0", {},
                 {"(a (Usage In) (Type Float) (List 1 -1.5 .5 2. 1e-3 -2.5E+2 +3) "
                  "(Description \"d\"))",
                  "(b (Usage In) (Type Float) (List 1p 2.5n 3mV) (Description \"d\"))",
                  "(c (Usage In) (Type Integer) (List 7 -756 123e3 2147483647 -2147483648) "
                  "(Description \"d\"))",
                  "(d (Usage In) (Type Integer) (List 1.6 123e99 123e-2 2147483648 1.0) "
                  "(Description \"d\"))",
                  "(e (Usage In) (Type String) (List \"x\" y) (Description \"d\"))",
                  "(f (Usage In) (Type Boolean) (List True False \"True\" true) "
                  "(Description \"d\"))",
                  "(g (Usage In) (Type UI) (Value \"0.5\") (Description \"d\"))",
                  "(h (Usage In) (Type Float) (List 1e nan inf) (Description \"d\"))"}),
            {"A620@10", "A620@10", "A620@10", "A619@12", "A619@12", "A619@12", "A619@12", "A619@12",
             "A619@13", "A619@14", "A619@14", "A619@15", "A619@16", "A619@16", "A619@16"}},
        AmiCase{"range_increment_and_steps",
                File("7.0", {},
                     {"(a (Usage In) (Type Float) (Range 1 0 2) (Description \"d\"))",
                      "(b (Usage In) (Type Float) (Range 3 0 2) (Description \"d\"))",
                      "(c (Usage In) (Type Float) (Range 1 0) (Description \"d\"))",
                      "(d (Usage In) (Type Integer) (Increment 0 -4 4 0) (Description \"d\"))",
                      "(e (Usage In) (Type Integer) (Steps 0 -4 4 2.5) (Description \"d\"))",
                      "(f (Usage In) (Type Float) (Steps 1 1 1 4) (Description \"d\"))",
                      "(g (Usage In) (Type Float) (Increment 1 2 3 0.5) (Description \"d\"))",
                      "(h (Usage In) (Type Integer) (Steps 0 -4 4 -2) (Description \"d\"))"}),
                {"A621@10", "A618@11", "A622@12", "A623@13", "A622@14", "A621@15", "A623@16"}},
        // Default: never with Value, for Usage Out or with the distributions and Table; one
        // value of the type, among those its format allows.
        AmiCase{"defaults",
                File("7.0", {},
                     {"(a (Usage In) (Type Integer) (Range 1 0 4) (Default 5) (Description \"d\"))",
                      "(b (Usage In) (Type Integer) (List 0 1 2 3 4) (Default 2) "
                      "(Description \"d\"))",
                      "(c (Usage In) (Type Integer) (List 0 1 2) (Default 7) (Description \"d\"))",
                      "(d (Usage In) (Type Float) (Increment 0 -1 1 0.25) (Default 0.5) "
                      "(Description \"d\"))",
                      "(e (Usage In) (Type Float) (Increment 0 -1 1 0.25) (Default 0.3) "
                      "(Description \"d\"))",
                      "(f (Usage In) (Type Float) (Steps 0 -1 1 4) (Default -0.5) "
                      "(Description \"d\"))",
                      "(g (Usage In) (Type Float) (Steps 0 -1 1 4) (Default 0.25) "
                      "(Description \"d\"))",
                      "(h (Usage In) (Type String) (Corner \"a\" \"b\" \"c\") (Default \"b\") "
                      "(Description \"d\"))",
                      "(i (Usage In) (Type Integer) (Value 1) (Default 1) (Description \"d\"))",
                      "(j (Usage Out) (Type Integer) (Range 1 0 2) (Default 1) "
                      "(Description \"d\"))",
                      "(k (Usage Info) (Type Float) (Gaussian 0 1) (Default 0) "
                      "(Description \"d\"))",
                      "(l (Usage In) (Type Integer) (Default 1 2) (Description \"d\"))",
                      "(m (Usage In) (Type Integer) (Default 1.5) (Description \"d\"))",
                      "(n (Usage Out) (Type Float) (Corner 1 2 3) (Description \"d\"))",
                      "(o (Usage In) (Type Float) (List 0.1 0.2) (Default 0.20) "
                      "(Description \"d\"))"}),
                {"A628@9", "A628@11", "A628@13", "A628@15", "A624@17", "A625@18", "A626@19",
                 "A627@20", "A619@21", "A629@22"}},
        AmiCase{"list_tips",
                File("7.0", {},
                     {"(a (Usage In) (Type Integer) (List 0 1 2) (List_Tip \"x\" \"y\" \"z\") "
                      "(Description \"d\"))",
                      "(b (Usage In) (Type Integer) (List 0 1 2) (List_Tip \"x\" \"y\") "
                      "(Description \"d\"))",
                      "(c (Usage In) (Type Integer) (List 0 1) (List_Tip \"x\" \"\") "
                      "(Description \"d\"))",
                      "(d (Usage In) (Type Integer) (List 0 1) (List_Tip \"x\" y) "
                      "(Description \"d\"))",
                      "(e (Usage In) (Type Integer) (List 0 1 0) (List_Tip \"x\" \"y\" \"x\") "
                      "(Description \"d\"))",
                      "(f (Usage In) (Type Integer) (List 0 1 0) (List_Tip \"x\" \"y\" \"z\") "
                      "(Description \"d\"))",
                      "(g (Usage In) (Type Integer) (List 0 1) (List_Tip \"x\" \"x\") "
                      "(Description \"d\"))",
                      "(h (Usage In) (Type Integer) (Range 0 0 1) (List_Tip \"x\") "
                      "(Description \"d\"))",
                      "(i (Usage In) (Type Integer) (List 0) (Format List_Tip \"x\") "
                      "(Description \"d\"))"}),
                {"A632@10", "A633@11", "A633@12", "A635@14", "A634@15", "A630@16", "A631@17"}},
        AmiCase{"tables",
                File("7.0", {},
                     {"(a (Usage In) (Type Integer Float) (Description \"d\")",
                      "  (Table (Labels \"n\" \"v\")", "    (1 0.5)", "    (2 1.5 3)",
                      "    (3 x)))", "(b (Usage In) (Type Float) (Table) (Description \"d\"))",
                      "(c (Usage In) (Type Float) (Table (1 2) (Labels \"a\" \"b\")) "
                      "(Description \"d\"))",
                      "(e (Usage In) (Type Float) (Table (Labels \"a\" x) (1 2)) "
                      "(Description \"d\"))",
                      "(f (Usage In) (Type Float) (Table (Labels \"a\") (1 2)) "
                      "(Description \"d\"))",
                      "(g (Usage In) (Type Integer Float Float) (Table (1 2)) (Description \"d\"))",
                      "(h (Usage In) (Type Float) (Table 1 2) (Description \"d\"))",
                      "(i (Usage In) (Type Float) (Table ((1) 2)) (Description \"d\"))",
                      "(j (Usage In) (Type Float) (Labels \"a\") (Value 1) (Description \"d\"))",
                      "(k (Usage Out) (Type Integer UI) (Table (1 0.5)) (Description \"d\"))"}),
                {"A638@12", "A619@13", "A636@14", "A640@15", "A642@16", "A641@17", "A609@18",
                 "A637@19", "A637@19", "A636@19", "A639@20", "A636@20", "A643@21"}},
        // Tap weights are named by their number; model-specific parameters are described.
        AmiCase{
            "taps_and_descriptions",
            File("7.0", {},
                 {"(taps (-1 (Usage InOut) (Type Tap) (Range 0.1 -0.5 0.5) (Description \"d\"))",
                  "  (main (Usage InOut) (Type Tap) (Range 1 0 1) (Description \"d\")))",
                  "(nodesc (Usage In) (Type Integer) (Value 1))",
                  "(q (Usage In) (Type Integer) (Value 1) (Description unquoted))",
                  "(r (Usage In) (Type Integer) (Value 1) (Description \"" +
                      std::string(1025, 'x') + "\"))"}),
            {"A644@10", "A645@11", "A520@12", "A521@13"}}));

// Reserved parameters by AMI_Version, extra ones on lines 7 and after.
INSTANTIATE_TEST_SUITE_P(
    Reserved, AmiAlone,
    ::testing::Values(
        AmiCase{"names_and_versions_in_5_1",
                File("5.1",
                     {"(Tx_Rj (Usage Info) (Type UI) (Value 0.01))",
                      "(Foo (Usage Info) (Type Integer) (Value 1))",
                      "(Use_Init_Output (Usage Info) (Type Boolean) (Value True))"},
                     {"(Tx_V (Usage Info) (Type Float) (Value 1) (Description \"not yet\"))"}),
                {"A702@7", "A701@8", "A703@9"}},
        // Without AMI_Version: the rules of 5.0, Use_Init_Output and all.
        AmiCase{"without_ami_version",
                File(nullptr, {"(Use_Init_Output (Usage Info) (Type Boolean) (Value False))",
                               "(Model_Name (Usage In) (Type String) (Value \"m\"))"}),
                {"A702@8"}},
        AmiCase{"reserved_name_in_model_specific",
                File("7.0", {}, {"(Ignore_Bits (Usage Info) (Type Integer) (Value 1))"}),
                {"A721@9", "A645@9"}},
        AmiCase{"ami_version_first",
                "(t (Description \"d\")\n"
                "  (Reserved_Parameters\n"
                "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
                "    (AMI_Version (Usage Info) (Type String) (Value \"6.0\"))\n"
                "    (GetWave_Exists (Usage Info) (Type Boolean) (Value True)))\n"
                ")\n",
                {"A708@4"}},
        // A value of no version is checked by the newest rules.
        AmiCase{"ami_version_unknown",
                File("8.0", {"(Rx_UniformNoise (Usage Info) (Type Float) (Value 0.01))"}),
                {"A709@4"}},
        // A file with AMI_Version is no file of the rules of 5.0, whatever its value says.
        AmiCase{"ami_version_5_0",
                File("5.0", {"(Use_Init_Output (Usage Info) (Type Boolean) (Value True))"}),
                {"A709@4", "A703@7"}},
        // The values of a parameter of a later version are not judged by rules the file has not.
        AmiCase{"values_of_a_later_parameter",
                File("5.1", {"(Repeater_Type (Usage Info) (Type String) (Value \"Booster\"))"}),
                {"A702@7"}},
        AmiCase{"ami_version_7_2", File("7.2", {}), {}},
        AmiCase{"usage_type_and_format_by_definition",
                File("7.0", {"(Ignore_Bits (Usage In) (Type Integer) (Value 1))",
                             "(Max_Init_Aggressors (Usage Info) (Type Float) (Value 1))",
                             "(Rx_DCD (Usage Info) (Type UI) (Gaussian 0 0.1))",
                             "(DLL_ID (Usage In) (Type String) (Default \"x\"))",
                             "(Model_Name (Usage In) (Type String) (List \"a\" \"b\"))"}),
                {"A704@7", "A705@8", "A706@9", "A706@11"}},
        AmiCase{"required",
                "(t (Description \"d\")\n"
                "  (Reserved_Parameters\n"
                "    (AMI_Version (Usage Info) (Type String) (Value \"7.0\")))\n"
                ")\n",
                {"A707@2", "A707@2"}},
        AmiCase{"limited_values",
                File("7.0", {"(Modulation (Usage Info) (Type String) (Value \"QAM\"))",
                             "(PAM4_Mapping (Usage In) (Type String) (List \"0132\" \"0122\"))",
                             "(Repeater_Type (Usage Info) (Type String) (Value \"Booster\"))",
                             "(BCI_Protocol (Usage In) (Type String) (Value \"p\"))",
                             "(BCI_ID (Usage In) (Type String) (Value \"id\"))",
                             "(BCI_State (Usage InOut) (Type String) (List \"Off\" \"Done\"))",
                             "(BCI_Message_Interval_UI (Usage Info) (Type Integer) (Value 10))",
                             "(BCI_Training_UI (Usage In) (Type Integer) (Value 20))"}),
                {"A711@7", "A712@8", "A711@9", "A711@12"}},
        // The probability tables of Rx_Clock_PDF and Tx_Jitter; the older single types.
        AmiCase{"pdf_tables",
                File("7.0", {"(Rx_Clock_PDF (Usage Info) (Type Integer UI Float)",
                             "  (Table (-1 -0.01 0.5) (1 0.01 0.5)))"}),
                {}},
        AmiCase{"pdf_table_types",
                File("7.0", {"(Rx_Clock_PDF (Usage Info) (Type Float Float Float) (Table (1 2 3)))",
                             "(Tx_Jitter (Usage Info) (Type UI) (Table (1 2 3)))",
                             "(Rx_Clock_Recovery_Rj (Usage Info) (Type UI) (Value 0.01))"}),
                {"A713@7", "A714@8", "A812@8"}},
        AmiCase{"pdf_table_columns_and_superseded_formats",
                File("7.0", {"(Rx_Clock_PDF (Usage Info) (Type Float) (Table (1 2)))"}),
                {"A714@7", "A715@7"}},
        AmiCase{"superseded_formats_from_6_0",
                File("6.0", {"(Tx_Jitter (Usage Info) (Type Float) (Gaussian 0 1e-12))"}),
                {"A723@7"}},
        AmiCase{"superseded_formats_not_before_6_0",
                File("5.1", {"(Tx_Jitter (Usage Info) (Type Float) (Gaussian 0 1e-12))"}),
                {}},
        // Entries of Supporting_Files; the reference rules of 7.0 for the run's version.
        AmiCase{"supporting_files_6_1",
                File("6.1", {"(Supporting_Files (Usage Info) (Type String) (Table",
                             "  (\"a\\b\") (\"dir/\") (\"\") (\".\") (\"/abs\") (\"../up\")",
                             "  (\"ok/file.s4p\")))"}),
                {"A716@7", "A717@7", "A718@7", "A718@7", "A719@7"}},
        AmiCase{"supporting_files_7_0",
                File("7.0", {"(Supporting_Files (Usage Info) (Type String) (Table",
                             "  (\"/abs\") (\"../up\") (\"ok/dir\")))"}),
                {"F309@7", "F310@7"}},
        AmiCase{
            "supporting_files_one_column",
            File("7.0", {"(Supporting_Files (Usage Info) (Type String) (Table (\"a\" \"b\")))"}),
            {"A715@7"}},
        AmiCase{"special_param_names",
                File("7.0",
                     {"(Special_Param_Names (Usage Info) (Type String) (Table (\"p\") (\"q\")))"},
                     {"(g (p (Usage In) (Type Integer) (Value 1) (Description \"d\")))"}),
                {"A720@7"}},
        AmiCase{"rx_noise_from_7_0",
                File("7.0", {"(Rx_Noise (Usage Info) (Type Float) (Value 0.01))"}),
                {"A722@7"}},
        AmiCase{"rx_noise_in_6_0",
                File("6.0", {"(Rx_Noise (Usage Info) (Type Float) (Value 0.01))"}),
                {}}));

// What the parameters of one file require or exclude of each other.
INSTANTIATE_TEST_SUITE_P(
    Combinations, AmiAlone,
    ::testing::Values(
        AmiCase{"getwave_for_an_init_without_impulse",
                "(t (Description \"d\")\n"
                "  (Reserved_Parameters\n"
                "    (AMI_Version (Usage Info) (Type String) (Value \"7.0\"))\n"
                "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Default False))\n"
                "    (GetWave_Exists (Usage Info) (Type Boolean) (Value False)))\n"
                ")\n",
                {"A801@5"}},
        AmiCase{"getwave_for_use_init_output_false",
                "(t (Description \"d\")\n"
                "  (Reserved_Parameters\n"
                "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
                "    (GetWave_Exists (Usage Info) (Type Boolean) (Value False))\n"
                "    (Use_Init_Output (Usage Info) (Type Boolean) (Value False)))\n"
                ")\n",
                {"A802@4"}},
        // Alone, a file shows no direction unless its parameters do.
        AmiCase{"bci_protocol_alone",
                File("7.0", {"(BCI_Protocol (Usage In) (Type String) (Value \"p\"))"}),
                {"A804@7", "A804@7"}},
        AmiCase{"bci_protocol_of_an_rx_file",
                File("7.0", {"(BCI_Protocol (Usage In) (Type String) (Value \"p\"))",
                             "(BCI_ID (Usage In) (Type String) (Value \"id\"))",
                             "(BCI_State (Usage InOut) (Type String) (List \"Off\" \"Training\"))",
                             "(BCI_Training_UI (Usage In) (Type Integer) (Value 1000))"}),
                {"A804@7"}},
        AmiCase{"bci_without_protocol_and_short_training",
                File("7.0", {"(BCI_ID (Usage In) (Type String) (Value \"id\"))",
                             "(BCI_Message_Interval_UI (Usage Info) (Type Integer) (Value 600))",
                             "(BCI_Training_UI (Usage In) (Type Integer) (Value 1000))"}),
                {"A805@7", "A805@8", "A805@9", "A806@9"}},
        AmiCase{"bci_needs_getwave",
                "(t (Description \"d\")\n"
                "  (Reserved_Parameters\n"
                "    (AMI_Version (Usage Info) (Type String) (Value \"7.0\"))\n"
                "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
                "    (GetWave_Exists (Usage Info) (Type Boolean) (Value False))\n"
                "    (BCI_Protocol (Usage In) (Type String) (Value \"p\"))\n"
                "    (BCI_ID (Usage In) (Type String) (Value \"id\"))\n"
                "    (BCI_State (Usage InOut) (Type String) (List \"Off\" \"Training\")))\n"
                ")\n",
                {"A807@6"}},
        AmiCase{"ts4file_circuit",
                File("7.0", {"(Tx_R (Usage Info) (Type Float) (Value 50))"}),
                {"A810@7"}},
        AmiCase{"ts4file_of_a_tx_file",
                File("7.0", {"(Ts4file (Usage Info) (Type String) (Corner \"t.s4p\" \"s.s4p\" "
                             "\"f.s4p\"))",
                             "(Tx_Rj (Usage Info) (Type UI) (Value 0.01))"}),
                {"A809@7"}},
        AmiCase{"retimer_needs_getwave",
                "(t (Description \"d\")\n"
                "  (Reserved_Parameters\n"
                "    (AMI_Version (Usage Info) (Type String) (Value \"6.0\"))\n"
                "    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))\n"
                "    (GetWave_Exists (Usage Info) (Type Boolean) (Value False))\n"
                "    (Repeater_Type (Usage Info) (Type String) (Value \"Retimer\")))\n"
                ")\n",
                {"A811@6"}},
        AmiCase{"rx_and_tx_in_one_file",
                File("6.0", {"(Rx_Rj (Usage Info) (Type UI) (Value 0.01))",
                             "(Tx_Rj (Usage Info) (Type UI) (Value 0.01))"}),
                {"A812@8"}},
        AmiCase{"pam4_thresholds_of_an_rx_file",
                File("6.1", {"(Modulation (Usage In) (Type String) (List \"NRZ\" \"PAM4\"))",
                             "(Rx_Rj (Usage Info) (Type UI) (Value 0.01))"}),
                {"A808@7", "A808@7"}}));

// Parameters written as the text's own examples write them pass.
TEST_F(AmiTest, TheTextsExamplesPass) {
  const std::string szFile = File(
      "7.0",
      {"(Resolve_Exists (Usage Info) (Type Boolean) (Value True)",
       "  (Description \"Tells the EDA tool to use AMI_Resolve function\"))",
       "(Model_Name (Usage In) (Type String) (Value \"placeholder\"))",
       "(Rx_Receiver_Sensitivity (Usage Out) (Type Float) (Range 0.0 0.0 0.01))",
       "(Rx_Clock_PDF (Usage Info) (Type Integer Float Float)",
       "  (Table (Labels \"Row_No\" \"Time\" \"Probability\")",
       "    (-1 -1e-12 0.29) (0 0 0.4) (1 1e-12 0.29)))",
       "(Rx_Clock_Recovery_Sj (Usage Info) (Corner 0.05 0.07 0.4) (Type UI))",
       "(Modulation (Usage In) (List \"NRZ\" \"PAM4\") (Type String))",
       "(PAM4_Mapping (Usage In) (List \"0132\" \"0123\") (Type String))",
       "(PAM4_UpperThreshold (Usage Info) (Value 0.333) (Type Float))",
       "(PAM4_LowerThreshold (Usage Out) (Value -0.333) (Type Float))",
       "(Supporting_Files (Usage Info) (Type String)",
       "  (Table (\"my_stuff_dir\") (\"my_deeper_stuff_dir/here\") (\"m1.s4p\")))",
       "(DLL_Path (Usage In) (Type String) (Value \"placeholder\"))",
       "(Ts4file (Usage Info)(Type String)(Corner \"typ.s4p\" \"min.s4p\" \"max.s4p\"))",
       "(Rx_R (Usage Info)(Type Float)(Value 1.0e6))"},
      {"(my_file (Usage Dep) (Type String) (Value \"ignore_me\") (Description \"d\"))",
       "(OP_mode (Usage In) (Type Integer) (List 0 1 2 3) (Description \"Operation mode\"))",
       "(Strength (Usage In) (Type Integer) (Description \"Strength of Driver\")",
       "  (List 0 1 2 3 4) (Default 2)",
       "  (List_Tip \"Extra Weak\" \"Weak\" \"Nominal\" \"Strong\" \"Extra Strong\"))",
       "(CTLE (Description \"CTLE consists of two selectable sets of Poles and Zeros\")",
       "  (Row (Range 0 0 1)(Type Integer)(Usage InOut)(Description \"Two CTLEs\"))",
       "  (Zeros (Usage In) (Description \"CTLE Zeros\") (Type Integer Float Float Float Float)",
       "    (Table (Labels \"Row\" \"Real_1\" \"Imag_1\" \"Real_2\" \"Imag_2\")",
       "      (0 -3.62e+9 0.0 -2.33e+9 6.68e+9) (1 -2.93e+9 1.10e+9 0.0 0.0))))",
       "(pdf (Usage Out) (Type Integer Integer Float UI Float)",
       "  (Table (Labels \"Row\" \"Bin number\" \"Time\" \"UI\" \"Probability\")",
       "    (1 -5 -5e-9 -1 1e-5)) (Description \"d\"))"});
  ASSERT_TRUE(AMI_CheckFileAlone(Write("t.ami", szFile)));
  EXPECT_EQ(sink_.codes, Seen()) << szFile;
  // The record keeps what the file gives, strings without their quotes.
  ASSERT_EQ(AMI_Files().size(), 1u);
  const AMI_FILE &file = *AMI_Files()[0];
  EXPECT_EQ(file.szAmiVersion, "7.0");
  EXPECT_EQ(file.eRules, VER_7_0);
  EXPECT_EQ(file.szRoot, "t");
  ASSERT_EQ(file.modelSpecific.size(), 6u);
  const AMI_PARAM &zeros = file.modelSpecific[4];
  EXPECT_EQ(zeros.szName, "Zeros");
  EXPECT_EQ(zeros.groups, std::vector<std::string>{"CTLE"});
  EXPECT_EQ(zeros.ulLine, 33u);
  EXPECT_EQ(zeros.rows.size(), 2u);
  EXPECT_EQ(zeros.rows[1][2], "1.10e+9");
  const AMI_PARAM &strength = file.modelSpecific[2];
  EXPECT_EQ(strength.szFormat, "List");
  EXPECT_EQ(strength.szDefault, "2");
  EXPECT_EQ(strength.values.size(), 5u);
  EXPECT_EQ(file.reserved[3].szName, "Resolve_Exists");
  EXPECT_EQ(file.reserved[4].values, std::vector<std::string>{"placeholder"});
}

// A file named alone gets its "Checking" line and is checked by its own AMI rules, which the
// run's version is set to (the file references of 7.0 follow them).
TEST_F(AmiTest, AloneTheRunTakesTheFilesRules) {
  ASSERT_TRUE(AMI_CheckFileAlone(Write("sub/x.ami", File("6.1", {}))));
  EXPECT_EQ(VER_Current(), VER_6_1);
  EXPECT_EQ(sink_.szOutput, "\nChecking x.ami for IBIS-AMI Compatibility...\n\n");
  EXPECT_FALSE(AMI_CheckFileAlone((directory_ / "missing.ami").string()));
  EXPECT_EQ(sink_.codes, Seen{"F104@-"});
}

// Lists nested past the limit are read over with one finding, in time linear in the file.
TEST_F(AmiTest, DeepNestingIsCutOnce) {
  const std::string szDeep = std::string(200000, '(') + std::string(200000, ')');
  ASSERT_TRUE(AMI_CheckFileAlone(Write("t.ami", File("7.0", {"(Ignore_Bits " + szDeep + ")"}))));
  EXPECT_EQ(std::count(sink_.codes.begin(), sink_.codes.end(), "A511@7"), 1);
}

// The model that names a file: the direction it uses it in, and the repeater it belongs to.
struct UseCase {
  const char *szName;
  std::string szText;
  AMI_CONTEXT context;
  Seen expected;
};

void PrintTo(const UseCase &c, std::ostream *os) { *os << c.szName; }

class AmiUse : public AmiTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(AmiUse, ReportsWhatTheModelCallsFor) {
  const UseCase &c = GetParam();
  AMI_CheckFile(Write("t.ami", c.szText), c.context);
  Seen expected = c.expected;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Sorted(), expected);
}

AMI_CONTEXT Use(const char *szModel, const char *szType, AMI_EXECUTABLE eExecutable,
                bool bRepeaterRx = false, VER_Id eIbis = VER_7_0) {
  AMI_CONTEXT context;
  context.szModelName = szModel;
  context.szModelType = szType;
  context.eExecutable = eExecutable;
  context.bRepeaterRx = bRepeaterRx;
  context.eIbisVersion = eIbis;
  return context;
}

const std::string kTxFile = File("6.0", {"(Tx_Rj (Usage Info) (Type UI) (Value 0.01))"});
const std::string kRxFile = File("6.0", {"(Rx_Rj (Usage Info) (Type UI) (Value 0.01))"});

INSTANTIATE_TEST_SUITE_P(
    Models, AmiUse,
    ::testing::Values(
        UseCase{
            "tx_parameter_for_executable_rx", kTxFile, Use("io", "I/O", AMI_EXEC_RX), {"A813@7"}},
        UseCase{"tx_parameter_for_executable_tx", kTxFile, Use("io", "I/O", AMI_EXEC_TX), {}},
        UseCase{"rx_parameter_for_an_output_model",
                kRxFile,
                Use("tx", "Output", AMI_EXEC_ANY),
                {"A813@7"}},
        UseCase{
            "rx_parameter_for_an_input_model", kRxFile, Use("rx", "Input_diff", AMI_EXEC_ANY), {}},
        // Executable names no direction for an I/O model (its own finding, not this file's).
        UseCase{"direction_unknown", kRxFile, Use("io", "I/O", AMI_EXEC_ANY), {}},
        // What a direction requires: the Rx back-channel parameters, Tx_V with a Ts4file.
        UseCase{"rx_requirements",
                File("7.0", {"(BCI_Protocol (Usage In) (Type String) (Value \"p\"))",
                             "(BCI_ID (Usage In) (Type String) (Value \"id\"))",
                             "(BCI_State (Usage InOut) (Type String) (List \"Off\" \"Training\"))",
                             "(Modulation (Usage Info) (Type String) (Value \"PAM4\"))"}),
                Use("rx", "Input", AMI_EXEC_ANY),
                {"A804@7", "A804@7", "A808@10", "A808@10"}},
        UseCase{"tx_requirements",
                File("7.0", {"(Ts4file (Usage Info) (Type String) (Value \"t.s4p\"))"}),
                Use("tx", "I/O", AMI_EXEC_TX),
                {"A809@7"}},
        UseCase{"repeater_rx_without_repeater_type",
                File("6.0", {}),
                Use("rx", "Input", AMI_EXEC_ANY, true),
                {"A814@3"}},
        UseCase{"repeater_type_of_a_repeater_rx",
                File("6.0", {"(Repeater_Type (Usage Info) (Type String) (Value \"Redriver\"))"}),
                Use("rx", "Input", AMI_EXEC_ANY, true),
                {}},
        UseCase{"repeater_type_without_repeater_pin",
                File("6.0", {"(Repeater_Type (Usage Info) (Type String) (Value \"Redriver\"))"}),
                Use("rx", "Input", AMI_EXEC_ANY),
                {"A816@7"}},
        UseCase{"repeater_type_of_an_output_model",
                File("6.0", {"(Repeater_Type (Usage Info) (Type String) (Value \"Retimer\"))"}),
                Use("tx", "Output", AMI_EXEC_ANY),
                {"A813@7", "A815@7"}},
        // A file without AMI_Version beside an .ibs file of 5.1 or later is read as 5.0's.
        UseCase{"no_ami_version_for_ibis_5_1",
                File(nullptr, {}),
                Use("rx", "Input", AMI_EXEC_ANY, false, VER_5_1),
                {"A710@-"}},
        UseCase{"no_ami_version_for_ibis_5_0",
                File(nullptr, {}),
                Use("rx", "Input", AMI_EXEC_ANY, false, VER_5_0),
                {}}));

// The references of an AMI file follow its own AMI rules, not those of the .ibs file.
TEST_F(AmiTest, ReferencesFollowTheFilesOwnRules) {
  VER_SetCurrent(VER_6_1);
  AMI_CheckFile(Write("t.ami", File("7.0", {"(Ts4file (Usage Info) (Type String) (Value "
                                            "\"../up.s4p\"))"})),
                Use("rx", "Input", AMI_EXEC_ANY, false, VER_6_1));
  EXPECT_EQ(sink_.codes, Seen{"F310@7"});
  EXPECT_EQ(VER_Current(), VER_6_1);
}

// A file is read once however often it is named; each model is checked against it once, and
// the requirements of a direction once for all the models that use the file so.
TEST_F(AmiTest, ReadOnceCheckedPerModel) {
  const std::string szPath =
      Write("t.ami", File("7.0", {"(BCI_Protocol (Usage In) (Type String) (Value \"p\"))",
                                  "(BCI_ID (Usage In) (Type String) (Value \"id\"))",
                                  "(BCI_State (Usage InOut) (Type String) (List \"Off\"))",
                                  "(Tx_Rj (Usage Info) (Type UI) (Value x))"}));
  AMI_CONTEXT rx1 = Use("rx1", "Input", AMI_EXEC_ANY);
  rx1.szReference = "models/t.ami";
  AMI_CheckFile(szPath, rx1);
  AMI_CheckFile(szPath, rx1);
  fs::create_symlink(szPath, directory_ / "link.ami");
  AMI_CheckFile((directory_ / "." / "link.ami").string(), Use("rx2", "Input", AMI_EXEC_ANY));
  AMI_CheckFile(szPath, Use("tx", "Output", AMI_EXEC_ANY));
  // The value once; Tx_Rj wrong for each Rx model; the Rx requirements once.
  Seen expected{"A619@10", "A813@10", "A804@7", "A804@7", "A813@10"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Sorted(), expected);
  EXPECT_EQ(AMI_Files().size(), 1u);
  EXPECT_EQ(sink_.szOutput, "\nChecking models/t.ami for IBIS-AMI Compatibility...\n\n");
  // Every finding, and the file's own record, carry the name the .ibs file gives it.
  EXPECT_EQ(sink_.files, Seen(sink_.codes.size(), "models/t.ami"));
  EXPECT_EQ(AMI_Files()[0]->szName, "models/t.ami");
  EXPECT_EQ(sink_.texts[1],
            "Tx_Rj is Tx-only, but model 'rx1' uses models/t.ami as its Rx file (Model_type "
            "Input).");
}

// Files that cannot be read are reported with the reference, and never read.
TEST_F(AmiTest, UnreadableFiles) {
  AMI_CheckFile((directory_ / "missing.ami").string(), Use("m", "Input", AMI_EXEC_ANY));
  fs::create_directories(directory_ / "dir.ami");
  AMI_CheckFile((directory_ / "dir.ami").string(), Use("m", "Input", AMI_EXEC_ANY));
  const std::string szLarge = Write("large.ami", "(");
  fs::resize_file(szLarge, (std::uintmax_t{16} << 20) + 1);
  AMI_CheckFile(szLarge, Use("m", "Input", AMI_EXEC_ANY));
  EXPECT_EQ(sink_.codes, (Seen{"A502@-", "A503@-", "A501@-"}));
  ASSERT_EQ(AMI_Files().size(), 3u);
  for (const auto &pFile : AMI_Files()) EXPECT_FALSE(pFile->bRead);
  EXPECT_EQ(sink_.szOutput, "");
}

TEST(AmiNames, ParameterFilesByExtension) {
  EXPECT_TRUE(AMI_IsParameterFileName("x.ami"));
  EXPECT_TRUE(AMI_IsParameterFileName("dir/X.AMI"));
  EXPECT_FALSE(AMI_IsParameterFileName("dir.ami/x.ibs"));
  EXPECT_FALSE(AMI_IsParameterFileName("ami"));
  EXPECT_FALSE(AMI_IsParameterFileName("x.amix"));
}

}  // namespace
