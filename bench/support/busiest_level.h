#pragma once
// The level that "the busiest level" figures are measured on: the shipped level with the most
// holders and, among those, the most balls (the first such in file order); and the checks that
// a program measures it and not an empty or smaller world.
#include <algorithm>
#include <string>

#include "core/controller/Zorvan_LevelManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/base/log.h"

namespace benchsupport {

inline size_t BallCount(const Level& level) {
  size_t n = 0;
  for (const auto& c : level.map) n += c.values.size();
  return n;
}

// From the open catalogue; the empty record when the mode has no levels.
inline Level BusiestLevel(GameMode mode) {
  Level busiest;
  for (const Level& l : Zorvan_ResourceManager::GetLevels(mode)) {
    if (l.map.size() > busiest.map.size() ||
        (l.map.size() == busiest.map.size() && BallCount(l) > BallCount(busiest)))
      busiest = l;
  }
  return busiest;
}

// "Hard 681: 14 holders, 48 balls"
inline std::string Describe(GameMode mode, const Level& level) {
  return std::string(GameModeName(mode)) + " " + std::to_string(level.no) + ": " +
         std::to_string(level.map.size()) + " holders, " + std::to_string(BallCount(level)) +
         " balls";
}

// The first error line logged while `log` lived, or "".
inline std::string FirstError(const engine::LogCapture& log) {
  for (const auto& line : log.Lines()) {
    if (line.level == engine::LogLevel::Error) return ": " + line.text;
  }
  return "";
}

// What keeps the open game scene from being a measure of `level` of `mode`: "" when its level
// controller holds every holder and ball of it, else one line saying what is missing and, from
// `log`, the first error logged while the scene opened.
inline std::string BoardProblem(GameMode mode, const Level& level, const engine::LogCapture& log) {
  if (level.IsEmpty())
    return "the catalogue has no " + std::string(GameModeName(mode)) + " levels" + FirstError(log);
  const auto* controller = Zorvan_LevelManager::Instance();
  if (controller == nullptr) return "the game scene did not open" + FirstError(log);
  size_t holders = 0, balls = 0;
  for (const auto& h : controller->Holders()) {
    if (h.get() == nullptr) continue;
    ++holders;
    balls += h->Balls().size();
  }
  if (controller->Level().no != level.no || holders < level.map.size() || balls < BallCount(level))
    return "the board holds " + std::to_string(holders) + " holders and " + std::to_string(balls) +
           " balls of " + std::string(GameModeName(mode)) + " " +
           std::to_string(controller->Level().no) + ", not those of " + Describe(mode, level) +
           FirstError(log);
  return "";
}

}  // namespace benchsupport
