/*
 * Hands out the shared panels through the singleton, which may be absent: the loading panel and
 * rating pop-up then come back as null, so callers must test them, while the pop-up and consent
 * panels go through Required, which throws.
 */
#include "ui/start/Zorvan_SharedUI.h"

#include <stdexcept>

#include "ads/api/AdService.h"
#include "platform/engine/fields.h"
#include "ui/settings/Zorvan_GameSettings.h"

// Requests a load only when no interstitial is reported ready, so one already waiting is not
// requested again.
void Zorvan_LoadingPanel::OnEnable() {
  if (!AdService::Ask(false, [](MediationHandlerZV& ad) { return ad.IsInterstitialAdReady(); }))
    AdService::Call([](MediationHandlerZV& ad) { ad.LoadInterstitial(); });
}

void Zorvan_ConsentPanel::Visit(engine::FieldVisitor& v) {
  Zorvan_ShowHidable::Visit(v);
  v("_privatePolicyBtn", _privatePolicyBtn);
}

void Zorvan_ConsentPanel::OnCreate() {
  if (!_privatePolicyBtn) return;
  const auto settings = Zorvan_GameSettings::Default();
  // Without default settings the button is hidden, just as when the policy is disabled.
  _privatePolicyBtn->GetObject()->SetActive(settings && settings->PrivatePolicySetting().enable);
}

void Zorvan_ConsentPanel::OnClickPrivacy() {
  OpenPrivacyPolicy();
}

void Zorvan_SharedUIManager::Visit(engine::FieldVisitor& v) {
  v("_loadingPanel", _loadingPanel);
  v("_ratingPopUp", _ratingPopUp);
  v("_popUpPanel", _popUpPanel);
  v("_consentPanel", _consentPanel);
}

Zorvan_LoadingPanel* Zorvan_SharedUIManager::LoadingPanel() {
  const auto* self = Instance();
  return self != nullptr ? self->_loadingPanel.get() : nullptr;
}

Zorvan_RatingPopUp* Zorvan_SharedUIManager::RatingPopUp() {
  const auto* self = Instance();
  return self != nullptr ? self->_ratingPopUp.get() : nullptr;
}

// Returns a reference, so callers get either a live manager or the exception and need no null
// test.
const Zorvan_SharedUIManager& Zorvan_SharedUIManager::Required() {
  const auto* self = Zorvan_SharedUIManager::Instance();
  if (self == nullptr) throw std::logic_error("the shared UI does not exist");
  return *self;
}

Zorvan_PopUpPanel* Zorvan_SharedUIManager::PopUpPanel() {
  return Required()._popUpPanel.get();
}

Zorvan_ConsentPanel* Zorvan_SharedUIManager::ConsentPanel() {
  return Required()._consentPanel.get();
}
