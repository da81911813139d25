#pragma once
// The game scene's screens: the screen manager (tutorial on the very first game, the win
// sequence, what comes after a level), the heads-up display with undo, skip, restart and menu,
// and the level-complete panel.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/ui/widgets.h"
#include "ui/panels/Zorvan_ShowHidable.h"
#include "ui/settings/Zorvan_Rating.h"

// The moves against the level's par as the game shows them ("Moves 9 · Par 8"; "Moves 9" for a
// level without par).
engine::Phrase MovesAgainstPar(int moves, int par);

// The card after a won level: what the win earned (its stars, brought in one after another once
// the card is up, its moves against par, its coins), a random congratulation line, and "+100"
// coins for a video.
class Zorvan_LevelCompletePanel : public Zorvan_ShowHidable {
 public:
  static constexpr int COINS_PER_VIDEO = 100;

  void Visit(engine::FieldVisitor& v) override;
  void OnClickContinue();
  void OnClickShare();
  void Watchvideo_GetCoins();

 protected:
  // The win's result on the card, its stars not yet in.
  void OnEnable() override;
  // A random congratulation line, then an interstitial; the stars come in.
  void OnShowCompleted() override;

 private:
  void coins();
  engine::Routine BringInStars(int stars);

  engine::Ref<engine::Text> _toastTxt;
  std::vector<std::string> _toasts;
  // The earned look of each star, in order, switched on as it comes in; an "In" state of its
  // animator plays then.
  std::vector<engine::Ref<engine::Object>> _stars;
  float _starInterval = 0.3f;  // seconds of game time between two stars coming in
  engine::Ref<engine::Text> _headlineTxt;
  std::vector<std::string> _headlines;  // by the stars earned, 0 to 3; none keeps the text
  engine::Ref<engine::Text> _movesTxt;
  engine::Ref<engine::Text> _winCoinsTxt;
  std::string _noWinCoinsText;    // for a win that pays no coins
  std::string _outsideCoinsText;  // in its place on a board from outside the catalogue
  int _shownStars = 0;
};

class Zorvan_GamePlayPanel : public Zorvan_ShowHidable {
 public:
  void Visit(engine::FieldVisitor& v) override;
  void OnClickUndo();
  void OnClickSkip();
  // In Skip's place for a board from outside the catalogue: Game::Zorvan_UIManager::ShareBoard.
  void OnClickShare();
  void OnClickRestart();
  void OnClickMenu();

  // The player's help (Zorvan_GameHelp.cpp). The hint: on a board that cannot be won the
  // "no more moves" notice, for free; otherwise a confirmation with the price, then the hint,
  // paid with coins or, when they do not reach, by a rewarded video.
  void OnClickHint();
  // The extra holder, once per level: a confirmation with the price, then the holder, paid as
  // the hint is.
  void OnClickBooster();
  // The notice on a board proved impossible to win: undo (a video), restart, or skip (a video).
  void ShowNoMoreMoves();

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Reward callbacks.
  void Undo();
  void skiplevel();
  // A reward callback as a paid action's grant (nothing once the panel has gone).
  std::function<bool()> Paid(void (Zorvan_GamePlayPanel::*reward)());

  void OnNoMoreMoves() { _noticeDue = true; }
  void UpdateHelp();

  engine::Ref<engine::Button> _undoBtn;
  engine::Ref<engine::Text> _lvlTxt;
  engine::Ref<engine::Text> _CoinTxt;  // NOLINT(bugprone-reserved-identifier): the scene's name
  int _shownCoins = -1;
  // The help's parts of the display; each may be absent.
  engine::Ref<engine::Button> _hintBtn;
  engine::Ref<engine::Button> _boosterBtn;
  engine::Ref<engine::Text> _movesTxt;
  engine::Ref<engine::Button> _skipBtn;   // hidden for a board from outside the catalogue
  engine::Ref<engine::Button> _shareBtn;  // shown in its place
  int _shownMoves = -1;
  int _shownPar = -1;
  bool _noticeDue = false;  // the notice waits until no other dialog is up
};

namespace Game {

// The confirmation of a paid action (see PaidActions::Offer): the shared pop-up with "No" and
// "Yes".
void ConfirmInPopUp(const std::string& title, const engine::Phrase& message,
                    const std::function<void(bool)>& answer);

class Zorvan_UIManager : public engine::Component {
 public:
  // The manager of the open game scene (set when created, never cleared).
  static Zorvan_UIManager* Instance() { return _instance.get(); }
  // The stored "IsFirstTime" flag.
  static bool IsFirstTime();
  static void IsFirstTime(bool value);

  void Visit(engine::FieldVisitor& v) override;

  // The next level of the mode, or after the last one the "Congratulations!" pop-up, once, as
  // soon as no other dialog is up.
  void LoadNextLevel();
  void Levelfail(bool _val);
  // The tutorial's close button: the tutorial goes and the level timer starts.
  void OnClickCloseTutorial();
  void LevelManagerOnLevelCompleted();

  engine::Object* LevelFailPanel() const { return _levelfailPanel.get(); }

  // The share button: the board's code as the level deals it. In a browser the page's address
  // with ?board=CODE is copied (the page says how if the browser refuses), on the desktop the
  // code itself; a pop-up shows what was copied (`_shareTitle`, `_shareCopied` with {0}). The
  // text copied, or "" when the board has no code (the pop-up then says why, `_shareNoCode`
  // with `_noCodeTexts`).
  std::string ShareBoard();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine LevelCompletedEnumerator();
  engine::Routine CongratulateOnTheMode();

  static inline thread_local engine::Ref<Zorvan_UIManager>
      _instance;  // one per thread, like the game
  engine::Ref<Zorvan_LevelCompletePanel> _levelCompletePanel;
  engine::Ref<engine::Object> _levelfailPanel;
  engine::Ref<Zorvan_TutorialPanel> _tutorialPanel;
  engine::Ref<engine::Object> _winEffect;
  std::string _shareTitle;
  std::string _shareCopied;
  std::string _shareNoCode;
  // Why no code names a board, for each refusal of the encoding in the order of CodeError ({0}
  // of `_shareNoCode`); the encoder's English reason where a slot is empty.
  std::vector<std::string> _noCodeTexts;
  bool _modeCompleted = false;  // the congratulation is under way
};

}  // namespace Game
