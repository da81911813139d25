// The daily puzzle's commands: the board of a date, and the device's date.
#include <chrono>
#include <cstdio>

#include "apps/driver/driver.h"
#include "core/daily/Zorvan_DailyPuzzle.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "platform/engine/engine.h"
#include "ui/menu/Zorvan_DailyScreens.h"

namespace driver {
namespace {

// A date of the form 2027-01-31, or why not.
std::string ReadDate(const std::string& word, zorvan::solver::CalendarDate& date) {
  const auto parsed = zorvan::solver::ParseDate(word);
  if (!parsed) return "error: bad date \"" + word + "\": a calendar date as 2027-01-31";
  date = *parsed;
  return "";
}

}  // namespace

// Any word but "today" goes through ReadDate, an empty one included. The date is then turned into
// its puzzle, and the moves of the stored solution follow the board's text as from>to pairs, so a
// move from 3 to 5 adds " 3>5".
std::string Driver::Daily(const std::string& rest) {
  zorvan::solver::CalendarDate date = Zorvan_DailyPuzzle::Today();
  if (rest != "today") {
    if (auto error = ReadDate(rest, date); !error.empty()) return error;
  }
  const auto& puzzle = Zorvan_DailyPuzzle::Puzzle(date);
  std::string moves;
  for (const auto& m : puzzle.solution.moves) {
    moves += " " + std::to_string(m.from) + ">" + std::to_string(m.to);
  }
  return "ok " + zorvan::solver::DailyText(puzzle) + " moves" + moves;
}

std::string Driver::DeviceDate(const std::string& rest) {
  if (rest == "device") {
    // Passing no date drops the one set by an earlier command; the answer then prints whatever
    // Today gives.
    Zorvan_DailyPuzzle::SetToday(std::nullopt);
    return "ok date device (" + zorvan::solver::DateText(Zorvan_DailyPuzzle::Today()) + ")";
  }
  zorvan::solver::CalendarDate date;
  if (auto error = ReadDate(rest, date); !error.empty()) return error;
  Zorvan_DailyPuzzle::SetToday(date);
  return "ok date " + zorvan::solver::DateText(date);
}

// Turns the month panel to the asked month as well as reporting it, so the command changes what is
// on screen. An empty rest means the month of Today.
std::string Driver::Month(const std::string& rest) {
  zorvan::solver::CalendarDate first = Zorvan_DailyPuzzle::Today();
  first.day = 1;
  if (!rest.empty()) {
    const auto parsed = zorvan::solver::ParseDate(rest + "-01");
    // Adding "-01" makes "2027-01" a full date for ParseDate; the length test holds the word
    // itself to seven characters.
    if (!parsed || rest.size() != 7) return "error: bad month \"" + rest + "\": a month as 2027-01";
    first = *parsed;
  }
  auto panels = engine_->FindObjectsOfType<Zorvan_MonthPanel>(true);
  if (panels.empty()) return "error: no month view in scene " + engine_->ActiveSceneName();
  Zorvan_MonthPanel* panel = panels.front();
  panel->ShowMonth(first.year, first.month);
  // The month is set before the panel opens, and the frame after it lets the game act on both.
  if (!panel->Showing()) panel->Open();
  StepFrames(1);
  std::string won;
  for (int day = 1; day <= 31; ++day) {
    const zorvan::solver::CalendarDate date{first.year, first.month, day};
    // The first day that is not valid ends the month: for 2027-02 the loop reads days 1 to 28 and
    // stops at 29.
    if (!zorvan::solver::IsValidDate(date)) break;
    const auto stored = Zorvan_PlayerState::Daily(date);
    if (!stored.won) continue;
    // Builds a list such as "3 5*", where the star marks a board with onItsDay set.
    won += (won.empty() ? "" : " ") + std::to_string(day) + (stored.onItsDay ? "*" : "");
  }
  // The streak is counted from Today, whichever month is shown.
  return "ok month " + zorvan::solver::DateText(first).substr(0, 7) + ": won " +
         (won.empty() ? "none" : won) + "; streak " +
         std::to_string(Zorvan_PlayerState::DailyStreak(Zorvan_DailyPuzzle::Today())) + ", " +
         Clock();
}

}  // namespace driver
