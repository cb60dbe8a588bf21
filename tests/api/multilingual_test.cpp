// The multi-lingual keywords of IBIS 4.1 and the EMI keywords of 5.0: which version has them,
// the values their sub-parameters take, the ports each Model_type of an [External Model] needs,
// and what becomes of the files its Corner lines name when they are too large, nest too deep or
// lead out of the directory. Each case is a small file (and the files beside it) and the texts
// of the findings its check gives, read off the rules.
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

struct Beside {
  std::string szName;
  std::string szText;
};

// A directory of its own for each check, removed afterwards.
class Directory {
 public:
  Directory() {
    static int iCounter = 0;
    path_ = fs::temp_directory_path() /
            ("vortanik_multilingual_" + std::to_string(getpid()) + "_" + std::to_string(iCounter++));
    fs::create_directories(path_);
  }
  ~Directory() { fs::remove_all(path_); }
  Directory(const Directory &) = delete;
  Directory &operator=(const Directory &) = delete;
  const fs::path &Path() const { return path_; }
  void Write(const std::string &szName, const std::string &szText) const {
    fs::create_directories((path_ / szName).parent_path());
    std::ofstream out(path_ / szName, std::ios::binary | std::ios::trunc);
    out << szText;
  }

 private:
  fs::path path_;
};

// The texts of the findings; those of the component's own pin rules (which pins may name which
// model types, the pairs of true differential pins) belong to another family, tested with it,
// and are left out when bComponents is false.
Texts TextsOf(const vortanik::Result &result, bool bComponents = true) {
  Texts texts;
  for (const vortanik::Finding &finding : result.findings) {
    if (bComponents || finding.code[0] != 'C') texts.push_back(finding.text);
  }
  return texts;
}

Texts CheckIn(const Directory &directory, const std::string &szIbs, bool bNewer = true,
              bool bComponents = true) {
  directory.Write("t.ibs", szIbs);
  vortanik::Options options;
  options.newer_versions = bNewer;
  return TextsOf(vortanik::check_file((directory.Path() / "t.ibs").string(), options),
                 bComponents);
}

Texts Check(const std::string &szIbs, const std::vector<Beside> &files = {}, bool bNewer = true,
            bool bComponents = true) {
  const Directory directory;
  for (const Beside &file : files) directory.Write(file.szName, file.szText);
  return CheckIn(directory, szIbs, bNewer, bComponents);
}

// A component whose pin 1 uses model m1, the model (szModel after its [Model] line, a [Voltage
// Range] after that), and szAfter at the top level after the model.
std::string File(const std::string &szVersion, const std::string &szModel,
                 const std::string &szAfter = "", const std::string &szComponent = "") {
  return "[IBIS Ver]      " + szVersion +
         "\n"
         "[File Name]     t.ibs\n"
         "[File Rev]      1.0\n"
         "[Component]     C1\n"
         "[Manufacturer]  Example Devices\n"
         "[Package]\n"
         "R_pkg           0.2       0.1       0.3\n"
         "L_pkg           3.0nH     2.0nH     4.0nH\n"
         "C_pkg           0.5pF     0.4pF     0.6pF\n"
         "[Pin]  signal_name  model_name\n"
         "1      IO1          m1\n"
         "2      GND          GND\n" +
         szComponent + "[Model]         m1\n" + szModel +
         "[Voltage Range] 3.3V      3.0V      3.6V\n" + szAfter + "[End]\n";
}

const std::string kRamp =
    "[Ramp]\n"
    "dV/dt_r         1.0/0.5n  0.9/0.6n  1.1/0.4n\n"
    "dV/dt_f         1.0/0.5n  0.9/0.6n  1.1/0.4n\n";
const std::string kInput = "Model_type      Input\nVinl = 0.8V\nVinh = 2.0V\n";

// An [External Model] in Verilog-AMS whose module m has the ports listed, as Ports lists them.
std::string AmsModel(const std::string &szPorts, const std::string &szExtra = "") {
  return "[External Model]\nLanguage Verilog-AMS\nCorner Typ m.v m\nPorts " + szPorts + "\n" +
         szExtra + "[End External Model]\n";
}
std::vector<Beside> ModuleFile(const std::string &szPorts) {
  std::string szList = szPorts;
  for (char &c : szList) c = c == ' ' ? ',' : c;
  return {{"m.v", "module m(" + szList + ");\nendmodule\n"}};
}

TEST(Multilingual, TheKeywordsOfEachVersion) {
  const std::string szEmi = "[Begin EMI Model]\nModel_emi_type Ferrite\n[End EMI Model]\n";
  const std::string szExternal = AmsModel("A_signal D_receive");
  const std::vector<Beside> files = ModuleFile("A_signal D_receive");
  struct VersionCase {
    const char *szWhat;
    std::string szFile;
    Texts expected;
  };
  const VersionCase cases[] = {
      {"4.1 has [External Model]", File("4.1", kInput + szExternal), {}},
      {"and reads it in a 4.0 file after the report", File("4.0", kInput + szExternal),
       {"Keyword [External Model] requires IBIS Version 4.1 or later, the file declares 4.0.",
        "Keyword [End External Model] requires IBIS Version 4.1 or later, the file declares "
        "4.0."}},
      {"5.0 has [Begin EMI Model]", File("5.0", kInput + "C_comp 1p 1p 1p\n" + szEmi), {}},
      {"4.2 does not",
       File("4.2", kInput + "C_comp 1p 1p 1p\n" + szEmi),
       {"Keyword [Begin EMI Model] requires IBIS Version 5.0 or later, the file declares 4.2.",
        "Keyword [End EMI Model] requires IBIS Version 5.0 or later, the file declares 4.2."}},
      {"[External Circuit] of 4.1 in a 3.2 file",
       File("3.2", kInput + "C_comp 1p 1p 1p\n",
            "[External Circuit] ec\nLanguage Verilog-AMS\nCorner Typ m.v m\n"
            "Ports A_signal D_receive\n[End External Circuit]\n",
            "[Circuit Call] ec\n[End Circuit Call]\n"),
       {"Keyword [Circuit Call] requires IBIS Version 4.1 or later, the file declares 3.2.",
        "Keyword [End Circuit Call] requires IBIS Version 4.1 or later, the file declares 3.2.",
        "Keyword [External Circuit] requires IBIS Version 4.1 or later, the file declares 3.2.",
        "Keyword [End External Circuit] requires IBIS Version 4.1 or later, the file declares "
        "3.2."}},
  };
  for (const VersionCase &c : cases) {
    SCOPED_TRACE(c.szWhat);
    EXPECT_EQ(Check(c.szFile, files), c.expected);
  }
  // A 2.x file knows none of them.
  EXPECT_EQ(Check(File("2.1", kInput + "C_comp 1p 1p 1p\n" + szEmi), {}, false),
            (Texts{"Invalid Keyword. Begin_EMI_Model", "Data for unknown keyword.\nModel_emi_type Ferrite",
                   "Invalid Keyword. End_EMI_Model"}));
}

TEST(Multilingual, LanguageAndParameterValues) {
  struct LineCase {
    std::string szLine;
    Texts expected;
  };
  const std::string szInvalid =
      "' value '%' is no number, Boolean, quoted string or parameter tree reference.";
  auto invalid = [&szInvalid](const std::string &szName, const std::string &szValue) {
    std::string szText = "Parameters '" + szName + szInvalid;
    szText.replace(szText.find('%'), 1, szValue);
    return szText;
  };
  const LineCase cases[] = {
      {"Parameters a = 1.5n", {}},
      {"Parameters a = True", {}},
      {"Parameters a = \"two words\"", {}},
      {"Parameters a = tree.ami(Root(Model_Specific(a)))", {}},
      {"Parameters a = tree (Root ( Reserved_Parameters (a) ) )", {}},
      {"Parameters a = tree(Root(a))", {}},
      {"Parameters a = tree(Root)", {invalid("a", "tree(Root)")}},
      {"Parameters a = tree(Root(a)", {invalid("a", "tree(Root(a)")}},
      {"Parameters a = 'x'", {invalid("a", "'x'")}},
      {"Parameters a = yes", {invalid("a", "yes")}},
      {"Parameters a = tree.pkg(Root(a))",
       {"Parameter tree file 'tree.pkg' is a .pkg file, which holds no parameter tree."}},
      {"Parameters a = Tree.ami(Root(a))",
       {"Parameter tree file name 'Tree.ami' contains an upper case character 'T'."}},
      {"Parameters a\nParameters a", {"Parameters 'a' is given twice in [External Model]; the first is kept."}},
      {"Converter_Parameters v = 3.3", {}},
      {"Converter_Parameters v = tree(Root(v))", {}},
      {"Converter_Parameters v = False",
       {"Converter_Parameters 'v' value 'False' is no number or parameter tree reference."}},
      {"Converter_Parameters", {"Converter_Parameters line names no parameter."}},
  };
  for (const LineCase &c : cases) {
    SCOPED_TRACE(c.szLine);
    // Verilog-AMS passes parameters; the module declares a.
    EXPECT_EQ(Check(File("5.1", kInput + AmsModel("A_signal D_receive", c.szLine + "\n")),
                    {{"m.v", "module m(A_signal, D_receive);\nparameter real a = 1;\nendmodule\n"}}),
              c.expected);
  }
  const char *const aszLanguages[] = {"SPICE", "IBIS-ISS", "VHDL-AMS", "Verilog-AMS",
                                      "VHDL-A(MS)", "Verilog-A(MS)"};
  for (const char *szLanguage : aszLanguages) {
    SCOPED_TRACE(szLanguage);
    const Texts texts = Check(File("5.1", "Model_type Terminator\n[External Model]\nLanguage " +
                                              std::string(szLanguage) +
                                              "\nCorner Typ t.x t\nPorts A_signal\n"
                                              "[End External Model]\n"));
    EXPECT_EQ(texts, Texts{"Corner file 't.x' is not found as a file under the directory of "
                           "the .ibs file."});
  }
  EXPECT_EQ(Check(File("5.1", "Model_type Terminator\n[External Model]\nLanguage spice\n"
                              "Ports A_signal\n[End External Model]\n")),
            (Texts{"Language 'spice' is none of SPICE, IBIS-ISS, VHDL-AMS, Verilog-AMS, "
                   "VHDL-A(MS), Verilog-A(MS).",
                   "[External Model] of Model 'm1' has no Corner line for Typ."}));
}

TEST(Multilingual, ThePortsEachModelTypeRequires) {
  struct PortsCase {
    const char *szType;
    const char *szPorts;  // exactly the reserved ports the type requires
  };
  const PortsCase cases[] = {
      {"I/O", "D_drive D_enable D_receive A_signal"},
      {"I/O_open_drain", "D_drive D_enable D_receive A_signal"},
      {"3-state", "D_drive D_enable A_signal"},
      {"Output", "D_drive A_signal"},
      {"Open_sink", "D_drive A_signal"},
      {"Input", "D_receive A_signal"},
      {"Input_ECL", "D_receive A_signal"},
      {"Terminator", "A_signal"},
      {"Series", "A_pos A_neg"},
      {"Series_switch", "D_switch A_pos A_neg"},
      {"I/O_diff", "D_drive D_enable D_receive A_signal_pos A_signal_neg"},
      {"3-state_diff", "D_drive D_enable A_signal_pos A_signal_neg"},
      {"Output_diff", "D_drive A_signal_pos A_signal_neg"},
      {"Input_diff", "D_receive A_signal_pos A_signal_neg"},
  };
  for (const PortsCase &c : cases) {
    SCOPED_TRACE(c.szType);
    const std::string szType = c.szType;
    // The type's other needs: thresholds of the inputs, [Ramp] of the drivers.
    std::string szModel = "Model_type " + szType + "\nVinl = 0.8V\nVinh = 2.0V\n";
    if (szType != "Input" && szType != "Input_ECL" && szType != "Input_diff" &&
        szType != "Terminator" && szType.rfind("Series", 0) != 0) {
      szModel += kRamp;
    }
    // A series model is named by a [Series Pin Mapping], a series switch's component has its
    // groups; pin 1 then names no model.
    std::string szComponent;
    if (szType.rfind("Series", 0) == 0) {
      szComponent = "[Series Pin Mapping]  pin_2  model_name\n1 2 m1\n";
      if (szType == "Series_switch") szComponent += "[Series Switch Groups]\nOn m1 /\n";
    }
    const std::string szPorts = c.szPorts;
    const std::string szFile = File("5.1", szModel + AmsModel(szPorts), "", szComponent);
    EXPECT_EQ(Check(szFile, ModuleFile(szPorts), true, false), Texts{});
    // Without its first port.
    const std::string szFirst = szPorts.substr(0, szPorts.find(' '));
    const std::string szRest = szPorts.find(' ') == std::string::npos
                                   ? std::string("A_gnd")
                                   : szPorts.substr(szPorts.find(' ') + 1);
    EXPECT_EQ(Check(File("5.1", szModel + AmsModel(szRest), "", szComponent), ModuleFile(szRest),
                    true, false),
              Texts{"[External Model] of Model 'm1': Model_type " + szType + " requires port " +
                    szFirst + ", which neither Ports nor a converter names."});
  }
}

// The files of Corner lines are only looked at within limits: their size, the depth of their
// includes, and the directory tree of the .ibs file however a link leads.
TEST(Multilingual, CornerFilesWithinTheirLimits) {
  const std::string szTerminator = "Model_type Terminator\n[External Model]\nLanguage SPICE\n";
  const std::string szEnd = "Ports A_signal\n[End External Model]\n";
  {
    const Directory directory;
    directory.Write("big.spi", "");
    // Sparse: the size is there, no bytes are written.
    fs::resize_file(directory.Path() / "big.spi", (std::uintmax_t{32} << 20) + 1);
    EXPECT_EQ(CheckIn(directory, File("5.1", szTerminator + "Corner Typ big.spi t\n" + szEnd)),
              Texts{"File 'big.spi' is larger than 32 MiB; it is not read."});
  }
  {
    // f0 includes f1, ..., f16 the subcircuit: seventeen files deep.
    std::vector<Beside> files;
    for (int i = 0; i < 16; ++i) {
      files.push_back({"f" + std::to_string(i) + ".spi",
                       ".include f" + std::to_string(i + 1) + ".spi\n"});
    }
    files.push_back({"f16.spi", ".subckt t a\n.ends\n"});
    EXPECT_EQ(Check(File("5.1", szTerminator + "Corner Typ f0.spi t\n" + szEnd), files),
              Texts{"File 'f15.spi' includes 'f16.spi' more than 16 files deep; it is not "
                    "followed."});
    files.pop_back();
    files.pop_back();
    files.push_back({"f15.spi", ".subckt t a\n.ends\n"});
    EXPECT_EQ(Check(File("5.1", szTerminator + "Corner Typ f0.spi t\n" + szEnd), files), Texts{});
  }
  {
    const Directory directory;
    const Directory outside;
    outside.Write("t.spi", ".subckt t a\n.ends\n");
    std::error_code ec;
    fs::create_directory_symlink(outside.Path(), directory.Path() / "link", ec);
    ASSERT_FALSE(ec);
    directory.Write("in.spi", ".include link/t.spi\n");
    EXPECT_EQ(CheckIn(directory,
                      File("5.1",
                           szTerminator + "Corner Typ link/t.spi t\n" + szEnd +
                               "[Voltage Range] 3.3V 3.0V 3.6V\n[Model] m2\n" + szTerminator +
                               "Corner Typ in.spi t\n" + szEnd,
                           "", "3      IO3          m2\n")),
              (Texts{"Corner file reference 'link/t.spi' leads outside the directory of the .ibs "
                     "file; it is not followed.",
                     "File 'in.spi' includes 'link/t.spi', which leads outside the directory of "
                     "the .ibs file; it is not followed."}));
  }
}

}  // namespace
