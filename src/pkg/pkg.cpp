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
  int iDuplicate;
  int iMissing;
};
// ORDER REQUIRED: the missing ones are reported in this order.
constexpr SubParameter kSubParameters[] = {
    {"R_pkg", &PKG::pRPkg, MSG_R_PKG_REPEATED, MSG_R_PKG_MISSING},
    {"L_pkg", &PKG::pLPkg, MSG_L_PKG_REPEATED, MSG_L_PKG_MISSING},
    {"C_pkg", &PKG::pCPkg, MSG_C_PKG_REPEATED, MSG_C_PKG_MISSING},
};
static_assert(std::size(kSubParameters) == 3, "one entry per PKG slot");
static_assert(RPT_AllShapedLike(kSubParameters, &SubParameter::iDuplicate, MSG_R_PKG_REPEATED) &&
                  RPT_AllShapedLike(kSubParameters, &SubParameter::iMissing, MSG_R_PKG_MISSING),
              "the findings of each kind are reported alike");

constexpr int kColumns = 4;  // name, typical, minimum, maximum

}  // namespace

void PKG_ParseLine(PKG &pkg, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  FIELDS fields;
  CMN_SplitFields(szText, kColumns, fields);
  if (fields.iTotal != kColumns) {
    RPT_ErrorAtLine(MSG_PACKAGE_LINE_COLUMNS,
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
    RPT_ErrorAtLine(MSG_UNKNOWN_PACKAGE_SUBPARAMETER);
    return;
  }
  std::optional<RNG> &slot = pkg.*pSub->pSlot;
  if (slot.has_value()) {
    RPT_ErrorAtLineOneOf(pSub->iDuplicate, MSG_R_PKG_REPEATED);
    return;
  }

  // The values follow the first word; the findings name it as written.
  const char *pValues = szText;
  CMN_SkipBlanks(pValues);
  pValues += CMN_TokenLength(pValues, '\0');
  RNG rng;
  if (RNG_Parse(pValues, szWord, rng) != 1) {
    RPT_ErrorAtLine(MSG_PACKAGE_DATA_UNREADABLE, szWord);
  }
  slot = rng;
  if (rng.typ.iState == VAL_ABSENT || rng.typ.iState == VAL_NA) {
    RPT_ErrorAtLine(MSG_PACKAGE_TYPICAL_MISSING);
  }
  if (rng.min.iState == VAL_ABSENT) RPT_ErrorAtLine(MSG_PACKAGE_MINIMUM_MISSING);
  if (rng.max.iState == VAL_ABSENT) RPT_ErrorAtLine(MSG_PACKAGE_MAXIMUM_MISSING);
}

void PKG_CheckRequired(const PKG &pkg) {
  for (const SubParameter &sub : kSubParameters) {
    if (!(pkg.*sub.pSlot).has_value()) RPT_ErrorAtLineOneOf(sub.iMissing, MSG_R_PKG_MISSING);
  }
}
