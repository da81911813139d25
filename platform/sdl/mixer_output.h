#pragma once
// Sound through SDL2_mixer. Internal to the SDL backend.
#include <memory>

#include "platform/world/audio.h"

namespace engine::sdl {

// Opens the audio device; nothing (after one log line) when there is none, and the game runs
// silent.
std::unique_ptr<AudioOutput> OpenMixerOutput();

}  // namespace engine::sdl
