// package_models.cpp — the package models' section of the report: a record per package model
// with its keywords, its pins, its findings and its matrices. Every text of the file goes
// through append_escaped; ids are made of indices only.
#include "package_models.hpp"

#include <optional>
#include <unordered_map>

#include "text.hpp"

namespace vortanik::plot {

namespace {

// A matrix is shown as a grid up to this many pins (open up to kOpenGridPins), as a list of its
// entries above, of which at most kListedEntries are written.
constexpr size_t kGridPins = 32;
constexpr size_t kOpenGridPins = 12;
constexpr size_t kListedEntries = 5000;
// Lists longer than this are collapsed.
constexpr size_t kOpenPins = 64;

void Text(std::string &out, std::string_view raw) { append_escaped(out, raw); }

struct MatrixRef {
  const char *key, *keyword, *title, *unit;
  const std::optional<Matrix> PackageModel::*matrix;
};
constexpr MatrixRef kMatrices[] = {
    {"r-matrix", "[Resistance Matrix]", "Resistance matrix", "Ω", &PackageModel::r_matrix},
    {"l-matrix", "[Inductance Matrix]", "Inductance matrix", "H", &PackageModel::l_matrix},
    {"c-matrix", "[Capacitance Matrix]", "Capacitance matrix", "F", &PackageModel::c_matrix},
};

void MatrixSection(const PackageModel &package, size_t p, const MatrixRef &ref,
                   const Matrix &matrix, PagePart &part) {
  std::string &out = part.text();
  const std::string anchor = package_model_anchor(p) + "-" + ref.key;
  const size_t pins = package.pin_names.size();
  std::unordered_map<std::string, size_t> index;
  for (size_t k = pins; k-- > 0;) index[package.pin_names[k]] = k;
  static const std::string kNoName;
  // The name of a column: entries carry places in the pin names, "" past the names given.
  const auto columnName = [&](size_t column) -> const std::string & {
    return column < pins ? package.pin_names[column] : kNoName;
  };
  const size_t entries = matrix.entry_count();
  bool placeable = pins <= kGridPins;
  for (size_t r = 0; placeable && r < matrix.rows.size(); ++r) {
    const MatrixRow &row = matrix.rows[r];
    placeable = row.values.empty() || index.count(row.pin) != 0;
    for (size_t k = 0; placeable && k < row.values.size(); ++k) {
      placeable = index.count(columnName(matrix.column(r, k))) != 0;
    }
  }
  out += "<div class=\"matrix\" id=\"" + anchor + "\">";
  out += placeable && pins <= kOpenGridPins ? "<details open>" : "<details>";
  out += "<summary>";
  out += ref.title;
  out += " — ";
  if (matrix.kind.empty()) {
    out += "type unknown";
  } else {
    Text(out, matrix.kind);
  }
  if (matrix.bandwidth) out += ", bandwidth " + std::to_string(*matrix.bandwidth);
  out += ", " + plural(entries, "entry", "entries") + " (line " + std::to_string(matrix.line) +
         ")</summary>";
  const auto value = [&](double v) { Text(out, engineering(v, ref.unit)); };
  if (entries == 0) {
    out += "<p class=\"meta\">No entries.</p>";
  } else if (placeable) {
    std::vector<std::optional<double>> grid(pins * pins);
    for (size_t r = 0; r < matrix.rows.size(); ++r) {
      const MatrixRow &row = matrix.rows[r];
      for (size_t k = 0; k < row.values.size(); ++k) {
        grid[index[row.pin] * pins + index[columnName(matrix.column(r, k))]] = row.values[k];
      }
    }
    out += "<div class=\"scroll\"><table class=\"grid\"><tr><th></th>";
    for (const std::string &name : package.pin_names) {
      out += "<th class=\"num\">";
      Text(out, name);
      out += "</th>";
    }
    out += "</tr>";
    for (size_t r = 0; r < pins; ++r) {
      out += "<tr><th>";
      Text(out, package.pin_names[r]);
      out += "</th>";
      for (size_t c = 0; c < pins; ++c) {
        out += "<td class=\"num\">";
        if (grid[r * pins + c]) value(*grid[r * pins + c]);
        out += "</td>";
      }
      out += "</tr>";
    }
    out += "</table></div>";
  } else {
    const size_t shown = std::min(entries, kListedEntries);
    if (shown < entries) {
      out += "<p class=\"meta\">The first " + count_text(shown) + " of " + count_text(entries) +
             " entries are listed.</p>";
    }
    out +=
        "<div class=\"scroll\"><table><thead><tr><th>Row</th><th>Column</th>"
        "<th class=\"num\">Value</th></tr></thead><tbody>";
    size_t listed = 0;
    for (size_t r = 0; r < matrix.rows.size() && listed < shown; ++r) {
      const MatrixRow &row = matrix.rows[r];
      for (size_t k = 0; k < row.values.size() && listed < shown; ++k, ++listed) {
        out += "<tr><td>";
        Text(out, row.pin);
        out += "</td><td>";
        Text(out, columnName(matrix.column(r, k)));
        out += "</td><td class=\"num\">";
        value(row.values[k]);
        out += "</td></tr>\n";
        part.flush();
      }
    }
    out += "</tbody></table></div>";
  }
  out += "</details></div>";
  part.flush();
}

}  // namespace

std::string package_model_anchor(size_t p) { return "package-model-" + std::to_string(p + 1); }

std::vector<PartRecord> package_model_records(const Document &document) {
  std::vector<PartRecord> records;
  for (size_t p = 0; p < document.package_models.size(); ++p) {
    const PackageModel &package = document.package_models[p];
    const std::string anchor = package_model_anchor(p), label = "Package model " + package.name;
    PartRecord record{package.line, anchor, label, anchor};
    record.file = package.file;
    records.push_back(record);
    for (const MatrixRef &ref : kMatrices) {
      if (const std::optional<Matrix> &matrix = package.*ref.matrix) {
        record.line = matrix->line;
        record.anchor = anchor + "-" + ref.key;
        record.label = label + " · " + ref.keyword;
        records.push_back(record);
      }
    }
  }
  return records;
}

void package_model_contents(const Document &document, const PageIndex &, PagePart &part) {
  std::string &out = part.text();
  for (size_t p = 0; p < document.package_models.size(); ++p) {
    out += "<a href=\"#" + package_model_anchor(p) + "\">Package model ";
    Text(out, document.package_models[p].name);
    out += "</a>";
  }
}

void write_package_models(const Document &document, const PageIndex &, PagePart &part) {
  if (document.package_models.empty()) return;
  std::string &out = part.text();
  out += "<section id=\"package-models\"><h2>Package models</h2>\n";
  for (size_t p = 0; p < document.package_models.size(); ++p) {
    const PackageModel &package = document.package_models[p];
    const std::string anchor = package_model_anchor(p);
    out += "<section class=\"record package-model\" id=\"" + anchor + "\"><h3>Package model ";
    Text(out, package.name);
    out += "</h3><p class=\"meta\">";
    Text(out, package.file);
    out += ", line " + std::to_string(package.line) +
           "</p><div class=\"top\"><div class=\"box\">"
           "<table class=\"kw\">";
    const auto row = [&](const char *label, const std::string &value) {
      out += "<tr><th>";
      out += label;
      out += "</th><td>";
      if (value.empty()) {
        out += "<span class=\"na\">not given</span>";
      } else {
        Text(out, value);
      }
      out += "</td></tr>";
    };
    row("[Manufacturer]", package.manufacturer);
    row("[OEM]", package.oem);
    row("[Description]", package.description);
    row("[Number of Pins]",
        package.number_of_pins ? std::to_string(*package.number_of_pins) : std::string());
    out += "</table>";
    out += package.pin_names.size() <= kOpenPins ? "<details open>" : "<details>";
    out += "<summary>[Pin Numbers] (" + count_text(package.pin_names.size()) + ")</summary><p>";
    for (size_t k = 0; k < package.pin_names.size(); ++k) {
      if (k != 0) out += ", ";
      Text(out, package.pin_names[k]);
      part.flush();
    }
    out += "</p></details></div>";
    part.finding_box(anchor);
    out += "</div>";
    bool any = false;
    for (const MatrixRef &ref : kMatrices) {
      if (const std::optional<Matrix> &matrix = package.*ref.matrix) {
        MatrixSection(package, p, ref, *matrix, part);
        any = true;
      }
    }
    if (!any) out += "<p class=\"meta\">No matrix.</p>";
    out += "</section>\n";
  }
  out += "</section>\n";
}

}  // namespace vortanik::plot
