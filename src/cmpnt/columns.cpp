// columns.cpp — the column header lines of [Pin], [Pin Mapping] and [Diff Pin], and of the
// tables of later versions: counts, header words and their order, and where [Pin] puts R_pin,
// L_pin and C_pin.
#include <iterator>

#include "cmn/cmn.h"
#include "cmpnt/cmpnt.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

// One table's header grammar.
struct TableGrammar {
  int iDuplicate;  // finding for a second keyword of the table in one component; MSG_NONE: none
  const char *szNoHeaderName;
  const char *szCountName;
  int iWordsTaken;  // header words looked at; more are neither counted nor checked
  int iAllowedLow;
  int iAllowedHigh;       // the same as iAllowedLow for a table of one column count
  int iAllowedExtra = 0;  // a third count allowed, 0 for none
};

constexpr TableGrammar kPinGrammar = {MSG_PIN_KEYWORD_REPEATED, "Pin", "Pin", 6, 3, 6};
constexpr TableGrammar kPinMappingGrammar = {
    MSG_PIN_MAPPING_KEYWORD_REPEATED, "Pin_Mapping", "Pin_Mappings", 4, 3, 5};
// With the ext_ref column (IBIS 4.1).
constexpr TableGrammar kPinMappingExtRefGrammar = {
    MSG_PIN_MAPPING_KEYWORD_REPEATED, "Pin_Mapping", "Pin_Mappings", 5, 3, 5, 6};
constexpr TableGrammar kDiffPinGrammar = {
    MSG_DIFF_PIN_KEYWORD_REPEATED, "Diff_Pins", "Diff_Pins", 6, 4, 6};
// The tables of later versions take one header word more than they have, so that one too many
// is counted.
constexpr TableGrammar kSeriesPinMappingGrammar = {
    MSG_NONE, "Series_Pin_Mapping", "Series_Pin_Mapping", 4, 3, 4};
constexpr TableGrammar kRepeaterPinGrammar = {MSG_NONE, "Repeater_Pin", "Repeater_Pin", 2, 2, 2};
constexpr TableGrammar kBusLabelGrammar = {MSG_NONE, "Bus_Label", "Bus_Label", 2, 2, 2};
constexpr TableGrammar kDieSupplyPadsGrammar = {
    MSG_NONE, "Die_Supply_Pads", "Die_Supply_Pads", 3, 3, 3};
static_assert(RPT_SameShape(kPinMappingGrammar.iDuplicate, kPinGrammar.iDuplicate) &&
                  RPT_SameShape(kDiffPinGrammar.iDuplicate, kPinGrammar.iDuplicate),
              "the duplicate findings are reported alike");

// A fixed-position header word and the version that brought its column.
struct ColumnHeader {
  const char *szName;
  VER_Id eSince;
};

// Fixed-position headers: index 0 is the first header word (the second column).
constexpr ColumnHeader kPinFixedHeaders[] = {{"signal_name", VER_2_1}, {"model_name", VER_2_1}};
constexpr ColumnHeader kPinMappingHeaders[] = {{"pulldown_ref", VER_2_1},
                                               {"pullup_ref", VER_2_1},
                                               {"gnd_clamp_ref", VER_2_1},
                                               {"power_clamp_ref", VER_2_1},
                                               {"ext_ref", VER_4_1}};
constexpr int kPinMappingRequired = 2;  // the clamp references may be left out
constexpr int kPinMappingExtRef = 4;    // the place of ext_ref among the header words
constexpr ColumnHeader kDiffPinHeaders[] = {{"inv_pin", VER_2_1},
                                            {"vdiff", VER_2_1},
                                            {"tdelay_typ", VER_2_1},
                                            {"tdelay_min", VER_2_1},
                                            {"tdelay_max", VER_2_1}};
constexpr int kDiffPinRequired = 1;
constexpr ColumnHeader kSeriesPinMappingHeaders[] = {
    {"pin_2", VER_3_0}, {"model_name", VER_3_0}, {"function_table_group", VER_3_0}};
constexpr ColumnHeader kRepeaterPinHeaders[] = {{"tx_non_inv_pin", VER_6_0}};
constexpr ColumnHeader kBusLabelHeaders[] = {{"signal_name", VER_7_0}};
constexpr ColumnHeader kDieSupplyPadsHeaders[] = {{"signal_name", VER_7_0}, {"bus_label", VER_7_0}};
static_assert(std::size(kPinMappingHeaders) == 5 && std::size(kDiffPinHeaders) == 5,
              "one expected header per checked word");
static_assert(kPinMappingHeaders[kPinMappingExtRef].eSince == VER_4_1, "ext_ref came with 4.1");

// ORDER PINCOLUMNS: the value headers as they are reported, and their field in PINCOLUMNS.
struct ValueHeader {
  const char *szName;
  int PINCOLUMNS::*pPosition;
};
constexpr ValueHeader kPinValueHeaders[] = {
    {"R_pin", &PINCOLUMNS::iRPin},
    {"L_pin", &PINCOLUMNS::iLPin},
    {"C_pin", &PINCOLUMNS::iCPin},
};
static_assert(std::size(kPinValueHeaders) == 3, "R_pin, L_pin, C_pin");

// The steps every table shares. Returns false when the words are not to be checked; otherwise
// fields holds the header words taken.
bool ReadHeader(int &iCount, const TableGrammar &grammar, const char *szText, FIELDS &fields) {
  if (grammar.iDuplicate == MSG_NONE) {
    iCount = 0;
  } else if (iCount != 0) {
    RPT_ErrorAtLineOneOf(grammar.iDuplicate, MSG_PIN_KEYWORD_REPEATED);
    return false;
  }
  iCount = 1;
  const char *pCursor = szText;
  CMN_SkipBlanks(pCursor);
  if (*pCursor == '\0') {
    RPT_ErrorAtLine(MSG_COLUMN_HEADERS_MISSING, grammar.szNoHeaderName);
    return false;
  }
  CMN_SplitFields(pCursor, grammar.iWordsTaken, fields);
  iCount += fields.iStored;
  if (iCount == grammar.iAllowedLow || iCount == grammar.iAllowedHigh ||
      (grammar.iAllowedExtra != 0 && iCount == grammar.iAllowedExtra)) {
    return true;
  }
  if (grammar.iAllowedExtra != 0) {
    RPT_ErrorAtLine(MSG_COLUMN_COUNT_EXT_REF, grammar.szCountName, grammar.iAllowedLow,
                    grammar.iAllowedHigh, grammar.iAllowedExtra, iCount);
  } else if (grammar.iAllowedLow == grammar.iAllowedHigh) {
    RPT_ErrorAtLine(MSG_COLUMN_COUNT_FIXED, grammar.szCountName, grammar.iAllowedLow, iCount);
  } else {
    RPT_ErrorAtLine(MSG_COLUMN_COUNT,
                    grammar.szCountName, grammar.iAllowedLow, grammar.iAllowedHigh, iCount);
  }
  return true;
}

// Words that must stand at their positions: the first iRequired must be present, the others
// only when given; at most iChecked of them are looked at. A header of a column newer than its
// table (eTable: the version of the table's keyword) and than the file's version is reported and
// read all the same; one as old as its table's keyword is reported with the keyword.
template <size_t N>
void CheckFixedHeaders(const FIELDS &fields, const ColumnHeader (&expected)[N], int iRequired,
                       int iChecked = static_cast<int>(N), VER_Id eTable = VER_2_1) {
  for (int i = 0; i < static_cast<int>(N) && i < iChecked; ++i) {
    const char *szWord = fields.Item(i);
    if (szWord == nullptr && i >= iRequired) continue;
    if (szWord == nullptr || !CMN_StrEqualNoCase(szWord, expected[i].szName)) {
      RPT_ErrorAtLine(MSG_COLUMN_HEADER_OUT_OF_ORDER, expected[i].szName);
    } else if (expected[i].eSince > eTable) {
      VER_AllowItem(expected[i].eSince, szWord);
    }
  }
}

// A header of a table with a fixed column grammar of a later version.
template <size_t N>
void ReadLaterHeader(const TableGrammar &grammar, const ColumnHeader (&expected)[N], int iRequired,
                     const char *szText, int &iCount) {
  FIELDS fields;
  if (!ReadHeader(iCount, grammar, szText, fields)) return;
  CheckFixedHeaders(fields, expected, iRequired, static_cast<int>(N), expected[0].eSince);
}

// In a check of a later version, whether the [Pin Mapping] rows may have the ext_ref column:
// always from 4.1 on, and before when the header names it (which is then reported).
bool TakesExtRef(const char *szText) {
  if (!VER_Newer()) return false;
  if (VER_Current() >= kPinMappingHeaders[kPinMappingExtRef].eSince) return true;
  FIELDS fields;
  CMN_SplitFields(szText, kPinMappingExtRef + 1, fields);
  const char *szWord = fields.Item(kPinMappingExtRef);
  return szWord != nullptr &&
         CMN_StrEqualNoCase(szWord, kPinMappingHeaders[kPinMappingExtRef].szName);
}

}  // namespace

void CMPNT_PinHeader(CMPNT *pCmpnt, PINCOLUMNS &columns, const char *szText) {
  RPT_ASSERT(pCmpnt != nullptr && szText != nullptr);
  FIELDS fields;
  if (!ReadHeader(pCmpnt->iPinColumns, kPinGrammar, szText, fields)) return;
  CheckFixedHeaders(fields, kPinFixedHeaders, 2);
  bool abSeen[std::size(kPinValueHeaders)] = {};
  // Words 3 to 5 are the optional columns 0 to 2; a sixth word is only counted.
  for (int iPosition = 0; iPosition < 3; ++iPosition) {
    const char *szWord = fields.Item(2 + iPosition);
    if (szWord == nullptr) break;
    bool bKnown = false;
    for (size_t h = 0; h < std::size(kPinValueHeaders); ++h) {
      if (!CMN_StrEqualNoCase(szWord, kPinValueHeaders[h].szName)) continue;
      bKnown = true;
      if (abSeen[h]) {
        RPT_ErrorAtLine(MSG_COLUMN_HEADER_REPEATED, kPinValueHeaders[h].szName);
      } else {
        abSeen[h] = true;
        columns.*kPinValueHeaders[h].pPosition = iPosition;
      }
      break;
    }
    if (!bKnown) RPT_ErrorAtLine(MSG_UNKNOWN_COLUMN_HEADER, szWord);
  }
}

void CMPNT_PinMappingHeader(CMPNT *pCmpnt, const char *szText) {
  RPT_ASSERT(pCmpnt != nullptr && szText != nullptr);
  FIELDS fields;
  // The rows of a second [Pin Mapping] keyword are read as those of the first.
  const bool bExtRef =
      pCmpnt->iPinMappingColumns == 0 ? TakesExtRef(szText) : pCmpnt->bPinMappingExtRef;
  pCmpnt->bPinMappingExtRef = bExtRef;
  if (!ReadHeader(pCmpnt->iPinMappingColumns,
                  bExtRef ? kPinMappingExtRefGrammar : kPinMappingGrammar, szText, fields)) {
    return;
  }
  CheckFixedHeaders(fields, kPinMappingHeaders, kPinMappingRequired,
                    bExtRef ? kPinMappingExtRef + 1 : kPinMappingExtRef);
}

void CMPNT_DiffPinHeader(CMPNT *pCmpnt, const char *szText) {
  RPT_ASSERT(pCmpnt != nullptr && szText != nullptr);
  FIELDS fields;
  if (!ReadHeader(pCmpnt->iDiffPinColumns, kDiffPinGrammar, szText, fields)) return;
  CheckFixedHeaders(fields, kDiffPinHeaders, kDiffPinRequired);
}

void CMPNT_SeriesPinMappingHeader(CMPNT *pCmpnt, const char *szText) {
  RPT_ASSERT(pCmpnt != nullptr && szText != nullptr);
  ReadLaterHeader(kSeriesPinMappingGrammar, kSeriesPinMappingHeaders, 2, szText,
                  pCmpnt->iSeriesPinMappingColumns);
}

void CMPNT_RepeaterPinHeader(const char *szText) {
  RPT_ASSERT(szText != nullptr);
  int iCount = 0;
  ReadLaterHeader(kRepeaterPinGrammar, kRepeaterPinHeaders, 1, szText, iCount);
}

void CMPNT_BusLabelHeader(const char *szText) {
  RPT_ASSERT(szText != nullptr);
  int iCount = 0;
  ReadLaterHeader(kBusLabelGrammar, kBusLabelHeaders, 1, szText, iCount);
}

void CMPNT_DieSupplyPadsHeader(const char *szText) {
  RPT_ASSERT(szText != nullptr);
  int iCount = 0;
  ReadLaterHeader(kDieSupplyPadsGrammar, kDieSupplyPadsHeaders, 2, szText, iCount);
}
