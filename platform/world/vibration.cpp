#include "platform/world/vibration.h"

namespace engine {

VibrationService& Vibration() {
  static VibrationService vibration;
  return vibration;
}

void VibrationService::Vibrate() {
  ++count_;
  if (supported_ && handler_) handler_();
}

}  // namespace engine
