#pragma once
// The one way screens, the level timer and banner placements reach the ad service: look up the
// one live MediationHandlerZV at the moment of the call, skip the call when there is none, and
// drop any error the call raises, so that the caller's handler goes on after it.
//
//   AdService::Call([](MediationHandlerZV& ad) { ad.LoadInterstitial(); });
//   const bool ready = AdService::Ask(false, [](MediationHandlerZV& ad) {
//     return ad.IsRewardedAdReady(); });
#include <utility>

#include "ads/api/MediationHandlerZV.h"

namespace AdService {

// The live service of the loaded scenes, or nothing.
MediationHandlerZV* Find();

template <class F>
void Call(F&& call) {
  try {
    if (MediationHandlerZV* ad = Find()) std::forward<F>(call)(*ad);
  } catch (...) {
    // Ad failures never reach the screens.
  }
}

// The answer of the call, or `otherwise` when there is no service or the call failed.
template <class R, class F>
R Ask(R otherwise, F&& call) {
  try {
    if (MediationHandlerZV* ad = Find()) return std::forward<F>(call)(*ad);
  } catch (...) {
  }
  return otherwise;
}

// The rewarded step every paid button takes: if a rewarded video is ready, show it with the
// reward callback and tell true; otherwise ask for one to be loaded and tell false. Each call
// looks the service up again.
bool ShowRewardedOrLoad(MediationHandlerZV::RewardUserDelegate onReward);

}  // namespace AdService
