/*
 * Puts the world components into the engine's shared registry and replaces the audio, vibration
 * and screen services with newly built ones, dropping the state the old ones held.
 */
#include "platform/world/world.h"

#include "platform/engine/registry.h"

namespace engine {

void RegisterWorldComponents() {
  auto& r = ComponentRegistry::Get();
  ZV_COMPONENT(r, Camera);
  ZV_COMPONENT(r, SpriteRenderer);
  ZV_COMPONENT(r, BoxCollider2D);
  ZV_COMPONENT(r, CircleCollider2D);
  ZV_COMPONENT(r, Animator);
  ZV_COMPONENT(r, Outline);
  ZV_COMPONENT(r, Sparkle);
  ZV_COMPONENT(r, AudioSource);
  Audio() = AudioSystem();
  Vibration() = VibrationService();
  Screen() = ScreenService();
}

}  // namespace engine
