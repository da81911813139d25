/*
 * Lays the active canvases out into a flat list of nodes, then draws, hit-tests and measures from
 * such lists. LayoutUi sorts the root canvases and walks their object trees, each node inheriting
 * its parent's transform, clip, opacity and tint; BuildUiDrawList turns the nodes' graphics into
 * draw items, while HitIndex searches the same order backwards. Scroll views get their limits
 * during that walk, and UiLayoutRect runs a layout of its own to answer a query. The node buffers
 * are per thread; the text measurer, its cache and the overlay live in the current services.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/base/log.h"
#include "platform/base/services.h"
#include "platform/engine/engine.h"
#include "platform/ui/focus.h"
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

// For a pure turn by t about z, w is cos(t/2) and z is sin(t/2), so this is atan2(sin t, cos t): w
// = z = 0.7071 gives atan2(1, 0), 90 degrees.
float ZAngleDegrees(Quat r) {
  return std::atan2(2 * (r.w * r.z + r.x * r.y), 1 - 2 * (r.y * r.y + r.z * r.z)) * 57.2957795f;
}

// A nested canvas is refused because the outer one's walk already lays it out; as a root too it
// would appear twice.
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
      // The node arrives with its parent's values, so groups compound: 0.5 inside 0.5 gives 0.25.
      // Likewise, once a group stops input, no group below it can turn it back on.
      n.alpha *= g->Alpha();
      n.blocks = n.blocks && g->BlocksInput();
    } else if (auto* b = dynamic_cast<Button*>(c)) {
      if (!b->IsInteractable()) n.grey = true;
      if (b->IsPressed()) n.shade *= kPressedShade;
    }
    if (auto* gr = dynamic_cast<Graphic*>(c)) n.raycast = n.raycast || gr->RaycastTarget();
    if (dynamic_cast<PointerClickHandler*>(c) != nullptr) n.raycast = n.handler = true;
    if (auto* sr = dynamic_cast<ScrollRect*>(c)) {
      n.scroll = sr;
      n.raycast = true;
    }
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

// Touching edges do not count, but a box of zero size strictly inside the other does, so an empty
// grouping object in view keeps its children.
bool Overlaps(Vec2 amin, Vec2 amax, Vec2 bmin, Vec2 bmax) {
  return amin.x < bmax.x && bmin.x < amax.x && amin.y < bmax.y && bmin.y < amax.y;
}

// Places one object in its parent's rectangle, appends its node and recurses. The parent comes as
// an index because the vector may reallocate while siblings are being added.
void LayOut(Object& o, int32_t parentIndex, std::vector<UiNode>& out, bool cull) {
  const UiNode p = out[static_cast<size_t>(parentIndex)];
  const Vec2 psize = p.max - p.min;
  RectTransform* rt = o.GetComponent<RectTransform>();
  Vec2 amin{0, 0}, amax{1, 1}, pivot{0.5f, 0.5f}, size;
  if (rt != nullptr) {
    amin = rt->AnchorMin();
    amax = rt->AnchorMax();
    pivot = rt->Pivot();
    size = rt->Size();
  }
  const Vec2 wh{(amax.x - amin.x) * psize.x + size.x, (amax.y - amin.y) * psize.y + size.y};
  // A scroll view's content: measured before it is placed (the offset may be clamped).
  if (p.scroll != nullptr && rt != nullptr && p.scroll->Content() == rt) {
    p.scroll->SetMeasured(psize, wh);
  }
  const Vec2 pos = rt != nullptr ? rt->Position() : Vec2{};
  const Vec3 lp = o.LocalPosition();
  // A node's coordinates have their origin at its own pivot, hence the start from p.min. In a
  // parent 1080 wide with a centred pivot, p.min.x is -540; anchors 0 and 1 with pivot 0.5 add
  // 540, so the child's pivot lands at 0 plus its position.
  const Vec2 at{p.min.x + (amin.x + (amax.x - amin.x) * pivot.x) * psize.x + pos.x + lp.x,
                p.min.y + (amin.y + (amax.y - amin.y) * pivot.y) * psize.y + pos.y + lp.y};
  const Quat r = o.LocalRotation();
  float cs = 1, sn = 0;
  if (r.x != 0 || r.y != 0 || r.z != 0) {
    const float turn = ZAngleDegrees(r) / 57.2957795f;
    cs = std::cos(turn);
    sn = std::sin(turn);
  }
  const Vec3 s = o.LocalScale();

  UiNode n = p;
  n.object = &o;
  // Scales, then turns, then moves into the parent's space; the parent's transform takes it on to
  // window pixels.
  n.toWindow = p.toWindow * Affine2{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, at.x, at.y};
  // The rectangle is stated about its pivot: a width of 200 with pivot 0.25 runs from -50 to 150.
  n.min = {-pivot.x * wh.x, -pivot.y * wh.y};
  n.max = {(1 - pivot.x) * wh.x, (1 - pivot.y) * wh.y};
  n.parent = parentIndex;
  // The copy above brought these from the parent, but they belong to one node alone; kept, they
  // would make every descendant take presses as the parent does.
  n.raycast = n.handler = false;
  n.scroll = nullptr;
  Vec2 bmin, bmax;
  WindowBox(n, bmin, bmax);
  // Leaving here drops the whole subtree, even children that reach back into the clip. Queries
  // pass cull as false so that elements scrolled out of view can still be found.
  if (cull && !Overlaps(bmin, bmax, p.clipMin, p.clipMax)) return;
  // The press scale comes in after the box is taken, so culling and a scroll view's clip follow
  // the unpressed size. Children inherit the shrunken transform.
  if (Pressed(o)) {
    const float k = Button::kPressedScale;
    n.toWindow =
        p.toWindow * Affine2{cs * s.x * k, sn * s.x * k, -sn * s.y * k, cs * s.y * k, at.x, at.y};
  }
  Inspect(o, n);
  if (n.scroll != nullptr) {
    // Nested views narrow the clip: a view from 100 to 500 inside one from 200 to 800 leaves 200
    // to 500. The clip is axis-aligned, so a turned view clips to its bounding box.
    n.clipMin = {std::max(p.clipMin.x, bmin.x), std::max(p.clipMin.y, bmin.y)};
    n.clipMax = {std::min(p.clipMax.x, bmax.x), std::min(p.clipMax.y, bmax.y)};
  }
  const auto index = static_cast<int32_t>(out.size());
  out.push_back(n);
  for (Object* child : o.Children()) {
    if (!child->IsDestroyed() && child->ActiveSelf()) LayOut(*child, index, out, cull);
  }
}

thread_local std::vector<const Canvas*> canvases;
// Drawing and queries have separate buffers, so a UiLayoutRect call does not overwrite the nodes a
// draw is still using.
thread_local std::vector<UiNode> drawNodes;
thread_local std::vector<UiNode> queryNodes;

Color Tinted(Color c, const UiNode& n) {
  // Disabled elements lose their hue but keep their relative brightness: opaque white becomes 0.8
  // grey at 0.6 opacity, before the node's shade and alpha apply.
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

float CanvasScale(Vec2 reference, CanvasMatch match, Vec2Int window) {
  const Vec2 ref = reference.x > 0 && reference.y > 0 ? reference : kDefaultReference;
  // A scale of 1 for an empty window keeps SizeFor and ScreenToReference from dividing by 0.
  if (window.x <= 0 || window.y <= 0) return 1;
  const float sw = static_cast<float>(window.x) / ref.x;
  const float sh = static_cast<float>(window.y) / ref.y;
  switch (match) {
    case CanvasMatch::Width:
      return sw;
    case CanvasMatch::Height:
      return sh;
    case CanvasMatch::Fit:
      break;
  }
  // With the default reference a 1620 x 1920 window gives 1.5 and 1; the fit takes 1, and SizeFor
  // then makes the canvas 1620 x 1920, the extra room going to the width.
  return std::min(sw, sh);
}

float Canvas::ScaleFactorFor(Vec2Int window) const {
  return CanvasScale(reference_, match_, window);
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
  // The y axis flips because input counts from the bottom: at scale 0.5 on a screen 960 high,
  // (100, 200) becomes (50, 860).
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
  // Written as a negated test so that NaN is reported too. The stored value stays as it is;
  // CanvasScale substitutes the default on each use.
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

// --- ScrollRect ---

Vec2 ScrollRect::Offset() const {
  // The offset is not stored but read back from the content's position, so moving the content
  // directly scrolls it as well.
  const RectTransform* c = content_.get();
  return c == nullptr ? Vec2{} : -c->Position();
}

bool ScrollRect::Remeasure() const {
  // The rectangle is discarded: the call is made for its side effect, a layout in which LayOut
  // hands this view its sizes through SetMeasured.
  UiRect r;
  return UiLayoutRect(*GetObject(), ScreenSize(), r);
}

Vec2 ScrollRect::MaxOffset() const {
  // Each call costs a full layout, which keeps the limit current after the content changes size.
  // When the view is not shown, the last known limit is returned.
  Remeasure();
  return maxOffset_;
}

void ScrollRect::SetOffset(Vec2 offset) {
  RectTransform* c = content_.get();
  if (c == nullptr) return;
  // Without a measurement the limits are unknown. If the layout cannot reach this view, the offset
  // is taken unclamped and the next SetMeasured brings it into range.
  if (!measured_) Remeasure();
  Vec2 at = c->Position();
  if (horizontal_) at.x = -(measured_ ? std::clamp(offset.x, 0.0f, maxOffset_.x) : offset.x);
  if (vertical_) at.y = -(measured_ ? std::clamp(offset.y, 0.0f, maxOffset_.y) : offset.y);
  c->SetPosition(at);
}

float ScrollRect::VerticalPosition() const {
  // Asked before Offset(), since the layout it runs may clamp the content's position.
  const float most = MaxOffset().y;
  return most > 0 ? Offset().y / most : 0;
}

void ScrollRect::SetVerticalPosition(float t) {
  SetOffset({Offset().x, std::clamp(t, 0.0f, 1.0f) * MaxOffset().y});
}

void ScrollRect::SetMeasured(Vec2 viewport, Vec2 content) {
  viewport_ = viewport;
  // Content 3000 tall in a viewport of 1000 can scroll 2000. Shorter content gives 0 rather than a
  // negative limit, which std::clamp in SetOffset could not take as its upper bound.
  maxOffset_ = {horizontal_ ? std::max(0.0f, content.x - viewport.x) : 0,
                vertical_ ? std::max(0.0f, content.y - viewport.y) : 0};
  // Must be set before SetOffset, which would otherwise call Remeasure and start a second layout
  // inside the running one.
  measured_ = true;
  SetOffset(Offset());
}

void ScrollRect::ScrollIntoView(const Object& o) {
  const Vec2Int window = ScreenSize();
  UiRect view, r;
  if (!UiLayoutRect(*GetObject(), window, view) || !UiLayoutRect(o, window, r)) return;
  if (!(viewport_.x > 0 && viewport_.y > 0) || !(view.w > 0 && view.h > 0)) return;
  // Both rectangles are in window pixels while offsets are in the viewport's own units. A viewport
  // 1080 wide shown 540 wide gives 0.5, so an object sticking out by 30 pixels needs a scroll of
  // 60.
  const Vec2 perUnit{view.w / viewport_.x, view.h / viewport_.y};  // window pixels
  Vec2 by;
  // The near edge is tested first, so an object sticking out on both sides is aligned to its
  // start. SetOffset later clamps the step and ignores an axis that does not scroll.
  if (r.x < view.x)
    by.x = (r.x - view.x) / perUnit.x;
  else if (r.x + r.w > view.x + view.w)
    by.x = (r.x + r.w - view.x - view.w) / perUnit.x;
  if (r.y < view.y)
    by.y = (r.y - view.y) / perUnit.y;
  else if (r.y + r.h > view.y + view.h)
    by.y = (r.y + r.h - view.y - view.h) / perUnit.y;
  ScrollBy(by);
}

void ScrollRect::Visit(FieldVisitor& v) {
  v("content", content_);
  v("vertical", vertical_);
  v("horizontal", horizontal_);
}

// --- layout ---

void LayoutUi(Vec2Int window, std::vector<UiNode>& out, bool cull) {
  out.clear();
  canvases.clear();
  for (const Canvas* c : Roster<Canvas>::Members()) {
    if (Drawn(c)) canvases.push_back(c);
  }
  // (std::sort with a total order: a stable sort would take a buffer from the heap each time.)
  std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    const bool ao = a->RenderMode() == CanvasRenderMode::Overlay;
    const bool bo = b->RenderMode() == CanvasRenderMode::Overlay;
    if (ao != bo) return bo;  // camera space below overlay
    if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
    return a->CreationOrder() < b->CreationOrder();
  });
  for (const Canvas* c : canvases) {
    const float s = c->ScaleFactorFor(window);
    UiNode root;
    root.object = c->GetObject();
    // The root carries only the canvas scale; every transform below is multiplied onto it and so
    // ends in window pixels.
    root.toWindow = {s, 0, 0, s, 0, 0};
    root.max = c->SizeFor(window);
    // The canvas object's own components count as well, so a CanvasGroup beside the canvas fades
    // all of it.
    Inspect(*root.object, root);
    const auto index = static_cast<int32_t>(out.size());
    out.push_back(root);
    for (Object* child : root.object->Children()) {
      if (!child->IsDestroyed() && child->ActiveSelf()) LayOut(*child, index, out, cull);
    }
  }
}

void WindowBox(const UiNode& n, Vec2& min, Vec2& max) {
  // All four corners are needed because a turn can make any of them the outermost: a 100 x 100
  // square turned 45 degrees has a box about 141 wide.
  const Vec2 corners[] = {n.toWindow.Apply(n.min), n.toWindow.Apply({n.max.x, n.min.y}),
                          n.toWindow.Apply(n.max), n.toWindow.Apply({n.min.x, n.max.y})};
  min = max = corners[0];
  for (const Vec2& c : corners) {
    min = {std::min(min.x, c.x), std::min(min.y, c.y)};
    max = {std::max(max.x, c.x), std::max(max.y, c.y)};
  }
}

namespace {

bool Inside(const UiNode& n, Vec2 window) {
  // Lower edges are inside and upper edges outside, here and in the local test below, so
  // neighbours sharing an edge are not both hit.
  if (window.x < n.clipMin.x || window.x >= n.clipMax.x || window.y < n.clipMin.y ||
      window.y >= n.clipMax.y) {
    return false;
  }
  const Affine2& m = n.toWindow;
  const float det = m.a * m.d - m.b * m.c;
  // A scale of 0 on an axis flattens the element, leaving no inverse to compute and nothing to
  // hit.
  if (det == 0) return false;
  const float x = window.x - m.tx, y = window.y - m.ty;
  // The inverse of the 2 x 2 part: at a plain scale of 2, a point 100 pixels from the origin is 50
  // in local units.
  const Vec2 local{(m.d * x - m.c * y) / det, (m.a * y - m.b * x) / det};
  return local.x >= n.min.x && local.x < n.max.x && local.y >= n.min.y && local.y < n.max.y;
}

}  // namespace

int32_t HitIndex(const std::vector<UiNode>& laid, Vec2 window) {
  // Later nodes are drawn on top, so the first match from the end is the one seen. Nodes that take
  // no presses are passed over and let the press through to what lies beneath.
  for (size_t i = laid.size(); i-- > 0;) {
    const UiNode& n = laid[i];
    if (n.raycast && n.blocks && Inside(n, window)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t ScrollIndex(const std::vector<UiNode>& laid, int32_t index) {
  // The search starts at the node itself, so a view finds itself before any outer one. An index of
  // -1, HitIndex's miss, falls straight through.
  for (int32_t at = index; at >= 0; at = laid[static_cast<size_t>(at)].parent) {
    if (laid[static_cast<size_t>(at)].scroll != nullptr) return at;
  }
  return -1;
}

UiRect WindowRect(const UiNode& n) {
  const Affine2& m = n.toWindow;
  const Vec2 center = m.Apply((n.min + n.max) * 0.5f);
  // A side's length is that of its transformed axis: scale 0.5 with a 90 degree turn gives a = 0
  // and b = 0.5, so a width of 200 becomes 100, with rotation 90.
  const float w = std::sqrt(m.a * m.a + m.b * m.b) * (n.max.x - n.min.x);
  const float h = std::sqrt(m.c * m.c + m.d * m.d) * (n.max.y - n.min.y);
  return {center.x - w / 2, center.y - h / 2, w, h, std::atan2(m.b, m.a) * 57.2957795f};
}

bool UiLayoutRect(const Object& o, Vec2Int window, UiRect& out) {
  LayoutUi(window, queryNodes, false);
  for (const UiNode& n : queryNodes) {
    if (n.object == &o) {
      out = WindowRect(n);
      return true;
    }
  }
  return false;
}

namespace {
struct UiOverlaySlot {
  UiOverlay overlay;
};
}  // namespace

void SetUiOverlay(UiOverlay overlay) {
  CurrentServices().Get<UiOverlaySlot>().overlay = std::move(overlay);
}

namespace {

// Keeps the inputs beside the result, so that FitTextSize can tell a true cache hit from two
// requests with the same key.
struct FittedText {
  std::string text;
  int size = 0;
  bool bold = false;
  bool wrap = false;
  float w = 0, h = 0;
  int fitted = 0;
};

struct TextFitting {
  TextMeasurer measure;
  std::unordered_map<uint64_t, FittedText> fitted;
};

TextFitting& Fitting() {
  return CurrentServices().Get<TextFitting>();
}

uint64_t FitKey(const std::string& text, int size, bool bold, bool wrap, float w, float h) {
  uint64_t k = std::hash<std::string>{}(text);
  auto mix = [&k](uint64_t v) { k ^= v + 0x9e3779b97f4a7c15ULL + (k << 6) + (k >> 2); };
  mix(static_cast<uint64_t>(size));
  mix(bold ? 1 : 2);
  mix(wrap ? 3 : 4);
  // Box sides enter the key in quarter pixels: 100.0 and 100.1 both give 400 and share a slot. The
  // exact comparison in FitTextSize then misses, and the newer result replaces the older.
  mix(static_cast<uint64_t>(std::lround(w * 4)));
  mix(static_cast<uint64_t>(std::lround(h * 4)));
  return k;
}

bool Fits(Vec2 size, float w, float h) {
  return size.x <= w + 0.5f && size.y <= h + 0.5f;
}

}  // namespace

void SetTextMeasurer(TextMeasurer measure) {
  Fitting().measure = std::move(measure);
  // Cached sizes came from the previous measurer and would be wrong under a new one.
  Fitting().fitted.clear();
}

bool HasTextMeasurer() {
  return static_cast<bool>(Fitting().measure);
}

Vec2 MeasureText(const std::string& text, int fontSize, bool bold, int wrapWidth) {
  const TextMeasurer& m = Fitting().measure;
  return m ? m(text, fontSize, bold, wrapWidth) : Vec2{};
}

int FitTextSize(const std::string& text, float fontSize, bool bold, bool wrap, float w, float h) {
  const int own = std::max(1, static_cast<int>(std::lround(fontSize)));
  TextFitting& f = Fitting();
  if (!f.measure || text.empty()) return own;
  const uint64_t key = FitKey(text, own, bold, wrap, w, h);
  auto it = f.fitted.find(key);
  if (it != f.fitted.end() && it->second.text == text && it->second.size == own &&
      it->second.bold == bold && it->second.wrap == wrap && it->second.w == w && it->second.h == h)
    return it->second.fitted;
  // 0 means a single line to the measurer, so a wrapping text in a very narrow box gets at least 1
  // to go on wrapping.
  const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::lround(w))) : 0;
  auto fits = [&](int size) { return Fits(f.measure(text, size, bold, wrapWidth), w, h); };
  int fitted = own;
  if (!fits(own)) {
    // The largest size that fits, by halving the range between the least and the own.
    int lo = std::max(1, static_cast<int>(std::floor(static_cast<float>(own) * kMinTextScale)));
    int hi = own - 1;
    fitted = lo;
    // Own size 40 searches 24 to 39. If 33 is the largest that fits: 31 fits, 35 does not, 33
    // fits, 34 does not, leaving 33. This relies on every size below a fitting one fitting too.
    // When none fits, the least size stays.
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (fits(mid)) {
        fitted = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  // A text that keeps changing, such as a counter, adds an entry per value; dropping everything
  // past the limit bounds the memory at the price of measuring again.
  if (f.fitted.size() > 4096) f.fitted.clear();
  f.fitted[key] = {text, own, bold, wrap, w, h, fitted};
  return fitted;
}

bool FitsItsBox(const UiDraw& d) {
  if (d.kind != UiDraw::Kind::Text || d.text == nullptr || d.text->empty()) return true;
  // The item's font size is already the fitted one, so this is true unless even the least size was
  // too large. Without a measurer the text counts as 0 x 0.
  const int size = std::max(1, static_cast<int>(std::lround(d.fontSize)));
  const int wrapWidth = d.wrap ? std::max(1, static_cast<int>(std::lround(d.w))) : 0;
  return Fits(MeasureText(*d.text, size, d.bold, wrapWidth), d.w, d.h);
}

void BuildUiDrawList(DrawList& out, Vec2Int windowSize) {
  out.ui.clear();
  LayoutUi(windowSize, drawNodes);
  for (const UiNode& n : drawNodes) {
    const UiRect r = WindowRect(n);
    // Text follows the vertical scale: font size 40 on a canvas scaled by 0.5 is fitted from 20
    // window pixels.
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
      // Bounds near 1e30 stand for no clip. Testing x alone is enough because a scroll view
      // narrows both axes together.
      d.clipped = n.clipMin.x > -1e29f || n.clipMax.x < 1e29f;
      d.clipMin = n.clipMin;
      d.clipMax = n.clipMax;
      d.color = Tinted(g->GetColor(), n);
      // Comes before the text branch, so invisible texts are not measured. The negated test drops
      // NaN as well.
      if (!(d.color.a > 0)) continue;
      if (const auto* image = dynamic_cast<const Image*>(g)) {
        // The item holds plain pointers to the sprite and, below, the component's string, so the
        // list must be drawn before those objects change or go away.
        d.sprite = image->GetSprite().get();
        d.kind = d.sprite != nullptr ? UiDraw::Kind::Image : UiDraw::Kind::Rect;
      } else if (const auto* text = dynamic_cast<const Text*>(g)) {
        if (text->Shown().empty()) continue;
        d.kind = UiDraw::Kind::Text;
        d.text = &text->Shown();
        d.bold = text->Bold();
        d.wrap = text->Wrap();
        d.fontSize = static_cast<float>(
            FitTextSize(*d.text, text->FontSize() * textScale, d.bold, d.wrap, d.w, d.h));
        d.alignX = text->AlignX();
        d.alignY = text->AlignY();
      } else {
        continue;
      }
      out.ui.push_back(d);
    }
  }
  // The focus ring goes above all elements but under the overlay, and uses the nodes just laid
  // out.
  AppendFocusRing(out, windowSize, drawNodes);
  if (const UiOverlay& overlay = CurrentServices().Get<UiOverlaySlot>().overlay)
    overlay(out, windowSize);
}

}  // namespace engine
