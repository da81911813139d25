#pragma once
// The daily puzzle: one board for each calendar date, the same for every player on that date,
// dealt by the level generator's own random source from the date alone (so the desktop and the
// browser deal the same board), proven solvable with its shortest solution, rated by the player
// model into a band of middle difficulty, and never a board of the catalogue. Pure C++.
//
// Every daily board has 6 colours in 8 holders (2 empty), the shape the Normal mode plays most:
// one shape keeps the day's puzzle steady from day to day, and at this size the solver proves a
// board in well under a millisecond. Rating takes the time: the player model plays a daily
// board kDailyPlays games (a third of a catalogue level's), about 3 ms a board. About half of
// the deals fall in the band; deals are tried in order until one does, and after kDailyDeals
// deals the proven one nearest the band's middle is taken, so a day never takes more than
// kDailyDeals ratings.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/solver/board.h"
#include "core/solver/player_model.h"
#include "core/solver/solver.h"

namespace zorvan::solver {

struct CalendarDate {
  int year = 2000;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
  friend bool operator<(const CalendarDate& a, const CalendarDate& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
  }
  friend bool operator<=(const CalendarDate& a, const CalendarDate& b) { return !(b < a); }
};

inline constexpr int kDailyColours = 6;
inline constexpr int kDailyEmpty = 2;
inline constexpr int kDailySwapsLeast = 12;
inline constexpr int kDailySwapsMost = 30;
// The player model's score (one decimal, as shown) that a daily board should have: around the
// Normal mode's median (4.2), above most of Easy's (median 2.7), far below Hard's (median 39.8).
inline constexpr double kDailyScoreLeast = 3.0;
inline constexpr double kDailyScoreMost = 5.5;
inline constexpr int kDailyDeals = 6;
inline constexpr int kDailyPlays = 32;

// Whether the date exists in the Gregorian calendar (years 1 to 9999).
bool IsValidDate(const CalendarDate& date);
// Days since 1970-01-01 (negative before).
int64_t DayNumber(const CalendarDate& date);
CalendarDate DateOfDay(int64_t day);
// "2027-01-31"; and back, nothing for text that is not such a date.
std::string DateText(const CalendarDate& date);
std::optional<CalendarDate> ParseDate(const std::string& text);

struct DailyPuzzle {
  CalendarDate date;
  Board board;
  SolveResult solution;  // proven shortest; its length is the par
  PlayerRating rating;
  int deals = 0;  // deals tried before this one was taken, this one included
  int Par() const { return static_cast<int>(solution.moves.size()); }
};

// Throws std::invalid_argument for a date IsValidDate refuses.
DailyPuzzle MakeDailyPuzzle(const CalendarDate& date, const std::vector<Board>& catalogue);

// Whether two boards are the same game: the same holders in some order, with the colours
// renamed in some consistent way.
bool SameGame(const Board& a, const Board& b);

// The day as one line: "2027-01-01 par 18 score 4.1 acfb|bbdf|fade|eecc|bcfd|daae||" (the
// score as shown, one decimal).
std::string DailyText(const DailyPuzzle& puzzle);

// The board as one line: holders separated by '|', each ball a letter from 'a' (bottom first),
// "aabc|bbca|...||".
std::string BoardText(const Board& board);

}  // namespace zorvan::solver
