// The daily puzzle's part of the player's saved state (Zorvan_PlayerState.h).
#include <algorithm>

#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "platform/base/log.h"
#include "platform/prefs/pref_store.h"

using zorvan::solver::CalendarDate;

Zorvan_PlayerState::DailyDay Zorvan_PlayerState::Daily(const CalendarDate& date) {
  const std::string text = zorvan::solver::DateText(date);
  const int won =
      PrefKeys::ReadInRange(PrefKeys::DailyWonKey(text), 0, 0, PrefKeys::DAILY_WON_ON_ITS_DAY);
  DailyDay day;
  day.won = won > 0;
  day.onItsDay = won == PrefKeys::DAILY_WON_ON_ITS_DAY;
  day.stars =
      day.won ? PrefKeys::ReadInRange(PrefKeys::DailyStarsKey(text), 0, 0, PrefKeys::MAX_STARS) : 0;
  return day;
}

int Zorvan_PlayerState::DailyStreak(const CalendarDate& today) {
  if (!zorvan::solver::IsValidDate(today)) return 0;
  int64_t day = zorvan::solver::DayNumber(today);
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

bool Zorvan_PlayerState::WinDaily(const CalendarDate& date, const CalendarDate& today, int stars) {
  const std::string text = zorvan::solver::DateText(date);
  try {
    const DailyDay before = Daily(date);
    const int stored = before.onItsDay ? PrefKeys::DAILY_WON_ON_ITS_DAY
                       : before.won    ? PrefKeys::DAILY_WON_LATE
                                       : 0;
    const int won = date == today ? PrefKeys::DAILY_WON_ON_ITS_DAY : PrefKeys::DAILY_WON_LATE;
    engine::PrefBatch batch(engine::Prefs());
    Zorvan_PrefManager::SetInt(PrefKeys::DailyWonKey(text), std::max(stored, won));
    Zorvan_PrefManager::SetInt(PrefKeys::DailyStarsKey(text),
                               std::max(before.stars, std::clamp(stars, 0, PrefKeys::MAX_STARS)));
    batch.Commit();
    return true;
  } catch (const std::exception& e) {
    engine::LogError("cannot store the win of the daily puzzle of " + text + ": " + e.what());
    return false;
  }
}
