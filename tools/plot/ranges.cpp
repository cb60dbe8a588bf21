// ranges.cpp — the operating range of a VI table and its curves cut to it.
#include "ranges.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "text.hpp"

namespace vortanik::plot {

namespace {

// A rail: the reference keyword's typ when given, else the fallback's.
struct Rail {
  std::optional<double> volts;
  std::string named;  // "[Pullup Reference] typ 3.3 V"
};

Rail RailOf(const std::optional<TypMinMax> &reference, const char *reference_name,
            const std::optional<TypMinMax> &fallback, const char *fallback_name) {
  if (reference && reference->typ) {
    return {reference->typ,
            std::string(reference_name) + " typ " + engineering(*reference->typ, "V")};
  }
  if (fallback_name == nullptr) return {0.0, "0 V"};
  if (fallback && fallback->typ) {
    return {fallback->typ, std::string(fallback_name) + " typ " + engineering(*fallback->typ, "V")};
  }
  return {};
}

}  // namespace

bool is_ecl(const Model &model) {
  std::string upper;
  for (const char c : model.model_type)
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("ECL") != std::string::npos;
}

std::optional<PinAxis> pin_axis(const Model &model, std::string_view table) {
  if (is_ecl(model)) return std::nullopt;
  Rail rail;
  bool down = true;
  if (table == "pullup") {
    rail = RailOf(model.pullup_reference, "[Pullup Reference]", model.voltage_range,
                  "[Voltage Range]");
  } else if (table == "power-clamp") {
    rail = RailOf(model.power_clamp_reference, "[POWER Clamp Reference]", model.voltage_range,
                  "[Voltage Range]");
  } else if (table == "pulldown") {
    rail = RailOf(model.pulldown_reference, "[Pulldown Reference]", {}, nullptr);
    down = false;
  } else if (table == "gnd-clamp") {
    rail = RailOf(model.gnd_clamp_reference, "[GND Clamp Reference]", {}, nullptr);
    down = false;
  } else {
    return std::nullopt;
  }
  if (!rail.volts || !drawable(*rail.volts)) return std::nullopt;
  return PinAxis{*rail.volts, down, rail.named};
}

std::optional<OperatingRange> operating_range(const Model &model, std::string_view table) {
  if (is_ecl(model)) return std::nullopt;
  const bool stage = table == "pulldown" || table == "pullup";
  if (!stage && table != "gnd-clamp" && table != "power-clamp") return std::nullopt;
  const Rail upper = stage ? RailOf(model.pullup_reference, "[Pullup Reference]",
                                    model.voltage_range, "[Voltage Range]")
                           : RailOf(model.power_clamp_reference, "[POWER Clamp Reference]",
                                    model.voltage_range, "[Voltage Range]");
  const Rail lower = stage
                         ? RailOf(model.pulldown_reference, "[Pulldown Reference]", {}, nullptr)
                         : RailOf(model.gnd_clamp_reference, "[GND Clamp Reference]", {}, nullptr);
  if (!upper.volts || !lower.volts) return std::nullopt;
  const double span = *upper.volts - *lower.volts;
  if (!(span > 0.0) || !drawable(span)) return std::nullopt;
  return OperatingRange{0.0, span, "between " + upper.named + " and " + lower.named};
}

bool squeezes(double lo, double hi, const OperatingRange &range) {
  return range.hi - range.lo < (hi - lo) / 2 && lo < range.hi && hi > range.lo;
}

std::vector<Series> clip_series(const std::vector<Series> &series, double lo, double hi) {
  std::vector<Series> out;
  const auto inside = [&](const Point &p) { return p.x >= lo && p.x <= hi; };
  for (const Series &curve : series) {
    Series stretch{curve.key, curve.color, curve.dash, {}};
    const auto close = [&] {
      if (!stretch.points.empty()) out.push_back(stretch);
      stretch.points.clear();
    };
    const std::vector<Point> &points = curve.points;
    for (size_t i = 0; i < points.size(); ++i) {
      const Point &p = points[i];
      if (i > 0) {
        // The ends of the range the line from the previous point passes through, nearest first;
        // each takes the line into the range or out of it.
        const Point &q = points[i - 1];
        double ends[2];
        int count = 0;
        for (const double end : {lo, hi}) {
          if ((q.x < end && p.x > end) || (q.x > end && p.x < end)) ends[count++] = end;
        }
        if (count == 2 && std::abs(ends[0] - q.x) > std::abs(ends[1] - q.x)) {
          std::swap(ends[0], ends[1]);
        }
        bool in = inside(q);
        for (int k = 0; k < count; ++k) {
          const double t = (ends[k] - q.x) / (p.x - q.x);
          stretch.points.push_back({ends[k], q.y + t * (p.y - q.y)});
          in = !in;
          if (!in) close();
        }
      }
      if (inside(p)) {
        stretch.points.push_back(p);
      } else {
        close();
      }
    }
    close();
  }
  return out;
}

}  // namespace vortanik::plot
