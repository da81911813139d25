#pragma once
// How far along a board looks to a player who sorts it by eye, shared by the player model and
// the other players. Pure C++: no engine calls.
#include <vector>

#include "core/solver/board.h"

namespace zorvan::solver {

// What a won board looks like: more than any board still to sort.
constexpr double kWonLooks = 1000;

// For each colour its tallest stack standing on the bottom of a holder, less half a point for
// each ball lying on top of another colour's stack, half a point for each empty holder and one
// for each full holder of one colour; kWonLooks when won. `best_run` is scratch space, grown to
// the colours as needed.
double BoardLooks(const Board& board, std::vector<int>& best_run);

}  // namespace zorvan::solver
