// The window's events as the engine gets them: SDL's mouse wheel over a scroll view scrolls it.
// The window is opened on SDL's dummy video driver, so no display is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "platform/world/world.h"
#include "support/scoped_env.h"

namespace {

using engine::Vec2;

// A 540 x 960 window whose whole canvas is a scroll view over a column 10 views long.
class WindowEventsTest : public ::testing::Test {
 protected:
  WindowEventsTest() {
    // The backend looks for a display first; the dummy driver needs none.
    if (!engine::sdl::DisplayAvailable()) display.emplace("DISPLAY", ":zorvan-dummy");
    std::string error;
    auto backend = engine::sdl::SdlBackend::Open({}, &error);
    if (!backend) return;
    eng = std::make_unique<engine::Engine>(std::move(backend));
    engine::RegisterWorldComponents();
    engine::RegisterUiComponents();
    engine::Object* canvasObject = eng->CreateObject("canvas");
    canvasObject->AddComponent<engine::Canvas>();
    engine::Object* view = eng->CreateObject("view", canvasObject);
    auto* vr = view->AddComponent<engine::RectTransform>();
    vr->SetAnchors({0, 0}, {1, 1});
    scroll = view->AddComponent<engine::ScrollRect>();
    engine::Object* content = eng->CreateObject("content", view);
    auto* cr = content->AddComponent<engine::RectTransform>();
    cr->SetAnchors({0, 0}, {1, 0});
    cr->SetPivot({0, 0});
    cr->SetSize({0, 10 * 1920});
    content->AddComponent<engine::Image>();
    scroll->SetContent(cr);
    eng->Step();
  }

  static void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void MouseAt(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }

  testsupport::ScopedEnv videoDriver{"SDL_VIDEODRIVER", "dummy"};
  std::optional<testsupport::ScopedEnv> display;
  std::unique_ptr<engine::Engine> eng;
  engine::ScrollRect* scroll = nullptr;
};

// SDL's wheel: y > 0 away from the user (toward the start of the list), unless the system
// flips it; preciseY carries a touchpad's fractions. A wheel made from touch is not the mouse's.
TEST_F(WindowEventsTest, TheMouseWheelOverAScrollViewScrollsIt) {
  ASSERT_TRUE(eng) << "no window on SDL's dummy video driver: " << SDL_GetError();
  struct Case {
    const char* name;
    float preciseY;
    Uint32 direction;
    Uint32 which;
    float scrolled;  // reference pixels toward the end
  };
  const Case cases[] = {
      {"two notches toward the user", -2, SDL_MOUSEWHEEL_NORMAL, 0, 240},
      {"one notch away", 1, SDL_MOUSEWHEEL_NORMAL, 0, -120},
      {"flipped: one notch toward the user", 1, SDL_MOUSEWHEEL_FLIPPED, 0, 120},
      {"half a notch from a touchpad", -0.5f, SDL_MOUSEWHEEL_NORMAL, 0, 60},
      {"made from touch", -1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID, 0},
  };
  MouseAt(270, 480);
  for (const Case& c : cases) {
    scroll->SetOffset({0, 1920});
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = c.which;
    e.wheel.direction = c.direction;
    e.wheel.preciseY = c.preciseY;
    e.wheel.y = static_cast<Sint32>(c.preciseY);
    e.wheel.mouseX = 270;
    e.wheel.mouseY = 480;
    Push(e);
    eng->Step();
    EXPECT_EQ(scroll->Offset(), (Vec2{0, 1920 + c.scrolled})) << c.name;
  }
}

// The window cannot be made so small that a screen stops being usable (it once took 100 x 100).
TEST_F(WindowEventsTest, TheWindowKeepsItsMinimumSize) {
  ASSERT_TRUE(eng) << "no window on SDL's dummy video driver: " << SDL_GetError();
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 16 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  const engine::Vec2Int least = engine::sdl::WindowOptions{}.minimumSize;
  SDL_SetWindowSize(window, 100, 100);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, least.x);
  EXPECT_EQ(h, least.y);
  SDL_SetWindowSize(window, 1280, 720);  // a landscape window above it is taken as asked
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
}

}  // namespace
