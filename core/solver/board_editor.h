#pragma once
// A board the player composes: holders of balls of the game's colours, the edits a player makes
// to it, and its verdict: what is wrong with it, or what the solver proves of it (won in par
// moves, or never, after how many states). Pure C++: no engine calls.
//
// The check works in slices (BoardCheck::Step), so a screen spreads it over frames and never
// stalls; it keeps within a state and memory budget, and a check the budget ends says so
// (Undecided, or a par not proved shortest) and claims nothing false.
#include <cstddef>
#include <optional>
#include <vector>

#include "core/solver/board.h"
#include "core/solver/solver.h"

namespace zorvan::solver {

struct ComposerLimits {
  int maxHolders = 14;  // holders a board may have, at least 1
  int capacity = 4;     // balls a holder takes; each colour needs exactly this many balls
  int colours = 12;     // colour ids 0 to colours - 1
};

// What is wrong with a composition: the first found, in the order of the enumeration.
enum class Flaw {
  None,
  NoHolders,       // the board has no holder
  TooManyHolders,  // count: the holders, more than the limit
  HolderOverfull,  // holder, count: more balls than a holder takes
  UnknownColour,   // holder, colour: an id outside the colours
  NoBalls,         // nothing placed yet
  ColourCount,     // colour, count: the first colour (by id) without exactly capacity balls
  AlreadySorted,   // the board is won as it stands: nothing to play
};

struct FlawReport {
  Flaw flaw = Flaw::None;
  int holder = -1;  // 0-based
  int colour = -1;
  int count = 0;
  friend bool operator==(const FlawReport&, const FlawReport&) = default;
};

FlawReport FindFlaw(const Board& board, const ComposerLimits& limits);

// What an edit did: Done, or why it was refused (nothing changed then).
enum class EditResult {
  Done,
  NoSuchHolder,   // a holder number out of range
  NoSuchColour,   // a colour outside the limits (Choose)
  HolderFull,     // Place on a holder that holds capacity balls
  HolderEmpty,    // TakeTop of an empty holder
  MostHolders,    // AddHolder at the limit
  FewestHolders,  // RemoveHolder with one holder left
  NoEmptyHolder,  // RemoveHolder when every holder holds balls
};

class BoardEditor {
 public:
  // The tool that takes a holder's top ball off, chosen in place of a colour.
  static constexpr int kTakeOff = -1;

  // `holders` empty holders (clamped to 1 ... limits.maxHolders), colour 0 chosen.
  explicit BoardEditor(ComposerLimits limits = {}, int holders = 4);

  const Board& Composition() const { return board_; }
  const ComposerLimits& Limits() const { return limits_; }
  int HolderCount() const { return static_cast<int>(board_.holders.size()); }
  // The chosen colour, or kTakeOff.
  int Chosen() const { return chosen_; }
  // Counts the edits that changed the composition (not the chosen tool).
  unsigned Revision() const { return revision_; }

  // A colour 0 ... colours - 1, or kTakeOff.
  EditResult Choose(int colour);
  // A tap on holder k (0-based): the chosen colour placed on top, or the top ball taken off.
  EditResult Tap(int holder);
  EditResult Place(int holder, int colour);
  EditResult TakeTop(int holder);
  // An empty holder after the last.
  EditResult AddHolder();
  // The last empty holder goes; the others keep their order and balls.
  EditResult RemoveHolder();
  // Every holder emptied; their count stays.
  void Clear();

 private:
  bool ValidHolder(int holder) const { return holder >= 0 && holder < HolderCount(); }

  ComposerLimits limits_;
  Board board_;
  int chosen_ = 0;
  unsigned revision_ = 0;
};

struct CheckBudget {
  // States one search may store (the quick search and the proof each; about 40 bytes a state).
  size_t maxStates = 400'000;
  // Bytes the search's own data structures may take.
  size_t memoryBytes = size_t{32} << 20;
  // States expanded in the call that starts a check (the edit's own frame), and in each later
  // frame's slice (a thousand take 1 to 4 ms on a desktop, more with many empty holders); a
  // slice also ends after its seconds of wall time (0: no limit), so a slow device keeps its
  // frames too.
  size_t firstExpansions = 12'000;
  size_t frameExpansions = 6'000;
  double firstSeconds = 0.008;
  double frameSeconds = 0.005;
};

struct Verdict {
  enum class Kind {
    Flawed,      // see flaw
    Checking,    // the search goes on; no solution known yet
    Winnable,    // par moves win it (proved shortest when proven; else the search goes on, or
                 // its budget ended with the best found)
    Unwinnable,  // proved: no sequence of moves wins it
    Undecided,   // the budget ended before either was proved
  };
  Kind kind = Kind::Checking;
  FlawReport flaw;
  int par = 0;
  bool proven = false;
  size_t states = 0;  // states the search expanded so far
};

// The verdict of one composition, worked out in slices.
class BoardCheck {
 public:
  // A flawed board is decided at once; otherwise the search starts and runs its first slice.
  BoardCheck(const Board& board, const ComposerLimits& limits, const CheckBudget& budget = {});
  // One frame's slice; true while more work is left.
  bool Step();
  // Up to `expansions` states, ending early after `seconds` of wall time (0: no limit).
  bool Step(size_t expansions, double seconds = 0);
  bool Done() const { return !task_.has_value(); }
  const Verdict& Result() const { return verdict_; }
  // The best solution known (indices into the composition's holders); empty without one.
  const std::vector<Move>& Solution() const { return solution_; }

 private:
  void Take(const SolveResult& r, bool done);

  CheckBudget budget_;
  std::optional<SolveTask> task_;
  Verdict verdict_;
  std::vector<Move> solution_;
};

}  // namespace zorvan::solver
