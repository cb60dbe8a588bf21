// What the scanners of the files a Corner line names find in them: the .subckt lines of SPICE
// and IBIS-ISS netlists, the entities and architectures of VHDL, the modules of Verilog, with
// their port counts and parameters, and the files they include; and that no text trips them.
#include "extfile/extfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A circuit as "name/ports/parameter,parameter".
std::vector<std::string> Circuits(const EXTFILE_SCAN &scan) {
  std::vector<std::string> out;
  for (const EXTFILE_CIRCUIT &circuit : scan.circuits) {
    std::string szText = circuit.szName + "/" + std::to_string(circuit.uiPorts) + "/";
    for (size_t i = 0; i < circuit.parameters.size(); ++i) {
      szText += (i == 0 ? "" : ",") + circuit.parameters[i];
    }
    out.push_back(szText);
  }
  return out;
}

struct ScanCase {
  const char *szWhat;
  EXTFILE_Syntax eSyntax;
  std::string szText;
  std::vector<std::string> circuits;
  std::vector<std::string> includes;
};

TEST(ExtfileScan, CircuitsPortsParametersAndIncludes) {
  const ScanCase cases[] = {
      {"SPICE: nodes up to the parameters, continuation lines joined",
       SYNTAX_SPICE,
       "* a buffer\n"
       ".SUBCKT buf a b c\n"
       "* a comment between the lines\n"
       "+ d w=1 l = 'x*2'\n"
       "R1 a b 1k\n"
       ".ends\n",
       {"buf/4/w,l"},
       {}},
      {"IBIS-ISS parameters after params:, a $ comment, and element lines ignored",
       SYNTAX_SPICE,
       ".subckt io 1 2 params: c1=1p r1={r0*2}  $ the ports\n"
       "X1 1 2 .subckt\n"
       ".subckt bare\n",
       {"io/2/c1,r1", "bare/0/"},
       {}},
      {"SPICE includes: .include, .inc and .lib with an entry; .lib of a section is none",
       SYNTAX_SPICE,
       ".include 'models/a.inc'\n.inc \"b.inc\"\n.lib c.lib tt\n.lib tt\n.endl\n",
       {},
       {"models/a.inc", "b.inc", "c.lib"}},
      {"VHDL: generics, ports of each class, names in any case",
       SYNTAX_VHDL,
       "-- entity not_this is\n"
       "ENTITY Buf IS\n"
       "  generic (delay : real := 1.0e-9; rate : real := 2.0);\n"
       "  port (terminal a, b : electrical;\n"
       "        signal d : in std_logic_vector(3 downto 0); quantity q : in real);\n"
       "end entity Buf;\n",
       {"Buf/4/delay,rate"},
       {}},
      {"VHDL: an instance of an entity is no declaration",
       SYNTAX_VHDL,
       "architecture a of top is begin u1: entity work.buf port map (x, y); end;\n",
       {},
       {}},
      {"Verilog: parameters of the header and of the body, ports in either style",
       SYNTAX_VERILOG,
       "`include \"disc.vams\"\n"
       "module rx #(parameter real delay = 1n from [0:inf), k = 2) (a, b, /* c */ d);\n"
       "  parameter integer n = 3, m = (n == 3) ? 1 : 0;\n"
       "  localparam z = 1;\n"
       "endmodule\n"
       "module tx(input electrical [3:0] p, output q);\n"
       "endmodule\n"
       "module nop; endmodule\n",
       {"rx/3/delay,k,n,m", "tx/2/", "nop/0/"},
       {"disc.vams"}},
  };
  for (const ScanCase &c : cases) {
    SCOPED_TRACE(c.szWhat);
    const EXTFILE_SCAN scan = EXTFILE_Scan(c.eSyntax, c.szText);
    EXPECT_EQ(Circuits(scan), c.circuits);
    EXPECT_EQ(scan.includes, c.includes);
  }
}

TEST(ExtfileScan, VhdlArchitecturesNameTheirEntities) {
  const EXTFILE_SCAN scan = EXTFILE_Scan(
      SYNTAX_VHDL, "architecture io_typ of buf is begin end;\nARCHITECTURE Fast OF Buf IS\n");
  ASSERT_EQ(scan.architectures.size(), 2u);
  EXPECT_EQ(scan.architectures[0].szName, "io_typ");
  EXPECT_EQ(scan.architectures[0].szEntity, "buf");
  EXPECT_EQ(scan.architectures[1].szName, "Fast");
  EXPECT_EQ(scan.architectures[1].szEntity, "Buf");
}

// Texts that end inside a comment, a string, a list or a command are read to their end.
TEST(ExtfileScan, UnfinishedTextsEndTheScanQuietly) {
  const std::string texts[] = {
      "",
      ".subckt",
      "+ x y\n.subckt a 1 '2",
      "entity e is port (a, b",
      "entity e is generic (x : real",
      "/* never closed",
      "module m #(parameter a = ",
      "module m (a, [b",
      "module",
      "`include",
      std::string("module \\esc\0aped (a);", 21),
      "\"unterminated",
      "'",
  };
  for (const std::string &szText : texts) {
    for (EXTFILE_Syntax eSyntax : {SYNTAX_SPICE, SYNTAX_VHDL, SYNTAX_VERILOG}) {
      const EXTFILE_SCAN scan = EXTFILE_Scan(eSyntax, szText);
      for (const EXTFILE_CIRCUIT &circuit : scan.circuits) EXPECT_FALSE(circuit.szName.empty());
    }
  }
  EXPECT_EQ(Circuits(EXTFILE_Scan(SYNTAX_VHDL, "entity e is port (a, b")),
            std::vector<std::string>{"e/2/"});
  EXPECT_EQ(Circuits(EXTFILE_Scan(SYNTAX_VERILOG, "module m (a, [b")),
            std::vector<std::string>{"m/2/"});
}

}  // namespace
