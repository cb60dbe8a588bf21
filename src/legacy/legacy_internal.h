// legacy_internal.h — what the files of the IBIS 1.x checker share with each other (and with
// their unit tests): the keyword and message tables, the records, the reader's services, the
// reporter, line items and value readers. Nothing here is used outside src/legacy.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "report/messages.h"

// ---------------------------------------------------------------------------------------------
// Keywords. ORDER kLegacyKeywords: the table is searched by position and checked at start.

enum LegacyKeyword : int {
  LK_IBIS_VER = 0,
  LK_COMMENT_CHAR = 1,
  LK_FILE_NAME = 2,
  LK_FILE_REV = 3,
  LK_DATE = 4,
  LK_SOURCE = 5,
  LK_NOTES = 6,
  LK_DISCLAIMER = 7,
  LK_COMPONENT = 8,
  LK_MANUFACTURER = 9,
  LK_PACKAGE = 10,
  LK_PIN = 11,
  LK_MODEL = 12,
  LK_VOLTAGE_RANGE = 13,
  LK_PULLDOWN = 14,
  LK_PULLUP = 15,
  LK_GND_CLAMP = 16,
  LK_POWER_CLAMP = 17,
  LK_RAMP = 18,
  LK_END = 19,
  LK_COUNT = 20
};

// The reader's kind for a line that is not a keyword line.
inline constexpr int LEGACY_DATA_LINE = -1;

// True when every entry's own number (the member) equals its position in the table.
template <typename Table, typename Entry>
constexpr bool LEGACY_NumberedInOrder(const Table &table, int Entry::*pNumber) {
  for (size_t i = 0; i < std::size(table); ++i) {
    if (table[i].*pNumber != static_cast<int>(i)) return false;
  }
  return true;
}

struct LegacyKeywordEntry {
  int iId;
  const char *szName;  // matched without regard to case; blanks and underscores are significant
};

inline constexpr LegacyKeywordEntry kLegacyKeywords[] = {
    {LK_IBIS_VER, "IBIS VER"},   {LK_COMMENT_CHAR, "COMMENT CHAR"},
    {LK_FILE_NAME, "FILE NAME"}, {LK_FILE_REV, "FILE REV"},
    {LK_DATE, "DATE"},           {LK_SOURCE, "SOURCE"},
    {LK_NOTES, "NOTES"},         {LK_DISCLAIMER, "DISCLAIMER"},
    {LK_COMPONENT, "COMPONENT"}, {LK_MANUFACTURER, "MANUFACTURER"},
    {LK_PACKAGE, "PACKAGE"},     {LK_PIN, "PIN"},
    {LK_MODEL, "MODEL"},         {LK_VOLTAGE_RANGE, "VOLTAGE RANGE"},
    {LK_PULLDOWN, "PULLDOWN"},   {LK_PULLUP, "PULLUP"},
    {LK_GND_CLAMP, "GND_CLAMP"}, {LK_POWER_CLAMP, "POWER_CLAMP"},
    {LK_RAMP, "RAMP"},           {LK_END, "END"},
};
static_assert(std::size(kLegacyKeywords) == LK_COUNT, "one entry per keyword id");
static_assert(LEGACY_NumberedInOrder(kLegacyKeywords, &LegacyKeywordEntry::iId),
              "each keyword id equals its position");

// Longest name the keyword table holds; longer bracket texts cannot match.
inline constexpr size_t LEGACY_KEYWORD_MAX = 13;

// ---------------------------------------------------------------------------------------------
// Model subparameters. ORDER kLegacySubparams: the first item of a line is matched in this order.

enum LegacySubparam : int {
  LS_MODEL_TYPE = 0,
  LS_POLARITY = 1,
  LS_ENABLE = 2,
  LS_VINL = 3,
  LS_VINH = 4,
  LS_C_COMP = 5,
  LS_COUNT = 6
};

struct LegacySubparamEntry {
  const char *szName;
  bool bPrefix;  // the item need only begin with the name (Vinl=..., Vinh=...)
  int iIndex;
};

inline constexpr LegacySubparamEntry kLegacySubparams[] = {
    {"Model_type", false, LS_MODEL_TYPE},
    {"Polarity", false, LS_POLARITY},
    {"Enable", false, LS_ENABLE},
    {"Vinl", true, LS_VINL},
    {"Vinh", true, LS_VINH},
    {"C_comp", false, LS_C_COMP},
};
static_assert(std::size(kLegacySubparams) == LS_COUNT, "one entry per subparameter index");
static_assert(LEGACY_NumberedInOrder(kLegacySubparams, &LegacySubparamEntry::iIndex),
              "each subparameter index equals its position");

// ---------------------------------------------------------------------------------------------
// Messages. ORDER kLegacyMessages: a message is looked up by its number.

enum LegacyLevel : int {
  LEVEL_BUG = 1,            // a fault of the program itself
  LEVEL_ERROR = 2,          // an error without line number
  LEVEL_ERROR_AT_LINE = 3,  // an error at the reader's current line
  LEVEL_WARNING = 4,
};

enum LegacyMessageId : int {
  LM_KEYWORD_TABLE_BAD = 0,
  LM_SUBPARAM_TABLE_BAD = 1,
  LM_UNHANDLED_KEYWORD = 2,
  LM_MAX_PIN_COUNT = 3,
  LM_UNHANDLED_SUBPARAM = 4,
  LM_NEEDS_IBS_EXTENSION = 5,
  LM_MISSING_KEYWORD = 6,
  LM_CANNOT_OPEN = 7,
  LM_CANNOT_REWIND = 8,
  LM_PACKAGE_SUBPARAM_NOT_DEFINED = 9,
  LM_COMPONENT_KEYWORD_NOT_DEFINED = 10,
  LM_MODEL_SUBPARAM_NOT_DEFINED = 11,
  LM_VOLTAGE_RANGE_NOT_DEFINED = 12,
  LM_RAMP_NOT_DEFINED = 13,
  LM_RAMP_SUBPARAM_NOT_DEFINED = 14,
  LM_KEYWORD_NO_DATA = 15,
  LM_CURVE_ONE_ENTRY = 16,
  LM_PIN_NO_DATA = 17,
  LM_CURVE_NA_TYPICAL = 18,
  LM_NOT_COLUMN_1 = 19,
  LM_KEYWORD_MISSING = 20,
  LM_KEYWORD_REPEATED = 21,
  LM_SUBPARAM_MISSING = 22,
  LM_ITEM_COUNT = 23,
  LM_TOO_MANY_ITEMS = 24,
  LM_ORPHANED_KEYWORD = 25,
  LM_INVALID_VALUE = 26,
  LM_EXPECTING_KEYWORD = 27,
  LM_OVER_80 = 28,
  LM_NO_END_BRACKET = 29,
  LM_INVALID_KEYWORD = 30,
  LM_INVALID_COMMENT_CHAR = 31,
  LM_INVALID_COMMENT_DEFINITION = 32,
  LM_LINE_AFTER_END = 33,
  LM_TOO_LONG = 34,
  LM_PIN_TEXT_TOO_LONG = 35,
  LM_FILE_NAME_TOO_LONG = 36,
  LM_FILE_NAME_MISMATCH = 37,
  LM_FILE_NAME_EXTENSION = 38,
  LM_FILE_NAME_CHARACTER = 39,
  LM_IBIS_VER_NOT_FIRST = 40,
  LM_VERSION_UNDETERMINED = 41,
  LM_VERSION_INVALID = 42,
  LM_MISSING_NAME = 43,
  LM_COMPONENT_KEYWORD_REPEATED = 44,
  LM_UNKNOWN_LINE = 45,
  LM_PACKAGE_SUBPARAM_REPEATED = 46,
  LM_DEFINITION_MISSING_DATA = 47,
  LM_PIN_HEADER_WORD = 48,
  LM_PIN_SUBPARAM_INVALID = 49,
  LM_PIN_SUBPARAM_REPEATED = 50,
  LM_PIN_SUBPARAM_MISSING = 51,
  LM_SIX_ITEMS_NOT_ALLOWED = 52,
  LM_PIN_REPEATED = 53,
  LM_MODEL_UNDEFINED_FOR_PIN = 54,
  LM_RESERVED_NAME = 55,
  LM_MODEL_REPEATED = 56,
  LM_MODEL_ITEM_REPEATED = 57,
  LM_INVALID_VIN_LINE = 58,
  LM_INVALID_SETTING = 59,
  LM_INVALID_SETTING_TRY = 60,
  LM_TOO_MANY_POINTS = 61,
  LM_ITEM_TOO_LONG = 62,
  LM_RAMP_SUBPARAM_REPEATED = 63,
  LM_SUSPICIOUS_VALUE = 64,
  LM_COUNT = 65
};

struct LegacyMessageEntry {
  int iNumber;  // equals the entry's position; checked at start
  int iLevel;
  const char *szFormat;  // "%s" and "%1.1s" placeholders, filled in order
  int iMessage;          // the entry of the common catalogue it is made from
};

// The numbered catalogue is the block MSG_L000 to MSG_L064 of the common one: message n is
// the entry coded "L0nn", its level the entry's severity and line form.
inline constexpr int LEGACY_FIRST_MESSAGE = MSG_L000;
static_assert(MSG_L064 - MSG_L000 + 1 == LM_COUNT, "one catalogue entry per message number");

constexpr int LEGACY_LevelOf(const RPT_MESSAGE &message) {
  switch (message.eSeverity) {
    case SEV_BUG: return LEVEL_BUG;
    case SEV_ERROR: return message.bAtLine ? LEVEL_ERROR_AT_LINE : LEVEL_ERROR;
    case SEV_WARNING: return LEVEL_WARNING;
  }
  return LEVEL_BUG;
}

inline constexpr std::array<LegacyMessageEntry, LM_COUNT> kLegacyMessages = [] {
  std::array<LegacyMessageEntry, LM_COUNT> table{};
  for (int i = 0; i < LM_COUNT; ++i) {
    const RPT_MESSAGE &message = kMessages[LEGACY_FIRST_MESSAGE + i];
    const char *szCode = message.szCode;
    const int iNumber = (szCode[1] - '0') * 100 + (szCode[2] - '0') * 10 + (szCode[3] - '0');
    table[static_cast<size_t>(i)] = {iNumber, LEGACY_LevelOf(message), message.szFormat,
                                     LEGACY_FIRST_MESSAGE + i};
  }
  return table;
}();

// ---------------------------------------------------------------------------------------------
// Records

inline constexpr size_t LEGACY_MAX_PINS = 1024;
inline constexpr size_t LEGACY_MAX_POINTS = 100;

// A number as read by LEGACY_GetValue: cFlag is 0 until given, 'N' for NA, a scale letter from
// "Mkmunp", or a blank for a plain number or one with a unit.
struct LEGACY_VALUE {
  double dValue = 0.0;
  char cFlag = 0;
};

struct LEGACY_PIN {
  std::string szPinName;     // up to 5 characters
  std::string szSignalName;  // up to 20
  std::string szModelName;   // up to 20
  LEGACY_VALUE rPin, lPin, cPin;
};

enum LegacyCorner : int { CORNER_TYP = 0, CORNER_MIN = 1, CORNER_MAX = 2 };
using LEGACY_TRIPLE = std::array<LEGACY_VALUE, 3>;

enum LegacyPackageParam : int { PKG_R = 0, PKG_L = 1, PKG_C = 2, PKG_COUNT = 3 };

struct LEGACY_COMPONENT {
  std::string szName;          // up to 40 characters; a single blank when the line had none
  std::string szManufacturer;  // up to 40; a single blank when given empty
  std::array<LEGACY_TRIPLE, PKG_COUNT> aPackage{};
  std::array<bool, PKG_COUNT> abPackageGiven{};
  bool bPackageGiven = false;
  std::array<LEGACY_PIN, LEGACY_MAX_PINS> aPins;
  int iPinCount = -1;  // -1 before [Pin], -2 while its header is checked or after a refusal
};

struct LEGACY_VI_POINT {
  LEGACY_VALUE voltage;
  LEGACY_TRIPLE current;
};

enum LegacyTable : int {
  TBL_PULLDOWN = 0,
  TBL_PULLUP = 1,
  TBL_GND_CLAMP = 2,
  TBL_POWER_CLAMP = 3,
  TBL_COUNT = 4
};

struct LEGACY_VI_TABLE {
  int iCount = -1;  // -1 while the keyword was not given
  std::array<LEGACY_VI_POINT, LEGACY_MAX_POINTS> aPoints;
};

struct LEGACY_SLOPE_VALUE {
  LEGACY_VALUE dV;
  LEGACY_VALUE dt;
};

struct LEGACY_SLOPE {
  bool bGiven = false;
  std::array<LEGACY_SLOPE_VALUE, 3> aCorners{};
};

enum LegacySlopeId : int { SLOPE_R = 0, SLOPE_F = 1, SLOPE_COUNT = 2 };

struct LEGACY_MODEL {
  std::string szName;                               // up to 20 characters
  char cModelType = 0, cPolarity = 0, cEnable = 0;  // 0 not given, blank given but invalid
  std::array<bool, LS_COUNT> abGiven{};
  LEGACY_VALUE vinl, vinh;
  LEGACY_TRIPLE cComp{};
  bool bVoltageRangeGiven = false;
  LEGACY_TRIPLE voltageRange{};
  std::array<LEGACY_VI_TABLE, TBL_COUNT> aTables;
  bool bRampGiven = false;
  std::array<LEGACY_SLOPE, SLOPE_COUNT> aSlopes{};
};

// ---------------------------------------------------------------------------------------------
// Reader (legacy.cpp)

// Delivers the next line's kind (a keyword id or LEGACY_DATA_LINE); false when there is none.
// A line not marked consumed is delivered again.
bool LEGACY_NextLine(int &iKind);
void LEGACY_Consume();
void LEGACY_SetSkipping();
// The current line (up to its first NUL) and the text after its first "]" ("" when none).
const char *LEGACY_Line();
const char *LEGACY_AfterBracket();
long LEGACY_LineNumber();
char LEGACY_CommentChar();
int LEGACY_Pass();
long LEGACY_KeywordLineCount();
// The file name as opened and its part after the last directory separator.
const std::string &LEGACY_FileName();
std::string LEGACY_BaseName();

// Applies the name rules and opens the file; szFileName is changed in place to the name opened
// (".ibs" appended, case changed) or, on failure, to the last spelling tried.
bool LEGACY_OpenFile(std::string &szFileName);
void LEGACY_Run();
int LEGACY_ReadKeyword(const char *szLine);
void LEGACY_SetCommentChar(const char *szText);
bool LEGACY_StartComponentPass();
void LEGACY_CheckAfterEnd();
// Required-keyword checks (when the file was opened) and the summary; 1 for Failed, 0 Passed.
int LEGACY_Finish(bool bOpened);
// Starts a fresh run: reader, counters, header, model list.
void LEGACY_ResetRun();
// The three tables' self-check; reports the first fault found.
bool LEGACY_CheckTables();

// ---------------------------------------------------------------------------------------------
// Reporter, line items and values (messages.cpp)

struct LegacyCounts {
  int iBugs = 0;
  int iErrors = 0;
  int iWarnings = 0;
};
const LegacyCounts &LEGACY_Counts();
void LEGACY_ResetCounts();

// The exact text printed for one finding (pure: no counting, no output).
std::string LEGACY_Layout(int iLevel, long lLine, std::string_view szText);
// Fills the "%s" and "%1.1s" placeholders of szFormat with the arguments in order; a missing
// argument counts as an empty text.
std::string LEGACY_Format(const char *szFormat, const char *a1 = nullptr, const char *a2 = nullptr,
                          const char *a3 = nullptr, const char *a4 = nullptr);
// Prints and counts one finding; iMessage is its catalogue entry, handed on with the finding.
void LEGACY_Report(int iLevel, int iMessage, std::string_view szText);
void LEGACY_Message(int iNumber, const char *a1 = nullptr, const char *a2 = nullptr,
                    const char *a3 = nullptr, const char *a4 = nullptr);

inline constexpr size_t LEGACY_ITEMS_KEPT = 6;
inline constexpr size_t LEGACY_ITEM_MAX = 41;

// Splits szText into items (blanks and tabs between, the comment character ends it); returns the
// count. LEGACY_KeywordItems splits the current line after its first "]", LEGACY_DataItems the
// whole current line.
int LEGACY_SplitItems(const char *szText);
int LEGACY_KeywordItems();
int LEGACY_DataItems();
// Item i (0-based) of the last split, "" when not kept.
const char *LEGACY_Item(int i);

bool LEGACY_CheckItemCount(bool bKeywordLine, int iFound, int iExpected, int iAlternative,
                           const char *szName);
void LEGACY_CopyText(std::string &szOut, const char *szIn);
int LEGACY_StrEqualNoCase(const char *a, const char *b);
bool LEGACY_IsReservedWord(const char *szName);  // GND, NC, POWER or NA in any case
bool LEGACY_IsNA(const char *szText);

bool LEGACY_GetValue(bool bNaAllowed, const char *szText, const char *szLabel, double &dValue,
                     char &cFlag);
void LEGACY_GetSlope(bool bNaAllowed, const char *szLabel, const char *szText, double &dDv,
                     double &dDt, char &cDvFlag, char &cDtFlag);

// ---------------------------------------------------------------------------------------------
// Header, component and pin checks (header.cpp)

struct LegacyHeaderState {
  std::string szVersion;   // "" until given, " " while given but not (yet) accepted
  std::string szFileName;  // the same markers, then the accepted name
  bool bFileRevGiven = false;
  bool bDateGiven = false;
  std::string szDate;
  bool bSourceGiven = false;
  bool bNotesGiven = false;
};
const LegacyHeaderState &LEGACY_Header();
void LEGACY_ResetHeader();

bool LEGACY_CheckIbisVer();  // false stops the check
void LEGACY_CheckFileName();
void LEGACY_CheckFileRev();
void LEGACY_CheckDate();
bool LEGACY_CheckSource();  // false: refused, its data lines are passed over
bool LEGACY_CheckNotes();
void LEGACY_CheckDisclaimer();
void LEGACY_SkipComponent();
bool LEGACY_CheckComponent(LEGACY_COMPONENT &component);
bool LEGACY_IsKnownModel(const char *szModelName);

// ---------------------------------------------------------------------------------------------
// Model checks and the model-name list (model.cpp)

bool LEGACY_CheckModel(LEGACY_MODEL &model);
bool LEGACY_ReadVITable(LEGACY_MODEL &model, int iTable);  // false: refused
bool LEGACY_ReadRamp(LEGACY_MODEL &model);
void LEGACY_AddModelName(const std::string &szName);
bool LEGACY_IsModelName(const std::string &szName);
void LEGACY_ResetModelNames();
