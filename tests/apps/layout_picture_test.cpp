// The game screen's layout as the driver shows it at phone and desktop window shapes: the board
// centred between the bars, not under them, drawn where the game says it is, and larger in a
// landscape window than the portrait layout letterboxed into it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ads/service/AdmobAdsManagerZV.h"
#include "apps/driver/driver.h"
#include "core/prefs/PrefKeys.h"
#include "core/timer/TimeManager.h"
#include "platform/ads_network/ad_unit_directory.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/world/camera.h"
#include "platform/world/offscreen.h"
#include "support/driver_fixture.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Box {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  void Add(float x, float y, float w, float h) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + w);
    bottom = std::max(bottom, y + h);
  }
};

struct Shape {
  const char* name;
  engine::Vec2Int size;
};
const Shape kShapes[] = {{"phone", {1080, 1920}},
                         {"desktop landscape", {1920, 1080}},
                         {"tall phone", {1080, 2400}},
                         {"tall phone sideways", {2400, 1080}}};

struct BoardCase {
  const char* name;
  const char* mode;
  bool extra;  // the extra tube added
};
const BoardCase kBoards[] = {{"one row", "Easy", false},
                             {"two rows", "Hard", false},
                             {"three rows with the extra tube", "Hard", true}};

class LayoutPictureTest : public ::testing::TestWithParam<Shape> {
 protected:
  LayoutPictureTest() { testsupport::FreshGameFolder(root); }

  // The game at the shape, past consent and at the menu, with coins for the extra tube and no
  // ad service (no ad covers the screens).
  void Start() {
    driver::DriverOptions options;
    options.screen = GetParam().size;
    options.shot = driver::BuildShotFunction();
    if (!options.shot) GTEST_SKIP() << "this build draws no pictures";
    d = std::make_unique<driver::Driver>(out, std::move(options));
    ASSERT_TRUE(d->Start());
    testsupport::WithoutAds(*d);
    PrefKeys::Write(PrefKeys::COINS, 1000);
    Expect("press Yes", "ok");
    Expect("wait 12", "ok");
  }
  std::string Answer(const std::string& command) {
    const size_t from = out.str().size();
    d->Execute(command);
    std::string text = out.str().substr(from), last;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) last = l;
    return last;
  }
  void Expect(const std::string& command, const std::string& start) {
    const std::string a = Answer(command);
    ASSERT_EQ(a.rfind(start, 0), 0u) << command << ": " << a;
  }
  Json State() {
    const std::string a = Answer("state");
    return Json::parse(a.substr(3));
  }
  // The band between the game screen's bars, in window pixels from the top.
  std::pair<float, float> Band() {
    engine::Engine& eng = d->GetEngine();
    engine::UiRect top, bottom;
    EXPECT_TRUE(engine::UiLayoutRect(*eng.FindObject("TopBar"), GetParam().size, top));
    EXPECT_TRUE(engine::UiLayoutRect(*eng.FindObject("BottomBar"), GetParam().size, bottom));
    return {top.y + top.h, bottom.y};
  }

  fs::path root = fs::path(::testing::TempDir()) / "zorvan_layout_pictures" /
                  (std::to_string(GetParam().size.x) + "x" + std::to_string(GetParam().size.y));
  testsupport::ScopedEnv dataDir{"ZORVAN_DATA_DIR", (root / "data").string()};
  std::ostringstream out;
  std::unique_ptr<driver::Driver> d;
};

// The pale rim of a tube: bright and nearly grey, unlike the dark background and the bars.
bool Rim(const std::array<uint8_t, 4>& p) {
  const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
  return lo >= 170 && hi - lo <= 50;
}

TEST_P(LayoutPictureTest, TheBoardIsCentredBetweenTheBarsAndDrawnThere) {
  Start();
  if (HasFatalFailure() || IsSkipped()) return;
  const auto [w, h] = GetParam().size;
  for (const BoardCase& board : kBoards) {
    const std::string at = std::string(GetParam().name) + ", " + board.name;
    Expect(std::string("press ") + board.mode, "ok");
    Expect("wait 1", "ok");
    Expect("press 1", "ok");
    Expect("wait 6", "ok");
    if (Answer("press Got it").rfind("ok", 0) == 0) Expect("wait 1", "ok");
    if (board.extra) {
      Expect("booster", "ok booster: dialog");
      Expect("press Yes", "ok");
      Expect("wait 2", "ok");
    }
    const Json state = State();
    ASSERT_EQ(state["board"]["extraHolder"], board.extra) << at;
    Box box;
    for (const auto& r : state["board"]["rects"])
      box.Add(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>());
    const auto [top, bottom] = Band();
    const float offset = ((box.left + box.right) / 2 - static_cast<float>(w) / 2) / w;
    std::printf(
        "%s: centre off by %.2f %% of the width, board %.0f-%.0f x %.0f-%.0f, band %.0f-%.0f\n",
        at.c_str(), offset * 100, box.left, box.right, box.top, box.bottom, top, bottom);
    EXPECT_LE(std::abs(offset), 0.03f) << at;
    EXPECT_GE(box.top, top - 0.5f) << at << ": under the top bar";
    EXPECT_LE(box.bottom, bottom + 0.5f) << at << ": under the bottom bar";
    EXPECT_GE(box.left, -0.5f) << at;
    EXPECT_LE(box.right, static_cast<float>(w) + 0.5f) << at;
    // Each tap point the driver gives lies on its holder.
    const auto& rects = state["board"]["rects"];
    for (size_t k = 0; k < rects.size(); ++k) {
      float x = 0, y = 0;
      ASSERT_EQ(
          std::sscanf(Answer("where holder " + std::to_string(k)).c_str(), "ok %f %f", &x, &y), 2)
          << at;
      const auto& r = rects[k];
      EXPECT_TRUE(x >= r[0].get<float>() && x <= r[0].get<float>() + r[2].get<float>() &&
                  y >= r[1].get<float>() && y <= r[1].get<float>() + r[3].get<float>())
          << at << ", holder " << k;
    }
    // The portrait layout fitted into the window showed a view 16 units high and at least 9 wide;
    // in 1920 x 1080 that is the portrait layout letterboxed.
    const float before = std::min(static_cast<float>(h) / 16, static_cast<float>(w) / 9);
    const float now = static_cast<float>(h) / (2 * engine::Camera::Main()->OrthographicSize());
    std::printf("%s: holders %.2f times the portrait layout's size\n", at.c_str(), now / before);
    if (w == 1920 && h == 1080) {
      EXPECT_GE(now / before, 1.3f) << at;
    }
    // The picture: every holder's rim is drawn inside its rectangle, and no rim in the band
    // beside the board.
    const fs::path shot = root / (std::string(board.name) + ".png");
    Expect("shot " + shot.string(), "ok saved");
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    engine::PixelBuffer pixels;
    std::string error;
    ASSERT_NE(engine::Offscreen(), nullptr);
    ASSERT_TRUE(engine::Offscreen()->ReadPng(bytes, &pixels, &error)) << error;
    for (size_t k = 0; k < rects.size(); ++k) {
      const auto& r = rects[k];
      int rim = 0;
      for (int y = static_cast<int>(r[1].get<float>()); y < r[1].get<float>() + r[3].get<float>();
           ++y) {
        for (int x = static_cast<int>(r[0].get<float>()); x < r[0].get<float>() + r[2].get<float>();
             ++x)
          rim += Rim(pixels.At(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1))) ? 1 : 0;
      }
      EXPECT_GE(rim, static_cast<int>(r[3].get<float>())) << at << ", holder " << k << " not drawn";
    }
    int stray = 0;
    for (int y = static_cast<int>(top) + 2; y < static_cast<int>(bottom) - 2; y += 2) {
      for (int x = 0; x < w; x += 2) {
        if (x >= box.left - 4 && x <= box.right + 4 && y >= box.top - 4 && y <= box.bottom + 4)
          continue;
        stray += Rim(pixels.At(x, y)) ? 1 : 0;
      }
    }
    EXPECT_EQ(stray, 0) << at << ": something tube-like drawn off the board";
    Expect("press Menu", "ok");
    Expect("wait 1", "ok");
    if (Answer("press Yes").rfind("ok", 0) == 0) Expect("wait 1", "ok");
    Expect("wait 6", "ok");
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutPictureTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) {
                           return std::to_string(info.param.size.x) + "x" +
                                  std::to_string(info.param.size.y);
                         });

}  // namespace

namespace {

// A phone held sideways is too low for the screens' texts: a card asks to turn it, over every
// screen, only while the window is that shape; a landscape window tall enough, a desktop's for
// one, never sees it.
TEST(TurnCard, ShowsOnlyWhileTheWindowIsTooLow) {
  struct Case {
    const char* name;
    engine::Vec2Int pixels;
    float pointsPerPixel;
    bool card;
  };
  const Case cases[] = {
      {"phone upright", {1170, 2532}, 1 / 3.0f, false},
      {"phone sideways", {2532, 1170}, 1 / 3.0f, true},
      {"the same sideways at one point a pixel", {844, 390}, 1, true},
      {"tablet sideways", {2360, 1640}, 0.5f, false},
      {"desktop window", {1920, 1080}, 1, false},
  };
  TimeManager::Timeover = true;
  AdmobAdsManagerZV::ResetProcessState();
  const fs::path root = fs::path(::testing::TempDir()) / "zorvan_turn_card";
  fs::remove_all(root);
  fs::create_directories(root);
  testsupport::ScopedEnv dataDir{"ZORVAN_DATA_DIR", root.string()};
  std::ostringstream out;
  driver::Driver d(out, {});
  ASSERT_TRUE(d.Start());
  d.Execute("network offline");
  d.Execute("press Yes");
  d.Execute("wait 12");
  auto& backend = static_cast<engine::HeadlessBackend&>(d.GetEngine().GetBackend());
  for (const Case& c : cases) {
    backend.SetScreenSize(c.pixels);
    backend.SetPointsPerPixel(c.pointsPerPixel);
    d.Execute("frames 1");
    const engine::Object* card = d.GetEngine().FindObject("TurnCard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ActiveInHierarchy(), c.card) << c.name;
    const size_t from = out.str().size();
    d.Execute("press Play");
    const std::string answer = out.str().substr(from);
    EXPECT_EQ(answer.find("covered by 'TurnCard'") != std::string::npos, c.card)
        << c.name << ": " << answer;
    d.Execute("wait 1");
    d.Execute("key escape");  // back to the menu's first screen
    d.Execute("wait 1");
  }
}

}  // namespace
