// run.h — the library's one way into the engine: a whole run on this thread, collected.
#pragma once

#include <string>

#include "driver/driver.h"
#include "vortanik/vortanik.hpp"

namespace vortanik {

// Runs the engine on the path as check_file does; hook, when set, sees what a 2.1 run read.
Result RunCheck(const std::string &path, const Options &options, const DRV_READ_HOOK &hook);

}  // namespace vortanik
