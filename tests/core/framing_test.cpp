// The board framed in the window: between the game screen's bars, centred, as large as fits, on
// every window shape, and still played through the input path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/board/Zorvan_BoardFraming.h"
#include "platform/ui/canvas.h"
#include "platform/world/camera.h"
#include "support/board_fixture.h"

namespace {

using testsupport::BoardTest;

// A box in window pixels, origin top left.
struct ScreenBox {
  float left, right, top, bottom;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
};

class FramingTest : public BoardTest {
 protected:
  void Screen(engine::Vec2Int size) {
    static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize(size);
    screen = size;
  }
  // The board's holders as drawn: the union of what each occupies.
  ScreenBox Board() const {
    const engine::Camera* cam = engine::Camera::Main();
    ScreenBox box{1e9f, -1e9f, 1e9f, -1e9f};
    for (const auto& h : Zorvan_LevelManager::Instance()->Holders()) {
      const ScreenBox b = OnScreen(*cam, Zorvan_BoardFraming::HolderBounds(*h));
      box = {std::min(box.left, b.left), std::max(box.right, b.right), std::min(box.top, b.top),
             std::max(box.bottom, b.bottom)};
    }
    return box;
  }
  ScreenBox OnScreen(const engine::Camera& cam, const engine::Bounds& b) const {
    const engine::Vec2 lo = cam.WorldToScreenPoint(b.Min());
    const engine::Vec2 hi = cam.WorldToScreenPoint(b.Max());
    const auto h = static_cast<float>(screen.y);
    return {lo.x, hi.x, h - hi.y, h - lo.y};
  }
  // The free band between the bars, read from the bars' own rectangles.
  std::pair<float, float> Band() const {
    engine::UiRect top, bottom;
    EXPECT_TRUE(engine::UiLayoutRect(*eng.FindObject("TopBar"), screen, top));
    EXPECT_TRUE(engine::UiLayoutRect(*eng.FindObject("BottomBar"), screen, bottom));
    return {top.y + top.h, bottom.y};
  }
  // Rows of the board: the holders' distinct heights.
  size_t Rows() const {
    std::set<int> ys;
    for (const auto& h : Zorvan_LevelManager::Instance()->Holders())
      ys.insert(static_cast<int>(std::lround(h->GetObject()->Position().y * 100)));
    return ys.size();
  }
  // Opens a board of n holders (one ball each), and with the extra holder when asked.
  void OpenBoard(size_t n, bool extra) {
    Open(Columns(n, std::vector<int32_t>{0}));
    if (extra) {
      ASSERT_TRUE(Controller().AddExtraHolder());
    }
    Settle();
  }

  engine::Vec2Int screen{1080, 1920};
};

struct BoardCase {
  const char* name;
  size_t holders;
  bool extra;
};
const BoardCase kBoards[] = {{"one row", 4, false},
                             {"two rows", 10, false},
                             {"three rows (with the extra holder)", 10, true},
                             {"the most holders", 14, true}};

// Centred across within 3 % of the window's width, in the middle of the band between the bars,
// nothing of it under a bar; a tap on a holder reaches it.
TEST_F(FramingTest, TheBoardStandsCentredBetweenTheBars) {
  for (const engine::Vec2Int size :
       {engine::Vec2Int{1080, 1920}, engine::Vec2Int{1920, 1080}, engine::Vec2Int{1080, 2400},
        engine::Vec2Int{2400, 1080}, engine::Vec2Int{1000, 1000}, engine::Vec2Int{844, 390}}) {
    Screen(size);
    for (const BoardCase& board : kBoards) {
      OpenBoard(board.holders, board.extra);
      const std::string at =
          std::to_string(size.x) + " x " + std::to_string(size.y) + ", " + board.name;
      const ScreenBox b = Board();
      const auto [top, bottom] = Band();
      EXPECT_LE(std::abs((b.left + b.right) / 2 - static_cast<float>(size.x) / 2),
                0.03f * static_cast<float>(size.x))
          << at;
      EXPECT_LE(std::abs((b.top + b.bottom) / 2 - (top + bottom) / 2), 0.03f * (bottom - top))
          << at;
      EXPECT_GE(b.top, top - 0.5f) << at << ": under the top bar";
      EXPECT_LE(b.bottom, bottom + 0.5f) << at << ": under the bottom bar";
      EXPECT_GE(b.left, -0.5f) << at;
      EXPECT_LE(b.right, static_cast<float>(size.x) + 0.5f) << at;
      // The board fills the band one way or the other (up to the margins and the closest zoom).
      EXPECT_TRUE(b.Height() >= 0.8f * (bottom - top) || b.Width() >= 0.8f * size.x ||
                  board.holders < 5)
          << at << ": " << b.Width() << " x " << b.Height();
      const int last = static_cast<int>(board.holders) - 1;  // the extra holder is empty
      for (const int k : {0, last}) {
        Tap(k);
        EXPECT_TRUE(Holder(k).IsPending()) << at << ", holder " << k;
        Tap(k);
      }
    }
  }
}

// In a landscape window the holders get the width: more columns, fewer rows, and at 1920 x 1080
// at least 1.3 times the size the portrait layout letterboxed into that window gives them (its
// 9 x 16 view fitted to the window's height).
TEST_F(FramingTest, ALandscapeWindowShowsTheHoldersLarger) {
  Screen({1920, 1080});
  const float letterboxed = 1080.0f / 16;  // pixels per world unit
  for (const BoardCase& board : kBoards) {
    OpenBoard(board.holders, board.extra);
    const engine::Camera* cam = engine::Camera::Main();
    const engine::Bounds held = Zorvan_BoardFraming::HolderBounds(Holder(0));
    const float drawn = OnScreen(*cam, held).Height();
    EXPECT_GE(drawn, 1.3f * letterboxed * 2 * held.extents.y)
        << board.name << ": " << drawn / (letterboxed * 2 * held.extents.y) << " times";
    EXPECT_LE(Rows(), size_t{2}) << board.name;
  }
}

// Turning the window lays the grid out for its new shape and frames it again; the board comes
// back as it was when the window turns back.
TEST_F(FramingTest, TurningTheWindowFramesTheBoardAgain) {
  OpenBoard(10, true);
  EXPECT_EQ(Rows(), size_t{3});
  Tap(0);  // a lifted ball goes along
  for (const engine::Vec2Int size : {engine::Vec2Int{1920, 1080}, engine::Vec2Int{1080, 1920}}) {
    Screen(size);
    Settle();
    const std::string at = std::to_string(size.x) + " x " + std::to_string(size.y);
    EXPECT_EQ(Rows(), size.x > size.y ? size_t{2} : size_t{3}) << at;
    const ScreenBox b = Board();
    const auto [top, bottom] = Band();
    EXPECT_LE(std::abs((b.left + b.right) / 2 - static_cast<float>(size.x) / 2),
              0.03f * static_cast<float>(size.x))
        << at;
    EXPECT_GE(b.top, top - 0.5f) << at;
    EXPECT_LE(b.bottom, bottom + 0.5f) << at;
    ASSERT_TRUE(Holder(0).IsPending()) << at;
    const engine::Vec2 hover = Holder(0).PendingPoint();
    const engine::Vec2 ball = Holder(0).PendingBall()->GetObject()->Position().XY();
    EXPECT_LT(std::hypot(hover.x - ball.x, hover.y - ball.y), 1e-3f) << at;
  }
  Tap(0);
  EXPECT_FALSE(Holder(0).IsPending());
}

// A won board's holders glide off the screen on every window shape: in a wide window the
// framed view reaches further than the 10 units a holder glides in portrait.
TEST_F(FramingTest, AWonBoardLeavesTheScreenOnEveryShape) {
  for (const engine::Vec2Int size :
       {engine::Vec2Int{1080, 1920}, engine::Vec2Int{1920, 1080}, engine::Vec2Int{2400, 1080}}) {
    Screen(size);
    Open({{0, 0, 0}, {0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {}, {}});
    Settle();
    Tap(1);
    Tap(0);
    ASSERT_EQ(Controller().CurrentState(), Zorvan_LevelManager::State::Over);
    eng.Step(6 * 60);
    const engine::Camera* cam = engine::Camera::Main();
    for (int k = 0; k < 6; ++k) {
      const ScreenBox b = OnScreen(*cam, Zorvan_BoardFraming::HolderBounds(Holder(k)));
      EXPECT_TRUE(b.right <= 0 || b.left >= static_cast<float>(size.x))
          << size.x << " x " << size.y << ", holder " << k << " at " << b.left << "-" << b.right;
    }
  }
}

}  // namespace
