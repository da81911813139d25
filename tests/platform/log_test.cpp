#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/base/log.h"
#include "tools/Logging.h"

namespace {

TEST(Log, CaptureSeesEveryLineInOrderWithItsLevel) {
  engine::LogCapture capture;
  engine::LogInfo("one");
  engine::LogWarning("two");
  Logging::Log("ZV >> three");
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"one", "two", "ZV >> three"}));
}

TEST(Log, RunFileKeepsThePreviousRunAndDropsOlder) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "zorvan_logtest";
  std::filesystem::remove_all(dir);
  for (const char* run : {"first", "second", "third"}) {
    ASSERT_TRUE(engine::OpenRunLogFile(dir));
    engine::LogInfo(run);
    engine::CloseRunLogFile();
  }
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(dir / "zorvan.log"), "[info] third\n");
  EXPECT_EQ(read(dir / "zorvan.prev.log"), "[info] second\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
}

}  // namespace
