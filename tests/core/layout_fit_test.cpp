#include <gtest/gtest.h>

#include <set>

#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/world/camera.h"
#include "platform/world/sprite_renderer.h"
#include "support/board_fixture.h"

namespace {

using testsupport::BoardTest;

// Every holder count the shipped levels use fits a portrait 9:16 view: each tube, and a ball
// hovering above it, lies inside the camera's view and clear of the other tubes.
TEST_F(BoardTest, EveryShippedBoardFitsAPortraitView) {
  Open({{0}});
  std::set<size_t> counts;
  for (GameMode m : {GameMode::Easy, GameMode::Normal, GameMode::Hard}) {
    for (const Level& l : Zorvan_ResourceManager::GetLevels(m)) counts.insert(l.map.size());
  }
  ASSERT_FALSE(counts.empty());
  for (size_t n : counts) {
    Open(Columns(n, std::vector<int32_t>{0}));
    const engine::Camera* cam = engine::Camera::Main();
    const engine::Vec2 half = cam->ViewSize() * 0.5f;
    const engine::Vec3 c = cam->GetObject()->Position();
    std::vector<engine::Bounds> tubes;
    for (int i = 0; i < static_cast<int>(n); ++i) {
      const auto* tube = Holder(i).GetObject()->GetComponentInChildren<engine::SpriteRenderer>();
      engine::Bounds b = tube->WorldBounds();
      const float top = Holder(i).PendingPoint().y + 0.3f;  // a hovering ball's top
      b.extents.y = (top - b.Min().y) / 2;
      b.center.y = b.Min().y + b.extents.y;
      EXPECT_GE(b.Min().x, c.x - half.x) << n << " holders, holder " << i;
      EXPECT_LE(b.Max().x, c.x + half.x) << n << " holders, holder " << i;
      EXPECT_GE(b.Min().y, c.y - half.y) << n << " holders, holder " << i;
      EXPECT_LE(b.Max().y, c.y + half.y) << n << " holders, holder " << i;
      for (const auto& o : tubes) {
        const bool apart = b.Min().x >= o.Max().x || o.Min().x >= b.Max().x ||
                           b.Min().y >= o.Max().y || o.Min().y >= b.Max().y;
        EXPECT_TRUE(apart) << n << " holders: holder " << i << " overlaps another";
      }
      tubes.push_back(b);
    }
  }
}

TEST_F(BoardTest, TheBackgroundCoversTheView) {
  Open({{0}});
  eng.Step();
  const engine::Object* bg = eng.FindObject("Background");
  // A 360 x 640 picture (100 pixels per unit) on a 1080 x 1920 screen with a view 16 units high.
  EXPECT_FLOAT_EQ(bg->LocalScale().x, 2.5f);
  static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize({1080, 2400});
  eng.Step();
  EXPECT_FLOAT_EQ(bg->LocalScale().y, 2.5f) << "taller screens: the height matches";
  static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize({1920, 1080});
  eng.Step();
  EXPECT_FLOAT_EQ(bg->LocalScale().x, 16.0f * (1920.0f / 1080.0f) / 3.6f)
      << "wide screens: the width matches";
}

}  // namespace
