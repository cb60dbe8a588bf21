// xchk.cpp — consistency of each model's tables after the scan: the VI tables combined into the
// currents of a buffer driving low and high, solved against the waveform fixtures and the Vmeas
// load, and the clamp and open-drain currents.
#include "xchk/xchk.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <optional>

#include "pwl/pwl.h"
#include "report/report.h"

namespace {

constexpr double kTiny = 1e-32;              // a resistance, step or slope difference below is 0
constexpr double kHuge = 1e32;               // conductance of 0 ohms, slope of a vertical step
constexpr double kEndpointTolerance = 0.02;  // fraction of the waveform's swing
constexpr double kEndpointPercent = 2.0;     // the same, as the message shows it
constexpr double kClampTestVoltage = -1.5;
constexpr double kClampCurrentLimit = 10.0;

// A table moved onto the pin voltage: mirrored where it is given against its rail minus the pin
// voltage, then moved by the rail.
void OntoPin(CRV &crv, bool bMirror, double dRail) {
  if (bMirror) PWL_Negate(crv.rows);
  PWL_Shift(crv.rows, dRail);
}

// The model's tables merged with the zero curve, on their own axes. They do not depend on the
// corner, so the corners of one model share them; built by the first corner checked.
struct TableCopies {
  bool bBuilt = false;
  std::unique_ptr<CRV> pPulldown;
  std::unique_ptr<CRV> pPullup;
  std::unique_ptr<CRV> pGndClamp;
  std::unique_ptr<CRV> pPowerClamp;

  bool Build(const MDL &mdl) {
    if (!bBuilt) {
      bBuilt = true;
      const CRV *pZero = PWL_ZeroCurve();
      pPulldown = PWL_Merge(mdl.pPulldown.get(), pZero);
      pPullup = PWL_Merge(mdl.pPullup.get(), pZero);
      pGndClamp = PWL_Merge(mdl.pGndClamp.get(), pZero);
      pPowerClamp = PWL_Merge(mdl.pPowerClamp.get(), pZero);
    }
    return pPulldown && pPullup && pGndClamp && pPowerClamp;
  }
};

// One corner's curves on the pin voltage; only the corner's column is filled. Their storage is
// reused from corner to corner.
struct CornerCurves {
  CRV pulldown;
  CRV pullup;
  CRV gndClamp;
  CRV powerClamp;
  CRV clamps;
  // The two sides are made only as far as their operating points read them.
  PWL_LAZYMERGE low;
  PWL_LAZYMERGE high;
};

struct CheckBuffers {
  TableCopies copies;
  CornerCurves curves;
};

// A curve's rows as the operating point reads them, one by one from the start: a table's, or a
// merge's made as they are read (PWL_LAZYMERGE).
struct TableRows {
  const RNGP_LIST &rows;
  const RNGP *Row(size_t i) const { return i < rows.size() ? &rows[i] : nullptr; }
};

// The first row from uiFrom on whose first column and column iColumn are given, and its place.
template <typename ROWS>
const RNGP *NextUsable(ROWS &rows, size_t uiFrom, int iColumn, size_t &uiAt) {
  for (size_t i = uiFrom;; ++i) {
    const RNGP *pRow = rows.Row(i);
    if (pRow == nullptr) return nullptr;
    if (pRow->Given(COL_FIRST) && pRow->Given(iColumn)) {
      uiAt = i;
      return pRow;
    }
  }
}

// XCHK_OperatingPoint on the rows of a curve.
template <typename ROWS>
int OperatingPoint(ROWS &rows, double dV0, double dR, int iCorner, double &dV, double &dI) {
  if (iCorner < 0 || iCorner >= PWL_CORNER_COUNT) return 0;
  const int iColumn = iCorner + 1;
  size_t uiP1 = 0, uiP2 = 0;
  const RNGP *pP1 = NextUsable(rows, 0, iColumn, uiP1);
  if (pP1 == nullptr) return 0;
  double dV1 = pP1->Value(COL_FIRST), dI1 = pP1->Value(iColumn);
  const RNGP *pP2 = NextUsable(rows, uiP1 + 1, iColumn, uiP2);
  if (pP2 == nullptr) return 0;
  double dV2 = pP2->Value(COL_FIRST), dI2 = pP2->Value(iColumn);
  if (dV2 < dV1) return 0;

  double dG = dR < kTiny ? kHuge : 1.0 / dR;
  bool bFirstSegment = true;
  for (;;) {
    double dSlope = dV2 - dV1 >= kTiny ? (dI2 - dI1) / (dV2 - dV1) : kHuge;
    double dIntercept = dI1 - dSlope * dV1;
    double dX = 0.0, dY = 0.0;
    if (!XCHK_IntersectLines(-dG, dG * dV0, dSlope, dIntercept, dX, dY)) return 0;
    size_t uiP3 = 0;
    const RNGP *pP3 = NextUsable(rows, uiP2 + 1, iColumn, uiP3);
    // Left of the curve on the extended first segment, right of it on the extended last.
    if ((bFirstSegment && dX <= dV1) || (dV1 <= dX && dX <= dV2) || pP3 == nullptr) {
      dV = dX;
      dI = dY;
      return 1;
    }
    bFirstSegment = false;
    dV1 = dV2;
    dI1 = dI2;
    uiP2 = uiP3;
    dV2 = pP3->Value(COL_FIRST);
    dI2 = pP3->Value(iColumn);
  }
}

// The operating points of one side of a corner, each load solved once: the waveforms of a model
// mostly share their fixture, and the same load, bit for bit, gives the same answer. The last
// few loads are kept, so a model with many fixtures costs no more than solving each.
template <typename ROWS>
class LoadSolutions {
 public:
  LoadSolutions(ROWS *pRows, int iCorner) : pRows_(pRows), iCorner_(iCorner) {}

  // XCHK_OperatingPoint's result and voltage for the load.
  int Solve(double dV0, double dR, double &dV) {
    const std::uint64_t uiV0 = std::bit_cast<std::uint64_t>(dV0);
    const std::uint64_t uiR = std::bit_cast<std::uint64_t>(dR);
    for (size_t i = 0; i < uiKept_; ++i) {
      if (aSolved_[i].uiV0 == uiV0 && aSolved_[i].uiR == uiR) {
        if (aSolved_[i].iResult) dV = aSolved_[i].dV;
        return aSolved_[i].iResult;
      }
    }
    Solved &solved = aSolved_[uiNext_];
    uiNext_ = (uiNext_ + 1) % std::size(aSolved_);
    if (uiKept_ < std::size(aSolved_)) uiKept_++;
    double dI = 0.0;
    solved = {uiV0, uiR, 0, 0.0};
    solved.iResult =
        pRows_ != nullptr ? OperatingPoint(*pRows_, dV0, dR, iCorner_, solved.dV, dI) : 0;
    if (solved.iResult) dV = solved.dV;
    return solved.iResult;
  }

 private:
  struct Solved {
    std::uint64_t uiV0 = 0;
    std::uint64_t uiR = 0;
    int iResult = 0;
    double dV = 0.0;
  };
  ROWS *pRows_;
  int iCorner_;
  Solved aSolved_[4];
  size_t uiKept_ = 0;
  size_t uiNext_ = 0;
};

template <typename SOLUTIONS>
int CheckEndpoints(const MDL &mdl, int iCorner, const WVFRM &wvfrm, SOLUTIONS &low,
                   SOLUTIONS &high, bool bRising) {
  // Without R_fixture the fixture is an open circuit.
  double dR = wvfrm.pdRFixture ? *wvfrm.pdRFixture : kHuge;
  double dVFixture = wvfrm.pdVFixture ? *wvfrm.pdVFixture : 0.0;
  if (iCorner == CORNER_MIN && wvfrm.pdVFixtureMin) dVFixture = *wvfrm.pdVFixtureMin;
  if (iCorner == CORNER_MAX && wvfrm.pdVFixtureMax) dVFixture = *wvfrm.pdVFixtureMax;

  double dTime = 0.0, dFirst = 0.0, dLast = 0.0;
  if (PWL_FirstPoint(wvfrm.points, 0, iCorner, dTime, dFirst) == PWL_NO_ROW) return 1;
  PWL_LastPoint(wvfrm.points, iCorner, dTime, dLast);
  double dLowEnd = bRising ? dFirst : dLast;
  double dHighEnd = bRising ? dLast : dFirst;

  double dVLow = 0.0, dVHigh = 0.0;
  if (!low.Solve(dVFixture, dR, dVLow) || !high.Solve(dVFixture, dR, dVHigh)) return 1;
  double dTolerance = kEndpointTolerance * std::fabs(dHighEnd - dLowEnd);
  if (std::fabs(dVLow - dLowEnd) > dTolerance || std::fabs(dVHigh - dHighEnd) > dTolerance) {
    RPT_Warning(MSG_WAVEFORM_ENDPOINTS_OFF_VI,
        mdl.szName.c_str(), PWL_CornerName(iCorner), bRising ? "Rising" : "Falling", dLowEnd,
        dHighEnd, dTolerance, kEndpointPercent, dVLow, dVHigh, dR, dVFixture);
    return 0;
  }
  return 1;
}

// The timing test load of one edge at one corner: [Model Spec] overrides the [Model] values, and
// an edge's own value there the one of both edges.
struct TimingLoad {
  std::optional<double> pdVmeas;
  std::optional<double> pdRref;
  std::optional<double> pdVref;

  bool Complete() const { return pdVmeas && pdRref && pdVref; }
  bool operator==(const TimingLoad &other) const = default;
};

std::optional<double> LoadValue(const MDLSPEC &spec, int iCorner, MDLSPEC_Sub eEdge,
                                MDLSPEC_Sub eBoth, const std::optional<double> &pdModel) {
  double dValue = 0.0;
  if (MDLSPEC_CornerValue(spec, eEdge, iCorner, dValue) ||
      MDLSPEC_CornerValue(spec, eBoth, iCorner, dValue)) {
    return dValue;
  }
  return pdModel;
}

TimingLoad LoadOf(const MDL &mdl, int iCorner, bool bRising) {
  const MDLSPEC *pSpec = MDL_Later(mdl).pModelSpec.get();
  if (pSpec == nullptr) return {mdl.pdVmeas, mdl.pdRref, mdl.pdVref};
  return {
      LoadValue(*pSpec, iCorner, bRising ? MS_VMEAS_RISING : MS_VMEAS_FALLING, MS_VMEAS,
                mdl.pdVmeas),
      LoadValue(*pSpec, iCorner, bRising ? MS_RREF_RISING : MS_RREF_FALLING, MS_RREF, mdl.pdRref),
      LoadValue(*pSpec, iCorner, bRising ? MS_VREF_RISING : MS_VREF_FALLING, MS_VREF, mdl.pdVref)};
}

void WarnVmeas(const MDL &mdl, int iCorner, const TimingLoad &load) {
  RPT_Warning(MSG_VMEAS_UNREACHABLE, mdl.szName.c_str(), PWL_CornerName(iCorner), *load.pdVmeas,
              *load.pdRref, *load.pdVref);
}

template <typename SOLUTIONS>
int CheckVmeas(const MDL &mdl, int iCorner, SOLUTIONS &low, SOLUTIONS &high) {
  // The high side ends a rising edge, the low side a falling one.
  const TimingLoad rising = LoadOf(mdl, iCorner, true);
  const TimingLoad falling = LoadOf(mdl, iCorner, false);
  if (rising == falling) {
    if (!rising.Complete()) return 1;
    double dVLow = 0.0, dVHigh = 0.0;
    if (!low.Solve(*rising.pdVref, *rising.pdRref, dVLow) ||
        !high.Solve(*rising.pdVref, *rising.pdRref, dVHigh)) {
      return 1;
    }
    // The low side must reach Vmeas or below, the high side Vmeas or above.
    if (dVLow > *rising.pdVmeas || dVHigh < *rising.pdVmeas) {
      WarnVmeas(mdl, iCorner, rising);
      return 0;
    }
    return 1;
  }
  int iOk = 1;
  double dV = 0.0;
  if (falling.Complete() && low.Solve(*falling.pdVref, *falling.pdRref, dV) &&
      dV > *falling.pdVmeas) {
    WarnVmeas(mdl, iCorner, falling);
    iOk = 0;
  }
  if (rising.Complete() && high.Solve(*rising.pdVref, *rising.pdRref, dV) &&
      dV < *rising.pdVmeas) {
    WarnVmeas(mdl, iCorner, rising);
    iOk = 0;
  }
  return iOk;
}

// The work of XCHK_CheckCorner, with the corner-free table copies and the corner's buffers kept
// by the caller. A copy or merge that fails (memory) ends the corner without a message.
int CheckCorner(const MDL &mdl, int iCorner, CheckBuffers &buffers) {
  if (mdl.pPulldown && mdl.pPullup && PWL_TooFewPoints(mdl.pPulldown->rows, iCorner) &&
      PWL_TooFewPoints(mdl.pPullup->rows, iCorner)) {
    return 1;
  }
  double dPowerClampRail = 0.0, dPullupRail = 0.0, dGndClampRail = 0.0, dPulldownRail = 0.0;
  PWL_ReferenceVoltages(mdl, iCorner, dPowerClampRail, dPullupRail, dGndClampRail, dPulldownRail);

  // Copies, so the model's own tables stay as they were read.
  TableCopies &copies = buffers.copies;
  CornerCurves &curves = buffers.curves;
  try {
    if (!copies.Build(mdl)) return 0;
    curves.pulldown.rows = copies.pPulldown->rows;
    curves.pullup.rows = copies.pPullup->rows;
    curves.gndClamp.rows = copies.pGndClamp->rows;
    curves.powerClamp.rows = copies.pPowerClamp->rows;
  } catch (const std::bad_alloc &) {
    return 0;
  }
  OntoPin(curves.pulldown, MDL_IsEcl(mdl.eModelType), dPulldownRail);
  OntoPin(curves.pullup, true, dPullupRail);
  OntoPin(curves.powerClamp, true, dPowerClampRail);
  OntoPin(curves.gndClamp, false, dGndClampRail);

  // The low side is the buffer driving low with its clamps, the high side driving high.
  if (!PWL_MergeCorner(&curves.powerClamp, &curves.gndClamp, iCorner, curves.clamps) ||
      !curves.low.Start(&curves.clamps, &curves.pulldown, iCorner) ||
      !curves.high.Start(&curves.clamps, &curves.pullup, iCorner)) {
    return 0;
  }

  int iOk = 1;
  LoadSolutions<PWL_LAZYMERGE> low(&curves.low, iCorner);
  LoadSolutions<PWL_LAZYMERGE> high(&curves.high, iCorner);
  try {
    for (const std::unique_ptr<WVFRM> &pWvfrm : mdl.rising) {
      if (!CheckEndpoints(mdl, iCorner, *pWvfrm, low, high, true)) iOk = 0;
    }
    for (const std::unique_ptr<WVFRM> &pWvfrm : mdl.falling) {
      if (!CheckEndpoints(mdl, iCorner, *pWvfrm, low, high, false)) iOk = 0;
    }
    if (!CheckVmeas(mdl, iCorner, low, high)) iOk = 0;
  } catch (const std::bad_alloc &) {
    return 0;
  }
  return iOk;
}

// A series element has no VI curves of a driver, and a true differential model given by its
// [External Model] may leave them out: then there is nothing to drive a load with.
bool DrivesThroughVICurves(const MDL &mdl) {
  if (MDL_IsSeries(mdl.eModelType)) return false;
  return !MDL_IsDiff(mdl.eModelType) || mdl.pPulldown || mdl.pPullup;
}

bool IsOpenSource(int eModelType) {
  return eModelType == MT_OPEN_SOURCE || eModelType == MT_IO_OPEN_SOURCE;
}

bool IsOpenDrainOrSink(int eModelType) {
  return eModelType >= MT_OPEN_DRAIN && eModelType <= MT_IO_OPEN_SINK;
}

}  // namespace

int XCHK_CheckModels(MDL *pFirst) {
  int iFailed = 0;
  for (const MDL *pMdl = pFirst; pMdl != nullptr; pMdl = pMdl->pNext.get()) {
    if (!XCHK_CheckModel(*pMdl)) iFailed++;
  }
  return iFailed;
}

int XCHK_CheckModel(const MDL &mdl) {
  int iOk = 1;
  bool bHasWaveforms = !mdl.rising.empty() || !mdl.falling.empty();
  bool bHasLoad = LoadOf(mdl, CORNER_TYP, true).Complete() ||
                  LoadOf(mdl, CORNER_TYP, false).Complete();
  if (DrivesThroughVICurves(mdl) && (bHasWaveforms || bHasLoad)) {
    CheckBuffers buffers;
    for (int iCorner : {CORNER_TYP, CORNER_MIN, CORNER_MAX}) {
      if (!CheckCorner(mdl, iCorner, buffers)) iOk = 0;
    }
  }
  if (!XCHK_CheckClampCurrents(mdl)) iOk = 0;
  if (!XCHK_CheckOpenDrain(mdl)) iOk = 0;
  return iOk;
}

int XCHK_CheckCorner(const MDL &mdl, int iCorner) {
  CheckBuffers buffers;
  return CheckCorner(mdl, iCorner, buffers);
}

int XCHK_IntersectLines(double dA, double dB, double dC, double dD, double &dX, double &dY) {
  if (std::fabs(dA - dC) < kTiny) return 0;
  dX = (dD - dB) / (dA - dC);
  dY = dB + dA * dX;
  return 1;
}

int XCHK_OperatingPoint(const CRV *pCurve, double dV0, double dR, int iCorner, double &dV,
                        double &dI) {
  if (pCurve == nullptr) return 0;
  TableRows rows{pCurve->rows};
  return OperatingPoint(rows, dV0, dR, iCorner, dV, dI);
}

// The two sides given as tables, for the checks asked for one by one.
struct SideTables {
  std::optional<TableRows> low;
  std::optional<TableRows> high;
  SideTables(const CRV *pLow, const CRV *pHigh) {
    if (pLow != nullptr) low.emplace(TableRows{pLow->rows});
    if (pHigh != nullptr) high.emplace(TableRows{pHigh->rows});
  }
};

int XCHK_CheckEndpoints(const MDL &mdl, int iCorner, const WVFRM &wvfrm, const CRV *pLow,
                        const CRV *pHigh, bool bRising) {
  SideTables sides(pLow, pHigh);
  LoadSolutions<TableRows> low(sides.low ? &*sides.low : nullptr, iCorner);
  LoadSolutions<TableRows> high(sides.high ? &*sides.high : nullptr, iCorner);
  return CheckEndpoints(mdl, iCorner, wvfrm, low, high, bRising);
}

int XCHK_CheckVmeas(const MDL &mdl, int iCorner, const CRV *pLow, const CRV *pHigh) {
  SideTables sides(pLow, pHigh);
  LoadSolutions<TableRows> low(sides.low ? &*sides.low : nullptr, iCorner);
  LoadSolutions<TableRows> high(sides.high ? &*sides.high : nullptr, iCorner);
  return CheckVmeas(mdl, iCorner, low, high);
}

int XCHK_CheckClampCurrents(const MDL &mdl) {
  const char *szName = mdl.szName.c_str();
  int iGnd = XCHK_CheckExtremeCurrent(mdl.pGndClamp.get(), kClampTestVoltage, kClampCurrentLimit,
                                      szName, "GND_Clamp");
  int iPower = XCHK_CheckExtremeCurrent(mdl.pPowerClamp.get(), kClampTestVoltage,
                                        kClampCurrentLimit, szName, "POWER_Clamp");
  return iGnd && iPower ? 1 : 0;
}

int XCHK_CheckExtremeCurrent(const CRV *pTable, double dTestVoltage, double dLimit,
                             const char *szModelName, const char *szLabel) {
  int iOk = 1;
  for (int iCorner : {CORNER_TYP, CORNER_MIN, CORNER_MAX}) {
    double dCurrent = 0.0;
    if (PWL_Interpolate(pTable, dTestVoltage, iCorner, dCurrent) && std::fabs(dCurrent) > dLimit) {
      RPT_Warning(MSG_EXTREME_CURRENTS, szModelName,
                  PWL_CornerName(iCorner), szLabel, dCurrent, dTestVoltage);
      iOk = 0;
    }
  }
  return iOk;
}

int XCHK_CheckOpenDrain(const MDL &mdl) {
  if (IsOpenSource(mdl.eModelType) && XCHK_HasCurrent(mdl.pPulldown.get())) {
    RPT_Warning(MSG_OPEN_SOURCE_PULLDOWN_CURRENT,
                mdl.szName.c_str());
    return 0;
  }
  if (IsOpenDrainOrSink(mdl.eModelType) && XCHK_HasCurrent(mdl.pPullup.get())) {
    RPT_Warning(MSG_OPEN_DRAIN_PULLUP_CURRENT,
                mdl.szName.c_str());
    return 0;
  }
  return 1;
}

int XCHK_HasCurrent(const CRV *pTable) {
  if (pTable == nullptr) return 0;
  for (int iCorner : {CORNER_TYP, CORNER_MIN, CORNER_MAX}) {
    double dV = 0.0, dI = 0.0;
    for (size_t uiRow = PWL_FirstPoint(pTable->rows, 0, iCorner, dV, dI); uiRow != PWL_NO_ROW;
         uiRow = PWL_NextPoint(pTable->rows, uiRow, iCorner, dV, dI)) {
      if (dI != 0.0) return 1;
    }
  }
  return 0;
}
