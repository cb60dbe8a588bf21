// icmset.h — the [Interconnect Model Set] section (IBIS 7.0), in .ibs files and in .ims files:
// one record per set with its [Manufacturer], [Description] and [Interconnect Model]s, each
// model with its sub-parameters and terminal lines, and the checks each model and set needs
// when it ends. What a model's terminals name in a component is checked by icmgrp; the files it
// names are read by icmfile.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where a terminal connects.
enum ICM_Interface : uint8_t { IF_PIN, IF_PAD, IF_BUFFER, IF_ANY };

// ORDER ICM_TerminalType: kTerminalTypes is indexed by it.
enum ICM_TerminalType : uint8_t {
  TT_PIN_IO,
  TT_PAD_IO,
  TT_BUFFER_IO,
  TT_PIN_RAIL,
  TT_PAD_RAIL,
  TT_BUFFER_RAIL,
  TT_PULLUP_REF,
  TT_PULLDOWN_REF,
  TT_POWER_CLAMP_REF,
  TT_GND_CLAMP_REF,
  TT_EXT_REF,
  TT_A_GND,
  TT_COUNT  // a word that is no Terminal_type
};

// ORDER ICM_Qualifier: kQualifiers is indexed by it.
enum ICM_Qualifier : uint8_t {
  TQ_PIN_NAME,
  TQ_SIGNAL_NAME,
  TQ_BUS_LABEL,
  TQ_PAD_NAME,
  TQ_COUNT  // none given, or a word that is no qualifier
};

struct ICM_TERMINAL_TYPE {
  const char *szName;  // compared exactly
  ICM_Interface eInterface;
  bool bIo;              // an I/O terminal: named by an I/O pin, may be Aggressor_Only
  bool bReference;       // may be the reference terminal of a Touchstone file
  uint8_t uiQualifiers;  // the qualifiers it takes, one bit per ICM_Qualifier
};

// ORDER ICM_TerminalType: which qualifier each type takes, as the table of allowed
// associations gives them.
inline constexpr uint8_t kPinOnly = 1u << TQ_PIN_NAME;
inline constexpr ICM_TERMINAL_TYPE kTerminalTypes[] = {
    {"Pin_I/O", IF_PIN, true, false, kPinOnly},
    {"Pad_I/O", IF_PAD, true, false, kPinOnly},
    {"Buffer_I/O", IF_BUFFER, true, false, kPinOnly},
    {"Pin_Rail", IF_PIN, false, true, kPinOnly | 1u << TQ_SIGNAL_NAME | 1u << TQ_BUS_LABEL},
    {"Pad_Rail", IF_PAD, false, true,
     1u << TQ_SIGNAL_NAME | 1u << TQ_BUS_LABEL | 1u << TQ_PAD_NAME},
    {"Buffer_Rail", IF_BUFFER, false, true, 1u << TQ_SIGNAL_NAME | 1u << TQ_BUS_LABEL},
    {"Pullup_ref", IF_BUFFER, false, true, kPinOnly},
    {"Pulldown_ref", IF_BUFFER, false, true, kPinOnly},
    {"Power_clamp_ref", IF_BUFFER, false, true, kPinOnly},
    {"Gnd_clamp_ref", IF_BUFFER, false, true, kPinOnly},
    {"Ext_ref", IF_BUFFER, false, true, kPinOnly},
    {"A_gnd", IF_ANY, false, true, 0},
};
static_assert(std::size(kTerminalTypes) == TT_COUNT, "one row per Terminal_type");

// ORDER ICM_Qualifier.
inline constexpr const char *kQualifiers[] = {"pin_name", "signal_name", "bus_label", "pad_name"};
static_assert(std::size(kQualifiers) == TQ_COUNT, "one name per Terminal_type_qualifier");

// "pin", "die pad" or "buffer".
const char *ICMSET_InterfaceName(ICM_Interface eInterface);

// One terminal line.
struct ICMTERM {
  unsigned long ulNumber = 0;  // 0 when not a whole number of 1 or more
  ICM_TerminalType eType = TT_COUNT;
  ICM_Qualifier eQualifier = TQ_COUNT;
  std::string szType;       // as written
  std::string szQualifier;  // as written; empty for none
  std::string szEntry;      // the Qualifier_entry; empty for none
  bool bAggressorOnly = false;
  unsigned long ulLine = 0;
};

struct ICMPARAM {
  std::string szName, szFormat, szValue;  // the value as written, quotes included
  unsigned long ulLine = 0;
};

// Unused_port_termination: the word as given and, for Resistance, its value.
struct ICMUNUSED {
  std::string szKind;
  std::optional<double> pdResistance;
  unsigned long ulLine = 0;
};

struct ICMMDL {
  std::string szName;  // at most 40 characters; may be empty
  unsigned long ulLine = 0;
  std::vector<ICMPARAM> params;
  std::optional<std::string> pszFileTs;       // the file reference of File_TS
  std::optional<std::string> pszFileIss;      // the file reference of File_IBIS-ISS
  std::string szCircuit;                      // the circuit_name of File_IBIS-ISS
  std::optional<unsigned long> pulTerminals;  // Number_of_terminals, when readable
  bool bTerminalsGiven = false;               // a Number_of_terminals line was read
  std::optional<ICMUNUSED> pUnused;
  std::vector<ICMTERM> terminals;  // file order
};

struct ICMSET {
  std::unique_ptr<ICMSET> pNext;  // the set defined before this one
  std::string szName;             // at most 40 characters; may be empty
  std::string szManufacturer;     // at most 40 characters
  std::string szDescription;
  std::vector<ICMMDL> models;  // file order
  std::string szFile;          // the file it was read from, as its "Checking" line names it
  bool bInIbs = true;          // read from the .ibs file (not from an .ims file)
  unsigned long ulLine = 0;    // the line of its [Interconnect Model Set]
};

// The one name a keyword line takes after its bracket, szValue (sets, models, groups: 40
// characters, no blanks), reporting a missing, blank-holding or too long one with the given
// messages, shaped like the set's own.
std::string ICMSET_KeywordName(const char *szValue, int iMissing, int iBlank, int iTooLong);

// Scanner hooks of the group.
void ICMSET_Init();
void ICMSET_Parse(int iKind, int iId, char *szText);
void ICMSET_KeywordEnd(int iNewId);

void ICMSET_SetNext(ICMSET *pSet, std::unique_ptr<ICMSET> pNext);
// Releases a list (which may be empty) without recursing through its links.
void ICMSET_FreeList(std::unique_ptr<ICMSET> &pHead);

// The reference terminal of a Touchstone model of N ports is terminal N + 1: true for a type
// that may be it.
inline bool ICMSET_IsRail(ICM_TerminalType eType) {
  return eType < TT_COUNT && kTerminalTypes[eType].bReference;
}

// Module state back to its program-start values.
void ICMSET_ResetRun();
