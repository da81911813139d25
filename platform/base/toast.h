#pragma once
// The bridge to the system's short toast messages. An Android backend installs one that reaches
// the Java side (the player class's "currentActivity", its application context,
// "runOnUiThread" and android.widget.Toast); the desktop's does nothing, so a toast asked for
// there neither shows nor runs anything.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class ToastBridge {
 public:
  virtual ~ToastBridge() = default;
  // Obtains what showing a toast needs (on Android the activity and the application context);
  // false when this platform shows none.
  virtual bool Attach() = 0;
  // Runs `step` on the platform's user-interface thread, later; the desktop drops it.
  virtual void RunOnUiThread(std::function<void()> step) = 0;
  // Called from such a step: shows `text` as a short toast.
  virtual void ShowShortToast(const std::string& text) = 0;
};

// The desktop's bridge: does nothing.
class NoToastBridge : public ToastBridge {
 public:
  bool Attach() override { return false; }
  void RunOnUiThread(std::function<void()> /*step*/) override {}
  void ShowShortToast(const std::string& /*text*/) override {}
};

// The current engine's bridge (the desktop's until another is installed).
ToastBridge& Toasts();
// Installs `bridge` for the current engine; nullptr goes back to the desktop's.
void SetToastBridge(std::shared_ptr<ToastBridge> bridge);

}  // namespace engine
