// carry_test.cpp — the one rule by which bytes reach the UTF-8, XML and URI reports, and the
// one by which outside text reaches the text report.
#include "carry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char *name;
  std::string in, out;
};

TEST(CarryUtf8, KeepsValidSequencesAndCarriesOtherBytesAsLatin1) {
  const Case cases[] = {
      {"ascii", "Pin '1'", "Pin '1'"},
      {"two-byte", "\xC2\xB5s", "\xC2\xB5s"},          // µs
      {"three-byte", "\xE2\x82\xAC", "\xE2\x82\xAC"},  // €
      {"four-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"latin-1 byte", "caf\xE9", "caf\xC3\xA9"},
      {"stray continuation", "\x80", "\xC2\x80"},
      {"0xFF", "\xFF", "\xC3\xBF"},
      {"overlong two-byte", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"overlong three-byte", "\xE0\x80\xAF", "\xC3\xA0\xC2\x80\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
      {"truncated at the end", "a\xE2\x82", "a\xC3\xA2\xC2\x82"},
      {"truncated before ASCII",
       "\xE2\x82"
       "A",
       "\xC3\xA2\xC2\x82"
       "A"},
      {"control characters stay", std::string("\x01\t\0", 3), std::string("\x01\t\0", 3)},
  };
  for (const Case &c : cases) EXPECT_EQ(batch::CarryUtf8(c.in), c.out) << c.name;
}

TEST(XmlText, EscapesMarkupAndReplacesWhatXml10Forbids) {
  const Case cases[] = {
      {"markup", "a<b>&\"'", "a&lt;b&gt;&amp;\"'"},
      {"line ends", "a\tb\nc\rd", "a\tb\nc&#13;d"},
      {"forbidden controls", std::string("\x01\x1F\0\x0B", 4),
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"non-characters", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"DEL and C1 are allowed", "\x7F\xC2\x85", "\x7F\xC2\x85"},
      {"CDATA end", "]]>", "]]&gt;"},
  };
  for (const Case &c : cases) EXPECT_EQ(batch::XmlText(c.in, false), c.out) << c.name;
  EXPECT_EQ(batch::XmlText("a\"b'c\td\ne", true), "a&quot;b&apos;c&#9;d&#10;e");
}

TEST(UriPath, PercentEncodesAllButUnreservedAndSlash) {
  const Case cases[] = {
      {"plain", "lib/a-b_c.d~e.ibs", "lib/a-b_c.d~e.ibs"},
      {"blank and percent", "my lib/100%.ibs", "my%20lib/100%25.ibs"},
      {"colon would read as a scheme", "c:x.ibs", "c%3Ax.ibs"},
      {"bytes", "caf\xE9\xC3\xA9", "caf%E9%C3%A9"},
      {"reserved", "a#b?c[d]", "a%23b%3Fc%5Bd%5D"},
  };
  for (const Case &c : cases) EXPECT_EQ(batch::UriPath(c.in), c.out) << c.name;
}

// Whatever a path, a note or a finding holds: no byte that starts a line or that a terminal
// (reading UTF-8 or Latin-1) takes for a control gets through, and every other byte is kept.
TEST(PrintableText, ShowsControlCharactersAsHexAndKeepsTheRest) {
  const Case cases[] = {
      {"plain", "lib/a b_c.ibs", "lib/a b_c.ibs"},
      {"line feed", "lib/a\nFAIL  fake.ibs", "lib/a\\x0AFAIL  fake.ibs"},
      {"carriage return", "a\rb", "a\\x0Db"},
      {"tab", "a\tb", "a\\x09b"},
      {"escape sequence", "\x1B[31mred\x1B[0m", "\\x1B[31mred\\x1B[0m"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"every C0 and DEL", std::string("\x01\x07\x08\x0B\x0C\x1F\x7F"),
       "\\x01\\x07\\x08\\x0B\\x0C\\x1F\\x7F"},
      {"C1 in UTF-8",
       "\xC2\x80\xC2\x9B"
       "31m\xC2\x9F",
       "\\xC2\\x80\\xC2\\x9B"
       "31m\\xC2\\x9F"},
      {"Latin-1 C1",
       "\x80\x9B"
       "31m\x9D"
       "0;t\x9F",
       "\\x80\\x9B"
       "31m\\x9D"
       "0;t\\x9F"},
      {"C1 byte after a truncated sequence", "\xE2\x9B", "\xE2\\x9B"},
      {"U+00A0 and up in UTF-8", "\xC2\xA0\xC3\xA9", "\xC2\xA0\xC3\xA9"},
      {"continuation bytes of valid UTF-8", "\xE2\x82\xAC \xC3\x9B \xF0\x9F\x98\x80",
       "\xE2\x82\xAC \xC3\x9B \xF0\x9F\x98\x80"},
      {"Latin-1 letters", "caf\xE9 \xA0\xFF", "caf\xE9 \xA0\xFF"},
      {"backslash", "lib\\a.ibs", "lib\\a.ibs"},
  };
  for (const Case &c : cases) EXPECT_EQ(batch::PrintableText(c.in), c.out) << c.name;
}

TEST(PrintableLines, KeepsTheTextsLineFeedsButThoseOfTheNamesItQuotes) {
  struct LinesCase {
    const char *name;
    std::string in;
    std::vector<std::string> names;
    std::string out;
  };
  const LinesCase cases[] = {
      {"no names", "a\n\tb\r\n\x1B[2J\n", {}, "a\n\tb\\x0D\n\\x1B[2J\n"},
      {"names without line feeds", "a\nb\n", {"a", "b"}, "a\nb\n"},
      {"a quoted name",
       "Checking t\nFAIL  f.ibs for IBIS\nx 't\nFAIL  f.ibs'\n",
       {"t\nFAIL  f.ibs"},
       "Checking t\\x0AFAIL  f.ibs for IBIS\nx 't\\x0AFAIL  f.ibs'\n"},
      {"in another case", "Checking T\nfail.IBS\n", {"t\nFAIL.ibs"}, "Checking T\\x0Afail.IBS\n"},
      {"a name that starts and ends with line feeds", "\nx\n\ny\n", {"\nx\n"}, "\\x0Ax\\x0A\ny\n"},
      {"overlapping quotes", "a\na\na\n", {"a\na"}, "a\\x0Aa\\x0Aa\n"},
      {"a name longer than the text", "a\n", {"a\nb"}, "a\n"},
      {"other names", "a\nb\nc\n", {"x\ny", "b\nc"}, "a\nb\\x0Ac\n"},
      {"controls in a quoted name", "'a\n\x1B[1m'\n", {"a\n\x1B[1m"}, "'a\\x0A\\x1B[1m'\n"},
  };
  for (const LinesCase &c : cases) EXPECT_EQ(batch::PrintableLines(c.in, c.names), c.out) << c.name;
}

}  // namespace
