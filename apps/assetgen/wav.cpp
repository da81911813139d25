/*
 * Builds a WAV file in memory: a 44-byte header, then each sample as two bytes, with every number
 * going through PutLittle.
 */
#include "apps/assetgen/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assetgen {
namespace {

// Lowest byte first, whatever the machine's own byte order.
void PutLittle(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

}  // namespace

std::string EncodeWav(const std::vector<float>& samples, int sampleRate) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // Counts what follows this field: 36 more header bytes and the data.
  PutLittle(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);  // PCM
  PutLittle(out, 1, 2);  // mono
  PutLittle(out, static_cast<uint32_t>(sampleRate), 4);
  PutLittle(out, static_cast<uint32_t>(sampleRate) * 2, 4);
  PutLittle(out, 2, 2);
  PutLittle(out, 16, 2);
  out += "data";
  PutLittle(out, dataBytes, 4);
  for (float s : samples) {
    // Clamping first keeps loud samples from wrapping: 1.5 becomes 32767.
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutLittle(out, static_cast<uint16_t>(v), 2);
  }
  return out;
}

}  // namespace assetgen
