// pkg.h — a component's [Package]: the lumped R_pkg, L_pkg and C_pkg triples.
#pragma once

#include <optional>

#include "rng/rng.h"

struct PKG {
  std::optional<RNG> pRPkg;  // ohms; empty until a line for it was read
  std::optional<RNG> pLPkg;  // henries
  std::optional<RNG> pCPkg;  // farads
};
