// zorvan_driver: the game headless under a line protocol (driver.h); see the README.
//   zorvan_driver [--seed N] [--size WxH] [--language CODE] [--help] < commands
#include <iostream>
#include <string>
#include <vector>

#include "apps/driver/driver.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return driver::RunDriver(argc > 0 ? argv[0] : "zorvan_driver", args, std::cin, std::cout,
                           std::cerr);
}
