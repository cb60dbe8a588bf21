// extmdl.h — the block of sub-parameters that [External Model] and [External Circuit] share
// (IBIS 4.1): Language, Corner lines and the files they name, Parameters, Converter_Parameters,
// Ports, D_to_A and A_to_D; its reader, line by line, and its checks when it ends, by the rules
// of an [External Model] under a [Model] or of a top-level [External Circuit].
#pragma once

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extfile/extfile.h"

// ORDER LANGUAGE: the codes of the Language table; 0 not given, 1 given but not valid.
enum EXTMDL_Language : int {
  LANG_NONE = 0,
  LANG_INVALID,
  LANG_SPICE,
  LANG_IBIS_ISS,
  LANG_VHDL_AMS,
  LANG_VERILOG_AMS,
  LANG_VHDL_A,
  LANG_VERILOG_A,
};
// ORDER LANGUAGE: the words of the valid codes, from LANG_SPICE on.
inline constexpr const char *kExtmdlLanguages[] = {
    "SPICE", "IBIS-ISS", "VHDL-AMS", "Verilog-AMS", "VHDL-A(MS)", "Verilog-A(MS)",
};
static_assert(std::size(kExtmdlLanguages) == LANG_VERILOG_A - LANG_SPICE + 1, "one word a code");

// A language that processes analog signals only, whose digital ports need converters.
constexpr bool EXTMDL_IsAnalogOnly(int eLanguage) {
  return eLanguage == LANG_SPICE || eLanguage == LANG_IBIS_ISS || eLanguage == LANG_VHDL_A ||
         eLanguage == LANG_VERILOG_A;
}

// ORDER CORNER: Typ, Min, Max; CN_INVALID for a name that is none of them.
enum EXTMDL_Corner : int { CN_INVALID = -1, CN_TYP = 0, CN_MIN, CN_MAX, CN_COUNT };
inline constexpr const char *kExtmdlCorners[] = {"Typ", "Min", "Max"};
static_assert(std::size(kExtmdlCorners) == CN_COUNT, "one name a corner");

struct EXTMDL_CORNER {
  int eCorner = CN_INVALID;
  std::string szCornerName;     // as written
  std::string szFileReference;  // as written
  std::string szCircuitName;    // as written
  std::string szKey;  // the file under the .ibs file's directory, "" when it is not followed
  unsigned long ulLine = 0;
};

// A line of Parameters or Converter_Parameters (of a block or of a [Circuit Call]).
struct EXTMDL_PARAMETER {
  std::string szName;
  std::optional<std::string> pszValue;  // after "=", as written
  unsigned long ulLine = 0;
};

struct EXTMDL_PORT {
  std::string szName;
  unsigned long ulLine = 0;
};

// Converters, their entries as written; an entry left out is "" (corner_name stands for Typ).
struct EXTMDL_D_TO_A {
  std::string szDPort, szPort1, szPort2, szVlow, szVhigh, szTrise, szTfall, szCornerName,
      szPolarity;
  int eCorner = CN_TYP;
  unsigned long ulLine = 0;
};
struct EXTMDL_A_TO_D {
  std::string szDPort, szPort1, szPort2, szVlow, szVhigh, szCornerName;
  int eCorner = CN_INVALID;
  unsigned long ulLine = 0;
};

struct EXTMDL {
  int eLanguage = LANG_NONE;
  std::string szLanguage;  // as written; "" when not given
  std::vector<EXTMDL_CORNER> corners;
  std::vector<EXTMDL_PARAMETER> parameters;
  std::vector<EXTMDL_PARAMETER> converterParameters;
  std::vector<EXTMDL_PORT> ports;
  std::vector<EXTMDL_D_TO_A> dToA;
  std::vector<EXTMDL_A_TO_D> aToD;
  unsigned long ulLine = 0;  // the line of its keyword
};

// What owns a block, for the rules that differ and the findings that name it.
struct EXTMDL_OWNER {
  const char *szKeyword;  // "[External Model]" or "[External Circuit]"
  std::string szOwner;    // "[External Model] of Model 'buf'", "[External Circuit] 'bus'"
  bool bCircuit = false;  // an [External Circuit]
  int eModelType = 0;     // the [Model]'s Model_type (MDL_ModelType), for an [External Model]
};

// The keyword line: it takes nothing after the keyword (szWord names it in the finding).
void EXTMDL_Begin(EXTMDL &block, const char *szText, const char *szWord);
// One data line of the block.
void EXTMDL_Parse(EXTMDL &block, const char *szText, const EXTMDL_OWNER &owner);
// The checks of the block when it ends: the required sub-parameters, the converters against the
// corners, ports and converter parameters, the ports an [External Model] of its Model_type
// uses, and the circuits of the files its Corner lines name.
void EXTMDL_End(const EXTMDL &block, const EXTMDL_OWNER &owner);

// A Parameters (bConverter false) or Converter_Parameters line, its word included, read into
// list: the rules the blocks and [Circuit Call] share. szWhere names the block in findings.
void EXTMDL_ReadParameters(const char *szText, bool bConverter, const char *szWhere,
                           std::vector<EXTMDL_PARAMETER> &list);

// True when the block defines the port: one of its Ports, or the d_port of a converter.
bool EXTMDL_HasPort(const EXTMDL &block, std::string_view szPort);

// True for the reserved port names of multi-lingual models (D_drive, A_signal, ...).
bool EXTMDL_IsReservedPort(std::string_view szPort);

// Module state (the names Corner lines gave in this check) back to its program-start values.
void EXTMDL_ResetRun();
