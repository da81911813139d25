// The ad network's commands (ad-unit, network, ad) and the state's "ads".
#include <algorithm>
#include <cmath>

#include "apps/driver/driver.h"
#include "apps/driver/driver_internal.h"
#include "platform/ads_network/ad_network.h"
#include "platform/ads_network/ad_unit_directory.h"
#include "platform/engine/backend.h"
#include "platform/engine/engine.h"

namespace driver {
namespace {

// With no default case, a compiler can warn when an enumerator is added without a name here; "?"
// answers for a value outside the enumeration.
const char* AnchorName(adnet::BannerPosition a) {
  switch (a) {
    case adnet::BannerPosition::Top:
      return "Top";
    case adnet::BannerPosition::Bottom:
      return "Bottom";
    case adnet::BannerPosition::TopLeft:
      return "TopLeft";
    case adnet::BannerPosition::TopRight:
      return "TopRight";
    case adnet::BannerPosition::BottomLeft:
      return "BottomLeft";
    case adnet::BannerPosition::BottomRight:
      return "BottomRight";
    case adnet::BannerPosition::Center:
      return "Center";
  }
  return "?";
}

const char* BannerKindName(adnet::BannerSize::Kind k) {
  switch (k) {
    case adnet::BannerSize::Kind::Standard:
      return "standard";
    case adnet::BannerSize::Kind::MediumRectangle:
      return "medium-rectangle";
    case adnet::BannerSize::Kind::Smart:
      return "smart";
    case adnet::BannerSize::Kind::Adaptive:
      return "adaptive";
  }
  return "?";
}

}  // namespace

// Gathers the network's side (reachability, the full-screen ad, banners) and the game's own report
// into one object, so that a script can compare the two. It runs no frame.
Json Driver::AdsState() const {
  adnet::AdNetwork& net = adnet::Network();
  const adnet::NetworkProfile profile = net.Profile();
  Json ads;
  ads["online"] = profile.online;
  // The first adapter in the profile is taken as the network's own. The empty test must come
  // first, since front() on an empty list is undefined.
  ads["ownAdapterReady"] =
      !profile.adapters.empty() && profile.adapters.front().state == adnet::AdapterReadiness::Ready;
  Json shown;  // null when none
  if (const auto ad = net.FullScreenAd()) {
    // Seconds are rounded to thousandths: 4.56789 becomes 4.568.
    shown = {{"format", ad->format},
             {"tier", ad->tier},
             {"unit", ad->unitId},
             {"rewarded", ad->rewarded},
             {"secondsLeft", std::round(ad->secondsLeft * 1e3) / 1e3}};
  }
  ads["fullScreen"] = std::move(shown);
  Json banners = Json::array();
  const engine::Vec2Int screen = engine_->GetBackend().ScreenSize();
  for (const auto& b : net.ShownBanners(screen)) {
    // Null for a unit the directory does not know; the banner is still listed, with null for
    // format and tier.
    const auto* e = adnet::AdUnits().Describe(b.unitId);
    banners.push_back({{"unit", b.unitId},
                       {"format", e ? Json(e->format) : Json()},
                       {"tier", e ? Json(e->tier) : Json()},
                       {"size", BannerKindName(b.kind)},
                       {"anchor", AnchorName(b.anchor)},
                       {"rect", {b.x, b.y, b.w, b.h}}});
  }
  ads["banners"] = std::move(banners);
  // The game's own statuses and tier flags, as it reports them.
  Json game;
  // An empty report leaves `game` null.
  if (const std::string report = adnet::AdUnits().StateReport(); !report.empty()) {
    // The last argument turns exceptions off, so bad text yields a discarded value instead of a
    // throw. The answer then carries the first 80 characters as a string, and the rest of the
    // state is still delivered.
    game = Json::parse(report, nullptr, false);
    if (game.is_discarded()) game = "unreadable: " + report.substr(0, 80);
  }
  ads["game"] = std::move(game);
  return ads;
}

// An empty result means nothing covers the game. Otherwise it is a complete error answer that a
// command can return as it stands, as PlayCode does.
std::string Driver::AdInTheWay() const {
  const auto ad = adnet::Network().FullScreenAd();
  if (!ad) return {};
  return "error: a full-screen ad (" + ad->format + (ad->tier.empty() ? "" : " " + ad->tier) +
         ") covers the game: ad watch, ad close or ad fail";
}

// Checks all three words and finds the units before it touches the network, so an error answer
// leaves every unit as it was.
std::string Driver::AdUnit(const std::string& rest) {
  const auto words = Words(rest);
  const auto& formats = adnet::AdUnitDirectory::Formats();
  const auto& tiers = adnet::AdUnitDirectory::Tiers();
  if (words.size() != 3) return "error: ad-unit takes three words: ad-unit FORMAT TIER ANSWER";
  const std::string& format = words[0];
  const std::string& tier = words[1];
  const std::string& answer = words[2];
  if (format != "all" && !Listed(formats, format))
    return "error: unknown format " + Quoted(format) + " (" + OneOf(formats, "all") + ")";
  if (tier != "all" && !Listed(tiers, tier))
    return "error: unknown tier " + Quoted(tier) + " (" + OneOf(tiers, "all") + ")";
  // Starts at Fill, so the word "fill" only has to pass the last test below.
  adnet::UnitAnswer a = adnet::UnitAnswer::Fill;
  if (answer == "nofill") {
    a = adnet::UnitAnswer::NoFill;
  } else if (answer == "silent") {
    a = adnet::UnitAnswer::Silent;
  } else if (answer != "fill") {
    return "error: unknown answer " + Quoted(answer) + " (fill, nofill, silent)";
  }
  std::vector<std::string> units;
  // "all" matches each entry, so "all high" walks every format but keeps one tier.
  for (const auto f : formats) {
    if (format != "all" && f != format) continue;
    for (const auto t : tiers) {
      if (tier != "all" && t != tier) continue;
      const std::string* unit = adnet::AdUnits().Find(f, t);
      // Formats can share a unit, so each id is kept once; the count in the answer is of different
      // units, not of format and tier pairs.
      if (unit != nullptr && std::find(units.begin(), units.end(), *unit) == units.end())
        units.push_back(*unit);
    }
  }
  if (units.empty()) {
    return "error: the game names no ad unit for " + format + " " + tier +
           " (its ad service fills the unit directory when it is made)";
  }
  adnet::AdNetwork& net = adnet::Network();
  // The command names no delay, so the one the profile holds for unlisted units is used.
  const double latency = net.Profile().unlisted.latency;
  for (const auto& u : units) net.SetUnit(u, {a, latency, ""});
  std::string list;
  for (const auto& u : units) list += (list.empty() ? "" : ", ") + u;
  return "ok ad-unit " + format + " " + tier + " " + answer + ": " + std::to_string(units.size()) +
         (units.size() == 1 ? " unit (" : " units (") + list + ")";
}

// The number of words must match exactly: "online" is accepted, while "online now" falls through
// to the error and changes nothing.
std::string Driver::NetworkCommand(const std::string& rest) {
  const auto words = Words(rest);
  adnet::AdNetwork& net = adnet::Network();
  if (words.size() == 1 && (words[0] == "online" || words[0] == "offline")) {
    net.SetOnline(words[0] == "online");
    return "ok network " + words[0];
  }
  if (words.size() == 2 && words[0] == "adapter" &&
      (words[1] == "ready" || words[1] == "notready")) {
    net.SetOwnAdapterReady(words[1] == "ready");
    return "ok network adapter " + words[1];
  }
  return "error: network takes online, offline, adapter ready or adapter notready";
}

std::string Driver::Ad(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 1 || (words[0] != "watch" && words[0] != "close" && words[0] != "fail"))
    return "error: ad takes watch, close or fail";
  adnet::AdNetwork& net = adnet::Network();
  // Read before the ad is ended, because the answer still has to name its format and tier
  // afterwards.
  const auto shown = net.FullScreenAd();
  if (!shown) return "error: no full-screen ad on screen";
  // The last branch can only be "fail", as other words were turned away above.
  const adnet::AdEnding ending = words[0] == "watch"   ? adnet::AdEnding::Watched
                                 : words[0] == "close" ? adnet::AdEnding::Closed
                                                       : adnet::AdEnding::Failed;
  net.EndFullScreenAd(ending);
  // The frame that hears how it ended.
  StepFrames(1);
  // Clock() is called after the step, so the answer's time comes from after that frame.
  return "ok ad " + words[0] + " " + shown->format +
         (shown->tier.empty() ? "" : " " + shown->tier) + ", " + Clock();
}

}  // namespace driver
