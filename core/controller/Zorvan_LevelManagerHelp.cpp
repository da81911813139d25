// The level controller's part of the player's help: moves, par and stars, the board analysis
// behind the hint and the "no more moves" notice, the hint on screen, the extra holder, and the
// stored moves that bring a level left half-played back as it was.
#include <cstdio>
#include <sstream>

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

// What the stored moves of a level say: the level they belong to (a hash of its holders and
// capacity), whether the extra holder was added, and the moves in order.
//   "<8 hex digits>[ x]( <from>-<to>)*"      e.g. "5d1f03aa x 0-3 1-0 5-1"
struct StoredMoves {
  uint32_t level = 0;
  bool extraHolder = false;
  std::vector<zorvan::solver::Move> moves;
};

uint32_t LevelHash(const Level& level, int capacity) {
  uint32_t h = 2166136261u;  // FNV-1a over the capacity and the holders
  auto mix = [&h](int32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= static_cast<uint32_t>(v >> (8 * i)) & 0xffu;
      h *= 16777619u;
    }
  };
  mix(capacity);
  for (const auto& column : level.map) {
    mix(-1);
    for (const int32_t g : column.values) mix(g);
  }
  return h;
}

std::string Encode(const StoredMoves& s) {
  char hash[16];
  std::snprintf(hash, sizeof hash, "%08x", s.level);
  std::string text = hash;
  if (s.extraHolder) text += " x";
  for (const auto& m : s.moves) text += " " + std::to_string(m.from) + "-" + std::to_string(m.to);
  return text;
}

// Nothing (and why) when the text is not stored moves.
std::optional<StoredMoves> Decode(const std::string& text, std::string& why) {
  std::istringstream in(text);
  std::string word;
  StoredMoves s;
  if (!(in >> word) || word.size() != 8 ||
      word.find_first_not_of("0123456789abcdef") != std::string::npos) {
    why = "it does not begin with the level's 8-digit hash";
    return std::nullopt;
  }
  s.level = static_cast<uint32_t>(std::stoul(word, nullptr, 16));
  for (int n = 1; in >> word; ++n) {
    if (n == 1 && word == "x") {
      s.extraHolder = true;
      continue;
    }
    int from = -1, to = -1;
    char dash = 0;
    std::istringstream m(word);
    if (!(m >> from >> dash >> to) || dash != '-' || !m.eof() || from < 0 || to < 0 || from > 254 ||
        to > 254) {
      why = "\"" + word.substr(0, 16) + "\" is not a move";
      return std::nullopt;
    }
    s.moves.push_back({from, to});
  }
  return s;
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
  _shownHint = hint.move;
  _hintFrame = engine::Engine::Get().FrameCount();
}

void Zorvan_LevelManager::ClearHint() {
  if (!_shownHint) return;
  const auto to = static_cast<size_t>(_shownHint->to);
  if (to < _holders.size() && _holders[to]) _holders[to]->SetHintMark(false);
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
  return _currentState == State::Playing && !_extraHolder &&
         static_cast<int>(_holders.size()) < most;
}

bool Zorvan_LevelManager::AddExtraHolder() {
  if (!CanAddExtraHolder()) return false;
  Zorvan_Holder* holder = CreateHolder({});
  if (holder == nullptr) return false;
  holder->Init({});
  _holders.emplace_back(holder);
  _extraHolder = true;
  ClearHint();
  PlaceHolders(true);
  BoardChanged();
  return true;
}

void Zorvan_LevelManager::PlaceHolders(bool animate) {
  numRows = static_cast<int32_t>(_holders.size());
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
}

// --- stored moves ---

std::string Zorvan_LevelManager::MovesKey() const {
  return PrefKeys::LevelMovesKey(GameModeName(_gameMode), _level.no);
}

void Zorvan_LevelManager::BoardChanged() {
  if (_currentState != State::Playing) return;
  StoreMoves();
  RestartAnalysis();
}

void Zorvan_LevelManager::StoreMoves() const {
  if (_playedMoves.empty() && !_extraHolder) {
    ForgetStoredMoves();
    return;
  }
  StoredMoves s{LevelHash(_level, CurrentBoard().capacity), _extraHolder, _playedMoves};
  Zorvan_PlayerState::StoreMoves(_gameMode, _level.no, Encode(s));
}

void Zorvan_LevelManager::ForgetStoredMoves() const {
  Zorvan_PlayerState::ForgetMoves(_gameMode, _level.no);
}

void Zorvan_LevelManager::ReplayStoredMoves() {
  const std::string key = MovesKey();
  std::string text;
  try {
    text = Zorvan_PlayerState::StoredMoves(_gameMode, _level.no);
  } catch (const std::exception& e) {
    engine::LogError("cannot read the stored moves under " + key + ": " + e.what());
    return;
  }
  if (text.empty()) return;
  // Checked through the rules on the board as built before anything changes on screen.
  std::string why;
  std::optional<StoredMoves> s = Decode(text, why);
  zorvan::solver::Board board = CurrentBoard();
  if (s && s->level != LevelHash(_level, board.capacity)) {
    why = "they were stored for another version of the level";
    s.reset();
  }
  // The holders celebrated on the way (as the controller tests it): a move's two taps run the
  // completion test on both its holders.
  std::vector<bool> celebrated;
  if (s) {
    if (s->extraHolder) board.holders.emplace_back();
    celebrated.assign(board.holders.size(), false);
    for (size_t i = 0; i < s->moves.size(); ++i) {
      const auto m = s->moves[i];
      if (!zorvan::solver::IsLegal(board, m)) {
        why = "move " + std::to_string(i + 1) + ", " + std::to_string(m.from) + "-" +
              std::to_string(m.to) + ", is not legal there";
        s.reset();
        break;
      }
      const auto from = static_cast<size_t>(m.from), to = static_cast<size_t>(m.to);
      if (zorvan::solver::IsComplete(board.holders[from], board.capacity)) celebrated[from] = true;
      zorvan::solver::Apply(board, m);
      if (zorvan::solver::IsComplete(board.holders[to], board.capacity)) celebrated[to] = true;
    }
  }
  if (s && (s->extraHolder || !s->moves.empty()) && zorvan::solver::IsWon(board)) {
    why = "they win the level, which was not stored as completed";
    s.reset();
  }
  if (!s) {
    engine::LogWarning(std::string(GameModeName(_gameMode)) + " level " +
                       std::to_string(_level.no) + ": the stored moves under " + key +
                       " do not replay (" + why + "); the level starts afresh");
    ForgetStoredMoves();
    return;
  }
  if (s->extraHolder) {
    if (Zorvan_Holder* holder = CreateHolder({})) {
      holder->Init({});
      _holders.emplace_back(holder);
      _extraHolder = true;
      PlaceHolders(false);
    }
  }
  for (const auto& m : s->moves) {
    Zorvan_Holder* from = _holders[static_cast<size_t>(m.from)].get();
    Zorvan_Holder* to = _holders[static_cast<size_t>(m.to)].get();
    Zorvan_Ball* ball = from->RemoveTopBall();
    to->Place(ball);
    _undoStack.push({from, to, ball});
    _playedMoves.push_back(m);
  }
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
