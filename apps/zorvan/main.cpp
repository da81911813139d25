// Zorvan. The screens and the window come later; until then this runs the headless demo
// (headless_demo.h): zorvan [--mode Easy|Normal|Hard] [--levels N] [--help]
#include <iostream>
#include <string>
#include <vector>

#include "apps/zorvan/headless_demo.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunHeadlessDemo(argc > 0 ? argv[0] : "zorvan", args, std::cout, std::cerr);
}
