// text.cpp — escaping of the file's bytes for HTML and XML, and the numbers of the report.
#include "text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "utf8.h"

namespace vortanik::plot {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

void append_escaped(std::string &out, std::string_view raw) {
  out.reserve(out.size() + raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\t':
        case '\n':
        case '\r': out += static_cast<char>(c); break;
        case 0x7F: out += "\xE2\x90\xA1"; break;  // U+2421 SYMBOL FOR DELETE
        default:
          if (c < 0x20) {  // U+2400 + c, the control's picture
            out += "\xE2\x90";
            out += static_cast<char>(0x80 + c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    const size_t n = vortanik::tools::Utf8SequenceLength(raw, i);
    if (n == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    const unsigned char c1 = static_cast<unsigned char>(raw[i + 1]);
    // C1 controls (U+0080 to U+009F) are C2 80 to C2 9F; U+FFFE and U+FFFF are EF BF BE/BF.
    const bool c1_control = c == 0xC2 && c1 < 0xA0;
    const bool nonchar = c == 0xEF && c1 == 0xBF && static_cast<unsigned char>(raw[i + 2]) >= 0xBE;
    if (c1_control || nonchar) {
      out += kReplacement;
    } else {
      out.append(raw.data() + i, n);
    }
    i += n;
  }
}

std::string escaped(std::string_view raw) {
  std::string out;
  append_escaped(out, raw);
  return out;
}

std::string_view si_prefix(int exponent3) {
  static constexpr std::string_view kPrefixes[] = {"a", "f", "p", "n", "µ", "m",
                                                   "",  "k", "M", "G", "T"};
  const int index = exponent3 / 3 + 6;
  if (exponent3 % 3 != 0 || index < 0 || index >= static_cast<int>(std::size(kPrefixes))) {
    return "?";
  }
  return kPrefixes[index];
}

int engineering_exponent(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0 || !std::isfinite(magnitude)) return 0;
  int exponent3 = static_cast<int>(std::floor(std::log10(magnitude) / 3.0)) * 3;
  // log10 may land just below an integer; the mantissa decides.
  if (magnitude / std::pow(10.0, exponent3) >= 1000.0) exponent3 += 3;
  if (magnitude / std::pow(10.0, exponent3) < 1.0) exponent3 -= 3;
  return exponent3;
}

std::string engineering(double value, std::string_view unit) {
  char buffer[64];
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+∞" : "−∞";
  std::string out;
  if (value == 0.0) {
    out = "0";
  } else {
    int exponent3 = engineering_exponent(value);
    double mantissa = value / std::pow(10.0, exponent3);
    std::snprintf(buffer, sizeof buffer, "%.6g", mantissa);
    // Rounding to six digits may carry the mantissa to 1000.
    if (std::fabs(std::strtod(buffer, nullptr)) >= 1000.0) {
      exponent3 += 3;
      mantissa = value / std::pow(10.0, exponent3);
      std::snprintf(buffer, sizeof buffer, "%.6g", mantissa);
    }
    if (exponent3 < -18 || exponent3 > 12) {
      std::snprintf(buffer, sizeof buffer, "%.6g", value);
      out = buffer;
      out += ' ';
      out += unit;
      return out;
    }
    out = buffer;
    out += ' ';
    out += si_prefix(exponent3);
    out += unit;
    return out;
  }
  out += ' ';
  out += unit;
  return out;
}

void append_tenths(std::string &out, double x) {
  // Rounded half away from zero, as llround does, without its call: |x| < 1e9 fits.
  long long tenths = static_cast<long long>(x * 10.0 + (x < 0 ? -0.5 : 0.5));
  char buffer[24];
  char *end = buffer + sizeof buffer, *p = end;
  const bool negative = tenths < 0;
  if (negative) tenths = -tenths;
  if (tenths % 10 != 0) {
    *--p = static_cast<char>('0' + tenths % 10);
    *--p = '.';
  }
  long long whole = tenths / 10;
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (negative && tenths != 0) *--p = '-';
  out.append(p, static_cast<size_t>(end - p));
}

void append_count(std::string &out, unsigned long long n, bool grouped) {
  char digits[32];
  const int length = std::snprintf(digits, sizeof digits, "%llu", n);
  for (int k = 0; k < length; ++k) {
    if (grouped && k != 0 && (length - k) % 3 == 0) out += "\u202F";
    out += digits[k];
  }
}

std::string count_text(unsigned long long n) {
  std::string out;
  append_count(out, n, true);
  return out;
}

std::string plural(unsigned long long n, const char *one, const char *many) {
  return count_text(n) + " " + (n == 1 ? one : many);
}

}  // namespace vortanik::plot
