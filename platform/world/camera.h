#pragma once
// An orthographic camera looking along +z from its object's position (the usual setup: the
// camera at z = -10 and every board object at z = 0). Its view is 2 × orthographic size high
// and aspect times that wide, centred on the camera and turned with its rotation about z.
//
// Scene fields: "orthographicSize" (world units, half the view height, default 5), "aspect"
// (view width / height; 0, the default, follows the screen), "minViewWidth" (world units; on a
// screen narrower than that at the set size, the view grows taller so that it stays this wide;
// 0, the default, never), "main" (bool), "backgroundColor", "cullingMask" (layer bits drawn;
// -1 = all).
#include <cstdint>

#include "platform/base/math.h"
#include "platform/world/roster.h"

namespace engine {

class Camera : public RosterComponent<Camera> {
 public:
  Camera() = default;

  // The main camera: the first active and enabled camera, in creation order, that is marked
  // "main" or whose object is named "Main Camera"; nothing when there is none.
  static Camera* Main();

  // Half the view height: the set size, or more where the minimum view width asks for it.
  float OrthographicSize() const;
  void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
  void SetMinViewWidth(float width) { minViewWidth_ = width; }
  // The screen's width / height, unless set; SetAspect(0) follows the screen again.
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  bool IsMain() const { return main_; }
  void SetMain(bool main) { main_ = main; }
  Color BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  int32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(int32_t layerBits) { cullingMask_ = layerBits; }
  bool Draws(int layer) const;

  // The view's width and height in world units.
  Vec2 ViewSize() const;
  // Screen pixels (origin bottom left, the backend's screen size) to a world point, and back.
  Vec2 ScreenToWorldPoint(Vec2 screenPixels) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // Screen size in pixels (the backend's).
  static Vec2 ScreenPixels();

  void Visit(FieldVisitor& v) override;

 private:
  float orthographicSize_ = 5;
  float aspect_ = 0;
  float minViewWidth_ = 0;
  bool main_ = false;
  Color backgroundColor_{0.1f, 0.1f, 0.15f, 1};
  int32_t cullingMask_ = -1;
};

}  // namespace engine
