// document.cpp — load_file: a check as check_file runs it, and a copy of what the 2.1 checker
// read, taken at the one moment when all of it is there (after the final checks, before the
// container goes), in public types and in file order.
//
// The container's lists run newest first, since records are prepended as they are read; every
// list here is turned round on the way out. Tables and pin lists are kept in file order already.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ami/ami.h"
#include "api/run.h"
#include "ibis/ibis.h"
#include "mtx/mtx.h"
#include "pkgsect/pkgsect.h"
#include "vortanik/vortanik.hpp"

namespace vortanik {

namespace {

std::optional<double> ValueOf(double dValue, int iState) {
  if (iState == VAL_GIVEN) return dValue;
  return std::nullopt;
}

TypMinMax TripleOf(const RNG &rng) {
  return TypMinMax{ValueOf(rng.typ.dValue, rng.typ.iState), ValueOf(rng.min.dValue, rng.min.iState),
                   ValueOf(rng.max.dValue, rng.max.iState)};
}

std::optional<TypMinMax> TripleOf(const std::optional<RNG> &rng) {
  if (!rng) return std::nullopt;
  return TripleOf(*rng);
}

// The records of a prepended list, oldest (first in the file) first.
template <typename T>
std::vector<T *> InFileOrder(T *pHead) {
  std::vector<T *> records;
  for (T *p = pHead; p != nullptr; p = p->pNext.get()) records.push_back(p);
  return std::vector<T *>(records.rbegin(), records.rend());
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

// ORDER MODEL_SPEC
constexpr std::optional<TypMinMax> ModelSpec::*kModelSpecFields[] = {
    &ModelSpec::vinh,
    &ModelSpec::vinl,
    &ModelSpec::vinh_plus,
    &ModelSpec::vinh_minus,
    &ModelSpec::vinl_plus,
    &ModelSpec::vinl_minus,
    &ModelSpec::s_overshoot_high,
    &ModelSpec::s_overshoot_low,
    &ModelSpec::d_overshoot_high,
    &ModelSpec::d_overshoot_low,
    &ModelSpec::d_overshoot_time,
    &ModelSpec::d_overshoot_area_h,
    &ModelSpec::d_overshoot_area_l,
    &ModelSpec::d_overshoot_ampl_h,
    &ModelSpec::d_overshoot_ampl_l,
    &ModelSpec::pulse_high,
    &ModelSpec::pulse_low,
    &ModelSpec::pulse_time,
    &ModelSpec::vmeas,
    &ModelSpec::vref,
    &ModelSpec::cref,
    &ModelSpec::rref,
    &ModelSpec::cref_rising,
    &ModelSpec::cref_falling,
    &ModelSpec::rref_rising,
    &ModelSpec::rref_falling,
    &ModelSpec::vref_rising,
    &ModelSpec::vref_falling,
    &ModelSpec::vmeas_rising,
    &ModelSpec::vmeas_falling,
    &ModelSpec::rref_diff,
    &ModelSpec::cref_diff,
    &ModelSpec::weak_r,
    &ModelSpec::weak_i,
    &ModelSpec::weak_v,
};
static_assert(std::size(kModelSpecFields) == MS_COUNT, "one field per sub-parameter");

// ORDER RECEIVER_THRESHOLDS
constexpr std::optional<double> ReceiverThresholds::*kReceiverThresholdFields[] = {
    &ReceiverThresholds::vth,
    &ReceiverThresholds::vth_min,
    &ReceiverThresholds::vth_max,
    &ReceiverThresholds::vinh_ac,
    &ReceiverThresholds::vinh_dc,
    &ReceiverThresholds::vinl_ac,
    &ReceiverThresholds::vinl_dc,
    &ReceiverThresholds::threshold_sensitivity,
    &ReceiverThresholds::vcross_low,
    &ReceiverThresholds::vcross_high,
    &ReceiverThresholds::vdiff_ac,
    &ReceiverThresholds::vdiff_dc,
    &ReceiverThresholds::tslew_ac,
    &ReceiverThresholds::tdiffslew_ac,
};
static_assert(std::size(kReceiverThresholdFields) == RT_COUNT, "one field per sub-parameter");

// ORDER C_COMP_CORNER
constexpr std::optional<TypMinMax> CCompCorner::*kCCompCornerFields[] = {
    &CCompCorner::c_comp,
    &CCompCorner::c_comp_pullup,
    &CCompCorner::c_comp_pulldown,
    &CCompCorner::c_comp_power_clamp,
    &CCompCorner::c_comp_gnd_clamp,
};
static_assert(std::size(kCCompCornerFields) == CC_COUNT, "one field per sub-parameter");

std::optional<ModelSpec> ModelSpecOf(const MDLSPEC *pSpec) {
  if (pSpec == nullptr) return std::nullopt;
  ModelSpec out;
  for (const MDLSPEC::VALUE &value : pSpec->values) {
    out.*kModelSpecFields[value.eSub] = TripleOf(value.rng);
  }
  out.line = pSpec->ulLine;
  return out;
}

std::optional<ReceiverThresholds> ReceiverThresholdsOf(const RCVTHR *pRcvthr) {
  if (pRcvthr == nullptr) return std::nullopt;
  ReceiverThresholds out;
  for (int i = 0; i < RT_COUNT; ++i) out.*kReceiverThresholdFields[i] = pRcvthr->adValues[i];
  const char *szSupply = RCVTHR_SupplyName(pRcvthr->eReferenceSupply);
  out.reference_supply = szSupply != nullptr ? szSupply : "";
  out.line = pRcvthr->ulLine;
  return out;
}

std::optional<CCompCorner> CCompCornerOf(const CCOMPCNR *pCorner) {
  if (pCorner == nullptr) return std::nullopt;
  CCompCorner out;
  for (int i = 0; i < CC_COUNT; ++i) out.*kCCompCornerFields[i] = TripleOf(pCorner->aValues[i]);
  out.line = pCorner->ulLine;
  return out;
}

// The tables are released as they are copied: they are the bulk of a models file, and the view
// then takes their place instead of standing beside them.
Model ModelOf(MDL &mdl) {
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
  mdl.pPulldown.reset();
  out.pullup = TableOf(mdl.pPullup.get());
  mdl.pPullup.reset();
  out.gnd_clamp = TableOf(mdl.pGndClamp.get());
  mdl.pGndClamp.reset();
  out.power_clamp = TableOf(mdl.pPowerClamp.get());
  mdl.pPowerClamp.reset();
  out.ramp = RampOf(mdl.pRamp.get());
  out.rising = WaveformsOf(mdl.rising);
  mdl.rising.clear();
  out.falling = WaveformsOf(mdl.falling);
  mdl.falling.clear();
  out.line = mdl.ulLine;
  if (const MDL_LATER *pLater = mdl.pLater.get()) {
    out.c_comp_pullup = TripleOf(pLater->pCCompPullup);
    out.c_comp_pulldown = TripleOf(pLater->pCCompPulldown);
    out.c_comp_power_clamp = TripleOf(pLater->pCCompPowerClamp);
    out.c_comp_gnd_clamp = TripleOf(pLater->pCCompGndClamp);
    out.external_reference = TripleOf(pLater->pExternalRef);
    out.rref_diff = pLater->pdRrefDiff;
    out.cref_diff = pLater->pdCrefDiff;
    out.model_spec = ModelSpecOf(pLater->pModelSpec.get());
    out.receiver_thresholds = ReceiverThresholdsOf(pLater->pReceiverThresholds.get());
    out.c_comp_corner = CCompCornerOf(pLater->pCCompCorner.get());
  }
  return out;
}

template <size_t N>
std::string TextOf(const CMN_FIXSTR<N> &szName) {
  return std::string(std::string_view(szName));
}

// The sub-parameters and tables of later versions' component keywords.
void LaterTablesOf(const CMPNT &cmpnt, Component &out) {
  out.si_location = cmpnt.pszSiLocation;
  out.timing_location = cmpnt.pszTimingLocation;
  for (const SRSPIN &mapping : cmpnt.seriesPinMappings) {
    out.series_pin_mappings.push_back(
        SeriesPinMapping{TextOf(mapping.szPin), TextOf(mapping.szPin2), TextOf(mapping.szModelName),
                         TextOf(mapping.szFunctionTableGroup), mapping.ulLine});
  }
  for (const SWGRP &state : cmpnt.seriesSwitchGroups.states) {
    SeriesSwitchGroup &group = out.series_switch_groups.emplace_back();
    for (const CMN_FIXSTR<20> &szName : state.onGroups) group.on.push_back(TextOf(szName));
    for (const CMN_FIXSTR<20> &szName : state.offGroups) group.off.push_back(TextOf(szName));
    group.line = state.ulLine;
  }
  for (const RPTPIN &repeater : cmpnt.repeaterPins) {
    out.repeater_pins.push_back(
        RepeaterPin{TextOf(repeater.szPin), TextOf(repeater.szTxNonInvPin), repeater.ulLine});
  }
  for (const BUSLBL &label : cmpnt.busLabels.labels) {
    out.bus_labels.push_back(
        BusLabel{TextOf(label.szBusLabel), TextOf(label.szSignalName), label.ulLine});
  }
  for (const DIEPAD &pad : cmpnt.dieSupplyPads) {
    out.die_supply_pads.push_back(
        DieSupplyPad{pad.szPadName, TextOf(pad.szSignalName), TextOf(pad.szBusLabel), pad.ulLine});
  }
  for (const ALTPKG &name : cmpnt.alternatePackageModels.names) {
    out.alternate_package_models.push_back(AlternatePackageModel{name.szName, name.ulLine});
  }
}

// The pin tables are released as they are copied, as a model's tables are.
Component ComponentOf(CMPNT &cmpnt) {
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
  cmpnt.pins = PIN_LIST();
  out.pin_mappings.reserve(cmpnt.pinMappings.size());
  for (const PINMPG &mapping : cmpnt.pinMappings) {
    out.pin_mappings.push_back(PinMapping{std::string(std::string_view(mapping.szPin)),
                                          std::string(std::string_view(mapping.szPulldownRef)),
                                          std::string(std::string_view(mapping.szPullupRef)),
                                          std::string(std::string_view(mapping.szGndClampRef)),
                                          std::string(std::string_view(mapping.szPowerClampRef)),
                                          std::string(std::string_view(mapping.szExtRef))});
  }
  cmpnt.pinMappings = PINMPG_LIST();
  out.diff_pins.reserve(cmpnt.diffPins.size());
  for (const DIFPIN &pair : cmpnt.diffPins) {
    out.diff_pins.push_back(DiffPin{
        std::string(std::string_view(pair.szPin)), std::string(std::string_view(pair.szInvPin)),
        ValueOf(pair.dVdiff, pair.iVdiffState), ValueOf(pair.dTdelayTyp, pair.iTdelayTypState),
        ValueOf(pair.dTdelayMin, pair.iTdelayMinState),
        ValueOf(pair.dTdelayMax, pair.iTdelayMaxState)});
  }
  out.line = cmpnt.ulLine;
  LaterTablesOf(cmpnt, out);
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

// The rows of a matrix, the engine's blocks of values freed as they are copied, so that a
// matrix of millions of entries is held once, not twice. Row r (0-based) is the r + 1-th row
// read; a full or banded row's values fill its columns from r on, a sparse entry carries its
// column (1-based in the engine, 0-based in the view).
std::optional<Matrix> MatrixOf(MTX *pMtx) {
  if (pMtx == nullptr) return std::nullopt;
  MTX &mtx = *pMtx;
  Matrix out;
  out.kind = MatrixKindName(mtx.eMatrixType);
  out.wraps = mtx.eMatrixType == MTX_BANDED_WRAP;
  if (mtx.bBandwidthFound) out.bandwidth = mtx.uiBandwidth;
  out.column_count = mtx.uiRowCount;
  out.line = mtx.ulLine;
  ROW_LIST &list = mtx.rows;
  const bool bSparse =
      mtx.eMatrixType == MTX_SPARSE && list.auiColumns.size() == list.adValues.size();
  ROW_DRAIN values(list.adValues);
  out.rows.reserve(list.rows.size());
  for (const ROW &row : list.rows) {
    MatrixRow &outRow = out.rows.emplace_back();
    outRow.pin = row.szPin;
    const size_t uiCount = std::min<size_t>(row.uiFilled, values.Size() - values.Next());
    outRow.values.reserve(uiCount);
    if (bSparse) outRow.columns.reserve(uiCount);
    for (size_t s = 0; s < uiCount; ++s) {
      if (bSparse) outRow.columns.push_back(list.auiColumns[values.Next()] - 1);
      outRow.values.push_back(values.Take());
    }
    values.Release();
    if (bSparse) list.auiColumns.ReleaseBefore(values.Next());
  }
  return out;
}

// A pin's sub-parameters named as the file writes them.
std::vector<PinSections> SectionsOf(const PKGSECT_STUBS &stubs) {
  std::vector<PinSections> out;
  out.reserve(stubs.stubs.size());
  for (const PKGSECT_STUB &stub : stubs.stubs) {
    PinSections &pin = out.emplace_back();
    pin.pin = stub.szPin;
    pin.line = stub.ulLine;
    pin.sections.reserve(stub.uiCount);
    for (size_t i = stub.uiFirst; i < stub.uiFirst + stub.uiCount; ++i) {
      const PKGSECT_ITEM &item = stubs.items[i];
      PinSection &section = pin.sections.emplace_back();
      section.kind = kSectionWords[item.eKind].szWord;
      if (item.bValue) section.value = item.dValue;
      section.line = item.ulLine;
    }
  }
  return out;
}

std::vector<MergedPins> MergedPinsOf(const PKGSECT_MERGED_LIST &list) {
  std::vector<MergedPins> out;
  out.reserve(list.blocks.size());
  for (const PKGSECT_MERGED &block : list.blocks) {
    MergedPins &merged = out.emplace_back();
    merged.pin = block.szPin;
    merged.line = block.ulLine;
    merged.pins.assign(
        list.names.begin() + static_cast<std::ptrdiff_t>(block.uiFirst),
        list.names.begin() + static_cast<std::ptrdiff_t>(block.uiFirst + block.uiCount));
  }
  return out;
}

PackageModel PackageModelOf(PKGMDL &pkgMdl) {
  PackageModel out;
  out.name = pkgMdl.szName;
  out.manufacturer = pkgMdl.szManufacturer;
  out.oem = pkgMdl.szOEM;
  out.description = pkgMdl.szDescription;
  if (pkgMdl.uiNumberOfSections != 0) out.number_of_sections = pkgMdl.uiNumberOfSections;
  if (pkgMdl.uiNumberOfPins != 0) out.number_of_pins = pkgMdl.uiNumberOfPins;
  out.pin_names.reserve(pkgMdl.ppszPinNumbers.size());
  for (const CMN_FIXSTR<5> &name : pkgMdl.ppszPinNumbers) {
    out.pin_names.emplace_back(std::string_view(name));
  }
  out.pin_sections = SectionsOf(pkgMdl.sections);
  out.merged_pins = MergedPinsOf(pkgMdl.mergedPins);
  out.r_matrix = MatrixOf(pkgMdl.pResistance.get());
  out.l_matrix = MatrixOf(pkgMdl.pInductance.get());
  out.c_matrix = MatrixOf(pkgMdl.pCapacitance.get());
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

AmiParameter AmiParameterOf(const AMI_PARAM &param) {
  AmiParameter out;
  out.name = param.szName;
  out.groups = param.groups;
  out.usage = param.szUsage;
  out.types = param.types;
  out.format = param.szFormat;
  out.values = param.values;
  out.rows = param.rows;
  out.default_value = param.szDefault;
  out.description = param.szDescription;
  out.line = param.ulLine;
  return out;
}

AmiFile AmiFileOf(const AMI_FILE &file) {
  AmiFile out;
  out.file = file.szName;
  out.root = file.szRoot;
  out.ami_version = file.szAmiVersion;
  out.rules = VER_Name(file.eRules);
  out.description = file.szDescription;
  for (const AMI_PARAM &param : file.reserved) {
    out.reserved_parameters.push_back(AmiParameterOf(param));
  }
  for (const AMI_PARAM &param : file.modelSpecific) {
    out.model_specific_parameters.push_back(AmiParameterOf(param));
  }
  out.line = file.ulLine;
  return out;
}

// Takes what it copies out of the container, which the run releases right after.
void Fill(Document &document, IBIS &ibis) {
  for (const HDR *pHdr : InFileOrder(ibis.pHeaders.get())) {
    document.headers.push_back(HeaderOf(*pHdr));
  }
  if (!document.headers.empty()) document.header = document.headers.front();
  for (MDL *pMdl : InFileOrder(ibis.pModels.get())) {
    document.models.push_back(ModelOf(*pMdl));
  }
  for (CMPNT *pCmpnt : InFileOrder(ibis.pComponents.get())) {
    document.components.push_back(ComponentOf(*pCmpnt));
  }
  for (PKGMDL *pPkgMdl : InFileOrder(ibis.pPackageModels.get())) {
    document.package_models.push_back(PackageModelOf(*pPkgMdl));
  }
  for (const MDLSEL *pMdlsel : InFileOrder(ibis.pModelSelectors.get())) {
    document.model_selectors.push_back(ModelSelectorOf(*pMdlsel));
  }
  // The AMI module keeps its files itself; those not read give no record.
  for (const std::unique_ptr<AMI_FILE> &pFile : AMI_Files()) {
    if (pFile->bRead) document.ami_files.push_back(AmiFileOf(*pFile));
  }
}

}  // namespace

Document load_file(const std::string &path) { return load_file(path, Options()); }

Document load_file(const std::string &path, const Options &options) {
  Document document;
  document.result =
      RunCheck(path, options, [&document](IBIS &ibis) { Fill(document, ibis); });
  return document;
}

}  // namespace vortanik
