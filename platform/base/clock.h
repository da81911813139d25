#pragma once
// The wall clock (UTC). Injectable for the few places that read it; an injected clock belongs to
// the current game run (see services.h).
#include <chrono>
#include <functional>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

WallTime NowUtc();
// Replaces the current run's clock; an empty function restores the system clock.
void SetWallClock(std::function<WallTime()> clock);

}  // namespace engine
