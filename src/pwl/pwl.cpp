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

// One corner of a curve, ready to be evaluated at many abscissas. The result at x is exactly
// that of walking the usable rows from the first on while x lies strictly beyond the next one
// in the curve's direction; the walk's stopping row is found by a binary search over the
// running extreme of the rows' voltages, so a merge costs no more than sorting its inputs,
// whatever order the rows are in.
class Interpolator {
 public:
  Interpolator() = default;
  Interpolator(const RowView &view, int iCorner) {
    iDirection_ = DirectionOf(view);
    if (iDirection_ == 0) return;
    for (size_t i = 0; i < view.Size(); ++i) {
      const RNGP &row = view.At(i);
      if (Usable(row, iCorner)) points_.push_back({row.Value(COL_FIRST), row.Value(iCorner + 1)});
    }
    // reach_[r]: the extreme voltage among the points 1 to r + 1. A voltage that compares false
    // with everything (NaN) stops the walk, as the farthest voltage would.
    double dInf = std::numeric_limits<double>::infinity();
    reach_.reserve(points_.empty() ? 0 : points_.size() - 1);
    for (size_t j = 1; j < points_.size(); ++j) {
      double dKey = points_[j].dV;
      if (std::isnan(dKey)) dKey = iDirection_ > 0 ? dInf : -dInf;
      if (!reach_.empty()) {
        dKey = iDirection_ > 0 ? std::max(reach_.back(), dKey) : std::min(reach_.back(), dKey);
      }
      reach_.push_back(dKey);
    }
  }

  bool Eval(double dX, double &dY) const {
    if (iDirection_ == 0 || points_.empty()) return false;
    size_t k = 0;  // the segment's row B
    if (!std::isnan(dX)) {
      auto it = iDirection_ > 0
                    ? std::lower_bound(reach_.begin(), reach_.end(), dX)
                    : std::lower_bound(reach_.begin(), reach_.end(), dX, std::greater<double>());
      k = static_cast<size_t>(it - reach_.begin());
    }
    const Point &b = points_[k];
    Point a = points_[k == 0 ? 0 : k - 1];  // the usable row before B, or B at the start
    Point o;
    if (k + 1 < points_.size() && points_[k + 1].dV != b.dV) {
      o = points_[k + 1];
    } else {
      o = a;
      if (a.dV == b.dV) o.dV = iDirection_ < 0 ? a.dV - kNudge : a.dV + kNudge;
    }
    dY = o.dY + (dX - o.dV) * (b.dY - o.dY) / (b.dV - o.dV);
    return true;
  }

 private:
  struct Point {
    double dV = 0.0;
    double dY = 0.0;
  };
  int iDirection_ = 0;
  std::vector<Point> points_;
  std::vector<double> reach_;
};

struct CurveCorners {
  Interpolator corners[PWL_CORNER_COUNT];

  CurveCorners() = default;
  explicit CurveCorners(const RowView &view) {
    for (int c = 0; c < PWL_CORNER_COUNT; ++c) corners[c] = Interpolator(view, c);
  }
};

void SumInto(const CurveCorners *pA, const CurveCorners *pB, double dX, RNGP &row) {
  for (int iCorner : {CORNER_MIN, CORNER_TYP, CORNER_MAX}) {
    double dA = 0.0;
    double dB = 0.0;
    bool bA = pA != nullptr && pA->corners[iCorner].Eval(dX, dA);
    bool bB = pB != nullptr && pB->corners[iCorner].Eval(dX, dB);
    if (bA || bB) row.Set(iCorner + 1, dA + dB, VAL_GIVEN);
  }
}

// One input of a merge: its rows in increasing order where the table is decreasing, and the
// cursor over its given voltages.
struct MergeInput {
  RowView view;
  CurveCorners curve;
  size_t uiCursor = PWL_NO_ROW;
  double dVoltage = 0.0;

  explicit MergeInput(const CRV &crv) {
    view.pRows = &crv.rows;
    int iDirection = DirectionOf(view);
    view.bReversed = iDirection < 0;
    curve = CurveCorners(view);
    if (iDirection != 0) Advance(FirstVoltageIn(view, 0));
  }
  bool Active() const { return uiCursor != PWL_NO_ROW; }
  void Advance(size_t uiRow) {
    uiCursor = uiRow;
    if (uiRow != PWL_NO_ROW) dVoltage = view.At(uiRow).Value(COL_FIRST);
  }
  void Next() { Advance(NextVoltageIn(view, uiCursor)); }
};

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
  return Interpolator(RowView{&pCurve->rows, false}, iCorner).Eval(dX, dY) ? 1 : 0;
}

void PWL_SumAt(const CRV *pA, const CRV *pB, double dX, RNGP &row) {
  std::optional<CurveCorners> a;
  std::optional<CurveCorners> b;
  if (pA != nullptr) a.emplace(RowView{&pA->rows, false});
  if (pB != nullptr) b.emplace(RowView{&pB->rows, false});
  SumInto(a ? &*a : nullptr, b ? &*b : nullptr, dX, row);
}

std::unique_ptr<CRV> PWL_Merge(const CRV *pA, const CRV *pB) {
  std::unique_ptr<CRV> pResult(new (std::nothrow) CRV);
  if (!pResult) {
    RPT_Bug("Out of Memory");
    return nullptr;
  }
  try {
    std::optional<MergeInput> a;
    std::optional<MergeInput> b;
    if (pA != nullptr) a.emplace(*pA);
    if (pB != nullptr) b.emplace(*pB);
    pResult->rows.reserve((pA ? pA->rows.size() : 0) + (pB ? pB->rows.size() : 0));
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
      SumInto(a ? &a->curve : nullptr, b ? &b->curve : nullptr, dVoltage, row);
      pResult->rows.push_back(row);
      bA = a && a->Active();
      bB = b && b->Active();
    }
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
  return pResult;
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
