#include "platform/world/world.h"

#include "platform/engine/registry.h"

namespace engine {

void RegisterWorldComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<Camera>("Camera");
  r.Register<SpriteRenderer>("SpriteRenderer");
  r.Register<BoxCollider2D>("BoxCollider2D");
  r.Register<CircleCollider2D>("CircleCollider2D");
  r.Register<Animator>("Animator");
  r.Register<Outline>("Outline");
  r.Register<Sparkle>("Sparkle");
  r.Register<AudioSource>("AudioSource");
  Audio() = AudioSystem();
  Vibration() = VibrationService();
  Screen() = ScreenService();
}

}  // namespace engine
