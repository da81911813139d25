// Many rewarded video lifecycles with random fills, random report orders (the reward before or
// after the close, or none), handler sets that pile up on objects asked to load again, reports
// from other threads, and screens that go away before the reward comes: every earned reward
// reaches its caller exactly once, and a reward for a screen that is gone is dropped safely.
// The seed is fixed and printed; ZORVAN_AD_SEED gives another.
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "ads/ads_fixture.h"
#include "platform/engine/engine.h"
#include "support/test_seed.h"

namespace {

using adsvc::AdEventKind;
using adtest::AdsTest;

class Screen : public engine::Component {
 public:
  int rewards = 0;
};

TEST_F(AdsTest, RandomLifecyclesRewardEveryEarnedRewardExactlyOnce) {
  const uint64_t seed = testsupport::TestSeed(1225, "ZORVAN_AD_SEED");
  std::mt19937_64 rng(seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

  StartUp();
  std::map<const adtest::FakeObject*, int> answered;
  // The network answers a request on this thread or on one of its own.
  auto deliver = [&](const std::shared_ptr<adtest::FakeObject>& o, AdEventKind k,
                     const std::string& text = "") {
    if (chance(0.5)) {
      std::thread t([&] { o->Report(k, text); });
      t.join();
    } else {
      o->Report(k, text);
    }
  };
  auto answerPending = [&] {
    bool any = false;
    for (const auto& o : std::vector(net->objects)) {
      if (o->kind != "rewarded") continue;
      while (answered[o.get()] < o->loads) {
        ++answered[o.get()];
        any = true;
        deliver(o, chance(0.6) ? AdEventKind::Loaded : AdEventKind::FailedToLoad, "{nofill}");
        if (chance(0.5)) eng.Step();
      }
    }
    eng.Step();
    return any;
  };

  const int kLifecycles = 3000;
  int shown = 0, earned = 0, calls = 0, alive = 0, gone = 0;
  std::set<std::string> orders;
  for (int life = 0; life < kLifecycles; ++life) {
    for (int round = 0; round < 20 && !ads->IsRewardedAdReady(); ++round) {
      if (!answerPending()) ads->LoadRewardedVideo();
    }
    if (!ads->IsRewardedAdReady()) continue;
    engine::Object* screenObject = eng.CreateObject("Screen");
    engine::Ref<Screen> screen = screenObject->AddComponent<Screen>();
    std::map<const adtest::FakeObject*, int> showsBefore;
    for (const auto& o : net->objects) showsBefore[o.get()] = o->shows;
    const int callsBefore = calls;
    ads->ShowRewardedVideo([screen, &calls] {
      ++calls;
      if (Screen* s = screen.get()) ++s->rewards;
    });
    std::shared_ptr<adtest::FakeObject> ad;
    for (const auto& o : net->objects) {
      if (o->shows > showsBefore[o.get()]) ad = o;
    }
    ASSERT_TRUE(ad) << "a ready video is shown; seed " << seed;
    ++shown;
    // The order of this lifecycle's reports.
    const int ending = static_cast<int>(rng() % 3);  // 0 reward then close, 1 close then reward,
                                                     // 2 closed early
    const bool leaves = chance(0.2);                 // the screen goes before the reports
    const bool twice = ending != 2 && chance(0.1);   // the network repeats the reward report
    orders.insert(std::to_string(ending) + (leaves ? "-gone" : "") + (twice ? "-twice" : ""));
    if (leaves) eng.DestroyNow(screenObject);
    deliver(ad, AdEventKind::Opening);
    if (chance(0.5)) eng.Step();
    std::vector<AdEventKind> rest;
    if (ending == 0) rest = {AdEventKind::EarnedReward, AdEventKind::Closed};
    if (ending == 1) rest = {AdEventKind::Closed, AdEventKind::EarnedReward};
    if (ending == 2) rest = {AdEventKind::Closed};
    if (twice) rest.push_back(AdEventKind::EarnedReward);
    for (AdEventKind k : rest) {
      deliver(ad, k);
      if (chance(0.5)) eng.Step();
    }
    eng.Step();
    eng.Step();
    const int got = calls - callsBefore;
    ASSERT_EQ(got, ending == 2 ? 0 : 1)
        << "lifecycle " << life << ", ending " << ending << ", seed " << seed;
    if (ending != 2) ++earned;
    if (screen) {
      EXPECT_EQ(screen->rewards, got) << "lifecycle " << life << ", seed " << seed;
      ++alive;
      eng.DestroyNow(screenObject);
    } else {
      ++gone;
    }
  }
  std::cout << shown << " videos shown in " << kLifecycles << " lifecycles, " << earned
            << " rewards earned and delivered once each (" << gone << " to screens gone), "
            << orders.size() << " report orders\n";
  EXPECT_GT(shown, kLifecycles / 2);
  EXPECT_EQ(orders.size(), 10u) << "every order was tried";
}

}  // namespace
