/*
 * Makes the ad service, the analytics helper and both banner placement components known to the
 * engine's component registry under their class names.
 */
#include "ads/service/Registration.h"

#include "ads/service/AdmobAdsManagerZV.h"
#include "ads/service/AdmobGAEvents.h"
#include "ads/service/BannerPlacementZV.h"
#include "platform/engine/registry.h"

void RegisterAdComponents() {
  auto& r = engine::ComponentRegistry::Get();
  ZV_COMPONENT(r, AdmobAdsManagerZV);
  ZV_COMPONENT(r, AdmobGA_Helper);
  ZV_COMPONENT(r, ShowBannerZV);
  ZV_COMPONENT(r, MediumBannerZV);
}
