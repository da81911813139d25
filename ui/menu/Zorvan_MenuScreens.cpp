/*
 * Draws level tiles and carries taps from the menu to a level. Play and the mode buttons both call
 * GameMode on the levels panel and then show it; GameMode fills the tiles from stored progress,
 * and each tile raises Clicked back to the panel, which refuses locked tiles and loads the others.
 * A tile holds the view model it last drew, and the tap handler decides by that, without reading
 * progress again. The buttons reach the panels through Zorvan_UIManager::Instance, set in
 * OnCreate, which must have run before a press.
 */
#include "ui/menu/Zorvan_MenuScreens.h"

#include <optional>
#include <string>
#include <utility>

#include "ads/api/AdService.h"
#include "core/board/BoardSound.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/base/device.h"
#include "platform/base/log.h"
#include "platform/base/reduce_motion.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/world/animator.h"
#include "ui/panels/Zorvan_ClickAction.h"
#include "ui/panels/Zorvan_GridLayout.h"
#include "ui/settings/Zorvan_GameSettings.h"
#include "ui/start/Zorvan_SharedUI.h"

// --- tile ---

void Zorvan_LevelTileUI::Visit(engine::FieldVisitor& v) {
  v("_txt", _txt);
  v("_completeMark", _completeMark);
  v("_lockMark", _lockMark);
  v("_fillImg", _fillImg);
  v("_starsTxt", _starsTxt);
  v("_clickSound", _clickSound);
  v("_lockedSound", _lockedSound);
  v("_lockedVolume", _lockedVolume);
}

// Each widget is optional, so a template with fewer parts works too; missing ones are skipped.
void Zorvan_LevelTileUI::MViewModel(ViewModel v) {
  if (_txt) _txt->SetText(std::to_string(v.Level.no));
  if (_fillImg) {
    engine::Color c = _fillImg->GetColor();
    // Only the opacity changes, so the template's tint survives being locked and unlocked.
    c.a = v.Locked ? 0.0f : 1.0f;
    _fillImg->SetColor(c);
  }
  if (_completeMark) _completeMark->SetActive(v.Completed);
  if (_lockMark) _lockMark->SetActive(v.Locked);
  if (_starsTxt) {
    _starsTxt->GetObject()->SetActive(v.Stars > 0);
    if (v.Stars > 0) {
      std::string stars;
      for (int i = 0; i < 3; ++i) stars += i < v.Stars ? "\u2605" : "\u2606";
      _starsTxt->SetText(stars);
    }
  }
  _mViewModel = std::move(v);
}

void Zorvan_LevelTileUI::OnPointerClick() {
  if (Clicked.HasSubscribers()) Clicked.Raise(this);
}

void Zorvan_LevelTileUI::Accept() {
  Zorvan_ClickAction::PlayClick(_clickSound);
}

void Zorvan_LevelTileUI::Refuse() {
  auto* anim = GetComponent<engine::Animator>();
  if (anim != nullptr && !engine::ReduceMotion()) anim->Play("Shake");
  // Outside the motion check: with less motion asked for, the sound is still the tile's answer.
  board::PlayClipIfCan(_lockedSound, _lockedVolume);
}

// --- levels panel ---

void Zorvan_LevelsPanel::Visit(engine::FieldVisitor& v) {
  Zorvan_ShowHidable::Visit(v);
  v("_tileTemplate", _tileTemplate);
  v("_content", _content);
  v("_titleTxt", _titleTxt);
}

void Zorvan_LevelsPanel::GameMode(::GameMode m) {
  _gameMode = m;
  if (_titleTxt) _titleTxt->SetText(std::string(GameModeName(m)));
  const std::vector<Level>& levels = Zorvan_ResourceManager::GetLevels(m);
  for (size_t i = 0; i < levels.size(); ++i) {
    const Level& L = levels[i];
    // The tile list only grows; changing mode refills the tiles it has, and the handler is added
    // just once, when a tile is made.
    if (i >= _tiles.size()) {
      engine::Object* o = engine::Engine::Get().Instantiate(_tileTemplate, _content.get());
      auto* tile = o != nullptr ? o->GetComponent<Zorvan_LevelTileUI>() : nullptr;
      if (tile == nullptr) {
        engine::LogError(_tileTemplate.path +
                         ": the level tile template has no Zorvan_LevelTileUI");
        return;
      }
      tile->Clicked.Add(this, &Zorvan_LevelsPanel::LevelTileUIOnClicked);
      _tiles.emplace_back(tile);
    }
    Zorvan_LevelTileUI* tile = _tiles[i].get();
    if (tile == nullptr) continue;
    tile->GetObject()->SetActive(true);
    // `c` is the last finished level. With c = 4, level 4 is completed, 5 is open and 6 is locked,
    // as 5 < 6.
    const int c = Zorvan_ResourceManager::GetCompletedLevel(m);
    tile->MViewModel({L, c + 1 < L.no, c >= L.no, Zorvan_LevelManager::StoredStars(m, L.no)});
  }
  // The open level comes into view.
  if (auto* grid = _content ? _content->GetComponent<Zorvan_GridLayout>() : nullptr) {
    // Tiles count from 0 and levels from 1, so the completed count is the index of the next level:
    // 4 finished gives tile 4, level 5. Past the last tile nothing scrolls.
    const size_t open = static_cast<size_t>(Zorvan_ResourceManager::GetCompletedLevel(m));
    if (open < _tiles.size() && _tiles[open]) grid->BringIntoView(_tiles[open]->GetObject());
  }
  // Tiles beyond a shorter list would offer another mode's levels: they are put away.
  for (size_t i = levels.size(); i < _tiles.size(); ++i) {
    if (auto* tile = _tiles[i].get()) tile->GetObject()->SetActive(false);
  }
}

void Zorvan_LevelsPanel::LevelTileUIOnClicked(Zorvan_LevelTileUI* tileUI) {
  if (tileUI->MViewModel().Locked) {
    tileUI->Refuse();
    return;
  }
  tileUI->Accept();
  // The level comes from the tile and the mode from the panel, so `_gameMode` must be the mode the
  // tiles were filled for.
  MyGame::Zorvan_GameManager::LoadGam1({_gameMode, tileUI->MViewModel().Level}, true, 0.2f);
  AdService::Call([](MediationHandlerZV& ad) { ad.ShowInterstitial(); });
}

namespace MainMenu {

// --- game-mode panel ---

void Zorvan_GameModePanel::OnClickButton(int mode) {
  auto* levels = Zorvan_UIManager::Instance()->LevelsPanel();
  // Filled before it is shown, so the panel does not come in with the earlier mode's tiles.
  levels->GameMode(static_cast<::GameMode>(mode));
  levels->Show(true, nullptr);
}

// --- manager ---

void Zorvan_UIManager::Visit(engine::FieldVisitor& v) {
  v("_levelsPanel", _levelsPanel);
  v("_gameModePanel", _gameModePanel);
  v("_codePanel", _codePanel);
}

void Zorvan_UIManager::OnCreate() {
  _instance = this;
}

void Zorvan_UIManager::OnStart() {
  // A code the game was started with (the address's ?board=) is played as the menu first comes.
  if (std::optional<std::string> code = std::exchange(::Zorvan_CodePanel::PendingCode, {});
      code && _codePanel) {
    // The exchange has already emptied PendingCode, so coming back to the menu does not play the
    // code again.
    _codePanel->PlayWhenFree(*code);
    return;
  }
  // The rating prompt is offered on the way back to the menu, never during a level.
  if (!Zorvan_RatingPopUp::Available()) return;
  Zorvan_RatingPopUp* rating = Zorvan_SharedUIManager::RatingPopUp();
  if (rating != nullptr && !rating->Showing()) rating->Show(true, nullptr);
}

// --- menu panel ---

void Zorvan_MenuPanel::Visit(engine::FieldVisitor& v) {
  v("mode", mode);
}

void Zorvan_MenuPanel::OnStart() {
  // Asked for at the menu's start so that an ad can be ready when a level tile is tapped.
  AdService::Call([](MediationHandlerZV& ad) { ad.LoadInterstitial(); });
}

::GameMode Zorvan_MenuPanel::FirstModeWithLevelsLeft() {
  for (::GameMode m : {::GameMode::Easy, ::GameMode::Normal}) {
    const auto total = static_cast<int>(Zorvan_ResourceManager::GetLevels(m).size());
    // A mode with 50 levels and 50 completed is passed over; Hard needs no check, being the answer
    // when both others are finished.
    if (Zorvan_ResourceManager::GetCompletedLevel(m) < total) return m;
  }
  return ::GameMode::Hard;
}

void Zorvan_MenuPanel::OnClickPlay() {
  mode = static_cast<int32_t>(FirstModeWithLevelsLeft());
  auto* levels = Zorvan_UIManager::Instance()->LevelsPanel();
  levels->GameMode(static_cast<::GameMode>(mode));
  levels->Show(true, nullptr);
}

void Zorvan_MenuPanel::OnClickPrivacy() {
  OpenPrivacyPolicy();
}

void Zorvan_MenuPanel::OnClickExit() {
  // A phone leaves ending to the system and a page cannot close itself.
  if (!engine::RunsOnMobilePlatform() && !engine::RunsInBrowser()) engine::Engine::Get().Quit();
}

}  // namespace MainMenu
