#pragma once
// Which ad unit id serves which format and price tier: the game fills it at start from its id
// set, so that tools (the automation driver) and the network's presenter can name a unit by
// format and tier. The network's profile itself is keyed by unit id.
//
// Format names: "interstitial", "video", "rewarded", "rewarded-interstitial", "app-open",
// "banner-left", "banner-right", "banner-adaptive", "banner-smart", "banner-medium". Tiers:
// "high", "medium", "low". The app-open ad has one unit: register it under "high" (a lookup of
// app-open at any tier finds it). Several formats may share a unit (the adaptive and smart
// banners use the left banner's units); a unit is described by the first entry naming it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace adnet {

class AdUnitDirectory {
 public:
  struct Entry {
    std::string format;
    std::string tier;
    std::string unitId;
  };

  static const std::vector<std::string_view>& Formats();
  static const std::vector<std::string_view>& Tiers();

  // Adds or replaces the unit of (format, tier). An empty unit id removes the entry.
  void Set(std::string_view format, std::string_view tier, std::string unitId);
  void Clear();
  // The unit of (format, tier), or nullptr.
  const std::string* Find(std::string_view format, std::string_view tier) const;
  // The first entry naming the unit, or nullptr.
  const Entry* Describe(std::string_view unitId) const;
  const std::vector<Entry>& Entries() const { return entries_; }

  // The game's ad state as one JSON object text (status fields, tier flags), for tools that
  // report state; empty when the game gives none.
  void SetStateReport(std::function<std::string()> report) { report_ = std::move(report); }
  std::string StateReport() const { return report_ ? report_() : std::string(); }

 private:
  std::vector<Entry> entries_;
  std::function<std::string()> report_;
};

// The current engine's directory (main thread only).
AdUnitDirectory& AdUnits();

}  // namespace adnet
