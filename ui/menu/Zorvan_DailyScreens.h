#pragma once
// The daily puzzle in the menu: its tile (today's stars and the streak; a tap plays today's
// board) and the month view (one tile per day of a month: won or not, its stars; today and the
// days before it playable, later days locked; previous and next month). A day's board opens
// on the level screen as an outside board of kind Daily keyed by its date.
#include <string>
#include <vector>

#include "core/daily/Zorvan_DailyPuzzle.h"
#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "platform/ui/widgets.h"
#include "ui/menu/Zorvan_MenuScreens.h"
#include "ui/panels/Zorvan_ShowHidable.h"

// Opens the board of `date` (today or a day before it) on the level screen, its top bar titled
// by `titleFormat` with the date for "{0}". False, with one error line, when it cannot.
bool Zorvan_OpenDailyPuzzle(const zorvan::solver::CalendarDate& date,
                            const std::string& titleFormat);

class Zorvan_DailyTile : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  // Plays today's board.
  void OnClickPlay();
  // Today's stars and the streak, as they are stored now.
  void Refresh();

 protected:
  void OnEnable() override;
  // The day changes under a running menu (midnight, or a date set): the tile follows.
  void OnUpdate() override;

 private:
  // Three star signs, filled for today's stars, once today is won; _unwonText before.
  engine::Ref<engine::Text> _starsTxt;
  engine::Ref<engine::Text> _streakTxt;  // _streakFormat with the streak
  std::string _unwonText = "New";
  std::string _streakFormat = "Streak {0}";
  std::string _boardTitleFormat = "Daily {0}";
  zorvan::solver::CalendarDate _shownDay{0, 0, 0};
};

class Zorvan_MonthPanel : public Zorvan_ShowHidable {
 public:
  void Visit(engine::FieldVisitor& v) override;
  // Shows the month of today, then opens the panel.
  void OpenToday();
  void OnClickPrevious();
  void OnClickNext();
  // Fills the tiles for the month (1 to 12) of `year`.
  void ShowMonth(int year, int month);
  int Year() const { return _year; }
  int Month() const { return _month; }
  const std::vector<engine::Ref<Zorvan_LevelTileUI>>& Tiles() const { return _tiles; }

 private:
  void DayClicked(Zorvan_LevelTileUI* tile);

  engine::Template _tileTemplate;
  engine::Ref<engine::Object> _content;
  engine::Ref<engine::Text> _titleTxt;   // "{0} {1}": the month's name and the year
  engine::Ref<engine::Text> _streakTxt;  // _streakFormat with the streak
  engine::Ref<engine::Button> _nextBtn;  // not past today's month
  std::vector<std::string> _monthNames;  // January first
  std::string _titleFormat = "{0} {1}";
  std::string _streakFormat = "Streak {0}";
  std::string _boardTitleFormat = "Daily {0}";
  engine::Vec2 _cellSize{128, 128};
  engine::Vec2 _spacing{20, 20};
  std::vector<engine::Ref<Zorvan_LevelTileUI>> _tiles;
  int _year = 2000;
  int _month = 1;
};
