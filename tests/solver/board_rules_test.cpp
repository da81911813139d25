/*
 * Checks the ball-sorting rules on small boards written out by hand, from single moves up to the
 * boards the solver refuses. A board is given as its capacity and then its holders, each listed
 * from bottom to top, so the last number in a holder is the ball that can move. The loops stream
 * the row's name into each expectation, so a failure says which row broke. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include "core/solver/board.h"
#include "core/solver/solver.h"

namespace {

using namespace zorvan::solver;

struct MoveCase {
  const char* name;
  Board board;
  Move move;
  bool legal;
};

TEST(BoardRules, WhichMovesAreLegal) {
  // Moves are {from, to}, counted from 0. In the last row the 2 on top of holder 0 would land on a
  // 1, so the move is refused although the target has a 2 at its bottom.
  const MoveCase cases[] = {
      {"onto an empty holder", {4, {{1, 2}, {}}}, {0, 1}, true},
      {"onto the same group with room", {4, {{2, 1}, {3, 1}}}, {0, 1}, true},
      {"onto the same group, full", {2, {{1}, {3, 1}}}, {0, 1}, false},
      {"onto another group", {4, {{1}, {2}}}, {0, 1}, false},
      {"from an empty holder", {4, {{}, {1}}}, {0, 1}, false},
      {"onto itself", {4, {{1}, {}}}, {0, 0}, false},
      {"out of range", {4, {{1}, {}}}, {0, 2}, false},
      {"negative index", {4, {{1}, {}}}, {-1, 1}, false},
      {"a lone ball onto an empty holder", {1, {{0}, {}}}, {0, 1}, true},
      {"capacity 1 refuses a ball on a ball", {1, {{0}, {0}}}, {0, 1}, false},
      {"the top decides, not the bottom", {4, {{1, 2}, {2, 1}}}, {0, 1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLegal(c.board, c.move), c.legal) << c.name;
  }
}

TEST(BoardRules, LegalMovesListsEveryLegalMoveInOrder) {
  struct Case {
    const char* name;
    Board board;
    std::vector<Move> moves;
  };
  // In the third row holder 3 is full at capacity 3, so it appears as a source but not as a
  // target, while the empty holder 1 is only a target.
  const Case cases[] = {
      {"no holders", {4, {}}, {}},
      {"only empty holders", {4, {{}, {}}}, {}},
      {"by source, then target",
       {3, {{1}, {}, {2, 1}, {1, 1, 1}}},
       {{0, 1}, {0, 2}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}}},
      {"a full holder takes nothing", {2, {{0}, {0, 0}}}, {{1, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LegalMoves(c.board), c.moves) << c.name;
    // The buffer starts with a stale move, so this fails if the overload appends instead of
    // replacing what was there.
    std::vector<Move> reused{{9, 9}};
    LegalMoves(c.board, reused);
    EXPECT_EQ(reused, c.moves) << c.name << " (into a buffer)";
  }
}

TEST(BoardRules, ApplyMovesTheTopBall) {
  Board board{4, {{1, 2}, {2}}};
  Apply(board, {0, 1});
  EXPECT_EQ(board.holders, (std::vector<std::vector<int>>{{1}, {2, 2}}));
}

struct WonCase {
  const char* name;
  Board board;
  bool won;
};

TEST(BoardRules, WhenTheBoardIsWon) {
  // Winning needs both halves of the rule: no holder mixes groups and no group lies in two
  // holders. In the sixth row both holders are uniform, yet group 3 is split between them.
  const WonCase cases[] = {
      {"no holders", {4, {}}, true},
      {"only empty holders", {4, {{}, {}}}, true},
      {"each group in one full holder", {2, {{0, 0}, {1, 1}, {}}}, true},
      {"holders need not be full", {4, {{0, 0}, {1}, {}}}, true},
      {"a holder mixes groups", {4, {{0, 1}, {}}}, false},
      {"a group spread over two holders", {4, {{3, 3}, {3, 3}}}, false},
      {"two of a group in two holders, the rest sorted",
       {4, {{3, 3}, {3, 3}, {1, 1, 1, 1}}},
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsWon(c.board), c.won) << c.name;
  }
}

TEST(BoardRules, WhenAHolderIsComplete) {
  struct Case {
    const char* name;
    std::vector<int> balls;
    int capacity;
    bool complete;
  };
  // The empty row has capacity 0, so comparing the ball count with the capacity is not enough: an
  // empty holder must be ruled out separately.
  const Case cases[] = {
      {"full of one group", {2, 2, 2}, 3, true},
      {"one group, not full", {2, 2, 2}, 4, false},
      {"full, two groups", {2, 1, 2}, 3, false},
      {"empty", {}, 0, false},
      {"over the capacity, one group", {5, 5, 5, 5, 5}, 4, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsComplete(c.balls, c.capacity), c.complete) << c.name;
}

struct BadCase {
  const char* name;
  Board board;
  const char* message;
};

TEST(BoardRules, BadBoardsAreRefusedWithThePlaceNamed) {
  const BadCase cases[] = {
      {"capacity 0", {0, {{}}}, "holder capacity 0 is less than 1"},
      {"more balls than the capacity",
       {2, {{}, {0, 0, 0}}},
       "holder 1 holds 3 balls, more than the capacity 2"},
      {"a negative group id", {4, {{0, -2}}}, "holder 0 position 1 has the negative group id -2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckBoard(c.board), c.message) << c.name;
    // EXPECT_THROW cannot see the text, so the catch compares it with the message CheckBoard gave.
    try {
      Solve(c.board);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const BoardError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
  EXPECT_EQ(CheckBoard({4, {{0, 1, 2, 3}, {}}}), "");
  // This board breaks none of the limits in the table above; it is refused for its packed size, 16
  // times 6 being 96 bits.
  EXPECT_THROW(Solve({16, {std::vector<int>(16, 31)}}), BoardError)
      << "16 balls of 6 bits do not fit a packed holder";
}

}  // namespace
