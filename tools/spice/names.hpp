// names.hpp — what vortanik-spice writes of the file's own text: SPICE identifiers made from
// model names, comment text that cannot end or break a netlist line, numbers in a form ngspice
// reads back exactly.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace vortanik::spice {

// A SPICE identifier for a model name: ASCII letters, digits and '_' only (every other byte
// becomes '_'), starting with a letter ("m_" put before one that does not), at most 64 bytes, and
// unique without regard to case (ngspice folds names to lower case) among `used`, to which it is
// added ("_2", "_3" … appended when taken).
std::string spice_name(std::string_view name, std::set<std::string> &used);

// Text for a comment line: printable ASCII kept, every other byte written as \xNN.
std::string comment_text(std::string_view text);

// A number as ngspice reads it back to the last bit (the shortest %g form of 15 to 17 digits
// that does), with no unit letters.
std::string number(double value);

}  // namespace vortanik::spice
