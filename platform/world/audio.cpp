/*
 * Keeps a record of started sounds and passes them to a backend when one is installed. One-shots
 * and sources both go through Record first, which stamps the frame, counts the clip and keeps a
 * bounded queue; the backend call comes after it, so the record does not depend on having an
 * output. Sources reach the shared system through Audio() and hold a voice id that links Play to a
 * later Stop.
 */
#include "platform/world/audio.h"

#include <algorithm>

#include "platform/base/services.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"

namespace engine {
namespace {

uint64_t CurrentFrame() {
  return Engine::Exists() ? Engine::Get().FrameCount() : 0;
}

float Volume01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

AudioSystem& Audio() {
  return CurrentServices().Get<AudioSystem>();
}

void AudioSystem::Record(PlayedSound sound) {
  if (!recording_) return;
  sound.frame = CurrentFrame();
  auto count = counts_.find(sound.clip);
  if (count == counts_.end()) count = counts_.emplace(sound.clip, 0).first;
  ++count->second;
  // limit_ is at least 1, so the queue is not empty when this pops.
  if (played_.size() >= limit_) played_.pop_front();
  played_.push_back(std::move(sound));
}

std::deque<PlayedSound> AudioSystem::TakePlayed() {
  std::deque<PlayedSound> taken;
  taken.swap(played_);
  return taken;
}

void AudioSystem::ClearPlayed() {
  played_.clear();
  counts_.clear();
}

void AudioSystem::SetRecordLimit(size_t limit) {
  limit_ = std::max<size_t>(limit, 1);
  if (played_.size() > limit_)
    played_.erase(played_.begin(), played_.end() - static_cast<std::ptrdiff_t>(limit_));
}

void AudioSystem::PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, Vec3 position,
                                  float volume) {
  if (!clip) return;
  // The record keeps the volume as given and only the output gets it clamped: 1.5 is recorded as
  // 1.5 and played as 1. The 0 is a placeholder frame that Record overwrites.
  Record({clip->Name(), volume, position, 0, "", false});
  if (output_) output_->PlayOneShot(clip, position, Volume01(volume));
}

size_t AudioSystem::CountPlayed(std::string_view clipName) const {
  auto it = counts_.find(clipName);
  return it == counts_.end() ? 0 : it->second;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled() || !clip_) return;
  // The old voice must end before voice_ is overwritten, or its id would be lost and Stop could no
  // longer reach it.
  Stop();
  AudioSystem& audio = Audio();
  audio.Record({clip_->Name(), volume_, GetObject()->Position(), 0, GetObject()->Name(), loop_});
  if (AudioOutput* out = audio.Output()) voice_ = out->StartVoice(clip_, Volume01(volume_), loop_);
  playing_ = true;
  startedAt_ = Engine::Get().Time();
}

void AudioSource::Stop() {
  if (voice_ >= 0) {
    if (AudioOutput* out = Audio().Output()) out->StopVoice(voice_);
    voice_ = -1;
  }
  playing_ = false;
}

bool AudioSource::IsPlaying() const {
  if (!playing_) return false;
  // The end is worked out on demand: a 2 s clip started at time 10 no longer counts as playing at
  // 12, although playing_ stays true.
  return loop_ || Engine::Get().Time() - startedAt_ < clip_->Duration();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
  if (!IsActiveAndEnabled() || !clip) return;
  // Leaves voice_ and playing_ alone, so a one-shot neither restarts the source's own clip nor
  // changes IsPlaying.
  Audio().Record({clip->Name(), volume, GetObject()->Position(), 0, GetObject()->Name(), false});
  if (AudioOutput* out = Audio().Output()) {
    out->PlayOneShot(clip, GetObject()->Position(), Volume01(volume));
  }
}

void AudioSource::OnEnable() {
  if (playOnEnable_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Visit(FieldVisitor& v) {
  v("clip", clip_);
  v("volume", volume_);
  v("loop", loop_);
  v("playOnEnable", playOnEnable_);
}

}  // namespace engine
