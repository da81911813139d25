/*
 * Runs the headless demo inside the test process and judges it by its exit code and the text it
 * writes to two string streams. Each test starts from an emptied folder named after it, and an
 * environment variable points the demo's data there. Tests that need earlier progress write it to
 * the prefs store before the run. The codes expected are 0 for success, 1 for a level that did not
 * finish or could not be read, and 2 for bad arguments.
 */
#include "apps/zorvan/headless_demo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/prefs/PrefKeys.h"
#include "platform/base/paths.h"
#include "platform/prefs/pref_store.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// The demo run in this process, with a data folder of the test's own.
class HeadlessDemoTest : public ::testing::Test {
 protected:
  HeadlessDemoTest() {
    fs::remove_all(root);
    fs::create_directories(root / "data");
  }
  int Run(const std::vector<std::string>& args, const HeadlessDemoLimits& limits = {}) {
    // Both streams are emptied first, so checks see the text of the latest run only.
    out.str({});
    err.str({});
    return RunHeadlessDemo("zorvan", args, out, err, limits);
  }
  // The demo's progress of a mode before it runs.
  void StoreDemoProgress(const char* mode, int level) {
    fs::create_directories(root / "data" / "headless-demo");
    engine::OpenPrefs(root / "data" / "headless-demo" / "prefs.sqlite3")
        .SetInt(PrefKeys::LevelCompleteKey(mode), level);
    engine::ClosePrefs();
  }

  fs::path root = fs::path(::testing::TempDir()) / "zorvan_demo_tests" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Built from root, so it must stay declared below it: members are initialised in declaration
  // order.
  testsupport::ScopedEnv dataDir{"ZORVAN_DATA_DIR", (root / "data").string()};
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(HeadlessDemoTest, HelpAndUsageErrors) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("usage: zorvan [--mode Easy|Normal|Hard] [--levels N] [--help]"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(err.str(), "");
  // In turn: an unknown mode, a missing value, zero, characters after the number, and an unknown
  // option.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--mode", "Medium"}, {"--mode"}, {"--levels", "0"}, {"--levels", "2x"}, {"--fast"}}) {
    EXPECT_EQ(Run(bad), 2) << bad[0];
    EXPECT_EQ(err.str().rfind("usage: zorvan", 0), 0u) << bad[0];
    EXPECT_EQ(out.str(), "") << bad[0];
  }
}

TEST_F(HeadlessDemoTest, PlaysTheNextLevelsAndReportsEachWin) {
  StoreDemoProgress("Normal", 4);
  EXPECT_EQ(Run({"--mode", "Normal", "--levels", "2"}), 0) << out.str();
  EXPECT_NE(out.str().find("level 5: "), std::string::npos) << out.str();
  // The match spans the line break, so level 6 must follow directly on the line that reports
  // progress 5.
  EXPECT_NE(out.str().find("s later; progress 5\nlevel 6: "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("s later; progress 6\n"), std::string::npos) << out.str();
}

TEST_F(HeadlessDemoTest, AWinSequenceThatDoesNotEndIsNotReportedAsAWin) {
  EXPECT_EQ(Run({"--levels", "3"}, HeadlessDemoLimits{1}), 1);
  EXPECT_NE(out.str().find("but LevelCompleted was not raised within 0.02 s"), std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("progress"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("level 2"), std::string::npos) << "the demo stops at the first failure";
}

TEST_F(HeadlessDemoTest, SaysEveryLevelIsCompletedWhenItIs) {
  StoreDemoProgress("Easy", 1000000);
  // No mode is given, yet the progress stored for Easy decides the result: Easy is the default.
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(out.str().find("every Easy level is completed"), std::string::npos) << out.str();
}

TEST_F(HeadlessDemoTest, ALevelFileThatFailedToLoadIsNotReportedAsCompleted) {
  // A copy of the assets whose Easy level file is broken.
  const fs::path assets = root / "assets";
  fs::copy(engine::AssetsDir(), assets, fs::copy_options::recursive);
  // The JSON stops inside its array. The temporary stream closes at the end of the statement, so
  // the text is on disk before the run.
  std::ofstream(assets / "levels" / "Easy.json", std::ios::trunc) << "{\"levels\": [";
  const testsupport::ScopedEnv brokenAssets("ZORVAN_ASSETS_DIR", assets.string());
  EXPECT_EQ(Run({}), 1);
  EXPECT_NE(out.str().find("no Easy level could be read; see "), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("completed"), std::string::npos) << out.str();
}

}  // namespace
