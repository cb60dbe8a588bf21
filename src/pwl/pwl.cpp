// pwl.cpp — curve arithmetic on table rows: walks, interpolation, shifting, mirroring and
// merging, used by the cross-checks after the scan.
#include "pwl/pwl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace {

// ORDER CORNERS
constexpr const char *kCornerNames[] = {"TYP", "MIN", "MAX"};
static_assert(std::size(kCornerNames) == PWL_CORNER_COUNT, "one name per corner");

constexpr double kMergeTolerance = 1e-5;  // voltages closer than this share one merged row
constexpr double kNudge = 1e-5;           // stands in for a segment of zero width

bool Usable(const RNGP &row, int iCorner) { return row.Given(COL_FIRST) && row.Given(iCorner + 1); }

// The rows of a list in list order, or in reverse order without touching the list.
class RowView {
 public:
  RowView() = default;
  // Reversed, the view starts at the last row and steps back.
  RowView(const RNGP_LIST &rows, bool bReversed)
      : pFirst_(rows.empty() ? nullptr : bReversed ? &rows.back() : rows.data()),
        uiSize_(rows.size()),
        iStep_(bReversed ? -1 : 1) {}

  size_t Size() const { return uiSize_; }
  bool Reversed() const { return iStep_ < 0; }
  const RNGP &At(size_t i) const { return pFirst_[static_cast<ptrdiff_t>(i) * iStep_]; }

 private:
  const RNGP *pFirst_ = nullptr;
  size_t uiSize_ = 0;
  ptrdiff_t iStep_ = 1;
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

// The rows of a view whose first column and column iColumn are given, in view order: the view
// itself where every row is (the usual case, read in place at no cost), else a copy of them.
class UsableRows {
 public:
  UsableRows() = default;
  UsableRows(const RowView &view, int iColumn) : view_(view) {
    auto usable = [iColumn](const RNGP &row) { return row.Given(COL_FIRST) && row.Given(iColumn); };
    size_t i = 0;
    while (i < view.Size() && usable(view.At(i))) ++i;
    if (i == view.Size()) return;
    bCopied_ = true;
    copy_.reserve(view.Size());
    for (size_t j = 0; j < view.Size(); ++j) {
      if (usable(view.At(j))) copy_.push_back(view.At(j));
    }
  }
  RowView View() const { return bCopied_ ? RowView(copy_, false) : view_; }
  bool InPlace() const { return !bCopied_; }

 private:
  RowView view_;
  bool bCopied_ = false;
  RNGP_LIST copy_;
};

// One corner of a curve as the walk sees it: the rows usable for the corner, in the order of
// the walk, and the curve's direction. It gives values only with a direction and a usable row.
struct CornerPoints {
  UsableRows rows;
  int iColumn = COL_TYP;
  int iDirection = 0;

  CornerPoints() = default;
  CornerPoints(const RowView &view, int iCorner, int iViewDirection)
      : iColumn(iCorner + 1), iDirection(iViewDirection) {
    if (iDirection != 0) rows = UsableRows(view, iColumn);
  }
  bool Valid() const { return iDirection != 0 && rows.View().Size() > 0; }
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// The walk's stop for x from an index of the points: reach[r + 1] is the extreme voltage among
// the points 1 to r + 1, and the first point not passed is the first whose running extreme x
// does not lie beyond. A voltage that compares false with everything (NaN) stops the walk, as
// the farthest would; an x that is beyond nothing (NaN) stays at the first point. Rarely needed,
// so kept out of the walk's path.
[[gnu::noinline]] size_t PlaceByIndex(const RowView &points, bool bUp, std::vector<double> &reach,
                                      double dX) {
  if (reach.empty()) {
    reach.reserve(points.Size());
    reach.push_back(bUp ? -kInf : kInf);  // reach[0] stands for no point passed
    for (size_t j = 1; j < points.Size(); ++j) {
      double dKey = points.At(j).Value(COL_FIRST);
      if (std::isnan(dKey)) dKey = bUp ? kInf : -kInf;
      reach.push_back(bUp ? std::max(reach.back(), dKey) : std::min(reach.back(), dKey));
    }
  }
  if (std::isnan(dX)) return 0;
  auto it = bUp ? std::lower_bound(reach.begin() + 1, reach.end(), dX)
                : std::lower_bound(reach.begin() + 1, reach.end(), dX, std::greater<double>());
  return static_cast<size_t>(it - (reach.begin() + 1));
}

template <bool kUp>
bool Beyond(double dX, double dV) {
  return kUp ? dX > dV : dX < dV;
}

// The segment the walk's answer at B = points[b] is read from, for the columns walked together:
// its other point O (the point after B, or where that repeats B's voltage or B is the last, the
// one before B, widened when it has no width) and the differences B - O, so that a column's
// value at x is O.y + (x - O.v) * (B.y - O.y) / (B.v - O.v). The choice of O depends on the
// voltages alone, so columns whose usable rows are the same share it.
template <int kCols>
struct Segment {
  double dVO = 0.0;
  double dDV = 0.0;
  double adYO[kCols] = {};
  double adDY[kCols] = {};
};

template <bool kUp, int kCols>
Segment<kCols> SegmentAt(const RowView &points, const int (&aiColumns)[kCols], size_t b) {
  const RNGP &pb = points.At(b);
  const bool bAfter =
      b + 1 < points.Size() && points.At(b + 1).Value(COL_FIRST) != pb.Value(COL_FIRST);
  const RNGP &po = points.At(bAfter ? b + 1 : b == 0 ? 0 : b - 1);
  Segment<kCols> seg;
  seg.dVO = po.Value(COL_FIRST);
  if (!bAfter && seg.dVO == pb.Value(COL_FIRST)) {
    seg.dVO = kUp ? seg.dVO + kNudge : seg.dVO - kNudge;
  }
  seg.dDV = pb.Value(COL_FIRST) - seg.dVO;
  for (int c = 0; c < kCols; ++c) {
    seg.adYO[c] = po.Value(aiColumns[c]);
    seg.adDY[c] = pb.Value(aiColumns[c]) - seg.adYO[c];
  }
  return seg;
}

// The walk along rows for the columns of points, which holds rows usable for every column: the
// answer at x is that of the row walk, from the first usable row on, moving to the next while x
// lies strictly beyond it in the curve's direction. Asked for rising x, the walk's stop never
// moves back, so it carries on from where the last answer stopped. Once an x falls back to or
// behind a point already passed (a zigzag table, or voltages merged within the tolerance), every
// later x is placed by a binary search over the running extreme of the voltages, built then; so
// no order of rows or abscissas makes a merge quadratic.
template <bool kUp, int kCols>
class Walker {
 public:
  Walker(const RowView &points, const int (&aiColumns)[kCols])
      : points_(points), uiLast_(points.Size() - 1) {
    std::copy(std::begin(aiColumns), std::end(aiColumns), aiColumns_);
    state_.dNext = uiLast_ > 0 ? points.At(1).Value(COL_FIRST) : kFar;
    state_.seg = SegmentAt<kUp>(points_, aiColumns_, 0);
  }

  // The values of the columns at the first-column values of uiRows rows, in row order, each
  // handed to emit(row index, column position, value); the walk goes on from the rows before.
  // It works on a copy of its state, which the values it hands out cannot alias, so that the
  // copy stays in registers.
  template <typename Emit>
  void Walk(const RNGP *pRows, size_t uiRows, Emit &emit) {
    State state = state_;
    for (size_t i = 0; i < uiRows; ++i) At(state, i, pRows[i].Value(COL_FIRST), emit);
    state_ = state;
  }

 private:
  static constexpr double kFar = kUp ? kInf : -kInf;  // beyond no x

  struct State {
    size_t k = 0;  // the point the walk stops at, B
    // The extreme voltage of the points passed, the near end of the axis while none is, and the
    // far end once the index answers: an x beyond it is beyond all of them, so the walk from the
    // start would pass them too.
    double dReach = -kFar;
    double dNext = kFar;  // the point after B
    Segment<kCols> seg;
  };

  template <typename Emit>
  void At(State &state, size_t uiRow, double dX, Emit &emit) {
    if (!Beyond<kUp>(dX, state.dReach)) {
      state.dReach = kFar;
      EmitAt(SegmentAt<kUp>(points_, aiColumns_, PlaceByIndex(points_, kUp, reach_, dX)), uiRow,
             dX, emit);
      return;
    }
    if (Beyond<kUp>(dX, state.dNext)) {
      double dVB = state.dNext;
      do {
        ++state.k;
        dVB = state.dNext;
        if (!Beyond<kUp>(state.dReach, dVB)) state.dReach = dVB;
        state.dNext = state.k < uiLast_ ? points_.At(state.k + 1).Value(COL_FIRST) : kFar;
      } while (Beyond<kUp>(dX, state.dNext));
      if (state.k < uiLast_ && state.dNext != dVB) {
        // The usual segment, B to the point after it, from the values at hand.
        Segment<kCols> &seg = state.seg;
        seg.dVO = state.dNext;
        seg.dDV = dVB - state.dNext;
        for (int c = 0; c < kCols; ++c) {
          seg.adYO[c] = points_.At(state.k + 1).Value(aiColumns_[c]);
          seg.adDY[c] = points_.At(state.k).Value(aiColumns_[c]) - seg.adYO[c];
        }
      } else {
        state.seg = SegmentAt<kUp>(points_, aiColumns_, state.k);
      }
    }
    EmitAt(state.seg, uiRow, dX, emit);
  }

  template <typename Emit>
  static void EmitAt(const Segment<kCols> &at, size_t uiRow, double dX, Emit &emit) {
    const double dT = dX - at.dVO;
    for (int c = 0; c < kCols; ++c) emit(uiRow, c, at.adYO[c] + dT * at.adDY[c] / at.dDV);
  }

  RowView points_;
  int aiColumns_[kCols] = {};
  size_t uiLast_;
  std::vector<double> reach_;  // the index, once needed
  State state_;
};

// The values of the columns at the first-column values of rows, in row order, each handed to
// emit(row index, column position, value).
template <bool kUp, int kCols, typename Emit>
void WalkRun(const RowView &points, const int (&aiColumns)[kCols], const RNGP *pRows, size_t uiRows,
             Emit emit) {
  Walker<kUp, kCols>(points, aiColumns).Walk(pRows, uiRows, emit);
}

// WalkRun in the curve's direction.
template <int kCols, typename Emit>
void Walk(const RowView &points, int iDirection, const int (&aiColumns)[kCols], const RNGP *pRows,
          size_t uiRows, Emit emit) {
  if (iDirection > 0) {
    WalkRun<true>(points, aiColumns, pRows, uiRows, emit);
  } else {
    WalkRun<false>(points, aiColumns, pRows, uiRows, emit);
  }
}

// One input of a merge: its rows with a given voltage, in increasing order where the table is
// decreasing, and its points for each corner filled (in the order of the merge's corners). A
// null input, or one without direction, has neither.
template <int kCorners>
struct MergeInput {
  UsableRows volts;
  CornerPoints corners[kCorners];

  MergeInput() = default;
  MergeInput(const CRV &crv, const int (&aiCorners)[kCorners]) {
    int iDirection = DirectionOf(RowView(crv.rows, false));
    if (iDirection == 0) return;  // adds no rows and can be interpolated for no corner
    RowView view(crv.rows, iDirection < 0);
    // Reversed, the rows are interpolated in their new order, whose direction is their own.
    int iViewDirection = view.Reversed() ? DirectionOf(view) : iDirection;
    bool bAllInPlace = true;
    for (int c = 0; c < kCorners; ++c) {
      corners[c] = CornerPoints(view, aiCorners[c], iViewDirection);
      bAllInPlace = bAllInPlace && corners[c].rows.InPlace();
    }
    // Where every row is usable for a corner, every row has its voltage.
    volts = bAllInPlace ? corners[0].rows : UsableRows(view, COL_FIRST);
  }

  // Walks the input along the rows for each corner it gives, handing emit(row, corner position,
  // value). Corners read in place use the same rows, so they share one walk.
  template <typename Emit>
  void WalkAll(const RNGP *pRows, size_t uiRows, Emit emit) const {
    bool bShared = true;
    int aiColumns[kCorners];
    for (int c = 0; c < kCorners; ++c) {
      bShared = bShared && corners[c].Valid() && (kCorners == 1 || corners[c].rows.InPlace());
      aiColumns[c] = corners[c].iColumn;
    }
    if (bShared) {
      Walk(corners[0].rows.View(), corners[0].iDirection, aiColumns, pRows, uiRows, emit);
      return;
    }
    for (int c = 0; c < kCorners; ++c) {
      if (!corners[c].Valid()) continue;
      const int aiOne[] = {corners[c].iColumn};
      Walk(corners[c].rows.View(), corners[c].iDirection, aiOne, pRows, uiRows,
           [&emit, c](size_t i, int, double dY) { emit(i, c, dY); });
    }
  }
};

// The next voltage of the merge of two inputs' voltages, taking the rows it stands for: false when
// both are used up.
inline bool NextVoltage(const RowView &va, const RowView &vb, size_t &uiA, size_t &uiB,
                        double &dVoltage) {
  if (uiA < va.Size() && uiB < vb.Size()) {
    double dA = va.At(uiA).Value(COL_FIRST);
    double dB = vb.At(uiB).Value(COL_FIRST);
    if (std::fabs(dA - dB) < kMergeTolerance) {
      dVoltage = dA;
      uiA++;
      uiB++;
    } else if (dA < dB) {
      dVoltage = dA;
      uiA++;
    } else {
      dVoltage = dB;
      uiB++;
    }
  } else if (uiA < va.Size()) {
    dVoltage = va.At(uiA++).Value(COL_FIRST);
  } else if (uiB < vb.Size()) {
    dVoltage = vb.At(uiB++).Value(COL_FIRST);
  } else {
    return false;
  }
  return true;
}

// The zero curve's value at x as its walk computes it, 0 + (x - v) * 0 / (1 - 0) for a point v
// of it: +0 wherever x is finite, else the NaN that x * 0 makes, so that a sum with it keeps the
// very bits the walk gave.
double ZeroCurveAt(double dX) { return std::isfinite(dX) ? 0.0 : dX * 0.0; }

// The merge of A and B into rows (emptied first, its storage reused), the corners listed filled.
// The voltages come first; then each input is walked along all of them, A's values stored and
// B's added, so each corner holds A + B, an input that gives nothing adding 0.
template <int kCorners>
void MergeInto(const CRV *pA, const CRV *pB, const int (&aiCorners)[kCorners], RNGP_LIST &rows) {
  const MergeInput<kCorners> a = pA ? MergeInput<kCorners>(*pA, aiCorners) : MergeInput<kCorners>();
  const MergeInput<kCorners> b = pB ? MergeInput<kCorners>(*pB, aiCorners) : MergeInput<kCorners>();
  const RowView va = a.volts.View();
  const RowView vb = b.volts.View();
  rows.clear();
  rows.reserve(va.Size() + vb.Size());
  size_t uiA = 0, uiB = 0;
  double dVoltage = 0.0;
  while (NextVoltage(va, vb, uiA, uiB, dVoltage)) {
    rows.emplace_back().Set(COL_FIRST, dVoltage, VAL_GIVEN);
  }

  RNGP *pRows = rows.data();
  const size_t uiRows = rows.size();
  std::array<int, kCorners> aiColumns{};
  for (int c = 0; c < kCorners; ++c) aiColumns[c] = aiCorners[c] + 1;
  auto add = [pRows, aiColumns](size_t i, int c, double dY) {
    pRows[i].Set(aiColumns[c], pRows[i].Value(aiColumns[c]) + dY, VAL_GIVEN);
  };
  // Without A a column keeps 0.0, its value for A; without B, 0.0 is added; a corner neither
  // gives stays absent.
  a.WalkAll(pRows, uiRows, [pRows, aiColumns](size_t i, int c, double dY) {
    pRows[i].Set(aiColumns[c], dY, VAL_GIVEN);
  });
  if (pB == PWL_ZeroCurve()) {
    // Every model's tables are merged with the zero curve; its value needs no walk.
    for (size_t i = 0; i < uiRows; ++i) {
      const double dZero = ZeroCurveAt(pRows[i].Value(COL_FIRST));
      for (int c = 0; c < kCorners; ++c) add(i, c, dZero);
    }
    return;
  }
  b.WalkAll(pRows, uiRows, add);
  for (int c = 0; c < kCorners; ++c) {
    if (a.corners[c].Valid() && !b.corners[c].Valid()) {
      for (size_t i = 0; i < uiRows; ++i) add(i, c, 0.0);
    }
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
  size_t uiRow = FirstVoltageIn(RowView(rows, false), uiFrom);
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

int PWL_Direction(const RNGP_LIST &rows) { return DirectionOf(RowView(rows, false)); }

int PWL_Interpolate(const CRV *pCurve, double dX, int iCorner, double &dY) {
  if (pCurve == nullptr || pCurve->rows.empty()) return 0;
  if (iCorner < 0 || iCorner >= PWL_CORNER_COUNT) return 0;
  RowView view(pCurve->rows, false);
  const CornerPoints corner(view, iCorner, DirectionOf(view));
  if (!corner.Valid()) return 0;
  RNGP at;
  at.Set(COL_FIRST, dX, VAL_GIVEN);
  const int aiColumn[] = {corner.iColumn};
  Walk(corner.rows.View(), corner.iDirection, aiColumn, &at, 1,
       [&dY](size_t, int, double dValue) { dY = dValue; });
  return 1;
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
    RPT_Bug(MSG_CURVE_OUT_OF_MEMORY);
    return nullptr;
  }
  try {
    static constexpr int kAll[] = {CORNER_MIN, CORNER_TYP, CORNER_MAX};
    MergeInto(pA, pB, kAll, pResult->rows);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
  return pResult;
}

int PWL_MergeCorner(const CRV *pA, const CRV *pB, int iCorner, CRV &result) {
  if (iCorner < 0 || iCorner >= PWL_CORNER_COUNT) return 0;
  try {
    const int aiOne[] = {iCorner};
    MergeInto(pA, pB, aiOne, result.rows);
  } catch (const std::bad_alloc &) {
    result.rows.clear();
    return 0;
  }
  return 1;
}

// One input of a lazy merge: its points for the corner, and its walk along the merged rows in its
// direction, where it gives the corner.
struct PWL_LAZYMERGE::INPUT {
  MergeInput<1> points;
  std::optional<Walker<true, 1>> up;
  std::optional<Walker<false, 1>> down;

  void Start(const CRV *pCrv, const int (&aiCorner)[1]) {
    up.reset();
    down.reset();
    points = pCrv ? MergeInput<1>(*pCrv, aiCorner) : MergeInput<1>();
    const CornerPoints &corner = points.corners[0];
    if (!corner.Valid()) return;
    const int aiColumn[] = {corner.iColumn};
    if (corner.iDirection > 0) {
      up.emplace(corner.rows.View(), aiColumn);
    } else {
      down.emplace(corner.rows.View(), aiColumn);
    }
  }
  bool Gives() const { return up.has_value() || down.has_value(); }
  template <typename Emit>
  void Walk(const RNGP *pRows, size_t uiRows, Emit &emit) {
    if (up) {
      up->Walk(pRows, uiRows, emit);
    } else {
      down->Walk(pRows, uiRows, emit);
    }
  }
};

PWL_LAZYMERGE::PWL_LAZYMERGE() : pA_(std::make_unique<INPUT>()), pB_(std::make_unique<INPUT>()) {}
PWL_LAZYMERGE::~PWL_LAZYMERGE() = default;

int PWL_LAZYMERGE::Start(const CRV *pA, const CRV *pB, int iCorner) {
  rows_.clear();
  uiA_ = uiB_ = 0;
  bEnded_ = true;
  if (iCorner < 0 || iCorner >= PWL_CORNER_COUNT) return 0;
  try {
    const int aiCorner[] = {iCorner};
    pA_->Start(pA, aiCorner);
    pB_->Start(pB, aiCorner);
    // As many rows as the whole merge makes: a row once made never moves.
    rows_.reserve(pA_->points.volts.View().Size() + pB_->points.volts.View().Size());
  } catch (const std::bad_alloc &) {
    return 0;
  }
  iColumn_ = iCorner + 1;
  bEnded_ = false;
  return 1;
}

// The rows are made a few at a time, by the steps of MergeInto on each few: their voltages, A's
// values stored, B's added (0 without B).
const RNGP *PWL_LAZYMERGE::MakeUpTo(size_t uiRow) {
  constexpr size_t kFew = 8;
  const RowView va = pA_->points.volts.View();
  const RowView vb = pB_->points.volts.View();
  const int iColumn = iColumn_;
  while (rows_.size() <= uiRow && !bEnded_) {
    const size_t uiFirst = rows_.size();
    double dVoltage = 0.0;
    while (rows_.size() - uiFirst < kFew && NextVoltage(va, vb, uiA_, uiB_, dVoltage)) {
      rows_.emplace_back().Set(COL_FIRST, dVoltage, VAL_GIVEN);
    }
    RNGP *pRows = rows_.data() + uiFirst;
    const size_t uiRows = rows_.size() - uiFirst;
    if (uiRows < kFew) bEnded_ = true;
    auto store = [pRows, iColumn](size_t i, int, double dY) { pRows[i].Set(iColumn, dY, VAL_GIVEN); };
    auto add = [pRows, iColumn](size_t i, int, double dY) {
      pRows[i].Set(iColumn, pRows[i].Value(iColumn) + dY, VAL_GIVEN);
    };
    if (pA_->Gives()) pA_->Walk(pRows, uiRows, store);
    if (pB_->Gives()) {
      pB_->Walk(pRows, uiRows, add);
    } else if (pA_->Gives()) {
      for (size_t i = 0; i < uiRows; ++i) add(i, 0, 0.0);
    }
  }
  return uiRow < rows_.size() ? &rows_[uiRow] : nullptr;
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
