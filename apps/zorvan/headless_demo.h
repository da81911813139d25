#pragma once
// The headless demo: opens the game scene on the next levels of a mode and plays each one through
// the real input path with the solver's moves, printing what happens. It keeps its progress and
// its log in the data folder's "headless-demo" folder, apart from the player's.
#include <ostream>
#include <string>
#include <vector>

struct HeadlessDemoLimits {
  // Frames to wait after the winning move for LevelCompleted (60 s of play).
  int completionFrames = 60 * 60;
};

// The usage text, ending in a newline.
std::string HeadlessDemoUsage(const std::string& program);

// Runs the demo with the options that follow the program name ("--mode Hard", "--levels 5",
// "--help"). Reports go to `out`, usage errors to `err`. Returns the exit status: 0 when every
// level asked for was won or the mode has no level left, 1 when a level was not won or the
// mode's levels could not be read, 2 for a usage error.
int RunHeadlessDemo(const std::string& program, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err, const HeadlessDemoLimits& limits = {});
