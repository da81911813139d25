#include "platform/base/reduce_motion.h"

#include "platform/base/services.h"

namespace engine {

namespace {
struct MotionPreference {
  bool reduce = false;
};
}  // namespace

bool ReduceMotion() {
  return CurrentServices().Get<MotionPreference>().reduce;
}

void SetReduceMotion(bool on) {
  CurrentServices().Get<MotionPreference>().reduce = on;
}

}  // namespace engine
