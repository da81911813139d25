/*
 * Picks folders by trying environment variables first and falling back step by step. DataDir adds
 * creation to the choice DataDirPath makes. AssetsDir gathers the real inputs and hands them to
 * ResolveAssetsDir, which decides from its arguments alone.
 */
#include "platform/base/paths.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to nothing counts as unset; otherwise an empty XDG_DATA_HOME would give the
  // relative path "zorvan".
  return (v != nullptr && *v != '\0') ? v : nullptr;
}
}  // namespace

std::filesystem::path DataDir() {
  std::filesystem::path dir = DataDirPath();
  std::error_code ec;
  // With the error code a failure does not throw, and the path is returned even if the folder
  // could not be made.
  std::filesystem::create_directories(dir, ec);
  return dir;
}

std::filesystem::path DataDirPath() {
  std::filesystem::path dir;
  if (const char* d = Env("ZORVAN_DATA_DIR")) {
    dir = d;
  } else if (const char* x = Env("XDG_DATA_HOME")) {
    dir = std::filesystem::path(x) / "zorvan";
  } else if (const char* h = Env("HOME")) {
    dir = std::filesystem::path(h) / ".local" / "share" / "zorvan";
  } else {
    dir = std::filesystem::temp_directory_path() / "zorvan";
  }
  return dir;
}

std::filesystem::path ResolveAssetsDir(
    const char* envValue, const std::filesystem::path& exe,
    const std::function<bool(const std::filesystem::path&)>& isDir,
    const std::filesystem::path& compiledDefault) {
  if (envValue != nullptr && *envValue != '\0') return envValue;
  if (!exe.empty() && exe.has_parent_path()) {
    // For /opt/z/bin/game this tests /opt/z/bin/../share/zorvan/assets and returns
    // /opt/z/share/zorvan/assets.
    const auto installed = exe.parent_path() / ".." / "share" / "zorvan" / "assets";
    if (isDir(installed)) return installed.lexically_normal();
  }
  return compiledDefault;
}

std::filesystem::path AssetsDir() {
  std::error_code ec;
  // On Linux this link names the running program; if it cannot be read, an empty path skips the
  // installed folder.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ResolveAssetsDir(
      Env("ZORVAN_ASSETS_DIR"), ec ? std::filesystem::path() : exe,
      [](const std::filesystem::path& p) {
        std::error_code e;
        return std::filesystem::is_directory(p, e);
      },
      ZORVAN_DEFAULT_ASSETS_DIR);
}

}  // namespace engine
