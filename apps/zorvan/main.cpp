// Zorvan. Opens the game in a window (window.h); with --headless it runs the headless demo
// instead (headless_demo.h): zorvan --headless [--mode Easy|Normal|Hard] [--levels N] [--help]
#include <iostream>
#include <string>
#include <vector>

#include "apps/zorvan/headless_demo.h"
#include "apps/zorvan/window.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "--headless") return RunWindowedGame(argc, argv);
  const std::vector<std::string> args(argv + 2, argv + argc);
  return RunHeadlessDemo("zorvan --headless", args, std::cout, std::cerr);
}
