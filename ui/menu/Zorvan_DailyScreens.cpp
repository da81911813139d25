/*
 * Opens dated puzzle boards and draws the menu's two ways to them. Both the tile and the month
 * panel end in Zorvan_OpenDailyPuzzle, which refuses dates that are not playable and turns
 * failures into a log line and false. What they display is read from Zorvan_PlayerState at each
 * refill, not kept up by events: the tile refills on enabling and when the day changes, the month
 * panel whenever ShowMonth runs. ShowMonth also sets `_year` and `_month`, from which DayClicked
 * later rebuilds the tapped date.
 */
#include "ui/menu/Zorvan_DailyScreens.h"

#include <exception>

#include "core/game/OutsideBoards.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/ui/canvas.h"

namespace {

using zorvan::solver::CalendarDate;

constexpr int WEEK = 7;

std::string StarSigns(int stars) {
  std::string signs;
  for (int i = 0; i < PrefKeys::MAX_STARS; ++i) signs += i < stars ? "\u2605" : "\u2606";
  return signs;
}

// Monday 0 to Sunday 6; day 0 (1970-01-01) was a Thursday.
int Weekday(const CalendarDate& date) {
  const int64_t day = zorvan::solver::DayNumber(date);
  // Adding WEEK keeps days before 1970 in range: day -4 gives -1 % 7 = -1, then 6, a Sunday.
  return static_cast<int>(((day + 3) % WEEK + WEEK) % WEEK);
}

// Tries 31, 30 and 29 in turn, so the calendar's own check settles leap years: February 2023 fails
// all three and gets 28.
int DaysInMonth(int year, int month) {
  for (int day = 31; day > 28; --day) {
    if (zorvan::solver::IsValidDate({year, month, day})) return day;
  }
  return 28;
}

}  // namespace

bool Zorvan_OpenDailyPuzzle(const CalendarDate& date, const std::string& titleFormat) {
  const std::string day = zorvan::solver::DateText(date);
  if (!Zorvan_DailyPuzzle::IsPlayable(date)) {
    engine::LogError("the daily puzzle of " + day + " is not out yet");
    return false;
  }
  // A std::exception from preparing or opening the board ends as a log line here, not in the click
  // handler that called.
  try {
    const auto& puzzle = Zorvan_DailyPuzzle::Puzzle(date);
    const MyGame::OutsideProof proof = MyGame::OpenOutsideBoard(
        {puzzle.board, std::string(PrefKeys::DAILY_KIND), day, titleFormat, day});
    if (!proof.Winnable()) {
      engine::LogError("the daily puzzle of " + day + " did not open: " + proof.problem);
    }
    return proof.Winnable();
  } catch (const std::exception& e) {
    engine::LogError("the daily puzzle of " + day + " did not open: " + e.what());
    return false;
  }
}

// --- tile ---

void Zorvan_DailyTile::Visit(engine::FieldVisitor& v) {
  v("_starsTxt", _starsTxt);
  v("_streakTxt", _streakTxt);
  v("_unwonText", _unwonText);
  v("_streakFormat", _streakFormat);
  v("_boardTitleFormat", _boardTitleFormat);
}

void Zorvan_DailyTile::OnEnable() {
  Refresh();
}

void Zorvan_DailyTile::OnUpdate() {
  // Compares dates each frame but writes the texts only when the day differs from the one drawn.
  if (Zorvan_DailyPuzzle::Today() != _shownDay) Refresh();
}

void Zorvan_DailyTile::Refresh() {
  _shownDay = Zorvan_DailyPuzzle::Today();
  if (_starsTxt) {
    const auto day = Zorvan_PlayerState::Daily(_shownDay);
    if (day.won) {
      _starsTxt->SetText(engine::Phrase("{0}", {engine::PhraseArg::Literal(StarSigns(day.stars))}));
    } else {
      _starsTxt->SetText(_unwonText);
    }
  }
  if (_streakTxt) {
    _streakTxt->SetText(
        engine::Phrase(_streakFormat, {Zorvan_PlayerState::DailyStreak(_shownDay)}));
  }
}

void Zorvan_DailyTile::OnClickPlay() {
  Zorvan_OpenDailyPuzzle(Zorvan_DailyPuzzle::Today(), _boardTitleFormat);
}

// --- month view ---

void Zorvan_MonthPanel::Visit(engine::FieldVisitor& v) {
  Zorvan_ShowHidable::Visit(v);
  v("_tileTemplate", _tileTemplate);
  v("_content", _content);
  v("_titleTxt", _titleTxt);
  v("_streakTxt", _streakTxt);
  v("_nextBtn", _nextBtn);
  v("_monthNames", _monthNames);
  v("_titleFormat", _titleFormat);
  v("_streakFormat", _streakFormat);
  v("_boardTitleFormat", _boardTitleFormat);
  v("_cellSize", _cellSize);
  v("_spacing", _spacing);
}

void Zorvan_MonthPanel::OpenToday() {
  const CalendarDate today = Zorvan_DailyPuzzle::Today();
  ShowMonth(today.year, today.month);
  Open();
}

void Zorvan_MonthPanel::OnClickPrevious() {
  if (_year == 1 && _month == 1) return;
  // January 2025 leads to 2024 and 12; both arguments are worked out before ShowMonth changes the
  // fields.
  ShowMonth(_month == 1 ? _year - 1 : _year, _month == 1 ? 12 : _month - 1);
}

void Zorvan_MonthPanel::OnClickNext() {
  const CalendarDate today = Zorvan_DailyPuzzle::Today();
  // Months are compared as one number: December 2024 is 24300 and January 2025 is 24301, so the
  // order holds across the year's end.
  if (_year * 12 + _month >= today.year * 12 + today.month) return;
  ShowMonth(_month == 12 ? _year + 1 : _year, _month == 12 ? 1 : _month + 1);
}

void Zorvan_MonthPanel::ShowMonth(int year, int month) {
  // A month that does not exist leaves the shown one as it was.
  if (!zorvan::solver::IsValidDate({year, month, 1})) return;
  _year = year;
  _month = month;
  const CalendarDate today = Zorvan_DailyPuzzle::Today();
  if (_titleTxt) {
    // The month's name is a text of the table; the year a number written as it is.
    const engine::PhraseArg name =
        static_cast<size_t>(month) <= _monthNames.size()
            ? engine::PhraseArg::Term(_monthNames[static_cast<size_t>(month - 1)])
            : engine::PhraseArg::Literal(std::to_string(month));
    _titleTxt->SetText(
        engine::Phrase(_titleFormat, {name, engine::PhraseArg::Literal(std::to_string(year))}));
  }
  if (_streakTxt) {
    _streakTxt->SetText(engine::Phrase(_streakFormat, {Zorvan_PlayerState::DailyStreak(today)}));
  }
  if (_nextBtn) _nextBtn->SetInteractable(year * 12 + month < today.year * 12 + today.month);

  const int days = DaysInMonth(year, month);
  const int first = Weekday({year, month, 1});
  for (int day = 1; day <= days; ++day) {
    const auto i = static_cast<size_t>(day - 1);
    // Tiles are made once and reused, index i for day i + 1, so Clicked is subscribed once per
    // tile and a tap is not handled twice.
    if (i >= _tiles.size()) {
      engine::Object* o = engine::Engine::Get().Instantiate(_tileTemplate, _content.get());
      auto* tile = o != nullptr ? o->GetComponent<Zorvan_LevelTileUI>() : nullptr;
      if (tile == nullptr) {
        engine::LogError(_tileTemplate.path + ": the day tile template has no Zorvan_LevelTileUI");
        return;
      }
      tile->Clicked.Add(this, &Zorvan_MonthPanel::DayClicked);
      _tiles.emplace_back(tile);
    }
    Zorvan_LevelTileUI* tile = _tiles[i].get();
    if (tile == nullptr) continue;
    engine::Object* o = tile->GetObject();
    o->SetActive(true);
    if (auto* rect = o->GetComponent<engine::RectTransform>()) {
      // With the 1st on a Wednesday (`first` 2), day 10 is cell 11: column 4, Friday, in row 1.
      // The default sizes put it at 592, 148.
      const int cell = first + day - 1;
      rect->SetAnchors({0, 0}, {0, 0});
      rect->SetPivot({0, 0});
      rect->SetSize(_cellSize);
      rect->SetPosition({static_cast<float>(cell % WEEK) * (_cellSize.x + _spacing.x),
                         static_cast<float>(cell / WEEK) * (_cellSize.y + _spacing.y)});
    }
    const CalendarDate date{year, month, day};
    const auto stored = Zorvan_PlayerState::Daily(date);
    Level level;
    // The day travels as the level number, and DayClicked reads it back from there.
    level.no = day;
    tile->MViewModel({level, !(date <= today), stored.won, stored.won ? stored.stars : 0});
  }
  // After a month of 31 days, one of 30 hides the tile at index 30; the loop above wakes it again
  // when needed.
  for (size_t i = static_cast<size_t>(days); i < _tiles.size(); ++i) {
    if (auto* tile = _tiles[i].get()) tile->GetObject()->SetActive(false);
  }
}

void Zorvan_MonthPanel::DayClicked(Zorvan_LevelTileUI* tile) {
  if (tile->MViewModel().Locked) {
    tile->Refuse();
    return;
  }
  tile->Accept();
  Zorvan_OpenDailyPuzzle({_year, _month, tile->MViewModel().Level.no}, _boardTitleFormat);
}
