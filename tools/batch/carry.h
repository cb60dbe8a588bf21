// carry.h — how the bytes of paths, names and message texts are carried into reports that must
// be valid UTF-8 (JSON, SARIF), well-formed XML (JUnit) or URIs (SARIF locations), or that are
// read on a terminal (text).
//
// IBIS files are mostly ASCII; the rest is often Latin-1 and sometimes UTF-8, and file names
// are bytes. The rule is the same everywhere, so a byte shows the same in every format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// For the text report, which goes to terminals and logs: text from outside (a path, a note, a
// finding's text) shown so that it can neither start a line nor reach a terminal as a control.
// The C0 control characters (tab and line feed among them), DEL, the C1 controls U+0080 to
// U+009F written in UTF-8, and bytes 0x80 to 0x9F that are no part of a valid UTF-8 sequence
// (which a terminal reading Latin-1 takes for C1 controls: 0x9B is CSI) are shown as \xNN, one
// per byte; every other byte is kept, so a name reads as given and its bytes can be told.
std::string PrintableText(std::string_view bytes);

// The same for text made of lines, such as the program's output: its line feeds are kept, but
// for those inside a quote of one of `names` (the names of files the text may quote, compared
// with ASCII letters in either case), which are shown as \x0A as in PrintableText. Each line of
// the result is then a line of the text. Its tabs are kept too: within a line they move no
// entry, and an IBIS line the program quotes reads as in the file.
std::string PrintableLines(std::string_view text, const std::vector<std::string> &names);

}  // namespace batch
