// Share codes: every shipped level and seeded random boards come back as the same game within 24
// characters, the check refuses every single wrong character and every swap of neighbours, and
// each kind of bad code or board is refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "core/solver/board_code.h"

namespace {

using zorvan::solver::Board;
using zorvan::solver::CanonicalGroups;
using zorvan::solver::CodeError;
using zorvan::solver::DecodeBoard;
using zorvan::solver::EncodeBoard;
using zorvan::solver::kBoardCodeAlphabet;

// The levels of one mode in file order. A file that does not open is recorded with its path and
// the function goes on, but the empty text then throws in parse, so the calling test fails and
// never works on an empty list. The capacity is left at Board's default, which has to be 4 for
// EncodeBoard to take the board.
std::vector<Board> ShippedBoards(const std::string& mode) {
  const std::string path = std::string(ZORVAN_SOURCE_DIR) + "/assets/levels/" + mode + ".json";
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  std::vector<Board> boards;
  const nlohmann::json file = nlohmann::json::parse(text.str());
  for (const auto& level : file.at("levels")) {
    Board board;
    for (const auto& column : level.at("map")) {
      board.holders.push_back(column.at("values").get<std::vector<int>>());
    }
    boards.push_back(board);
  }
  return boards;
}

// A board of `colours` colours (4 balls each, ids scattered so the renumbering is exercised)
// dealt at random into `holders` holders of at most 4.
Board RandomBoard(std::mt19937& rng, int holders, int colours) {
  std::vector<int> balls;
  for (int c = 0; c < colours; ++c) {
    // 5 and 13 share no factor, so up to 13 colours get different ids: 0, 5, 10, 2, 7, 12, 4 and
    // so on. Two colours with the same id would put 8 balls in one group, and the encoder refuses
    // anything but 4.
    for (int k = 0; k < 4; ++k) balls.push_back(c * 5 % 13);
  }
  std::shuffle(balls.begin(), balls.end(), rng);
  Board board;
  board.holders.resize(static_cast<size_t>(holders));
  for (const int ball : balls) {
    // Needs colours <= holders. Then there are at most as many balls as places and `open` is never
    // empty here: with 3 holders and 3 colours the twelfth ball still finds one place. With no
    // open holder, open.size() - 1 would wrap round and the index would run past the end.
    std::vector<size_t> open;
    for (size_t h = 0; h < board.holders.size(); ++h) {
      if (board.holders[h].size() < 4) open.push_back(h);
    }
    board.holders[open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng)]].push_back(
        ball);
  }
  return board;
}

// The code of the board, checked to name it again.
std::string RoundTrip(const Board& board, const std::string& where) {
  // EXPECT rather than ASSERT, as ASSERT cannot be used in a function that returns a value. After
  // a failure the later checks still run and the caller still gets a code to measure.
  const auto encoded = EncodeBoard(board);
  EXPECT_EQ(encoded.error, CodeError::kNone) << where << ": " << encoded.reason;
  const auto decoded = DecodeBoard(encoded.code);
  EXPECT_EQ(decoded.error, CodeError::kNone)
      << where << " " << encoded.code << ": " << decoded.reason;
  // The comparison is with the canonical form, since a code does not carry the original colour
  // ids: a board using ids 0, 5 and 10 comes back renumbered.
  EXPECT_EQ(decoded.board, CanonicalGroups(board)) << where << " " << encoded.code;
  EXPECT_LE(encoded.code.size(), 24u) << where;
  return encoded.code;
}

TEST(BoardCode, ShippedLevelsComeBackAsTheSameGame) {
  // Starts above the 24 characters a code may have, so the first length measured replaces it.
  size_t shortest = 100;
  size_t longest = 0;
  for (const char* mode : {"Easy", "Normal", "Hard"}) {
    const auto boards = ShippedBoards(mode);
    // With no boards the loop below would pass without having checked anything.
    ASSERT_FALSE(boards.empty()) << mode;
    for (size_t i = 0; i < boards.size(); ++i) {
      const size_t length =
          RoundTrip(boards[i], std::string(mode) + " level " + std::to_string(i + 1)).size();
      shortest = std::min(shortest, length);
      longest = std::max(longest, length);
    }
  }
  std::printf("shipped level codes: %zu to %zu characters\n", shortest, longest);
}

// Random deals of every size, and the largest boards (14 full holders, 12 colours, and so the
// most boards of any holder count) within 24 characters; smaller boards have shorter codes.
TEST(BoardCode, RandomBoardsComeBackAsTheSameGameWithinTheBound) {
  const unsigned seed = 20261226;
  std::printf("seed %u\n", seed);
  std::mt19937 rng(seed);
  for (int i = 0; i < 3000; ++i) {
    const int holders = std::uniform_int_distribution<int>(1, 14)(rng);
    // At most one colour per holder, as RandomBoard needs, and at most the 12 the encoder takes. 3
    // holders get 1 to 3 colours, and with 3 they are full; 14 holders get up to 12 and keep at
    // least 8 places free.
    const int colours = std::uniform_int_distribution<int>(1, std::min(holders, 12))(rng);
    RoundTrip(RandomBoard(rng, holders, colours), "random board " + std::to_string(i));
  }
  size_t longest = 0;
  for (int i = 0; i < 300; ++i) {
    // 48 balls for 48 places, so each holder ends up full whatever the shuffle. The two empty ones
    // are added afterwards, because dealing straight into 14 holders would leave partly filled
    // ones.
    Board board = RandomBoard(rng, 12, 12);
    board.holders.resize(14);  // the fill 4, ..., 4, 0, 0 ranks low among 14 holders ...
    longest = std::max(longest, RoundTrip(board, "largest board " + std::to_string(i)).size());
    std::reverse(board.holders.begin(), board.holders.end());  // ... 0, 0, 4, ..., 4 the highest
    longest = std::max(longest, RoundTrip(board, "largest board " + std::to_string(i)).size());
  }
  std::printf("14 holders of 12 colours: codes of at most %zu characters\n", longest);
  // RoundTrip only checks that no code is longer than 24. This asks that the length is really
  // reached, so the bound cannot be lowered unnoticed.
  EXPECT_EQ(longest, 24u);
  // Two characters are one for the board and one for the check, which comes last.
  EXPECT_EQ(EncodeBoard(Board{4, {{0, 0, 0, 0}}}).code.size(), 2u) << "the smallest board";
  EXPECT_LT(EncodeBoard(Board{4, {{0, 1, 0, 1}, {1, 0, 1, 0}, {}}}).code.size(), 5u);
}

TEST(BoardCode, EveryWrongCharacterAndNeighbourSwapIsRefused) {
  std::mt19937 rng(3);
  // Codes of different lengths, from under 5 characters upwards, so the check is tried at near and
  // far places. The fixed seed keeps the random board the same from run to run.
  std::vector<Board> boards = {Board{4, {{0, 1, 0, 1}, {1, 0, 1, 0}, {}}},
                               ShippedBoards("Normal").at(41), ShippedBoards("Hard").back(),
                               RandomBoard(rng, 14, 12)};
  for (const Board& board : boards) {
    const std::string code = EncodeBoard(board).code;
    for (size_t i = 0; i < code.size(); ++i) {
      // The alphabet has 64 characters, so each place is tried with the 63 others, the check
      // character's own place included. Any refusal will do here, while the swap below has to be
      // caught by the check itself.
      for (const char c : kBoardCodeAlphabet) {
        if (c == code[i]) continue;
        std::string bad = code;
        bad[i] = c;
        EXPECT_NE(DecodeBoard(bad).error, CodeError::kNone) << bad;
      }
      // Swapping two equal characters gives the same valid code, so such pairs are left out. The
      // last pair swaps the check character with its neighbour.
      if (i + 1 < code.size() && code[i] != code[i + 1]) {
        std::string bad = code;
        std::swap(bad[i], bad[i + 1]);
        EXPECT_EQ(DecodeBoard(bad).error, CodeError::kBadCheck) << bad;
      }
    }
  }
}

// A code with its check character put right, so the fault behind it is the one reported.
std::string WithCheck(const std::string& body) {
  // Finds the check character by trial instead of computing it, so the test does not repeat the
  // encoder's arithmetic. It relies on DecodeBoard comparing the check before it looks at what the
  // body says: the first character that gets past kBadCheck is the right one, even though the code
  // is still refused for another fault.
  for (const char c : kBoardCodeAlphabet) {
    const auto d = DecodeBoard(body + c);
    if (d.error != CodeError::kBadCheck) return body + c;
  }
  return body;
}

TEST(BoardCode, BadCodesAreRefusedWithTheirReason) {
  const std::string good = EncodeBoard(Board{4, {{0, 1, 0, 1}, {1, 0, 1, 0}, {}}}).code;
  std::string wrong = good;
  // B, or C where the check is already B, so the new character surely differs from the right one.
  wrong.back() = wrong.back() == 'B' ? 'C' : 'B';
  // `reason` is only a part of the message, looked up with find. The "leading A" row drops the old
  // check character before putting A in front, since a new check has to be found for the longer
  // body.
  const struct {
    const char* name;
    std::string code;
    CodeError error;
    const char* reason;
  } cases[] = {
      {"empty", "", CodeError::kEmpty, "the code is empty"},
      {"dot", good.substr(0, 2) + "." + good.substr(3), CodeError::kWrongCharacter,
       "\".\" at place 3 is not a code character (A-Z, a-z, 0-9, - and _)"},
      {"space", " " + good, CodeError::kWrongCharacter, "a space at place 1"},
      {"one character", "A", CodeError::kWrongLength, "the code has 1 character; a code has 2"},
      {"too long", std::string(25, 'B'), CodeError::kWrongLength, "25 characters"},
      {"bad check", wrong, CodeError::kBadCheck,
       "the check character does not match: a character is wrong or two are swapped"},
      {"leading A", WithCheck("A" + good.substr(0, good.size() - 1)), CodeError::kLeadingZero,
       "the code starts with A"},
      {"newer version", WithCheck(std::string(23, '_')), CodeError::kNewerVersion,
       "made by a newer version of the game"},
  };
  for (const auto& c : cases) {
    const auto decoded = DecodeBoard(c.code);
    EXPECT_EQ(decoded.error, c.error) << c.name << ": " << decoded.reason;
    EXPECT_NE(decoded.reason.find(c.reason), std::string::npos) << c.name << ": " << decoded.reason;
  }
  // Places count from 1: the dot stands at index 2 and is reported as place 3.
  EXPECT_EQ(DecodeBoard(good.substr(0, 2) + "." + good.substr(3)).place, 3);
}

TEST(BoardCode, BoardsNoCodeNamesAreRefusedWithTheirReason) {
  // 13 full holders and an empty one make 14, and each colour has its 4 balls, so the number of
  // colours is the only thing wrong.
  Board thirteen{4, {}};
  for (int c = 0; c < 13; ++c) thirteen.holders.push_back({c, c, c, c});
  thirteen.holders.resize(14);
  // Several boards break more than one rule, so the rows also pin which fault is named. The 15
  // holders hold no ball, the 5 balls in one holder are also a wrong count of colour 0, and the
  // lone ball of colour -1 is not 4 either.
  const struct {
    const char* name;
    Board board;
    CodeError error;
    const char* reason;
  } cases[] = {
      {"15 holders", Board{4, std::vector<std::vector<int>>(15)}, CodeError::kTooManyHolders,
       "the board has 15 holders, more than 14"},
      {"over capacity", Board{4, {{0, 0, 0, 0, 0}}}, CodeError::kInvalidBoard,
       "holder 1 holds 5 balls, more than 4"},
      {"three of a colour", Board{4, {{0, 0, 0}, {1, 1, 1, 1}}}, CodeError::kInvalidBoard,
       "colour 0 has 3 balls, not 4"},
      {"one of a colour", Board{4, {{0, 0, 0, 0}, {7}}}, CodeError::kInvalidBoard,
       "colour 7 has 1 ball, not 4"},
      {"13 colours", thirteen, CodeError::kInvalidBoard, "13 colours, more than 12"},
      {"negative colour", Board{4, {{-1}}}, CodeError::kInvalidBoard, "the colour -1"},
      {"capacity 3", Board{3, {{0}}}, CodeError::kInvalidBoard, "holders take 3 balls, not 4"},
      {"no holder", Board{4, {}}, CodeError::kInvalidBoard, "no holder"},
      {"no ball", Board{4, {{}, {}}}, CodeError::kInvalidBoard, "no ball"},
  };
  for (const auto& c : cases) {
    const auto encoded = EncodeBoard(c.board);
    EXPECT_EQ(encoded.code, "") << c.name;
    EXPECT_EQ(encoded.error, c.error) << c.name;
    EXPECT_NE(encoded.reason.find(c.reason), std::string::npos) << c.name << ": " << encoded.reason;
  }
}

}  // namespace
