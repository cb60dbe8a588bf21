// Consistency checks of models: load-line solutions, waveform end voltages, Vmeas, clamp and
// open-drain currents, and the order of their warnings.
#include "xchk/xchk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "capture.h"
#include "pwl/pwl.h"

namespace {

const double kNA = std::numeric_limits<double>::quiet_NaN();

struct R {
  double v;
  double typ;
  double min;
  double max;
};

RNGP_LIST Rows(std::initializer_list<R> rows) {
  RNGP_LIST list;
  for (const R &r : rows) {
    RNGP row;
    const double ad[4] = {r.v, r.typ, r.min, r.max};
    for (int i = 0; i < 4; ++i) {
      if (std::isnan(ad[i])) {
        row.Set(i, 0.0, VAL_NA);
      } else {
        row.Set(i, ad[i], VAL_GIVEN);
      }
    }
    list.push_back(row);
  }
  return list;
}

std::unique_ptr<CRV> Table(std::initializer_list<R> rows) {
  auto crv = std::make_unique<CRV>();
  crv->rows = Rows(rows);
  return crv;
}

RNG Triple(double typ, double min, double max) {
  RNG rng;
  rng.typ = {typ, VAL_GIVEN};
  rng.min = {min, VAL_GIVEN};
  rng.max = {max, VAL_GIVEN};
  return rng;
}

std::unique_ptr<WVFRM> Waveform(std::initializer_list<R> points) {
  auto wvfrm = std::make_unique<WVFRM>();
  wvfrm->points = Rows(points);
  return wvfrm;
}

// A driver of 10 ohms to each rail of 3.3 V (3.0 V minimum, 3.6 V maximum): into 50 ohms to
// ground it reaches 0 V low and 2.75 V high (2.5 V and 3.0 V at the other corners).
std::unique_ptr<MDL> Driver(const char *szName) {
  auto mdl = std::make_unique<MDL>();
  mdl->szName = szName;
  mdl->eModelType = MT_OUTPUT;
  mdl->pVoltageRange = Triple(3.3, 3.0, 3.6);
  mdl->pPulldown = Table({{-1, -0.1, -0.1, -0.1}, {0, 0, 0, 0}, {3.3, 0.33, 0.33, 0.33}});
  mdl->pPullup = Table({{-1, 0.1, 0.1, 0.1}, {0, 0, 0, 0}, {3.3, -0.33, -0.33, -0.33}});
  return mdl;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameRows(const RNGP_LIST &a, const RNGP_LIST &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      if (a[i].State(c) != b[i].State(c) || !SameBits(a[i].Value(c), b[i].Value(c))) return false;
    }
  }
  return true;
}

TEST(XchkIntersectLines, CrossingOrParallel) {
  double x = 9, y = 9;
  EXPECT_EQ(XCHK_IntersectLines(1, 0, -1, 2, x, y), 1);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 1.0);
  EXPECT_EQ(XCHK_IntersectLines(2, 0, 2 + 1e-33, 5, x, y), 0);
}

TEST(XchkOperatingPoint, SegmentWalkAndExtendedEnds) {
  struct Case {
    const char *szWhat;
    RNGP_LIST rows;
    double dV0;
    double dR;
    int iResult;
    double dV;
    double dI;
  };
  const Case cases[] = {
      {"within the only segment", Rows({{0, 0, 0, 0}, {1, 1, 1, 1}}), 2, 1, 1, 1, 1},
      {"left of the curve", Rows({{0, 1, 1, 1}, {1, 2, 2, 2}}), 0, 1, 1, -0.5, 0.5},
      {"right of the curve", Rows({{0, 0, 0, 0}, {1, 1, 1, 1}}), 10, 1, 1, 5, 5},
      {"middle segment", Rows({{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 1, 1, 1}, {3, 1, 1, 1}}), 2.5, 1, 1,
       1.75, 0.75},
      {"parallel to the load line", Rows({{0, 1, 1, 1}, {1, 0, 0, 0}}), 0, 1, 0, 0, 0},
      {"one usable row", Rows({{0, 1, 1, 1}, {1, kNA, kNA, kNA}}), 0, 1, 0, 0, 0},
      {"first step downwards", Rows({{1, 0, 0, 0}, {0, 1, 1, 1}}), 0, 1, 0, 0, 0},
  };
  for (const Case &c : cases) {
    CRV crv;
    crv.rows = c.rows;
    double dV = 99, dI = 99;
    ASSERT_EQ(XCHK_OperatingPoint(&crv, c.dV0, c.dR, CORNER_TYP, dV, dI), c.iResult) << c.szWhat;
    if (c.iResult == 1) {
      EXPECT_EQ(dV, c.dV) << c.szWhat;
      EXPECT_EQ(dI, c.dI) << c.szWhat;
    }
  }
}

TEST(XchkOperatingPoint, ZeroResistanceHoldsThePinAtTheSource) {
  CRV crv;
  crv.rows = Rows({{0, 0, 0, 0}, {1, 1, 1, 1}});
  double dV = 0, dI = 0;
  ASSERT_EQ(XCHK_OperatingPoint(&crv, 0.7, 0.0, CORNER_TYP, dV, dI), 1);
  EXPECT_DOUBLE_EQ(dV, 0.7);
  EXPECT_EQ(XCHK_OperatingPoint(nullptr, 0.7, 0.0, CORNER_TYP, dV, dI), 0);
}

TEST(XchkCheckModel, EndpointsPerCornerRisingBeforeFallingAndTablesLeftAsRead) {
  std::unique_ptr<MDL> mdl = Driver("drv");
  mdl->rising.push_back(Waveform({{0, 0, 0, 0}, {1e-9, 3.3, 3.3, 3.3}}));
  mdl->rising.back()->pdRFixture = 50;
  mdl->rising.back()->pdVFixture = 0;
  // No R_fixture: checked against the open-circuit voltages, shown as 1e+32 ohms.
  mdl->falling.push_back(Waveform({{0, 3.0, 3.0, 3.0}, {1e-9, 0, 0, 0}}));
  const RNGP_LIST pulldown = mdl->pPulldown->rows;
  const RNGP_LIST pullup = mdl->pPullup->rows;
  int iResult = -1;
  EXPECT_EQ(CaptureFindings([&] { iResult = XCHK_CheckModel(*mdl); }),
            "WARNING - Model 'drv': TYP AC Rising Endpoints ( 0.00V,  3.30V) not within \n"
            "          0.066V (2%) of (-0.00V,  2.75V) on VI curves for 50 Ohms to 0V\n"
            "WARNING - Model 'drv': TYP AC Falling Endpoints ( 0.00V,  3.00V) not within \n"
            "          0.060V (2%) of (-0.00V,  3.30V) on VI curves for 1e+32 Ohms to 0V\n"
            "WARNING - Model 'drv': MIN AC Rising Endpoints ( 0.00V,  3.30V) not within \n"
            "          0.066V (2%) of (-0.00V,  2.50V) on VI curves for 50 Ohms to 0V\n"
            "WARNING - Model 'drv': MAX AC Rising Endpoints ( 0.00V,  3.30V) not within \n"
            "          0.066V (2%) of (-0.00V,  3.00V) on VI curves for 50 Ohms to 0V\n"
            "WARNING - Model 'drv': MAX AC Falling Endpoints ( 0.00V,  3.00V) not within \n"
            "          0.060V (2%) of (-0.00V,  3.60V) on VI curves for 1e+32 Ohms to 0V\n");
  EXPECT_EQ(iResult, 0);
  EXPECT_TRUE(SameRows(mdl->pPulldown->rows, pulldown));
  EXPECT_TRUE(SameRows(mdl->pPullup->rows, pullup));
  EXPECT_EQ(mdl->pGndClamp, nullptr);
}

TEST(XchkCheckModel, FixtureVoltagePerCornerAndOneRowWaveform) {
  std::unique_ptr<MDL> mdl = Driver("drv");
  // Into 50 ohms to 3.3 V the low side reaches 0.55 V, the high side 3.3 V. V_fixture_min and
  // V_fixture_max move the load for their corner only: 0.0 V and 2.5 V at the minimum corner,
  // 1/6 V and 19/6 V into 1 V at the maximum.
  mdl->rising.push_back(Waveform({{0, 0.55, 0.0, 0.1667}, {1e-9, 3.3, 2.5, 3.1667}}));
  WVFRM &w = *mdl->rising.back();
  w.pdRFixture = 50;
  w.pdVFixture = 3.3;
  w.pdVFixtureMin = 0.0;
  w.pdVFixtureMax = 1.0;
  // One usable row: no swing, no tolerance.
  mdl->falling.push_back(Waveform({{0, 3.3, kNA, kNA}}));
  mdl->falling.back()->pdRFixture = 50;
  std::string szOut = CaptureFindings([&] { XCHK_CheckModel(*mdl); });
  EXPECT_EQ(szOut,
            "WARNING - Model 'drv': TYP AC Falling Endpoints ( 3.30V,  3.30V) not within \n"
            "          0.000V (2%) of (-0.00V,  2.75V) on VI curves for 50 Ohms to 0V\n");
}

TEST(XchkCheckModel, EachWaveformAgainstItsOwnFixture) {
  // Into R to V0 the 10-ohm driver sits at 10 V0 / (R + 10) low and (3.3 R + 10 V0) / (R + 10)
  // high. Every rising waveform below ends where its own fixture puts it, so only a waveform
  // checked against another one's fixture would be reported; fixtures come back after five
  // others, and differ in R alone or in V alone. The falling waveform misses its high end.
  struct Fixture {
    double dR;  // 0: no R_fixture, an open circuit
    double dV;
  };
  const Fixture fixtures[] = {{50, 0},   {50, 3.3}, {25, 0}, {100, 1},
                              {25, 3.3}, {0, 0},    {50, 0}, {50, 3.3}};
  std::unique_ptr<MDL> mdl = Driver("drv");
  for (const Fixture &f : fixtures) {
    double dR = f.dR == 0 ? 1e32 : f.dR;
    double dLow = 10 * f.dV / (dR + 10);
    double dHigh = (3.3 * dR + 10 * f.dV) / (dR + 10);
    mdl->rising.push_back(Waveform({{0, dLow, kNA, kNA}, {1e-9, dHigh, kNA, kNA}}));
    if (f.dR != 0) mdl->rising.back()->pdRFixture = f.dR;
    mdl->rising.back()->pdVFixture = f.dV;
  }
  mdl->falling.push_back(Waveform({{0, 3.3, kNA, kNA}, {1e-9, 0, kNA, kNA}}));
  mdl->falling.back()->pdRFixture = 50;
  mdl->falling.back()->pdVFixture = 0;
  EXPECT_EQ(CaptureFindings([&] { XCHK_CheckModel(*mdl); }),
            "WARNING - Model 'drv': TYP AC Falling Endpoints ( 0.00V,  3.30V) not within \n"
            "          0.066V (2%) of (-0.00V,  2.75V) on VI curves for 50 Ohms to 0V\n");
}

TEST(XchkCheckModel, CornerSkippedOnlyWhenBothDriverTablesLackIt) {
  struct Case {
    bool bPullupMaxNA;
    int iWarnings;
  };
  for (const Case c : {Case{true, 2}, Case{false, 3}}) {
    std::unique_ptr<MDL> mdl = Driver("drv");
    for (RNGP &row : mdl->pPulldown->rows) row.Set(COL_MAX, 0.0, VAL_NA);
    if (c.bPullupMaxNA) {
      for (RNGP &row : mdl->pPullup->rows) row.Set(COL_MAX, 0.0, VAL_NA);
    }
    mdl->rising.push_back(Waveform({{0, 1, 1, 1}, {1e-9, 2, 2, 2}}));
    mdl->rising.back()->pdRFixture = 50;
    std::string szOut = CaptureFindings([&] { XCHK_CheckModel(*mdl); });
    int iWarnings = 0;
    for (size_t i = szOut.find("WARNING"); i != std::string::npos;
         i = szOut.find("WARNING", i + 1)) {
      iWarnings++;
    }
    EXPECT_EQ(iWarnings, c.iWarnings) << szOut;
    EXPECT_EQ(szOut.find("MAX") != std::string::npos, !c.bPullupMaxNA) << szOut;
  }
}

TEST(XchkCheckModel, VmeasAgainstTheRefLoad) {
  struct Case {
    double dRref;
    double dVref;
    const char *szOutput;
  };
  const Case cases[] = {
      {50, 0, ""},
      {0, 3.3,
       "WARNING - Model 'drv': TYP VI curves cannot drive through Vmeas=1.65V\n"
       "          given load Rref=0 Ohms to Vref=3.3V\n"
       "WARNING - Model 'drv': MIN VI curves cannot drive through Vmeas=1.65V\n"
       "          given load Rref=0 Ohms to Vref=3.3V\n"
       "WARNING - Model 'drv': MAX VI curves cannot drive through Vmeas=1.65V\n"
       "          given load Rref=0 Ohms to Vref=3.3V\n"},
      {0, 0,
       "WARNING - Model 'drv': TYP VI curves cannot drive through Vmeas=1.65V\n"
       "          given load Rref=0 Ohms to Vref=0V\n"
       "WARNING - Model 'drv': MIN VI curves cannot drive through Vmeas=1.65V\n"
       "          given load Rref=0 Ohms to Vref=0V\n"
       "WARNING - Model 'drv': MAX VI curves cannot drive through Vmeas=1.65V\n"
       "          given load Rref=0 Ohms to Vref=0V\n"},
  };
  for (const Case &c : cases) {
    std::unique_ptr<MDL> mdl = Driver("drv");
    mdl->pdVmeas = 1.65;
    mdl->pdRref = c.dRref;
    mdl->pdVref = c.dVref;
    EXPECT_EQ(CaptureFindings([&] { XCHK_CheckModel(*mdl); }), c.szOutput);
    // Without Vref neither the corner checks nor the Vmeas check run.
    mdl->pdVref.reset();
    EXPECT_EQ(CaptureFindings([&] { XCHK_CheckModel(*mdl); }), "");
  }
}

TEST(XchkCheckModel, InputModelIsJudgedOnItsClampsAlone) {
  // Clamps of 10 ohms to each rail: low and high side are the same curve, which a light load
  // holds just below the midpoint, 1.65 V. So the low side is above 1.6 V and the high side
  // below 1.7 V.
  auto mdl = std::make_unique<MDL>();
  mdl->szName = "in";
  mdl->eModelType = MT_INPUT;
  mdl->pVoltageRange = Triple(3.3, 3.3, 3.3);
  mdl->pGndClamp = Table({{-1, -0.1, -0.1, -0.1}, {0, 0, 0, 0}, {3.3, 0.33, 0.33, 0.33}});
  mdl->pPowerClamp = Table({{-1, 0.1, 0.1, 0.1}, {0, 0, 0, 0}, {3.3, -0.33, -0.33, -0.33}});
  mdl->pdRref = 1e6;
  mdl->pdVref = 0;
  for (double dVmeas : {1.6, 1.7}) {
    mdl->pdVmeas = dVmeas;
    char acExpected[160];
    std::snprintf(acExpected, sizeof acExpected,
                  "WARNING - Model 'in': TYP VI curves cannot drive through Vmeas=%gV\n"
                  "          given load Rref=1e+06 Ohms to Vref=0V\n",
                  dVmeas);
    EXPECT_EQ(CaptureFindings([&] { XCHK_CheckCorner(*mdl, CORNER_TYP); }), acExpected);
  }
}

TEST(XchkCheckModel, EclPulldownIsGivenAgainstTheRail) {
  // 10 ohms to ground written against the 5 V rail, as ECL tables are. Taken the other way
  // round (as for any other type) it would hold the pin at 6.25 V instead of 0 V.
  for (int eModelType : {MT_OUTPUT_ECL, MT_OUTPUT}) {
    MDL mdl;
    mdl.szName = "ecl";
    mdl.eModelType = eModelType;
    mdl.pVoltageRange = Triple(5, 5, 5);
    mdl.pPulldown =
        Table({{-1, 0.6, 0.6, 0.6}, {0, 0.5, 0.5, 0.5}, {5, 0, 0, 0}, {6, -0.1, -0.1, -0.1}});
    mdl.pPullup =
        Table({{-1, 0.1, 0.1, 0.1}, {0, 0, 0, 0}, {5, -0.5, -0.5, -0.5}, {6, -0.6, -0.6, -0.6}});
    mdl.rising.push_back(Waveform({{0, 0, 0, 0}, {1e-9, 4.1667, 4.1667, 4.1667}}));
    mdl.rising.back()->pdRFixture = 50;
    std::string szOut = CaptureFindings([&] { XCHK_CheckModel(mdl); });
    if (eModelType == MT_OUTPUT_ECL) {
      EXPECT_EQ(szOut, "");
    } else {
      EXPECT_EQ(szOut.substr(0, szOut.find('\n', szOut.find('\n') + 1) + 1),
                "WARNING - Model 'ecl': TYP AC Rising Endpoints ( 0.00V,  4.17V) not within \n"
                "          0.083V (2%) of ( 6.25V,  4.17V) on VI curves for 50 Ohms to 0V\n");
    }
  }
}

TEST(XchkCheckModel, CrossingExactlyOnABreakpointTakesTheSegmentItsRoundingGives) {
  // High sides whose true crossing with 25 ohms to ground is exactly a row: 1.5 V, -60 mA on a
  // 5 V rail and 2.5 V, -100 mA on a 3.3 V rail. The first lands in the row's own segment; the
  // second misses both segments at the row by one rounding and is taken on the extended last
  // segment. Any contraction or reordering of the arithmetic changes one of the two verdicts.
  struct Case {
    double dRail;
    std::initializer_list<R> pullup;
    double dHighEnd;
    const char *szOutput;
  };
  const Case cases[] = {
      {5.0,
       {{0, 0, 0, 0},
        {3.2, -0.039, -0.039, -0.039},
        {3.5, -0.06, -0.06, -0.06},
        {3.9, -0.18, -0.18, -0.18},
        {5.0, -0.28, -0.28, -0.28}},
       1.5,
       ""},
      {3.3,
       {{0, 0, 0, 0},
        {0.5, -0.091, -0.091, -0.091},
        {0.8, -0.1, -0.1, -0.1},
        {1.2, -0.14, -0.14, -0.14},
        {3.3, -0.24, -0.24, -0.24}},
       2.5,
       "WARNING - Model 'bp': TYP AC Rising Endpoints ( 0.00V,  2.50V) not within \n"
       "          0.050V (2%) of (-0.00V,  2.71V) on VI curves for 25 Ohms to 0V\n"},
  };
  for (const Case &c : cases) {
    std::unique_ptr<MDL> mdl = Driver("bp");
    mdl->pVoltageRange = Triple(c.dRail, c.dRail, c.dRail);
    mdl->pPullup = Table(c.pullup);
    mdl->rising.push_back(Waveform({{0, 0, kNA, kNA}, {1e-9, c.dHighEnd, kNA, kNA}}));
    mdl->rising.back()->pdRFixture = 25;
    mdl->rising.back()->pdVFixture = 0;
    EXPECT_EQ(CaptureFindings([&] { XCHK_CheckModel(*mdl); }), c.szOutput) << c.dRail;
  }
}

TEST(XchkCheckExtremeCurrent, ClampAtMinusOnePointFiveVolts) {
  struct Case {
    const char *szWhat;
    RNGP_LIST rows;
    const char *szOutput;
  };
  const Case cases[] = {
      {"extended along the first segment", Rows({{-1, -10, -5, kNA}, {0, 0, 0, kNA}}),
       "WARNING - Model 'm': Extreme currents present in TYP GND_Clamp VI Curve (-15A @ -1.5V)\n"},
      {"exactly 10 A passes", Rows({{-1.5, -10, 10, -10}, {0, 0, 0, 0}}), ""},
      {"beyond 10 A at any corner", Rows({{-1.5, -10, -10.001, 12}, {0, 0, 0, 0}}),
       "WARNING - Model 'm': Extreme currents present in MIN GND_Clamp VI Curve (-10.001A @ "
       "-1.5V)\n"
       // 75 characters: the second line of the layout window
       "WARNING -\n    Model 'm': Extreme currents present in MAX GND_Clamp VI Curve (12A @ "
       "-1.5V)\n"},
  };
  for (const Case &c : cases) {
    CRV crv;
    crv.rows = c.rows;
    EXPECT_EQ(CaptureFindings([&] { XCHK_CheckExtremeCurrent(&crv, -1.5, 10, "m", "GND_Clamp"); }),
              c.szOutput)
        << c.szWhat;
  }
  EXPECT_EQ(XCHK_CheckExtremeCurrent(nullptr, -1.5, 10, "m", "GND_Clamp"), 1);
}

TEST(XchkCheckOpenDrain, PullupOfDrainsAndPulldownOfSources) {
  struct Case {
    int eModelType;
    bool bPullupCurrent;
    bool bPulldownCurrent;
    const char *szOutput;
  };
  const char *szDrain =
      "WARNING -\n    Model 'm': Currents <> 0.0mA in 'Pullup' for Open_drain/Open_sink device\n";
  const char *szSource =
      "WARNING - Model 'm': Currents <> 0.0mA in 'Pulldown' for Open_source device\n";
  const Case cases[] = {
      {MT_OPEN_DRAIN, true, false, szDrain},     {MT_IO_OPEN_DRAIN, true, false, szDrain},
      {MT_OPEN_SINK, true, false, szDrain},      {MT_IO_OPEN_SINK, true, true, szDrain},
      {MT_OPEN_DRAIN, false, true, ""},          {MT_OPEN_SOURCE, false, true, szSource},
      {MT_IO_OPEN_SOURCE, true, true, szSource}, {MT_OUTPUT, true, true, ""},
  };
  for (const Case &c : cases) {
    MDL mdl;
    mdl.szName = "m";
    mdl.eModelType = c.eModelType;
    // All zero but one small maximum current.
    mdl.pPullup = Table({{0, 0, 0, 0}, {1, 0, kNA, c.bPullupCurrent ? 1e-9 : 0}});
    mdl.pPulldown = Table({{0, 0, 0, 0}, {1, 0, c.bPulldownCurrent ? -1e-9 : 0, 0}});
    EXPECT_EQ(CaptureFindings([&] { XCHK_CheckOpenDrain(mdl); }), c.szOutput) << c.eModelType;
  }
  MDL noPullup;
  noPullup.eModelType = MT_OPEN_DRAIN;
  EXPECT_EQ(XCHK_CheckOpenDrain(noPullup), 1);
  EXPECT_EQ(XCHK_HasCurrent(nullptr), 0);
  CRV empty;
  EXPECT_EQ(XCHK_HasCurrent(&empty), 0);
}

TEST(XchkCheckModels, ListOrderThenWithinModelCornersClampsOpenDrain) {
  // The list runs newest first, as the container keeps it.
  std::unique_ptr<MDL> older = Driver("older");
  older->eModelType = MT_OPEN_DRAIN;
  older->pGndClamp = Table({{-1, -20, -20, -20}, {0, 0, 0, 0}});
  older->pdVmeas = 1.65;
  older->pdRref = 0;
  older->pdVref = 0;
  std::unique_ptr<MDL> newer = Driver("newer");
  newer->pPowerClamp = Table({{-1.5, 11, 1, 1}, {0, 0, 0, 0}});
  newer->pNext = std::move(older);
  int iFailed = -1;
  EXPECT_EQ(CaptureFindings([&] { iFailed = XCHK_CheckModels(newer.get()); }),
            "WARNING - Model 'newer': Extreme currents present in TYP POWER_Clamp VI Curve (11A @ "
            "-1.5V)\n"
            "WARNING - Model 'older': TYP VI curves cannot drive through Vmeas=1.65V\n"
            "          given load Rref=0 Ohms to Vref=0V\n"
            "WARNING - Model 'older': MIN VI curves cannot drive through Vmeas=1.65V\n"
            "          given load Rref=0 Ohms to Vref=0V\n"
            "WARNING - Model 'older': MAX VI curves cannot drive through Vmeas=1.65V\n"
            "          given load Rref=0 Ohms to Vref=0V\n"
            "WARNING - Model 'older': Extreme currents present in TYP GND_Clamp VI Curve (-30A @ "
            "-1.5V)\n"
            "WARNING - Model 'older': Extreme currents present in MIN GND_Clamp VI Curve (-30A @ "
            "-1.5V)\n"
            "WARNING - Model 'older': Extreme currents present in MAX GND_Clamp VI Curve (-30A @ "
            "-1.5V)\n"
            "WARNING - Model 'older': Currents <> 0.0mA in 'Pullup' for Open_drain/Open_sink "
            "device\n");
  EXPECT_EQ(iFailed, 2);
}

}  // namespace
