#pragma once
// A button that shows the sound switch with one of two pictures and toggles it when clicked.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/widgets.h"
#include "platform/world/audio.h"

class Zorvan_SoundButton : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  // The pointer-click handler: toggles the switch.
  void OnPointerClick();
  void AudioManagerOnSoundStateChanged(bool b);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // First picture while sound is on, second while it is off.
  std::vector<std::shared_ptr<const engine::Sprite>> _soundEnableAndDisableSprites;
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::AudioSource> audiosource;
  int _clickSubscription = 0;
};
