// keywords.h — the keyword identifiers of the 2.1 checker, their groups, and the keyword table.
#pragma once

#include <iterator>

// PIN, RAMP and ROW name records (a pin, a ramp, a matrix row), so their keywords carry KEY_.
enum KeywordId : int {
  // The numeric order matters: PARSE_GroupOf and the manufacturer rule of PARSE_LookupKeyword test
  // ranges of these values, so a new keyword must stand among those of its own section.
  IBIS_VER = 0,
  // Stands between two header keywords yet belongs to no group, since PARSE_File handles its line
  // before any lookup or dispatch.
  COMMENT_CHAR = 1,
  FILE_NAME = 2,
  FILE_REV = 3,
  DATE = 4,
  SOURCE = 5,
  NOTES = 6,
  DISCLAIMER = 7,
  COPYRIGHT = 8,
  COMPONENT = 9,
  MANUFACTURER = 10,
  PACKAGE = 11,
  KEY_PIN = 12,
  PACKAGE_MODEL = 13,
  PIN_MAPPING = 14,
  DIFF_PIN = 15,
  MODEL = 16,
  TEMPERATURE_RANGE = 17,
  VOLTAGE_RANGE = 18,
  PULLUP_REFERENCE = 19,
  PULLDOWN_REFERENCE = 20,
  POWER_CLAMP_REFERENCE = 21,
  GND_CLAMP_REFERENCE = 22,
  PULLDOWN = 23,
  PULLUP = 24,
  GND_CLAMP = 25,
  POWER_CLAMP = 26,
  RGND = 27,
  RPOWER = 28,
  RAC = 29,
  CAC = 30,
  KEY_RAMP = 31,
  RISING_WAVEFORM = 32,
  FALLING_WAVEFORM = 33,
  DEFINE_PACKAGE_MODEL = 34,
  // Chosen when the name MANUFACTURER follows a keyword from DEFINE_PACKAGE_MODEL to DESCRIPTION
  // (34 to 37): after OEM (36) it gives 35, after PACKAGE (11) it stays 10.
  PKG_MANUFACTURER = 35,
  OEM = 36,
  DESCRIPTION = 37,
  NUMBER_OF_PINS = 38,
  PIN_NUMBERS = 39,
  MODEL_DATA = 40,
  RESISTANCE_MATRIX = 41,
  INDUCTANCE_MATRIX = 42,
  CAPACITANCE_MATRIX = 43,
  BANDWIDTH = 44,
  KEY_ROW = 45,
  END_MODEL_DATA = 46,
  END_PACKAGE_MODEL = 47,
  // When a file lacks this keyword, PARSE_File dispatches a made-up "[END]", so the last section's
  // end hook still runs.
  END = 48,
  // The current keyword at the start of a pass and after a failed lookup; data lines met in that
  // state are reported, not routed.
  NOT_KEY = 49,
};

// The values index the scanner's hook tables, whose size is GROUP_END + 1, so GROUP_END must stay
// last.
enum KeywordGroup : int { GROUP_NONE, GROUP_HEADER, GROUP_COMPONENT, GROUP_MODEL, GROUP_PKGMDL, GROUP_END };

// Maps an id to its section by range: RAC (29) lies within 16 to 33 and gives GROUP_MODEL.
constexpr KeywordGroup PARSE_GroupOf(int id) {
  if (id == IBIS_VER || (id >= FILE_NAME && id <= COPYRIGHT)) return GROUP_HEADER;
  if (id >= COMPONENT && id <= DIFF_PIN) return GROUP_COMPONENT;
  if (id >= MODEL && id <= FALLING_WAVEFORM) return GROUP_MODEL;
  if (id >= DEFINE_PACKAGE_MODEL && id <= END_PACKAGE_MODEL) return GROUP_PKGMDL;
  if (id == END) return GROUP_END;
  // Reached by COMMENT_CHAR, NOT_KEY and values outside the enum.
  return GROUP_NONE;
}

struct KeywordEntry {
  // Upper case with underscores, because the lookup converts the file's text to that form before
  // comparing; a lower-case letter or a blank here would never match.
  const char *szName;
  KeywordId eId;
};

// ORDER SEARCH: the table is searched in this order and the first equal name wins; the second
// MANUFACTURER is reached only through the package-model context rule, never by name.
inline constexpr KeywordEntry kKeywords[] = {
    {"IBIS_VER", IBIS_VER},
    {"FILE_NAME", FILE_NAME},
    {"FILE_REV", FILE_REV},
    {"DATE", DATE},
    {"SOURCE", SOURCE},
    {"NOTES", NOTES},
    {"DISCLAIMER", DISCLAIMER},
    {"COPYRIGHT", COPYRIGHT},
    {"COMPONENT", COMPONENT},
    {"MANUFACTURER", MANUFACTURER},
    {"PACKAGE", PACKAGE},
    {"PIN", KEY_PIN},
    {"PACKAGE_MODEL", PACKAGE_MODEL},
    {"PIN_MAPPING", PIN_MAPPING},
    {"DIFF_PIN", DIFF_PIN},
    {"MODEL", MODEL},
    {"TEMPERATURE_RANGE", TEMPERATURE_RANGE},
    {"VOLTAGE_RANGE", VOLTAGE_RANGE},
    {"PULLUP_REFERENCE", PULLUP_REFERENCE},
    {"PULLDOWN_REFERENCE", PULLDOWN_REFERENCE},
    {"POWER_CLAMP_REFERENCE", POWER_CLAMP_REFERENCE},
    {"GND_CLAMP_REFERENCE", GND_CLAMP_REFERENCE},
    {"PULLDOWN", PULLDOWN},
    {"PULLUP", PULLUP},
    {"GND_CLAMP", GND_CLAMP},
    {"POWER_CLAMP", POWER_CLAMP},
    {"RGND", RGND},
    {"RPOWER", RPOWER},
    {"RAC", RAC},
    {"CAC", CAC},
    {"RAMP", KEY_RAMP},
    {"RISING_WAVEFORM", RISING_WAVEFORM},
    {"FALLING_WAVEFORM", FALLING_WAVEFORM},
    {"DEFINE_PACKAGE_MODEL", DEFINE_PACKAGE_MODEL},
    {"MANUFACTURER", PKG_MANUFACTURER},
    {"OEM", OEM},
    {"DESCRIPTION", DESCRIPTION},
    {"NUMBER_OF_PINS", NUMBER_OF_PINS},
    {"PIN_NUMBERS", PIN_NUMBERS},
    {"MODEL_DATA", MODEL_DATA},
    {"RESISTANCE_MATRIX", RESISTANCE_MATRIX},
    {"INDUCTANCE_MATRIX", INDUCTANCE_MATRIX},
    {"CAPACITANCE_MATRIX", CAPACITANCE_MATRIX},
    {"BANDWIDTH", BANDWIDTH},
    {"ROW", KEY_ROW},
    {"END_MODEL_DATA", END_MODEL_DATA},
    {"END_PACKAGE_MODEL", END_PACKAGE_MODEL},
    {"COMMENT_CHAR", COMMENT_CHAR},
    {"END", END},
    {"NOT_KEY", NOT_KEY},
};
static_assert(std::size(kKeywords) == 50, "one entry per keyword, the sentinel last");
// The search index leaves out the last entry by position, so a real keyword placed there could not
// be found.
static_assert(kKeywords[std::size(kKeywords) - 1].eId == NOT_KEY, "the sentinel ends the table");
