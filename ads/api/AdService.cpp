/*
 * Finds the ad service afresh for each step, so the rewarded step treats a missing or failing
 * service as one with no video ready.
 */
#include "ads/api/AdService.h"

#include "platform/engine/engine.h"

namespace AdService {

MediationHandlerZV* Find() {
  // Get is reached only once an engine is known to exist.
  if (!engine::Engine::Exists()) return nullptr;
  return engine::Engine::Get().FindObjectOfType<MediationHandlerZV>();
}

bool ShowRewardedOrLoad(MediationHandlerZV::RewardUserDelegate onReward) {
  if (Ask(false, [](MediationHandlerZV& ad) { return ad.IsRewardedAdReady(); })) {
    Call([&](MediationHandlerZV& ad) { ad.ShowRewardedVideo(std::move(onReward)); });
    // True means a show was asked for, even when Call dropped its error; only onReward tells of an
    // earned reward.
    return true;
  }
  Call([](MediationHandlerZV& ad) { ad.LoadRewardedVideo(); });
  return false;
}

}  // namespace AdService
