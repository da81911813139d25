/*
 * Supplies the data an ad network works from: the text of a failure, profiles that give units an
 * answer and a latency, and a directory from format and tier to unit id. A profile is built by a
 * factory such as Play and then asked through BehaviourOf. The directory comes from the current
 * services, and its lookups return pointers into its own entries, so they must not be kept across
 * a later Set or Clear.
 */
#include <nlohmann/json.hpp>

#include "platform/ads_network/ad_network.h"
#include "platform/ads_network/ad_unit_directory.h"
#include "platform/base/services.h"

namespace adnet {
namespace {

const char* CodeName(FailureCode code) {
  switch (code) {
    case FailureCode::NoFill:
      return "NoFill";
    case FailureCode::Timeout:
      return "Timeout";
    case FailureCode::Offline:
      return "Offline";
    case FailureCode::NotReady:
      return "NotReady";
    case FailureCode::AlreadyShowing:
      return "AlreadyShowing";
    case FailureCode::Closed:
      return "Closed";
  }
  return "Unknown";
}

}  // namespace

std::string FailureReport::Text() const {
  nlohmann::ordered_json j;
  j["code"] = static_cast<int32_t>(code);
  j["reason"] = CodeName(code);
  j["message"] = message;
  j["unit"] = unitId;
  // Indent -1 keeps the JSON on one line; the replace handler writes U+FFFD for bytes that are not
  // UTF-8, where the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// --- the profile ---

void NetworkProfile::SetOwnAdapterReady(bool ready) {
  if (adapters.empty()) return;
  // Only the first adapter changes, so the network's own adapter must stay at the front of the
  // list.
  adapters.front().state = ready ? AdapterReadiness::Ready : AdapterReadiness::NotReady;
  adapters.front().description = ready ? "Ready." : "Adapter timed out while starting";
}

const UnitBehaviour& NetworkProfile::BehaviourOf(const std::string& unitId,
                                                 bool isHighOfNoFillFormat) const {
  // A unit's own entry wins even when the unit is the high one of a no-fill format; the
  // profile-wide default comes last.
  if (auto it = units.find(unitId); it != units.end()) return it->second;
  if (isHighOfNoFillFormat) {
    static const UnitBehaviour noFill{UnitAnswer::NoFill, 0.6, ""};
    return noFill;
  }
  return unlisted;
}

namespace {
AdapterReport DefaultAdapters() {
  return {{"net.zorvan.adnet.MobileAdsNetworkAdapter", AdapterReadiness::Ready, "Ready."},
          {"net.zorvan.adnet.HouseAdsMediationAdapter", AdapterReadiness::Ready, "Ready."}};
}
}  // namespace

NetworkProfile NetworkProfile::Play() {
  NetworkProfile p;
  p.adapters = DefaultAdapters();
  p.unlisted = {UnitAnswer::Fill, 0.4, ""};
  p.latencyJitter = 0.6;
  p.noFillAtHigh = {"interstitial", "rewarded", "banner-left"};
  return p;
}

NetworkProfile NetworkProfile::Filling(double latency) {
  NetworkProfile p;
  p.adapters = DefaultAdapters();
  p.unlisted = {UnitAnswer::Fill, latency, ""};
  p.latencyJitter = 0;
  return p;
}

// --- the unit directory ---

const std::vector<std::string_view>& AdUnitDirectory::Formats() {
  static const std::vector<std::string_view> formats{
      "interstitial", "video",        "rewarded",        "rewarded-interstitial", "app-open",
      "banner-left",  "banner-right", "banner-adaptive", "banner-smart",          "banner-medium"};
  return formats;
}

const std::vector<std::string_view>& AdUnitDirectory::Tiers() {
  static const std::vector<std::string_view> tiers{"high", "medium", "low"};
  return tiers;
}

// Keeps at most one entry per format and tier: an empty id removes the pair, another id replaces
// it in place or is appended when the pair is new.
void AdUnitDirectory::Set(std::string_view format, std::string_view tier, std::string unitId) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].format == format && entries_[i].tier == tier) {
      if (unitId.empty()) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        entries_[i].unitId = std::move(unitId);
      }
      return;
    }
  }
  if (!unitId.empty())
    entries_.push_back({std::string(format), std::string(tier), std::move(unitId)});
}

void AdUnitDirectory::Clear() {
  entries_.clear();
}

const std::string* AdUnitDirectory::Find(std::string_view format, std::string_view tier) const {
  for (const Entry& e : entries_) {
    if (e.format == format && e.tier == tier) return &e.unitId;
  }
  // App-open settles for another tier: with only a "low" entry, asking for "high" returns the low
  // unit. Other formats return null.
  if (format == "app-open") {
    for (const Entry& e : entries_) {
      if (e.format == format) return &e.unitId;
    }
  }
  return nullptr;
}

const AdUnitDirectory::Entry* AdUnitDirectory::Describe(std::string_view unitId) const {
  for (const Entry& e : entries_) {
    // If two pairs share an id, the earlier entry is returned.
    if (e.unitId == unitId) return &e;
  }
  return nullptr;
}

AdUnitDirectory& AdUnits() {
  return engine::CurrentServices().Get<AdUnitDirectory>();
}

}  // namespace adnet
