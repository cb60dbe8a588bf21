// ebd.cpp — the board reader: each board's keywords read as the scanner routes them, its paths
// handed to the section grammar, and the board checked as a whole when it ends.
#include "ebd/ebd.h"

#include <climits>
#include <string>
#include <string_view>

#include "cmn/cmn.h"
#include "fileref/fileref.h"
#include "parse/parse.h"
#include "report/report.h"
#include "ver/ver.h"

namespace {

constexpr size_t kBoardNameLimit = 40;
constexpr size_t kManufacturerLimit = 40;
constexpr size_t kPathNameLimit = 40;
constexpr size_t kBoardPinLimit = 8;
constexpr size_t kDesignatorLimit = 10;

// What a board has seen of the keywords that stand once in it.
struct Seen {
  bool bManufacturer = false;
  bool bNumberOfPins = false;
  bool bPinList = false;
  bool bPathDescription = false;
  bool bMap = false;
};

struct EbdState {
  std::vector<std::unique_ptr<EBD_BOARD>> boards;
  CMN_NAMEMAP<bool> boardNames;
  EBD_BOARD *pBoard = nullptr;  // the board open, or none
  Seen seen;
  CMN_NAMEMAP<size_t> pinIndex;         // the open board's pins, by name
  CMN_NAMEMAP<bool> pathNames;          // the open board's paths
  CMN_NAMEMAP<size_t> designatorIndex;  // the open board's map rows
  int iKeyword = NOT_KEY;               // the board keyword whose lines are read
  bool bSkipLines = false;              // its lines are not read (repeated, outside a board)
  bool bDataReported = false;           // a data line after a one-line keyword, reported
  bool bPathOpen = false;
  std::string szSelf;  // the .ebd file's path, as opened
};
thread_local EbdState gEbd;

// A finding at a line read earlier in the .ebd file.
class AtLine {
 public:
  explicit AtLine(unsigned long ulLine) : pPrevious_(RPT_GetLocation()) {
    location_.szFile = PARSE_FileName().c_str();
    location_.ulLine = ulLine;
    RPT_SetLocation(&location_);
  }
  ~AtLine() { RPT_SetLocation(pPrevious_); }
  AtLine(const AtLine &) = delete;
  AtLine &operator=(const AtLine &) = delete;

 private:
  RPT_LOCATION location_;
  const RPT_LOCATION *pPrevious_;
};

const char *KeywordText(int iId) {
  switch (iId) {
    case BEGIN_BOARD_DESCRIPTION: return "Begin Board Description";
    case BOARD_MANUFACTURER: return "Manufacturer";
    case BOARD_NUMBER_OF_PINS: return "Number Of Pins";
    case BOARD_PIN_LIST: return "Pin List";
    case PATH_DESCRIPTION: return "Path Description";
    case REFERENCE_DESIGNATOR_MAP: return "Reference Designator Map";
    case END_BOARD_DESCRIPTION: return "End Board Description";
    default: return "";
  }
}

// The text after the keyword's "]", blanks around it dropped (the scanner cut the comment).
std::string ValueOf(const char *szText) {
  const char *p = szText;
  CMN_SkipPastBracket(p);
  std::string szValue(p);
  while (!szValue.empty() && CMN_IsSpace(szValue.back())) szValue.pop_back();
  return szValue;
}

// The next blank-separated word from p on; empty at the end.
std::string_view NextWord(const char *&p) {
  CMN_SkipBlanks(p);
  const char *pStart = p;
  while (*p != '\0' && !CMN_IsSpace(*p)) ++p;
  return std::string_view(pStart, static_cast<size_t>(p - pStart));
}

std::string Rest(const char *p) {
  CMN_SkipBlanks(p);
  std::string szRest(p);
  while (!szRest.empty() && CMN_IsSpace(szRest.back())) szRest.pop_back();
  return szRest;
}

// ASCII only: the <cctype> answers follow the locale, which a program using the library (the
// Python interpreter, for one) may have set, and a file's verdict must not.
bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// GND, POWER and NC are case-insensitive; a signal that begins with GND or POWER is a plane's.
bool IsSignalPin(const std::string &szSignal) {
  if (szSignal.empty()) return false;
  const char *szText = szSignal.c_str();
  if (CMN_StrNEqualNoCase(szText, "GND", 3) || CMN_StrNEqualNoCase(szText, "POWER", 5)) {
    return false;
  }
  return !(szSignal.size() == 2 && CMN_StrEqualNoCase(szText, "NC"));
}

void EndPath() {
  if (!gEbd.bPathOpen) return;
  gEbd.bPathOpen = false;
  PKGSECT_EndPath(gEbd.pBoard->paths, gEbd.pBoard->szName.c_str());
}

// The checks of a board as a whole: its keywords, its pins against its paths, its nodes against
// its map. Findings about a row or an item carry that row's line.
void CheckBoard(const EBD_BOARD &board) {
  const char *szBoard = board.szName.c_str();
  const Seen &seen = gEbd.seen;
  if (!seen.bManufacturer) RPT_Error(MSG_BOARD_KEYWORD_MISSING, szBoard, "Manufacturer");
  if (!seen.bNumberOfPins) RPT_Error(MSG_BOARD_KEYWORD_MISSING, szBoard, "Number Of Pins");
  if (!seen.bPinList) RPT_Error(MSG_BOARD_KEYWORD_MISSING, szBoard, "Pin List");
  if (!seen.bPathDescription) RPT_Error(MSG_BOARD_KEYWORD_MISSING, szBoard, "Path Description");
  if (seen.bPinList && board.pulNumberOfPins &&
      board.pins.size() != *board.pulNumberOfPins) {
    RPT_Error(MSG_PIN_LIST_COUNT, szBoard, static_cast<unsigned long>(board.pins.size()),
              *board.pulNumberOfPins);
  }
  // The path each pin first appears in, by the pin's place in [Pin List].
  std::vector<const PKGSECT_STUB *> pathOfPin(board.pins.size(), nullptr);
  bool bNodeSeen = false;
  for (const PKGSECT_STUB &path : board.paths.stubs) {
    for (size_t i = path.uiFirst; i < path.uiFirst + path.uiCount; ++i) {
      const PKGSECT_ITEM &item = board.paths.items[i];
      if (item.szName.empty()) continue;  // reported as missing
      if (item.eKind == PKGSECT_PIN) {
        const size_t *puiPin = gEbd.pinIndex.Find(item.szName);
        if (puiPin == nullptr) {
          if (seen.bPinList) {
            AtLine at(item.ulLine);
            RPT_ErrorAtLine(MSG_PATH_PIN_NOT_LISTED, path.szPin.c_str(), item.szName.c_str());
          }
          continue;
        }
        const PKGSECT_STUB *&pFirst = pathOfPin[*puiPin];
        if (pFirst == nullptr) {
          pFirst = &path;
        } else if (pFirst != &path && IsSignalPin(board.pins[*puiPin].szSignal)) {
          AtLine at(item.ulLine);
          RPT_ErrorAtLine(MSG_PATH_PIN_IN_TWO_PATHS, item.szName.c_str(), pFirst->szPin.c_str(),
                          path.szPin.c_str());
        }
      } else if (item.eKind == PKGSECT_NODE) {
        bNodeSeen = true;
        const size_t uiDot = item.szName.find('.');
        if (uiDot == 0 || uiDot == std::string::npos || uiDot + 1 == item.szName.size()) {
          AtLine at(item.ulLine);
          RPT_ErrorAtLine(MSG_PATH_NODE_FORM, path.szPin.c_str(), item.szName.c_str());
          continue;
        }
        const std::string szDesignator = item.szName.substr(0, uiDot);
        if (seen.bMap && gEbd.designatorIndex.Find(szDesignator) == nullptr) {
          AtLine at(item.ulLine);
          RPT_ErrorAtLine(MSG_PATH_NODE_NOT_MAPPED, path.szPin.c_str(), szDesignator.c_str());
        }
      }
    }
  }
  if (bNodeSeen && !seen.bMap) RPT_Error(MSG_PATH_NODES_WITHOUT_MAP, szBoard);
  for (size_t i = 0; i < board.pins.size(); ++i) {
    const EBD_PIN &pin = board.pins[i];
    if (pathOfPin[i] == nullptr && IsSignalPin(pin.szSignal)) {
      AtLine at(pin.ulLine);
      RPT_ErrorAtLine(MSG_SIGNAL_PIN_WITHOUT_PATH, pin.szPin.c_str(), pin.szSignal.c_str());
    }
  }
}

void EndBoard() {
  if (gEbd.pBoard == nullptr) return;
  EndPath();
  CheckBoard(*gEbd.pBoard);
  gEbd.pBoard = nullptr;
  gEbd.pinIndex.Clear();
  gEbd.pathNames.Clear();
  // The map's rows are looked up after the pass; the index is not needed for that.
  gEbd.designatorIndex.Clear();
}

void BeginBoard(const char *szText) {
  EBD_BOARD &board = *gEbd.pBoard;
  board.szName = ValueOf(szText);
  if (board.szName.empty()) {
    RPT_ErrorAtLine(MSG_BOARD_NAME_MISSING);
    return;
  }
  if (board.szName.size() > kBoardNameLimit) {
    RPT_ErrorAtLine(MSG_BOARD_NAME_TOO_LONG, board.szName.c_str());
  }
  bool bNew = false;
  gEbd.boardNames.Get(board.szName, &bNew);
  if (!bNew) RPT_ErrorAtLine(MSG_BOARD_NAME_REPEATED, board.szName.c_str());
}

// Whether a keyword that stands once in a board is new there; a repeat's lines are not read.
bool FirstOf(bool &bSeen, int iId) {
  if (bSeen) {
    RPT_ErrorAtLine(MSG_BOARD_KEYWORD_REPEATED, KeywordText(iId), gEbd.pBoard->szName.c_str());
    return false;
  }
  bSeen = true;
  return true;
}

void ReadManufacturer(const char *szText) {
  const std::string szValue = ValueOf(szText);
  if (szValue.empty()) {
    RPT_ErrorAtLine(MSG_BOARD_MANUFACTURER_MISSING);
  } else if (szValue.size() > kManufacturerLimit) {
    RPT_ErrorAtLine(MSG_BOARD_MANUFACTURER_TOO_LONG, szValue.c_str());
  }
  gEbd.pBoard->szManufacturer = szValue;
}

void ReadNumberOfPins(const char *szText) {
  const std::string szValue = ValueOf(szText);
  unsigned long ulValue = 0;
  bool bDigits = !szValue.empty();
  for (char c : szValue) {
    if (c < '0' || c > '9') {
      bDigits = false;
      break;
    }
    const unsigned long ulDigit = static_cast<unsigned long>(c - '0');
    ulValue = ulValue > (ULONG_MAX - ulDigit) / 10 ? ULONG_MAX : ulValue * 10 + ulDigit;
  }
  if (!bDigits || ulValue == 0) {
    RPT_ErrorAtLine(MSG_BOARD_NUMBER_OF_PINS_BAD, szValue.c_str());
    return;
  }
  gEbd.pBoard->pulNumberOfPins = ulValue;
}

void BeginPinList(const char *szText) {
  if (!gEbd.seen.bNumberOfPins) RPT_ErrorAtLine(MSG_PIN_LIST_BEFORE_NUMBER);
  const std::string szValue = ValueOf(szText);
  const char *p = szValue.c_str();
  const std::string_view szWord = NextWord(p);
  if (szWord.empty()) return;
  if (szWord != "signal_name") {
    RPT_ErrorAtLine(MSG_PIN_LIST_SUBPARAMETER, std::string(szWord).c_str());
  } else if (const std::string szRest = Rest(p); !szRest.empty()) {
    RPT_ErrorAtLine(MSG_PIN_LIST_SUBPARAMETER, szRest.c_str());
  }
}

void ReadPinRow(const char *szText) {
  const char *p = szText;
  const std::string szPin(NextWord(p));
  const std::string szSignal(NextWord(p));
  const std::string szRest = Rest(p);
  if (szPin.size() > kBoardPinLimit) {
    RPT_ErrorAtLine(MSG_BOARD_PIN_NAME_TOO_LONG, szPin.c_str());
  }
  for (char c : szPin) {
    if (!IsAsciiAlnum(c)) {
      RPT_ErrorAtLine(MSG_BOARD_PIN_NAME_CHARACTER, szPin.c_str(), c);
      break;
    }
  }
  if (szSignal.empty()) {
    RPT_ErrorAtLine(MSG_PIN_LIST_SIGNAL_MISSING, szPin.c_str());
  } else if (!szRest.empty()) {
    RPT_ErrorAtLine(MSG_PIN_LIST_EXTRA_COLUMNS, szPin.c_str(), szRest.c_str());
  }
  bool bNew = false;
  size_t &uiIndex = gEbd.pinIndex.Get(szPin, &bNew);
  if (!bNew) {
    RPT_ErrorAtLine(MSG_BOARD_PIN_REPEATED, szPin.c_str());
    return;
  }
  EBD_BOARD &board = *gEbd.pBoard;
  uiIndex = board.pins.size();
  CMN_RoomForOne(board.pins);
  board.pins.push_back(EBD_PIN{szPin, szSignal, PARSE_GetLineNumber()});
}

void BeginPath(const char *szText) {
  const std::string szName = ValueOf(szText);
  if (szName.empty()) {
    RPT_ErrorAtLine(MSG_PATH_NAME_MISSING);
  } else {
    if (szName.size() > kPathNameLimit) RPT_ErrorAtLine(MSG_PATH_NAME_TOO_LONG, szName.c_str());
    if (szName.find_first_of(" \t") != std::string::npos) {
      RPT_ErrorAtLine(MSG_PATH_NAME_BLANK, szName.c_str());
    }
    bool bNew = false;
    gEbd.pathNames.Get(szName, &bNew);
    if (!bNew) RPT_ErrorAtLine(MSG_PATH_NAME_REPEATED, szName.c_str());
  }
  PKGSECT_BeginPath(gEbd.pBoard->paths, szName);
  gEbd.bPathOpen = true;
}

bool MapsToKnownKind(const std::string &szFile) {
  const std::string szExtension(FILEREF_Extension(szFile));
  return CMN_StrEqualNoCase(szExtension.c_str(), "ibs") ||
         CMN_StrEqualNoCase(szExtension.c_str(), "ebd");
}

void ReadMapRow(const char *szText) {
  const char *p = szText;
  EBD_DESIGNATOR row;
  row.szDesignator = NextWord(p);
  row.szFile = NextWord(p);
  row.szComponent = Rest(p);
  row.ulLine = PARSE_GetLineNumber();
  const char *szDesignator = row.szDesignator.c_str();
  if (row.szDesignator.size() > kDesignatorLimit) {
    RPT_ErrorAtLine(MSG_REFDES_TOO_LONG, szDesignator);
  }
  if (row.szComponent.empty()) RPT_ErrorAtLine(MSG_REFDES_COLUMNS, szDesignator);
  bool bNew = false;
  gEbd.designatorIndex.Get(row.szDesignator, &bNew);
  if (!bNew) {
    RPT_ErrorAtLine(MSG_REFDES_REPEATED, szDesignator);
    return;
  }
  if (!row.szFile.empty()) {
    FILEREF_Check(row.szFile, "Reference designator map", nullptr);
    if (!MapsToKnownKind(row.szFile)) {
      RPT_ErrorAtLine(MSG_REFDES_EXTENSION, szDesignator, row.szFile.c_str());
    }
  }
  EBD_BOARD &board = *gEbd.pBoard;
  CMN_RoomForOne(board.designators);
  board.designators.push_back(std::move(row));
}

// Looks for every map row's file and component, each row's findings at its line.
void LookUpMaps() {
  for (const std::unique_ptr<EBD_BOARD> &pBoard : gEbd.boards) {
    for (const EBD_DESIGNATOR &row : pBoard->designators) {
      if (row.szComponent.empty() || !MapsToKnownKind(row.szFile)) continue;
      AtLine at(row.ulLine);
      const char *szDesignator = row.szDesignator.c_str();
      const char *szFile = row.szFile.c_str();
      const std::string szExtension(FILEREF_Extension(row.szFile));
      const bool bBoards = CMN_StrEqualNoCase(szExtension.c_str(), "ebd") != 0;
      bool bFound = false;
      switch (EBD_LookUpMapped(row.szFile, bBoards, row.szComponent, bFound)) {
        case MAPPED_SELF: {
          bool *pbBoard = gEbd.boardNames.Find(row.szComponent);
          bFound = pbBoard != nullptr;
          [[fallthrough]];
        }
        case MAPPED_READ:
          if (!bFound) {
            RPT_ErrorAtLine(MSG_REFDES_COMPONENT_NOT_FOUND, szDesignator, szFile,
                            bBoards ? "board" : "[Component]", row.szComponent.c_str());
          }
          break;
        case MAPPED_OUTSIDE:
          // From 7.0 an absolute path or a "./" has been reported by the reference rules.
          if (!(VER_Rules().bFileRefRelativePaths &&
                (FILEREF_IsAbsolute(row.szFile) || row.szFile.find("./") != std::string::npos))) {
            RPT_ErrorAtLine(MSG_REFDES_FILE_OUTSIDE, szDesignator, szFile);
          }
          break;
        case MAPPED_NOT_FOUND: RPT_ErrorAtLine(MSG_REFDES_FILE_NOT_FOUND, szDesignator, szFile); break;
        case MAPPED_TOO_LARGE:
          RPT_ErrorAtLine(MSG_REFDES_FILE_TOO_LARGE, szDesignator, szFile,
                          static_cast<unsigned>(EBD_MAPPED_SIZE_LIMIT >> 20));
          break;
      }
    }
  }
}

}  // namespace

void EBD_Init() {
  // A board still open ends at the next one, with the finding that it was not ended.
  if (gEbd.pBoard != nullptr) {
    RPT_ErrorAtLine(MSG_BOARD_NOT_ENDED, gEbd.pBoard->szName.c_str());
    EndBoard();
  }
  if (gEbd.szSelf.empty()) gEbd.szSelf = CMN_DirectoryPrefix() + PARSE_FileName();
  CMN_RoomForOne(gEbd.boards);
  gEbd.boards.push_back(std::make_unique<EBD_BOARD>());
  gEbd.pBoard = gEbd.boards.back().get();
  gEbd.pBoard->szFile = PARSE_FileName();
  gEbd.pBoard->ulLine = PARSE_GetLineNumber();
  gEbd.seen = Seen();
}

void EBD_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (iKind == LINE_KEYWORD) {
    gEbd.iKeyword = iId;
    gEbd.bSkipLines = false;
    gEbd.bDataReported = false;
    if (iId == BEGIN_BOARD_DESCRIPTION) {
      BeginBoard(szText);
      return;
    }
    if (gEbd.pBoard == nullptr) {
      RPT_ErrorAtLine(MSG_BOARD_KEYWORD_OUTSIDE, KeywordText(iId));
      gEbd.bSkipLines = true;
      return;
    }
    Seen &seen = gEbd.seen;
    switch (iId) {
      case BOARD_MANUFACTURER:
        if (FirstOf(seen.bManufacturer, iId)) ReadManufacturer(szText);
        break;
      case BOARD_NUMBER_OF_PINS:
        if (FirstOf(seen.bNumberOfPins, iId)) ReadNumberOfPins(szText);
        break;
      case BOARD_PIN_LIST:
        gEbd.bSkipLines = !FirstOf(seen.bPinList, iId);
        if (!gEbd.bSkipLines) BeginPinList(szText);
        break;
      case PATH_DESCRIPTION:
        seen.bPathDescription = true;
        BeginPath(szText);
        break;
      case REFERENCE_DESIGNATOR_MAP:
        gEbd.bSkipLines = !FirstOf(seen.bMap, iId);
        break;
      case END_BOARD_DESCRIPTION: {
        const std::string szValue = ValueOf(szText);
        if (!szValue.empty()) RPT_ErrorAtLine(MSG_BOARD_END_EXTRA_DATA, szValue.c_str());
        EndBoard();
        break;
      }
      default: break;
    }
    return;
  }
  if (iKind != LINE_DATA || gEbd.bSkipLines) return;
  switch (gEbd.iKeyword) {
    case BOARD_PIN_LIST: ReadPinRow(szText); break;
    case PATH_DESCRIPTION: PKGSECT_ReadLine(gEbd.pBoard->paths, szText); break;
    case REFERENCE_DESIGNATOR_MAP: ReadMapRow(szText); break;
    default:
      if (!gEbd.bDataReported) {
        RPT_ErrorAtLine(MSG_BOARD_DATA_LINE, KeywordText(gEbd.iKeyword));
        gEbd.bDataReported = true;
      }
      break;
  }
}

void EBD_KeywordEnd(int iNewId) {
  if (gEbd.iKeyword == PATH_DESCRIPTION) EndPath();
  gEbd.iKeyword = NOT_KEY;
  // [End] or [IBIS Ver] ends an open board; a board's own keyword or one out of place does not.
  if (gEbd.pBoard != nullptr && (iNewId == END || iNewId == IBIS_VER)) {
    RPT_ErrorAtLine(MSG_BOARD_NOT_ENDED, gEbd.pBoard->szName.c_str());
    EndBoard();
  }
}

void EBD_CheckAll(unsigned long ulTooOldLine, const char *szTooOld) {
  if (szTooOld != nullptr) {
    AtLine at(ulTooOldLine);
    RPT_ErrorAtLine(MSG_EBD_VERSION_TOO_OLD, szTooOld);
  }
  if (gEbd.pBoard != nullptr) {
    RPT_Error(MSG_BOARD_NOT_ENDED_AT_END, gEbd.pBoard->szName.c_str());
    EndBoard();
  }
  if (gEbd.boards.empty()) RPT_Error(MSG_EBD_NO_BOARD, PARSE_FileName().c_str());
  LookUpMaps();
}

const std::string &EBD_SelfPath() { return gEbd.szSelf; }

std::vector<std::unique_ptr<EBD_BOARD>> &EBD_Boards() { return gEbd.boards; }

void EBD_ResetRun() {
  gEbd = EbdState();
  EBD_ResetMapped();
}
