// capture.h — runs a piece of code and returns what it printed on standard output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

template <typename F>
std::string CaptureOutput(F &&body) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  body();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

#include <filesystem>
#include <fstream>

#include "parse/parse.h"

// Findings carry the scanner's line number, which outlives a pass; scanning an empty file
// brings it back to 0 so expected texts do not depend on which tests ran before.
inline void ResetLineNumber() {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "vortanik_empty.ibs";
  { std::ofstream out(path, std::ios::binary); }
  CaptureOutput([&] { PARSE_File(path.string().c_str(), MODE_IBS); });
  std::filesystem::remove(path);
}

// Output of code that reports findings made outside any pass (line number 0).
template <typename F>
std::string CaptureFindings(F &&body) {
  ResetLineNumber();
  return CaptureOutput(body);
}
