// pkg.cpp — the R_pkg, L_pkg and C_pkg lines under a component's [Package], and the check that
// all three were given.
#include "pkg/pkg.h"

#include <iterator>
#include <optional>

#include "cmn/cmn.h"
#include "report/report.h"

namespace {

struct SubParameter {
  const char *szName;
  std::optional<RNG> PKG::*pSlot;
  const char *szDuplicate;
  const char *szMissing;
};
// ORDER REQUIRED: the missing ones are reported in this order.
constexpr SubParameter kSubParameters[] = {
    {"R_pkg", &PKG::pRPkg, "Duplicate R_pkg sub-parameter.",
     "Required sub-parameter R_pkg not found."},
    {"L_pkg", &PKG::pLPkg, "Duplicate L_pkg sub-parameter.",
     "Required sub-parameter L_pkg not found."},
    {"C_pkg", &PKG::pCPkg, "Duplicate C_pkg sub-parameter.",
     "Required sub-parameter C_pkg not found."},
};
static_assert(std::size(kSubParameters) == 3, "one entry per PKG slot");

constexpr int kColumns = 4;  // name, typical, minimum, maximum

}  // namespace

void PKG_ParseLine(PKG &pkg, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  FIELDS fields;
  CMN_SplitFields(szText, kColumns, fields);
  if (fields.iTotal != kColumns) {
    RPT_ErrorAtLine("Expected %d columns in Package sub-parameter line, found %d columns.",
                    kColumns, fields.iTotal);
    return;
  }
  const char *szWord = fields.Item(0);
  const SubParameter *pSub = nullptr;
  for (const SubParameter &sub : kSubParameters) {
    if (CMN_StrEqualNoCase(szWord, sub.szName)) {
      pSub = &sub;
      break;
    }
  }
  if (pSub == nullptr) {
    RPT_ErrorAtLine("Unknown Package subparameter.");
    return;
  }
  std::optional<RNG> &slot = pkg.*pSub->pSlot;
  if (slot.has_value()) {
    RPT_ErrorAtLine("%s", pSub->szDuplicate);
    return;
  }

  // The values follow the first word; the findings name it as written.
  const char *pValues = szText;
  CMN_SkipBlanks(pValues);
  pValues += CMN_TokenLength(pValues, '\0');
  RNG rng;
  if (RNG_Parse(pValues, szWord, rng) != 1) {
    RPT_ErrorAtLine("Unable to parse data for Package subparameter '%s'.", szWord);
  }
  slot = rng;
  if (rng.typ.iState == VAL_ABSENT || rng.typ.iState == VAL_NA) {
    RPT_ErrorAtLine("The typical column must be specified.");
  }
  if (rng.min.iState == VAL_ABSENT) RPT_ErrorAtLine("The minimum column must be specified or NA.");
  if (rng.max.iState == VAL_ABSENT) RPT_ErrorAtLine("The maximum column must be specified or NA.");
}

void PKG_CheckRequired(const PKG &pkg) {
  for (const SubParameter &sub : kSubParameters) {
    if (!(pkg.*sub.pSlot).has_value()) RPT_ErrorAtLine("%s", sub.szMissing);
  }
}
