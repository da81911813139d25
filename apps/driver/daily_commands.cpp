// The daily puzzle's commands: the board of a date, and the device's date.
#include <chrono>
#include <cstdio>

#include "apps/driver/driver.h"
#include "core/daily/Zorvan_DailyPuzzle.h"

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

std::string Driver::Daily(const std::string& rest) {
  zorvan::solver::CalendarDate date = Zorvan_DailyPuzzle::Today();
  if (rest != "today") {
    if (auto error = ReadDate(rest, date); !error.empty()) return error;
  }
  return "ok " + zorvan::solver::DailyText(Zorvan_DailyPuzzle::Puzzle(date));
}

std::string Driver::DeviceDate(const std::string& rest) {
  if (rest == "device") {
    Zorvan_DailyPuzzle::SetToday(std::nullopt);
    return "ok date device (" + zorvan::solver::DateText(Zorvan_DailyPuzzle::Today()) + ")";
  }
  zorvan::solver::CalendarDate date;
  if (auto error = ReadDate(rest, date); !error.empty()) return error;
  Zorvan_DailyPuzzle::SetToday(date);
  return "ok date " + zorvan::solver::DateText(date);
}

}  // namespace driver
