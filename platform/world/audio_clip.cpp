/*
 * Turns WAV bytes into clips and works out how long they last. Load reads the file through the
 * asset cache and hands the bytes to ParseWav, which walks the chunks, checks the format and
 * builds a clip from the first data chunk; the constructor then derives the duration. StandIn
 * skips the parsing and gives a clip with no samples and no length.
 */
#include "platform/world/audio_clip.h"

#include "platform/engine/fields.h"
#include "platform/world/asset_cache.h"

namespace engine {
namespace {

uint32_t Little32(const std::string& b, size_t at) {
  // A plain char may be signed, so without the unsigned step a byte such as 0xAC would spread ones
  // into the higher bits. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[i])); };
  return byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
}

uint16_t Little16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

AudioClip::AudioClip(std::string name, float seconds)
    : name_(std::move(name)), duration_(seconds) {}

AudioClip::AudioClip(std::string name, AudioFormat format, std::string samples)
    : name_(std::move(name)), format_(format), samples_(std::move(samples)) {
  // One frame holds a sample for each channel: 2 channels of 16 bits make 4 bytes, so 176400 bytes
  // at 44100 Hz are 44100 frames, or 1 s. The integer division ignores an incomplete last frame.
  const size_t frameBytes =
      static_cast<size_t>(format_.channels) * static_cast<size_t>(format_.bitsPerSample / 8);
  // A format with a zero field would divide by zero here; such a clip keeps duration 0.
  if (frameBytes > 0 && format_.sampleRate > 0) {
    duration_ =
        static_cast<float>(static_cast<double>(samples_.size() / frameBytes) / format_.sampleRate);
  }
}

AudioClip ParseWav(const std::string& bytes, const std::string& path) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    throw DataError(path + ": not a WAV file (no RIFF/WAVE header)");
  }
  AudioFormat format;
  bool haveFormat = false;
  size_t at = 12;
  // A chunk header takes 8 bytes, so fewer left over at the end are ignored.
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = Little32(bytes, at + 4);
    const size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas body
    // + size could overflow where size_t has 32 bits.
    if (size > bytes.size() - body) {
      // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, as it is thrown
      throw DataError(path + ": WAV chunk '" + id + "' runs past the end of the file");
    }
    if (id == "fmt ") {
      if (size < 16) throw DataError(path + ": WAV format chunk is too short");
      const uint16_t tag = Little16(bytes, body);
      format.channels = Little16(bytes, body + 2);
      // A rate too large for int32_t turns negative here and is rejected by the check for values
      // below 1.
      format.sampleRate = static_cast<int32_t>(Little32(bytes, body + 4));
      format.bitsPerSample = Little16(bytes, body + 14);
      if (tag != 1) throw DataError(path + ": WAV format " + std::to_string(tag) + " is not PCM");
      if (format.channels < 1 || format.sampleRate < 1 ||
          (format.bitsPerSample != 8 && format.bitsPerSample != 16)) {
        throw DataError(path + ": unsupported WAV format (" + std::to_string(format.channels) +
                        " channels, " + std::to_string(format.sampleRate) + " Hz, " +
                        std::to_string(format.bitsPerSample) + " bits)");
      }
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) throw DataError(path + ": WAV data chunk before its format chunk");
      return AudioClip(AssetName(path), format, bytes.substr(body, size));
    }
    // Chunks are padded to an even length and the size leaves the padding out: a 5-byte body moves
    // on by 6.
    at = body + size + (size & 1);
  }
  throw DataError(path + (haveFormat ? ": WAV file without a data chunk"
                                     : ": WAV file without a format chunk"));
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
  return LoadCached<AudioClip>(path, [](const std::string& p) {
    return std::make_shared<const AudioClip>(ParseWav(ReadAssetBytes(p), p));
  });
}

std::shared_ptr<const AudioClip> AudioClip::StandIn(const std::string& path) {
  return StandInCached<AudioClip>(path, [](const std::string& p) {
    // With duration 0, a source that does not loop stops counting as playing at once.
    return std::make_shared<const AudioClip>(AssetName(p), 0.0f);
  });
}

}  // namespace engine
