// selectors.cpp — the model selectors on the page. A selector is a name the pins use in place of
// a model's, so its entries link to the models' own sections, and each model names the
// selectors it is a mode of: a reader can go either way.
#include "selectors.hpp"

#include "text.hpp"

namespace vortanik::plot {

namespace {

void SelectorLink(const Document &document, size_t s, std::string &out) {
  out += "<a href=\"#" + model_selector_anchor(s) + "\">";
  append_escaped(out, document.model_selectors[s].name);
  out += "</a>";
}

}  // namespace

std::string model_selector_anchor(size_t s) { return "model-selector-" + std::to_string(s + 1); }

std::unordered_map<std::string, std::vector<size_t>> model_selectors_listing(
    const Document &document) {
  std::unordered_map<std::string, std::vector<size_t>> listing;
  for (size_t s = 0; s < document.model_selectors.size(); ++s) {
    for (const ModelSelectorEntry &entry : document.model_selectors[s].entries) {
      std::vector<size_t> &selectors = listing[entry.model];
      // A selector that lists a model twice is named once beside it.
      if (selectors.empty() || selectors.back() != s) selectors.push_back(s);
    }
  }
  return listing;
}

std::vector<PartRecord> model_selector_records(const Document &document) {
  std::vector<PartRecord> records;
  for (size_t s = 0; s < document.model_selectors.size(); ++s) {
    const ModelSelector &selector = document.model_selectors[s];
    const std::string anchor = model_selector_anchor(s), label = "Model selector " + selector.name;
    records.push_back({selector.line, anchor, label, anchor, "Model selector '", selector.name});
    for (const ModelSelectorEntry &entry : selector.entries) {
      records.push_back({entry.line, anchor, label + " · " + entry.model, anchor});
    }
  }
  return records;
}

void model_selector_contents(const Document &document, PagePart &part) {
  std::string &out = part.text();
  for (size_t s = 0; s < document.model_selectors.size(); ++s) {
    out += "<a href=\"#" + model_selector_anchor(s) + "\">Model selector ";
    append_escaped(out, document.model_selectors[s].name);
    out += "</a>";
  }
}

void write_model_selectors(const Document &document, PagePart &part) {
  if (document.model_selectors.empty()) return;
  part.text() += "<section id=\"model-selectors\"><h2>Model selectors</h2>\n";
  for (size_t s = 0; s < document.model_selectors.size(); ++s) {
    const ModelSelector &selector = document.model_selectors[s];
    const std::string anchor = model_selector_anchor(s);
    std::string &out = part.text();
    out += "<section class=\"record model-selector\" id=\"" + anchor + "\"><h3>Model selector ";
    append_escaped(out, selector.name);
    out += "</h3><p class=\"meta\">line " + std::to_string(selector.line) + " · " +
           plural(selector.entries.size(), "model", "models") +
           "</p><div class=\"top\"><div class=\"box\">";
    if (selector.entries.empty()) {
      out += "<p class=\"meta\">No model listed.</p>";
    } else {
      out +=
          "<table class=\"selector\"><thead><tr><th>Model</th><th>Description</th></tr></thead>"
          "<tbody>";
      for (size_t e = 0; e < selector.entries.size(); ++e) {
        const ModelSelectorEntry &entry = selector.entries[e];
        part.text() += "<tr><td>";
        part.model_link(entry.model);
        std::string &row = part.text();
        // The format makes the first entry the one a tool takes unless told otherwise.
        if (e == 0) row += " <span class=\"tag\">default</span>";
        row += "</td><td>";
        if (entry.description.empty()) {
          row += "<span class=\"na\">not given</span>";
        } else {
          append_escaped(row, entry.description);
        }
        row += "</td></tr>";
      }
      part.text() += "</tbody></table>";
    }
    part.text() += "</div>";
    part.finding_box(anchor);
    part.text() += "</div></section>\n";
    part.flush();
  }
  part.text() += "</section>\n";
}

void write_listed_by(const Document &document, const std::vector<size_t> &selectors,
                     PagePart &part) {
  std::string &out = part.text();
  out += selectors.size() == 1 ? " · listed by model selector " : " · listed by model selectors ";
  for (size_t k = 0; k < selectors.size(); ++k) {
    if (k != 0) out += ", ";
    SelectorLink(document, selectors[k], out);
  }
}

}  // namespace vortanik::plot
