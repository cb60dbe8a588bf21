// The name the usage line shows for the path the program was started by.
#include <gtest/gtest.h>

#include <string>

#include "driver/program_name.h"

namespace {

TEST(ProgramName, DropsDirectoryAndExtension) {
  const std::pair<const char *, const char *> cases[] = {
      {"C:\\tools\\checker.exe", "checker"},
      {"/usr/local/bin/vortanik", "vortanik"},
      {"./vortanik", "vortanik"},
      {"vortanik", "vortanik"},
      {"/opt/v2.1/vortanik", "vortanik"},  // a period in the directory does not count
      {"archive.tar.gz", "archive.tar"},   // only the last period cuts
      {"dir/", ""},
      {"", ""},
  };
  for (const auto &[szArgv0, szName] : cases) {
    std::string szBuffer = szArgv0;
    EXPECT_STREQ(DRV_ProgramName(szBuffer.data()), szName) << szArgv0;
  }
}

}  // namespace
