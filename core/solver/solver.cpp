#include "core/solver/solver.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <string>

#include "core/solver/state_store.h"

namespace zorvan::solver {
namespace {

using detail::Layout;
using detail::PagedArray;
using detail::StateStore;

constexpr uint32_t kNoParent = std::numeric_limits<uint32_t>::max();
constexpr int kUnbounded = std::numeric_limits<int>::max();

// The lower bound h of a state: total balls - sum over groups g of max(0, best_g), where
// best_g = max over holders whose bottom ball is of group g of (run - extra): run = the number
// of g balls at the bottom below the first ball of another group, extra = the g balls above
// that first other ball.
//
// Admissible: take any solution and let F(g) be the holder that holds group g at its end. A
// ball leaves its place only from the top, so the balls that never move form a bottom part of
// each holder; they end in that same holder, so they all belong to the group g with F(g) = that
// holder and lie within its bottom run. So at most run(F(g)) balls of g never move when the
// bottom of F(g) is g, none otherwise, and no ball of another holder stays. Every other ball
// moves at least once, and a g ball that starts in F(g) and moves must leave F(g) and come
// back: two moves. The extra balls of F(g) are such balls (they lie above a ball that must
// leave), so the solution makes at least total - sum_g (run(F(g)) - extra(F(g))) moves when
// the bottom of F(g) is g, and a group whose F(g) has another bottom contributes at most 0.
// Each contribution is at most max(0, best_g), hence h.
//
// Consistent: a move changes only the two holders it touches. Their terms for other groups stay
// (a ball of another group on top changes neither run nor extra), so only the moved ball's
// group changes; best_g is a maximum of terms that each change by at most one, so h changes by
// at most one per move. Zero exactly when won: every ball then lies in the bottom run of its
// group's best holder.

// One holder's part of the bound: its bottom group + 1 (0 when empty), run - extra, and run.
struct Term {
  int bottom;
  int value;
  int run;
};

Term TermOf(const Layout& layout, uint64_t code) {
  if (code == 0) return {0, 0, 0};
  const int height = layout.Height(code);
  const int bottom = layout.Slot(code, 0);
  // Slots that differ from the bottom ball are the non-zero slots of code ^ (bottom in each).
  const uint64_t ones = layout.SlotOnes(height);
  const uint64_t other = layout.NonZeroSlots(code ^ (ones * static_cast<uint64_t>(bottom))) & ones;
  if (other == 0) return {bottom, height, height};
  const int run = std::countr_zero(other) / layout.bits;
  int others = 0;
  for (uint64_t rest = other; rest != 0; rest &= rest - 1) ++others;
  const int extra = height - run - others;
  return {bottom, run - extra, run};
}

// The term after the top ball (group + 1 = ball) is taken off or put on; height before.
Term AfterTake(Term t, int height, int ball) {
  if (height == 1) return {0, 0, 0};
  if (t.run == height) return {t.bottom, t.value - 1, t.run - 1};
  if (ball == t.bottom) return {t.bottom, t.value + 1, t.run};
  return t;
}
Term AfterPut(Term t, int height, int ball) {
  if (height == 0) return {ball, 1, 1};
  if (ball != t.bottom) return t;
  if (t.run == height) return {t.bottom, t.value + 1, t.run + 1};
  return {t.bottom, t.value - 1, t.run};
}

// Fills best (indexed by group + 1, each at least 0) and returns the bound.
int Bound(const Layout& layout, const uint64_t* codes, int total_balls, std::vector<int>& best) {
  std::fill(best.begin(), best.end(), 0);
  for (int i = 0; i < layout.holders; ++i) {
    const Term t = TermOf(layout, codes[i]);
    if (t.bottom) best[t.bottom] = std::max(best[t.bottom], t.value);
  }
  return total_balls - std::accumulate(best.begin(), best.end(), 0);
}

// Open states by priority, then by lower bound (fewer left to go first), newest first.
class OpenQueue {
 public:
  void Push(int priority, int bound, uint32_t index) {
    if (static_cast<size_t>(priority) >= buckets_.size()) buckets_.resize(priority + 1);
    auto& by_bound = buckets_[priority];
    if (static_cast<size_t>(bound) >= by_bound.size()) by_bound.resize(bound + 1);
    auto& list = by_bound[bound];
    const size_t before = list.capacity();
    list.push_back(index);
    bytes_ += (list.capacity() - before) * sizeof(uint32_t);
    if (priority < priority_ || (priority == priority_ && bound < bound_)) {
      priority_ = priority;
      bound_ = bound;
    }
  }
  // False when empty.
  bool Pop(uint32_t& index, int& priority) {
    for (; static_cast<size_t>(priority_) < buckets_.size(); ++priority_, bound_ = 0) {
      auto& by_bound = buckets_[priority_];
      for (; static_cast<size_t>(bound_) < by_bound.size(); ++bound_) {
        auto& list = by_bound[bound_];
        if (!list.empty()) {
          index = list.back();
          list.pop_back();
          priority = priority_;
          return true;
        }
      }
    }
    return false;
  }
  size_t Bytes() const { return bytes_ + buckets_.capacity() * 64; }

 private:
  std::vector<std::vector<std::vector<uint32_t>>> buckets_;
  int priority_ = 0;
  int bound_ = 0;
  size_t bytes_ = 0;
};

struct Limits {
  size_t max_states;
  size_t max_bytes;
};

struct Outcome {
  enum Kind { Running, Found, Exhausted, OutOfBudget } kind = OutOfBudget;
  std::vector<uint16_t> path;  // moves as (from << 8 | to), holder indices in sorted order
  int bound = 0;               // A*: no solution is shorter than this
  size_t expanded = 0;
  size_t stored = 0;
  size_t peak_bytes = 0;
};

// Best-first search by g * weight_den + h * weight_num; A* when both are 1. Children whose
// g + h reaches `cutoff` are not kept (a solution that long is known already).
class Search {
 public:
  Search(const Layout& layout, int total_balls, int groups, int weight_num, int weight_den,
         int cutoff, Limits limits)
      : layout_(layout),
        total_balls_(total_balls),
        weight_num_(weight_num),
        weight_den_(weight_den),
        cutoff_(cutoff),
        limits_(limits),
        store_(layout.words),
        best_(groups + 1),
        top_(groups + 1),
        codes_(layout.holders),
        child_(layout.holders),
        key_(layout.words),
        heights_(layout.holders),
        tops_(layout.holders),
        terms_(layout.holders),
        first_by_top_(groups + 1),
        next_by_top_(layout.holders) {}

  // Stores the start state; the search then runs in Steps.
  void Begin(const uint64_t* start) {
    layout_.Pack(start, key_.data());
    Add(key_.data(), detail::HashKey(key_.data(), layout_.words), kNoParent, 0, 0,
        Bound(layout_, start, total_balls_, best_));
  }

  // Expands up to `expansions` more states. Running while there is more to do; the outcome
  // (with its figures) once the search has ended.
  Outcome::Kind Step(size_t expansions) {
    uint32_t node = 0;
    int priority = 0;
    while (expansions > 0) {
      if (!queue_.Pop(node, priority)) {
        out_.kind = Outcome::Exhausted;
        Finish(out_);
        return out_.kind;
      }
      Node& current = nodes_[node];
      if (current.closed || Priority(current.g, current.h) != priority) continue;
      current.closed = 1;
      ++out_.expanded;
      --expansions;
      if (weight_num_ == weight_den_) out_.bound = priority;
      const auto found = Expand(node);
      if (found != kNoParent) {
        out_.kind = Outcome::Found;
        out_.path = PathTo(found);
      }
      if (found != kNoParent || budget_out_) {
        Finish(out_);
        return out_.kind;
      }
    }
    return Outcome::Running;
  }

  const Outcome& Result() const { return out_; }
  size_t Bytes() const { return store_.Bytes() + queue_.Bytes() + nodes_.Bytes(); }

 private:
  int Priority(int g, int h) const { return g * weight_den_ + h * weight_num_; }

  // Returns the index of a won child, or kNoParent.
  uint32_t Expand(uint32_t node) {
    const int n = layout_.holders;
    const int words = layout_.words;
    layout_.Unpack(store_.Key(node), codes_.data());
    std::copy(codes_.begin(), codes_.end(), child_.begin());
    int empties = 0;
    for (int i = 0; i < n; ++i) {
      heights_[i] = layout_.Height(codes_[i]);
      tops_[i] = heights_[i] ? layout_.Slot(codes_[i], heights_[i] - 1) : 0;
      terms_[i] = TermOf(layout_, codes_[i]);
      empties += heights_[i] == 0;
    }
    std::fill(top_.begin(), top_.end(), Top{});
    for (int i = empties; i < n; ++i) top_[terms_[i].bottom].Add(terms_[i].value, i);
    const int h_node = nodes_[node].h;
    // The move back to the state this one was reached from finds it closed: not generated.
    const uint32_t parent = nodes_[node].parent;
    const uint64_t* back = parent == kNoParent ? nullptr : store_.Key(parent);
    // Holders with room, listed by their top ball; the first empty holder takes any ball.
    std::fill(first_by_top_.begin(), first_by_top_.end(), -1);
    for (int i = n - 1; i >= empties; --i) {
      if (heights_[i] < layout_.capacity) {
        next_by_top_[i] = first_by_top_[tops_[i]];
        first_by_top_[tops_[i]] = i;
      }
    }
    const uint64_t* parent_key = store_.Key(node);
    const int g = nodes_[node].g + 1;
    // The children first, each with its hash and its slot fetched ahead; then stored in order.
    size_t count = 0;
    for (int from = empties; from < n; ++from) {
      // A holder equal to the one before it makes the same moves.
      if (from > empties && codes_[from] == codes_[from - 1]) continue;
      const int ball = tops_[from];
      const uint64_t from_code = layout_.Pop(codes_[from], heights_[from]);
      const Term from_term = AfterTake(terms_[from], heights_[from], ball);
      // Empty holders sort first and are alike: only the first is a target. A lone ball moved
      // to an empty holder gives the same state again.
      targets_.clear();
      if (empties > 0 && heights_[from] > 1) targets_.push_back(0);
      for (int to = first_by_top_[ball]; to >= 0; to = next_by_top_[to]) {
        // Of equal holders only the first is a target (unless it is the source).
        if (to == from || (to > empties && to - 1 != from && codes_[to] == codes_[to - 1])) {
          continue;
        }
        targets_.push_back(to);
      }
      for (const int to : targets_) {
        const uint64_t to_code = layout_.Push(codes_[to], heights_[to], ball);
        // Only the moved ball's group changes its term of the bound.
        int best = top_[ball].Without(from, to);
        if (from_term.bottom == ball) best = std::max(best, from_term.value);
        const Term to_term = AfterPut(terms_[to], heights_[to], ball);
        if (to_term.bottom == ball) best = std::max(best, to_term.value);
        const int h = h_node - (best - top_[ball].first);
        if (g + h >= cutoff_) continue;
        if (count == kids_.size()) {
          kids_.resize(count + 1);
          kid_keys_.resize((count + 1) * words);
        }
        uint64_t* key = &kid_keys_[count * words];
        ChildKey(parent_key, from, from_code, to, to_code, key);
        if (back != nullptr && std::equal(key, key + words, back)) continue;
        const uint64_t hash = detail::HashKey(key, words);
        store_.Prefetch(hash);
        kids_[count++] = {hash, static_cast<uint16_t>(from << 8 | to), h};
      }
    }
    for (size_t k = 0; k < count; ++k) {
      const Kid& kid = kids_[k];
      const uint32_t child = Add(&kid_keys_[k * words], kid.hash, node, kid.move, g, kid.h);
      if (kid.h == 0 && child != kNoParent) return child;
      if (budget_out_) return kNoParent;
    }
    return kNoParent;
  }

  // The key of codes_ with the source's and the target's new codes, sorted: the target's code
  // only grew and the source's only shrank, so each moves its own way and the rest stays in
  // order. child_ equals codes_ before and after; only the holders between the two moved ones
  // change, so only they are written over the key the state came from.
  void ChildKey(const uint64_t* parent_key, int from, uint64_t from_code, int to, uint64_t to_code,
                uint64_t* key) {
    const int n = layout_.holders;
    child_[from] = from_code;
    int k = to;
    for (; k + 1 < n && child_[k + 1] < to_code; ++k) child_[k] = child_[k + 1];
    child_[k] = to_code;
    int f = from > to && from <= k ? from - 1 : from;
    for (; f > 0 && child_[f - 1] > from_code; --f) child_[f] = child_[f - 1];
    child_[f] = from_code;
    const int lo = std::min(std::min(from, to), f);
    const int hi = std::max(std::max(from, k), to);
    if (layout_.straddles) {
      layout_.Pack(child_.data(), key);
    } else {
      std::copy(parent_key, parent_key + layout_.words, key);
      const uint64_t mask =
          layout_.holder_bits == 64 ? ~uint64_t{0} : (uint64_t{1} << layout_.holder_bits) - 1;
      for (int i = lo; i <= hi; ++i) {
        uint64_t& word = key[layout_.word_of[i]];
        const int shift = layout_.shift_of[i];
        word = (word & ~(mask << shift)) | child_[i] << shift;
      }
    }
    std::copy(codes_.begin() + lo, codes_.begin() + hi + 1, child_.begin() + lo);
  }

  // Stores or improves a state; returns its index, or kNoParent when it was known as good.
  uint32_t Add(const uint64_t* key, uint64_t hash, uint32_t parent, uint16_t move, int g, int h) {
    const auto found = store_.Insert(key, hash);
    const uint32_t index = found.index;
    if (found.inserted) {
      *nodes_.Append() = {parent, move, static_cast<uint16_t>(g), static_cast<uint16_t>(h), 0};
      if (store_.Size() >= limits_.max_states) budget_out_ = true;
      if ((store_.Size() & 1023) == 0 && Bytes() > limits_.max_bytes) budget_out_ = true;
    } else if (Node& known = nodes_[index]; g < known.g && !known.closed) {
      known.parent = parent;
      known.move = move;
      known.g = static_cast<uint16_t>(g);
    } else {
      return kNoParent;
    }
    queue_.Push(Priority(g, h), h, index);
    return index;
  }

  std::vector<uint16_t> PathTo(uint32_t node) const {
    std::vector<uint16_t> path;
    for (; nodes_[node].parent != kNoParent; node = nodes_[node].parent) {
      path.push_back(nodes_[node].move);
    }
    std::reverse(path.begin(), path.end());
    return path;
  }

  void Finish(Outcome& out) const {
    out.stored = store_.Size();
    out.peak_bytes = Bytes();
  }

  const Layout& layout_;
  const int total_balls_;
  const int weight_num_;
  const int weight_den_;
  const int cutoff_;
  const Limits limits_;
  StateStore store_;
  OpenQueue queue_;
  // Per stored state: how it was reached best (parent, move), its cost so far and bound.
  struct Node {
    uint32_t parent;
    uint16_t move;
    uint16_t g;
    uint16_t h;
    uint8_t closed;
  };
  PagedArray<Node> nodes_;
  bool budget_out_ = false;
  Outcome out_;
  std::vector<int> best_;
  // Per group + 1: the three largest terms of holders with that bottom (0 when fewer), and the
  // holders of the first two, so that the best without two given holders is at hand.
  struct Top {
    int first = 0, second = 0, third = 0;
    int first_at = -1, second_at = -1;
    void Add(int value, int at) {
      if (value > first) {
        third = second;
        second = first;
        second_at = first_at;
        first = value;
        first_at = at;
      } else if (value > second) {
        third = second;
        second = value;
        second_at = at;
      } else if (value > third) {
        third = value;
      }
    }
    int Without(int a, int b) const {
      if (first_at != a && first_at != b) return first;
      if (second_at != a && second_at != b) return second;
      return third;
    }
  };
  std::vector<Top> top_;
  std::vector<uint64_t> codes_, child_, key_;
  std::vector<int> heights_, tops_;
  std::vector<Term> terms_;
  std::vector<int> first_by_top_, next_by_top_, targets_;
  // One expansion's children waiting to be stored: hash, move and bound, and their keys.
  struct Kid {
    uint64_t hash;
    uint16_t move;
    int h;
  };
  std::vector<Kid> kids_;
  std::vector<uint64_t> kid_keys_;
};

struct Prepared {
  Layout layout;
  int total_balls = 0;
  int groups = 0;
};

Prepared Prepare(const Board& board) {
  if (auto error = CheckBoard(board); !error.empty()) throw BoardError(error);
  Prepared p;
  int max_group = -1;
  for (const auto& balls : board.holders) {
    p.total_balls += static_cast<int>(balls.size());
    for (int g : balls) max_group = std::max(max_group, g);
  }
  if (board.holders.size() > 255) {
    throw BoardError(std::to_string(board.holders.size()) + " holders, more than 255");
  }
  if (max_group >= 65535) throw BoardError("group id " + std::to_string(max_group) + " too large");
  Layout& l = p.layout;
  l.holders = static_cast<int>(board.holders.size());
  l.capacity = std::min(board.capacity, std::max(p.total_balls, 1));
  l.SetBits(std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(max_group + 1)))));
  if (static_cast<long long>(l.capacity) * l.bits > 64) {
    throw BoardError("capacity " + std::to_string(l.capacity) + " with " +
                     std::to_string(max_group + 1) + " groups needs more than 64 bits per holder");
  }
  l.holder_bits = l.capacity * l.bits;
  l.words = std::max(1, (l.holders * l.holder_bits + 63) / 64);
  l.PlaceHolders();
  p.groups = max_group + 1;
  return p;
}

uint64_t Encode(const Layout& layout, const std::vector<int>& balls) {
  uint64_t code = 0;
  for (size_t i = 0; i < balls.size(); ++i) {
    code = layout.Push(code, static_cast<int>(i), balls[i] + 1);
  }
  return code;
}

// Sorted codes of a board, and for each sorted position the board's holder index.
std::vector<uint64_t> SortedCodes(const Layout& layout, const Board& board,
                                  std::vector<int>* order) {
  std::vector<uint64_t> codes(board.holders.size());
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = Encode(layout, board.holders[i]);
  if (order) {
    order->resize(codes.size());
    std::iota(order->begin(), order->end(), 0);
    std::stable_sort(order->begin(), order->end(),
                     [&](int a, int b) { return codes[a] < codes[b]; });
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

// Replays sorted-order moves on the board to name them by the board's own holder indices.
std::vector<Move> ToBoardMoves(const Layout& layout, Board board,
                               const std::vector<uint16_t>& path) {
  std::vector<Move> moves;
  std::vector<int> order;
  for (uint16_t step : path) {
    SortedCodes(layout, board, &order);
    const Move move{order[step >> 8], order[step & 0xff]};
    Apply(board, move);
    moves.push_back(move);
  }
  return moves;
}

}  // namespace

int LowerBound(const Board& board) {
  const Prepared p = Prepare(board);
  const auto codes = SortedCodes(p.layout, board, nullptr);
  std::vector<int> best(p.groups + 1);
  return Bound(p.layout, codes.data(), p.total_balls, best);
}

struct SolveTask::Impl {
  enum class Phase { Quick, Exact, Done };

  Prepared prepared;
  Board board;
  SolveOptions options;
  std::vector<uint64_t> start;
  std::unique_ptr<Search> search;
  Phase phase = Phase::Done;
  std::vector<uint16_t> path;
  bool have_path = false;
  int cutoff = kUnbounded;
  SolveResult result;

  void Account(const Outcome& out) {
    result.states_expanded += out.expanded;
    result.states_stored += out.stored;
    result.peak_memory_bytes = std::max(result.peak_memory_bytes, out.peak_bytes);
  }

  void StartQuick() {
    phase = Phase::Quick;
    const int weight_num = std::max(10, static_cast<int>(std::lround(options.quick_weight * 10)));
    search = std::make_unique<Search>(
        prepared.layout, prepared.total_balls, prepared.groups, weight_num, 10, kUnbounded,
        Limits{std::min(options.quick_states, options.max_states), options.max_memory_bytes});
    search->Begin(start.data());
  }

  void StartExact() {
    phase = Phase::Exact;
    cutoff = have_path ? static_cast<int>(path.size()) : kUnbounded;
    search.reset();  // the quick search's memory goes first
    search = std::make_unique<Search>(prepared.layout, prepared.total_balls, prepared.groups, 1, 1,
                                      cutoff, Limits{options.max_states, options.max_memory_bytes});
    search->Begin(start.data());
  }

  void Finish() {
    phase = Phase::Done;
    search.reset();
    if (have_path) {
      result.status = SolveStatus::Solved;
      if (result.proven_optimal) result.lower_bound = static_cast<int>(path.size());
    }
  }

  void TakePath(std::vector<uint16_t> found) {
    path = std::move(found);
    have_path = true;
    result.status = SolveStatus::Solved;
    result.moves = ToBoardMoves(prepared.layout, board, path);
  }

  // The search of the current phase has ended with `kind`: what it proved, and what comes next.
  void Ended(Outcome::Kind kind) {
    const Outcome& out = search->Result();
    Account(out);
    if (phase == Phase::Quick) {
      if (kind == Outcome::Exhausted) {
        result.status = SolveStatus::NoSolution;
        Finish();
        return;
      }
      if (kind == Outcome::Found) {
        TakePath(out.path);
        if (static_cast<int>(path.size()) == result.lower_bound) {
          result.proven_optimal = true;
          Finish();
          return;
        }
      }
      if (options.prove_optimal) {
        StartExact();
      } else {
        Finish();
      }
      return;
    }
    if (kind == Outcome::Found) {
      TakePath(out.path);
      result.proven_optimal = true;
    } else if (kind == Outcome::Exhausted) {
      result.proven_optimal = have_path;
      if (!have_path) result.status = SolveStatus::NoSolution;
    } else {
      result.lower_bound = std::max(result.lower_bound, std::min(out.bound, cutoff));
    }
    Finish();
  }
};

SolveTask::SolveTask(const Board& board, const SolveOptions& options)
    : impl_(std::make_unique<Impl>()) {
  const auto started = std::chrono::steady_clock::now();
  Impl& t = *impl_;
  t.prepared = Prepare(board);
  t.board = board;
  t.options = options;
  t.start = SortedCodes(t.prepared.layout, board, nullptr);
  std::vector<int> best(t.prepared.groups + 1);
  t.result.lower_bound = Bound(t.prepared.layout, t.start.data(), t.prepared.total_balls, best);
  if (t.result.lower_bound == 0) {
    t.have_path = true;
    t.result.proven_optimal = true;
    t.Finish();
  } else if (options.quick_states > 0) {
    t.StartQuick();
  } else if (options.prove_optimal) {
    t.StartExact();
  }
  t.result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

SolveTask::~SolveTask() = default;
SolveTask::SolveTask(SolveTask&&) noexcept = default;
SolveTask& SolveTask::operator=(SolveTask&&) noexcept = default;

bool SolveTask::Step(size_t expansions) {
  Impl& t = *impl_;
  if (t.phase == Impl::Phase::Done || expansions == 0) return Done();
  const auto started = std::chrono::steady_clock::now();
  while (expansions > 0 && t.phase != Impl::Phase::Done) {
    const size_t before = t.search->Result().expanded;
    const Outcome::Kind kind = t.search->Step(expansions);
    const size_t used = t.search->Result().expanded - before;
    expansions -= std::min(used, expansions);
    if (kind == Outcome::Running) break;
    t.Ended(kind);
  }
  t.result.seconds +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return Done();
}

bool SolveTask::Done() const {
  return impl_->phase == Impl::Phase::Done;
}

const SolveResult& SolveTask::Result() const {
  return impl_->result;
}

size_t SolveTask::Expanded() const {
  const Impl& t = *impl_;
  return t.result.states_expanded + (t.search ? t.search->Result().expanded : 0);
}

size_t SolveTask::MemoryBytes() const {
  const Impl& t = *impl_;
  return t.search ? t.search->Bytes() : 0;
}

SolveResult Solve(const Board& board, const SolveOptions& options) {
  SolveTask task(board, options);
  task.Step(std::numeric_limits<size_t>::max());
  return task.Result();
}

}  // namespace zorvan::solver
