/*
 * Rescales a picture every frame from its unscaled size and the camera's present view, so a
 * resized window or a zoomed camera is followed at once.
 */
#include "core/board/Zorvan_FillScreen.h"

#include "core/board/Layout.h"

void Zorvan_FillScreen::OnCreate() {
  _renderer = GetComponent<engine::SpriteRenderer>();
  _camera = engine::Camera::Main();
}

void Zorvan_FillScreen::OnUpdate() {
  if (!_renderer || !_camera || !_renderer->GetSprite()) return;
  const engine::Bounds local = _renderer->LocalBounds();
  const engine::Vec2 screen = engine::Camera::ScreenPixels();
  // Without a real extent or screen height there is no ratio to work from, so the last scale
  // stays.
  if (local.extents.x <= 0 || local.extents.y <= 0 || screen.y <= 0) return;
  const float s = layout::CoverScale(_camera->OrthographicSize(), local.extents.x, local.extents.y,
                                     screen.x, screen.y);
  GetObject()->SetLocalScale({s, s, s});
}
