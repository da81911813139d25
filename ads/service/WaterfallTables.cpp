// The formats of the waterfall, told apart by data: for each format its lines and events per
// tier and step, the rules of each report, and where its state lives. Lines are written exactly
// as the service has always written them, irregular spellings included.
#include "ads/service/AdmobAdsManagerZV.h"
#include "ads/service/Waterfall.h"

namespace adsvc {
namespace {

using E = AdmobGAEvents;
using S = AdLoadingStatus;
using M = AdmobAdsManagerZV;
using I = AdmobId;
// An empty Work from which the rows below are chained. It is const, so a call on it cannot change
// it and has to hand back a new value; W stays empty for the next row. A row is therefore only
// what its whole chain returns, and a call whose result is dropped adds nothing.
constexpr Work W{};
// Fills the place of a report that a format has no rows for. The seven groups of rows in a table
// go by position: loaded, failed to load, opening, closed, failed to show, earned reward, paid.
// Leaving one out would shift the later groups to the wrong report, so an unused place needs kNone
// even in the middle, as in the adaptive banner, where two of them stand before the Clicked rows.
constexpr TierWork kNone{};

// --- interstitial ---
const FormatTable kInterstitial{
    "interstitial",
    AdFormat::Interstitial,
    {},
    {{{"ZV >> Admob:iad:LoadRequest_H_Ecpm", E::LoadInterstitialHighAd, Fall::ToMedium},
      {"ZV >> Admob:iad:LoadRequest_M_Ecpm", E::LoadInterstitialMediumAd, Fall::ToLow},
      {"ZV >> Admob:iad:LoadRequest_L_Ecpm", E::LoadInterstitialLowAd}}},
    {.offlineLine = "ZV >> Admob:iad:ShowCall:Offline", .offlineEvent = E::InterstialOffline},
    {{{"ZV >> Admob:iad:ShowCall_H_Ecpm", E::ShowInterstitialAdHigh, "ZV >> Admob:iad:WillDisplay",
       E::InterstitialAdWillDisplayHigh},
      {"ZV >> Admob:iad:ShowCall_M_Ecmp", E::ShowInterstitialAdMedium,
       "ZV >> Admob:iad:WillDisplay_M_Ecpm", E::InterstitialAdWillDisplayMedium},
      {"ZV >> Admob:iad:ShowCall_L_Ecmp", E::ShowInterstitialAdLow, "ZV >> Admob:iad:WillDisplay",
       E::InterstitialAdWillDisplayLow}}},
    {{
        // loaded
        {W.On()
             .Status(S::Loaded)
             .Say("ZV >> Admob:iad:Loaded_H_Ecpm", E::InterstitialAdLoadedHigh)
             .Unsub()
             .Flags(FlagMove::Self),
         W.On()
             .Status(S::Loaded)
             .Say("ZV >> Admob:iad:Loaded_M_Ecpm", E::InterstitialAdLoadedMedium)
             .Unsub()
             .Flags(FlagMove::Self),
         W.On()
             .Status(S::Loaded)
             .Say("ZV >> Admob:iad:Loaded_L_Ecpm", E::InterstitialAdLoadedLow)
             .Flags(FlagMove::Self)},
        // failed to load
        {W.On()
             .Status(S::NoInventory)
             .SayReport("ZV >> Admob:iad:NoInventory_H_Ecpm :: ", E::InterstitialAdNoInventoryHigh)
             .Flags(FlagMove::Next)
             .Raise(),
         W.On()
             .Status(S::NoInventory)
             .SayReport("ZV >> Admob:iad:NoInventory_M_Ecpm :: ",
                        E::InterstitialAdNoInventoryMedium)
             .Flags(FlagMove::Next)
             .Raise(),
         W.On()
             .Status(S::NoInventory)
             .SayReport("ZV >> Admob:iad:NoInventory_L_Ecpm :: ", E::InterstitialAdNoInventorylow)
             .Flags(FlagMove::High)},
        // opening
        {W.On()
             .Always(St(S::NotLoaded))
             .Say("ZV >> Admob:iad:Displayed_H_Ecpm", E::InterstitialAdDisplayedHigh)
             .EventFirst()
             .Unsub(),
         W.On()
             .Always(St(S::NotLoaded))
             .Say("ZV >> Admob:iad:Displayed_M_Ecpm", E::InterstitialAdDisplayedMedium)
             .EventFirst()
             .Unsub(),
         W.On()
             .NoFlagTest()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:iad:Displayed_L_Ecpm", E::InterstitialAdDisplayedLow)
             .EventFirst()},
        // closed
        {W.On()
             .Always(St(S::NotLoaded), nullptr, E::InterstitialAdClosed_High_ECPM)
             .Object(ObjectMove::Replace)
             .Unsub()
             .Say("ZV >> Admob:iad:Closed_H_Ecpm")
             .Flags(FlagMove::High),
         W.On()
             .Always(St(S::NotLoaded), nullptr, E::InterstitialAdClosed_Medium_ECPM)
             .Object(ObjectMove::Replace)
             .Unsub()
             .Say("ZV >> Admob:iad:Closed_M_Ecpm")
             .Flags(FlagMove::High),
         W.On()
             .Always(St(S::NotLoaded), nullptr, E::InterstitialAdClosed_Low_ECPM)
             .Object(ObjectMove::Replace)
             .Say("ZV >> Admob:iad:Closed_L_Ecpm")
             .Flags(FlagMove::High)},
        kNone,
        kNone,
        kNone,
    }},
    {{&M::interstitial, &M::interstitial2, &M::interstitial3},
     {&I::ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, &I::ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
      &I::ADMOB_INTERTITIAL_AD_ID_LOW_ECPM},
     &M::LoadInterstitial},
};

// --- video interstitial: the flags only move down, Medium and Low mostly skip the flag test ---
const FormatTable kVideo{
    "video",
    AdFormat::Video,
    {},
    {{{"ZV >> Admob:vad:LoadRequest_H_ECPM", E::LoadVideoAd_High_ECPM, Fall::ToMedium},
      {"ZV >> Admob:vad:LoadRequest_M_ECPM", E::LoadVideoAd_Medium_ECPM, Fall::ToLow},
      {"ZV >> Admob:vad:LoadRequest_L_ECPM", E::LoadVideoAd_Low_ECPM}}},
    {.gateInit = false},
    {{{"ZV >> Admob:vad:ShowCall_H_Ecpm", E::ShowVideoAd_H_ECPM, "ZV >> Admob:vad:WillDisplay",
       E::VideoAdWillDisplay_H_ECPM},
      {"ZV >> Admob:vad:ShowCall_M_Ecpm", E::ShowVideoAd_M_ECPM,
       "ZV >> Admob:vad:WillDisplay_M_Ecpm", E::VideoAdWillDisplay_M_ECPM},
      {"ZV >> Admob:vad:ShowCall_L_Ecpm", E::ShowVideoAd_L_ECPM,
       "ZV >> Admob:vad:WillDisplay_L_Ecpm", E::VideoAdWillDisplay_L_ECPM}}},
    {{
        // loaded
        {W.On().Status(S::Loaded).Say("ZV >> Admob:vad:Loaded", E::VideoAdLoaded_H_ECPM).Unsub(),
         W.On()
             .NoFlagTest()
             .Status(S::Loaded)
             .Say("ZV >> Admob:vad:Loaded", E::VideoAdLoaded_M_ECPM)
             .Unsub(),
         W.On().NoFlagTest().Status(S::Loaded).Say("ZV >> Admob:vad:Loaded",
                                                   E::VideoAdLoaded_L_ECPM)},
        // failed to load
        {W.On()
             .SayReport("ZV >> Admob:vad:NoInventory :: ", E::VideoAdNoInventory_H_ECPM)
             .Status(S::NoInventory)
             .Flags(FlagMove::Next)
             .Raise(),
         W.On()
             .SayReport("ZV >> Admob:vad:NoInventory :: ", E::VideoAdNoInventory_M_ECPM)
             .Status(S::NoInventory)
             .Flags(FlagMove::Next)
             .Raise(),
         W.On()
             .NoFlagTest()
             .SayReport("ZV >> Admob:vad:NoInventory :: ", E::VideoAdNoInventory_L_ECPM)
             .Status(S::NoInventory)},
        // opening
        {W.On()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:vad:Displayed_H_ECPM", E::VideoAdDisplayed_H_ECPM),
         W.On()
             .NoFlagTest()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:vad:Displayed", E::VideoAdDisplayed_M_ECPM),
         W.On()
             .NoFlagTest()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:vad:Displayed", E::VideoAdDisplayed_L_ECPM)},
        // closed: the replacement when the flag is set, then the same lines for every tier
        {W.On()
             .Always(St(S::NotLoaded), "ZV >> Admob:vad:Closed", E::VideoAdClosed_High_ECPM)
             .Object(ObjectMove::ReplaceBind)
             .Unsub(),
         W.On()
             .Always(St(S::NotLoaded), "ZV >> Admob:vad:Closed", E::VideoAdClosed_Medium_ECPM)
             .Object(ObjectMove::ReplaceBind)
             .Unsub(),
         W.On()
             .NoFlagTest()
             .Always(St(S::NotLoaded), "ZV >> Admob:vad:Closed", E::VideoAdClosed_Low_ECPM)
             .Object(ObjectMove::ReplaceBind)},
        kNone,
        kNone,
        kNone,
    }},
    {{&M::videoAd, &M::videoAd2, &M::videoAd3},
     {&I::ADMOB_VIDEO_AD_ID_HIGH_ECPM, &I::ADMOB_VIDEO_AD_ID_MEDIUM_ECPM,
      &I::ADMOB_VIDEO_AD_ID_LOW_ECPM},
     &M::LoadVideo},
};

// The banner rows that the small banners share: every handler tests its flag, a Low failure
// leaves the flags on Low.
constexpr Work BannerLoaded(const char* line, E event, bool unsub) {
  // The left, right, adaptive, smart and medium banners build their loaded rows here.
  // Readiness::Set is the counterpart of the Clear in BannerFailed; both work on the ready flags
  // that the Tables constructor binds, so a format that uses these helpers needs a ready pointer
  // for each tier.
  const Work w = W.On().Status(S::Loaded).Say(line, event).Ready(Readiness::Set);
  // The tables pass true for High and Medium and false for Low, so a Low row never carries Unsub.
  // This matches the load rows, where High and Medium name a tier to fall to and Low names none.
  // Unsub returns the extended row and leaves w as it was, which is why its result is returned
  // directly.
  return unsub ? w.Unsub() : w;
}
// Builds the failed-to-load row of a banner. The tier is the row's index, 0 for High, 1 for Medium
// and 2 for Low, and has to agree with the place where the row stands in its table, because
// nothing here can check it. The status is NoInventory unless the caller names another, as the
// medium banner does with NotLoaded.
constexpr Work BannerFailed(const char* line, E event, int tier, S status = S::NoInventory) {
  // SayReport takes the place of Say here, and the lines passed in end in " :: " so that the text
  // of the report can follow them. Clearing readiness belongs to each tier's failure, Low
  // included, so it stands before the test on the tier.
  const Work w = W.On().Status(status).SayReport(line, event).Ready(Readiness::Clear);
  // Only a tier with another below it moves the flags on and raises. With tier 0 or 1 the row
  // gains FlagMove::Next and Raise; with tier 2 the test fails and w is returned as it stands, so
  // the waterfall ends there. The interstitial differs: its Low failure row sends the flags back
  // to High.
  return tier < 2 ? w.Flags(FlagMove::Next).Raise() : w;
}
// Builds a row that only reports: no status, readiness or flag move is part of it. The banners use
// it for opening and closed, and the adaptive and smart banners also for their Clicked rows in the
// last place. The tier counts as in BannerFailed and has to match the row's place in the table.
constexpr Work BannerSay(const char* line, E event, int tier) {
  // The line may be null: the adaptive banner's Medium opening row passes nullptr and gives only
  // its event. Keep that case in mind before treating the line as text that is there for each row.
  const Work w = W.On().Say(line, event);
  // Tiers 0 and 1 get Unsub and tier 2 does not, the same split that BannerLoaded takes as a bool.
  // The result is an ordinary Work, so a table can go on chaining from it, as the smart banner
  // does when it adds Direct to its High closed and Clicked rows.
  return tier < 2 ? w.Unsub() : w;
}

// Load rules that kLeftBanner takes whole. Members not named here keep the defaults of LoadRules.
// The right banner does not refer to this constant but spells out the same three settings and adds
// its anchor, so a change here reaches the left banner alone. The definition has to stay above
// kLeftBanner, whose initialiser reads it.
const LoadRules kSmallBannerLoad{
    .gateRemoteConfig = false, .setsLoading = false, .objects = LoadObjects::NewView};

// --- left small banner ---
const FormatTable kLeftBanner{
    "smallBanner",
    AdFormat::BannerLeft,
    kSmallBannerLoad,
    {{{"ZV >> Admob:smallBanner:LoadRequest_H_Ecpm", E::LoadSmallBanner_H_Ecpm, Fall::ToMedium},
      {"ZV >> Admob:smallBanner:LoadRequest_M_Ecpm", E::LoadSmallBanner_M_Ecpm, Fall::ToLow},
      {"ZV >> Admob:smallBanner:LoadRequest_L_Ecpm", E::LoadSmallBanner_L_Ecpm}}},
    {.gateBanner = true,
     .errorPrefix = "Small Banner Error: ",
     .hide = HideLine::IfDisplayed,
     .hideLine = "ZV >> Admob:smallBanner:Hide"},
    {{{"ZV >> Admob:smallBanner:ShowCall_H_Ecpm", E::ShowSmallBanner_H_Ecpm,
       "ZV >> Admob:smallBanner:WillDisplay_H_Ecpm", kNoEvent, "SmallBanner_High_Ecpm NULL"},
      {"ZV >> Admob:smallBanner:ShowCall_M_Ecpm", E::ShowSmallBanner_M_Ecpm,
       "ZV >> Admob:smallBanner:WillDisplay_M_Ecpm", kNoEvent, "SmallBanner_Medium_Ecpm NULL"},
      {"ZV >> Admob:smallBanner:ShowCall_L_Ecpm", E::ShowSmallBanner_L_Ecpm,
       "ZV >> Admob:smallBanner:WillDisplay_L_Ecpm", kNoEvent, "SmallBanner_LowEcpm NULL", true}}},
    {{
        {BannerLoaded("ZV >> Admob:smallBanner:Loaded_H_Ecpm", E::SmallBannerLoaded_H_Ecpm, true),
         BannerLoaded("ZV >> Admob:smallBanner:Loaded_M_Ecpm", E::SmallBannerLoaded_M_Ecpm, true),
         BannerLoaded("ZV >> Admob:smallBanner:Loaded_L_Ecpm", E::SmallBannerLoaded_L_Ecpm, false)},
        {BannerFailed(
             "ZV >> Admob:smallBanner:NoInventory_H_Ecpm :: ", E::SmallBannerNoInventory_H_Ecpm, 0),
         BannerFailed(
             "ZV >> Admob:smallBanner:NoInventory_M_Ecpm :: ", E::SmallBannerNoInventory_M_Ecpm, 1),
         BannerFailed("ZV >> Admob:smallBanner:NoInventory_L_Ecpm :: ",
                      E::SmallBannerNoInventory_L_Ecpm, 2)},
        {BannerSay("ZV >> Admob:smallBanner:Displayed_H_Ecpm", E::SmallBannerDisplayed_H_Ecpm, 0),
         BannerSay("ZV >> Admob:smallBanner:Displayed_M_Ecpm", E::SmallBannerDisplayed_M_Ecpm, 1),
         BannerSay("ZV >> Admob:smallBanner:Displayed_L_Ecpm", E::SmallBannerDisplayed_L_Ecpm, 2)},
        {BannerSay("ZV >> Admob:smallBanner:Closed_H_Ecpm", E::SmallBannerClosed_H_Ecpm, 0),
         BannerSay("ZV >> Admob:smallBanner:Closed_M_Ecpm", E::SmallBannerClosed_M_Ecpm, 1),
         BannerSay("ZV >> Admob:smallBanner:Closed_L_Ecpm", E::SmallBannerClosed_L_Ecpm, 2)},
        kNone,
        kNone,
        kNone,
    }},
    {{&M::LeftSmallBanner_High_ECPM, &M::LeftSmallBanner_Medium_ECPM, &M::LeftSmallBanner_Low_ECPM},
     {&I::ADMOB_LeftBANNER_AD_ID_HIGH__ECPM, &I::ADMOB_LeftBANNER_AD_ID_MEDIUM__ECPM,
      &I::ADMOB_LeftBANNER_AD_ID_LOW__ECPM},
     &M::LeftLoadSmallBanner},
};

// --- right small banner: the left's events, its own lines, anchored top right ---
const FormatTable kRightBanner{
    "RightsmallBanner",
    AdFormat::BannerRight,
    {.gateRemoteConfig = false,
     .setsLoading = false,
     .objects = LoadObjects::NewView,
     .anchor = BannerPosition::TopRight},
    {{{"ZV >> Admob:RightsmallBanner:LoadRequest_H_Ecpm", E::LoadSmallBanner_H_Ecpm,
       Fall::ToMedium},
      {"ZV >> Admob:RightsmallBanner:LoadRequest_M_Ecpm", E::LoadSmallBanner_M_Ecpm, Fall::ToLow},
      {"ZV >> Admob:RightsmallBanner:LoadRequest_L_Ecpm", E::LoadSmallBanner_L_Ecpm}}},
    {.gateBanner = true,
     .errorPrefix = "RightSmall Banner Error: ",
     .hide = HideLine::IfDisplayed,
     .hideLine = "ZV >> Admob:RightsmallBanner:Hide"},
    {{{"ZV >> Admob:RightsmallBanner:ShowCall_H_Ecpm", E::ShowSmallBanner_H_Ecpm,
       "ZV >> Admob:RightsmallBanner:WillDisplay_H_Ecpm", kNoEvent,
       "RightSmallBanner_High_Ecpm NULL"},
      {"ZV >> Admob:RightsmallBanner:ShowCall_M_Ecpm", E::ShowSmallBanner_M_Ecpm,
       "ZV >> Admob:RightsmallBanner:WillDisplay_M_Ecpm", kNoEvent,
       "RightSmallBanner_Medium_Ecpm NULL"},
      {"ZV >> Admob:RightsmallBanner:ShowCall_L_Ecpm", E::ShowSmallBanner_L_Ecpm,
       "ZV >> Admob:RightsmallBanner:WillDisplay_L_Ecpm", kNoEvent, "RightSmallBanner_LowEcpm NULL",
       true}}},
    {{
        {BannerLoaded("ZV >> Admob:RightsmallBanner:Loaded_H_Ecpm", E::SmallBannerLoaded_H_Ecpm,
                      true),
         BannerLoaded("ZV >> Admob:RightsmallBanner:Loaded_M_Ecpm", E::SmallBannerLoaded_M_Ecpm,
                      true),
         BannerLoaded("ZV >> Admob:RightsmallBanner:Loaded_L_Ecpm", E::SmallBannerLoaded_L_Ecpm,
                      false)},
        {BannerFailed("ZV >> Admob:RightsmallBanner:NoInventory_H_Ecpm :: ",
                      E::SmallBannerNoInventory_H_Ecpm, 0),
         BannerFailed("ZV >> Admob:RightsmallBanner:NoInventory_M_Ecpm :: ",
                      E::SmallBannerNoInventory_M_Ecpm, 1),
         BannerFailed("ZV >> Admob:RightsmallBanner:NoInventory_L_Ecpm :: ",
                      E::SmallBannerNoInventory_L_Ecpm, 2)},
        {BannerSay("ZV >> Admob:RightsmallBanner:Displayed_H_Ecpm", E::SmallBannerDisplayed_H_Ecpm,
                   0),
         BannerSay("ZV >> Admob:RightsmallBanner:Displayed_M_Ecpm", E::SmallBannerDisplayed_M_Ecpm,
                   1),
         BannerSay("ZV >> Admob:RightsmallBanner:Displayed_L_Ecpm", E::SmallBannerDisplayed_L_Ecpm,
                   2)},
        {BannerSay("ZV >> Admob:RightBanner:Closed_H_Ecpm", E::SmallBannerClosed_H_Ecpm, 0),
         BannerSay("ZV >> Admob:RightsmallBanner:Closed_M_Ecpm", E::SmallBannerClosed_M_Ecpm, 1),
         BannerSay("ZV >> Admob:RightsmallBanner:Closed_L_Ecpm", E::SmallBannerClosed_L_Ecpm, 2)},
        kNone,
        kNone,
        kNone,
    }},
    {{&M::RightSmallBanner_High_ECPM, &M::RightSmallBanner_Medium_ECPM,
      &M::RightSmallBanner_Low_ECPM},
     {&I::ADMOB_RightBANNER_AD_ID_HIGH__ECPM, &I::ADMOB_RightBANNER_AD_ID_MEDIUM__ECPM,
      &I::ADMOB_RightBANNER_AD_ID_LOW__ECPM},
     &M::RightLoadSmallBanner},
};

// --- small adaptive banner: no start-up gate, the left's units, a paid handler ---
const FormatTable kAdaptiveBanner{
    "smallAdaptiveBanner",
    AdFormat::BannerAdaptive,
    {.gateInit = false,
     .gateRemoteConfig = false,
     .setsLoading = false,
     .objects = LoadObjects::NewViewDestroyOld,
     .size = BannerSize::AnchoredAdaptive},
    {{{"ZV >> Admob:smallAdaptiveBanner:LoadRequest_H_Ecpm", E::LoadSmallAdaptiveBanner_H_Ecpm,
       Fall::ToMedium},
      {"ZV >> Admob:smallAdaptiveBanner:LoadRequest_M_Ecpm", E::LoadSmallAdaptiveBanner_M_Ecpm,
       Fall::ToLow},
      {"ZV >> Admob:smallAdaptiveBanner:LoadRequest_L_Ecpm", E::LoadSmallAdaptiveBanner_L_Ecpm}}},
    {.gateBanner = true,
     .hideBeforeShow = true,
     .errorPrefix = "Small Adaptive Banner Error: ",
     .hide = HideLine::PerView,
     .hideLine = "ZV >> Admob:smallAdaptiveBanner:Hide"},
    {{{"ZV >> Admob:smallAdaptiveBanner:ShowCall_H_Ecpm", E::ShowSmallAdaptiveBanner_H_Ecpm,
       "ZV >> Admob:smallAdaptiveBanner:WillDisplay_H_Ecpm", kNoEvent},
      {"ZV >> Admob:smallAdaptiveBanner:ShowCall_M_Ecpm", E::ShowSmallAdaptiveBanner_M_Ecpm,
       "ZV >> Admob:smallAdaptiveBanner:WillDisplay_M_Ecpm", kNoEvent},
      {"ZV >> Admob:smallAdaptiveBanner:ShowCall_L_Ecpm", E::ShowSmallAdaptiveBanner_L_Ecpm,
       "ZV >> Admob:smallAdaptiveBanner:WillDisplay_L_Ecpm", kNoEvent,
       "ZV >> Admob:smallAdaptiveBanner:AdNotLoaded_L_Ecpm", true}}},
    {{
        {BannerLoaded("ZV >> Admob:smallAdaptiveBanner:Loaded_H_Ecpm",
                      E::SmallAdaptiveBannerLoaded_H_Ecpm, true),
         BannerLoaded("ZV >> Admob:smallAdaptiveBanner:Loaded_M_Ecpm",
                      E::SmallAdaptiveBannerLoaded_M_Ecpm, true),
         BannerLoaded("ZV >> Admob:smallAdaptiveBanner:Loaded_L_Ecpm",
                      E::SmallAdaptiveBannerLoaded_L_Ecpm, false)},
        {BannerFailed("ZV >> Admob:smallAdaptiveBanner:NoInventory_H_Ecpm :: ",
                      E::SmallAdaptiveBannerNoInventory_H_Ecpm, 0),
         BannerFailed("ZV >> Admob:smallAdaptiveBanner:NoInventory_M_Ecpm :: ",
                      E::SmallAdaptiveBannerNoInventory_M_Ecpm, 1),
         BannerFailed("ZV >> Admob:smallAdaptiveBanner:NoInventory_L_Ecpm :: ",
                      E::SmallAdaptiveBannerNoInventory_L_Ecpm, 2)},
        {BannerSay("ZV >> Admob:smallAdaptiveBanner:Displayed_H_Ecpm",
                   E::SmallAdaptiveBannerDisplayed_H_Ecpm, 0),
         BannerSay(nullptr, E::SmallAdaptiveBannerDisplayed_M_Ecpm, 1),
         BannerSay("ZV >> Admob:smallAdaptiveBanner:Displayed_L_Ecpm",
                   E::SmallAdaptiveBannerDisplayed_L_Ecpm, 2)},
        {BannerSay("ZV >> Admob:smallAdaptiveBanner:Closed", E::SmallAdaptiveBannerClosed_H_Ecpm,
                   0),
         BannerSay("ZV >> Admob:smallAdaptiveBanner:Closed", E::SmallAdaptiveBannerClosed_M_Ecpm,
                   1),
         BannerSay("ZV >> Admob:smallAdaptiveBanner:Closed", E::SmallAdaptiveBannerClosed_L_Ecpm,
                   2)},
        kNone,
        kNone,
        {BannerSay("ZV >> Admob:smallAdaptiveBanner:Clicked", E::SmallAdaptiveBannerClicked, 0),
         BannerSay("ZV >> Admob:smallAdaptiveBanner:Clicked", E::SmallAdaptiveBannerClicked, 1),
         BannerSay("ZV >> Admob:smallAdaptiveBanner:Clicked", E::SmallAdaptiveBannerClicked, 2)},
    }},
    {{&M::SmallAdaptiveBannerhighEcpm, &M::SmallAdaptiveBannerMediumEcpm,
      &M::SmallAdaptiveBannerLowEcpm},
     {&I::ADMOB_LeftBANNER_AD_ID_HIGH__ECPM, &I::ADMOB_LeftBANNER_AD_ID_MEDIUM__ECPM,
      &I::ADMOB_LeftBANNER_AD_ID_LOW__ECPM},
     &M::LoadSmallAdaptiveBanner},
};

// --- small smart banner: hides only its current tier; two lines written at once ---
const FormatTable kSmartBanner{
    "smallSmartBanner",
    AdFormat::BannerSmart,
    {.gateInit = false,
     .gateRemoteConfig = false,
     .setsLoading = false,
     .objects = LoadObjects::NewViewDestroyOld,
     .size = BannerSize::Smart},
    {{{"ZV >> Admob:smallSmartBanner:LoadRequest", E::LoadSmallSmartBanner_H_Ecpm, Fall::ToMedium},
      {"ZV >> Admob:smallSmartBanner:LoadRequest_M_Ecpm", E::LoadSmallSmartBanner_M_Ecpm,
       Fall::ToLow},
      {"ZV >> Admob:smallSmartBanner:LoadRequest_L_Ecpm", E::LoadSmallSmartBanner_L_Ecpm}}},
    {.gateBanner = true,
     .hideBeforeShow = true,
     .errorPrefix = "Small Smart Banner Error: ",
     .hide = HideLine::CurrentTierOnly,
     .hideLine = "ZV >> Admob:smallSmartBanner:Hide"},
    {{{"ZV >> Admob:smallSmartBanner:ShowCall_H_Ecpm", E::ShowSmallSmartBanner_H_Ecpm,
       "ZV >> Admob:smallSmartBanner:WillDisplay_H_Ecpm", kNoEvent},
      {"ZV >> Admob:smallSmartBanner:ShowCall_M_Ecpm", E::ShowSmallSmartBanner_M_Ecpm,
       "ZV >> Admob:smallSmartBanner:WillDisplay_M_Ecpm", kNoEvent},
      {"ZV >> Admob:smallSmartBanner:ShowCall_L_Ecpm", E::ShowSmallSmartBanner_L_Ecpm,
       "ZV >> Admob:smallSmartBanner:WillDisplay_L_Ecpm", kNoEvent,
       "ZV >> Admob:smallSmartBanner:AdNotLoaded", true}}},
    {{
        {BannerLoaded("ZV >> Admob:smallSmartBanner:Loaded", E::SmallSmartBannerLoaded_H_Ecpm,
                      true),
         BannerLoaded("ZV >> Admob:smallSmartBanner:Loaded_M_Ecpm)",
                      E::SmallSmartBannerLoaded_M_Ecpm, true),
         BannerLoaded("ZV >> Admob:smallSmartBanner:Loaded_L_Ecpm)",
                      E::SmallSmartBannerLoaded_L_Ecpm, false)},
        {BannerFailed("ZV >> Admob:smallSmartBanner:NoInventory_H_Ecpm :: ",
                      E::SmallSmartBannerNoInventory_H_Ecpm, 0),
         BannerFailed("ZV >> Admob:smallSmartBanner:NoInventory_M_Ecpm :: ",
                      E::SmallSmartBannerNoInventory_M_Ecpm, 1),
         BannerFailed("ZV >> Admob:smallSmartBanner:NoInventory_L_Ecpm :: ",
                      E::SmallSmartBannerNoInventory_L_Ecpm, 2)},
        {BannerSay("ZV >> Admob:smallSmartBanner:Displayed", E::SmallSmartBannerDisplayed_H_Ecpm,
                   0),
         BannerSay("ZV >> Admob:smallSmartBanner:Displayed_M_Ecpm",
                   E::SmallSmartBannerDisplayed_M_Ecpm, 1),
         BannerSay("ZV >> Admob:smallSmartBanner:Displayed_L_Ecpm",
                   E::SmallSmartBannerDisplayed_L_Ecpm, 2)},
        {BannerSay("ZV >> Admob:smallSmartBanner:Closed", E::SmallSmartBannerClosed_H_Ecpm, 0)
             .Direct("HandleAdClosed event received"),
         BannerSay("ZV >> Admob:smallSmartBanner:Closed", E::SmallSmartBannerClosed_M_Ecpm, 1),
         BannerSay("ZV >> Admob:smallSmartBanner:Closed", E::SmallSmartBannerClosed_L_Ecpm, 2)},
        kNone,
        kNone,
        {BannerSay("ZV >> Admob:smallSmartBanner:Clicked", E::SmallSmartBannerClicked, 0)
             .Direct("HandleAdLeftApplication event received"),
         BannerSay("ZV >> Admob:smallSmartBanner:Clicked", E::SmallSmartBannerClicked, 1),
         BannerSay("ZV >> Admob:smallSmartBanner:Clicked", E::SmallSmartBannerClicked, 2)},
    }},
    {{&M::SmallSmartBannerHighEcpm, &M::SmallSmartBannermediumEcpm, &M::SmallSmartBannerLowEcpm},
     {&I::ADMOB_LeftBANNER_AD_ID_HIGH__ECPM, &I::ADMOB_LeftBANNER_AD_ID_MEDIUM__ECPM,
      &I::ADMOB_LeftBANNER_AD_ID_LOW__ECPM},
     &M::LoadSmallSmartBanner},
};

// --- medium rectangle banner: a failure sets NotLoaded; a missing view of any tier is asked for
const FormatTable kMediumBanner{
    "mediumBanner",
    AdFormat::BannerMedium,
    {.gateRemoteConfig = false,
     .setsLoading = false,
     .objects = LoadObjects::NewView,
     .size = BannerSize::MediumRectangle,
     .anchor = BannerPosition::BottomLeft},
    {{{"ZV >> Admob:mediumBanner:LoadRequest_H_Ecpm", E::LoadMediumBanner_H_Ecpm, Fall::ToMedium},
      {"ZV >> Admob:mediumBanner:LoadRequest_M_Ecpm", E::LoadMediumBanner_M_Ecpm, Fall::ToLow},
      {"ZV >> Admob:mediumBanner:LoadRequest_L_Ecpm", E::LoadMediumBanner_L_Ecpm}}},
    {.gateBanner = true,
     .hideAllFirst = true,
     .hideBeforeShow = true,
     .errorPrefix = "Medium Banner Error: ",
     .hide = HideLine::Always,
     .hideLine = "ZV >> Admob:mediumBanner:Hide"},
    {{{"ZV >> Admob:mediumBanner:ShowCall_H_Ecpm", E::ShowMediumBanner_H_Ecpm,
       "ZV >> Admob:mediumBanner:WillDisplay_H_Ecpm", kNoEvent,
       "ZV >> Admob:mediumBanner:AdNotLoaded", true},
      {"ZV >> Admob:mediumBanner:ShowCall_M_Ecpm", E::ShowMediumBanner_M_Ecpm,
       "ZV >> Admob:mediumBanner:WillDisplay_M_Ecpm", kNoEvent,
       "ZV >> Admob:mediumBanner:AdNotLoaded", true},
      {"ZV >> Admob:mediumBanner:ShowCall_L_Ecpm", E::ShowMediumBanner_L_Ecpm,
       "ZV >> Admob:mediumBanner:WillDisplay_L_Ecpm", kNoEvent,
       "ZV >> Admob:mediumBanner:AdNotLoaded", true}}},
    {{
        {BannerLoaded("ZV >> Admob:mediumBanner:Loaded_H_Ecpm", E::MediumBannerLoaded_H_Ecpm, true),
         BannerLoaded("ZV >> Admob:mediumBanner:Loaded_M_Ecpm", E::MediumBannerLoaded_M_Ecpm, true),
         BannerLoaded("ZV >> Admob:mediumBanner:Loaded_L_Ecpm", E::MediumBannerLoaded_L_Ecpm,
                      false)},
        {BannerFailed("ZV >> Admob:mediumBanner:NoInventory_H_Ecpm :: ",
                      E::MediumBannerNoInventory_H_Ecpm, 0, S::NotLoaded),
         BannerFailed("ZV >> Admob:mediumBanner:NoInventory_M_Ecpm :: ",
                      E::MediumBannerNoInventory_M_Ecpm, 1, S::NotLoaded),
         BannerFailed("ZV >> Admob:mediumBanner:NoInventory_L_Ecpm :: ",
                      E::MediumBannerNoInventory_L_Ecpm, 2, S::NotLoaded)},
        {BannerSay("ZV >> Admob:mediumBanner:Displayed_H_Ecpm", E::MediumBannerDisplayed_H_Ecpm, 0),
         BannerSay("ZV >> Admob:mediumBanner:Displayed_M_Ecpm", E::MediumBannerDisplayed_M_Ecpm, 1),
         BannerSay("ZV >> Admob:mediumBanner:Displayed_L_Ecpm", E::MediumBannerDisplayed_L_Ecpm,
                   2)},
        {BannerSay("ZV >> Admob:mediumBanner:Closed", E::MediumBannerClosed_H_Ecpm, 0),
         BannerSay("ZV >> Admob:mediumBanner:Closed", E::MediumBannerClosed_M_Ecpm, 1),
         BannerSay("ZV >> Admob:mediumBanner:Closed", E::MediumBannerClosed_L_Ecpm, 2)},
        kNone,
        kNone,
        kNone,
    }},
    {{&M::MediumBannerHighEcpm, &M::MediumBannerMediumEcpm, &M::MediumBannerLowEcpm},
     {&I::ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, &I::ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
      &I::ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM},
     &M::LoadMediumBanner},
};

// --- rewarded video: every handler tests its flag; the reward reaches the caller once ---
const FormatTable kRewarded{
    "rewarded",
    AdFormat::Rewarded,
    {.gateAdsStatus = false},
    {{{"ZV >> Admob:rad:LoadRequest_H_Ecpm", E::LoadRewardedAd_H_Ecpm, Fall::ToMedium, Fall::ToLow},
      {"ZV >> Admob:rad:LoadRequest_M_Ecpm", E::LoadRewardedAd_M_Ecpm, Fall::ToLow, Fall::ToMedium,
       "ZV >>BindRewarded2"},
      {"ZV >> Admob:rad:LoadRequest_L_Ecpm", E::LoadRewardedAd_L_Ecpm}}},
    {.storeReward = true},
    {{{"ZV >> Admob:rad:ShowCall", E::ShowRewardedAd_H_Ecpm, "ZV >> Admob:rad:WillDisplay",
       E::RewardedAdWillDisplay_H_Ecpm},
      {"ZV >> Admob:rad:ShowCall_M_Ecpm", E::ShowRewardedAd_M_Ecpm,
       "ZV >> Admob:rad:WillDisplay_M_Ecpm", E::RewardedAdWillDisplay_M_Ecpm},
      {"ZV >> Admob:rad:ShowCall_L_Ecpm", E::ShowRewardedAd_L_Ecpm,
       "ZV >> Admob:rad:WillDisplay_L_Ecpm", E::RewardedAdWillDisplay_L_Ecpm}}},
    {{
        // loaded
        {W.On()
             .Unsub()
             .Status(S::Loaded)
             .Say("ZV >> Admob:rad:Loaded_H_Ecpm", E::RewardedAdLoaded_H_Ecpm)
             .Flags(FlagMove::Self),
         W.On()
             .Unsub()
             .Status(S::Loaded)
             .Say("ZV >> Admob:rad:Loaded_M_Ecpm", E::RewardedAdLoaded_M_Ecpm)
             .Flags(FlagMove::Self),
         W.On()
             .Status(S::Loaded)
             .Say("ZV >> Admob:rad:Loaded_L_Ecpm", E::RewardedAdLoaded_L_Ecpm)
             .Flags(FlagMove::Self)},
        // failed to load
        {W.On()
             .Status(S::NoInventory)
             .SayReport("ZV >> Admob:rad:NoInventory_H_Ecpm :: ", E::RewardedAdNoInventory_H_ECPM)
             .Flags(FlagMove::NextKeep)
             .Raise(),
         W.On()
             .Status(S::NoInventory)
             .SayReport("ZV >> Admob:rad:NoInventory_M_Ecpm :: ", E::RewardedAdNoInventory_M_ECPM)
             .Flags(FlagMove::NextKeep)
             .Raise(),
         W.On()
             .Status(S::NoInventory)
             .SayReport("ZV >> Admob:rad:NoInventory_L_Ecpm :: ", E::RewardedAdNoInventory_L_ECPM)
             .Object(ObjectMove::Renew)
             .Flags(FlagMove::High)},
        // opening
        {W.On()
             .Unsub()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:rad:Displayed_H_Ecpm", E::RewardedAdDisplayed_H_Ecpm),
         W.On()
             .Unsub()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:rad:Displayed_M_Ecpm", E::RewardedAdDisplayed_M_Ecpm),
         W.On()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:rad:Displayed_L_ecpm", E::RewardedAdDisplayed_L_Ecpm)},
        // closed
        {W.On()
             .Unsub()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:rad:Closed_H_Ecpm", E::RewardedAdClosed_H_ECPM)
             .Object(ObjectMove::Renew)
             .Flags(FlagMove::High)
             .Reload(),
         W.On()
             .Unsub()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:rad:Closed", E::RewardedAdClosed_M_ECPM)
             .Object(ObjectMove::Renew)
             .Flags(FlagMove::High)
             .Reload(),
         W.On()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:rad:Closed_L_Ecpm", E::RewardedAdClosed_L_ECPM)
             .Object(ObjectMove::Renew)
             .Flags(FlagMove::High)
             .Reload()},
        // failed to show
        {W.On().Status(S::NotLoaded).Say("ZV >> Admob:rad:FailedToShow"),
         W.On().Status(S::NotLoaded).Say("ZV >> Admob:rad:FailedToShow"),
         W.On().Status(S::NotLoaded).Say("ZV >> Admob:rad:FailedToShow").Flags(FlagMove::Self)},
        // user earned reward
        {W.On()
             .Unsub()
             .Say("ZV >> give reward to user after watching rAd_H_Ecpm", E::RewardedAdReward_H_ECPM)
             .Reward(RewardCall::BeforeEvent)
             .Flags(FlagMove::Self),
         W.On()
             .Unsub()
             .Say("ZV >> give reward to user after watching rAd_M_Ecpm", E::RewardedAdReward_M_ECPM)
             .Reward(RewardCall::BeforeEvent)
             .Flags(FlagMove::Self),
         W.On()
             .Say("ZV >> give reward to user after watching rAd_L_Ecpm", E::RewardedAdReward_L_ECPM)
             .Reward(RewardCall::BeforeEvent)},
        kNone,
    }},
    {{&M::rewardBasedVideoHighEcpm, &M::rewardBasedVideoMediumEcpm, &M::rewardBasedVideoLowEcpm},
     {&I::ADMOB_REWARDED_AD_ID_High_ECPM, &I::ADMOB_REWARDED_AD_ID_Medium_ECPM,
      &I::ADMOB_REWARDED_AD_ID_Low_ECPM},
     &M::LoadRewardedVideo},
};

// --- rewarded interstitial: ads come from the load callback; the reward comes at dismissal ---
const FormatTable kRewardedInterstitial{
    "rewardedInterstitial",
    AdFormat::RewardedInterstitial,
    {.gateAdsStatus = false, .everySetFlag = true, .objects = LoadObjects::Callback},
    {{{"ZV >> Admob:riad:LoadRequest_H_Ecpm", E::LoadRewardedInterstitialAd_H_ECPM, Fall::ToMedium,
       Fall::ToLow},
      {"ZV >> Admob:riad:LoadRequest_M_Ecpm", E::LoadRewardedInterstitialAd_M_ECPM, Fall::ToLow,
       Fall::ToMedium},
      {"ZV >> Admob:riad:LoadRequest_L_Ecpm", E::LoadRewardedInterstitialAd_L_ECPM}}},
    {.gateInit = false, .storeReward = true, .readyByFlag = true},
    {{{"ZV >> Admob:riad:ShowCall_H_ECPM", E::ShowRewardedInterstitialAd_H_ECPM,
       "ZV >> Admob:riad:WillDisplay_H_ECPM", kNoEvent},
      {"ZV >> Admob:riad:ShowCall_M_ECPM", E::ShowRewardedInterstitialAd_M_ECPM,
       "ZV >> Admob:riad:WillDisplay_M_ECPM", kNoEvent},
      {"ZV >> Admob:riad:ShowCall_L_ECPM", E::ShowRewardedInterstitialAd_L_ECPM,
       "ZV >> Admob:riad:WillDisplay_L_ECPM", kNoEvent}}},
    {{
        // loaded (the load callback's success path)
        {W.On().NoFlagTest().Say("ZV >> Admob:riad:Loaded_H_ECPM").Ready(Readiness::Set),
         W.On().NoFlagTest().Say("ZV >> Admob:riad:Loaded_M_ECPM").Ready(Readiness::Set),
         W.On().NoFlagTest().Say("ZV >> Admob:riad:Loaded_L_ECPM").Ready(Readiness::Set)},
        // failed to load (the load callback's failure path)
        {W.On()
             .NoFlagTest()
             .Direct("Failed to load the ad. (reason: {0})")
             .Status(S::NoInventory)
             .SayReport("ZV >> Admob:riad:NoInventory_H_Ecpm :: ",
                        E::RewardedInterstitialNoInventory_H_ECPM)
             .Flags(FlagMove::Next)
             .Raise(),
         W.On()
             .NoFlagTest()
             .Direct("Failed to load the ad. (reason: {0})")
             .Status(S::NoInventory)
             .SayReport("ZV >> Admob:riad:NoInventory_M_Ecpm :: ",
                        E::RewardedInterstitialNoInventory_M_ECPM)
             .Flags(FlagMove::Next)
             .Raise(),
         W.On()
             .NoFlagTest()
             .Direct("Failed to load the ad. (reason: {0})")
             .Status(S::NoInventory)
             .SayReport("ZV >> Admob:riad:NoInventory_L_Ecpm :: ",
                        E::RewardedInterstitialNoInventory_L_ECPM)
             .Flags(FlagMove::High)},
        // presented
        {W.On()
             .Direct("Rewarded interstitial ad has presented.")
             .Unsub()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:riad:Displayed_H_Ecpm", E::RewardedInterstitialAdDisplayed_H_ECPM),
         W.On()
             .Direct("Rewarded interstitial ad has presented.")
             .Unsub()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:riad:Displayed_M_Ecpm", E::RewardedInterstitialAdDisplayed_M_ECPM),
         W.On()
             .Direct("Rewarded interstitial ad has presented.")
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:riad:Displayed_L_Ecpm", E::RewardedInterstitialAdDisplayed_L_ECPM)},
        // dismissed: the reward, then a new request at High
        {W.On()
             .Direct("Rewarded interstitial ad has dismissed presentation.")
             .Ready(Readiness::Clear)
             .Unsub()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:riad:Closed_H_Ecpm", E::RewardedInterstitialAdClosed_H_ECPM)
             .Reward(RewardCall::AfterEvent)
             .Flags(FlagMove::High)
             .Reload(),
         W.On()
             .Direct("Rewarded interstitial ad has dismissed presentation.")
             .Ready(Readiness::Clear)
             .Unsub()
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:riad:Closed_M_Ecpm", E::RewardedInterstitialAdClosed_M_ECPM)
             .Reward(RewardCall::AfterEvent)
             .Flags(FlagMove::High)
             .Reload(),
         W.On()
             .Direct("Rewarded interstitial ad has dismissed presentation.")
             .Ready(Readiness::Clear)
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:riad:Closed_L_Ecpm", E::RewardedInterstitialAdClosed_L_ECPM)
             .Reward(RewardCall::AfterEvent)
             .Flags(FlagMove::High)
             .Reload()},
        // failed to present
        {W.On().Status(S::NotLoaded).Say("ZV >> Admob:riad:FailedToShow:HECPM"),
         W.On()
             .Direct("Rewarded interstitial ad has failed to present.")
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:riad:FailedToShow:MECPM"),
         W.On()
             .Direct("Rewarded interstitial ad has failed to present.")
             .Status(S::NotLoaded)
             .Say("ZV >> Admob:riad:FailedToShow:LECPM")},
        // the user-earned-reward report goes to a callback that does nothing
        kNone,
        // paid
        {W.On()
             .Direct("Rewarded interstitial ad has received a paid event.")
             .Unsub()
             .Say("ZV >> give reward to user after watching riAd_H_Ecpm",
                  E::RewardedInterstitialAdReward_H_ECPM)
             .Flags(FlagMove::Self),
         W.On()
             .Direct("Rewarded interstitial ad has received a paid event.")
             .Unsub()
             .Say("ZV >> give reward to user after watching riAd_M_Ecpm",
                  E::RewardedInterstitialAdReward_M_ECPM)
             .Flags(FlagMove::Self),
         W.On()
             .Direct("Rewarded interstitial ad has received a paid event.")
             .Say("ZV >> give reward to user after watching riAd_L_Ecpm",
                  E::RewardedInterstitialAdReward_L_ECPM)
             .Flags(FlagMove::Self)},
    }},
    {{&M::rewardedInterstitialAdHighECPM, &M::rewardedInterstitialAdMediumECPM,
      &M::rewardedInterstitialAdLowECPM},
     {&I::ADMOB_REWARDED_INTERSTITIAL_AD_ID_High_ECPM,
      &I::ADMOB_REWARDED_INTERSTITIAL_AD_ID_Medium_ECPM,
      &I::ADMOB_REWARDED_INTERSTITIAL_AD_ID_Low_ECPM},
     &M::LoadRewardedInterstitial},
};

// This thread's copy of the tables, pointing at this thread's process-wide state.
struct Tables {
  // One full table for each format, found by the number of its FormatId. Sizing the array by
  // FormatId::Count means that too many entries in the constructor's list fail to compile, but too
  // few do not: the places left over would be filled with empty tables. A new format therefore
  // needs its entry in that list as well as its number.
  std::array<FormatTable, static_cast<size_t>(FormatId::Count)> t;
  // Copies the constant tables first and then fills the state of each copy. The constants
  // themselves stay untouched, so they can be shared while each Tables object has its own
  // pointers. The list has to follow the numbering of FormatId, because both bind and Table find
  // an entry by that number; two entries swapped would join one format's lines to another format's
  // state.
  Tables()
      : t{kInterstitial, kVideo,        kLeftBanner, kRightBanner,         kAdaptiveBanner,
          kSmartBanner,  kMediumBanner, kRewarded,   kRewardedInterstitial} {
    // Fills the part of the state that all nine formats have: the three tier flags, one status and
    // the two events for falling to a lower tier. It returns the state so that the caller can add
    // the ready and displayed pointers that only some formats use. The parameters are plain
    // pointers, so what is bound here has to be static in the manager; the address of a non-static
    // member would not compile.
    auto bind = [&](FormatId id, std::array<bool*, kTiers> flags, AdLoadingStatus* status,
                    engine::Event<>* toMedium, engine::Event<>* toLow) {
      // A reference into t, not a copy, so that the assignments below land in the table that Table
      // later hands out. The cast is needed if FormatId is a scoped enum, which does not turn into
      // an index by itself.
      FormatState& s = t[static_cast<size_t>(id)].state;
      // The flags stand in the order High, Medium, Low, the same order as the load rows, show rows
      // and report rows of a table. Index 1 thus means Medium throughout. Nothing checks the
      // order, since all three are of type bool*, so two flags swapped in a call below would
      // compile.
      s.flags = flags;
      // There is one status for the whole format, not one for each tier. A Medium success after a
      // High failure replaces NoInventory with Loaded in the same variable, so the status tells
      // how the latest report left the format and not which tier it came from.
      s.status = status;
      // There are two events for three tiers because Low has nothing below it. They correspond to
      // Fall::ToMedium and Fall::ToLow in the load rows. Both have the same type, so their order
      // in each call matters and the compiler cannot catch a mix-up.
      s.toMedium = toMedium;
      s.toLow = toLow;
      // The pointer leads into this object's own array. It serves only while the constructor runs,
      // and is not kept, since a copy of Tables would have its states at other addresses.
      return &s;
    };
    // The returned state is not needed here. The interstitial's rows set no Readiness, so there is
    // no ready flag to bind, and the remaining members of the state stay as they were copied from
    // the constant. If a row with Ready is ever added to this table, a ready pointer has to be
    // bound here too.
    bind(FormatId::Interstitial,
         {&M::Interstitial_High, &M::Interstitial_Medium, &M::Interstitial_Low}, &M::iAdStatus,
         &M::mediumECPM, &M::lowEcpm);
    // The video rows set no Readiness either, so the result is dropped as for the interstitial.
    // Flags, status and events are separate from the interstitial's, so the waterfalls of the two
    // formats move independently of each other.
    bind(FormatId::Video, {&M::Video_High_Ecpm, &M::Video_Medium_Ecpm, &M::Video_Low_Ecpm},
         &M::vAdStatus, &M::videomediumEcpm, &M::videoLowEcpm);
    // The first format whose state needs more than bind fills in, so the result is kept. The same
    // s is given a new value for each later format that needs it; the lines that use it have to
    // stay directly under their own bind call, or they would write into another format's state.
    FormatState* s =
        bind(FormatId::LeftBanner,
             {&M::LeftSmallBanner_High_Ecpm, &M::LeftSmallBanner_Medium_Ecpm,
              &M::LeftSmallBanner_LowEcpm},
             &M::smallBannerStatus, &M::LeftSmallBannerMediumECPM, &M::LeftSmallBannerLowEcpm);
    // All three tiers point to the same flag, so it says that the left banner is ready but not at
    // which tier. For example, a High failure clears it through BannerFailed, and a later Medium
    // load sets the same flag again through BannerLoaded. The tier flags bound above are what
    // tells the tiers apart.
    s->readyStatic = {&M::isLeftSmallBannerLoaded, &M::isLeftSmallBannerLoaded,
                      &M::isLeftSmallBannerLoaded};
    // The right banner binds this same flag, so a change made through either side is seen by both.
    // These are also the two tables that choose HideLine::IfDisplayed; a format that takes over
    // that rule should have a displayed pointer as well.
    s->displayed = &M::IsSBannerBeingDisplayed;
    // The right banner has its own tier flags and its own two fall events, but shares
    // smallBannerStatus with the left. The status therefore reflects whichever side reported last.
    // If the left is loaded and a right load then fails, the status becomes NoInventory for both,
    // while the left's ready flag stays set.
    s = bind(FormatId::RightBanner,
             {&M::RightSmallBanner_High_Ecpm, &M::RightSmallBanner_Medium_Ecpm,
              &M::RightSmallBanner_LowEcpm},
             &M::smallBannerStatus, &M::RightSmallBannerMediumECPM, &M::RghtSmallBannerLowEcpm);
    // Readiness, unlike the status, is separate for each side, so this is the value that tells a
    // ready right banner from a ready left one. Again one flag serves the three tiers.
    s->readyStatic = {&M::isRightSmallBannerLoaded, &M::isRightSmallBannerLoaded,
                      &M::isRightSmallBannerLoaded};
    // The same flag as for the left banner, bound a second time on purpose of sharing: both states
    // lead to one variable and neither holds a copy of it.
    s->displayed = &M::IsSBannerBeingDisplayed;
    // The adaptive banner borrows the left banner's ad units in its table but none of its state:
    // flags, status and events are all its own. Its failures therefore do not disturb the status
    // that the left and right banners share.
    s = bind(FormatId::AdaptiveBanner,
             {&M::smallAdaptiveBanner_High_Ecpm, &M::SmallAdaptiveBanner_Medium_Ecpm,
              &M::SmallAdaptiveBanner_Low_Ecpm},
             &M::smallAdaptiveBannerStatus, &M::SmallAdaptivebannerMediumEcpm,
             &M::SmallAdaptivebannerLowEcpm);
    // This goes into readyField, where the left, right and medium banners use readyStatic. The
    // address of a non-static member is a pointer to member, which has another type than the
    // address of a static and needs an object before it can be read. A flag has to go into the
    // slot that matches how the manager declares it. No displayed pointer is set; the table's hide
    // rule is PerView.
    s->readyField = {&M::isSmallAdaptiveBannerLoaded, &M::isSmallAdaptiveBannerLoaded,
                     &M::isSmallAdaptiveBannerLoaded};
    // The smart banner also takes the left banner's ad units, and like the adaptive one it keeps
    // its own flags, status and events. The three banners can thus stand at different tiers while
    // asking for the same units.
    s = bind(FormatId::SmartBanner,
             {&M::SmallSmartBanner_High_Ecpm, &M::SmallSmartBanner_Medium_Ecpm,
              &M::SmallSmartBanner_Low_Ecpm},
             &M::smallSmartBannerStatus, &M::SmallsmartBannermediumEcpm,
             &M::SmallsmartBannerLowEcpm);
    // One flag stands for all three tiers, held in readyField as for the adaptive banner. No
    // displayed pointer follows here either, since this table hides by HideLine::CurrentTierOnly.
    s->readyField = {&M::isSmallSmartBannerLoaded, &M::isSmallSmartBannerLoaded,
                     &M::isSmallSmartBannerLoaded};
    // The medium banner's status is its own. Its failure rows pass NotLoaded to BannerFailed, so
    // code that reads mediumBannerStatus finds no NoInventory written by those rows, and cannot
    // tell a failed load from one that never ran by this value alone.
    s = bind(FormatId::MediumBanner,
             {&M::MediumBanner_High_Ecpm, &M::MediumBanner_Medium_Ecpm, &M::MediumBanner_Low_Ecpm},
             &M::mediumBannerStatus, &M::MediumbannerMediumEcpm, &M::MediumbannerLowEcpm);
    // Here too a single flag covers the three tiers: a success at one tier sets it and a failure
    // at another clears it. This is a static, so it goes into readyStatic.
    s->readyStatic = {&M::isMediumBannerLoaded, &M::isMediumBannerLoaded, &M::isMediumBannerLoaded};
    // A flag apart from the one that the left and right banners share, so showing or hiding a
    // small banner leaves it alone. The table's hide rule is HideLine::Always, so unlike theirs it
    // does not name the displayed state as its condition.
    s->displayed = &M::isMBannerBeingDisplayed;
    // The rewarded rows work with status and tier flags and have no Ready call, so nothing beyond
    // bind is needed. The status still takes part in each step: loaded sets Loaded, a load failure
    // sets NoInventory, and opening, closing or failing to show sets NotLoaded.
    bind(FormatId::Rewarded,
         {&M::RewardVideo_High_ECPM, &M::RewardVideo_Medium_Ecpm, &M::RewardVideo_Low_Ecpm},
         &M::rAdStatus, &M::RewardVideoMediumECPM, &M::RewardVideoLowECPM);
    // The result is kept because the loaded and dismissed rows of this format do change readiness.
    // Its status is written by the failure, presented, dismissed and failed-to-present rows, but
    // not by the loaded rows, which only set the ready flag; riAdStatus therefore does not turn to
    // Loaded through this table.
    s = bind(FormatId::RewardedInterstitial,
             {&M::RewardInterstitial_High_ECPM, &M::RewardInterstitial_Medium_Ecpm,
              &M::RewardInterstitial_Low_Ecpm},
             &M::riAdStatus, &M::RewardInterstitialMediumECPM, &M::RewardInterstitialLowECPM);
    // Each tier has a flag of its own here, in the order High, Medium, Low, unlike the banners,
    // which repeat one flag three times. A Medium load sets only the second one, and the dismissal
    // of that ad clears only the second one. The table also sets readyByFlag, so these pointers
    // have to be in place and in the right order before a show is asked for.
    s->readyField = {&M::rewardedInterstitialHighECPMLoaded,
                     &M::rewardedInterstitialMediumECPMLoaded,
                     &M::rewardedInterstitialLowECPMLoaded};
  }
};

}  // namespace

// Gives the constant table of a format: its lines, events and rules. The state in it has not been
// through bind, so its flags, status and events must not be used from here; Table is the one to
// call for those. In return the result is the same object on each thread, stays valid while the
// program runs normally, and costs no copy of the tables.
const FormatTable& Rules(FormatId id) {
  // Pointers are listed so that the tables are not copied. The order has to be that of FormatId
  // and of the list in the Tables constructor, or Rules and Table would give different formats for
  // the same id. The length comes from the entries and not from FormatId::Count, so the compiler
  // does not notice when a new format is missing here.
  static const FormatTable* const rules[] = {
      &kInterstitial, &kVideo,        &kLeftBanner, &kRightBanner,         &kAdaptiveBanner,
      &kSmartBanner,  &kMediumBanner, &kRewarded,   &kRewardedInterstitial};
  // The index is not checked. The id has to name one of the nine listed formats; FormatId::Count
  // is a size and not a format, and must not be passed.
  return *rules[static_cast<size_t>(id)];
}

// Gives the table of a format together with its bound state, for callers that read or move the
// flags, status and events. The table is const, but that covers only the pointers: the variables
// they lead to can still be written through them. The lines and rules in it are the same as those
// from Rules.
const FormatTable& Table(FormatId id) {
  // Built at the first call on each thread, when the constructor takes the addresses of the
  // manager's statics, and destroyed when that thread ends. If such a static is thread-local, its
  // address belongs to the thread that took it, so building the tables on the calling thread is
  // what makes the pointers fit. A reference from here should not be handed to another thread or
  // kept after its own thread has ended.
  static thread_local const Tables tables;
  // Uses the same unchecked numbering as Rules. For id LeftBanner, for instance, it gives the copy
  // of kLeftBanner in which the constructor has filled the three flags, smallBannerStatus and the
  // ready pointers. Later calls on the same thread return the same object, so the reference may be
  // kept between them.
  return tables.t[static_cast<size_t>(id)];
}

}  // namespace adsvc
