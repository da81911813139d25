/*
 * Counts the request first, then calls the handler directly if support is on and one is installed.
 */
#include "platform/world/vibration.h"

#include "platform/base/services.h"

namespace engine {

VibrationService& Vibration() {
  return CurrentServices().Get<VibrationService>();
}

void VibrationService::Vibrate() {
  ++count_;
  if (supported_ && handler_) handler_();
}

}  // namespace engine
