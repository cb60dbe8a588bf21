// carry.h — how the bytes of paths, names and message texts are carried into reports that must
// be valid UTF-8 (JSON, SARIF), well-formed XML (JUnit) or URIs (SARIF locations).
//
// IBIS files are mostly ASCII; the rest is often Latin-1 and sometimes UTF-8, and file names
// are bytes. The rule is the same everywhere, so a byte shows the same in every format.
#pragma once

#include <string>
#include <string_view>

namespace batch {

// Valid UTF-8 sequences are kept as they are; every other byte (a stray continuation byte, a
// truncated or overlong sequence, a surrogate, anything past U+10FFFF) stands for the Latin-1
// character of its value, U+0080 to U+00FF. The result is always valid UTF-8.
std::string CarryUtf8(std::string_view bytes);

// Text for an XML element (attribute false) or a double-quoted attribute value, from valid
// UTF-8 (as CarryUtf8 gives). The five markup characters become entity references; carriage
// return, and in attributes tab and line feed too, become character references so that they
// survive a parser's normalisation; control characters that XML 1.0 forbids even as references
// (U+0000 to U+001F but tab, line feed and carriage return) and the non-characters U+FFFE and
// U+FFFF become U+FFFD.
std::string XmlText(std::string_view utf8, bool attribute);

// A path as the path part of a URI: the unreserved characters (letters, digits, "-._~") and
// "/" stay, every other byte is percent-encoded, so any file name gives a valid ASCII URI that
// names exactly its bytes.
std::string UriPath(std::string_view bytes);

// For the text report: the path as given, with control characters shown as \xNN so that
// every entry stays on its own line.
std::string PrintablePath(std::string_view bytes);

}  // namespace batch
