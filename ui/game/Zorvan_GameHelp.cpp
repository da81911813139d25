// The heads-up display's part of the player's help: the hint and extra-holder buttons, the move
// count against the level's par, and the "no more moves" notice. Every paid action confirms
// first and names its price; coins pay when they reach, else a rewarded video whose reward
// grants it, once (PaidActions).

#include "core/controller/Zorvan_LevelManager.h"
#include "core/help/PaidAction.h"
#include "ui/game/Zorvan_GameScreens.h"
#include "ui/settings/Zorvan_GameSettings.h"
#include "ui/start/Zorvan_SharedUI.h"

namespace {

using Verdict = zorvan::solver::Analysis::Verdict;

Zorvan_LevelManager* PlayingLevel() {
  Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  return level != nullptr && level->CurrentState() == Zorvan_LevelManager::State::Playing ? level
                                                                                          : nullptr;
}

// The hint for the board as it stands, shown; false when there is none to show.
bool GiveHint() {
  Zorvan_LevelManager* level = PlayingLevel();
  if (level == nullptr) return false;
  const auto hint = level->FindHint();
  if (!hint) return false;
  level->ShowHint(*hint);
  return true;
}

bool GiveExtraHolder() {
  Zorvan_LevelManager* level = PlayingLevel();
  return level != nullptr && level->AddExtraHolder();
}

}  // namespace

void Zorvan_GamePlayPanel::OnEnable() {
  Zorvan_ShowHidable::OnEnable();
  Zorvan_LevelManager::NoMoreMoves.Add(this, &Zorvan_GamePlayPanel::OnNoMoreMoves);
}

void Zorvan_GamePlayPanel::OnDisable() {
  Zorvan_LevelManager::NoMoreMoves.Remove(this, &Zorvan_GamePlayPanel::OnNoMoreMoves);
  Zorvan_ShowHidable::OnDisable();
}

void Zorvan_GamePlayPanel::UpdateHelp() {
  Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  const bool playing =
      level != nullptr && level->CurrentState() == Zorvan_LevelManager::State::Playing;
  if (_hintBtn) _hintBtn->SetInteractable(playing);
  if (_boosterBtn) _boosterBtn->SetInteractable(playing && level->CanAddExtraHolder());
  if (_movesTxt && level != nullptr &&
      (level->Moves() != _shownMoves || level->Par() != _shownPar)) {
    _shownMoves = level->Moves();
    _shownPar = level->Par();
    _movesTxt->SetText(MovesAgainstPar(_shownMoves, _shownPar));
  }
  if (!_noticeDue) return;
  // Shown when no other dialog is up, and only while the board is still the one proved lost.
  if (!playing || level->BoardAnalysis().GetVerdict() != Verdict::Unsolvable ||
      Zorvan_SharedUIManager::Instance() == nullptr) {
    _noticeDue = false;
    return;
  }
  if (Zorvan_SharedUIManager::PopUpPanel()->Showing()) return;
  _noticeDue = false;
  ShowNoMoreMoves();
}

void Zorvan_GamePlayPanel::ShowNoMoreMoves() {
  const Zorvan_LevelManager* level = PlayingLevel();
  if (level == nullptr) return;
  engine::Ref<Zorvan_GamePlayPanel> self = this;
  // The notice is the confirmation: its buttons pay at once.
  auto paid = [this](void (Zorvan_GamePlayPanel::*reward)()) {
    return [grant = Paid(reward)] { PaidActions::Offer({.grant = grant}); };
  };
  Zorvan_PopUpPanel::ViewModel m;
  m.Title = "No more moves";
  m.Buttons.push_back({"Restart", [self] {
                         if (self) self->OnClickRestart();
                       }});
  if (level->HaveUndo()) {
    m.Message =
        "This board can no longer be solved. Restart the level, or watch a video to undo the "
        "last move or to skip the level.";
    m.Buttons.push_back({"Undo", paid(&Zorvan_GamePlayPanel::Undo)});
  } else {
    m.Message = "This board cannot be solved. Restart the level, or watch a video to skip it.";
  }
  m.Buttons.push_back({"Skip", paid(&Zorvan_GamePlayPanel::skiplevel)});
  Zorvan_PopUpPanel* popUp = Zorvan_SharedUIManager::PopUpPanel();
  popUp->MViewModel(std::move(m));
  popUp->Show(true, nullptr);
}

void Zorvan_GamePlayPanel::OnClickHint() {
  Zorvan_LevelManager* level = PlayingLevel();
  if (level == nullptr) return;
  if (!level->FindHint()) {
    if (level->BoardAnalysis().GetVerdict() == Verdict::Unsolvable) {
      _noticeDue = false;
      ShowNoMoreMoves();
    } else {
      Zorvan_SharedUIManager::PopUpPanel()->ShowAsInfo(
          "Hint", "No hint could be found in time. Try again in a moment.", nullptr);
    }
    return;
  }
  PaidActions::Offer({.title = "Hint",
                      .coinsMessage = "Use {0} coins to see the best move?",
                      .videoMessage = "Watch a video to see the best move.",
                      .price = Zorvan_GameSettings::Help().hintPrice,
                      .grant = GiveHint},
                     Game::ConfirmInPopUp);
}

void Zorvan_GamePlayPanel::OnClickBooster() {
  const Zorvan_LevelManager* level = PlayingLevel();
  if (level == nullptr || !level->CanAddExtraHolder()) return;
  PaidActions::Offer({.title = "Extra tube",
                      .coinsMessage = "Use {0} coins for an extra empty tube?",
                      .videoMessage = "Watch a video for an extra empty tube.",
                      .price = Zorvan_GameSettings::Help().extraHolderPrice,
                      .grant = GiveExtraHolder},
                     Game::ConfirmInPopUp);
}
