#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/world/camera.h"
#include "platform/world/sprite_renderer.h"
#include "support/board_fixture.h"

namespace {

using testsupport::BoardTest;

// Each tube, and a ball hovering above it, lies inside the camera's view and clear of the other
// tubes.
// Every holder count the catalogue accepts (up to its `_maxHolders`) fits a portrait 9:16 view
// too, and the shipped levels stay within it; so do the narrower screens of many phones (19.5:9,
// 20:9), where the view grows taller to stay 9 units wide.
TEST_F(BoardTest, EveryBoardTheCatalogueAcceptsFitsAPortraitView) {
  Open({{0}});
  const int most = Zorvan_ResourceManager::Instance()->Limits().maxHolders;
  EXPECT_EQ(most, 14);
  std::set<size_t> counts;
  for (GameMode m : {GameMode::Easy, GameMode::Normal, GameMode::Hard}) {
    for (const Level& l : Zorvan_ResourceManager::GetLevels(m)) counts.insert(l.map.size());
  }
  ASSERT_FALSE(counts.empty());
  EXPECT_LE(*counts.rbegin(), static_cast<size_t>(most));
  for (int k = 1; k <= most; ++k) counts.insert(static_cast<size_t>(k));
  for (const engine::Vec2Int screen :
       {engine::Vec2Int{1080, 1920}, engine::Vec2Int{1080, 2340}, engine::Vec2Int{1080, 2400}}) {
    static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize(screen);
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
        const std::string at = std::to_string(screen.y) + " high, " + std::to_string(n) +
                               " holders, holder " + std::to_string(i);
        EXPECT_GE(b.Min().x, c.x - half.x) << at;
        EXPECT_LE(b.Max().x, c.x + half.x) << at;
        EXPECT_GE(b.Min().y, c.y - half.y) << at;
        EXPECT_LE(b.Max().y, c.y + half.y) << at;
        for (const auto& o : tubes) {
          const bool apart = b.Min().x >= o.Max().x || o.Min().x >= b.Max().x ||
                             b.Min().y >= o.Max().y || o.Min().y >= b.Max().y;
          EXPECT_TRUE(apart) << at << " overlaps another";
        }
        tubes.push_back(b);
      }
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
  EXPECT_FLOAT_EQ(bg->LocalScale().y, 20.0f / 6.4f)
      << "taller screens: the view grows to 20 units to stay 9 wide, and the height matches";
  static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize({1920, 1080});
  eng.Step();
  EXPECT_FLOAT_EQ(bg->LocalScale().x, 16.0f * (1920.0f / 1080.0f) / 3.6f)
      << "wide screens: the width matches";
}

// The shipped catalogue checks holders against the capacity the holder template gives.
TEST_F(BoardTest, TheCatalogueCapacityIsTheHolderTemplatesCapacity) {
  Open({{0}});
  EXPECT_EQ(Zorvan_ResourceManager::Instance()->Limits().holderCapacity, Holder(0).MaxBalls());
}

TEST_F(BoardTest, LayoutFieldsOutOfRangeAreRefusedWithTheirPlace) {
  struct Case {
    const char* type;
    const char* field;
    const char* value;
  };
  for (const Case& c :
       {Case{"GridGenerator", "numColumns", "0"}, Case{"GridGenerator", "numColumns", "2000000000"},
        Case{"GridGenerator", "numRows", "-1"}, Case{"Zorvan_LevelManager", "numColumns", "0"},
        Case{"Zorvan_LevelManager", "numColumns", "101"}}) {
    AddScene("grid", std::string(R"({"objects": [{"id": "grid", "components": [{"type": ")") +
                         c.type + R"(", "fields": {")" + c.field + R"(": )" + c.value + "}}]}]}");
    engine::LogCapture log;
    EXPECT_FALSE(eng.LoadSceneNow("grid")) << c.type << "." << c.field << " " << c.value;
    EXPECT_TRUE(log.Contains(std::string("scenes/grid.json: at object 'grid'.") + c.type + "." +
                             c.field + ": " + c.value + " is out of range: 1 to 100"))
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
}

}  // namespace
