#pragma once
// Plays the open level through the real input path: a tap at a holder's screen point goes
// through the camera, the point query and the controller, as a player's would. Used by the
// headless demo and the end-to-end tests.
#include <vector>

#include "core/controller/Zorvan_LevelManager.h"
#include "core/solver/board.h"
#include "core/solver/solver.h"

namespace autoplay {

// The screen point (pixels) of a holder's centre.
engine::Vec2 HolderScreenPoint(const Zorvan_LevelManager& level, int holder);

// Queues a tap on the holder and runs one frame.
void TapHolder(const Zorvan_LevelManager& level, int holder);

// Taps every move (from, then to); false if the level was no longer playing before the end.
bool PlayMoves(const std::vector<zorvan::solver::Move>& moves);

// Solves the board as the holders hold it now and plays it; true only when the level is won.
bool SolveAndPlay(const zorvan::solver::SolveOptions& options = {});

}  // namespace autoplay
