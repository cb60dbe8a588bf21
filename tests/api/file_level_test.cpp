// The rules of the file level that later versions changed, each by the version a file
// declares: what a [File Name] may be, how long model and signal names may be, which words are
// reserved where; and the model selectors of the data view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vortanik/vortanik.hpp"

namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

std::string Model(const std::string &szName) {
  return "[Model]         " + szName +
         "\n"
         "Model_type      Input\n"
         "Vinl = 0.8V\n"
         "Vinh = 2.0V\n"
         "C_comp          3.0pF     2.5pF     3.5pF\n"
         "[Voltage Range]         3.3V      3.0V      3.6V\n"
         "[GND Clamp]\n"
         "-3.3        -500mA      -400mA      -600mA\n"
         "0.0         0.0mA       0.0mA       0.0mA\n";
}

// A clean file of one component and one Input model, io_buf; szPins and szModels are added
// after the [Pin] table's rows and after the model.
std::string File(const std::string &szVersion, const std::string &szFileName = "t.ibs",
                 const std::string &szPins = "", const std::string &szModels = "") {
  return "[IBIS Ver]      " + szVersion + "\n[File Name]     " + szFileName +
         "\n"
         "[File Rev]      1.0\n"
         "[Component]     EXBUF1\n"
         "[Manufacturer]  Example Devices\n"
         "[Package]\n"
         "R_pkg           0.2       0.1       0.3\n"
         "L_pkg           3.0nH     2.0nH     4.0nH\n"
         "C_pkg           0.5pF     0.4pF     0.6pF\n"
         "[Pin]  signal_name  model_name\n"
         "1      IO1          io_buf\n"
         "2      VSS          GND\n" +
         szPins + Model("io_buf") + szModels + "[End]\n";
}

// The file written as szOpened in a directory of its own, checked with later versions on.
vortanik::Document Load(const std::string &szContents, const std::string &szOpened = "t.ibs",
                        bool bNewer = true) {
  const fs::path directory =
      fs::temp_directory_path() / ("vortanik_file_level_" + std::to_string(getpid()));
  fs::create_directories(directory);
  const fs::path path = directory / szOpened;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << szContents;
  }
  vortanik::Options options;
  options.newer_versions = bNewer;
  vortanik::Document document = vortanik::load_file(path.string(), options);
  fs::remove_all(directory);
  return document;
}

Texts TextsOf(const vortanik::Result &result) {
  Texts texts;
  for (const vortanik::Finding &finding : result.findings) texts.push_back(finding.text);
  return texts;
}

Texts Check(const std::string &szContents, const std::string &szOpened = "t.ibs") {
  return TextsOf(Load(szContents, szOpened).result);
}

std::string Mismatch(const std::string &szName) {
  return "File name opened 't.ibs' not the same as File_name '" + szName + "'.";
}

struct FileNameCase {
  const char *szVersion;
  std::string szName;    // the [File Name] value
  std::string szOpened;  // the file's own name
  Texts expected;
};

TEST(FileLevel, FileNameByVersion) {
  const std::string s20(20, 's'), s21(21, 's'), s40(40, 's'), s41(41, 's'), s60(60, 's'),
      s61(61, 's');
  const FileNameCase cases[] = {
      // Up to 3.1 the 2.1 rule: 12 characters, the value cut to them.
      {"3.1",
       "abcdefghi.ibs",
       "abcdefghi.ibs",
       {"File_name string 'abcdefghi.ibs' is too long, truncating to 12 characters.",
        "File_name 'abcdefghi.ib' has the extension 'ib'; IBIS 3.1 files end in .ibs, .pkg or "
        ".ebd.",
        "File name opened 'abcdefghi.ibs' not the same as File_name 'abcdefghi.ib'."}},
      // 3.2 counts 20 characters of stem, 4.2 40, 7.0 60; the name is kept whole.
      {"3.2", s20 + ".ibs", s20 + ".ibs", {}},
      {"3.2",
       s21 + ".ibs",
       s21 + ".ibs",
       {"File_name '" + s21 +
        ".ibs' has a stem of more than 20 characters, the limit of IBIS 3.2."}},
      {"4.1",
       s21 + ".ibs",
       s21 + ".ibs",
       {"File_name '" + s21 +
        ".ibs' has a stem of more than 20 characters, the limit of IBIS 4.1."}},
      {"4.2", s40 + ".ibs", s40 + ".ibs", {}},
      {"6.1",
       s41 + ".ibs",
       s41 + ".ibs",
       {"File_name '" + s41 +
        ".ibs' has a stem of more than 40 characters, the limit of IBIS 6.1."}},
      {"7.0", s60 + ".ibs", s60 + ".ibs", {}},
      {"7.2",
       s61 + ".ibs",
       s61 + ".ibs",
       {"File_name '" + s61 +
        ".ibs' has a stem of more than 60 characters, the limit of IBIS 7.2."}},
      // Lower case and one period up to 6.1; 7.0 takes both.
      {"6.1",
       "Buffer.ibs",
       "Buffer.ibs",
       {"File_name 'Buffer.ibs' contains an upper case character 'B'."}},
      {"7.0", "Buffer.ibs", "Buffer.ibs", {}},
      {"6.1",
       "my.buffer.ibs",
       "my.buffer.ibs",
       {"File_name 'my.buffer.ibs' contains more than one period."}},
      {"7.0", "my.buffer.ibs", "my.buffer.ibs", {}},
      // 7.0: a stem of one character or more, a period, an extension.
      {"7.0", "buffer.", "t.ibs", {"File_name 'buffer.' ends with a period.", Mismatch("buffer.")}},
      {"6.1", "buffer.", "t.ibs", {Mismatch("buffer.")}},
      {"7.0", ".ibs", ".ibs", {"File_name '.ibs' has nothing before its extension."}},
      {"7.0",
       "buffer",
       "t.ibs",
       {"File_name 'buffer' must contain one period.", Mismatch("buffer")}},
      // The characters of DOS's names stay the set; a blank is none of them.
      {"7.0",
       "buf fer.ibs",
       "buf fer.ibs",
       {"File_name 'buf fer.ibs' contains a character ' ' that is illegal for DOS."}},
      // The extensions of the format's files, by version.
      {"3.2",
       "buffer.txt",
       "t.ibs",
       {"File_name 'buffer.txt' has the extension 'txt'; IBIS 3.2 files end in .ibs, .pkg or .ebd.",
        Mismatch("buffer.txt")}},
      {"7.0",
       "buffer.txt",
       "t.ibs",
       {"File_name 'buffer.txt' has the extension 'txt'; IBIS 7.0 files end in .ibs, .pkg, .ebd "
        "or .ims.",
        Mismatch("buffer.txt")}},
      {"3.2",
       "buffer.ims",
       "t.ibs",
       {"'.ims' requires IBIS Version 7.0 or later, the file declares 3.2.",
        Mismatch("buffer.ims")}},
      {"7.0", "buffer.ebd", "t.ibs", {Mismatch("buffer.ebd")}},
      // Where upper case is no fault, the extension is the lower-case word exactly.
      {"7.0",
       "buffer.IBS",
       "buffer.IBS",
       {"File_name 'buffer.IBS' has the extension 'IBS'; IBIS 7.0 files end in .ibs, .pkg, .ebd "
        "or .ims."}},
      {"5.0",
       "buffer.IBS",
       "buffer.IBS",
       {"File_name 'buffer.IBS' contains an upper case character 'I'.",
        "File_name 'buffer.IBS' contains an upper case character 'B'.",
        "File_name 'buffer.IBS' contains an upper case character 'S'."}},
      // Reserved words are names like others from 7.0.
      {"6.1",
       "nc",
       "t.ibs",
       {"File_name 'nc' must contain one period.", Mismatch("nc"),
        "Illegal use of Reserved Word 'nc'."}},
      {"7.0", "nc", "t.ibs", {"File_name 'nc' must contain one period.", Mismatch("nc")}},
  };
  for (const FileNameCase &c : cases) {
    SCOPED_TRACE(std::string(c.szVersion) + " " + c.szName);
    EXPECT_EQ(Check(File(c.szVersion, c.szName), c.szOpened), c.expected);
  }
}

// A 2.x file keeps the 2.1 rules when later versions are on.
TEST(FileLevel, A21FileKeepsThe21FileNameRules) {
  const std::string s13 = "abcdefghi.ibs";
  EXPECT_EQ(Check(File("2.1", s13), s13),
            (Texts{"File_name string 'abcdefghi.ibs' is too long, truncating to 12 characters.",
                   "File name opened 'abcdefghi.ibs' not the same as File_name 'abcdefghi.ib'."}));
  EXPECT_EQ(Check(File("2.1", "buffer.txt")), Texts{Mismatch("buffer.txt")});
}

struct NamesCase {
  const char *szVersion;
  std::string szPins;
  std::string szModels;
  Texts expected;
};

TEST(FileLevel, ModelAndSignalNamesByVersion) {
  const std::string m20(20, 'm'), m21(21, 'm'), m40(40, 'm'), m41(41, 'm'), g21(21, 'g'),
      g41(41, 'g');
  // A pin naming the model by the name it keeps, as every [Model] is named in its file.
  const auto pin = [](const std::string &szModel) { return "3      IO3 " + szModel + "\n"; };
  const NamesCase cases[] = {
      // Model names: 20 characters up to 4.1, 40 from 4.2.
      {"4.1", pin(m20), Model(m21), {"Model Name Over 20 Characters Long"}},
      {"4.2", pin(m21), Model(m21), {}},
      {"7.0", pin(m40), Model(m40), {}},
      {"7.0", pin(m40), Model(m41), {"Model Name Over 40 Characters Long"}},
      // signal_name alike.
      {"4.1",
       "3      " + g21 + " GND\n",
       "",
       {"Signal name string '" + g21 + "' is too long, truncating to 20 characters."}},
      {"4.2", "3      " + g21 + " GND\n", "", {}},
      {"5.1",
       "3      " + g41 + " GND\n",
       "",
       {"Signal name string '" + g41 + "' is too long, truncating to 40 characters."}},
      // A pin's model_name is cut as the model's name is, so the two still match.
      {"4.2", "3      IO3 " + m40 + "\n", Model(m40), {}},
      {"4.2",
       "3      IO3 " + m41 + "\n",
       "",
       {"Model name string '" + m41 + "' is too long, truncating to 40 characters.",
        "Component 'EXBUF1': Model '" + m40 + "' for Pin '3' not defined."}},
  };
  for (const NamesCase &c : cases) {
    SCOPED_TRACE(std::string(c.szVersion) + " " + c.szPins + c.szModels.substr(0, 60));
    EXPECT_EQ(Check(File(c.szVersion, "t.ibs", c.szPins, c.szModels)), c.expected);
  }
}

TEST(FileLevel, ReservedWordsByVersion) {
  const std::string kUnconnected =
      "Component 'EXBUF1': pin '3' has model_name CIRCUITCALL, but no [Circuit Call] connects it.";
  const std::string kUnnamed =
      "Model 'CIRCUITCALL' is named by no [Pin], [Model Selector], [Series Pin Mapping] or "
      "[Driver Schedule].";
  const NamesCase cases[] = {
      // Up to 6.1 no name may be a reserved word; from 7.0 they are reserved where their use
      // is laid down (model names) and names like any other elsewhere (pins, components).
      {"6.1", "GND    VSS2         GND\n", "", {"Illegal use of Reserved Word 'GND'."}},
      {"7.0", "GND    VSS2         GND\n", "", {}},
      {"6.1",
       "3      IO3          NA\n",
       Model("NA"),
       {"Invalid Model Name (\"NA\"); Reserved Word."}},
      {"7.0",
       "3      IO3          na\n",
       Model("na"),
       {"Invalid Model Name (\"na\"); Reserved Word."}},
      // 7.0 adds CIRCUITCALL to the words. A pin naming CIRCUITCALL is one a [Circuit Call]
      // connects, so no pin names these models.
      {"6.1", "", Model("CIRCUITCALL"), {kUnnamed}},
      {"7.0",
       "",
       Model("CIRCUITCALL"),
       {"Invalid Model Name (\"CIRCUITCALL\"); Reserved Word.", kUnnamed}},
      // The model name of pins a [Circuit Call] connects, which needs no [Model]; it came with
      // [Circuit Call] in 4.1. No [Circuit Call] connects these.
      {"4.1", "3      IO3          CIRCUITCALL\n", "", {kUnconnected}},
      {"7.0", "3      IO3          circuitcall\n", "", {kUnconnected}},
      {"3.2",
       "3      IO3          CIRCUITCALL\n",
       "",
       {"'CIRCUITCALL' requires IBIS Version 4.1 or later, the file declares 3.2.", kUnconnected}},
      // A 2.x file knows no such word: it names a model.
      {"2.1",
       "3      IO3          CIRCUITCALL\n",
       "",
       {"Component 'EXBUF1': Model 'CIRCUITCALL' for Pin '3' not defined."}},
  };
  for (const NamesCase &c : cases) {
    SCOPED_TRACE(std::string(c.szVersion) + " " + c.szPins + c.szModels.substr(0, 30));
    EXPECT_EQ(Check(File(c.szVersion, "t.ibs", c.szPins, c.szModels)), c.expected);
  }
}

const char kSelectors[] =
    "[Model Selector]  progbuf   | the pins' model_name\n"
    "io_buf       3.3 V input, the default\n"
    "io_25        2.5 V input\n"
    "[Model Selector]  bare\n"
    "io_25\n";

TEST(FileLevel, ModelSelectorsInTheDataView) {
  const vortanik::Document document =
      Load(File("3.2", "t.ibs", "3      IO3          progbuf\n", kSelectors + Model("io_25")));
  EXPECT_EQ(TextsOf(document.result), Texts{"Model selector entry 'io_25' has no description."});
  ASSERT_EQ(document.model_selectors.size(), 2u);
  const vortanik::ModelSelector &first = document.model_selectors[0];
  EXPECT_EQ(first.name, "progbuf");
  EXPECT_EQ(first.line, 23u);
  ASSERT_EQ(first.entries.size(), 2u);
  EXPECT_EQ(first.entries[0].model, "io_buf");
  EXPECT_EQ(first.entries[0].description, "3.3 V input, the default");
  EXPECT_EQ(first.entries[0].line, 24u);
  EXPECT_EQ(first.entries[1].model, "io_25");
  EXPECT_EQ(first.entries[1].description, "2.5 V input");
  const vortanik::ModelSelector &bare = document.model_selectors[1];
  EXPECT_EQ(bare.name, "bare");
  ASSERT_EQ(bare.entries.size(), 1u);
  EXPECT_EQ(bare.entries[0].description, "");
  EXPECT_EQ(bare.entries[0].line, 27u);
}

// A 2.1 file knows no [Model Selector], with or without later versions, and has none to show.
TEST(FileLevel, A21FileHasNoModelSelectors) {
  for (bool bNewer : {false, true}) {
    const vortanik::Document document =
        Load(File("2.1", "t.ibs", "3      IO3          progbuf\n", kSelectors + Model("io_25")),
             "t.ibs", bNewer);
    EXPECT_TRUE(document.model_selectors.empty());
    const Texts texts = TextsOf(document.result);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Invalid Keyword. Model_Selector");
    EXPECT_EQ(texts.back(), "Component 'EXBUF1': Model 'progbuf' for Pin '3' not defined.");
  }
}

}  // namespace
