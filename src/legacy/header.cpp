// header.cpp — the IBIS 1.x checker's header keywords (pass 1) and its components with their
// manufacturer, package parasitics and pin lists (pass 2, once every model name is known).
#include <cstring>
#include <unordered_set>

#include "legacy/legacy_internal.h"

namespace {

// Checks the 1.x header keywords into gHeader and a component into the record its caller supplies.
// Every check starts with its keyword line already consumed and takes its text from the reader's
// current line. Loops over data lines look ahead with LEGACY_NextLine and accept with
// LEGACY_Consume, so the keyword that ends a section is left for the caller. The source, notes,
// package and pin checks return false when the caller should skip the data lines that follow.
// LEGACY_Finish later reads gHeader to find missing keywords.
constexpr size_t kDateMax = 40;
constexpr size_t kComponentNameMax = 40;
constexpr size_t kManufacturerMax = 40;
constexpr size_t kFileStemMax = 8;
constexpr size_t kPinNameMax = 5;
constexpr size_t kPinTextMax = 20;  // signal and model names
constexpr size_t kPinValueMax = 9;
constexpr const char *kFileNameSymbols = "_^$~!#%&-{}()@'`";

constexpr const char *kPackageNames[PKG_COUNT] = {"R_pkg", "L_pkg", "C_pkg"};
constexpr const char *kPinValueNames[3] = {"R_pin", "L_pin", "C_pin"};
constexpr const char *kPinValueLabels[3] = {"Pin R_pin", "Pin L_pin", "Pin C_pin"};
constexpr const char *kCornerNames[3] = {"Typical", "Minimum", "Maximum"};

thread_local LegacyHeaderState gHeader;

// Pin names of the component being checked, for the duplicate check.
thread_local std::unordered_set<std::string> gPinNames;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads every following data line without checks; stops, unconsumed, at the next keyword.
void ConsumeDataLines() {
  int iKind = LEGACY_DATA_LINE;
  while (LEGACY_NextLine(iKind) && iKind == LEGACY_DATA_LINE) LEGACY_Consume();
}

// The match is exact, case included; -1 means the name is not in the list.
int FindName(const char *szItem, const char *const *aszNames, int iCount) {
  for (int i = 0; i < iCount; ++i) {
    if (std::strcmp(szItem, aszNames[i]) == 0) return i;
  }
  return -1;
}

// An empty szManufacturer stands for "not given", so the blank stored for a missing name keeps the
// final check from reporting the keyword as undefined too.
void CheckManufacturer(LEGACY_COMPONENT &component) {
  if (!component.szManufacturer.empty()) {
    LEGACY_Message(LM_COMPONENT_KEYWORD_REPEATED, "Manufacturer", component.szName.c_str());
    return;
  }
  std::string szText;
  LEGACY_CopyText(szText, LEGACY_AfterBracket());
  if (szText.empty()) {
    LEGACY_Message(LM_MISSING_NAME, "Manufacturer");
    szText.assign(1, ' ');  // a blank marks "given, but empty"
  } else if (szText.size() > kManufacturerMax) {
    LEGACY_Message(LM_TOO_LONG, "Manufacturer's Name", "40");
    szText.resize(kManufacturerMax);
  }
  component.szManufacturer = szText;
}

// Returns false only for a repeat, whose data lines the caller then skips. Otherwise it reads
// lines up to the next keyword, and a bad line costs only itself.
bool CheckPackage(LEGACY_COMPONENT &component) {
  if (component.bPackageGiven) {
    LEGACY_Message(LM_COMPONENT_KEYWORD_REPEATED, "Package", component.szName.c_str());
    return false;
  }
  component.bPackageGiven = true;
  const int iHeaderItems = LEGACY_KeywordItems();
  if (iHeaderItems != 0) LEGACY_CheckItemCount(true, iHeaderItems, 0, 0, "Package");
  int iKind = LEGACY_DATA_LINE;
  while (LEGACY_NextLine(iKind) && iKind == LEGACY_DATA_LINE) {
    LEGACY_Consume();
    const int iItems = LEGACY_DataItems();
    const int iParam = FindName(LEGACY_Item(0), kPackageNames, PKG_COUNT);
    if (iParam < 0) {
      LEGACY_Message(LM_UNKNOWN_LINE, "Package");
      continue;
    }
    const char *szName = kPackageNames[iParam];
    if (component.abPackageGiven[iParam]) {
      LEGACY_Message(LM_PACKAGE_SUBPARAM_REPEATED, szName, component.szName.c_str());
      continue;
    }
    // Set before the values are read, so a line with too few values is reported for those and not
    // also as an undefined subparameter.
    component.abPackageGiven[iParam] = true;
    LEGACY_TRIPLE &values = component.aPackage[iParam];
    for (int iCorner = CORNER_TYP; iCorner <= CORNER_MAX; ++iCorner) {
      // Item 0 is the name, so corner n needs n + 2 items. "R_pkg 2m" has two items: the typical
      // value is read, and minimum and maximum are reported as missing.
      if (iItems < iCorner + 2) {
        LEGACY_Message(LM_DEFINITION_MISSING_DATA, szName, kCornerNames[iCorner]);
        continue;
      }
      const std::string szLabel = std::string(szName) + " " + kCornerNames[iCorner];
      LEGACY_GetValue(iCorner != CORNER_TYP, LEGACY_Item(iCorner + 1), szLabel.c_str(),
                      values[iCorner].dValue, values[iCorner].cFlag);
    }
    if (iItems > 4) LEGACY_CheckItemCount(false, iItems, 4, 0, szName);
  }
  return true;
}

// Reads one pin line whose items have been split; iHeaderItems is 2 or 5 and aiColumn gives the
// item of R_pin, L_pin and C_pin under a five-item header.
void ReadPinLine(LEGACY_COMPONENT &component, int iItems, int iHeaderItems,
                 const int (&aiColumn)[3]) {
  if (!LEGACY_CheckItemCount(false, iItems, 3, 6, "Pin")) return;
  // Only reported: the pin is still recorded, but its three extra items are not read.
  if (iItems == 6 && iHeaderItems == 2) LEGACY_Message(LM_SIX_ITEMS_NOT_ALLOWED);

  const std::string szPin = LEGACY_Item(0);
  if (szPin.size() > kPinNameMax) {
    LEGACY_Message(LM_TOO_LONG, "Pin Name", "5");
    return;
  }
  if (LEGACY_IsReservedWord(szPin.c_str())) {
    LEGACY_Message(LM_RESERVED_NAME, "Pin", szPin.c_str());
    return;
  }
  // The insert tests for a repeat and records the name in one step. It follows the length and
  // reserved-word checks, so a name refused there never counts as used.
  if (!gPinNames.insert(szPin).second) {
    LEGACY_Message(LM_PIN_REPEATED, szPin.c_str());
    return;
  }

  // The caller has checked that the count is below LEGACY_MAX_PINS. The entry is cleared because
  // the table keeps the pins of the component checked before.
  LEGACY_PIN &pin = component.aPins[static_cast<size_t>(component.iPinCount)];
  pin = LEGACY_PIN{};
  pin.szPinName = szPin;

  // A bad signal name leaves the field empty but does not drop the pin.
  const char *szSignal = LEGACY_Item(1);
  if (std::strlen(szSignal) > kPinTextMax) {
    LEGACY_Message(LM_PIN_TEXT_TOO_LONG, szPin.c_str(), "signal_name");
  } else if (LEGACY_IsNA(szSignal)) {
    LEGACY_Message(LM_RESERVED_NAME, "Signal", szSignal);
  } else {
    pin.szSignalName = szSignal;
  }

  const char *szModel = LEGACY_Item(2);
  if (std::strlen(szModel) > kPinTextMax) {
    LEGACY_Message(LM_PIN_TEXT_TOO_LONG, szPin.c_str(), "model_name");
  } else {
    // Stored before the name is judged, so a reserved or undefined model name stays in the record.
    pin.szModelName = szModel;
    if (LEGACY_IsNA(szModel)) {
      LEGACY_Message(LM_RESERVED_NAME, "Model", szModel);
    } else if (!LEGACY_IsKnownModel(szModel)) {
      LEGACY_Message(LM_MODEL_UNDEFINED_FOR_PIN, szModel, szPin.c_str());
    }
  }

  // The flags stay blank when the header or the line has no R_pin, L_pin and C_pin columns.
  pin.rPin.cFlag = pin.lPin.cFlag = pin.cPin.cFlag = ' ';
  if (iItems == 6 && iHeaderItems == 5) {
    // Must keep the order of kPinValueNames, because aiColumn is indexed by position in that list.
    LEGACY_VALUE *apValues[3] = {&pin.rPin, &pin.lPin, &pin.cPin};
    for (int i = 0; i < 3; ++i) {
      const char *szText = LEGACY_Item(aiColumn[i]);
      if (std::strlen(szText) > kPinValueMax) {
        LEGACY_Message(LM_TOO_LONG, kPinValueNames[i], "9");
      } else {
        LEGACY_GetValue(true, szText, kPinValueLabels[i], apValues[i]->dValue, apValues[i]->cFlag);
      }
    }
  }
  // Counted only here, so a line refused above leaves its entry free for the next pin.
  ++component.iPinCount;
}

// iPinCount also carries the state of the keyword: -1 is not given, -2 is given with a refused
// header, and 0 or more is the number of pins recorded.
bool CheckPin(LEGACY_COMPONENT &component) {
  if (component.iPinCount != -1) {
    LEGACY_Message(LM_COMPONENT_KEYWORD_REPEATED, "Pin", component.szName.c_str());
    return false;
  }
  // Stays at -2 on each early return below, so the component's final check reports neither a
  // missing [Pin] nor an empty pin list.
  component.iPinCount = -2;
  const int iHeaderItems = LEGACY_KeywordItems();
  if (iHeaderItems >= 1) {
    // Items are counted from 0 after the bracket, while the message counts the keyword itself as
    // the first word. A wrong word is reported and the check goes on.
    if (std::strcmp(LEGACY_Item(0), "signal_name") != 0) {
      LEGACY_Message(LM_PIN_HEADER_WORD, "Second", "signal_name");
    }
  } else {
    LEGACY_Message(LM_KEYWORD_MISSING, "Pin", "signal_name");
  }
  if (iHeaderItems >= 2) {
    if (std::strcmp(LEGACY_Item(1), "model_name") != 0) {
      LEGACY_Message(LM_PIN_HEADER_WORD, "Third", "model_name");
    }
  } else {
    LEGACY_Message(LM_KEYWORD_MISSING, "Pin", "model_name");
  }
  if (!LEGACY_CheckItemCount(true, iHeaderItems, 2, 5, "Pin")) return false;

  int aiColumn[3] = {-1, -1, -1};
  if (iHeaderItems == 5) {
    // Maps each value name to its place in a data line. With L_pin, R_pin, C_pin in the header,
    // items 2, 3 and 4 give aiColumn = {4, 3, 5}, so R_pin is read from item 4.
    for (int iItem = 2; iItem < 5; ++iItem) {
      const int iValue = FindName(LEGACY_Item(iItem), kPinValueNames, 3);
      if (iValue < 0) {
        LEGACY_Message(LM_PIN_SUBPARAM_INVALID, LEGACY_Item(iItem));
        return false;
      }
      if (aiColumn[iValue] >= 0) {
        LEGACY_Message(LM_PIN_SUBPARAM_REPEATED, kPinValueNames[iValue]);
      } else {
        aiColumn[iValue] = iItem + 1;  // data lines carry the pin name as an extra first item
      }
    }
    // All missing names are listed before giving up. A repeated name ends here too, since three
    // items with a repeat cannot fill all three columns.
    bool bMissing = false;
    for (int i = 0; i < 3; ++i) {
      if (aiColumn[i] < 0) {
        LEGACY_Message(LM_PIN_SUBPARAM_MISSING, kPinValueNames[i]);
        bMissing = true;
      }
    }
    if (bMissing) return false;
  }

  component.iPinCount = 0;
  // Repeats are judged within one component; another component may use the same pin names.
  gPinNames.clear();
  int iKind = LEGACY_DATA_LINE;
  while (LEGACY_NextLine(iKind) && iKind == LEGACY_DATA_LINE) {
    LEGACY_Consume();
    // Keeps the index used by ReadPinLine inside the table. Lines beyond the limit are still
    // consumed, with a message for each.
    if (static_cast<size_t>(component.iPinCount) >= LEGACY_MAX_PINS) {
      LEGACY_Message(LM_MAX_PIN_COUNT, component.szName.c_str());
      continue;
    }
    ReadPinLine(component, LEGACY_DataItems(), iHeaderItems, aiColumn);
  }
  return true;
}

}  // namespace

const LegacyHeaderState &LEGACY_Header() { return gHeader; }
void LEGACY_ResetHeader() { gHeader = LegacyHeaderState{}; }

// False ends the whole run, because the remaining checks depend on a 1.x version. The blank stored
// first then stays, and LEGACY_Finish takes it as a refused version. A repeat is reported, and its
// value is checked again.
bool LEGACY_CheckIbisVer() {
  if (!gHeader.szVersion.empty()) LEGACY_Message(LM_KEYWORD_REPEATED, "IBIS Ver");
  gHeader.szVersion.assign(1, ' ');  // a blank marks "given, but empty"
  // The reader has already counted this line, so 1 means that no bracket line came before it.
  if (LEGACY_KeywordLineCount() != 1) LEGACY_Message(LM_IBIS_VER_NOT_FIRST);
  const int iItems = LEGACY_KeywordItems();
  if (iItems == 0) {
    LEGACY_CheckItemCount(true, iItems, 1, 0, "IBIS Ver");
    LEGACY_Message(LM_VERSION_UNDETERMINED);
    return false;
  }
  if (iItems > 1) LEGACY_CheckItemCount(true, iItems, 1, 0, "IBIS Ver");
  const char *szVersion = LEGACY_Item(0);
  if (std::strcmp(szVersion, "1.0") != 0 && std::strcmp(szVersion, "1.1") != 0) {
    LEGACY_Message(LM_VERSION_INVALID, szVersion);
    return false;
  }
  gHeader.szVersion = szVersion;
  return true;
}

// After the first [File Name] the field is never empty again: the blank stays if the name is
// refused, so LEGACY_Finish does not report the keyword as missing as well.
void LEGACY_CheckFileName() {
  if (!gHeader.szFileName.empty()) {
    LEGACY_Message(LM_KEYWORD_REPEATED, "File Name");
    return;
  }
  gHeader.szFileName.assign(1, ' ');  // a blank marks "given, but empty"
  const int iItems = LEGACY_KeywordItems();
  if (iItems == 0) {
    LEGACY_Message(LM_KEYWORD_MISSING, "File Name", "filename");
    return;
  }
  if (iItems > 1) LEGACY_CheckItemCount(true, iItems, 1, 0, "File Name");
  const std::string szItem = LEGACY_Item(0);
  const std::string szBase = LEGACY_BaseName();
  // LEGACY_StrEqualNoCase returns 0 for equal names, like strcmp. A mismatch does not stop the
  // checks below.
  if (LEGACY_StrEqualNoCase(szItem.c_str(), szBase.c_str()) != 0) {
    LEGACY_Message(LM_FILE_NAME_MISMATCH, szBase.c_str(), szItem.c_str());
  }
  // Splits at the last period, so "a.b.ibs" has the stem "a.b", whose period is then reported as a
  // character that is not allowed.
  const size_t uiDot = szItem.rfind('.');
  if (uiDot == std::string::npos) {
    LEGACY_Message(LM_FILE_NAME_EXTENSION);
    return;
  }
  const std::string szStem = szItem.substr(0, uiDot);
  const std::string szExtension = szItem.substr(uiDot + 1);
  if (szStem.size() > kFileStemMax) {
    LEGACY_Message(LM_FILE_NAME_TOO_LONG);
    return;
  }
  if (szExtension != "ibs") {
    LEGACY_Message(LM_FILE_NAME_EXTENSION);
    return;
  }
  for (char c : szStem) {
    // The NUL test is needed because strchr also finds the terminator of the symbol list.
    const bool bAllowed = (c >= 'a' && c <= 'z') || IsDigit(c) ||
                          (c != '\0' && std::strchr(kFileNameSymbols, c) != nullptr);
    if (!bAllowed) {
      const char acChar[2] = {c, '\0'};
      LEGACY_Message(LM_FILE_NAME_CHARACTER, acChar);
    }
  }
  // Reached even when characters were reported; only a bad length or extension leaves the blank.
  gHeader.szFileName = szStem + "." + szExtension;
}

void LEGACY_CheckFileRev() {
  if (gHeader.bFileRevGiven) {
    LEGACY_Message(LM_KEYWORD_REPEATED, "File Rev");
    return;
  }
  gHeader.bFileRevGiven = true;
  const int iItems = LEGACY_KeywordItems();
  if (iItems == 0) {
    LEGACY_Message(LM_KEYWORD_MISSING, "File Rev", "revision");
  } else if (iItems > 1) {
    LEGACY_CheckItemCount(true, iItems, 1, 0, "File Rev");
  }
}

void LEGACY_CheckDate() {
  if (gHeader.bDateGiven) {
    LEGACY_Message(LM_KEYWORD_REPEATED, "Date");
    return;
  }
  gHeader.bDateGiven = true;
  std::string szText;
  LEGACY_CopyText(szText, LEGACY_AfterBracket());
  // A date that is too long is dropped, not cut, but the keyword still counts as given.
  if (szText.size() > kDateMax) {
    LEGACY_Message(LM_TOO_LONG, "Date", "40");
    return;
  }
  gHeader.szDate = szText;
}

namespace {

// A free-text keyword allowed once: a repeat is refused (its data lines are then skipped).
bool CheckTextKeyword(bool &bGiven, const char *szName) {
  if (bGiven) {
    LEGACY_Message(LM_KEYWORD_REPEATED, szName);
    return false;
  }
  bGiven = true;
  ConsumeDataLines();
  return true;
}

}  // namespace

bool LEGACY_CheckSource() { return CheckTextKeyword(gHeader.bSourceGiven, "Source"); }

bool LEGACY_CheckNotes() { return CheckTextKeyword(gHeader.bNotesGiven, "Notes"); }

// May be repeated, so unlike Source and Notes it keeps no flag.
void LEGACY_CheckDisclaimer() { ConsumeDataLines(); }

// Passes over a component in pass 1, including its own keywords, which the main loop would
// otherwise report as orphans. The first other keyword is left unconsumed.
void LEGACY_SkipComponent() {
  int iKind = LEGACY_DATA_LINE;
  while (LEGACY_NextLine(iKind)) {
    if (iKind != LEGACY_DATA_LINE && iKind != LK_MANUFACTURER && iKind != LK_PACKAGE &&
        iKind != LK_PIN) {
      return;
    }
    LEGACY_Consume();
  }
}

// Returns false only when the name is missing, and the component is then not counted as checked.
// Other problems are reported and still give true.
bool LEGACY_CheckComponent(LEGACY_COMPONENT &component) {
  // The pin table is not cleared: the count says how much of it is in use.
  component.szName.clear();
  component.szManufacturer.clear();
  component.aPackage = {};
  component.abPackageGiven = {};
  component.bPackageGiven = false;
  component.iPinCount = -1;

  std::string szText;
  LEGACY_CopyText(szText, LEGACY_AfterBracket());
  if (szText.empty()) {
    LEGACY_Message(LM_MISSING_NAME, "Component");
    component.szName.assign(1, ' ');  // a blank marks "given, but empty"
    return false;
  }
  if (szText.size() > kComponentNameMax) {
    LEGACY_Message(LM_TOO_LONG, "Component", "40");
    szText.resize(kComponentNameMax);
  }
  component.szName = szText;

  int iKind = LEGACY_DATA_LINE;
  while (LEGACY_NextLine(iKind)) {
    // [Package] and [Pin] read their own data lines, so a line that arrives here belongs to
    // neither.
    if (iKind == LEGACY_DATA_LINE) {
      LEGACY_Consume();
      LEGACY_Message(LM_EXPECTING_KEYWORD);
    } else if (iKind == LK_MANUFACTURER) {
      LEGACY_Consume();
      CheckManufacturer(component);
    } else if (iKind == LK_PACKAGE) {
      LEGACY_Consume();
      if (!CheckPackage(component)) LEGACY_SetSkipping();
    } else if (iKind == LK_PIN) {
      LEGACY_Consume();
      if (!CheckPin(component)) LEGACY_SetSkipping();
    } else {
      // The keyword stays unconsumed, so the main loop receives it next.
      break;
    }
  }

  const char *szName = component.szName.c_str();
  if (component.szManufacturer.empty()) {
    LEGACY_Message(LM_COMPONENT_KEYWORD_NOT_DEFINED, "Manufacturer", szName);
  }
  // The three values are asked for only when [Package] was given; otherwise one message covers
  // them all.
  if (component.bPackageGiven) {
    for (int i = 0; i < PKG_COUNT; ++i) {
      if (!component.abPackageGiven[i]) {
        LEGACY_Message(LM_PACKAGE_SUBPARAM_NOT_DEFINED, kPackageNames[i], szName);
      }
    }
  } else {
    LEGACY_Message(LM_COMPONENT_KEYWORD_NOT_DEFINED, "Package", szName);
  }
  if (component.iPinCount == -1) {
    LEGACY_Message(LM_COMPONENT_KEYWORD_NOT_DEFINED, "Pin", szName);
  } else if (component.iPinCount == 0) {
    LEGACY_Message(LM_PIN_NO_DATA, szName);
  }
  return true;
}

// GND, NC and POWER are accepted in any case without a [Model]. Other names must have been
// collected in pass 1, so this gives a full answer only in pass 2.
bool LEGACY_IsKnownModel(const char *szModelName) {
  if (LEGACY_StrEqualNoCase(szModelName, "GND") == 0 ||
      LEGACY_StrEqualNoCase(szModelName, "NC") == 0 ||
      LEGACY_StrEqualNoCase(szModelName, "POWER") == 0) {
    return true;
  }
  return LEGACY_IsModelName(szModelName);
}
