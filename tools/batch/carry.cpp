// carry.cpp — bytes into UTF-8, XML text, URIs and text for a terminal (see carry.h for the
// rules).
#include "carry.h"

#include <cstdio>

#include "utf8.h"

namespace batch {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

void AppendHex(std::string &out, unsigned char byte) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view text) {
  std::string out(text);
  for (char &c : out) c = FoldCase(c);
  return out;
}

// Marks the line feeds of `text` that lie inside a quote of one of the names.
std::vector<bool> QuotedLineFeeds(std::string_view text, const std::vector<std::string> &names) {
  std::vector<bool> quoted;
  std::string folded;
  for (const std::string &name : names) {
    if (name.find('\n') == std::string::npos || name.size() > text.size()) continue;
    if (quoted.empty()) {
      quoted.assign(text.size(), false);
      folded = Folded(text);
    }
    const std::string key = Folded(name);
    for (size_t at = folded.find(key); at != std::string::npos; at = folded.find(key, at + 1)) {
      for (size_t k = key.find('\n'); k != std::string::npos; k = key.find('\n', k + 1)) {
        quoted[at + k] = true;
      }
    }
  }
  return quoted;
}

// PrintableText, and with bLines PrintableLines: the line feeds but the quoted ones kept, and
// the tabs.
std::string Printable(std::string_view text, const std::vector<std::string> &names, bool bLines) {
  const std::vector<bool> quoted = bLines ? QuotedLineFeeds(text, names) : std::vector<bool>();
  std::string out;
  out.reserve(text.size());
  const auto *p = reinterpret_cast<const unsigned char *>(text.data());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = p[i];
    if (c == '\n' && bLines && (quoted.empty() || !quoted[i])) {
      out.push_back('\n');
      i++;
    } else if ((c < 0x20 && !(c == '\t' && bLines)) || c == 0x7F) {
      AppendHex(out, c);
      i++;
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      i++;
    } else if (const size_t length = vortanik::tools::Utf8SequenceLength(text, i); length != 0) {
      // U+0080 to U+009F are C2 80 to C2 9F.
      if (c == 0xC2 && p[i + 1] <= 0x9F) {
        AppendHex(out, c);
        AppendHex(out, p[i + 1]);
      } else {
        out.append(text.data() + i, length);
      }
      i += length;
    } else {
      if (c <= 0x9F) {
        AppendHex(out, c);
      } else {
        out.push_back(static_cast<char>(c));
      }
      i++;
    }
  }
  return out;
}

}  // namespace

std::string CarryUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const size_t length = vortanik::tools::Utf8SequenceLength(bytes, i);
    if (length != 0) {
      out.append(bytes.data() + i, length);
      i += length;
    } else {
      out.push_back(static_cast<char>(0xC0 | (p[i] >> 6)));
      out.push_back(static_cast<char>(0x80 | (p[i] & 0x3F)));
      i++;
    }
  }
  return out;
}

std::string XmlText(std::string_view utf8, bool attribute) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); i++) {
    const char c = utf8[i];
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += attribute ? "&quot;" : "\""; continue;
      case '\'': out += attribute ? "&apos;" : "'"; continue;
      case '\r': out += "&#13;"; continue;
      case '\t': out += attribute ? "&#9;" : "\t"; continue;
      case '\n': out += attribute ? "&#10;" : "\n"; continue;
      default: break;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20) {
      out += kReplacement;
    } else if (u == 0xEF && i + 2 < utf8.size() && utf8[i + 1] == '\xBF' &&
               (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
      out += kReplacement;
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string UriPath(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
        u == '.' || u == '_' || u == '~' || u == '/') {
      out.push_back(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      out += hex;
    }
  }
  return out;
}

std::string PrintableText(std::string_view bytes) { return Printable(bytes, {}, false); }

std::string PrintableLines(std::string_view text, const std::vector<std::string> &names) {
  return Printable(text, names, true);
}

}  // namespace batch
