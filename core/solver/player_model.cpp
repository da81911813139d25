#include "core/solver/player_model.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "core/solver/board_model.h"
#include "core/solver/looks.h"

namespace zorvan::solver {
namespace {

constexpr double kTie = 1e-9;
// What a move itself is worth to the player, beside how the board looks after it.
constexpr double kFillsOwnColour = 0.25;    // onto a ball of its own colour
constexpr double kCompletes = 0.5;          // and that holder is now full of one colour
constexpr double kFreesHolder = 0.25;       // the holder it leaves is now empty
constexpr double kFreesColour = 0.25;       // the holder it leaves now holds one colour only
constexpr double kSplitsPureStack = -0.75;  // from a holder of one colour into an empty one
constexpr double kMovesBack = -1.0;         // straight back where it came from
constexpr double kSeenBefore = -1.5;        // to a board this game has already seen
constexpr double kWorse = 0.5;              // a drop in looks the player notices
constexpr int kCircling = 6;  // moves in a row onto boards seen before, and the player restarts

class Player {
 public:
  Player(const Board& board, Random& random, const PlayerModelOptions& options)
      : board_(board), random_(random), options_(options) {
    int groups = 0;
    for (auto& balls : board_.holders) {
      balls.reserve(static_cast<size_t>(board_.capacity) + 1);
      for (int g : balls) groups = std::max(groups, g + 1);
    }
    best_run_.resize(static_cast<size_t>(groups));
    codes_.resize(board_.holders.size());
    lookahead_moves_.resize(static_cast<size_t>(std::max(options_.lookahead, 1)));
  }

  PlayRecord Play(int budget) {
    PlayRecord record;
    // The game as the player plays it, undos and restarts included; board_ is its board, which
    // the look ahead moves about and puts back.
    const BoardModel start(board_);
    BoardModel game = start;
    seen_.insert(Key());
    std::vector<Move> legal;
    std::vector<double> value;
    int circling = 0;  // moves in a row that came back to a board seen before
    while (!game.Won()) {
      if (record.moves >= budget) return record;
      LegalMoves(board_, legal);
      if (legal.empty() || circling >= kCircling) {
        // A dead end, or going round in circles: start the level again, remembering the boards.
        if (game.Moves().empty()) return record;
        game = start;
        board_ = game.Current();
        circling = 0;
        ++record.restarts;
        continue;
      }
      const Move* last = game.Moves().empty() ? nullptr : &game.Moves().back();
      value.clear();
      for (const Move& m : legal) {
        double v = Preference(m);
        if (last && m.from == last->to && m.to == last->from) v += kMovesBack;
        Apply(board_, m);
        if (seen_.count(Key())) v += kSeenBefore;
        v += Lookahead(options_.lookahead - 1);
        TakeBack(m);
        value.push_back(v);
      }
      const double before = Looks();
      const Move chosen = Choose(legal, value);
      game.Apply(chosen);
      board_ = game.Current();
      ++record.moves;
      const bool repeated = !seen_.insert(Key()).second;
      circling = repeated ? circling + 1 : 0;
      if (game.Won()) break;
      if (Looks() < before - kWorse && random_.Below(1000) < options_.undo * 1000) {
        game.Undo();
        board_ = game.Current();
        ++record.undos;
      }
    }
    record.won = true;
    return record;
  }

 private:
  // The move that `m` was, taken back.
  void TakeBack(Move m) {
    auto& to = board_.holders[m.to];
    board_.holders[m.from].push_back(to.back());
    to.pop_back();
  }

  double Preference(Move m) const {
    const auto& from = board_.holders[m.from];
    const auto& to = board_.holders[m.to];
    double v = 0;
    if (to.empty()) {
      if (OneColour(from)) v += kSplitsPureStack;
    } else {
      v += kFillsOwnColour;
      if (static_cast<int>(to.size()) + 1 == board_.capacity && OneColour(to)) v += kCompletes;
    }
    if (from.size() == 1) {
      v += kFreesHolder;
    } else if (!OneColour(from) && std::all_of(from.begin(), from.end() - 1,
                                               [&](int g) { return g == from.front(); })) {
      v += kFreesColour;
    }
    return v;
  }

  double Looks() { return BoardLooks(board_, best_run_); }

  // The best the board can look within `depth` more moves (or fewer).
  double Lookahead(int depth) {
    const double now = Looks();
    if (depth <= 0 || now >= kWonLooks) return now;
    double best = now;
    // One buffer per depth: the deeper calls fill their own while this one is walked.
    std::vector<Move>& moves = lookahead_moves_[static_cast<size_t>(depth)];
    LegalMoves(board_, moves);
    for (const Move& m : moves) {
      Apply(board_, m);
      best = std::max(best, Lookahead(depth - 1));
      TakeBack(m);
    }
    return best;
  }

  Move Choose(const std::vector<Move>& legal, const std::vector<double>& value) {
    const int n = static_cast<int>(legal.size());
    if (random_.Below(1000) < options_.careless * 1000) return legal[random_.Below(n)];
    const double top = *std::max_element(value.begin(), value.end());
    int ties = 0;
    for (double v : value) ties += v >= top - kTie;
    int pick = random_.Below(ties);
    for (int i = 0; i < n; ++i) {
      if (value[i] >= top - kTie && pick-- == 0) return legal[i];
    }
    return legal.back();
  }

  // The board as a player remembers it: holder order does not matter.
  uint64_t Key() {
    for (size_t h = 0; h < board_.holders.size(); ++h) {
      uint64_t code = 0x51ed27;
      for (int g : board_.holders[h]) code = Mix(code * 31 + static_cast<uint64_t>(g) + 1);
      codes_[h] = code;
    }
    std::sort(codes_.begin(), codes_.end());
    uint64_t key = 0;
    for (uint64_t c : codes_) key = Mix(key ^ c);
    return key;
  }

  Board board_;
  Random& random_;
  const PlayerModelOptions& options_;
  std::vector<int> best_run_;
  std::vector<uint64_t> codes_;
  std::unordered_set<uint64_t> seen_;
  std::vector<std::vector<Move>> lookahead_moves_;
};

uint64_t BoardSeed(const Board& board, uint64_t seed) {
  uint64_t h = Mix(seed + 0x9e3779b97f4a7c15ull);
  for (const auto& balls : board.holders) {
    for (int g : balls) h = Mix(h ^ (static_cast<uint64_t>(g) + 1));
    h = Mix(h ^ 0xff);
  }
  return h;
}

}  // namespace

int MoveBudget(int par, const PlayerModelOptions& options) {
  return static_cast<int>(std::ceil(par * options.budget_factor)) + options.budget_extra;
}

PlayRecord PlayOnce(const Board& board, int budget, Random& random,
                    const PlayerModelOptions& options) {
  return Player(board, random, options).Play(budget);
}

PlayerRating RateLevel(const Board& board, int par, uint64_t seed,
                       const PlayerModelOptions& options) {
  PlayerRating r;
  r.par = par;
  r.budget = MoveBudget(par, options);
  r.plays = std::max(1, options.plays);
  const uint64_t base = BoardSeed(board, seed);
  double waste = 0;
  double over = 0;
  int undos = 0;
  int restarts = 0;
  for (int game = 0; game < r.plays; ++game) {
    Random random(Mix(base + static_cast<uint64_t>(game)));
    const PlayRecord p = PlayOnce(board, r.budget, random, options);
    undos += p.undos;
    restarts += p.restarts;
    if (p.won) {
      ++r.wins;
      over += p.moves - par;
      waste += r.budget > par ? std::clamp(double(p.moves - par) / (r.budget - par), 0.0, 1.0) : 0;
    } else {
      waste += 1;
    }
  }
  r.success = double(r.wins) / r.plays;
  r.moves_over_par = r.wins ? over / r.wins : 0;
  r.undos = double(undos) / r.plays;
  r.restarts = double(restarts) / r.plays;
  r.score = 60 * (1 - r.success) + 30 * waste / r.plays + 10 * r.undos / (r.undos + 1);
  return r;
}

}  // namespace zorvan::solver
