// The software renderer: what a frame shows and that it shows it the same way every time.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/log.h"
#include "platform/sdl/software_render.h"

namespace {

using engine::DrawList;
using engine::Mat4;
using engine::Quat;
using engine::UiDraw;
using engine::Vec3;
using engine::sdl::PixelBuffer;
using Rgb = std::array<uint8_t, 3>;

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
constexpr Rgb kBackground{0, 0, 0};

// A 20 x 20 picture in quadrants: red top left, green top right, blue bottom left, white
// bottom right; as a PNG file's bytes.
std::string QuadrantPng() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const Rgb c = y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kWhite);
      auto* p = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + x * 4;
      p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
  }
  // Test cases run in parallel processes: each writes a file of its own.
  const std::string path = testing::TempDir() + "/quadrants-" + std::to_string(getpid()) + ".png";
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(path);
  return bytes;
}

const engine::Sprite& Quadrants() {
  // 10 pixels per unit: a 2 x 2 unit picture.
  static const engine::Sprite sprite("quadrants", {20, 20}, 10, {0.5f, 0.5f}, QuadrantPng());
  return sprite;
}

// A 100 x 100 frame looking at 10 x 10 world units around the origin: 10 pixels per unit.
DrawList View() {
  DrawList list;
  list.viewSize = {10, 10};
  list.background = {0, 0, 0, 1};
  return list;
}

Rgb At(const PixelBuffer& p, int x, int y) {
  const auto c = p.At(x, y);
  return {c[0], c[1], c[2]};
}

PixelBuffer Render(const DrawList& list) {
  PixelBuffer out;
  std::string error;
  EXPECT_TRUE(engine::sdl::RenderToPixels(list, {100, 100}, &out, &error)) << error;
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(path);
  return bytes;
}

TEST(SoftwareRender, SpriteLandsAtItsWorldPlaceTheRightWayRound) {
  struct Case {
    const char* what;
    Quat rotation;
    bool flipX, flipY;
    Rgb topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {"as drawn", {}, false, false, kRed, kGreen, kBlue, kWhite},
      {"flipped sideways", {}, true, false, kGreen, kRed, kWhite, kBlue},
      {"flipped upside down", {}, false, true, kBlue, kWhite, kRed, kGreen},
      // A quarter turn anticlockwise brings the top right corner to the top left.
      {"turned 90 degrees", Quat::Euler(0, 0, 90), false, false, kGreen, kWhite, kRed, kBlue},
  };
  for (const Case& c : cases) {
    DrawList list = View();
    // Centred on world (2, 2): pixels 60 ... 80 across, 20 ... 40 down.
    list.items.push_back({&Quadrants(),
                          Mat4::TRS({2, 2, 0}, c.rotation, Vec3::One()),
                          {1, 1, 1, 1},
                          c.flipX,
                          c.flipY,
                          false,
                          0});
    const PixelBuffer p = Render(list);
    EXPECT_EQ(At(p, 64, 24), c.topLeft) << c.what;
    EXPECT_EQ(At(p, 76, 24), c.topRight) << c.what;
    EXPECT_EQ(At(p, 64, 36), c.bottomLeft) << c.what;
    EXPECT_EQ(At(p, 76, 36), c.bottomRight) << c.what;
    EXPECT_EQ(At(p, 56, 30), kBackground) << c.what;
    EXPECT_EQ(At(p, 84, 30), kBackground) << c.what;
    EXPECT_EQ(At(p, 70, 16), kBackground) << c.what;
    EXPECT_EQ(At(p, 70, 44), kBackground) << c.what;
  }
}

// A picture whose file is missing (the stand-in) and one whose pixels do not decode (its header
// reads) both show the magenta and grey checkerboard, so a gap is seen on screen.
TEST(SoftwareRender, AMissingOrUndecodablePictureShowsTheCheckerboard) {
  constexpr Rgb kMagenta{255, 0, 255}, kGrey{32, 32, 32};
  const auto standIn = engine::Sprite::StandIn("sprites/none.png");
  const engine::Sprite standInAt10("none", {20, 20}, 10, {0.5f, 0.5f}, standIn->Png());
  const engine::Sprite damaged("damaged", {20, 20}, 10, {0.5f, 0.5f}, QuadrantPng().substr(0, 60));
  for (const engine::Sprite* sprite : {&standInAt10, &damaged}) {
    engine::LogCapture log;
    DrawList list = View();
    list.items.push_back(
        {sprite, Mat4::TRS({2, 2, 0}, {}, Vec3::One()), {1, 1, 1, 1}, false, false, false, 0});
    const PixelBuffer p = Render(list);
    // Squares of 5 pixels from (60, 20): magenta in the top left corner.
    EXPECT_EQ(At(p, 62, 22), kMagenta) << sprite->Name();
    EXPECT_EQ(At(p, 67, 22), kGrey) << sprite->Name();
    EXPECT_EQ(At(p, 67, 27), kMagenta) << sprite->Name();
    EXPECT_EQ(log.Count("cannot decode"), sprite == &damaged ? 1u : 0u) << sprite->Name();
  }
}

TEST(SoftwareRender, TintsAndSilhouettesMultiplyThePicture) {
  DrawList list = View();
  // Tinted half red at world (-2, 2); a silhouette in green at world (-2, -2).
  list.items.push_back({&Quadrants(), Mat4::TRS({-2, 2, 0}, {}, Vec3::One()), {0.5f, 1, 1, 1}});
  list.items.push_back(
      {&Quadrants(), Mat4::TRS({-2, -2, 0}, {}, Vec3::One()), {0, 1, 0, 1}, false, false, true});
  const PixelBuffer p = Render(list);
  EXPECT_EQ(At(p, 36, 36), (Rgb{128, 255, 255})) << "white times the tint";
  EXPECT_EQ(At(p, 24, 24), (Rgb{128, 0, 0})) << "red times the tint";
  EXPECT_EQ(At(p, 24, 64), kGreen) << "a silhouette is the shape in one colour";
  EXPECT_EQ(At(p, 36, 76), kGreen);
}

TEST(SoftwareRender, InterfaceRectsImagesAndTextsInWindowPixels) {
  DrawList list = View();
  const std::string hello = "Hello";
  UiDraw rect;
  rect.kind = UiDraw::Kind::Rect;
  rect.x = 10, rect.y = 60, rect.w = 20, rect.h = 10;
  rect.color = {1, 0, 0, 1};
  UiDraw image;
  image.kind = UiDraw::Kind::Image;
  image.x = 50, image.y = 50, image.w = 40, image.h = 20;  // stretched 2 : 1
  image.sprite = &Quadrants();
  UiDraw text;
  text.kind = UiDraw::Kind::Text;
  text.x = 0, text.y = 80, text.w = 100, text.h = 20;
  text.text = &hello;
  text.fontSize = 14;
  text.color = {1, 1, 0, 1};
  list.ui = {rect, image, text};
  const PixelBuffer p = Render(list);

  EXPECT_EQ(At(p, 12, 62), kRed);
  EXPECT_EQ(At(p, 28, 68), kRed);
  EXPECT_EQ(At(p, 8, 65), kBackground);
  EXPECT_EQ(At(p, 32, 65), kBackground);
  EXPECT_EQ(At(p, 55, 52), kRed);
  EXPECT_EQ(At(p, 85, 68), kWhite);

  int lit = 0, outside = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const Rgb c = At(p, x, y);
      if (y >= 80 && c != kBackground) {
        ++lit;
        EXPECT_EQ(c[2], 0) << "the text is yellow";
      }
      if (y < 50 && c != kBackground) ++outside;
    }
  }
  EXPECT_GT(lit, 40) << "the text is drawn";
  EXPECT_EQ(outside, 0);
}

TEST(SoftwareRender, AnItemInAScrollViewIsCutAtTheView) {
  // A rectangle, a picture and a text reaching past the view's lower edge at y = 50.
  const std::string label = "Cut";
  UiDraw rect, image, text;
  rect.x = 10, rect.y = 30, rect.w = 20, rect.h = 40;
  rect.color = {1, 0, 0, 1};
  image.kind = UiDraw::Kind::Image;
  image.x = 40, image.y = 30, image.w = 20, image.h = 40;
  image.sprite = &Quadrants();
  text.kind = UiDraw::Kind::Text;
  text.x = 60, text.y = 35, text.w = 40, text.h = 30;
  text.text = &label;
  text.fontSize = 24;
  for (UiDraw* d : {&rect, &image, &text}) {
    d->clipped = true;
    d->clipMin = {0, 0};
    d->clipMax = {100, 50};
  }
  DrawList list = View();
  list.ui = {rect, image, text};
  const PixelBuffer p = Render(list);
  EXPECT_EQ(At(p, 20, 45), kRed) << "inside the view";
  EXPECT_EQ(At(p, 45, 35), kRed);
  int below = 0, above = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) (y < 50 ? above : below) += At(p, x, y) != kBackground;
  }
  EXPECT_EQ(below, 0) << "nothing below the view";
  EXPECT_GT(above, 20 * 20 + 10 * 20);
}

TEST(SoftwareRender, TheSameListGivesTheSamePngFileEveryTime) {
  DrawList list = View();
  list.items.push_back(
      {&Quadrants(), Mat4::TRS({1, -1, 0}, Quat::Euler(0, 0, 30), {1.5f, 1, 1}), {1, 1, 1, 0.7f}});
  const std::string label = "Level 12";
  UiDraw text;
  text.kind = UiDraw::Kind::Text;
  text.x = 5, text.y = 5, text.w = 90, text.h = 30;
  text.text = &label;
  text.fontSize = 16;
  text.bold = true;
  list.ui.push_back(text);
  const std::string a = testing::TempDir() + "/frame_a.png";
  const std::string b = testing::TempDir() + "/frame_b.png";
  std::string error;
  ASSERT_TRUE(engine::sdl::RenderToPng(list, {100, 100}, a, &error)) << error;
  ASSERT_TRUE(engine::sdl::RenderToPng(list, {100, 100}, b, &error)) << error;
  const std::string bytesA = ReadFile(a);
  EXPECT_GT(bytesA.size(), 100u);
  EXPECT_EQ(bytesA, ReadFile(b));
}

TEST(SoftwareRender, ErrorsNameWhatIsWrong) {
  std::string error;
  EXPECT_FALSE(engine::sdl::RenderToPng(View(), {100, 100}, "/no/such/folder/x.png", &error));
  EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos) << error;
  EXPECT_FALSE(engine::sdl::RenderToPng(View(), {0, 100}, testing::TempDir() + "/x.png", &error));
  EXPECT_NE(error.find("size"), std::string::npos) << error;

  // A missing font: one error line naming the file, and the rest of the frame is drawn.
  engine::LogCapture log;
  engine::sdl::SoftwareRenderer r({100, 100}, {"/no/fonts/Regular.ttf", "/no/fonts/Bold.ttf"});
  DrawList list = View();
  const std::string s = "x";
  UiDraw text;
  text.kind = UiDraw::Kind::Text;
  text.text = &s;
  UiDraw rect;
  rect.x = 0, rect.y = 0, rect.w = 10, rect.h = 10;
  list.ui = {text, text, rect};
  r.Draw(list);
  r.Draw(list);
  EXPECT_EQ(log.Count("/no/fonts/Regular.ttf"), 1u);
  EXPECT_EQ(At(r.Pixels(), 5, 5), kWhite);
}

}  // namespace
