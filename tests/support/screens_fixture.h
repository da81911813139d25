#pragma once
// The real scenes with the shared UI, driven through the real input path: a press is a tap at
// the button's place on the screen, routed by the canvases as a player's finger would be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/api/MediationHandlerZV.h"
#include "ads/service/AdmobAdsManagerZV.h"
#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/timer/TimeManager.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"
#include "ui/start/Zorvan_SharedUI.h"

namespace testsupport {

// An ad service that records what it is asked and answers from its switches.
class FakeAds : public MediationHandlerZV {
 public:
  bool rewardedReady = false;
  bool interstitialReady = false;
  bool fail = false;  // every call raises an error
  std::vector<std::string> calls;
  RewardUserDelegate pendingReward;

  // The viewer watched the video to its end.
  void EarnReward() {
    auto r = std::move(pendingReward);
    pendingReward = nullptr;
    if (r) r();
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  bool IsRewardedAdReady() override { return Note("IsRewardedAdReady"), rewardedReady; }
  bool IsRewardedInterstitialAdReady() override {
    return Note("IsRewardedInterstitialAdReady"), false;
  }
  bool IsMediumBannerReady() override { return Note("IsMediumBannerReady"), false; }
  bool IsLeftSmallBannerReady() override { return Note("IsLeftSmallBannerReady"), false; }
  bool IsRightSmallBannerReady() override { return Note("IsRightSmallBannerReady"), false; }
  bool IsSmallAdaptiveBannerReady() override { return Note("IsSmallAdaptiveBannerReady"), false; }
  bool IsSmallSmartBannerReady() override { return Note("IsSmallSmartBannerReady"), false; }
  bool IsVideoAdReady() override { return Note("IsVideoAdReady"), false; }
  bool IsInterstitialAdReady() override { return Note("IsInterstitialAdReady"), interstitialReady; }
  void LeftLoadSmallBanner() override { Note("LeftLoadSmallBanner"); }
  void RightLoadSmallBanner() override { Note("RightLoadSmallBanner"); }
  void LoadMediumBanner() override { Note("LoadMediumBanner"); }
  void LoadSmallAdaptiveBanner() override { Note("LoadSmallAdaptiveBanner"); }
  void LoadInterstitial() override { Note("LoadInterstitial"); }
  void LoadVideo() override { Note("LoadVideo"); }
  void LoadRewardedVideo() override { Note("LoadRewardedVideo"); }
  void LoadRewardedInterstitial() override { Note("LoadRewardedInterstitial"); }
  void ShowInterstitial() override { Note("ShowInterstitial"); }
  void ShowVideo() override { Note("ShowVideo"); }
  void ShowLeftSmallBanner(BannerPosition) override { Note("ShowLeftSmallBanner"); }
  void ShowRightSmallBanner(BannerPosition) override { Note("ShowRightSmallBanner"); }
  void ShowSmallAdaptiveBanner(BannerPosition) override { Note("ShowSmallAdaptiveBanner"); }
  void ShowSmallSmartBanner(BannerPosition) override { Note("ShowSmallSmartBanner"); }
  void ShowMediumBanner(BannerPosition) override { Note("ShowMediumBanner"); }
  void ShowAppOpenAd() override { Note("ShowAppOpenAd"); }
  void HideLeftSmallBannerEvent() override { Note("HideLeftSmallBannerEvent"); }
  void HideRightSmallBannerEvent() override { Note("HideRightSmallBannerEvent"); }
  void HideSmallAdaptiveBannerEvent() override { Note("HideSmallAdaptiveBannerEvent"); }
  void HideSmallSmartBannerEvent() override { Note("HideSmallSmartBannerEvent"); }
  void HideMediumBannerEvent() override { Note("HideMediumBannerEvent"); }
  void ShowRewardedVideo(RewardUserDelegate onReward) override {
    Note("ShowRewardedVideo");
    pendingReward = std::move(onReward);
  }
  void ShowRewardedInterstitialAd(RewardUserDelegate) override {
    Note("ShowRewardedInterstitialAd");
  }
  bool IsMediumBannerBeingDisplayed() override {
    return Note("IsMediumBannerBeingDisplayed"), false;
  }

 private:
  void Note(const char* call) {
    calls.emplace_back(call);
    if (fail) throw std::runtime_error(std::string("ad failure in ") + call);
  }
};

class ScreensTest : public GameTest {
 protected:
  // The start scene (and with it the shared UI), then the scene asked for.
  void Open(const std::string& scene) {
    Boot();
    if (scene != "Zorvan_Start") {
      ASSERT_TRUE(eng.LoadSceneNow(scene));
    }
    eng.Step();
  }
  // The start scene, once: the shared UI and the catalogue come with it.
  // Without realAds the start scene's ad service is taken out: these tests are about the
  // screens, and a real interstitial would cover them.
  void Boot() {
    if (Zorvan_SharedUIManager::Instance() != nullptr) return;
    PrefKeys::Write(PrefKeys::HAVE_SETUP_CONSENT, 1);
    ASSERT_TRUE(eng.LoadSceneNow("Zorvan_Start"));
    if (!realAds) RemoveRealAds();
  }
  void RemoveRealAds() {
    for (auto* real : eng.FindObjectsOfType<AdmobAdsManagerZV>(true))
      eng.DestroyNow(real->GetObject());
  }
  bool realAds = false;
  // A level of the catalogue.
  ::Level CatalogueLevel(GameMode mode, int no) {
    Boot();
    return Zorvan_ResourceManager::GetLevel(mode, no);
  }
  // The game scene on a level of the catalogue or one made here.
  void OpenGame(GameMode mode, const ::Level& level) {
    MyGame::Zorvan_GameManager::LoadGameData = {mode, level};
    Open("Zorvan_Main");
  }
  static ::Level MakeLevel(const std::vector<std::vector<int32_t>>& columns, int no) {
    ::Level l;
    l.no = no;
    for (const auto& c : columns) l.map.push_back({c});
    return l;
  }
  // An ad service that lives across scene changes, in place of the start scene's real one (a
  // real one made later comes after it, so the lookup finds the fake).
  FakeAds& AddAds() {
    RemoveRealAds();
    engine::Object* o = eng.CreateObject("Ads");
    o->KeepAcrossScenes();
    return *o->AddComponent<FakeAds>();
  }

  // The active, interactable buttons labelled so, in creation order.
  std::vector<engine::Button*> Buttons(const std::string& label) const {
    std::vector<engine::Button*> out;
    for (auto* b : eng.FindObjectsOfType<engine::Button>()) {
      const engine::Text* l = b->Label();
      if (l != nullptr && l->GetText() == label && b->IsInteractable()) out.push_back(b);
    }
    return out;
  }
  // The screen point (input pixels, origin bottom left) at the middle of the object.
  bool ScreenPoint(const engine::Object& o, engine::Vec2& at) const {
    engine::UiRect r;
    const engine::Vec2Int screen = engine::Engine::Get().GetBackend().ScreenSize();
    if (!engine::UiLayoutRect(o, screen, r)) return false;
    at = {r.Center().x, static_cast<float>(screen.y) - r.Center().y};
    return true;
  }
  // Taps the screen at the middle of the object and runs one frame.
  bool TapObject(const engine::Object& o) {
    engine::Vec2 at;
    if (!ScreenPoint(o, at)) return false;
    eng.GetInput().QueueTap(at);
    eng.Step();
    return true;
  }
  // Taps the button labelled so that a player sees on top (a tap at its middle reaches it).
  bool Press(const std::string& label) {
    for (engine::Button* b : Buttons(label)) {
      engine::Vec2 at;
      if (ScreenPoint(*b->GetObject(), at) && engine::UiRaycast(at).handler == b->GetObject())
        return TapObject(*b->GetObject());
    }
    return false;
  }
  // Steps until the panel has fully come in or gone (a few seconds at most).
  bool Settle(const Zorvan_ShowHidable* panel, Zorvan_ShowState state) {
    return eng.StepUntil([&] { return panel->CurrentShowState() == state; }, 600);
  }
  Zorvan_PopUpPanel& PopUp() { return *Zorvan_SharedUIManager::PopUpPanel(); }
  static std::string Texts(const Zorvan_PopUpPanel& p) {
    std::string s = p.MViewModel().Title + " / " + p.MViewModel().Message;
    for (const auto& b : p.MViewModel().Buttons) s += " [" + b.Title + "]";
    return s;
  }
  engine::Object* Find(const std::string& name) const {
    for (engine::Object* root : eng.Roots()) {
      if (root->Name() == name) return root;
      if (engine::Object* o = FindUnder(root, name)) return o;
    }
    return nullptr;
  }
  static engine::Object* FindUnder(engine::Object* o, const std::string& name) {
    for (engine::Object* c : o->Children()) {
      if (c->Name() == name) return c;
      if (engine::Object* f = FindUnder(c, name)) return f;
    }
    return nullptr;
  }
  std::string TextOf(const std::string& objectName) const {
    engine::Object* o = Find(objectName);
    auto* t = o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
    return t != nullptr ? t->GetText() : "<none>";
  }
};

}  // namespace testsupport
