/*
 * Turns an event number into one line of the engine log. Texts come from two compact tables, one
 * of patterned runs and one of single values, which are expanded once into an array indexed by the
 * event's number. The names fill a second array of the same length from the header's list. Logging
 * looks the text up and writes it only when there is one, except for one event that skips the
 * lookup and writes a line of its own.
 */
#include "ads/service/AdmobGAEvents.h"

#include <array>
#include <initializer_list>
#include <string>

#include "tools/Logging.h"

namespace {

constexpr int kCount = 184;
constexpr char kTierLetters[] = {'H', 'M', 'L'};

// A run of consecutive values whose texts follow "Admob_<code>_<step>_<tier>_Ecpm": the codes in
// turn, `tiers` values (High first) per code.
struct PatternRow {
  int first = 0;
  std::initializer_list<const char*> codes;
  const char* step = nullptr;
  // How many tiers get a text, counted from High: {84, {"rAd"}, "Reward", 2} fills 84 and 85 and
  // leaves 86 empty. It must not exceed the length of kTierLetters.
  int tiers = 3;
  const char* ecpm = "Ecpm";
};

const PatternRow kPatternRows[] = {
    {2, {"iAd"}, "Request"},
    {5, {"vAd"}, "Request"},
    {8, {"rAd"}, "Request"},
    {30, {"iAd"}, "Loaded"},
    {33, {"vAd"}, "Loaded", 3, "ECPM"},
    {36, {"rAd"}, "Loaded", 1},
    {39, {"iAd"}, "ShowCall"},
    {45, {"vAd", "rAd"}, "ShowCall"},
    {52, {"iAd", "vAd", "rAd"}, "WillDisplay"},
    {62, {"iAd", "vAd", "rAd"}, "Displayed"},
    {72, {"iAd", "vAd", "rAd"}, "NoInventory"},
    {81, {"rAd"}, "Started"},
    {84, {"rAd"}, "Reward", 2},
    {91, {"iAd", "vAd", "rAd"}, "Closed"},
    {105, {"SB", "AB", "SMB", "MB"}, "Request"},
    {117, {"SB", "AB", "SMB", "MB"}, "ShowCall"},
    {129, {"SB", "AB", "SMB", "MB"}, "Loaded"},
    {141, {"SB", "AB", "SMB", "MB"}, "NoInventory"},
    {153, {"SB", "AB", "SMB", "MB"}, "Displayed"},
};

struct FixedText {
  int value;
  const char* text;
};
const FixedText kFixedTexts[] = {
    {0, "Admob_Initializing"},
    {1, "Admob_Initialized"},
    {88, "Admob_iAd_Clicked"},
    {89, "Admob_vAd_Clicked"},
    {90, "Admob_rAd_Clicked"},
    {101, "Admob_Adapters_Initialized"},
    {102, "Admob_Adapters_NotInitialized"},
    {104, "Admob_rAd_RewardFailedToShow"},
};

constexpr std::string_view kOfflineLine = "ZV >> Admob_iad_ShowCall_Offline";

const std::array<std::string, kCount>& Texts() {
  // Built on the first call and kept until the program ends, so the views that Text returns stay
  // valid after it returns.
  static const std::array<std::string, kCount> texts = [] {
    std::array<std::string, kCount> t;
    for (const PatternRow& row : kPatternRows) {
      int value = row.first;
      for (const char* code : row.codes) {
        // `value` runs on from code to code: {45, {"vAd", "rAd"}, "ShowCall"} gives vAd 45 to 47
        // and rAd 48 to 50, starting with "Admob_vAd_ShowCall_H_Ecpm".
        for (int tier = 0; tier < row.tiers; ++tier) {
          t[value++] = std::string("Admob_") + code + "_" + row.step + "_" + kTierLetters[tier] +
                       "_" + row.ecpm;
        }
      }
    }
    for (const FixedText& f : kFixedTexts) t[f.value] = f.text;
    return t;
  }();
  return texts;
}

constexpr std::array<std::string_view, kCount> kNames = {
#define ZV_NAME_ENTRY(name) #name,
    ZV_ADMOB_GA_EVENTS(ZV_NAME_ENTRY)
#undef ZV_NAME_ENTRY
};

}  // namespace

std::string_view AdmobGA_Helper::Text(AdmobGAEvents log) {
  const int v = static_cast<int>(log);
  if (v < 0 || v >= kCount) return {};
  return Texts()[v];
}

std::string_view AdmobGA_Helper::Name(AdmobGAEvents log) {
  const int v = static_cast<int>(log);
  if (v < 0 || v >= kCount) return {};
  return kNames[v];
}

void AdmobGA_Helper::GA_Log(AdmobGAEvents log) {
  try {
    // Handled before the lookup because this event has no entry in the tables; Text returns empty
    // for it.
    if (log == AdmobGAEvents::InterstialOffline) {
      Logging::Log(kOfflineLine);
      return;
    }
    const std::string_view text = Text(log);
    if (!text.empty()) LogGAEvent(text);
  } catch (...) {
    // The event log never fails its caller.
  }
}

void AdmobGA_Helper::LogGAEvent(std::string_view log) {
  Logging::Log(log);
}
