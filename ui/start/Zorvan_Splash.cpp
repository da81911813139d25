/*
 * Chooses between the consent view and the loading view at start; a stored consent and both
 * answers lead to ShowLoadingAndSchedule, which starts the two timers.
 */
#include "ui/start/Zorvan_Splash.h"

#include "ads/api/AdService.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/prefs/PrefKeys.h"
#include "platform/engine/fields.h"
#include "ui/settings/Zorvan_GameSettings.h"

namespace {
void SetActive(const engine::Ref<engine::Object>& o, bool active) {
  if (o) o->SetActive(active);
}
}  // namespace

void Zorvan_Splash::Visit(engine::FieldVisitor& v) {
  v("Policy", Policy);
  v("Loading", Loading);
}

void Zorvan_Splash::OnStart() {
  // A missing or broken settings file is told at start-up, not first at the privacy button.
  (void)Zorvan_GameSettings::Default();
  if (PrefKeys::ReadFlag(PrefKeys::HAVE_SETUP_CONSENT)) {
    ShowLoadingAndSchedule();
  } else {
    SetActive(Policy, true);
    SetActive(Loading, false);
  }
}

// Both delays count from this call, not from the start of the scene, so time spent on the consent
// question is not included. The ad is asked for at 9 s, one second before the menu load at 10 s.
void Zorvan_Splash::ShowLoadingAndSchedule() {
  SetActive(Policy, false);
  SetActive(Loading, true);
  Invoke("Loadscene", MENU_DELAY, [this] { Loadscene(); });
  Invoke("Appopen", APP_OPEN_DELAY, [this] { Appopen(); });
}

void Zorvan_Splash::OnClickYes() {
  PrefKeys::Write(PrefKeys::HAVE_SETUP_CONSENT, 1);
  ShowLoadingAndSchedule();
}

// Stores nothing, so the flag stays unset and the next start asks again.
void Zorvan_Splash::OnClickNo() {
  ShowLoadingAndSchedule();
}

void Zorvan_Splash::OnClickPrivacy() {
  OpenPrivacyPolicy();
}

void Zorvan_Splash::Appopen() {
  AdService::Call([](MediationHandlerZV& ad) { ad.ShowAppOpenAd(); });
}

void Zorvan_Splash::Loadscene() {
  SetActive(Policy, false);
  SetActive(Loading, false);
  MyGame::Zorvan_GameManager::LoadScene(MyGame::MENU_SCENE, true, 5);
}
