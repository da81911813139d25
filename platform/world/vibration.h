#pragma once
// Device vibration. Headless, the device supports vibration unless told otherwise, and every
// request is counted (also on a device without support, where it does nothing), so tests can
// tell whether the game asked. A platform that really vibrates installs a handler.
#include <functional>

namespace engine {

class VibrationService {
 public:
  bool Supported() const { return supported_; }
  void SetSupported(bool supported) { supported_ = supported; }
  // One short vibration where supported.
  void Vibrate();
  // Requests since the count was last cleared.
  int Count() const { return count_; }
  void ClearCount() { count_ = 0; }
  void SetHandler(std::function<void()> vibrate) { handler_ = std::move(vibrate); }

 private:
  bool supported_ = true;
  int count_ = 0;
  std::function<void()> handler_;
};

// The vibration service of the current game run (each engine has its own, see services.h).
VibrationService& Vibration();

}  // namespace engine
