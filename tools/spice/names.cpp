// names.cpp — identifiers, comments and numbers of the netlist.
#include "names.hpp"

#include <cstdio>
#include <cstdlib>

namespace vortanik::spice {

namespace {

bool IsAsciiAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char &c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::string spice_name(std::string_view name, std::set<std::string> &used) {
  constexpr size_t kMax = 64;
  std::string id;
  for (const char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    id.push_back(IsAsciiAlpha(u) || IsAsciiDigit(u) || c == '_' ? c : '_');
  }
  if (id.empty() || !IsAsciiAlpha(static_cast<unsigned char>(id[0]))) id.insert(0, "m_");
  if (id.size() > kMax) id.resize(kMax);
  std::string unique = id;
  for (unsigned n = 2; used.count(Lower(unique)) != 0; ++n) {
    unique = id + "_" + std::to_string(n);
  }
  used.insert(Lower(unique));
  return unique;
}

std::string comment_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '\\') {
      out.push_back(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
      out.append(escaped);
    }
  }
  return out;
}

std::string number(double value) {
  if (value == 0.0) return "0";  // also -0
  // The shortest of %.15g to %.17g that reads back as the same double.
  char text[32];
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace vortanik::spice
