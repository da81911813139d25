#pragma once
// The checks of a saved picture of the window at a step of the window test.
#include <SDL.h>

#include "xvfb/probe_game.h"

namespace probe {

struct CheckCount {
  int checks = 0;
  int problems = 0;
};

// Checks the picture of step `index` against what the headless game shows there; each problem
// goes to standard error, one a line.
CheckCount CheckPicture(Game& g, int index, const SDL_Surface* shot);

}  // namespace probe
