// Where the game looks for its assets: the variable, then the installed layout beside the program,
// then the build's own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/base/paths.h"

namespace {

namespace fs = std::filesystem;

TEST(AssetsDir, VariableThenInstalledFolderThenBuildFolder) {
  struct Case {
    const char* name;
    // nullptr is a variable that is not set, "" one that is set but empty; both fall through to
    // the folders.
    const char* env;
    const char* exe;
    // The folders that exist in this case, matched as text. The installed one is asked for with
    // its ".." in place, as /opt/z/bin/../share/zorvan/assets, but returned tidied as
    // /opt/z/share/zorvan/assets.
    std::set<std::string> dirs;
    const char* want;
  };
  // The last row marks a folder under /.. as existing, so an unknown program path must end at
  // /built even then.
  const Case cases[] = {
      {"variable wins over an install",
       "/custom",
       "/opt/z/bin/zorvan",
       {"/opt/z/bin/../share/zorvan/assets"},
       "/custom"},
      {"empty variable counts as unset",
       "",
       "/opt/z/bin/zorvan",
       {"/opt/z/bin/../share/zorvan/assets"},
       "/opt/z/share/zorvan/assets"},
      {"installed folder beside the program",
       nullptr,
       "/opt/z/bin/zorvan",
       {"/opt/z/bin/../share/zorvan/assets"},
       "/opt/z/share/zorvan/assets"},
      {"no installed folder: the build's", nullptr, "/src/build/apps/zorvan", {}, "/built"},
      {"only share/zorvan, no assets in it",
       nullptr,
       "/opt/z/bin/zorvan",
       {"/opt/z/bin/../share/zorvan"},
       "/built"},
      {"program path unknown", nullptr, "", {"/../share/zorvan/assets"}, "/built"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Answers from the row's set instead of the disk, so no case needs real folders.
    const auto isDir = [&](const fs::path& p) { return c.dirs.count(p.string()) > 0; };
    EXPECT_EQ(engine::ResolveAssetsDir(c.env, c.exe, isDir, "/built"), fs::path(c.want));
  }
}

}  // namespace
