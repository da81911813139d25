/*
 * Starts the ad network and carries the app-open ad from load to close, while every other format
 * is handed by its FormatId to shared operations driven by tables. Creation picks the id set and
 * registers the units, start calls Init, and the adapter report that follows opens the gates,
 * creates the first ad objects and sends the first loads. Callbacks given to the network hold a
 * Ref and the poster instead of a bare this, and change members only in work posted to the main
 * thread. Network() has to run before poster_ is copied, because SetNetwork is what creates the
 * poster.
 */
#include "ads/service/AdmobAdsManagerZV.h"

#include <fmt/format.h>

#include "ads/service/Poster.h"
#include "ads/service/Waterfall.h"
#include "core/prefs/PrefKeys.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/fields.h"
#include "platform/world/screen.h"
#include "tools/Logging.h"

using adsvc::FormatId;

AdmobAdsManagerZV::AdmobAdsManagerZV() = default;
AdmobAdsManagerZV::~AdmobAdsManagerZV() {
  // Runs after OnDestroy as well, so one poster can be closed twice; poster_ is null if the
  // network was never asked for.
  if (poster_) poster_->Close();
}

void AdmobAdsManagerZV::Visit(engine::FieldVisitor& v) {
  v("enableTestAds", enableTestAds);
  v("AndroidAdmob_ID", AndroidAdmob_ID);
  v("TestAdmob_ID", TestAdmob_ID);
}

// --- set-up ---

void AdmobAdsManagerZV::OnCreate() {
  engine::Screen().SetSleepTimeout(engine::ScreenService::NeverSleep);
  GetObject()->KeepAcrossScenes();
  // Must come before RegisterUnits, which reads the ids through this pointer. The choice is made
  // once: changing enableTestAds afterwards does not switch the set.
  ADMOB_ID = enableTestAds ? &TestAdmob_ID : &AndroidAdmob_ID;
  adsStatus = AdType::Ads;
  RegisterUnits();
}

void AdmobAdsManagerZV::OnStart() {
  Init();
}

void AdmobAdsManagerZV::OnDestroy() {
  if (poster_) poster_->Close();
}

adsvc::AdNetworkPort& AdmobAdsManagerZV::Network() {
  // The network is made on first use, which is normally RegisterUnits during creation. A network
  // given through SetNetwork before that is kept, and MakeNetwork is then not asked.
  if (!network_) SetNetwork(MakeNetwork ? MakeNetwork() : adsvc::DefaultNetwork());
  return *network_;
}

void AdmobAdsManagerZV::SetNetwork(std::shared_ptr<adsvc::AdNetworkPort> network) {
  // Callbacks given to the old network hold the old poster, so closing it here concerns them and
  // not the new one. Call this before creation: OnCreate registers the units with the network held
  // at that time, and Init starts a network only once.
  if (poster_) poster_->Close();
  network_ = std::move(network);
  poster_ = std::make_shared<adsvc::Poster>(network_);
}

void AdmobAdsManagerZV::RegisterUnits() {
  using adsvc::AdFormat;
  struct Unit {
    AdFormat format;
    FormatId id;
  };
  // Pairs the network's name for a format with the table's. Nine formats of three tiers give 27
  // units, and the app-open unit below makes 28; a new waterfall format needs its pair here to be
  // registered.
  for (const Unit u :
       {Unit{AdFormat::Interstitial, FormatId::Interstitial},
        Unit{AdFormat::Video, FormatId::Video}, Unit{AdFormat::Rewarded, FormatId::Rewarded},
        Unit{AdFormat::RewardedInterstitial, FormatId::RewardedInterstitial},
        Unit{AdFormat::BannerLeft, FormatId::LeftBanner},
        Unit{AdFormat::BannerRight, FormatId::RightBanner},
        Unit{AdFormat::BannerAdaptive, FormatId::AdaptiveBanner},
        Unit{AdFormat::BannerSmart, FormatId::SmartBanner},
        Unit{AdFormat::BannerMedium, FormatId::MediumBanner}}) {
    const adsvc::FormatTable& f = adsvc::Rules(u.id);
    for (int t = 0; t < adsvc::kTiers; ++t) {
      // The table holds pointers to members of AdmobId, not id texts, so the same row serves the
      // test set and the real one.
      Network().RegisterUnit(u.format, static_cast<EcpmTier>(t), (*ADMOB_ID).*f.state.units[t]);
    }
  }
  Network().RegisterUnit(AdFormat::AppOpen, EcpmTier::High, ADMOB_ID->ADMOB_APPOPEN_ID);
  // The report function may be called after this manager is gone. The per-thread fields are still
  // written then, and only the six instance fields are left out.
  engine::Ref<AdmobAdsManagerZV> self = this;
  Network().SetStateReport([self] {
    std::string json = "{";
    for (const auto& [name, value] : StateFields()) {
      // A size of 1 means that only the opening brace is there, so the first field gets no comma.
      if (json.size() > 1) json += ',';
      json += fmt::format("\"{}\":{}", name, value);
    }
    if (AdmobAdsManagerZV* m = self.get()) {
      // The leading comma relies on StateFields giving at least one field. These six come out as
      // true or false, while the flags from StateFields come out as 0 or 1.
      json += fmt::format(
          ",\"isAdmobInitialized\":{},\"isAdmobBannerInitialized\":{},"
          "\"IsSBannerBeingDisplayed\":{},\"isMBannerBeingDisplayed\":{},"
          "\"isSmallAdaptiveBannerLoaded\":{},\"isSmallSmartBannerLoaded\":{}",
          m->isAdmobInitialized, m->isAdmobBannerInitialized, m->IsSBannerBeingDisplayed,
          m->isMBannerBeingDisplayed, m->isSmallAdaptiveBannerLoaded, m->isSmallSmartBannerLoaded);
    }
    return json + "}";
  });
}

adsvc::AdRequest AdmobAdsManagerZV::Request() const {
  // A player who has not said yes to the consent question gets ads that are not personalised.
  adsvc::AdRequest r;
  // The stored answer is asked for at each call and not kept here.
  r.personalised = PrefKeys::ReadFlag(PrefKeys::HAVE_SETUP_CONSENT);
  return r;
}

// --- start-up ---

void AdmobAdsManagerZV::Init() {
  // A second call does nothing, so the network is started and its report handled once per manager.
  if (initCalled_) return;
  initCalled_ = true;
  AdmobGA_Helper::GA_Log(AdmobGAEvents::Initializing);
  engine::Ref<AdmobAdsManagerZV> self = this;
  // Called for its side effect: it makes sure poster_ is set before the next line copies it.
  Network();
  std::shared_ptr<adsvc::Poster> poster = poster_;
  Network().Start([self, poster](std::vector<adsvc::AdapterStatus> report) {
    // The completion may arrive on the network's thread, so the manager is looked up only inside
    // the posted work, on the main thread.
    poster->Post([self, report = std::move(report)] {
      if (AdmobAdsManagerZV* m = self.get()) m->OnStartupReport(report);
    });
  });
}

void AdmobAdsManagerZV::OnStartupReport(const std::vector<adsvc::AdapterStatus>& report) {
  Logging::Log("ZV >> Admob:AttemptingInit");
  // The first adapter that is not ready ends the walk. With A ready, B not ready and C ready while
  // online, A gets its consent step, B is logged and C is not looked at, so the order of the
  // report decides what starts.
  for (const adsvc::AdapterStatus& a : report) {
    const bool online = Network().Online();
    if (a.state == adsvc::AdapterState::Ready) {
      // A ready adapter is passed over while offline: its gates stay shut and its first loads are
      // not sent, but the walk goes on to the next one.
      if (!online) continue;
      Logging::Log("ZV >> Adapter: " + a.name + " is initialized.");
      AdmobGA_Helper::GA_Log(AdmobGAEvents::Initialized);
      MediationAdapterConsent(a.name);
    } else if (a.state == adsvc::AdapterState::NotReady) {
      Logging::Log("ZV >> Adapter: " + a.description + " not ready.Name=" + a.name);
      // The log event tells a missing connection apart from an adapter that is not ready while
      // online.
      AdmobGA_Helper::GA_Log(online ? AdmobGAEvents::AdaptersNotInitialized
                                    : AdmobGAEvents::AdapterNotReadyNoInternet);
      return;
    }
  }
}

void AdmobAdsManagerZV::MediationAdapterConsent(const std::string& AdapterClassname) {
  // Names are matched by substring. This one only opens the two gates, while the match below also
  // creates objects and starts loading.
  if (AdapterClassname.find("ExampleClass") != std::string::npos) {
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
  }
  if (AdapterClassname.find("MobileAds") != std::string::npos) {
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    Logging::Log("ZV >> Admob Consent has been sent");
    // Fills the interstitial and rewarded slots before the loads of those two formats are asked
    // for.
    CreateAdsObjects();
    LoadRewardedVideo();
    LoadInterstitial();
    // The screens' banner placements only show the left banner: have it loaded for them.
    LeftLoadSmallBanner();
    // The start screen asks for the app-open ad a few seconds from now: have one ready.
    LoadAppOpenAd();
  }
}

void AdmobAdsManagerZV::CreateAdsObjects() {
  for (int t = 0; t < adsvc::kTiers; ++t) {
    // The table names the slot as a pointer to member, so the object lands in this manager's own
    // field: tier 0 is High, 1 Medium and 2 Low. An object already in the slot is let go by the
    // assignment.
    this->*adsvc::Rules(FormatId::Interstitial).state.objects[t] =
        NewObject(FormatId::Interstitial, t);
  }
  for (int t = 0; t < adsvc::kTiers; ++t) {
    this->*adsvc::Rules(FormatId::Rewarded).state.objects[t] = NewObject(FormatId::Rewarded, t);
  }
}

// --- the interface, format by format ---

bool AdmobAdsManagerZV::IsRewardedAdReady() {
  return Ready(FormatId::Rewarded);
}
bool AdmobAdsManagerZV::IsRewardedInterstitialAdReady() {
  return Ready(FormatId::RewardedInterstitial);
}
bool AdmobAdsManagerZV::IsVideoAdReady() {
  return Ready(FormatId::Video);
}
bool AdmobAdsManagerZV::IsInterstitialAdReady() {
  return Ready(FormatId::Interstitial);
}

void AdmobAdsManagerZV::LeftLoadSmallBanner() {
  Load(FormatId::LeftBanner);
}
void AdmobAdsManagerZV::RightLoadSmallBanner() {
  Load(FormatId::RightBanner);
}
void AdmobAdsManagerZV::LoadMediumBanner() {
  Load(FormatId::MediumBanner);
}
void AdmobAdsManagerZV::LoadSmallAdaptiveBanner() {
  Load(FormatId::AdaptiveBanner);
}
void AdmobAdsManagerZV::LoadSmallSmartBanner() {
  Load(FormatId::SmartBanner);
}
void AdmobAdsManagerZV::LoadInterstitial() {
  Load(FormatId::Interstitial);
}
void AdmobAdsManagerZV::LoadVideo() {
  Load(FormatId::Video);
}
void AdmobAdsManagerZV::LoadRewardedVideo() {
  Load(FormatId::Rewarded);
}
void AdmobAdsManagerZV::LoadRewardedInterstitial() {
  Load(FormatId::RewardedInterstitial);
}

void AdmobAdsManagerZV::ShowInterstitial() {
  // A null delegate marks a format that pays no reward.
  Show(FormatId::Interstitial, nullptr);
}
void AdmobAdsManagerZV::ShowVideo() {
  Show(FormatId::Video, nullptr);
}
void AdmobAdsManagerZV::ShowRewardedVideo(RewardUserDelegate onReward) {
  // Show gets a pointer to this call's own parameter, which is gone once the call returns; a
  // delegate needed later has to be copied or moved out before then.
  Show(FormatId::Rewarded, &onReward);
}
void AdmobAdsManagerZV::ShowRewardedInterstitialAd(RewardUserDelegate onReward) {
  Show(FormatId::RewardedInterstitial, &onReward);
}
void AdmobAdsManagerZV::ShowRewardedVideoBtnEvent() {
  // The reward may come long after the button press, so the callback looks the manager up again
  // and does nothing if it is gone.
  engine::Ref<AdmobAdsManagerZV> self = this;
  ShowRewardedVideo([self] {
    if (AdmobAdsManagerZV* m = self.get()) m->EventGiveReward();
  });
}
void AdmobAdsManagerZV::EventGiveReward() {
  Logging::Log("Reward Successfully Given!");
}

void AdmobAdsManagerZV::ShowLeftSmallBanner(BannerPosition p) {
  ShowBanner(FormatId::LeftBanner, p);
}
void AdmobAdsManagerZV::ShowRightSmallBanner(BannerPosition p) {
  ShowBanner(FormatId::RightBanner, p);
}
void AdmobAdsManagerZV::ShowSmallAdaptiveBanner(BannerPosition p) {
  ShowBanner(FormatId::AdaptiveBanner, p);
}
void AdmobAdsManagerZV::ShowSmallSmartBanner(BannerPosition p) {
  ShowBanner(FormatId::SmartBanner, p);
}
void AdmobAdsManagerZV::ShowMediumBanner(BannerPosition p) {
  ShowBanner(FormatId::MediumBanner, p);
}

void AdmobAdsManagerZV::HideLeftSmallBannerEvent() {
  HideBanner(FormatId::LeftBanner);
}
void AdmobAdsManagerZV::HideRightSmallBannerEvent() {
  HideBanner(FormatId::RightBanner);
}
void AdmobAdsManagerZV::HideSmallAdaptiveBannerEvent() {
  HideBanner(FormatId::AdaptiveBanner);
}
void AdmobAdsManagerZV::HideSmallSmartBannerEvent() {
  HideBanner(FormatId::SmartBanner);
}
void AdmobAdsManagerZV::HideMediumBannerEvent() {
  HideBanner(FormatId::MediumBanner);
}

// --- the app-open ad: one unit, no waterfall, lines without the "ZV >> " prefix ---

bool AdmobAdsManagerZV::IsAdAvailable() const {
  if (!Appopenad) return false;
  // The ratio of 3600 seconds makes the count a fraction of hours. An ad held for 3 hours 30
  // minutes counts 3.5 and is available; at exactly 4.0 it is not.
  const std::chrono::duration<double, std::ratio<3600>> hours = engine::NowUtc() - loadTime;
  return hours.count() < APP_OPEN_HOURS;
}

void AdmobAdsManagerZV::LoadAppOpenAd() {
  // An ad held and still fresh makes a new request needless. An expired one does not stop the load
  // and stays in its slot until a new ad replaces it.
  if (IsAdAvailable()) return;
  Logging::Log("Loading the app open ad.");
  engine::Ref<AdmobAdsManagerZV> self = this;
  Network();
  std::shared_ptr<adsvc::Poster> poster = poster_;
  Network().LoadAppOpen(
      ADMOB_ID->ADMOB_APPOPEN_ID, Request(), [self, poster](adsvc::LoadResult result) {
        // The log line is written at once on the calling thread, and before the result is moved
        // into the posted work below.
        if (result.ad) {
          Logging::Log("App open ad loaded");
        } else {
          Logging::Log(adsvc::Fill("Failed to load the ad. (reason: {0})", result.failureMessage));
        }
        // The posted work owns the result, and with it the new ad, until the main thread takes it
        // over.
        poster->Post([self, result = std::move(result)] {
          if (AdmobAdsManagerZV* m = self.get()) m->OnAppOpenLoaded(result);
        });
      });
}

void AdmobAdsManagerZV::OnAppOpenLoaded(const adsvc::LoadResult& result) {
  // A failed load leaves the ad held before and its load time as they were.
  if (!result.ad) return;
  Appopenad = result.ad;  // an ad held before is let go without being destroyed
  // The age counts from the arrival on the main thread, not from the request.
  loadTime = engine::NowUtc();
}

void AdmobAdsManagerZV::ShowAppOpenAd() {
  // Returns without a line when there is no ad, when it has expired or when one is already on the
  // screen.
  if (!IsAdAvailable() || isShowingAd) return;
  if (!Appopenad) {
    engine::LogError("App open ad is not ready yet.");
    return;
  }
  Logging::Log("Showing app open ad.");
  // Bound before Show, so that the reports of this very show are heard.
  BindAppOpenEvents();
  // isShowingAd is not set here; it turns true when the posted Opening report runs.
  Appopenad->Show();
}

void AdmobAdsManagerZV::BindAppOpenEvents() {
  // fetch_add gives the count before the increment. The first show of an ad gets 0 and connects
  // the sink; a second show of the same ad gets 1, raises the count to 2 and leaves the one sink
  // in place, which then reports for two sets.
  if (Appopenad->handlerSets.fetch_add(1) > 0) return;
  // The ad holds this sink, so a shared pointer to the ad inside it would form a cycle and keep
  // the ad alive.
  std::weak_ptr<adsvc::NetworkAd> weak = Appopenad;
  engine::Ref<AdmobAdsManagerZV> self = this;
  std::shared_ptr<adsvc::Poster> poster = poster_;
  Appopenad->Connect([weak, self, poster](const adsvc::AdReport& report) {
    const std::shared_ptr<adsvc::NetworkAd> o = weak.lock();
    // When the ad is already gone its count cannot be read, and the report is taken as heard by
    // one set.
    AppOpenReport(poster, self, report, o ? o->handlerSets.load() : 1);
  });
}

void AdmobAdsManagerZV::AppOpenReport(const std::shared_ptr<adsvc::Poster>& poster,
                                      engine::Ref<AdmobAdsManagerZV> self,
                                      const adsvc::AdReport& report, int sets) {
  // Only the log lines repeat per set. With two sets a Closed report writes two lines, but the
  // state change below is posted once.
  for (int i = 0; i < sets; ++i) {
    switch (report.kind) {
      case adsvc::AdEventKind::Closed:
        Logging::Log("Closed app open ad");
        break;
      case adsvc::AdEventKind::FailedToShow:
        Logging::Log(adsvc::Fill("Failed to present the ad (reason: {0})", report.message));
        break;
      case adsvc::AdEventKind::Opening:
        Logging::Log("Displayed app open ad");
        break;
      case adsvc::AdEventKind::Impression:
        Logging::Log("Recorded ad impression");
        break;
      case adsvc::AdEventKind::Paid:
        Logging::Log(fmt::format("Received paid event. (currency: {0}, value: {1}", report.currency,
                                 report.amount));
        break;
      // Other kinds write no line here but are still posted.
      default:
        break;
    }
  }
  // Without a poster the lines are written and no state changes.
  if (!poster) return;
  poster->Post([self, report] {
    if (AdmobAdsManagerZV* m = self.get()) m->OnAppOpenEvent(report);
  });
}

void AdmobAdsManagerZV::AppOpenHandler(adsvc::AdEventKind kind, adsvc::AdReport report) {
  // A handler called by name may be the first user of the network, and poster_ is null until
  // Network() has run.
  Network();
  // The handlers pass an empty report, whose kind is Loaded by default, or the caller's own; the
  // kind of the called handler replaces either.
  report.kind = kind;
  AppOpenReport(poster_, this, report, 1);
}
void AdmobAdsManagerZV::HandleAdDidDismissFullScreenContent() {
  AppOpenHandler(adsvc::AdEventKind::Closed, {});
}
void AdmobAdsManagerZV::HandleAdFailedToPresentFullScreenContent(const adsvc::AdReport& r) {
  AppOpenHandler(adsvc::AdEventKind::FailedToShow, r);
}
void AdmobAdsManagerZV::HandleAdDidPresentFullScreenContent() {
  AppOpenHandler(adsvc::AdEventKind::Opening, {});
}
void AdmobAdsManagerZV::HandleAdDidRecordImpression() {
  AppOpenHandler(adsvc::AdEventKind::Impression, {});
}
void AdmobAdsManagerZV::HandleAppopenPaidEvent(const adsvc::AdReport& r) {
  AppOpenHandler(adsvc::AdEventKind::Paid, r);
}

void AdmobAdsManagerZV::OnAppOpenEvent(const adsvc::AdReport& report) {
  switch (report.kind) {
    case adsvc::AdEventKind::Closed:
      // Dropping the ad makes IsAdAvailable false, so the next LoadAppOpenAd sends a request. No
      // load is started from here.
      Appopenad = nullptr;
      isShowingAd = false;
      break;
    case adsvc::AdEventKind::FailedToShow:
      // The ad is given up as after a close, while isShowingAd keeps its value, as only an Opening
      // report sets it.
      Appopenad = nullptr;
      break;
    case adsvc::AdEventKind::Opening:
      isShowingAd = true;
      break;
    default:
      break;
  }
}

// --- process-wide state ---

std::vector<std::pair<std::string, int>> AdmobAdsManagerZV::StateFields() {
  // Statuses come out as their enum numbers and flags as 0 or 1. The values are those of the
  // calling thread.
  std::vector<std::pair<std::string, int>> out = {
      {"iAdStatus", static_cast<int>(iAdStatus)},
      {"smallBannerStatus", static_cast<int>(smallBannerStatus)},
      {"smallAdaptiveBannerStatus", static_cast<int>(smallAdaptiveBannerStatus)},
      {"smallSmartBannerStatus", static_cast<int>(smallSmartBannerStatus)},
      {"mediumBannerStatus", static_cast<int>(mediumBannerStatus)},
      {"vAdStatus", static_cast<int>(vAdStatus)},
      {"rAdStatus", static_cast<int>(rAdStatus)},
      {"riAdStatus", static_cast<int>(riAdStatus)},
      {"adsStatus", static_cast<int>(adsStatus)},
      {"isLeftSmallBannerLoaded", isLeftSmallBannerLoaded},
      {"isRightSmallBannerLoaded", isRightSmallBannerLoaded},
      {"isMediumBannerLoaded", isMediumBannerLoaded},
  };
  // The rows are indexed by the number of the FormatId, so they must stand in the order of that
  // enum, and a new format needs a row here or the loop below reads past the end. Names are
  // spelled exactly as the members, uneven capitals included.
  static constexpr const char* kFlagNames[][3] = {
      {"Interstitial_High", "Interstitial_Medium", "Interstitial_Low"},
      {"Video_High_Ecpm", "Video_Medium_Ecpm", "Video_Low_Ecpm"},
      {"LeftSmallBanner_High_Ecpm", "LeftSmallBanner_Medium_Ecpm", "LeftSmallBanner_LowEcpm"},
      {"RightSmallBanner_High_Ecpm", "RightSmallBanner_Medium_Ecpm", "RightSmallBanner_LowEcpm"},
      {"smallAdaptiveBanner_High_Ecpm", "SmallAdaptiveBanner_Medium_Ecpm",
       "SmallAdaptiveBanner_Low_Ecpm"},
      {"SmallSmartBanner_High_Ecpm", "SmallSmartBanner_Medium_Ecpm", "SmallSmartBanner_Low_Ecpm"},
      {"MediumBanner_High_Ecpm", "MediumBanner_Medium_Ecpm", "MediumBanner_Low_Ecpm"},
      {"RewardVideo_High_ECPM", "RewardVideo_Medium_Ecpm", "RewardVideo_Low_Ecpm"},
      {"RewardInterstitial_High_ECPM", "RewardInterstitial_Medium_Ecpm",
       "RewardInterstitial_Low_Ecpm"},
  };
  for (int id = 0; id < static_cast<int>(FormatId::Count); ++id) {
    const adsvc::FormatTable& f = adsvc::Table(static_cast<FormatId>(id));
    for (int t = 0; t < adsvc::kTiers; ++t) out.emplace_back(kFlagNames[id][t], *f.state.flags[t]);
  }
  return out;
}

void AdmobAdsManagerZV::ResetProcessState() {
  // Resets only the calling thread's copies; the fields of a living manager are not touched.
  iAdStatus = smallBannerStatus = smallAdaptiveBannerStatus = smallSmartBannerStatus =
      mediumBannerStatus = vAdStatus = rAdStatus = riAdStatus = AdLoadingStatus::NotLoaded;
  // Ads stay off until the next manager is created, as OnCreate sets this to Ads.
  adsStatus = AdType::NOAds;
  NotifyReward = nullptr;
  isLeftSmallBannerLoaded = isRightSmallBannerLoaded = isMediumBannerLoaded = false;
  for (int id = 0; id < static_cast<int>(FormatId::Count); ++id) {
    const adsvc::FormatTable& f = adsvc::Table(static_cast<FormatId>(id));
    // Only tier 0 becomes true, so each format starts again at High, as in a fresh process.
    for (int t = 0; t < adsvc::kTiers; ++t) *f.state.flags[t] = t == 0;
    // Drops the loads subscribed during the last game, so that a tier failing in the next one does
    // not call them.
    f.state.toMedium->Clear();
    f.state.toLow->Clear();
  }
}
