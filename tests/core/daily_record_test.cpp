// The daily puzzle's stored days and the streak: a table of wins of daily boards, each on a
// device date, and the streak and days they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/daily/Zorvan_DailyPuzzle.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "platform/prefs/pref_store.h"
#include "support/game_fixture.h"

namespace {

using testsupport::GameTest;
using zorvan::solver::CalendarDate;
using zorvan::solver::ParseDate;

CalendarDate D(const char* text) {
  return *ParseDate(text);
}

OutsideBoard DailyBoard(const CalendarDate& date) {
  return {std::string(PrefKeys::DAILY_KIND), zorvan::solver::DateText(date), "Daily", 20};
}

// The daily puzzle of `puzzle` won with `stars` while the device's date is `on`.
bool WinOn(const CalendarDate& puzzle, const CalendarDate& on, int stars) {
  Zorvan_DailyPuzzle::SetToday(on);
  const bool stored = Zorvan_PlayerState::Win(DailyBoard(puzzle), stars, 25);
  Zorvan_DailyPuzzle::SetToday(std::nullopt);
  return stored;
}

TEST_F(GameTest, TheStreakCountsDaysWonOnTheirDay) {
  struct Win {
    const char* puzzle;  // the daily puzzle's date
    const char* on;      // the device's date at the win
    int stars;
  };
  struct Case {
    const char* name;
    std::vector<Win> wins;
    const char* today;
    int streak;
  };
  const std::vector<Case> cases = {
      {"nothing won", {}, "2027-03-10", 0},
      {"today won", {{"2027-03-10", "2027-03-10", 3}}, "2027-03-10", 1},
      {"three days running",
       {{"2027-03-08", "2027-03-08", 1},
        {"2027-03-09", "2027-03-09", 2},
        {"2027-03-10", "2027-03-10", 3}},
       "2027-03-10",
       3},
      {"today not yet won: the streak ends yesterday",
       {{"2027-03-08", "2027-03-08", 1}, {"2027-03-09", "2027-03-09", 2}},
       "2027-03-10",
       2},
      {"a day missed two days ago breaks it",
       {{"2027-03-07", "2027-03-07", 1}, {"2027-03-09", "2027-03-09", 2}},
       "2027-03-10",
       1},
      {"yesterday won today does not extend it",
       {{"2027-03-08", "2027-03-08", 1}, {"2027-03-09", "2027-03-10", 3}},
       "2027-03-10",
       0},
      {"a late win and then today's",
       {{"2027-03-08", "2027-03-08", 1},
        {"2027-03-09", "2027-03-10", 3},
        {"2027-03-10", "2027-03-10", 3}},
       "2027-03-10",
       1},
      {"a late win after an on-day win keeps the day",
       {{"2027-03-09", "2027-03-09", 1}, {"2027-03-09", "2027-03-10", 3}},
       "2027-03-10",
       1},
      {"over a month's and a leap year's end",
       {{"2028-02-28", "2028-02-28", 1},
        {"2028-02-29", "2028-02-29", 1},
        {"2028-03-01", "2028-03-01", 1}},
       "2028-03-01",
       3},
      {"over the year's end",
       {{"2027-12-31", "2027-12-31", 1}, {"2028-01-01", "2028-01-01", 1}},
       "2028-01-02",
       2},
      {"two days without a win", {{"2027-03-08", "2027-03-08", 1}}, "2027-03-10", 0},
      // The clock was set back to the 5th after winning the 8th to the 10th: the days stay
      // stored; seen from the 5th, the streak is what the 5th and the days before it hold.
      {"a clock set back shows the days as stored",
       {{"2027-03-04", "2027-03-04", 1},
        {"2027-03-08", "2027-03-08", 1},
        {"2027-03-09", "2027-03-09", 1},
        {"2027-03-10", "2027-03-10", 1}},
       "2027-03-05",
       1},
      {"and set forward again, the streak is back",
       {{"2027-03-08", "2027-03-08", 1},
        {"2027-03-09", "2027-03-09", 1},
        {"2027-03-10", "2027-03-10", 1},
        {"2027-03-05", "2027-03-05", 2}},
       "2027-03-10",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs().DeleteAll();
    for (const Win& w : c.wins) {
      ASSERT_TRUE(WinOn(D(w.puzzle), D(w.on), w.stars));
    }
    EXPECT_EQ(Zorvan_PlayerState::DailyStreak(D(c.today)), c.streak);
  }
}

TEST_F(GameTest, ADailyDayKeepsItsBestWinAndStars) {
  struct Case {
    const char* name;
    std::vector<std::pair<bool, int>> wins;  // on its day?, stars
    bool onItsDay;
    int stars;
  };
  const std::vector<Case> cases = {
      {"a late win", {{false, 2}}, false, 2},
      {"fewer stars later keep the best", {{true, 3}, {false, 1}}, true, 3},
      {"more stars later are kept, the day too", {{true, 1}, {false, 3}}, true, 3},
      {"a win without stars is a win", {{true, 0}}, true, 0},
  };
  const CalendarDate day = D("2027-05-20");
  const CalendarDate later = D("2027-05-23");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs().DeleteAll();
    EXPECT_FALSE(Zorvan_PlayerState::Daily(day).won);
    for (const auto& [onDay, stars] : c.wins) {
      WinOn(day, onDay ? day : later, stars);
    }
    const auto stored = Zorvan_PlayerState::Daily(day);
    EXPECT_TRUE(stored.won);
    EXPECT_EQ(stored.onItsDay, c.onItsDay);
    EXPECT_EQ(stored.stars, c.stars);
    EXPECT_FALSE(Zorvan_PlayerState::Daily(D("2027-05-21")).won) << "the next day is its own";
  }
  // A stored value out of range reads as the nearest end, never as a fourth kind of win.
  engine::Prefs().DeleteAll();
  engine::Prefs().SetInt(PrefKeys::DailyWonKey("2027-05-20"), 9);
  EXPECT_TRUE(Zorvan_PlayerState::Daily(day).onItsDay);
  // Another kind of outside board with a date for its key is no daily puzzle.
  Zorvan_DailyPuzzle::SetToday(D("2027-05-21"));
  Zorvan_PlayerState::Win({"Code", "2027-05-21", "Code", 9}, 3, 9);
  Zorvan_DailyPuzzle::SetToday(std::nullopt);
  EXPECT_FALSE(Zorvan_PlayerState::Daily(D("2027-05-21")).won);
}

}  // namespace
