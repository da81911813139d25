/*
 * Orders a pool of boards into levels whose scores climb along a line, and measures how well a
 * finished list does so. OrderCurve gets the ends of the line from TargetRange, then fills one
 * place after another with the cheapest board that the rules admit, never going back on a pick.
 * The rules look at the previous level and at the runs behind it, so that state starts from
 * `before` and is updated after each pick. MeasureCurve works on its own and counts drops, runs,
 * breathers and spikes in a list of levels.
 */
#include "core/solver/curve.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace zorvan::solver {
namespace {

// The pool must hold this many times as many boards as the curve takes at every height of it.
constexpr double kPoolMargin = 1.5;
// What a pick's shape costs beside its distance from the curve (in rises of ten levels).
constexpr double kColoursOffRamp = 3.0;  // per colour squared away from the mode's ramp
constexpr double kColoursChange = 0.5;   // other colours than the level before
constexpr double kHoldersChange = 0.25;  // other holders than the level before
constexpr double kUnusualEmpty = 0.5;    // other empty holders than most levels have
// Levels averaged together when MeasureCurve looks for a falling mean.
constexpr int kBlock = 50;
// How far a score must exceed the middle of the ten before it to count as a spike.
constexpr double kSpike = 15;

// The scores the curve runs between: from the pool's easiest (its lowest hundredth) up to the
// highest score below which the pool still holds kPoolMargin times as many boards as the curve
// asks for, at every height.
std::pair<double, double> TargetRange(std::vector<double> s, size_t count) {
  std::sort(s.begin(), s.end());
  // Skipping the lowest hundredth keeps a few very easy boards from setting the start: with 250
  // boards, the third lowest score is `lo`. The pool must not be empty.
  const size_t first = s.size() / 100;
  const double lo = s[first];
  for (size_t j = s.size(); j-- > first + 1;) {
    const double top = s[j];
    if (top <= lo) break;
    bool enough = true;
    // Twenty windows are tested, all ending at `top` and each reaching lower. A straight climb
    // puts a share of the levels in a window equal to its share of the height: for 100 levels, the
    // top fifth takes 20 and so needs 30 boards.
    for (int k = 1; k <= 20 && enough; ++k) {
      const double x = top - (top - lo) * k / 20;
      const auto have = static_cast<double>(std::upper_bound(s.begin(), s.end(), top) -
                                            std::lower_bound(s.begin(), s.end(), x));
      enough = have >= kPoolMargin * static_cast<double>(count) * (top - x) / (top - lo);
    }
    if (enough) return {lo, top};
  }
  // No height had boards enough, so the line is flat at the easy end.
  return {lo, lo};
}

// Length of the run of equal shown scores that ends the list; 0 for an empty list.
int Run(const std::vector<CurvePoint>& levels) {
  int run = 0;
  for (size_t i = levels.size(); i-- > 0;) {
    if (ShownScore(levels[i].score) != ShownScore(levels.back().score)) break;
    ++run;
  }
  return run;
}

}  // namespace

// Scores that round to the same tenth give the very same double, so callers may compare the
// results with ==: 12.26 and 12.34 both give 12.3.
double ShownScore(double score) {
  return std::round(score * 10) / 10;
}

// Returns indices into `pool`, each at most once, and fewer than `count` when no remaining board
// may stand at some place.
std::vector<size_t> OrderCurve(const std::vector<CurvePoint>& pool, size_t count,
                               const std::vector<CurvePoint>& before, const CurveRules& rules) {
  std::vector<size_t> order;
  count = std::min(count, pool.size());
  if (count == 0) return order;
  using Shape = std::pair<int, int>;  // colours, holders
  // Each shape keeps its boards sorted by score, so the search can start at the target and walk
  // outwards. The index in the pair keeps boards of equal score apart.
  std::map<Shape, std::set<std::pair<double, size_t>>> shapes;
  std::vector<double> scores;
  int least = INT_MAX, most = INT_MIN;
  for (size_t i = 0; i < pool.size(); ++i) {
    shapes[{pool[i].colours, pool[i].holders}].insert({pool[i].score, i});
    scores.push_back(pool[i].score);
    least = std::min(least, pool[i].colours);
    most = std::max(most, pool[i].colours);
  }
  const auto [lo, hi] = TargetRange(scores, count);
  // The rise of ten levels, used as the unit of distance: from 10 to 60 over 101 levels it is 5.
  // The floor keeps the division by it valid when the line is flat.
  const double unit =
      std::max((hi - lo) * 10 / static_cast<double>(std::max<size_t>(count - 1, 1)), 1e-3);
  CurvePoint prev = before.empty() ? CurvePoint{} : before.back();
  bool have_prev = !before.empty();
  bool prev_breather =
      have_prev && rules.breather_every > 0 && before.size() % rules.breather_every == 0;
  int run = Run(before);
  int shape_run = 0;
  for (size_t i = before.size(); i-- > 0;) {
    if (before[i].colours != prev.colours || before[i].holders != prev.holders) break;
    ++shape_run;
  }
  const size_t total = before.size() + count;
  // Whether `next` keeps to the other measures after `last` (breather: lower; after one: higher).
  auto others_fall = [&](const CurvePoint& last, const CurvePoint& next) {
    // A measure of 0 or less in `next` is not compared. The others must fall by more than the
    // margin: with a margin of 0.5, a drop from 3 to 2.4 passes and one to 2.5 does not.
    for (size_t j = 0; j < next.others.size() && j < last.others.size(); ++j) {
      if (next.others[j] > 0 && !(next.others[j] < last.others[j] - rules.breather_margin)) {
        return false;
      }
    }
    return true;
  };

  for (size_t k = 0; k < count; ++k) {
    // Levels are numbered from 1 and `before` is counted in, so the rules by level number carry on
    // across calls.
    const size_t no = before.size() + k + 1;
    const double t = count > 1 ? static_cast<double>(k) / static_cast<double>(count - 1) : 0;
    double target = lo + (hi - lo) * t;
    const double ramp = least + (most - least) * t;
    const bool breather =
        rules.breather_every > 0 && no % rules.breather_every == 0 && k + 1 < count && have_prev;
    // The dip grows with the height reached but has a least size: at 50 on a line from 10, with a
    // share of 0.2 and a least of 5, it is 8 and the target becomes 42.
    if (breather) target -= std::max(rules.breather_least, rules.breather_share * (target - lo));

    // 0: every rule; 1: the score rules given up (not the gentle start); 2: the steps and the
    // gentle start given up too.
    auto fits = [&](const CurvePoint& point, int strictness) {
      // This rule and the one on long pars hold at every strictness, so a place may stay unfilled
      // because of them.
      if (point.trap && static_cast<int>(no) <= rules.trap_free_levels) return false;
      if (rules.long_par > 0 && point.par > rules.long_par &&
          no + static_cast<size_t>(rules.long_par_levels) <= total) {
        return false;
      }
      // Covers the last end_levels places: of 100 levels with end_levels 10, numbers 91 to 100.
      // Breathers are exempt.
      if (rules.end_levels > 0 && strictness < 2 && !breather &&
          no + static_cast<size_t>(rules.end_levels) > total &&
          rules.end_measure < point.others.size() &&
          point.others[rules.end_measure] < rules.end_least) {
        return false;
      }
      if (have_prev && strictness < 2 && static_cast<int>(no) <= rules.gentle_levels &&
          point.par > prev.par + rules.gentle_par_step) {
        return false;
      }
      if (!have_prev || strictness >= 1) return true;
      const double score = point.score;
      const double shown = ShownScore(score), last = ShownScore(prev.score);
      if (breather && (!(shown < last) || !others_fall(prev, point))) return false;
      // The arguments are swapped here: the breather is `prev`, and its measures must lie below
      // those of the new board.
      if (prev_breather && (!(shown > last) || !others_fall(point, prev))) return false;
      // `run` already counts the previous level, so with a plateau of 3 a fourth equal score is
      // refused.
      return shown != last || run < rules.plateau;
    };
    double best_cost = 0;
    const std::pair<double, size_t>* best = nullptr;
    Shape best_shape;
    // Rules are relaxed only after every shape has failed under the stricter set.
    for (int strictness = 0; strictness < 3 && best == nullptr; ++strictness) {
      for (auto& entry : shapes) {
        const Shape& shape = entry.first;
        auto& boards = entry.second;
        if (boards.empty()) continue;
        const auto [colours, holders] = shape;
        if (have_prev && strictness < 2 &&
            (std::abs(colours - prev.colours) > rules.max_step ||
             std::abs(holders - prev.holders) > rules.max_step)) {
          continue;
        }
        if (have_prev && strictness < 2 && rules.max_shape_run > 0 && colours == prev.colours &&
            holders == prev.holders && shape_run >= rules.max_shape_run) {
          continue;
        }
        double shape_cost = kColoursOffRamp * (colours - ramp) * (colours - ramp);
        if (have_prev) {
          shape_cost += (colours != prev.colours) * kColoursChange +
                        (holders != prev.holders) * kHoldersChange;
          // With the step limits given up, the high price per colour or holder still favours
          // shapes near the previous one.
          if (strictness >= 2) {
            shape_cost +=
                100.0 * (std::abs(colours - prev.colours) + std::abs(holders - prev.holders));
          }
        }
        shape_cost += (holders - colours != rules.usual_empty) * kUnusualEmpty;
        auto consider = [&](const std::pair<double, size_t>& board) {
          const double d = (board.first - target) / unit;
          const double cost = d * d + shape_cost;
          // Along one direction the distance from the target only grows, so once a board costs as
          // much as the best, the rest of that walk cannot win. True ends the walk; false, for a
          // board the rules refuse, goes on to the next.
          if (best != nullptr && cost >= best_cost) return true;  // no better this way
          if (!fits(pool[board.second], strictness)) return false;
          best_cost = cost;
          best = &board;
          best_shape = shape;
          return true;
        };
        // Splits the set at the target: the first walk takes scores from it upwards, the second
        // those below it, nearest first.
        const auto at = boards.lower_bound({target, 0});
        for (auto up = at; up != boards.end() && !consider(*up); ++up) {
        }
        for (auto down = std::make_reverse_iterator(at); down != boards.rend() && !consider(*down);
             ++down) {
        }
      }
    }
    if (best == nullptr) break;  // nothing left that may stand here
    // The index is copied first because `best` points into the set, and the erase destroys what it
    // points to.
    const size_t index = best->second;
    shapes[best_shape].erase(*best);
    order.push_back(index);
    // Both runs compare the pick with the level before it, so they must be updated before `prev`
    // is overwritten.
    run = have_prev && ShownScore(pool[index].score) == ShownScore(prev.score) ? run + 1 : 1;
    shape_run =
        have_prev && pool[index].colours == prev.colours && pool[index].holders == prev.holders
            ? shape_run + 1
            : 1;
    prev = pool[index];
    have_prev = true;
    prev_breather = breather;
  }
  return order;
}

CurveFigures MeasureCurve(const std::vector<CurvePoint>& levels, const CurveRules& rules) {
  CurveFigures f;
  f.levels = levels.size();
  if (levels.empty()) return f;
  int plateau = 1, par_run = 1, shape_run = 1;
  f.longest_plateau = f.longest_par_run = f.longest_shape_run = 1;
  for (size_t i = 1; i < levels.size(); ++i) {
    const CurvePoint& a = levels[i - 1];
    const CurvePoint& b = levels[i];
    f.colour_drops += b.colours < a.colours;
    f.colour_big_drops += b.colours < a.colours - rules.max_step;
    f.colour_big_rises += b.colours > a.colours + rules.max_step;
    f.holder_drops += b.holders < a.holders;
    f.holder_big_drops += b.holders < a.holders - rules.max_step;
    f.holder_big_rises += b.holders > a.holders + rules.max_step;
    if (ShownScore(b.score) == ShownScore(a.score)) {
      ++plateau;
    } else {
      // A plateau is judged when the score changes, so the one still open at the end is judged
      // after the loop.
      f.long_plateaus += plateau > rules.plateau;
      plateau = 1;
    }
    f.longest_plateau = std::max(f.longest_plateau, plateau);
    par_run = b.par == a.par ? par_run + 1 : 1;
    f.longest_par_run = std::max(f.longest_par_run, par_run);
    shape_run = b.colours == a.colours && b.holders == a.holders ? shape_run + 1 : 1;
    f.longest_shape_run = std::max(f.longest_shape_run, shape_run);
    f.steep_start +=
        static_cast<int>(i + 1) <= rules.gentle_levels && b.par > a.par + rules.gentle_par_step;
  }
  f.long_plateaus += plateau > rules.plateau;

  // A slot needs a neighbour on both sides, so the last level is not one. Level 10 is levels[9],
  // compared with levels[8] and levels[10].
  for (size_t no = 2; rules.breather_every > 0 && no < levels.size(); ++no) {
    if (no % rules.breather_every != 0) continue;
    ++f.breather_slots;
    const double here = ShownScore(levels[no - 1].score);
    f.breathers += here < ShownScore(levels[no - 2].score) && here < ShownScore(levels[no].score);
  }

  // The negative value means that no block came before. Levels left over after the last full block
  // are not counted: 120 levels give two blocks.
  double previous_block = -1;
  for (size_t start = 0; start + kBlock <= levels.size(); start += kBlock) {
    double sum = 0;
    for (size_t i = start; i < start + kBlock; ++i) sum += levels[i].score;
    const double mean = sum / kBlock;
    f.block_drops += previous_block >= 0 && mean < previous_block;
    previous_block = mean;
  }

  for (size_t i = 10; i < levels.size(); ++i) {
    std::vector<double> recent;
    for (size_t j = i - 10; j < i; ++j) recent.push_back(levels[j].score);
    // Index 5 of ten sorted scores is the upper of the two middle ones. If it is 40, a level
    // counts as a spike above 55.
    std::nth_element(recent.begin(), recent.begin() + 5, recent.end());
    f.spikes += levels[i].score > recent[5] + kSpike;
  }

  // At least one level, so short lists do not divide by zero; 95 levels compare the first 9 with
  // the last 9.
  const size_t tenth = std::max<size_t>(1, levels.size() / 10);
  for (size_t i = 0; i < tenth; ++i) {
    f.first_colours += levels[i].colours;
    f.first_score += levels[i].score;
    f.last_colours += levels[levels.size() - 1 - i].colours;
    f.last_score += levels[levels.size() - 1 - i].score;
  }
  f.first_colours /= static_cast<double>(tenth);
  f.last_colours /= static_cast<double>(tenth);
  f.first_score /= static_cast<double>(tenth);
  f.last_score /= static_cast<double>(tenth);
  return f;
}

}  // namespace zorvan::solver
