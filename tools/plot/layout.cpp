// layout.cpp — the widths of the plots' texts and their lines.
//
// A browser gives an SVG text no width before it is drawn, and the page runs no script to ask:
// the width is reckoned here, from the font's own advance widths, and reckoned high.
#include "layout.hpp"

#include <algorithm>
#include <iterator>

#include "utf8.h"

namespace vortanik::plot {

namespace {

// Advance widths of printable ASCII (space to tilde) in thousandths of an em, DejaVu Sans Book
// and Bold, rounded up.
constexpr unsigned short kRegular[] = {
    318, 401, 460, 838, 637, 951, 780, 275, 391,  391, 500, 838,  //
    318, 361, 318, 337, 637, 637, 637, 637, 637,  637, 637, 637,  //
    637, 637, 337, 337, 838, 838, 838, 531, 1000, 710, 687, 699,  //
    771, 632, 576, 775, 752, 295, 295, 656, 558,  863, 749, 788,  //
    604, 788, 695, 635, 596, 733, 685, 989, 686,  611, 686, 391,  //
    337, 391, 838, 500, 500, 613, 635, 550, 635,  616, 345, 635,  //
    634, 278, 278, 580, 278, 975, 634, 612, 635,  635, 396, 522,  //
    393, 634, 592, 819, 592, 592, 525, 637, 337,  637, 838,
};
constexpr unsigned short kBold[] = {
    348, 457, 522, 838, 696, 1002, 873, 307,  458,  458, 523, 838,  //
    380, 416, 380, 366, 696, 696,  696, 696,  696,  696, 696, 696,  //
    696, 696, 400, 400, 838, 838,  838, 581,  1000, 774, 763, 734,  //
    831, 684, 684, 821, 837, 373,  373, 775,  638,  996, 837, 851,  //
    733, 851, 771, 680, 703, 813,  774, 1104, 772,  725, 726, 458,  //
    366, 458, 838, 500, 500, 675,  716, 593,  716,  679, 406, 716,  //
    712, 343, 343, 666, 343, 1043, 712, 688,  716,  716, 494, 596,  //
    479, 712, 652, 924, 646, 652,  583, 712,  366,  712, 838,
};
static_assert(std::size(kRegular) == 95 && std::size(kBold) == 95, "space to tilde");
constexpr unsigned kOther = 1100;  // any character but printable ASCII

// The character at text[at]: its length in bytes and its width in thousandths of an em.
struct Character {
  size_t length;
  unsigned width;
};
Character At(std::string_view text, size_t at, bool bold) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c >= 0x20 && c < 0x7F) return {1, (bold ? kBold : kRegular)[c - 0x20]};
  const size_t length = vortanik::tools::Utf8SequenceLength(text, at);
  return {length == 0 ? 1 : length, kOther};
}

}  // namespace

double text_width(std::string_view raw, double size, bool bold) {
  unsigned long long thousandths = 0;
  for (size_t at = 0; at < raw.size();) {
    const Character ch = At(raw, at, bold);
    thousandths += ch.width;
    at += ch.length;
  }
  return static_cast<double>(thousandths) * size / 1000.0;
}

std::vector<std::string> wrap_lines(std::string_view raw, double width, double size, bool bold) {
  std::vector<std::string> lines;
  const double space = text_width(" ", size, bold);
  std::string line;
  double used = 0;
  size_t at = 0;
  while (at < raw.size()) {
    if (raw[at] == ' ') {
      ++at;
      continue;
    }
    const size_t end = std::min(raw.find(' ', at), raw.size());
    const std::string_view word = raw.substr(at, end - at);
    at = end;
    const double needed = text_width(word, size, bold);
    if (!line.empty() && used + space + needed <= width) {
      line += ' ';
      line += word;
      used += space + needed;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
    used = 0;
    // A word wider than a line goes in pieces, each as much of it as fits (a character at least).
    for (size_t k = 0; k < word.size();) {
      const Character ch = At(word, k, bold);
      const double w = static_cast<double>(ch.width) * size / 1000.0;
      if (!line.empty() && used + w > width) {
        lines.push_back(std::move(line));
        line.clear();
        used = 0;
      }
      line.append(word.substr(k, ch.length));
      used += w;
      k += ch.length;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace vortanik::plot
