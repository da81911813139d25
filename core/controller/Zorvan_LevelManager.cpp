/*
 * Runs a level from loading to its win. OnCreate builds the holders and balls, gives _model the
 * same stacks and replays stored moves before play starts. A press then travels through Press to
 * OnClickHolder, where _model rules on a drop and the holders show the result; both use the same
 * holder indices and must stay in step. When CheckAndGameOver finds a win, the result is stored
 * first, then the holders fly off and LevelCompleted is raised.
 */
#include "core/controller/Zorvan_LevelManager.h"

#include <algorithm>

#include "core/board/BoardSound.h"
#include "core/board/Layout.h"
#include "core/board/Zorvan_BoardFraming.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "core/timer/TimeManager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/world/camera.h"
#include "platform/world/physics2d.h"
#include "platform/world/vibration.h"

void Zorvan_LevelManager::Visit(engine::FieldVisitor& v) {
  v("_camera", _camera);
  v("_holderTemplate", _holderTemplate);
  v("_ballTemplate", _ballTemplate);
  v("_ballLooks", _ballLooks);
  v("_winClip", _winClip);
  v("_announce", _announce);
  v("numRows", engine::InRange(numRows, 1, layout::kMaxGridSide));
  v("numColumns", engine::InRange(numColumns, 1, layout::kMaxGridSide));
  v("tilesizex", tilesizex);
  v("tilesizey", tilesizey);
}

void Zorvan_LevelManager::OnCreate() {
  _instance = this;
  _announce.Check();
  _gameMode = MyGame::Zorvan_GameManager::LoadGameData.GameMode;
  _level = MyGame::Zorvan_GameManager::LoadGameData.Level;
  _outside = MyGame::Zorvan_GameManager::LoadGameData.Outside;
  numRows = static_cast<int32_t>(_level.map.size());
  // LoadLevel overwrites numColumns with the count chosen for the screen, so the scene's own value
  // is kept here first.
  _sceneColumns = numColumns;
  LoadLevel();
  _storedPar = _outside ? _outside->par : Zorvan_ResourceManager::GetPar(_gameMode, _level);
  ReplayStoredMoves();
  // Presses, undo and the win all require Playing, so it is set only when the board, the par and
  // the replayed moves are in place.
  _currentState = State::Playing;
  RestartAnalysis();
}

// With no main camera the grid is laid out for a half-height of 5 and a square view.
std::vector<engine::Vec2>& Zorvan_LevelManager::GenerateGrid() {
  const engine::Camera* cam = engine::Camera::Main();
  const float h = cam != nullptr ? cam->OrthographicSize() : 5.0f;
  const float a = cam != nullptr ? cam->Aspect() : 1.0f;
  layout::AppendHolderGrid(h, a, {numRows, numColumns, tilesizex, tilesizey}, posiholderlist);
  return posiholderlist;
}

Zorvan_Holder* Zorvan_LevelManager::CreateHolder(engine::Vec2 at) {
  engine::Object* ho = engine::Engine::Get().Instantiate(_holderTemplate, {at.x, at.y, 0});
  auto* holder = ho != nullptr ? ho->GetComponent<Zorvan_Holder>() : nullptr;
  if (holder == nullptr) engine::LogError("the holder template has no Zorvan_Holder");
  return holder;
}

void Zorvan_LevelManager::LoadLevel() {
  numColumns = GridColumns();
  const auto& positions = GenerateGrid();
  auto& eng = engine::Engine::Get();
  const int look = PrefKeys::Read(PrefKeys::BALL_LOOK);
  // Looks count from 1, so a stored 2 takes _ballLooks[1]. With 0, or a number past the list, the
  // balls keep the template's pictures.
  const auto* lookSprites =
      look > 0 && static_cast<size_t>(look) <= _ballLooks.size() ? &_ballLooks[look - 1] : nullptr;
  for (size_t i = 0; i < _level.map.size(); ++i) {
    // A holder for which the grid has no point goes to the world's origin.
    const engine::Vec2 at = i < positions.size() ? positions[i] : engine::Vec2{};
    Zorvan_Holder* holder = CreateHolder(at);
    // The place is kept even when empty, so that later holders have the same index here as in
    // _level.map and _model.
    _holders.emplace_back(holder);  // a holder that could not be made stays an empty place
    if (holder == nullptr) continue;
    std::vector<Zorvan_Ball*> balls;
    for (const int32_t g : _level.map[i].values) {
      engine::Object* bo = eng.Instantiate(_ballTemplate);
      auto* ball = bo != nullptr ? bo->GetComponent<Zorvan_Ball>() : nullptr;
      if (ball == nullptr) {
        engine::LogError("the ball template has no Zorvan_Ball");
        continue;
      }
      if (lookSprites != nullptr) ball->SetGroupSprites(*lookSprites);
      ball->GroupId(g);
      balls.push_back(ball);
    }
    holder->Init(std::move(balls));
  }
  zorvan::solver::Board start;
  // The first holder that exists sets the capacity for the whole board; the model has one
  // capacity, not one per holder.
  for (const auto& h : _holders) {
    if (!h) continue;
    start.capacity = h->MaxBalls();
    break;
  }
  for (const auto& column : _level.map)
    start.holders.emplace_back(column.values.begin(), column.values.end());
  _model = zorvan::solver::BoardModel(std::move(start));
  FrameBoard();
}

// Rebuilds the board as it was before the first move from the level's own columns, because the
// holders in _model change as moves are made. Only the capacity comes from the model.
zorvan::solver::Board Zorvan_LevelManager::StartBoard() const {
  zorvan::solver::Board start;
  start.capacity = _model.Current().capacity;
  for (const auto& column : _level.map)
    start.holders.emplace_back(column.values.begin(), column.values.end());
  return start;
}

void Zorvan_LevelManager::OnUpdate() {
  if (_currentState != State::Playing) return;
  const auto& input = engine::Engine::Get().GetInput();
  if (input.PointerWentDown()) {
    // Stays null for a press on the interface, on empty space or on a collider without a holder.
    // Press is called even so, since such a press can still end a hint.
    Zorvan_Holder* holder = nullptr;
    // A press the user interface took (a button, a panel in front) never reaches the board.
    if (!input.PointerOverUi() && _camera) {
      const engine::Vec2 world = _camera->ScreenToWorldPoint(input.PointerPosition());
      if (const engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world))
        holder = hit->GetObject()->GetComponent<Zorvan_Holder>();
    }
    Press(holder);
  }
  // The state is read again because the press above may just have won the level.
  if (_currentState == State::Playing && _analysis.Step()) AnalysisAdvanced();
  // The board's analysis works a slice a frame until it is done.
  if (_currentState == State::Playing && !_analysis.Finished()) engine::Engine::Get().KeepAwake();
}

void Zorvan_LevelManager::Press(Zorvan_Holder* holder) {
  // A hint marked with the current frame is kept, so a press handled in that same frame does not
  // take it away at once.
  if (_shownHint && engine::Engine::Get().FrameCount() != _hintFrame) EndHint(holder);
  if (holder != nullptr) OnClickHolder(holder);
}

// True means only that a holder received the press; the drop it led to may still have been
// refused.
bool Zorvan_LevelManager::PressHolder(int index) {
  if (_currentState != State::Playing || index < 0 || static_cast<size_t>(index) >= _holders.size())
    return false;
  Zorvan_Holder* holder = _holders[static_cast<size_t>(index)].get();
  if (holder == nullptr) return false;
  Press(holder);
  return true;
}

// With nothing selected, or when the selected holder is pressed again, the press toggles T's
// selection. Any other press is a drop from P to T. At most one holder is selected at a time, so
// the search stops at the first.
void Zorvan_LevelManager::OnClickHolder(Zorvan_Holder* T) {
  Zorvan_Holder* P = nullptr;
  for (const auto& h : _holders) {
    if (h && h->IsPending()) {
      P = h.get();
      break;
    }
  }
  if (P == nullptr || P == T) {
    // An empty holder cannot be selected, and past this check TopBall is not null.
    if (T->Balls().empty()) return;
    T->IsPending(!T->IsPending());
    Zorvan_Ball* top = T->TopBall();
    if (top->OutlineHidden()) {
      top->SetOutlineHidden(false);
      top->PlayState("Scaleup");
    } else {
      top->SetOutlineHidden(true);
      top->PlayState("Scaledown");
    }
    engine::LogInfo(std::string("OnClickHolder IsFull :") + (T->IsFull() ? "True" : "False"));
  } else {
    Zorvan_Ball* moving = P->TopBall();
    // Apply both judges the move and makes it in the model, so the holders must follow whenever it
    // returns true and stay as they are when it returns false.
    if (_model.Apply({IndexOf(P), IndexOf(T)})) {
      // Said before the ball is handed over, because that step can end the level and announce the
      // win, which has to come second.
      BoardAnnouncements::Say(_announce.moved, IndexOf(P) + 1, IndexOf(T) + 1);
      MoveBallFromOneToAnother(P, T);
      BoardChanged();
      engine::LogInfo("MoveBallFromOneToAnother  :");
    } else {
      // A refused drop passes the selection on.
      P->IsPending(false);
      T->IsPending(true);
      moving->SetOutlineHidden(true);
      moving->PlayState("Scaledown");
      T->TopBall()->SetOutlineHidden(true);
      T->TopBall()->PlayState("Scaledown");
      engine::LogInfo("IsPending  :");
      BoardAnnouncements::Say(_announce.refused, IndexOf(P) + 1, IndexOf(T) + 1);
    }
  }
  // Runs after selections and refused drops too; the holder's own flag keeps the celebration from
  // repeating.
  CelebrateIfCompleted(T);
}

void Zorvan_LevelManager::CelebrateIfCompleted(Zorvan_Holder* holder) {
  if (!CheckHolderFullwithsameItem(holder) || holder->FullwithsameId) return;
  // Set once and not cleared when a move is taken back, so a holder that is broken up and
  // completed again does not celebrate twice.
  holder->FullwithsameId = true;
  if (engine::Vibration().Supported()) {
    engine::Vibration().Vibrate();
    board::PlayClipIfCan(holder->HolderCompleteSound(), 0.25f);
  }
  for (const auto& b : holder->Balls()) {
    if (b) b->Celebrate();
  }
}

void Zorvan_LevelManager::MoveBallFromOneToAnother(Zorvan_Holder* fromHolder,
                                                   Zorvan_Holder* toHolder) {
  // The board model has made the move already; the holders show it.
  if (fromHolder->TopBall() != nullptr) toHolder->Move(fromHolder->RemoveTopBall());
  // The win is checked after the handover, so the ending starts from holders that already show the
  // final board.
  CheckAndGameOver();
}

// The last move is read from the model's list, with no second record to keep in step. It must be
// called before the model undoes the move, and only while there is one, as back() needs a
// non-empty list. An index without a holder gives an empty reference.
Zorvan_LevelManager::MoveData Zorvan_LevelManager::UndoStack::top() const {
  const zorvan::solver::Move m = _model->Moves().back();
  const auto at = [this](int i) {
    return i >= 0 && static_cast<size_t>(i) < _holders->size() ? (*_holders)[static_cast<size_t>(i)]
                                                               : engine::Ref<Zorvan_Holder>{};
  };
  MoveData d{at(m.from), at(m.to), {}};
  // The ball that moved last is still on top of the holder it went to.
  if (d.ToHolder) d.Ball = d.ToHolder->TopBall();
  return d;
}

// Asks the model, not the balls on screen; a holder whose index is out of range counts as not
// complete.
bool Zorvan_LevelManager::CheckHolderFullwithsameItem(const Zorvan_Holder* holder) const {
  const int i = IndexOf(holder);
  const auto& board = _model.Current();
  return i >= 0 && static_cast<size_t>(i) < board.holders.size() &&
         zorvan::solver::IsComplete(board.holders[static_cast<size_t>(i)], board.capacity);
}

void Zorvan_LevelManager::CheckAndGameOver() {
  if (_model.Won()) OverTheGame();
}

void Zorvan_LevelManager::OnClickUndo() {
  if (_currentState != State::Playing || _undoStack.empty()) return;
  // Read before Undo, which removes the very move that top() looks up.
  const MoveData m = _undoStack.top();
  _model.Undo();
  ClearHint();
  if (m.ToHolder && m.FromHolder) {
    BoardAnnouncements::Say(_announce.undone, IndexOf(m.ToHolder.get()) + 1,
                            IndexOf(m.FromHolder.get()) + 1);
    // Taking back is the same handover with the ends swapped: a move from index 1 to 4 returns
    // from 4 to 1, announced as tubes 5 and 2.
    MoveBallFromOneToAnother(m.ToHolder.get(), m.FromHolder.get());
  } else {
    // With a holder missing there is no ball to show moving, but the model has changed, so the win
    // is still checked.
    CheckAndGameOver();
  }
  BoardChanged();
}

void Zorvan_LevelManager::OverTheGame() {
  // Leaving Playing is what makes the win count once: a second call stops here before anything is
  // stored again.
  if (_currentState != State::Playing) return;
  PlayClipIfCan(_winClip, 0.25f);
  BoardAnnouncements::Say(_outside ? _announce.wonBoard : _announce.won, _level.no);
  _currentState = State::Over;
  TimeManager::Timeover = true;
  // Stored now, so that leaving during the fly-away keeps the win.
  StoreCompletion();
  LevelWon();
  Invoke("Holderstatus", 0.3f, [this] { Holderstatus(); });
}

void Zorvan_LevelManager::Holderstatus() {
  for (const auto& h : _holders) {
    // The flight moves only the holders' objects, so the balls must become their children first or
    // they would stay behind.
    if (h) h->Ballstatus(true);
  }
  StartRoutine(HoldersAnimation());
}

// Holders leave one after another, half a second apart, and an empty place still takes its wait.
// LevelCompleted is raised as soon as the last one is sent off, not when it arrives: with six
// places, about 3 seconds after the start.
engine::Routine Zorvan_LevelManager::HoldersAnimation() {
  for (const auto& h : _holders) {
    co_await engine::WaitSeconds(0.5f);
    if (!h) continue;
    PlayClipIfCan(h->WhooshSound(), 0.25f);
    const engine::Vec3 p = h->GetObject()->Position();
    // The side is chosen by the sign of world x, so a holder at exactly 0 leaves to the left.
    const bool right = p.x > 0;
    float distance = 10;
    if (const engine::Camera* camera = engine::Camera::Main()) {
      const float middle = camera->GetObject()->Position().x;
      const float half = camera->ViewSize().x / 2;
      // The bounds' centre is measured, not the object's position, because the drawn holder need
      // not be centred on its object.
      const engine::Bounds b = Zorvan_BoardFraming::HolderBounds(*h);
      distance = GlideDistance(b.center.x, right, middle - half, middle + half, b.extents.x);
    }
    h->Finaltargetpos = {right ? p.x + distance : p.x - distance, p.y, p.z};
    h->FinalEffect = true;
  }
  LevelCompleted.Raise();
}

// Gives how far a holder must travel to be wholly out of view, and at least 10. At x 2 going right
// with half-width 0.5, a view edge at 5 needs 4 and so gives 10, while an edge at 14 gives 13.
float Zorvan_LevelManager::GlideDistance(float x, bool right, float viewLeft, float viewRight,
                                         float halfWidth) {
  // Half a unit beyond, as the glide only closes in on its end.
  const float beyond = halfWidth + 0.5f;
  const float out = right ? viewRight + beyond - x : x - (viewLeft - beyond);
  return std::max(10.0f, out);
}

void Zorvan_LevelManager::StoreCompletion() {
  // The completion, its stars, its coins and the moves forgotten land together, or none of them.
  WinResult won{StarsFor(Par(), Moves()), Moves(), Par(), 0};
  // A board from outside the catalogue is stored by a separate call and earns no coins, so the
  // result keeps its 0.
  if (_outside) {
    Zorvan_PlayerState::Win(*_outside, won.stars, won.moves);
    _won = won;
    return;
  }
  // The coins shown are those Win returns. With no WinCoins set, default star coins are passed.
  won.coins = Zorvan_PlayerState::Win(
      _gameMode, _level.no, static_cast<int>(Zorvan_ResourceManager::GetLevels(_gameMode).size()),
      won.stars, WinCoins ? WinCoins() : Zorvan_PlayerState::StarCoins{});
  _won = won;
}

void Zorvan_LevelManager::PlayClipIfCan(const std::shared_ptr<const engine::AudioClip>& clip,
                                        float volume) const {
  board::PlayClipIfCan(clip, volume);
}
