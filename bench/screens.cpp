// Heap allocations of steady frames of the screens: the menu with the levels panel up, the game
// scene with its heads-up display and running timer, a pop-up over it, and the level-complete
// panel. Fails when a steady frame allocates, or when a screen is not the one it measures (no
// level tiles, no board, the level not won).
//
//   zorvan_bench_screens [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "apps/composition/Registration.h"
#include "bench/support/busiest_level.h"
#include "core/controller/LevelAutoplay.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "support/counting_allocator.h"
#include "ui/menu/Zorvan_MenuScreens.h"
#include "ui/start/Zorvan_SharedUI.h"

namespace {

int failures = 0;

// False, with the reason on standard error, when `ok` is false.
bool Expect(bool ok, const std::string& what) {
  if (!ok) std::fprintf(stderr, "zorvan_bench_screens: %s\n", what.c_str());
  return ok;
}

void Measure(engine::Engine& eng, const char* what, int frames) {
  eng.Step(120);  // every panel has come in, every first-time cost is paid
  const uint64_t before = g_allocations.load();
  const auto t0 = std::chrono::steady_clock::now();
  eng.Step(frames);
  const double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  const uint64_t allocations = g_allocations.load() - before;
  std::printf("%-44s %8.1f us per frame, %llu allocations in %d frames\n", what, us / frames,
              static_cast<unsigned long long>(allocations), frames);
  if (allocations != 0) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  if (!Expect(frames >= 1, "frames must be 1 or more")) return 2;
  const auto dir = std::filesystem::temp_directory_path() / "zorvan_bench_screens";
  std::filesystem::remove_all(dir);
  engine::SetLogToStderr(false);
  engine::OpenPrefs(dir / "prefs.sqlite3");
  PrefKeys::Write(PrefKeys::HAVE_SETUP_CONSENT, 1);
  PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, false);
  const engine::LogCapture log;
  engine::Engine eng;
  RegisterGameComponents();
  const bool menu = eng.LoadSceneNow("Zorvan_Start") && eng.LoadSceneNow("Zorvan_MainMenu");
  if (!Expect(menu, "the menu did not open" + benchsupport::FirstError(log))) return 1;
  eng.Step();
  auto* levels = MainMenu::Zorvan_UIManager::Instance()->LevelsPanel();
  levels->GameMode(GameMode::Easy);
  levels->Show(true, nullptr);
  const size_t tiles = levels->Tiles().size();
  if (!Expect(tiles == 1000, "the levels panel holds " + std::to_string(tiles) +
                                 " tiles, not 1000" + benchsupport::FirstError(log)))
    return 1;
  Measure(eng, "menu, levels panel of 1000 tiles up", frames);

  const Level hard1000 = Zorvan_ResourceManager::GetLevel(GameMode::Hard, 1000);
  MyGame::Zorvan_GameManager::LoadGameData = {GameMode::Hard, hard1000};
  eng.LoadSceneNow("Zorvan_Main");
  eng.Step();
  const std::string board =
      hard1000.IsEmpty() ? "the catalogue has no Hard level 1000" + benchsupport::FirstError(log)
                         : benchsupport::BoardProblem(GameMode::Hard, hard1000, log);
  if (!Expect(board.empty(), board)) return 1;
  Measure(eng, "game scene, Hard 1000, timer running", frames);
  Zorvan_SharedUIManager::PopUpPanel()->ShowAsConfirmation("Exit?", "Sure?", nullptr);
  Measure(eng, "game scene with a pop-up up", frames);
  Zorvan_SharedUIManager::PopUpPanel()->Hide(false, nullptr);
  if (!Expect(autoplay::SolveAndPlay(), "Hard 1000 was not won")) return 1;
  // The panel comes once the holders have left; the interstitial shown after a level goes away
  // on its own 5 s later. Steady frames start after both.
  eng.Step(60 * 30);
  Measure(eng, "game scene, level-complete panel up", frames);
  engine::ClosePrefs();
  return failures == 0 ? 0 : 1;
}
