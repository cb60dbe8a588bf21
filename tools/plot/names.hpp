// names.hpp — the names of the files the report writes: the page beside its input, and one SVG
// file per plot, named after its model and table and safe for any file system.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace vortanik::plot {

// The page's default name: the input's name as given with a final ".ibs" (any case) replaced by
// ".html", or with ".html" appended when it does not end in ".ibs". It never names the input.
std::string default_output_name(std::string_view input);

// Whether the name ends in ".ibs" or ".pkg" (any case): files the report must never replace.
bool names_ibis_file(std::string_view path);

// A file name for a plot: "<model>-<table>.svg" made of ASCII letters, digits, '-', '_' and '.'
// only (every other byte becomes '_'), with no leading dot, at most 100 bytes before ".svg", not
// a device name of any system (CON, NUL, COM1 …), and unique without regard to case among the
// names in `used`, to which it is added ("-2", "-3" … before ".svg" when taken).
std::string svg_file_name(std::string_view model, std::string_view table,
                          std::set<std::string> &used);

}  // namespace vortanik::plot
