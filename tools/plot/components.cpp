// components.cpp — the components' section of the report: a record per [Component] with its
// package, its findings and its tables of pins. Every text of the file goes through
// append_escaped; ids are made of indices only.
#include "components.hpp"

#include "package_models.hpp"
#include "text.hpp"

namespace vortanik::plot {

namespace {

// Lists longer than this are collapsed.
constexpr size_t kOpenPins = 64;

void Text(std::string &out, std::string_view raw) { append_escaped(out, raw); }

void PinTable(const Component &component, PagePart &part) {
  std::string &out = part.text();
  const bool open = component.pins.size() <= kOpenPins;
  out += open ? "<details open>" : "<details>";
  out += "<summary>Pins (" + count_text(component.pins.size()) + ")</summary>";
  if (!component.pins.empty()) {
    out +=
        "<div class=\"scroll\"><table class=\"pins\"><thead><tr><th>Pin</th><th>Signal</th>"
        "<th>Model</th><th class=\"num\">R_pin</th><th class=\"num\">L_pin</th>"
        "<th class=\"num\">C_pin</th></tr></thead><tbody>";
    for (const Pin &pin : component.pins) {
      out += "<tr><td>";
      Text(out, pin.name);
      out += "</td><td>";
      Text(out, pin.signal);
      out += "</td><td>";
      part.model_link(pin.model);
      out += "</td>";
      append_value_cell(out, pin.r_pin, "Ω");
      append_value_cell(out, pin.l_pin, "H");
      append_value_cell(out, pin.c_pin, "F");
      out += "</tr>\n";
      part.flush();
    }
    out += "</tbody></table></div>";
  }
  out += "</details>";
  if (!component.pin_mappings.empty()) {
    out += component.pin_mappings.size() <= kOpenPins ? "<details open>" : "<details>";
    out += "<summary>Pin mapping (" + count_text(component.pin_mappings.size()) +
           ")</summary><div class=\"scroll\"><table><thead><tr><th>Pin</th>"
           "<th>pulldown_ref</th><th>pullup_ref</th><th>gnd_clamp_ref</th>"
           "<th>power_clamp_ref</th></tr></thead><tbody>";
    for (const PinMapping &mapping : component.pin_mappings) {
      out += "<tr>";
      for (const std::string *cell : {&mapping.pin, &mapping.pulldown_ref, &mapping.pullup_ref,
                                      &mapping.gnd_clamp_ref, &mapping.power_clamp_ref}) {
        out += "<td>";
        Text(out, *cell);
        out += "</td>";
      }
      out += "</tr>\n";
      part.flush();
    }
    out += "</tbody></table></div></details>";
  }
  if (!component.diff_pins.empty()) {
    out += component.diff_pins.size() <= kOpenPins ? "<details open>" : "<details>";
    out += "<summary>Differential pins (" + count_text(component.diff_pins.size()) +
           ")</summary><div class=\"scroll\"><table><thead><tr><th>Pin</th><th>inv_pin</th>"
           "<th class=\"num\">vdiff</th><th class=\"num\">tdelay_typ</th>"
           "<th class=\"num\">tdelay_min</th><th class=\"num\">tdelay_max</th></tr></thead>"
           "<tbody>";
    for (const DiffPin &pin : component.diff_pins) {
      out += "<tr><td>";
      Text(out, pin.pin);
      out += "</td><td>";
      Text(out, pin.inv_pin);
      out += "</td>";
      append_value_cell(out, pin.vdiff, "V");
      append_value_cell(out, pin.tdelay_typ, "s");
      append_value_cell(out, pin.tdelay_min, "s");
      append_value_cell(out, pin.tdelay_max, "s");
      out += "</tr>\n";
      part.flush();
    }
    out += "</tbody></table></div></details>";
  }
}

}  // namespace

std::string component_anchor(size_t c) { return "component-" + std::to_string(c + 1); }

std::vector<PartRecord> component_records(const Document &document) {
  std::vector<PartRecord> records;
  for (size_t c = 0; c < document.components.size(); ++c) {
    const Component &component = document.components[c];
    const std::string anchor = component_anchor(c), label = "Component " + component.name;
    records.push_back({component.line, anchor, label, anchor, "CMPT '", component.name});
    records.push_back({0, anchor, label, anchor, "Component '", component.name});
  }
  return records;
}

void component_contents(const Document &document, const PageIndex &, PagePart &part) {
  std::string &out = part.text();
  for (size_t c = 0; c < document.components.size(); ++c) {
    out += "<a href=\"#" + component_anchor(c) + "\">Component ";
    Text(out, document.components[c].name);
    out += "</a>";
  }
}

void write_components(const Document &document, const PageIndex &index, PagePart &part) {
  if (document.components.empty()) return;
  std::string &out = part.text();
  out += "<section id=\"components\"><h2>Components</h2>\n";
  for (size_t c = 0; c < document.components.size(); ++c) {
    const Component &component = document.components[c];
    const std::string anchor = component_anchor(c);
    out += "<section class=\"record component\" id=\"" + anchor + "\"><h3>Component ";
    Text(out, component.name);
    out += "</h3><p class=\"meta\">Manufacturer: ";
    if (component.manufacturer.empty()) {
      out += "<span class=\"na\">not given</span>";
    } else {
      Text(out, component.manufacturer);
    }
    out += " · line " + std::to_string(component.line);
    if (!component.package_model.empty()) {
      out += " · package model ";
      const auto it = index.packages.find(component.package_model);
      if (it != index.packages.end()) {
        out += "<a href=\"#" + package_model_anchor(it->second) + "\">";
        Text(out, component.package_model);
        out += "</a>";
      } else {
        out += "<span class=\"missing\">";
        Text(out, component.package_model);
        out += "</span>";
      }
    }
    out += "</p><div class=\"top\"><div class=\"box\"><h4>Package</h4>";
    if (component.package) {
      out +=
          "<table><tr><th></th><th class=\"num\">typ</th><th class=\"num\">min</th>"
          "<th class=\"num\">max</th></tr>";
      part.triple_row("R_pkg", component.package->r_pkg, "Ω");
      part.triple_row("L_pkg", component.package->l_pkg, "H");
      part.triple_row("C_pkg", component.package->c_pkg, "F");
      out += "</table>";
    } else {
      out += "<p class=\"meta\">No [Package].</p>";
    }
    out += "</div>";
    part.finding_box(anchor);
    out += "</div>";
    PinTable(component, part);
    out += "</section>\n";
    part.flush();
  }
  out += "</section>\n";
}

}  // namespace vortanik::plot
