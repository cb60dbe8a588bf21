// names.cpp — output file names of the report.
#include "names.hpp"

#include <cctype>

namespace vortanik::plot {

namespace {

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    const unsigned char a = static_cast<unsigned char>(s[s.size() - tail.size() + i]);
    if (std::tolower(a) != tail[i]) return false;
  }
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Device names that Windows resolves whatever the directory or extension.
bool IsDeviceName(std::string_view stem) {
  const std::string lower = Lower(stem.substr(0, stem.find('.')));
  for (const char *device : {"con", "prn", "aux", "nul"}) {
    if (lower == device) return true;
  }
  return lower.size() == 4 &&
         (lower.compare(0, 3, "com") == 0 || lower.compare(0, 3, "lpt") == 0) && lower[3] >= '1' &&
         lower[3] <= '9';
}

}  // namespace

std::string default_output_name(std::string_view input) {
  std::string out(input);
  if (EndsWithNoCase(input, ".ibs")) out.resize(out.size() - 4);
  return out + ".html";
}

bool names_ibis_file(std::string_view path) {
  return EndsWithNoCase(path, ".ibs") || EndsWithNoCase(path, ".pkg");
}

std::string svg_file_name(std::string_view model, std::string_view table,
                          std::set<std::string> &used) {
  constexpr size_t kMaxStem = 100;
  std::string stem;
  const auto add = [&](std::string_view part) {
    for (const char c : part) {
      const bool safe =
          std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
      stem.push_back(safe && static_cast<unsigned char>(c) < 0x80 ? c : '_');
    }
  };
  add(model);
  add("-");
  add(table);
  if (stem.size() > kMaxStem) stem.resize(kMaxStem);
  const auto prefix = [&](const char *text) {
    std::string prefixed(text);
    prefixed += stem;
    stem.swap(prefixed);
  };
  if (stem.empty() || stem[0] == '.' || stem[0] == '-') prefix("model");
  if (IsDeviceName(stem)) prefix("_");
  // Windows drops trailing dots; no two names may then meet.
  while (!stem.empty() && stem.back() == '.') stem.back() = '_';
  std::string name = stem;
  name.append(".svg");
  for (unsigned n = 2; used.count(Lower(name)) != 0; ++n) {
    name = stem;
    name.append("-").append(std::to_string(n)).append(".svg");
  }
  used.insert(Lower(name));
  return name;
}

}  // namespace vortanik::plot
