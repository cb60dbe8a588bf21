// document.cpp — the request applied to a file's models, components and pins.
#include "document.hpp"

#include <cmath>
#include <set>

#include "names.hpp"
#include "unmodelled.hpp"

namespace vortanik::spice {

namespace {

const Component *FindComponent(const Document &document, const std::string &name) {
  for (const Component &component : document.components) {
    if (component.name == name) return &component;
  }
  return nullptr;
}

double PackageValue(const std::optional<double> &pin, const std::optional<Package> &package,
                    std::optional<TypMinMax> Package::*field, Corner corner) {
  if (pin && std::isfinite(*pin) && *pin >= 0) return *pin;
  if (!package) return 0.0;
  const std::optional<double> value = at_corner((*package).*field, corner);
  return value && std::isfinite(*value) && *value >= 0 ? *value : 0.0;
}

}  // namespace

std::vector<ModelExport> export_models(const Document &document, const Request &request, bool solve,
                                       std::string &error, std::vector<std::string> &notes) {
  std::vector<ModelExport> exports;
  const Component *component = nullptr;
  const Pin *pin = nullptr;
  const std::optional<std::string> &wanted = request.model;
  std::set<std::string> chosen;  // the models asked for; empty: all
  if (request.component || request.pin) {
    if (!request.component || !request.pin) {
      error = "--component and --pin go together";
      return exports;
    }
    component = FindComponent(document, *request.component);
    if (component == nullptr) {
      error = "the file has no [Component] " + *request.component;
      return exports;
    }
    for (const Pin &p : component->pins) {
      if (p.name == *request.pin) {
        pin = &p;
        break;
      }
    }
    if (pin == nullptr) {
      error = "[Component] " + component->name + " has no pin " + *request.pin;
      return exports;
    }
    // A pin whose model is a [Model Selector] takes any of the selector's models: each is
    // written behind the pin's package, or the one --model names.
    if (const ModelSelector *selector = find_selector(document, pin->model)) {
      for (const ModelSelectorEntry &entry : selector->entries) {
        if (!wanted || entry.model == *wanted) chosen.insert(entry.model);
      }
      if (chosen.empty()) {
        error = "pin " + pin->name + " of [Component] " + component->name +
                " uses [Model Selector] " + selector->name + ", which does not list " + *wanted;
        return exports;
      }
      if (!wanted) {
        notes.push_back("pin " + pin->name + " of [Component] " + component->name +
                        " uses [Model Selector] " + selector->name + ": each of its " +
                        std::to_string(selector->entries.size()) + " models is written, " +
                        selector->entries.front().model +
                        " the default; --model names the one to write");
      }
    } else if (wanted && *wanted != pin->model) {
      error = "pin " + pin->name + " of [Component] " + component->name + " uses model " +
              pin->model + ", not " + *wanted;
      return exports;
    } else {
      chosen.insert(pin->model);
    }
  } else if (wanted) {
    chosen.insert(*wanted);
  }

  std::set<std::string> used;
  for (const Model &model : document.models) {
    // Every model's name is taken in file order, whether asked for or not, so that a model's
    // identifier does not depend on which others are written.
    const std::string id = spice_name(model.name, used);
    if (!chosen.empty() && chosen.count(model.name) == 0) continue;
    ModelExport e;
    e.model = &model;
    e.spice_name = id;
    e.kind = model_kind(model.model_type);
    if (request.corner) {
      e.corners = {*request.corner};
    } else {
      for (const Corner corner : kCorners) {
        if (corner_has_data(model, corner)) e.corners.push_back(corner);
      }
    }
    std::vector<Buffer> buffers;
    // Each problem once, with the corners it is found at.
    std::vector<std::pair<std::string, std::string>> found;
    for (const Corner corner : e.corners) {
      std::vector<std::string> problems;
      std::optional<Buffer> buffer = make_buffer(model, corner, problems);
      for (const std::string &p : problems) {
        auto it = found.begin();
        while (it != found.end() && it->first != p) ++it;
        if (it == found.end()) {
          found.emplace_back(p, corner_name(corner));
        } else {
          it->second += std::string(", ") + corner_name(corner);
        }
      }
      if (buffer) {
        const std::string data = model_data_not_in_circuit(model);
        if (!data.empty()) buffer->notes.push_back(data);
        buffers.push_back(std::move(*buffer));
      }
    }
    for (const auto &[text, corners] : found) e.problems.push_back(text + " (" + corners + ")");
    if (e.problems.empty() && solve) {
      for (Buffer &buffer : buffers) {
        std::optional<PackageParasitics> package;
        if (pin != nullptr) {
          PackageParasitics p;
          p.component = component->name;
          p.pin = pin->name;
          p.r = PackageValue(pin->r_pin, component->package, &Package::r_pkg, buffer.corner);
          p.l = PackageValue(pin->l_pin, component->package, &Package::l_pkg, buffer.corner);
          p.c = PackageValue(pin->c_pin, component->package, &Package::c_pkg, buffer.corner);
          package = p;
        }
        e.subcircuits.push_back(make_subcircuit(std::move(buffer), package, id));
      }
    }
    exports.push_back(std::move(e));
  }
  if (!chosen.empty() && exports.empty()) {
    error = "the file has no [Model] " + *chosen.begin();
    if (pin != nullptr) {
      error = "pin " + pin->name + " of [Component] " + component->name + " uses " + pin->model +
              ", which is no [Model] or [Model Selector] of the file";
    }
  }
  if (chosen.empty() && exports.empty()) error = "the file holds no [Model]";
  return exports;
}

std::string netlist_text(const std::vector<ModelExport> &exports, const std::string &input_name,
                         const std::vector<std::string> &notes) {
  std::string out = netlist_head(input_name, notes);
  for (const ModelExport &e : exports) {
    for (const Subcircuit &s : e.subcircuits) out += subcircuit_text(s);
  }
  return out;
}

}  // namespace vortanik::spice
