/*
 * Turns a panel's enable and disable events into requests on the mediation handler, each passed to
 * the ad service as a small lambda, with the fields that Visit exposes deciding which optional
 * requests are made.
 */
#include "ads/service/BannerPlacementZV.h"

#include "ads/api/AdService.h"
#include "platform/engine/fields.h"

void ShowBannerZV::Visit(engine::FieldVisitor& v) {
  v("pos", pos);
  v("Hidemedium", Hidemedium);
}

void ShowBannerZV::Smallbanner() {
  if (AdService::Find() == nullptr) return;
  AdService::Call([](MediationHandlerZV& ad) { ad.HideLeftSmallBannerEvent(); });
  // Copied to a local so that the lambda carries the position itself and no pointer to this
  // component.
  const BannerPosition at = pos;
  AdService::Call([at](MediationHandlerZV& ad) { ad.ShowLeftSmallBanner(at); });
  if (Hidemedium) AdService::Call([](MediationHandlerZV& ad) { ad.HideMediumBannerEvent(); });
}

void MediumBannerZV::Visit(engine::FieldVisitor& v) {
  v("hidesmallbanner", hidesmallbanner);
  v("ShowIAD", ShowIAD);
}

void MediumBannerZV::OnEnable() {
  if (AdService::Find() == nullptr) return;
  if (hidesmallbanner) {
    AdService::Call([](MediationHandlerZV& ad) { ad.HideLeftSmallBannerEvent(); });
    AdService::Call([](MediationHandlerZV& ad) { ad.HideRightSmallBannerEvent(); });
  }
  if (ShowIAD) AdService::Call([](MediationHandlerZV& ad) { ad.ShowInterstitial(); });
}

void MediumBannerZV::OnDisable() {
  AdService::Call([](MediationHandlerZV& ad) { ad.LoadInterstitial(); });
}
