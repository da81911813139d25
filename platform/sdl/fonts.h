#pragma once
// The fonts the desktop draws text with: DejaVu Sans from the system's font folder (Debian's
// fonts-dejavu-core), found when the first text is drawn.
#include <string>

namespace engine::sdl {

struct FontPaths {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace engine::sdl
