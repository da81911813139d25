#pragma once
// The controller of the game scene: builds the board of the chosen level, turns presses into
// taps on holders, applies the move rules, and plays the win sequence.
#include <memory>
#include <stack>
#include <vector>

#include "core/board/Zorvan_Ball.h"
#include "core/board/Zorvan_Holder.h"
#include "core/levels/LevelData.h"
#include "core/solver/board.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/scene.h"
#include "platform/world/audio_clip.h"
#include "platform/world/camera.h"

class Zorvan_LevelManager : public engine::Component {
 public:
  enum class State : int32_t { None = 0, Playing = 1, Over = 2 };

  struct MoveData {
    engine::Ref<Zorvan_Holder> FromHolder;
    engine::Ref<Zorvan_Holder> ToHolder;
    engine::Ref<Zorvan_Ball> Ball;
  };

  // The controller of this thread's open game scene (set when created, never cleared).
  static Zorvan_LevelManager* Instance() { return _instance.get(); }
  // Raised once per won level, when the last holder has begun to glide away. The completion is
  // stored earlier, at the winning move. One per thread, like the game.
  static inline thread_local engine::Event<> LevelCompleted;

  void Visit(engine::FieldVisitor& v) override;

  ::GameMode GameMode() const { return _gameMode; }
  const ::Level& Level() const { return _level; }
  State CurrentState() const { return _currentState; }
  const std::vector<engine::Ref<Zorvan_Holder>>& Holders() const { return _holders; }
  // What the holders hold now, as the solver sees it; the capacity is the first holder's (every
  // holder comes from the one template).
  zorvan::solver::Board CurrentBoard() const;

  bool HaveUndo() const { return !_undoStack.empty(); }
  // Takes back the newest move (only while Playing).
  void OnClickUndo();

  // Builds the board; run once when the scene opens.
  void LoadLevel();
  // Appends the holder grid to posiholderlist and returns it.
  std::vector<engine::Vec2>& GenerateGrid();

  // The layout grid; numRows becomes the level's holder count when the scene opens.
  int32_t numRows = 5;
  int32_t numColumns = 5;
  float tilesizex = 2;
  float tilesizey = 2;
  std::vector<engine::Vec2> posiholderlist;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void OnClickHolder(Zorvan_Holder* holder);
  void MoveBallFromOneToAnother(Zorvan_Holder* fromHolder, Zorvan_Holder* toHolder);
  bool CheckHolderFullwithsameItem(const Zorvan_Holder* holder) const;
  void CheckAndGameOver();
  void StoreCompletion() const;
  void OverTheGame();
  void Holderstatus();
  engine::Routine HoldersAnimation();
  void PlayClipIfCan(const std::shared_ptr<const engine::AudioClip>& clip, float volume) const;
  void CelebrateIfCompleted(Zorvan_Holder* holder);

  static inline thread_local engine::Ref<Zorvan_LevelManager> _instance;

  engine::Ref<engine::Camera> _camera;
  engine::Template _holderTemplate;
  engine::Template _ballTemplate;
  std::shared_ptr<const engine::AudioClip> _winClip;
  ::GameMode _gameMode = ::GameMode::Easy;
  ::Level _level;
  std::vector<engine::Ref<Zorvan_Holder>> _holders;
  std::stack<MoveData, std::vector<MoveData>> _undoStack;
  State _currentState = State::None;
};
