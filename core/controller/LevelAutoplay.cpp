/*
 * Turns holder indices into queued taps and runs one frame for each, so that the level's own input
 * handling makes the moves. SolveAndPlay takes the board from the level, plays the solver's answer
 * through PlayMoves and judges the outcome by the level's state.
 */
#include "core/controller/LevelAutoplay.h"

#include "platform/engine/engine.h"

namespace autoplay {

// Needs a main camera and a holder still present at that index; an index out of range throws.
engine::Vec2 HolderScreenPoint(const Zorvan_LevelManager& level, int holder) {
  const engine::Camera* cam = engine::Camera::Main();
  const auto& h = level.Holders().at(static_cast<size_t>(holder));
  return cam->WorldToScreenPoint(h->GetObject()->Position());
}

void TapHolder(const Zorvan_LevelManager& level, int holder) {
  auto& eng = engine::Engine::Get();
  eng.GetInput().QueueTap(HolderScreenPoint(level, holder));
  eng.Step();
}

bool PlayMoves(const std::vector<zorvan::solver::Move>& moves) {
  // A selected holder is deselected first, so every move starts from nothing selected.
  if (const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance()) {
    const auto& holders = level->Holders();
    for (size_t i = 0; i < holders.size(); ++i) {
      if (holders[i] && holders[i]->IsPending()) TapHolder(*level, static_cast<int>(i));
    }
  }
  for (const auto& m : moves) {
    // Fetched anew for each move, since every tap runs a frame in which the level can end or go
    // away.
    const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
    if (level == nullptr || level->CurrentState() != Zorvan_LevelManager::State::Playing)
      return false;
    TapHolder(*level, m.from);
    TapHolder(*level, m.to);
  }
  // The state is not read after the last move, so a win on that move still counts as played to the
  // end.
  return true;
}

bool SolveAndPlay(const zorvan::solver::SolveOptions& options) {
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  if (level == nullptr) return false;
  const auto result = zorvan::solver::Solve(level->CurrentBoard(), options);
  if (result.status != zorvan::solver::SolveStatus::Solved) return false;
  if (!PlayMoves(result.moves)) return false;
  level = Zorvan_LevelManager::Instance();
  return level != nullptr && level->CurrentState() == Zorvan_LevelManager::State::Over;
}

}  // namespace autoplay
