#pragma once
// 16-bit mono PCM WAV files from samples in -1 ... 1.
#include <string>
#include <vector>

namespace assetgen {

std::string EncodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace assetgen
