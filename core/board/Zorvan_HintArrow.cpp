#include "core/board/Zorvan_HintArrow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/ui/canvas.h"
#include "platform/world/camera.h"
#include "platform/world/sprite_renderer.h"

namespace {

using engine::Vec2;

struct Curve {
  Vec2 a, c, b;  // a quadratic from a to b pulled towards c
  Vec2 At(float t) const {
    const float u = 1 - t;
    return a * (u * u) + c * (2 * u * t) + b * (t * t);
  }
  Vec2 Slope(float t) const { return (c - a) * (2 * (1 - t)) + (b - c) * (2 * t); }
  float Highest() const {
    float top = std::max(a.y, b.y);
    for (int i = 1; i < 32; ++i) top = std::max(top, At(static_cast<float>(i) / 32).y);
    return top;
  }
};

float Degrees(Vec2 d) {
  return std::atan2(d.y, d.x) * 57.2957795f;
}

}  // namespace

void Zorvan_HintArrow::Visit(engine::FieldVisitor& v) {
  v("_dash", _dash);
  v("_head", _head);
  v("_dashCount", engine::InRange(_dashCount, 2, 64));
  v("_dashScale", _dashScale);
  v("_headScale", _headScale);
  v("_sortingOrder", _sortingOrder);
  v("_endLift", _endLift);
  v("_bow", _bow);
  v("_minBow", _minBow);
  v("_ceiling", _ceiling);
  v("_ceilingMargin", _ceilingMargin);
}

void Zorvan_HintArrow::OnCreate() {
  MakePieces();
}

void Zorvan_HintArrow::MakePieces() {
  auto& eng = engine::Engine::Get();
  for (int i = 0; i <= _dashCount; ++i) {
    const bool head = i == _dashCount;
    engine::Object* o = eng.CreateObject(head ? "HintHead" : "HintDash", GetObject());
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(head ? _head : _dash);
    r->SetSortingOrder(_sortingOrder);
    const float k = head ? _headScale : _dashScale;
    o->SetLocalScale({k, k, 1});
    o->SetActive(false);
    _pieces.emplace_back(o);
  }
}

float Zorvan_HintArrow::Ceiling() const {
  const engine::Camera* cam = engine::Camera::Main();
  if (cam == nullptr) return std::numeric_limits<float>::infinity();
  const Vec2 screen = engine::Camera::ScreenPixels();
  float top = cam->GetObject()->Position().y + cam->ViewSize().y / 2;
  engine::UiRect bar;
  if (_ceiling &&
      engine::UiLayoutRect(*_ceiling,
                           {static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y)}, bar)) {
    // Window pixels run from the top down; the camera's from the bottom up.
    top = std::min(top, cam->ScreenToWorldPoint({bar.x, screen.y - (bar.y + bar.h)}).y);
  }
  return top - _ceilingMargin;
}

float Zorvan_HintArrow::Reach() const {
  // However a piece is turned, it stays within half its diagonal of its centre.
  float reach = 0;
  for (const auto& [sprite, scale] : {std::pair{_dash, _dashScale}, std::pair{_head, _headScale}}) {
    if (!sprite) continue;
    const Vec2 size{static_cast<float>(sprite->PixelSize().x),
                    static_cast<float>(sprite->PixelSize().y)};
    reach = std::max(reach, size.Length() / sprite->PixelsPerUnit() * scale / 2);
  }
  return reach;
}

void Zorvan_HintArrow::Show(Vec2 from, Vec2 to) {
  if (_pieces.size() != static_cast<size_t>(_dashCount) + 1) return;  // not made yet
  // The pieces' centres keep far enough under the ceiling that no corner reaches over it.
  const float ceiling = Ceiling() - Reach();
  Curve k{from + Vec2{0, _endLift}, {}, to + Vec2{0, _endLift}};
  k.a.y = std::min(k.a.y, ceiling);
  k.b.y = std::min(k.b.y, ceiling);
  const Vec2 chord = k.b - k.a;
  const float length = chord.Length();
  // The bow leans away from the board's bottom; a path straight up or down leans towards the
  // middle of the view, where there is room beside the tubes.
  Vec2 normal = length > 0 ? Vec2{-chord.y / length, chord.x / length} : Vec2{0, 1};
  if (normal.y < 0 || (normal.y == 0 && normal.x * k.a.x > 0)) normal = -normal;
  const Vec2 middle = (k.a + k.b) * 0.5f;
  float bow = _bow * length + _minBow;
  for (int i = 0; i < 24; ++i) {
    k.c = middle + normal * bow;
    if (k.Highest() <= ceiling) break;
    bow *= 0.8f;
  }
  if (k.Highest() > ceiling) k.c = middle;
  // Dashes from just past the source to just short of the head; the head sits on the end.
  const int n = _dashCount;
  for (int i = 0; i <= n; ++i) {
    engine::Object* o = _pieces[static_cast<size_t>(i)].get();
    if (o == nullptr) continue;
    const float t =
        i == n ? 1.0f : 0.06f + 0.84f * static_cast<float>(i) / static_cast<float>(n - 1);
    const Vec2 at = k.At(t);
    o->SetPosition({at.x, at.y, 0});
    o->SetRotation(engine::Quat::Euler(0, 0, Degrees(k.Slope(t))));
    o->SetActive(true);
  }
  _shown = true;
}

void Zorvan_HintArrow::Hide() {
  for (const auto& p : _pieces) {
    if (p) p->SetActive(false);
  }
  _shown = false;
}
