// Range checks of C_comp, ramp times and package and pin parasitics, and their order.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "xchk/xchk.h"

namespace {

// Hand-built model and component records go straight into the LIMCHK functions, and the exact text
// printed is compared together with the returned value. CaptureFindings runs a lambda and gives
// back what was printed, while the lambda stores the result in a variable of the test. The checks
// of a single record return 1 when nothing was flagged and 0 otherwise. The list checks follow
// pNext from the record they are given and return how many records were flagged.
RNG_VALUE Given(double d) { return {d, VAL_GIVEN}; }
const RNG_VALUE kNAValue{0.0, VAL_NA};

// The ramp check is exercised through the time alone, so dV stays at 1.0 and the state is given.
DVDT_CORNER Dt(double dt) { return {1.0, dt, VAL_GIVEN}; }

TEST(LimchkCheckModel, CCompWithinZeroToOneNanofarad) {
  struct Case {
    RNG cComp;
    const char *szOutput;
  };
  // The texts are in pF: 2e-9 F prints as 2000pF, above the upper end of 1000pF. The last case has
  // a good TYP and two bad corners, so it also fixes one finding per corner, MIN before MAX.
  const Case cases[] = {
      {{Given(5e-12), Given(4e-12), Given(6e-12)}, ""},
      {{Given(1e-9), Given(0.0), kNAValue}, ""},  // both ends included; NA is not checked
      {{Given(2e-9), Given(4e-12), Given(6e-12)},
       "WARNING -\n    Model 'm': C_comp TYP value 2000pF out of expected range (0pF, 1000pF)  \n"},
      {{Given(5e-12), Given(-1e-12), Given(1.5e-9)},
       "WARNING -\n    Model 'm': C_comp MIN value -1pF out of expected range (0pF, 1000pF)  \n"
       "WARNING -\n    Model 'm': C_comp MAX value 1500pF out of expected range (0pF, 1000pF)  \n"},
  };
  for (const Case &c : cases) {
    MDL mdl;
    mdl.szName = "m";
    mdl.pCComp = c.cComp;
    // Neither outcome returns -1, so a result that was never assigned cannot pass.
    int iResult = -1;
    EXPECT_EQ(CaptureFindings([&] { iResult = LIMCHK_CheckModel(mdl); }), c.szOutput);
    EXPECT_EQ(iResult, *c.szOutput == '\0' ? 1 : 0);
  }
  // Without a C_comp or a ramp there is nothing to check, and the model counts as good.
  MDL none;
  EXPECT_EQ(LIMCHK_CheckModel(none), 1);
}

TEST(LimchkCheckModel, RampTimesAboveOneMillisecond) {
  MDL mdl;
  mdl.szName = "m";
  mdl.pRamp = std::make_unique<RAMP>();
  // TYP is 2e-3 s, printed as 2.000e+06nsec. The default-made MAX corner must give no finding.
  mdl.pRamp->pDvdtR = DVDT{Dt(2e-3), Dt(1e-3), DVDT_CORNER{}};  // exactly 1 ms passes
  EXPECT_EQ(CaptureFindings([&] { LIMCHK_CheckModel(mdl); }),
            "WARNING - Model 'm': TYP Rising Ramptime 2.000e+06nsec unusually large ( > "
            "1.000e+06nsec )\n");
  // The rising ramp is still in the model, so its warning comes again, ahead of the falling one.
  // Of the falling corners, 0.5 ns is small, NA is passed over and 1.5e-3 s prints as
  // 1.500e+06nsec.
  mdl.pRamp->pDvdtF = DVDT{Dt(0.5e-9), DVDT_CORNER{0.0, 0.0, VAL_NA}, Dt(1.5e-3)};
  EXPECT_EQ(CaptureFindings([&] { LIMCHK_CheckModel(mdl); }),
            "WARNING - Model 'm': TYP Rising Ramptime 2.000e+06nsec unusually large ( > "
            "1.000e+06nsec )\n"
            "WARNING - Model 'm': MAX Falling Ramptime 1.500e+06nsec unusually large ( > "
            "1.000e+06nsec )\n");
}

TEST(LimchkCheckComponent, PackageThenPinsInFileOrder) {
  CMPNT cmpnt;
  cmpnt.szName = "c";
  cmpnt.pPkg = std::make_unique<PKG>();
  // Only MIN is out of range here; a MAX of exactly 1000 Ohms is still accepted.
  cmpnt.pPkg->pRPkg = RNG{Given(0.2), Given(-0.1), Given(1000)};
  cmpnt.pPkg->pLPkg = RNG{Given(2e-6), Given(1e-6), kNAValue};
  cmpnt.pPkg->pCPkg = RNG{Given(0.5e-12), Given(0.0), Given(2e-9)};
  PIN pin1;
  pin1.szPin = "1";
  pin1.dRPin = 1001;
  pin1.iRPinState = VAL_GIVEN;
  pin1.dLPin = 2e-6;
  pin1.iLPinState = VAL_GIVEN;
  pin1.dCPin = 2e-9;
  pin1.iCPinState = VAL_GIVEN;
  PIN pin2;  // no lower bound; NA compares as 0; an absent value is not looked at
  pin2.szPin = "2";
  pin2.dRPin = -5;
  pin2.iRPinState = VAL_GIVEN;
  pin2.iLPinState = VAL_NA;
  pin2.dCPin = 5e-9;
  pin2.iCPinState = VAL_ABSENT;
  PIN pin3;
  pin3.szPin = "3";
  // The resistance and inductance of this pin keep their default states, so 1100pF is its one
  // finding.
  pin3.dCPin = 1.1e-9;
  pin3.iCPinState = VAL_GIVEN;
  cmpnt.pins = {pin1, pin2, pin3};
  int iResult = -1;
  EXPECT_EQ(
      CaptureFindings([&] { iResult = LIMCHK_CheckComponent(cmpnt); }),
      "WARNING - CMPT 'c': Rpkg MIN value -0.1 Ohms not within expected range (0 Ohms, 1000 Ohms)\n"
      "WARNING -\n    CMPT 'c': Lpkg TYP value 2000nH not within expected range (0nH, 1000nH)\n"
      "WARNING -\n    CMPT 'c': Cpkg MAX value 2000pF not within expected range (0pF, 1000pF)\n"
      "WARNING - CMPT 'c', Pin '1': Pin Resistance 1001 Ohms greater than 1000 Ohms\n"
      "WARNING - CMPT 'c', Pin '1': Pin Inductance 2000nH greater than 1000nH\n"
      "WARNING - CMPT 'c', Pin '1': Pin Capacitance 2000pF greater than 1000pF\n"
      "WARNING - CMPT 'c', Pin '3': Pin Capacitance 1100pF greater than 1000pF\n");
  // Seven findings still give 0: the result is a flag, not a count.
  EXPECT_EQ(iResult, 0);
  CMPNT bare;
  EXPECT_EQ(LIMCHK_CheckComponent(bare), 1);
}

TEST(LimchkCheckLists, NewestFirstAndCountOfFlaggedRecords) {
  auto older = std::make_unique<MDL>();
  older->szName = "older";
  older->pCComp = RNG{Given(2e-9), Given(0), Given(0)};
  auto middle = std::make_unique<MDL>();
  middle->szName = "middle";
  // Each model owns the next one, so the chain is built from its tail: newer, then middle, then
  // older.
  middle->pNext = std::move(older);
  auto newer = std::make_unique<MDL>();
  newer->szName = "newer";
  newer->pCComp = RNG{Given(0), Given(0), Given(-1e-12)};
  newer->pNext = std::move(middle);
  int iFlagged = -1;
  std::string szOut = CaptureFindings([&] { iFlagged = LIMCHK_CheckModels(newer.get()); });
  // If 'newer' were not printed, find would give npos, the largest value, and this would fail. The
  // count of 2 then shows that both ends were flagged and middle, which has no C_comp, was not.
  EXPECT_LT(szOut.find("'newer'"), szOut.find("'older'"));
  EXPECT_EQ(iFlagged, 2);

  auto first = std::make_unique<CMPNT>();
  first->szName = "first";
  auto second = std::make_unique<CMPNT>();
  second->szName = "second";
  second->pPkg = std::make_unique<PKG>();
  second->pPkg->pRPkg = RNG{Given(1001), Given(0), Given(0)};
  second->pNext = std::move(first);
  EXPECT_EQ(CaptureFindings([&] { iFlagged = LIMCHK_CheckComponents(second.get()); }),
            "WARNING - CMPT 'second': Rpkg TYP value 1001 Ohms not within expected range (0 Ohms, "
            "1000 Ohms)\n");
  EXPECT_EQ(iFlagged, 1);
}

}  // namespace
