// model.cpp — the IBIS 1.x checker's [Model] checks (pass 1): subparameter lines, the model
// keywords with their tables, the completeness checks, and the list of accepted model names
// that the pin checks of pass 2 look names up in.
#include <cstring>
#include <unordered_set>
#include <vector>

#include "legacy/legacy_internal.h"

namespace {

// A name of exactly 20 characters passes and one of 21 is refused. LEGACY_CheckModel spells the
// limit as the text "20" in its message, so the two must change together.
constexpr size_t kModelNameMax = 20;
// Longest value text, in characters, that ReadVin accepts after the equals sign; 42 passes, 43
// makes the line invalid.
constexpr size_t kVinValueMax = 42;

struct SettingEntry {
  int iSubparam;
  const char *szValue;  // matched exactly; a match without regard to case is suggested
  char cCode;
};

// Codes need to be distinct only within one subparameter: 'I' stands for both I/O and Inverting,
// which is unambiguous because SettingCode gives each subparameter its own field.
constexpr SettingEntry kSettings[] = {
    {LS_MODEL_TYPE, "Input", 'i'},       {LS_MODEL_TYPE, "Output", 'o'},
    {LS_MODEL_TYPE, "I/O", 'I'},         {LS_MODEL_TYPE, "3-state", '3'},
    {LS_MODEL_TYPE, "Open_drain", 'D'},  {LS_POLARITY, "Inverting", 'I'},
    {LS_POLARITY, "Non-Inverting", 'N'}, {LS_ENABLE, "Active-High", 'H'},
    {LS_ENABLE, "Active-Low", 'L'},
};
// Must equal the code of the "Input" row above; FinalModelChecks uses it to exempt such models
// from needing a ramp.
constexpr char kInputCode = 'i';

// ORDER LegacyTable
constexpr const char *kTableNames[TBL_COUNT] = {"Pulldown", "Pullup", "GND_clamp", "POWER_clamp"};
// Used for the one-entry message. The last name differs in case from the one in kTableNames, so
// swapping the arrays would change the message text.
constexpr const char *kCurveNames[TBL_COUNT] = {"Pulldown", "Pullup", "GND_clamp", "Power_clamp"};
// Indexed by corner, typical to maximum, as are kCornerNames and kRangeWords below.
constexpr const char *kCurrentWords[3] = {"I(Typ)", "I(Min)", "I(Max)"};
// ORDER LegacySlopeId
constexpr const char *kSlopeNames[SLOPE_COUNT] = {"dV/dt_r", "dV/dt_f"};
constexpr const char *kCornerNames[3] = {"Typical", "Minimum", "Maximum"};
constexpr const char *kRangeWords[3] = {"Typical Value", "Minimum Value", "Maximum Value"};

// Accepted model names in file order, and an index so each lookup costs constant time.
thread_local std::vector<std::string> gaszModelNames;
thread_local std::unordered_set<std::string> gModelNameIndex;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Joins the two words, so "C_comp" and "Typical" give "C_comp Typical". Callers pass c_str() of
// the temporary result, which lives only until the end of the calling statement, so that pointer
// must not be kept.
std::string Label(const char *szName, const char *szWhat) {
  return std::string(szName) + " " + szWhat;
}

// Empties the record for a new model. The table points are left as they are: each point is
// written in full when it is stored and the counts say how many are in use.
void ResetModel(LEGACY_MODEL &model) {
  model.szName.clear();
  // Zero means no setting was looked up, whereas ReadSetting stores a blank for a setting it
  // refused.
  model.cModelType = model.cPolarity = model.cEnable = 0;
  model.abGiven = {};
  model.vinl = model.vinh = LEGACY_VALUE{};
  model.cComp = {};
  model.bVoltageRangeGiven = false;
  model.voltageRange = {};
  // -1 means the table's keyword has not been seen, while 0 means seen but without rows.
  // LEGACY_ReadVITable detects repeats by this difference and FinalModelChecks stays silent on -1.
  for (LEGACY_VI_TABLE &table : model.aTables) table.iCount = -1;
  model.bRampGiven = false;
  model.aSlopes = {};
}

// Returns a reference so that ReadSetting can write the field directly. Anything but polarity and
// enable falls through to the model type, so a new setting needs its own line here.
char &SettingCode(LEGACY_MODEL &model, int iSubparam) {
  if (iSubparam == LS_POLARITY) return model.cPolarity;
  if (iSubparam == LS_ENABLE) return model.cEnable;
  return model.cModelType;
}

void ReadSetting(LEGACY_MODEL &model, int iSubparam, int iItems) {
  const char *szName = kLegacySubparams[iSubparam].szName;
  if (iItems == 1) {
    LEGACY_Message(LM_SUBPARAM_MISSING, szName, "type");
    return;
  }
  if (iItems > 2) LEGACY_CheckItemCount(false, iItems, 2, 0, szName);
  char &cCode = SettingCode(model, iSubparam);
  // The blank records a setting that was present but not accepted; only an exact match below
  // replaces it, and a suggested spelling leaves it in place. Being different from kInputCode, it
  // keeps the ramp required.
  cCode = ' ';
  const char *szValue = LEGACY_Item(1);
  for (const SettingEntry &entry : kSettings) {
    if (entry.iSubparam == iSubparam && std::strcmp(szValue, entry.szValue) == 0) {
      cCode = entry.cCode;
      return;
    }
  }
  for (const SettingEntry &entry : kSettings) {
    if (entry.iSubparam == iSubparam && LEGACY_StrEqualNoCase(szValue, entry.szValue) == 0) {
      LEGACY_Message(LM_INVALID_SETTING_TRY, szName, szValue, model.szName.c_str(), entry.szValue);
      return;
    }
  }
  LEGACY_Message(LM_INVALID_SETTING, szName, szValue, model.szName.c_str());
}

// Vinl and Vinh are written "Vinl = value": read from the raw line, not from the items.
void ReadVin(LEGACY_MODEL &model, int iSubparam) {
  const char *szName = kLegacySubparams[iSubparam].szName;
  const char cComment = LEGACY_CommentChar();
  const char *p = LEGACY_Line();
  while (IsBlank(*p)) ++p;
  // Skip the name's letters; the bound keeps the cursor inside the line even when an overlong
  // first item was dropped by the split and a later item matched.
  for (size_t i = 0; i < std::strlen(szName) && *p != '\0'; ++i) ++p;
  while (IsBlank(*p)) ++p;
  if (*p != '=') {
    LEGACY_Message(LM_INVALID_VIN_LINE, szName, model.szName.c_str());
    return;
  }
  // Around the value only blanks are skipped: a tab after "=" leaves the value empty, and a
  // tab after the value is one more line item.
  ++p;
  while (*p == ' ') ++p;
  const char *pStart = p;
  while (*p != '\0' && !IsBlank(*p) && *p != cComment) ++p;
  const size_t uiLength = static_cast<size_t>(p - pStart);
  if (uiLength > kVinValueMax) {
    LEGACY_Message(LM_INVALID_VIN_LINE, szName, model.szName.c_str());
    return;
  }
  while (*p == ' ') ++p;
  if (*p != '\0' && *p != cComment) LEGACY_Message(LM_TOO_MANY_ITEMS, szName);
  LEGACY_VALUE &value = iSubparam == LS_VINL ? model.vinl : model.vinh;
  const std::string szValue(pStart, uiLength);
  LEGACY_GetValue(false, szValue.c_str(), szName, value.dValue, value.cFlag);
}

// Item 0 is the name, so a corner's value is item corner + 1. "C_comp 5p 4p" has three items:
// typical and minimum are read, and maximum, which needs four, is reported missing.
void ReadCComp(LEGACY_MODEL &model, int iItems) {
  const char *szName = "C_comp";
  for (int iCorner = CORNER_TYP; iCorner <= CORNER_MAX; ++iCorner) {
    if (iItems < iCorner + 2) {
      LEGACY_Message(LM_DEFINITION_MISSING_DATA, szName, kCornerNames[iCorner]);
      continue;
    }
    LEGACY_VALUE &value = model.cComp[iCorner];
    LEGACY_GetValue(iCorner != CORNER_TYP, LEGACY_Item(iCorner + 1),
                    Label(szName, kCornerNames[iCorner]).c_str(), value.dValue, value.cFlag);
  }
  if (iItems > 4) LEGACY_CheckItemCount(false, iItems, 4, 0, szName);
}

void ReadSubparameterLine(LEGACY_MODEL &model) {
  const int iItems = LEGACY_DataItems();
  const char *szFirst = LEGACY_Item(0);
  int iSubparam = -1;
  for (const LegacySubparamEntry &entry : kLegacySubparams) {
    // A prefix entry needs only the start of the item to match, so a name with more text attached,
    // such as "Vinl=0.8", can still be recognised. The first matching entry wins.
    const bool bMatch = entry.bPrefix
                            ? std::strncmp(szFirst, entry.szName, std::strlen(entry.szName)) == 0
                            : std::strcmp(szFirst, entry.szName) == 0;
    if (bMatch) {
      iSubparam = entry.iIndex;
      break;
    }
  }
  if (iSubparam < 0) {
    LEGACY_Message(LM_UNKNOWN_LINE, "Model");
    return;
  }
  // The table is indexed by the entry's own iIndex, so each row must stand at the position its
  // iIndex names.
  const char *szName = kLegacySubparams[iSubparam].szName;
  if (model.abGiven[iSubparam]) {
    LEGACY_Message(LM_MODEL_ITEM_REPEATED, szName, model.szName.c_str());
    return;
  }
  // Set before the line is read, so even a bad line counts as given: a later correct one is
  // reported as repeated, and FinalModelChecks does not call the subparameter undefined.
  model.abGiven[iSubparam] = true;
  switch (iSubparam) {
    case LS_MODEL_TYPE:
    case LS_POLARITY:
    case LS_ENABLE: ReadSetting(model, iSubparam, iItems); break;
    case LS_VINL:
    case LS_VINH: ReadVin(model, iSubparam); break;
    case LS_C_COMP: ReadCComp(model, iItems); break;
    default: LEGACY_Message(LM_UNHANDLED_SUBPARAM, szName); break;
  }
}

// Keyword items do not include the keyword itself, so a corner's value is item corner, one lower
// than in ReadCComp. Two items supply typical and minimum, and maximum is reported missing. Only
// the first range of a model is read.
void ReadVoltageRange(LEGACY_MODEL &model) {
  if (model.bVoltageRangeGiven) {
    LEGACY_Message(LM_MODEL_ITEM_REPEATED, "Voltage Range", model.szName.c_str());
    return;
  }
  model.bVoltageRangeGiven = true;
  const int iItems = LEGACY_KeywordItems();
  for (int iCorner = CORNER_TYP; iCorner <= CORNER_MAX; ++iCorner) {
    if (iItems < iCorner + 1) {
      LEGACY_Message(LM_KEYWORD_MISSING, "Voltage range", kRangeWords[iCorner]);
      continue;
    }
    LEGACY_VALUE &value = model.voltageRange[iCorner];
    LEGACY_GetValue(iCorner != CORNER_TYP, LEGACY_Item(iCorner),
                    Label("Voltage Range", kCornerNames[iCorner]).c_str(), value.dValue,
                    value.cFlag);
  }
  if (iItems > 3) LEGACY_CheckItemCount(true, iItems, 3, 0, "Voltage Range");
}

// Judges presence, not validity: values already refused while reading are not reported again here.
// It runs once all of the model's blocks have been read.
void FinalModelChecks(const LEGACY_MODEL &model) {
  const char *szModel = model.szName.c_str();
  if (!model.abGiven[LS_MODEL_TYPE]) {
    LEGACY_Message(LM_MODEL_SUBPARAM_NOT_DEFINED, "Model_type", szModel);
  }
  if (!model.abGiven[LS_C_COMP]) LEGACY_Message(LM_MODEL_SUBPARAM_NOT_DEFINED, "C_comp", szModel);
  if (!model.bVoltageRangeGiven) LEGACY_Message(LM_VOLTAGE_RANGE_NOT_DEFINED, szModel);
  // Once a ramp keyword was seen both slopes are expected, even for an input model.
  if (model.bRampGiven) {
    for (int i = 0; i < SLOPE_COUNT; ++i) {
      if (!model.aSlopes[i].bGiven) {
        LEGACY_Message(LM_RAMP_SUBPARAM_NOT_DEFINED, kSlopeNames[i], szModel);
      }
    }
  } else if (model.cModelType != kInputCode) {
    // Also reached when the model type is missing or was refused, since neither 0 nor a blank
    // equals kInputCode.
    LEGACY_Message(LM_RAMP_NOT_DEFINED, szModel);
  }
  for (int i = 0; i < TBL_COUNT; ++i) {
    const int iCount = model.aTables[i].iCount;
    if (iCount == 0) {
      LEGACY_Message(LM_KEYWORD_NO_DATA, kTableNames[i], szModel);
    } else if (iCount == 1) {
      LEGACY_Message(LM_CURVE_ONE_ENTRY, szModel, kCurveNames[i]);
    }
  }
}

}  // namespace

// Checks the name, then reads subparameter lines up to the first keyword, then the model's keyword
// blocks, then runs the completeness checks. False means the name was refused and the record is
// untouched; true means the model was read, even if errors were reported. The name is not
// registered here: until LEGACY_AddModelName is called, a second model of the same name is not
// noticed.
bool LEGACY_CheckModel(LEGACY_MODEL &model) {
  const int iItems = LEGACY_KeywordItems();
  if (iItems == 0) {
    LEGACY_Message(LM_KEYWORD_MISSING, "Model", "model_name");
    return false;
  }
  if (iItems > 1) LEGACY_CheckItemCount(true, iItems, 1, 0, "Model");
  const std::string szName = LEGACY_Item(0);
  if (szName.size() > kModelNameMax) {
    LEGACY_Message(LM_TOO_LONG, "Model Name", "20");
    return false;
  }
  if (LEGACY_IsReservedWord(szName.c_str())) {
    LEGACY_Message(LM_RESERVED_NAME, "Model", szName.c_str());
    return false;
  }
  if (LEGACY_IsModelName(szName)) {
    LEGACY_Message(LM_MODEL_REPEATED, szName.c_str());
    return false;
  }
  // Done only after the last name check, because the caller's record may still hold the previous
  // model.
  ResetModel(model);
  model.szName = szName;

  int iKind = LEGACY_DATA_LINE;
  // The keyword that ends this loop is not consumed, so the loop below meets the same line again
  // and handles it.
  while (LEGACY_NextLine(iKind) && iKind == LEGACY_DATA_LINE) {
    LEGACY_Consume();
    ReadSubparameterLine(model);
  }
  while (LEGACY_NextLine(iKind)) {
    if (iKind == LEGACY_DATA_LINE) {
      LEGACY_Consume();
      // Subparameters are accepted only before the first keyword. Rows of tables and ramps are
      // consumed by their readers, so a data line arriving here belongs to no block.
      LEGACY_Message(LM_EXPECTING_KEYWORD);
    } else if (iKind == LK_VOLTAGE_RANGE) {
      LEGACY_Consume();
      ReadVoltageRange(model);
    } else if (iKind >= LK_PULLDOWN && iKind <= LK_POWER_CLAMP) {
      LEGACY_Consume();
      // The subtraction turns the keyword id into a table index, which requires the ids to follow
      // the order of LegacyTable. False means a repeated table whose rows are still unread, hence
      // the switch to skipping before the next line is fetched.
      if (!LEGACY_ReadVITable(model, iKind - LK_PULLDOWN)) LEGACY_SetSkipping();
    } else if (iKind == LK_RAMP) {
      LEGACY_Consume();
      if (!LEGACY_ReadRamp(model)) LEGACY_SetSkipping();
    } else {
      // A keyword outside the model group is left unconsumed for the caller.
      break;
    }
  }
  FinalModelChecks(model);
  return true;
}

// Returns false only for a repeated table, before any row is read; a table with faulty rows or
// none still returns true.
bool LEGACY_ReadVITable(LEGACY_MODEL &model, int iTable) {
  const char *szTable = kTableNames[iTable];
  LEGACY_VI_TABLE &table = model.aTables[static_cast<size_t>(iTable)];
  if (table.iCount != -1) {
    LEGACY_Message(LM_MODEL_ITEM_REPEATED, szTable, model.szName.c_str());
    return false;
  }
  table.iCount = 0;
  const int iHeaderItems = LEGACY_KeywordItems();
  if (iHeaderItems != 0) LEGACY_CheckItemCount(true, iHeaderItems, 0, 0, szTable);

  int iKind = LEGACY_DATA_LINE;
  while (LEGACY_NextLine(iKind) && iKind == LEGACY_DATA_LINE) {
    LEGACY_Consume();
    if (static_cast<size_t>(table.iCount) >= LEGACY_MAX_POINTS) {
      // Surplus rows are consumed and reported one by one but not stored, so the check after the
      // loop looks at the last stored point. The text "100" must follow LEGACY_MAX_POINTS.
      LEGACY_Message(LM_TOO_MANY_POINTS, "100", szTable);
      continue;
    }
    // A line whose every item was too long has none: its voltage reads as an empty text and is
    // refused, its currents are reported missing, and the point still counts.
    const int iItems = LEGACY_DataItems();
    LEGACY_VI_POINT &point = table.aPoints[static_cast<size_t>(table.iCount)];
    // The slot may hold a point of an earlier model, and a missing current is skipped below
    // without being written, so the old values must be cleared first.
    point = LEGACY_VI_POINT{};
    LEGACY_GetValue(false, LEGACY_Item(0), Label(szTable, "Voltage").c_str(), point.voltage.dValue,
                    point.voltage.cFlag);
    for (int iCorner = CORNER_TYP; iCorner <= CORNER_MAX; ++iCorner) {
      if (iItems < iCorner + 2) {
        LEGACY_Message(LM_DEFINITION_MISSING_DATA, szTable, kCurrentWords[iCorner]);
        continue;
      }
      LEGACY_VALUE &current = point.current[iCorner];
      LEGACY_GetValue(true, LEGACY_Item(iCorner + 1), Label(szTable, kCornerNames[iCorner]).c_str(),
                      current.dValue, current.cFlag);
      // Looks at the first stored point only. A missing typical current has already left through
      // the continue above and is not reported twice.
      if (iCorner == CORNER_TYP && table.iCount == 0 && current.cFlag == 'N') {
        LEGACY_Message(LM_CURVE_NA_TYPICAL, model.szName.c_str(), szTable, "Starts");
      }
    }
    if (iItems > 4) LEGACY_CheckItemCount(false, iItems, 4, 0, szTable);
    // Raised last, so the count is the index of the current row while that row is read.
    ++table.iCount;
  }
  // The count test keeps an empty table from indexing point -1. A single row with 'N' as its
  // typical current gets both the "Starts" and the "Ends" message.
  if (table.iCount > 0 &&
      table.aPoints[static_cast<size_t>(table.iCount - 1)].current[CORNER_TYP].cFlag == 'N') {
    LEGACY_Message(LM_CURVE_NA_TYPICAL, model.szName.c_str(), szTable, "Ends");
  }
  return true;
}

// Reads slope lines until the next keyword, which stays unconsumed for LEGACY_CheckModel. Returns
// false only for a repeated ramp, with its lines unread.
bool LEGACY_ReadRamp(LEGACY_MODEL &model) {
  if (model.bRampGiven) {
    LEGACY_Message(LM_MODEL_ITEM_REPEATED, "Ramp", model.szName.c_str());
    return false;
  }
  model.bRampGiven = true;
  const int iHeaderItems = LEGACY_KeywordItems();
  if (iHeaderItems != 0) LEGACY_CheckItemCount(true, iHeaderItems, 0, 0, "Ramp");

  int iKind = LEGACY_DATA_LINE;
  while (LEGACY_NextLine(iKind) && iKind == LEGACY_DATA_LINE) {
    LEGACY_Consume();
    const int iItems = LEGACY_DataItems();
    const char *szFirst = LEGACY_Item(0);
    int iSlope = -1;
    for (int i = 0; i < SLOPE_COUNT; ++i) {
      if (std::strcmp(szFirst, kSlopeNames[i]) == 0) iSlope = i;
    }
    if (iSlope < 0) {
      LEGACY_Message(LM_UNKNOWN_LINE, "Ramp");
      continue;
    }
    const char *szName = kSlopeNames[iSlope];
    LEGACY_SLOPE &slope = model.aSlopes[static_cast<size_t>(iSlope)];
    if (slope.bGiven) {
      LEGACY_Message(LM_RAMP_SUBPARAM_REPEATED, szName, model.szName.c_str());
      continue;
    }
    // Set before the values are read, so an incomplete slope line still counts as given and a
    // second one is refused.
    slope.bGiven = true;
    for (int iCorner = CORNER_TYP; iCorner <= CORNER_MAX; ++iCorner) {
      if (iItems < iCorner + 2) {
        LEGACY_Message(LM_DEFINITION_MISSING_DATA, szName, kCornerNames[iCorner]);
        continue;
      }
      LEGACY_SLOPE_VALUE &value = slope.aCorners[static_cast<size_t>(iCorner)];
      // One item fills both the dV and the dt value, each with its own flag.
      LEGACY_GetSlope(iCorner != CORNER_TYP, Label(szName, kCornerNames[iCorner]).c_str(),
                      LEGACY_Item(iCorner + 1), value.dV.dValue, value.dt.dValue, value.dV.cFlag,
                      value.dt.cFlag);
    }
    if (iItems > 4) LEGACY_CheckItemCount(false, iItems, 4, 0, szName);
  }
  return true;
}

void LEGACY_AddModelName(const std::string &szName) {
  // The insertion succeeds only for a new name, so the list gets no duplicates and stays in step
  // with the index.
  if (gModelNameIndex.insert(szName).second) gaszModelNames.push_back(szName);
}

// The comparison is exact, so names that differ only in case are different models.
bool LEGACY_IsModelName(const std::string &szName) { return gModelNameIndex.count(szName) > 0; }

// Both containers must be emptied together: a name left in the index would be refused as repeated
// in the next file and would never re-enter the list.
void LEGACY_ResetModelNames() {
  gaszModelNames.clear();
  gModelNameIndex.clear();
}
