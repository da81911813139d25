// The developer tools: icons of scene objects, the screenshot key and the toast.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/toast.h"
#include "platform/world/camera.h"
#include "platform/world/offscreen.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/world.h"
#include "support/engine_fixture.h"
#include "support/scoped_env.h"
#include "tools/Registration.h"
#include "tools/ToastMessage.h"
#include "tools/Zorvan_IconCreator.h"
#include "tools/Zorvan_ScreenShotManager.h"
#if ZORVAN_HAVE_SDL
#include "platform/sdl/offscreen_renderer.h"
#endif

namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::Vec2;
using Rgb = std::array<uint8_t, 3>;

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0};
constexpr Rgb kIconBackground{0x1d, 0x2b, 0x3a};  // templates/Zorvan_IconCreator.json

// Binary mode keeps the PNG bytes unchanged. A file that cannot be opened gives an empty string
// rather than an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using testsupport::ScopedEnv;

class ToolsTest : public testsupport::EngineTest {
 protected:
  ToolsTest() {
    engine::RegisterWorldComponents();
    RegisterToolComponents();
#if ZORVAN_HAVE_SDL
    // Without SDL nothing is installed here, and tests that need pictures skip themselves through
    // NEEDS_RENDERER.
    engine::sdl::InstallSoftwareOffscreen();
#endif
    // The folder carries the test's name, so different tests never share files.
    dir = fs::path(testing::TempDir()) /
          ("zorvan_tools_" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, which would otherwise upset the checks
    // for files that must not exist.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~ToolsTest() override {
    fs::remove_all(dir);
  }

  void SetScreen(engine::Vec2Int size) {
    // The cast is unchecked and relies on the fixture running on the headless backend.
    static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize(size);
  }
  // A square picture of one colour, `units` world units across.
  std::shared_ptr<const engine::Sprite> Square(Rgb c, float units) {
    // Goes through a real PNG file, so an offscreen renderer must be present: call it only after
    // NEEDS_RENDERER.
    engine::PixelBuffer px{10, 10, {}};
    // 10 by 10 opaque pixels, four bytes each.
    for (int i = 0; i < 100; ++i) px.rgba.insert(px.rgba.end(), {c[0], c[1], c[2], 255});
    const fs::path file = dir / "square.png";
    std::string error;
    EXPECT_TRUE(engine::Offscreen()->WritePng(px, file.string(), &error)) << error;
    // 10 / units is the number of pixels per world unit, so the 10 pixel picture spans `units`
    // units. The bytes are read back at once, which lets the next call reuse the same file name.
    return std::make_shared<const engine::Sprite>("square", engine::Vec2Int{10, 10}, 10 / units,
                                                  Vec2{0.5f, 0.5f}, ReadFile(file));
  }
  // The square is one unit wide and centred on the given position, because its pivot is (0.5,
  // 0.5).
  Object* AddSquare(const char* name, Rgb c, engine::Vec3 at, int layer) {
    Object* o = eng.CreateObject(name);
    o->SetPosition(at);
    o->SetLayer(layer);
    o->AddComponent<engine::SpriteRenderer>()->SetSprite(Square(c, 1));
    return o;
  }
  // Leaves out alpha, so comparisons look at colour only.
  static Rgb At(const engine::PixelBuffer& p, int x, int y) {
    const auto c = p.At(x, y);
    return {c[0], c[1], c[2]};
  }
  engine::PixelBuffer ReadPng(const fs::path& file) {
    engine::PixelBuffer out;
    std::string error;
    // A failed read marks the test as failed but still returns an empty picture, so callers check
    // the size before they look at pixels.
    EXPECT_TRUE(engine::Offscreen()->ReadPng(ReadFile(file), &out, &error)) << file << error;
    return out;
  }
  bool IconCameraLeft() const {
    // The camera copy is found by its template's name; the pointer converts to true while it
    // exists.
    return eng.FindObject(Zorvan_IconCreator::TEMPLATE_NAME);
  }

  fs::path dir;
};

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper and the test would go on.
#define NEEDS_RENDERER() \
  if (engine::Offscreen() == nullptr) GTEST_SKIP() << "built without SDL2"

TEST_F(ToolsTest, AnIconShowsTheObjectAndOnlyTheLayersOfItsMask) {
  NEEDS_RENDERER();
  SetScreen({1080, 100});  // the icon camera is as many pixels high as the screen
  Object* ball = AddSquare("ball", kRed, {5, 5, 0}, 8);
  AddSquare("neighbour", kGreen, {6.5f, 5, 0}, 9);
  struct Case {
    int32_t mask;
    Rgb neighbour;
  };
  // Layer 8 alone hides the neighbour, so the background shows in its place; adding the bit for
  // layer 9 brings it in.
  for (const Case& c : {Case{1 << 8, kIconBackground}, Case{1 << 8 | 1 << 9, kGreen}}) {
    const fs::path file = dir / "ball.png";
    ASSERT_EQ(Zorvan_IconCreator::CreateIcon(ball, {4, 2}, c.mask, file.string()), file.string());
    EXPECT_TRUE(IconCameraLeft()) << "the camera copy goes at the end of the frame";
    // Ends the frame in which the icon was made, so that the camera copy is removed.
    eng.Step();
    EXPECT_FALSE(IconCameraLeft());
    // 4 x 2 units at 100 pixels high: 50 pixels a unit, the ball at the centre.
    const engine::PixelBuffer p = ReadPng(file);
    ASSERT_EQ(p.width, 200);
    ASSERT_EQ(p.height, 100);
    // The ball covers pixels 75 to 125 across and 25 to 75 down. The first three points lie inside
    // it, two of them close to its corners, and the next two lie just outside its left and top
    // edges.
    EXPECT_EQ(At(p, 100, 50), kRed);
    EXPECT_EQ(At(p, 77, 27), kRed);
    EXPECT_EQ(At(p, 122, 72), kRed);
    EXPECT_EQ(At(p, 72, 50), kIconBackground);
    EXPECT_EQ(At(p, 100, 22), kIconBackground);
    // The neighbour stands 1.5 units to the right of the ball: 100 + 1.5 * 50 = 175.
    EXPECT_EQ(At(p, 175, 50), c.neighbour) << "mask " << c.mask;
  }
}

TEST_F(ToolsTest, SizeSetsTheCameraAndTheScreenHeightSetsThePicture) {
  Object* cam = eng.CreateObject("icon camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  auto* creator = cam->AddComponent<Zorvan_IconCreator>();
  creator->SetSize({4, 2});
  // The orthographic size is half the height, 2 / 2 = 1, and the aspect is 4 / 2 = 2.
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 1);
  EXPECT_FLOAT_EQ(camera->Aspect(), 2);
  EXPECT_EQ(creator->Size(), (Vec2{4, 2}));
  creator->SetLayerMask(1 << 3);
  EXPECT_EQ(camera->CullingMask(), 1 << 3);

  // Placed here rather than at the top so that the camera checks above run without a renderer too.
  NEEDS_RENDERER();
  SetScreen({540, 1000});
  Object* ball = AddSquare("ball", kRed, {}, 0);
  const fs::path file = dir / "wide.png";
  // A mask of -1 has every bit set, so no layer is left out.
  ASSERT_FALSE(Zorvan_IconCreator::CreateIcon(ball, {3, 2}, -1, file.string()).empty());
  const engine::PixelBuffer p = ReadPng(file);
  // The screen's width of 540 plays no part in the result.
  EXPECT_EQ(p.width, 1500) << "aspect 1.5 times 1000 pixels high";
  EXPECT_EQ(p.height, 1000);
}

TEST_F(ToolsTest, AFailedIconGivesNothingAnErrorLineAndTheCameraStillGoes) {
  NEEDS_RENDERER();
  SetScreen({100, 100});
  Object* ball = AddSquare("ball", kRed, {}, 0);
  // The folder is never created, so writing fails after the camera copy has been made.
  const std::string missingFolder = (dir / "no such folder" / "ball.png").string();
  struct Case {
    Vec2 size;
    std::string file;
    const char* says;
  };
  const Case cases[] = {{{2, 2}, missingFolder, "cannot write"},
                        {{0, 2}, (dir / "flat.png").string(), "size must be above 0"}};
  for (const Case& c : cases) {
    // A new capture for each case, so the single expected line cannot come from the case before.
    engine::LogCapture log;
    EXPECT_EQ(Zorvan_IconCreator::CreateIcon(ball, c.size, -1, c.file), "");
    ASSERT_EQ(log.Lines().size(), 1u) << c.says;
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains(c.says)) << log.Texts()[0];
    // The copy has to go at the end of the frame even though the icon failed.
    eng.Step();
    EXPECT_FALSE(IconCameraLeft()) << c.says;
    EXPECT_FALSE(fs::exists(c.file));
  }
}

TEST_F(ToolsTest, LoadingAnIconHandsOverTheTextureOrNothing) {
  NEEDS_RENDERER();
  SetScreen({100, 64});
  Object* ball = AddSquare("ball", kRed, {}, 0);
  const std::string icon =
      Zorvan_IconCreator::CreateIcon(ball, {1, 1}, -1, (dir / "i.png").string());
  // Any component would do; it is only needed to run the loading routine.
  auto* host = eng.CreateObject("host")->AddComponent<testsupport::Recorder>();
  struct Case {
    std::string path;
    bool gives;
    const char* says;
  };
  for (const Case& c :
       {Case{icon, true, ""}, Case{(dir / "missing.png").string(), false, "cannot read"},
        Case{"", false, "no icon file named"}}) {
    engine::LogCapture log;
    // Failure also calls back, once and with an empty texture, so the count is checked for every
    // case.
    int calls = 0;
    Zorvan_Texture got;
    host->StartRoutine(Zorvan_IconCreator::LoadIconFromFileAsync(c.path, [&](Zorvan_Texture t) {
      ++calls;
      got = std::move(t);
    }));
    // The short sleep gives a load that depends on real time a chance to finish, since frames
    // alone pass almost instantly here. With 5000 steps the wait lasts at least five seconds
    // before the test gives up.
    ASSERT_TRUE(eng.StepUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return calls > 0;
        },
        5000));
    EXPECT_EQ(calls, 1) << c.path;
    ASSERT_EQ(got != nullptr, c.gives) << c.path;
    if (got)
      EXPECT_EQ(got->PixelSize(), (engine::Vec2Int{64, 64}));
    else
      EXPECT_EQ(log.Count(c.says), 1u) << c.path;
  }
  // Without a callback the routine just ends.
  host->StartRoutine(Zorvan_IconCreator::LoadIconFromFileAsync(icon, nullptr));
  // There is nothing to compare; the check is that these frames pass without a call through the
  // empty callback.
  eng.Step(3);
}

TEST(ScreenShotNames, FollowTheLocalTimeWithAnUnpaddedHour) {
  struct Case {
    int hour;
    const char* name;
  };
  // Only the hour lacks a leading zero: 9:07:05 becomes 90705 and midnight gives 00705.
  for (const Case& c :
       {Case{9, "Screenshot_20240303_90705.png"}, Case{21, "Screenshot_20240303_210705.png"},
        Case{0, "Screenshot_20240303_00705.png"}}) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March.
    t.tm_year = 2024 - 1900, t.tm_mon = 2, t.tm_mday = 3, t.tm_hour = c.hour, t.tm_min = 7;
    t.tm_sec = 5;
    EXPECT_EQ(Zorvan_ScreenShotManager::FileNameFor(t), c.name);
  }
}

TEST_F(ToolsTest, EachPressOfCSavesTheScreenOnceBesideTheDataFolder) {
  NEEDS_RENDERER();
  SetScreen({54, 96});
  // Pictures go beside the data folder, so this puts them straight into dir.
  ScopedEnv data("ZORVAN_DATA_DIR", (dir / "data").string());
  // 9:07:05 local time, whatever the zone.
  std::tm local{};
  local.tm_year = 2024 - 1900, local.tm_mon = 2, local.tm_mday = 3, local.tm_hour = 9;
  // A negative tm_isdst makes mktime work out daylight saving time itself, so the hour stays 9 in
  // every zone.
  local.tm_min = 7, local.tm_sec = 5, local.tm_isdst = -1;
  const auto at = std::chrono::system_clock::from_time_t(std::mktime(&local));
  // The clock stands still for the whole test, so every picture falls in the same second and would
  // get the same name.
  engine::SetWallClock([at] { return at; });
  // The scene holds nothing to draw, so the green background fills the whole picture.
  eng.CreateObject("Main Camera")->AddComponent<engine::Camera>()->SetBackgroundColor({0, 1, 0, 1});
  eng.CreateObject("tools")->AddComponent<Zorvan_ScreenShotManager>();

  engine::LogCapture log;
  eng.Step();
  EXPECT_TRUE(log.Contains((dir / "data").string())) << "the data folder on the first frame";
  auto& input = eng.GetInput();
  // Sends a key down without a key up. Called again before a release, it stands for a held key
  // that repeats.
  auto press = [&] {
    input.QueueKeyDown("c");
    eng.Step();
  };
  press();
  for (int i = 0; i < 5; ++i) press();  // held: the key repeats, no new picture
  EXPECT_EQ(log.Count("Screen Shot Captured"), 1u);
  // Only after a release does the next key down count as a new press.
  input.QueueKeyUp("c");
  eng.Step();
  press();  // a new press in the same second keeps the first picture
  EXPECT_EQ(log.Count("Screen Shot Captured"), 2u);

  const fs::path first = dir / "Screenshot_20240303_90705.png";
  // The name is already taken, so the second picture gets a number instead of replacing the first.
  const fs::path second = dir / "Screenshot_20240303_90705_2.png";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".png") files.push_back(e.path());
  // Counts every PNG in the folder, so an extra picture under some other name would fail here.
  EXPECT_EQ(files.size(), 2u);
  for (const fs::path& f : {first, second}) {
    ASSERT_TRUE(fs::exists(f)) << f;
    const engine::PixelBuffer p = ReadPng(f);
    EXPECT_EQ(p.width, 54);
    EXPECT_EQ(p.height, 96);
    EXPECT_EQ(At(p, 27, 48), kGreen) << "the main camera's view";
  }
}

// Records what the platform is asked to do; the steps run when the test says.
class RecordingToastBridge : public engine::ToastBridge {
 public:
  bool Attach() override { return true; }
  // Keeps the step instead of running it, so the test can store another text before any step runs.
  void RunOnUiThread(std::function<void()> step) override { steps.push_back(std::move(step)); }
  void ShowShortToast(const std::string& text) override { shown.push_back(text); }
  std::vector<std::function<void()>> steps;
  std::vector<std::string> shown;
};

TEST_F(ToolsTest, ToastsGoThroughThePlatformsBridgeAndDoNothingOnTheDesktop) {
  eng.CreateObject("DevTools")->AddComponent<ToastMessage>();
  engine::LogCapture log;
  eng.Step();
  ToastMessage::ShowToastOnUiThread("hello");
  // With no bridge set, a toast leaves neither a message nor an error.
  EXPECT_TRUE(log.Lines().empty());

  auto bridge = std::make_shared<RecordingToastBridge>();
  engine::SetToastBridge(bridge);
  // The running copy had its first frame before the bridge was set, so a new one has to be created
  // to attach to it.
  eng.DestroyNow(ToastMessage::Instance()->GetObject());
  eng.CreateObject("DevTools")->AddComponent<ToastMessage>();
  // The new copy has not had its first frame and is not attached yet; this call must queue
  // nothing, neither now nor later.
  ToastMessage::ShowToastOnUiThread("too early");
  eng.Step();  // attaches on its first frame
  EXPECT_TRUE(bridge->steps.empty());
  ToastMessage::ShowToastOnUiThread("first");
  ToastMessage::ShowToastOnUiThread("second");
  ASSERT_EQ(bridge->steps.size(), 2u);
  // Runs the steps on a second thread, as a platform's UI thread would. The join comes before the
  // results are read, so the two threads never touch them at the same time.
  std::thread ui([&] {
    for (auto& step : bridge->steps) step();
  });
  ui.join();
  // The text is looked up when a step runs, not when it is queued. Both run after "second" was
  // stored, so "first" is never shown.
  EXPECT_EQ(bridge->shown, (std::vector<std::string>{"second", "second"}))
      << "each step shows the text stored last";
  // One line for each step, logged from the other thread.
  EXPECT_EQ(log.Count("DevTools (ToastMessage): Running on UI thread"), 2u);
}

}  // namespace
