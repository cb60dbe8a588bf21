// main.cpp — process entry: makes standard output one large buffer, then runs the driver.
#include <cstdio>

#include "driver/driver.h"

int main(int argc, char *argv[]) {
  static char acOutput[1 << 16];
  std::setvbuf(stdout, acOutput, _IOFBF, sizeof acOutput);
  return DRV_Main(argc, argv);
}
