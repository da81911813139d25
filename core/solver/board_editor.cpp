/*
 * Checks a composed board for flaws, applies the player's edits to one, and has a solver judge it
 * in slices. An edit that is refused leaves the board and its revision alone. BoardCheck runs
 * FindFlaw first and starts a search just for a board without a flaw. While task_ holds that
 * search, Step advances it and Take copies its result into the verdict; an empty task_ is what
 * Done reports.
 */
#include "core/solver/board_editor.h"

#include <algorithm>
#include <chrono>

namespace zorvan::solver {

// The scan goes holder by holder and stops at the first flaw, so an unknown colour in holder 0 is
// reported before an overfull holder 1. Capacity is read from the board, not from the limits.
FlawReport FindFlaw(const Board& board, const ComposerLimits& limits) {
  const int holders = static_cast<int>(board.holders.size());
  if (holders == 0) return {Flaw::NoHolders};
  if (holders > limits.maxHolders) return {Flaw::TooManyHolders, -1, -1, holders};
  // A negative colour limit would turn into a huge size here, hence the floor of 0; ids out of
  // range are refused below before they can index the table.
  std::vector<int> counts(static_cast<size_t>(std::max(limits.colours, 0)), 0);
  bool anyBall = false;
  for (int h = 0; h < holders; ++h) {
    const auto& balls = board.holders[static_cast<size_t>(h)];
    const int n = static_cast<int>(balls.size());
    if (n > board.capacity) return {Flaw::HolderOverfull, h, -1, n};
    for (int c : balls) {
      if (c < 0 || c >= limits.colours) return {Flaw::UnknownColour, h, c, 0};
      ++counts[static_cast<size_t>(c)];
      anyBall = true;
    }
  }
  if (!anyBall) return {Flaw::NoBalls};
  for (int c = 0; c < limits.colours; ++c) {
    const int n = counts[static_cast<size_t>(c)];
    // An absent colour is no flaw, so a board may use a part of the colours. With capacity 4,
    // three balls of colour 2 give ColourCount with colour 2 and count 3.
    if (n != 0 && n != board.capacity) return {Flaw::ColourCount, -1, c, n};
  }
  if (IsWon(board)) return {Flaw::AlreadySorted};
  return {};
}

BoardEditor::BoardEditor(ComposerLimits limits, int holders) : limits_(limits) {
  board_.capacity = limits_.capacity;
  // std::clamp needs an upper bound not below the lower one, so a limit under 1 is raised to 1.
  board_.holders.resize(
      static_cast<size_t>(std::clamp(holders, 1, std::max(limits_.maxHolders, 1))));
}

EditResult BoardEditor::Choose(int colour) {
  if (colour != kTakeOff && (colour < 0 || colour >= limits_.colours)) {
    return EditResult::NoSuchColour;
  }
  chosen_ = colour;
  return EditResult::Done;
}

EditResult BoardEditor::Tap(int holder) {
  return chosen_ == kTakeOff ? TakeTop(holder) : Place(holder, chosen_);
}

EditResult BoardEditor::Place(int holder, int colour) {
  if (!ValidHolder(holder)) return EditResult::NoSuchHolder;
  if (colour < 0 || colour >= limits_.colours) return EditResult::NoSuchColour;
  auto& balls = board_.holders[static_cast<size_t>(holder)];
  if (static_cast<int>(balls.size()) >= board_.capacity) return EditResult::HolderFull;
  balls.push_back(colour);
  ++revision_;
  return EditResult::Done;
}

EditResult BoardEditor::TakeTop(int holder) {
  if (!ValidHolder(holder)) return EditResult::NoSuchHolder;
  auto& balls = board_.holders[static_cast<size_t>(holder)];
  if (balls.empty()) return EditResult::HolderEmpty;
  balls.pop_back();
  ++revision_;
  return EditResult::Done;
}

EditResult BoardEditor::AddHolder() {
  if (HolderCount() >= limits_.maxHolders) return EditResult::MostHolders;
  board_.holders.emplace_back();
  ++revision_;
  return EditResult::Done;
}

EditResult BoardEditor::RemoveHolder() {
  if (HolderCount() <= 1) return EditResult::FewestHolders;
  const auto empty = std::find_if(board_.holders.rbegin(), board_.holders.rend(),
                                  [](const std::vector<int>& balls) { return balls.empty(); });
  if (empty == board_.holders.rend()) return EditResult::NoEmptyHolder;
  // base() of a reverse iterator points one past its element. With the last empty holder at index
  // 1 of 3, empty.base() is index 2 and std::next(empty).base() is index 1, the one to erase.
  board_.holders.erase(std::next(empty).base());
  ++revision_;
  return EditResult::Done;
}

void BoardEditor::Clear() {
  bool changed = false;
  for (auto& balls : board_.holders) {
    changed = changed || !balls.empty();
    balls.clear();
  }
  if (changed) ++revision_;
}

BoardCheck::BoardCheck(const Board& board, const ComposerLimits& limits, const CheckBudget& budget)
    : budget_(budget) {
  verdict_.flaw = FindFlaw(board, limits);
  if (verdict_.flaw.flaw != Flaw::None) {
    verdict_.kind = Verdict::Kind::Flawed;
    return;
  }
  SolveOptions options;
  options.max_states = budget_.maxStates;
  options.max_memory_bytes = budget_.memoryBytes;
  // Most boards are won or refuted within the quick search; its budget is the whole one.
  options.quick_states = budget_.maxStates;
  try {
    task_.emplace(board, options);
  } catch (const BoardError&) {
    // Limits wider than the packed state holds: nothing is proved.
    verdict_.kind = Verdict::Kind::Undecided;
    return;
  }
  if (task_->Done()) {
    Take(task_->Result(), true);
    task_.reset();
    return;
  }
  Step(budget_.firstExpansions, budget_.firstSeconds);
}

bool BoardCheck::Step() {
  return Step(budget_.frameExpansions, budget_.frameSeconds);
}

bool BoardCheck::Step(size_t expansions, double seconds) {
  if (!task_) return false;
  // The clock is read between parts of the slice, each small enough to overrun it little.
  constexpr size_t kPart = 100;
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  bool done = false;
  while (!done && expansions > 0) {
    const size_t part = seconds > 0 ? std::min(expansions, kPart) : expansions;
    done = task_->Step(part);
    expansions -= part;
    // The clock is read after a part has run, so a slice with expansions to spend makes progress
    // however short its time.
    if (seconds > 0 && std::chrono::duration<double>(Clock::now() - started).count() >= seconds) {
      break;
    }
  }
  // The result is taken while the task still exists; the reset after it marks the check as done.
  Take(task_->Result(), done);
  if (done) task_.reset();
  return !done;
}

void BoardCheck::Take(const SolveResult& r, bool done) {
  verdict_.states = r.states_expanded;
  switch (r.status) {
    case SolveStatus::Solved:
      verdict_.kind = Verdict::Kind::Winnable;
      verdict_.par = static_cast<int>(r.moves.size());
      verdict_.proven = r.proven_optimal;
      if (r.moves != solution_) solution_ = r.moves;
      break;
    case SolveStatus::NoSolution:
      verdict_.kind = Verdict::Kind::Unwinnable;
      break;
    case SolveStatus::BudgetExhausted:
      // A search that merely paused between slices reports the same status as one that ran out for
      // good; `done` tells them apart.
      verdict_.kind = done ? Verdict::Kind::Undecided : Verdict::Kind::Checking;
      break;
  }
}

}  // namespace zorvan::solver
