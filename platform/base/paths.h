#pragma once
// Folders the game reads from and writes to.
#include <filesystem>

namespace engine {

// The user's data folder: $ZORVAN_DATA_DIR, else $XDG_DATA_HOME/zorvan, else
// ~/.local/share/zorvan. Created when missing.
std::filesystem::path DataDir();
// The same folder, left as it is (not created).
std::filesystem::path DataDirPath();

// The shipped assets: $ZORVAN_ASSETS_DIR, else the folder the build was configured with.
std::filesystem::path AssetsDir();

}  // namespace engine
