/*
 * Picks the main camera and converts between screen pixels and world units. Aspect and
 * OrthographicSize settle the shape of the view, ViewSize combines them, and both point
 * conversions build on it, so they follow the current screen size and any set aspect or minimum
 * width.
 */
#include "platform/world/camera.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/world/layers.h"
#include "platform/world/roster.h"

namespace engine {

Camera* Camera::Main() {
  for (Camera* c : Roster<Camera>::Members()) {
    if (c->main_ || c->GetObject()->Name() == "Main Camera") return c;
  }
  return nullptr;
}

Vec2 Camera::ScreenPixels() {
  const Vec2Int s = Engine::Get().GetBackend().ScreenSize();
  return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

float Camera::Aspect() const {
  if (aspect_ > 0) return aspect_;
  const Vec2 s = ScreenPixels();
  // Without a usable screen size the view counts as square, which also keeps OrthographicSize from
  // dividing by zero.
  return s.x > 0 && s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::OrthographicSize() const {
  if (minViewWidth_ <= 0) return orthographicSize_;
  // With size 5, minimum width 8 and aspect 0.5, half the height becomes 8 / (2 * 0.5) = 8, so the
  // view is 8 wide and 16 high.
  return std::max(orthographicSize_, minViewWidth_ / (2 * Aspect()));
}

bool Camera::Draws(int layer) const {
  return InLayerMask(layer, cullingMask_);
}

Vec2 Camera::ViewSize() const {
  const float h = OrthographicSize();
  return {2 * h * Aspect(), 2 * h};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screenPixels) const {
  const Vec2 screen = ScreenPixels();
  const Vec2 view = ViewSize();
  // u and v run from -0.5 to 0.5 across the screen: on 800 pixels, x = 600 gives 0.25, a quarter
  // of the view right of the centre.
  const float u = screen.x > 0 ? screenPixels.x / screen.x - 0.5f : 0;
  const float v = screen.y > 0 ? screenPixels.y / screen.y - 0.5f : 0;
  const Object* o = GetObject();
  return (o->Position() + o->Rotation().Rotate({u * view.x, v * view.y, 0})).XY();
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const Object* o = GetObject();
  // Undoes the steps of ScreenToWorldPoint in reverse order: first the position, then the
  // rotation.
  const Vec3 local = o->Rotation().Inverse().Rotate(world - o->Position());
  const Vec2 screen = ScreenPixels();
  const Vec2 view = ViewSize();
  return {(local.x / view.x + 0.5f) * screen.x, (local.y / view.y + 0.5f) * screen.y};
}

void Camera::Visit(FieldVisitor& v) {
  v("orthographicSize", orthographicSize_);
  v("aspect", aspect_);
  v("minViewWidth", minViewWidth_);
  v("main", main_);
  v("backgroundColor", backgroundColor_);
  v("cullingMask", cullingMask_);
}

}  // namespace engine
