#include "ads/service/Registration.h"

#include "ads/service/AdmobAdsManagerZV.h"
#include "ads/service/AdmobGAEvents.h"
#include "ads/service/BannerPlacementZV.h"
#include "platform/engine/registry.h"

void RegisterAdComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<AdmobAdsManagerZV>("AdmobAdsManagerZV");
  r.Register<AdmobGA_Helper>("AdmobGA_Helper");
  r.Register<ShowBannerZV>("ShowBannerZV");
  r.Register<MediumBannerZV>("MediumBannerZV");
}
