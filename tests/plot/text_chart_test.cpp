// text_chart_test.cpp — the report's pure parts: escaping, engineering units, axis ticks, the
// reduction of long curves, the lines of texts too long for a plot, and the names of the files
// it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "chart.hpp"
#include "layout.hpp"
#include "names.hpp"
#include "text.hpp"

namespace {

using namespace vortanik::plot;

struct EscapeCase {
  const char *name;
  std::string raw, expected;
};

TEST(Escape, MakesEveryByteSafeText) {
  const std::string fffd = "\xEF\xBF\xBD";
  const EscapeCase cases[] = {
      {"markup", "<script>a&b</script>", "&lt;script&gt;a&amp;b&lt;/script&gt;"},
      {"quotes", "\"><img src=x onerror='y'>", "&quot;&gt;&lt;img src=x onerror=&#39;y&#39;&gt;"},
      {"cdata end", "]]>", "]]&gt;"},
      {"valid two-, three- and four-byte forms", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"stray byte",
       "a\xFF"
       "b",
       "a" + fffd + "b"},
      {"lead byte at the end", "a\xC3", "a" + fffd},
      {"overlong slash", "\xC0\xAF", fffd + fffd},
      {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
      {"lead byte before ASCII", "\xE2<", fffd + "&lt;"},
      {"C0 controls become their pictures", std::string("\x01\x1B", 2) + std::string(1, '\0'),
       "\xE2\x90\x81\xE2\x90\x9B\xE2\x90\x80"},
      {"tab, line feed and carriage return stay", "a\tb\nc\rd", "a\tb\nc\rd"},
      {"DEL", "\x7F", "\xE2\x90\xA1"},
      {"C1 control", "\xC2\x85", fffd},
      {"noncharacters U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", fffd + fffd},
      {"U+FFFD itself stays", fffd, fffd},
  };
  for (const EscapeCase &c : cases) EXPECT_EQ(escaped(c.raw), c.expected) << c.name;
}

TEST(Escape, NoByteOfAnyPairSurvivesAsMarkupOrInvalidText) {
  // Every pair of bytes, escaped, holds no '<' or '>' and no forbidden control, and every byte
  // at or above 0x80 is part of a well-formed sequence (a lead byte with its continuations).
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string raw{static_cast<char>(a), static_cast<char>(b)};
      const std::string out = escaped(raw);
      for (size_t i = 0; i < out.size();) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        ASSERT_TRUE(c != '<' && c != '>' && c != '"' && c != '\'') << a << " " << b;
        ASSERT_TRUE(c >= 0x20 || c == '\t' || c == '\n' || c == '\r') << a << " " << b;
        const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        ASSERT_NE(n, 0u) << a << " " << b;
        ASSERT_LE(i + n, out.size()) << a << " " << b;
        for (size_t k = 1; k < n; ++k) {
          ASSERT_EQ(static_cast<unsigned char>(out[i + k]) & 0xC0, 0x80) << a << " " << b;
        }
        i += n;
      }
    }
  }
}

TEST(Engineering, PicksThePrefixThatKeepsTheMantissaBelowAThousand) {
  struct Case {
    double value;
    const char *unit, *expected;
  } const cases[] = {
      {3e-12, "F", "3 pF"},    {-0.0125, "A", "-12.5 mA"}, {50, "Ω", "50 Ω"},
      {0, "V", "0 V"},         {999.9999999, "V", "1 kV"}, {1e-18, "A", "1 aA"},
      {1e6, "A", "1 MA"},      {2.2e-6, "H", "2.2 µH"},    {1.234567e-9, "s", "1.23457 ns"},
      {0.5e-9, "s", "500 ps"}, {1e-21, "F", "1e-21 F"},    {3.3, "V", "3.3 V"},
  };
  for (const Case &c : cases) EXPECT_EQ(engineering(c.value, c.unit), c.expected) << c.value;
}

TEST(Tenths, WritesCoordinatesToTheTenth) {
  struct Case {
    double value;
    const char *expected;
  } const cases[] = {{0, "0"},     {-0.04, "0"},    {12.34, "12.3"}, {-7.26, "-7.3"},
                     {100, "100"}, {655.95, "656"}, {0.05, "0.1"},   {-320.1, "-320.1"}};
  for (const Case &c : cases) {
    std::string out;
    append_tenths(out, c.value);
    EXPECT_EQ(out, c.expected) << c.value;
  }
}

TEST(Axis, TicksAreRoundStepsInEngineeringUnits) {
  struct Case {
    double lo, hi;
    int target;
    const char *prefix;
    std::vector<std::string> labels;
  } const cases[] = {
      {0, 0.1, 5, "m", {"0", "20", "40", "60", "80", "100"}},
      {-3.3, 3.3, 7, "", {"−4", "−3", "−2", "−1", "0", "1", "2", "3", "4"}},
      {1e-18, 3e-18, 4, "a", {"1.0", "1.5", "2.0", "2.5", "3.0"}},
      {-2e-9, 0, 4, "n", {"−2.0", "−1.5", "−1.0", "−0.5", "0.0"}},
      {-1e6, 1e6, 4, "M", {"−1.0", "−0.5", "0.0", "0.5", "1.0"}},
      {-0.0004, 0.0006, 5, "µ", {"−400", "−200", "0", "200", "400", "600"}},
  };
  for (const Case &c : cases) {
    const Axis axis = make_axis(c.lo, c.hi, c.target);
    EXPECT_EQ(axis.unit_prefix, c.prefix) << c.lo << " " << c.hi;
    EXPECT_EQ(axis.labels, c.labels) << c.lo << " " << c.hi;
    EXPECT_FALSE(axis.widened);
  }
}

TEST(Axis, CoversTheValuesWithDistinctTicksAtEveryScale) {
  for (const double size : {1e-18, 1e-12, 1e-3, 1.0, 7.5, 1e6, 1e12}) {
    for (const auto &[lo, hi] : {std::pair{-size, size}, std::pair{0.0, size},
                                 std::pair{size, 3.7 * size}, std::pair{-2.2 * size, -size}}) {
      const Axis axis = make_axis(lo, hi, 6);
      EXPECT_LE(axis.lo, lo) << lo << " " << hi;
      EXPECT_GE(axis.hi, hi) << lo << " " << hi;
      EXPECT_GE(axis.ticks.size(), 3u) << lo << " " << hi;
      EXPECT_LE(axis.ticks.size(), 16u) << lo << " " << hi;
      const std::set<std::string> distinct(axis.labels.begin(), axis.labels.end());
      EXPECT_EQ(distinct.size(), axis.labels.size()) << lo << " " << hi;
    }
  }
}

TEST(Axis, EqualValuesAreWidenedAroundThem) {
  // A tenth of the value on each side (one unit around zero), then out to whole steps.
  struct Case {
    double value, widest;
  } const cases[] = {{1.0, 0.25}, {0.0, 2.5}, {-5e-18, 1.5e-18}, {1e6, 2.5e5}};
  for (const Case &c : cases) {
    const Axis axis = make_axis(c.value, c.value, 6);
    EXPECT_TRUE(axis.widened) << c.value;
    EXPECT_LT(axis.lo, c.value);
    EXPECT_GT(axis.hi, c.value);
    EXPECT_LE(axis.hi - axis.lo, c.widest) << c.value;
  }
}

TEST(Reduce, KeepsEveryPointUpToTheBound) {
  std::vector<Point> points;
  for (int i = 0; i < 2000; ++i) points.push_back({i * 1.0, std::sin(i * 1.0)});
  const std::vector<size_t> kept = reduce_points(points, 0, 2000, 560, 2240);
  ASSERT_EQ(kept.size(), points.size());
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], i);
}

TEST(Reduce, LongCurvesKeepFourPointsAColumnAndEveryExtreme) {
  // 100 000 rows of a noisy line with one spike up and one down, in x order.
  std::vector<Point> points;
  const size_t n = 100000;
  for (size_t i = 0; i < n; ++i) {
    points.push_back({-6.0 + 12.0 * static_cast<double>(i) / (n - 1), std::sin(i * 0.7) * 1e-3});
  }
  points[50017].y = 0.06;
  points[70001].y = -0.04;
  const std::vector<size_t> kept = reduce_points(points, -6, 6, 560, 2240);
  EXPECT_LE(kept.size(), 4u * 560);
  EXPECT_GT(kept.size(), 560u);
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
  EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end());
  for (const size_t must : {size_t{0}, size_t{50017}, size_t{70001}, n - 1}) {
    EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), must)) << must;
  }
  // Every column's lowest and highest point is drawn: the kept points span what the rows span.
  for (size_t column = 0; column < 560; ++column) {
    double lo = INFINITY, hi = -INFINITY, kept_lo = INFINITY, kept_hi = -INFINITY;
    for (size_t i = 0; i < n; ++i) {
      const auto c = static_cast<size_t>(std::min(559.0, std::floor((points[i].x + 6) / 12 * 560)));
      if (c != column) continue;
      lo = std::min(lo, points[i].y);
      hi = std::max(hi, points[i].y);
      if (std::binary_search(kept.begin(), kept.end(), i)) {
        kept_lo = std::min(kept_lo, points[i].y);
        kept_hi = std::max(kept_hi, points[i].y);
      }
    }
    ASSERT_EQ(kept_lo, lo) << column;
    ASSERT_EQ(kept_hi, hi) << column;
  }
}

TEST(Reduce, CurvesOutOfOrderKeepTheirExtremesInX) {
  // x runs back and forth within one column but for its two ends, which lie mid-table.
  std::vector<Point> points;
  for (int i = 0; i < 5000; ++i) points.push_back({0.5 + (i % 2) * 0.001, 1.0});
  points[1234] = {0.0, 1.0};
  points[3210] = {10.0, 1.0};
  const std::vector<size_t> kept = reduce_points(points, 0, 10, 560, 2240);
  EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), size_t{1234}));
  EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), size_t{3210}));
  EXPECT_LT(kept.size(), points.size());
}

std::string WithoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Texts as titles and legends carry them: a fixture label, names of wide and of narrow letters,
// of letters outside ASCII, markup, bytes that are not UTF-8, blanks in runs.
const std::string kLongTexts[] = {
    "1: R_fixture=50 Ω, V_fixture=0 V, V_fixture_min=0 V, V_fixture_max=0 V, C_fixture=5 pF, "
    "L_fixture=2 nH, R_dut=1 Ω, L_dut=1 nH, C_dut=1 pF",
    std::string(120, 'W') + " — Pulldown",
    std::string(300, 'i'),
    [] {
      std::string s;
      for (int i = 0; i < 90; ++i) s += "\xC3\xA9";  // é
      return s;
    }(),
    "<script>alert(1)</script>\"><img src=x onerror=alert(2)>&amp; <b>and</b> more markup",
    "\xFF\xFE\xC3 odd \x01\x7F bytes \xE2\x82 z " + std::string(80, '\x9B'),
    "   runs   of    blanks   between   words   that   go   on   and   on   past   the  edge ",
};

TEST(Wrap, EveryLineFitsAndTheLinesHoldTheWholeText) {
  for (const double width : {100.0, 250.0, 572.0}) {
    for (const std::string &text : kLongTexts) {
      const std::vector<std::string> lines = wrap_lines(text, width, 12);
      ASSERT_FALSE(lines.empty()) << text;
      std::string joined;
      for (const std::string &line : lines) {
        EXPECT_LE(text_width(line, 12), width) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_NE(line.back(), ' ') << line;
        joined += line;
      }
      EXPECT_EQ(WithoutBlanks(joined), WithoutBlanks(text));
      // No line is cut inside a character: each is escaped as the whole text is.
      std::string escaped_lines;
      for (const std::string &line : lines) escaped_lines += escaped(WithoutBlanks(line));
      EXPECT_EQ(escaped_lines, escaped(WithoutBlanks(text))) << text;
    }
  }
  EXPECT_TRUE(wrap_lines("", 100, 12).empty());
  EXPECT_TRUE(wrap_lines("    ", 100, 12).empty());
  // Short texts stay on one line, their blanks as given but at the ends.
  EXPECT_EQ(wrap_lines(" typ  min ", 300, 12), std::vector<std::string>{"typ min"});
  // Wide letters are reckoned wide: forty capital Ws take more room than forty small is.
  EXPECT_GT(text_width(std::string(40, 'W'), 12), 3 * text_width(std::string(40, 'i'), 12));
  EXPECT_GT(text_width("Wide", 15, true), text_width("Wide", 15));
}

TEST(Render, LongTitlesAndLegendsWrapAndNoneIsCut) {
  Chart chart;
  chart.id = "c";
  chart.title = std::string(60, 'M') + " <b>" + std::string(50, 'W') + "</b> — Rising waveforms";
  chart.subtitle =
      "Operating range, 0 V to 3.3 V: between [Pullup Reference] typ 3.3 V and "
      "[Pulldown Reference] typ 0 V, and a little more so that it wraps";
  chart.x_quantity = "Time";
  chart.x_unit = "s";
  chart.y_quantity = "Voltage";
  chart.y_unit = "V";
  chart.series.push_back({"w1-typ", 0, Dash::solid, {{0, 0}, {1e-9, 1}}});
  chart.legend.push_back({kLongTexts[0], 0, Dash::solid});
  chart.legend.push_back({"typ", -1, Dash::solid});
  chart.legend.push_back({kLongTexts[4], 1, Dash::dashed});
  Chart short_chart = chart;
  short_chart.title = "buf — Rising waveforms";
  short_chart.subtitle.clear();
  short_chart.legend = {{"typ", -1, Dash::solid}};
  const std::string svg = render(chart).svg;
  const std::string plain = render(short_chart).svg;

  // The height grows with the lines, and the frame moves down under the title.
  const auto attribute = [](const std::string &text, const std::string &prefix) {
    const size_t at = text.find(prefix) + prefix.size();
    return std::stod(text.substr(at, text.find('"', at) - at));
  };
  EXPECT_GT(attribute(svg, "viewBox=\"0 0 656 "), attribute(plain, "viewBox=\"0 0 656 ") + 80);
  EXPECT_GT(attribute(svg, "class=\"frame\" x=\"76\" y=\""),
            attribute(plain, "class=\"frame\" x=\"76\" y=\"") + 40);
  // Title and subtitle in lines of their own; plain texts stay single text elements.
  EXPECT_NE(svg.find("<text class=\"chart-title\" font-size=\"15\" font-weight=\"bold\"><tspan"),
            std::string::npos);
  EXPECT_NE(svg.find("<text class=\"chart-subtitle\" fill=\"#5b6673\"><tspan"), std::string::npos);
  EXPECT_NE(plain.find(">buf — Rising waveforms</text>"), std::string::npos);
  // Each legend entry carries its whole label, escaped, as its title.
  EXPECT_NE(svg.find("<g class=\"legend-entry\"><title>" + escaped(kLongTexts[4]) + "</title>"),
            std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  // No line of any text starts or runs past the edge, as the width is reckoned.
  size_t lines = 0;
  for (size_t at = svg.find("<tspan x=\""); at != std::string::npos;
       at = svg.find("<tspan x=\"", at + 1)) {
    const double x = attribute(svg.substr(at), "<tspan x=\"");
    const size_t from = svg.find('>', at) + 1;
    std::string text = svg.substr(from, svg.find("</tspan>", from) - from);
    for (const auto &[entity, c] : {std::pair{"&lt;", "<"},
                                    {"&gt;", ">"},
                                    {"&quot;", "\""},
                                    {"&#39;", "'"},
                                    {"&amp;", "&"}}) {
      for (size_t e; (e = text.find(entity)) != std::string::npos;) {
        text.replace(e, std::string_view(entity).size(), c);
      }
    }
    const bool title = svg.compare(svg.rfind("<text", at), 24, "<text class=\"chart-title") == 0;
    EXPECT_LE(x + text_width(text, title ? 15 : 12, title), 648.0) << text;
    EXPECT_GE(x, 0.0);
    ++lines;
  }
  EXPECT_GT(lines, 8u);
}

// A mark lies across the plot at its value as the axis reads it, under the curves, and joins
// the legend after the curves' entries; one beyond the axis is left out and named in the notes.
TEST(Render, MarksLieAtTheirValueUnderTheCurvesAndThoseBeyondAreNoted) {
  Chart chart;
  chart.id = "c";
  chart.title = "buf — Pulldown";
  chart.x_quantity = "Voltage";
  chart.x_unit = "V";
  chart.y_quantity = "Current";
  chart.y_unit = "A";
  // Voltages from -3 V to 3 V, currents from 0 to 1 A: ticks at every volt and every 200 mA.
  chart.series.push_back({"typ", 0, Dash::solid, {{-3, 0}, {0, 0.5}, {3, 1}}});
  chart.legend.push_back({"typ", 0, Dash::solid});
  chart.marks.push_back({"vinh", "Vinh = 2 V", 2.0, true, 0, Dash::dashed});
  chart.marks.push_back({"vth", "Vth = 5 V", 5.0, true, 2, Dash::solid});
  chart.marks.push_back({"level", "A level <at> 400 mA", 0.4, false, 1, Dash::dash_dot});
  const Rendered rendered = render(chart);
  const std::string &svg = rendered.svg;

  const auto attribute = [](const std::string &text, const std::string &name) {
    const size_t at = text.find(name + "=\"") + name.size() + 2;
    return text.substr(at, text.find('"', at) - at);
  };
  const auto tag = [&](const std::string &start) {
    const size_t at = svg.find(start);
    return at == std::string::npos ? std::string() : svg.substr(at, svg.find('>', at) - at);
  };
  // Where the axes put 2 V and 400 mA: their tick labels' places (the y label sits 4 below).
  const std::string x_tick = svg.substr(svg.rfind("<text", svg.find(">2</text>")));
  const std::string y_tick = svg.substr(svg.rfind("<text", svg.find(">0.4</text>")));
  const std::string vinh = tag("<line class=\"mark\" data-mark=\"vinh\"");
  ASSERT_FALSE(vinh.empty());
  EXPECT_EQ(attribute(vinh, "x1"), attribute(x_tick, "x"));
  EXPECT_EQ(attribute(vinh, "x2"), attribute(x_tick, "x"));
  EXPECT_EQ(attribute(vinh, "y1"), attribute(tag("<rect class=\"frame\""), "y"));
  const std::string level = tag("<line class=\"mark\" data-mark=\"level\"");
  ASSERT_FALSE(level.empty());
  EXPECT_EQ(std::stod(attribute(level, "y1")) + 4, std::stod(attribute(y_tick, "y")));
  EXPECT_EQ(attribute(level, "x1"), "76");
  EXPECT_EQ(attribute(level, "x2"), "636");
  // Under the curves, and named in the legend after them, escaped; the mark beyond 3 V is not
  // drawn and not in the legend, but in the notes.
  EXPECT_LT(svg.find("class=\"mark\""), svg.find("class=\"curve\""));
  const std::string legend = svg.substr(svg.find("<g class=\"legend\">"));
  EXPECT_LT(legend.find(">typ</text>"), legend.find(">Vinh = 2 V</text>"));
  EXPECT_NE(legend.find(">A level &lt;at&gt; 400 mA</text>"), std::string::npos);
  EXPECT_EQ(svg.find("Vth = 5 V"), std::string::npos);
  EXPECT_EQ(svg.find("data-mark=\"vth\""), std::string::npos);
  ASSERT_EQ(rendered.notes.size(), 1u);
  EXPECT_EQ(rendered.notes[0], "Vth = 5 V: beyond the plot's x axis (-3 V to 3 V), not marked.");

  // A chart with nothing to draw marks nothing.
  Chart empty = chart;
  empty.series.clear();
  const Rendered nothing = render(empty);
  EXPECT_EQ(nothing.svg.find("class=\"mark\""), std::string::npos);
  EXPECT_TRUE(nothing.notes.empty());
}

TEST(Names, TheDefaultPageNeverNamesTheInput) {
  struct Case {
    const char *input, *expected;
  } const cases[] = {
      {"buffer.ibs", "buffer.html"},   {"dir/BUF.IBS", "dir/BUF.html"},
      {"buffer", "buffer.html"},       {"dir.v2/buffer", "dir.v2/buffer.html"},
      {"notes.txt", "notes.txt.html"}, {"page.html", "page.html.html"},
  };
  for (const Case &c : cases) EXPECT_EQ(default_output_name(c.input), c.expected) << c.input;
  EXPECT_TRUE(names_ibis_file("a/b.PKG"));
  EXPECT_TRUE(names_ibis_file("b.ibs"));
  EXPECT_FALSE(names_ibis_file("b.ibs.html"));
}

TEST(Names, SvgFilesAreSafeAndUnique) {
  std::set<std::string> used;
  struct Case {
    const char *model, *table, *expected;
  } const cases[] = {
      {"buf", "pulldown", "buf-pulldown.svg"},
      {"buf", "pulldown", "buf-pulldown-2.svg"},
      {"BUF", "pulldown", "BUF-pulldown-3.svg"},  // case-blind file systems
      {"../up", "rising", "model.._up-rising.svg"},
      {".hidden", "rising", "model.hidden-rising.svg"},
      {"", "falling", "model-falling.svg"},
      {"a\\b:c*d?\"<>|", "pullup", "a_b_c_d_____-pullup.svg"},
      {"\xC3\xA9t\xC3\xA9", "pullup", "__t__-pullup.svg"},
      {"nul.x", "rising", "_nul.x-rising.svg"},
  };
  for (const Case &c : cases) EXPECT_EQ(svg_file_name(c.model, c.table, used), c.expected);
  const std::string long_name = svg_file_name(std::string(300, 'm'), "rising", used);
  EXPECT_EQ(long_name, std::string(100, 'm') + ".svg");
}

}  // namespace
