#pragma once
// The controller of the game scene: builds the board of the chosen level, turns presses into
// taps on holders, applies the move rules, and plays the win sequence. The board and its history
// are one board model; the holders and balls show what it reports.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/board/Zorvan_Ball.h"
#include "core/board/Zorvan_Holder.h"
#include "core/controller/BoardAnnouncements.h"
#include "core/levels/LevelData.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "core/solver/analysis.h"
#include "core/solver/board.h"
#include "core/solver/board_model.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/scene.h"
#include "platform/world/audio_clip.h"
#include "platform/world/camera.h"
#include "platform/world/sprite.h"

class Zorvan_LevelManager : public engine::Component {
 public:
  enum class State : int32_t { None = 0, Playing = 1, Over = 2 };

  struct MoveData {
    engine::Ref<Zorvan_Holder> FromHolder;
    engine::Ref<Zorvan_Holder> ToHolder;
    engine::Ref<Zorvan_Ball> Ball;
  };

  // The undo records, newest on top, as the holders show the board model's moves: a view of the
  // model's history, never a copy of it.
  class UndoStack {
   public:
    UndoStack(const zorvan::solver::BoardModel& model,
              const std::vector<engine::Ref<Zorvan_Holder>>& holders)
        : _model(&model), _holders(&holders) {}
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;

    bool empty() const { return _model->Moves().empty(); }
    size_t size() const { return _model->Moves().size(); }
    // The newest move; the ball that moved is the top of its ToHolder. Not on an empty stack.
    MoveData top() const;

   private:
    const zorvan::solver::BoardModel* _model;
    const std::vector<engine::Ref<Zorvan_Holder>>* _holders;
  };

  // The controller of this thread's open game scene (set when created, never cleared).
  static Zorvan_LevelManager* Instance() { return _instance.get(); }
  // Raised once per won level, when the last holder has begun to glide away. The completion is
  // stored earlier, at the winning move. One per thread, like the game.
  static inline thread_local engine::Event<> LevelCompleted;

  void Visit(engine::FieldVisitor& v) override;

  ::GameMode GameMode() const { return _gameMode; }
  const ::Level& Level() const { return _level; }
  // The board from outside the catalogue being played, or nothing for a catalogue level.
  const std::optional<OutsideBoard>& Outside() const { return _outside; }
  // What opens this board afresh (a restart): its mode, level and outside board.
  ::LoadGameData Data() const { return {_gameMode, _level, _outside}; }
  State CurrentState() const { return _currentState; }
  const std::vector<engine::Ref<Zorvan_Holder>>& Holders() const { return _holders; }
  // The board and its history: the one record of both.
  const zorvan::solver::BoardModel& Model() const { return _model; }
  // The board as it stands, as the solver sees it; the capacity is the first holder's (every
  // holder comes from the one template).
  const zorvan::solver::Board& CurrentBoard() const { return _model.Current(); }
  // The board as the level deals it, before any move and without the extra holder: what a
  // share code names.
  zorvan::solver::Board StartBoard() const;

  // A move can be taken back: one is stored and the board is still being played (a won board
  // keeps its moves, but undo is over for it).
  bool HaveUndo() const { return _currentState == State::Playing && !_undoStack.empty(); }
  // Takes back the newest move (only while Playing).
  void OnClickUndo();

  // --- the player's help (Zorvan_LevelManagerHelp.cpp) ---
  using Hint = zorvan::solver::Analysis::Hint;

  // Moves on the board now: each move counts one, each undo takes one back.
  int Moves() const { return static_cast<int>(_model.Moves().size()); }
  // The level's par: its stored shortest length (an outside board's proven one); 0 for a level
  // the catalogue does not have.
  int Par() const { return _storedPar; }
  // Stars a win in `moves` earns against `par`: 3 at par or fewer, 2 within par + 25 %, else 1;
  // 0 without a par.
  static int StarsFor(int par, int moves);
  // The best stars stored for a level of a mode (0 while none).
  static int StoredStars(::GameMode mode, int no);

  // What the win earned: its stars, moves, the level's par and the coins paid with it. Set at
  // the winning move, stored with it; nothing before.
  struct WinResult {
    int stars = 0;
    int moves = 0;
    int par = 0;
    int coins = 0;
  };
  const std::optional<WinResult>& Won() const { return _won; }
  // The coins a win pays by its stars (the game's settings); without it a win pays none.
  static inline std::function<Zorvan_PlayerState::StarCoins()> WinCoins;

  // Raised when the board in front of the player is proved impossible to win, once per board.
  static inline thread_local engine::Event<> NoMoreMoves;
  // What is known of the board as it stands (worked on a slice a frame while Playing).
  const zorvan::solver::Analysis& BoardAnalysis() const { return _analysis; }
  // Works up to the analysis's waiting budget for an answer: the hint, or nothing (the board is
  // won, cannot be won, or no solution was found within the budget).
  std::optional<Hint> FindHint();
  // Shows the hint until the next tap: the top ball of its source holder lifts (the holder is
  // selected), its target holder is marked. Only while Playing.
  void ShowHint(const Hint& hint);
  // The hint on screen, or nothing.
  const std::optional<zorvan::solver::Move>& ShownHint() const { return _shownHint; }

  // An empty holder added to the board, once per level, while Playing and while the layout has
  // room; undo never takes it away.
  bool CanAddExtraHolder() const;
  bool AddExtraHolder();
  bool HasExtraHolder() const { return _model.HasExtraHolder(); }

  // The stored moves of this level (kept so that a level left half-played comes back as it
  // was) are forgotten: a restart or a skip.
  void ForgetStoredMoves() const;

  // A press on holder `index` as a tap on it gives (the keyboard's pick): ends a hint on screen,
  // then selects, drops or refuses by the move rules. Only while Playing; false for no holder.
  bool PressHolder(int index);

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
  // A resized or turned window that wants the grid in other columns puts the holders there.
  void OnLateUpdate() override;

 private:
  void OnClickHolder(Zorvan_Holder* holder);
  // A press of the pointer or of a key on the board: the holder it hit, or nothing.
  void Press(Zorvan_Holder* holder);
  void MoveBallFromOneToAnother(Zorvan_Holder* fromHolder, Zorvan_Holder* toHolder);
  bool CheckHolderFullwithsameItem(const Zorvan_Holder* holder) const;
  void CheckAndGameOver();
  void StoreCompletion();
  void OverTheGame();
  void Holderstatus();
  engine::Routine HoldersAnimation();
  // How far a won holder glides to its side: 10 world units, or as far as it takes to leave the
  // view when the view reaches further (a wide window frames the board with room either side).
  static float GlideDistance(float x, bool right, float viewLeft, float viewRight, float halfWidth);
  void PlayClipIfCan(const std::shared_ptr<const engine::AudioClip>& clip, float volume) const;
  void CelebrateIfCompleted(Zorvan_Holder* holder);
  // A move, an undo or the extra holder changed the board: stored, and analysed anew.
  void BoardChanged();
  void RestartAnalysis();
  void ClearHint();
  // Puts every holder at its grid place for the holder count, its balls following (at once or
  // flying).
  void PlaceHolders(bool animate);
  Zorvan_Holder* CreateHolder(engine::Vec2 at);
  // --- framing (Zorvan_LevelManagerFraming.cpp) ---
  // The grid's columns for the screen as it is (the camera's framing may want more on a wide one).
  int GridColumns() const;
  // The camera frames the holders where they now stand.
  void FrameBoard();
  // The level's stored moves: written after every change, replayed when the scene opens.
  void StoreMoves() const;
  void ReplayStoredMoves();
  // The win's part of the help: analysis and hint gone.
  void LevelWon();
  void EndHint(Zorvan_Holder* tapped);
  void AnalysisAdvanced();
  int IndexOf(const Zorvan_Holder* holder) const;
  std::string MovesKey() const;

  static inline thread_local engine::Ref<Zorvan_LevelManager> _instance;

  engine::Ref<engine::Camera> _camera;
  engine::Template _holderTemplate;
  engine::Template _ballTemplate;
  // The ball looks a player may choose besides the ball template's own: per look, the picture of
  // each group. The stored choice (1 for the first of these, 0 for the template's) picks one.
  std::vector<std::vector<std::shared_ptr<const engine::Sprite>>> _ballLooks;
  std::shared_ptr<const engine::AudioClip> _winClip;
  BoardAnnouncements _announce;  // what a move, a refusal, an undo and the win say
  ::GameMode _gameMode = ::GameMode::Easy;
  ::Level _level;
  std::optional<OutsideBoard> _outside;
  std::vector<engine::Ref<Zorvan_Holder>> _holders;
  zorvan::solver::BoardModel _model;  // what the holders show
  UndoStack _undoStack{_model, _holders};
  State _currentState = State::None;

  zorvan::solver::Analysis _analysis;
  bool _deadRaised = false;  // NoMoreMoves raised for the board as it is
  std::optional<zorvan::solver::Move> _shownHint;
  uint64_t _hintFrame = 0;  // a press in the frame that showed the hint (the one that asked) stays
  int _storedPar = 0;       // from the catalogue, read when the scene opens
  std::optional<WinResult> _won;
  int32_t _sceneColumns = 5;  // numColumns as the scene gives it; numColumns is the grid's now
};
