#include "platform/sdl/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/base/log.h"

namespace engine::sdl {
namespace {

constexpr int kChannels = 32;

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xff);
}
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}

// The clip's samples as a WAV file in memory, for the mixer to read and convert.
std::string WavBytes(const AudioClip& clip) {
  const AudioFormat& f = clip.Format();
  const auto blockAlign = static_cast<uint16_t>(f.channels * f.bitsPerSample / 8);
  std::string s = "RIFF";
  Put32(s, static_cast<uint32_t>(36 + clip.Samples().size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, static_cast<uint16_t>(f.channels));
  Put32(s, static_cast<uint32_t>(f.sampleRate));
  Put32(s, static_cast<uint32_t>(f.sampleRate) * blockAlign);
  Put16(s, blockAlign);
  Put16(s, static_cast<uint16_t>(f.bitsPerSample));
  s += "data";
  Put32(s, static_cast<uint32_t>(clip.Samples().size()));
  s += clip.Samples();
  return s;
}

class MixerOutput : public AudioOutput {
 public:
  ~MixerOutput() override {
    if (device_ != Device::Open) return;
    Mix_HaltChannel(-1);
    for (auto& [_, c] : chunks_) {
      if (c.chunk) Mix_FreeChunk(c.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Whether the device is open (opening it the first time).
  bool OpenDevice();

  void PlayOneShot(std::shared_ptr<const AudioClip> clip, Vec3 /*position*/,
                   float volume) override {
    Start(clip, volume, false);
  }

  int StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override {
    const int channel = Start(clip, volume, loop);
    if (channel < 0) return -1;
    voiceOf_[static_cast<size_t>(channel)] = ++lastVoice_;
    return lastVoice_;
  }

  void StopVoice(int id) override {
    if (device_ != Device::Open) return;
    for (size_t ch = 0; ch < voiceOf_.size(); ++ch) {
      if (voiceOf_[ch] == id) {
        Mix_HaltChannel(static_cast<int>(ch));
        voiceOf_[ch] = -1;
      }
    }
  }

 private:
  struct Chunk {
    std::shared_ptr<const AudioClip> clip;  // keeps the address the chunk is filed under
    Mix_Chunk* chunk = nullptr;
  };

  Mix_Chunk* ChunkOf(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    Chunk& c = chunks_[clip.get()];
    c.clip = clip;
    if (clip->Samples().empty()) return nullptr;
    const std::string wav = WavBytes(*clip);
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    c.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (c.chunk == nullptr) LogError("sound " + clip->Name() + ": " + Mix_GetError());
    return c.chunk;
  }

  // The channel the clip plays on, or -1.
  int Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip || !OpenDevice()) return -1;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (chunk == nullptr) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;  // every channel busy: this sound is skipped
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    if (static_cast<size_t>(channel) < voiceOf_.size()) voiceOf_[channel] = -1;
    return channel;
  }

  enum class Device { NotYet, Open, None };
  Device device_ = Device::NotYet;
  std::unordered_map<const AudioClip*, Chunk> chunks_;
  std::vector<int> voiceOf_ = std::vector<int>(kChannels, -1);  // the voice each channel plays
  int lastVoice_ = 0;
};

// While it lives, standard error goes nowhere: the sound libraries below SDL write their own
// lines there when they find no device, and the game's one line says it better.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Opens SDL's audio and the mixer; "" or why not.
std::string OpenAudio() {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why.empty() ? "unknown error" : why;
  }
  return {};
}

bool MixerOutput::OpenDevice() {
  if (device_ == Device::NotYet) {
    if (const std::string why = OpenAudio(); !why.empty()) {
      LogWarning("no audio device (" + why + "): the game runs silent");
      device_ = Device::None;
    } else {
      Mix_AllocateChannels(kChannels);
      device_ = Device::Open;
    }
  }
  return device_ == Device::Open;
}

}  // namespace

std::unique_ptr<AudioOutput> OpenMixerOutput() {
  return std::make_unique<MixerOutput>();
}

void OpenMixerDevice(AudioOutput& mixer) {
  static_cast<MixerOutput&>(mixer).OpenDevice();
}

}  // namespace engine::sdl
