// The one waterfall: load, show, hide and the work of every report, for every format, driven by
// the format's table (WaterfallTables.cpp).
#include <exception>

#include "ads/service/AdmobAdsManagerZV.h"
#include "ads/service/Poster.h"
#include "ads/service/Waterfall.h"
#include "core/prefs/ConstantsZV.h"
#include "tools/Logging.h"

using adsvc::AdEventKind;
using adsvc::FormatId;
using adsvc::FormatTable;
using adsvc::kTiers;
using adsvc::Work;

namespace {

// kNoEvent marks a table entry without an event, so callers pass entries on unchecked.
void Say(AdmobGAEvents event) {
  if (event != adsvc::kNoEvent) AdmobGA_Helper::GA_Log(event);
}
void Say(const char* line) {
  if (line != nullptr) Logging::Log(line);
}

// The first set flag, or -1.
int CurrentTier(const FormatTable& f) {
  // Tiers are tried from High down, so flags {false, true, true} give 1.
  for (int t = 0; t < kTiers; ++t) {
    if (*f.state.flags[t]) return t;
  }
  return -1;
}

// A null result means there is nothing to subscribe or raise, either because of Fall::None or
// because the format's table has no such event.
engine::Event<>* FallEvent(const FormatTable& f, adsvc::Fall fall) {
  switch (fall) {
    case adsvc::Fall::ToMedium:
      return f.state.toMedium;
    case adsvc::Fall::ToLow:
      return f.state.toLow;
    case adsvc::Fall::None:
      break;
  }
  return nullptr;
}

}  // namespace

// Replaces the first "{0}" only, and a pattern without it comes back unchanged. The pattern must
// not be null, since a std::string is built from it.
std::string adsvc::Fill(const char* pattern, const std::string& text) {
  std::string s = pattern;
  const size_t at = s.find("{0}");
  if (at != std::string::npos) s.replace(at, 3, text);
  return s;
}

// Resolves the table's pointer-to-member on this manager. The reference lets callers assign a new
// object straight into the field; tier must be 0 to 2.
adsvc::NetworkAdPtr& AdmobAdsManagerZV::Slot(const FormatTable& f, int tier) {
  return this->*f.state.objects[tier];
}

// The process-wide flag wins over the manager's field. A format with neither must not get here,
// because the null member pointer would be dereferenced.
bool& AdmobAdsManagerZV::ReadyFlag(const FormatTable& f, int tier) {
  if (bool* b = f.state.readyStatic[tier]) return *b;
  return this->*f.state.readyField[tier];
}

// Tier 0 stands for the whole format: a table gives readiness flags to its tiers together or not
// at all.
bool AdmobAdsManagerZV::HasReadyFlag(const FormatTable& f) {
  return f.state.readyStatic[0] != nullptr || f.state.readyField[0] != nullptr;
}

// Makes an object for the tier's unit without storing or binding it; both are left to the caller.
// Callback formats get null, because their object arrives with the load result.
adsvc::NetworkAdPtr AdmobAdsManagerZV::NewObject(FormatId id, int tier) {
  const FormatTable& f = adsvc::Table(id);
  const std::string& unit = (*ADMOB_ID).*f.state.units[tier];
  switch (f.load.objects) {
    case adsvc::LoadObjects::Existing:
      return f.format == adsvc::AdFormat::Rewarded ? Network().NewRewarded(unit)
                                                   : Network().NewInterstitial(unit);
    case adsvc::LoadObjects::NewView:
    case adsvc::LoadObjects::NewViewDestroyOld:
      return Network().NewBanner(unit, f.load.size, f.load.anchor);
    case adsvc::LoadObjects::Callback:
      break;
  }
  return nullptr;
}

// Uses one of three sources: with readyByFlag, a tier that has both an object and its flag set;
// otherwise the format's readiness flag if it has one; otherwise the current tier's object itself.
bool AdmobAdsManagerZV::Ready(FormatId id) {
  const FormatTable& f = adsvc::Table(id);
  if (f.show.readyByFlag) {
    for (int t = 0; t < kTiers; ++t) {
      if (Slot(f, t) && ReadyFlag(f, t)) return true;
    }
    return false;
  }
  if (HasReadyFlag(f)) return ReadyFlag(f, 0);
  // The current tier's object; Low when no flag is set.
  const int tier = CurrentTier(f) < 0 ? kTiers - 1 : CurrentTier(f);
  const adsvc::NetworkAdPtr& o = Slot(f, tier);
  return o && o->IsLoaded();
}

// Passes the gates, then sends a request for the first tier whose flag is set, or for each set
// tier with everySetFlag. With no flag set, nothing is requested. The reports come back through
// Bind or LoadByCallback and end in RunOnce, which moves the flags for the next load.
void AdmobAdsManagerZV::Load(FormatId id) {
  const FormatTable& f = adsvc::Table(id);
  const adsvc::LoadRules& r = f.load;
  if (r.gateInit && !isAdmobInitialized) return;
  if (Ready(id)) return;
  if (*f.state.status == AdLoadingStatus::Loading) return;
  if (r.gateRemoteConfig && ConstantsZV::adsRemoteConfigStatus == "0") return;
  if (r.gateAdsStatus && adsStatus == AdType::NOAds) return;
  if (!Network().Online()) return;
  for (int tier = 0; tier < kTiers; ++tier) {
    if (!*f.state.flags[tier]) continue;
    const adsvc::LoadTier& lt = f.loadTiers[tier];
    // Removal comes before adding, so a tier naming the same event in both fields ends up
    // subscribed. Both precede the request, so a failure report that raises the fall event finds
    // its subscriber.
    if (engine::Event<>* e = FallEvent(f, lt.unsubscribe)) e->Remove(this, f.state.ownLoad);
    if (engine::Event<>* e = FallEvent(f, lt.subscribe)) e->Add(this, f.state.ownLoad);
    Say(lt.line);
    Say(lt.event);
    const adsvc::AdRequest request = Request();
    adsvc::NetworkAdPtr& slot = Slot(f, tier);
    switch (r.objects) {
      case adsvc::LoadObjects::Existing:
        // An object missing at load time (the video interstitial before its first show, the
        // interstitial after a start-up that made none) is made here for the tier's unit.
        if (!slot) slot = NewObject(id, tier);
        break;
      case adsvc::LoadObjects::NewViewDestroyOld:
        if (slot) slot->Destroy();
        slot = NewObject(id, tier);
        break;
      case adsvc::LoadObjects::NewView:
        slot = NewObject(id, tier);  // the old view is let go, neither hidden nor destroyed
        break;
      case adsvc::LoadObjects::Callback:
        // The slot keeps its old content until the result is posted to the main thread, which is
        // why the bind and load below leave this case out.
        LoadByCallback(id, tier, request);
        break;
    }
    if (r.objects != adsvc::LoadObjects::Callback && slot) {
      // Handlers go on before the request so that its reports are heard. Binding a reused object
      // again adds a handler set instead of a second connection.
      Bind(id, tier);
      slot->Load(request);
    }
    // From here the status test at the top turns further loads away until a report's work writes
    // another status. It does not stop this loop, so everySetFlag still reaches the remaining
    // tiers.
    if (r.setsLoading) *f.state.status = AdLoadingStatus::Loading;
    if (!r.everySetFlag) break;
  }
}

// Shows the current tier's object if it is loaded. The online test chooses the texts and whether
// the delegate is stored; either way control goes on to the readiness test.
void AdmobAdsManagerZV::Show(FormatId id, RewardUserDelegate* onReward) {
  const FormatTable& f = adsvc::Table(id);
  if (f.show.gateInit && !isAdmobInitialized) return;
  const int tier = CurrentTier(f);
  if (tier < 0) return;
  const adsvc::ShowTier& st = f.showTiers[tier];
  if (f.show.offlineLine != nullptr && !Network().Online()) {
    Say(f.show.offlineLine);
    Say(f.show.offlineEvent);
  } else {
    Say(st.line);
    // Moves the delegate out of the caller's object; a null pointer leaves the one stored earlier
    // in place.
    if (f.show.storeReward && onReward != nullptr) NotifyReward = std::move(*onReward);
    Say(st.event);
  }
  const adsvc::NetworkAdPtr& o = Slot(f, tier);
  const bool loaded = o && (f.show.readyByFlag ? ReadyFlag(f, tier) : o->IsLoaded());
  if (!loaded) return;
  Say(st.willLine);
  Say(st.willEvent);
  if (id == FormatId::Rewarded) {
    // The reward of this video pays the delegate handed with this show, whatever later shows
    // store in NotifyReward.
    rewardFrom_ = o;
    // Copied before Show() so that the reports of this showing find their delegate, and a later
    // change of NotifyReward does not reach it.
    rewardTo_ = NotifyReward;
    rewardGiven_ = false;
  }
  o->Show();
}

// Shows the current tier's view at the given position, or starts a load when the tier has none and
// its table asks for that. Standard exceptions end in the log and do not reach the caller.
void AdmobAdsManagerZV::ShowBanner(FormatId id, BannerPosition position) {
  const FormatTable& f = adsvc::Table(id);
  if (!isAdmobInitialized || !isAdmobBannerInitialized) return;
  try {
    // Must run before the displayed flag is set below, because hiding clears that flag.
    if (f.show.hideAllFirst) HideBanner(id);
    const int tier = CurrentTier(f);
    if (tier < 0) return;
    const adsvc::ShowTier& st = f.showTiers[tier];
    Say(st.line);
    Say(st.event);
    // Held by value, so the view stays alive through the calls below even if the slot is given
    // another object meanwhile.
    const adsvc::NetworkAdPtr o = Slot(f, tier);
    if (o) {
      if (f.state.displayed != nullptr) this->*f.state.displayed = true;
      Say(st.willLine);
      if (f.show.hideBeforeShow) o->Hide();
      o->Show();
      o->Move(position);
    } else {
      Say(st.missingLine);
      if (st.loadWhenMissing) (this->*f.state.ownLoad)();
    }
  } catch (const std::exception& e) {
    Logging::Log(std::string(f.show.errorPrefix) + e.what());
  }
}

// Hides the format's existing views, or just the current tier's with CurrentTierOnly. The other
// modes differ only in the line: with three views PerView writes it three times, Always once.
void AdmobAdsManagerZV::HideBanner(FormatId id) {
  const FormatTable& f = adsvc::Table(id);
  if (!isAdmobBannerInitialized) return;
  bool* displayed = f.state.displayed != nullptr ? &(this->*f.state.displayed) : nullptr;
  switch (f.show.hide) {
    case adsvc::HideLine::IfDisplayed:
      // The displayed flag decides about the line alone; the loop below hides the views in either
      // case.
      if (displayed != nullptr && *displayed) Say(f.show.hideLine);
      break;
    case adsvc::HideLine::Always:
      Say(f.show.hideLine);
      break;
    case adsvc::HideLine::CurrentTierOnly: {
      const int tier = CurrentTier(f);
      if (tier >= 0 && Slot(f, tier)) {
        Say(f.show.hideLine);
        Slot(f, tier)->Hide();
      }
      // Leaves before the loop, so the other tiers' views and the displayed flag stay as they are.
      return;
    }
    case adsvc::HideLine::PerView:
      break;
  }
  for (int t = 0; t < kTiers; ++t) {
    const adsvc::NetworkAdPtr& o = Slot(f, t);
    if (!o) continue;
    if (f.show.hide == adsvc::HideLine::PerView) Say(f.show.hideLine);
    o->Hide();
    if (displayed != nullptr) *displayed = false;
  }
}

void AdmobAdsManagerZV::Bind(FormatId id, int tier) {
  const FormatTable& f = adsvc::Table(id);
  Say(f.loadTiers[tier].bindLine);
  BindObject(id, tier, Slot(f, tier));
}

void AdmobAdsManagerZV::BindObject(FormatId id, int tier, const adsvc::NetworkAdPtr& object) {
  if (!object) return;
  // fetch_add returns the count before the call. The first bind sees 0 and connects; a second sees
  // 1 and stops, leaving the count at 2, so each later report does its work twice.
  if (object->handlerSets.fetch_add(1) > 0) return;
  // One connection per object; each report runs the tier's work once per handler set.
  std::weak_ptr<adsvc::NetworkAd> weak = object;
  engine::Ref<AdmobAdsManagerZV> self = this;
  std::shared_ptr<adsvc::Poster> poster = poster_;
  // The callback holds the object weakly, since a strong pointer stored inside the object's own
  // connection would keep it alive forever. If the object is gone, the report counts for one
  // handler set and carries a null source.
  object->Connect([weak, self, poster, id, tier](const adsvc::AdReport& report) {
    const std::shared_ptr<adsvc::NetworkAd> o = weak.lock();
    Deliver(poster, self, id, tier, report, o ? o->handlerSets.load() : 1, o.get());
  });
}

// First half of a report's path, run on whatever thread the network calls from. It reads Rules,
// not Table, because the tables are bound to the main thread's state, and leaves everything that
// touches the manager to the posted Run.
void AdmobAdsManagerZV::Deliver(const std::shared_ptr<adsvc::Poster>& poster,
                                engine::Ref<AdmobAdsManagerZV> self, FormatId id, int tier,
                                const adsvc::AdReport& report, int sets,
                                const adsvc::NetworkAd* from) {
  const Work& w = adsvc::Rules(id).WorkFor(report.kind, tier);
  if (!w.attached || !poster) return;
  if (w.directLine != nullptr) {
    for (int i = 0; i < sets; ++i) Logging::Log(adsvc::Fill(w.directLine, report.message));
  }
  // The report is captured by value because the caller's reference ends before the post runs. The
  // raw pointer from serves only as an identity to compare in Run and must not be dereferenced, as
  // its object may be gone by then.
  poster->Post([self, id, tier, report, sets, from] {
    if (AdmobAdsManagerZV* m = self.get()) m->Run(id, tier, report, sets, from);
  });
}

// Sends a report handed in by a direct call down the same path as the network's own, as one
// handler set with the slot's present object as its source. The kind argument overrides the one in
// the report.
void AdmobAdsManagerZV::Handle(FormatId id, int tier, AdEventKind kind, adsvc::AdReport report) {
  Network();
  report.kind = kind;
  Deliver(poster_, this, id, tier, report, 1, Slot(adsvc::Table(id), tier).get());
}

// Each entry of the handler list becomes a method that forwards its report to Handle with a fixed
// format, tier and report kind.
#define ZV_DEFINE_HANDLER(name, format, tier, report)       \
  void AdmobAdsManagerZV::name(const adsvc::AdReport& r) {  \
    Handle(FormatId::format, tier, AdEventKind::report, r); \
  }
ZV_TIER_HANDLERS(ZV_DEFINE_HANDLER)
#undef ZV_DEFINE_HANDLER
#define ZV_DEFINE_BIND(name, format, tier) \
  void AdmobAdsManagerZV::name() {         \
    Bind(FormatId::format, tier);          \
  }
ZV_BIND_OPERATIONS(ZV_DEFINE_BIND)
#undef ZV_DEFINE_BIND

void AdmobAdsManagerZV::Run(FormatId id, int tier, const adsvc::AdReport& report, int sets,
                            const adsvc::NetworkAd* from) {
  const FormatTable& f = adsvc::Table(id);
  const Work& w = f.WorkFor(report.kind, tier);
  if (!w.attached) return;
  // A rewarded video's reward belongs to the ad last shown and is given once; the other
  // rewarding report (a rewarded interstitial's dismissal) rewards once per report.
  const bool earned = report.kind == AdEventKind::EarnedReward;
  // An EarnedReward report counts only if it comes from the object of the last show and that show
  // has not paid yet. Other kinds pass untested.
  const bool owed = !earned || (from != nullptr && from == rewardFrom_.get() && !rewardGiven_);
  // Starting at true blocks the reward step in RunOnce. The variable is shared by all passes, so
  // two handler sets still pay once.
  bool rewarded = !owed;
  for (int i = 0; i < sets; ++i) RunOnce(id, tier, w, report, rewarded);
  if (earned && owed) {
    // The flags moved before the report came (the close was reported first): the reward
    // work was skipped, but the player watched to the end.
    if (!rewarded) GiveReward(id);
    // Turns away a repeated reward report until the next show resets it.
    rewardGiven_ = true;
    rewardTo_ = nullptr;
  }
}

// Calls the delegate and keeps its exceptions inside, so the steps that follow in RunOnce (flags,
// fall event, reload) still happen.
void AdmobAdsManagerZV::GiveReward(FormatId id) {
  // A rewarded video pays the delegate of its own show; the rewarded interstitial the one
  // stored last.
  const RewardUserDelegate notify = id == FormatId::Rewarded ? rewardTo_ : NotifyReward;
  if (!notify) return;
  try {
    notify();
  } catch (const std::exception& e) {
    const std::string what = e.what();
    Logging::Log("Reward callback failed: " + (what.empty() ? "an error without a message" : what));
  } catch (...) {
    Logging::Log("Reward callback failed: an error that is not a standard exception");
  }
}

// Does one handler set's work in a fixed order: the unguarded part, the flag test, then status,
// readiness, subscriptions, object, texts and reward, flags, fall event and reload. Later steps
// rely on the earlier ones.
void AdmobAdsManagerZV::RunOnce(FormatId id, int tier, const Work& w, const adsvc::AdReport& report,
                                bool& rewarded) {
  const FormatTable& f = adsvc::Table(id);
  const adsvc::FormatState& s = f.state;
  if (w.statusAlways != adsvc::kKeepStatus)
    *s.status = static_cast<AdLoadingStatus>(w.statusAlways);
  Say(w.alwaysLine);
  Say(w.alwaysEvent);
  // This also stops repeated passes. For tier 0 with two sets and FlagMove::Next, the first pass
  // turns {true, false, false} into {false, true, false}, so the second ends here and the fall
  // event is not raised twice.
  if (w.flagTest && !*s.flags[tier]) return;
  if (w.status != adsvc::kKeepStatus) *s.status = static_cast<AdLoadingStatus>(w.status);
  if (w.ready != adsvc::Readiness::Keep) ReadyFlag(f, tier) = w.ready == adsvc::Readiness::Set;
  // Drops this tier's fall subscription so that a later raise does not start another load. Low has
  // no tier below it and so nothing to remove.
  if (w.unsubscribe) {
    if (tier == 0) s.toMedium->Remove(this, s.ownLoad);
    if (tier == 1) s.toLow->Remove(this, s.ownLoad);
  }
  adsvc::NetworkAdPtr& slot = Slot(f, tier);
  switch (w.object) {
    case adsvc::ObjectMove::Keep:
      break;
    case adsvc::ObjectMove::Replace:
    case adsvc::ObjectMove::ReplaceBind:
      if (slot) slot->Destroy();
      slot = NewObject(id, tier);
      // Bind reads the slot, so the new object has to be stored first.
      if (w.object == adsvc::ObjectMove::ReplaceBind) Bind(id, tier);
      break;
    case adsvc::ObjectMove::Renew:
      // The old object is merely released from the slot; another holder, such as rewardFrom_ after
      // a show, can keep it alive.
      slot = NewObject(id, tier);
      break;
  }
  // The caller's reward: once per report, however many handler sets heard it.
  auto reward = [&] {
    if (rewarded) return;
    rewarded = true;
    GiveReward(id);
  };
  const std::string line =
      w.line == nullptr ? std::string() : w.line + (w.withReport ? report.text : std::string());
  if (w.eventFirst) Say(w.event);
  if (w.line != nullptr) Logging::Log(line);
  // With eventFirst the event is already written at this point, so both reward settings then pay
  // after it.
  if (w.reward == adsvc::RewardCall::BeforeEvent) reward();
  if (!w.eventFirst) Say(w.event);
  if (w.reward == adsvc::RewardCall::AfterEvent) reward();
  bool* const* flags = s.flags.data();
  // Sets one flag and clears the others: alone(1) gives {false, true, false}.
  auto alone = [&](int t) {
    for (int i = 0; i < kTiers; ++i) *flags[i] = i == t;
  };
  switch (w.flags) {
    case adsvc::FlagMove::Keep:
      break;
    case adsvc::FlagMove::Self:
      alone(tier);
      break;
    case adsvc::FlagMove::Next:
      // Low has no next tier and stays selected: tier 0 leads to alone(1), tier 2 to alone(2).
      alone(tier + 1 < kTiers ? tier + 1 : tier);
      break;
    case adsvc::FlagMove::NextKeep:
      // From tier 0, {true, false, true} becomes {false, true, true}. On Low nothing changes.
      if (tier + 1 < kTiers) {
        *flags[tier] = false;
        *flags[tier + 1] = true;
      }
      break;
    case adsvc::FlagMove::High:
      alone(0);
      break;
  }
  // Comes after the flag move because the subscribed load picks its tier from the flags; raised
  // earlier, it would see the failed tier still selected.
  if (w.raise) {
    engine::Event<>* next = tier == 0 ? s.toMedium : tier == 1 ? s.toLow : nullptr;
    if (next != nullptr && next->HasSubscribers()) next->Raise();
  }
  // Kept last so that the load sees the new status, flags and object.
  if (w.reload) (this->*s.ownLoad)();
}

// Captures a Ref and the poster instead of this, because the answer can come after the component
// is gone.
void AdmobAdsManagerZV::LoadByCallback(FormatId id, int tier, const adsvc::AdRequest& request) {
  engine::Ref<AdmobAdsManagerZV> self = this;
  std::shared_ptr<adsvc::Poster> poster = poster_;
  Network().LoadRewardedInterstitial((*ADMOB_ID).*adsvc::Table(id).state.units[tier], request,
                                     [self, poster, tier](adsvc::LoadResult result) {
                                       RewardedInterstitialLoaded(poster, self, tier,
                                                                  std::move(result));
                                     });
}

// Handles the completion of a callback load. Only the failure line is written at once; storing and
// binding the object wait for the main thread. The table must supply that directLine, since Fill
// cannot take null.
void AdmobAdsManagerZV::RewardedInterstitialLoaded(const std::shared_ptr<adsvc::Poster>& poster,
                                                   engine::Ref<AdmobAdsManagerZV> self, int tier,
                                                   adsvc::LoadResult result) {
  constexpr FormatId id = FormatId::RewardedInterstitial;
  if (!result.ad) {
    const Work& w = adsvc::Rules(id).WorkFor(AdEventKind::FailedToLoad, tier);
    Logging::Log(adsvc::Fill(w.directLine, result.failureMessage));
  }
  if (!poster) return;
  poster->Post([self, tier, result = std::move(result)] {
    AdmobAdsManagerZV* m = self.get();
    if (m == nullptr) return;
    adsvc::AdReport report;
    if (result.ad) {
      // Stored and bound before Run, whose work reads the slot and may replace the object.
      m->Slot(adsvc::Table(id), tier) = result.ad;
      m->BindObject(id, tier, result.ad);
      report.kind = AdEventKind::Loaded;
    } else {
      report.kind = AdEventKind::FailedToLoad;
      // The two texts serve different places: text can follow the guarded line in RunOnce, while
      // message fills "{0}" in the direct line.
      report.text = result.failureText;
      report.message = result.failureMessage;
    }
    m->Run(id, tier, report, 1, result.ad.get());
  });
}

// This and the next two entry points differ only in the tier they pass: 0, 1 and 2.
void AdmobAdsManagerZV::adLoadCallbackHighECPM(adsvc::LoadResult result) {
  Network();
  RewardedInterstitialLoaded(poster_, this, 0, std::move(result));
}
void AdmobAdsManagerZV::adLoadCallbackMediumECPM(adsvc::LoadResult result) {
  Network();
  RewardedInterstitialLoaded(poster_, this, 1, std::move(result));
}
void AdmobAdsManagerZV::adLoadCallbackLowECPM(adsvc::LoadResult result) {
  Network();
  RewardedInterstitialLoaded(poster_, this, 2, std::move(result));
}
