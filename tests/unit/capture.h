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

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "parse/parse.h"

// A file in the temporary directory whose name no other test process uses (CTest runs test
// processes side by side), removed when the value goes.
class TempFile {
 public:
  explicit TempFile(const std::string &szContents) {
    static int iCounter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("vortanik_test_" + std::to_string(getpid()) + "_" + std::to_string(iCounter++) + ".ibs");
    std::ofstream out(path_, std::ios::binary);
    out << szContents;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  TempFile(const TempFile &) = delete;
  TempFile &operator=(const TempFile &) = delete;
  std::string Path() const { return path_.string(); }
  std::string Name() const { return path_.filename().string(); }

 private:
  std::filesystem::path path_;
};

// Findings carry the scanner's line number, which outlives a pass; scanning an empty file
// brings it back to 0 so expected texts do not depend on which tests ran before.
inline void ResetLineNumber() {
  TempFile empty("");
  CaptureOutput([&] { PARSE_File(empty.Path().c_str(), MODE_IBS); });
}

// Output of code that reports findings made outside any pass (line number 0).
template <typename F>
std::string CaptureFindings(F &&body) {
  ResetLineNumber();
  return CaptureOutput(body);
}
