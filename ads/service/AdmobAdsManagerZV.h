#pragma once
// The ad service over the ad network: every format but the app-open ad walks one waterfall over
// three ad units of falling price (High, Medium, Low eCPM). The waterfall is written once
// (Waterfall.cpp); what differs per format and tier, texts included, is the table in
// WaterfallTables.cpp.
//
// Threads: the network reports on its own thread. Every report is posted to the main thread
// and its work runs there during the next frame (the few lines the network's callbacks write
// themselves are written at once); so all state below is touched on the main thread only.
// Each thread runs its own game, so the process-wide state is one copy per thread.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "ads/api/MediationHandlerZV.h"
#include "ads/service/AdNetworkPort.h"
#include "ads/service/AdmobGAEvents.h"
#include "ads/service/HandlerNames.h"
#include "platform/engine/event.h"

namespace adsvc {
struct FormatTable;
struct Work;
class Poster;
enum class FormatId : int32_t;
}  // namespace adsvc

// The fallback events, each a parameterless multicast event of its own type.
struct MediumECPM : engine::Event<> {};
struct LowECPM : engine::Event<> {};
struct VideoMediumECPM : engine::Event<> {};
struct VideoLowECPM : engine::Event<> {};
struct LeftSmallBannerMediumEcpm : engine::Event<> {};
struct LeftSmallBannerLowECPM : engine::Event<> {};
struct RightSmallBannerMediumEcpm : engine::Event<> {};
struct RightSmallBannerLowECPM : engine::Event<> {};
struct SmallAdaptiveBannerMediumECPM : engine::Event<> {};
struct SmallAdaptiveBannerLowECPM : engine::Event<> {};
struct SmallSmartBannerMediumECPM : engine::Event<> {};
struct SmallSmartBannerLowECPM : engine::Event<> {};
struct MediumBannerMediumECPM : engine::Event<> {};
struct MediumBannerLowECPM : engine::Event<> {};
struct RewardVideoMediumEcpm : engine::Event<> {};
struct RewardVideoLowEcpm : engine::Event<> {};
struct RewardInterstitialMediumEcpm : engine::Event<> {};
struct RewardInterstitialLowEcpm : engine::Event<> {};

class AdmobAdsManagerZV : public MediationHandlerZV {
 public:
  // --- id sets (scene settings) ---
  bool enableTestAds = false;
  AdmobId AndroidAdmob_ID;
  AdmobId TestAdmob_ID;
  // The set in use, chosen at creation; it is one of the two above, not a copy.
  AdmobId* ADMOB_ID = &AndroidAdmob_ID;

  // --- full-screen ad objects, High / Medium / Low ---
  adsvc::NetworkAdPtr interstitial, interstitial2, interstitial3;
  adsvc::NetworkAdPtr videoAd, videoAd2, videoAd3;
  // --- banner views ---
  adsvc::NetworkAdPtr LeftSmallBanner_High_ECPM, LeftSmallBanner_Medium_ECPM,
      LeftSmallBanner_Low_ECPM;
  adsvc::NetworkAdPtr RightSmallBanner_High_ECPM, RightSmallBanner_Medium_ECPM,
      RightSmallBanner_Low_ECPM;
  adsvc::NetworkAdPtr SmallAdaptiveBannerhighEcpm, SmallAdaptiveBannerMediumEcpm,
      SmallAdaptiveBannerLowEcpm;
  adsvc::NetworkAdPtr SmallSmartBannerHighEcpm, SmallSmartBannermediumEcpm, SmallSmartBannerLowEcpm;
  adsvc::NetworkAdPtr MediumBannerHighEcpm, MediumBannerMediumEcpm, MediumBannerLowEcpm;
  // --- rewarded formats ---
  adsvc::NetworkAdPtr rewardBasedVideoHighEcpm, rewardBasedVideoMediumEcpm, rewardBasedVideoLowEcpm;
  adsvc::NetworkAdPtr rewardedInterstitialAdHighECPM, rewardedInterstitialAdMediumECPM,
      rewardedInterstitialAdLowECPM;
  bool rewardedInterstitialHighECPMLoaded = false;
  bool rewardedInterstitialMediumECPMLoaded = false;
  bool rewardedInterstitialLowECPMLoaded = false;
  bool rewardedInterstitialLoaded = false;  // kept for the record; nothing reads it
  // --- app-open ad ---
  adsvc::NetworkAdPtr Appopenad;
  std::chrono::system_clock::time_point loadTime{};
  bool isShowingAd = false;
  // --- banner readiness held per instance ---
  bool isSmallAdaptiveBannerLoaded = false;
  bool isSmallSmartBannerLoaded = false;
  // --- start-up gates ---
  bool isAdmobInitialized = false;
  bool isAdmobBannerInitialized = false;
  // --- display bookkeeping ---
  bool isMBannerBeingDisplayed = false;
  bool IsSBannerBeingDisplayed = false;

  // --- process-wide state (one copy per thread: each thread runs its own game) ---
  static inline thread_local RewardUserDelegate NotifyReward;
  // Tier flags: the first set one names the tier of the next request and show.
  static inline thread_local bool Interstitial_High = true, Interstitial_Medium = false,
                                  Interstitial_Low = false;
  static inline thread_local bool Video_High_Ecpm = true, Video_Medium_Ecpm = false,
                                  Video_Low_Ecpm = false;
  static inline thread_local bool LeftSmallBanner_High_Ecpm = true,
                                  LeftSmallBanner_Medium_Ecpm = false,
                                  LeftSmallBanner_LowEcpm = false;
  static inline thread_local bool RightSmallBanner_High_Ecpm = true,
                                  RightSmallBanner_Medium_Ecpm = false,
                                  RightSmallBanner_LowEcpm = false;
  static inline thread_local bool smallAdaptiveBanner_High_Ecpm = true,
                                  SmallAdaptiveBanner_Medium_Ecpm = false,
                                  SmallAdaptiveBanner_Low_Ecpm = false;
  static inline thread_local bool SmallSmartBanner_High_Ecpm = true,
                                  SmallSmartBanner_Medium_Ecpm = false,
                                  SmallSmartBanner_Low_Ecpm = false;
  static inline thread_local bool MediumBanner_High_Ecpm = true, MediumBanner_Medium_Ecpm = false,
                                  MediumBanner_Low_Ecpm = false;
  static inline thread_local bool RewardVideo_High_ECPM = true, RewardVideo_Medium_Ecpm = false,
                                  RewardVideo_Low_Ecpm = false;
  static inline thread_local bool RewardInterstitial_High_ECPM = true,
                                  RewardInterstitial_Medium_Ecpm = false,
                                  RewardInterstitial_Low_Ecpm = false;
  static inline thread_local bool isLeftSmallBannerLoaded = false, isRightSmallBannerLoaded = false,
                                  isMediumBannerLoaded = false;
  // Fallback events: a request at High subscribes the format's load to its fall-to-Medium
  // event, one at Medium to its fall-to-Low event; a tier's failure raises the next one.
  static inline thread_local MediumECPM mediumECPM;
  static inline thread_local LowECPM lowEcpm;
  static inline thread_local VideoMediumECPM videomediumEcpm;
  static inline thread_local VideoLowECPM videoLowEcpm;
  static inline thread_local LeftSmallBannerMediumEcpm LeftSmallBannerMediumECPM;
  static inline thread_local LeftSmallBannerLowECPM LeftSmallBannerLowEcpm;
  static inline thread_local RightSmallBannerMediumEcpm RightSmallBannerMediumECPM;
  static inline thread_local RightSmallBannerLowECPM RghtSmallBannerLowEcpm;
  static inline thread_local SmallAdaptiveBannerMediumECPM SmallAdaptivebannerMediumEcpm;
  static inline thread_local SmallAdaptiveBannerLowECPM SmallAdaptivebannerLowEcpm;
  static inline thread_local SmallSmartBannerMediumECPM SmallsmartBannermediumEcpm;
  static inline thread_local SmallSmartBannerLowECPM SmallsmartBannerLowEcpm;
  static inline thread_local MediumBannerMediumECPM MediumbannerMediumEcpm;
  static inline thread_local MediumBannerLowECPM MediumbannerLowEcpm;
  static inline thread_local RewardVideoMediumEcpm RewardVideoMediumECPM;
  static inline thread_local RewardVideoLowEcpm RewardVideoLowECPM;
  static inline thread_local RewardInterstitialMediumEcpm RewardInterstitialMediumECPM;
  static inline thread_local RewardInterstitialLowEcpm RewardInterstitialLowECPM;

  // A loaded app-open ad is good for this long.
  static constexpr double APP_OPEN_HOURS = 4.0;

  AdmobAdsManagerZV();
  ~AdmobAdsManagerZV() override;

  void Visit(engine::FieldVisitor& v) override;

  // --- the interface ---
  bool IsRewardedAdReady() override;
  bool IsRewardedInterstitialAdReady() override;
  bool IsMediumBannerReady() override { return isMediumBannerLoaded; }
  bool IsLeftSmallBannerReady() override { return isLeftSmallBannerLoaded; }
  bool IsRightSmallBannerReady() override { return isRightSmallBannerLoaded; }
  bool IsSmallAdaptiveBannerReady() override { return isSmallAdaptiveBannerLoaded; }
  bool IsSmallSmartBannerReady() override { return isSmallSmartBannerLoaded; }
  bool IsVideoAdReady() override;
  bool IsInterstitialAdReady() override;
  void LeftLoadSmallBanner() override;
  void RightLoadSmallBanner() override;
  void LoadMediumBanner() override;
  void LoadSmallAdaptiveBanner() override;
  void LoadInterstitial() override;
  void LoadVideo() override;
  void LoadRewardedVideo() override;
  void LoadRewardedInterstitial() override;
  void ShowInterstitial() override;
  void ShowVideo() override;
  void ShowLeftSmallBanner(BannerPosition position) override;
  void ShowRightSmallBanner(BannerPosition position) override;
  void ShowSmallAdaptiveBanner(BannerPosition position) override;
  void ShowSmallSmartBanner(BannerPosition position) override;
  void ShowMediumBanner(BannerPosition position) override;
  void ShowAppOpenAd() override;
  void HideLeftSmallBannerEvent() override;
  void HideRightSmallBannerEvent() override;
  void HideSmallAdaptiveBannerEvent() override;
  void HideSmallSmartBannerEvent() override;
  void HideMediumBannerEvent() override;
  void ShowRewardedVideo(RewardUserDelegate onReward) override;
  void ShowRewardedInterstitialAd(RewardUserDelegate onReward) override;
  bool IsMediumBannerBeingDisplayed() override { return isMBannerBeingDisplayed; }

  // --- beyond the interface ---
  void LoadSmallSmartBanner();
  void LoadAppOpenAd();
  void ShowRewardedVideoBtnEvent();
  void EventGiveReward();

  // --- the network's handlers and their binding, by name (HandlerNames.h). Each handler does
  // what one handler set does when the network reports: it writes the report's direct line and
  // posts its tier's work to the main thread ---
#define ZV_DECLARE_HANDLER(name, format, tier, report) void name(const adsvc::AdReport& r = {});
  ZV_TIER_HANDLERS(ZV_DECLARE_HANDLER)
#undef ZV_DECLARE_HANDLER
#define ZV_DECLARE_BIND(name, format, tier) void name();
  ZV_BIND_OPERATIONS(ZV_DECLARE_BIND)
#undef ZV_DECLARE_BIND
  // The rewarded interstitial's load callbacks: an ad, or a failure.
  void adLoadCallbackHighECPM(adsvc::LoadResult result);
  void adLoadCallbackMediumECPM(adsvc::LoadResult result);
  void adLoadCallbackLowECPM(adsvc::LoadResult result);
  // What a rewarded interstitial's show hands the network to hear the reward: nothing, as the
  // reward comes with the dismissal.
  void userEarnedRewardCallback() {}
  // The app-open ad's handlers.
  void HandleAdDidDismissFullScreenContent();
  void HandleAdFailedToPresentFullScreenContent(const adsvc::AdReport& r = {});
  void HandleAdDidPresentFullScreenContent();
  void HandleAdDidRecordImpression();
  void HandleAppopenPaidEvent(const adsvc::AdReport& r = {});

  // --- start-up ---
  void Init();
  void MediationAdapterConsent(const std::string& AdapterClassname);
  void CreateAdsObjects();

  // The network beneath: made at creation by MakeNetwork when a test set one, else the
  // platform's ad network.
  adsvc::AdNetworkPort& Network();
  static inline thread_local std::function<std::shared_ptr<adsvc::AdNetworkPort>()> MakeNetwork;
  void SetNetwork(std::shared_ptr<adsvc::AdNetworkPort> network);
  // The tier flags, readiness flags and statuses by name, for the driver's state and tests.
  static std::vector<std::pair<std::string, int>> StateFields();
  // Back to the values of a fresh process (test fixtures, one game after another on a thread).
  static void ResetProcessState();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  adsvc::NetworkAdPtr& Slot(const adsvc::FormatTable& f, int tier);
  bool& ReadyFlag(const adsvc::FormatTable& f, int tier);
  static bool HasReadyFlag(const adsvc::FormatTable& f);
  adsvc::NetworkAdPtr NewObject(adsvc::FormatId id, int tier);
  bool Ready(adsvc::FormatId id);
  void Load(adsvc::FormatId id);
  void LoadByCallback(adsvc::FormatId id, int tier, const adsvc::AdRequest& request);
  void Show(adsvc::FormatId id, RewardUserDelegate* onReward);
  void ShowBanner(adsvc::FormatId id, BannerPosition position);
  void HideBanner(adsvc::FormatId id);
  // Attaches one more handler set of the tier to its object.
  void Bind(adsvc::FormatId id, int tier);
  void BindObject(adsvc::FormatId id, int tier, const adsvc::NetworkAdPtr& object);
  // What `sets` handler sets do when the network reports on the tier's object `from` (any
  // thread): each writes the report's direct line; the work is posted, to run once per set.
  static void Deliver(const std::shared_ptr<adsvc::Poster>& poster,
                      engine::Ref<AdmobAdsManagerZV> self, adsvc::FormatId id, int tier,
                      const adsvc::AdReport& report, int sets, const adsvc::NetworkAd* from);
  // One handler of the tier, called by name.
  void Handle(adsvc::FormatId id, int tier, adsvc::AdEventKind kind, adsvc::AdReport report);
  // A rewarded interstitial load's answer (any thread).
  static void RewardedInterstitialLoaded(const std::shared_ptr<adsvc::Poster>& poster,
                                         engine::Ref<AdmobAdsManagerZV> self, int tier,
                                         adsvc::LoadResult result);
  // An app-open ad's report, heard by `sets` handler sets (any thread).
  static void AppOpenReport(const std::shared_ptr<adsvc::Poster>& poster,
                            engine::Ref<AdmobAdsManagerZV> self, const adsvc::AdReport& report,
                            int sets);
  // One app-open handler, called by name.
  void AppOpenHandler(adsvc::AdEventKind kind, adsvc::AdReport report);
  // The work of one report, once per handler set that heard it.
  void Run(adsvc::FormatId id, int tier, const adsvc::AdReport& report, int sets,
           const adsvc::NetworkAd* from);
  void GiveReward(adsvc::FormatId id);
  void RunOnce(adsvc::FormatId id, int tier, const adsvc::Work& w, const adsvc::AdReport& report,
               bool& rewarded);
  void OnStartupReport(const std::vector<adsvc::AdapterStatus>& report);
  void OnAppOpenLoaded(const adsvc::LoadResult& result);
  void OnAppOpenEvent(const adsvc::AdReport& report);
  // Attaches the app-open handlers to Appopenad (at every show).
  void BindAppOpenEvents();
  bool IsAdAvailable() const;
  adsvc::AdRequest Request() const;
  void RegisterUnits();

  std::shared_ptr<adsvc::AdNetworkPort> network_;
  std::shared_ptr<adsvc::Poster> poster_;
  bool initCalled_ = false;
  // The rewarded video last shown, the delegate handed with that show, and whether its reward
  // has reached the caller: its reward pays that delegate once, whether the network reports it
  // before or after the close, and a later show that finds nothing loaded takes nothing of it.
  adsvc::NetworkAdPtr rewardFrom_;
  RewardUserDelegate rewardTo_;
  bool rewardGiven_ = true;
};
