// rule_help_test.cpp — a SARIF rule's help is its message's entry of docs/messages.md, for every
// message of the catalogue, so that what a code-scanning service shows is what the documentation
// says; and the plain text says the same without the Markdown.
#include "rule_help.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Documentation() {
  std::ifstream in(VORTANIK_SOURCE_DIR "/docs/messages.md", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RuleHelp, IsTheEntryOfTheDocumentationForEveryMessage) {
  const std::string doc = Documentation();
  ASSERT_FALSE(doc.empty()) << "docs/messages.md not read";
  size_t placed = 0;
  for (const vortanik::MessageInfo &info : vortanik::catalogue()) {
    const std::string markdown = batch::RuleHelpMarkdown(info);
    // The whole entry: from its heading's line to the end of its last line.
    EXPECT_NE(doc.find("\n" + markdown + "\n"), std::string::npos) << markdown;
    placed += info.place != 0;
  }
  EXPECT_GT(placed, 0u) << "no program-bug text with a place was looked at";
}

TEST(RuleHelp, TextIsTheEntryWithoutItsMarkdown) {
  const vortanik::MessageInfo bug{"C113",
                                  "cmpnt-illegal-keyword",
                                  "bug",
                                  "%s:%d:Illegal\tkeyword\\n passed.\n",
                                  "The component section was handed a keyword.",
                                  "2.1",
                                  "Report it.",
                                  true,
                                  59};
  EXPECT_EQ(batch::RuleHelpText(bug),
            "C113 cmpnt-illegal-keyword\n\n"
            "bug, at the line\n"
            "Text: %s:%d:Illegal\\tkeyword\\\\n passed.\\n\n"
            "Version: IBIS 2.1\n"
            "Place: 59\n"
            "When: The component section was handed a keyword.\n"
            "Mend: Report it.");
  const vortanik::MessageInfo legacy{
      "L036",        "name-too-long", "error", "File name Too Long", "The name is long.", "1.1",
      "Shorten it.", false,           0};
  EXPECT_EQ(batch::RuleHelpMarkdown(legacy),
            "#### L036 name-too-long\n\n"
            "- error, without line number; IBIS 1.x checker\n"
            "- Text: `File name Too Long`\n"
            "- Version: IBIS 1.1\n"
            "- When: The name is long.\n"
            "- Mend: Shorten it.");
}

}  // namespace
