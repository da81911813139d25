// What the network puts on screen: shown banners at their anchors, and the full-screen ad over
// everything with its countdown and close control, while the game stands still behind it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ads_network/ad_unit_directory.h"
#include "platform/ads_network/core.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"

namespace adnet::detail {
namespace {

// The window stands for a portrait phone of 360 x 640 dp (the game's reference canvas, at 3
// pixels a dp), fitted into it as the canvas is: a banner keeps its size beside the game's own
// layout in any window.
constexpr float kPhoneWidthDp = 360;
constexpr float kPhoneHeightDp = 640;

// A rectangle in window pixels, measured from the top left corner; its edges count as inside.
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const {
    return px >= x && px <= x + w && py >= y && py <= y + h;
  }
};

// Pixels in a dp, from the side that fits tighter. A 1080 x 1920 window gives 3; turned to 1920 x
// 1080 it gives min(5.33, 1.69), so about 1.69.
float Density(engine::Vec2Int window) {
  return std::min(static_cast<float>(window.x) / kPhoneWidthDp,
                  static_cast<float>(window.y) / kPhoneHeightDp);
}

// Works out the size in dp, turns it into pixels, trims it to the window and then places it.
// ShownBanners and Draw both use it, so what is reported is what is drawn.
Box BannerBox(const BannerSize& size, BannerPosition anchor, engine::Vec2Int window) {
  const float d = Density(window);
  const float W = static_cast<float>(window.x), H = static_cast<float>(window.y);
  float w = static_cast<float>(size.widthDp) * d;
  float h = static_cast<float>(size.heightDp) * d;
  if (size.kind == BannerSize::Kind::Smart) {
    w = W;
    // H / d is the window's height in dp. 1080 x 1920 has 640, so the banner is 50 dp or 150
    // pixels high; 1080 x 2400 has 800, so it is 90 dp or 270 pixels.
    h = (H / d > 720 ? 90.0f : 50.0f) * d;
  } else if (size.kind == BannerSize::Kind::Adaptive) {
    w = W;
    // 15% of the width in dp, held between 50 and 90. A window 360 dp wide gives 54 dp, which is
    // 162 pixels at density 3; a wide window stops at 90.
    h = std::clamp(std::round(W / d * 0.15f), 50.0f, 90.0f) * d;
  }
  // Trimmed before placing, so that the offsets below cannot turn negative.
  w = std::min(w, W);
  h = std::min(h, H);
  Box b{0, 0, w, h};
  switch (anchor) {
    case BannerPosition::Top:
      b.x = (W - w) / 2;
      break;
    case BannerPosition::Bottom:
      b.x = (W - w) / 2;
      b.y = H - h;
      break;
    case BannerPosition::TopLeft:
      break;
    case BannerPosition::TopRight:
      b.x = W - w;
      break;
    case BannerPosition::BottomLeft:
      b.y = H - h;
      break;
    case BannerPosition::BottomRight:
      b.x = W - w;
      b.y = H - h;
      break;
    case BannerPosition::Center:
    // A value outside the named anchors is centred too.
    default:
      b.x = (W - w) / 2;
      b.y = (H - h) / 2;
      break;
  }
  return b;
}

// The full-screen ad's close control, top right.
Box CloseBox(engine::Vec2Int window) {
  const float W = static_cast<float>(window.x), H = static_cast<float>(window.y);
  // Sizes follow the shorter side. In 1080 x 1920 the margin is 43.2 and the control 540 x 129.6,
  // so it starts at x = 496.8. OnFrame tests presses against this same box that Draw paints, so
  // the two must not part.
  const float m = std::min(W, H) * 0.04f;
  const float w = std::min(W, H) * 0.5f, h = std::min(W, H) * 0.12f;
  return {W - w - m, m, w, h};
}

// The format shown for a unit that the directory does not describe. The words match the kinds that
// the loads pass to Request.
const char* KindFormat(FullScreenKind kind) {
  switch (kind) {
    case FullScreenKind::Interstitial:
      return "interstitial";
    case FullScreenKind::Rewarded:
      return "rewarded";
    case FullScreenKind::RewardedInterstitial:
      return "rewarded-interstitial";
    case FullScreenKind::AppOpen:
      return "app-open";
  }
  return "?";
}

FailureReport ShowFailure(const AdObject& ad, FailureCode code, std::string message) {
  FailureReport f;
  f.code = code;
  f.message = std::move(message);
  f.unitId = ad.UnitId();
  return f;
}

// The casts are unchecked: kind has to be the one that the ad's own Show passed in.
void RaiseShowFailed(AdObject& ad, FullScreenKind kind, const FailureReport& f) {
  switch (kind) {
    case FullScreenKind::Interstitial:
      static_cast<Interstitial&>(ad).ShowFailed.Raise(f);
      break;
    case FullScreenKind::Rewarded:
      static_cast<RewardedVideo&>(ad).ShowFailed.Raise(f);
      break;
    case FullScreenKind::RewardedInterstitial:
      static_cast<RewardedInterstitial&>(ad).PresentFailed.Raise(f);
      break;
    case FullScreenKind::AppOpen:
      static_cast<AppOpenAd&>(ad).PresentFailed.Raise(f);
      break;
  }
}

// Opening comes before payment for each kind, and an app-open ad records its impression in
// between.
void RaiseOpened(AdObject& ad, FullScreenKind kind, const PaidAmount& paid) {
  switch (kind) {
    case FullScreenKind::Interstitial: {
      auto& a = static_cast<Interstitial&>(ad);
      a.Opened.Raise();
      a.Paid.Raise(paid);
      break;
    }
    case FullScreenKind::Rewarded: {
      auto& a = static_cast<RewardedVideo&>(ad);
      a.Opened.Raise();
      a.Paid.Raise(paid);
      break;
    }
    case FullScreenKind::RewardedInterstitial: {
      auto& a = static_cast<RewardedInterstitial&>(ad);
      a.Presented.Raise();
      a.Paid.Raise(paid);
      break;
    }
    case FullScreenKind::AppOpen: {
      auto& a = static_cast<AppOpenAd&>(ad);
      a.Presented.Raise();
      a.ImpressionRecorded.Raise();
      a.Paid.Raise(paid);
      break;
    }
  }
}

}  // namespace

// Without an attached engine nothing is paused, but the ad still shows and counts down.
void Core::SetHeld(bool held) {
  if (engine_ != nullptr) engine_->SetPaused(held);
}

// Puts a loaded ad on screen and holds the game, on the calling thread. What the ad object raises,
// opening or failure, is queued instead, so no handler runs inside Show.
void Core::ShowFullScreen(const std::shared_ptr<AdObject>& ad, FullScreenKind kind) {
  if (ad->IsDestroyed()) return;
  if (shown_ || !ad->IsLoaded()) {
    // Not being loaded is checked first. Showing again the ad that is already on screen therefore
    // reports NotReady, since its load was spent when it went up; another, loaded ad gets
    // AlreadyShowing.
    const FailureReport f =
        !ad->IsLoaded() ? ShowFailure(*ad, FailureCode::NotReady, "The ad has not loaded.")
                        : ShowFailure(*ad, FailureCode::AlreadyShowing, "Another ad is on screen.");
    Schedule(0, ad.get(), [ad, kind, f] {
      if (!ad->IsDestroyed()) RaiseShowFailed(*ad, kind, f);
    });
    return;
  }
  // The load is spent here, even if the showing fails later. The object needs a new load before
  // its next Show.
  ad->loaded_.store(false, std::memory_order_release);
  // A copy, so the length is fixed now and later edits of the profile do not change a running
  // countdown.
  const NetworkProfile profile = Profile();
  Presentation p;
  p.ad = ad;
  p.kind = kind;
  p.info.unitId = ad->UnitId();
  p.info.format = KindFormat(kind);
  if (ThreadNetwork() == nullptr) {
    if (const auto* e = AdUnits().Describe(ad->UnitId())) {
      p.info.format = e->format;
      p.info.tier = e->tier;
    }
  }
  p.info.rewarded =
      kind == FullScreenKind::Rewarded || kind == FullScreenKind::RewardedInterstitial;
  p.info.secondsLeft = p.info.rewarded                   ? profile.rewardedSeconds
                       : kind == FullScreenKind::AppOpen ? profile.appOpenSeconds
                                                         : profile.interstitialSeconds;
  p.title = "Test ad";
  // For example "rewarded · high", or the format and the unit id when there is no tier.
  p.line = p.info.format + (p.info.tier.empty() ? " · " + p.info.unitId : " · " + p.info.tier);
  p.closeLabel = p.info.rewarded ? "Close (no reward)" : "Close";
  UpdateCountdown(p);
  // The job's number is kept so that a failure can still cancel the opening. The job uses only
  // what it captured, not shown_, so it does not matter whether it runs before or after shown_ is
  // filled. The paid amount is drawn when the job runs.
  p.openingJob = Schedule(0, ad.get(), [this, ad, kind] {
    if (!ad->IsDestroyed()) RaiseOpened(*ad, kind, Paid());
  });
  shown_ = std::move(p);
  SetHeld(true);
}

// Queues the closing events of an ad that has left the screen. The reward and its order are copied
// now, so edits of the profile made before the job runs do not count.
void Core::Deliver(const std::shared_ptr<AdObject>& ad, FullScreenKind kind, AdEnding ending) {
  const NetworkProfile profile = Profile();
  const bool watched = ending == AdEnding::Watched;
  const bool afterClose = profile.rewardAfterClose;
  const EarnedReward reward = profile.reward;
  Schedule(0, ad.get(), [ad, kind, watched, afterClose, reward] {
    if (ad->IsDestroyed()) return;
    switch (kind) {
      case FullScreenKind::Interstitial:
        static_cast<Interstitial&>(*ad).Closed.Raise();
        break;
      case FullScreenKind::Rewarded: {
        auto& a = static_cast<RewardedVideo&>(*ad);
        // By default the reward comes before Closed; with rewardAfterClose the order is turned
        // round, so a game can be tried against both.
        if (watched && !afterClose) a.RewardEarned.Raise(reward);
        a.Closed.Raise();
        // The Closed handler may have destroyed the ad, and then no reward is raised.
        if (watched && afterClose && !a.IsDestroyed()) a.RewardEarned.Raise(reward);
        break;
      }
      case FullScreenKind::RewardedInterstitial: {
        auto& a = static_cast<RewardedInterstitial&>(*ad);
        // Here the reward comes ahead of Dismissed whatever rewardAfterClose says.
        if (watched && a.onReward_) a.onReward_(reward);
        a.Dismissed.Raise();
        break;
      }
      case FullScreenKind::AppOpen:
        static_cast<AppOpenAd&>(*ad).Dismissed.Raise();
        break;
    }
  });
}

bool Core::EndFullScreenAd(AdEnding ending) {
  if (!shown_) return false;
  // The presentation is moved out and shown_ emptied before anything is queued, so the next ad can
  // go up as soon as handlers hear of the end. The moved copy keeps the ad alive meanwhile.
  Presentation p = std::move(*shown_);
  shown_.reset();
  SetHeld(false);
  if (ending == AdEnding::Failed) {
    // It never opened if its opening is still waiting.
    Cancel(p.openingJob);
    // A failed ad raises neither a closing event nor a reward, only this failure. If it had
    // already opened, the failure follows the opening.
    const FailureReport f = ShowFailure(*p.ad, FailureCode::Closed, "The ad failed to show.");
    Schedule(0, p.ad.get(), [ad = p.ad, kind = p.kind, f] {
      if (!ad->IsDestroyed()) RaiseShowFailed(*ad, kind, f);
    });
  } else {
    // The opening was queued earlier, and jobs are ordered by due time and then by number, so
    // handlers hear of the opening before the end.
    Deliver(p.ad, p.kind, ending);
  }
  return true;
}

void Core::UpdateCountdown(Presentation& p) {
  // Rounds up, so 4.2 seconds left reads 5. The small amount taken off keeps a rounding remainder
  // just above 3 from reading 4, and time overrun reads 0.
  const int s = std::max(0, static_cast<int>(std::ceil(p.info.secondsLeft - 1e-9)));
  // The text is rebuilt only when the whole second changes. shownSecond starts at -1, which no
  // count equals, so the first call fills it.
  if (s == p.shownSecond) return;
  p.shownSecond = s;
  p.countdown = (p.info.rewarded ? "Reward in " : "Ends in ") + std::to_string(s) + " s";
}

void Core::OnFrame(float delta, const engine::Input* input, engine::Vec2Int screen) {
  // Work posted for the game waits while the game is held, and the frame in which the ad ends
  // is still the ad's.
  const bool held = HoldsGame();
  Advance(delta);
  if (shown_) {
    Presentation& p = *shown_;
    // The countdown runs on frame time, which goes on while the game is paused.
    p.info.secondsLeft -= delta;
    bool close = false;
    if (input != nullptr) {
      const Box box = CloseBox(screen);
      for (const engine::PointerEvent& e : input->PointerEvents()) {
        // Input has its origin at the bottom left; the page is laid out from the top left.
        const float y = static_cast<float>(screen.y) - e.position.y;
        // The press and the release may fall in different frames, so the armed state is kept in
        // the presentation. Each new press sets it afresh: one that starts outside and slides onto
        // the control does not close the ad.
        if (e.kind == engine::InputEventKind::PointerDown)
          p.closeArmed = box.Contains(e.position.x, y);
        if (e.kind == engine::InputEventKind::PointerUp && p.closeArmed &&
            box.Contains(e.position.x, y))
          close = true;
      }
    }
    // A close in the very frame the time runs out counts as closed, so it earns no reward.
    // EndFullScreenAd empties shown_, which p refers to, so p must not be used after either
    // ending.
    if (close) {
      EndFullScreenAd(AdEnding::Closed);
    } else if (p.info.secondsLeft <= 0) {
      EndFullScreenAd(AdEnding::Watched);
    } else {
      UpdateCountdown(p);
    }
  }
  if (!held) executor_.RunPending();
  // The network's timeline runs on frames: the next frame comes when its next job is due, or at
  // once while work waits for the main thread.
  if (engine_ != nullptr) {
    const double next = nextDue_.load(std::memory_order_acquire);
    // An infinite due time means nothing is queued. Otherwise the wait is carried over to engine
    // time: a job due at 12.5 with the network at 12.0 wakes the engine in half a second, and an
    // overdue one at once.
    if (next < std::numeric_limits<double>::infinity())
      engine_->WakeAt(engine_->Time() + std::max(0.0, next - Now()));
    if (executor_.HasPending()) engine_->KeepAwake();
  }
}

std::optional<ShownAd> Core::FullScreenAd() const {
  if (!shown_) return std::nullopt;
  // A copy taken now; its secondsLeft does not go on counting.
  return shown_->info;
}

std::vector<ShownBanner> Core::ShownBanners(engine::Vec2Int window) const {
  std::vector<ShownBanner> out;
  for (const auto& weak : banners_) {
    const auto b = weak.lock();
    // The same conditions decide what Draw paints. Dead entries are only skipped here, as this
    // method is const; Draw removes them.
    if (!b || b->IsDestroyed() || !b->IsShown() || !b->IsLoaded()) continue;
    const Box box = BannerBox(b->Size(), b->Anchor(), window);
    out.push_back({b->UnitId(), b->Size().kind, b->Anchor(), box.x, box.y, box.w, box.h});
  }
  return out;
}

void Core::Draw(engine::DrawList& out, engine::Vec2Int window) {
  // Forget leaves the list alone, so this is where destroyed and released banners are taken out of
  // it.
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(),
                                [](const std::weak_ptr<Banner>& w) {
                                  const auto b = w.lock();
                                  return !b || b->IsDestroyed();
                                }),
                 banners_.end());
  const float d = Density(window);
  auto rect = [&](Box b, engine::Color c) {
    engine::UiDraw r;
    r.kind = engine::UiDraw::Kind::Rect;
    r.x = b.x;
    r.y = b.y;
    r.w = b.w;
    r.h = b.h;
    r.color = c;
    out.ui.push_back(r);
  };
  auto text = [&](Box b, const std::string* s, float size, bool bold) {
    engine::UiDraw t;
    t.kind = engine::UiDraw::Kind::Text;
    t.x = b.x;
    t.y = b.y;
    t.w = b.w;
    t.h = b.h;
    // The list stores the pointer, not the words, so each string has to stay in place until the
    // list has been drawn. That is why labels live in their Banner and the ad's texts in shown_,
    // not in locals.
    t.text = s;
    t.fontSize = size;
    t.bold = bold;
    t.color = {1, 1, 1, 1};
    out.ui.push_back(t);
  };
  // Entries go in from back to front: banners first, then the full-screen page that covers them.
  for (const auto& weak : banners_) {
    const auto b = weak.lock();
    if (!b || !b->IsShown() || !b->IsLoaded()) continue;
    const Box box = BannerBox(b->Size(), b->Anchor(), window);
    rect(box, {0.16f, 0.32f, 0.56f, 1});
    // 40% of the height but at most 16 dp: a banner of 50 dp gets 16, one of 30 dp gets 12.
    text(box, &b->label_, std::min(box.h * 0.4f, 16 * d), false);
  }
  if (!shown_) return;
  const Presentation& p = *shown_;
  const float W = static_cast<float>(window.x), H = static_cast<float>(window.y);
  const float unit = std::min(W, H);
  // Rows sit at fractions of the height, while letters follow the shorter side so that they fit a
  // wide window. In 1080 x 1920 the title's row starts at 537.6 with letters of 97.2 pixels.
  rect({0, 0, W, H}, {0.09f, 0.10f, 0.13f, 1});
  text({0, H * 0.28f, W, H * 0.08f}, &p.title, unit * 0.09f, true);
  text({0, H * 0.38f, W, H * 0.06f}, &p.line, unit * 0.05f, false);
  text({0, H * 0.48f, W, H * 0.06f}, &p.countdown, unit * 0.06f, true);
  const Box close = CloseBox(window);
  rect(close, {0.85f, 0.85f, 0.88f, 1});
  // Filled in by hand because the text helper writes in white, which would hardly show on the
  // light control.
  engine::UiDraw label;
  label.kind = engine::UiDraw::Kind::Text;
  label.x = close.x;
  label.y = close.y;
  label.w = close.w;
  label.h = close.h;
  label.text = &p.closeLabel;
  label.fontSize = close.h * 0.4f;
  label.color = {0.1f, 0.1f, 0.12f, 1};
  out.ui.push_back(label);
}

}  // namespace adnet::detail
