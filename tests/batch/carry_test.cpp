// carry_test.cpp — the one rule by which bytes reach the UTF-8, XML and URI reports.
#include "carry.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(PrintablePath, ShowsControlCharactersAsHex) {
  EXPECT_EQ(batch::PrintablePath("a\nb\x7F\xE9.ibs"), "a\\x0Ab\\x7F\xE9.ibs");
}

}  // namespace
