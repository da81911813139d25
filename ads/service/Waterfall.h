#pragma once
// The one waterfall of the ad service and the table that tells its formats apart. A format has
// three tiers (High, Medium, Low); for each step (load, show, hide, and each report of the
// network) the table gives, per tier, the lines and events to write and the rules to follow.
#include <array>
#include <cstdint>
#include <string>

#include "ads/api/AdTypes.h"
#include "ads/service/AdNetworkPort.h"
#include "ads/service/AdmobGAEvents.h"
#include "platform/engine/event.h"

class AdmobAdsManagerZV;

namespace adsvc {

inline constexpr AdmobGAEvents kNoEvent = static_cast<AdmobGAEvents>(-1);
inline constexpr int kTiers = 3;

// The formats with a waterfall, in table order.
enum class FormatId : int32_t {
  Interstitial,
  Video,
  LeftBanner,
  RightBanner,
  AdaptiveBanner,
  SmartBanner,
  MediumBanner,
  Rewarded,
  RewardedInterstitial,
  Count
};

// How a report moves the tier flags.
enum class FlagMove : uint8_t {
  Keep,
  Self,      // this tier alone
  Next,      // the next tier alone
  NextKeep,  // clear this tier, set the next; the third flag stays as it is
  High,      // High alone
};
// What a report does to the tier's ad object.
enum class ObjectMove : uint8_t {
  Keep,
  Replace,      // destroy it, store a new object for the tier's unit (no handlers)
  ReplaceBind,  // the same, with the tier's handlers attached to the new object
  Renew,        // store a new object for the unit, without destroying the old one
};
enum class Readiness : uint8_t { Keep, Set, Clear };
enum class RewardCall : uint8_t { None, BeforeEvent, AfterEvent };
enum class Fall : uint8_t { None, ToMedium, ToLow };

// A status to write, or none.
inline constexpr int8_t kKeepStatus = -1;
constexpr int8_t St(AdLoadingStatus s) {
  return static_cast<int8_t>(s);
}

// The work of one report on one tier.
struct Work {
  bool attached = false;  // whether the tier's handler set listens to this report at all
  bool flagTest = true;   // the guarded part runs only while the tier's flag is set
  // Written whatever the flags, first:
  int8_t statusAlways = kKeepStatus;
  const char* alwaysLine = nullptr;
  AdmobGAEvents alwaysEvent = kNoEvent;
  // The guarded part:
  int8_t status = kKeepStatus;
  const char* line = nullptr;
  bool withReport = false;  // the line is followed by the failure report's text form
  AdmobGAEvents event = kNoEvent;
  bool eventFirst = false;
  RewardCall reward = RewardCall::None;
  bool unsubscribe = false;  // High from the fall-to-Medium event, Medium from fall-to-Low
  FlagMove flags = FlagMove::Keep;
  bool raise = false;  // raise the next tier's fall event when it has subscribers
  ObjectMove object = ObjectMove::Keep;
  Readiness ready = Readiness::Keep;
  bool reload = false;  // ask the format's own load operation again
  // Written by the network's callback itself, before the work is posted; "{0}" is the error's
  // message.
  const char* directLine = nullptr;

  // Builders, so that a table entry reads as one line.
  constexpr Work On() const {
    return With([](Work& w) { w.attached = true; });
  }
  constexpr Work NoFlagTest() const {
    return With([](Work& w) { w.flagTest = false; });
  }
  constexpr Work Always(int8_t s, const char* l = nullptr, AdmobGAEvents e = kNoEvent) const {
    return With([&](Work& w) {
      w.statusAlways = s;
      w.alwaysLine = l;
      w.alwaysEvent = e;
    });
  }
  constexpr Work Status(AdLoadingStatus s) const {
    return With([&](Work& w) { w.status = St(s); });
  }
  constexpr Work Say(const char* l, AdmobGAEvents e = kNoEvent) const {
    return With([&](Work& w) {
      w.line = l;
      w.event = e;
    });
  }
  constexpr Work SayReport(const char* l, AdmobGAEvents e) const {
    return Say(l, e).With([](Work& w) { w.withReport = true; });
  }
  constexpr Work EventFirst() const {
    return With([](Work& w) { w.eventFirst = true; });
  }
  constexpr Work Reward(RewardCall r) const {
    return With([&](Work& w) { w.reward = r; });
  }
  constexpr Work Unsub() const {
    return With([](Work& w) { w.unsubscribe = true; });
  }
  constexpr Work Flags(FlagMove f) const {
    return With([&](Work& w) { w.flags = f; });
  }
  constexpr Work Raise() const {
    return With([](Work& w) { w.raise = true; });
  }
  constexpr Work Object(ObjectMove o) const {
    return With([&](Work& w) { w.object = o; });
  }
  constexpr Work Ready(Readiness r) const {
    return With([&](Work& w) { w.ready = r; });
  }
  constexpr Work Reload() const {
    return With([](Work& w) { w.reload = true; });
  }
  constexpr Work Direct(const char* l) const {
    return With([&](Work& w) { w.directLine = l; });
  }

 private:
  template <class F>
  constexpr Work With(F f) const {
    Work w = *this;
    f(w);
    return w;
  }
};
using TierWork = std::array<Work, kTiers>;

// How a load request finds the tier's ad object.
enum class LoadObjects : uint8_t {
  Existing,           // the object made at start-up (made here when it is missing)
  NewView,            // a new banner view at each request; the old one is only let go
  NewViewDestroyOld,  // the same, destroying the old view first
  Callback,           // the network hands a new object to the completion callback
};

struct LoadTier {
  const char* line = nullptr;
  AdmobGAEvents event = kNoEvent;
  Fall subscribe = Fall::None;
  Fall unsubscribe = Fall::None;
  const char* bindLine = nullptr;
};

struct LoadRules {
  bool gateInit = true;
  bool gateAdsStatus = true;
  bool gateRemoteConfig = true;
  bool setsLoading = true;
  bool everySetFlag = false;  // each set flag gets its own request (not only the first)
  LoadObjects objects = LoadObjects::Existing;
  BannerSize size = BannerSize::Standard;
  BannerPosition anchor = BannerPosition::Top;
};

struct ShowTier {
  const char* line = nullptr;
  AdmobGAEvents event = kNoEvent;
  const char* willLine = nullptr;
  AdmobGAEvents willEvent = kNoEvent;
  const char* missingLine = nullptr;  // banners: the tier has no view
  bool loadWhenMissing = false;
};

enum class HideLine : uint8_t { IfDisplayed, Always, PerView, CurrentTierOnly };

struct ShowRules {
  bool gateInit = true;
  bool gateBanner = false;
  const char* offlineLine = nullptr;  // written, with offlineEvent, in place of the show call
  AdmobGAEvents offlineEvent = kNoEvent;
  bool storeReward = false;
  bool readyByFlag = false;  // readiness from the tier's loaded flag, not the object's answer
  // Banners:
  bool hideAllFirst = false;    // run the whole hide operation before choosing the tier
  bool hideBeforeShow = false;  // hide the view, then show it
  const char* errorPrefix = nullptr;
  HideLine hide = HideLine::IfDisplayed;
  const char* hideLine = nullptr;
};

// Where a format's state lives: fields of the manager and process-wide (per thread) statics.
struct FormatState {
  std::array<adsvc::NetworkAdPtr AdmobAdsManagerZV::*, kTiers> objects{};
  std::array<std::string AdmobId::*, kTiers> units{};
  void (AdmobAdsManagerZV::*ownLoad)() = nullptr;
  std::array<bool*, kTiers> flags{};
  AdLoadingStatus* status = nullptr;
  engine::Event<>* toMedium = nullptr;
  engine::Event<>* toLow = nullptr;
  // Readiness: a process-wide flag, or a field of the manager, per tier (or none).
  std::array<bool*, kTiers> readyStatic{};
  std::array<bool AdmobAdsManagerZV::*, kTiers> readyField{};
  bool AdmobAdsManagerZV::*displayed = nullptr;
};

struct FormatTable {
  const char* name = nullptr;
  AdFormat format = AdFormat::Interstitial;
  LoadRules load;
  std::array<LoadTier, kTiers> loadTiers;
  ShowRules show;
  std::array<ShowTier, kTiers> showTiers;
  // By AdEventKind: Loaded, FailedToLoad, Opening, Closed, FailedToShow, EarnedReward, Paid.
  std::array<TierWork, 7> works;
  FormatState state;

  const Work& WorkFor(AdEventKind kind, int tier) const {
    return works[static_cast<size_t>(kind)][static_cast<size_t>(tier)];
  }
};

// The tables, bound to this thread's process-wide state (main thread).
const FormatTable& Table(FormatId id);
// The same rules and texts without the state (any thread).
const FormatTable& Rules(FormatId id);

// "ZV >> ..." with "{0}" replaced by the text.
std::string Fill(const char* pattern, const std::string& text);

}  // namespace adsvc
