#pragma once
// A sound: a PCM WAV file under the assets folder. Its name is the file's stem ("pop" for
// "sounds/pop.wav"); its duration comes from the header. The samples are kept for backends
// that play.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct AudioFormat {
  int32_t sampleRate = 0;  // frames per second
  int32_t channels = 0;
  int32_t bitsPerSample = 0;
};

class AudioClip {
 public:
  // A clip without a file (tests): only a name and a duration in seconds.
  AudioClip(std::string name, float seconds);
  AudioClip(std::string name, AudioFormat format, std::string samples);
  // Loaded once per path; a missing or malformed file is a DataError naming the path.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);
  // What a scene's sound field takes when its file is missing or malformed: a silent clip of the
  // file's name.
  static std::shared_ptr<const AudioClip> StandIn(const std::string& path);
  static constexpr const char* kStandIn = "it plays silence";

  const std::string& Name() const { return name_; }
  // Seconds.
  float Duration() const { return duration_; }
  const AudioFormat& Format() const { return format_; }
  // The interleaved little-endian samples of the file's data chunk.
  const std::string& Samples() const { return samples_; }

 private:
  std::string name_;
  AudioFormat format_;
  std::string samples_;
  float duration_ = 0;
};

// Reads a PCM WAV file; errors name `path`.
AudioClip ParseWav(const std::string& bytes, const std::string& path);

}  // namespace engine
