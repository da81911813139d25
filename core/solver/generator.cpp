/*
 * Builds the levels of each mode and writes them out as text. For one mode, GenerateMode checks
 * and solves the lessons, deals and solves candidates until the pool is full, rates them, has
 * OrderCurve choose and order the levels and, when screening is on, lets Repair exchange levels
 * that the players' full verdict speaks against. The set of keys seen is shared by all modes and
 * filled in deal order, so the order of the plans affects the result. Parallel work goes through
 * ForEach, where each task writes only its own element.
 */
#include "core/solver/generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>

#include "core/solver/deal.h"

namespace zorvan::solver {
namespace {

// Bounds the dealing: a mode stops after 50 deals for each pool board wanted, even when the pool
// isn't full.
constexpr int kDealsPerLevel = 50;
constexpr double kSpike = 15;  // as the curve's figures count a spike

std::string Range(const std::pair<int32_t, int32_t>& r) {
  return "[" + std::to_string(r.first) + ", " + std::to_string(r.second) + "]";
}

// A won board has no key, and only a candidate left at ToSolve gets a solution.
struct Candidate {
  enum Fate { Won, Duplicate, ToSolve } fate = ToSolve;
  Board board;
  std::string key;
  SolveResult solution;
};

// Candidate `index` of mode `mode` depends only on the seed and those two numbers.
Board Deal(const Zorvan_LevelGenerator& s, const GeneratorOptions& options, size_t mode,
           uint64_t index) {
  // Adding 1 keeps mode 0 and index 0 from contributing a zero. The draws below must keep their
  // order, groups, extra holders, swaps, or the same seed gives other boards.
  Random random(options.seed ^ (0x2545f4914f6cdd1dull * (mode + 1)) ^
                (0x9e3779b97f4a7c15ull * (index + 1)));
  const int groups = random.Between(s._targetGroupRange.first, s._targetGroupRange.second);
  // Caps the empty holders by the room left, but never below the range's lower end. With 12
  // holders at most, 10 groups and a range of 1 to 4, a draw of 4 becomes 2.
  const int extra = std::min(random.Between(s._extraHolderRange.first, s._extraHolderRange.second),
                             std::max(options.max_holders - groups, s._extraHolderRange.first));
  const int swaps = random.Between(s._targetSwapRange.first, s._targetSwapRange.second);
  Board board = SolvedBoard(groups, extra, options.capacity);
  Scramble(board, swaps, random);
  return board;
}

// Runs work(i) for every i below n on up to `threads` threads.
template <class Work>
void ForEach(size_t n, int threads, const Work& work) {
  // The shared counter hands out each index once, to whichever thread is free, so the order of the
  // work is not fixed. The calling thread works too, hence the pool starts at 1. All threads must
  // be joined before returning, because they use `next` and `run` by reference.
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i = next++; i < n; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::clamp(threads, 1, 64); ++t) pool.emplace_back(run);
  run();
  for (auto& t : pool) t.join();
}

// The level must be solved already, since its solution's length is passed as par. The figures
// stand in the order of Players(), and other functions compare two levels' figures by that
// position.
std::vector<LevelFigures> PlayAll(const GeneratedLevel& level, int games, uint64_t seed) {
  std::vector<LevelFigures> figures;
  for (const PlayerKind& p : Players()) {
    figures.push_back(
        PlayLevel(p, level.board, static_cast<int>(level.solution.moves.size()), games, seed));
  }
  return figures;
}

std::vector<GeneratedLevel> Lessons(const ModePlan& plan, const GeneratorOptions& options,
                                    std::set<std::string>& seen) {
  std::vector<GeneratedLevel> lessons;
  for (size_t i = 0; i < plan.lessons.size(); ++i) {
    Board board = plan.lessons[i];
    // The options' capacity replaces the lesson's own before any check, so the checks below are
    // made against it.
    board.capacity = options.capacity;
    auto refuse = [&](const std::string& why) {
      throw std::invalid_argument("mode " + plan.name + ": lesson " + std::to_string(i + 1) + " " +
                                  why);
    };
    if (auto error = CheckBoard(board); !error.empty()) refuse(error);
    if (static_cast<int>(board.holders.size()) > options.max_holders)
      refuse("has too many holders");
    std::vector<int> balls_of(static_cast<size_t>(Colours(board)));
    for (const auto& holder : board.holders) {
      for (int g : holder) ++balls_of[static_cast<size_t>(g)];
    }
    // A colour id that is skipped is refused as well: ids 0 and 2 alone make three colours, and
    // colour 1 has 0 balls.
    for (size_t g = 0; g < balls_of.size(); ++g) {
      if (balls_of[g] != options.capacity) {
        refuse("has " + std::to_string(balls_of[g]) + " balls of colour " + std::to_string(g) +
               ", not " + std::to_string(options.capacity));
      }
    }
    if (IsWon(board)) refuse("is won before any move");
    // Also enters the lesson into the shared set, so that no later deal of any mode repeats it.
    if (!seen.insert(CanonicalKey(board)).second) refuse("repeats an earlier level");
    GeneratedLevel level{board, Solve(board, options.solve), {}};
    if (level.solution.status != SolveStatus::Solved || !level.solution.proven_optimal) {
      refuse("has no proven shortest solution");
    }
    lessons.push_back(std::move(level));
  }
  return lessons;
}

// The players' full verdict for every level of `out`, then what it does not bear out mended by
// putting other unused usable boards of the same shape in place, each given the full verdict
// first: breathers that are not easier than both neighbours for every player (the easiest
// boards whose screening is, else a harder neighbour), then levels more than 15 points above the
// median of the ten before them by the agreed difficulty (for a less hard board), then 50-level
// blocks easier than the block before (their easiest level that stands by no breather, for a
// harder board), then runs of one shape whose last quarter is not harder than their first
// (likewise, in the last quarter). No mend may add a spike or a falling block.
void Repair(GeneratedMode& out, const ModePlan& plan, const GeneratorOptions& options,
            const CurveRules& rules, const std::vector<size_t>& usable,
            const std::vector<CurvePoint>& points, std::vector<bool>& used,
            std::vector<size_t>& at_pool) {
  auto& levels = out.levels;
  ForEach(levels.size(), options.threads, [&](size_t i) {
    levels[i].players = PlayAll(levels[i], options.verdict_games, options.players_seed);
  });
  out.verdicts += static_cast<int>(levels.size());
  const size_t lessons = plan.lessons.size();
  const auto every = static_cast<size_t>(std::max(0, options.curve.breather_every));
  // Positions count from 0 and level numbers from 1, so with a breather every 10 levels position 9
  // is the first.
  auto is_breather = [&](size_t at) { return every > 0 && (at + 1) % every == 0; };
  // A board that may stand at `at` beside its neighbours, whatever its difficulty.
  // A breather, its neighbour or a spike may take another shape within a step of both neighbours
  // (another empty holder, say) when the run on either side does not grow too long by it.
  auto may_stand = [&](size_t k, size_t at, bool any_shape = false) {
    const CurvePoint& p = points[k];
    const CurvePoint here = PointOf(levels[at]);
    if (used[k]) return false;
    if (!any_shape && (p.colours != here.colours || p.holders != here.holders)) return false;
    if (any_shape) {
      // Counts the board itself plus the unbroken levels of its shape on both sides, that is, the
      // run that would arise if it were put here.
      size_t run = 1;
      for (size_t n : {at - 1, at + 1}) {
        const CurvePoint near = PointOf(levels[n]);
        if (std::abs(near.colours - p.colours) > rules.max_step ||
            std::abs(near.holders - p.holders) > rules.max_step) {
          return false;
        }
        // Going left, i - 1 wraps to a huge value after position 0, and i < levels.size() then
        // ends the loop.
        for (size_t i = n; i < levels.size() && near.colours == p.colours &&
                           static_cast<int>(levels[i].board.holders.size()) == p.holders &&
                           Colours(levels[i].board) == p.colours;
             i = n < at ? i - 1 : i + 1) {
          ++run;
        }
      }
      if (rules.max_shape_run > 0 && run > static_cast<size_t>(rules.max_shape_run)) return false;
    }
    if (p.trap && static_cast<int>(at + 1) <= rules.trap_free_levels) return false;
    // With 300 levels and long_par_levels 50, position 249 is refused and position 250, the first
    // of the last 50, is allowed.
    if (rules.long_par > 0 && p.par > rules.long_par &&
        at + static_cast<size_t>(rules.long_par_levels) < levels.size()) {
      return false;
    }
    // Looks both ways: the board may not rise too far above the level before it, nor the level
    // after it too far above the board.
    if (static_cast<int>(at + 1) <= rules.gentle_levels &&
        ((at > 0 && p.par > PointOf(levels[at - 1]).par + rules.gentle_par_step) ||
         (at + 1 < levels.size() && PointOf(levels[at + 1]).par > p.par + rules.gentle_par_step))) {
      return false;
    }
    // PointOf puts the model's shown score last in `others`. points[k].score can't serve here, as
    // it holds the agreed difficulty by now.
    const double shown = ShownScore(p.others.back());
    for (size_t n : {at - 1, at + 1}) {
      if (n < levels.size() && ShownScore(levels[n].rating.score) == shown) return false;
    }
    return true;
  };
  // Tries the candidates in order, a batch at a time, until one makes `holds` true.
  auto replace = [&](size_t at, const std::vector<size_t>& candidates, const auto& holds) {
    const size_t batch = static_cast<size_t>(std::max(8, options.threads));
    for (size_t from = 0; from < candidates.size() && from < 8 * batch; from += batch) {
      const size_t to = std::min(candidates.size(), from + batch);
      std::vector<GeneratedLevel> trial(to - from);
      ForEach(trial.size(), options.threads, [&](size_t t) {
        // A copy, so the pool keeps its screening figures while the trial gets the full verdict.
        trial[t] = out.pool[usable[candidates[from + t]]];
        trial[t].players = PlayAll(trial[t], options.verdict_games, options.players_seed);
      });
      out.verdicts += static_cast<int>(trial.size());
      for (size_t t = 0; t < trial.size(); ++t) {
        std::swap(levels[at], trial[t]);
        if (holds()) {
          // The board that is taken out stays marked as used, so it can't return and the mends
          // can't go round in circles.
          used[candidates[from + t]] = true;
          at_pool[at] = candidates[from + t];
          ++out.replaced;
          return true;
        }
        std::swap(levels[at], trial[t]);
      }
    }
    return false;
  };
  // Nearest to `goal` first.
  auto by_goal = [&](std::vector<size_t> ks, double goal) {
    std::sort(ks.begin(), ks.end(), [&](size_t a, size_t b) {
      return std::abs(points[a].score - goal) < std::abs(points[b].score - goal);
    });
    return ks;
  };
  auto by_score = [&](std::vector<size_t> ks, bool rising) {
    std::sort(ks.begin(), ks.end(), [&](size_t a, size_t b) {
      return rising ? points[a].score < points[b].score : points[a].score > points[b].score;
    });
    return ks;
  };

  // When there are no breathers, `every - 1` wraps, but every > 0 is tested before the position is
  // used. The last level has no level after it and is left out.
  for (size_t at = every - 1; every > 0 && at + 1 < levels.size(); at += every) {
    if (at < lessons || BreatherHolds(levels, at)) continue;
    std::vector<size_t> ks;
    for (size_t k = 0; k < usable.size(); ++k) {
      if (!may_stand(k, at, true)) continue;
      // The model's score is compared as shown, then each player's screening. This only selects
      // candidates; BreatherHolds decides on the full verdict.
      bool easier = ShownScore(points[k].others.back()) < ShownScore(levels[at - 1].rating.score) &&
                    ShownScore(points[k].others.back()) < ShownScore(levels[at + 1].rating.score);
      const auto& screen = out.pool[usable[k]].players;
      for (size_t j = 0; j < screen.size() && easier; ++j) {
        const double d = screen[j].difficulty;
        // A difficulty of 0 passes, since nothing can be lower.
        easier = d == 0 || (d < levels[at - 1].players[j].difficulty &&
                            d < levels[at + 1].players[j].difficulty);
      }
      if (easier) ks.push_back(k);
    }
    if (replace(at, by_score(ks, true), [&] { return BreatherHolds(levels, at); })) continue;
    // Else a harder neighbour on each side that the breather is not easier than.
    auto below = [&](size_t n) {
      const GeneratedLevel& b = levels[at];
      if (!(ShownScore(b.rating.score) < ShownScore(levels[n].rating.score))) return false;
      for (size_t p = 0; p < b.players.size(); ++p) {
        const double d = ShownScore(b.players[p].difficulty);
        if (d > 0 && !(d < ShownScore(levels[n].players[p].difficulty))) return false;
      }
      return true;
    };
    for (size_t side : {at - 1, at + 1}) {
      // Lessons, the last level and other breathers are not exchanged for the sake of this one.
      if (side < lessons || side + 1 >= levels.size() || is_breather(side)) continue;
      if (at_pool[side] == SIZE_MAX || below(side)) continue;
      // Harder than the breather by every player's screening, by a margin, and by the model.
      std::vector<size_t> harder;
      for (size_t k = 0; k < usable.size(); ++k) {
        if (!may_stand(k, side, true)) continue;
        bool above = ShownScore(points[k].others.back()) > ShownScore(levels[at].rating.score);
        const auto& screen = out.pool[usable[k]].players;
        for (size_t j = 0; j < screen.size() && above; ++j) {
          const double b = levels[at].players[j].difficulty;
          above = ShownScore(b) == 0 || screen[j].difficulty > b + rules.breather_margin;
        }
        if (above) harder.push_back(k);
      }
      // Aims at the agreed difficulty of the board that goes, to disturb the curve little. Failure
      // is accepted, and the other side still gets its turn.
      replace(side, by_goal(harder, points[at_pool[side]].score), [&] { return below(side); });
    }
  }

  // Replaces one of the three easiest levels of [from, to) that no breather constrains with a
  // harder board (up), or one of the three hardest with an easier one.
  auto mend = [&](size_t from, size_t to, bool up, const auto& better) {
    const std::vector<double> agreed = AgreedOf(levels);
    std::vector<size_t> order;
    // Starts one past the first level after the lessons, which also keeps i - 1 valid.
    for (size_t i = std::max(from, lessons + 1); i < to && i + 1 < levels.size(); ++i) {
      if (is_breather(i) || is_breather(i - 1) || is_breather(i + 1) || at_pool[i] == SIZE_MAX)
        continue;
      order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return up ? agreed[a] < agreed[b] : agreed[a] > agreed[b];
    });
    for (size_t j = 0; j < order.size() && j < 3; ++j) {
      const size_t at = order[j];
      std::vector<size_t> ks;
      for (size_t k = 0; k < usable.size(); ++k) {
        if (may_stand(k, at) && (up ? points[k].score > points[at_pool[at]].score
                                    : points[k].score < points[at_pool[at]].score)) {
          ks.push_back(k);
        }
      }
      // A clear step, not the nearest board.
      const double goal = points[at_pool[at]].score + (up ? 10 : -10);
      if (replace(at, by_goal(ks, goal), better)) return true;
    }
    return false;
  };
  auto raise = [&](size_t from, size_t to, const auto& better) {
    return mend(from, to, true, better);
  };
  auto block_mean = [](const std::vector<double>& v, size_t b) {
    double sum = 0;
    // Needs a whole block of 50; block_drops passes only such blocks.
    for (size_t i = b * 50; i < (b + 1) * 50; ++i) sum += v[i];
    return sum / 50;
  };
  auto block_drops = [&] {
    // Worked out anew at each call, because replace calls this while a trial board stands among
    // the levels.
    const std::vector<double> agreed = AgreedOf(levels);
    std::vector<size_t> drops;
    // A last block of fewer than 50 levels is not compared: with 120 levels only positions 50 to
    // 99 are held against 0 to 49.
    for (size_t b = 1; (b + 1) * 50 <= levels.size(); ++b) {
      if (block_mean(agreed, b) < block_mean(agreed, b - 1)) drops.push_back(b);
    }
    return drops;
  };
  // Levels far above the median of the ten before them.
  auto spikes = [&] {
    const std::vector<double> agreed = AgreedOf(levels);
    std::vector<size_t> out_of_line;
    for (size_t i = 10; i < levels.size(); ++i) {
      std::vector<double> recent(agreed.begin() + static_cast<std::ptrdiff_t>(i - 10),
                                 agreed.begin() + static_cast<std::ptrdiff_t>(i));
      // Element 5 of ten is the upper of the two middle values. For 1 to 10 it is 6, so a level
      // counts as a spike above 21.
      std::nth_element(recent.begin(), recent.begin() + 5, recent.end());
      if (agreed[i] > recent[5] + kSpike) out_of_line.push_back(i);
    }
    return out_of_line;
  };
  auto breathers_hold = [&](size_t i) {
    // A new board at i can upset a breather next to it as well as one at i itself.
    for (size_t b : {i - 1, i, i + 1}) {
      if (b >= lessons && b + 1 < levels.size() && is_breather(b) && !BreatherHolds(levels, b)) {
        return false;
      }
    }
    return true;
  };
  // Each position gets one attempt, so a spike that no board mends doesn't use up the rounds.
  std::set<size_t> tried;
  for (int round = 0; round < 100; ++round) {
    const std::vector<size_t> found = spikes();
    size_t at = SIZE_MAX;
    for (size_t i : found) {
      if (!tried.count(i) && at_pool[i] != SIZE_MAX && !is_breather(i)) {
        at = i;
        break;
      }
    }
    if (at == SIZE_MAX) break;
    tried.insert(at);
    std::vector<size_t> ks;
    for (size_t k = 0; k < usable.size(); ++k) {
      if (may_stand(k, at, true) && points[k].score < points[at_pool[at]].score) ks.push_back(k);
    }
    // Taken before any trial, as the mark that a replacement may not exceed.
    const size_t drops = block_drops().size();
    // Near the median of the ten before.
    const std::vector<double> agreed = AgreedOf(levels);
    std::vector<double> recent(agreed.begin() + static_cast<std::ptrdiff_t>(at - 10),
                               agreed.begin() + static_cast<std::ptrdiff_t>(at));
    std::nth_element(recent.begin(), recent.begin() + 5, recent.end());
    // The goal lies 5 above the median and a spike begins at more than 15 above it: for a median
    // of 20, boards near 25 come first. A board stays only if there are fewer spikes than before,
    // no more falling blocks, and the breathers around it still hold.
    replace(at, by_goal(ks, recent[5] + 5), [&] {
      return spikes().size() < found.size() && block_drops().size() <= drops && breathers_hold(at);
    });
  }

  for (int round = 0; round < 60; ++round) {
    const std::vector<size_t> drops = block_drops();
    if (drops.empty()) break;
    const size_t b = drops.front();
    const std::vector<double> was = AgreedOf(levels);
    // A replacement need only narrow this gap, not close it, so several rounds may work on the
    // same block. The loop ends at the first round that finds no such board.
    const double gap = block_mean(was, b - 1) - block_mean(was, b);
    const size_t spiky = spikes().size();
    if (!raise(b * 50, (b + 1) * 50, [&] {
          const std::vector<double> now = AgreedOf(levels);
          return block_mean(now, b - 1) - block_mean(now, b) < gap &&
                 block_drops().size() <= drops.size() && spikes().size() <= spiky;
        })) {
      break;
    }
  }

  // Runs of one shape of 20 levels and more rise from their first quarter to their last.
  auto quarter_rise = [&](size_t from, size_t to) {
    const std::vector<double> agreed = AgreedOf(levels);
    // A run of 20 gives quarters of 5. Runs under 4 levels would divide by zero, so callers test
    // the length first.
    const size_t q = (to - from) / 4;
    double first = 0, last = 0;
    for (size_t i = 0; i < q; ++i) first += agreed[from + i], last += agreed[to - 1 - i];
    return (last - first) / static_cast<double>(q);
  };
  for (size_t from = 0; from < levels.size();) {
    // The end of the run stays right during the rounds below, because mend only puts in boards of
    // the same shape.
    size_t to = from + 1;
    while (to < levels.size() && Colours(levels[to].board) == Colours(levels[from].board) &&
           levels[to].board.holders.size() == levels[from].board.holders.size()) {
      ++to;
    }
    for (int round = 0; round < 8 && to - from >= 20 && quarter_rise(from, to) <= 0; ++round) {
      const double rise = quarter_rise(from, to);
      const size_t drops = block_drops().size(), spiky = spikes().size();
      const auto better = [&] {
        return quarter_rise(from, to) > rise && block_drops().size() <= drops &&
               spikes().size() <= spiky;
      };
      // Raising the last quarter is tried first, then easing the first quarter.
      if (!raise(to - (to - from) / 4, to, better) &&
          !mend(from, from + (to - from) / 4, false, better)) {
        break;
      }
    }
    from = to;
  }
}

GeneratedMode GenerateMode(const ModePlan& plan, size_t mode, const GeneratorOptions& options,
                           std::set<std::string>& seen) {
  GeneratedMode out;
  out.name = plan.name;
  out.levels = Lessons(plan, options, seen);
  RateLevels(out.levels, options);
  // Lessons count towards the mode's number of levels, so only the rest is picked from the pool.
  const int wanted =
      std::max(0, plan.settings._targetLevelCount - static_cast<int>(out.levels.size()));
  // With 100 levels, 4 of them lessons, and a pool factor of 3, the target is 96 * 3 = 288 boards,
  // from at most 14400 deals.
  const int target = wanted * std::max(1, options.pool);
  const uint64_t max_deals = static_cast<uint64_t>(target) * kDealsPerLevel;
  const size_t batch_size = static_cast<size_t>(std::max(64, options.threads * 32));
  uint64_t index = 0;
  // The outcome is that of taking the deals one by one in order; batches only let the solving
  // run in parallel, so a deal dealt past the target counts for nothing.
  while (static_cast<int>(out.pool.size()) < target && index < max_deals) {
    std::vector<Candidate> batch;
    // Finds repeats inside the batch. `seen` can't do that yet, as it is only filled when the
    // batch's results are counted below.
    std::set<std::string> batch_keys;
    while (batch.size() < batch_size && index < max_deals) {
      Candidate& c = batch.emplace_back();
      c.board = Deal(plan.settings, options, mode, index++);
      if (IsWon(c.board)) {
        c.fate = Candidate::Won;
        continue;
      }
      c.key = CanonicalKey(c.board);
      if (seen.count(c.key) || !batch_keys.insert(c.key).second) c.fate = Candidate::Duplicate;
    }
    ForEach(batch.size(), options.threads, [&](size_t i) {
      if (batch[i].fate == Candidate::ToSolve) {
        batch[i].solution = Solve(batch[i].board, options.solve);
      }
    });
    for (auto& c : batch) {
      // Deals past the target leave no trace in the counts or in `seen`, so the batch size doesn't
      // show in the outcome.
      if (static_cast<int>(out.pool.size()) >= target) break;
      ++out.dealt;
      if (c.fate == Candidate::Won) {
        ++out.already_won;
      } else if (c.fate == Candidate::Duplicate) {
        ++out.duplicates;
      } else {
        // Boards that prove unsolvable or unproven are remembered too, so a repeat counts as a
        // duplicate and isn't solved again.
        seen.insert(c.key);
        if (c.solution.status != SolveStatus::Solved) {
          ++out.unsolvable;
        } else if (!c.solution.proven_optimal) {
          ++out.unproven;
        } else {
          out.pool.push_back({std::move(c.board), std::move(c.solution), {}});
        }
      }
    }
    if (options.progress) {
      options.progress(plan.name, static_cast<int>(out.pool.size()), target);
    }
  }
  RateLevels(out.pool, options);

  // From here on k is a position in `usable`, and `points`, `used` and the values in `at_pool` go
  // by it too; usable[k] is the place in out.pool. Mixing the two picks the wrong board.
  std::vector<size_t> usable;
  for (size_t i = 0; i < out.pool.size(); ++i) {
    if (out.pool[i].rating.success < plan.min_success) {
      ++out.too_hard;
      continue;
    }
    usable.push_back(i);
  }
  // Without screening games the curve goes by the model's score alone, and Repair is not run.
  const bool screened = options.screen_games > 0;
  ForEach(usable.size(), options.threads, [&](size_t k) {
    GeneratedLevel& level = out.pool[usable[k]];
    level.trap = plan.trap_free_levels > 0 && CanBeStuckEarly(level.board);
    if (screened) level.players = PlayAll(level, options.screen_games, options.players_seed);
  });
  std::vector<CurvePoint> points;
  std::vector<int> pars;
  for (size_t i : usable) {
    out.traps += out.pool[i].trap;
    points.push_back(PointOf(out.pool[i]));
    pars.push_back(points.back().par);
  }
  if (screened) {
    std::vector<GeneratedLevel> played;
    played.reserve(usable.size());
    for (size_t i : usable) played.push_back(out.pool[i]);
    const std::vector<double> agreed = AgreedOf(played);
    // `played` was filled in the order of `usable`, so the same k fits both lists.
    for (size_t k = 0; k < points.size(); ++k) points[k].score = agreed[k];
  }
  CurveRules rules = options.curve;
  rules.trap_free_levels = plan.trap_free_levels;
  if (screened && plan.end_levels > 0) {
    rules.end_levels = plan.end_levels;
    // The players' difficulties come before the model's score in `others`, so this is the last
    // player and not the model.
    rules.end_measure = Players().size() - 1;
    rules.end_least = plan.end_difficulty;
  }
  if (plan.long_par_levels > 0 && !pars.empty()) {
    std::sort(pars.begin(), pars.end());
    // The value at 99 percent of the sorted pars. Of 300 boards it is the one at index 297, so at
    // most two are longer.
    rules.long_par = pars[pars.size() * 99 / 100];
    rules.long_par_levels = plan.long_par_levels;
  }
  std::vector<CurvePoint> before;
  for (const auto& level : out.levels) {
    before.push_back(PointOf(level));
    if (screened) before.back().score = 0;  // the lessons come before everything
  }
  std::vector<bool> used(usable.size(), false);
  std::vector<size_t> at_pool(out.levels.size(), SIZE_MAX);  // pool points of the levels
  for (size_t k : OrderCurve(points, static_cast<size_t>(wanted), before, rules)) {
    // A copy, because Repair still draws on the whole pool.
    out.levels.push_back(out.pool[usable[k]]);
    at_pool.push_back(k);
    used[k] = true;
  }
  if (!screened) return out;
  Repair(out, plan, options, rules, usable, points, used, at_pool);
  return out;
}

// Writes the frame that the level and solution files share; `each` appends one level's fields
// after its number, with no comma at the end.
template <class Each>
std::string LevelsText(const GeneratedMode& mode, Each&& each) {
  std::string text = "{\"levels\":[";
  for (size_t i = 0; i < mode.levels.size(); ++i) {
    text += i ? ",\n" : "\n";
    text += "{\"no\":" + std::to_string(i + 1) + ",";
    each(mode.levels[i], text);
    text += "}";
  }
  text += "\n]}\n";
  return text;
}

std::string ScoreText(double score) {
  // Going through whole tenths, 4.1 becomes 41 and is written as 4 and 1.
  const auto tenths = static_cast<long long>(std::llround(ShownScore(score) * 10));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Drops any fraction, which loses nothing for AllowedSeconds, whose results are whole multiples of
// 5.
std::string Seconds(float seconds) {
  std::string s = std::to_string(static_cast<long long>(seconds));
  return s + ".0";
}

}  // namespace

// Returns the text of the first fault found, or an empty string for a plan that passes.
std::string CheckPlan(const ModePlan& plan) {
  const auto& s = plan.settings;
  auto bad = [&](const char* field, const std::string& what) {
    return "mode " + plan.name + ": " + field + " " + what;
  };
  for (auto [field, range, least] :
       {std::tuple{Zorvan_LevelGenerator::TARGET_SWAP_RANGE, s._targetSwapRange, 0},
        std::tuple{Zorvan_LevelGenerator::TARGET_GROUP_RANGE, s._targetGroupRange, 1},
        std::tuple{Zorvan_LevelGenerator::EXTRA_HOLDER_RANGE, s._extraHolderRange, 0}}) {
    if (range.first < least || range.second < range.first) {
      return bad(field, Range(range) + " is not a range from " + std::to_string(least) + " up");
    }
  }
  if (s._targetGroupRange.second + s._extraHolderRange.second > 255) {
    return bad(Zorvan_LevelGenerator::EXTRA_HOLDER_RANGE, "makes more than 255 holders");
  }
  if (s._targetLevelCount < 0) {
    return bad(Zorvan_LevelGenerator::TARGET_LEVEL_COUNT,
               std::to_string(s._targetLevelCount) + " is negative");
  }
  if (plan.name.empty()) return "a mode without a name";
  return {};
}

std::vector<GeneratedMode> Generate(const std::vector<ModePlan>& plans,
                                    const GeneratorOptions& options) {
  // All plans are checked before any dealing, so a bad last plan doesn't fail after the long work
  // on the others.
  for (const auto& plan : plans) {
    if (auto error = CheckPlan(plan); !error.empty()) throw std::invalid_argument(error);
  }
  if (options.capacity < 1) throw std::invalid_argument("capacity is less than 1");
  for (const auto& plan : plans) {
    const auto& s = plan.settings;
    // The largest group count must fit with the fewest empty holders. Deal depends on this to stay
    // within max_holders, since it never goes below that lower end.
    if (s._targetGroupRange.second + s._extraHolderRange.first > options.max_holders) {
      throw std::invalid_argument("mode " + plan.name + ": more than " +
                                  std::to_string(options.max_holders) + " holders");
    }
  }
  std::set<std::string> seen;
  std::vector<GeneratedMode> modes;
  for (size_t m = 0; m < plans.size(); ++m) {
    modes.push_back(GenerateMode(plans[m], m, options, seen));
  }
  return modes;
}

float AllowedSeconds(int moves) {
  // Rounds up to a multiple of 5: 18 moves give 102 seconds, and 106 / 5 * 5 makes 105.
  const int seconds = 30 + 4 * moves;
  return static_cast<float>((seconds + 4) / 5 * 5);
}

std::string LevelFileText(const GeneratedMode& mode) {
  return LevelsText(mode, [](const GeneratedLevel& level, std::string& text) {
    text += "\"map\":[";
    // An empty holder is written as an empty list, so the number of holders survives.
    for (size_t h = 0; h < level.board.holders.size(); ++h) {
      text += h ? ",{\"values\":[" : "{\"values\":[";
      const auto& balls = level.board.holders[h];
      for (size_t i = 0; i < balls.size(); ++i) {
        text += (i ? "," : "") + std::to_string(balls[i]);
      }
      text += "]}";
    }
    text += "]";
  });
}

std::string SolutionFileText(const GeneratedMode& mode) {
  return LevelsText(mode, [](const GeneratedLevel& level, std::string& text) {
    const auto& s = level.solution;
    text += "\"length\":" + std::to_string(s.moves.size()) +
            ",\"optimal\":" + (s.proven_optimal ? "true" : "false") +
            ",\"expanded\":" + std::to_string(s.states_expanded) +
            ",\"score\":" + ScoreText(level.rating.score) + ",\"moves\":[";
    for (size_t i = 0; i < s.moves.size(); ++i) {
      text += (i ? ",[" : "[") + std::to_string(s.moves[i].from) + "," +
              std::to_string(s.moves[i].to) + "]";
    }
    text += "]";
  });
}

std::string LevelTimeText(const std::vector<GeneratedMode>& modes) {
  std::string text = "{";
  for (size_t m = 0; m < modes.size(); ++m) {
    // The leading 0.0 fills index 0, so that a level's number is also its index in the list.
    text += (m ? ",\n\"" : "\n\"") + modes[m].name + "\":[0.0";
    for (const auto& level : modes[m].levels) {
      text += "," + Seconds(AllowedSeconds(static_cast<int>(level.solution.moves.size())));
    }
    text += "]";
  }
  text += "\n}\n";
  return text;
}

void RateLevels(std::vector<GeneratedLevel>& levels, const GeneratorOptions& options) {
  ForEach(levels.size(), options.threads, [&](size_t i) {
    auto& level = levels[i];
    // Solves only what isn't solved yet. A level that stays unsolved keeps the rating it had.
    if (level.solution.status != SolveStatus::Solved)
      level.solution = Solve(level.board, options.solve);
    if (level.solution.status == SolveStatus::Solved) {
      level.rating = RateLevel(level.board, static_cast<int>(level.solution.moves.size()),
                               options.seed, options.player);
    }
  });
}

CurvePoint PointOf(const GeneratedLevel& level) {
  CurvePoint p{level.rating.score,
               Colours(level.board),
               static_cast<int>(level.board.holders.size()),
               static_cast<int>(level.solution.moves.size()),
               {},
               level.trap};
  // Without player figures `others` stays empty. With them the model's shown score must come last,
  // where Repair reads it.
  if (!level.players.empty()) {
    for (const LevelFigures& f : level.players) p.others.push_back(f.difficulty);
    p.others.push_back(ShownScore(level.rating.score));
  }
  return p;
}

std::vector<double> AgreedOf(const std::vector<GeneratedLevel>& levels) {
  // One row for each player and one column for each level; a missing figure counts as 0, which
  // keeps the rows equally long.
  std::vector<std::vector<double>> d(Players().size());
  for (const auto& level : levels) {
    for (size_t p = 0; p < d.size(); ++p) {
      d[p].push_back(p < level.players.size() ? ShownScore(level.players[p].difficulty) : 0);
    }
  }
  return AgreedDifficulty(d);
}

// False at either end of the list, where a neighbour is missing. Comparisons are strict and on
// shown values, so 12.04 is not easier than 12.0, as both show 12.0. A player's difficulty that
// shows as 0 passes against any neighbour.
bool BreatherHolds(const std::vector<GeneratedLevel>& levels, size_t at) {
  if (at == 0 || at + 1 >= levels.size()) return false;
  const GeneratedLevel& b = levels[at];
  for (const GeneratedLevel* n : {&levels[at - 1], &levels[at + 1]}) {
    if (!(ShownScore(b.rating.score) < ShownScore(n->rating.score))) return false;
    for (size_t p = 0; p < b.players.size() && p < n->players.size(); ++p) {
      const double d = ShownScore(b.players[p].difficulty);
      if (d > 0 && !(d < ShownScore(n->players[p].difficulty))) return false;
    }
  }
  return true;
}

// The highest id plus one, so unused ids below it count as well; 0 for a board without balls.
int Colours(const Board& board) {
  int groups = 0;
  for (const auto& balls : board.holders) {
    for (int g : balls) groups = std::max(groups, g + 1);
  }
  return groups;
}

// Sorting the holders gives the same key for any order of them, but colours keep their ids, unlike
// in SameGame. The comma after each ball keeps 1,12 apart from 11,2.
std::string CanonicalKey(const Board& board) {
  auto holders = board.holders;
  std::sort(holders.begin(), holders.end());
  std::string key = std::to_string(board.capacity);
  for (const auto& balls : holders) {
    key += '|';
    for (int g : balls) key += std::to_string(g) + ',';
  }
  return key;
}

}  // namespace zorvan::solver
