#include "core/daily/Zorvan_DailyPuzzle.h"

#include <ctime>
#include <deque>
#include <mutex>
#include <vector>

#include "core/levels/Zorvan_ResourceManager.h"

namespace Zorvan_DailyPuzzle {
namespace {

constexpr size_t KEPT_DAYS = 8;
constexpr std::string_view KEY_PREFIX = "daily:";

struct State {
  std::mutex lock;
  std::optional<CalendarDate> today;
  // Newest last, each with the catalogue's size it was made against (a day asked before the
  // catalogue was read is made again once it is there).
  std::deque<std::pair<size_t, zorvan::solver::DailyPuzzle>> kept;
};

State& Shared() {
  static State state;
  return state;
}

std::vector<zorvan::solver::Board> Catalogue() {
  std::vector<zorvan::solver::Board> boards;
  for (const GameMode mode : {GameMode::Easy, GameMode::Normal, GameMode::Hard}) {
    for (const Level& level : Zorvan_ResourceManager::GetLevels(mode)) {
      auto& board = boards.emplace_back();
      for (const auto& column : level.map) board.holders.push_back(column.values);
    }
  }
  return boards;
}

}  // namespace

CalendarDate Today() {
  {
    std::lock_guard<std::mutex> hold(Shared().lock);
    if (Shared().today) return *Shared().today;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetToday(std::optional<CalendarDate> date) {
  std::lock_guard<std::mutex> hold(Shared().lock);
  Shared().today = date;
}

const zorvan::solver::DailyPuzzle& Puzzle(const CalendarDate& date) {
  State& s = Shared();
  const std::vector<zorvan::solver::Board> catalogue = Catalogue();
  auto find = [&]() -> const zorvan::solver::DailyPuzzle* {
    for (const auto& [size, p] : s.kept) {
      if (p.date == date && size == catalogue.size()) return &p;
    }
    return nullptr;
  };
  {
    std::lock_guard<std::mutex> hold(s.lock);
    if (const auto* p = find()) return *p;
  }
  zorvan::solver::DailyPuzzle made = zorvan::solver::MakeDailyPuzzle(date, catalogue);
  std::lock_guard<std::mutex> hold(s.lock);
  if (const auto* p = find()) return *p;
  // A deque keeps the places of the days it holds when one is added or the oldest dropped; a
  // caller holds a reference only until it asks for another day.
  if (s.kept.size() >= KEPT_DAYS) s.kept.pop_front();
  s.kept.emplace_back(catalogue.size(), std::move(made));
  return s.kept.back().second;
}

std::string Key(const CalendarDate& date) {
  return std::string(KEY_PREFIX) + zorvan::solver::DateText(date);
}

std::optional<CalendarDate> DateOfKey(std::string_view key) {
  if (key.substr(0, KEY_PREFIX.size()) != KEY_PREFIX) return std::nullopt;
  return zorvan::solver::ParseDate(std::string(key.substr(KEY_PREFIX.size())));
}

bool IsPlayable(const CalendarDate& date) {
  return zorvan::solver::IsValidDate(date) && date <= Today();
}

}  // namespace Zorvan_DailyPuzzle
