#include "platform/sdl/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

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
    Mix_HaltChannel(-1);
    for (auto& [_, c] : chunks_) {
      if (c.chunk) Mix_FreeChunk(c.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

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
    if (!clip) return -1;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (chunk == nullptr) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;  // every channel busy: this sound is skipped
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    if (static_cast<size_t>(channel) < voiceOf_.size()) voiceOf_[channel] = -1;
    return channel;
  }

  std::unordered_map<const AudioClip*, Chunk> chunks_;
  std::vector<int> voiceOf_ = std::vector<int>(kChannels, -1);  // the voice each channel plays
  int lastVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenMixerOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    LogWarning(std::string("no audio device (") + Mix_GetError() + "): the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::make_unique<MixerOutput>();
}

}  // namespace engine::sdl
