// rule_help.cpp — the SARIF rules' help, one entry of the message catalogue's documentation each.
//
// docs/messages.md is written by the tests' msgdoc from the engine's table; this writes the same
// entry from the public catalogue, so that a code-scanning service shows a finding's rule with
// what the documentation says of it. A unit test holds the two to each other.
#include "rule_help.h"

namespace batch {

namespace {

// A format as one line: line ends, tabs and backslashes as escapes, as the documentation shows it.
std::string Escaped(const std::string &text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

// The entry's items, each without its "- ", the format between `quote`s.
std::string Items(const vortanik::MessageInfo &info, const char *bullet, const char *quote) {
  std::string out;
  out += bullet + info.severity + (info.at_line ? ", at the line" : ", without line number") +
         (info.checker == "1.1" ? "; IBIS 1.x checker" : "") + "\n";
  out += bullet + std::string("Text: ") + quote + Escaped(info.format) + quote + "\n";
  out += bullet + std::string("Version: IBIS ") + info.checker + "\n";
  if (info.place != 0) out += bullet + std::string("Place: ") + std::to_string(info.place) + "\n";
  out += bullet + std::string("When: ") + info.summary + "\n";
  out += bullet + std::string("Mend: ") + info.mend;
  return out;
}

}  // namespace

std::string RuleHelpMarkdown(const vortanik::MessageInfo &info) {
  return "#### " + info.code + " " + info.name + "\n\n" + Items(info, "- ", "`");
}

std::string RuleHelpText(const vortanik::MessageInfo &info) {
  return info.code + " " + info.name + "\n\n" + Items(info, "", "");
}

}  // namespace batch
