#include "ui/Registration.h"

#include "ads/service/Registration.h"
#include "core/Registration.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/timer/TimeManager.h"
#include "platform/engine/registry.h"
#include "ui/game/Zorvan_GameScreens.h"
#include "ui/menu/Zorvan_MenuScreens.h"
#include "ui/panels/Zorvan_BackKey.h"
#include "ui/panels/Zorvan_ClickAction.h"
#include "ui/panels/Zorvan_GridLayout.h"
#include "ui/settings/Zorvan_SettingsPanel.h"
#include "ui/start/Zorvan_SharedUI.h"
#include "ui/start/Zorvan_Splash.h"

namespace {

// Every handler a button of a scene may name, as "<component type>.<operation>".
void RegisterClickHandlers() {
  using A = Zorvan_ClickArgs;
  using GP = Zorvan_GamePlayPanel;
  Zorvan_ClickAction::AddHandler<GP>("Zorvan_GamePlayPanel.OnClickUndo",
                                     [](GP& p, const A&) { p.OnClickUndo(); });
  Zorvan_ClickAction::AddHandler<GP>("Zorvan_GamePlayPanel.OnClickSkip",
                                     [](GP& p, const A&) { p.OnClickSkip(); });
  Zorvan_ClickAction::AddHandler<GP>("Zorvan_GamePlayPanel.OnClickRestart",
                                     [](GP& p, const A&) { p.OnClickRestart(); });
  Zorvan_ClickAction::AddHandler<GP>("Zorvan_GamePlayPanel.OnClickMenu",
                                     [](GP& p, const A&) { p.OnClickMenu(); });
  Zorvan_ClickAction::AddHandler<GP>("Zorvan_GamePlayPanel.OnClickHint",
                                     [](GP& p, const A&) { p.OnClickHint(); });
  Zorvan_ClickAction::AddHandler<GP>("Zorvan_GamePlayPanel.OnClickBooster",
                                     [](GP& p, const A&) { p.OnClickBooster(); });
  using LC = Zorvan_LevelCompletePanel;
  Zorvan_ClickAction::AddHandler<LC>("Zorvan_LevelCompletePanel.OnClickContinue",
                                     [](LC& p, const A&) { p.OnClickContinue(); });
  Zorvan_ClickAction::AddHandler<LC>("Zorvan_LevelCompletePanel.Watchvideo_GetCoins",
                                     [](LC& p, const A&) { p.Watchvideo_GetCoins(); });
  using GM = Game::Zorvan_UIManager;
  Zorvan_ClickAction::AddHandler<GM>("Game.Zorvan_UIManager.OnClickCloseTutorial",
                                     [](GM& m, const A&) { m.OnClickCloseTutorial(); });
  Zorvan_ClickAction::AddHandler<TimeManager>(
      "TimeManager.GetMoreTime",
      [](TimeManager& t, const A& a) { t.GetMoreTime(a.objectArgument); });
  using MP = MainMenu::Zorvan_MenuPanel;
  Zorvan_ClickAction::AddHandler<MP>("Zorvan_MenuPanel.OnClickPlay",
                                     [](MP& p, const A&) { p.OnClickPlay(); });
  Zorvan_ClickAction::AddHandler<MP>("Zorvan_MenuPanel.OnClickPrivacy",
                                     [](MP& p, const A&) { p.OnClickPrivacy(); });
  Zorvan_ClickAction::AddHandler<MP>("Zorvan_MenuPanel.OnClickExit",
                                     [](MP& p, const A&) { p.OnClickExit(); });
  using GMP = MainMenu::Zorvan_GameModePanel;
  Zorvan_ClickAction::AddHandler<GMP>("Zorvan_GameModePanel.OnClickButton",
                                      [](GMP& p, const A& a) { p.OnClickButton(a.argument); });
  Zorvan_ClickAction::AddHandler<Zorvan_ShowHidable>(
      "Zorvan_ShowHidable.Exit", [](Zorvan_ShowHidable& p, const A&) { p.Exit(); });
  Zorvan_ClickAction::AddHandler<Zorvan_ShowHidable>("Zorvan_ShowHidable.Open",
                                                     [](Zorvan_ShowHidable& p, const A&) {
                                                       if (!p.Showing()) p.Show(true, nullptr);
                                                     });
  using SP = Zorvan_SettingsPanel;
  Zorvan_ClickAction::AddHandler<SP>("Zorvan_SettingsPanel.OnClickTimer",
                                     [](SP& p, const A&) { p.OnClickTimer(); });
  Zorvan_ClickAction::AddHandler<SP>("Zorvan_SettingsPanel.OnClickSound",
                                     [](SP& p, const A&) { p.OnClickSound(); });
  Zorvan_ClickAction::AddHandler<SP>("Zorvan_SettingsPanel.OnClickLook",
                                     [](SP& p, const A& a) { p.OnClickLook(a.argument); });
  Zorvan_ClickAction::AddHandler<Zorvan_Splash>("Zorvan_Splash.OnClickYes",
                                                [](Zorvan_Splash& s, const A&) { s.OnClickYes(); });
  Zorvan_ClickAction::AddHandler<Zorvan_Splash>("Zorvan_Splash.OnClickNo",
                                                [](Zorvan_Splash& s, const A&) { s.OnClickNo(); });
  Zorvan_ClickAction::AddHandler<Zorvan_Splash>(
      "Zorvan_Splash.OnClickPrivacy", [](Zorvan_Splash& s, const A&) { s.OnClickPrivacy(); });
  using CP = Zorvan_ConsentPanel;
  Zorvan_ClickAction::AddHandler<CP>("Zorvan_ConsentPanel.OnClickYes",
                                     [](CP& p, const A&) { p.OnClickYes(); });
  Zorvan_ClickAction::AddHandler<CP>("Zorvan_ConsentPanel.OnClickNo",
                                     [](CP& p, const A&) { p.OnClickNo(); });
  Zorvan_ClickAction::AddHandler<CP>("Zorvan_ConsentPanel.OnClickPrivacy",
                                     [](CP& p, const A&) { p.OnClickPrivacy(); });
  using RP = Zorvan_RatingPopUp;
  Zorvan_ClickAction::AddHandler<RP>("Zorvan_RatingPopUp.OnClickRate",
                                     [](RP& p, const A&) { p.OnClickRate(); });
  Zorvan_ClickAction::AddHandler<RP>("Zorvan_RatingPopUp.OnClickLater",
                                     [](RP& p, const A&) { p.OnClickLater(); });
}

}  // namespace

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterAdComponents();
  auto& r = engine::ComponentRegistry::Get();
  r.Register<Zorvan_ClickAction>("Zorvan_ClickAction");
  r.Register<Zorvan_BackKey>("Zorvan_BackKey");
  r.Register<Zorvan_ShowHidable>("Zorvan_ShowHidable");
  r.Register<Zorvan_GridLayout>("Zorvan_GridLayout");
  r.Register<Zorvan_PopUpPanel>("Zorvan_PopUpPanel");
  r.Register<Zorvan_LoadingPanel>("Zorvan_LoadingPanel");
  r.Register<Zorvan_ConsentPanel>("Zorvan_ConsentPanel");
  r.Register<Zorvan_SharedUIManager>("Zorvan_SharedUIManager");
  r.Register<Zorvan_Splash>("Zorvan_Splash");
  r.Register<Zorvan_RatingButton>("Zorvan_RatingButton");
  r.Register<Zorvan_RatingPopUp>("Zorvan_RatingPopUp");
  r.Register<Zorvan_TutorialPanel>("Zorvan_TutorialPanel");
  r.Register<Zorvan_LevelTileUI>("Zorvan_LevelTileUI");
  r.Register<Zorvan_LevelsPanel>("Zorvan_LevelsPanel");
  r.Register<MainMenu::Zorvan_GameModePanel>("Zorvan_GameModePanel");
  r.Register<MainMenu::Zorvan_UIManager>("MainMenu.Zorvan_UIManager");
  r.Register<MainMenu::Zorvan_MenuPanel>("Zorvan_MenuPanel");
  r.Register<Game::Zorvan_UIManager>("Game.Zorvan_UIManager");
  r.Register<Zorvan_GamePlayPanel>("Zorvan_GamePlayPanel");
  r.Register<Zorvan_LevelCompletePanel>("Zorvan_LevelCompletePanel");
  r.Register<Zorvan_SettingsPanel>("Zorvan_SettingsPanel");
  RegisterClickHandlers();

  MyGame::Zorvan_GameManager::SharedLoadingPanel = []() -> MyGame::LoadingCurtain* {
    return Zorvan_SharedUIManager::LoadingPanel();
  };
  TimeManager::LevelFailPanel = []() -> engine::Object* {
    auto* screens = Game::Zorvan_UIManager::Instance();
    return screens != nullptr ? screens->LevelFailPanel() : nullptr;
  };
}
