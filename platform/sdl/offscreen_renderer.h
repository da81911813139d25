#pragma once
// The software renderer (software_render.h) as the engine's off-screen renderer: icons and,
// without a window, screenshots drawn into memory; PNG files written and read with SDL2_image.
//
//   engine::sdl::InstallSoftwareOffscreen();   // headless: the icon tool, tests
//   window->InstallServices();                 // the window installs its own (screen = window)
#include <memory>

#include "platform/sdl/fonts.h"
#include "platform/world/offscreen.h"

namespace engine::sdl {

class SdlBackend;

// Screenshots draw the current frame's list (the main camera's world, then the user interface)
// at the backend's screen size.
std::unique_ptr<OffscreenRenderer> MakeSoftwareOffscreen(FontPaths fonts = {});
// As above, but a screenshot is the window's next drawn frame (SdlBackend::SaveNextFrame).
std::unique_ptr<OffscreenRenderer> MakeWindowOffscreen(SdlBackend& window, FontPaths fonts = {});

// SetOffscreenRenderer(MakeSoftwareOffscreen()) for the current engine.
void InstallSoftwareOffscreen();

}  // namespace engine::sdl
