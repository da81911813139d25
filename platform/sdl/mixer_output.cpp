#include "platform/sdl/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/base/log.h"

namespace engine::sdl {
namespace {

constexpr int kChannels = 32;

// SDL2_mixer is loaded when the audio device is first opened: linked into the program, it and
// the decoders it links (a few dozen libraries) would load before the first picture.
struct MixerLibrary {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
};

#if defined(_WIN32)
constexpr const char* kMixerFile = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";
#endif

// The library's functions (loaded once, kept until the program ends), or nullptr and why not.
const MixerLibrary* LoadMixer(std::string* why) {
  static MixerLibrary mix;
  static std::string error;
  static bool tried = false;
  if (!tried) {
    tried = true;
    void* lib = SDL_LoadObject(kMixerFile);
    auto get = [&](auto& fn, const char* name) {
      if (lib != nullptr && error.empty()) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
        if (fn == nullptr) error = SDL_GetError();
      }
    };
    if (lib == nullptr) error = SDL_GetError();
    get(mix.OpenAudio, "Mix_OpenAudio");
    get(mix.CloseAudio, "Mix_CloseAudio");
    get(mix.AllocateChannels, "Mix_AllocateChannels");
    get(mix.LoadWAV_RW, "Mix_LoadWAV_RW");
    get(mix.FreeChunk, "Mix_FreeChunk");
    get(mix.PlayChannel, "Mix_PlayChannel");
    get(mix.HaltChannel, "Mix_HaltChannel");
    get(mix.Volume, "Mix_Volume");
    if (!error.empty()) error = std::string("cannot load ") + kMixerFile + ": " + error;
  }
  if (!error.empty()) {
    *why = error;
    return nullptr;
  }
  return &mix;
}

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
    mix_->HaltChannel(-1);
    for (auto& [_, c] : chunks_) {
      if (c.chunk) mix_->FreeChunk(c.chunk);
    }
    mix_->CloseAudio();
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
        mix_->HaltChannel(static_cast<int>(ch));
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
    c.chunk = rw ? mix_->LoadWAV_RW(rw, 1) : nullptr;
    if (c.chunk == nullptr) LogError("sound " + clip->Name() + ": " + Mix_GetError());
    return c.chunk;
  }

  // The channel the clip plays on, or -1.
  int Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip || !OpenDevice()) return -1;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (chunk == nullptr) return -1;
    const int channel = mix_->PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;  // every channel busy: this sound is skipped
    mix_->Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    if (static_cast<size_t>(channel) < voiceOf_.size()) voiceOf_[channel] = -1;
    return channel;
  }

  enum class Device { NotYet, Open, None };
  Device device_ = Device::NotYet;
  const MixerLibrary* mix_ = nullptr;  // while the device is open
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

// Opens SDL's audio and the mixer: its functions, or nullptr and why not.
const MixerLibrary* OpenAudio(std::string* why) {
  QuietStderr quiet;
  const MixerLibrary* mix = LoadMixer(why);
  if (mix == nullptr) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = SDL_GetError();
    return nullptr;
  }
  if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    *why = Mix_GetError();
    if (why->empty()) *why = "unknown error";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return mix;
}

bool MixerOutput::OpenDevice() {
  if (device_ == Device::NotYet) {
    std::string why;
    mix_ = OpenAudio(&why);
    if (mix_ == nullptr) {
      LogWarning("no audio device (" + why + "): the game runs silent");
      device_ = Device::None;
    } else {
      mix_->AllocateChannels(kChannels);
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
