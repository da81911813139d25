/*
 * Runs the game scene from the state of the current level. A win raises LevelCompleted, on which
 * the screen manager plays the effect and opens the card; the card reads the win's result when it
 * is enabled and brings in its stars once it is fully shown. The heads-up display polls the level
 * and the coins on each update. Its undo and skip, and the card's video coins, pass a grant to
 * PaidActions::Offer, which carries the reward. Continue and skip both end in LoadNextLevel, which
 * chooses between the next level, the menu and the congratulation.
 */
#include "ui/game/Zorvan_GameScreens.h"

#include <algorithm>
#include <optional>

#include "ads/api/AdService.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/help/PaidAction.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "core/solver/board_code.h"
#include "core/timer/TimeManager.h"
#include "platform/base/log.h"
#include "platform/base/reduce_motion.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/world/animator.h"
#include "tasks/Zorvan_LinqExtensions.h"
#include "ui/panels/ShareCode.h"
#include "ui/start/Zorvan_SharedUI.h"

namespace {

void ShowInterstitial() {
  AdService::Call([](MediationHandlerZV& ad) { ad.ShowInterstitial(); });
}
void LoadRewardedVideo() {
  AdService::Call([](MediationHandlerZV& ad) { ad.LoadRewardedVideo(); });
}

void OpenMenu() {
  MyGame::Zorvan_GameManager::LoadScene(MyGame::MENU_SCENE, true, 5);
}

}  // namespace

// --- level-complete panel ---

engine::Phrase MovesAgainstPar(int moves, int par) {
  // A par of 0 or less counts as none, so (9, 0) gives just "Moves 9".
  return par > 0 ? engine::Phrase("Moves {0} \u00b7 Par {1}", {moves, par})
                 : engine::Phrase("Moves {0}", {moves});
}

// The quoted names are what the visitor knows the fields by, so renaming a member must leave its
// string as it is.
void Zorvan_LevelCompletePanel::Visit(engine::FieldVisitor& v) {
  Zorvan_ShowHidable::Visit(v);
  v("_toastTxt", _toastTxt);
  v("_toasts", _toasts);
  v("_stars", _stars);
  v("_starInterval", _starInterval);
  v("_headlineTxt", _headlineTxt);
  v("_headlines", _headlines);
  v("_movesTxt", _movesTxt);
  v("_winCoinsTxt", _winCoinsTxt);
  v("_noWinCoinsText", _noWinCoinsText);
  v("_outsideCoinsText", _outsideCoinsText);
}

void Zorvan_LevelCompletePanel::OnEnable() {
  Zorvan_ShowHidable::OnEnable();
  const auto* level = Zorvan_LevelManager::Instance();
  // The typed empty optional gives both branches one type. Without a level or a win the card keeps
  // the look the scene gave it.
  const auto won =
      level != nullptr ? level->Won() : std::optional<Zorvan_LevelManager::WinResult>{};
  if (!won) return;
  // BringInStars indexes _stars without a check of its own and relies on this bound: 3 stars
  // earned with 2 star objects gives 2, and a negative count gives 0.
  _shownStars = std::clamp(won->stars, 0, static_cast<int>(_stars.size()));
  for (const auto& star : _stars) {
    if (star) star->SetActive(false);
  }
  // Looks up by the stars earned, not by the clamped count. A negative count turns into a huge
  // size_t, fails the comparison and so leaves the text alone.
  if (_headlineTxt && static_cast<size_t>(won->stars) < _headlines.size())
    _headlineTxt->SetText(_headlines[static_cast<size_t>(won->stars)]);
  if (_movesTxt) _movesTxt->SetText(MovesAgainstPar(won->moves, won->par));
  if (_winCoinsTxt) {
    // The coins are asked first, so an outside board that did pay would still show its amount.
    // `level` cannot be null here, since `won` holds a value.
    _winCoinsTxt->SetText(won->coins > 0     ? engine::Phrase("+{0} coins", {won->coins})
                          : level->Outside() ? engine::Phrase(_outsideCoinsText)
                                             : engine::Phrase(_noWinCoinsText));
  }
}

void Zorvan_LevelCompletePanel::OnShowCompleted() {
  if (_toastTxt) {
    _toastTxt->SetText(Zorvan_LinqExtensions::GetRandom(_toasts));
    _toastTxt->GetObject()->SetActive(true);
  }
  ShowInterstitial();
  StartRoutine(BringInStars(_shownStars));
}

// Expects `stars` to be at most the size of _stars. An empty slot is passed over together with its
// pause.
engine::Routine Zorvan_LevelCompletePanel::BringInStars(int stars) {
  for (int i = 0; i < stars; ++i) {
    engine::Object* star = _stars[static_cast<size_t>(i)].get();
    if (star == nullptr) continue;
    star->SetActive(true);
    // Skips the pause below as well as the animation, so the loop ends without ever suspending.
    if (engine::ReduceMotion()) continue;  // every star in at once, without its animation
    if (auto* anim = star->GetComponent<engine::Animator>();
        anim != nullptr && anim->HasState("In"))
      anim->Play("In");
    // Waits between stars and not after the last: 3 stars take two pauses, 0.6 s at the default
    // interval.
    if (i + 1 < stars) co_await engine::WaitSeconds(_starInterval);
  }
}

void Zorvan_LevelCompletePanel::OnClickContinue() {
  Game::Zorvan_UIManager::Instance()->LoadNextLevel();
}

void Zorvan_LevelCompletePanel::OnClickShare() {
  if (auto* ui = Game::Zorvan_UIManager::Instance()) ui->ShareBoard();
}

void Zorvan_LevelCompletePanel::Watchvideo_GetCoins() {
  if (AdService::Find() == nullptr) return;
  // The reward can arrive after the panel has gone, so the grant holds a Ref and tests it instead
  // of capturing `this`.
  engine::Ref<Zorvan_LevelCompletePanel> self = this;
  PaidActions::Offer({.grant = [self] {
    if (self) self->coins();
    return true;
  }});
}

void Zorvan_LevelCompletePanel::coins() {
  Zorvan_PlayerState::RewardCoins(COINS_PER_VIDEO);
}

// --- gameplay panel ---

void Zorvan_GamePlayPanel::Visit(engine::FieldVisitor& v) {
  Zorvan_ShowHidable::Visit(v);
  v("_undoBtn", _undoBtn);
  v("_lvlTxt", _lvlTxt);
  v("_CoinTxt", _CoinTxt);
  v("_hintBtn", _hintBtn);
  v("_boosterBtn", _boosterBtn);
  v("_movesTxt", _movesTxt);
  v("_skipBtn", _skipBtn);
  v("_shareBtn", _shareBtn);
}

void Zorvan_GamePlayPanel::OnStart() {
  const auto* level = Zorvan_LevelManager::Instance();
  if (_lvlTxt && level != nullptr) {
    const auto& board = level->Outside();
    // Three cases: a catalogue level shows its number, an outside board its bare title, or its
    // title filled with titleValue when that is not empty.
    if (!board) {
      _lvlTxt->SetText(engine::Phrase("Level {0}", {level->Level().no}));
    } else if (board->titleValue.empty()) {
      _lvlTxt->SetText(engine::Phrase(board->title));
    } else {
      _lvlTxt->SetText(
          engine::Phrase(board->title, {engine::PhraseArg::Literal(board->titleValue)}));
    }
  }
  // A board from outside the catalogue has no next level to skip to.
  const bool outside = level != nullptr && level->Outside();
  if (_skipBtn) _skipBtn->GetObject()->SetActive(!outside);
  if (_shareBtn) _shareBtn->GetObject()->SetActive(outside);
  // Loaded as play starts, ahead of the places that show one: restart, menu and the level-complete
  // card.
  AdService::Call([](MediationHandlerZV& ad) { ad.LoadInterstitial(); });
}

void Zorvan_GamePlayPanel::OnUpdate() {
  const auto* level = Zorvan_LevelManager::Instance();
  if (_undoBtn) _undoBtn->SetInteractable(level != nullptr && level->HaveUndo());
  if (_CoinTxt) {
    const int coins = Zorvan_PlayerState::Coins();
    // The text is rebuilt only when the balance changes. _shownCoins starts at -1, so a balance of
    // 0 is still written on the first update.
    if (coins != _shownCoins) _CoinTxt->SetText(engine::Phrase("{0}", {coins}));
    _shownCoins = coins;
  }
  // Has to run on every update: a waiting "no more moves" notice is shown from there once the
  // pop-up is free.
  UpdateHelp();
}

void Zorvan_GamePlayPanel::OnClickUndo() {
  // Sets no coin price or coin message, unlike the hint and the extra tube.
  PaidActions::Offer({.title = "Undo Move",
                      .videoMessage = "Watch Video to Undo this Last Move",
                      .grant = Paid(&Zorvan_GamePlayPanel::Undo)},
                     Game::ConfirmInPopUp);
}

// Binds a reward method to this panel as a grant. The Ref is resolved when the grant runs, not
// when it is made; if the panel has gone by then, the reward is left out and the grant still
// returns true.
std::function<bool()> Zorvan_GamePlayPanel::Paid(void (Zorvan_GamePlayPanel::*reward)()) {
  engine::Ref<Zorvan_GamePlayPanel> self = this;
  return [self, reward] {
    if (Zorvan_GamePlayPanel* p = self.get()) (p->*reward)();
    return true;
  };
}

void Zorvan_GamePlayPanel::Undo() {
  if (auto* level = Zorvan_LevelManager::Instance()) level->OnClickUndo();
  LoadRewardedVideo();
}

void Zorvan_GamePlayPanel::OnClickSkip() {
  PaidActions::Offer({.title = "Skip",
                      .videoMessage = "Watch Video to skip this level",
                      .grant = Paid(&Zorvan_GamePlayPanel::skiplevel)},
                     Game::ConfirmInPopUp);
}

void Zorvan_GamePlayPanel::skiplevel() {
  if (const auto* level = Zorvan_LevelManager::Instance()) {
    // The notice's Skip button leads here on any board, even where the display hides its own, so
    // the check is needed: an outside board has no place in the player's progress.
    if (level->Outside()) return;
    const GameMode mode = level->GameMode();
    // Recorded before LoadNextLevel starts to replace the level that mode and number are read
    // from.
    Zorvan_PlayerState::Skip(mode, level->Level().no,
                             static_cast<int>(Zorvan_ResourceManager::GetLevels(mode).size()));
  }
  Game::Zorvan_UIManager::Instance()->LoadNextLevel();
  LoadRewardedVideo();
}

void Zorvan_GamePlayPanel::OnClickShare() {
  if (auto* ui = Game::Zorvan_UIManager::Instance()) ui->ShareBoard();
}

void Zorvan_GamePlayPanel::OnClickRestart() {
  const auto* level = Zorvan_LevelManager::Instance();
  if (level != nullptr) {
    level->ForgetStoredMoves();  // a restart starts the level afresh
    MyGame::Zorvan_GameManager::LoadGam2(level->Data(), false, 1);
  }
  ShowInterstitial();
}

void Zorvan_GamePlayPanel::OnClickMenu() {
  // Comes before the question, so it is requested whatever the player answers.
  ShowInterstitial();
  Zorvan_SharedUIManager::PopUpPanel()->ShowAsConfirmation(
      "Exit?", "Are you sure want to exit the game?", [](bool yes) {
        if (yes) OpenMenu();
      });
}

namespace Game {

void ConfirmInPopUp(const std::string& title, const engine::Phrase& message,
                    const std::function<void(bool)>& answer) {
  Zorvan_SharedUIManager::PopUpPanel()->ShowAsConfirmation(title, message, answer);
}

bool Zorvan_UIManager::IsFirstTime() {
  return PrefKeys::ReadFlag(PrefKeys::IS_FIRST_TIME);
}

void Zorvan_UIManager::IsFirstTime(bool value) {
  PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, value);
}

void Zorvan_UIManager::Visit(engine::FieldVisitor& v) {
  v("_levelCompletePanel", _levelCompletePanel);
  v("_levelfailPanel", _levelfailPanel);
  v("_tutorialPanel", _tutorialPanel);
  v("_winEffect", _winEffect);
  v("_shareTitle", _shareTitle);
  v("_shareCopied", _shareCopied);
  v("_shareNoCode", _shareNoCode);
  v("_noCodeTexts", _noCodeTexts);
}

void Zorvan_UIManager::OnCreate() {
  _instance = this;
  if (IsFirstTime()) {
    if (_tutorialPanel) _tutorialPanel->Show(true, nullptr);
    // Cleared as soon as the tutorial is shown, not when it is closed, so leaving the game with it
    // open does not bring it back. Timeover is left alone in this branch; OnClickCloseTutorial
    // clears it.
    IsFirstTime(false);
  } else {
    TimeManager::Timeover = false;
  }
}

void Zorvan_UIManager::OnEnable() {
  // The event is static and outlives this scene, so OnDisable has to remove exactly this handler.
  Zorvan_LevelManager::LevelCompleted.Add(this, &Zorvan_UIManager::LevelManagerOnLevelCompleted);
}

void Zorvan_UIManager::OnDisable() {
  Zorvan_LevelManager::LevelCompleted.Remove(this, &Zorvan_UIManager::LevelManagerOnLevelCompleted);
}

void Zorvan_UIManager::LevelManagerOnLevelCompleted() {
  // A won level is one game played (the rating prompt counts them). A count that cannot be
  // stored leaves the win sequence going.
  try {
    MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT() +
                                                 1);
  } catch (const std::exception& e) {
    engine::LogError(std::string("cannot count the game played: ") + e.what());
  }
  StartRoutine(LevelCompletedEnumerator());
}

// Counted from the win, the effect comes on at 0.3 s; at 2.3 s it goes off and the card opens.
engine::Routine Zorvan_UIManager::LevelCompletedEnumerator() {
  co_await engine::WaitSeconds(0.3f);
  if (_winEffect) _winEffect->SetActive(true);
  co_await engine::WaitSeconds(2.0f);
  if (auto* canvas = GetComponent<engine::Canvas>())
    canvas->SetRenderMode(engine::CanvasRenderMode::Camera);
  if (_winEffect) _winEffect->SetActive(false);
  if (_levelCompletePanel) _levelCompletePanel->Show(true, nullptr);
}

void Zorvan_UIManager::LoadNextLevel() {
  const auto* level = Zorvan_LevelManager::Instance();
  if (level == nullptr) return;
  // A board from outside the catalogue leads back to the menu, where it was chosen.
  if (level->Outside()) {
    OpenMenu();
    return;
  }
  const GameMode m = level->GameMode();
  const int k = level->Level().no;
  // Relies on the levels of a mode being numbered without gaps: after level 12 of 12, number 13 is
  // missing and the mode counts as completed.
  if (!Zorvan_ResourceManager::HasLevel(m, k + 1)) {
    // Continue can be tapped again while the routine waits for the pop-up; without the flag each
    // tap would start another congratulation. Nothing resets it, so it holds for this manager's
    // lifetime.
    if (!_modeCompleted) {
      _modeCompleted = true;
      StartRoutine(CongratulateOnTheMode());
    }
    return;
  }
  MyGame::Zorvan_GameManager::LoadGam2({m, Zorvan_ResourceManager::GetLevel(m, k + 1)}, true, 1);
}

engine::Routine Zorvan_UIManager::CongratulateOnTheMode() {
  // The dialog that led here (a skip's confirmation, held while its video played) may still be
  // going: the congratulation comes once it has gone.
  while (Zorvan_SharedUIManager::PopUpPanel()->Showing()) co_await engine::NextFrame();
  Zorvan_SharedUIManager::PopUpPanel()->ShowAsInfo(
      "Congratulations!", "You have successfully Completed this Game Mode", [] { OpenMenu(); });
}

std::string Zorvan_UIManager::ShareBoard() {
  const auto* level = Zorvan_LevelManager::Instance();
  if (level == nullptr) return {};
  // Encodes the starting board, so moves already made do not change the code.
  const auto encoded = zorvan::solver::EncodeBoard(level->StartBoard());
  const auto say = [](const std::string& pattern, engine::PhraseArg value) {
    return engine::Phrase(pattern, {std::move(value)});
  };
  // An empty code is the sign of a refusal; `error` and `reason` then say why.
  if (encoded.code.empty()) {
    engine::LogWarning("the board has no share code: " + encoded.reason);
    const auto at = static_cast<size_t>(encoded.error);
    // The error's number is the index into _noCodeTexts: with 2 texts, error 1 takes the second,
    // while error 3 falls back to the encoder's reason. The order of the texts must therefore
    // follow the enum.
    const engine::Phrase why =
        at < _noCodeTexts.size() && !_noCodeTexts[at].empty()
            ? engine::Phrase(_noCodeTexts[at])
            : engine::Phrase("{0}", {engine::PhraseArg::Literal(encoded.reason)});
    Zorvan_SharedUIManager::PopUpPanel()->ShowAsInfo(
        _shareTitle, say(_shareNoCode, engine::PhraseArg::Inner(why)), nullptr);
    return {};
  }
  std::string text = CopyShareCode(encoded.code);
  Zorvan_SharedUIManager::PopUpPanel()->ShowAsInfo(
      _shareTitle, say(_shareCopied, engine::PhraseArg::Literal(text)), nullptr);
  return text;
}

void Zorvan_UIManager::Levelfail(bool _val) {
  if (_levelfailPanel) _levelfailPanel->SetActive(_val);
}

void Zorvan_UIManager::OnClickCloseTutorial() {
  // A tap while the tutorial is not showing must not touch the timer.
  if (!_tutorialPanel || !_tutorialPanel->Showing()) return;
  _tutorialPanel->Hide(true, [] { TimeManager::Timeover = false; });
}

}  // namespace Game
