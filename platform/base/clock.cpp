/*
 * Reads the time from a function stored in the current run's services, falling back to the system
 * clock while that function is empty.
 */
#include "platform/base/clock.h"

#include <utility>

#include "platform/base/services.h"

namespace engine {
namespace {
struct RunClock {
  std::function<WallTime()> clock;
};

std::function<WallTime()>& Clock() {
  return CurrentServices().Get<RunClock>().clock;
}
}  // namespace

WallTime NowUtc() {
  return Clock() ? Clock()() : std::chrono::system_clock::now();
}

void SetWallClock(std::function<WallTime()> clock) {
  Clock() = std::move(clock);
}

}  // namespace engine
