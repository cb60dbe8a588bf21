// algorithmic.cpp — a model's [Algorithmic Model] on the page: a row per executable line with
// its platform and its two files, each marked when it was not found beside the .ibs file (the
// checker only looks for them; nothing of them is read).
#include "algorithmic.hpp"

#include "text.hpp"

namespace vortanik::plot {

namespace {

void FileCell(std::string &out, const std::string &name, bool found) {
  out += "<td>";
  if (name.empty()) {
    out += "<span class=\"na\">not given</span>";
  } else if (found) {
    append_escaped(out, name);
  } else {
    out += "<span class=\"missing\" title=\"not found beside the .ibs file\">";
    append_escaped(out, name);
    out += "</span>";
  }
  out += "</td>";
}

}  // namespace

void write_algorithmic_box(const Model &model, const Owner &owner, PagePart &part) {
  if (!model.algorithmic_model) return;
  const AlgorithmicModel &section = *model.algorithmic_model;
  std::string &out = part.text();
  out += "<div class=\"box\" id=\"" + owner.anchor +
         "-algorithmic-model\"><h4>[Algorithmic Model]</h4>";
  if (section.executables.empty()) {
    out += "<p class=\"meta\">No executable line.</p></div>";
    return;
  }
  out +=
      "<table><thead><tr><th>Sub-parameter</th><th>Platform_Compiler_Bits</th>"
      "<th>Executable model file</th><th>AMI parameter file</th></tr></thead><tbody>";
  bool missing = false;
  for (const AlgorithmicExecutable &line : section.executables) {
    missing = missing ||
              (!line.executable_model_file.empty() && !line.executable_model_file_found) ||
              (!line.ami_parameter_file.empty() && !line.ami_parameter_file_found);
    out += "<tr><td>";
    append_escaped(out, line.kind);
    out += "</td><td>";
    if (line.platform_compiler_bits.empty()) {
      out += "<span class=\"na\">not given</span>";
    } else {
      append_escaped(out, line.platform_compiler_bits);
    }
    out += "</td>";
    FileCell(out, line.executable_model_file, line.executable_model_file_found);
    FileCell(out, line.ami_parameter_file, line.ami_parameter_file_found);
    out += "</tr>";
  }
  out += "</tbody></table>";
  if (missing) {
    out +=
        "<p class=\"meta\">Files marked were not found beside the .ibs file (they are looked "
        "for, never opened).</p>";
  }
  out += "</div>";
}

std::vector<PartPlace> algorithmic_places(const Model &model) {
  if (!model.algorithmic_model) return {};
  return {{model.algorithmic_model->line, "algorithmic-model", "[Algorithmic Model]"}};
}

}  // namespace vortanik::plot
