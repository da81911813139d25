// The daily puzzle's part of the player's saved state (Zorvan_PlayerState.h).
#include <algorithm>

#include "core/daily/Zorvan_DailyPuzzle.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "core/prefs/Zorvan_PrefManager.h"

using zorvan::solver::CalendarDate;

Zorvan_PlayerState::DailyDay Zorvan_PlayerState::Daily(const CalendarDate& date) {
  // The stars are stored apart from the won mark, under the outside board whose key is this same
  // date text, so they are looked up only for a day marked as won.
  const std::string text = zorvan::solver::DateText(date);
  const int won =
      PrefKeys::ReadInRange(PrefKeys::DailyWonKey(text), 0, 0, PrefKeys::DAILY_WON_ON_ITS_DAY);
  DailyDay day;
  day.won = won > 0;
  day.onItsDay = won == PrefKeys::DAILY_WON_ON_ITS_DAY;
  day.stars = day.won ? Stars(OutsideBoard{std::string(PrefKeys::DAILY_KIND), text, "", 0}) : 0;
  return day;
}

int Zorvan_PlayerState::DailyStreak(const CalendarDate& today) {
  if (!zorvan::solver::IsValidDate(today)) return 0;
  int64_t day = zorvan::solver::DayNumber(today);
  // A today not yet won on its day doesn't end the streak; counting starts a day earlier. With
  // today unwon, the two days before won on their day and the third won late, the loop stops at
  // the third and gives 2.
  if (!Daily(today).onItsDay) --day;
  int streak = 0;
  const int64_t first = zorvan::solver::DayNumber({1, 1, 1});
  while (streak < MAX_DAILY_STREAK && day >= first &&
         Daily(zorvan::solver::DateOfDay(day)).onItsDay) {
    ++streak;
    --day;
  }
  return streak;
}

void Zorvan_PlayerState::WinDailyDay(std::string_view dateText) {
  const auto date = zorvan::solver::ParseDate(std::string(dateText));
  if (!date) return;
  const std::string key = PrefKeys::DailyWonKey(dateText);
  const int stored = PrefKeys::ReadInRange(key, 0, 0, PrefKeys::DAILY_WON_ON_ITS_DAY);
  const int won = *date == Zorvan_DailyPuzzle::Today() ? PrefKeys::DAILY_WON_ON_ITS_DAY
                                                       : PrefKeys::DAILY_WON_LATE;
  // The mark is only ever raised, so winning an old puzzle again on a later date keeps its
  // on-its-day mark and the streak built on it.
  if (won > stored) Zorvan_PrefManager::SetInt(key, won);
}
