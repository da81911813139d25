/*
 * Proves a board that does not come from the catalogue and opens it in the game scene only when a
 * win exists and its shortest length is known. A request runs through the name check, the limits,
 * the test for a board already won and then the solver, and stops at the first that settles it.
 * The outcome comes back as an OutsideProof, whose verdict starts as NotPlayable, so a refusal
 * only has to fill in the problem texts.
 */
#include "core/game/OutsideBoards.h"

#include <exception>

#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/solver/solver.h"
#include "platform/base/log.h"
#include "platform/ui/strings.h"

namespace MyGame {
namespace {

constexpr size_t MOST_NAME_CHARACTERS = 64;

// What breaks the game's limits, as the player reads it; an empty pattern when nothing does.
engine::Phrase LimitsProblem(const zorvan::solver::Board& board, const LevelLimits& limits) {
  // With a limit of 4, a board of capacity 5 reads "holders take 4 balls, not 5".
  if (board.capacity != limits.holderCapacity) {
    return {"holders take {0} balls, not {1}", {limits.holderCapacity, board.capacity}};
  }
  if (board.holders.empty()) return "the board has no holder";
  if (static_cast<int64_t>(board.holders.size()) > limits.maxHolders) {
    return {"the board has {0} holders, more than {1}",
            {static_cast<int64_t>(board.holders.size()), limits.maxHolders}};
  }
  for (size_t h = 0; h < board.holders.size(); ++h) {
    for (const int group : board.holders[h]) {
      if (group < 0 || group > MAX_GROUP_ID) {
        // Holders count from 1 for the player: index 0 is shown as holder 1.
        return {"holder {0} has the colour {1}, outside 0 to {2}",
                {static_cast<int>(h) + 1, group, MAX_GROUP_ID}};
      }
    }
  }
  const std::string problem = zorvan::solver::CheckBoard(board);
  if (problem.empty()) return {};
  return {"{0}", {engine::PhraseArg::Literal(problem)}};
}

void Refuse(OutsideProof& proof, engine::Phrase problem) {
  // The English text is made first, since the move on the next line may empty the phrase.
  proof.problem = engine::Strings().English(problem);
  proof.shownProblem = std::move(problem);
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
  if (engine::Phrase problem = LimitsProblem(board, limits); !problem.pattern.empty()) {
    Refuse(proof, std::move(problem));
    return proof;
  }
  // Settled before the solver runs: such a board's par would be 0, and an OutsideBoard's par is at
  // least 1.
  if (zorvan::solver::IsWon(board)) {
    proof.verdict = OutsideVerdict::AlreadySorted;
    return proof;
  }
  zorvan::solver::SolveResult result;
  try {
    result = zorvan::solver::Solve(board);
  } catch (const std::exception& e) {
    Refuse(proof, {"{0}", {engine::PhraseArg::Literal(e.what())}});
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
    // Also reached by a solution that was found but not proven shortest: its length could not
    // serve as the par.
    proof.verdict = OutsideVerdict::NotProven;
  }
  return proof;
}

::LoadGameData OutsideGameData(const OutsideRequest& request, int par) {
  ::LoadGameData data;
  // Only the holders are copied, in the same order; the level's number and the mode keep their
  // defaults, 0 and Easy.
  for (const auto& holder : request.board.holders)
    data.Level.map.push_back({std::vector<int32_t>(holder.begin(), holder.end())});
  data.Outside = OutsideBoard{request.kind, request.key, request.title, par, request.titleValue};
  return data;
}

OutsideProof OpenOutsideBoard(const OutsideRequest& request, bool showLoading) {
  // Names are checked first, so an unfit key costs no search.
  if (!IsOutsideName(request.kind) || !IsOutsideName(request.key)) {
    OutsideProof refused;
    Refuse(refused,
           {"the board's name \"{0} {1}\" is not 1 to 64 of A-Z a-z 0-9 - _",
            {engine::PhraseArg::Literal(request.kind), engine::PhraseArg::Literal(request.key)}});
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
