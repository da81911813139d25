/*
 * Checks that a routine can wait for textures loaded in the background, one that exists and one
 * that does not. The routine stores what it got in locals of the test, while the test steps the
 * engine until the routine reports its last frame.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/paths.h"
#include "platform/world/loads.h"
#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;

struct Host : engine::Component {};

TEST_F(EngineTest, RoutinesWaitForFileAndTextureLoads) {
  auto* host = eng.CreateObject("host")->AddComponent<Host>();
  const auto missing = std::filesystem::path(::testing::TempDir()) / "zorvan_no_such_file.png";
  const auto picture = engine::AssetsDir() / "sprites" / "sparkle.png";
  std::shared_ptr<const engine::Sprite> got;
  std::string error;
  // Zero means the routine has not finished; the loop below relies on it.
  uint64_t resumedAt = 0;
  // The coroutine reaches its captures through the lambda object, so r has to stay a named local
  // that outlives the stepping loop.
  auto r = [&]() -> engine::Routine {
    auto ok = engine::LoadTextureAsync(picture);
    co_await engine::WaitFor(ok);
    got = ok->Texture();
    auto bad = engine::LoadTextureAsync(missing);
    co_await engine::WaitFor(bad);
    error = bad->TextureError();
    resumedAt = eng.FrameCount();
  };
  host->StartRoutine(r());
  EXPECT_EQ(got, nullptr) << "a load never completes inside the starting step";
  // The reads run on other threads: frames go on (a millisecond apart) until they are done.
  for (int i = 0; i < 5000 && resumedAt == 0; ++i) {
    eng.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(resumedAt, 0u);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->PixelSize(), (engine::Vec2Int{64, 64}));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  // Two waits in a row take at least one frame each.
  EXPECT_GE(resumedAt, 2u);
}

}  // namespace
