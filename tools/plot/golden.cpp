// golden.cpp — the golden waveforms' part of the page: a record per [Test Data] with its
// sub-parameters and the plots of its waveforms, a record per [Test Load] with its elements.
// Every text of the file goes through append_escaped; ids are made of indices only.
#include "golden.hpp"

#include <iterator>
#include <optional>
#include <unordered_map>

#include "text.hpp"

namespace vortanik::plot {

const GoldenKeyword kGoldenKeywords[8] = {
    {"rising-near", "golden-rising-near", "[Rising Waveform Near]", "Rising waveform near",
     &TestData::rising_waveform_near},
    {"falling-near", "golden-falling-near", "[Falling Waveform Near]", "Falling waveform near",
     &TestData::falling_waveform_near},
    {"rising-far", "golden-rising-far", "[Rising Waveform Far]", "Rising waveform far",
     &TestData::rising_waveform_far},
    {"falling-far", "golden-falling-far", "[Falling Waveform Far]", "Falling waveform far",
     &TestData::falling_waveform_far},
    {"diff-rising-near", "golden-diff-rising-near", "[Diff Rising Waveform Near]",
     "Differential rising waveform near", &TestData::diff_rising_waveform_near},
    {"diff-falling-near", "golden-diff-falling-near", "[Diff Falling Waveform Near]",
     "Differential falling waveform near", &TestData::diff_falling_waveform_near},
    {"diff-rising-far", "golden-diff-rising-far", "[Diff Rising Waveform Far]",
     "Differential rising waveform far", &TestData::diff_rising_waveform_far},
    {"diff-falling-far", "golden-diff-falling-far", "[Diff Falling Waveform Far]",
     "Differential falling waveform far", &TestData::diff_falling_waveform_far},
};

std::string test_data_anchor(size_t t) { return "test-data-" + std::to_string(t + 1); }
std::string test_load_anchor(size_t l) { return "test-load-" + std::to_string(l + 1); }

namespace {

void Text(std::string &out, std::string_view raw) { append_escaped(out, raw); }

void NotGiven(std::string &out) { out += "<span class=\"na\">not given</span>"; }

struct TestLoadElement {
  const char *label;
  const char *unit;
  const std::optional<double> TestLoad::*value;
};
// In the order the format lists them, from the near end to the far end.
constexpr TestLoadElement kElements[] = {
    {"C1_near", "F", &TestLoad::c1_near},
    {"Rs_near", "Ω", &TestLoad::rs_near},
    {"Ls_near", "H", &TestLoad::ls_near},
    {"C2_near", "F", &TestLoad::c2_near},
    {"Rp1_near", "Ω", &TestLoad::rp1_near},
    {"Rp2_near", "Ω", &TestLoad::rp2_near},
    {"Td", "s", &TestLoad::td},
    {"Zo", "Ω", &TestLoad::zo},
    {"Rp1_far", "Ω", &TestLoad::rp1_far},
    {"Rp2_far", "Ω", &TestLoad::rp2_far},
    {"C2_far", "F", &TestLoad::c2_far},
    {"Ls_far", "H", &TestLoad::ls_far},
    {"Rs_far", "Ω", &TestLoad::rs_far},
    {"C1_far", "F", &TestLoad::c1_far},
    {"R_diff_near", "Ω", &TestLoad::r_diff_near},
    {"R_diff_far", "Ω", &TestLoad::r_diff_far},
};

void Cell(std::string &out, const std::optional<double> &value, const char *unit) {
  if (value) {
    out += "<td class=\"num\">";
    Text(out, engineering(*value, unit));
  } else {
    out += "<td class=\"num na\">NA";
  }
  out += "</td>";
}

class GoldenWriter {
 public:
  GoldenWriter(const Document &document, PagePart &part)
      : out_(part.text()), doc_(document), part_(part) {
    for (size_t l = doc_.test_loads.size(); l-- > 0;) loads_[doc_.test_loads[l].name] = l;
  }

  void Write() {
    if (doc_.test_data.empty() && doc_.test_loads.empty()) return;
    out_ += "<section id=\"golden-waveforms\"><h2>Golden waveforms</h2>\n";
    for (size_t t = 0; t < doc_.test_data.size(); ++t) TestDataSection(t);
    for (size_t l = 0; l < doc_.test_loads.size(); ++l) TestLoadSection(l);
    out_ += "</section>\n";
  }

 private:
  void Heading(const char *kind, const std::string &anchor, const std::string &name,
               const std::string &type, unsigned long line) {
    out_ += "<section class=\"record golden\" id=\"" + anchor + "\"><h3>";
    out_ += kind;
    out_ += ' ';
    Text(out_, name);
    out_ += " <span class=\"tag\">";
    if (type.empty()) {
      out_ += "type not given";
    } else {
      Text(out_, type);
    }
    out_ += "</span></h3><p class=\"meta\">line " + std::to_string(line) + "</p>";
  }

  // A row of a keyword table: the sub-parameter and what it names, "not given" when nothing.
  void NameRow(const char *label, const std::string &value, bool model) {
    out_ += "<tr><th>";
    out_ += label;
    out_ += "</th><td>";
    if (value.empty()) {
      NotGiven(out_);
    } else if (model) {
      part_.model_link(value);
    } else {
      Text(out_, value);
    }
    out_ += "</td></tr>";
  }

  void TestLoadLink(const std::string &name) {
    const auto it = loads_.find(name);
    if (it != loads_.end()) {
      out_ += "<a href=\"#" + test_load_anchor(it->second) + "\">";
      Text(out_, name);
      out_ += "</a>";
    } else {
      out_ += "<span class=\"missing\" title=\"no test load of this name\">";
      Text(out_, name);
      out_ += "</span>";
    }
  }

  void TestDataSection(size_t t) {
    const TestData &data = doc_.test_data[t];
    const std::string anchor = test_data_anchor(t);
    Heading("Test data", anchor, data.name, data.test_data_type, data.line);
    out_ += "<div class=\"top\"><div class=\"box\"><h4>[Test Data]</h4><table class=\"kw\">";
    NameRow("Driver_model", data.driver_model, true);
    NameRow("Driver_model_inv", data.driver_model_inv, true);
    out_ += "<tr><th>Test_load</th><td>";
    if (data.test_load.empty()) {
      NotGiven(out_);
    } else {
      TestLoadLink(data.test_load);
    }
    out_ += "</td></tr></table></div>";
    part_.finding_box(anchor);
    out_ += "</div><div class=\"plots\">";
    bool any = false;
    const Owner owner{data.name, anchor, "golden-"};
    for (const GoldenKeyword &keyword : kGoldenKeywords) {
      const std::vector<GoldenWaveform> &waveforms = data.*keyword.tables;
      if (waveforms.empty()) continue;
      any = true;
      TimePlot plot{keyword.key,
                    keyword.title,
                    "Voltage",
                    "V",
                    "No waveform has a row with both a time and a voltage: nothing to draw.",
                    {}};
      for (size_t w = 0; w < waveforms.size(); ++w) {
        plot.tables.push_back({"Waveform " + std::to_string(w + 1), w + 1,
                               "line " + std::to_string(waveforms[w].line),
                               "w" + std::to_string(w + 1), static_cast<int>(w),
                               &waveforms[w].rows});
      }
      part_.time_plot(owner, plot, {});
      part_.flush();
    }
    out_ += "</div>";
    if (!any) out_ += "<p class=\"meta\">No golden waveform: nothing to draw.</p>";
    out_ += "</section>\n";
  }

  void TestLoadSection(size_t l) {
    const TestLoad &load = doc_.test_loads[l];
    const std::string anchor = test_load_anchor(l);
    Heading("Test load", anchor, load.name, load.test_load_type, load.line);
    out_ +=
        "<div class=\"top\"><div class=\"box\"><h4>Elements</h4><table><tr><th></th>"
        "<th class=\"num\">typ</th><th class=\"num\">min</th><th class=\"num\">max</th></tr>";
    bool any = false;
    for (const TestLoadElement &element : kElements) {
      const std::optional<double> &value = load.*element.value;
      if (!value) continue;
      any = true;
      out_ += "<tr><th>";
      out_ += element.label;
      out_ += "</th>";
      Cell(out_, value, element.unit);
      out_ += "<td></td><td></td></tr>";
    }
    for (const auto &[label, triple] :
         {std::pair<const char *, const std::optional<TypMinMax> *>{"V_term1", &load.v_term1},
          {"V_term2", &load.v_term2}}) {
      if (!*triple) continue;
      any = true;
      out_ += "<tr><th>";
      out_ += label;
      out_ += "</th>";
      Cell(out_, (*triple)->typ, "V");
      Cell(out_, (*triple)->min, "V");
      Cell(out_, (*triple)->max, "V");
      out_ += "</tr>";
    }
    out_ += "</table>";
    if (!any) {
      out_ +=
          "<p class=\"meta\">No element given: the series elements are shorted, the shunt ones "
          "open.</p>";
    }
    out_ += "<table class=\"kw\">";
    NameRow("Receiver_model", load.receiver_model, true);
    NameRow("Receiver_model_inv", load.receiver_model_inv, true);
    out_ += "</table></div>";
    part_.finding_box(anchor);
    out_ += "</div></section>\n";
  }

  std::string &out_;
  const Document &doc_;
  PagePart &part_;
  std::unordered_map<std::string, size_t> loads_;  // the first load of each name
};

}  // namespace

std::vector<PartRecord> golden_records(const Document &document) {
  std::vector<PartRecord> records;
  for (size_t t = 0; t < document.test_data.size(); ++t) {
    const TestData &data = document.test_data[t];
    const std::string anchor = test_data_anchor(t), label = "Test data " + data.name;
    records.push_back({data.line, anchor, label, anchor, "Test Data '", data.name});
    for (const GoldenKeyword &keyword : kGoldenKeywords) {
      const std::vector<GoldenWaveform> &waveforms = data.*keyword.tables;
      for (size_t w = 0; w < waveforms.size(); ++w) {
        records.push_back({waveforms[w].line, anchor + "-" + keyword.key,
                           label + " · " + keyword.keyword + " " + std::to_string(w + 1), anchor});
      }
    }
  }
  for (size_t l = 0; l < document.test_loads.size(); ++l) {
    const TestLoad &load = document.test_loads[l];
    const std::string anchor = test_load_anchor(l);
    records.push_back(
        {load.line, anchor, "Test load " + load.name, anchor, "Test Load '", load.name});
  }
  return records;
}

void write_golden(const Document &document, PagePart &part) {
  GoldenWriter(document, part).Write();
}

void golden_contents(const Document &document, PagePart &part) {
  std::string &out = part.text();
  for (size_t t = 0; t < document.test_data.size(); ++t) {
    out += "<a href=\"#" + test_data_anchor(t) + "\">Test data ";
    Text(out, document.test_data[t].name);
    out += "</a>";
  }
  for (size_t l = 0; l < document.test_loads.size(); ++l) {
    out += "<a href=\"#" + test_load_anchor(l) + "\">Test load ";
    Text(out, document.test_loads[l].name);
    out += "</a>";
  }
}

}  // namespace vortanik::plot
