/*
 * Tests composing a board by hand: BoardCheck, which names a board's flaw or searches for a
 * solution in slices, and BoardEditor, which makes single edits and refuses those past its limits.
 * A check is stepped until Step returns false, and only then are its final verdict and solution
 * read. Verdicts are held against expected tables, against solutions replayed move by move, and
 * against one uninterrupted Solve of the same board. The edit table runs on a single editor, so
 * each row starts from the composition and the chosen colour that the rows before it left, and
 * rows cannot be reordered or dropped alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/solver/board_editor.h"
#include "core/solver/deal.h"

namespace {

using namespace zorvan::solver;
using Kind = Verdict::Kind;

Board Of(std::vector<std::vector<int>> holders) {
  return Board{4, std::move(holders)};
}

// A check run to its end.
BoardCheck Checked(const Board& board, const CheckBudget& budget = {}) {
  BoardCheck check(board, ComposerLimits{}, budget);
  // Step does the work and says whether more is left, so the loop needs no body.
  while (check.Step()) {
  }
  return check;
}

// The flaw is compared for sound boards too: the empty default there demands that none is
// reported.
struct Case {
  const char* name;
  Board board;
  Kind kind;
  // In the rows the values after the flaw are the holder, the colour and a count, with -1 where no
  // holder or colour is meant. {ColourCount, -1, 3, 5} says that colour 3 has 5 balls, in no
  // particular holder. For UnknownColour a -1 in the second place is the colour itself.
  FlawReport flaw = {};
  int par = 0;  // Winnable: the proved shortest
};

// Each composition's verdict: what is wrong first, or what the search proved.
TEST(BoardEditor, CompositionsAndTheirVerdicts) {
  // The one full holder makes this a sorted board as well, so the row also shows that the number
  // of holders is judged before sortedness.
  std::vector<std::vector<int>> fifteen(15);
  fifteen[0] = {0, 0, 0, 0};
  // The rows fix which flaw wins when a board has several. The overfull holder of five 1s comes
  // with a wrong count of both colours, yet the holder is named; with one 7 and one 2 the lower
  // colour is. The last ball listed is the top one, so "one swap apart" takes 3 moves: the 1 to
  // the empty holder, the 0 across, the 1 onto its own colour.
  const std::vector<Case> cases = {
      {"no holder", Of({}), Kind::Flawed, {Flaw::NoHolders}},
      {"too many holders", Of(fifteen), Kind::Flawed, {Flaw::TooManyHolders, -1, -1, 15}},
      {"a holder past full",
       Of({{0, 0}, {1, 1, 1, 1, 1}}),
       Kind::Flawed,
       {Flaw::HolderOverfull, 1, -1, 5}},
      {"a colour past the looks", Of({{0, 12}}), Kind::Flawed, {Flaw::UnknownColour, 0, 12, 0}},
      {"a negative colour", Of({{}, {-1}}), Kind::Flawed, {Flaw::UnknownColour, 1, -1, 0}},
      {"nothing placed", Of({{}, {}, {}}), Kind::Flawed, {Flaw::NoBalls}},
      {"a colour short", Of({{0, 0, 0}, {}}), Kind::Flawed, {Flaw::ColourCount, -1, 0, 3}},
      {"a colour over",
       Of({{3, 3, 3, 3}, {3, 5, 5, 5}, {5}}),
       Kind::Flawed,
       {Flaw::ColourCount, -1, 3, 5}},
      {"the lowest colour named first",
       Of({{7, 2}, {}}),
       Kind::Flawed,
       {Flaw::ColourCount, -1, 2, 1}},
      {"already sorted", Of({{}, {4, 4, 4, 4}, {9, 9, 9, 9}}), Kind::Flawed, {Flaw::AlreadySorted}},
      {"one swap apart", Of({{0, 0, 0, 1}, {1, 1, 1, 0}, {}}), Kind::Winnable, {}, 3},
      {"a single ball to move", Of({{6, 6, 6}, {6}, {}}), Kind::Winnable, {}, 1},
      {"no move at all", Of({{0, 1, 0, 1}, {1, 0, 1, 0}}), Kind::Unwinnable},
      {"three colours, no room", Of({{0, 1, 2, 0}, {1, 2, 0, 1}, {2, 0, 1, 2}}), Kind::Unwinnable},
      {"moves, but none sorts it", Of({{2, 2, 1, 1}, {2, 0, 0, 0}, {2, 0, 1, 1}, {}}),
       Kind::Unwinnable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardCheck check = Checked(c.board);
    ASSERT_TRUE(check.Done());
    const Verdict& v = check.Result();
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.flaw, c.flaw);
    if (c.kind == Kind::Winnable) {
      EXPECT_EQ(v.par, c.par);
      EXPECT_TRUE(v.proven);
      // Replaying on a copy shows that the par can really be reached. ASSERT stops at the first
      // illegal move, since nothing after it would mean anything.
      Board played = c.board;
      for (const Move m : check.Solution()) {
        ASSERT_TRUE(IsLegal(played, m));
        Apply(played, m);
      }
      EXPECT_TRUE(IsWon(played)) << "the solution wins the board";
      EXPECT_EQ(static_cast<int>(check.Solution().size()), c.par);
    }
    if (c.kind == Kind::Unwinnable) {
      EXPECT_EQ(v.states, Solve(c.board).states_expanded) << "the proof says what it searched";
    }
  }
}

// The check in frame slices ends as the solver run at once; the first slice runs in the call
// that starts it.
TEST(BoardEditor, SlicedCheckEndsAsOneSolve) {
  const uint64_t seed = 2026;
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  Random random(seed);
  for (int i = 0; i < 8; ++i) {
    const Board board = RandomDeal(random.Between(3, 9), random.Between(1, 2), 4, random);
    // A flawed or already sorted deal would end as Flawed, a verdict that Solve has no counterpart
    // for.
    ASSERT_EQ(FindFlaw(board, {}).flaw, Flaw::None);
    SolveOptions options;
    // Both runs must work under the same limits, or the number of states compared below could
    // differ without any fault in the slicing.
    options.max_states = CheckBudget{}.maxStates;
    options.max_memory_bytes = CheckBudget{}.memoryBytes;
    options.quick_states = options.max_states;
    const SolveResult whole = Solve(board, options);
    BoardCheck check(board, ComposerLimits{}, CheckBudget{});
    EXPECT_GT(check.Result().states, 0u) << "board " << i;
    // The slice size is given here instead of left to the default: where the cuts fall must not
    // change the verdict or even the count of states.
    while (check.Step(500)) {
    }
    const Verdict& v = check.Result();
    SCOPED_TRACE("board " + std::to_string(i));
    // Any status other than solved or without solution, such as a spent budget, has to show as
    // Undecided.
    ASSERT_EQ(v.kind, whole.status == SolveStatus::Solved       ? Kind::Winnable
                      : whole.status == SolveStatus::NoSolution ? Kind::Unwinnable
                                                                : Kind::Undecided);
    EXPECT_EQ(v.par, static_cast<int>(whole.moves.size()));
    EXPECT_EQ(v.proven, whole.proven_optimal);
    EXPECT_EQ(v.states, whole.states_expanded);
  }
}

// A budget that ends before a proof claims nothing: undecided, or a par not proved shortest.
TEST(BoardEditor, ABudgetThatEndsClaimsNothing) {
  Random random(31);
  const Board board = RandomDeal(12, 2, 4, random);
  CheckBudget small;
  // With slices of 10 a budget of 60 has to run out over several steps, not inside the first one.
  small.maxStates = 60;
  small.firstExpansions = 10;
  small.frameExpansions = 10;
  const BoardCheck check = Checked(board, small);
  const Verdict& v = check.Result();
  EXPECT_TRUE(v.kind == Kind::Undecided || (v.kind == Kind::Winnable && !v.proven))
      << static_cast<int>(v.kind);
  // The total may go past maxStates, but only up to this bound: 122 states for a budget of 60.
  EXPECT_LE(v.states, 2 * small.maxStates + 2);
}

// The player's edits, one after another: what each did and the composition it left.
TEST(BoardEditor, EditsAndTheirRefusals) {
  // At most 3 holders of 4 balls and colours 0 to 11, starting with 2 empty holders.
  BoardEditor e(ComposerLimits{3, 4, 12}, 2);
  struct Step {
    const char* name;
    // A plain function pointer, so an edit can capture nothing and must act through the editor it
    // is handed.
    EditResult (*edit)(BoardEditor&);
    EditResult result;
    std::vector<std::vector<int>> after;
  };
  // A choice lasts until the next one: colour 5 serves the taps that follow it, and after "take
  // off" a tap removes a ball. Place names its own colour and leaves the choice alone.
  const std::vector<Step> steps = {
      {"colour 0 is chosen at first",
       [](BoardEditor& b) { return b.Tap(0); },
       EditResult::Done,
       {{0}, {}}},
      {"a colour past the looks",
       [](BoardEditor& b) { return b.Choose(12); },
       EditResult::NoSuchColour,
       {{0}, {}}},
      {"choose colour 5", [](BoardEditor& b) { return b.Choose(5); }, EditResult::Done, {{0}, {}}},
      {"placed on top", [](BoardEditor& b) { return b.Tap(0); }, EditResult::Done, {{0, 5}, {}}},
      {"a holder past the last",
       [](BoardEditor& b) { return b.Tap(2); },
       EditResult::NoSuchHolder,
       {{0, 5}, {}}},
      {"fill holder 0",
       [](BoardEditor& b) {
         // If Place were refused this would still give Done, but the row fails all the same,
         // because only both balls together make 0, 5, 5, 5.
         return b.Place(0, 5) == EditResult::Done ? b.Tap(0) : EditResult::Done;
       },
       EditResult::Done,
       {{0, 5, 5, 5}, {}}},
      {"a full holder takes no more",
       [](BoardEditor& b) { return b.Tap(0); },
       EditResult::HolderFull,
       {{0, 5, 5, 5}, {}}},
      {"take off",
       [](BoardEditor& b) {
         return b.Choose(BoardEditor::kTakeOff) == EditResult::Done ? b.Tap(0)
                                                                    : EditResult::NoSuchColour;
       },
       EditResult::Done,
       {{0, 5, 5}, {}}},
      {"nothing to take off",
       [](BoardEditor& b) { return b.Tap(1); },
       EditResult::HolderEmpty,
       {{0, 5, 5}, {}}},
      {"a holder added",
       [](BoardEditor& b) { return b.AddHolder(); },
       EditResult::Done,
       {{0, 5, 5}, {}, {}}},
      {"no more than the limit",
       [](BoardEditor& b) { return b.AddHolder(); },
       EditResult::MostHolders,
       {{0, 5, 5}, {}, {}}},
      {"colour 2 in the middle",
       [](BoardEditor& b) { return b.Place(1, 2); },
       EditResult::Done,
       {{0, 5, 5}, {2}, {}}},
      {"the last empty one goes",
       [](BoardEditor& b) { return b.RemoveHolder(); },
       EditResult::Done,
       {{0, 5, 5}, {2}}},
      {"no empty holder to remove",
       [](BoardEditor& b) { return b.RemoveHolder(); },
       EditResult::NoEmptyHolder,
       {{0, 5, 5}, {2}}},
      {"an empty holder between goes, the order stays",
       [](BoardEditor& b) {
         // From {0, 5, 5}, {2} this goes through {0, 5, 5}, {2}, {7} to {0, 5, 5}, {}, {7}, so the
         // empty holder to remove is not the last one.
         b.AddHolder();
         b.Place(2, 7);
         b.TakeTop(1);
         return b.RemoveHolder();
       },
       EditResult::Done,
       {{0, 5, 5}, {7}}},
      {"clear keeps the holders",
       [](BoardEditor& b) {
         b.Clear();
         return EditResult::Done;
       },
       EditResult::Done,
       {{}, {}}},
      {"the last holder stays",
       [](BoardEditor& b) {
         // Two empty holders are left here. The first removal works; the second is refused
         // although the holder is empty, because a composition keeps at least one.
         return b.RemoveHolder() == EditResult::Done ? b.RemoveHolder() : EditResult::Done;
       },
       EditResult::FewestHolders,
       {{}}},
  };
  for (const Step& s : steps) {
    const unsigned before = e.Revision();
    const std::vector<std::vector<int>> was = e.Composition().holders;
    const EditResult r = s.edit(e);
    EXPECT_EQ(r, s.result) << s.name;
    EXPECT_EQ(e.Composition().holders, s.after) << s.name;
    EXPECT_EQ(e.Composition().capacity, 4);
    // Holds in both directions: a refusal or a mere choice of colour must leave the revision
    // alone, and a row that changes the balls or holders must move it.
    EXPECT_EQ(e.Revision() != before, e.Composition().holders != was)
        << s.name << ": the revision counts changes of the composition";
  }
  // Chosen in the "take off" row and not since, so neither Clear nor the adding and removing of
  // holders resets the choice.
  EXPECT_EQ(e.Chosen(), BoardEditor::kTakeOff);
}

}  // namespace
