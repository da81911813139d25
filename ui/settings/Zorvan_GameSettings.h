#pragma once
// The app's settings record, a data asset loaded by name from the built-in resources
// ("settings/<name>.json" under the assets folder): the privacy-policy switch and address, the
// store listing, and the ad settings records.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/prefs/Zorvan_PlayerState.h"
#include "platform/engine/fields.h"

struct AdmobSetting {
  bool enable = false;
  std::string interstitialId;
  std::string admobRewardedId;
  template <class V>
  void Visit(V& v) {
    v("enable", enable);
    v("interstitialId", interstitialId);
    v("admobRewardedId", admobRewardedId);
  }
};

struct AdsSettings {
  std::string iosAdsAppId;
  std::string androidAdsAppId;
  AdmobSetting iosAdmobSetting;
  AdmobSetting androidAdmobSetting;
  std::pair<int32_t, int32_t> minAndMaxGameOversBetweenInterstitialAds{0, 0};
  std::pair<int32_t, int32_t> minAndMaxGameOversBetweenVideoAds{0, 0};
  float videoAdsFrequency = 0;
  template <class V>
  void Visit(V& v) {
    v("iosAdsAppId", iosAdsAppId);
    v("androidAdsAppId", androidAdsAppId);
    v("iosAdmobSetting", iosAdmobSetting);
    v("androidAdmobSetting", androidAdmobSetting);
    v("minAndMaxGameOversBetweenInterstitialAds", minAndMaxGameOversBetweenInterstitialAds);
    v("minAndMaxGameOversBetweenVideoAds", minAndMaxGameOversBetweenVideoAds);
    v("videoAdsFrequency", videoAdsFrequency);
  }
};

struct PrivatePolicySetting {
  bool enable = false;
  std::string url;
  template <class V>
  void Visit(V& v) {
    v("enable", enable);
    v("url", url);
  }
};

// A look of the balls that coins unlock; the first look is the game's own, free.
struct BallLookSetting {
  std::string name;
  int32_t price = 0;
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("price", price);
  }
};

// Coins a won level pays by its stars, 0 to MOST each; a level pays each star once (see
// Zorvan_PlayerState::Win).
struct WinCoinsSetting {
  static constexpr int32_t MOST = 1000;
  int32_t oneStar = 3;
  int32_t twoStars = 6;
  int32_t threeStars = 10;
  Zorvan_PlayerState::StarCoins ByStars() const { return {0, oneStar, twoStars, threeStars}; }
  template <class V>
  void Visit(V& v) {
    v("oneStar", engine::InRange(oneStar, 0, MOST));
    v("twoStars", engine::InRange(twoStars, 0, MOST));
    v("threeStars", engine::InRange(threeStars, 0, MOST));
  }
};

// What the player's help costs, in coins (a rewarded video pays for a hint or the extra holder
// when the coins do not reach), what a won level pays, and the ball looks in the order the
// level controller's looks have them.
struct HelpSettings {
  int32_t hintPrice = 25;
  int32_t extraHolderPrice = 50;
  WinCoinsSetting winCoins;
  std::vector<BallLookSetting> ballLooks{{"Classic", 0}};
  template <class V>
  void Visit(V& v) {
    v("hintPrice", hintPrice);
    v("extraHolderPrice", extraHolderPrice);
    v("winCoins", winCoins);
    v("ballLooks", ballLooks);
  }
};

class Zorvan_GameSettings {
 public:
  static constexpr const char* DEFAULT_NAME = "Zorvan_GameSettings";
  // Where a settings asset of that name lives.
  static std::string AssetPath(const std::string& name) { return "settings/" + name + ".json"; }

  // Loads the asset named DEFAULT_NAME, afresh on every call; nothing when it is missing or
  // unreadable (the reason goes to the log, naming the file).
  static std::optional<Zorvan_GameSettings> Default();

  const ::PrivatePolicySetting& PrivatePolicySetting() const { return _privatePolicySetting; }
  const ::AdsSettings& AdsSettings() const { return _adsSettings; }
  const std::string& IosAppId() const { return _iosAppId; }
  const AdmobSetting& IosAdmobSetting() const { return _adsSettings.iosAdmobSetting; }
  const AdmobSetting& AndroidAdmobSetting() const { return _adsSettings.androidAdmobSetting; }
  // The store listing address up to and including "id=", and the app's package identifier.
  const std::string& StoreListingUrl() const { return _storeListingUrl; }
  const std::string& ApplicationIdentifier() const { return _applicationIdentifier; }
  const ::HelpSettings& HelpSettings() const { return _helpSettings; }
  // The help settings of the asset, or the defaults above when it cannot be read (the reason
  // is in the log, naming the file).
  static ::HelpSettings Help();

  template <class V>
  void Visit(V& v) {
    v("_iosAppId", _iosAppId);
    v("_adsSettings", _adsSettings);
    v("_privatePolicySetting", _privatePolicySetting);
    v("_storeListingUrl", _storeListingUrl);
    v("_applicationIdentifier", _applicationIdentifier);
    v("_helpSettings", _helpSettings);
  }

 private:
  std::string _iosAppId;
  ::AdsSettings _adsSettings;
  ::PrivatePolicySetting _privatePolicySetting;
  std::string _storeListingUrl;
  std::string _applicationIdentifier;
  ::HelpSettings _helpSettings;
};

// Opens the privacy-policy page of the settings in the system's browser (nothing without one).
void OpenPrivacyPolicy();
