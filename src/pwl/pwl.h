// pwl.h — a table of rows seen as a piecewise-linear curve: walks over the rows usable for one
// corner, interpolation, moving and mirroring the abscissa, the sum of two curves, and the rail
// voltages of a model. The cross-checks build their combined VI curves from these.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "crv/crv.h"
#include "mdl/mdl.h"

// ORDER CORNERS: a corner's column in a row is the corner plus 1 (COL_TYP, COL_MIN, COL_MAX).
enum PWL_Corner : int { CORNER_TYP = 0, CORNER_MIN = 1, CORNER_MAX = 2 };
inline constexpr int PWL_CORNER_COUNT = 3;
static_assert(COL_TYP == CORNER_TYP + 1 && COL_MIN == CORNER_MIN + 1 && COL_MAX == CORNER_MAX + 1,
              "corner columns follow the corner numbers");

// The walks return a row index, or PWL_NO_ROW when there is no such row.
inline constexpr size_t PWL_NO_ROW = static_cast<size_t>(-1);

// "TYP", "MIN", "MAX"; "UNK" for any other number.
const char *PWL_CornerName(int iCorner);

// 1 with the corner's value when the triple exists and that corner is given; else 0, dOut
// untouched.
int PWL_RngCorner(const std::optional<RNG> &triple, int iCorner, double &dOut);

// The four rails of a model for a corner. Each starts at 0 and is overwritten by every source
// that gives a value, typical first, then the corner's own: a reference keyword overrides the
// voltage range, a corner's value the typical one.
void PWL_ReferenceVoltages(const MDL &mdl, int iCorner, double &dPowerClamp, double &dPullup,
                           double &dGndClamp, double &dPulldown);

// Reverses the rows in place.
void PWL_Reverse(RNGP_LIST &rows);

// 1 when fewer than two rows are usable for the corner (first column and corner given).
int PWL_TooFewPoints(const RNGP_LIST &rows, int iCorner);

// The first row from uiFrom on (or after uiRow) with a given first column. Outputs are written
// only when a row is returned; uiRow may be PWL_NO_ROW.
size_t PWL_FirstVoltage(const RNGP_LIST &rows, size_t uiFrom, double &dVoltage);
size_t PWL_NextVoltage(const RNGP_LIST &rows, size_t uiRow, double &dVoltage);

// The same for rows usable for a corner; PWL_LastPoint searches backwards from the last row.
size_t PWL_FirstPoint(const RNGP_LIST &rows, size_t uiFrom, int iCorner, double &dVoltage,
                      double &dValue);
size_t PWL_NextPoint(const RNGP_LIST &rows, size_t uiRow, int iCorner, double &dVoltage,
                     double &dValue);
size_t PWL_LastPoint(const RNGP_LIST &rows, int iCorner, double &dVoltage, double &dValue);

// Add to, or mirror, the first column of every row where it is not absent.
void PWL_Shift(RNGP_LIST &rows, double dOffset);
void PWL_Negate(RNGP_LIST &rows);

// +1 or -1 from the first two consecutive given voltages that differ; 0 when there are none.
int PWL_Direction(const RNGP_LIST &rows);

// The corner's value at x, following the rows in list order (a decreasing table is walked as
// it stands) and extending the end segments. Returns 0 when the curve gives none (null, no
// direction, no usable row).
int PWL_Interpolate(const CRV *pCurve, double dX, int iCorner, double &dY);

// Each corner of the row becomes the sum of both curves at x (a curve that gives nothing adds
// 0); a corner that neither curve gives is left as it is. Either curve may be null.
void PWL_SumAt(const CRV *pA, const CRV *pB, double dX, RNGP &row);

// The sum of two curves on the union of their voltages, increasing, one row per voltage
// (voltages closer than 1e-5 give one row, at A's). A decreasing input is taken in reverse
// order; the inputs are not changed. Either may be null. Null only when memory ran out.
std::unique_ptr<CRV> PWL_Merge(const CRV *pA, const CRV *pB);

// The rows of PWL_Merge(A, B) with only the corner's column filled (the others absent), into
// result, whose storage is reused: a check that reads one corner pays for one. result must not
// be one of the inputs. 1, or 0 with result emptied when memory ran out.
int PWL_MergeCorner(const CRV *pA, const CRV *pB, int iCorner, CRV &result);

// The rows of PWL_MergeCorner(A, B, iCorner), made only as they are asked for, in order: a check
// that reads a merged curve from its start and stops early pays for little more than the rows it
// reads. A and B must stay as they are while rows are asked for.
class PWL_LAZYMERGE {
 public:
  PWL_LAZYMERGE();
  ~PWL_LAZYMERGE();
  PWL_LAZYMERGE(const PWL_LAZYMERGE &) = delete;
  PWL_LAZYMERGE &operator=(const PWL_LAZYMERGE &) = delete;

  // Starts the merge afresh, with no row made (the rows' storage is reused). 1, or 0 when memory
  // ran out or the corner is none: then it has no rows.
  int Start(const CRV *pA, const CRV *pB, int iCorner);
  // The merged row at uiRow, made with those before it where they are not yet; nullptr past the
  // last row. Making rows may throw std::bad_alloc (a zigzag input's index).
  const RNGP *Row(size_t uiRow) { return uiRow < rows_.size() ? &rows_[uiRow] : MakeUpTo(uiRow); }

 private:
  const RNGP *MakeUpTo(size_t uiRow);

  struct INPUT;
  std::unique_ptr<INPUT> pA_;
  std::unique_ptr<INPUT> pB_;
  RNGP_LIST rows_;
  size_t uiA_ = 0;  // the inputs' voltages taken so far
  size_t uiB_ = 0;
  int iColumn_ = COL_TYP;
  bool bEnded_ = true;
};

// The shared curve of no current anywhere: rows at 0 V and 1 V, all corners 0.
const CRV *PWL_ZeroCurve();
