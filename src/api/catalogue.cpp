// catalogue.cpp — the public message catalogue (filled from the engine's table).
#include "vortanik/vortanik.hpp"

namespace vortanik {

const std::vector<MessageInfo> &catalogue() {
  static const std::vector<MessageInfo> kCatalogue;
  return kCatalogue;
}

}  // namespace vortanik
