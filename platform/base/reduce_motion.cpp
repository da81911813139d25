#include "platform/base/reduce_motion.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> reduceMotion{false};
}  // namespace

bool ReduceMotion() {
  return reduceMotion.load(std::memory_order_relaxed);
}

void SetReduceMotion(bool on) {
  reduceMotion.store(on, std::memory_order_relaxed);
}

}  // namespace engine
