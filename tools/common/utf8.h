// utf8.h — the one reading of UTF-8 the front-ends share, so that every report they write tells
// text from other bytes alike.
#pragma once

#include <cstddef>
#include <string_view>

namespace vortanik::tools {

// The length of the well-formed UTF-8 sequence that starts at text[at], or 0 when none does: a
// byte that cannot lead one, a missing or wrong continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF.
size_t Utf8SequenceLength(std::string_view text, size_t at);

}  // namespace vortanik::tools
