/*
 * Puts AdmobAdsManagerZV into a running test engine with a scripted network behind its port. The
 * service asks FakeNetwork for ad objects, which are kept in creation order; a test then picks the
 * newest object of a unit and makes it report through the sink the service connected. Loads that
 * return no object leave their callback in a list for the test to call. No load is answered by
 * itself, so a test calls StartUp first and then gives each answer, stepping the engine so that
 * posted work runs.
 */
#pragma once
// The ad service on a network of the test's own: every object it makes, every request it sends
// and every answer are in the test's hands. Answers come on the test's thread or on another
// one, as the test says; the service's work runs in the next frame, as in the game.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/service/AdNetworkPort.h"
#include "ads/service/AdmobAdsManagerZV.h"
#include "core/prefs/ConstantsZV.h"
#include "core/prefs/PrefKeys.h"
#include "platform/base/log.h"
#include "support/game_fixture.h"

namespace adtest {

using adsvc::AdEventKind;

// Records the service's calls for the test to inspect. The loaded flag is atomic and the sink sits
// behind a mutex because Report may run on another thread; the counters are plain fields that
// Report never touches.
class FakeObject : public adsvc::NetworkAd {
 public:
  FakeObject(std::string unit, std::string kind) : unit(std::move(unit)), kind(std::move(kind)) {}
  // Counts the request and keeps only the latest personalised value; loaded stays as it was until
  // Report changes it.
  void Load(const adsvc::AdRequest& request) override {
    ++loads;
    personalised = request.personalised;
  }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }
  void Hide() override {
    ++hides;
    shown = false;
  }
  // Placing the ad is what marks it shown. Show only raises its counter, so shown follows Move and
  // Hide alone.
  void Move(BannerPosition p) override {
    at = p;
    shown = true;
  }
  // Only sets a flag: the network still holds the object, so a test can inspect it or let it
  // report after the service has dropped it.
  void Destroy() override { destroyed = true; }
  void Connect(std::function<void(const adsvc::AdReport&)> s) override {
    std::lock_guard lock(mutex);
    sink = std::move(s);
  }
  // The network reports on this object (on the calling thread).
  void Report(AdEventKind k, const std::string& text = "") {
    // The flag changes before the sink is called, so a handler that asks IsLoaded sees the new
    // state. Opening uses the ad up, just as a failed load leaves none.
    if (k == AdEventKind::Loaded) loaded = true;
    if (k == AdEventKind::FailedToLoad || k == AdEventKind::Opening) loaded = false;
    // The sink is copied under the lock and called after its release; a handler that calls Connect
    // on this object would otherwise deadlock on the mutex.
    std::function<void(const adsvc::AdReport&)> s;
    {
      std::lock_guard lock(mutex);
      s = sink;
    }
    adsvc::AdReport r;
    r.kind = k;
    r.text = text;
    // Report(FailedToLoad, "{nofill}") carries that text and this message; Report(Loaded) leaves
    // both empty.
    r.message = text.empty() ? "" : "No ad to show.";
    if (s) s(r);
  }

  const std::string unit;
  const std::string kind;
  std::atomic<bool> loaded{false};
  int loads = 0, shows = 0, hides = 0;
  bool personalised = false, destroyed = false, shown = false;
  BannerPosition at = BannerPosition::Top;

 private:
  std::mutex mutex;
  std::function<void(const adsvc::AdReport&)> sink;
};

struct Request {
  std::string unit;
  bool personalised;
};

class FakeNetwork : public adsvc::AdNetworkPort {
 public:
  bool online = true;
  std::function<void(std::vector<adsvc::AdapterStatus>)> startDone;
  std::vector<std::shared_ptr<FakeObject>> objects;
  // Each direct load adds one entry here and one to handedOutRequests, so equal indexes belong
  // together until a test removes entries.
  std::vector<std::pair<std::string, std::function<void(adsvc::LoadResult)>>> pendingLoads;
  std::vector<Request> handedOutRequests;  // rewarded interstitial and app-open loads

  // Only stores the callback; start-up stays unfinished until the test calls startDone.
  void Start(std::function<void(std::vector<adsvc::AdapterStatus>)> done) override {
    startDone = std::move(done);
  }
  bool Online() override { return online; }
  // Needs engine to be set, which AdsTest does before it creates the service.
  void PostToMain(std::function<void()> fn) override { engine->Post(std::move(fn)); }
  void RegisterUnit(adsvc::AdFormat, EcpmTier, const std::string&) override {}
  adsvc::NetworkAdPtr NewInterstitial(const std::string& unit) override {
    return Make(unit, "interstitial");
  }
  adsvc::NetworkAdPtr NewRewarded(const std::string& unit) override {
    return Make(unit, "rewarded");
  }
  // Size and position are dropped, so a new banner's at reads Top until Move is called.
  adsvc::NetworkAdPtr NewBanner(const std::string& unit, adsvc::BannerSize,
                                BannerPosition) override {
    return Make(unit, "banner");
  }
  void LoadRewardedInterstitial(const std::string& unit, const adsvc::AdRequest& request,
                                std::function<void(adsvc::LoadResult)> done) override {
    handedOutRequests.push_back({unit, request.personalised});
    pendingLoads.emplace_back(unit, std::move(done));
  }
  void LoadAppOpen(const std::string& unit, const adsvc::AdRequest& request,
                   std::function<void(adsvc::LoadResult)> done) override {
    handedOutRequests.push_back({unit, request.personalised});
    pendingLoads.emplace_back(unit, std::move(done));
  }

  // The newest object of the unit.
  std::shared_ptr<FakeObject> Newest(const std::string& unit) const {
    // Searches from the back because a unit gets a further object whenever the service replaces
    // one; null when it has none.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
      if ((*it)->unit == unit) return *it;
    }
    return nullptr;
  }
  // Every load request, in order, of the objects with load calls.
  int Loads(const std::string& unit) const {
    // Adds up over replaced objects too: two objects of a unit with 2 and 1 loads give 3.
    int n = 0;
    for (const auto& o : objects) n += o->unit == unit ? o->loads : 0;
    return n;
  }

  engine::Engine* engine = nullptr;

 private:
  adsvc::NetworkAdPtr Make(const std::string& unit, const char* kind) {
    auto o = std::make_shared<FakeObject>(unit, kind);
    objects.push_back(o);
    return o;
  }
};

// Unit ids: "<format>/<tier>", e.g. "iad/high"; the banners' "left/...", "right/...", "mb/...".
inline AdmobId TestIds() {
  AdmobId ids;
  const char* tiers[] = {"high", "medium", "low"};
  // Rows follow formats and columns follow tiers, so fields[1][2], the low video id, becomes
  // "vad/low". Reordering one table without the other would swap ids silently.
  std::string* fields[][3] = {
      {&ids.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, &ids.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
       &ids.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM},
      {&ids.ADMOB_VIDEO_AD_ID_HIGH_ECPM, &ids.ADMOB_VIDEO_AD_ID_MEDIUM_ECPM,
       &ids.ADMOB_VIDEO_AD_ID_LOW_ECPM},
      {&ids.ADMOB_LeftBANNER_AD_ID_HIGH__ECPM, &ids.ADMOB_LeftBANNER_AD_ID_MEDIUM__ECPM,
       &ids.ADMOB_LeftBANNER_AD_ID_LOW__ECPM},
      {&ids.ADMOB_RightBANNER_AD_ID_HIGH__ECPM, &ids.ADMOB_RightBANNER_AD_ID_MEDIUM__ECPM,
       &ids.ADMOB_RightBANNER_AD_ID_LOW__ECPM},
      {&ids.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, &ids.ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
       &ids.ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM},
      {&ids.ADMOB_REWARDED_AD_ID_High_ECPM, &ids.ADMOB_REWARDED_AD_ID_Medium_ECPM,
       &ids.ADMOB_REWARDED_AD_ID_Low_ECPM},
      {&ids.ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM,
       &ids.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM,
       &ids.ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM}};
  const char* formats[] = {"iad", "vad", "left", "right", "mb", "rad", "riad"};
  for (int f = 0; f < 7; ++f) {
    for (int t = 0; t < 3; ++t) *fields[f][t] = std::string(formats[f]) + "/" + tiers[t];
  }
  ids.ADMOB_APPOPEN_ID = "appopen";
  return ids;
}

class AdsTest : public testsupport::GameTest {
 protected:
  AdsTest() {
    ConstantsZV::adsRemoteConfigStatus = "1";
    net = std::make_shared<FakeNetwork>();
    net->engine = &eng;
    // The factory must be in place before the service is created. It holds its own reference to
    // the network.
    AdmobAdsManagerZV::MakeNetwork = [n = net] { return n; };
    engine::Object* o = eng.CreateObject("Ads");
    // The object stays inactive until the ids are assigned, so activation finds them filled in.
    o->SetActive(false);
    ads = o->AddComponent<AdmobAdsManagerZV>();
    ads->AndroidAdmob_ID = TestIds();
    o->SetActive(true);
  }
  // The factory is static and would otherwise hand this test's network to whatever runs next.
  ~AdsTest() override { AdmobAdsManagerZV::MakeNetwork = nullptr; }

  // The first frame starts the network; its report names the network's own adapter ready.
  void StartUp(bool online = true) {
    eng.Step();
    ASSERT_TRUE(net->startDone);
    // Set before the report, so the service finds this connection state when it handles the
    // adapters; the second step runs the work that was posted.
    net->online = online;
    net->startDone({{"MobileAdsNetwork", adsvc::AdapterState::Ready, "ready"}});
    eng.Step();
  }
  // The network reports on the newest object of the unit; the work runs in the next frame.
  void Answer(const std::string& unit, AdEventKind kind, const std::string& text = "") {
    // To report on an object that has been replaced, call Report on the entry in net->objects
    // instead.
    auto o = net->Newest(unit);
    ASSERT_TRUE(o) << "no object for " << unit;
    o->Report(kind, text);
    eng.Step();
  }
  void Fill(const std::string& unit) { Answer(unit, AdEventKind::Loaded); }
  void NoFill(const std::string& unit) { Answer(unit, AdEventKind::FailedToLoad, "{nofill}"); }

  // The lines logged since the last call.
  std::vector<std::string> Trace() {
    std::vector<std::string> out;
    const auto& lines = capture_.Lines();
    for (size_t i = seen_; i < lines.size(); ++i) out.push_back(lines[i].text);
    seen_ = lines.size();
    return out;
  }

  std::shared_ptr<FakeNetwork> net;
  AdmobAdsManagerZV* ads = nullptr;

 private:
  // Constructed before the constructor body runs, so the first Trace includes lines logged while
  // the service was created.
  engine::LogCapture capture_;
  size_t seen_ = 0;
};

using Lines = std::vector<std::string>;

}  // namespace adtest
