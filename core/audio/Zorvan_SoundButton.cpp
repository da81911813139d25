/*
 * Ties a button to the stored sound switch. A click flips the switch, the switch raises its event,
 * and the handler for that event changes the picture and the audio source, so several such buttons
 * stay in step. The subscription lasts only from OnEnable to OnDisable.
 */
#include "core/audio/Zorvan_SoundButton.h"

#include "core/audio/Zorvan_AudioManager.h"
#include "platform/base/log.h"
#include "platform/engine/fields.h"

void Zorvan_SoundButton::Visit(engine::FieldVisitor& v) {
  v("_soundEnableAndDisableSprites", _soundEnableAndDisableSprites);
}

void Zorvan_SoundButton::OnCreate() {
  _button = GetComponent<engine::Button>();
  if (_button) {
    // The click handler tests this handle first, so a click after the component is gone does
    // nothing.
    engine::Ref<Zorvan_SoundButton> self = this;
    _clickSubscription = _button->onClick.Add([self] {
      if (self) self->OnPointerClick();
    });
  }
  // The audio source is not looked up yet, so this call settles only the picture; OnEnable sets
  // the source.
  AudioManagerOnSoundStateChanged(Zorvan_AudioManager::IsSoundEnable());
  audiosource = GetComponent<engine::AudioSource>();
}

void Zorvan_SoundButton::OnEnable() {
  Zorvan_AudioManager::SoundStateChanged.Add(this,
                                             &Zorvan_SoundButton::AudioManagerOnSoundStateChanged);
  if (audiosource) audiosource->SetEnabled(Zorvan_AudioManager::IsSoundEnable());
}

void Zorvan_SoundButton::OnDisable() {
  Zorvan_AudioManager::SoundStateChanged.Remove(
      this, &Zorvan_SoundButton::AudioManagerOnSoundStateChanged);
}

void Zorvan_SoundButton::AudioManagerOnSoundStateChanged(bool b) {
  if (_soundEnableAndDisableSprites.size() < 2) {
    engine::LogWarning("Zorvan_SoundButton needs two pictures: sound on and sound off");
  } else if (auto* image = GetComponent<engine::Image>()) {
    image->SetSprite(_soundEnableAndDisableSprites[b ? 0 : 1]);
  }
  if (audiosource) audiosource->SetEnabled(b);
}

void Zorvan_SoundButton::OnPointerClick() {
  Zorvan_AudioManager::IsSoundEnable(!Zorvan_AudioManager::IsSoundEnable());
  if (audiosource) audiosource->SetEnabled(Zorvan_AudioManager::IsSoundEnable());
}
