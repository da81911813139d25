/*
 * Turns the world into a back-to-front list of draws and tells whether two such lists show the
 * same picture. BuildDrawList gathers sprites, outlines and sparkles in turn, gives each item a
 * key holding its index, sorts the keys and then copies the items out in that order. Its scratch
 * vectors are per thread and keep their capacity between frames. ShownPicture copies a finished
 * list, texts included, so that the next one can be compared with it.
 */
#include "platform/world/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/world/camera.h"
#include "platform/world/outline.h"
#include "platform/world/roster.h"
#include "platform/world/sparkle.h"
#include "platform/world/sprite_renderer.h"

namespace engine {
namespace {

struct Keyed {
  int32_t order;
  float z;
  uint64_t creation;
  int sub;  // -1 outline shape, 0 picture, 1 ring
  size_t index;
};

// Scales the sprite's own frame about its centre so each edge moves out by `width`.
Mat4 Grown(const Mat4& world, const Bounds& local, float width) {
  // With a half width of 0.5 and an outline of 0.1 the scale is 0.6 / 0.5 = 1.2. An axis without
  // extent keeps scale 1, as there is nothing to divide by.
  const Vec3 s{local.extents.x > 0 ? (local.extents.x + width) / local.extents.x : 1,
               local.extents.y > 0 ? (local.extents.y + width) / local.extents.y : 1, 1};
  // The rightmost matrix acts first: the centre moves to the origin, the shape is scaled there and
  // then moved back. Without this, a sprite whose centre is off its origin would shift as it
  // grows.
  return world * Mat4::TRS(local.center, {}, s) * Mat4::TRS(local.center * -1.0f, {}, Vec3::One());
}

thread_local std::vector<Keyed> keys;
thread_local std::vector<SpriteDraw> sorted;
thread_local std::vector<Particle> particles;

}  // namespace

void BuildDrawList(DrawList& out) {
  BuildDrawList(out, Camera::Main());
}

void BuildDrawList(DrawList& out, const Camera* camera) {
  out.items.clear();
  keys.clear();
  out.camera = camera;
  // The items are already cleared, so without a camera the list holds no world pictures. The ui
  // list is not touched in this function.
  if (out.camera == nullptr) return;
  const Camera& cam = *out.camera;
  const Object* co = cam.GetObject();
  out.viewCenter = co->Position().XY();
  out.viewSize = cam.ViewSize();
  const Quat r = co->Rotation();
  // Takes the turn about z out of the quaternion, in degrees: w = z = 0.7071 with x = y = 0 gives
  // atan2(1, 0), which is 90.
  out.viewRotation =
      std::atan2(2 * (r.w * r.z + r.x * r.y), 1 - 2 * (r.y * r.y + r.z * r.z)) * 57.2957795f;
  out.background = cam.BackgroundColor();

  auto add = [&](SpriteDraw d, const Object* o, uint64_t creation, int sub) {
    // The index is read before the push, so it is the slot the item is about to fill.
    keys.push_back({d.sortingOrder, o->Position().z, creation, sub, out.items.size()});
    out.items.push_back(d);
  };

  for (const SpriteRenderer* sr : Roster<SpriteRenderer>::Members()) {
    const Object* o = sr->GetObject();
    if (!sr->GetSprite() || !cam.Draws(o->Layer())) continue;
    add({sr->GetSprite().get(), o->LocalToWorld(), sr->GetColor(), sr->FlipX(), sr->FlipY(), false,
         sr->SortingOrder()},
        o, sr->CreationOrder(), 0);
  }
  // An outline takes its layer, depth, sorting order and creation order from the target sprite,
  // not from its own object. Its key then differs from the sprite's only in sub and index, which
  // places it directly below or above.
  for (const Outline* ol : Roster<Outline>::Members()) {
    const SpriteRenderer* sr = ol->Target();
    if (ol->Hidden() || sr == nullptr || !sr->IsActiveAndEnabled() || !sr->GetSprite()) continue;
    const Object* o = sr->GetObject();
    if (!cam.Draws(o->Layer())) continue;
    if (ol->Ring()) {
      add({ol->Ring().get(), o->LocalToWorld(), ol->GetColor(), false, false, false,
           sr->SortingOrder()},
          o, sr->CreationOrder(), 1);
    } else {
      add({sr->GetSprite().get(), Grown(o->LocalToWorld(), sr->LocalBounds(), ol->Width()),
           ol->GetColor(), sr->FlipX(), sr->FlipY(), true, sr->SortingOrder()},
          o, sr->CreationOrder(), -1);
    }
  }
  for (const Sparkle* sp : Roster<Sparkle>::Members()) {
    const Object* o = sp->GetObject();
    if (!sp->GetSprite() || !cam.Draws(o->Layer())) continue;
    particles.clear();
    sp->Particles(particles);
    const Bounds b = sp->GetSprite()->LocalBounds();
    const float across = std::max(b.extents.x, b.extents.y) * 2;
    for (const Particle& p : particles) {
      // Scales the sprite so that its longer side equals the particle's size: extents 1 and 0.5
      // give across = 2, so size 0.5 needs scale 0.25 and draws 0.5 by 0.25.
      const float s = across > 0 ? p.size / across : 0;
      Color c = sp->GetColor();
      c.a *= p.alpha;
      // The particle's position goes into the matrix without the object's transform, while the
      // sort key still uses the object's z. All particles of one sparkle therefore share a depth
      // and keep the order they were listed in.
      add({sp->GetSprite().get(), Mat4::TRS(p.position, Quat::Euler(0, 0, p.rotation), {s, s, 1}),
           c, false, false, false, sp->SortingOrder()},
          o, sp->CreationOrder(), 0);
    }
  }

  // std::sort does not keep equal elements in order, so the unique index comes last to settle
  // every tie; otherwise equal items could swap places from one frame to the next.
  std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    if (a.creation != b.creation) return a.creation < b.creation;
    if (a.sub != b.sub) return a.sub < b.sub;
    return a.index < b.index;
  });
  sorted.clear();
  for (const Keyed& k : keys) sorted.push_back(out.items[k.index]);
  // The swap leaves the old buffer in sorted, where the next build reuses it.
  out.items.swap(sorted);
}

namespace {

bool SameMatrix(const Mat4& a, const Mat4& b) {
  return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

bool SameSprite(const SpriteDraw& a, const SpriteDraw& b) {
  return a.sprite == b.sprite && SameMatrix(a.world, b.world) && a.color == b.color &&
         a.flipX == b.flipX && a.flipY == b.flipY && a.silhouette == b.silhouette &&
         a.sortingOrder == b.sortingOrder;
}

bool SameText(const std::string* a, const std::string* b) {
  // If either text is missing, they match only when both are.
  if (a == nullptr || b == nullptr) return a == b;
  return *a == *b;
}

bool SameUi(const UiDraw& a, const UiDraw& b) {
  // Texts are compared by content because a kept list points at its own copies, so the pointers
  // would differ even for the same words.
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
         a.rotation == b.rotation && a.color == b.color && a.sprite == b.sprite &&
         SameText(a.text, b.text) && a.fontSize == b.fontSize && a.bold == b.bold &&
         a.wrap == b.wrap && a.alignX == b.alignX && a.alignY == b.alignY &&
         a.clipped == b.clipped && a.clipMin == b.clipMin && a.clipMax == b.clipMax;
}

}  // namespace

bool SameDrawList(const DrawList& a, const DrawList& b) {
  return a.camera == b.camera && a.viewCenter == b.viewCenter && a.viewSize == b.viewSize &&
         a.viewRotation == b.viewRotation && a.background == b.background &&
         std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(), SameSprite) &&
         std::equal(a.ui.begin(), a.ui.end(), b.ui.begin(), b.ui.end(), SameUi);
}

bool ShownPicture::Same(const DrawList& list, Vec2Int output) const {
  return kept_ && output == output_ && SameDrawList(list, list_);
}

void ShownPicture::Keep(const DrawList& list, Vec2Int output) {
  list_.camera = list.camera;
  list_.viewCenter = list.viewCenter;
  list_.viewSize = list.viewSize;
  list_.viewRotation = list.viewRotation;
  list_.background = list.background;
  list_.items = list.items;
  list_.ui = list.ui;
  // The texts are counted first so that texts_ reaches its full size before pointers into it are
  // handed out; growing it later could move the strings and leave earlier pointers dangling.
  size_t texts = 0;
  for (const UiDraw& d : list.ui) texts += d.text != nullptr ? 1 : 0;
  // Never shrunk: the strings keep their storage for the next picture.
  if (texts_.size() < texts) texts_.resize(texts);
  size_t next = 0;
  for (UiDraw& d : list_.ui) {
    if (d.text == nullptr) continue;
    // The copied entry still points at the widget's string, which is only promised for the frame,
    // so the text is copied and the pointer moved to the copy. For text, rectangle, text, the
    // slots used are 0 and 1.
    texts_[next] = *d.text;
    d.text = &texts_[next++];
  }
  output_ = output;
  kept_ = true;
}

}  // namespace engine
