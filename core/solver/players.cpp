/*
 * Plays a level repeatedly with simulated players and condenses the games into win, waste and
 * stuck figures. PlayLevel gives each game its own random source and passes it to PlayGame, which
 * runs either the beam search or the one-move loop and returns a record to be summed.
 * CanBeStuckEarly walks the one-move loop's rules exhaustively instead of by chance, so the two
 * must change together. AgreedDifficulty and RankCorrelation work on finished numbers only, both
 * through Ranks.
 */
#include "core/solver/players.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

#include "core/solver/looks.h"

namespace zorvan::solver {
namespace {

constexpr int kEarly = 3;  // a game stuck within this many moves is stuck early

const std::vector<PlayerKind> kPlayers = {
    {"weak", PlayStyle::Random, 1},
    {"greedy", PlayStyle::Greedy, 1},
    {"beam8", PlayStyle::Beam, 8},
};

// The board as a player remembers it: holder order does not matter.
uint64_t Key(const Board& board) {
  uint64_t sum = 0, mixed = 0;
  for (const auto& balls : board.holders) {
    uint64_t code = 0x2545f491;
    for (int g : balls) code = Mix(code * 131 + static_cast<uint64_t>(g) + 1);
    sum += code;
    // XOR and addition both ignore order, but two equal holders cancel in the XOR; the sum still
    // counts them twice.
    mixed ^= Mix(code);
  }
  return Mix(sum ^ Mix(mixed));
}

// A null `last` stands for the first move, which has nothing to take back. Comparing holders is
// enough: the ball just put on `last->to` is its top ball.
bool MovesBack(const Move& m, const Move* last) {
  return last && m.from == last->to && m.to == last->from;
}

// A weak player's liking for a move: onto its own colour and, more, completing a holder; a stack
// of one colour moved into an empty holder only half as much as any other move.
int Weight(const Board& board, const Move& m) {
  const auto& from = board.holders[m.from];
  const auto& to = board.holders[m.to];
  if (to.empty()) return OneColour(from) ? 1 : 2;
  // Only the target's colours are checked here, so the move must already be legal for the ball to
  // match them.
  if (static_cast<int>(to.size()) + 1 == board.capacity && OneColour(to)) return 8;
  return 4;
}

GameRecord PlayOneMoveAhead(const PlayerKind& player, const Board& start, int budget,
                            Random& random) {
  GameRecord record;
  Board board = start;
  std::vector<Move> legal, candidates;
  std::vector<int> best_run;
  std::unordered_set<uint64_t> seen{Key(board)};
  Move last{};
  bool has_last = false;
  while (!IsWon(board)) {
    // The loop tests for a win first, so a game won with its very last allowed move still counts
    // as won.
    if (record.moves >= budget) return record;
    LegalMoves(board, legal);
    candidates.clear();
    for (const Move& m : legal) {
      if (!MovesBack(m, has_last ? &last : nullptr)) candidates.push_back(m);
    }
    // A board whose only legal move takes the last one back also counts as stuck.
    if (candidates.empty()) {
      record.stuck = true;
      return record;
    }
    Move chosen = candidates.front();
    if (player.style == PlayStyle::Random) {
      int total = 0;
      for (const Move& m : candidates) total += Weight(board, m);
      // With weights 4, 2 and 1 the total is 7: picks 0 to 3 take the first move, 4 and 5 the
      // second, 6 the third.
      int pick = random.Below(total);
      for (const Move& m : candidates) {
        pick -= Weight(board, m);
        if (pick < 0) {
          chosen = m;
          break;
        }
      }
    } else {
      double top = -1e18;
      int ties = 0;
      for (const Move& m : candidates) {
        Board next = board;
        Apply(next, m);
        // A board seen before this game looks two points worse: the player notices circling.
        const double v = BoardLooks(next, best_run) - (seen.count(Key(next)) ? 2.0 : 0.0);
        if (v > top + 1e-9) {
          top = v;
          ties = 1;
          // The k-th move of a tie replaces the choice with chance 1/k, which leaves all tied
          // moves equally likely without storing them. The draw happens only on a tie, so changing
          // the tolerance also shifts every later random number of the game.
          chosen = m;
        } else if (v > top - 1e-9 && random.Below(++ties) == 0) {
          chosen = m;
        }
      }
    }
    Apply(board, chosen);
    seen.insert(Key(board));
    last = chosen;
    has_last = true;
    ++record.moves;
  }
  record.won = true;
  return record;
}

GameRecord PlayBeam(const PlayerKind& player, const Board& start, int budget, Random& random) {
  GameRecord record;
  // The search below tests only children for a win, so a start that is already won has to be
  // caught here.
  if (IsWon(start)) {
    record.won = true;
    return record;
  }
  struct Entry {
    double value = 0;
    uint64_t tie = 0;
    Board board;
  };
  std::vector<Entry> beam{{0, 0, start}}, next;
  std::unordered_set<uint64_t> seen{Key(start)};
  std::vector<Move> legal;
  std::vector<int> best_run;
  const auto width = static_cast<size_t>(std::max(1, player.width));
  for (int depth = 1; depth <= budget; ++depth) {
    next.clear();
    for (const Entry& e : beam) {
      LegalMoves(e.board, legal);
      for (const Move& m : legal) {
        Board child = e.board;
        Apply(child, m);
        // Boards are remembered across all depths, including those later cut from the beam, so
        // none is expanded twice and moves straight back need no check of their own.
        if (!seen.insert(Key(child)).second) continue;
        if (IsWon(child)) {
          record.won = true;
          record.moves = depth;
          return record;
        }
        // Braces evaluate left to right, so the looks are taken before the child is moved away.
        next.push_back({BoardLooks(child, best_run), random.Next(), std::move(child)});
      }
    }
    record.moves = depth;
    if (next.empty()) {
      record.stuck = true;
      return record;
    }
    const size_t keep = std::min(width, next.size());
    // Only the best `keep` boards need sorting; equal looks are ordered by the random number drawn
    // for each child.
    std::partial_sort(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(keep), next.end(),
                      [](const Entry& a, const Entry& b) {
                        return a.value != b.value ? a.value > b.value : a.tie < b.tie;
                      });
    next.resize(keep);
    std::swap(beam, next);
  }
  return record;
}

// Unlike Key, this depends on holder order. The 0xff step closes each holder, so moving a ball
// across a holder boundary changes the sequence being hashed.
uint64_t BoardSeed(const Board& board, uint64_t seed) {
  uint64_t h = Mix(seed ^ 0x7f4a7c159e3779b9ull);
  for (const auto& balls : board.holders) {
    for (int g : balls) h = Mix(h ^ (static_cast<uint64_t>(g) + 1));
    h = Mix(h ^ 0xff);
  }
  return h;
}

std::vector<double> Ranks(const std::vector<double>& v) {
  std::vector<size_t> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> rank(v.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    // Positions i to j hold equal values and share their mean 1-based rank: for 5, 3, 5 the 3 gets
    // rank 1 and both 5s get (1 + 2) / 2 + 1 = 2.5.
    const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2 + 1;
    for (size_t k = i; k <= j; ++k) rank[order[k]] = mean;
    i = j + 1;
  }
  return rank;
}

}  // namespace

const std::vector<PlayerKind>& Players() {
  return kPlayers;
}

int PlayersBudget(int par) {
  return 3 * par + 20;
}

GameRecord PlayGame(const PlayerKind& player, const Board& board, int budget, Random& random) {
  return player.style == PlayStyle::Beam ? PlayBeam(player, board, budget, random)
                                         : PlayOneMoveAhead(player, board, budget, random);
}

LevelFigures PlayLevel(const PlayerKind& player, const Board& board, int par, int games,
                       uint64_t seed) {
  LevelFigures f;
  f.games = std::max(1, games);
  const int budget = PlayersBudget(par);
  const uint64_t base = BoardSeed(board, seed);
  double over = 0, waste = 0;
  int early = 0;
  for (int game = 0; game < f.games; ++game) {
    // A fresh source per game keeps a game independent of how many draws earlier ones made, so
    // raising `games` leaves the earlier games unchanged.
    Random random(Mix(base + static_cast<uint64_t>(game)));
    const GameRecord g = PlayGame(player, board, budget, random);
    if (g.stuck && g.moves <= kEarly) ++early;
    if (g.won) {
      ++f.wins;
      over += g.moves - par;
      // The divisor is 2 * par + 20, positive for any par from 0 up. With par 10 the budget is 50,
      // and a win in 18 moves wastes 8 / 40 = 0.2.
      waste += std::clamp(double(g.moves - par) / (budget - par), 0.0, 1.0);
    } else {
      waste += 1;
    }
  }
  f.win_rate = double(f.wins) / f.games;
  f.over_par = f.wins ? over / f.wins : 0;
  f.stuck_early = double(early) / f.games;
  // Ten games at par 10, five won in 18 moves and none stuck early: 70 * 0.5 + 20 * (5 * 0.2 + 5)
  // / 10 = 47.
  f.difficulty = 70 * (1 - f.win_rate) + 20 * waste / f.games + 10 * f.stuck_early;
  return f;
}

bool CanBeStuckEarly(const Board& board) {
  std::vector<Move> legal;
  // Depth-first over every game of up to kEarly moves.
  auto stuck = [&](auto& self, const Board& b, const Move* last, int moves) -> bool {
    if (IsWon(b)) return false;
    // Each level of the recursion needs its own list, because deeper calls overwrite the shared
    // `legal` and `&m` must stay valid during the call.
    std::vector<Move> candidates;
    LegalMoves(b, legal);
    for (const Move& m : legal) {
      if (!MovesBack(m, last)) candidates.push_back(m);
    }
    if (candidates.empty()) return true;
    // Tested after the stuck check, so a board stuck after exactly kEarly moves is still found.
    if (moves == kEarly) return false;
    for (const Move& m : candidates) {
      Board next = b;
      Apply(next, m);
      if (self(self, next, &m, moves + 1)) return true;
    }
    return false;
  };
  return stuck(stuck, board, nullptr, 0);
}

std::vector<double> AgreedDifficulty(const std::vector<std::vector<double>>& difficulties) {
  if (difficulties.empty()) return {};
  const size_t n = difficulties.front().size();
  std::vector<double> agreed(n, 0);
  for (const auto& d : difficulties) {
    const std::vector<double> rank = Ranks(d);
    for (size_t i = 0; i < n && i < rank.size(); ++i) {
      // Rank 1 maps to 0 and rank n to 100; of five levels, rank 2 gives 25. A single level has no
      // spread to divide by and gets 50.
      agreed[i] += n > 1 ? 100 * (rank[i] - 1) / static_cast<double>(n - 1) : 50;
    }
  }
  for (double& a : agreed) a /= static_cast<double>(difficulties.size());
  return agreed;
}

double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t n = std::min(a.size(), b.size());
  if (n < 2) return 0;
  const std::vector<double> ra = Ranks({a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n)});
  const std::vector<double> rb = Ranks({b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)});
  // Tied values share their mean rank, so the ranks still sum to n(n + 1) / 2 and this mean holds
  // with ties too.
  const double mean = (static_cast<double>(n) + 1) / 2;
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < n; ++i) {
    sab += (ra[i] - mean) * (rb[i] - mean);
    saa += (ra[i] - mean) * (ra[i] - mean);
    sbb += (rb[i] - mean) * (rb[i] - mean);
  }
  // A series without variation has a zero square sum, which would divide by zero. Ranks 1, 2, 3
  // against 3, 1, 2 give -1 / sqrt(2 * 2) = -0.5.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

}  // namespace zorvan::solver
