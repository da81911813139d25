// A build without the desktop backend (SDL2 was not found when it was configured) has no window to
// open.
#include <cstdio>

#include "apps/zorvan/window.h"

int RunWindowedGame(int /*argc*/, char** /*argv*/) {
  std::fprintf(stderr,
               "zorvan: built without a window (SDL2 was not found when it was configured); try "
               "--headless\n");
  return 1;
}
