// pkg.h — a component's [Package]: the lumped R_pkg, L_pkg and C_pkg triples.
#pragma once

#include <optional>

#include "rng/rng.h"

struct PKG {
  std::optional<RNG> pRPkg;  // ohms; empty until a line for it was read
  std::optional<RNG> pLPkg;  // henries
  std::optional<RNG> pCPkg;  // farads
};

// One sub-parameter line under [Package]: name, typical, minimum, maximum.
void PKG_ParseLine(PKG &pkg, const char *szText);

// At the end of the component: reports each sub-parameter never given, at the current line.
void PKG_CheckRequired(const PKG &pkg);
