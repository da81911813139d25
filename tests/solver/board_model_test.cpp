// The board and its history as one value: moves made and taken back, refused moves, the extra
// holder, and the stored-moves text it writes and reads back.
#include "core/solver/board_model.h"

#include <gtest/gtest.h>

namespace {

using namespace zorvan::solver;
using Holders = std::vector<std::vector<int>>;

// The last ball of a holder is its top: moving 0 to 2 takes a 1 and leaves {0, 1}. One holder is
// empty, and without the extra holder index 3 is out of range.
const Board kStart{3, {{0, 1, 1}, {1, 0, 0}, {}}};

TEST(BoardModel, MovesAndUndoRoundTrip) {
  struct Case {
    const char* name;
    bool extra;
    std::vector<Move> moves;
    Holders after;
  };
  const Case cases[] = {
      {"one move", false, {{0, 2}}, {{0, 1}, {1, 0, 0}, {1}}},
      {"two onto one holder", false, {{0, 2}, {0, 2}}, {{0}, {1, 0, 0}, {1, 1}}},
      {"with the extra holder", true, {{1, 3}, {1, 3}, {0, 2}}, {{0, 1}, {1}, {1}, {0, 0}}},
  };
  for (const auto& c : cases) {
    BoardModel model(kStart);
    // The extra holder comes before the moves, because the third case already moves onto it as
    // holder 3.
    if (c.extra) {
      ASSERT_TRUE(model.AddExtraHolder()) << c.name;
    }
    for (const Move m : c.moves) ASSERT_TRUE(model.Apply(m)) << c.name;
    EXPECT_EQ(model.Current().holders, c.after) << c.name;
    EXPECT_EQ(model.Moves(), c.moves) << c.name;
    // The test lowers i before the body runs, so the body sees the last index down to 0 and the
    // unsigned i never indexes after wrapping.
    for (size_t i = c.moves.size(); i-- > 0;) {
      EXPECT_EQ(model.Undo(), c.moves[i]) << c.name << ": the newest move is undone first";
    }
    EXPECT_EQ(model.Undo(), std::nullopt) << c.name;
    // What undo must return to: the first board, plus the still empty extra holder where one was
    // added.
    Holders start = kStart.holders;
    if (c.extra) start.emplace_back();
    EXPECT_EQ(model.Current().holders, start) << c.name;
    EXPECT_EQ(model.AtStart(), !c.extra) << c.name << ": undo never takes the extra holder away";
  }
}

TEST(BoardModel, RefusedMovesChangeNothing) {
  struct Case {
    const char* name;
    Move move;
  };
  for (const Case& c :
       {Case{"onto another group", {0, 1}}, Case{"from an empty holder", {2, 0}},
        Case{"onto itself", {0, 0}}, Case{"out of range", {0, 3}}, Case{"negative", {-1, 2}}}) {
    BoardModel model(kStart);
    EXPECT_FALSE(model.Apply(c.move)) << c.name;
    // Whole models are compared, not just the balls, so a refused move may not enter the history
    // either.
    EXPECT_EQ(model, BoardModel(kStart)) << c.name;
  }
  BoardModel model(kStart);
  EXPECT_TRUE(model.AddExtraHolder());
  EXPECT_FALSE(model.AddExtraHolder()) << "once a level";
  EXPECT_EQ(model.Current().holders.size(), 4u);
}

TEST(BoardModel, LegalMovesAndWon) {
  BoardModel model(Board{2, {{0, 1}, {1}}});
  // The way back, 1 to 0, is missing because holder 0 is full with its 2 balls.
  EXPECT_EQ(model.LegalMoves(), (std::vector<Move>{{0, 1}}));
  EXPECT_FALSE(model.Won());
  ASSERT_TRUE(model.Apply({0, 1}));
  // The board is now {0}, {1, 1}: a holder need not be full for the level to be won.
  EXPECT_TRUE(model.Won());
}

TEST(BoardModel, EncodeDecodeRoundTrip) {
  // Without moves or the extra holder the text is the hash alone.
  const std::string hash = BoardModel(kStart).Encode();
  ASSERT_EQ(hash.size(), 8u);
  EXPECT_NE(hash, BoardModel(Board{4, kStart.holders}).Encode()) << "the capacity counts";
  // Read in a row both boards give 0 1 1 1 0 0; only the break between the holders has moved.
  EXPECT_NE(hash, BoardModel(Board{3, {{0, 1}, {1, 1, 0, 0}, {}}}).Encode())
      << "where a holder ends counts";
  struct Case {
    bool extra;
    std::vector<Move> moves;
    std::string suffix;
  };
  // The x stands for the extra holder and comes before the moves, which are written from-to in the
  // order they were made.
  for (const Case& c : {Case{false, {}, ""}, Case{false, {{0, 2}}, " 0-2"},
                        Case{true, {{1, 3}, {0, 2}}, " x 1-3 0-2"}}) {
    BoardModel model(kStart);
    if (c.extra) model.AddExtraHolder();
    for (const Move m : c.moves) ASSERT_TRUE(model.Apply(m));
    const std::string text = model.Encode();
    EXPECT_EQ(text, hash + c.suffix);
    std::string why;
    // Equality covers the history as well, so the model read back can still undo the stored moves.
    EXPECT_EQ(BoardModel::Decode(kStart, text, why), model) << text << ": " << why;
  }
}

TEST(BoardModel, DecodeSaysWhyItRefuses) {
  const std::string hash = BoardModel(kStart).Encode();
  struct Case {
    const char* name;
    std::string text;
    std::string why;
  };
  // Moves are replayed and counted from 1. In "an illegal move" the first three go there, back and
  // there again, leaving {0, 1}, {1, 0, 0}, {1}; the fourth would put a 0 on a 1. In "a win" the
  // moves gather the 1s in holder 2 and the 0s in holder 0, so each move is legal and only the
  // finished board is refused.
  const Case cases[] = {
      {"empty", "", "it does not begin with the level's 8-digit hash"},
      {"no hash", "0-2 1-0", "it does not begin with the level's 8-digit hash"},
      {"upper-case hash", "ABCDEF01", "it does not begin with the level's 8-digit hash"},
      {"not a move", hash + " 0+2", "\"0+2\" is not a move"},
      {"x after a move", hash + " 0-2 x", "\"x\" is not a move"},
      {"a holder number too large", hash + " 255-0", "\"255-0\" is not a move"},
      {"a long word is cut", hash + " 0-2xxxxxxxxxxxxxxxxxxxx",
       "\"0-2xxxxxxxxxxxxx\" is not a move"},
      {"another level", "00000000 0-2", "they were stored for another version of the level"},
      {"an illegal move", hash + " 0-2 2-0 0-2 1-2", "move 4, 1-2, is not legal there"},
      {"onto the extra holder without it", hash + " 0-3", "move 1, 0-3, is not legal there"},
      {"a win", hash + " 0-2 0-2 1-0 1-0 1-2",
       "they win the level, which was not stored as completed"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(BoardModel::Decode(kStart, c.text, why), std::nullopt) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
}

}  // namespace
