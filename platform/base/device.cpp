/*
 * Keeps two process-wide flags whose starting values are fixed by the build's platform macros and
 * which the Pretend functions overwrite.
 */
#include "platform/base/device.h"

namespace engine {

namespace {
#if defined(__ANDROID__)
bool mobile = true;
#else
bool mobile = false;
#endif
#if defined(__EMSCRIPTEN__)
bool browser = true;
#else
bool browser = false;
#endif
}  // namespace

bool RunsOnMobilePlatform() {
  return mobile;
}

void PretendMobilePlatform(bool m) {
  mobile = m;
}

bool RunsInBrowser() {
  return browser;
}

void PretendBrowser(bool b) {
  browser = b;
}

}  // namespace engine
