// cktcall.cpp — a component's [Node Declarations] and [Circuit Call]s: their blocks as the file
// gives them, the rules of each line, and after the scan the connections they make against the
// file's [External Circuit]s, the component's pins and its declared nodes.
#include "cktcall/cktcall.h"

#include <unordered_set>

#include "cmn/cmn.h"
#include "cmpnt/cmpnt.h"
#include "extckt/extckt.h"
#include "parse/keywords.h"
#include "parse/parse.h"
#include "report/report.h"

namespace {

constexpr int kMaxFields = 1024;

enum OpenBlock : int { OPEN_NONE, OPEN_NODES, OPEN_CALL };

struct CktcallState {
  int eOpen = OPEN_NONE;         // the block being read
  int eEndExpected = OPEN_NONE;  // the block the end keyword being read closes
  // Names given so far, of the component and of the call being read; the line of the keyword
  // they belong to tells one from the next.
  unsigned long ulNodesOf = 0;
  CMN_NAMEMAP<bool> nodes;
  unsigned long ulPortsOf = 0;
  CMN_NAMEMAP<bool> ports;
};
thread_local CktcallState gCktcall;

std::string CallName(const CKTCALL &call) { return "[Circuit Call] '" + call.szCircuit + "'"; }

void BeginNodes(CMPNT &cmpnt, const char *szText) {
  CMN_CheckNothingAfter(szText, "Node Declarations");
  if (cmpnt.ulNodeDeclarationsLine != 0) {
    RPT_ErrorAtLine(MSG_NODE_DECLARATIONS_REPEATED, cmpnt.szName.c_str());
  } else {
    cmpnt.ulNodeDeclarationsLine = PARSE_GetLineNumber();
  }
  if (!cmpnt.circuitCalls.empty()) {
    RPT_ErrorAtLine(MSG_NODE_DECLARATIONS_AFTER_CALL, cmpnt.szName.c_str());
  }
  if (gCktcall.ulNodesOf != cmpnt.ulLine) {
    gCktcall.nodes.Clear();
    gCktcall.ulNodesOf = cmpnt.ulLine;
  }
  gCktcall.eOpen = OPEN_NODES;
}

void ReadNodes(CMPNT &cmpnt, const char *szText) {
  FIELDS fields;
  CMN_SplitFields(szText, kMaxFields, fields);
  for (int i = 0; i < fields.iStored; ++i) {
    const std::string_view szName = fields.View(i);
    bool bNew = false;
    gCktcall.nodes.Get(szName, &bNew);
    if (!bNew) {
      RPT_ErrorAtLine(MSG_NODE_REPEATED, std::string(szName).c_str(), cmpnt.szName.c_str());
      continue;
    }
    cmpnt.nodeDeclarations.push_back(NODEDECL{std::string(szName), PARSE_GetLineNumber()});
  }
}

void BeginCall(CMPNT &cmpnt, const char *szText) {
  FIELDS fields;
  CMN_SplitFields(szText, 1, fields);
  CKTCALL &call = cmpnt.circuitCalls.emplace_back();
  call.ulLine = PARSE_GetLineNumber();
  if (fields.iTotal == 0) {
    RPT_ErrorAtLine(MSG_CIRCUIT_CALL_NAME_MISSING);
  } else {
    if (fields.iTotal > 1) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal + 1, "Circuit Call", 2);
    call.szCircuit = fields.View(0);
  }
  gCktcall.ports.Clear();
  gCktcall.ulPortsOf = call.ulLine;
  gCktcall.eOpen = OPEN_CALL;
}

// Signal_pin, Diff_signal_pins or Series_pins: the pins the stimulus reaches.
void ReadSignalPins(CKTCALL &call, const FIELDS &fields, int eSignal) {
  const char *szWord = eSignal == SIG_SIGNAL_PIN         ? "Signal_pin"
                       : eSignal == SIG_DIFF_SIGNAL_PINS ? "Diff_signal_pins"
                                                         : "Series_pins";
  const int iPins = eSignal == SIG_SIGNAL_PIN ? 1 : 2;
  if (call.eSignal != SIG_NONE) {
    RPT_ErrorAtLine(MSG_CIRCUIT_CALL_SIGNAL_REPEATED, call.szCircuit.c_str());
    return;
  }
  if (fields.iTotal != iPins + 1) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, szWord, iPins + 1);
  call.eSignal = eSignal;
  call.ulSignalLine = PARSE_GetLineNumber();
  for (int i = 1; i <= iPins && i < fields.iStored; ++i)
    call.signalPins.emplace_back(fields.View(i));
  if (call.signalPins.size() == 2 && call.signalPins[0] == call.signalPins[1]) {
    RPT_ErrorAtLine(MSG_CIRCUIT_CALL_PINS_SAME, szWord, call.signalPins[0].c_str());
  }
}

void ReadPortMap(CKTCALL &call, const FIELDS &fields) {
  if (fields.iTotal != 3) RPT_ErrorAtLine(MSG_ITEM_COUNT, fields.iTotal, "Port_map", 3);
  if (fields.iTotal < 3) return;
  const std::string_view szPort = fields.View(1);
  if (gCktcall.ulPortsOf != call.ulLine) {
    gCktcall.ports.Clear();
    gCktcall.ulPortsOf = call.ulLine;
  }
  bool bNew = false;
  gCktcall.ports.Get(szPort, &bNew);
  if (!bNew) {
    RPT_ErrorAtLine(MSG_PORT_MAP_PORT_REPEATED, std::string(szPort).c_str(),
                    call.szCircuit.c_str());
    return;
  }
  call.portMap.push_back(
      CKTCALL_PORT_MAP{std::string(szPort), std::string(fields.View(2)), PARSE_GetLineNumber()});
}

void ReadCallLine(CKTCALL &call, const char *szText) {
  FIELDS fields;
  CMN_SplitFields(szText, 4, fields);
  const std::string_view szWord = fields.View(0);
  const std::string szWhere = CallName(call);
  if (szWord == "Signal_pin") {
    ReadSignalPins(call, fields, SIG_SIGNAL_PIN);
  } else if (szWord == "Diff_signal_pins") {
    ReadSignalPins(call, fields, SIG_DIFF_SIGNAL_PINS);
  } else if (szWord == "Series_pins") {
    ReadSignalPins(call, fields, SIG_SERIES_PINS);
  } else if (szWord == "Parameters") {
    EXTMDL_ReadParameters(szText, false, szWhere.c_str(), call.parameters);
  } else if (szWord == "Converter_Parameters") {
    EXTMDL_ReadParameters(szText, true, szWhere.c_str(), call.converterParameters);
  } else if (szWord == "Port_map") {
    ReadPortMap(call, fields);
  } else {
    RPT_ErrorAtLine(MSG_EXTERNAL_UNKNOWN_LINE, "[Circuit Call]", std::string(szWord).c_str());
  }
}

// The end keyword of a block: it ends the block the keyword before it left open.
void EndBlock(const char *szText, int eBlock, const char *szEnd, const char *szBegin) {
  if (gCktcall.eEndExpected != eBlock)
    RPT_ErrorAtLine(MSG_EXTERNAL_END_WITHOUT_BEGIN, szEnd, szBegin);
  CMN_CheckNothingAfter(szText, szEnd);
}

}  // namespace

void CKTCALL_Keyword(CMPNT &cmpnt, int iId, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  switch (iId) {
    case NODE_DECLARATIONS: BeginNodes(cmpnt, szText); break;
    case END_NODE_DECLARATIONS:
      EndBlock(szText, OPEN_NODES, "End Node Declarations", "Node Declarations");
      break;
    case CIRCUIT_CALL: BeginCall(cmpnt, szText); break;
    case END_CIRCUIT_CALL: EndBlock(szText, OPEN_CALL, "End Circuit Call", "Circuit Call"); break;
    default: break;
  }
}

void CKTCALL_Data(CMPNT &cmpnt, int iId, const char *szText) {
  RPT_ASSERT(szText != nullptr);
  switch (iId) {
    case NODE_DECLARATIONS: ReadNodes(cmpnt, szText); break;
    case CIRCUIT_CALL:
      if (!cmpnt.circuitCalls.empty()) ReadCallLine(cmpnt.circuitCalls.back(), szText);
      break;
    case END_NODE_DECLARATIONS:
      RPT_ErrorAtLine(MSG_EXTERNAL_END_DATA, "End Node Declarations");
      break;
    case END_CIRCUIT_CALL: RPT_ErrorAtLine(MSG_EXTERNAL_END_DATA, "End Circuit Call"); break;
    default: break;
  }
}

void CKTCALL_Interrupt(const CMPNT &cmpnt, int iNewId) {
  gCktcall.eEndExpected = OPEN_NONE;
  const int eOpen = gCktcall.eOpen;
  if (eOpen == OPEN_NONE) return;
  gCktcall.eOpen = OPEN_NONE;
  const int iEnd = eOpen == OPEN_NODES ? END_NODE_DECLARATIONS : END_CIRCUIT_CALL;
  if (iNewId == iEnd) {
    gCktcall.eEndExpected = eOpen;
    return;
  }
  if (eOpen == OPEN_NODES) {
    const std::string szOwner = "[Node Declarations] of Component '" + cmpnt.szName + "'";
    RPT_ErrorAtLine(MSG_EXTERNAL_BLOCK_NOT_ENDED, szOwner.c_str(), "End Node Declarations");
  } else {
    const std::string szOwner = cmpnt.circuitCalls.empty() ? std::string("[Circuit Call]")
                                                           : CallName(cmpnt.circuitCalls.back());
    RPT_ErrorAtLine(MSG_EXTERNAL_BLOCK_NOT_ENDED, szOwner.c_str(), "End Circuit Call");
  }
}

void CKTCALL_CheckAll(const CMPNT &cmpnt, const CMPNT_MODELS &models) {
  const char *szComponent = cmpnt.szName.c_str();
  if (!cmpnt.circuitCalls.empty() && !cmpnt.pinMappings.empty()) {
    RPT_Error(MSG_CIRCUIT_CALL_WITH_PIN_MAPPING, szComponent);
  }
  const PIN_INDEX index = PIN_BuildIndex(cmpnt.pins);
  CMN_NAMEMAP<bool> nodes;
  for (const NODEDECL &node : cmpnt.nodeDeclarations) {
    nodes.Get(node.szName);
    if (PIN_Exists(index, node.szName.c_str())) {
      RPT_Error(MSG_NODE_IS_PIN, szComponent, node.szName.c_str());
    }
  }
  CMN_NAMEMAP<bool> connected;  // the pins whose pads a Port_map connects
  for (const CKTCALL &call : cmpnt.circuitCalls) {
    const char *szCall = call.szCircuit.c_str();
    const EXTCKT *pCircuit = call.szCircuit.empty() ? nullptr : EXTCKT_Find(call.szCircuit);
    if (pCircuit == nullptr && !call.szCircuit.empty()) {
      if (models.byName.Find(call.szCircuit) != nullptr) {
        RPT_Error(MSG_CIRCUIT_CALL_NAMES_MODEL, szComponent, szCall);
      } else {
        RPT_Error(MSG_CIRCUIT_CALL_UNDEFINED, szComponent, szCall);
      }
    }
    if (!cmpnt.pins.empty()) {
      const char *szWord = call.eSignal == SIG_SIGNAL_PIN         ? "Signal_pin"
                           : call.eSignal == SIG_DIFF_SIGNAL_PINS ? "Diff_signal_pins"
                                                                  : "Series_pins";
      for (const std::string &szPin : call.signalPins) {
        if (!PIN_Exists(index, szPin.c_str())) {
          RPT_Error(MSG_CIRCUIT_CALL_PIN_UNDECLARED, szComponent, szWord, szPin.c_str(), szCall);
        }
      }
    }
    std::unordered_set<std::string> reportedPins;
    for (const CKTCALL_PORT_MAP &map : call.portMap) {
      if (pCircuit != nullptr && pCircuit->portNames.Find(map.szPort) == nullptr) {
        RPT_Error(MSG_PORT_MAP_UNKNOWN_PORT, szComponent, map.szPort.c_str(), szCall);
      }
      const PIN *pPin = PIN_First(index, map.szNode.c_str());
      if (pPin != nullptr) {
        connected.Get(map.szNode);
        if (!CMN_StrEqualNoCase(pPin->szModelName.c_str(), "CIRCUITCALL") &&
            reportedPins.insert(map.szNode).second) {
          RPT_Error(MSG_CIRCUIT_CALL_PIN_MODEL, szComponent, map.szNode.c_str(), szCall,
                    pPin->szModelName.c_str());
        }
      } else if (nodes.Find(map.szNode) == nullptr) {
        RPT_Error(MSG_PORT_MAP_UNDECLARED_NODE, szComponent, map.szNode.c_str(), szCall);
      }
    }
  }
  for (const PIN &pin : cmpnt.pins) {
    if (CMN_StrEqualNoCase(pin.szModelName.c_str(), "CIRCUITCALL") &&
        connected.Find(pin.szPin) == nullptr) {
      RPT_Error(MSG_CIRCUITCALL_PIN_UNCONNECTED, szComponent, pin.szPin.c_str());
    }
  }
}

void CKTCALL_ResetRun() { gCktcall = CktcallState(); }
