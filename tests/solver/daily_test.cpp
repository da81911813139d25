// The daily puzzle: calendar arithmetic, the same-game comparison, and a year of daily boards
// (each proven, replayed by the independent rule checker, of the daily shape, no catalogue board,
// and the same text as the stored boards that the browser test also compares against).
#include "core/solver/daily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/solver/curve.h"
#include "core/solver/generator.h"
#include "tests/solver/rule_checker.h"

namespace zorvan::solver {
namespace {

// One line for each day, in date order from 2027-01-01. The path starts at the source directory,
// so the test does not depend on where it is run.
const std::string kGolden = std::string(ZORVAN_SOURCE_DIR) + "/tests/solver/daily_boards.txt";

// Puts the boards of all three modes into one list, dropping mode and level number. The files'
// capacity is not read, so each board keeps the one a default Board has, and SameGame does compare
// capacities. A file that cannot be opened leaves the text empty, and parsing then throws.
std::vector<Board> Catalogue() {
  std::vector<Board> boards;
  for (const char* mode : {"Easy", "Normal", "Hard"}) {
    std::ifstream in(std::string(ZORVAN_SOURCE_DIR) + "/assets/levels/" + mode + ".json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json file = nlohmann::json::parse(text.str());
    for (const auto& level : file.at("levels")) {
      Board& b = boards.emplace_back();
      for (const auto& holder : level.at("map")) {
        b.holders.push_back(holder.at("values").get<std::vector<int>>());
      }
    }
  }
  return boards;
}

TEST(DailyDate, DayNumbersAndTexts) {
  const struct {
    CalendarDate date;
    int64_t day = 0;
  } known[] = {{{1970, 1, 1}, 0},      {{1969, 12, 31}, -1},  {{2000, 3, 1}, 11017},
               {{2024, 2, 29}, 19782}, {{2027, 1, 1}, 20819}, {{1, 1, 1}, -719162}};
  for (const auto& k : known) {
    EXPECT_EQ(DayNumber(k.date), k.day) << DateText(k.date);
    EXPECT_EQ(DateOfDay(k.day), k.date) << k.day;
  }
  // Walks from the first valid date to the last in steps of 997 days, so the samples fall on
  // varied months and days. Each must survive the trip to a number and back, and to text and back.
  for (int64_t day = -719162; day <= DayNumber({9999, 12, 31}); day += 997) {
    const CalendarDate d = DateOfDay(day);
    ASSERT_TRUE(IsValidDate(d)) << day;
    ASSERT_EQ(DayNumber(d), day) << DateText(d);
    ASSERT_EQ(ParseDate(DateText(d)), d) << day;
  }
  // 2100 is no leap year, being divisible by 100 but not by 400, while 2000 below is one. The
  // other rows break the month, the day, the digit count, the separator or the year.
  for (const char* bad : {"2023-02-29", "2100-02-29", "2027-13-01", "2027-04-31", "2027-1-01",
                          "2027/01/01", "0000-01-01", "20x7-01-01", "", "2027-01-011"}) {
    EXPECT_FALSE(ParseDate(bad).has_value()) << bad;
  }
  EXPECT_TRUE(ParseDate("2000-02-29").has_value());
  // A CalendarDate can be filled in without ParseDate, so the puzzle maker has to check the date
  // itself.
  EXPECT_THROW(MakeDailyPuzzle({2027, 2, 30}, {}), std::invalid_argument);
}

TEST(DailySameGame, RenamedColoursAndHolderOrder) {
  const Board a{4, {{0, 1, 2, 0}, {1, 1, 2}, {2, 0}, {}, {1, 2, 0}}};
  const Board renamed{4, {{}, {5, 7, 1}, {7, 1}, {1, 5, 7, 1}, {5, 5, 7}}};  // 0->1 1->5 2->7
  EXPECT_TRUE(SameGame(a, renamed));
  EXPECT_TRUE(SameGame(renamed, a));
  const struct {
    Board b;
    const char* why = nullptr;
  } differ[] = {
      {{4, {{0, 1, 2, 0}, {1, 1, 2}, {2, 0}, {}, {2, 1, 0}}}, "a holder's order"},
      {{4, {{0, 1, 2, 0}, {1, 1, 2}, {2, 0}, {1, 2, 0}}}, "an empty holder fewer"},
      {{5, {{0, 1, 2, 0}, {1, 1, 2}, {2, 0}, {}, {1, 2, 0}}}, "the capacity"},
      // Each holder alone matches, the renaming does not hold across them.
      {{4, {{0, 1}, {0, 1}}}, "ab|ba against ab|ab"},
  };
  for (const auto& d : differ) {
    // Rows with two holders are compared with this small board instead of a. Its first holder
    // fixes 0 to 0 and 1 to 1; the second would then need 1 to 0, so no single renaming fits. A
    // new row with two holders gets this left side as well.
    const Board& left = d.b.holders.size() == 2 ? Board{4, {{0, 1}, {1, 0}}} : a;
    EXPECT_FALSE(SameGame(left, d.b)) << d.why;
  }
}

TEST(DailyPuzzle, AYearOfDaysProvenNewAndAsStored) {
  const std::vector<Board> catalogue = Catalogue();
  // With an empty or short catalogue the search for repeated boards below would pass without
  // proving anything.
  ASSERT_EQ(catalogue.size(), 3000u);
  std::vector<std::string> lines;
  std::set<std::string> seen;
  const int64_t first = DayNumber({2027, 1, 1});
  for (int64_t day = first; day < first + 365; ++day) {
    const DailyPuzzle p = MakeDailyPuzzle(DateOfDay(day), catalogue);
    const std::string where = DateText(p.date);
    ASSERT_EQ(p.solution.status, SolveStatus::Solved) << where;
    EXPECT_TRUE(p.solution.proven_optimal) << where;
    EXPECT_EQ(p.board.holders.size(), size_t{kDailyColours + kDailyEmpty}) << where;
    EXPECT_EQ(Colours(p.board), kDailyColours) << where;
    EXPECT_FALSE(IsWon(p.board)) << where;
    // The solution is replayed on a copy under the separate rule checker, so a mistake shared by
    // the solver and its own rules would still show. The 4 below is the holder capacity.
    rule_checker::Holders holders(p.board.holders.begin(), p.board.holders.end());
    for (const Move m : p.solution.moves) {
      ASSERT_TRUE(rule_checker::CanMove(holders, 4, m.from, m.to)) << where;
      rule_checker::DoMove(holders, m.from, m.to);
    }
    EXPECT_TRUE(rule_checker::Won(holders)) << where;
    for (const Board& b : catalogue) ASSERT_FALSE(SameGame(p.board, b)) << where;
    // insert reports false when the key is already in the set, which means an earlier day had this
    // board.
    EXPECT_TRUE(seen.insert(CanonicalKey(p.board)).second) << where << " repeats a day before";
    lines.push_back(DailyText(p));
  }
  // With the variable set and not empty, the file is rewritten from this run before it is read
  // back. The stream closes at the end of the block, so the lines are on disk by the time the
  // comparison opens the file.
  if (const char* write = std::getenv("ZORVAN_WRITE_DAILY_BOARDS"); write && *write) {
    std::ofstream out(kGolden, std::ios::trunc);
    for (const auto& l : lines) out << l << '\n';
  }
  std::ifstream in(kGolden);
  ASSERT_TRUE(in) << kGolden;
  std::string line;
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_TRUE(std::getline(in, line)) << kGolden << " ends before " << lines[i];
    EXPECT_EQ(line, lines[i]) << kGolden << ":" << i + 1;
  }
}

TEST(DailyPuzzle, ACatalogueBoardIsNeverTheDay) {
  const CalendarDate date{2027, 3, 14};
  const DailyPuzzle plain = MakeDailyPuzzle(date, {});
  Board renamed = plain.board;
  std::reverse(renamed.holders.begin(), renamed.holders.end());
  for (auto& h : renamed.holders) {
    // Reverses the numbers 0 to kDailyColours - 1 one to one, so no two colours merge. Together
    // with the reversed holders this disguises the day's own board, and the puzzle maker must
    // still recognise and skip it.
    for (int& g : h) g = kDailyColours - 1 - g;
  }
  const DailyPuzzle other = MakeDailyPuzzle(date, {renamed});
  EXPECT_FALSE(SameGame(other.board, plain.board));
  EXPECT_GT(other.deals, 0);
  EXPECT_EQ(MakeDailyPuzzle(date, {}).board, plain.board) << "the same date deals the same board";
}

}  // namespace
}  // namespace zorvan::solver
