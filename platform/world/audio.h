#pragma once
// Sound: one-shot clips at a point, and audio sources on objects.
//
// AudioSystem (engine::Audio()) keeps a record of the sounds started, in order (clip name,
// volume, position, frame, the source's object), so tests and tools can assert what was heard,
// "no clip played" included. The record keeps the newest sounds only (1,000 by default; a reader
// may also take it), while the count per clip covers every sound. A backend that really plays
// installs an AudioOutput; without one (headless) sounds are only recorded.
//
// AudioSource scene fields: "clip" (path), "volume" (0 ... 1, default 1), "loop" (default
// false), "playOnEnable" (default false). A source plays only while it is active and enabled;
// disabling it stops it.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/engine/component.h"
#include "platform/world/audio_clip.h"

namespace engine {

// What a backend that makes sound implements. Volumes are 0 ... 1.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void PlayOneShot(std::shared_ptr<const AudioClip> clip, Vec3 position, float volume) = 0;
  // A source's voice; the id stops it.
  virtual int StartVoice(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  virtual void StopVoice(int id) = 0;
};

struct PlayedSound {
  std::string clip;  // the clip's name
  float volume = 1;
  Vec3 position;       // world units
  uint64_t frame = 0;  // the engine's frame count when it started
  std::string source;  // the source's object name; "" for a one-shot at a point
  bool loop = false;
};

class AudioSystem {
 public:
  // Plays a clip once at a world point; fire and forget. Nothing happens without a clip.
  void PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, Vec3 position,
                       float volume = 1);

  static constexpr size_t kDefaultRecordLimit = 1000;

  // The newest sounds started, oldest first; at most RecordLimit() of them.
  const std::deque<PlayedSound>& Played() const { return played_; }
  // Hands the record over and starts an empty one; the counts stay.
  std::deque<PlayedSound> TakePlayed();
  // Empties the record and the counts.
  void ClearPlayed();
  // How many times the named clip was started since the record was last cleared, also those
  // that have left the record.
  size_t CountPlayed(std::string_view clipName) const;
  size_t RecordLimit() const { return limit_; }
  // Drops the oldest sounds beyond the limit at once; at least 1.
  void SetRecordLimit(size_t limit);
  // Recording is on from the start; a long windowed run may switch it off.
  void SetRecording(bool on) { recording_ = on; }

  void SetOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }
  AudioOutput* Output() const { return output_.get(); }

  // Used by AudioSource.
  void Record(PlayedSound sound);

 private:
  std::deque<PlayedSound> played_;
  std::map<std::string, size_t, std::less<>> counts_;
  size_t limit_ = kDefaultRecordLimit;
  std::unique_ptr<AudioOutput> output_;
  bool recording_ = true;
};

// The audio system of the current game run (each engine has its own, see services.h).
AudioSystem& Audio();

class AudioSource : public Component {
 public:
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool PlayOnEnable() const { return playOnEnable_; }

  // Starts the clip from the beginning (a playing one starts over); nothing while the source is
  // not active and enabled, or has no clip.
  void Play();
  void Stop();
  // Until a non-looping clip's duration has passed in game time, or until stopped.
  bool IsPlaying() const;
  // Plays a clip once at the source's position, beside whatever the source plays.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1);

  void Visit(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnEnable_ = false;
  bool playing_ = false;
  double startedAt_ = 0;
  int voice_ = -1;
};

}  // namespace engine
