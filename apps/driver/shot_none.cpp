// Builds without the SDL backend take no screenshots.
#include "apps/driver/driver.h"

namespace driver {

ShotFunction BuildShotFunction() {
  return {};
}

}  // namespace driver
