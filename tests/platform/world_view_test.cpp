// Camera mapping, the main camera, the point query and sprite bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/world/world.h"
#include "support/engine_fixture.h"

namespace {

using engine::BoxCollider2D;
using engine::Camera;
using engine::CircleCollider2D;
using engine::Object;
using engine::Physics2D;
using engine::Quat;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

// The tests build objects in the fixture's engine, then ask static queries such as Camera::Main,
// which take no engine argument. Their numbers rest on a starting screen of 1080 x 1920.
class WorldTest : public testsupport::EngineTest {
 protected:
  WorldTest() { engine::RegisterWorldComponents(); }
  void SetScreen(int w, int h) {
    // The cast is unchecked, so the fixture's backend has to be a HeadlessBackend.
    static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize({w, h});
  }
  // The size is half the view's height: the default 5 shows 10 world units from bottom to top.
  Camera* MakeCamera(const char* name, Vec3 at = {0, 0, -10}, float size = 5) {
    Object* o = eng.CreateObject(name);
    o->SetPosition(at);
    auto* c = o->AddComponent<Camera>();
    c->SetOrthographicSize(size);
    return c;
  }
};

::testing::AssertionResult Near(Vec2 a, Vec2 b, float tol = 1e-4f) {
  // Each axis is held to the tolerance on its own. A NaN fails, because comparing it gives false.
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

TEST_F(WorldTest, CameraMapsPortraitScreenToWorldAndBack) {
  Camera* cam = MakeCamera("Main Camera");
  // 1080 / 1920 = 0.5625, and the 10 unit high view is therefore 10 * 0.5625 = 5.625 wide.
  EXPECT_FLOAT_EQ(cam->Aspect(), 0.5625f);
  EXPECT_TRUE(Near(cam->ViewSize(), {5.625f, 10}));
  struct Case {
    const char* name;
    Vec2 screen;
    Vec2 world;
  };
  // Screen pixels count from the bottom left with y upward. For "quarter", x is (270 / 1080 - 0.5)
  // * 5.625 = -1.40625 and y is (1440 / 1920 - 0.5) * 10 = 2.5.
  const Case cases[] = {
      {"bottom left corner", {0, 0}, {-2.8125f, -5}},
      {"top right corner", {1080, 1920}, {2.8125f, 5}},
      {"centre", {540, 960}, {0, 0}},
      {"quarter", {270, 1440}, {-1.40625f, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(cam->ScreenToWorldPoint(c.screen), c.world));
    // This tolerance is in pixels. At 1920 / 10 = 192 pixels per unit, 0.01 pixel is about 0.00005
    // units.
    EXPECT_TRUE(Near(cam->WorldToScreenPoint(Vec3(c.world)), c.screen, 1e-2f));
  }

  cam->GetObject()->SetPosition({1, 2, -10});
  EXPECT_TRUE(Near(cam->ScreenToWorldPoint({540, 960}), {1, 2}));
  // The turn keeps the camera at (1, 2). The middle of the right screen edge, half a view width
  // (2.8125) from the centre, moves from +x to +y.
  cam->GetObject()->SetRotation(Quat::Euler(0, 0, 90));
  EXPECT_TRUE(Near(cam->ScreenToWorldPoint({1080, 960}), {1, 2 + 2.8125f}))
      << "screen right is world up";
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({1, 2 + 2.8125f, 0}), {1080, 960}, 1e-2f));

  SetScreen(1920, 1080);
  EXPECT_FLOAT_EQ(cam->Aspect(), 1920.0f / 1080.0f) << "the aspect follows the screen";
  // An aspect set by hand replaces the screen's. The height stays 10, so the width becomes 20.
  cam->SetAspect(2);
  EXPECT_FLOAT_EQ(cam->Aspect(), 2);
  EXPECT_TRUE(Near(cam->ViewSize(), {20, 10}));
}

TEST_F(WorldTest, MainCameraIsTheFirstActiveOneMarkedOrNamedMain) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* marked = MakeCamera("ui camera");
  marked->SetMain(true);
  Camera* other = MakeCamera("icon camera");
  Camera* named = MakeCamera("Main Camera");
  EXPECT_EQ(Camera::Main(), marked);
  marked->GetObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), named) << "an inactive camera is skipped";
  // Disabling the component counts like deactivating its object. Only "icon camera" is still
  // active, and it must not serve as a fallback.
  named->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr) << "a camera neither marked nor named is never main";
  marked->GetObject()->SetActive(true);
  named->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), marked) << "creation order, not enable order";
  (void)other;
}

// Makes an object without a parent, so the local scale and turn are also its world ones. The
// caller adds the collider.
Object* Shape(engine::Engine& eng, const char* name, Vec3 at, Vec3 scale, float turnDeg) {
  Object* o = eng.CreateObject(name);
  o->SetPosition(at);
  o->SetLocalScale(scale);
  o->SetLocalRotation(Quat::Euler(0, 0, turnDeg));
  return o;
}

TEST_F(WorldTest, PointQueryFollowsTheShapesWorldTransform) {
  // A 1 x 0.5 box scaled by 2 and turned 90°: 1 wide and 2 high around (3, 0).
  Object* box = Shape(eng, "box", {3, 0, 0}, {2, 2, 1}, 90);
  auto* b = box->AddComponent<BoxCollider2D>();
  b->SetSize({1, 0.5f});
  // A circle of radius 0.5 under a parent scaled (1, 3): radius 1.5 around (-2, 1).
  Object* parent = Shape(eng, "parent", {-2, 0, 0}, {1, 3, 1}, 0);
  Object* ball = eng.CreateObject("ball", parent);
  // The parent's y scale of 3 turns the local 1/3 into world y = 1.
  ball->SetLocalPosition({0, 1.0f / 3.0f, 0});
  ball->AddComponent<CircleCollider2D>();
  struct Case {
    const char* name;
    Vec2 point;
    const Object* hit;
  };
  // The turned box spans x 2.5 to 3.5 and y -1 to 1; unturned it would reach x = 4, which is why
  // 3.9 must miss. The circle is tested 1.45 along x, where the parent's scale is just 1: it hits
  // only if the larger scale sets the radius in both directions.
  const Case cases[] = {
      {"box centre", {3, 0}, box},
      {"box top edge", {3, 0.99f}, box},
      {"beyond the turned box's height", {3, 1.01f}, nullptr},
      {"inside the unturned width but outside the turned one", {3.9f, 0}, nullptr},
      {"circle centre", {-2, 1}, ball},
      {"circle grown by the larger scale", {-2 + 1.45f, 1}, ball},
      {"outside the circle", {-2, 2.6f}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Collider2D* hit = Physics2D::OverlapPoint(c.point);
    // The query returns a collider, or null where nothing is hit, so null is handled before asking
    // for its object.
    EXPECT_EQ(hit == nullptr ? nullptr : hit->GetObject(), c.hit);
  }
}

TEST_F(WorldTest, PointQueryIgnoresInactiveShapesAndPrefersTheNearestThenTheNewest) {
  // At z = 1 this box lies behind the two at z = 0. All three cover the queried point, so each
  // step below removes the current winner and uncovers the next.
  Object* back = Shape(eng, "back", {0, 0, 1}, {1, 1, 1}, 0);
  back->AddComponent<BoxCollider2D>();
  Object* first = Shape(eng, "first", {0, 0, 0}, {1, 1, 1}, 0);
  first->AddComponent<BoxCollider2D>();
  Object* second = Shape(eng, "second", {0, 0, 0}, {1, 1, 1}, 0);
  auto* secondBox = second->AddComponent<BoxCollider2D>();
  auto hitName = [] {
    const engine::Collider2D* hit = Physics2D::OverlapPoint({0.2f, 0.2f});
    return hit == nullptr ? std::string("none") : hit->GetObject()->Name();
  };
  EXPECT_EQ(hitName(), "second") << "nearest the camera, then the last created";
  secondBox->SetEnabled(false);
  EXPECT_EQ(hitName(), "first");
  first->SetActive(false);
  EXPECT_EQ(hitName(), "back");
  back->SetLayer(3);
  // Bit n of the mask stands for layer n; this one admits every layer except 3.
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}, ~(1 << 3)), nullptr) << "layer mask";
  eng.DestroyNow(back);
  EXPECT_EQ(hitName(), "none");
}

TEST_F(WorldTest, SpriteBoundsInOwnUnitsAndInTheWorld) {
  // With no scale given, 200 x 400 pixels make 2 x 4 units, or 100 pixels per unit. Extents are
  // half sizes, hence (1, 2).
  auto sprite = std::make_shared<const Sprite>("tall", engine::Vec2Int{200, 400});
  EXPECT_EQ(sprite->LocalBounds(), (engine::Bounds{{0, 0, 0}, {1, 2, 0}}));
  Object* o = Shape(eng, "picture", {1, 1, 0}, {2, 2, 1}, 90);
  auto* r = o->AddComponent<SpriteRenderer>();
  EXPECT_EQ(r->WorldBounds().extents, Vec3(0, 0, 0)) << "no sprite, no size";
  r->SetSprite(sprite);
  EXPECT_EQ(r->LocalBounds().extents, Vec3(1, 2, 0)) << "unscaled";
  const engine::Bounds w = r->WorldBounds();
  EXPECT_TRUE(Near(w.center.XY(), {1, 1}));
  // Extents (1, 2) doubled are (2, 4), and the quarter turn swaps the axes to (4, 2).
  EXPECT_TRUE(Near(w.extents.XY(), {4, 2})) << "scaled by 2 and turned a quarter";

  // At 50 pixels per unit the picture is 1 x 2 units. Its origin is the corner, so the centre lies
  // at (0.5, 1).
  auto offCentre =
      std::make_shared<const Sprite>("corner", engine::Vec2Int{50, 100}, 50.0f, Vec2{0, 0});
  EXPECT_TRUE(Near(offCentre->LocalBounds().center.XY(), {0.5f, 1})) << "pivot at the bottom left";
}

}  // namespace
