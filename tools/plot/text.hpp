// text.hpp — the report's text out: every byte from the IBIS file made safe for HTML and XML,
// and numbers written in engineering units.
#pragma once

#include <string>
#include <string_view>

namespace vortanik::plot {

// Appends raw text escaped for HTML text and attribute values alike, and for XML (SVG):
// & < > " ' become references; bytes that are not valid UTF-8 become U+FFFD; control characters
// that XML 1.0 forbids (all C0 but tab, line feed and carriage return) become their visible
// pictures (U+2400 + c); DEL and the C1 range become U+FFFD, as do U+FFFE and U+FFFF. The result
// is always valid UTF-8 that a browser or an XML parser reads as text.
void append_escaped(std::string &out, std::string_view raw);
std::string escaped(std::string_view raw);

// A value with an SI prefix chosen so that the mantissa lies in [1, 1000): "3.3 pF", "-12.5 mA",
// "50 Ω". Six significant digits at most, trailing zeros dropped; zero is "0 F". Values too large
// or too small for the prefixes (beyond 1e-18 … 1e12) keep the unit and an exponent.
std::string engineering(double value, std::string_view unit);

// The SI prefix for a power of ten that is a multiple of three, from -18 to 12 ("a" … "T"; "" for
// 0; "µ" for -6).
std::string_view si_prefix(int exponent3);

// The multiple of three that engineering() would choose for the value (0 for zero).
int engineering_exponent(double value);

// Appends x with one decimal, as coordinates in a plot's user units are written: fast, exact to
// the tenth, "-0.0" never written. |x| must be below 1e9.
void append_tenths(std::string &out, double x);

// Appends an unsigned integer in decimal, with thin groups of three for readability when
// grouped ("100 000"; U+202F NARROW NO-BREAK SPACE between groups).
void append_count(std::string &out, unsigned long long n, bool grouped = false);

// A count in groups, as append_count writes it; with the word for one or for many after it:
// "1 row", "100 000 rows".
std::string count_text(unsigned long long n);
std::string plural(unsigned long long n, const char *one, const char *many);

}  // namespace vortanik::plot
