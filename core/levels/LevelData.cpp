#include "core/levels/LevelData.h"

std::string_view GameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Easy:
      return "Easy";
    case GameMode::Normal:
      return "Normal";
    case GameMode::Hard:
      return "Hard";
  }
  return "Unknown";
}
