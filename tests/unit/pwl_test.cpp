// Curve arithmetic: walks per corner, direction, interpolation, merging and the model's rails.
#include "pwl/pwl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "capture.h"

namespace {

// Test tables: kNA marks an "NA" column, kAbsent a column that was never read.
const double kNA = std::numeric_limits<double>::quiet_NaN();
// Marks a column only within the test tables. MakeRow turns it into a state, so an infinite
// voltage or current cannot be written in a table.
const double kAbsent = std::numeric_limits<double>::infinity();
// A given value that compares false with everything, as sums of infinite rails can produce.
const double kGivenNaN = -1e300;

// The members stand in the order of the row's columns, voltage first, so MakeRow can copy them by
// index.
struct R {
  double v;
  double typ;
  double min;
  double max;
};

// The three markers become states: NA and absent columns both store 0.0 and differ only in their
// state, while kGivenNaN becomes a real NaN that counts as given. NA has to be found with isnan,
// since a NaN is equal to nothing, not even itself.
RNGP MakeRow(const R &r) {
  RNGP row;
  const double ad[4] = {r.v, r.typ, r.min, r.max};
  for (int i = 0; i < 4; ++i) {
    if (std::isnan(ad[i])) {
      row.Set(i, 0.0, VAL_NA);
    } else if (ad[i] == kAbsent) {
      row.Set(i, 0.0, VAL_ABSENT);
    } else if (ad[i] == kGivenNaN) {
      row.Set(i, std::numeric_limits<double>::quiet_NaN(), VAL_GIVEN);
    } else {
      row.Set(i, ad[i], VAL_GIVEN);
    }
  }
  return row;
}

CRV Curve(std::initializer_list<R> rows) {
  CRV crv;
  for (const R &r : rows) crv.rows.push_back(MakeRow(r));
  return crv;
}

// A table whose three corners hold the same current.
CRV Same(std::initializer_list<std::pair<double, double>> points) {
  CRV crv;
  for (auto [v, i] : points) crv.rows.push_back(MakeRow({v, i, i, i}));
  return crv;
}

// Comparing bytes tells 0.0 from -0.0, which == would not. Two NaNs count as the same whatever
// their bits, because their payload carries no meaning here.
bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool SameRows(const RNGP_LIST &a, const RNGP_LIST &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      if (a[i].State(c) != b[i].State(c) || !SameBits(a[i].Value(c), b[i].Value(c))) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The procedures exactly as described, row by row: the oracle for the indexed implementation.

size_t RefFirstVoltage(const RNGP_LIST &rows, size_t i) {
  // The search includes row i itself, so callers pass the row after the current one to move on. An
  // index past the end gives PWL_NO_ROW.
  for (; i < rows.size(); ++i) {
    if (rows[i].Given(COL_FIRST)) return i;
  }
  return PWL_NO_ROW;
}

// Compares neighbouring given voltages and lets the first difference decide: 1, 1, 0, 5 is
// decreasing although it rises later. A NaN is neither greater nor less, so it is passed over like
// an equal voltage.
int RefDirection(const RNGP_LIST &rows) {
  size_t a = RefFirstVoltage(rows, 0);
  if (a == PWL_NO_ROW) return 0;
  for (size_t b = RefFirstVoltage(rows, a + 1); b != PWL_NO_ROW;
       a = b, b = RefFirstVoltage(rows, b + 1)) {
    if (rows[a].Value(0) > rows[b].Value(0)) return -1;
    if (rows[a].Value(0) < rows[b].Value(0)) return 1;
  }
  return 0;
}

// A point needs both its voltage and the current of the corner. Corners count from 0 and column 0
// is the voltage, hence c + 1.
size_t RefPoint(const RNGP_LIST &rows, size_t i, int c) {
  for (; i < rows.size(); ++i) {
    if (rows[i].Given(COL_FIRST) && rows[i].Given(c + 1)) return i;
  }
  return PWL_NO_ROW;
}

bool RefInterpolate(const RNGP_LIST &rows, double x, int c, double &y) {
  if (rows.empty()) return false;
  int d = RefDirection(rows);
  // Without a direction there is no telling which way to walk, so a table with a single voltage
  // gives no value even when it has currents.
  if (d == 0) return false;
  size_t b = RefPoint(rows, 0, c);
  if (b == PWL_NO_ROW) return false;
  // Here b is the row where the segment starts, a the usable row before it and n the next one.
  // While only one row is usable, a and b stay the same.
  size_t a = b;
  size_t n;
  for (;;) {
    n = RefPoint(rows, b + 1, c);
    if (n == PWL_NO_ROW) break;
    double vn = rows[n].Value(0);
    // The comparison is strict, so an x equal to a voltage stays on the segment that ends there.
    // With rows (0,0), (1,1), (1,3), (2,4), x = 1 gives 1, while x = 1.5 walks on to (1,3) and
    // gives 3.5.
    if ((d == 1 && x > vn) || (d == -1 && x < vn)) {
      a = b;
      b = n;
    } else {
      break;
    }
  }
  double vb = rows[b].Value(0), yb = rows[b].Value(c + 1);
  double vo, yo;
  // The segment normally runs from b to n. When there is no next row, or it has the same voltage,
  // the row before b serves as the other end, which extends the last segment beyond the table.
  if (n != PWL_NO_ROW && rows[n].Value(0) != vb) {
    vo = rows[n].Value(0);
    yo = rows[n].Value(c + 1);
  } else {
    vo = rows[a].Value(0);
    yo = rows[a].Value(c + 1);
    // Two equal voltages would divide by zero, so the other end is moved by 1e-5 along the table's
    // direction. With a single usable row both currents are equal, and the result is that current
    // for any x.
    if (vo == vb) vo = d == -1 ? vo - 1e-5 : vo + 1e-5;
  }
  // The order of the operations matters: the results are compared bit for bit, and an equivalent
  // formula may round differently.
  y = yo + (x - vo) * (yb - yo) / (vb - vo);
  return true;
}

// Both tables are taken by value because a decreasing one is reversed here, and the caller's rows
// must stay as they are.
RNGP_LIST RefMerge(RNGP_LIST a, RNGP_LIST b) {
  int da = RefDirection(a), db = RefDirection(b);
  if (da == -1) std::reverse(a.begin(), a.end());
  if (db == -1) std::reverse(b.begin(), b.end());
  // A table without direction gives no voltages to the result, and RefInterpolate gives no
  // currents from it either.
  size_t ca = da == 0 ? PWL_NO_ROW : RefFirstVoltage(a, 0);
  size_t cb = db == 0 ? PWL_NO_ROW : RefFirstVoltage(b, 0);
  RNGP_LIST out;
  while (ca != PWL_NO_ROW || cb != PWL_NO_ROW) {
    double v;
    if (ca != PWL_NO_ROW && cb != PWL_NO_ROW) {
      double va = a[ca].Value(0), vb = b[cb].Value(0);
      // Voltages closer than 1e-5 share one row at the voltage of a, and both walks move on;
      // otherwise only the walk that supplied the lower voltage does.
      if (std::fabs(va - vb) < 1e-5) {
        v = va;
        ca = RefFirstVoltage(a, ca + 1);
        cb = RefFirstVoltage(b, cb + 1);
      } else if (va < vb) {
        v = va;
        ca = RefFirstVoltage(a, ca + 1);
      } else {
        // This branch is also taken when either voltage is a NaN, since both comparisons above are
        // then false, so the loop still moves on.
        v = vb;
        cb = RefFirstVoltage(b, cb + 1);
      }
    } else if (ca != PWL_NO_ROW) {
      v = a[ca].Value(0);
      ca = RefFirstVoltage(a, ca + 1);
    } else {
      v = b[cb].Value(0);
      cb = RefFirstVoltage(b, cb + 1);
    }
    RNGP row;
    row.Set(COL_FIRST, v, VAL_GIVEN);
    for (int c : {CORNER_MIN, CORNER_TYP, CORNER_MAX}) {
      // Starting from zero lets a table that gives no value drop out of the sum. The column stays
      // absent only when neither table gives one, which keeps "no data" apart from a current of
      // zero.
      double ya = 0.0, yb = 0.0;
      bool ga = RefInterpolate(a, v, c, ya);
      bool gb = RefInterpolate(b, v, c, yb);
      if (ga || gb) row.Set(c + 1, ya + yb, VAL_GIVEN);
    }
    out.push_back(row);
  }
  return out;
}

// Tables of every shape the readers let through: increasing, decreasing, zigzag, repeated
// voltages, NA and absent columns, voltages on a coarse grid so that abscissas coincide.
CRV RandomTable(std::mt19937 &gen, int iShape) {
  std::uniform_int_distribution<int> count(0, 9);
  std::uniform_int_distribution<int> grid(-8, 8);
  std::uniform_real_distribution<double> current(-2.0, 2.0);
  std::uniform_int_distribution<int> odd(0, 9);
  int n = count(gen);
  std::vector<double> volts;
  // Voltages run from -2 to 2 in steps of 0.25, which a double holds exactly, so repeats within a
  // table and between two tables are truly equal.
  for (int i = 0; i < n; ++i) volts.push_back(grid(gen) * 0.25);
  // Shape 0 is increasing and shape 1 decreasing; any other shape keeps the drawn order and so
  // zigzags.
  if (iShape == 0) std::sort(volts.begin(), volts.end());
  if (iShape == 1) std::sort(volts.rbegin(), volts.rend());
  CRV crv;
  std::uniform_int_distribution<int> rare(0, 199);
  for (double v : volts) {
    // About one row in 200 gets a NaN as a given voltage: rare enough that most tables keep a
    // plain order, but certain to turn up over thousands of tables.
    if (rare(gen) == 0) v = kGivenNaN;
    // One column in ten becomes NA, and a second draw makes one in ten of the rest absent. This
    // applies to the voltage too, so whole rows can drop out of the walks.
    auto column = [&](double x) { return odd(gen) == 0 ? kNA : odd(gen) == 1 ? kAbsent : x; };
    crv.rows.push_back(
        MakeRow({column(v), column(current(gen)), column(current(gen)), column(current(gen))}));
  }
  return crv;
}

// Longer tables whose voltages sit near a coarse grid, closer together than the merge tolerance
// or just beyond it, so that merged voltages step back and a curve is asked again for a segment
// it has passed; zigzags and swings growing about zero send the abscissas back a long way.
CRV RandomLongTable(std::mt19937 &gen, int iShape) {
  std::uniform_int_distribution<int> count(0, 60);
  std::uniform_int_distribution<int> grid(-12, 12);
  std::uniform_int_distribution<int> pick(0, 6);
  std::uniform_real_distribution<double> current(-2.0, 2.0);
  std::uniform_int_distribution<int> odd(0, 19);
  // Two voltages of one grid point may differ by 8e-6 (4e-6 and -4e-6), which is within the merge
  // tolerance of 1e-5, or by 1.8e-5 (9e-6 and -9e-6), which is not.
  const double adJitter[] = {0.0, 4e-6, -4e-6, 9e-6, -9e-6, 1.1e-5, -1.1e-5};
  int n = count(gen);
  std::vector<double> volts;
  for (int i = 0; i < n; ++i) {
    // Shape 3 gives 0, -0.125, 0.25, -0.375 and so on, swinging wider with each row.
    double v = iShape == 3 ? (i % 2 == 0 ? 1 : -1) * i * 0.125 : grid(gen) * 0.25;
    volts.push_back(v + adJitter[pick(gen)]);
  }
  // Sorting comes after the jitter, so shapes 0 and 1 are still truly ordered.
  if (iShape == 0) std::sort(volts.begin(), volts.end());
  if (iShape == 1) std::sort(volts.rbegin(), volts.rend());
  CRV crv;
  for (double v : volts) {
    auto column = [&](double x) { return odd(gen) == 0 ? kNA : odd(gen) == 1 ? kAbsent : x; };
    crv.rows.push_back(
        MakeRow({column(v), column(current(gen)), column(current(gen)), column(current(gen))}));
  }
  return crv;
}

// ---------------------------------------------------------------------------------------------

TEST(PwlCornerName, NamesAndUnknown) {
  EXPECT_STREQ(PWL_CornerName(CORNER_TYP), "TYP");
  EXPECT_STREQ(PWL_CornerName(CORNER_MIN), "MIN");
  EXPECT_STREQ(PWL_CornerName(CORNER_MAX), "MAX");
  EXPECT_STREQ(PWL_CornerName(3), "UNK");
  EXPECT_STREQ(PWL_CornerName(-1), "UNK");
}

TEST(PwlWalks, SkipRowsNotUsableForTheCorner) {
  // Rows 0 and 2 have no given voltage and serve no corner. That leaves rows 3, 4 and 5 for MIN,
  // rows 1, 3 and 4 for TYP and row 1 alone for MAX.
  CRV crv = Curve({{kNA, 1, 1, 1},
                   {0, 2, kNA, 2},
                   {kAbsent, 3, 3, 3},
                   {1, 4, 4, kNA},
                   {2, 5, 5, kNA},
                   {3, kAbsent, 6, kNA}});
  double v = -9, y = -9;
  EXPECT_EQ(PWL_FirstPoint(crv.rows, 0, CORNER_MIN, v, y), 3u);
  EXPECT_EQ(v, 1.0);
  EXPECT_EQ(y, 4.0);
  EXPECT_EQ(PWL_NextPoint(crv.rows, 3, CORNER_MIN, v, y), 4u);
  EXPECT_EQ(PWL_LastPoint(crv.rows, CORNER_MIN, v, y), 5u);
  EXPECT_EQ(y, 6.0);
  EXPECT_EQ(PWL_LastPoint(crv.rows, CORNER_TYP, v, y), 4u);
  EXPECT_EQ(PWL_LastPoint(crv.rows, CORNER_MAX, v, y), 1u);
  EXPECT_EQ(PWL_FirstVoltage(crv.rows, 0, v), 1u);
  // A walk over voltages ignores the currents, so it steps from row 1 over the absent voltage of
  // row 2 to row 3.
  EXPECT_EQ(PWL_NextVoltage(crv.rows, 1, v), 3u);
  EXPECT_EQ(v, 1.0);

  // No row: nothing returned, outputs untouched.
  v = y = -9;
  EXPECT_EQ(PWL_NextPoint(crv.rows, 5, CORNER_MIN, v, y), PWL_NO_ROW);
  // A walk that has ended may be continued: PWL_NO_ROW as the starting row gives PWL_NO_ROW again.
  EXPECT_EQ(PWL_NextPoint(crv.rows, PWL_NO_ROW, CORNER_MIN, v, y), PWL_NO_ROW);
  EXPECT_EQ(PWL_NextVoltage(crv.rows, PWL_NO_ROW, v), PWL_NO_ROW);
  EXPECT_EQ(PWL_LastPoint(RNGP_LIST{}, CORNER_TYP, v, y), PWL_NO_ROW);
  EXPECT_EQ(v, -9.0);
  EXPECT_EQ(y, -9.0);
}

TEST(PwlTooFewPoints, CountsUsableRowsOfTheCorner) {
  CRV maxNA = Curve({{0, 1, 1, kNA}, {1, 2, 2, kNA}});
  EXPECT_EQ(PWL_TooFewPoints(RNGP_LIST{}, CORNER_TYP), 1);
  EXPECT_EQ(PWL_TooFewPoints(maxNA.rows, CORNER_MAX), 1);
  EXPECT_EQ(PWL_TooFewPoints(maxNA.rows, CORNER_TYP), 0);
  // Two rows, but the NA voltage leaves one usable point, and a curve needs at least two.
  CRV naVoltage = Curve({{kNA, 1, 1, 1}, {1, 2, 2, 2}});
  EXPECT_EQ(PWL_TooFewPoints(naVoltage.rows, CORNER_TYP), 1);
}

TEST(PwlDirection, FirstTwoDifferingGivenVoltages) {
  struct Case {
    CRV crv;
    int iDirection;
  };
  // Equal voltages and rows without a given voltage are passed over, and nothing after the first
  // difference counts. In the last case the given voltages are 2 and 1, so the table is
  // decreasing.
  const Case cases[] = {
      {Curve({}), 0},
      {Same({{1, 0}}), 0},
      {Same({{1, 0}, {1, 1}, {1, 2}}), 0},
      {Same({{0, 0}, {1, 0}}), 1},
      {Same({{1, 0}, {0, 0}}), -1},
      {Same({{1, 0}, {1, 0}, {0, 0}, {5, 0}}), -1},
      {Same({{0, 0}, {1, 0}, {2, 0}, {1, 0}, {3, 0}}), 1},
      {Curve({{kNA, 0, 0, 0}, {2, 0, 0, 0}, {kAbsent, 0, 0, 0}, {1, 0, 0, 0}}), -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(PWL_Direction(cases[i].crv.rows), cases[i].iDirection) << "case " << i;
  }
}

TEST(PwlShiftNegate, MoveEveryVoltageThatIsNotAbsent) {
  CRV crv = Curve({{1, 5, 5, 5}, {kAbsent, 6, 6, 6}, {kNA, 7, 7, 7}, {-2, 8, 8, 8}});
  PWL_Negate(crv.rows);
  PWL_Shift(crv.rows, 3.3);
  // The expected value repeats the arithmetic of the two calls, negate and then add, so that it
  // rounds the same way and can be compared exactly.
  EXPECT_EQ(crv.rows[0].Value(COL_FIRST), -1.0 + 3.3);
  EXPECT_EQ(crv.rows[1].Value(COL_FIRST), 0.0);
  EXPECT_EQ(crv.rows[1].State(COL_FIRST), VAL_ABSENT);
  // An NA voltage stores 0.0 and is moved like a given one, yet keeps its state; only absent
  // voltages stay at 0.0.
  EXPECT_EQ(crv.rows[2].Value(COL_FIRST), 3.3);
  EXPECT_EQ(crv.rows[2].State(COL_FIRST), VAL_NA);
  EXPECT_EQ(crv.rows[3].Value(COL_FIRST), 2.0 + 3.3);
  EXPECT_EQ(crv.rows[3].Value(COL_TYP), 8.0);
}

TEST(PwlReverse, InPlace) {
  CRV crv = Same({{0, 1}, {1, 2}, {2, 3}});
  PWL_Reverse(crv.rows);
  EXPECT_EQ(crv.rows[0].Value(COL_FIRST), 2.0);
  EXPECT_EQ(crv.rows[2].Value(COL_TYP), 1.0);
}

TEST(PwlInterpolate, OwnVoltagesMidpointsAndExtensionBothWays) {
  const CRV up = Same({{0, 0}, {1, 1}, {2, 4}});
  const CRV down = Same({{2, 4}, {1, 1}, {0, 0}});
  struct Case {
    double dX;
    double dY;
  };
  // Outside the table the nearest segment is extended: at 3 the slope of 3 leads from 4 to 7, and
  // at -1 the slope of 1 leads to -1. These numbers are exact in binary, so both directions must
  // give exactly the same result.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 4}, {0.5, 0.5}, {1.5, 2.5}, {3, 7}, {-1, -1}};
  for (const CRV *pCrv : {&up, &down}) {
    for (const Case &c : cases) {
      for (int iCorner : {CORNER_TYP, CORNER_MIN, CORNER_MAX}) {
        double y = -99;
        EXPECT_EQ(PWL_Interpolate(pCrv, c.dX, iCorner, y), 1);
        EXPECT_EQ(y, c.dY) << "x " << c.dX << (pCrv == &up ? " increasing" : " decreasing");
      }
    }
  }
}

TEST(PwlInterpolate, OneUsableRowGivesItsValueEverywhere) {
  // The minimum is usable in row 0 alone, but the direction comes from the voltages 0, 1 and 2 of
  // all rows. That is why a value is given here, while a table with a single voltage gives none.
  const CRV crv = Curve({{0, 1, 5, 1}, {1, 2, kNA, 2}, {2, 3, kNA, 3}});
  for (double x : {-3.0, 0.0, 0.5, 10.0}) {
    double y = -99;
    EXPECT_EQ(PWL_Interpolate(&crv, x, CORNER_MIN, y), 1);
    EXPECT_EQ(y, 5.0) << x;
  }
}

TEST(PwlInterpolate, RepeatedVoltages) {
  // Within the table the second row of a repeated voltage starts the next segment; at the end
  // of a table the zero-width last segment is widened by 1e-5.
  const CRV step = Same({{0, 0}, {1, 1}, {1, 3}, {2, 4}});
  const CRV endStep = Same({{0, 0}, {1, 2}, {1, 3}});
  struct Case {
    const CRV *pCrv;
    double dX;
    double dY;
  };
  // In endStep the last two rows share 1 V, so the earlier one is moved to 1.00001 V. The slope
  // becomes about -100000, and at 2 V the curve reads about -99997.
  const Case cases[] = {
      {&step, 1.0, 1.0},
      {&step, 1.5, 3.5},
      {&step, 3.0, 5.0},
      {&endStep, 2.0, 2.0 + (2.0 - (1.0 + 1e-5)) * (3.0 - 2.0) / (1.0 - (1.0 + 1e-5))},
  };
  for (const Case &c : cases) {
    double y = -99;
    EXPECT_EQ(PWL_Interpolate(c.pCrv, c.dX, CORNER_TYP, y), 1);
    EXPECT_EQ(y, c.dY) << c.dX;
  }
}

TEST(PwlInterpolate, NoValue) {
  const CRV empty;
  // Currents are there, but both voltages are equal, so the table has no direction.
  const CRV flat = Same({{1, 0}, {1, 2}});
  // The table has a direction, but no row is usable for the typical corner.
  const CRV naTyp = Curve({{0, kNA, 1, 1}, {1, kNA, 1, 1}});
  double y = -99;
  EXPECT_EQ(PWL_Interpolate(nullptr, 0.0, CORNER_TYP, y), 0);
  EXPECT_EQ(PWL_Interpolate(&empty, 0.0, CORNER_TYP, y), 0);
  EXPECT_EQ(PWL_Interpolate(&flat, 0.0, CORNER_TYP, y), 0);
  EXPECT_EQ(PWL_Interpolate(&naTyp, 0.0, CORNER_TYP, y), 0);
  // None of the four failed calls may have written to y.
  EXPECT_EQ(y, -99.0);
}

TEST(PwlInterpolate, AgreesBitForBitWithTheRowWalkOnAnyTable) {
  std::mt19937 gen(12345);
  std::uniform_real_distribution<double> anywhere(-3.0, 3.0);
  for (int iTable = 0; iTable < 3000; ++iTable) {
    CRV crv = RandomTable(gen, iTable % 3);
    std::vector<double> xs;
    for (const RNGP &row : crv.rows) {
      // Each table is asked at its own voltages, half a grid step above them, and at the next
      // double below them, where a wrong choice between < and <= would pick another segment.
      xs.push_back(row.Value(COL_FIRST));
      xs.push_back(row.Value(COL_FIRST) + 0.125);
      xs.push_back(std::nextafter(row.Value(COL_FIRST), -10.0));
    }
    for (int i = 0; i < 5; ++i) xs.push_back(anywhere(gen));
    xs.push_back(-1e6);
    xs.push_back(1e6);
    // A NaN compares false with every voltage, so the walk must stay on the first segment; an
    // infinite x runs to the end of the table or stays at its start, depending on the direction.
    xs.push_back(std::numeric_limits<double>::quiet_NaN());
    xs.push_back(std::numeric_limits<double>::infinity());
    for (double x : xs) {
      for (int c : {CORNER_TYP, CORNER_MIN, CORNER_MAX}) {
        double y = 0.0, yRef = 0.0;
        int iGot = PWL_Interpolate(&crv, x, c, y);
        bool bRef = RefInterpolate(crv.rows, x, c, yRef);
        ASSERT_EQ(iGot == 1, bRef) << "table " << iTable << " x " << x;
        // Without a value there is nothing to compare; yRef is then just its initial 0.0.
        if (bRef) {
          ASSERT_TRUE(SameBits(y, yRef)) << "table " << iTable << " x " << x;
        }
      }
    }
  }
}

TEST(PwlSumAt, AddsWhatEitherCurveGives) {
  const CRV a = Curve({{0, 1, 1, kNA}, {1, 2, 2, kNA}});
  const CRV b = Curve({{0, 10, kNA, kNA}, {1, 20, kNA, kNA}});
  // The maximum starts at 7 to show that a column for which neither curve has a value is not
  // cleared.
  RNGP row = MakeRow({0.5, kAbsent, kAbsent, 7});
  PWL_SumAt(&a, &b, 0.5, row);
  // The typical currents at 0.5 V are 1.5 and 15. For the minimum only the first curve has data,
  // so its 1.5 stands alone.
  EXPECT_EQ(row.Value(COL_TYP), 16.5);
  EXPECT_EQ(row.Value(COL_MIN), 1.5);
  EXPECT_EQ(row.State(COL_MAX), VAL_GIVEN);
  EXPECT_EQ(row.Value(COL_MAX), 7.0);  // neither gives a maximum: left as it was
  RNGP none = MakeRow({0.5, kAbsent, kAbsent, kAbsent});
  PWL_SumAt(nullptr, nullptr, 0.5, none);
  EXPECT_EQ(none.State(COL_TYP), VAL_ABSENT);
}

TEST(PwlMerge, TableWithZeroCurveGainsRowsAtZeroAndOneVolt) {
  const CRV table = Same({{2, 1}, {3, 3}, {4, 4}, {5, 8}});
  std::unique_ptr<CRV> merged = PWL_Merge(&table, PWL_ZeroCurve());
  ASSERT_NE(merged, nullptr);
  const double adV[] = {0, 1, 2, 3, 4, 5};
  // The first segment rises by 2 per volt from 1 at 2 V, which gives -1 at 1 V and -3 at 0 V. The
  // zero curve adds these two rows but no current.
  const double adI[] = {-3, -1, 1, 3, 4, 8};  // the first segment extended to 0 V and 1 V
  ASSERT_EQ(merged->rows.size(), std::size(adV));
  for (size_t i = 0; i < std::size(adV); ++i) {
    EXPECT_EQ(merged->rows[i].Value(COL_FIRST), adV[i]);
    for (int c : {COL_TYP, COL_MIN, COL_MAX}) {
      EXPECT_EQ(merged->rows[i].State(c), VAL_GIVEN);
      EXPECT_EQ(merged->rows[i].Value(c), adI[i]) << "row " << i;
    }
  }
}

TEST(PwlMerge, MissingTableGivesCopyOfZeroCurve) {
  std::unique_ptr<CRV> merged = PWL_Merge(nullptr, PWL_ZeroCurve());
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(SameRows(merged->rows, PWL_ZeroCurve()->rows));
  // The caller owns and destroys the result, so it must be a copy and not the shared zero curve
  // itself.
  EXPECT_NE(merged.get(), PWL_ZeroCurve());
  std::unique_ptr<CRV> none = PWL_Merge(nullptr, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->rows.empty());
}

TEST(PwlMerge, VoltagesWithinToleranceShareOneRowAtFirstInputsVoltage) {
  struct Case {
    double dOther;
    std::vector<double> expected;
  };
  // The first two differ from 1.0 by 5e-6, within the tolerance of 1e-5, and the shared row keeps
  // the 1.0 of the first input even when the other is lower. The third differs by 2e-5 and gets
  // its own row.
  const Case cases[] = {
      {1.000005, {1.0, 2.0, 3.0}},
      {0.999995, {1.0, 2.0, 3.0}},
      {1.00002, {1.0, 1.00002, 2.0, 3.0}},
  };
  for (const Case &c : cases) {
    const CRV a = Same({{1.0, 0}, {2.0, 1}});
    const CRV b = Same({{c.dOther, 0}, {3.0, 1}});
    std::unique_ptr<CRV> merged = PWL_Merge(&a, &b);
    ASSERT_NE(merged, nullptr);
    std::vector<double> got;
    for (const RNGP &row : merged->rows) got.push_back(row.Value(COL_FIRST));
    EXPECT_EQ(got, c.expected) << c.dOther;
  }
}

TEST(PwlMerge, DecreasingInputIsMergedIncreasingAndLeftAsItWas) {
  const CRV up = Same({{-1, -2}, {0, 0}, {0.5, 3}, {2, 4}});
  CRV down = Same({{2, 4}, {0.5, 3}, {0, 0}, {-1, -2}});
  const CRV before = down;
  // Merging has to bring a decreasing table into increasing order, but the caller's table must not
  // show it: its rows are compared with the copy afterwards.
  std::unique_ptr<CRV> fromDown = PWL_Merge(&down, PWL_ZeroCurve());
  std::unique_ptr<CRV> fromUp = PWL_Merge(&up, PWL_ZeroCurve());
  ASSERT_NE(fromDown, nullptr);
  ASSERT_NE(fromUp, nullptr);
  EXPECT_TRUE(SameRows(fromDown->rows, fromUp->rows));
  EXPECT_TRUE(SameRows(down.rows, before.rows));
  EXPECT_EQ(fromDown->rows.front().Value(COL_FIRST), -1.0);
  EXPECT_EQ(fromDown->rows.back().Value(COL_FIRST), 2.0);
}

TEST(PwlMerge, TableWithoutDirectionAddsNoRows) {
  // With both rows at 1 V there is no direction, so the table gives neither rows nor currents, and
  // the zero curve comes out unchanged.
  const CRV flat = Same({{1, 5}, {1, 6}});
  std::unique_ptr<CRV> merged = PWL_Merge(&flat, PWL_ZeroCurve());
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(SameRows(merged->rows, PWL_ZeroCurve()->rows));
}

TEST(PwlMerge, CornerNeitherInputGivesStaysAbsent) {
  const CRV a = Curve({{0, 1, 1, kNA}, {1, 2, 2, kNA}});
  std::unique_ptr<CRV> merged = PWL_Merge(&a, nullptr);
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(merged->rows.size(), 2u);
  EXPECT_EQ(merged->rows[1].Value(COL_TYP), 2.0);
  // Absent and not NA: the input's NA is not carried over, since a result column is set only when
  // some input gives a value.
  EXPECT_EQ(merged->rows[1].State(COL_MAX), VAL_ABSENT);
}

TEST(PwlMerge, AgreesBitForBitWithTheDescribedProcedureAndRestoresItsInputs) {
  std::mt19937 gen(777);
  for (int i = 0; i < 3000; ++i) {
    CRV a = RandomTable(gen, i % 3);
    // Together with i % 3 above, this runs through all nine pairs of shapes.
    CRV b = RandomTable(gen, (i / 3) % 3);
    const CRV aBefore = a, bBefore = b;
    std::unique_ptr<CRV> merged = PWL_Merge(&a, &b);
    ASSERT_NE(merged, nullptr);
    ASSERT_TRUE(SameRows(merged->rows, RefMerge(a.rows, b.rows))) << "pair " << i;
    ASSERT_TRUE(SameRows(a.rows, aBefore.rows));
    ASSERT_TRUE(SameRows(b.rows, bBefore.rows));
  }
}

// The shared zero curve is added without walking it; the sum must keep the very bits, NaN
// payloads and the sign of zero included, that walking a copy of it gives.
TEST(PwlMerge, WithTheZeroCurveKeepsTheBitsOfWalkingIt) {
  const double kInf = std::numeric_limits<double>::infinity();
  auto bits = [](const RNGP_LIST &a, const RNGP_LIST &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      for (int c = 0; c < 4; ++c) {
        const double x = a[i].Value(c), y = b[i].Value(c);
        if (a[i].State(c) != b[i].State(c) || std::memcmp(&x, &y, sizeof x) != 0) return false;
      }
    }
    return true;
  };
  const CRV zeroCopy = *PWL_ZeroCurve();
  std::vector<CRV> tables = {
      Same({{-1.0, -0.0}, {0.0, -0.0}, {2.0, -0.0}}),  // -0 + 0 is +0
      Same({{-kInf, 1.0}, {0.5, 2.0}, {3.0, 3.0}}),    // x * 0 of an infinite voltage is NaN
      // Corners the table lacks hold the zero curve alone, NaN at a voltage that is not finite.
      Curve({{-kInf, 1.0, kAbsent, kNA}, {0.5, 2.0, kAbsent, kNA}, {3.0, 3.0, kAbsent, kNA}}),
      Curve({{kGivenNaN, 1.0, kAbsent, kAbsent}, {0.0, 1.0, kAbsent, kAbsent},
             {1.0, 2.0, kAbsent, kAbsent}}),
      Curve({{kGivenNaN, 1.0, 2.0, 3.0}, {0.0, 1.0, kNA, kAbsent}, {1.0, 2.0, 3.0, 4.0}}),
      Same({{3.0, 1.0}, {1.0, -0.0}, {-kInf, 2.0}}),  // decreasing, walked in reverse
  };
  std::mt19937 gen(4242);
  for (int i = 0; i < 600; ++i) {
    tables.push_back(i % 2 ? RandomTable(gen, i % 3) : RandomLongTable(gen, i % 4));
  }
  for (size_t i = 0; i < tables.size(); ++i) {
    std::unique_ptr<CRV> shared = PWL_Merge(&tables[i], PWL_ZeroCurve());
    std::unique_ptr<CRV> walked = PWL_Merge(&tables[i], &zeroCopy);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(walked, nullptr);
    ASSERT_TRUE(bits(shared->rows, walked->rows)) << "table " << i;
    ASSERT_TRUE(SameRows(shared->rows, RefMerge(tables[i].rows, zeroCopy.rows))) << "table " << i;
  }
}

TEST(PwlMerge, AgreesWithTheDescribedProcedureWhenMergedVoltagesStepBack) {
  std::mt19937 gen(4242);
  // The same object receives every one-corner result, so rows left from a longer earlier merge
  // would show up as a difference.
  CRV corner;  // reused throughout: nothing of an earlier merge may show in a later one
  for (int i = 0; i < 2000; ++i) {
    CRV a = RandomLongTable(gen, i % 4);
    // With i % 4 for the first table, this covers all 16 pairs of shapes. Steps back arise even
    // from sorted tables: 1.000009 in a and 1.0 in b share a row at 1.000009, and a following
    // 1.000004 in b then lies below it.
    CRV b = RandomLongTable(gen, (i / 4) % 4);
    const RNGP_LIST expected = RefMerge(a.rows, b.rows);
    std::unique_ptr<CRV> merged = PWL_Merge(&a, &b);
    ASSERT_NE(merged, nullptr);
    ASSERT_TRUE(SameRows(merged->rows, expected)) << "pair " << i;
    // One corner: the same rows, that corner's column alone.
    for (int c : {CORNER_TYP, CORNER_MIN, CORNER_MAX}) {
      RNGP_LIST oneCorner = expected;
      // The other two columns are set to 0.0 and absent, because SameRows compares the stored
      // values as well as the states.
      for (RNGP &row : oneCorner) {
        for (int other : {CORNER_TYP, CORNER_MIN, CORNER_MAX}) {
          if (other != c) row.Set(other + 1, 0.0, VAL_ABSENT);
        }
      }
      ASSERT_EQ(PWL_MergeCorner(&a, &b, c, corner), 1);
      ASSERT_TRUE(SameRows(corner.rows, oneCorner)) << "pair " << i << " corner " << c;
    }
  }
}

// A merge made as its rows are read gives the rows of PWL_MergeCorner, one by one, wherever the
// reading stops and starts again, and none past the last; a merge started again forgets the last.
TEST(PwlLazyMerge, RowsAreThoseOfTheWholeMergeHoweverFarTheyAreRead) {
  std::mt19937 gen(2903);
  PWL_LAZYMERGE lazy;  // reused throughout
  CRV whole;
  for (int i = 0; i < 2000; ++i) {
    CRV a = i % 2 ? RandomLongTable(gen, i % 4) : RandomTable(gen, i % 3);
    CRV b = i % 3 ? RandomLongTable(gen, (i / 4) % 4) : RandomTable(gen, (i / 3) % 3);
    const CRV *pA = i % 17 == 0 ? nullptr : &a;
    const CRV *pB = i % 13 == 0 ? nullptr : &b;
    const int iCorner = i % PWL_CORNER_COUNT;
    ASSERT_EQ(PWL_MergeCorner(pA, pB, iCorner, whole), 1);
    ASSERT_EQ(lazy.Start(pA, pB, iCorner), 1);
    // A first look somewhere in the rows, then all of them in order.
    const size_t uiPeek = std::uniform_int_distribution<size_t>(0, whole.rows.size() + 2)(gen);
    const RNGP *pPeek = lazy.Row(uiPeek);
    ASSERT_EQ(pPeek == nullptr, uiPeek >= whole.rows.size()) << "pair " << i;
    RNGP_LIST read;
    for (size_t k = 0; const RNGP *pRow = lazy.Row(k); ++k) read.push_back(*pRow);
    ASSERT_TRUE(SameRows(read, whole.rows)) << "pair " << i;
    EXPECT_EQ(lazy.Row(whole.rows.size() + 40), nullptr);
    if (i % 5 == 0) lazy.Start(&b, &a, iCorner);  // started, a few rows read at most, dropped
    if (i % 10 == 0) lazy.Row(3);
  }
  EXPECT_EQ(lazy.Start(&whole, nullptr, 3), 0);
  EXPECT_EQ(lazy.Row(0), nullptr);
}

TEST(PwlMergeCorner, NullInputsAndUnknownCorner) {
  // Starts with a row of its own, which each successful merge must replace and not extend.
  CRV result = Same({{7, 7}});
  ASSERT_EQ(PWL_MergeCorner(nullptr, PWL_ZeroCurve(), CORNER_MAX, result), 1);
  EXPECT_TRUE(
      SameRows(result.rows, Curve({{0, kAbsent, kAbsent, 0}, {1, kAbsent, kAbsent, 0}}).rows));
  ASSERT_EQ(PWL_MergeCorner(nullptr, nullptr, CORNER_TYP, result), 1);
  EXPECT_TRUE(result.rows.empty());
  // Only corners 0 to 2 exist, so 3 is refused with 0.
  EXPECT_EQ(PWL_MergeCorner(PWL_ZeroCurve(), nullptr, 3, result), 0);
}

TEST(PwlZeroCurve, SharedTwoRowsOfNoCurrent) {
  const CRV *pZero = PWL_ZeroCurve();
  // Every call hands out the same object, so callers must treat it as shared and read-only.
  EXPECT_EQ(pZero, PWL_ZeroCurve());
  EXPECT_TRUE(SameRows(pZero->rows, Same({{0, 0}, {1, 0}}).rows));
}

TEST(PwlReferenceVoltages, SourcesInOrderTypicalThenCorner) {
  // A NaN leaves the value untouched and marks it NA, which lets one call describe a keyword with
  // some corners missing.
  auto triple = [](double typ, double min, double max) {
    RNG rng;
    auto set = [](RNG_VALUE &value, double d) {
      if (std::isnan(d)) {
        value.iState = VAL_NA;
      } else {
        value.dValue = d;
        value.iState = VAL_GIVEN;
      }
    };
    set(rng.typ, typ);
    set(rng.min, min);
    set(rng.max, max);
    return std::optional<RNG>(rng);
  };
  struct Case {
    const char *szWhat;
    MDL mdl;
    int iCorner;
    double adRails[4];  // POWER clamp, pullup, GND clamp, pulldown
  };
  // The models start empty and are filled in by index below, so the order of these entries must
  // match the assignments. A pullup reference with its minimum NA falls back to its own typical
  // 3.3 and not to the range's minimum of 4.5, which the POWER clamp still uses.
  Case cases[] = {
      {"nothing given", MDL{}, CORNER_MAX, {0, 0, 0, 0}},
      {"voltage range only", MDL{}, CORNER_MIN, {4.5, 4.5, 0, 0}},
      {"pullup reference minimum NA", MDL{}, CORNER_MIN, {4.5, 3.3, 0, 0}},
      {"references override the range", MDL{}, CORNER_MAX, {6, 3.6, 0.2, 0.1}},
      {"range minimum NA", MDL{}, CORNER_MIN, {5, 5, 0, 0}},
      {"ECL pulldown from the range", MDL{}, CORNER_MAX, {5.5, 5.5, 0, 5.5}},
      {"ECL pulldown reference wins", MDL{}, CORNER_TYP, {5, 5, 0, -1}},
  };
  cases[1].mdl.pVoltageRange = triple(5, 4.5, 5.5);
  cases[2].mdl.pVoltageRange = triple(5, 4.5, 5.5);
  cases[2].mdl.pPullupRef = triple(3.3, kNA, 3.6);
  cases[3].mdl.pVoltageRange = triple(5, 4.5, 5.5);
  cases[3].mdl.pPullupRef = triple(3.3, 3.0, 3.6);
  cases[3].mdl.pPowerClampRef = triple(6, kNA, kNA);
  cases[3].mdl.pGndClampRef = triple(0.2, kNA, kNA);
  cases[3].mdl.pPulldownRef = triple(0, 0, 0.1);
  cases[4].mdl.pVoltageRange = triple(5, kNA, 5.5);
  cases[5].mdl.pVoltageRange = triple(5, 4.5, 5.5);
  // For an ECL model without a pulldown reference, the pulldown rail follows the voltage range,
  // here its maximum of 5.5; the other model types above get 0.
  cases[5].mdl.eModelType = MT_OUTPUT_ECL;
  cases[6].mdl.pVoltageRange = triple(5, 4.5, 5.5);
  cases[6].mdl.pPulldownRef = triple(-1, kNA, kNA);
  cases[6].mdl.eModelType = MT_IO_ECL;
  for (const Case &c : cases) {
    // Starts at a value no case expects, so a rail that ought to be 0 must really have been
    // written.
    double ad[4] = {-9, -9, -9, -9};
    PWL_ReferenceVoltages(c.mdl, c.iCorner, ad[0], ad[1], ad[2], ad[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ad[i], c.adRails[i]) << c.szWhat << " rail " << i;
  }
}

}  // namespace
