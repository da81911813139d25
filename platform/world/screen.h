#pragma once
// Whether the device may dim and lock its screen while the game runs. Headless, the setting is
// only kept, so tests can tell what the game asked; a platform with a screen saver installs a
// handler.
#include <functional>

namespace engine {

class ScreenService {
 public:
  // Sleep timeouts: the system's own setting, or never.
  static constexpr int SystemSetting = -2;
  static constexpr int NeverSleep = -1;

  int SleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int timeout);
  void SetHandler(std::function<void(int)> apply) { handler_ = std::move(apply); }

 private:
  int sleepTimeout_ = SystemSetting;
  std::function<void(int)> handler_;
};

// The screen service of the current game run (each engine has its own, see services.h).
ScreenService& Screen();

}  // namespace engine
