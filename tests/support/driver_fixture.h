#pragma once
// The whole game under the automation driver for picture tests: a fresh data folder and the
// process's game state at its start, and the ad service taken out so no ad covers the screens.
#include <filesystem>

#include "ads/service/AdmobAdsManagerZV.h"
#include "apps/driver/driver.h"
#include "core/timer/TimeManager.h"
#include "platform/ads_network/ad_unit_directory.h"
#include "platform/engine/engine.h"

namespace testsupport {

// Empties `root` with a `data` folder in it, and puts the game's static state at its start.
inline void FreshGameFolder(const std::filesystem::path& root) {
  TimeManager::Timeover = true;
  AdmobAdsManagerZV::ResetProcessState();
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "data");
}

// Takes the ad service and its units out of a started driver's game.
inline void WithoutAds(driver::Driver& d) {
  engine::Engine& eng = d.GetEngine();
  for (auto* ads : eng.FindObjectsOfType<AdmobAdsManagerZV>(true)) eng.DestroyNow(ads->GetObject());
  adnet::AdUnits().Clear();
  adnet::AdUnits().SetStateReport({});
}

}  // namespace testsupport
