// layout.hpp — how wide a text of a plot is drawn, and its lines when it must wrap: titles and
// legend labels are never cut at the plot's edge.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vortanik::plot {

// The width of raw text (bytes of the file, escaped when written) in the plot's sans-serif at
// `size` user units, bold or not. Printable ASCII goes by the advance widths of DejaVu Sans, the
// widest of the faces the plots name, so that no face draws it wider; every other character,
// and every byte that is no part of a UTF-8 sequence (written as U+FFFD), counts 1.1 em, which
// U+FFFD and the widest letters of the faces stay within.
double text_width(std::string_view raw, double size, bool bold = false);

// The text in lines no wider than `width`: broken at blanks (a run of them ends a line as one),
// and a word wider than a line broken between two of its characters. No line is empty but for
// an empty or blank text, which gives none.
std::vector<std::string> wrap_lines(std::string_view raw, double width, double size,
                                    bool bold = false);

}  // namespace vortanik::plot
