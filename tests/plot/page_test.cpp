// page_test.cpp — the report page from Documents built by hand: what it shows of each record,
// where each finding is placed, what it says where a curve cannot be drawn, and that no text of
// the file reaches the page as markup.
#include "page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart.hpp"

namespace {

using namespace vortanik;
using vortanik::plot::page;
using vortanik::plot::PageOptions;

Finding At(unsigned long line, std::string text, std::string file = "t.ibs") {
  Finding f;
  f.line = line;
  f.text = std::move(text);
  f.file = std::move(file);
  return f;
}
Finding Unlined(std::string text) {
  Finding f;
  f.text = std::move(text);
  f.file = "t.ibs";
  return f;
}

Document Base() {
  Document d;
  d.result.checker = "2.1";
  d.result.passed = true;
  Header h;
  h.ibis_version = "2.1";
  h.file_name = "t.ibs";
  h.file = "t.ibs";
  h.line = 1;
  d.header = h;
  return d;
}

VITable Table(unsigned long line, std::vector<VIRow> rows) {
  VITable t;
  t.line = line;
  t.rows = std::move(rows);
  return t;
}

// The element with the id, from its start tag to the end tag `end`.
std::string Element(const std::string &html, const std::string &id, const std::string &end) {
  const size_t start = html.find("id=\"" + id + "\"");
  if (start == std::string::npos) return "";
  const size_t stop = html.find(end, start);
  return html.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

// The number of points of the curve drawn with data-curve="key" in the text, 0 when none.
size_t PointsOf(const std::string &figure, const std::string &key) {
  const size_t at = figure.find("data-curve=\"" + key + "\"");
  if (at == std::string::npos) return 0;
  const size_t tag_start = figure.rfind('<', at);
  if (figure.compare(tag_start, 7, "<circle") == 0) return 1;
  const std::string tag = figure.substr(tag_start, figure.find("/>", at) - tag_start);
  const size_t points = tag.find("points=\"");
  if (points == std::string::npos) return 0;
  const std::string list = tag.substr(points + 8, tag.find('"', points + 8) - points - 8);
  size_t n = 1;
  for (const char c : list) n += c == ' ';
  return n;
}

TEST(Page, FindingsGoToTheRecordTheirLineFallsIn) {
  Document d = Base();
  Component c;
  c.name = "C1";
  c.line = 5;
  d.components.push_back(c);
  Model a;
  a.name = "A";
  a.line = 20;
  a.pulldown = Table(25, {{0.0, 0.0, 0.0, 0.0}, {1.0, 1.0, 1.0, 1.0}});
  a.pullup = Table(40, {{0.0, 0.0, 0.0, 0.0}, {1.0, -1.0, -1.0, -1.0}});
  Waveform w;
  w.line = 60;
  a.rising.push_back(w);
  d.models.push_back(a);
  Model b;
  b.name = "B's";  // a quote in the name
  b.line = 80;
  d.models.push_back(b);
  PackageModel p;
  p.name = "P";
  p.file = "x.pkg";
  p.line = 3;
  Matrix m;
  m.line = 10;
  p.l_matrix = m;
  d.package_models.push_back(p);

  struct Case {
    Finding finding;
    const char *anchor;
  } const cases[] = {
      {At(3, "in the header"), "file-header"},
      {At(5, "on the component's own line"), "component-1"},
      {At(30, "in the pulldown table"), "model-1-pulldown"},
      {At(20, "on the model's line"), "model-1"},
      {At(61, "in the waveform"), "model-1-rising"},
      {At(999, "after the last record"), "model-2"},
      {At(12, "in the package file's matrix", "x.pkg"), "package-model-1-l-matrix"},
      {At(2, "in the package file before its model", "x.pkg"), ""},
      {Unlined("Model 'B's': C_comp TYP value 2000pF out of expected range"), "model-2"},
      {Unlined("CMPT 'C1', Pin '1': Pin Resistance 2000 Ohms greater than 1000 Ohms"),
       "component-1"},
      {Unlined("Component 'C1' is missing pin mappings."), "component-1"},
      {Unlined("Require at least 2 Voltage Points for Pullup Beginning at Line 40"),
       "model-1-pullup"},
      {Unlined("Model 'nobody': no such model"), ""},
      {Unlined("Required keyword 'Component' not found."), ""},
  };
  for (const Case &c : cases) d.result.findings.push_back(c.finding);
  const std::vector<plot::FindingPlace> places = plot::place_findings(d);
  ASSERT_EQ(places.size(), std::size(cases));
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].anchor, cases[i].anchor) << cases[i].finding.text;
  }

  // Each finding's row links to its record, and each model lists its own findings.
  const std::string html = page(d, PageOptions{"t.ibs", {}});
  EXPECT_NE(Element(html, "f-3", "</tr>").find("href=\"#model-1-pulldown\""), std::string::npos);
  const std::string model_a = Element(html, "model-1", "id=\"model-2\"");
  EXPECT_NE(model_a.find("in the pulldown table"), std::string::npos);
  EXPECT_NE(model_a.find("in the waveform"), std::string::npos);
  EXPECT_EQ(model_a.find("after the last record"), std::string::npos);
  // The pulldown's own finding is in its plot's caption as well.
  EXPECT_NE(Element(html, "model-1-pulldown", "</figure>").find("in the pulldown table"),
            std::string::npos);
}

TEST(Page, EachCornerIsALineOfItsUsableRowsAndNAIsLeftOut) {
  Document d = Base();
  Model m;
  m.name = "buf";
  m.line = 10;
  const std::optional<double> na;
  m.pulldown = Table(12, {{-1.0, -0.1, na, -0.12},
                          {0.0, 0.0, na, na},
                          {0.5, 0.05, na, 0.06},
                          {na, 0.07, na, 0.08},  // no voltage: left out of every curve
                          {1.0, 0.1, na, 0.12}});
  d.models.push_back(m);
  const std::string html = page(d, PageOptions{"t.ibs", {}});
  const std::string figure = Element(html, "model-1-pulldown", "</figure>");
  ASSERT_FALSE(figure.empty());
  EXPECT_EQ(PointsOf(figure, "typ"), 4u);
  EXPECT_EQ(PointsOf(figure, "min"), 0u);
  EXPECT_EQ(PointsOf(figure, "max"), 3u);
  EXPECT_NE(figure.find("min: no value given (NA) in any row: not drawn."), std::string::npos);
  EXPECT_NE(figure.find("1 row has no voltage (NA)"), std::string::npos);
  EXPECT_NE(figure.find("Current into the pin (mA)"), std::string::npos);
  EXPECT_NE(figure.find("Voltage (V)"), std::string::npos);
  // The legend names the two lines drawn, not the missing one.
  const std::string legend = figure.substr(figure.find("class=\"legend\""));
  EXPECT_NE(legend.find(">typ</text>"), std::string::npos);
  EXPECT_NE(legend.find(">max</text>"), std::string::npos);
  EXPECT_EQ(legend.find(">min</text>"), std::string::npos);
}

TEST(Page, TablesThatCannotBeDrawnSaySoInThePlotsPlace) {
  Document d = Base();
  Model m;
  m.name = "odd";
  m.line = 10;
  const std::optional<double> na;
  m.pulldown = Table(12, {});
  m.pullup = Table(14, {{-1.0, na, na, na}, {1.0, na, na, na}});
  m.gnd_clamp = Table(18, {{0.5, 0.001, 0.002, 0.003}});
  m.power_clamp = Table(20, {{0.7, -1e-18, na, na}, {0.7, 1e-18, na, na}});
  Waveform empty;
  empty.line = 30;
  empty.r_fixture = 50.0;
  m.rising.push_back(empty);
  Waveform early;
  early.line = 40;
  early.v_fixture = 3.3;
  early.rows = {{-2e-9, 0.0, na, na}, {-1e-9, 1.0, na, na}, {0.0, 2.0, na, na}};
  m.falling.push_back(early);
  d.models.push_back(m);
  const std::string html = page(d, PageOptions{"t.ibs", {}});

  struct Case {
    const char *id, *says;
    size_t typ_points;
  } const cases[] = {
      {"model-1-pulldown", "The [Pulldown] table has no rows.", 0},
      {"model-1-pullup", "No row has both a voltage and a current", 0},
      {"model-1-gnd-clamp", "a single usable row: drawn as a dot", 1},
      {"model-1-power-clamp", "the same voltage (700 mV)", 2},
      {"model-1-rising", "Waveform 1 (R_fixture=50 Ω): no rows.", 0},
      {"model-1-falling", "Time (ns)", 0},
  };
  for (const Case &c : cases) {
    const std::string figure = Element(html, c.id, "</figure>");
    ASSERT_FALSE(figure.empty()) << c.id;
    EXPECT_NE(figure.find(c.says), std::string::npos) << c.id;
    if (c.typ_points != 0) {
      EXPECT_EQ(PointsOf(figure, "typ"), c.typ_points) << c.id;
    }
  }
  EXPECT_EQ(PointsOf(Element(html, "model-1-falling", "</figure>"), "w1-typ"), 3u);
  EXPECT_NE(Element(html, "model-1-falling", "</figure>").find("V_fixture=3.3 V"),
            std::string::npos);
  // The tiny currents get their own prefix.
  EXPECT_NE(Element(html, "model-1-power-clamp", "</figure>").find("Current into the pin (aA)"),
            std::string::npos);
}

TEST(Page, LongTablesAreReducedOnlyPastTheBound) {
  Document d = Base();
  Model m;
  m.name = "long";
  m.line = 10;
  const std::optional<double> na;
  std::vector<VIRow> rows;
  for (int i = 0; i < 100000; ++i) {
    // min is given in every 50th row only: 2 000 points, under the bound.
    rows.push_back(
        {-5.0 + i * 1e-4, (i % 7) * 1e-4, i % 50 == 0 ? std::optional(i * 1e-6) : na, na});
  }
  m.pulldown = Table(12, std::move(rows));
  d.models.push_back(m);
  std::vector<std::string> plots;
  PageOptions options{
      "t.ibs", [&](const std::string &model, std::string_view table, const plot::Rendered &) {
        plots.push_back(model + "/" + std::string(table));
      }};
  const std::string html = page(d, options);
  const std::string figure = Element(html, "model-1-pulldown", "</figure>");
  EXPECT_LE(PointsOf(figure, "typ"), plot::kPointBound);
  EXPECT_GT(PointsOf(figure, "typ"), plot::kPlotColumns);
  EXPECT_EQ(PointsOf(figure, "min"), 2000u);
  EXPECT_NE(figure.find("typ: 100\u202F000 points drawn with"), std::string::npos);
  EXPECT_EQ(figure.find("min: 2"), std::string::npos);
  EXPECT_EQ(plots, std::vector<std::string>{"long/pulldown"});
}

TEST(Page, NoTextOfTheFileBecomesMarkup) {
  const std::string evil =
      "<script>alert(1)</script>\"><img src=x onerror=alert(2)>&amp;]]>"
      "\xFF\xC3\xA9\x01";
  Document d = Base();
  d.header->source = evil;
  d.header->notes = evil;
  d.header->file_rev = evil;
  Component c;
  c.name = evil;
  c.manufacturer = evil;
  c.package_model = evil;
  Pin pin;
  pin.name = evil;
  pin.signal = evil;
  pin.model = evil;
  c.pins.push_back(pin);
  c.pin_mappings.push_back({evil, evil, evil, evil, evil, evil});
  c.diff_pins.push_back({evil, evil, {}, {}, {}, {}});
  d.components.push_back(c);
  Model m;
  m.name = evil;
  m.model_type = evil;
  m.polarity = evil;
  m.pulldown = Table(3, {{0.0, 0.0, 0.0, 0.0}, {1.0, 1.0, 1.0, 1.0}});
  d.models.push_back(m);
  PackageModel p;
  p.name = evil;
  p.description = evil;
  p.file = evil;
  p.pin_names = {evil, "b"};
  Matrix matrix;
  matrix.kind = evil;
  matrix.rows.push_back({evil, {1e-9}, {1}});  // a sparse entry in the column of "b"
  p.l_matrix = matrix;
  d.package_models.push_back(p);
  d.result.findings.push_back(At(2, evil, evil));
  d.result.findings[0].code = evil;
  d.result.output = evil;
  std::vector<std::string> svgs;
  const std::string html =
      page(d, PageOptions{evil, [&](const std::string &, std::string_view,
                                    const plot::Rendered &r) { svgs.push_back(r.svg); }});

  ASSERT_EQ(svgs.size(), 1u);
  for (const std::string &text : {html, svgs[0]}) {
    EXPECT_EQ(text.find("<script"), std::string::npos);
    EXPECT_EQ(text.find("<img"), std::string::npos);
    EXPECT_EQ(text.find("]]>"), std::string::npos);
    EXPECT_EQ(text.find('\xFF'), std::string::npos);
    EXPECT_EQ(text.find('\x01'), std::string::npos);
    EXPECT_NE(text.find("&lt;script&gt;alert(1)&lt;/script&gt;&quot;&gt;&lt;img src=x "
                        "onerror=alert(2)&gt;&amp;amp;]]&gt;\xEF\xBF\xBD\xC3\xA9\xE2\x90\x81"),
              std::string::npos);
  }
  // Nothing is loaded from anywhere: the only URL is the SVG namespace.
  const std::string ns = "http://www.w3.org/2000/svg";
  for (size_t at = html.find("://"); at != std::string::npos; at = html.find("://", at + 1)) {
    EXPECT_TRUE(at >= 4 && html.compare(at - 4, ns.size(), ns) == 0) << html.substr(at - 8, 40);
  }
  const size_t csp = html.find(
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
      "'none'; style-src 'unsafe-inline'; img-src data:;");
  ASSERT_NE(csp, std::string::npos);
  EXPECT_LT(csp, html.find("<title>"));
}

TEST(Page, PinsLinkTheirModelsAndMatricesShowTheirEntries) {
  Document d = Base();
  Component c;
  c.name = "C";
  c.line = 2;
  c.package_model = "P";
  for (const char *model : {"buf", "GND", "gone"}) {
    Pin pin;
    pin.name = model;
    pin.model = model;
    c.pins.push_back(pin);
  }
  d.components.push_back(c);
  Model m;
  m.name = "buf";
  m.line = 9;
  d.models.push_back(m);
  PackageModel small;
  small.name = "P";
  small.file = "t.ibs";
  small.pin_names = {"1", "2", "3"};
  Matrix banded;
  banded.kind = "Banded_matrix";
  banded.bandwidth = 1;
  banded.rows = {{"1", {3e-9, 0.5e-9}, {}}, {"2", {3e-9}, {}}, {"3", {3.1e-9}, {}}};
  small.l_matrix = banded;
  d.package_models.push_back(small);
  PackageModel large;
  large.name = "Q";
  large.file = "t.ibs";
  Matrix full;
  full.kind = "Full_matrix";
  for (int r = 0; r < 120; ++r) {
    large.pin_names.push_back(std::to_string(r + 1));
    full.rows.push_back({std::to_string(r + 1), std::vector<double>(120 - r, 1e-12), {}});
  }
  large.c_matrix = full;
  d.package_models.push_back(large);
  const std::string html = page(d, PageOptions{"t.ibs", {}});

  const std::string pins = Element(html, "component-1", "</section>");
  EXPECT_NE(pins.find("<a href=\"#model-1\">buf</a>"), std::string::npos);
  EXPECT_NE(pins.find("<td>GND</td>"), std::string::npos);
  EXPECT_NE(pins.find("class=\"missing\" title=\"no model of this name\">gone</span>"),
            std::string::npos);
  EXPECT_NE(pins.find("<a href=\"#package-model-1\">P</a>"), std::string::npos);
  // A small matrix is a grid, open, with the coupling in its row and column.
  const std::string grid = Element(html, "package-model-1-l-matrix", "</details>");
  EXPECT_NE(grid.find("<details open>"), std::string::npos);
  EXPECT_NE(grid.find("<tr><th>1</th><td class=\"num\">3 nH</td><td class=\"num\">500 pH</td>"
                      "<td class=\"num\"></td></tr>"),
            std::string::npos);
  // A large one is a list, collapsed, cut at its first entries.
  const std::string list = Element(html, "package-model-2-c-matrix", "</details>");
  EXPECT_NE(list.find("<details><summary>Capacitance matrix — Full_matrix, 7\u202F260 entries"),
            std::string::npos);
  EXPECT_NE(list.find("The first 5\u202F000 of 7\u202F260 entries are listed."), std::string::npos);
}

TEST(Page, TheHeadSaysWhatWasCheckedAndWhatWasDropped) {
  struct Case {
    const char *name;
    Document document;
    const char *says;
  };
  Document dropped = Base();
  dropped.result.passed = false;
  dropped.result.counts.errors = 10003;
  for (int i = 0; i < 10000; ++i) dropped.result.findings.push_back(At(5, "x"));
  dropped.result.dropped_findings = 3;
  Document legacy;
  legacy.result.checker = "1.1";
  Document unknown;
  Document no_models = Base();
  const Case cases[] = {
      {"dropped", dropped, "The first 10\u202F000 findings are listed; 3 more were counted"},
      {"legacy", legacy, "checked by the IBIS 1.1 checker"},
      {"no version", unknown, "could not be determined"},
      {"no models", no_models, "This file defines no [Model]"},
  };
  for (const Case &c : cases) {
    const std::string html = page(c.document, PageOptions{"t.ibs", {}});
    EXPECT_NE(html.find(c.says), std::string::npos) << c.name;
    EXPECT_NE(html.find("</html>"), std::string::npos) << c.name;
  }
  EXPECT_NE(page(dropped, PageOptions{"t.ibs", {}}).find("File Failed"), std::string::npos);
  EXPECT_NE(page(no_models, PageOptions{"t.ibs", {}}).find("File Passed"), std::string::npos);

  // A file of a later version checked by its own rules is a checked file like any other; one
  // refused with --only-2.1 says how to have it checked.
  Document newer = Base();
  newer.result.checker = "5.1";
  newer.header->ibis_version = "5.1";
  const std::string checked = page(newer, PageOptions{"t.ibs", {}});
  EXPECT_NE(checked.find("File Passed"), std::string::npos);
  EXPECT_NE(checked.find(" · IBIS 5.1 checker"), std::string::npos);
  EXPECT_EQ(checked.find("could not be"), std::string::npos);
  EXPECT_EQ(checked.find("IBIS 1.1 checker"), std::string::npos);
  EXPECT_NE(checked.find("What the checker prints for this file by the rules of IBIS 5.1 "
                         "(<code>vortanik</code> refuses files of IBIS 3.0 and later; "
                         "<code>vortanik-batch --verbose</code> prints this)"),
            std::string::npos);
  EXPECT_NE(page(no_models, PageOptions{"t.ibs", {}})
                .find("<summary>What <code>vortanik</code> prints for this file</summary>"),
            std::string::npos);
  Document refused;
  refused.result.status = 3;
  PageOptions only_21{"t.ibs", {}};
  only_21.newer_versions = false;
  const std::string notice = page(refused, only_21);
  EXPECT_NE(notice.find("Not checked"), std::string::npos);
  EXPECT_NE(notice.find("With --only-2.1 only files of IBIS 1.x and 2.x are checked"),
            std::string::npos);
  EXPECT_EQ(page(refused, PageOptions{"t.ibs", {}}).find("--only-2.1"), std::string::npos);
}

TEST(Page, ModelsDrawnOnSeveralThreadsGiveTheSamePage) {
  Document d = Base();
  for (int m = 0; m < 150; ++m) {
    Model model;
    model.name = "m" + std::to_string(m);
    model.line = 10 + 20 * m;
    model.pulldown = Table(model.line + 1, {{0.0, 0.0, 0.0, 0.0}, {1.0, m * 1e-3, 0.0, 0.0}});
    Waveform w;
    w.line = model.line + 5;
    w.rows = {{0.0, 0.0, {}, {}}, {1e-9, 1.0, {}, {}}};
    model.rising.push_back(w);
    d.models.push_back(model);
    d.result.findings.push_back(At(model.line + 2, "finding of " + model.name));
  }
  std::string pages[2];
  std::vector<std::string> plots[2];
  const unsigned threads[2] = {1, 3};
  for (int k = 0; k < 2; ++k) {
    PageOptions options{
        "t.ibs", [&, k](const std::string &model, std::string_view table, const plot::Rendered &r) {
          plots[k].push_back(model + "/" + std::string(table) + r.svg);
        }};
    options.threads = threads[k];
    pages[k] = page(d, options);
  }
  EXPECT_EQ(pages[0], pages[1]);
  EXPECT_EQ(plots[0], plots[1]);
  EXPECT_EQ(plots[0].size(), 300u);
}

// The tables of later versions are drawn as the VI tables and waveforms are: the ISSO tables and
// series tables beside the model's VI tables, a composite current beside its waveforms, under
// its waveform's number and fixture; their values join the values box, and findings at their
// lines go to them.
TEST(Page, TablesOfLaterVersionsAreDrawnBesideTheModelsOwn) {
  Document d = Base();
  Model m;
  m.name = "sw";
  m.line = 10;
  const std::optional<double> na;
  m.ttgnd = TypMinMax{1e-8, na, na};
  m.isso_pd = Table(20, {{-1.0, 0.01, na, na}, {0.0, 0.03, na, na}, {1.0, 0.0, na, na}});
  SeriesElements on;
  on.line = 30;
  on.r_series = TypMinMax{5.0, 4.5, 5.5};
  SeriesMosfet first, second;
  first.vds = 1.0;
  first.line = 31;
  first.rows = {{0.0, 0.0, na, na}, {3.3, 0.06, na, na}};
  second.vds = 0.5;
  second.line = 40;
  second.rows = {{0.0, 0.0, na, na}, {1.0, 0.01, na, na}, {3.3, 0.03, na, na}};
  on.series_mosfet = {first, second};
  m.on = on;
  SeriesElements off;
  off.line = 50;
  off.series_current = Table(51, {{-1.0, -1e-6, na, na}, {1.0, 1e-6, na, na}});
  m.off = off;
  Waveform plain, measured;
  plain.line = 60;
  plain.r_fixture = 50.0;
  plain.rows = {{0.0, 0.0, na, na}, {1e-9, 1.0, na, na}};
  measured.line = 70;
  measured.r_fixture = 1e6;
  measured.rows = plain.rows;
  measured.composite_current =
      CompositeCurrent{{{0.0, 1e-3, na, na}, {5e-10, 5e-3, na, na}, {1e-9, 1e-3, na, na}}, 75};
  m.rising = {plain, measured};
  d.models.push_back(m);
  for (const unsigned long line : {21ul, 30ul, 42ul, 52ul, 76ul}) {
    d.result.findings.push_back(At(line, "finding at " + std::to_string(line)));
  }

  std::vector<std::string> tables;
  const std::string html =
      page(d, PageOptions{"t.ibs", [&](const std::string &, std::string_view table,
                                       const plot::Rendered &) { tables.emplace_back(table); }});
  EXPECT_EQ(tables, (std::vector<std::string>{"isso-pd", "on-series-mosfet-1", "on-series-mosfet-2",
                                              "off-series-current", "rising", "rising-composite"}));
  const std::string isso = Element(html, "model-1-isso-pd", "</figure>");
  EXPECT_EQ(PointsOf(isso, "typ"), 3u);
  EXPECT_NE(isso.find("Effective pulldown current (mA)"), std::string::npos);
  const std::string mosfet = Element(html, "model-1-on-series-mosfet-2", "</figure>");
  EXPECT_NE(mosfet.find("[On] Series MOSFET, Vds = 500 mV"), std::string::npos);
  EXPECT_EQ(PointsOf(mosfet, "typ"), 3u);
  EXPECT_NE(Element(html, "model-1-off-series-current", "</figure>").find("Current into Pin 1"),
            std::string::npos);
  // Only the second waveform has a composite current: it keeps its number and its fixture.
  const std::string composite = Element(html, "model-1-rising-composite", "</figure>");
  EXPECT_EQ(PointsOf(composite, "w2-typ"), 3u);
  EXPECT_EQ(PointsOf(composite, "w1-typ"), 0u);
  EXPECT_NE(composite.find("2: R_fixture=1 MΩ"), std::string::npos);
  EXPECT_NE(composite.find("Current of the power reference (mA)"), std::string::npos);
  const std::string values = Element(html, "model-1-values", "</table>");
  EXPECT_NE(values.find("[TTgnd]"), std::string::npos);
  EXPECT_NE(values.find("[On] [R Series]"), std::string::npos);

  const std::vector<plot::FindingPlace> places = plot::place_findings(d);
  ASSERT_EQ(places.size(), 5u);
  EXPECT_EQ(places[0].anchor, "model-1-isso-pd");
  EXPECT_EQ(places[1].anchor, "model-1-values");
  EXPECT_EQ(places[1].label, "Model sw · [On]");
  EXPECT_EQ(places[2].anchor, "model-1-on-series-mosfet-2");
  EXPECT_EQ(places[3].anchor, "model-1-off-series-current");
  EXPECT_EQ(places[4].anchor, "model-1-rising-composite");
}

// A model selector lists the models of a programmable buffer's modes: each linked to its model's
// section with its description, the first the default; a pin naming the selector links to it,
// each model names the selectors that list it, and findings about the selector go to it.
TEST(Page, ModelSelectorsLinkTheirModelsBothWays) {
  Document d = Base();
  Component c;
  c.name = "C1";
  c.line = 5;
  Pin pin;
  pin.name = "1";
  pin.signal = "DQ";
  pin.model = "io<sel>";
  c.pins.push_back(pin);
  d.components.push_back(c);
  ModelSelector selector;
  selector.name = "io<sel>";
  selector.line = 10;
  selector.entries = {{"fast", "Fast & strong drive", 11}, {"slow", "", 12}, {"gone", "x", 13}};
  d.model_selectors.push_back(selector);
  ModelSelector other;
  other.name = "other";
  other.line = 15;
  other.entries = {{"slow", "the same model again", 16}};
  d.model_selectors.push_back(other);
  for (const auto &[name, line] :
       {std::pair<const char *, unsigned long>{"fast", 20}, {"slow", 30}}) {
    Model m;
    m.name = name;
    m.line = line;
    d.models.push_back(m);
  }
  d.result.findings.push_back(Unlined("Model selector 'io<sel>': Model 'gone' not defined."));
  d.result.findings.push_back(At(13, "at the third entry"));
  d.result.findings.push_back(Unlined("Model selector 'other' lists no model."));
  const std::vector<plot::FindingPlace> places = plot::place_findings(d);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].anchor, "model-selector-1");
  EXPECT_EQ(places[1].anchor, "model-selector-1");
  EXPECT_EQ(places[1].label, "Model selector io<sel> · gone");
  EXPECT_EQ(places[2].anchor, "model-selector-2");

  const std::string html = page(d, PageOptions{"t.ibs", {}});
  EXPECT_NE(html.find("<a href=\"#model-selector-1\">Model selector io&lt;sel&gt;</a>"),
            std::string::npos);
  EXPECT_EQ(html.find("io<sel>"), std::string::npos);
  const std::string section = Element(html, "model-selector-1", "</section>");
  EXPECT_NE(section.find("<td><a href=\"#model-1\">fast</a> <span class=\"tag\">default</span>"
                         "</td><td>Fast &amp; strong drive</td>"),
            std::string::npos);
  EXPECT_NE(section.find("<td><a href=\"#model-2\">slow</a></td><td><span class=\"na\">not "
                         "given</span></td>"),
            std::string::npos);
  EXPECT_NE(section.find("title=\"no model of this name\">gone</span>"), std::string::npos);
  EXPECT_NE(section.find("Model &#39;gone&#39; not defined."), std::string::npos);
  EXPECT_NE(section.find("at the third entry"), std::string::npos);
  // The pin's model_name is the selector's.
  EXPECT_NE(Element(html, "component-1", "</section>")
                .find("<a href=\"#model-selector-1\" title=\"a model selector\">io&lt;sel&gt;</a>"),
            std::string::npos);
  // Each model names the selectors that list it, each once.
  EXPECT_NE(Element(html, "model-1", "</p>")
                .find("listed by model selector <a href=\"#model-selector-1\">io&lt;sel&gt;</a>"),
            std::string::npos);
  EXPECT_NE(Element(html, "model-2", "</p>")
                .find("listed by model selectors <a href=\"#model-selector-1\">io&lt;sel&gt;</a>, "
                      "<a href=\"#model-selector-2\">other</a>"),
            std::string::npos);
}

// [Model Spec] and [Receiver Thresholds] sit beside the model's values, findings at their lines
// go to them, and their levels are drawn across the model's plots.
TEST(Page, ThresholdsAreBoxedAndMarkedOnTheModelsPlots) {
  Document d = Base();
  Model m;
  m.name = "rx";
  m.line = 20;
  m.model_type = "Input";
  m.vinl = 0.8;
  m.voltage_range = TypMinMax{3.3, 3.0, 3.6};
  m.gnd_clamp = Table(30, {{-1.0, -0.1, -0.1, -0.1}, {0.0, 0.0, 0.0, 0.0}, {3.0, 0.0, 0.0, 0.0}});
  m.power_clamp = Table(40, {{-1.0, 0.1, 0.1, 0.1}, {0.0, 0.0, 0.0, 0.0}, {3.0, 0.0, 0.0, 0.0}});
  ModelSpec spec;
  spec.vinh = TypMinMax{2.0, 1.9, {}};
  spec.line = 50;
  m.model_spec = spec;
  ReceiverThresholds rt;
  rt.vth = 1.5;
  rt.vinl_ac = -0.2;
  rt.tslew_ac = 2e-9;
  rt.reference_supply = "Pullup_ref";
  rt.line = 60;
  m.receiver_thresholds = rt;
  d.models.push_back(m);
  d.result.findings.push_back(At(52, "in the spec"));
  d.result.findings.push_back(At(61, "in the thresholds"));
  const std::vector<plot::FindingPlace> places = plot::place_findings(d);
  EXPECT_EQ(places[0].anchor, "model-1-model-spec");
  EXPECT_EQ(places[1].anchor, "model-1-receiver-thresholds");
  EXPECT_EQ(places[1].label, "Model rx · [Receiver Thresholds]");

  const std::string html = page(d, PageOptions{"t.ibs", {}});
  const std::string spec_box = Element(html, "model-1-model-spec", "</div>");
  EXPECT_NE(spec_box.find("<tr><th>Vinh</th><td class=\"num\">2 V</td><td class=\"num\">1.9 V</td>"
                          "<td class=\"num na\">NA</td></tr>"),
            std::string::npos);
  const std::string rt_box = Element(html, "model-1-receiver-thresholds", "</div>");
  EXPECT_NE(rt_box.find("<tr><th>Vinl_ac</th><td class=\"num\">-200 mV</td>"
                        "<td class=\"num\">1.3 V</td></tr>"),
            std::string::npos);
  EXPECT_NE(rt_box.find("<tr><th>Tslew_ac</th><td class=\"num\">2 ns</td><td></td></tr>"),
            std::string::npos);
  EXPECT_NE(rt_box.find("<th>Reference_supply</th><td>Pullup_ref</td>"), std::string::npos);
  EXPECT_NE(Element(html, "model-1", "id=\"model-1-gnd-clamp\"").find("in the thresholds"),
            std::string::npos);
  // Each VI plot marks Vinl, Vinh, Vth and Vinl_ac; the power clamp's say they count down from
  // the rail.
  for (const char *id : {"model-1-gnd-clamp", "model-1-power-clamp"}) {
    const std::string figure = Element(html, id, "</figure>");
    for (const char *key : {"vinl", "vinh", "vth", "vinl-ac"}) {
      EXPECT_NE(figure.find(std::string("data-mark=\"") + key + "\""), std::string::npos)
          << id << " " << key;
    }
    EXPECT_EQ(figure.find("data-mark=\"tslew"), std::string::npos) << id;
  }
  EXPECT_NE(Element(html, "model-1-power-clamp", "</figure>")
                .find("The thresholds are marked at Vrail − Vpin, Vrail the [Voltage Range] typ "
                      "3.3 V."),
            std::string::npos);
  EXPECT_NE(Element(html, "model-1-gnd-clamp", "</figure>").find("Vinh = 2 V ([Model Spec])"),
            std::string::npos);
}

// A submodel is a record of its own: its findings, its tables drawn on their own axes (it has
// no rails of its own, so no operating range), its pulse tables against time, and the models
// that add it.
TEST(Page, SubmodelsAreRecordsOfTheirOwn) {
  Document d = Base();
  Model a;
  a.name = "A";
  a.line = 20;
  a.voltage_range = TypMinMax{1.0, 0.9, 1.1};
  a.add_submodels.push_back(AddSubmodel{"odt", "Non-Driving", 22});
  d.models.push_back(a);
  Submodel odt;
  odt.name = "odt";
  odt.submodel_type = "Dynamic_clamp";
  odt.line = 50;
  odt.gnd_clamp = Table(55, {{-5.0, -1.0, -1.0, -1.0}, {0.0, 0.0, 0.0, 0.0}, {5.0, 0.0, 0.0, 0.0}});
  PulseTable pulse;
  pulse.line = 60;
  pulse.rows = {{0.0, 0.0, 0.0, {}}, {1e-9, 0.2, 0.1, {}}, {2e-9, 0.0, 0.0, {}}};
  odt.gnd_pulse_table = pulse;
  d.submodels.push_back(odt);

  struct Case {
    Finding finding;
    const char *anchor;
  } const cases[] = {
      {At(57, "in the clamp"), "submodel-1-gnd-clamp"},
      {At(62, "in the pulse"), "submodel-1-gnd-pulse"},
      {At(51, "under the submodel's keyword"), "submodel-1"},
      {Unlined("Submodel 'odt': Dynamic_clamp submodel has neither [GND Clamp] nor [POWER Clamp]"),
       "submodel-1"},
      {Unlined("Last Typical Value Differs From the First for GND Pulse Table Beginning at "
               "Line 60"),
       "submodel-1-gnd-pulse"},
      {Unlined("Submodel 'nobody': no such submodel"), ""},
  };
  for (const Case &c : cases) d.result.findings.push_back(c.finding);
  const std::vector<plot::FindingPlace> places = plot::place_findings(d);
  ASSERT_EQ(places.size(), std::size(cases));
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].anchor, cases[i].anchor) << cases[i].finding.text;
  }

  std::vector<std::string> plots;
  const std::string html = page(
      d, PageOptions{"t.ibs",
                     [&](const std::string &owner, std::string_view table, const plot::Rendered &) {
                       plots.push_back(owner + "/" + std::string(table));
                     }});
  EXPECT_NE(html.find("<a href=\"#submodel-1\">Submodel odt</a>"), std::string::npos);
  const std::string section = Element(html, "submodel-1", "</section>");
  EXPECT_NE(section.find("added by <a href=\"#model-1\">A</a> (Non-Driving)"), std::string::npos);
  EXPECT_NE(section.find("in the pulse"), std::string::npos);
  EXPECT_NE(section.find("has neither"), std::string::npos);
  EXPECT_EQ(section.find("in the header"), std::string::npos);
  // The clamp sweeps five times the adding model's range: no range plot all the same.
  EXPECT_EQ(html.find("submodel-1-gnd-clamp-range"), std::string::npos);
  const std::string figure = Element(html, "submodel-1-gnd-pulse", "</figure>");
  EXPECT_EQ(PointsOf(figure, "typ"), 3u);
  EXPECT_EQ(PointsOf(figure, "min"), 3u);
  EXPECT_EQ(PointsOf(figure, "max"), 0u);
  EXPECT_NE(figure.find("max: no value given (NA) in any row: not drawn."), std::string::npos);
  EXPECT_NE(figure.find("Differs From the First"), std::string::npos);
  EXPECT_EQ(plots, (std::vector<std::string>{"odt/gnd-clamp", "odt/gnd-pulse"}));
}

TEST(Page, GoldenWaveformsArePlottedPerKeywordInTheirTestData) {
  Document d = Base();
  Model driver;
  driver.name = "buf";
  driver.line = 5;
  d.models.push_back(driver);
  TestData data;
  data.name = "d<1>";
  data.line = 20;
  data.test_data_type = "Single_ended";
  data.driver_model = "buf";
  data.driver_model_inv = "gone";
  data.test_load = "l1";
  GoldenWaveform first, second, diff;
  first.line = 25;
  first.rows = {{0.0, 0.0, {}, 0.1}, {1e-9, 1.0, {}, 1.1}, {2e-9, 1.2, {}, 1.3}};
  second.line = 30;
  second.rows = {{0.0, 0.1, {}, {}}, {1e-9, 1.1, {}, {}}};
  diff.line = 35;
  data.rising_waveform_far = {first, second};
  data.diff_falling_waveform_near = {diff};
  d.test_data.push_back(data);
  TestData other;
  other.name = "d2";
  other.line = 40;
  other.test_load = "nowhere";
  d.test_data.push_back(other);
  TestLoad load;
  load.name = "l1";
  load.line = 45;
  load.zo = 50.0;
  load.v_term1 = TypMinMax{1.5, {}, 1.6};
  load.receiver_model = "buf";
  d.test_loads.push_back(load);
  d.result.findings.push_back(At(26, "in the first rising table"));
  d.result.findings.push_back(Unlined("Test Data 'd2': Driver_model Not Defined"));
  d.result.findings.push_back(Unlined("Test Load 'l1': Td requires Zo"));
  std::vector<std::string> plots;
  const std::string html = page(
      d, PageOptions{"t.ibs",
                     [&](const std::string &owner, std::string_view table, const plot::Rendered &) {
                       plots.push_back(owner + "/" + std::string(table));
                     }});

  // One plot per keyword given, its tables a colour each, in the order of the keywords.
  EXPECT_EQ(plots,
            (std::vector<std::string>{"d<1>/golden-rising-far", "d<1>/golden-diff-falling-near"}));
  const std::string far = Element(html, "test-data-1-rising-far", "</figure>");
  EXPECT_EQ(PointsOf(far, "w1-typ"), 3u);
  EXPECT_EQ(PointsOf(far, "w1-max"), 3u);
  EXPECT_EQ(PointsOf(far, "w2-typ"), 2u);
  EXPECT_NE(far.find("1: line 25"), std::string::npos);
  EXPECT_NE(far.find("in the first rising table"), std::string::npos);
  EXPECT_NE(Element(html, "test-data-1-diff-falling-near", "</figure>")
                .find("Waveform 1 (line 35): no rows."),
            std::string::npos);
  // The section names its driver and load, linked where they are, its name never markup.
  const std::string section = Element(html, "test-data-1", "id=\"test-data-2\"");
  EXPECT_NE(section.find("Test data d&lt;1&gt;"), std::string::npos);
  EXPECT_EQ(section.find("d<1>"), std::string::npos);
  EXPECT_NE(section.find("<a href=\"#model-1\">buf</a>"), std::string::npos);
  EXPECT_NE(section.find("title=\"no model of this name\">gone</span>"), std::string::npos);
  EXPECT_NE(section.find("<a href=\"#test-load-1\">l1</a>"), std::string::npos);
  // Findings without a line go to the section their text names.
  const std::string unplotted = Element(html, "test-data-2", "id=\"test-load-1\"");
  EXPECT_NE(unplotted.find("title=\"no test load of this name\">nowhere</span>"),
            std::string::npos);
  EXPECT_NE(unplotted.find("Driver_model Not Defined"), std::string::npos);
  EXPECT_NE(unplotted.find("No golden waveform: nothing to draw."), std::string::npos);
  const std::string network = Element(html, "test-load-1", "</section>");
  EXPECT_NE(network.find("<th>Zo</th><td class=\"num\">50 Ω</td>"), std::string::npos);
  EXPECT_NE(network.find("<th>V_term1</th><td class=\"num\">1.5 V</td><td class=\"num na\">NA"),
            std::string::npos);
  EXPECT_NE(network.find("Td requires Zo"), std::string::npos);
  EXPECT_NE(Element(html, "f-3", "</tr>").find("href=\"#test-load-1\""), std::string::npos);
  EXPECT_NE(html.find("<a href=\"#test-data-2\">Test data d2</a>"), std::string::npos);
}

TEST(Page, AnAlgorithmicModelListsItsFilesAndMarksThoseNotFound) {
  Document d = Base();
  Model m;
  m.name = "serdes";
  m.line = 10;
  AlgorithmicModel section;
  section.line = 20;
  section.executables = {{"Executable_Tx", "Linux_gcc_64", "tx.so", "tx.ami", true, true, 21},
                         {"Executable_Rx", "Linux_gcc_64", "rx.so", "", false, false, 22}};
  m.algorithmic_model = section;
  d.models.push_back(m);
  d.result.findings.push_back(At(22, "about the Rx line"));
  const std::string html = page(d, PageOptions{"t.ibs", {}});
  const std::string box = Element(html, "model-1-algorithmic-model", "</div>");
  EXPECT_NE(box.find("<td>Executable_Tx</td><td>Linux_gcc_64</td><td>tx.so</td><td>tx.ami</td>"),
            std::string::npos);
  EXPECT_NE(box.find("title=\"not found beside the .ibs file\">rx.so</span>"), std::string::npos);
  EXPECT_NE(box.find("<span class=\"na\">not given</span>"), std::string::npos);
  EXPECT_NE(box.find("Files marked were not found"), std::string::npos);
  EXPECT_NE(Element(html, "f-1", "</tr>").find("Model serdes · [Algorithmic Model]"),
            std::string::npos);
}

}  // namespace
