#include "core/game/OutsideBoards.h"

#include <exception>

#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/solver/solver.h"
#include "platform/base/log.h"

namespace MyGame {
namespace {

constexpr size_t MOST_NAME_CHARACTERS = 64;

std::string LimitsProblem(const zorvan::solver::Board& board, const LevelLimits& limits) {
  if (board.capacity != limits.holderCapacity) {
    return "holders take " + std::to_string(limits.holderCapacity) + " balls, not " +
           std::to_string(board.capacity);
  }
  if (board.holders.empty()) return "the board has no holder";
  if (static_cast<int64_t>(board.holders.size()) > limits.maxHolders) {
    return "the board has " + std::to_string(board.holders.size()) + " holders, more than " +
           std::to_string(limits.maxHolders);
  }
  for (size_t h = 0; h < board.holders.size(); ++h) {
    for (const int group : board.holders[h]) {
      if (group < 0 || group > MAX_GROUP_ID) {
        return "holder " + std::to_string(h + 1) + " has the colour " + std::to_string(group) +
               ", outside 0 to " + std::to_string(MAX_GROUP_ID);
      }
    }
  }
  return zorvan::solver::CheckBoard(board);
}

}  // namespace

bool IsOutsideName(std::string_view name) {
  if (name.empty() || name.size() > MOST_NAME_CHARACTERS) return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

OutsideProof ProveOutsideBoard(const zorvan::solver::Board& board) {
  const Zorvan_ResourceManager* catalogue = Zorvan_ResourceManager::Instance();
  const LevelLimits limits = catalogue != nullptr ? catalogue->Limits() : LevelLimits{};
  OutsideProof proof;
  if (std::string problem = LimitsProblem(board, limits); !problem.empty()) {
    proof.problem = std::move(problem);
    return proof;
  }
  if (zorvan::solver::IsWon(board)) {
    proof.verdict = OutsideVerdict::AlreadySorted;
    return proof;
  }
  zorvan::solver::SolveResult result;
  try {
    result = zorvan::solver::Solve(board);
  } catch (const std::exception& e) {
    proof.problem = e.what();
    return proof;
  }
  proof.states = result.states_stored;
  proof.seconds = result.seconds;
  if (result.status == zorvan::solver::SolveStatus::NoSolution) {
    proof.verdict = OutsideVerdict::CannotBeWon;
  } else if (result.status == zorvan::solver::SolveStatus::Solved && result.proven_optimal) {
    proof.verdict = OutsideVerdict::Winnable;
    proof.par = static_cast<int>(result.moves.size());
  } else {
    proof.verdict = OutsideVerdict::NotProven;
  }
  return proof;
}

::LoadGameData OutsideGameData(const OutsideRequest& request, int par) {
  ::LoadGameData data;
  for (const auto& holder : request.board.holders)
    data.Level.map.push_back({std::vector<int32_t>(holder.begin(), holder.end())});
  data.Outside = OutsideBoard{request.kind, request.key, request.title, par};
  return data;
}

OutsideProof OpenOutsideBoard(const OutsideRequest& request, bool showLoading) {
  if (!IsOutsideName(request.kind) || !IsOutsideName(request.key)) {
    OutsideProof refused;
    refused.problem = "the board's name \"" + request.kind + " " + request.key +
                      "\" is not 1 to 64 of A-Z a-z 0-9 - _";
    engine::LogError("cannot open " + refused.problem);
    return refused;
  }
  OutsideProof proof = ProveOutsideBoard(request.board);
  if (!proof.Winnable()) return proof;
  engine::LogInfo("the board " + request.kind + " " + request.key + " is proven: par " +
                  std::to_string(proof.par) + " (" + std::to_string(proof.states) + " states)");
  Zorvan_GameManager::LoadGam1(OutsideGameData(request, proof.par), showLoading, 1);
  return proof;
}

}  // namespace MyGame
