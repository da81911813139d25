/*
 * Saves the whole screen as a PNG when a key goes down, under a name that no earlier picture has.
 * The late update only starts a routine; at the end of the frame that routine works out the
 * folder, the time-based name and a free path, and hands the path to the off-screen renderer. The
 * last name and its count outlive each routine, which keeps pictures of the same second apart.
 */
#include "tools/Zorvan_ScreenShotManager.h"

#include <fmt/format.h>

#include <chrono>
#include <system_error>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/world/offscreen.h"
#include "tools/Logging.h"

std::string Zorvan_ScreenShotManager::FileNameFor(const std::tm& local) {
  // tm_year counts from 1900 and tm_mon from 0: 124 and 2 become 2024 and 03.
  return fmt::format("Screenshot_{:04}{:02}{:02}_{}{:02}{:02}.png", local.tm_year + 1900,
                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::filesystem::path Zorvan_ScreenShotManager::Folder() {
  std::error_code ec;
  std::filesystem::path data = std::filesystem::absolute(engine::DataDirPath(), ec);
  if (ec) data = engine::DataDirPath();
  data = data.lexically_normal();
  // "/a/data/" has an empty last part, so its parent is "/a/data"; only the second step up gives
  // "/a".
  if (!data.has_filename()) data = data.parent_path();  // a trailing separator
  return data.parent_path();
}

void Zorvan_ScreenShotManager::OnStart() {
  Logging::Log(engine::DataDirPath().string());
}

void Zorvan_ScreenShotManager::OnLateUpdate() {
  if (engine::Engine::Get().GetInput().KeyWentDown("c")) StartRoutine(CaptureAtEndOfFrame());
}

engine::Routine Zorvan_ScreenShotManager::CaptureAtEndOfFrame() {
  co_await engine::EndOfFrame();
  const std::time_t now = std::chrono::system_clock::to_time_t(engine::NowUtc());
  std::tm local{};
  localtime_r(&now, &local);
  const std::filesystem::path folder = Folder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = FreePath(folder, FileNameFor(local)).string();
  engine::OffscreenRenderer* renderer = engine::Offscreen();
  std::string error;
  if (renderer == nullptr) {
    engine::LogError("Zorvan_ScreenShotManager: this build has no off-screen renderer to save " +
                     path);
  } else if (!renderer->CaptureScreen(path, &error)) {
    engine::LogError("Zorvan_ScreenShotManager: " + error);
  } else {
    Logging::Log("Screen Shot Captured");
  }
}

std::filesystem::path Zorvan_ScreenShotManager::FreePath(const std::filesystem::path& folder,
                                                         const std::string& name) {
  // A window writes its picture a frame later, so a name given out moments ago may have no file
  // yet: names given out count as taken as well as files.
  if (name != _lastName) {
    _lastName = name;
    _takenWithLastName = 0;
  }
  const std::string stem = std::filesystem::path(name).stem().string();
  std::filesystem::path path;
  do {
    // Counted before each try: the first try is the plain name, the second "<stem>_2.png". The
    // count is kept between calls, so a number given out is not tried again while the name stays
    // the same.
    ++_takenWithLastName;
    path =
        folder /
        (_takenWithLastName == 1 ? name : stem + "_" + std::to_string(_takenWithLastName) + ".png");
  } while (std::filesystem::exists(path));
  return path;
}
