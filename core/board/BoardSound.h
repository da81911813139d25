#pragma once
// Board sounds: a clip plays once at the main camera's position, only while the sound switch is
// on and the clip is present.
#include <memory>

#include "platform/world/audio_clip.h"

namespace board {

void PlayClipIfCan(const std::shared_ptr<const engine::AudioClip>& clip, float volume);

}  // namespace board
