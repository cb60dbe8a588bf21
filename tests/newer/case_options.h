// case_options.h — the options an end-to-end case is checked with: the cases under
// cases/newer/ are those of the rules of IBIS 3.0 and later, which a check applies only when
// asked to.
#pragma once

#include <filesystem>
#include <string>

#include "vortanik/vortanik.hpp"

inline bool IsNewerVersionsCase(const std::filesystem::path &caseDirectory) {
  const std::string szPath = caseDirectory.lexically_normal().generic_string();
  return szPath.find("/cases/newer/") != std::string::npos;
}

inline vortanik::Options CaseOptions(const std::filesystem::path &caseDirectory) {
  vortanik::Options options;
  options.newer_versions = IsNewerVersionsCase(caseDirectory);
  return options;
}
