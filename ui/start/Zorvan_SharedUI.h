#pragma once
// The panels every scene uses, created with the start scene and kept for the whole run: the
// loading panel (the curtain of scene changes), the pop-up dialog, the consent panel and the
// rating pop-up.
#include "core/game/Zorvan_GameManager.h"
#include "platform/ui/widgets.h"
#include "tasks/Zorvan_Singleton.h"
#include "ui/panels/Zorvan_ShowHidable.h"
#include "ui/popup/Zorvan_PopUpPanel.h"
#include "ui/settings/Zorvan_Rating.h"

// While it comes in it asks the ad service to have an interstitial ready. Speed is its
// animation player's playback speed.
class Zorvan_LoadingPanel : public Zorvan_ShowHidable, public MyGame::LoadingCurtain {
 public:
  float Speed() const { return anim ? anim->Speed() : 1.0f; }
  void Speed(float speed) {
    if (anim) anim->SetSpeed(speed);
  }

  void CurtainSpeed(float speed) override { Speed(speed); }
  void CurtainShow(std::function<void()> whenIn) override { Show(true, std::move(whenIn)); }
  void CurtainHide() override { Hide(true, nullptr); }

 protected:
  // Replaces the base's: dependents are not switched on (the base's disable hook stays).
  void OnEnable() override;
};

// Yes and No only close it; its privacy button shows when the settings enable the policy.
class Zorvan_ConsentPanel : public Zorvan_ShowHidable {
 public:
  void Visit(engine::FieldVisitor& v) override;
  void OnClickYes() { Hide(true, nullptr); }
  void OnClickNo() { Hide(true, nullptr); }
  void OnClickPrivacy();

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Button> _privatePolicyBtn;
};

class Zorvan_SharedUIManager : public Zorvan_Singleton<Zorvan_SharedUIManager> {
 public:
  void Visit(engine::FieldVisitor& v) override;

  // Nothing without the shared UI.
  static Zorvan_LoadingPanel* LoadingPanel();
  static Zorvan_RatingPopUp* RatingPopUp();
  // These two require the shared UI (a logic error without it).
  static Zorvan_PopUpPanel* PopUpPanel();
  static Zorvan_ConsentPanel* ConsentPanel();

 private:
  static const Zorvan_SharedUIManager& Required();

  engine::Ref<Zorvan_LoadingPanel> _loadingPanel;
  engine::Ref<Zorvan_RatingPopUp> _ratingPopUp;
  engine::Ref<Zorvan_PopUpPanel> _popUpPanel;
  engine::Ref<Zorvan_ConsentPanel> _consentPanel;
};
