// The ad service's walks as the log shows them, line by line: start-up, the interstitial and
// rewarded video waterfalls, every unit unfilled, offline, calls before start-up, the banners.
#include "ads/ads_fixture.h"
#include "ads/service/BannerPlacementZV.h"
#include "platform/world/screen.h"

namespace {

using adtest::AdsTest;
using adtest::Lines;
using M = AdmobAdsManagerZV;

// Drives the ad service one network answer at a time and compares the lines it writes, its tier
// flags and the fake objects it made. Fill, NoFill and Answer make a unit's fake object report,
// and most reactions become visible only after the engine has stepped. Reading the trace empties
// it, so a bare Trace() call discards what a test does not want to compare. The flags and status
// values are static and outlive a component, so tests that create another service call
// ResetProcessState first. The lines below are a whole successful start-up, in order.
const Lines kStartUp = {"ZV >> Admob:AttemptingInit",
                        "ZV >> Adapter: MobileAdsNetwork is initialized.",
                        "Admob_Initialized",
                        "ZV >> Admob Consent has been sent",
                        "ZV >> Admob:rad:LoadRequest_H_Ecpm",
                        "Admob_rAd_Request_H_Ecpm",
                        "ZV >> Admob:iad:LoadRequest_H_Ecpm",
                        "Admob_iAd_Request_H_Ecpm",
                        "ZV >> Admob:smallBanner:LoadRequest_H_Ecpm",
                        "Admob_SB_Request_H_Ecpm",
                        "Loading the app open ad."};

TEST_F(AdsTest, StartUpOpensTheGatesMakesTheObjectsAndPreloads) {
  EXPECT_EQ(engine::Screen().SleepTimeout(), engine::ScreenService::NeverSleep)
      << "the service keeps the screen awake from its creation";
  EXPECT_EQ(M::adsStatus, AdType::Ads);
  // The first frame writes a single line; the lines of kStartUp follow the network's own start
  // report.
  eng.Step();
  EXPECT_EQ(Trace(), Lines{"Admob_Initializing"});
  StartUp();
  EXPECT_EQ(Trace(), kStartUp);
  EXPECT_TRUE(ads->isAdmobInitialized && ads->isAdmobBannerInitialized);
  // Objects exist for all three tiers of both formats, although only the High ones have been asked
  // to load, as the counts below show.
  for (const auto* o : {&ads->interstitial, &ads->interstitial2, &ads->interstitial3,
                        &ads->rewardBasedVideoHighEcpm, &ads->rewardBasedVideoMediumEcpm,
                        &ads->rewardBasedVideoLowEcpm})
    EXPECT_TRUE(*o);
  EXPECT_FALSE(ads->videoAd) << "no video interstitial objects at start-up";
  EXPECT_EQ(net->Loads("rad/high"), 1);
  EXPECT_EQ(net->Loads("iad/high"), 1);
  // Nothing has answered the start-up requests yet, so both formats are still waiting.
  EXPECT_EQ(M::iAdStatus, AdLoadingStatus::Loading);
  EXPECT_EQ(M::rAdStatus, AdLoadingStatus::Loading);
}

// What the adapter report holds decides the gates; the walk stops at a not-ready adapter.
TEST_F(AdsTest, TheAdapterReportDecidesTheGates) {
  // One start-up: the adapter report and the online state go in, the expected gate value and the
  // exact lines come out.
  struct Case {
    const char* name;
    std::vector<adsvc::AdapterStatus> report;
    bool online;
    bool gates;
    Lines trace;
  };
  const adsvc::AdapterStatus own{"MobileAdsNetwork", adsvc::AdapterState::Ready, "ok"};
  const adsvc::AdapterStatus other{"OtherAdapter", adsvc::AdapterState::NotReady, "Timed out"};
  // The order inside a report matters. In "not ready first" OtherAdapter is read before the ready
  // MobileAdsNetwork, so the walk ends there, no line is written for the second adapter and the
  // gate stays shut.
  const std::vector<Case> cases = {
      {"offline", {own}, false, false, {"ZV >> Admob:AttemptingInit"}},
      {"not ready first",
       {other, own},
       true,
       false,
       {"ZV >> Admob:AttemptingInit", "ZV >> Adapter: Timed out not ready.Name=OtherAdapter",
        "Admob_Adapters_NotInitialized"}},
      {"example class only",
       {{"ExampleClass", adsvc::AdapterState::Ready, ""}},
       true,
       true,
       {"ZV >> Admob:AttemptingInit", "ZV >> Adapter: ExampleClass is initialized.",
        "Admob_Initialized"}},
  };
  // The fixture's own service goes first, so that the lines and the gate checked below belong to
  // the component each case creates.
  eng.DestroyNow(ads->GetObject());
  for (const Case& c : cases) {
    AdmobAdsManagerZV::ResetProcessState();
    engine::Object* o = eng.CreateObject(c.name);
    auto* m = o->AddComponent<AdmobAdsManagerZV>();
    eng.Step();  // its first frame starts the network
    // Set before the report is delivered, because the offline case is turned away when the report
    // arrives: it writes AttemptingInit and no adapter line.
    net->online = c.online;
    Trace();
    net->startDone(c.report);
    eng.Step();
    EXPECT_EQ(Trace(), c.trace) << c.name;
    EXPECT_EQ(m->isAdmobInitialized, c.gates) << c.name;
    // This holds for the example-class case as well: its gate opens, yet no interstitial object
    // has been made.
    EXPECT_FALSE(m->interstitial) << c.name << ": no objects";
    m->LoadInterstitial();
    m->ShowInterstitial();
    // The example-class case is left out because its gate is open and its calls are not held back
    // by it.
    if (!c.gates) {
      EXPECT_TRUE(Trace().empty()) << c.name << ": gated calls do nothing";
    }
    eng.DestroyNow(o);
  }
}

TEST_F(AdsTest, TheInterstitialWalkFallsToMediumShowsItAndReturnsToHigh) {
  StartUp();
  Trace();
  // Start-up has already asked at High, so the walk can begin with an answer and needs no load
  // call.
  NoFill("iad/high");
  EXPECT_EQ(Trace(),
            (Lines{"ZV >> Admob:iad:NoInventory_H_Ecpm :: {nofill}", "Admob_iAd_NoInventory_H_Ecpm",
                   "ZV >> Admob:iad:LoadRequest_M_Ecpm", "Admob_iAd_Request_M_Ecpm"}));
  Fill("iad/medium");
  EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:iad:Loaded_M_Ecpm", "Admob_iAd_Loaded_M_Ecpm"}));
  EXPECT_EQ(M::mediumECPM.Count(), 1u) << "the subscription of the High request stays";
  EXPECT_EQ(M::lowEcpm.Count(), 0u);
  EXPECT_TRUE(ads->IsInterstitialAdReady());
  ads->LoadInterstitial();
  EXPECT_TRUE(Trace().empty()) << "a ready interstitial is not asked for again";

  ads->ShowInterstitial();
  EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:iad:ShowCall_M_Ecmp", "Admob_iAd_ShowCall_M_Ecpm",
                            "ZV >> Admob:iad:WillDisplay_M_Ecpm", "Admob_iAd_WillDisplay_M_Ecpm"}));
  // Kept before the close, because the close replaces the Medium object and Newest would then
  // return the new one.
  const auto shown = net->Newest("iad/medium");
  EXPECT_EQ(shown->shows, 1);
  Answer("iad/medium", adsvc::AdEventKind::Opening);
  Answer("iad/medium", adsvc::AdEventKind::Closed);
  // In these two pairs the Admob_ event comes before the ZV line, the reverse of the load and show
  // lines. The comparison is ordered, so swapping the two writes fails the test.
  EXPECT_EQ(Trace(), (Lines{"Admob_iAd_Displayed_M_Ecpm", "ZV >> Admob:iad:Displayed_M_Ecpm",
                            "Admob_iAd_Closed_M_Ecpm", "ZV >> Admob:iad:Closed_M_Ecpm"}));
  EXPECT_TRUE(shown->destroyed);
  EXPECT_NE(net->Newest("iad/medium"), shown) << "a new Medium object, not asked to load";
  EXPECT_EQ(net->Newest("iad/medium")->loads, 0);
  EXPECT_TRUE(M::Interstitial_High && !M::Interstitial_Medium && !M::Interstitial_Low);
  // Closing an interstitial only resets the state. Unlike the rewarded video, which asks for the
  // next one at its close, it waits for the LoadInterstitial call below.
  EXPECT_EQ(M::iAdStatus, AdLoadingStatus::NotLoaded);
  ads->LoadInterstitial();
  EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:iad:LoadRequest_H_Ecpm", "Admob_iAd_Request_H_Ecpm"}));
}

TEST_F(AdsTest, EveryUnitUnfilledWalksDownOnceAndEndsAtHigh) {
  StartUp();
  Trace();
  NoFill("iad/high");
  NoFill("iad/medium");
  NoFill("iad/low");
  EXPECT_EQ(
      Trace(),
      (Lines{"ZV >> Admob:iad:NoInventory_H_Ecpm :: {nofill}", "Admob_iAd_NoInventory_H_Ecpm",
             "ZV >> Admob:iad:LoadRequest_M_Ecpm", "Admob_iAd_Request_M_Ecpm",
             "ZV >> Admob:iad:NoInventory_M_Ecpm :: {nofill}", "Admob_iAd_NoInventory_M_Ecpm",
             "ZV >> Admob:iad:LoadRequest_L_Ecpm", "Admob_iAd_Request_L_Ecpm",
             "ZV >> Admob:iad:NoInventory_L_Ecpm :: {nofill}", "Admob_iAd_NoInventory_L_Ecpm"}));
  // The Low failure puts the flags back on High but sends no fourth request: the lines above end
  // with NoInventory_L. The next load therefore has to come from a caller.
  EXPECT_TRUE(M::Interstitial_High && !M::Interstitial_Medium && !M::Interstitial_Low);
  EXPECT_EQ(M::iAdStatus, AdLoadingStatus::NoInventory);
  // The rewarded video: the Low failure replaces the Low object and returns to High.
  const auto low = net->Newest("rad/low");
  // The rewarded request of start-up is still unanswered at High, so this walk starts without a
  // load call too.
  NoFill("rad/high");
  NoFill("rad/medium");
  NoFill("rad/low");
  EXPECT_TRUE(M::RewardVideo_High_ECPM && !M::RewardVideo_Medium_Ecpm && !M::RewardVideo_Low_Ecpm);
  EXPECT_NE(net->Newest("rad/low"), low);
  // The test's own pointer keeps the old object alive, so its flag can still be read after the
  // service has let go of it.
  EXPECT_FALSE(low->destroyed) << "dropped, not destroyed";
  EXPECT_FALSE(ads->IsRewardedAdReady());
  // A High failure that comes after the flags moved (a second handler set) does nothing.
  Trace();
  net->Newest("iad/high")->Report(adsvc::AdEventKind::FailedToLoad, "late");
  ads->LoadInterstitial();  // High again, with a second handler set on the High object
  eng.Step();
  EXPECT_EQ(Trace()[0], "ZV >> Admob:iad:LoadRequest_H_Ecpm");
}

TEST_F(AdsTest, OfflineLoadsNothingAndShowsALoadedInterstitialWithItsOfflineLine) {
  StartUp();
  Fill("iad/high");
  // Switched off only after the High interstitial has loaded, which separates the two rules: loads
  // need the network, a show of something already loaded does not.
  net->online = false;
  Trace();
  ads->LoadRewardedVideo();
  ads->LeftLoadSmallBanner();
  EXPECT_TRUE(Trace().empty());
  ads->ShowInterstitial();
  // Being offline changes the lines and not the outcome. ShowCall:Offline replaces the usual show
  // lines, and the ad is still put on screen once, with its tier named only in the last line.
  EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:iad:ShowCall:Offline", "ZV >> Admob_iad_ShowCall_Offline",
                            "ZV >> Admob:iad:WillDisplay", "Admob_iAd_WillDisplay_H_Ecpm"}));
  EXPECT_EQ(net->Newest("iad/high")->shows, 1);
}

TEST_F(AdsTest, BeforeStartUpOnlyTheAdaptiveAndSmartBannersAndTheAppOpenAdLoad) {
  // One frame without the network's start report leaves the gates shut.
  eng.Step();
  Trace();
  ads->LoadInterstitial();
  ads->LoadVideo();
  ads->LoadRewardedVideo();
  ads->LoadRewardedInterstitial();
  ads->LeftLoadSmallBanner();
  ads->RightLoadSmallBanner();
  ads->LoadMediumBanner();
  ads->ShowInterstitial();
  // The callback fails the test if it is ever called, so a show without start-up must not pay.
  ads->ShowRewardedVideo([] { FAIL() << "no reward"; });
  ads->ShowLeftSmallBanner(BannerPosition::Top);
  ads->HideMediumBannerEvent();
  // One empty trace covers the eleven calls above; a line from any of them would fail here.
  EXPECT_TRUE(Trace().empty());
  ads->LoadSmallAdaptiveBanner();
  ads->LoadSmallSmartBanner();
  ads->LoadAppOpenAd();
  EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:smallAdaptiveBanner:LoadRequest_H_Ecpm",
                            "Admob_AB_Request_H_Ecpm", "ZV >> Admob:smallSmartBanner:LoadRequest",
                            "Admob_SMB_Request_H_Ecpm", "Loading the app open ad."}));
  // The video interstitial shows without start-up, and finds nothing.
  ads->ShowVideo();
  // Only the show call is written. A WillDisplay line would mean that an object had been found.
  EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:vad:ShowCall_H_Ecpm", "Admob_vAd_ShowCall_H_Ecpm"}));
}

TEST_F(AdsTest, TheRewardedVideoWalkRewardsOncePerEarnedRewardWhateverTheHandlerSets) {
  StartUp();
  Trace();
  NoFill("rad/high");
  Fill("rad/medium");
  EXPECT_EQ(Trace(),
            (Lines{"ZV >> Admob:rad:NoInventory_H_Ecpm :: {nofill}", "Admob_rAd_NoInventory_H_Ecpm",
                   "ZV >> Admob:rad:LoadRequest_M_Ecpm", "Admob_rAd_Request_M_Ecpm",
                   "ZV >>BindRewarded2", "ZV >> Admob:rad:Loaded_M_Ecpm"}));
  // Both counts are back at zero once Medium has loaded, whereas the interstitial's mediumECPM
  // still holds one subscription at the same point of its walk.
  EXPECT_EQ(M::RewardVideoMediumECPM.Count(), 0u);
  EXPECT_EQ(M::RewardVideoLowECPM.Count(), 0u);
  ASSERT_TRUE(ads->IsRewardedAdReady());
  int undos = 0;
  ads->ShowRewardedVideo([&] { ++undos; });
  Answer("rad/medium", adsvc::AdEventKind::Opening);
  Answer("rad/medium", adsvc::AdEventKind::EarnedReward);
  // Checked before the close is reported: with this order of reports the reward does not wait for
  // Closed.
  EXPECT_EQ(undos, 1);
  // The close asks for the next video at once, and at High again. That request goes to the High
  // object which start-up already bound and asked, and this is how it comes by a second handler
  // set.
  Answer("rad/medium", adsvc::AdEventKind::Closed);
  EXPECT_EQ(Trace(),
            (Lines{"ZV >> Admob:rad:ShowCall_M_Ecpm", "Admob_rAd_ShowCall_M_Ecpm",
                   "ZV >> Admob:rad:WillDisplay_M_Ecpm", "Admob_rAd_WillDisplay_M_Ecpm",
                   "ZV >> Admob:rad:Displayed_M_Ecpm", "Admob_rAd_Displayed_M_Ecpm",
                   "ZV >> give reward to user after watching rAd_M_Ecpm", "Admob_rAd_Reward_M_Ecpm",
                   "ZV >> Admob:rad:Closed", "Admob_rAd_Closed_M_Ecpm",
                   "ZV >> Admob:rad:LoadRequest_H_Ecpm", "Admob_rAd_Request_H_Ecpm"}));
  // The High object now carries two handler sets: lines twice, the reward once.
  Fill("rad/high");
  int skips = 0;
  ads->ShowRewardedVideo([&] { ++skips; });
  Answer("rad/high", adsvc::AdEventKind::EarnedReward);
  // One EarnedReward runs both handler sets, so its pair of lines appears twice below, just as the
  // pair for Loaded does. The counter still stops at 1: the payment must not follow the number of
  // handlers.
  EXPECT_EQ(skips, 1);
  EXPECT_EQ(
      Trace(),
      (Lines{"ZV >> Admob:rad:Loaded_H_Ecpm", "Admob_rAd_Loaded_H_Ecpm",
             "ZV >> Admob:rad:Loaded_H_Ecpm", "Admob_rAd_Loaded_H_Ecpm", "ZV >> Admob:rad:ShowCall",
             "Admob_rAd_ShowCall_H_Ecpm", "ZV >> Admob:rad:WillDisplay",
             "Admob_rAd_WillDisplay_H_Ecpm", "ZV >> give reward to user after watching rAd_H_Ecpm",
             "Admob_rAd_Reward_H_Ecpm", "ZV >> give reward to user after watching rAd_H_Ecpm",
             "Admob_rAd_Reward_H_Ecpm"}));
  // Closed without a reward: no call, a new request at once.
  Answer("rad/high", adsvc::AdEventKind::Closed);
  EXPECT_EQ(skips, 1);
  // Start-up's request, the one after the Medium close and this one show the same rule: the
  // service keeps a rewarded request open whenever no video is held.
  EXPECT_EQ(M::rAdStatus, AdLoadingStatus::Loading);
}

TEST_F(AdsTest, TheLeftBannerWalkLoadsOnceThenShowsAndHidesAsOftenAsAsked) {
  StartUp();  // start-up asks for the left banner at High
  Trace();
  // The High request of start-up has not been answered, yet the show call goes through to
  // WillDisplay.
  ads->ShowLeftSmallBanner(BannerPosition::Top);
  EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:smallBanner:ShowCall_H_Ecpm", "Admob_SB_ShowCall_H_Ecpm",
                            "ZV >> Admob:smallBanner:WillDisplay_H_Ecpm"}))
      << "a view is shown before its ad has come";
  NoFill("left/high");
  Fill("left/medium");
  EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:smallBanner:NoInventory_H_Ecpm :: {nofill}",
                            "Admob_SB_NoInventory_H_Ecpm",
                            "ZV >> Admob:smallBanner:LoadRequest_M_Ecpm", "Admob_SB_Request_M_Ecpm",
                            "ZV >> Admob:smallBanner:Loaded_M_Ecpm", "Admob_SB_Loaded_M_Ecpm"}));
  ads->HideLeftSmallBannerEvent();
  Trace();
  EXPECT_TRUE(ads->IsLeftSmallBannerReady());
  // A ready banner is not requested again, so this call leaves no line.
  ads->LeftLoadSmallBanner();
  EXPECT_TRUE(Trace().empty());
  // Two rounds show that one loaded view can be shown again after a hide. The second hide in each
  // round finds nothing displayed, so a round has a single Hide line.
  for (int i = 0; i < 2; ++i) {
    ads->ShowLeftSmallBanner(BannerPosition::Top);
    EXPECT_TRUE(net->Newest("left/medium")->shown);
    ads->HideLeftSmallBannerEvent();
    ads->HideLeftSmallBannerEvent();
    EXPECT_FALSE(net->Newest("left/medium")->shown);
    EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:smallBanner:ShowCall_M_Ecpm", "Admob_SB_ShowCall_M_Ecpm",
                              "ZV >> Admob:smallBanner:WillDisplay_M_Ecpm",
                              "ZV >> Admob:smallBanner:Hide"}));
  }
  // A missing High view is not asked for by a show.
  ads->ShowRightSmallBanner(BannerPosition::TopRight);
  EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:RightsmallBanner:ShowCall_H_Ecpm",
                            "Admob_SB_ShowCall_H_Ecpm", "RightSmallBanner_High_Ecpm NULL"}));
  // The two small banners share the display flag.
  ads->RightLoadSmallBanner();
  Fill("right/high");
  ads->ShowRightSmallBanner(BannerPosition::TopRight);
  // The right banner is the one just shown, but hiding the left lowers the flag they share. The
  // hide of the right banner below then finds nothing displayed and writes nothing.
  ads->HideLeftSmallBannerEvent();
  Trace();
  ads->HideRightSmallBannerEvent();
  EXPECT_TRUE(Trace().empty());
  // A Medium failure later moves the left banner to Low; the next show asks for a Low view.
  NoFill("left/medium");
  Trace();
  ads->ShowLeftSmallBanner(BannerPosition::Top);
  // Low differs from the High case of the right banner: after noting that the view is missing, the
  // show sends the request itself.
  EXPECT_EQ(Trace(),
            (Lines{"ZV >> Admob:smallBanner:ShowCall_L_Ecpm", "Admob_SB_ShowCall_L_Ecpm",
                   "SmallBanner_LowEcpm NULL", "ZV >> Admob:smallBanner:LoadRequest_L_Ecpm",
                   "Admob_SB_Request_L_Ecpm"}));
}

TEST_F(AdsTest, TheMediumBannerHidesFirstAndAsksForAMissingView) {
  StartUp();
  Trace();
  // The Hide line comes first even though no medium banner is displayed. With no view to show, the
  // call turns into a load request, and the banner does not count as displayed.
  ads->ShowMediumBanner(BannerPosition::BottomLeft);
  EXPECT_EQ(Trace(),
            (Lines{"ZV >> Admob:mediumBanner:Hide", "ZV >> Admob:mediumBanner:ShowCall_H_Ecpm",
                   "Admob_MB_ShowCall_H_Ecpm", "ZV >> Admob:mediumBanner:AdNotLoaded",
                   "ZV >> Admob:mediumBanner:LoadRequest_H_Ecpm", "Admob_MB_Request_H_Ecpm"}));
  EXPECT_FALSE(ads->IsMediumBannerBeingDisplayed());
  NoFill("mb/high");
  EXPECT_EQ(M::mediumBannerStatus, AdLoadingStatus::NotLoaded) << "not NoInventory";
  // No load call is needed here: the High failure has already made the service ask at Medium.
  Fill("mb/medium");
  ads->ShowMediumBanner(BannerPosition::BottomLeft);
  EXPECT_TRUE(ads->IsMediumBannerBeingDisplayed());
  EXPECT_EQ(net->Newest("mb/medium")->at, BannerPosition::BottomLeft);
}

TEST_F(AdsTest, ShowBannerZVHidesShowsThenHidesTheMediumBanner) {
  StartUp();
  ads->LeftLoadSmallBanner();
  Fill("left/high");
  ads->ShowLeftSmallBanner(BannerPosition::Top);
  Trace();
  engine::Object* panel = eng.CreateObject("Panel");
  // The panel stays inactive while the component is added and its position set, because the banner
  // is shown on activation. Activated earlier, it would run before pos had been given its value.
  panel->SetActive(false);
  auto* place = panel->AddComponent<ShowBannerZV>();
  place->pos = BannerPosition::Bottom;
  panel->SetActive(true);
  EXPECT_EQ(Trace(),
            (Lines{"ZV >> Admob:smallBanner:Hide", "ZV >> Admob:smallBanner:ShowCall_H_Ecpm",
                   "Admob_SB_ShowCall_H_Ecpm", "ZV >> Admob:smallBanner:WillDisplay_H_Ecpm",
                   "ZV >> Admob:mediumBanner:Hide"}));
  // The position comes from the component: this view was shown at Top before and is now at Bottom.
  EXPECT_EQ(net->Newest("left/high")->at, BannerPosition::Bottom);
  // MediumBannerZV with its interstitial: shown on activation, asked for again on deactivation.
  Fill("iad/high");
  engine::Object* other = eng.CreateObject("Other");
  other->SetActive(false);
  other->AddComponent<MediumBannerZV>()->ShowIAD = true;
  other->SetActive(true);
  EXPECT_EQ(net->Newest("iad/high")->shows, 1);
  other->SetActive(false);  // still loaded: the load call does nothing
  // The one load is the request of start-up; neither the activation nor the deactivation added
  // another.
  EXPECT_EQ(net->Loads("iad/high"), 1);
}

// A player who has not given consent gets ads that are not personalised, in every format.
TEST_F(AdsTest, EveryRequestCarriesTheStoredConsentAnswer) {
  for (const int consent : {0, 1, 2}) {
    PrefKeys::Write(PrefKeys::HAVE_SETUP_CONSENT, consent);
    AdmobAdsManagerZV::ResetProcessState();
    // Both lists are emptied for each consent value, so that the counts below cover only the
    // service created in this round.
    net->objects.clear();
    net->handedOutRequests.clear();
    engine::Object* o = eng.CreateObject("More");
    auto* m = o->AddComponent<AdmobAdsManagerZV>();
    m->AndroidAdmob_ID = adtest::TestIds();
    m->Init();
    net->startDone({{"MobileAdsNetwork", adsvc::AdapterState::Ready, ""}});
    eng.Step();
    m->LoadVideo();
    m->LeftLoadSmallBanner();
    m->RightLoadSmallBanner();
    m->LoadMediumBanner();
    m->LoadSmallAdaptiveBanner();
    m->LoadSmallSmartBanner();
    m->LoadRewardedInterstitial();
    // Only a stored 0 asks for ads that are not personalised; 1 and 2 both ask for personalised
    // ones.
    const bool personalised = consent != 0;
    int requests = 0;
    for (const auto& obj : net->objects) {
      // The service makes Medium and Low objects ahead of their use. Those never asked to load
      // carry no request, so they have no consent answer to check.
      if (obj->loads == 0) continue;
      ++requests;
      EXPECT_EQ(obj->personalised, personalised) << obj->unit << " consent " << consent;
    }
    // Two for rewarded and interstitial, two for the left banner, one for the video and four for
    // the right, medium, adaptive and smart banners make 9. Objects are counted, so the two left
    // banner requests must be on separate ones.
    EXPECT_EQ(requests, 9) << "rewarded, interstitial, the left banner twice (start-up and here), "
                              "video and the other four banners";
    // These two formats have no object before the network answers, so their requests are recorded
    // in a list of their own.
    ASSERT_EQ(net->handedOutRequests.size(), 2u) << "app-open and rewarded interstitial";
    for (const auto& r : net->handedOutRequests) EXPECT_EQ(r.personalised, personalised) << r.unit;
    eng.DestroyNow(o);
  }
}

// The network may report the reward after the close. At Medium the close has already put the
// flags back on High, so the Medium reward work finds its flag cleared: the player watched to
// the end all the same and gets the reward, once, without the reward line.
TEST_F(AdsTest, ARewardReportedAfterTheCloseStillReachesTheCallerOnce) {
  StartUp();
  NoFill("rad/high");
  Fill("rad/medium");
  int undos = 0;
  ads->ShowRewardedVideo([&] { ++undos; });
  const auto shown = net->Newest("rad/medium");
  // All four reports come before a single step, so their work runs in the same frame and in the
  // order reported: the close has moved the flags before either reward is handled.
  shown->Report(adsvc::AdEventKind::Opening);
  shown->Report(adsvc::AdEventKind::Closed);
  shown->Report(adsvc::AdEventKind::EarnedReward);
  shown->Report(adsvc::AdEventKind::EarnedReward);  // a repeated report earns nothing more
  eng.Step();
  EXPECT_EQ(undos, 1);
  EXPECT_TRUE(AdmobAdsManagerZV::RewardVideo_High_ECPM);
}

// A reward reported late (after the close) belongs to the video it came with: a show asked for
// in between, whether it found nothing loaded or showed a video of its own, is not paid by it.
TEST_F(AdsTest, ALateRewardPaysTheActionWhoseVideoItWasOnceOrNothing) {
  StartUp();
  Fill("rad/high");
  int skips = 0, undos = 0;
  ads->ShowRewardedVideo([&] { ++skips; });
  const auto skipVideo = net->Newest("rad/high");
  skipVideo->Report(adsvc::AdEventKind::Opening);
  skipVideo->Report(adsvc::AdEventKind::Closed);
  eng.Step();
  // This show finds nothing loaded. Its callback must neither replace the skip's nor be paid by
  // the reward that the skip's video still owes.
  ads->ShowRewardedVideo([&] { ++undos; });  // the close's request is not answered yet
  skipVideo->Report(adsvc::AdEventKind::EarnedReward);
  eng.Step();
  EXPECT_EQ(undos, 0) << "the undo found no video: nothing watched for it";
  EXPECT_EQ(skips, 1);

  // Another video shown before the late reward comes: that reward pays nothing.
  Fill("rad/high");
  ads->ShowRewardedVideo([&] { ++skips; });
  const auto secondSkip = net->Newest("rad/high");
  secondSkip->Report(adsvc::AdEventKind::Opening);
  secondSkip->Report(adsvc::AdEventKind::Closed);
  eng.Step();
  // Answers the request that the second skip's close made, so the undo gets a video of its own.
  Fill("rad/high");
  ads->ShowRewardedVideo([&] { ++undos; });
  const auto undoVideo = net->Newest("rad/high");
  // The case depends on two distinct objects; with one shared object the late report could not be
  // told from the undo's own reward.
  ASSERT_NE(undoVideo, secondSkip);
  secondSkip->Report(adsvc::AdEventKind::EarnedReward);
  eng.Step();
  EXPECT_EQ(undos, 0) << "the undo's video has not earned anything";
  // The counter stands at 1 from the first skip. The bound accepts 1 or 2, so it rules out a
  // second payment for one video without fixing whether the late reward pays.
  EXPECT_LE(skips, 2);
  // The undo's own video then earns its reward, which shows that the late report did not use up or
  // drop the waiting callback.
  undoVideo->Report(adsvc::AdEventKind::Opening);
  undoVideo->Report(adsvc::AdEventKind::EarnedReward);
  undoVideo->Report(adsvc::AdEventKind::Closed);
  eng.Step();
  EXPECT_EQ(undos, 1);
}

// A reward callback that fails is one log line that says what failed.
TEST_F(AdsTest, AFailingRewardCallbackIsOneLineSayingWhatFailed) {
  // Each pair holds the text expected after "Reward callback failed: " and a callback that fails
  // that way. An empty message and a thrown int carry no usable text, so the service has to supply
  // words for both.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"an error without a message", [] { throw std::runtime_error(""); }},
      {"cannot show popUpPanel: it is still active",
       [] { throw std::logic_error("cannot show popUpPanel: it is still active"); }},
      {"an error that is not a standard exception", [] { throw 7; }},
  };
  StartUp();
  for (const auto& [said, callback] : cases) {
    Fill("rad/high");
    ASSERT_TRUE(ads->IsRewardedAdReady());
    ads->ShowRewardedVideo(callback);
    const auto video = net->Newest("rad/high");
    Trace();
    video->Report(adsvc::AdEventKind::EarnedReward);
    // The close makes the service request the next video, which the Fill of the following round
    // answers.
    video->Report(adsvc::AdEventKind::Closed);
    eng.Step();
    const Lines lines = Trace();
    // The reward and the close write lines of their own, so the failure line is searched for among
    // them and its place is not fixed.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Reward callback failed: " + said), lines.end())
        << said;
  }
}

// The remote switch stops the four full-screen formats' loads, not the banners'.
TEST_F(AdsTest, TheRemoteSwitchStopsFullScreenLoadsOnly) {
  StartUp();
  NoFill("iad/high");  // the interstitial is not Loading any more
  ConstantsZV::adsRemoteConfigStatus = "0";
  Trace();
  ads->LoadInterstitial();
  ads->LoadVideo();
  ads->LoadRewardedInterstitial();
  ads->RightLoadSmallBanner();
  // The three full-screen loads leave no trace with the switch at "0", so the right banner's pair
  // is all that remains.
  EXPECT_EQ(Trace(),
            (Lines{"ZV >> Admob:RightsmallBanner:LoadRequest_H_Ecpm", "Admob_SB_Request_H_Ecpm"}));
}

// The video interstitial's flags only move down: after a High failure it asks at Medium, and it
// makes its objects when first asked.
TEST_F(AdsTest, TheVideoInterstitialStaysOnTheTierItFellTo) {
  StartUp();
  ads->LoadVideo();
  EXPECT_TRUE(ads->videoAd) << "made for the request";
  NoFill("vad/high");
  Fill("vad/medium");
  EXPECT_TRUE(ads->IsVideoAdReady());
  ads->ShowVideo();
  Answer("vad/medium", adsvc::AdEventKind::Opening);
  Answer("vad/medium", adsvc::AdEventKind::Closed);
  // The close leaves the flags on Medium, whereas an interstitial closed at Medium goes back to
  // High. The load below therefore starts at Medium.
  EXPECT_TRUE(M::Video_Medium_Ecpm && !M::Video_High_Ecpm);
  Trace();
  ads->LoadVideo();
  EXPECT_EQ(Trace(), (Lines{"ZV >> Admob:vad:LoadRequest_M_ECPM", "Admob_vAd_Request_M_Ecpm"}));
  // The close put a new Medium object in place and bound it, and the load just made bound it a
  // second time.
  EXPECT_EQ(net->Newest("vad/medium")->handlerSets.load(), 2) << "bound at the close and now";
}

}  // namespace

namespace {

// The handlers and binding operations called by name stand in for the network: each writes its
// direct line at once and its tier's work in the next frame, as the network's report does.
TEST_F(AdsTest, HandlersCalledByNameDoTheirTiersWork) {
  StartUp();
  Trace();
  adsvc::AdReport failure;
  failure.text = "{nofill}";
  failure.message = "No ad to show.";
  adsvc::LoadResult noAd;
  noAd.failureText = "{nofill}";
  noAd.failureMessage = "No ad to show.";
  int rewards = 0;
  // Nothing is loaded, so no ad appears, but the callback is kept. The Low dismissal in the table
  // below is what calls it.
  ads->ShowRewardedInterstitialAd([&] { ++rewards; });
  Trace();
  // Splits what one call writes into the part that appears before the engine steps and the part
  // that needs the next frame.
  struct Case {
    const char* name;
    std::function<void()> call;
    Lines now;    // written at once
    Lines later;  // written by the work in the next frame
  };
  // The cases share one service and depend on their order: the first moves the interstitial flags
  // from High to Medium, which is why the same call in the second case writes nothing.
  const std::vector<Case> cases = {
      {"interstitial High failed",
       [&] { ads->HandleOnAdFailedToLoad(failure); },
       {},
       {"ZV >> Admob:iad:NoInventory_H_Ecpm :: {nofill}", "Admob_iAd_NoInventory_H_Ecpm",
        "ZV >> Admob:iad:LoadRequest_M_Ecpm", "Admob_iAd_Request_M_Ecpm"}},
      {"the same again: the flags have moved",
       [&] { ads->HandleOnAdFailedToLoad(failure); },
       {},
       {}},
      {"rewarded binding at Medium",
       [&] { ads->BindRewardedEvents2(); },
       {"ZV >>BindRewarded2"},
       {}},
      {"smart banner High paid",
       [&] { ads->SmartBanner_HandleAdLeftApplication(); },
       {"HandleAdLeftApplication event received"},
       {"ZV >> Admob:smallSmartBanner:Clicked"}},
      {"rewarded interstitial Medium load failed",
       [&] { ads->adLoadCallbackMediumECPM(noAd); },
       {"Failed to load the ad. (reason: No ad to show.)"},
       {"ZV >> Admob:riad:NoInventory_M_Ecpm :: {nofill}"}},  // no Medium request: nothing raised
      {"rewarded interstitial Low dismissed",
       [&] { ads->RewardedInterstitialHandleAdDidDismissLowECPM(); },
       {"Rewarded interstitial ad has dismissed presentation."},
       {"ZV >> Admob:riad:Closed_L_Ecpm", "ZV >> Admob:riad:LoadRequest_H_Ecpm"}},
      {"app-open presented",
       [&] { ads->HandleAdDidPresentFullScreenContent(); },
       {"Displayed app open ad"},
       {}},
  };
  for (const Case& c : cases) {
    // The trace is read once before the step and once after it, so a line written in the wrong
    // phase fails even when its text is right.
    c.call();
    EXPECT_EQ(Trace(), c.now) << c.name;
    eng.Step();
    EXPECT_EQ(Trace(), c.later) << c.name;
  }
  // Only the direct call of BindRewardedEvents2 has bound this object; no Medium video was
  // requested in this test.
  EXPECT_EQ(net->Newest("rad/medium")->handlerSets.load(), 1);
  EXPECT_EQ(rewards, 1) << "the dismissal rewards";
  // The last case reported the app-open ad as presented and nothing has closed it since.
  EXPECT_TRUE(ads->isShowingAd);
}

}  // namespace

namespace {

// enableTestAds picks the test id set, which the service then uses itself (not a copy).
TEST_F(AdsTest, TestAdsTakeTheTestIdSet) {
  eng.DestroyNow(ads->GetObject());
  AdmobAdsManagerZV::ResetProcessState();
  engine::Object* o = eng.CreateObject("TestAds");
  // Inactive while it is set up, because the id set is chosen on activation; the pointer is
  // checked below before any frame has run.
  o->SetActive(false);
  auto* m = o->AddComponent<AdmobAdsManagerZV>();
  m->enableTestAds = true;
  m->AndroidAdmob_ID = adtest::TestIds();
  m->TestAdmob_ID = adtest::TestIds();
  // Visit hands over each id by reference, so "rad/high" becomes "test-rad/high" in place and the
  // two sets can be told apart by unit name.
  auto prefix = [](const char*, std::string& id) { id = "test-" + id; };
  m->TestAdmob_ID.Visit(prefix);
  o->SetActive(true);
  // Compares addresses, so a copy with equal ids would not pass.
  EXPECT_EQ(m->ADMOB_ID, &m->TestAdmob_ID);
  eng.Step();
  net->startDone({{"MobileAdsNetwork", adsvc::AdapterState::Ready, ""}});
  eng.Step();
  EXPECT_EQ(net->Loads("test-rad/high"), 1);
  EXPECT_EQ(net->Loads("test-iad/high"), 1);
  // Start-up asked only the prefixed units; a single request to a plain one would mean that both
  // sets were in use.
  EXPECT_EQ(net->Loads("rad/high"), 0);
}

}  // namespace
