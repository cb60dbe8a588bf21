// pwl.cpp — curve arithmetic on table rows: walks, interpolation, shifting, mirroring and
// merging, used by the cross-checks after the scan.
#include "pwl/pwl.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <vector>

namespace {

// ORDER CORNERS
constexpr const char *kCornerNames[] = {"TYP", "MIN", "MAX"};
static_assert(std::size(kCornerNames) == PWL_CORNER_COUNT, "one name per corner");

constexpr double kMergeTolerance = 1e-5;  // voltages closer than this share one merged row
constexpr double kNudge = 1e-5;           // stands in for a segment of zero width

bool Usable(const RNGP &row, int iCorner) { return row.Given(COL_FIRST) && row.Given(iCorner + 1); }

// The rows of a list in list order, or in reverse order without touching the list.
struct RowView {
  const RNGP_LIST *pRows = nullptr;
  bool bReversed = false;

  size_t Size() const { return pRows->size(); }
  const RNGP &At(size_t i) const {
    return bReversed ? (*pRows)[pRows->size() - 1 - i] : (*pRows)[i];
  }
};

size_t FirstVoltageIn(const RowView &view, size_t uiFrom) {
  for (size_t i = uiFrom; i < view.Size(); ++i) {
    if (view.At(i).Given(COL_FIRST)) return i;
  }
  return PWL_NO_ROW;
}

size_t NextVoltageIn(const RowView &view, size_t uiRow) {
  return uiRow == PWL_NO_ROW ? PWL_NO_ROW : FirstVoltageIn(view, uiRow + 1);
}

int DirectionOf(const RowView &view) {
  size_t uiFirst = FirstVoltageIn(view, 0);
  if (uiFirst == PWL_NO_ROW) return 0;
  for (size_t uiNext = NextVoltageIn(view, uiFirst); uiNext != PWL_NO_ROW;
       uiNext = NextVoltageIn(view, uiNext)) {
    double dFirst = view.At(uiFirst).Value(COL_FIRST);
    double dNext = view.At(uiNext).Value(COL_FIRST);
    if (dFirst > dNext) return -1;
    if (dFirst < dNext) return 1;
    uiFirst = uiNext;
  }
  return 0;
}

// One corner of a curve, evaluated at a run of abscissas. The answer at x is that of the row
// walk: from the first usable row on, move to the next usable row while x lies strictly beyond
// it in the curve's direction. For rising x the walk's stop never moves back, so the cursor
// carries on from where the last answer stopped and needs no set-up. Once an x falls back to or
// behind a row already passed (a zigzag table, or voltages merged within the tolerance), every
// later x is placed by a binary search over the running extreme of the rows' voltages, built
// then; so no order of rows or abscissas makes a merge quadratic.
class CornerCursor {
 public:
  CornerCursor() = default;
  CornerCursor(const RowView &view, int iDirection, int iCorner)
      : view_(view), bUp_(iDirection > 0), iColumn_(iCorner + 1) {
    if (iDirection == 0) return;
    size_t uiFirst = NextUsable(0);
    if (uiFirst == PWL_NO_ROW) return;
    bValid_ = true;
    Load(uiFirst, b_);
    a_ = b_;
    uiN_ = NextUsable(uiFirst + 1);
    if (uiN_ != PWL_NO_ROW) Load(uiN_, n_);
  }

  bool Eval(double dX, double &dY) {
    if (!bValid_) return false;
    if (!bIndexed_ && bPassed_ && !Beyond(dX, dReach_)) BuildIndex();
    if (bIndexed_) {
      Place(dX);
    } else {
      Advance(dX);
    }
    Point o = a_;  // B is the last usable row, or the next repeats its voltage: the one behind
    if (uiN_ != PWL_NO_ROW && n_.dV != b_.dV) {
      o = n_;
    } else if (o.dV == b_.dV) {
      o.dV = bUp_ ? o.dV + kNudge : o.dV - kNudge;
    }
    dY = o.dY + (dX - o.dV) * (b_.dY - o.dY) / (b_.dV - o.dV);
    return true;
  }

 private:
  struct Point {
    double dV = 0.0;
    double dY = 0.0;
  };

  bool Beyond(double dX, double dV) const { return bUp_ ? dX > dV : dX < dV; }

  size_t NextUsable(size_t uiFrom) const {
    for (size_t i = uiFrom; i < view_.Size(); ++i) {
      const RNGP &row = view_.At(i);
      if (row.Given(COL_FIRST) && row.Given(iColumn_)) return i;
    }
    return PWL_NO_ROW;
  }

  void Load(size_t uiRow, Point &point) const {
    const RNGP &row = view_.At(uiRow);
    point = {row.Value(COL_FIRST), row.Value(iColumn_)};
  }

  // The walk from where the last one stopped. dReach_ keeps the extreme voltage of the rows
  // passed: an x beyond it is beyond all of them, so the walk from the start would pass them too.
  void Advance(double dX) {
    while (uiN_ != PWL_NO_ROW && Beyond(dX, n_.dV)) {
      dReach_ = !bPassed_ ? n_.dV : bUp_ ? std::max(dReach_, n_.dV) : std::min(dReach_, n_.dV);
      bPassed_ = true;
      a_ = b_;
      b_ = n_;
      uiN_ = NextUsable(uiN_ + 1);
      if (uiN_ != PWL_NO_ROW) Load(uiN_, n_);
    }
  }

  // points_: the usable rows; reach_[r]: the extreme voltage among the points 1 to r + 1. A
  // voltage that compares false with everything (NaN) stops the walk, as the farthest would.
  void BuildIndex() {
    bIndexed_ = true;
    for (size_t i = NextUsable(0); i != PWL_NO_ROW; i = NextUsable(i + 1)) points_.push_back(i);
    const double dInf = std::numeric_limits<double>::infinity();
    reach_.reserve(points_.size() - 1);
    for (size_t j = 1; j < points_.size(); ++j) {
      double dKey = view_.At(points_[j]).Value(COL_FIRST);
      if (std::isnan(dKey)) dKey = bUp_ ? dInf : -dInf;
      if (!reach_.empty())
        dKey = bUp_ ? std::max(reach_.back(), dKey) : std::min(reach_.back(), dKey);
      reach_.push_back(dKey);
    }
  }

  // The walk's stop for x from the index: the first point not passed is the first whose running
  // extreme x does not lie beyond; an x that is beyond nothing (NaN) stays at the first point.
  void Place(double dX) {
    size_t k = 0;
    if (!std::isnan(dX)) {
      auto it = bUp_ ? std::lower_bound(reach_.begin(), reach_.end(), dX)
                     : std::lower_bound(reach_.begin(), reach_.end(), dX, std::greater<double>());
      k = static_cast<size_t>(it - reach_.begin());
    }
    Load(points_[k], b_);
    Load(points_[k == 0 ? 0 : k - 1], a_);
    uiN_ = k + 1 < points_.size() ? points_[k + 1] : PWL_NO_ROW;
    if (uiN_ != PWL_NO_ROW) Load(uiN_, n_);
  }

  RowView view_;
  bool bUp_ = true;
  int iColumn_ = COL_TYP;
  bool bValid_ = false;      // the curve has a direction and a usable row
  Point a_;                  // the usable row before B, or B itself at the start
  Point b_;                  // the row the walk stopped at
  Point n_;                  // the usable row after B, when uiN_ is not PWL_NO_ROW
  size_t uiN_ = PWL_NO_ROW;  // its index
  bool bPassed_ = false;     // B has moved on from the first usable row
  double dReach_ = 0.0;
  bool bIndexed_ = false;
  std::vector<size_t> points_;
  std::vector<double> reach_;
};

// The corners a merge fills, in the order they are summed.
struct CornerSet {
  int aiCorners[PWL_CORNER_COUNT] = {CORNER_MIN, CORNER_TYP, CORNER_MAX};
  int iCount = PWL_CORNER_COUNT;
};

// One input of a merge: its rows in increasing order where the table is decreasing, the cursor
// over its given voltages, and one interpolating cursor per corner filled.
struct MergeInput {
  RowView view;
  CornerCursor corners[PWL_CORNER_COUNT];
  size_t uiCursor = PWL_NO_ROW;
  double dVoltage = 0.0;

  MergeInput(const CRV &crv, const CornerSet &set) {
    view.pRows = &crv.rows;
    int iDirection = DirectionOf(view);
    if (iDirection == 0) return;  // adds no rows and can be interpolated for no corner
    view.bReversed = iDirection < 0;
    // Reversed, the rows are interpolated in their new order, whose direction is their own.
    int iViewDirection = view.bReversed ? DirectionOf(view) : iDirection;
    for (int i = 0; i < set.iCount; ++i) {
      corners[set.aiCorners[i]] = CornerCursor(view, iViewDirection, set.aiCorners[i]);
    }
    Advance(FirstVoltageIn(view, 0));
  }
  bool Active() const { return uiCursor != PWL_NO_ROW; }
  void Advance(size_t uiRow) {
    uiCursor = uiRow;
    if (uiRow != PWL_NO_ROW) dVoltage = view.At(uiRow).Value(COL_FIRST);
  }
  void Next() { Advance(NextVoltageIn(view, uiCursor)); }
};

// The merge of A and B into rows (emptied first, its storage reused), the corners of set filled.
void MergeInto(const CRV *pA, const CRV *pB, const CornerSet &set, RNGP_LIST &rows) {
  rows.clear();
  std::optional<MergeInput> a;
  std::optional<MergeInput> b;
  if (pA != nullptr) a.emplace(*pA, set);
  if (pB != nullptr) b.emplace(*pB, set);
  rows.reserve((pA ? pA->rows.size() : 0) + (pB ? pB->rows.size() : 0));
  bool bA = a && a->Active();
  bool bB = b && b->Active();
  while (bA || bB) {
    double dVoltage = 0.0;
    if (bA && bB) {
      if (std::fabs(a->dVoltage - b->dVoltage) < kMergeTolerance) {
        dVoltage = a->dVoltage;
        a->Next();
        b->Next();
      } else if (a->dVoltage < b->dVoltage) {
        dVoltage = a->dVoltage;
        a->Next();
      } else {
        dVoltage = b->dVoltage;
        b->Next();
      }
    } else if (bA) {
      dVoltage = a->dVoltage;
      a->Next();
    } else {
      dVoltage = b->dVoltage;
      b->Next();
    }
    RNGP row;
    row.Set(COL_FIRST, dVoltage, VAL_GIVEN);
    for (int i = 0; i < set.iCount; ++i) {
      int iCorner = set.aiCorners[i];
      double dA = 0.0;
      double dB = 0.0;
      bool bGotA = a && a->corners[iCorner].Eval(dVoltage, dA);
      bool bGotB = b && b->corners[iCorner].Eval(dVoltage, dB);
      if (bGotA || bGotB) row.Set(iCorner + 1, dA + dB, VAL_GIVEN);
    }
    rows.push_back(row);
    bA = a && a->Active();
    bB = b && b->Active();
  }
}

}  // namespace

const char *PWL_CornerName(int iCorner) {
  return iCorner >= 0 && iCorner < PWL_CORNER_COUNT ? kCornerNames[iCorner] : "UNK";
}

int PWL_RngCorner(const std::optional<RNG> &triple, int iCorner, double &dOut) {
  if (!triple) return 0;
  const RNG_VALUE *pValue = nullptr;
  switch (iCorner) {
    case CORNER_TYP: pValue = &triple->typ; break;
    case CORNER_MIN: pValue = &triple->min; break;
    case CORNER_MAX: pValue = &triple->max; break;
    default: return 0;
  }
  if (pValue->iState != VAL_GIVEN) return 0;
  dOut = pValue->dValue;
  return 1;
}

void PWL_ReferenceVoltages(const MDL &mdl, int iCorner, double &dPowerClamp, double &dPullup,
                           double &dGndClamp, double &dPulldown) {
  dPowerClamp = dPullup = dGndClamp = dPulldown = 0.0;
  const int aiCorners[] = {CORNER_TYP, iCorner};
  for (int c : aiCorners) PWL_RngCorner(mdl.pVoltageRange, c, dPowerClamp);
  for (int c : aiCorners) PWL_RngCorner(mdl.pPowerClampRef, c, dPowerClamp);
  for (int c : aiCorners) PWL_RngCorner(mdl.pVoltageRange, c, dPullup);
  for (int c : aiCorners) PWL_RngCorner(mdl.pPullupRef, c, dPullup);
  for (int c : aiCorners) PWL_RngCorner(mdl.pGndClampRef, c, dGndClamp);
  if (MDL_IsEcl(mdl.eModelType)) {
    for (int c : aiCorners) PWL_RngCorner(mdl.pVoltageRange, c, dPulldown);
  }
  for (int c : aiCorners) PWL_RngCorner(mdl.pPulldownRef, c, dPulldown);
}

void PWL_Reverse(RNGP_LIST &rows) { std::reverse(rows.begin(), rows.end()); }

int PWL_TooFewPoints(const RNGP_LIST &rows, int iCorner) {
  int iCount = 0;
  for (const RNGP &row : rows) {
    if (Usable(row, iCorner) && ++iCount == 2) return 0;
  }
  return 1;
}

size_t PWL_FirstVoltage(const RNGP_LIST &rows, size_t uiFrom, double &dVoltage) {
  size_t uiRow = FirstVoltageIn(RowView{&rows, false}, uiFrom);
  if (uiRow != PWL_NO_ROW) dVoltage = rows[uiRow].Value(COL_FIRST);
  return uiRow;
}

size_t PWL_NextVoltage(const RNGP_LIST &rows, size_t uiRow, double &dVoltage) {
  return uiRow == PWL_NO_ROW ? PWL_NO_ROW : PWL_FirstVoltage(rows, uiRow + 1, dVoltage);
}

size_t PWL_FirstPoint(const RNGP_LIST &rows, size_t uiFrom, int iCorner, double &dVoltage,
                      double &dValue) {
  for (size_t i = uiFrom; i < rows.size(); ++i) {
    if (Usable(rows[i], iCorner)) {
      dVoltage = rows[i].Value(COL_FIRST);
      dValue = rows[i].Value(iCorner + 1);
      return i;
    }
  }
  return PWL_NO_ROW;
}

size_t PWL_NextPoint(const RNGP_LIST &rows, size_t uiRow, int iCorner, double &dVoltage,
                     double &dValue) {
  return uiRow == PWL_NO_ROW ? PWL_NO_ROW
                             : PWL_FirstPoint(rows, uiRow + 1, iCorner, dVoltage, dValue);
}

size_t PWL_LastPoint(const RNGP_LIST &rows, int iCorner, double &dVoltage, double &dValue) {
  for (size_t i = rows.size(); i-- > 0;) {
    if (Usable(rows[i], iCorner)) {
      dVoltage = rows[i].Value(COL_FIRST);
      dValue = rows[i].Value(iCorner + 1);
      return i;
    }
  }
  return PWL_NO_ROW;
}

void PWL_Shift(RNGP_LIST &rows, double dOffset) {
  for (RNGP &row : rows) {
    if (row.State(COL_FIRST) != VAL_ABSENT) {
      row.Set(COL_FIRST, row.Value(COL_FIRST) + dOffset, row.State(COL_FIRST));
    }
  }
}

void PWL_Negate(RNGP_LIST &rows) {
  for (RNGP &row : rows) {
    if (row.State(COL_FIRST) != VAL_ABSENT) {
      row.Set(COL_FIRST, row.Value(COL_FIRST) * -1.0, row.State(COL_FIRST));
    }
  }
}

int PWL_Direction(const RNGP_LIST &rows) { return DirectionOf(RowView{&rows, false}); }

int PWL_Interpolate(const CRV *pCurve, double dX, int iCorner, double &dY) {
  if (pCurve == nullptr || pCurve->rows.empty()) return 0;
  if (iCorner < 0 || iCorner >= PWL_CORNER_COUNT) return 0;
  RowView view{&pCurve->rows, false};
  return CornerCursor(view, DirectionOf(view), iCorner).Eval(dX, dY) ? 1 : 0;
}

void PWL_SumAt(const CRV *pA, const CRV *pB, double dX, RNGP &row) {
  for (int iCorner : {CORNER_MIN, CORNER_TYP, CORNER_MAX}) {
    double dA = 0.0;
    double dB = 0.0;
    bool bA = PWL_Interpolate(pA, dX, iCorner, dA) == 1;
    bool bB = PWL_Interpolate(pB, dX, iCorner, dB) == 1;
    if (bA || bB) row.Set(iCorner + 1, dA + dB, VAL_GIVEN);
  }
}

std::unique_ptr<CRV> PWL_Merge(const CRV *pA, const CRV *pB) {
  std::unique_ptr<CRV> pResult(new (std::nothrow) CRV);
  if (!pResult) {
    RPT_Bug("Out of Memory");
    return nullptr;
  }
  try {
    MergeInto(pA, pB, CornerSet{}, pResult->rows);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
  return pResult;
}

int PWL_MergeCorner(const CRV *pA, const CRV *pB, int iCorner, CRV &result) {
  if (iCorner < 0 || iCorner >= PWL_CORNER_COUNT) return 0;
  try {
    MergeInto(pA, pB, CornerSet{{iCorner}, 1}, result.rows);
  } catch (const std::bad_alloc &) {
    result.rows.clear();
    return 0;
  }
  return 1;
}

const CRV *PWL_ZeroCurve() {
  static const CRV kZero = [] {
    CRV zero;
    RNGP row;
    for (int iColumn : {COL_FIRST, COL_TYP, COL_MIN, COL_MAX}) row.Set(iColumn, 0.0, VAL_GIVEN);
    zero.rows.push_back(row);
    row.Set(COL_FIRST, 1.0, VAL_GIVEN);
    zero.rows.push_back(row);
    return zero;
  }();
  return &kZero;
}
