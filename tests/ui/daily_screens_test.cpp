// The daily puzzle from the menu: the tile plays today's board as an outside board, its win
// stores the day (on its day, with its stars) at the winning move, and the tile and the month
// view show it; a later day's tile in the month view is locked and opens nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/controller/LevelAutoplay.h"
#include "core/daily/Zorvan_DailyPuzzle.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "platform/prefs/pref_store.h"
#include "support/screens_fixture.h"
#include "ui/menu/Zorvan_DailyScreens.h"

namespace {

using zorvan::solver::CalendarDate;

class DailyScreensTest : public testsupport::ScreensTest {
 protected:
  ~DailyScreensTest() override { Zorvan_DailyPuzzle::SetToday(std::nullopt); }
  Zorvan_LevelManager& Level() { return *Zorvan_LevelManager::Instance(); }
  bool BoardOpen() {
    return eng.StepUntil(
        [&] {
          return Zorvan_LevelManager::Instance() != nullptr && Level().Outside() &&
                 !Zorvan_SharedUIManager::LoadingPanel()->Showing();
        },
        600);
  }
  Zorvan_MonthPanel& MonthPanel() { return *Find("MonthPanel")->GetComponent<Zorvan_MonthPanel>(); }
};

TEST_F(DailyScreensTest, TodaysBoardIsPlayedFromTheTileAndShownWonInTheMonth) {
  const CalendarDate today{2027, 3, 10};
  Zorvan_DailyPuzzle::SetToday(today);
  Boot();
  // Yesterday won on its day: the streak stands at 1 before today's win.
  Zorvan_DailyPuzzle::SetToday(CalendarDate{2027, 3, 9});
  Zorvan_PlayerState::Win({"Daily", "2027-03-09", "Daily", 20}, 2, 22);
  Zorvan_DailyPuzzle::SetToday(today);
  Open("Zorvan_MainMenu");
  EXPECT_EQ(TextOf("Daily Stars"), "New") << "today not won yet";
  EXPECT_EQ(TextOf("Daily Streak"), "Streak 1");

  ASSERT_TRUE(Press("Daily puzzle"));
  ASSERT_TRUE(BoardOpen());
  eng.Step();
  const auto& puzzle = Zorvan_DailyPuzzle::Puzzle(today);
  EXPECT_EQ(TextOf("LevelText"), "Daily 2027-03-10");
  EXPECT_EQ(Level().Par(), puzzle.Par());
  EXPECT_EQ(Level().CurrentBoard(), puzzle.board);
  for (const auto& m : puzzle.solution.moves) {
    autoplay::TapHolder(Level(), m.from);
    autoplay::TapHolder(Level(), m.to);
  }
  ASSERT_TRUE(Level().Won());
  // Stored at the winning move: a kill now loses nothing.
  const auto day = Zorvan_PlayerState::Daily(today);
  EXPECT_TRUE(day.onItsDay);
  EXPECT_EQ(day.stars, 3) << "won in par moves";
  EXPECT_EQ(Zorvan_PlayerState::DailyStreak(today), 2);

  Open("Zorvan_MainMenu");
  eng.Step();
  EXPECT_EQ(TextOf("Daily Stars"), "\u2605\u2605\u2605");
  EXPECT_EQ(TextOf("Daily Streak"), "Streak 2");
  ASSERT_TRUE(Press("Month"));
  ASSERT_TRUE(Settle(&MonthPanel(), Zorvan_ShowState::Show));
  EXPECT_EQ(TextOf("monthTitle"), "March 2027");
  const auto& tiles = MonthPanel().Tiles();
  ASSERT_EQ(tiles.size(), 31u);
  EXPECT_EQ(tiles[9]->MViewModel().Stars, 3);
  EXPECT_TRUE(tiles[9]->MViewModel().Completed);
  EXPECT_EQ(tiles[8]->MViewModel().Stars, 2);
  EXPECT_FALSE(tiles[7]->MViewModel().Completed);
  EXPECT_FALSE(tiles[7]->MViewModel().Locked) << "a day before today is playable";
  EXPECT_TRUE(tiles[10]->MViewModel().Locked) << "tomorrow is not out yet";
  EXPECT_FALSE(Find("Next Month")->GetComponent<engine::Button>()->Interactable());

  // Back a month: February has 28 days in 2027, and every one is playable.
  ASSERT_TRUE(Press("<"));
  EXPECT_EQ(TextOf("monthTitle"), "February 2027");
  size_t shown = 0;
  for (const auto& t : tiles) shown += t->GetObject()->ActiveSelf();
  EXPECT_EQ(shown, 28u);
  EXPECT_FALSE(tiles[27]->MViewModel().Locked);
  EXPECT_TRUE(Find("Next Month")->GetComponent<engine::Button>()->Interactable());
}

TEST_F(DailyScreensTest, ALaterDayOpensNothing) {
  Zorvan_DailyPuzzle::SetToday(CalendarDate{2027, 3, 10});
  Boot();
  Open("Zorvan_MainMenu");
  EXPECT_FALSE(Zorvan_OpenDailyPuzzle({2027, 3, 11}, "Daily {0}"));
  for (int i = 0; i < 30; ++i) eng.Step();
  EXPECT_EQ(Zorvan_LevelManager::Instance(), nullptr);
}

}  // namespace
