/*
 * Plays a board clip at the main camera, or at the default position without one, once the clip and
 * the sound switch have been checked.
 */
#include "core/board/BoardSound.h"

#include "core/audio/Zorvan_AudioManager.h"
#include "platform/world/audio.h"
#include "platform/world/camera.h"

namespace board {

void PlayClipIfCan(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
  if (!clip || !Zorvan_AudioManager::IsSoundEnable()) return;
  const engine::Camera* cam = engine::Camera::Main();
  const engine::Vec3 at = cam != nullptr ? cam->GetObject()->Position() : engine::Vec3{};
  engine::Audio().PlayClipAtPoint(clip, at, volume);
}

}  // namespace board
