#include <gtest/gtest.h>

#include <cmath>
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

// The camera moves and zooms to frame the board; the background goes with it and still covers the
// whole view, keeping its proportions, on every shape.
TEST_F(BoardTest, TheBackgroundCoversTheView) {
  for (const engine::Vec2Int screen :
       {engine::Vec2Int{1080, 1920}, engine::Vec2Int{1080, 2400}, engine::Vec2Int{1920, 1080}}) {
    static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize(screen);
    for (const size_t n : {size_t{2}, size_t{10}}) {
      Open(Columns(n, std::vector<int32_t>{0}));
      eng.Step();
      const std::string at = std::to_string(screen.x) + " x " + std::to_string(screen.y) + ", " +
                             std::to_string(n) + " holders";
      const engine::Object* bg = eng.FindObject("Background");
      EXPECT_FLOAT_EQ(bg->LocalScale().x, bg->LocalScale().y) << at;
      const engine::Camera* cam = engine::Camera::Main();
      const engine::Vec2 half = cam->ViewSize() * 0.5f;
      const engine::Vec3 c = cam->GetObject()->Position();
      const engine::Bounds b = bg->GetComponent<engine::SpriteRenderer>()->WorldBounds();
      const float slack = 1e-3f * half.y;
      EXPECT_LE(b.Min().x, c.x - half.x + slack) << at;
      EXPECT_GE(b.Max().x, c.x + half.x - slack) << at;
      EXPECT_LE(b.Min().y, c.y - half.y + slack) << at;
      EXPECT_GE(b.Max().y, c.y + half.y - slack) << at;
      EXPECT_TRUE(std::abs(b.extents.x - half.x) < slack || std::abs(b.extents.y - half.y) < slack)
          << at << ": one side matches the view";
    }
  }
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
