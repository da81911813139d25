#pragma once
// The real game scene opened on a level made in the test, played through the input path.
#include <vector>

#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "platform/world/animator.h"
#include "platform/world/audio.h"
#include "platform/world/vibration.h"
#include "support/game_fixture.h"

namespace testsupport {

class BoardTest : public GameTest {
 protected:
  using Columns = std::vector<std::vector<int32_t>>;

  static ::Level MakeLevel(const Columns& columns, int no = 1) {
    ::Level l;
    l.no = no;
    for (const auto& c : columns) l.map.push_back({c});
    return l;
  }
  // Opens the game scene on the level; the next frame has run when it returns.
  Zorvan_LevelManager& Open(const Columns& columns, GameMode mode = GameMode::Easy, int no = 1) {
    MyGame::Zorvan_GameManager::LoadGameData = {mode, MakeLevel(columns, no)};
    EXPECT_TRUE(eng.LoadSceneNow("Zorvan_Main"));
    eng.Step();
    engine::Audio().ClearPlayed();
    engine::Vibration().ClearCount();
    return *Zorvan_LevelManager::Instance();
  }
  // Holders of the next Open take `capacity` balls (the scene's template says 4).
  void UseHolderCapacity(int capacity) {
    const std::string path = "templates/Holder.json";
    if (shippedHolder_.empty()) shippedHolder_ = eng.Scenes().ReadText(path);
    std::string text = shippedHolder_;
    const std::string field = "\"_maxBalls\": 4";
    const auto at = text.find(field);
    ASSERT_NE(at, std::string::npos) << path << " no longer has " << field;
    text.replace(at, field.size(), "\"_maxBalls\": " + std::to_string(capacity));
    eng.Scenes().RegisterText(path, text);
  }
  Zorvan_LevelManager& Controller() { return *Zorvan_LevelManager::Instance(); }
  Zorvan_Holder& Holder(int i) { return *Controller().Holders().at(static_cast<size_t>(i)); }
  void Tap(int i) { autoplay::TapHolder(Controller(), i); }
  // Lets every flight end.
  void Settle() { eng.Step(40); }
  static std::vector<int> Groups(const Zorvan_Holder& h) {
    std::vector<int> out;
    for (const auto& b : h.Balls()) out.push_back(b->GroupId());
    return out;
  }
  static std::string State(const Zorvan_Ball* b) {
    return b->GetComponent<engine::Animator>()->CurrentState();
  }

 private:
  std::string shippedHolder_;
};

}  // namespace testsupport
