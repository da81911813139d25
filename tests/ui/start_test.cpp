/*
 * Runs the start scene from its consent prompt to the main menu, then tries the privacy button and
 * the separate consent panel. The first test repeats the start for each stored consent and answer,
 * timing the ad and the curtain on the engine's clock and counting the calls a fake ad service
 * receives. The second shows that the link leaves the prompt up and that the panel, unlike the
 * prompt, writes no preference.
 */
#include <gtest/gtest.h>

#include "platform/world/web_page.h"
#include "support/screens_fixture.h"
#include "ui/start/Zorvan_Splash.h"

namespace {

using testsupport::ScreensTest;

// A null answer goes with stored consent, where no prompt is up to press. Answering No leaves 0,
// the value both first-start cases begin with.
struct StartCase {
  const char* name;
  bool consentStored;
  const char* answer;  // pressed on the prompt, or nothing
  int storedAfter;
};

// First start versus later starts: the prompt only while no consent is stored; from the answer
// (or from the start when stored) the app-open ad is asked for at 9 s and the menu opens at 10 s
// behind the loading panel, which comes in five times faster than normal.
TEST_F(ScreensTest, SplashAsksForConsentOnlyUntilGivenThenOpensTheMenuAfterTenSeconds) {
  const StartCase cases[] = {
      {"first start, yes", false, "Yes", 1},
      {"first start, no", false, "No", 0},
      {"consent stored", true, nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one engine and one preference store, so each starts from cleared
    // preferences.
    Zorvan_PrefManager::Clear();
    PrefKeys::Write(PrefKeys::HAVE_SETUP_CONSENT, c.consentStored ? 1 : 0);
    // Added before the scene loads, so that requests from its first frame on are counted.
    testsupport::FakeAds& ads = AddAds();
    ASSERT_TRUE(eng.LoadSceneNow("Zorvan_Start"));
    eng.Step();
    engine::Object* policy = Find("Policy");
    engine::Object* loading = Find("Splash Loading");
    ASSERT_TRUE(policy && loading);
    EXPECT_EQ(policy->ActiveSelf(), !c.consentStored);
    EXPECT_EQ(loading->ActiveSelf(), c.consentStored);
    if (c.answer != nullptr) {
      // Longer than the 10 s to the menu, so a timer started at scene load would already have left
      // this scene.
      eng.RunFor(12);
      EXPECT_EQ(eng.ActiveSceneName(), "Zorvan_Start") << "nothing is scheduled before the answer";
      ASSERT_TRUE(Press(c.answer));
      EXPECT_FALSE(policy->ActiveSelf());
      EXPECT_TRUE(loading->ActiveSelf());
    }
    EXPECT_EQ(PrefKeys::Read(PrefKeys::HAVE_SETUP_CONSENT), c.storedAfter);
    // Taken after the answer, so the 12 s spent waiting at the prompt do not count.
    const double from = eng.Time();
    ASSERT_TRUE(eng.StepUntil([&] { return ads.Count("ShowAppOpenAd") == 1; }, 2000));
    EXPECT_NEAR(eng.Time() - from, 9, 0.05);
    auto* curtain = Zorvan_SharedUIManager::LoadingPanel();
    ASSERT_TRUE(eng.StepUntil([&] { return curtain->Showing(); }, 2000));
    EXPECT_NEAR(eng.Time() - from, 10, 0.05);
    EXPECT_FLOAT_EQ(curtain->Speed(), 5);
    EXPECT_FALSE(loading->ActiveSelf());
    ASSERT_TRUE(eng.StepUntil([&] { return eng.ActiveSceneName() == "Zorvan_MainMenu"; }, 600));
    EXPECT_LT(eng.Time() - from, 10.3) << "the curtain comes in at five times its speed";
    ASSERT_TRUE(Settle(curtain, Zorvan_ShowState::Hide)) << "and goes out over the menu";
    // Counted again once the curtain is gone: the ad was asked for once in the whole start.
    EXPECT_EQ(ads.Count("ShowAppOpenAd"), 1);
    EXPECT_EQ(ads.Count("LoadInterstitial"), 2) << "the curtain and the menu panel ask";
    // Removes this case's fake, so the next case counts from zero on its own.
    eng.DestroyNow(ads.GetObject());
  }
}

TEST_F(ScreensTest, PrivacyButtonsOpenTheSettingsAddressAndTheConsentPanelFollowsTheSwitch) {
  // With 0 stored the prompt is up, which puts its privacy button within reach.
  PrefKeys::Write(PrefKeys::HAVE_SETUP_CONSENT, 0);
  ASSERT_TRUE(eng.LoadSceneNow("Zorvan_Start"));
  eng.Step();
  engine::WebPages().ClearOpened();
  ASSERT_TRUE(Press("Privacy policy"));
  ASSERT_EQ(engine::WebPages().Opened().size(), 1u);
  EXPECT_EQ(engine::WebPages().Opened()[0], "https://zorvan.example.org/privacy");
  EXPECT_TRUE(Find("Policy")->ActiveSelf()) << "the link does nothing else";

  auto* consent = Zorvan_SharedUIManager::ConsentPanel();
  EXPECT_FALSE(consent->Showing());
  consent->Show(true, nullptr);
  ASSERT_TRUE(Settle(consent, Zorvan_ShowState::Show));
  EXPECT_TRUE(Find("consentPrivacy")->ActiveSelf()) << "the shipped settings enable the policy";
  ASSERT_TRUE(Press("Yes"));
  ASSERT_TRUE(Settle(consent, Zorvan_ShowState::Hide));
  // Still the 0 written at the top, although Yes was pressed; the same answer on the splash prompt
  // stores 1.
  EXPECT_EQ(PrefKeys::Read(PrefKeys::HAVE_SETUP_CONSENT), 0) << "the panel stores nothing";
}

}  // namespace
