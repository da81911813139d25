#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "platform/world/camera.h"
#include "platform/world/draw_list.h"

namespace engine {

void ReadValue(const Json& j, CanvasMatch& v, ReadContext& ctx) {
  static const std::pair<const char*, CanvasMatch> kNames[] = {
      {"fit", CanvasMatch::Fit}, {"width", CanvasMatch::Width}, {"height", CanvasMatch::Height}};
  ReadNamed(j, v, ctx, kNames);
}

void ReadValue(const Json& j, CanvasRenderMode& v, ReadContext& ctx) {
  static const std::pair<const char*, CanvasRenderMode> kNames[] = {
      {"overlay", CanvasRenderMode::Overlay}, {"camera", CanvasRenderMode::Camera}};
  ReadNamed(j, v, ctx, kNames);
}

namespace {

constexpr Vec2 kDefaultReference{1080, 1920};
constexpr float kPressedShade = 0.8f;

Vec2Int ScreenSize() {
  return Engine::Exists() ? Engine::Get().GetBackend().ScreenSize() : Vec2Int{1080, 1920};
}

float ZAngleDegrees(Quat r) {
  return std::atan2(2 * (r.w * r.z + r.x * r.y), 1 - 2 * (r.y * r.y + r.z * r.z)) * 57.2957795f;
}

bool Drawn(const Canvas* c) {
  if (!c->IsRoot()) return false;
  if (c->RenderMode() == CanvasRenderMode::Overlay) return true;
  const Camera* cam = c->WorldCamera();
  return cam != nullptr && cam->IsActiveAndEnabled();
}

// What an object's components add to its node.
void Inspect(const Object& o, UiNode& n) {
  for (const auto& comp : o.Components()) {
    Component* c = comp.get();
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
      n.alpha *= g->Alpha();
      n.blocks = n.blocks && g->BlocksInput();
    } else if (auto* b = dynamic_cast<Button*>(c)) {
      if (!b->IsInteractable()) n.grey = true;
      if (b->IsPressed()) n.shade *= kPressedShade;
    }
    if (auto* gr = dynamic_cast<Graphic*>(c)) n.raycast = n.raycast || gr->RaycastTarget();
    if (dynamic_cast<PointerClickHandler*>(c) != nullptr) n.raycast = n.handler = true;
  }
}

bool Pressed(const Object& o) {
  for (const auto& comp : o.Components()) {
    auto* b = dynamic_cast<Button*>(comp.get());
    if (b != nullptr && !b->IsDestroyed() && b->IsActiveAndEnabled() && b->IsPressed()) {
      return true;
    }
  }
  return false;
}

void LayOut(Object& o, int32_t parentIndex, std::vector<UiNode>& out) {
  const UiNode p = out[static_cast<size_t>(parentIndex)];
  const Vec2 psize = p.max - p.min;
  Vec2 amin{0, 0}, amax{1, 1}, pivot{0.5f, 0.5f}, pos, size;
  if (const auto* rt = o.GetComponent<RectTransform>()) {
    amin = rt->AnchorMin();
    amax = rt->AnchorMax();
    pivot = rt->Pivot();
    pos = rt->Position();
    size = rt->Size();
  }
  const Vec2 wh{(amax.x - amin.x) * psize.x + size.x, (amax.y - amin.y) * psize.y + size.y};
  const Vec3 lp = o.LocalPosition();
  const Vec2 at{p.min.x + (amin.x + (amax.x - amin.x) * pivot.x) * psize.x + pos.x + lp.x,
                p.min.y + (amin.y + (amax.y - amin.y) * pivot.y) * psize.y + pos.y + lp.y};
  Vec3 s = o.LocalScale();
  if (Pressed(o)) s = s * Button::kPressedScale;
  const float turn = ZAngleDegrees(o.LocalRotation()) / 57.2957795f;
  const float cs = std::cos(turn), sn = std::sin(turn);
  const Affine2 local{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, at.x, at.y};

  UiNode n = p;
  n.object = &o;
  n.toWindow = p.toWindow * local;
  n.min = {-pivot.x * wh.x, -pivot.y * wh.y};
  n.max = {(1 - pivot.x) * wh.x, (1 - pivot.y) * wh.y};
  n.parent = parentIndex;
  n.raycast = n.handler = false;
  Inspect(o, n);
  const auto index = static_cast<int32_t>(out.size());
  out.push_back(n);
  for (Object* child : o.Children()) {
    if (!child->IsDestroyed() && child->ActiveSelf()) LayOut(*child, index, out);
  }
}

thread_local std::vector<const Canvas*> canvases;
thread_local std::vector<UiNode> drawNodes;
thread_local std::vector<UiNode> queryNodes;

Color Tinted(Color c, const UiNode& n) {
  if (n.grey) {
    const float lum = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    c = {lum * 0.8f, lum * 0.8f, lum * 0.8f, c.a * 0.6f};
  }
  return {c.r * n.shade, c.g * n.shade, c.b * n.shade, c.a * n.alpha};
}

}  // namespace

// --- Canvas ---

Camera* Canvas::WorldCamera() const {
  if (Camera* c = camera_.get()) return c;
  return Camera::Main();
}

void Canvas::SetWorldCamera(Camera* c) {
  camera_ = c;
}

float Canvas::ScaleFactorFor(Vec2Int window) const {
  const Vec2 ref = reference_.x > 0 && reference_.y > 0 ? reference_ : kDefaultReference;
  if (window.x <= 0 || window.y <= 0) return 1;
  const float sw = static_cast<float>(window.x) / ref.x;
  const float sh = static_cast<float>(window.y) / ref.y;
  switch (match_) {
    case CanvasMatch::Width:
      return sw;
    case CanvasMatch::Height:
      return sh;
    case CanvasMatch::Fit:
      break;
  }
  return std::min(sw, sh);
}

Vec2 Canvas::SizeFor(Vec2Int window) const {
  const float s = ScaleFactorFor(window);
  return {static_cast<float>(window.x) / s, static_cast<float>(window.y) / s};
}

float Canvas::ScaleFactor() const {
  return ScaleFactorFor(ScreenSize());
}

Vec2 Canvas::Size() const {
  return SizeFor(ScreenSize());
}

Vec2 Canvas::ReferenceToScreen(Vec2 reference) const {
  const Vec2Int screen = ScreenSize();
  const float s = ScaleFactorFor(screen);
  return {reference.x * s, static_cast<float>(screen.y) - reference.y * s};
}

Vec2 Canvas::ScreenToReference(Vec2 p) const {
  const Vec2Int screen = ScreenSize();
  const float s = ScaleFactorFor(screen);
  return {p.x / s, (static_cast<float>(screen.y) - p.y) / s};
}

bool Canvas::IsRoot() const {
  for (const Object* o = GetObject()->Parent(); o != nullptr; o = o->Parent()) {
    if (o->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

void Canvas::Visit(FieldVisitor& v) {
  v("referenceResolution", reference_);
  v("match", match_);
  v("renderMode", renderMode_);
  v("camera", camera_);
  v("sortOrder", sortOrder_);
}

void Canvas::OnEnable() {
  RosterComponent<Canvas>::OnEnable();
  if (!(reference_.x > 0 && reference_.y > 0)) {
    LogWarning("Canvas on '" + GetObject()->Name() +
               "': the reference resolution must be above 0; using 1080 x 1920");
  }
  if (Engine::Exists()) Engine::Get().GetInput().SetPointerRouter(&RouteUiPointer);
}

// --- RectTransform, CanvasGroup ---

void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  position_ = {};
  size_ = {};
}

void RectTransform::Visit(FieldVisitor& v) {
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("position", position_);
  v("size", size_);
}

void CanvasGroup::Visit(FieldVisitor& v) {
  v("alpha", alpha_);
  v("blocksInput", blocksInput_);
  v("interactable", interactable_);
}

// --- layout ---

void LayoutUi(Vec2Int window, std::vector<UiNode>& out) {
  out.clear();
  canvases.clear();
  for (const Canvas* c : Roster<Canvas>::Members()) {
    if (Drawn(c)) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    const bool ao = a->RenderMode() == CanvasRenderMode::Overlay;
    const bool bo = b->RenderMode() == CanvasRenderMode::Overlay;
    if (ao != bo) return bo;  // camera space below overlay
    return a->SortOrder() < b->SortOrder();
  });
  for (const Canvas* c : canvases) {
    const float s = c->ScaleFactorFor(window);
    UiNode root;
    root.object = c->GetObject();
    root.toWindow = {s, 0, 0, s, 0, 0};
    root.max = c->SizeFor(window);
    Inspect(*root.object, root);
    const auto index = static_cast<int32_t>(out.size());
    out.push_back(root);
    for (Object* child : root.object->Children()) {
      if (!child->IsDestroyed() && child->ActiveSelf()) LayOut(*child, index, out);
    }
  }
}

UiRect WindowRect(const UiNode& n) {
  const Affine2& m = n.toWindow;
  const Vec2 center = m.Apply((n.min + n.max) * 0.5f);
  const float w = std::sqrt(m.a * m.a + m.b * m.b) * (n.max.x - n.min.x);
  const float h = std::sqrt(m.c * m.c + m.d * m.d) * (n.max.y - n.min.y);
  return {center.x - w / 2, center.y - h / 2, w, h, std::atan2(m.b, m.a) * 57.2957795f};
}

bool UiLayoutRect(const Object& o, Vec2Int window, UiRect& out) {
  LayoutUi(window, queryNodes);
  for (const UiNode& n : queryNodes) {
    if (n.object == &o) {
      out = WindowRect(n);
      return true;
    }
  }
  return false;
}

void BuildUiDrawList(DrawList& out, Vec2Int windowSize) {
  out.ui.clear();
  LayoutUi(windowSize, drawNodes);
  for (const UiNode& n : drawNodes) {
    const UiRect r = WindowRect(n);
    const float textScale = std::sqrt(n.toWindow.c * n.toWindow.c + n.toWindow.d * n.toWindow.d);
    for (const auto& comp : n.object->Components()) {
      const Component* c = comp.get();
      if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
      const auto* g = dynamic_cast<const Graphic*>(c);
      if (g == nullptr) continue;
      UiDraw d;
      d.x = r.x;
      d.y = r.y;
      d.w = r.w;
      d.h = r.h;
      d.rotation = r.rotation;
      d.color = Tinted(g->GetColor(), n);
      if (!(d.color.a > 0)) continue;
      if (const auto* image = dynamic_cast<const Image*>(g)) {
        d.sprite = image->GetSprite().get();
        d.kind = d.sprite != nullptr ? UiDraw::Kind::Image : UiDraw::Kind::Rect;
      } else if (const auto* text = dynamic_cast<const Text*>(g)) {
        if (text->GetText().empty()) continue;
        d.kind = UiDraw::Kind::Text;
        d.text = &text->GetText();
        d.fontSize = text->FontSize() * textScale;
        d.bold = text->Bold();
        d.wrap = text->Wrap();
        d.alignX = text->AlignX();
        d.alignY = text->AlignY();
      } else {
        continue;
      }
      out.ui.push_back(d);
    }
  }
}

}  // namespace engine
