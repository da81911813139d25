#include "core/solver/analysis.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace zorvan::solver {

void Analysis::Restart(const Board& board) {
  // The next board along a proved shortest solution: the rest of it is one for this board.
  if (pathShortest_ && !path_.empty() && board.capacity == board_.capacity &&
      IsLegal(board_, path_.front())) {
    Board next = board_;
    Apply(next, path_.front());
    if (next.holders == board.holders) {
      board_ = std::move(next);
      path_.erase(path_.begin());
      task_.reset();
      expanded_ = 0;
      verdict_ = Verdict::Solvable;
      return;
    }
  }
  board_ = board;
  task_.reset();
  expanded_ = 0;
  path_.clear();
  pathShortest_ = false;
  verdict_ = Verdict::Unknown;
  if (IsWon(board_)) {
    verdict_ = Verdict::Solvable;
    pathShortest_ = true;
    return;
  }
  SolveOptions options;
  options.max_states = std::numeric_limits<uint32_t>::max() / 2;  // the memory cap decides
  options.max_memory_bytes = budget_.memoryBytes;
  try {
    task_.emplace(board_, options);
  } catch (const BoardError&) {
    return;  // a board the solver cannot take: nothing is claimed
  }
  if (task_->Done()) Step(0);
}

void Analysis::Clear() {
  board_ = {};
  task_.reset();
  expanded_ = 0;
  path_.clear();
  pathShortest_ = false;
  verdict_ = Verdict::Unknown;
}

void Analysis::Finish() {
  // In small pieces, so that the time limit is kept to a fraction of a millisecond.
  constexpr size_t kPiece = 250;
  const auto started = std::chrono::steady_clock::now();
  for (size_t spent = 0; task_ && spent < budget_.waitExpansions; spent += kPiece) {
    Step(std::min(kPiece, budget_.waitExpansions - spent));
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
    if (budget_.waitSeconds > 0 && waited.count() >= budget_.waitSeconds) break;
  }
}

bool Analysis::Step(size_t expansions) {
  if (!task_) return false;
  const bool done = task_->Step(expansions);
  TakeResult(task_->Result());
  if (done) {
    expanded_ += task_->Expanded();
    task_.reset();
  }
  return true;
}

void Analysis::TakeResult(const SolveResult& r) {
  if (r.status == SolveStatus::NoSolution) {
    verdict_ = Verdict::Unsolvable;
    return;
  }
  if (r.status != SolveStatus::Solved) return;
  verdict_ = Verdict::Solvable;
  // Copied only when it changed: a slice that found nothing new allocates nothing here.
  if (r.moves.size() != path_.size() || r.proven_optimal != pathShortest_ || r.moves != path_) {
    path_ = r.moves;
    pathShortest_ = r.proven_optimal;
  }
}

std::optional<Analysis::Hint> Analysis::BestHint() const {
  if (path_.empty()) return std::nullopt;
  return Hint{path_.front(), pathShortest_, static_cast<int>(path_.size())};
}

size_t Analysis::Expanded() const {
  return expanded_ + (task_ ? task_->Expanded() : 0);
}

}  // namespace zorvan::solver
