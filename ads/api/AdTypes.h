#pragma once
// The vocabulary shared by the ad service and its callers: load statuses, the global ads switch,
// banner positions, the price tiers and the record of ad unit ids of one id set.
#include <cstdint>
#include <string>

#include "platform/ads_network/banner_position.h"

enum class AdLoadingStatus : int32_t { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// The global switch that turns ads on for the service.
enum class AdType : int32_t { NOAds = 0, Ads = 1 };

// Where a banner sits on the screen: the ad network's own position type (scene settings store
// the integer).
using adnet::BannerPosition;

// The three ad units of falling price every waterfall format walks, first to last.
enum class EcpmTier : int32_t { High = 0, Medium = 1, Low = 2 };

// The ad unit ids of one id set, filled in the scene under these exact names.
struct AdmobId {
  std::string ADMOB_APP_ID;
  std::string ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
      ADMOB_INTERTITIAL_AD_ID_LOW_ECPM;
  std::string ADMOB_VIDEO_AD_ID_HIGH_ECPM, ADMOB_VIDEO_AD_ID_MEDIUM_ECPM,
      ADMOB_VIDEO_AD_ID_LOW_ECPM;
  // The settings' own key names, double underscores included; members, so they clash with no
  // name of the implementation.
  // NOLINTBEGIN(bugprone-reserved-identifier)
  std::string ADMOB_LeftBANNER_AD_ID_HIGH__ECPM, ADMOB_LeftBANNER_AD_ID_MEDIUM__ECPM,
      ADMOB_LeftBANNER_AD_ID_LOW__ECPM;
  std::string ADMOB_RightBANNER_AD_ID_HIGH__ECPM, ADMOB_RightBANNER_AD_ID_MEDIUM__ECPM,
      ADMOB_RightBANNER_AD_ID_LOW__ECPM;
  std::string ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
      ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM;
  // NOLINTEND(bugprone-reserved-identifier)
  std::string ADMOB_REWARDED_AD_ID_High_ECPM, ADMOB_REWARDED_AD_ID_Medium_ECPM,
      ADMOB_REWARDED_AD_ID_Low_ECPM;
  std::string ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM,
      ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM, ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM;
  std::string ADMOB_APPOPEN_ID;

  template <class V>
  void Visit(V& v) {
#define ZV_FIELD(name) v(#name, name)
    ZV_FIELD(ADMOB_APP_ID);
    ZV_FIELD(ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM);
    ZV_FIELD(ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM);
    ZV_FIELD(ADMOB_INTERTITIAL_AD_ID_LOW_ECPM);
    ZV_FIELD(ADMOB_VIDEO_AD_ID_HIGH_ECPM);
    ZV_FIELD(ADMOB_VIDEO_AD_ID_MEDIUM_ECPM);
    ZV_FIELD(ADMOB_VIDEO_AD_ID_LOW_ECPM);
    ZV_FIELD(ADMOB_LeftBANNER_AD_ID_HIGH__ECPM);
    ZV_FIELD(ADMOB_LeftBANNER_AD_ID_MEDIUM__ECPM);
    ZV_FIELD(ADMOB_LeftBANNER_AD_ID_LOW__ECPM);
    ZV_FIELD(ADMOB_RightBANNER_AD_ID_HIGH__ECPM);
    ZV_FIELD(ADMOB_RightBANNER_AD_ID_MEDIUM__ECPM);
    ZV_FIELD(ADMOB_RightBANNER_AD_ID_LOW__ECPM);
    ZV_FIELD(ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM);
    ZV_FIELD(ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM);
    ZV_FIELD(ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM);
    ZV_FIELD(ADMOB_REWARDED_AD_ID_High_ECPM);
    ZV_FIELD(ADMOB_REWARDED_AD_ID_Medium_ECPM);
    ZV_FIELD(ADMOB_REWARDED_AD_ID_Low_ECPM);
    ZV_FIELD(ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM);
    ZV_FIELD(ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM);
    ZV_FIELD(ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM);
    ZV_FIELD(ADMOB_APPOPEN_ID);
#undef ZV_FIELD
  }
};
