#pragma once
// The menu scene: the menu panel (play, privacy, exit), the game-mode panel (one button per
// mode) and the levels panel, which fills itself with one tile per level of the chosen mode,
// marked completed, open or locked from the stored progress. A tap on an open tile opens that
// level behind a slow loading panel and asks for an interstitial; a locked tile shakes and
// knocks softly.
#include <memory>
#include <vector>

#include "core/levels/LevelData.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/scene.h"
#include "platform/ui/widgets.h"
#include "platform/world/audio_clip.h"
#include "ui/menu/Zorvan_CodePanel.h"
#include "ui/panels/Zorvan_ShowHidable.h"

class Zorvan_LevelTileUI : public engine::Component, public engine::PointerClickHandler {
 public:
  struct ViewModel {
    ::Level Level;
    bool Locked = false;
    bool Completed = false;
    int Stars = 0;  // the best stars earned, 0 to 3
  };

  engine::Event<Zorvan_LevelTileUI*> Clicked;

  void Visit(engine::FieldVisitor& v) override;
  const ViewModel& MViewModel() const { return _mViewModel; }
  // Redraws the tile: number, fill opacity, completed and locked marks.
  void MViewModel(ViewModel v);
  // The pointer-click handler: raises Clicked.
  void OnPointerClick() override;
  // A tap the tile takes: `_clickSound`, a button's click.
  void Accept();
  // A tap the tile refuses: its "Shake" state (left out when the player asked for less motion)
  // and `_lockedSound` at `_lockedVolume`, while the sound switch is on.
  void Refuse();

 private:
  engine::Ref<engine::Text> _txt;
  engine::Ref<engine::Object> _completeMark;
  engine::Ref<engine::Object> _lockMark;
  engine::Ref<engine::Image> _fillImg;
  // The stars earned, as three star signs filled or hollow; hidden before the first star.
  engine::Ref<engine::Text> _starsTxt;
  std::shared_ptr<const engine::AudioClip> _clickSound;
  std::shared_ptr<const engine::AudioClip> _lockedSound;
  float _lockedVolume = 0.5f;  // 0 ... 1
  ViewModel _mViewModel;
};

class Zorvan_LevelsPanel : public Zorvan_ShowHidable {
 public:
  void Visit(engine::FieldVisitor& v) override;
  ::GameMode GameMode() const { return _gameMode; }
  // Rebuilds the tiles for the mode.
  void GameMode(::GameMode mode);
  const std::vector<engine::Ref<Zorvan_LevelTileUI>>& Tiles() const { return _tiles; }

 private:
  void LevelTileUIOnClicked(Zorvan_LevelTileUI* tileUI);

  engine::Template _tileTemplate;
  engine::Ref<engine::Object> _content;
  // The shown mode's name; optional.
  engine::Ref<engine::Text> _titleTxt;
  std::vector<engine::Ref<Zorvan_LevelTileUI>> _tiles;
  ::GameMode _gameMode = ::GameMode::Easy;
};

namespace MainMenu {

class Zorvan_GameModePanel : public Zorvan_ShowHidable {
 public:
  // Each mode button passes its mode: 0 Easy, 1 Normal, 2 Hard.
  void OnClickButton(int mode);
};

class Zorvan_UIManager : public engine::Component {
 public:
  static Zorvan_UIManager* Instance() { return _instance.get(); }
  void Visit(engine::FieldVisitor& v) override;
  Zorvan_LevelsPanel* LevelsPanel() const { return _levelsPanel.get(); }
  Zorvan_GameModePanel* GameModePanel() const { return _gameModePanel.get(); }
  ::Zorvan_CodePanel* CodePanel() const { return _codePanel.get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  static inline thread_local engine::Ref<Zorvan_UIManager>
      _instance;  // one per thread, like the game
  engine::Ref<Zorvan_LevelsPanel> _levelsPanel;
  engine::Ref<Zorvan_GameModePanel> _gameModePanel;
  engine::Ref<::Zorvan_CodePanel> _codePanel;  // "Play a code"
};

class Zorvan_MenuPanel : public engine::Component {
 public:
  // The mode Play opens: the first of Easy, Normal and Hard with a level left to finish; once
  // every mode is finished, Hard, the last.
  static ::GameMode FirstModeWithLevelsLeft();

  void Visit(engine::FieldVisitor& v) override;
  void OnClickPlay();
  void OnClickPrivacy();
  // On the desktop the exit button ends the game; on a phone and in a web page it does nothing.
  void OnClickExit();

 protected:
  void OnStart() override;

 private:
  int32_t mode = 0;
};

}  // namespace MainMenu
