// rule_help.h — the help of a SARIF rule: the message's entry of docs/messages.md, made from the
// public catalogue, as Markdown and as plain text.
#pragma once

#include <string>

#include "vortanik/vortanik.hpp"

namespace batch {

// The entry as docs/messages.md gives it, from its "####" heading to its "- Mend:" line (no line
// end after it): code and name, severity and line form, text, version, place, when, mend.
std::string RuleHelpMarkdown(const vortanik::MessageInfo &info);

// The same lines without the Markdown: the heading as "CODE name", the items without "- " and
// the format without its backquotes.
std::string RuleHelpText(const vortanik::MessageInfo &info);

}  // namespace batch
