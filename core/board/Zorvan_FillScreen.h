#pragma once
// Stretches a background picture, keeping its proportions, so it always covers the camera view.
#include "platform/engine/component.h"
#include "platform/world/camera.h"
#include "platform/world/sprite_renderer.h"

class Zorvan_FillScreen : public engine::Component {
 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::SpriteRenderer> _renderer;
  engine::Ref<engine::Camera> _camera;
};
