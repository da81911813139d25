// The service's view of the platform's ad network: each of the network's ad objects becomes an
// NetworkAd whose reports go to one sink.
#include <mutex>

#include "ads/service/AdNetworkPort.h"
#include "platform/ads_network/ad_network.h"
#include "platform/ads_network/ad_unit_directory.h"

namespace adsvc {
namespace {

// For reports that carry nothing but their kind; the other fields keep AdReport's defaults.
AdReport Plain(AdEventKind kind) {
  AdReport r;
  r.kind = kind;
  return r;
}
AdReport Failure(AdEventKind kind, const adnet::FailureReport& f) {
  AdReport r;
  r.kind = kind;
  r.text = f.Text();
  r.message = f.Message();
  return r;
}
// Currency and amount pass through as the network gives them, with no conversion or rounding here.
AdReport Paid(const adnet::PaidAmount& p) {
  AdReport r;
  r.kind = AdEventKind::Paid;
  r.currency = p.currency;
  r.amount = p.amount;
  return r;
}
adnet::RequestParams Params(const AdRequest& request) {
  adnet::RequestParams p;
  p.personalised = request.personalised;
  return p;
}

using Sink = std::function<void(const AdReport&)>;

// The reports every object with loads and shows gives.
template <class T>
void ConnectLoadAndShow(T& o, const Sink& sink) {
  // The handlers capture `sink` by value because it refers to the parameter of the calling
  // Connect, which is gone once Connect returns, while the reports come later. A failure to show
  // is not connected here; the classes whose ads report one add it themselves.
  o.Loaded.Add([sink] { sink(Plain(AdEventKind::Loaded)); });
  o.LoadFailed.Add(
      [sink](const adnet::FailureReport& f) { sink(Failure(AdEventKind::FailedToLoad, f)); });
  o.Opened.Add([sink] { sink(Plain(AdEventKind::Opening)); });
  o.Closed.Add([sink] { sink(Plain(AdEventKind::Closed)); });
  o.Paid.Add([sink](const adnet::PaidAmount& p) { sink(Paid(p)); });
}

// The only wrapper here that overrides Hide and Move; the others leave both to NetworkAd. It
// shares ownership of the network's object, which therefore lives at least as long as the wrapper.
class BannerAd : public NetworkAd {
 public:
  explicit BannerAd(std::shared_ptr<adnet::Banner> o) : o_(std::move(o)) {}
  void Load(const AdRequest& request) override { o_->Load(Params(request)); }
  bool IsLoaded() const override { return o_->IsLoaded(); }
  void Show() override { o_->Show(); }
  void Hide() override { o_->Hide(); }
  void Move(BannerPosition p) override { o_->MoveTo(p); }
  void Destroy() override { o_->Destroy(); }
  void Connect(Sink sink) override { ConnectLoadAndShow(*o_, sink); }

 private:
  std::shared_ptr<adnet::Banner> o_;
};

class InterstitialAd : public NetworkAd {
 public:
  explicit InterstitialAd(std::shared_ptr<adnet::Interstitial> o) : o_(std::move(o)) {}
  void Load(const AdRequest& request) override { o_->Load(Params(request)); }
  bool IsLoaded() const override { return o_->IsLoaded(); }
  void Show() override { o_->Show(); }
  void Destroy() override { o_->Destroy(); }
  void Connect(Sink sink) override {
    ConnectLoadAndShow(*o_, sink);
    o_->ShowFailed.Add(
        [sink](const adnet::FailureReport& f) { sink(Failure(AdEventKind::FailedToShow, f)); });
  }

 private:
  std::shared_ptr<adnet::Interstitial> o_;
};

class RewardedAd : public NetworkAd {
 public:
  explicit RewardedAd(std::shared_ptr<adnet::RewardedVideo> o) : o_(std::move(o)) {}
  void Load(const AdRequest& request) override { o_->Load(Params(request)); }
  bool IsLoaded() const override { return o_->IsLoaded(); }
  void Show() override { o_->Show(); }
  void Destroy() override { o_->Destroy(); }
  void Connect(Sink sink) override {
    ConnectLoadAndShow(*o_, sink);
    o_->ShowFailed.Add(
        [sink](const adnet::FailureReport& f) { sink(Failure(AdEventKind::FailedToShow, f)); });
    // The network's reward details are dropped: the sink learns that a reward was earned, not its
    // type or amount.
    o_->RewardEarned.Add(
        [sink](const adnet::EarnedReward&) { sink(Plain(AdEventKind::EarnedReward)); });
  }

 private:
  std::shared_ptr<adnet::RewardedVideo> o_;
};

// Rewarded interstitials and app-open ads arrive loaded; they are shown once.
template <class T>
class HandedOutAd : public NetworkAd {
 public:
  explicit HandedOutAd(std::shared_ptr<T> o) : o_(std::move(o)) {}
  // Does nothing, since the object was handed over by a finished load. Another ad takes a new
  // LoadRewardedInterstitial or LoadAppOpen call, which yields a new wrapper.
  void Load(const AdRequest&) override {}
  bool IsLoaded() const override { return o_->IsLoaded(); }
  void Show() override {
    // The choice must be made at compile time: one type's Show takes a callback and the other's
    // takes none, so with a plain `if` both branches would have to compile for both types.
    if constexpr (std::is_same_v<T, adnet::RewardedInterstitial>) {
      // The network's user-earned-reward report is not what rewards the player here.
      o_->Show([](const adnet::EarnedReward&) {});
    } else {
      o_->Show();
    }
  }
  void Destroy() override { o_->Destroy(); }
  void Connect(Sink sink) override {
    o_->PresentFailed.Add(
        [sink](const adnet::FailureReport& f) { sink(Failure(AdEventKind::FailedToShow, f)); });
    o_->Presented.Add([sink] { sink(Plain(AdEventKind::Opening)); });
    o_->Dismissed.Add([sink] { sink(Plain(AdEventKind::Closed)); });
    o_->Paid.Add([sink](const adnet::PaidAmount& p) { sink(Paid(p)); });
    // Impressions are forwarded for app-open ads only; a rewarded interstitial's sink gets no
    // Impression report.
    if constexpr (std::is_same_v<T, adnet::AppOpenAd>) {
      o_->ImpressionRecorded.Add([sink] { sink(Plain(AdEventKind::Impression)); });
    }
  }

 private:
  std::shared_ptr<T> o_;
};

template <class T>
LoadResult Result(std::shared_ptr<T> ad, const adnet::FailureReport* failure) {
  // Has three outcomes. An ad is wrapped and any failure passed along with it is ignored; without
  // an ad the failure's texts are taken over; with neither, the result keeps its defaults, so a
  // caller can meet a null ad with no failure text.
  LoadResult r;
  if (ad) {
    r.ad = std::make_shared<HandedOutAd<T>>(std::move(ad));
  } else if (failure != nullptr) {
    r.failureText = failure->Text();
    r.failureMessage = failure->Message();
  }
  return r;
}

// These strings are the keys under which RegisterUnit files unit ids in the network's directory,
// so changing one changes where the id is stored. The switch has no default, which lets compilers
// warn about a format added without a name; a value outside the enum gives "".
const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Video:
      return "video";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewarded-interstitial";
    case AdFormat::AppOpen:
      return "app-open";
    case AdFormat::BannerLeft:
      return "banner-left";
    case AdFormat::BannerRight:
      return "banner-right";
    case AdFormat::BannerAdaptive:
      return "banner-adaptive";
    case AdFormat::BannerSmart:
      return "banner-smart";
    case AdFormat::BannerMedium:
      return "banner-medium";
  }
  return "";
}

const char* TierName(EcpmTier t) {
  switch (t) {
    case EcpmTier::High:
      return "high";
    case EcpmTier::Medium:
      return "medium";
    case EcpmTier::Low:
      return "low";
  }
  return "";
}

adnet::BannerSize Size(BannerSize s) {
  switch (s) {
    case BannerSize::Standard:
      return adnet::BannerSize::Standard();
    case BannerSize::MediumRectangle:
      return adnet::BannerSize::MediumRectangle();
    case BannerSize::Smart:
      return adnet::BannerSize::Smart();
    case BannerSize::AnchoredAdaptive:
      // Worked out at each request for the orientation of the moment (the game is portrait).
      return adnet::BannerSize::Adaptive(adnet::Orientation::Portrait);
  }
  // Reached only by a value outside the enum, which is treated as the standard size.
  return adnet::BannerSize::Standard();
}

class PlatformNetworkPort : public AdNetworkPort {
 public:
  // Fetches the network at once so that executor_ is set before the first PostToMain, which uses
  // the pointer without a check.
  PlatformNetworkPort() { Net(); }

  void Start(std::function<void(std::vector<AdapterStatus>)> done) override {
    Net().Start([done](const adnet::AdapterReport& report) {
      std::vector<AdapterStatus> out;
      for (const adnet::AdapterEntry& e : report) {
        // The cast carries the state's number over unchanged, so both enums must give the same
        // state the same value. The compiler does not notice if one of them is reordered.
        out.push_back({e.name, static_cast<AdapterState>(e.state), e.description});
      }
      done(std::move(out));
    });
  }
  // Anything other than NotReachable counts as online, whatever the kind of connection.
  bool Online() override { return Net().DeviceReachability() != adnet::Reachability::NotReachable; }
  void PostToMain(std::function<void()> fn) override {
    // Uses the stored executor instead of calling Net(), which belongs to the main thread. The
    // lock is held during Post and is not recursive, so Post has to queue `fn` and not run it on
    // the spot: a function that reached Net() from here would lock the same mutex twice.
    std::lock_guard lock(mutex_);
    executor_->Post(std::move(fn));
  }
  void RegisterUnit(AdFormat format, EcpmTier tier, const std::string& unitId) override {
    // Called for its effect alone: it picks up the current network and its executor before the
    // unit directory is used.
    Net();
    adnet::AdUnits().Set(FormatName(format), TierName(tier), unitId);
  }
  void SetStateReport(const std::function<std::string()>& report) override {
    Net();
    adnet::AdUnits().SetStateReport(report);
  }
  NetworkAdPtr NewInterstitial(const std::string& unitId) override {
    return std::make_shared<InterstitialAd>(Net().NewInterstitial(unitId));
  }
  NetworkAdPtr NewRewarded(const std::string& unitId) override {
    return std::make_shared<RewardedAd>(Net().NewRewardedVideo(unitId));
  }
  NetworkAdPtr NewBanner(const std::string& unitId, BannerSize size,
                         BannerPosition anchor) override {
    return std::make_shared<BannerAd>(Net().NewBanner(unitId, Size(size), anchor));
  }
  void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                std::function<void(LoadResult)> done) override {
    Net().LoadRewardedInterstitial(
        unitId, Params(request),
        [done](std::shared_ptr<adnet::RewardedInterstitial> ad,
               const adnet::FailureReport* failure) { done(Result(std::move(ad), failure)); });
  }
  void LoadAppOpen(const std::string& unitId, const AdRequest& request,
                   std::function<void(LoadResult)> done) override {
    Net().LoadAppOpen(
        unitId, adnet::Orientation::Portrait, Params(request),
        [done](std::shared_ptr<adnet::AppOpenAd> ad, const adnet::FailureReport* failure) {
          done(Result(std::move(ad), failure));
        });
  }

 private:
  // The current engine's network (main thread). A network replaced since (a test's fresh
  // profile) is followed; the old one's thread has ended by then, so nothing posts to it.
  adnet::AdNetwork& Net() {
    adnet::AdNetwork& net = adnet::Network();
    std::lock_guard lock(mutex_);
    // True on the first call and after the network has been replaced. Both pointers change under
    // one lock, so PostToMain on another thread cannot read them halfway through the switch.
    if (&net != net_) {
      net_ = &net;
      executor_ = &net.MainThread();
    }
    return net;
  }

  std::mutex mutex_;
  adnet::AdNetwork* net_ = nullptr;
  adnet::MainThreadExecutor* executor_ = nullptr;
};

}  // namespace

// Each call makes a separate port with its own mutex and stored pointers, all reaching the network
// through adnet::Network(). Call it on the main thread, since the constructor already fetches the
// network.
std::shared_ptr<AdNetworkPort> DefaultNetwork() {
  return std::make_shared<PlatformNetworkPort>();
}

}  // namespace adsvc
