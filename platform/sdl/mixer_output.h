#pragma once
// Sound through SDL2_mixer. Internal to the SDL backend.
#include <memory>

#include "platform/world/audio.h"

namespace engine::sdl {

// The mixer's output. It opens the audio device when its first sound starts or at
// OpenMixerDevice(), whichever comes first (the window opens it once its first picture is shown:
// opening a device, or finding that there is none, can take a tenth of a second). Without a
// device, after one log line, the game runs silent.
std::unique_ptr<AudioOutput> OpenMixerOutput();
// Opens the device of an output that OpenMixerOutput() made, unless it is open already.
void OpenMixerDevice(AudioOutput& mixer);

}  // namespace engine::sdl
