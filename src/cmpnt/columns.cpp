// columns.cpp — the column header lines of [Pin], [Pin Mapping] and [Diff Pin]: counts, header
// words and their order, and where [Pin] puts R_pin, L_pin and C_pin.
#include <iterator>

#include "cmn/cmn.h"
#include "cmpnt/cmpnt.h"
#include "report/report.h"

namespace {

// One table's header grammar.
struct TableGrammar {
  int iDuplicate;  // finding for a second keyword of the table in one component
  const char *szNoHeaderName;
  const char *szCountName;
  int iWordsTaken;  // header words looked at; more are neither counted nor checked
  int iAllowedLow;
  int iAllowedHigh;
};

constexpr TableGrammar kPinGrammar = {MSG_PIN_KEYWORD_REPEATED, "Pin", "Pin", 6, 3, 6};
constexpr TableGrammar kPinMappingGrammar = {
    MSG_PIN_MAPPING_KEYWORD_REPEATED, "Pin_Mapping", "Pin_Mappings", 4, 3, 5};
constexpr TableGrammar kDiffPinGrammar = {
    MSG_DIFF_PIN_KEYWORD_REPEATED, "Diff_Pins", "Diff_Pins", 6, 4, 6};
static_assert(RPT_SameShape(kPinMappingGrammar.iDuplicate, kPinGrammar.iDuplicate) &&
                  RPT_SameShape(kDiffPinGrammar.iDuplicate, kPinGrammar.iDuplicate),
              "the duplicate findings are reported alike");

// Fixed-position headers: index 0 is the first header word (the second column).
constexpr const char *kPinFixedHeaders[] = {"signal_name", "model_name"};
constexpr const char *kPinMappingHeaders[] = {"pulldown_ref", "pullup_ref", "gnd_clamp_ref",
                                              "power_clamp_ref"};
constexpr int kPinMappingRequired = 2;  // the clamp references may be left out
constexpr const char *kDiffPinHeaders[] = {"inv_pin", "vdiff", "tdelay_typ", "tdelay_min",
                                           "tdelay_max"};
constexpr int kDiffPinRequired = 1;
static_assert(std::size(kPinMappingHeaders) == 4 && std::size(kDiffPinHeaders) == 5,
              "one expected header per checked word");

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
  if (iCount != 0) {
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
  if (iCount != grammar.iAllowedLow && iCount != grammar.iAllowedHigh) {
    RPT_ErrorAtLine(MSG_COLUMN_COUNT,
                    grammar.szCountName, grammar.iAllowedLow, grammar.iAllowedHigh, iCount);
  }
  return true;
}

// Words that must stand at their positions: the first iRequired must be present, the others
// only when given.
template <size_t N>
void CheckFixedHeaders(const FIELDS &fields, const char *const (&expected)[N], int iRequired) {
  for (int i = 0; i < static_cast<int>(N); ++i) {
    const char *szWord = fields.Item(i);
    if (szWord == nullptr && i >= iRequired) continue;
    if (szWord == nullptr || !CMN_StrEqualNoCase(szWord, expected[i])) {
      RPT_ErrorAtLine(MSG_COLUMN_HEADER_OUT_OF_ORDER, expected[i]);
    }
  }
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
  if (!ReadHeader(pCmpnt->iPinMappingColumns, kPinMappingGrammar, szText, fields)) return;
  CheckFixedHeaders(fields, kPinMappingHeaders, kPinMappingRequired);
}

void CMPNT_DiffPinHeader(CMPNT *pCmpnt, const char *szText) {
  RPT_ASSERT(pCmpnt != nullptr && szText != nullptr);
  FIELDS fields;
  if (!ReadHeader(pCmpnt->iDiffPinColumns, kDiffPinGrammar, szText, fields)) return;
  CheckFixedHeaders(fields, kDiffPinHeaders, kDiffPinRequired);
}
