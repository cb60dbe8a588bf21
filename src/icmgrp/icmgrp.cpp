// icmgrp.cpp — a component's [Interconnect Model Group]s: their keyword lines and set lines
// while the file is read; after the scan the .ims files they name (scanned once each), the
// look-up of every listed set, and the checks of the listed sets' terminals against the
// component and of the models of one group against each other.
#include "icmgrp/icmgrp.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "cmn/cmn.h"
#include "cmpnt/cmpnt.h"
#include "fileref/fileref.h"
#include "ibis/ibis.h"
#include "icmfile/icmfile.h"
#include "icmset/icmset.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr size_t kNameLimit = 40;

// The names a component gives the terminals of its interconnect models, made once per component
// whose groups list a set.
struct ComponentNames {
  PIN_INDEX pins;
  CMN_NAMEMAP<bool> supplySignals;
  CMN_NAMEMAP<bool> busLabels;
  CMN_NAMEMAP<bool> pads;
};

void AddBus(CMN_NAMEMAP<bool> &labels, std::string_view szBus) {
  if (!szBus.empty() && !CMN_StrEqualNoCase(std::string(szBus).c_str(), "NC")) labels.Get(szBus);
}

ComponentNames NamesOf(const CMPNT &cmpnt) {
  ComponentNames names;
  names.pins = PIN_BuildIndex(cmpnt.pins);
  names.supplySignals = PIN_SupplySignals(cmpnt.pins);
  // A bus label comes from the columns of [Pin Mapping], from [Bus Label], from [Die Supply
  // Pads], and from the signal_name of a POWER or GND pin.
  for (const PINMPG &mapping : cmpnt.pinMappings) {
    AddBus(names.busLabels, mapping.szPulldownRef);
    AddBus(names.busLabels, mapping.szPullupRef);
    AddBus(names.busLabels, mapping.szGndClampRef);
    AddBus(names.busLabels, mapping.szPowerClampRef);
    AddBus(names.busLabels, mapping.szExtRef);
  }
  for (const BUSLBL &label : cmpnt.busLabels.labels) names.busLabels.Get(label.szBusLabel);
  for (const DIEPAD &pad : cmpnt.dieSupplyPads) {
    names.busLabels.Get(DIEPAD_BusLabel(pad));
    names.pads.Get(pad.szPadName);
  }
  for (const PIN &pin : cmpnt.pins) {
    const PIN_Kind eKind = PIN_KindOf(pin);
    if (eKind == PIN_KIND_POWER || eKind == PIN_KIND_GND) names.busLabels.Get(pin.szSignalName);
  }
  return names;
}

const char *KindWord(PIN_Kind eKind) {
  switch (eKind) {
    case PIN_KIND_POWER: return "POWER";
    case PIN_KIND_GND: return "GND";
    case PIN_KIND_NC: return "NC";
    case PIN_KIND_MODEL: break;
  }
  return "model";
}

// What one terminal names must be there in the component, of the kind its type asks for.
void CheckTerminal(const ICMTERM &terminal, const ICMMDL &model, const ComponentNames &names,
                   const char *szComponent) {
  if (terminal.eType >= TT_COUNT || terminal.eType == TT_A_GND || terminal.szEntry.empty()) return;
  const char *szType = kTerminalTypes[terminal.eType].szName;
  const char *szEntry = terminal.szEntry.c_str();
  const char *szModel = model.szName.c_str();
  switch (terminal.eQualifier) {
    case TQ_PIN_NAME: {
      const PIN *pPin = PIN_First(names.pins, szEntry);
      if (pPin == nullptr) {
        RPT_Error(MSG_ICM_PIN_UNKNOWN, szComponent, szType, szEntry, szModel);
        return;
      }
      const PIN_Kind eKind = PIN_KindOf(*pPin);
      if (terminal.eType == TT_PIN_RAIL) {
        if (eKind != PIN_KIND_POWER && eKind != PIN_KIND_GND) {
          RPT_Error(MSG_ICM_RAIL_PIN_NOT_RAIL, szComponent, szEntry, szModel);
        }
      } else if (eKind != PIN_KIND_MODEL) {
        RPT_Error(MSG_ICM_IO_PIN_NOT_IO, szComponent, szType, szEntry, szModel, KindWord(eKind));
      }
      break;
    }
    case TQ_SIGNAL_NAME:
      if (names.supplySignals.Find(terminal.szEntry) == nullptr) {
        RPT_Error(MSG_ICM_RAIL_SIGNAL_UNKNOWN, szComponent, szType, szEntry, szModel);
      }
      break;
    case TQ_BUS_LABEL:
      if (names.busLabels.Find(terminal.szEntry) == nullptr) {
        RPT_Error(MSG_ICM_RAIL_BUS_LABEL_UNKNOWN, szComponent, szType, szEntry, szModel);
      }
      break;
    case TQ_PAD_NAME:
      if (names.pads.Find(terminal.szEntry) == nullptr) {
        RPT_Error(MSG_ICM_RAIL_PAD_UNKNOWN, szComponent, szEntry, szModel);
      }
      break;
    case TQ_COUNT: break;
  }
}

// The path a model gives its I/O pins: pin to buffer, pin to die pad, die pad to buffer.
enum Path : int { PATH_PIN_BUFFER, PATH_PIN_PAD, PATH_PAD_BUFFER, PATH_NONE };
constexpr const char *kPathWords[] = {"pin to buffer", "pin to die pad", "die pad to buffer"};

Path PathOf(const ICMMDL &model) {
  bool abUsed[IF_ANY] = {};
  for (const ICMTERM &terminal : model.terminals) {
    if (terminal.eType < TT_COUNT && terminal.eType != TT_A_GND) {
      abUsed[kTerminalTypes[terminal.eType].eInterface] = true;
    }
  }
  if (abUsed[IF_PIN] && abUsed[IF_BUFFER] && !abUsed[IF_PAD]) return PATH_PIN_BUFFER;
  if (abUsed[IF_PIN] && abUsed[IF_PAD] && !abUsed[IF_BUFFER]) return PATH_PIN_PAD;
  if (abUsed[IF_PAD] && abUsed[IF_BUFFER] && !abUsed[IF_PIN]) return PATH_PAD_BUFFER;
  return PATH_NONE;
}

// The models of one group, whichever sets they come from: an I/O pin is a victim (no
// Aggressor_Only) at the pin and at the buffer in one model at most, and its path is either pin
// to buffer or made of the die pad's two halves.
void CheckGroupModels(const std::vector<const ICMSET *> &sets, const char *szComponent,
                      const char *szGroup) {
  struct PinUse {
    const ICMMDL *pAtPin = nullptr;
    const ICMMDL *pAtBuffer = nullptr;
    bool bPinReported = false, bBufferReported = false;
    const ICMMDL *apPath[PATH_NONE] = {};
  };
  std::unordered_map<std::string_view, PinUse> uses;
  std::vector<std::string_view> order;
  for (const ICMSET *pSet : sets) {
    for (const ICMMDL &model : pSet->models) {
      const Path ePath = PathOf(model);
      for (const ICMTERM &terminal : model.terminals) {
        if (terminal.eType >= TT_COUNT || !kTerminalTypes[terminal.eType].bIo) continue;
        if (terminal.bAggressorOnly || terminal.eQualifier != TQ_PIN_NAME) continue;
        auto [it, bNew] = uses.try_emplace(terminal.szEntry);
        if (bNew) order.push_back(terminal.szEntry);
        PinUse &use = it->second;
        const char *szPin = terminal.szEntry.c_str();
        if (terminal.eType == TT_PIN_IO || terminal.eType == TT_BUFFER_IO) {
          const bool bAtPin = terminal.eType == TT_PIN_IO;
          const ICMMDL *&pFirst = bAtPin ? use.pAtPin : use.pAtBuffer;
          bool &bReported = bAtPin ? use.bPinReported : use.bBufferReported;
          if (pFirst == nullptr) {
            pFirst = &model;
          } else if (pFirst != &model && !bReported) {
            bReported = true;
            RPT_Error(MSG_ICM_GROUP_IO_TWICE, szComponent, szGroup, szPin,
                      kTerminalTypes[terminal.eType].szName, pFirst->szName.c_str(),
                      model.szName.c_str());
          }
        }
        if (ePath != PATH_NONE && use.apPath[ePath] == nullptr) use.apPath[ePath] = &model;
      }
    }
  }
  for (std::string_view szPin : order) {
    const PinUse &use = uses[szPin];
    const ICMMDL *pWhole = use.apPath[PATH_PIN_BUFFER];
    if (pWhole == nullptr) continue;
    for (Path eHalf : {PATH_PIN_PAD, PATH_PAD_BUFFER}) {
      if (use.apPath[eHalf] == nullptr) continue;
      RPT_Error(MSG_ICM_GROUP_PATHS, szComponent, szGroup, std::string(szPin).c_str(),
                pWhole->szName.c_str(), kPathWords[eHalf], use.apPath[eHalf]->szName.c_str());
    }
  }
}

// The sets of the container by where they are: "" for the .ibs file, else the reference the
// .ims file was scanned by; then the name. The first set of a name in a file counts.
std::string SetKey(std::string_view szFile, std::string_view szName) {
  std::string szKey(szFile);
  szKey += '\0';
  szKey += szName;
  return szKey;
}

}  // namespace

void ICMGRP_Begin(ICMGRP_LIST &list, const char *szValue) {
  ICMGRP &group = list.groups.emplace_back();
  group.ulLine = PARSE_GetLineNumber();
  group.szName = ICMSET_KeywordName(szValue, MSG_ICM_GROUP_NAME_MISSING, MSG_ICM_GROUP_NAME_BLANK,
                                    MSG_ICM_GROUP_NAME_TOO_LONG);
  list.bOpen = true;
}

void ICMGRP_End(ICMGRP_LIST &list, const char *szValue, const char *szComponent) {
  CMN_CheckNothingAfter(szValue, "End Interconnect Model Group");
  if (!list.bOpen) {
    RPT_ErrorAtLine(MSG_ICM_GROUP_END_WITHOUT_GROUP);
    return;
  }
  list.bOpen = false;
  const ICMGRP &group = list.groups.back();
  if (group.entries.empty()) RPT_Error(MSG_ICM_GROUP_EMPTY, szComponent, group.szName.c_str());
}

void ICMGRP_Interrupt(ICMGRP_LIST &list, const char *szComponent) {
  if (!list.bOpen) return;
  const ICMGRP &group = list.groups.back();
  RPT_ErrorAtLine(MSG_ICM_GROUP_NOT_ENDED, group.szName.c_str());
  list.bOpen = false;
  if (group.entries.empty()) RPT_Error(MSG_ICM_GROUP_EMPTY, szComponent, group.szName.c_str());
}

void ICMGRP_ParseEntry(ICMGRP_LIST &list, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (!list.bOpen) {
    RPT_ErrorAtLine(MSG_ICM_GROUP_DATA_AFTER_END);
    return;
  }
  ICMGRP &group = list.groups.back();
  FIELDS fields;
  CMN_SplitFields(szText, 2, fields);
  if (fields.iTotal != 2) {
    RPT_ErrorAtLine(MSG_ICM_GROUP_COLUMNS);
    if (fields.iTotal < 2) return;
  }
  ICMGRP_ENTRY entry;
  entry.ulLine = PARSE_GetLineNumber();
  entry.szSet = fields.Item(0);
  if (entry.szSet.size() > kNameLimit) {
    RPT_ErrorAtLine(MSG_ICM_SET_NAME_TOO_LONG, entry.szSet.c_str());
    entry.szSet.resize(kNameLimit);
  }
  entry.szReference = fields.Item(1);
  entry.bInIbs = CMN_StrEqualNoCase(entry.szReference.c_str(), "NA") != 0;
  if (!entry.bInIbs) FILEREF_Check(entry.szReference, "Interconnect Model Set", "ims");
  for (const ICMGRP_ENTRY &earlier : group.entries) {
    // A group lists a few sets; a walk costs less than an index.
    if (earlier.szSet == entry.szSet && earlier.bInIbs == entry.bInIbs &&
        (entry.bInIbs || earlier.szReference == entry.szReference)) {
      RPT_ErrorAtLine(MSG_ICM_GROUP_ENTRY_REPEATED, entry.szSet.c_str(), entry.szReference.c_str());
      break;
    }
  }
  group.entries.push_back(std::move(entry));
}

void ICMGRP_CheckAll(const CMPNT *pHead) {
  IBIS *pIbis = nullptr;
  if (!IBIS_Get(pIbis)) return;
  // The .ims files first, each once, so that every set is in the container before any look-up.
  std::unordered_map<std::string, bool> scanned;  // reference: scanned
  for (const CMPNT *p = pHead; p != nullptr; p = p->pNext.get()) {
    for (const ICMGRP &group : p->interconnectModelGroups.groups) {
      for (const ICMGRP_ENTRY &entry : group.entries) {
        if (entry.bInIbs || scanned.count(entry.szReference) != 0) continue;
        scanned[entry.szReference] = ICMFILE_ScanIms(entry.szReference);
      }
    }
  }
  std::unordered_map<std::string, const ICMSET *> sets;
  ICMSET *pSets = nullptr;
  IBIS_GetInterconnectModelSets(pIbis, pSets);
  // Newest first: the set met last in the walk is the first of its name in its file.
  for (const ICMSET *p = pSets; p != nullptr; p = p->pNext.get()) {
    sets[SetKey(p->bInIbs ? std::string_view() : std::string_view(p->szFile), p->szName)] = p;
  }

  std::unordered_set<const ICMSET *> listed;
  for (const CMPNT *p = pHead; p != nullptr; p = p->pNext.get()) {
    const char *szComponent = p->szName.c_str();
    std::optional<ComponentNames> names;
    std::unordered_set<const ICMSET *> checked;  // the sets of this component checked so far
    for (const ICMGRP &group : p->interconnectModelGroups.groups) {
      std::vector<const ICMSET *> found;
      for (const ICMGRP_ENTRY &entry : group.entries) {
        const auto it = sets.find(SetKey(
            entry.bInIbs ? std::string_view() : std::string_view(entry.szReference), entry.szSet));
        if (it == sets.end()) {
          // A file that could not be read has been reported already.
          if (entry.bInIbs) {
            RPT_Error(MSG_ICM_GROUP_SET_NOT_FOUND, szComponent, entry.szSet.c_str(),
                      group.szName.c_str(), "the .ibs file");
          } else if (scanned[entry.szReference]) {
            const std::string szWhere = "'" + entry.szReference + "'";
            RPT_Error(MSG_ICM_GROUP_SET_NOT_FOUND, szComponent, entry.szSet.c_str(),
                      group.szName.c_str(), szWhere.c_str());
          }
          continue;
        }
        const ICMSET *pSet = it->second;
        found.push_back(pSet);
        listed.insert(pSet);
        // Terminals name the same things in every group of a component: checked once.
        if (!checked.insert(pSet).second) continue;
        if (!names) names = NamesOf(*p);
        for (const ICMMDL &model : pSet->models) {
          for (const ICMTERM &terminal : model.terminals) {
            CheckTerminal(terminal, model, *names, szComponent);
          }
        }
      }
      CheckGroupModels(found, szComponent, group.szName.c_str());
    }
  }
  // Sets of the .ibs file that no group takes, in file order.
  std::vector<const ICMSET *> unlisted;
  for (const ICMSET *p = pSets; p != nullptr; p = p->pNext.get()) {
    if (p->bInIbs && listed.count(p) == 0) unlisted.push_back(p);
  }
  for (auto it = unlisted.rbegin(); it != unlisted.rend(); ++it) {
    RPT_Error(MSG_ICM_SET_UNLISTED, (*it)->szName.c_str());
  }
}
