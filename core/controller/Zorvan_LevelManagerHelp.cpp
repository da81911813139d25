// The level controller's part of the player's help: moves, par and stars, the board analysis
// behind the hint and the "no more moves" notice, the hint on screen, the extra holder, and the
// stored moves that bring a level left half-played back as it was.
#include "core/board/Zorvan_HintArrow.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace {

// A holder count the layout's grid still fits when there is no catalogue to say so (three rows
// of five).
constexpr int FALLBACK_MOST_HOLDERS = 15;

// The scene's path of the hint, if it has one.
Zorvan_HintArrow* HintArrow() {
  return engine::Engine::Get().FindObjectOfType<Zorvan_HintArrow>();
}

}  // namespace

int Zorvan_LevelManager::StarsFor(int par, int moves) {
  if (par <= 0) return 0;
  if (moves <= par) return 3;
  if (static_cast<long long>(moves) * 4 <= static_cast<long long>(par) * 5) return 2;
  return 1;
}

int Zorvan_LevelManager::StoredStars(::GameMode mode, int no) {
  return Zorvan_PlayerState::Stars(mode, no);
}

int Zorvan_LevelManager::IndexOf(const Zorvan_Holder* holder) const {
  for (size_t i = 0; i < _holders.size(); ++i) {
    if (_holders[i].get() == holder) return static_cast<int>(i);
  }
  return -1;
}

// --- the analysis and the hint ---

void Zorvan_LevelManager::RestartAnalysis() {
  _deadRaised = false;
  _analysis.Restart(CurrentBoard());
  AnalysisAdvanced();
}

void Zorvan_LevelManager::AnalysisAdvanced() {
  if (_analysis.GetVerdict() == zorvan::solver::Analysis::Verdict::Unsolvable && !_deadRaised &&
      _currentState == State::Playing) {
    _deadRaised = true;
    NoMoreMoves.Raise();
  }
}

std::optional<Zorvan_LevelManager::Hint> Zorvan_LevelManager::FindHint() {
  if (_currentState != State::Playing) return std::nullopt;
  _analysis.Finish();
  AnalysisAdvanced();
  return _analysis.BestHint();
}

void Zorvan_LevelManager::ShowHint(const Hint& hint) {
  if (_currentState != State::Playing) return;
  const int n = static_cast<int>(_holders.size());
  if (hint.move.from < 0 || hint.move.from >= n || hint.move.to < 0 || hint.move.to >= n ||
      !zorvan::solver::IsLegal(CurrentBoard(), hint.move))
    return;
  ClearHint();
  Zorvan_Holder* from = _holders[static_cast<size_t>(hint.move.from)].get();
  Zorvan_Holder* to = _holders[static_cast<size_t>(hint.move.to)].get();
  if (from == nullptr || to == nullptr) return;
  for (const auto& h : _holders) {
    if (!h || h.get() == from || !h->IsPending()) continue;
    h->IsPending(false);
    h->TopBall()->SetOutlineHidden(true);
    h->TopBall()->PlayState("Scaledown");
  }
  if (!from->IsPending()) {
    from->IsPending(true);
    from->TopBall()->SetOutlineHidden(false);
    from->TopBall()->PlayState("Scaleup");
  }
  to->SetHintMark(true);
  from->SetHintSource(true);
  if (Zorvan_HintArrow* arrow = HintArrow()) arrow->Show(from->PendingPoint(), to->PendingPoint());
  _shownHint = hint.move;
  _hintFrame = engine::Engine::Get().FrameCount();
}

void Zorvan_LevelManager::ClearHint() {
  if (!_shownHint) return;
  const auto to = static_cast<size_t>(_shownHint->to);
  const auto from = static_cast<size_t>(_shownHint->from);
  if (to < _holders.size() && _holders[to]) _holders[to]->SetHintMark(false);
  if (from < _holders.size() && _holders[from]) _holders[from]->SetHintSource(false);
  if (Zorvan_HintArrow* arrow = HintArrow()) arrow->Hide();
  _shownHint.reset();
}

void Zorvan_LevelManager::EndHint(Zorvan_Holder* tapped) {
  const auto from = static_cast<size_t>(_shownHint->from);
  ClearHint();
  // A tap on a holder goes on by the move rules (on the target it makes the move); any other
  // tap lets the lifted ball sink back.
  if (tapped != nullptr || from >= _holders.size() || !_holders[from]) return;
  Zorvan_Holder* source = _holders[from].get();
  if (!source->IsPending()) return;
  source->IsPending(false);
  source->TopBall()->SetOutlineHidden(true);
  source->TopBall()->PlayState("Scaledown");
}

// --- the extra holder ---

bool Zorvan_LevelManager::CanAddExtraHolder() const {
  const auto* catalogue = Zorvan_ResourceManager::Instance();
  const int most =
      catalogue != nullptr ? catalogue->Limits().maxHolders + 1 : FALLBACK_MOST_HOLDERS;
  return _currentState == State::Playing && !_model.HasExtraHolder() &&
         static_cast<int>(_holders.size()) < most;
}

bool Zorvan_LevelManager::AddExtraHolder() {
  if (!CanAddExtraHolder()) return false;
  Zorvan_Holder* holder = CreateHolder({});
  if (holder == nullptr) return false;
  holder->Init({});
  _model.AddExtraHolder();
  _holders.emplace_back(holder);
  ClearHint();
  PlaceHolders(true);
  BoardChanged();
  return true;
}

void Zorvan_LevelManager::PlaceHolders(bool animate) {
  numRows = static_cast<int32_t>(_holders.size());
  numColumns = GridColumns();
  posiholderlist.clear();
  const auto& positions = GenerateGrid();
  for (size_t i = 0; i < _holders.size() && i < positions.size(); ++i) {
    Zorvan_Holder* h = _holders[i].get();
    if (h == nullptr) continue;
    h->GetObject()->SetPosition({positions[i].x, positions[i].y, 0});
    const auto& balls = h->Balls();
    for (size_t k = 0; k < balls.size(); ++k) {
      Zorvan_Ball* b = balls[k].get();
      if (b == nullptr) continue;
      const engine::Vec2 at =
          b == h->PendingBall() ? h->PendingPoint() : h->GetBallPosition(static_cast<int>(k));
      if (animate) {
        b->Move({at});
      } else {
        b->GetObject()->SetPosition({at.x, at.y, 0});
      }
    }
  }
  FrameBoard();
}

// --- stored moves ---

std::string Zorvan_LevelManager::MovesKey() const {
  return _outside ? PrefKeys::OutsideMovesKey(_outside->kind, _outside->key)
                  : PrefKeys::LevelMovesKey(GameModeName(_gameMode), _level.no);
}

void Zorvan_LevelManager::BoardChanged() {
  if (_currentState != State::Playing) return;
  StoreMoves();
  RestartAnalysis();
}

void Zorvan_LevelManager::StoreMoves() const {
  if (_model.AtStart()) {
    ForgetStoredMoves();
    return;
  }
  if (_outside)
    Zorvan_PlayerState::StoreMoves(*_outside, _model.Encode());
  else
    Zorvan_PlayerState::StoreMoves(_gameMode, _level.no, _model.Encode());
}

void Zorvan_LevelManager::ForgetStoredMoves() const {
  if (_outside)
    Zorvan_PlayerState::ForgetMoves(*_outside);
  else
    Zorvan_PlayerState::ForgetMoves(_gameMode, _level.no);
}

void Zorvan_LevelManager::ReplayStoredMoves() {
  const std::string key = MovesKey();
  std::string text;
  try {
    text = _outside ? Zorvan_PlayerState::StoredMoves(*_outside)
                    : Zorvan_PlayerState::StoredMoves(_gameMode, _level.no);
  } catch (const std::exception& e) {
    engine::LogError("cannot read the stored moves under " + key + ": " + e.what());
    return;
  }
  if (text.empty()) return;
  // Checked through the rules on the board model before anything changes on screen.
  std::string why;
  auto stored = zorvan::solver::BoardModel::Decode(_model.Current(), text, why);
  if (!stored) {
    const std::string what =
        _outside ? "the board " + _outside->kind + " " + _outside->key
                 : std::string(GameModeName(_gameMode)) + " level " + std::to_string(_level.no);
    engine::LogWarning(what + ": the stored moves under " + key + " do not replay (" + why +
                       "); the level starts afresh");
    ForgetStoredMoves();
    return;
  }
  // The holders follow the model from the start, move by move, and the holders celebrated on the
  // way are noted (as the controller tests it): a move's two taps test both its holders.
  zorvan::solver::BoardModel walk = _model;
  if (stored->HasExtraHolder()) {
    walk.AddExtraHolder();
    Zorvan_Holder* holder = CreateHolder({});
    if (holder != nullptr) holder->Init({});
    _holders.emplace_back(holder);
    PlaceHolders(false);
  }
  std::vector<bool> celebrated(walk.Current().holders.size(), false);
  const auto complete = [&walk](size_t h) {
    return zorvan::solver::IsComplete(walk.Current().holders[h], walk.Current().capacity);
  };
  for (const auto& m : stored->Moves()) {
    const auto from = static_cast<size_t>(m.from), to = static_cast<size_t>(m.to);
    if (complete(from)) celebrated[from] = true;
    walk.Apply(m);
    if (complete(to)) celebrated[to] = true;
    Zorvan_Holder* source = _holders[from].get();
    if (source != nullptr && _holders[to] && source->TopBall() != nullptr)
      _holders[to]->Place(source->RemoveTopBall());
  }
  _model = std::move(*stored);
  // Holders celebrated before the level was left stay celebrated, with their sparkles while
  // they are still complete.
  for (size_t i = 0; i < _holders.size() && i < celebrated.size(); ++i) {
    Zorvan_Holder* h = _holders[i].get();
    if (h == nullptr || !celebrated[i]) continue;
    h->FullwithsameId = true;
    if (!CheckHolderFullwithsameItem(h)) continue;
    for (const auto& b : h->Balls()) {
      if (b) b->Celebrate();
    }
  }
}

void Zorvan_LevelManager::LevelWon() {
  ClearHint();
  _analysis.Clear();
}
