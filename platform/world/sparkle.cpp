/*
 * Computes the live particles from the age alone. OnEnable restarts the clock, OnUpdate advances
 * it, and Particles rebuilds each particle from its index, so nothing is stored per particle.
 */
#include "platform/world/sparkle.h"

#include <cmath>

#include "platform/base/reduce_motion.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"

namespace engine {
namespace {

// Two numbers in 0 ... 1 from a particle's index (splitmix64).
void Scatter(int64_t index, float& a, float& b) {
  uint64_t z = static_cast<uint64_t>(index) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // A float holds 24 bits exactly, so the quotient stays below 1; b takes bits that a does not
  // use.
  a = static_cast<float>(z & 0xFFFFFF) / 16777216.0f;
  b = static_cast<float>((z >> 32) & 0xFFFFFF) / 16777216.0f;
}

}  // namespace

void Sparkle::OnEnable() {
  RosterComponent::OnEnable();
  age_ = 0;
}

void Sparkle::OnUpdate() {
  age_ += Engine::Get().DeltaTime();
  // Particles are born and fade as long as it is on (none while less motion is asked for).
  if (rate_ > 0 && lifetime_ > 0 && !ReduceMotion()) Engine::Get().KeepAwake();
}

void Sparkle::Particles(std::vector<Particle>& out) const {
  if (rate_ <= 0 || lifetime_ <= 0 || ReduceMotion()) return;
  const Vec3 origin = GetObject()->Position();
  // Particle k is born at k / rate_. With rate 20, lifetime 0.8 and age 1.03, first is floor(4.6)
  // + 1 = 5 and last is floor(20.6) = 20.
  const auto first = static_cast<int64_t>(std::floor((age_ - lifetime_) * rate_)) + 1;
  const auto last = static_cast<int64_t>(std::floor(age_ * rate_));
  // Before one lifetime has passed first can be negative (age 0.13 gives -13), but births start at
  // index 0.
  for (int64_t k = std::max<int64_t>(first, 0); k <= last; ++k) {
    const float born = static_cast<float>(k) / rate_;
    const float t = age_ - born;
    const float life = t / lifetime_;
    float a = 0;
    float b = 0;
    Scatter(k, a, b);
    const float angle = a * 6.2831853f;
    // b sets a speed between half and all of speed_, and also the particle's fixed rotation.
    const float dist = speed_ * t * (0.5f + 0.5f * b);
    out.push_back({origin + Vec3(std::cos(angle) * dist, std::sin(angle) * dist, 0),
                   size_ * (1 - 0.5f * life), b * 360.0f, 1 - life});
  }
}

void Sparkle::Visit(FieldVisitor& v) {
  v("sprite", sprite_);
  v("color", color_);
  v("rate", rate_);
  v("lifetime", lifetime_);
  v("speed", speed_);
  v("size", size_);
  v("sortingOrder", sortingOrder_);
}

}  // namespace engine
