#pragma once
// The daily puzzle in the game: the device's date (its local calendar, or a date set for tests
// and pictures), the day's board (core/solver/daily.h, against the catalogue's levels), the key
// a day's board plays under ("daily:2027-01-31") and which days may be played: today and the
// days before it.
#include <optional>
#include <string>
#include <string_view>

#include "core/solver/daily.h"

namespace Zorvan_DailyPuzzle {

using zorvan::solver::CalendarDate;

// The device's local date, or the date SetToday gave.
CalendarDate Today();
// A fixed date from now on, or the device's calendar again with nothing.
void SetToday(std::optional<CalendarDate> date);

// The board of `date`, made on first use and kept for the dates last asked (each a few
// milliseconds to make). Throws std::invalid_argument for a date IsValidDate refuses.
const zorvan::solver::DailyPuzzle& Puzzle(const CalendarDate& date);

// "daily:2027-01-31", and back (nothing for another key).
std::string Key(const CalendarDate& date);
std::optional<CalendarDate> DateOfKey(std::string_view key);

// Today and the days before it; a day after today is not played yet.
bool IsPlayable(const CalendarDate& date);

}  // namespace Zorvan_DailyPuzzle
