#pragma once
// Text sizes by the fonts the painter draws with (SDL2_ttf), for the canvas's fitting rule
// (FitTextSize, platform/ui/canvas.h): the same font, size and line breaks as the drawn text.
#include "platform/sdl/fonts.h"

namespace engine::sdl {

// Makes SDL2_ttf's measure the current engine's text measurer. A font that cannot be opened
// measures nothing (texts keep their sizes); the painter says so when it draws.
void InstallTextMeasurer(FontPaths fonts = {});

}  // namespace engine::sdl
