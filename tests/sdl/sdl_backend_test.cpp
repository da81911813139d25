// The window's F12 pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/sdl_backend.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowScreenshots, F12PicturesOfEarlierRunsStay) {
  const fs::path dir = fs::path(testing::TempDir()) / "zorvan_f12_pictures";
  // Clears what an interrupted run may have left, since any extra picture would shift the expected
  // numbers.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // An earlier run saved pictures 1 and 3.
  for (const char* name : {"zorvan-1.png", "zorvan-3.png"}) std::ofstream(dir / name) << "kept";
  int count = 0;  // a new run
  // Number 1 is taken, so 2 comes back. No file is written here: the next call moves past 2
  // because count remembers it, then skips the existing 3.
  EXPECT_EQ(engine::sdl::NextScreenshotPath(dir.string(), &count), (dir / "zorvan-2.png").string());
  EXPECT_EQ(engine::sdl::NextScreenshotPath(dir.string(), &count), (dir / "zorvan-4.png").string());
  EXPECT_EQ(count, 4);
  fs::remove_all(dir);
}

}  // namespace
