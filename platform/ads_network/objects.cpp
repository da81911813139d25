// The ad objects' calls and what the network answers to each.
#include "platform/ads_network/ad_unit_directory.h"
#include "platform/ads_network/core.h"

namespace adnet {

// --- making objects ---

std::shared_ptr<Banner> AdNetwork::NewBanner(std::string unitId, BannerSize size,
                                             BannerPosition anchor) {
  // The caller's pointer is what keeps the banner alive: the network's own list holds it weakly,
  // so a banner the caller lets go of leaves the screen without Destroy.
  auto b = std::make_shared<Banner>(core_, std::move(unitId), size, anchor);
  core_->AddBanner(b);
  return b;
}

std::shared_ptr<Interstitial> AdNetwork::NewInterstitial(std::string unitId) {
  return std::make_shared<Interstitial>(core_, std::move(unitId));
}

std::shared_ptr<RewardedVideo> AdNetwork::NewRewardedVideo(std::string unitId) {
  return std::make_shared<RewardedVideo>(core_, std::move(unitId));
}

void AdNetwork::LoadRewardedInterstitial(const std::string& unitId, const RequestParams& request,
                                         RewardedInterstitialLoaded done) {
  // The core goes in twice: as the one that acts, and as a weak reference for the ad made in the
  // answer. A queued answer therefore does not keep the core alive.
  core_->LoadRewardedInterstitial(core_, unitId, request, std::move(done));
}

void AdNetwork::LoadAppOpen(const std::string& unitId, Orientation orientation,
                            const RequestParams& request, AppOpenLoaded done) {
  core_->LoadAppOpen(core_, unitId, orientation, request, std::move(done));
}

// --- the objects' calls ---

void Banner::Load(const RequestParams& request) {
  // The object holds its core weakly. Once the network is gone, or after Destroy, the call does
  // nothing and raises no event.
  if (auto core = core_.lock(); core && !IsDestroyed())
    core->LoadBanner(shared_from_this(), request);
}

void Banner::Show() {
  if (IsDestroyed()) return;
  // Set before the core is asked, because the job queued by ShowBanner checks it. It also stays
  // set when no ad has loaded yet, so a later load puts the banner on screen by itself.
  shown_.store(true, std::memory_order_release);
  if (auto core = core_.lock()) core->ShowBanner(shared_from_this());
}

void Banner::Hide() {
  // The loaded ad and its paid mark are kept, so the next Show brings the same ad back without a
  // new request or a second payment.
  shown_.store(false, std::memory_order_release);
}

void Banner::MoveTo(BannerPosition anchor) {
  anchor_.store(anchor, std::memory_order_release);
}

void Banner::Destroy() {
  // The exchange lets one call through, so a repeated Destroy is harmless. The flag goes up before
  // Forget: a job already taken off the queue still finds the object destroyed and stays silent.
  if (destroyed_.exchange(true)) return;
  shown_.store(false);
  loaded_.store(false);
  if (auto core = core_.lock()) core->Forget(*this);
}

void Interstitial::Load(const RequestParams& request) {
  if (auto core = core_.lock(); core && !IsDestroyed())
    core->LoadInterstitial(shared_from_this(), request);
}

void Interstitial::Show() {
  // The kind must match this class, because the presenter picks the type it casts to from the kind
  // alone.
  if (auto core = core_.lock(); core && !IsDestroyed())
    core->ShowFullScreen(shared_from_this(), detail::FullScreenKind::Interstitial);
}

void Interstitial::Destroy() {
  if (destroyed_.exchange(true)) return;
  loaded_.store(false);
  if (auto core = core_.lock()) core->Forget(*this);
}

void RewardedVideo::Load(const RequestParams& request) {
  if (auto core = core_.lock(); core && !IsDestroyed())
    core->LoadRewardedVideo(shared_from_this(), request);
}

void RewardedVideo::Show() {
  if (auto core = core_.lock(); core && !IsDestroyed())
    core->ShowFullScreen(shared_from_this(), detail::FullScreenKind::Rewarded);
}

void RewardedVideo::Destroy() {
  if (destroyed_.exchange(true)) return;
  loaded_.store(false);
  if (auto core = core_.lock()) core->Forget(*this);
}

void RewardedInterstitial::Show(RewardCallback onReward) {
  auto core = core_.lock();
  if (!core || IsDestroyed()) return;
  // Stored before the ad goes up, so it is in place when the ending is delivered. It is called
  // only if the ad was watched to its end.
  onReward_ = std::move(onReward);
  core->ShowFullScreen(shared_from_this(), detail::FullScreenKind::RewardedInterstitial);
}

void RewardedInterstitial::Destroy() {
  if (destroyed_.exchange(true)) return;
  loaded_.store(false);
  if (auto core = core_.lock()) core->Forget(*this);
}

void AppOpenAd::Show() {
  if (auto core = core_.lock(); core && !IsDestroyed())
    core->ShowFullScreen(shared_from_this(), detail::FullScreenKind::AppOpen);
}

void AppOpenAd::Destroy() {
  if (destroyed_.exchange(true)) return;
  loaded_.store(false);
  if (auto core = core_.lock()) core->Forget(*this);
}

// --- what the network does with them ---

namespace detail {

void Core::LoadBanner(const std::shared_ptr<Banner>& b, const RequestParams& request) {
  // The banner is the job's owner, so Forget can drop the answer, and the captured pointer keeps
  // it alive until then.
  Request(b->UnitId(), "banner", request, b.get(), [this, b](const FailureReport* failure) {
    if (b->IsDestroyed()) return;
    if (failure != nullptr) {
      // A failed reload takes the banner off the screen, unlike LoadKeeping, where a failure
      // leaves an earlier ad ready.
      b->loaded_.store(false, std::memory_order_release);
      b->LoadFailed.Raise(*failure);
      return;
    }
    // Each loaded ad may be paid for once. The mark is cleared before the banner counts as loaded,
    // so a Show from another thread that sees the new ad does not see the old mark.
    b->paidOnce_.store(false);
    b->loaded_.store(true, std::memory_order_release);
    b->Loaded.Raise();
    // The exchange decides between this line and the job of ShowBanner. If Show is called while
    // Loaded is being raised, both reach their check, the first raises Paid and the other finds
    // the mark set.
    if (b->IsShown() && !b->paidOnce_.exchange(true)) b->Paid.Raise(Paid());
  });
}

void Core::ShowBanner(const std::shared_ptr<Banner>& b) {
  // With nothing loaded there is nothing to pay for yet: the load's answer finds the banner shown
  // and raises Paid itself.
  if (!b->IsLoaded() || b->paidOnce_.load()) return;
  // Queued so that Paid is not raised inside the caller's Show. By the time it runs the banner may
  // be hidden, destroyed or already paid, hence the checks again.
  Schedule(0, b.get(), [this, b] {
    if (!b->IsDestroyed() && b->IsShown() && b->IsLoaded() && !b->paidOnce_.exchange(true))
      b->Paid.Raise(Paid());
  });
}

template <class Ad>
void Core::LoadKeeping(const std::shared_ptr<Ad>& ad, const char* kind,
                       const RequestParams& request) {
  Request(ad->UnitId(), kind, request, ad.get(), [ad](const FailureReport* failure) {
    if (ad->IsDestroyed()) return;
    if (failure != nullptr) {
      // loaded_ is left as it was, so an ad from an earlier load can still be shown.
      ad->LoadFailed.Raise(*failure);
      return;
    }
    // Set before Loaded is raised, so that a handler can call Show at once. ShowFullScreen clears
    // it again: one load serves one showing.
    ad->loaded_.store(true, std::memory_order_release);
    ad->Loaded.Raise();
  });
}

void Core::LoadInterstitial(const std::shared_ptr<Interstitial>& ad, const RequestParams& request) {
  LoadKeeping(ad, "interstitial", request);
}

void Core::LoadRewardedVideo(const std::shared_ptr<RewardedVideo>& ad,
                             const RequestParams& request) {
  LoadKeeping(ad, "rewarded", request);
}

void Core::LoadRewardedInterstitial(std::weak_ptr<Core> self, const std::string& unitId,
                                    const RequestParams& request, RewardedInterstitialLoaded done) {
  // There is no owner, because the ad object does not exist until the answer comes.
  Request(unitId, "rewarded-interstitial", request, nullptr,
          [self = std::move(self), unitId, done = std::move(done)](const FailureReport* failure) {
            if (!done) return;
            if (failure != nullptr) {
              done(nullptr, failure);
              return;
            }
            // The callback gets the one strong reference to the ad. If it does not keep it, the ad
            // is gone when the answer ends.
            auto ad = std::make_shared<RewardedInterstitial>(self, unitId);
            ad->loaded_.store(true, std::memory_order_release);
            done(std::move(ad), nullptr);
          });
}

void Core::LoadAppOpen(std::weak_ptr<Core> self, const std::string& unitId, Orientation orientation,
                       const RequestParams& request, AppOpenLoaded done) {
  Request(unitId, "app-open", request, nullptr,
          [self = std::move(self), unitId, orientation,
           done = std::move(done)](const FailureReport* failure) {
            if (!done) return;
            if (failure != nullptr) {
              done(nullptr, failure);
              return;
            }
            auto ad = std::make_shared<AppOpenAd>(self, unitId, orientation);
            ad->loaded_.store(true, std::memory_order_release);
            done(std::move(ad), nullptr);
          });
}

void Core::AddBanner(const std::shared_ptr<Banner>& b) {
  std::string label = "Test ad";
  if (ThreadNetwork() == nullptr) {
    // A unit the directory knows as format "banner" and tier "high" reads "Test ad · banner high";
    // an unknown one keeps "Test ad".
    if (const auto* e = AdUnits().Describe(b->UnitId())) label += " · " + e->format + " " + e->tier;
  }
  b->label_ = std::move(label);
  // banners_ belongs to the main thread, so a call made from within a network answer must not
  // touch it.
  if (ThreadNetwork() == nullptr) banners_.push_back(b);
}

// Ends the ad's part without further events: its queued jobs are dropped, and a showing ad is
// removed without going through EndFullScreenAd, so neither a closing nor a reward follows. shown_
// may hold the last reference, so the ad must not be used after the reset.
void Core::Forget(AdObject& ad) {
  DropOwner(&ad);
  if (ThreadNetwork() == nullptr && shown_ && shown_->ad.get() == &ad) {
    shown_.reset();
    SetHeld(false);
  }
}

}  // namespace detail
}  // namespace adnet
