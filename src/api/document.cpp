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
#include "ebd/ebd.h"
#include "api/run.h"
#include "ibis/ibis.h"
#include "mtx/mtx.h"
#include "pkgsect/pkgsect.h"
#include "vortanik/vortanik.hpp"

namespace vortanik {

namespace {

// The engine's name of a setting, nullptr for one not given or not valid, as the view's text.
std::string NameOrEmpty(const char *szName) { return szName != nullptr ? szName : ""; }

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

// VIRow and WaveformRow alike: the first column, then the three corners.
template <typename ROW>
ROW RowOf(const RNGP &row) {
  return ROW{ValueOf(row.Value(COL_FIRST), row.State(COL_FIRST)),
             ValueOf(row.Value(COL_TYP), row.State(COL_TYP)),
             ValueOf(row.Value(COL_MIN), row.State(COL_MIN)),
             ValueOf(row.Value(COL_MAX), row.State(COL_MAX))};
}

std::optional<VITable> TableOf(const CRV *pCrv) {
  if (pCrv == nullptr) return std::nullopt;
  VITable out;
  out.line = pCrv->ulLine;
  out.rows.reserve(pCrv->rows.size());
  for (const RNGP &row : pCrv->rows) out.rows.push_back(RowOf<VIRow>(row));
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

// The rows of a V-T, I-T or pulse table.
std::vector<WaveformRow> TimeRowsOf(const RNGP_LIST &rows) {
  std::vector<WaveformRow> out;
  out.reserve(rows.size());
  for (const RNGP &row : rows) out.push_back(RowOf<WaveformRow>(row));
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
    wave.rows = TimeRowsOf(w.points);
    if (const CRV *pComposite = w.pCompositeCurrent.get()) {
      wave.composite_current = CompositeCurrent{TimeRowsOf(pComposite->rows), pComposite->ulLine};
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
  out.reference_supply = NameOrEmpty(RCVTHR_SupplyName(pRcvthr->eReferenceSupply));
  out.line = pRcvthr->ulLine;
  return out;
}

std::vector<ExternalParameter> ParametersOf(const std::vector<EXTMDL_PARAMETER> &parameters) {
  std::vector<ExternalParameter> out;
  out.reserve(parameters.size());
  for (const EXTMDL_PARAMETER &p : parameters) {
    out.push_back(ExternalParameter{p.szName, p.pszValue, p.ulLine});
  }
  return out;
}

void ExternalBlockOf(const EXTMDL &block, ExternalModel &out) {
  out.language = block.szLanguage;
  for (const EXTMDL_CORNER &c : block.corners) {
    out.corners.push_back(
        ExternalCorner{c.szCornerName, c.szFileReference, c.szCircuitName, c.ulLine});
  }
  out.parameters = ParametersOf(block.parameters);
  out.converter_parameters = ParametersOf(block.converterParameters);
  for (const EXTMDL_PORT &port : block.ports) out.ports.push_back(port.szName);
  for (const EXTMDL_D_TO_A &c : block.dToA) {
    out.d_to_a.push_back(DToA{c.szDPort, c.szPort1, c.szPort2, c.szVlow, c.szVhigh, c.szTrise,
                              c.szTfall, c.szCornerName, c.szPolarity, c.ulLine});
  }
  for (const EXTMDL_A_TO_D &c : block.aToD) {
    out.a_to_d.push_back(
        AToD{c.szDPort, c.szPort1, c.szPort2, c.szVlow, c.szVhigh, c.szCornerName, c.ulLine});
  }
  out.line = block.ulLine;
}

std::optional<ExternalModel> ExternalModelOf(const EXTMDL *pBlock) {
  if (pBlock == nullptr) return std::nullopt;
  ExternalModel out;
  ExternalBlockOf(*pBlock, out);
  return out;
}

std::optional<EmiModel> EmiModelOf(const EMI_MODEL *pEmi) {
  if (pEmi == nullptr) return std::nullopt;
  return EmiModel{pEmi->pszModelEmiType, pEmi->pszModelDomain, pEmi->ulLine};
}

std::optional<CCompCorner> CCompCornerOf(const CCOMPCNR *pCorner) {
  if (pCorner == nullptr) return std::nullopt;
  CCompCorner out;
  for (int i = 0; i < CC_COUNT; ++i) out.*kCCompCornerFields[i] = TripleOf(pCorner->aValues[i]);
  out.line = pCorner->ulLine;
  return out;
}

// ORDER SERIES_ELEMENTS
constexpr std::optional<TypMinMax> SeriesElements::*kSeriesElementFields[] = {
    &SeriesElements::r_series, &SeriesElements::l_series,  &SeriesElements::rl_series,
    &SeriesElements::c_series, &SeriesElements::lc_series, &SeriesElements::rc_series,
};
static_assert(std::size(kSeriesElementFields) == SE_COUNT, "one field per element keyword");

std::optional<SeriesElements> SeriesElementsOf(const SRSELEM_PATH *pPath) {
  if (pPath == nullptr) return std::nullopt;
  SeriesElements out;
  for (int i = 0; i < SE_COUNT; ++i) out.*kSeriesElementFields[i] = TripleOf(pPath->aElements[i]);
  out.series_current = TableOf(pPath->pSeriesCurrent.get());
  out.series_mosfet.reserve(pPath->mosfets.size());
  for (const SRSELEM_MOSFET &mosfet : pPath->mosfets) {
    std::optional<VITable> table = TableOf(mosfet.pTable.get());
    out.series_mosfet.push_back(SeriesMosfet{mosfet.pdVds, std::move(table->rows), table->line});
  }
  out.line = pPath->ulLine;
  return out;
}

// The elements outside [On] and [Off] are kept when the file gives any.
void SeriesOf(const SRSELEM &series, Model &out) {
  if (series.outside.ulLine != 0) out.series_elements = SeriesElementsOf(&series.outside);
  out.on = SeriesElementsOf(series.on ? &*series.on : nullptr);
  out.off = SeriesElementsOf(series.off ? &*series.off : nullptr);
}

std::optional<InitialDelay> InitialDelayOf(const INITDLY *pDelay) {
  if (pDelay == nullptr) return std::nullopt;
  return InitialDelay{TripleOf((*pDelay)[ID_V_T]), TripleOf((*pDelay)[ID_I_T]), pDelay->ulLine};
}

std::optional<DriverSchedule> DriverScheduleOf(const DRVSCH *pSchedule) {
  if (pSchedule == nullptr) return std::nullopt;
  DriverSchedule out;
  out.line = pSchedule->ulLine;
  out.rows.reserve(pSchedule->rows.size());
  // ORDER DELAYS
  constexpr std::optional<double> DriverScheduleRow::*kDelays[] = {
      &DriverScheduleRow::rise_on_dly, &DriverScheduleRow::rise_off_dly,
      &DriverScheduleRow::fall_on_dly, &DriverScheduleRow::fall_off_dly};
  static_assert(std::size(kDelays) == DS_COUNT, "one field per delay column");
  for (const DRVSCH_ROW &row : pSchedule->rows) {
    DriverScheduleRow &outRow = out.rows.emplace_back();
    outRow.model = row.szModel;
    for (int i = 0; i < DS_COUNT; ++i) outRow.*kDelays[i] = ValueOf(row.adDelay[i], row.aiState[i]);
    outRow.line = row.ulLine;
  }
  return out;
}

std::optional<PulseTable> PulseTableOf(const SUBMDL_PULSE *pPulse) {
  if (pPulse == nullptr) return std::nullopt;
  return PulseTable{TimeRowsOf(pPulse->rows), pPulse->ulLine};
}

// The I-V tables, [Ramp] and waveforms that a [Model] and a [Submodel] both hold, each table
// released as it is copied.
template <typename RECORD, typename VIEW>
void TablesOf(RECORD &record, VIEW &out) {
  out.pulldown = TableOf(record.pPulldown.get());
  record.pPulldown.reset();
  out.pullup = TableOf(record.pPullup.get());
  record.pPullup.reset();
  out.gnd_clamp = TableOf(record.pGndClamp.get());
  record.pGndClamp.reset();
  out.power_clamp = TableOf(record.pPowerClamp.get());
  record.pPowerClamp.reset();
  out.ramp = RampOf(record.pRamp.get());
  out.rising = WaveformsOf(record.rising);
  record.rising.clear();
  out.falling = WaveformsOf(record.falling);
  record.falling.clear();
}

// Released as copied, as a model's tables are.
Submodel SubmodelOf(SUBMDL &submdl) {
  Submodel out;
  out.name = submdl.szName;
  out.submodel_type = NameOrEmpty(SUBMDL_TypeName(submdl.eType));
  TablesOf(submdl, out);
  if (const SUBMDL_SPEC *pSpec = submdl.pSpec.get()) {
    out.submodel_spec = SubmodelSpec{TripleOf((*pSpec)[SPEC_V_TRIGGER_R]),
                                     TripleOf((*pSpec)[SPEC_V_TRIGGER_F]),
                                     TripleOf((*pSpec)[SPEC_OFF_DELAY]), pSpec->ulLine};
  }
  out.gnd_pulse_table = PulseTableOf(submdl.pGndPulse.get());
  submdl.pGndPulse.reset();
  out.power_pulse_table = PulseTableOf(submdl.pPowerPulse.get());
  submdl.pPowerPulse.reset();
  out.initial_delay = InitialDelayOf(submdl.pInitialDelay.get());
  out.line = submdl.ulLine;
  return out;
}

std::optional<AlgorithmicModel> AlgorithmicModelOf(const ALGMDL *pAlg) {
  if (pAlg == nullptr) return std::nullopt;
  AlgorithmicModel out;
  out.executables.reserve(pAlg->executables.size());
  for (const ALGMDL_EXECUTABLE &line : pAlg->executables) {
    out.executables.push_back(AlgorithmicExecutable{
        kAlgorithmicSubs[line.eSub].szWord, line.szPlatform, line.szExecutable, line.szAmiFile,
        line.bExecutableFound, line.bAmiFileFound, line.ulLine});
  }
  out.line = pAlg->ulLine;
  return out;
}

// The tables are released as they are copied: they are the bulk of a models file, and the view
// then takes their place instead of standing beside them.
Model ModelOf(MDL &mdl) {
  Model out;
  out.name = mdl.szName;
  out.model_type = NameOrEmpty(MDL_ModelTypeName(mdl.eModelType));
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
  TablesOf(mdl, out);
  out.line = mdl.ulLine;
  if (MDL_LATER *pLater = mdl.pLater.get()) {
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
    if (const SRSELEM *pSeries = pLater->pSeries.get()) SeriesOf(*pSeries, out);
    pLater->pSeries.reset();
    if (const PWRAWARE *pPower = pLater->pPower.get()) {
      out.ttgnd = TripleOf(pPower->pTTgnd);
      out.ttpower = TripleOf(pPower->pTTpower);
      out.isso_pu = TableOf(pPower->pIssoPu.get());
      out.isso_pd = TableOf(pPower->pIssoPd.get());
    }
    pLater->pPower.reset();
    for (const SUBMDL_ADD &entry : pLater->addSubmodels) {
      out.add_submodels.push_back(
          AddSubmodel{entry.szName, NameOrEmpty(SUBMDL_ModeName(entry.eMode)), entry.ulLine});
    }
    out.driver_schedule = DriverScheduleOf(pLater->pDriverSchedule.get());
    out.initial_delay = InitialDelayOf(pLater->pInitialDelay.get());
    out.algorithmic_model = AlgorithmicModelOf(pLater->pAlgorithmicModel.get());
    out.external_model = ExternalModelOf(pLater->pExternalModel.get());
    out.emi_model = EmiModelOf(pLater->pEmiModel.get());
  }
  return out;
}

template <size_t N>
std::string TextOf(const CMN_FIXSTR<N> &szName) {
  return std::string(std::string_view(szName));
}

// The multi-lingual and EMI keywords of a component.
void MultilingualOf(const CMPNT &cmpnt, Component &out) {
  for (const NODEDECL &node : cmpnt.nodeDeclarations) {
    out.node_declarations.push_back(NodeDeclaration{node.szName, node.ulLine});
  }
  for (const CKTCALL &call : cmpnt.circuitCalls) {
    CircuitCall &c = out.circuit_calls.emplace_back();
    c.circuit = call.szCircuit;
    switch (call.eSignal) {
      case SIG_SIGNAL_PIN:
        if (!call.signalPins.empty()) c.signal_pin = call.signalPins.front();
        break;
      case SIG_DIFF_SIGNAL_PINS: c.diff_signal_pins = call.signalPins; break;
      case SIG_SERIES_PINS: c.series_pins = call.signalPins; break;
      default: break;
    }
    c.parameters = ParametersOf(call.parameters);
    c.converter_parameters = ParametersOf(call.converterParameters);
    for (const CKTCALL_PORT_MAP &map : call.portMap) {
      c.port_map.push_back(PortMap{map.szPort, map.szNode, map.ulLine});
    }
    c.line = call.ulLine;
  }
  if (const EMI_COMPONENT *pEmi = cmpnt.pEmi.get()) {
    ComponentEmi &emi = out.emi.emplace();
    emi.domain = pEmi->pszDomain;
    emi.cpd = pEmi->pdCpd;
    emi.c_heatsink_gnd = pEmi->pdCHeatsinkGnd;
    emi.c_heatsink_float = pEmi->pdCHeatsinkFloat;
    for (const EMI_PIN &pin : pEmi->pins) {
      emi.pin_emi.push_back(PinEmi{pin.szPin, pin.pszDomain, pin.pdClockDiv, pin.ulLine});
    }
    for (const EMI_DOMAIN &domain : pEmi->domains) {
      emi.pin_domain_emi.push_back(
          PinDomainEmi{domain.szDomain, domain.puiPercentage, domain.ulLine});
    }
    emi.line = pEmi->ulLine;
  }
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
  for (const ICMGRP &group : cmpnt.interconnectModelGroups.groups) {
    InterconnectModelGroup &outGroup = out.interconnect_model_groups.emplace_back();
    outGroup.name = group.szName;
    outGroup.line = group.ulLine;
    for (const ICMGRP_ENTRY &entry : group.entries) {
      outGroup.sets.push_back(
          InterconnectModelGroupEntry{entry.szSet, entry.szReference, entry.ulLine});
    }
  }
  MultilingualOf(cmpnt, out);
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

InterconnectModelSet InterconnectModelSetOf(const ICMSET &set) {
  InterconnectModelSet out;
  out.name = set.szName;
  out.manufacturer = set.szManufacturer;
  out.description = set.szDescription;
  out.file = set.szFile;
  out.line = set.ulLine;
  for (const ICMMDL &model : set.models) {
    InterconnectModel &outModel = out.models.emplace_back();
    outModel.name = model.szName;
    for (const ICMPARAM &param : model.params) {
      outModel.params.push_back(
          InterconnectParam{param.szName, param.szFormat, param.szValue, param.ulLine});
    }
    outModel.file_ts = model.pszFileTs;
    if (model.pszFileIss) outModel.file_ibis_iss = IbisIssReference{*model.pszFileIss, model.szCircuit};
    outModel.number_of_terminals = model.pulTerminals;
    for (const ICMTERM &terminal : model.terminals) {
      outModel.terminals.push_back(InterconnectTerminal{terminal.ulNumber, terminal.szType,
                                                        terminal.szQualifier, terminal.szEntry,
                                                        terminal.bAggressorOnly, terminal.ulLine});
    }
    if (model.pUnused) {
      outModel.unused_port_termination =
          UnusedPortTermination{model.pUnused->szKind, model.pUnused->pdResistance};
    }
    outModel.file = set.szFile;
    outModel.line = model.ulLine;
  }
  return out;
}

// ORDER GOLDEN
constexpr std::vector<GoldenWaveform> TestData::*kGoldenWaveformFields[] = {
    &TestData::rising_waveform_near,      &TestData::falling_waveform_near,
    &TestData::rising_waveform_far,       &TestData::falling_waveform_far,
    &TestData::diff_rising_waveform_near, &TestData::diff_falling_waveform_near,
    &TestData::diff_rising_waveform_far,  &TestData::diff_falling_waveform_far,
};
static_assert(std::size(kGoldenWaveformFields) == GW_COUNT, "one field per golden waveform");

// The tables are released as they are copied, as a model's are.
TestData TestDataOf(TSTDATA &tstdata) {
  TestData out;
  out.name = tstdata.szName;
  out.test_data_type = NameOrEmpty(TSTLOAD_TypeName(tstdata.eType));
  out.driver_model = tstdata.pszDriverModel.value_or("");
  out.driver_model_inv = tstdata.pszDriverModelInv.value_or("");
  out.test_load = tstdata.pszTestLoad.value_or("");
  for (const TSTDATA_WAVEFORM &waveform : tstdata.waveforms) {
    GoldenWaveform &golden = (out.*kGoldenWaveformFields[waveform.eWave]).emplace_back();
    golden.rows = TimeRowsOf(waveform.points);
    golden.line = waveform.ulLine;
  }
  tstdata.waveforms.clear();
  out.line = tstdata.ulLine;
  return out;
}

// ORDER TEST_LOAD
constexpr std::optional<double> TestLoad::*kTestLoadFields[] = {
    &TestLoad::c1_near,  &TestLoad::rs_near,  &TestLoad::ls_near,     &TestLoad::c2_near,
    &TestLoad::rp1_near, &TestLoad::rp2_near, &TestLoad::td,          &TestLoad::zo,
    &TestLoad::rp1_far,  &TestLoad::rp2_far,  &TestLoad::c2_far,      &TestLoad::ls_far,
    &TestLoad::rs_far,   &TestLoad::c1_far,   &TestLoad::r_diff_near, &TestLoad::r_diff_far,
};
static_assert(std::size(kTestLoadFields) == TL_COUNT, "one field per element");

TestLoad TestLoadOf(const TSTLOAD &tstload) {
  TestLoad out;
  out.name = tstload.szName;
  out.test_load_type = NameOrEmpty(TSTLOAD_TypeName(tstload.eType));
  for (int i = 0; i < TL_COUNT; ++i) out.*kTestLoadFields[i] = tstload.adValues[i];
  out.v_term1 = TripleOf(tstload.pVTerm1);
  out.v_term2 = TripleOf(tstload.pVTerm2);
  out.receiver_model = tstload.pszReceiverModel.value_or("");
  out.receiver_model_inv = tstload.pszReceiverModelInv.value_or("");
  out.line = tstload.ulLine;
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

BoardDescription BoardOf(EBD_BOARD &board) {
  BoardDescription out;
  out.name = std::move(board.szName);
  out.manufacturer = std::move(board.szManufacturer);
  out.number_of_pins = board.pulNumberOfPins;
  out.pin_list.reserve(board.pins.size());
  for (EBD_PIN &pin : board.pins) {
    out.pin_list.push_back(BoardPin{std::move(pin.szPin), std::move(pin.szSignal), pin.ulLine});
  }
  for (const PKGSECT_STUB &path : board.paths.stubs) {
    PathDescription &description = out.path_descriptions.emplace_back();
    description.path_name = path.szPin;
    description.line = path.ulLine;
    for (size_t i = path.uiFirst; i < path.uiFirst + path.uiCount; ++i) {
      PKGSECT_ITEM &item = board.paths.items[i];
      PathItem &outItem = description.items.emplace_back();
      outItem.kind = kSectionWords[item.eKind].szWord;
      if (item.bValue) outItem.value = item.dValue;
      outItem.name = std::move(item.szName);
      outItem.line = item.ulLine;
    }
  }
  board.paths = PKGSECT_STUBS();
  for (EBD_DESIGNATOR &row : board.designators) {
    out.reference_designator_map.push_back(ReferenceDesignator{
        std::move(row.szDesignator), std::move(row.szFile), std::move(row.szComponent), row.ulLine});
  }
  board.designators = {};
  out.file = board.szFile;
  out.line = board.ulLine;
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
  for (const ICMSET *pSet : InFileOrder(ibis.pInterconnectModelSets.get())) {
    document.interconnect_model_sets.push_back(InterconnectModelSetOf(*pSet));
  }
  for (SUBMDL *pSubmdl : InFileOrder(ibis.pSubmodels.get())) {
    document.submodels.push_back(SubmodelOf(*pSubmdl));
  }
  for (TSTDATA *pTstdata : InFileOrder(ibis.pTestData.get())) {
    document.test_data.push_back(TestDataOf(*pTstdata));
  }
  for (const TSTLOAD *pTstload : InFileOrder(ibis.pTestLoads.get())) {
    document.test_loads.push_back(TestLoadOf(*pTstload));
  }
  for (const EXTCKT *pExtckt : InFileOrder(ibis.pExternalCircuits.get())) {
    ExternalCircuit &circuit = document.external_circuits.emplace_back();
    ExternalBlockOf(pExtckt->block, circuit);
    circuit.name = pExtckt->szName;
  }
  // The AMI module keeps its files itself; those not read give no record.
  for (const std::unique_ptr<AMI_FILE> &pFile : AMI_Files()) {
    if (pFile->bRead) document.ami_files.push_back(AmiFileOf(*pFile));
  }
  // So does the board module its boards.
  for (const std::unique_ptr<EBD_BOARD> &pBoard : EBD_Boards()) {
    document.board_descriptions.push_back(BoardOf(*pBoard));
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
