// document.cpp — load_file: a check as check_file runs it, and a copy of what the 2.1 checker
// read, taken at the one moment when all of it is there (after the final checks, before the
// container goes), in public types and in file order.
//
// The container's lists run newest first, since records are prepended as they are read; every
// list here is turned round on the way out. Tables and pin lists are kept in file order already.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "api/run.h"
#include "ibis/ibis.h"
#include "mtx/mtx.h"
#include "vortanik/vortanik.hpp"

namespace vortanik {

namespace {

std::optional<double> ValueOf(double dValue, int iState) {
  if (iState == VAL_GIVEN) return dValue;
  return std::nullopt;
}

std::optional<TypMinMax> TripleOf(const std::optional<RNG> &rng) {
  if (!rng) return std::nullopt;
  return TypMinMax{ValueOf(rng->typ.dValue, rng->typ.iState),
                   ValueOf(rng->min.dValue, rng->min.iState),
                   ValueOf(rng->max.dValue, rng->max.iState)};
}

// The records of a prepended list, oldest (first in the file) first.
template <typename T>
std::vector<const T *> InFileOrder(const T *pHead) {
  std::vector<const T *> records;
  for (const T *p = pHead; p != nullptr; p = p->pNext.get()) records.push_back(p);
  return std::vector<const T *>(records.rbegin(), records.rend());
}

Header HeaderOf(const HDR &hdr) {
  Header out;
  out.ibis_version = hdr.szVersion;
  out.file_name = hdr.szFileName;
  out.file_rev = hdr.szFileRev;
  out.date = hdr.szDate;
  out.source = hdr.szSource;
  out.notes = hdr.szNotes;
  out.disclaimer = hdr.szDisclaimer;
  out.copyright = hdr.szCopyright;
  out.file = hdr.szFile;
  out.line = hdr.ulLine;
  return out;
}

std::optional<VITable> TableOf(const CRV *pCrv) {
  if (pCrv == nullptr) return std::nullopt;
  VITable out;
  out.line = pCrv->ulLine;
  out.rows.reserve(pCrv->rows.size());
  for (const RNGP &row : pCrv->rows) {
    out.rows.push_back(VIRow{ValueOf(row.Value(COL_FIRST), row.State(COL_FIRST)),
                             ValueOf(row.Value(COL_TYP), row.State(COL_TYP)),
                             ValueOf(row.Value(COL_MIN), row.State(COL_MIN)),
                             ValueOf(row.Value(COL_MAX), row.State(COL_MAX))});
  }
  return out;
}

std::optional<DvDtTriple> DvDtOf(const std::optional<DVDT> &dvdt) {
  if (!dvdt) return std::nullopt;
  auto corner = [](const DVDT_CORNER &c) -> std::optional<DvDt> {
    if (c.iState != VAL_GIVEN) return std::nullopt;
    return DvDt{c.dV, c.dt};
  };
  return DvDtTriple{corner(dvdt->typ), corner(dvdt->min), corner(dvdt->max)};
}

std::optional<Ramp> RampOf(const RAMP *pRamp) {
  if (pRamp == nullptr) return std::nullopt;
  Ramp out;
  out.dv_dt_r = DvDtOf(pRamp->pDvdtR);
  out.dv_dt_f = DvDtOf(pRamp->pDvdtF);
  if (pRamp->iRLoadState == 1) out.r_load = pRamp->dRLoad;
  out.line = pRamp->ulLine;
  return out;
}

std::vector<Waveform> WaveformsOf(const WVFRM_LIST &list) {
  std::vector<Waveform> out;
  out.reserve(list.size());
  for (const std::unique_ptr<WVFRM> &pWaveform : list) {
    const WVFRM &w = *pWaveform;
    Waveform &wave = out.emplace_back();
    wave.r_fixture = w.pdRFixture;
    wave.v_fixture = w.pdVFixture;
    wave.v_fixture_min = w.pdVFixtureMin;
    wave.v_fixture_max = w.pdVFixtureMax;
    wave.c_fixture = w.pdCFixture;
    wave.l_fixture = w.pdLFixture;
    wave.r_dut = w.pdRDut;
    wave.l_dut = w.pdLDut;
    wave.c_dut = w.pdCDut;
    wave.line = w.ulLine;
    wave.rows.reserve(w.points.size());
    for (const RNGP &row : w.points) {
      wave.rows.push_back(WaveformRow{ValueOf(row.Value(COL_FIRST), row.State(COL_FIRST)),
                                      ValueOf(row.Value(COL_TYP), row.State(COL_TYP)),
                                      ValueOf(row.Value(COL_MIN), row.State(COL_MIN)),
                                      ValueOf(row.Value(COL_MAX), row.State(COL_MAX))});
    }
  }
  return out;
}

const char *PolarityName(int ePolarity) {
  switch (ePolarity) {
    case POL_NON_INVERTING: return "Non-Inverting";
    case POL_INVERTING: return "Inverting";
    default: return "";
  }
}

const char *EnableName(int eEnable) {
  switch (eEnable) {
    case EN_ACTIVE_HIGH: return "Active-High";
    case EN_ACTIVE_LOW: return "Active-Low";
    default: return "";
  }
}

Model ModelOf(const MDL &mdl) {
  Model out;
  out.name = mdl.szName;
  const char *szType = MDL_ModelTypeName(mdl.eModelType);
  out.model_type = szType != nullptr ? szType : "";
  out.polarity = PolarityName(mdl.ePolarity);
  out.enable = EnableName(mdl.eEnable);
  out.c_comp = TripleOf(mdl.pCComp);
  out.temperature_range = TripleOf(mdl.pTemperatureRange);
  out.voltage_range = TripleOf(mdl.pVoltageRange);
  out.pullup_reference = TripleOf(mdl.pPullupRef);
  out.pulldown_reference = TripleOf(mdl.pPulldownRef);
  out.power_clamp_reference = TripleOf(mdl.pPowerClampRef);
  out.gnd_clamp_reference = TripleOf(mdl.pGndClampRef);
  out.rgnd = TripleOf(mdl.pRgnd);
  out.rpower = TripleOf(mdl.pRpower);
  out.rac = TripleOf(mdl.pRac);
  out.cac = TripleOf(mdl.pCac);
  out.vinl = mdl.pdVinl;
  out.vinh = mdl.pdVinh;
  out.vmeas = mdl.pdVmeas;
  out.cref = mdl.pdCref;
  out.rref = mdl.pdRref;
  out.vref = mdl.pdVref;
  out.pulldown = TableOf(mdl.pPulldown.get());
  out.pullup = TableOf(mdl.pPullup.get());
  out.gnd_clamp = TableOf(mdl.pGndClamp.get());
  out.power_clamp = TableOf(mdl.pPowerClamp.get());
  out.ramp = RampOf(mdl.pRamp.get());
  out.rising = WaveformsOf(mdl.rising);
  out.falling = WaveformsOf(mdl.falling);
  out.line = mdl.ulLine;
  return out;
}

Component ComponentOf(const CMPNT &cmpnt) {
  Component out;
  out.name = cmpnt.szName;
  out.manufacturer = cmpnt.szManufacturer;
  if (cmpnt.pPkg != nullptr) {
    out.package = Package{TripleOf(cmpnt.pPkg->pRPkg), TripleOf(cmpnt.pPkg->pLPkg),
                          TripleOf(cmpnt.pPkg->pCPkg)};
  }
  out.package_model = cmpnt.szPackageModel;
  out.pins.reserve(cmpnt.pins.size());
  for (const PIN &pin : cmpnt.pins) {
    out.pins.push_back(Pin{
        std::string(std::string_view(pin.szPin)), std::string(std::string_view(pin.szSignalName)),
        std::string(std::string_view(pin.szModelName)), ValueOf(pin.dRPin, pin.iRPinState),
        ValueOf(pin.dLPin, pin.iLPinState), ValueOf(pin.dCPin, pin.iCPinState)});
  }
  out.pin_mappings.reserve(cmpnt.pinMappings.size());
  for (const PINMPG &mapping : cmpnt.pinMappings) {
    out.pin_mappings.push_back(PinMapping{std::string(std::string_view(mapping.szPin)),
                                          std::string(std::string_view(mapping.szPulldownRef)),
                                          std::string(std::string_view(mapping.szPullupRef)),
                                          std::string(std::string_view(mapping.szGndClampRef)),
                                          std::string(std::string_view(mapping.szPowerClampRef))});
  }
  out.diff_pins.reserve(cmpnt.diffPins.size());
  for (const DIFPIN &pair : cmpnt.diffPins) {
    out.diff_pins.push_back(DiffPin{
        std::string(std::string_view(pair.szPin)), std::string(std::string_view(pair.szInvPin)),
        ValueOf(pair.dVdiff, pair.iVdiffState), ValueOf(pair.dTdelayTyp, pair.iTdelayTypState),
        ValueOf(pair.dTdelayMin, pair.iTdelayMinState),
        ValueOf(pair.dTdelayMax, pair.iTdelayMaxState)});
  }
  out.line = cmpnt.ulLine;
  return out;
}

const char *MatrixKindName(MTX_TYPE eType) {
  switch (eType) {
    case MTX_BANDED:
    case MTX_BANDED_WRAP: return "Banded_matrix";
    case MTX_SPARSE: return "Sparse_matrix";
    case MTX_FULL: return "Full_matrix";
    case MTX_UNKNOWN: break;
  }
  return "";
}

// The entries of a matrix by pin. Row r (0-based) is the r + 1-th row read; a full or banded
// row's filled slots are its columns from r + 1 on, in order (circling past the last column
// once the band wraps), and a sparse entry carries its column. Columns name the package model's
// [Pin Numbers] list by place; a place past the names given has the name "".
std::optional<Matrix> MatrixOf(const MTX *pMtx, const std::vector<std::string> &pinNames) {
  if (pMtx == nullptr) return std::nullopt;
  const MTX &mtx = *pMtx;
  Matrix out;
  out.kind = MatrixKindName(mtx.eMatrixType);
  out.wraps = mtx.eMatrixType == MTX_BANDED_WRAP;
  if (mtx.bBandwidthFound) out.bandwidth = mtx.uiBandwidth;
  out.line = mtx.ulLine;
  const ROW_LIST &list = mtx.rows;
  const bool bSparse =
      mtx.eMatrixType == MTX_SPARSE && list.auiColumns.size() == list.adValues.size();
  const size_t uiColumns = mtx.uiRowCount;
  static const std::string kNoName;
  auto nameOf = [&](size_t uiColumn) -> const std::string & {  // 1-based
    return uiColumn >= 1 && uiColumn <= pinNames.size() ? pinNames[uiColumn - 1] : kNoName;
  };
  out.entries.reserve(list.adValues.size());
  size_t k = 0;  // the place of the row's first entry among all the matrix's values
  for (size_t r = 0; r < list.rows.size(); ++r) {
    const ROW &row = list.rows[r];
    const std::string szRow(row.szPin);
    for (size_t s = 0; s < row.uiFilled && k < list.adValues.size(); ++s, ++k) {
      size_t uiColumn = 0;
      if (bSparse) {
        uiColumn = list.auiColumns[k];
      } else if (out.wraps && uiColumns != 0) {
        uiColumn = (r + s) % uiColumns + 1;
      } else {
        uiColumn = r + s + 1;
      }
      out.entries.push_back(MatrixEntry{szRow, nameOf(uiColumn), list.adValues[k]});
    }
  }
  return out;
}

PackageModel PackageModelOf(const PKGMDL &pkgMdl) {
  PackageModel out;
  out.name = pkgMdl.szName;
  out.manufacturer = pkgMdl.szManufacturer;
  out.oem = pkgMdl.szOEM;
  out.description = pkgMdl.szDescription;
  if (pkgMdl.uiNumberOfPins != 0) out.number_of_pins = pkgMdl.uiNumberOfPins;
  out.pin_names.reserve(pkgMdl.ppszPinNumbers.size());
  for (const CMN_FIXSTR<5> &name : pkgMdl.ppszPinNumbers) {
    out.pin_names.emplace_back(std::string_view(name));
  }
  out.r_matrix = MatrixOf(pkgMdl.pResistance.get(), out.pin_names);
  out.l_matrix = MatrixOf(pkgMdl.pInductance.get(), out.pin_names);
  out.c_matrix = MatrixOf(pkgMdl.pCapacitance.get(), out.pin_names);
  out.file = pkgMdl.szFile;
  out.line = pkgMdl.ulLine;
  return out;
}

ModelSelector ModelSelectorOf(const MDLSEL &mdlsel) {
  ModelSelector out;
  out.name = mdlsel.szName;
  out.entries.reserve(mdlsel.entries.size());
  for (const MDLSEL_ENTRY &entry : mdlsel.entries) {
    out.entries.push_back(ModelSelectorEntry{entry.szModel, entry.szDescription, entry.ulLine});
  }
  out.line = mdlsel.ulLine;
  return out;
}

void Fill(Document &document, const IBIS &ibis) {
  for (const HDR *pHdr : InFileOrder(ibis.pHeaders.get())) {
    document.headers.push_back(HeaderOf(*pHdr));
  }
  if (!document.headers.empty()) document.header = document.headers.front();
  for (const MDL *pMdl : InFileOrder(ibis.pModels.get())) {
    document.models.push_back(ModelOf(*pMdl));
  }
  for (const CMPNT *pCmpnt : InFileOrder(ibis.pComponents.get())) {
    document.components.push_back(ComponentOf(*pCmpnt));
  }
  for (const PKGMDL *pPkgMdl : InFileOrder(ibis.pPackageModels.get())) {
    document.package_models.push_back(PackageModelOf(*pPkgMdl));
  }
  for (const MDLSEL *pMdlsel : InFileOrder(ibis.pModelSelectors.get())) {
    document.model_selectors.push_back(ModelSelectorOf(*pMdlsel));
  }
}

}  // namespace

Document load_file(const std::string &path) { return load_file(path, Options()); }

Document load_file(const std::string &path, const Options &options) {
  Document document;
  document.result =
      RunCheck(path, options, [&document](const IBIS &ibis) { Fill(document, ibis); });
  return document;
}

}  // namespace vortanik
