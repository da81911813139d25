/*
 * Enters the component types of the screens in the engine's registry and, beside them, the
 * operations that a button may call by name. Everything happens in one function that runs straight
 * through, without conditions or a result. Types from the MainMenu and Game scopes go through
 * macro variants that take the scope as an argument.
 */
#include "ui/Registration.h"

#include "core/timer/TimeManager.h"
#include "platform/engine/registry.h"
#include "ui/editor/Zorvan_EditorPanel.h"
#include "ui/game/Zorvan_GameScreens.h"
#include "ui/menu/Zorvan_DailyScreens.h"
#include "ui/menu/Zorvan_MenuScreens.h"
#include "ui/panels/Zorvan_Announce.h"
#include "ui/panels/Zorvan_BackKey.h"
#include "ui/panels/Zorvan_ClickAction.h"
#include "ui/panels/Zorvan_GridLayout.h"
#include "ui/settings/Zorvan_SettingsPanel.h"
#include "ui/start/Zorvan_SharedUI.h"
#include "ui/start/Zorvan_Splash.h"
#include "ui/start/Zorvan_TurnCard.h"

// Buttons name a handler as "<component type>.<operation>", so renaming a class or a method listed
// here also changes the name that a button has to carry.
void RegisterScreenComponents() {
  auto& r = engine::ComponentRegistry::Get();
  ZV_COMPONENT(r, Zorvan_ClickAction);
  ZV_COMPONENT(r, Zorvan_BackKey);
  ZV_COMPONENT(r, Zorvan_Announce);
  ZV_COMPONENT(r, Zorvan_TurnCard);
  ZV_COMPONENT(r, Zorvan_ShowHidable);
  // These two belong to the base class of panels such as Zorvan_EditorPanel and are listed under
  // the base's name.
  ZV_HANDLER(Zorvan_ShowHidable, Exit);
  ZV_HANDLER(Zorvan_ShowHidable, Open);
  ZV_COMPONENT(r, Zorvan_GridLayout);
  ZV_COMPONENT(r, Zorvan_PopUpPanel);
  ZV_COMPONENT(r, Zorvan_LoadingPanel);
  ZV_COMPONENT(r, Zorvan_ConsentPanel);
  ZV_HANDLER(Zorvan_ConsentPanel, OnClickYes);
  ZV_HANDLER(Zorvan_ConsentPanel, OnClickNo);
  ZV_HANDLER(Zorvan_ConsentPanel, OnClickPrivacy);
  ZV_COMPONENT(r, Zorvan_SharedUIManager);
  ZV_COMPONENT(r, Zorvan_Splash);
  // The same three operation names as the consent panel's; the component type in front keeps the
  // two sets apart.
  ZV_HANDLER(Zorvan_Splash, OnClickYes);
  ZV_HANDLER(Zorvan_Splash, OnClickNo);
  ZV_HANDLER(Zorvan_Splash, OnClickPrivacy);
  ZV_COMPONENT(r, Zorvan_RatingButton);
  ZV_COMPONENT(r, Zorvan_RatingPopUp);
  ZV_HANDLER(Zorvan_RatingPopUp, OnClickRate);
  ZV_HANDLER(Zorvan_RatingPopUp, OnClickLater);
  ZV_COMPONENT(r, Zorvan_TutorialPanel);
  ZV_COMPONENT(r, Zorvan_LevelTileUI);
  ZV_COMPONENT(r, Zorvan_LevelsPanel);
  ZV_COMPONENT(r, Zorvan_CodePanel);
  ZV_COMPONENT_IN(r, MainMenu, Zorvan_GameModePanel);
  ZV_HANDLER_IN(MainMenu, Zorvan_GameModePanel, OnClickButton);
  // Two classes are called Zorvan_UIManager, one in MainMenu and one in Game. Both use the scoped
  // macro, which is given the scope as well as the class.
  ZV_COMPONENT_SCOPED(r, MainMenu, Zorvan_UIManager);
  ZV_COMPONENT_IN(r, MainMenu, Zorvan_MenuPanel);
  ZV_HANDLER_IN(MainMenu, Zorvan_MenuPanel, OnClickPlay);
  // The next three belong to Zorvan_CodePanel, registered further up, although they stand among
  // the menu panel's handlers. Its OnClickPlay is not the menu panel's.
  ZV_HANDLER(Zorvan_CodePanel, OnClickPlay);
  ZV_HANDLER(Zorvan_CodePanel, OnClickPaste);
  ZV_HANDLER(Zorvan_CodePanel, OnClickClear);
  ZV_HANDLER_IN(MainMenu, Zorvan_MenuPanel, OnClickPrivacy);
  ZV_HANDLER_IN(MainMenu, Zorvan_MenuPanel, OnClickExit);
  ZV_COMPONENT(r, Zorvan_DailyTile);
  ZV_HANDLER(Zorvan_DailyTile, OnClickPlay);
  ZV_COMPONENT(r, Zorvan_MonthPanel);
  ZV_HANDLER(Zorvan_MonthPanel, OpenToday);
  ZV_HANDLER(Zorvan_MonthPanel, OnClickPrevious);
  ZV_HANDLER(Zorvan_MonthPanel, OnClickNext);
  ZV_COMPONENT_SCOPED(r, Game, Zorvan_UIManager);
  ZV_HANDLER_SCOPED(Game, Zorvan_UIManager, OnClickCloseTutorial);
  ZV_COMPONENT(r, Zorvan_GamePlayPanel);
  ZV_HANDLER(Zorvan_GamePlayPanel, OnClickUndo);
  ZV_HANDLER(Zorvan_GamePlayPanel, OnClickSkip);
  ZV_HANDLER(Zorvan_GamePlayPanel, OnClickRestart);
  ZV_HANDLER(Zorvan_GamePlayPanel, OnClickShare);
  ZV_HANDLER(Zorvan_GamePlayPanel, OnClickMenu);
  ZV_HANDLER(Zorvan_GamePlayPanel, OnClickHint);
  ZV_HANDLER(Zorvan_GamePlayPanel, OnClickBooster);
  ZV_COMPONENT(r, Zorvan_LevelCompletePanel);
  ZV_HANDLER(Zorvan_LevelCompletePanel, OnClickContinue);
  ZV_HANDLER(Zorvan_LevelCompletePanel, OnClickShare);
  ZV_HANDLER(Zorvan_LevelCompletePanel, Watchvideo_GetCoins);
  // The tube and the palette choice need no named handlers: they take the pointer click themselves
  // and raise Clicked, which the editor panel subscribes to. The operations below are the panel's
  // own.
  ZV_COMPONENT(r, Zorvan_EditorHolder);
  ZV_COMPONENT(r, Zorvan_EditorSwatch);
  ZV_COMPONENT(r, Zorvan_EditorPanel);
  ZV_HANDLER(Zorvan_EditorPanel, OnClickAddHolder);
  ZV_HANDLER(Zorvan_EditorPanel, OnClickRemoveHolder);
  ZV_HANDLER(Zorvan_EditorPanel, OnClickClear);
  ZV_HANDLER(Zorvan_EditorPanel, OnClickPlay);
  ZV_HANDLER(Zorvan_EditorPanel, OnClickShare);
  ZV_COMPONENT(r, Zorvan_SettingsPanel);
  ZV_HANDLER(Zorvan_SettingsPanel, OnClickTimer);
  ZV_HANDLER(Zorvan_SettingsPanel, OnClickLanguage);
  ZV_HANDLER(Zorvan_SettingsPanel, OnClickSound);
  ZV_HANDLER(Zorvan_SettingsPanel, OnClickLook);
  // The level timer is the core's; its "+15 s" button is on the screens.
  ZV_HANDLER(TimeManager, GetMoreTime);
}
