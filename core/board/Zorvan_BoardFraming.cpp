/*
 * Fits the camera on its own object to the board. Frame merges the holders' bounds into one box;
 * Apply finds the free band between the bars, has the layout code compute the view and writes it
 * to the camera. The box is kept, so a late update can apply it again without the holders, once
 * after Frame and whenever the screen size changes. Holders that move later need another call to
 * Frame.
 */
#include "core/board/Zorvan_BoardFraming.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/ui/canvas.h"
#include "platform/world/physics2d.h"
#include "platform/world/sprite_renderer.h"

void Zorvan_BoardFraming::Visit(engine::FieldVisitor& v) {
  v("_topBar", _topBar);
  v("_bottomBar", _bottomBar);
  v("_margin", _margin);
  v("_minViewSide", _minViewSide);
  v("_wideColumns", engine::InRange(_wideColumns, 0, layout::kMaxGridSide));
  v("_wideAspect", _wideAspect);
}

void Zorvan_BoardFraming::OnCreate() {
  _camera = GetComponent<engine::Camera>();
}

engine::Bounds Zorvan_BoardFraming::HolderBounds(const Zorvan_Holder& holder) {
  const engine::Object* o = holder.GetObject();
  // Starting from the holder's position means a holder with no collider or picture still gives a
  // valid box, of zero size.
  engine::Vec2 lo = {o->Position().x, o->Position().y}, hi = lo;
  const auto add = [&lo, &hi](engine::Vec3 min, engine::Vec3 max) {
    lo = {std::min(lo.x, min.x), std::min(lo.y, min.y)};
    hi = {std::max(hi.x, max.x), std::max(hi.y, max.y)};
  };
  const engine::Vec3 scale = o->LossyScale();
  for (const auto* box : o->GetComponents<engine::BoxCollider2D>()) {
    const engine::Vec3 c = o->TransformPoint({box->Offset().x, box->Offset().y, 0});
    // A mirrored holder has a negative scale; without the absolute value min and max would swap.
    // Size 2 at scale -1.5 gives a half extent of 1.5.
    const engine::Vec3 half = {std::abs(box->Size().x * scale.x) / 2,
                               std::abs(box->Size().y * scale.y) / 2, 0};
    add(c - half, c + half);
  }
  for (const auto* r : o->GetComponentsInChildren<engine::SpriteRenderer>()) {
    // A renderer without a picture shows nothing and must not stretch the box.
    if (r->GetSprite() == nullptr) continue;
    const engine::Bounds b = r->WorldBounds();
    add(b.Min(), b.Max());
  }
  const engine::Vec2 mid = (lo + hi) * 0.5f;
  return {{mid.x, mid.y, 0}, {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, 0}};
}

void Zorvan_BoardFraming::Frame(const std::vector<engine::Ref<Zorvan_Holder>>& holders) {
  // Cleared first, so a list without a live holder leaves no box and Apply then keeps the camera
  // as it is.
  _haveBox = false;
  for (const auto& h : holders) {
    if (!h) continue;
    const engine::Bounds b = HolderBounds(*h);
    const engine::Vec2 lo = {b.Min().x, b.Min().y}, hi = {b.Max().x, b.Max().y};
    // The first live holder replaces the previous board's box; later ones widen it.
    _boxMin = _haveBox ? engine::Vec2{std::min(_boxMin.x, lo.x), std::min(_boxMin.y, lo.y)} : lo;
    _boxMax = _haveBox ? engine::Vec2{std::max(_boxMax.x, hi.x), std::max(_boxMax.y, hi.y)} : hi;
    _haveBox = true;
  }
  Apply();
  // Asks the next late update for a second pass even if the screen size stays the same.
  _again = true;
}

int Zorvan_BoardFraming::Columns(int columns) const {
  const engine::Vec2 screen = engine::Camera::ScreenPixels();
  return layout::ColumnsFor(screen, columns, _wideColumns, _wideAspect);
}

void Zorvan_BoardFraming::FreeBand(engine::Vec2Int screen, float& top, float& bottom) const {
  top = 0;
  bottom = static_cast<float>(screen.y);
  engine::UiRect r;
  // On a screen 960 high, a top bar from 0 to 120 and a bottom bar starting at 800 leave the band
  // 120 to 800. A bar that is unset or yields no rectangle takes nothing away.
  if (_topBar && engine::UiLayoutRect(*_topBar, screen, r)) top = std::max(top, r.y + r.h);
  if (_bottomBar && engine::UiLayoutRect(*_bottomBar, screen, r)) bottom = std::min(bottom, r.y);
  if (bottom <= top) {  // bars that leave nothing between them: the whole screen
    top = 0;
    bottom = static_cast<float>(screen.y);
  }
}

void Zorvan_BoardFraming::Apply() {
  const engine::Vec2Int screen = engine::Engine::Get().GetBackend().ScreenSize();
  // Noted before the checks below, so a size that can't be framed is not tried again on every late
  // update.
  _framedFor = screen;
  if (!_camera || !_haveBox || screen.x <= 0 || screen.y <= 0) return;
  float top = 0, bottom = 0;
  FreeBand(screen, top, bottom);
  const layout::FramedView view = layout::FrameBox(
      _boxMin, _boxMax, {static_cast<float>(screen.x), static_cast<float>(screen.y)}, top, bottom,
      {_margin, _minViewSide});
  // The framing decides the view's size on every shape, so the camera's own widening rests.
  _camera->SetMinViewWidth(0);
  _camera->SetOrthographicSize(view.orthographicSize);
  engine::Object* o = _camera->GetObject();
  // Only x and y follow the board; the camera keeps its depth.
  o->SetPosition({view.center.x, view.center.y, o->Position().z});
}

void Zorvan_BoardFraming::OnLateUpdate() {
  // The bars are laid out for the screen as it is now (they may not have been when the board
  // was built), and a resized or turned window needs a new frame.
  if (_haveBox && (_again || !(engine::Engine::Get().GetBackend().ScreenSize() == _framedFor)))
    Apply();
  _again = false;
}
