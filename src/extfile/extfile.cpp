// extfile.cpp — reading the files of Corner lines: each file once per check, what it defines
// (SPICE and IBIS-ISS .subckt lines, VHDL entities and architectures, Verilog modules) and the
// files it includes, and the searches for a circuit through those includes.
//
// The scanners read any bytes: a token or a line is a view into the text, nothing is kept of a
// file but its definitions, and no step looks back further than a few tokens, so a file costs
// time linear in its size and memory in what it defines. A search walks the include graph once,
// depth first, and never follows an include that leads back to a file on its way.
#include "extfile/extfile.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "cmn/cmn.h"
#include "report/report.h"

namespace {

namespace fs = std::filesystem;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// a equals the lower-case word without regard to case.
bool Is(std::string_view a, std::string_view szLowerWord) {
  if (a.size() != szLowerWord.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != szLowerWord[i]) return false;
  }
  return true;
}

std::string Folded(std::string_view szName) {
  std::string szOut(szName);
  for (char &c : szOut) c = Lower(c);
  return szOut;
}

std::string_view Unquoted(std::string_view szText) {
  if (szText.size() >= 2 && (szText.front() == '\'' || szText.front() == '"') &&
      szText.back() == szText.front()) {
    return szText.substr(1, szText.size() - 2);
  }
  return szText;
}

// ---------------------------------------------------------------------------------------------
// SPICE and IBIS-ISS

// The tokens of a line: runs of non-blank characters, "=" on its own, and a quoted ('...',
// "...") or braced ({...}) run as one token with its marks.
std::vector<std::string_view> SpiceTokens(std::string_view szLine) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < szLine.size()) {
    if (IsBlank(szLine[i])) {
      ++i;
      continue;
    }
    const size_t uiStart = i;
    if (szLine[i] == '=') {
      ++i;
    } else {
      while (i < szLine.size() && !IsBlank(szLine[i]) && szLine[i] != '=') {
        const char c = szLine[i++];
        if (c == '\'' || c == '"') {
          while (i < szLine.size() && szLine[i] != c) ++i;
          if (i < szLine.size()) ++i;
        } else if (c == '{') {
          for (int iDepth = 1; i < szLine.size() && iDepth > 0; ++i) {
            if (szLine[i] == '{') ++iDepth;
            if (szLine[i] == '}') --iDepth;
          }
        }
      }
    }
    tokens.push_back(szLine.substr(uiStart, i - uiStart));
  }
  return tokens;
}

// One dot-command, its continuation lines joined: .subckt, .include and .lib count.
void SpiceCommand(std::string_view szLine, EXTFILE_SCAN &scan) {
  const std::vector<std::string_view> tokens = SpiceTokens(szLine);
  if (tokens.empty()) return;
  const std::string_view szWord = tokens[0];
  if (Is(szWord, ".subckt")) {
    if (tokens.size() < 2) return;
    EXTFILE_CIRCUIT &circuit = scan.circuits.emplace_back();
    circuit.szName = std::string(tokens[1]);
    bool bParameters = false;
    for (size_t k = 2; k < tokens.size(); ++k) {
      if (Is(tokens[k], "params:") || Is(tokens[k], "param:")) {
        bParameters = true;
      } else if (k + 1 < tokens.size() && tokens[k + 1] == "=") {
        bParameters = true;
        circuit.parameters.emplace_back(tokens[k]);
        k += 2;  // the "=" and the value
      } else if (bParameters) {
        if (tokens[k] != "=") circuit.parameters.emplace_back(tokens[k]);
      } else {
        ++circuit.uiPorts;
      }
    }
  } else if (Is(szWord, ".include") || Is(szWord, ".inc") || Is(szWord, ".incl")) {
    if (tokens.size() >= 2) scan.includes.emplace_back(Unquoted(tokens[1]));
  } else if (Is(szWord, ".lib")) {
    // ".lib file entry" reads a section of another file; ".lib entry" begins one of this file.
    if (tokens.size() >= 3) scan.includes.emplace_back(Unquoted(tokens[1]));
  }
}

void ScanSpice(std::string_view szText, EXTFILE_SCAN &scan) {
  std::string szCommand;  // the dot-command being gathered, continuation lines joined
  bool bGathering = false;
  size_t uiPos = 0;
  while (uiPos <= szText.size()) {
    size_t uiEnd = szText.find('\n', uiPos);
    if (uiEnd == std::string_view::npos) uiEnd = szText.size();
    std::string_view szLine = szText.substr(uiPos, uiEnd - uiPos);
    uiPos = uiEnd + 1;
    size_t uiFirst = 0;
    while (uiFirst < szLine.size() && IsBlank(szLine[uiFirst])) ++uiFirst;
    szLine.remove_prefix(uiFirst);
    if (szLine.empty() || szLine[0] == '*') continue;  // comment lines keep a command open
    // "$" after a blank starts a comment.
    for (size_t i = 1; i < szLine.size(); ++i) {
      if (szLine[i] == '$' && IsBlank(szLine[i - 1])) {
        szLine = szLine.substr(0, i);
        break;
      }
    }
    if (szLine[0] == '+') {
      if (bGathering) {
        szCommand += ' ';
        szCommand.append(szLine.substr(1));
      }
      continue;
    }
    if (bGathering) SpiceCommand(szCommand, scan);
    bGathering = szLine[0] == '.';
    if (bGathering) szCommand.assign(szLine);
  }
  if (bGathering) SpiceCommand(szCommand, scan);
}

// ---------------------------------------------------------------------------------------------
// The tokens of VHDL and Verilog

enum TokenKind : int { TK_END, TK_IDENT, TK_STRING, TK_DIRECTIVE, TK_PUNCT, TK_OTHER };
struct Token {
  TokenKind eKind = TK_END;
  std::string_view szText;  // an identifier, a string's content, a directive's name, a mark
};

// A lexer of either language, with one token of pushback.
class Lexer {
 public:
  Lexer(std::string_view szText, bool bVerilog) : m_szText(szText), m_bVerilog(bVerilog) {}

  Token Next() {
    if (m_bHasPushed) {
      m_bHasPushed = false;
      return m_pushed;
    }
    return Read();
  }
  void Unread(const Token &token) {
    m_pushed = token;
    m_bHasPushed = true;
  }

 private:
  char At(size_t i) const { return i < m_szText.size() ? m_szText[i] : '\0'; }

  Token Make(TokenKind eKind, size_t uiStart, size_t uiEnd) {
    return Token{eKind, m_szText.substr(uiStart, uiEnd - uiStart)};
  }

  // Past blanks and comments: "--" (VHDL) or "//" (Verilog) to the line end, "/* ... */".
  void SkipSpace() {
    while (m_uiPos < m_szText.size()) {
      const char c = m_szText[m_uiPos];
      if (IsBlank(c)) {
        ++m_uiPos;
      } else if ((m_bVerilog ? c == '/' && At(m_uiPos + 1) == '/'
                             : c == '-' && At(m_uiPos + 1) == '-')) {
        const size_t uiEnd = m_szText.find('\n', m_uiPos);
        m_uiPos = uiEnd == std::string_view::npos ? m_szText.size() : uiEnd + 1;
      } else if (c == '/' && At(m_uiPos + 1) == '*') {
        const size_t uiEnd = m_szText.find("*/", m_uiPos + 2);
        m_uiPos = uiEnd == std::string_view::npos ? m_szText.size() : uiEnd + 2;
      } else {
        return;
      }
    }
  }

  Token Read() {
    SkipSpace();
    if (m_uiPos >= m_szText.size()) return Token{};
    const size_t uiStart = m_uiPos;
    const char c = m_szText[m_uiPos];
    auto identChar = [this](char x) {
      return IsLetter(x) || IsDigit(x) || x == '_' || (m_bVerilog && x == '$');
    };
    if (IsLetter(c) || (m_bVerilog && c == '_')) {
      while (m_uiPos < m_szText.size() && identChar(m_szText[m_uiPos])) ++m_uiPos;
      return Make(TK_IDENT, uiStart, m_uiPos);
    }
    if (c == '\\') {
      // An extended (VHDL, up to the next "\") or escaped (Verilog, up to a blank) identifier.
      ++m_uiPos;
      const size_t uiName = m_uiPos;
      while (m_uiPos < m_szText.size() &&
             !(m_bVerilog ? IsBlank(m_szText[m_uiPos]) : m_szText[m_uiPos] == '\\')) {
        ++m_uiPos;
      }
      const Token token = Make(TK_IDENT, uiName, m_uiPos);
      if (!m_bVerilog && m_uiPos < m_szText.size()) ++m_uiPos;
      return token;
    }
    if (c == '"') {
      ++m_uiPos;
      while (m_uiPos < m_szText.size() && m_szText[m_uiPos] != '"') {
        if (m_bVerilog && m_szText[m_uiPos] == '\\') ++m_uiPos;
        ++m_uiPos;
      }
      const Token token =
          Make(TK_STRING, uiStart + 1, m_uiPos < m_szText.size() ? m_uiPos : m_szText.size());
      if (m_uiPos < m_szText.size()) ++m_uiPos;
      return token;
    }
    if (m_bVerilog && c == '`' && (IsLetter(At(m_uiPos + 1)) || At(m_uiPos + 1) == '_')) {
      ++m_uiPos;
      while (m_uiPos < m_szText.size() && identChar(m_szText[m_uiPos])) ++m_uiPos;
      return Make(TK_DIRECTIVE, uiStart + 1, m_uiPos);
    }
    if (!m_bVerilog && c == '\'' && At(m_uiPos + 2) == '\'') {
      m_uiPos += 3;  // a character literal
      return Make(TK_OTHER, uiStart, m_uiPos);
    }
    if (IsDigit(c) || (m_bVerilog && (c == '\'' || c == '$'))) {
      ++m_uiPos;
      while (m_uiPos < m_szText.size() &&
             (identChar(m_szText[m_uiPos]) || m_szText[m_uiPos] == '.' ||
              m_szText[m_uiPos] == '\'' || m_szText[m_uiPos] == '#')) {
        ++m_uiPos;
      }
      return Make(TK_OTHER, uiStart, m_uiPos);
    }
    // Operators that hold "=" are kept whole, so that a lone "=" is an assignment.
    static constexpr std::string_view kPairs[] = {
        "===", "!==", "==", "!=", "<=", ">=", ":=", "=>", "/="};
    for (std::string_view szPair : kPairs) {
      if (m_szText.substr(m_uiPos, szPair.size()) == szPair) {
        m_uiPos += szPair.size();
        return Make(TK_OTHER, uiStart, m_uiPos);
      }
    }
    ++m_uiPos;
    return Make(TK_PUNCT, uiStart, m_uiPos);
  }

  std::string_view m_szText;
  bool m_bVerilog;
  size_t m_uiPos = 0;
  Token m_pushed;
  bool m_bHasPushed = false;
};

bool IsPunct(const Token &token, char c) {
  return token.eKind == TK_PUNCT && token.szText.size() == 1 && token.szText[0] == c;
}
bool Opens(const Token &token) {
  return IsPunct(token, '(') || IsPunct(token, '[') || IsPunct(token, '{');
}
bool Closes(const Token &token) {
  return IsPunct(token, ')') || IsPunct(token, ']') || IsPunct(token, '}');
}
bool IsWord(const Token &token, std::string_view szLowerWord) {
  return token.eKind == TK_IDENT && Is(token.szText, szLowerWord);
}

// ---------------------------------------------------------------------------------------------
// VHDL

// The interface list after "generic" or "port", its "(" read: the names declared, each
// declaration's names before its ":", separated by ",", declarations by ";".
std::vector<std::string> VhdlInterfaceNames(Lexer &lexer) {
  static constexpr std::string_view kClasses[] = {"signal",   "terminal", "quantity",
                                                  "constant", "variable", "file"};
  std::vector<std::string> names;
  int iDepth = 1;
  bool bBeforeColon = true;
  for (Token token = lexer.Next(); token.eKind != TK_END; token = lexer.Next()) {
    if (Opens(token)) {
      ++iDepth;
    } else if (Closes(token)) {
      if (--iDepth == 0) break;
    } else if (iDepth == 1 && IsPunct(token, ':')) {
      bBeforeColon = false;
    } else if (iDepth == 1 && IsPunct(token, ';')) {
      bBeforeColon = true;
    } else if (iDepth == 1 && bBeforeColon && token.eKind == TK_IDENT) {
      bool bClass = false;
      for (std::string_view szClass : kClasses) bClass = bClass || Is(token.szText, szClass);
      if (!bClass) names.emplace_back(token.szText);
    }
  }
  return names;
}

// The entity's header after "entity name is": its generic and port clauses.
void VhdlEntity(Lexer &lexer, EXTFILE_CIRCUIT &circuit) {
  for (Token token = lexer.Next(); token.eKind != TK_END; token = lexer.Next()) {
    if (IsWord(token, "generic") || IsWord(token, "port")) {
      const Token open = lexer.Next();
      if (!IsPunct(open, '(')) {
        lexer.Unread(open);
        continue;
      }
      std::vector<std::string> names = VhdlInterfaceNames(lexer);
      if (IsWord(token, "port")) {
        circuit.uiPorts = names.size();
      } else {
        circuit.parameters = std::move(names);
      }
    } else if (IsWord(token, "begin") || IsWord(token, "end")) {
      return;
    } else if (IsWord(token, "entity") || IsWord(token, "architecture")) {
      lexer.Unread(token);
      return;
    }
  }
}

void ScanVhdl(std::string_view szText, EXTFILE_SCAN &scan) {
  Lexer lexer(szText, false);
  Token recent[4];  // the tokens before the current one, the latest first
  for (Token token = lexer.Next(); token.eKind != TK_END; token = lexer.Next()) {
    if (IsWord(token, "is")) {
      if (recent[0].eKind == TK_IDENT && IsWord(recent[1], "entity")) {
        EXTFILE_CIRCUIT &circuit = scan.circuits.emplace_back();
        circuit.szName = std::string(recent[0].szText);
        VhdlEntity(lexer, circuit);
        for (Token &t : recent) t = Token{};
        continue;
      }
      if (recent[0].eKind == TK_IDENT && IsWord(recent[1], "of") && recent[2].eKind == TK_IDENT &&
          IsWord(recent[3], "architecture")) {
        scan.architectures.push_back(
            EXTFILE_ARCHITECTURE{std::string(recent[2].szText), std::string(recent[0].szText)});
      }
    }
    for (int i = 3; i > 0; --i) recent[i] = recent[i - 1];
    recent[0] = token;
  }
}

// ---------------------------------------------------------------------------------------------
// Verilog

// A parenthesized list after its "(": the names given values at its top level ("a = 1").
void VerilogParameterGroup(Lexer &lexer, std::vector<std::string> &names) {
  int iDepth = 1;
  Token previous;
  for (Token token = lexer.Next(); token.eKind != TK_END; token = lexer.Next()) {
    if (Opens(token)) {
      ++iDepth;
    } else if (Closes(token)) {
      if (--iDepth == 0) return;
    } else if (iDepth == 1 && IsPunct(token, '=') && previous.eKind == TK_IDENT) {
      names.emplace_back(previous.szText);
    }
    previous = token;
  }
}

// The port list after its "(": its items at the top level, separated by ",".
size_t VerilogPortCount(Lexer &lexer) {
  int iDepth = 1;
  size_t uiCommas = 0;
  bool bAny = false;
  for (Token token = lexer.Next(); token.eKind != TK_END; token = lexer.Next()) {
    if (Opens(token)) {
      ++iDepth;
    } else if (Closes(token)) {
      if (--iDepth == 0) break;
    } else if (iDepth == 1 && IsPunct(token, ',')) {
      ++uiCommas;
    }
    bAny = true;
  }
  return bAny ? uiCommas + 1 : 0;
}

// The module after its name: parameter list, port list, and the parameter declarations of its
// body up to "endmodule".
void VerilogModule(Lexer &lexer, EXTFILE_CIRCUIT &circuit) {
  Token token = lexer.Next();
  if (IsPunct(token, '#')) {
    const Token open = lexer.Next();
    if (IsPunct(open, '(')) {
      VerilogParameterGroup(lexer, circuit.parameters);
    } else {
      lexer.Unread(open);
    }
    token = lexer.Next();
  }
  if (IsPunct(token, '(')) {
    circuit.uiPorts = VerilogPortCount(lexer);
  } else {
    lexer.Unread(token);
  }
  int iDepth = 0;
  bool bParameter = false;  // inside a parameter declaration, at depth iParameterDepth
  int iParameterDepth = 0;
  Token previous;
  for (token = lexer.Next(); token.eKind != TK_END; token = lexer.Next()) {
    if (IsWord(token, "endmodule")) return;
    if (IsWord(token, "module") || IsWord(token, "macromodule")) {
      lexer.Unread(token);  // a module left unended
      return;
    }
    if (Opens(token)) {
      ++iDepth;
    } else if (Closes(token)) {
      if (iDepth > 0) --iDepth;
    } else if (IsWord(token, "parameter")) {
      bParameter = true;
      iParameterDepth = iDepth;
    } else if (bParameter && iDepth == iParameterDepth) {
      if (IsPunct(token, ';')) {
        bParameter = false;
      } else if (IsPunct(token, '=') && previous.eKind == TK_IDENT) {
        circuit.parameters.emplace_back(previous.szText);
      }
    }
    previous = token;
  }
}

void ScanVerilog(std::string_view szText, EXTFILE_SCAN &scan) {
  Lexer lexer(szText, true);
  for (Token token = lexer.Next(); token.eKind != TK_END; token = lexer.Next()) {
    if (token.eKind == TK_DIRECTIVE && token.szText == "include") {
      const Token file = lexer.Next();
      if (file.eKind == TK_STRING) {
        scan.includes.emplace_back(file.szText);
      } else {
        lexer.Unread(file);
      }
    } else if (token.eKind == TK_IDENT &&
               (token.szText == "module" || token.szText == "macromodule")) {
      const Token name = lexer.Next();
      if (name.eKind != TK_IDENT) {
        lexer.Unread(name);
        continue;
      }
      EXTFILE_CIRCUIT &circuit = scan.circuits.emplace_back();
      circuit.szName = std::string(name.szText);
      VerilogModule(lexer, circuit);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Files

constexpr size_t kMaxBytes = size_t{EXTFILE_MAX_MIB} << 20;

struct FileEntry {
  bool bRead = false;
  EXTFILE_SCAN scan;
  std::vector<std::string> includeKeys;  // as scan.includes; "" where not followed
  CMN_NAMEMAP<size_t> circuits;          // folded (SPICE, VHDL) or exact name → first circuit
  CMN_NAMEMAP<bool> architectures;       // folded "entity(architecture)"
};

struct ExtfileState {
  std::unordered_map<std::string, std::unique_ptr<FileEntry>> files;  // by syntax and key
  unsigned uiFilesRead = 0;
  bool bTooManyReported = false;
  std::unordered_set<std::string> reportedIncludes;  // "file\ninclude" of each cycle or depth
};
thread_local ExtfileState gExtfile;

bool IsAbsolute(std::string_view szPath) {
  if (szPath.empty()) return false;
  if (szPath[0] == '/' || szPath[0] == '\\') return true;
  return szPath.size() >= 2 && szPath[1] == ':' && IsLetter(szPath[0]);
}

// The parts of the path from the directory szBase (a key's directory, "" for the .ibs file's),
// "." and ".." resolved; false when ".." climbs above the .ibs file's directory.
bool Normalized(std::string_view szBase, std::string_view szReference, std::string &szOut) {
  std::vector<std::string_view> parts;
  auto add = [&parts](std::string_view szPath) {
    size_t uiStart = 0;
    for (size_t i = 0; i <= szPath.size(); ++i) {
      if (i < szPath.size() && szPath[i] != '/' && szPath[i] != '\\') continue;
      const std::string_view szPart = szPath.substr(uiStart, i - uiStart);
      uiStart = i + 1;
      if (szPart.empty() || szPart == ".") continue;
      if (szPart == "..") {
        if (parts.empty()) return false;
        parts.pop_back();
      } else {
        parts.push_back(szPart);
      }
    }
    return true;
  };
  if (!add(szBase) || !add(szReference)) return false;
  szOut.clear();
  for (std::string_view szPart : parts) {
    if (!szOut.empty()) szOut += '/';
    szOut.append(szPart);
  }
  return true;
}

fs::path PathOf(const std::string &szKey) {
  const std::string &szPrefix = CMN_DirectoryPrefix();
  return fs::path(szPrefix.empty() ? std::string(".") + "/" + szKey : szPrefix + szKey);
}

// The key is a place inside the directory tree once links are followed.
bool StaysInside(const std::string &szKey) {
  std::error_code ec;
  const std::string &szPrefix = CMN_DirectoryPrefix();
  const fs::path root =
      fs::weakly_canonical(szPrefix.empty() ? fs::path(".") : fs::path(szPrefix), ec);
  if (ec) return false;
  const fs::path target = fs::weakly_canonical(PathOf(szKey), ec);
  if (ec) return false;
  auto r = root.begin();
  auto t = target.begin();
  for (; r != root.end(); ++r, ++t) {
    if (r->empty()) continue;  // the empty last part of a path that ends with a separator
    if (t == target.end() || *r != *t) return false;
  }
  return true;
}

EXTFILE_Where Locate(std::string_view szBase, std::string_view szReference, std::string &szKey) {
  szKey.clear();
  if (IsAbsolute(szReference)) return WHERE_OUTSIDE;
  // A name that holds a terminator names no file the system could tell apart.
  if (szReference.find('\0') != std::string_view::npos) return WHERE_MISSING;
  if (!Normalized(szBase, szReference, szKey)) return WHERE_OUTSIDE;
  if (szKey.empty()) return WHERE_MISSING;
  if (!StaysInside(szKey)) return WHERE_OUTSIDE;
  std::error_code ec;
  if (!fs::is_regular_file(PathOf(szKey), ec)) return WHERE_MISSING;
  return WHERE_FILE;
}

std::string_view DirectoryOf(const std::string &szKey) {
  const size_t uiSlash = szKey.rfind('/');
  return uiSlash == std::string::npos ? std::string_view()
                                      : std::string_view(szKey).substr(0, uiSlash);
}

bool ReadText(const std::string &szKey, std::string &szText) {
  std::error_code ec;
  const fs::path path = PathOf(szKey);
  const uintmax_t ulSize = fs::file_size(path, ec);
  if (ec) {
    RPT_Error(MSG_EXTERNAL_FILE_UNREADABLE, szKey.c_str());
    return false;
  }
  if (ulSize > kMaxBytes) {
    RPT_Error(MSG_EXTERNAL_FILE_TOO_LARGE, szKey.c_str(), EXTFILE_MAX_MIB);
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"),
                                                        &std::fclose);
  if (file == nullptr) {
    RPT_Error(MSG_EXTERNAL_FILE_UNREADABLE, szKey.c_str());
    return false;
  }
  // Read to its end, however it changed since its size was taken, but never past the limit.
  szText.reserve(static_cast<size_t>(ulSize));
  char acBlock[1 << 16];
  for (;;) {
    const size_t uiGot = std::fread(acBlock, 1, sizeof acBlock, file.get());
    if (uiGot == 0) break;
    if (szText.size() + uiGot > kMaxBytes) {
      RPT_Error(MSG_EXTERNAL_FILE_TOO_LARGE, szKey.c_str(), EXTFILE_MAX_MIB);
      return false;
    }
    szText.append(acBlock, uiGot);
  }
  if (std::ferror(file.get())) {
    RPT_Error(MSG_EXTERNAL_FILE_UNREADABLE, szKey.c_str());
    return false;
  }
  return true;
}

// The file of the key as read in the syntax, read at its first need.
FileEntry &Load(const std::string &szKey, EXTFILE_Syntax eSyntax) {
  std::unique_ptr<FileEntry> &pEntry = gExtfile.files[std::to_string(eSyntax) + szKey];
  if (pEntry != nullptr) return *pEntry;
  pEntry = std::make_unique<FileEntry>();
  FileEntry &entry = *pEntry;
  if (gExtfile.uiFilesRead >= EXTFILE_MAX_FILES) {
    if (!gExtfile.bTooManyReported) {
      RPT_Error(MSG_EXTERNAL_TOO_MANY_FILES, EXTFILE_MAX_FILES, szKey.c_str());
      gExtfile.bTooManyReported = true;
    }
    return entry;
  }
  gExtfile.uiFilesRead++;
  std::string szText;
  if (!ReadText(szKey, szText)) return entry;
  entry.bRead = true;
  entry.scan = EXTFILE_Scan(eSyntax, szText);
  szText = std::string();
  const bool bFold = eSyntax != SYNTAX_VERILOG;
  for (size_t i = 0; i < entry.scan.circuits.size(); ++i) {
    const std::string &szName = entry.scan.circuits[i].szName;
    bool bNew = false;
    size_t &uiPlace = entry.circuits.Get(bFold ? Folded(szName) : szName, &bNew);
    if (bNew) uiPlace = i;
  }
  for (const EXTFILE_ARCHITECTURE &architecture : entry.scan.architectures) {
    entry.architectures.Get(Folded(architecture.szEntity + "(" + architecture.szName + ")"));
  }
  const std::string_view szBase = DirectoryOf(szKey);
  for (const std::string &szInclude : entry.scan.includes) {
    std::string szIncludeKey;
    switch (Locate(szBase, szInclude, szIncludeKey)) {
      case WHERE_FILE: break;
      case WHERE_OUTSIDE:
        RPT_Error(MSG_EXTERNAL_INCLUDE_OUTSIDE, szKey.c_str(), szInclude.c_str());
        szIncludeKey.clear();
        break;
      case WHERE_MISSING:
        RPT_Error(MSG_EXTERNAL_INCLUDE_NOT_FOUND, szKey.c_str(), szInclude.c_str());
        szIncludeKey.clear();
        break;
    }
    entry.includeKeys.push_back(std::move(szIncludeKey));
  }
  return entry;
}

// One search through a file and the files it includes.
class Search {
 public:
  Search(EXTFILE_Syntax eSyntax, std::string szWanted, bool bArchitecture)
      : m_eSyntax(eSyntax), m_szWanted(std::move(szWanted)), m_bArchitecture(bArchitecture) {}

  EXTFILE_FOUND Run(const std::string &szKey) {
    m_found.bComplete = true;
    FileEntry &entry = Load(szKey, m_eSyntax);
    m_found.bRead = entry.bRead;
    if (!entry.bRead) {
      m_found.bComplete = false;
      return m_found;
    }
    Visit(szKey, entry, 0);
    return m_found;
  }

 private:
  // Depth first, the whole graph, so that its cycles are found whether or not the name is; the
  // first definition met counts.
  void Visit(const std::string &szKey, FileEntry &entry, unsigned uiDepth) {
    m_visited.insert(szKey);
    m_path.insert(szKey);
    if (!m_found.bFound &&
        (m_bArchitecture ? entry.architectures.Find(m_szWanted) != nullptr : Match(entry))) {
      m_found.bFound = true;
    }
    for (size_t i = 0; i < entry.includeKeys.size(); ++i) {
      const std::string &szInclude = entry.includeKeys[i];
      if (szInclude.empty()) {
        m_found.bComplete = false;
        continue;
      }
      if (m_path.count(szInclude) != 0) {
        Report(MSG_EXTERNAL_INCLUDE_CYCLE, szKey, entry.scan.includes[i]);
        continue;
      }
      if (m_visited.count(szInclude) != 0) continue;
      if (uiDepth + 1 >= EXTFILE_MAX_DEPTH) {
        Report(MSG_EXTERNAL_INCLUDE_TOO_DEEP, szKey, entry.scan.includes[i]);
        m_found.bComplete = false;
        continue;
      }
      FileEntry &included = Load(szInclude, m_eSyntax);
      if (!included.bRead) {
        m_found.bComplete = false;
        continue;
      }
      Visit(szInclude, included, uiDepth + 1);
    }
    m_path.erase(szKey);
  }

  bool Match(const FileEntry &entry) {
    const size_t *puiPlace = entry.circuits.Find(m_szWanted);
    if (puiPlace == nullptr) return false;
    m_found.pCircuit = &entry.scan.circuits[*puiPlace];
    return true;
  }

  // Each cycle and each include past the depth once per check.
  void Report(int iMessage, const std::string &szKey, const std::string &szInclude) {
    if (!gExtfile.reportedIncludes.insert(szKey + '\n' + szInclude).second) return;
    if (iMessage == MSG_EXTERNAL_INCLUDE_CYCLE) {
      RPT_Error(MSG_EXTERNAL_INCLUDE_CYCLE, szKey.c_str(), szInclude.c_str());
    } else {
      RPT_Error(MSG_EXTERNAL_INCLUDE_TOO_DEEP, szKey.c_str(), szInclude.c_str(), EXTFILE_MAX_DEPTH);
    }
  }

  EXTFILE_Syntax m_eSyntax;
  std::string m_szWanted;
  bool m_bArchitecture;
  EXTFILE_FOUND m_found;
  std::unordered_set<std::string> m_visited;
  std::unordered_set<std::string> m_path;
};

}  // namespace

EXTFILE_SCAN EXTFILE_Scan(EXTFILE_Syntax eSyntax, std::string_view szText) {
  EXTFILE_SCAN scan;
  switch (eSyntax) {
    case SYNTAX_SPICE: ScanSpice(szText, scan); break;
    case SYNTAX_VHDL: ScanVhdl(szText, scan); break;
    case SYNTAX_VERILOG: ScanVerilog(szText, scan); break;
  }
  return scan;
}

EXTFILE_Where EXTFILE_Locate(std::string_view szReference, std::string &szOutKey) {
  return Locate(std::string_view(), szReference, szOutKey);
}

EXTFILE_FOUND EXTFILE_FindCircuit(const std::string &szKey, EXTFILE_Syntax eSyntax,
                                  std::string_view szName) {
  Search search(eSyntax, eSyntax == SYNTAX_VERILOG ? std::string(szName) : Folded(szName), false);
  return search.Run(szKey);
}

EXTFILE_FOUND EXTFILE_FindArchitecture(const std::string &szKey, std::string_view szEntity,
                                       std::string_view szArchitecture) {
  Search search(SYNTAX_VHDL,
                Folded(std::string(szEntity) + "(" + std::string(szArchitecture) + ")"), true);
  return search.Run(szKey);
}

void EXTFILE_ResetRun() { gExtfile = ExtfileState(); }
