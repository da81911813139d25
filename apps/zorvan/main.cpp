// Zorvan. Opens the game in a window (window.h); with --headless it runs the headless demo
// instead (headless_demo.h); --version and --help print and end without opening anything.
#include <iostream>
#include <string>
#include <vector>

#include "apps/zorvan/headless_demo.h"
#include "apps/zorvan/window.h"

namespace {

// The options are parsed elsewhere, the window's in window.cpp and the demo's in
// headless_demo.cpp, so a new option or a changed default must be repeated here by hand.
const char kHelp[] =
    "usage: zorvan [--fullscreen] [--frames N]\n"
    "       zorvan --headless [--mode Easy|Normal|Hard] [--levels N] [--help]\n"
    "       zorvan --version | --help\n"
    "\n"
    "Options:\n"
    "  --fullscreen        start in full screen\n"
    "  --frames N          end after N frames\n"
    "  --headless          play levels without a window with the solver's moves (the demo);\n"
    "                      --mode picks the mode (default Easy), --levels how many (default 3)\n"
    "  --version           print the version and end\n"
    "  --help, -h          print this and end\n"
    "\n"
    "Environment:\n"
    "  ZORVAN_DATA_DIR     the folder for progress, settings and logs\n"
    "                      (default $XDG_DATA_HOME/zorvan, else ~/.local/share/zorvan)\n"
    "  ZORVAN_ASSETS_DIR   the folder of the game's assets (default: ../share/zorvan/assets\n"
    "                      beside the program when it is there, else the build's assets)\n"
    "  ZORVAN_REDUCE_MOTION  1 asks for reduced motion, 0 refuses it (default: the desktop's)\n";

}  // namespace

int main(int argc, char** argv) {
  // Counts only as the sole argument: "zorvan --version --fullscreen" goes on to the window's
  // parser, which refuses it with status 2.
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "zorvan " << ZORVAN_VERSION << "\n";
    return 0;
  }
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kHelp;
    return 0;
  }
  // --headless must come first; after another option it reaches the window's parser as an unknown
  // one. The argc test stands first so that argv[1] is not read when there are no arguments.
  if (argc < 2 || std::string(argv[1]) != "--headless") return RunWindowedGame(argc, argv);
  // Skips the program's name and --headless: "zorvan --headless --levels 5" passes on "--levels"
  // and "5".
  const std::vector<std::string> args(argv + 2, argv + argc);
  return RunHeadlessDemo("zorvan --headless", args, std::cout, std::cerr);
}
