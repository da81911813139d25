// Several games in one process: each engine has its own objects, handles, registry, sound and
// vibration records, asset caches, random source and preference store, so games run one after
// the other and at the same time on two threads, and each plays as it would alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "apps/composition/Registration.h"
#include "core/Registration.h"
#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "platform/base/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/prefs/pref_store.h"
#include "platform/world/audio.h"
#include "platform/world/vibration.h"

namespace {

namespace fs = std::filesystem;

struct Game {
  GameMode mode;
  const char* name;
};

// Plays the mode's next level headless in an engine of its own; what happened, as text.
std::string PlayOneLevel(const Game& game) {
  const fs::path dir = fs::path(::testing::TempDir()) / "zorvan_engines_test" / game.name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  engine::Engine eng;
  engine::random::Seed(7);
  RegisterGameComponents();
  engine::OpenPrefs(dir / "prefs.sqlite3");
  PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, false);  // no tutorial in front of the board
  MyGame::Zorvan_GameManager::LoadGameData = {game.mode, {}};
  if (!eng.LoadSceneNow(MyGame::GAME_SCENE)) return "no scene";
  const Level level = Zorvan_ResourceManager::GetLevel(game.mode);
  MyGame::Zorvan_GameManager::LoadGam2({game.mode, level}, false, 1);
  eng.Step();
  bool completed = false;
  const int subscription = Zorvan_LevelManager::LevelCompleted.Add([&] { completed = true; });
  const bool played = autoplay::SolveAndPlay();
  const bool won = eng.StepUntil([&] { return completed; }, 60 * 60);
  Zorvan_LevelManager::LevelCompleted.Remove(subscription);

  std::string out = "level " + std::to_string(level.no) + (played ? " played" : " not played") +
                    (won ? " won" : " not won") + " at frame " + std::to_string(eng.FrameCount()) +
                    "; progress " +
                    std::to_string(Zorvan_ResourceManager::GetCompletedLevel(game.mode)) +
                    "; sounds " + std::to_string(engine::Audio().Played().size()) + ", wins " +
                    std::to_string(engine::Audio().CountPlayed("win")) + "; vibrations " +
                    std::to_string(engine::Vibration().Count()) + "; holders";
  if (const Zorvan_LevelManager* controller = Zorvan_LevelManager::Instance()) {
    for (const auto& h : controller->Holders()) {
      out += " " + std::to_string(h->GetObject()->Position().y) + ":";
      for (const auto& b : h->Balls()) out += std::to_string(b->GroupId());
    }
  }
  engine::ClosePrefs();
  MyGame::Zorvan_GameManager::LoadGameData = {};
  return out;
}

const Game kEasy{GameMode::Easy, "easy"};
const Game kNormal{GameMode::Normal, "normal"};

TEST(Engines, GamesRunOneAfterTheOtherAndOnTwoThreadsAsEachWouldAlone) {
  const std::string easy = PlayOneLevel(kEasy);
  const std::string normal = PlayOneLevel(kNormal);
  EXPECT_NE(easy.find("level 1 played won"), std::string::npos) << easy;
  EXPECT_NE(easy.find("progress 1; "), std::string::npos) << easy;
  EXPECT_NE(easy.find("wins 1;"), std::string::npos) << easy;
  EXPECT_NE(normal.find("level 1 played won"), std::string::npos) << normal;
  EXPECT_EQ(PlayOneLevel(kEasy), easy) << "a second engine starts afresh";

  std::string onFirst;
  std::string onSecond;
  std::thread first([&] { onFirst = PlayOneLevel(kEasy); });
  std::thread second([&] { onSecond = PlayOneLevel(kNormal); });
  first.join();
  second.join();
  EXPECT_EQ(onFirst, easy);
  EXPECT_EQ(onSecond, normal);
}

// Handles, the registry and the services belong to the engine that made them: what one engine
// made reads as nothing in another, and one engine's end takes nothing from the next.
TEST(Engines, EachEngineHasItsOwnHandlesRegistryAndServices) {
  struct Marker : engine::Component {};
  engine::Ref<engine::Object> fromFirst;
  {
    engine::Engine first;
    engine::ComponentRegistry::Get().Register<Marker>("Marker");
    fromFirst = first.CreateObject("first");
    engine::Audio().SetRecordLimit(3);
    engine::Vibration().Vibrate();
    EXPECT_TRUE(fromFirst);
    std::thread([&] {
      engine::Engine other;
      EXPECT_FALSE(fromFirst) << "another thread's engine does not see it";
      EXPECT_FALSE(engine::ComponentRegistry::Get().Has("Marker"));
      EXPECT_EQ(engine::Vibration().Count(), 0);
    }).join();
    EXPECT_THROW(engine::Engine second, std::logic_error) << "one engine per thread at a time";
    EXPECT_TRUE(fromFirst) << "a refused engine leaves the running one alone";
    EXPECT_EQ(engine::Vibration().Count(), 1);
  }
  engine::Vibration().Vibrate();  // before an engine: the next engine's
  engine::Engine next;
  next.CreateObject("next");
  EXPECT_FALSE(fromFirst) << "a handle of an engine that has ended reads as nothing";
  EXPECT_FALSE(engine::ComponentRegistry::Get().Has("Marker"));
  EXPECT_EQ(engine::Audio().RecordLimit(), engine::AudioSystem::kDefaultRecordLimit);
  EXPECT_EQ(engine::Vibration().Count(), 1);
}

}  // namespace
