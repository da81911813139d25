#pragma once
// A sparkle: small pictures that burst out of the object and fade, for as long as the object
// is active. The particles are a pure function of the time since the sparkle was enabled, so
// they cost nothing when nobody draws them (headless) and look the same every run. While less
// motion is asked for (reduce_motion.h) it shows none.
//
// Scene fields: "sprite", "color", "rate" (particles per second, default 20), "lifetime"
// (seconds, default 0.8), "speed" (world units per second, default 1.2), "size" (world units
// at birth, default 0.3), "sortingOrder" (default 5).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/world/roster.h"
#include "platform/world/sprite.h"

namespace engine {

struct Particle {
  Vec3 position;       // world units
  float size = 0;      // world units across
  float rotation = 0;  // degrees about z
  float alpha = 1;
};

class Sparkle : public RosterComponent<Sparkle> {
 public:
  bool Playing() const { return IsActiveAndEnabled(); }
  // Seconds of game time since it was last enabled.
  float Age() const { return age_; }
  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  Color GetColor() const { return color_; }
  int32_t SortingOrder() const { return sortingOrder_; }
  // The particles alive now, appended to `out`.
  void Particles(std::vector<Particle>& out) const;

  void Visit(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  std::shared_ptr<const Sprite> sprite_;
  Color color_;
  float rate_ = 20;
  float lifetime_ = 0.8f;
  float speed_ = 1.2f;
  float size_ = 0.3f;
  int32_t sortingOrder_ = 5;
  float age_ = 0;
};

}  // namespace engine
