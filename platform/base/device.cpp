#include "platform/base/device.h"

namespace engine {

namespace {
#if defined(__ANDROID__)
bool mobile = true;
#else
bool mobile = false;
#endif
}  // namespace

bool RunsOnMobilePlatform() {
  return mobile;
}

void PretendMobilePlatform(bool m) {
  mobile = m;
}

}  // namespace engine
