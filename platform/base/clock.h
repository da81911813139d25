#pragma once
// The wall clock (UTC). Injectable for the few places that read it.
#include <chrono>
#include <functional>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

WallTime NowUtc();
// Replaces the clock; an empty function restores the system clock.
void SetWallClock(std::function<WallTime()> clock);

}  // namespace engine
