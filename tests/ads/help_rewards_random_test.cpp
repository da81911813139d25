// Hints and extra holders bought many times over with the real ad service, in random orders:
// coins or not, a video ready or not, watched to the end, closed early or failing, its reward
// reported before or after the close, "Yes" pressed once or twice. Every grant comes exactly
// once per payment (coins taken or a reward earned) and never without one. The seed is
// fixed and printed; ZORVAN_AD_SEED gives another.
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>

#include "ads/service/AdmobAdsManagerZV.h"
#include "apps/driver/driver.h"
#include "platform/ads_network/ad_network.h"
#include "support/screens_fixture.h"
#include "support/test_seed.h"

namespace {

class HelpRewardsTest : public testsupport::ScreensTest {
 protected:
  HelpRewardsTest() { realAds = true; }
  Zorvan_LevelManager& Level() { return *Zorvan_LevelManager::Instance(); }
  AdmobAdsManagerZV& Ads() { return *eng.FindObjectOfType<AdmobAdsManagerZV>(); }
  int Coins() { return PrefKeys::Read(PrefKeys::COINS); }
  // The run's random source: a fixed seed, or ZORVAN_AD_SEED's; printed either way.
  std::mt19937_64 Random() {
    return std::mt19937_64(testsupport::TestSeed(1225, "ZORVAN_AD_SEED"));
  }
};

TEST_F(HelpRewardsTest, EveryPaymentGrantsOnceInAnyOrder) {
  std::mt19937_64 rng = Random();
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

  Boot();
  adnet::NetworkProfile profile = adnet::NetworkProfile::Filling(0.2);
  profile.units["zv-android/app-open"] = {adnet::UnitAnswer::NoFill};
  adnet::Network().SetProfile(profile);
  std::ostringstream out;
  driver::Driver d(eng, out);

  int paidByCoins = 0, paidByVideo = 0, refused = 0;
  for (int round = 0; round < 80; ++round) {
    const bool booster = chance(0.3);
    if (booster || round == 0 || Level().CurrentState() != Zorvan_LevelManager::State::Playing)
      OpenGame(GameMode::Normal, CatalogueLevel(GameMode::Normal, 1 + round));
    const int price = booster ? 50 : 25;
    PrefKeys::Write(PrefKeys::COINS, chance(0.5) ? price + static_cast<int>(rng() % 40) : 0);
    profile.rewardAfterClose = chance(0.5);
    adnet::Network().SetProfile(profile);
    if (chance(0.8)) eng.StepUntil([&] { return Ads().IsRewardedAdReady(); }, 600);
    ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));

    const int coins = Coins();
    const size_t holders = Level().Holders().size();
    const bool ready = Ads().IsRewardedAdReady();
    const size_t before = out.str().size();
    d.Execute(booster ? "booster" : "hint");
    ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show))
        << "round " << round << ": " << out.str().substr(before);
    const bool twice = chance(0.4);
    d.Execute("press Yes");
    // Paid with coins, the hint comes in the frame of that tap; a second tap ends it, as any tap
    // after a hint does.
    const bool hintAtOnce = Level().ShownHint().has_value();
    if (twice) d.Execute("press Yes");
    enum { None, Watched, Closed, Failed } ending = None;
    if (adnet::Network().FullScreenAd()) {
      const double r = std::uniform_real_distribution<double>(0, 1)(rng);
      ending = r < 0.5 ? Watched : r < 0.8 ? Closed : Failed;
      d.Execute("wait 0.5");
      d.Execute(ending == Watched ? "ad watch" : ending == Closed ? "ad close" : "ad fail");
    }
    d.Execute("wait 1");

    const bool granted = booster ? Level().Holders().size() == holders + 1
                                 : hintAtOnce || Level().ShownHint().has_value();
    const std::string where = "round " + std::to_string(round) +
                              (booster ? " extra holder" : " hint") + ", coins " +
                              std::to_string(coins) + (ready ? ", video ready" : "");
    if (coins >= price) {
      ++paidByCoins;
      EXPECT_TRUE(granted) << where;
      EXPECT_EQ(Coins(), coins - price) << where << ": the price once";
      EXPECT_EQ(ending, None) << where << ": no video when coins pay";
    } else {
      EXPECT_EQ(Coins(), coins) << where;
      EXPECT_EQ(granted, ending == Watched) << where << ": only a watched video grants";
      paidByVideo += ending == Watched;
      refused += ending != Watched;
    }
    if (booster) {
      EXPECT_LE(Level().Holders().size(), holders + 1) << where << ": at most one extra holder";
    }
    // The next round starts from no hint on screen.
    if (const auto hint = Level().ShownHint()) autoplay::TapHolder(Level(), hint->to);
  }
  std::cout << paidByCoins << " paid with coins, " << paidByVideo << " by a watched video, "
            << refused << " videos not watched or not there\n";
  EXPECT_GT(paidByCoins, 10);
  EXPECT_GT(paidByVideo, 5);
  EXPECT_GT(refused, 5);
}

}  // namespace
