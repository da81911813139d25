/*
 * Stores the timeout and passes it on at once; a handler installed later is not told the stored
 * value.
 */
#include "platform/world/screen.h"

#include "platform/base/services.h"

namespace engine {

ScreenService& Screen() {
  return CurrentServices().Get<ScreenService>();
}

void ScreenService::SetSleepTimeout(int timeout) {
  sleepTimeout_ = timeout;
  if (handler_) handler_(timeout);
}

}  // namespace engine
