#pragma once
// Folders the game reads from and writes to.
#include <filesystem>
#include <functional>

namespace engine {

// The user's data folder: $ZORVAN_DATA_DIR, else $XDG_DATA_HOME/zorvan, else
// ~/.local/share/zorvan. Created when missing.
std::filesystem::path DataDir();
// The same folder, left as it is (not created).
std::filesystem::path DataDirPath();

// The shipped assets: $ZORVAN_ASSETS_DIR, else <program's folder>/../share/zorvan/assets when
// that folder is there (an installed game), else the folder the build was configured with.
std::filesystem::path AssetsDir();

// The rule of AssetsDir() on given inputs: `envValue` is $ZORVAN_ASSETS_DIR (null or empty when
// unset), `exe` the running program's path (empty when unknown), `isDir` whether a folder is there.
std::filesystem::path ResolveAssetsDir(
    const char* envValue, const std::filesystem::path& exe,
    const std::function<bool(const std::filesystem::path&)>& isDir,
    const std::filesystem::path& compiledDefault);

}  // namespace engine
