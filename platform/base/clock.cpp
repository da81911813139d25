#include "platform/base/clock.h"

#include <utility>

namespace engine {
namespace {
std::function<WallTime()>& Clock() {
  static std::function<WallTime()> clock;
  return clock;
}
}  // namespace

WallTime NowUtc() {
  return Clock() ? Clock()() : std::chrono::system_clock::now();
}

void SetWallClock(std::function<WallTime()> clock) {
  Clock() = std::move(clock);
}

}  // namespace engine
