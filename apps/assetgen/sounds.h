#pragma once
// The game's sounds, synthesised: mono samples in -1 ... 1 at kSampleRate.
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

struct Sound {
  std::string path;  // under the assets folder
  std::vector<float> samples;
};

// pop (a ball lifts or sinks back), put (a ball lands), complete (a tube is completed),
// win (the level is won), whoosh (a tube flies off), click (a button is pressed), locked (a
// locked level refuses a tap).
std::vector<Sound> SynthesiseSounds();

}  // namespace assetgen
