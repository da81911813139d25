// The ad network: start-up, the answer to every load (exactly once, the timeout included), the
// network's own thread and the main-thread executor, what requests carry, rewards, pausing the
// game behind a full-screen ad, drawing, and runs that repeat with a seed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads_network/ad_network.h"
#include "platform/ads_network/ad_unit_directory.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/world/draw_list.h"
#include "support/engine_fixture.h"

namespace {

using adnet::AdEnding;
using adnet::AdNetwork;
using adnet::FailureCode;
using adnet::FailureReport;
using adnet::NetworkOptions;
using adnet::NetworkProfile;
using adnet::RequestParams;
using adnet::UnitAnswer;

// A thread-safe list of what happened, "<what>@<network time>", with the thread it came on.
struct Trace {
  // Signals arrive on the network's thread while the test reads on its own, so the mutex guards
  // both vectors.
  std::mutex mutex;
  std::vector<std::string> lines;
  // Runs parallel to lines: threads[i] is the thread that added lines[i]. Add fills both under one
  // lock to keep them in step.
  std::vector<std::thread::id> threads;
  void Add(const AdNetwork& net, const std::string& what) {
    std::lock_guard lock(mutex);
    lines.push_back(what + "@" + std::to_string(net.Now()));
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex);
    return lines;
  }
  // rfind with position 0 can match only at the start of a line, so "reward" counts "reward coins
  // 10@..." but not a line that has the word further in.
  size_t Count(const std::string& prefix) {
    std::lock_guard lock(mutex);
    size_t n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

// The timeout of 3 s lies well beyond the usual latency of 0.5 s, so the time of an answer tells
// whether the unit gave it or the timeout did.
NetworkOptions Exact(double latency = 0.5) {
  NetworkOptions o;
  o.profile = NetworkProfile::Filling(latency);
  o.profile.timeout = 3;
  return o;
}

// Steps network time in frames of 1/60 s, draining the executor each frame.
void Frames(AdNetwork& net, int n) {
  for (int i = 0; i < n; ++i) net.OnFrame(1.0f / 60);
}

TEST(AdNetworkStartUp, ReportsAdaptersInOrderOnItsThreadAfterItsLatency) {
  AdNetwork net(Exact());
  Trace trace;
  adnet::AdapterReport got;
  net.Start([&](const adnet::AdapterReport& r) {
    got = r;
    trace.Add(net, "report");
  });
  // The two advances bracket the start-up latency: nothing by 0.2 s, one report by 0.3 s. The test
  // then reads got and the trace's threads without a lock, which relies on Advance returning after
  // what was due has been delivered.
  net.Advance(0.2);
  EXPECT_EQ(trace.Count("report"), 0u) << "start-up answers after its latency, not at once";
  net.Advance(0.1);
  ASSERT_EQ(trace.Count("report"), 1u);
  EXPECT_NE(trace.threads[0], std::this_thread::get_id());
  EXPECT_EQ(trace.threads[0], net.ThreadId());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0].name.find("MobileAds"), std::string::npos) << got[0].name;
  EXPECT_EQ(got[0].state, adnet::AdapterReadiness::Ready);
  EXPECT_EQ(got[1].name, "net.zorvan.adnet.HouseAdsMediationAdapter");

  // The report is the profile's at the moment of the answer.
  net.SetOwnAdapterReady(false);
  // A second Start on the same network reports again, this time with the readiness set just above.
  // One step of 0.3 s covers the latency found in the first half.
  net.Start([&](const adnet::AdapterReport& r) { got = r; });
  net.Advance(0.3);
  EXPECT_EQ(got[0].state, adnet::AdapterReadiness::NotReady);
  EXPECT_FALSE(got[0].description.empty());
}

// One load of each kind, and what it raised.
struct Kind {
  const char* name;
  // Starts one load on the given unit and traces either outcome, "loaded" or "failed:" plus the
  // failure's text. The network and the trace must outlive the answer, since the handlers hold
  // references to them.
  std::function<void(AdNetwork&, const std::string& unit, Trace&)> load;
};

// Tests also pick kinds by index, 1 for the interstitial and 2 for the rewarded video, so new
// kinds belong at the end.
const std::vector<Kind>& Kinds() {
  // The objects must outlive the load: kept here for the test's life.
  static std::vector<std::shared_ptr<void>> keep;
  static const std::vector<Kind> kinds{
      {"banner",
       [](AdNetwork& net, const std::string& unit, Trace& t) {
         auto b = net.NewBanner(unit, adnet::BannerSize::Standard(), adnet::BannerPosition::Top);
         // net and t are reference parameters, so the handler refers to the test's own objects and
         // still works after this function has returned. Capturing b the same way would leave a
         // dangling reference to a local.
         b->Loaded.Add([&] { t.Add(net, "loaded"); });
         b->LoadFailed.Add([&](const FailureReport& f) { t.Add(net, "failed:" + f.Text()); });
         b->Load({});
         // The list holds shared_ptr<void> so that ads of different types fit in it; each still
         // gets deleted as its real type. Being static, it needs no capture.
         keep.push_back(b);
       }},
      {"interstitial",
       [](AdNetwork& net, const std::string& unit, Trace& t) {
         auto a = net.NewInterstitial(unit);
         a->Loaded.Add([&] { t.Add(net, "loaded"); });
         a->LoadFailed.Add([&](const FailureReport& f) { t.Add(net, "failed:" + f.Text()); });
         a->Load({});
         keep.push_back(a);
       }},
      {"rewarded",
       [](AdNetwork& net, const std::string& unit, Trace& t) {
         auto a = net.NewRewardedVideo(unit);
         a->Loaded.Add([&] { t.Add(net, "loaded"); });
         a->LoadFailed.Add([&](const FailureReport& f) { t.Add(net, "failed:" + f.Text()); });
         a->Load({});
         keep.push_back(a);
       }},
      {"rewarded-interstitial",
       [](AdNetwork& net, const std::string& unit, Trace& t) {
         // This kind hands over its ad with the answer instead of up front, so one callback covers
         // both outcomes and nothing goes into keep.
         net.LoadRewardedInterstitial(
             unit, {},
             [&](std::shared_ptr<adnet::RewardedInterstitial> ad, const FailureReport* f) {
               // A load counts as a success only when there is an ad, it says it is loaded and no
               // failure came with it. A contradictory answer, such as an ad that is not loaded,
               // is traced as a failure, with no text if f is null.
               t.Add(net, ad && ad->IsLoaded() && f == nullptr ? "loaded"
                                                               : "failed:" + (f ? f->Text() : ""));
             });
       }},
      {"app-open",
       [](AdNetwork& net, const std::string& unit, Trace& t) {
         net.LoadAppOpen(unit, adnet::Orientation::Portrait, {},
                         [&](std::shared_ptr<adnet::AppOpenAd> ad, const FailureReport* f) {
                           t.Add(net, ad && ad->IsLoaded() && f == nullptr
                                          ? "loaded"
                                          : "failed:" + (f ? f->Text() : ""));
                         });
       }},
  };
  return kinds;
}

TEST(AdNetworkLoad, EveryKindAnswersEachLoadExactlyOnceTimeoutIncluded) {
  struct Case {
    UnitAnswer answer;
    // Stops before the end of the failure text, so fields that follow the message and the time
    // stamp do not matter.
    const char* expect;  // prefix of the one answer
    double at;           // network time of the answer
  };
  // The silent unit gives no answer of its own, so its load has to end at the 3 s timeout set by
  // Exact, with code 2 instead of 1.
  const Case cases[] = {
      {UnitAnswer::Fill, "loaded", 0.5},
      {UnitAnswer::NoFill,
       "failed:{\"code\":1,\"reason\":\"NoFill\",\"message\":\"Nothing today.\"", 0.5},
      {UnitAnswer::Silent, "failed:{\"code\":2,\"reason\":\"Timeout\"", 3.0},
  };
  for (const Kind& kind : Kinds()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + " answer " +
                   std::to_string(static_cast<int>(c.answer)));
      // A new network for each pair starts the clock at zero and keeps one case's unit settings
      // and pending loads out of the next.
      AdNetwork net(Exact());
      net.SetUnit("unit-1", {c.answer, 0.5, "Nothing today."});
      Trace trace;
      kind.load(net, "unit-1", trace);
      // Closes in on the answer from both sides. For a fill due at 0.5 the clock stops at 0.49
      // with nothing traced, then at 0.51 with exactly one line.
      net.Advance(c.at - 0.01);
      EXPECT_TRUE(trace.Lines().empty());
      net.Advance(0.02);
      const auto lines = trace.Lines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].rfind(c.expect, 0), 0u) << lines[0];
      // A minute runs far past the 3 s timeout, so a timeout still armed for a load already
      // answered would show up here as a second line.
      net.Advance(60);
      EXPECT_EQ(trace.Lines().size(), 1u) << "a second answer came";
      EXPECT_EQ(net.PendingAnswers(), 0u);
    }
  }
}

TEST(AdNetworkLoad, OfflineLoadsFailAndReachabilityFollows) {
  AdNetwork net(Exact());
  EXPECT_EQ(net.DeviceReachability(), adnet::Reachability::LocalArea);
  net.SetOnline(false);
  EXPECT_EQ(net.DeviceReachability(), adnet::Reachability::NotReachable);
  Trace trace;
  Kinds()[1].load(net, "unit-1", trace);
  // One second is past the 0.5 s latency but short of the 3 s timeout, so the failure comes from
  // being offline and not from the load running out of time.
  net.Advance(1);
  ASSERT_EQ(trace.Lines().size(), 1u);
  EXPECT_NE(trace.Lines()[0].find("Offline"), std::string::npos) << trace.Lines()[0];
}

TEST(AdNetworkLoad, WhatAUnitGivesIsReadWhenItsAnswerComesDue) {
  // Settings made while a request is in flight count (the driver gives them before any frame).
  AdNetwork net(Exact());
  Trace trace;
  Kinds()[2].load(net, "unit-1", trace);
  net.SetUnit("unit-1", {UnitAnswer::NoFill, 0.1, "Gone."});  // its latency stays 0.5
  // Had the new latency of 0.1 applied to the load in flight, its answer would be here by 0.4. It
  // comes at 0.5 and carries the new answer, so latency is fixed at the load and content at the
  // answer.
  net.Advance(0.4);
  EXPECT_TRUE(trace.Lines().empty());
  net.Advance(0.2);
  // This load starts at 0.6 and is due at 1.1. The network goes offline at 1.0, between the two,
  // and that alone decides the answer. It uses a second unit because the first now gives no fill.
  Kinds()[2].load(net, "unit-2", trace);
  net.Advance(0.4);
  net.SetOnline(false);
  net.Advance(0.2);
  const auto lines = trace.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"message\":\"Gone.\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("Offline"), std::string::npos) << lines[1];
}

// Delivery that does not wait for the frame: answers land while the main thread goes on
// loading, asking and showing. Every load is still answered exactly once.
TEST(AdNetworkThreads, OverlappingDeliveryAnswersEveryLoadOnce) {
  NetworkOptions o;
  o.seed = 3;
  o.overlapDelivery = true;
  o.profile = NetworkProfile::Play();
  o.profile.units["silent"] = {UnitAnswer::Silent, 0, ""};
  o.profile.units["nofill"] = {UnitAnswer::NoFill, 0.05, ""};
  // Short, so that the hundred loads on the silent unit also end soon.
  o.profile.timeout = 0.5;
  AdNetwork net(o);
  constexpr int kLoads = 300;
  // Atomics cannot be moved, so the vector gets its full size here and does not grow. Each load
  // counts in its own slot, which shows a missing answer as 0 and a double one as 2.
  std::vector<std::atomic<int>> answers(kLoads);
  std::vector<std::shared_ptr<adnet::RewardedVideo>> ads;
  const char* units[] = {"fill", "silent", "nofill"};
  int shown = 0;
  for (int i = 0; i < kLoads; ++i) {
    auto ad = net.NewRewardedVideo(units[i % 3]);
    // i is captured by value because the loop variable has moved on by the time the answer
    // arrives.
    ad->Loaded.Add([&answers, i] { ++answers[i]; });
    ad->LoadFailed.Add([&answers, i](const FailureReport&) { ++answers[i]; });
    // The empty job does nothing itself; it puts posts from the Closed handler through the
    // executor while the main loop goes on draining it.
    ad->Closed.Add([&net] { net.MainThread().Post([] {}); });
    ad->Load({});
    ads.push_back(ad);
    net.OnFrame(1.0f / 60);
    // Real time, not network time: it lets the network's thread run between frames, so that its
    // answers overlap the loads and shows here.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    for (auto& a : ads) {
      // HoldsGame is asked again for every ad, because a Show earlier in this same pass may
      // already have put one up.
      if (!net.HoldsGame() && a->IsLoaded()) {
        a->Show();
        ++shown;
      }
    }
    // Ending ads only on every fifth round leaves them up for several frames, so loads are also
    // made and answered behind a full-screen ad.
    if (net.HoldsGame() && i % 5 == 0) net.EndFullScreenAd(AdEnding::Watched);
  }
  net.EndFullScreenAd(AdEnding::Closed);
  // Until everything is answered (the thread delivers on its own time now).
  for (int f = 0; f < 10000 && net.PendingAnswers() > 0; ++f) {
    net.OnFrame(1.0f / 60);
    std::this_thread::yield();
  }
  // A zero frame drains posted work without moving network time. The pause gives handlers still
  // running on the other thread time to finish, and the second zero frame picks up what they
  // posted.
  net.OnFrame(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  net.OnFrame(0);
  EXPECT_EQ(net.PendingAnswers(), 0u);
  for (int i = 0; i < kLoads; ++i) EXPECT_EQ(answers[i].load(), 1) << "load " << i;
  // Without this the test could pass with no ad ever shown, and the overlap of showing and
  // delivery would go untested.
  EXPECT_GT(shown, 0);
}

TEST(AdNetworkLoad, DestroyDropsPendingAnswersAndLaterCalls) {
  AdNetwork net(Exact());
  Trace trace;
  auto a = net.NewInterstitial("unit-1");
  a->Loaded.Add([&] { trace.Add(net, "loaded"); });
  a->Load({});
  // The first load is still in flight here and the second comes after the destroy. Five seconds
  // then pass both the latency and the timeout, so a Loaded from either would have been traced.
  a->Destroy();
  a->Load({});
  net.Advance(5);
  EXPECT_TRUE(trace.Lines().empty());
  EXPECT_FALSE(a->IsLoaded());
}

TEST(AdNetworkThreads, SignalsComeOnTheNetworkThreadAndPostedWorkRunsInOrderNextFrame) {
  AdNetwork net(Exact(0.1));
  const auto main = std::this_thread::get_id();
  std::vector<std::string> ran;  // main thread only
  std::atomic<int> onMain{0};
  std::vector<std::shared_ptr<adnet::Interstitial>> ads;
  for (int i = 0; i < 3; ++i) {
    auto a = net.NewInterstitial("unit-" + std::to_string(i));
    // i is copied here and again into the posted job, since both run after this round of the loop
    // has ended. The rest is held by reference and outlives the Advance and OnFrame calls below.
    a->Loaded.Add([&, i] {
      EXPECT_NE(std::this_thread::get_id(), main);
      net.MainThread().Post([&, i] {
        if (std::this_thread::get_id() == main) ++onMain;
        ran.push_back("loaded " + std::to_string(i));
      });
      // Network() on the network's thread is this network, not a new one.
      EXPECT_EQ(&adnet::Network(), &net);
    });
    a->Load({});
    ads.push_back(a);
  }
  net.Advance(0.2);  // delivered, nothing drained yet
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(net.MainThread().HasPending());
  net.OnFrame(0);  // the next frame's update
  // All three loads start at time zero with the same latency, so this also checks that equal due
  // times are answered in the order of loading.
  EXPECT_EQ(ran, (std::vector<std::string>{"loaded 0", "loaded 1", "loaded 2"}));
  EXPECT_EQ(onMain.load(), 3);

  // Work posted while the executor runs waits for the frame after.
  net.MainThread().Post([&] {
    ran.push_back("first");
    // If the executor also ran work added during its own pass, "second" would already be last
    // after the first OnFrame.
    net.MainThread().Post([&] { ran.push_back("second"); });
  });
  net.OnFrame(0);
  EXPECT_EQ(ran.back(), "first");
  net.OnFrame(0);
  EXPECT_EQ(ran.back(), "second");
}

TEST(AdNetworkRequests, CarryWhetherAdsMayBePersonalised) {
  AdNetwork net(Exact());
  auto a = net.NewRewardedVideo("rv");
  a->Load({});  // the default request
  RequestParams consented;
  consented.personalised = true;
  a->Load(consented);
  // The callback is left empty because only the request matters. Network time is not advanced in
  // this test, so requests must be recorded when the load is made, not when it is answered.
  net.LoadAppOpen("ao", adnet::Orientation::Portrait, consented, {});
  const auto requests = net.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_FALSE(requests[0].personalised) << "the default request is not personalised";
  EXPECT_TRUE(requests[1].personalised);
  EXPECT_EQ(requests[2].kind, "app-open");
  EXPECT_TRUE(requests[2].personalised);
}

// A rewarded video loaded and shown, its signals traced.
struct ShownVideo {
  AdNetwork net{Exact(0.1)};
  Trace trace;
  // Declared after net because members are initialised in that order and this one calls net.
  // Destruction runs in reverse, so the ad is released before the trace and the network.
  std::shared_ptr<adnet::RewardedVideo> ad = net.NewRewardedVideo("rv");
  ShownVideo() {
    // The handlers capture this, so the struct has to stay where it was built. The mutex in trace
    // already rules out copying and moving it.
    ad->Opened.Add([this] { trace.Add(net, "opened"); });
    ad->RewardEarned.Add([this](const adnet::EarnedReward& r) {
      trace.Add(net, "reward " + r.item + " " + std::to_string(r.count));
    });
    ad->Closed.Add([this] { trace.Add(net, "closed"); });
    ad->ShowFailed.Add(
        [this](const FailureReport& f) { trace.Add(net, "show failed " + f.message); });
    ad->Load({});
    net.Advance(0.2);
    // The 0.2 s above cover the 0.1 s latency, so the ad is loaded. Opened is not traced yet: it
    // takes a later frame, which lets a test end the ad before it opens.
    ad->Show();
  }
};

TEST(AdNetworkRewards, ClosedEarlyGrantsNothingWatchedGrantsOnce) {
  {
    ShownVideo v;
    // Sixty frames make one second, well inside the 15 s video, so the ad is still up when it is
    // closed.
    Frames(v.net, 60);
    ASSERT_TRUE(v.net.FullScreenAd().has_value());
    EXPECT_TRUE(v.net.FullScreenAd()->rewarded);
    EXPECT_TRUE(v.net.EndFullScreenAd(AdEnding::Closed));
    Frames(v.net, 2);
    EXPECT_EQ(v.trace.Count("reward"), 0u);
    EXPECT_EQ(v.trace.Count("closed"), 1u);
  }
  {
    ShownVideo v;
    Frames(v.net, 15 * 60 + 2);  // the whole video, then the frame that delivers its end
    EXPECT_FALSE(v.net.FullScreenAd().has_value());
    const auto lines = v.trace.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("opened", 0), 0u);
    EXPECT_EQ(lines[1].rfind("reward coins 10", 0), 0u);
    EXPECT_EQ(lines[2].rfind("closed", 0), 0u);
    // Ten more seconds, enough for a repeated reward to show.
    Frames(v.net, 600);
    EXPECT_EQ(v.trace.Count("reward"), 1u);
  }
  {
    // The rewarded interstitial's reward callback hears a watched ad once, a closed one never.
    for (const AdEnding ending : {AdEnding::Watched, AdEnding::Closed}) {
      AdNetwork net(Exact(0.1));
      std::shared_ptr<adnet::RewardedInterstitial> ad;
      // The ad exists for the caller only through this callback, so it is copied out to be shown
      // after the Advance.
      net.LoadRewardedInterstitial("ri", {}, [&](auto a, const FailureReport*) { ad = a; });
      net.Advance(0.2);
      ASSERT_TRUE(ad);
      std::atomic<int> rewards{0}, dismissed{0};
      ad->Dismissed.Add([&] { ++dismissed; });
      ad->Show([&](const adnet::EarnedReward&) { ++rewards; });
      // Ends the ad before a frame has run since Show. The outcome still follows the ending: a
      // reward for Watched, none for Closed, and one dismissal either way.
      net.EndFullScreenAd(ending);
      Frames(net, 3);
      EXPECT_EQ(rewards.load(), ending == AdEnding::Watched ? 1 : 0);
      EXPECT_EQ(dismissed.load(), 1);
    }
  }
}

TEST(AdNetworkShow, FailsWhenNotLoadedWhenAnotherIsUpAndWhenTheTestSaysSo) {
  ShownVideo v;
  auto other = v.net.NewInterstitial("i");
  std::vector<FailureCode> codes;
  // ShowFailed is raised on the network's thread, so the push needs the lock. The comparison below
  // reads without it once Frames has delivered both failures.
  std::mutex m;
  other->ShowFailed.Add([&](const FailureReport& f) {
    std::lock_guard lock(m);
    codes.push_back(f.code);
  });
  other->Show();  // not loaded
  other->Load({});
  v.net.Advance(0.2);
  other->Show();  // loaded, but the video is up
  Frames(v.net, 1);
  EXPECT_EQ(codes, (std::vector<FailureCode>{FailureCode::NotReady, FailureCode::AlreadyShowing}));
  // The video fails before it opened: show failed instead of opened.
  ShownVideo w;
  // No frame has run since Show, so Opened has not been raised; the single line expected below
  // proves that it does not follow later either.
  EXPECT_TRUE(w.net.EndFullScreenAd(AdEnding::Failed));
  Frames(w.net, 2);
  const auto lines = w.trace.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("show failed", 0), 0u) << lines[0];
}

// --- with an engine ---

class Counter : public engine::Component {
 public:
  // Compared before and after a stretch of frames, it tells whether the game ran.
  int updates = 0;

 protected:
  void OnUpdate() override { ++updates; }
};

// A backend whose frames take half a second, so the capped first delta shows.
class SlowBackend : public engine::HeadlessBackend {
 public:
  float FrameDelta(float, int) override { return 0.5f; }
};

TEST(AdNetworkEngine, AFullScreenAdHoldsTheGameAndTheFirstDeltaAfterIsCapped) {
  engine::Engine eng(std::make_unique<SlowBackend>());
  adnet::ResetNetwork(Exact(0.1));
  // Fetched after ResetNetwork so that it refers to the network with these options, the one the
  // engine's frames drive.
  AdNetwork& net = adnet::Network();
  auto* counter = eng.CreateObject("counter")->AddComponent<Counter>();
  std::vector<std::string> posted;
  auto ad = net.NewInterstitial("i");
  // Closed is wired before Opened on purpose of no order: the expected "opened", "closed" must
  // come from the order of the signals, not of the wiring.
  ad->Closed.Add([&] { net.MainThread().Post([&] { posted.push_back("closed"); }); });
  ad->Opened.Add([&] { net.MainThread().Post([&] { posted.push_back("opened"); }); });
  ad->Load({});
  eng.Step();  // the load is answered within the frame's half second
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  const double time = eng.Time();
  const int updates = counter->updates;
  // Four frames of 0.5 s bring the ad from 5 s down to the 3 s left checked below, so the ad's
  // clock runs while the game's stands still.
  eng.Step(4);  // 2 s behind the ad: no updates, no game time, no posted work
  EXPECT_TRUE(eng.Paused());
  EXPECT_EQ(counter->updates, updates);
  EXPECT_EQ(eng.Time(), time);
  EXPECT_TRUE(posted.empty());
  ASSERT_TRUE(net.FullScreenAd().has_value());
  EXPECT_NEAR(net.FullScreenAd()->secondsLeft, 3.0, 1e-6);

  // A tap on the close control, through the engine's input (origin bottom left).
  const engine::Vec2Int screen = eng.GetBackend().ScreenSize();
  // The origin is at the bottom left, so subtracting 100 from both width and height lands near the
  // top right corner.
  eng.GetInput().QueueTap({static_cast<float>(screen.x) - 100, static_cast<float>(screen.y) - 100});
  eng.Step();
  EXPECT_FALSE(net.FullScreenAd().has_value());
  eng.Step();  // the first frame of the game again
  EXPECT_FALSE(eng.Paused());
  // One update for two steps: the step that took the tap still belonged to the ad, and the game
  // resumed with the next.
  EXPECT_EQ(counter->updates, updates + 1);
  EXPECT_FLOAT_EQ(eng.DeltaTime(), engine::Engine::kResumeDeltaCap);
  // Jobs posted behind the ad were kept, not dropped, and ran in order on the first frame of the
  // game.
  EXPECT_EQ(posted, (std::vector<std::string>{"opened", "closed"}));
  eng.Step();
  // The cap covers just the first frame after the ad; the next gets the backend's full half
  // second.
  EXPECT_FLOAT_EQ(eng.DeltaTime(), 0.5f);
}

TEST(AdNetworkEngine, DrawsBannersAtTheirAnchorsAndTheAdOverEverything) {
  engine::Engine eng;
  adnet::ResetNetwork(Exact(0.1));
  AdNetwork& net = adnet::Network();
  adnet::AdUnits().Set("interstitial", "medium", "i-m");
  auto top = net.NewBanner("b1", adnet::BannerSize::Standard(), adnet::BannerPosition::Top);
  auto corner =
      net.NewBanner("b2", adnet::BannerSize::MediumRectangle(), adnet::BannerPosition::TopLeft);
  auto wide = net.NewBanner("b3", adnet::BannerSize::Adaptive(adnet::Orientation::Portrait),
                            adnet::BannerPosition::Top);
  for (auto& b : {top, corner, wide}) b->Load({});
  top->Show();
  corner->Show();
  // Moves a banner that is already shown. The position given at creation no longer counts, as the
  // bottom right coordinates below confirm.
  corner->MoveTo(adnet::BannerPosition::BottomRight);
  wide->Show();
  wide->Hide();  // a hidden banner keeps its ad and is not drawn
  eng.Step(10);
  const auto banners = net.ShownBanners({1080, 1920});
  ASSERT_EQ(banners.size(), 2u);
  // 1080 pixels span 360 dp: 3 pixels a dp.
  EXPECT_FLOAT_EQ(banners[0].w, 960);
  EXPECT_FLOAT_EQ(banners[0].h, 150);
  EXPECT_FLOAT_EQ(banners[0].x, 60);
  EXPECT_FLOAT_EQ(banners[0].y, 0);
  // The medium rectangle is 300 by 250 dp, so 900 by 750 pixels. In the bottom right corner it
  // starts at 1080 - 900 = 180 and 1920 - 750 = 1170.
  EXPECT_FLOAT_EQ(banners[1].w, 900);
  EXPECT_FLOAT_EQ(banners[1].h, 750);
  EXPECT_FLOAT_EQ(banners[1].x, 180);
  EXPECT_FLOAT_EQ(banners[1].y, 1170);
  EXPECT_TRUE(wide->IsLoaded());

  auto ad = net.NewInterstitial("i-m");
  ad->Load({});
  eng.Step(10);
  ad->Show();
  engine::DrawList list;
  list.ui.push_back({});  // what the canvases drew
  net.Draw(list, {1080, 1920});
  // The banners, then the page over the whole window, which names format and tier.
  ASSERT_GT(list.ui.size(), 5u);
  bool named = false;
  size_t page = 0;
  for (size_t i = 0; i < list.ui.size(); ++i) {
    const auto& d = list.ui[i];
    // Keeps the index of the last rectangle that fills the window. The expected 5 is one canvas
    // item plus two draws for each of the two banners; with no page found, it stays 0 and the
    // check fails.
    if (d.kind == engine::UiDraw::Kind::Rect && d.w == 1080 && d.h == 1920) page = i;
    // An item without text has a null pointer here, so that is tested before the string is read.
    if (d.text != nullptr && *d.text == "interstitial · medium") named = true;
  }
  EXPECT_EQ(page, 5u) << "the page comes after the canvas item and both banners";
  EXPECT_TRUE(named);
  ASSERT_TRUE(net.FullScreenAd().has_value());
  EXPECT_EQ(net.FullScreenAd()->tier, "medium");
}

// --- repeatable runs ---

std::vector<std::string> SeededRun(uint64_t seed) {
  NetworkOptions o;
  o.seed = seed;
  o.profile = NetworkProfile::Play();
  o.profile.units["nofill"] = {UnitAnswer::NoFill, 0.3, ""};
  AdNetwork net(o);
  Trace trace;
  std::vector<std::shared_ptr<adnet::RewardedVideo>> ads;
  for (int i = 0; i < 12; ++i) {
    // Rounds 0, 4 and 8 use the unit without fill, so three loads fail and nine succeed, each of
    // those on a unit of its own.
    auto a = net.NewRewardedVideo(i % 4 == 0 ? "nofill" : "u" + std::to_string(i));
    a->Loaded.Add([&net, &trace, i] { trace.Add(net, "loaded " + std::to_string(i)); });
    a->LoadFailed.Add(
        [&net, &trace, i](const FailureReport&) { trace.Add(net, "failed " + std::to_string(i)); });
    a->Paid.Add([&net, &trace](const adnet::PaidAmount& p) {
      // The line holds both amount and time, so two runs that differ in either compare as unequal.
      trace.Add(net, "paid " + std::to_string(p.amount));
    });
    a->Load({});
    ads.push_back(a);
    // Spaces the loads about 0.12 s apart, so they start at different network times.
    Frames(net, 7);
  }
  // Two seconds for the last loads to be answered before the shows begin.
  Frames(net, 120);
  for (auto& a : ads) {
    if (!a->IsLoaded()) continue;
    a->Show();
    // Half a second on screen lets the ad's paid signal arrive. It is then closed before the next
    // one, since a second ad cannot be shown while one is up.
    Frames(net, 30);
    net.EndFullScreenAd(AdEnding::Closed);
  }
  Frames(net, 2);
  return trace.Lines();
}

TEST(AdNetworkDeterminism, TheSameSeedRepeatsTheRunAnotherSeedDoesNot) {
  const auto a = SeededRun(7);
  // Twelve answers, plus one payment for each of the 12 - 3 = 9 ads that loaded.
  EXPECT_EQ(a.size(), 12u + 9u) << "every load answered, every loaded ad paid once";
  EXPECT_EQ(a, SeededRun(7));
  EXPECT_NE(a, SeededRun(8));
}

TEST(AdNetworkDirectory, NamesUnitsByFormatAndTier) {
  adnet::AdUnitDirectory d;
  d.Set("banner-left", "high", "left-h");
  d.Set("banner-adaptive", "high", "left-h");
  d.Set("app-open", "high", "ao");
  // Find returns a pointer, null when nothing matches, so only lookups expected to succeed are
  // dereferenced.
  EXPECT_EQ(*d.Find("banner-adaptive", "high"), "left-h");
  EXPECT_EQ(d.Describe("left-h")->format, "banner-left") << "the first entry names a shared unit";
  EXPECT_EQ(*d.Find("app-open", "low"), "ao") << "the one app-open unit answers every tier";
  EXPECT_EQ(d.Find("video", "high"), nullptr);
  d.Set("banner-left", "high", "");
  // After that Set, banner-left no longer claims left-h, so the description passes to the next
  // entry that shares the unit.
  EXPECT_EQ(d.Describe("left-h")->format, "banner-adaptive");
}

TEST(AdNetworkPlayProfile, HighUnitsOfSomeFormatsGiveNoFill) {
  engine::Engine eng;
  adnet::ResetNetwork({});
  AdNetwork& net = adnet::Network();
  adnet::AdUnits().Set("interstitial", "high", "i-h");
  adnet::AdUnits().Set("interstitial", "medium", "i-m");
  std::atomic<int> loaded{0}, failed{0};
  for (const char* unit : {"i-h", "i-m"}) {
    auto a = net.NewInterstitial(unit);
    a->Loaded.Add([&] { ++loaded; });
    a->LoadFailed.Add([&](const FailureReport&) { ++failed; });
    // The local pointer goes away at the end of this round with the load still pending. Both
    // answers are counted all the same, so the caller need not keep the ad for its load to be
    // answered.
    a->Load({});
  }
  eng.RunFor(2);
  EXPECT_EQ(loaded.load(), 1);
  EXPECT_EQ(failed.load(), 1);
}

}  // namespace
