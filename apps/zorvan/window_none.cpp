// A build without the desktop backend (ZORVAN_WITH_SDL=OFF) has no window to open.
#include <cstdio>

#include "apps/zorvan/window.h"

int RunWindowedGame(int /*argc*/, char** /*argv*/) {
  std::fprintf(stderr, "zorvan: built without a window (ZORVAN_WITH_SDL=OFF); try --headless\n");
  return 1;
}
