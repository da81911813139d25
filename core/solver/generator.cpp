#include "core/solver/generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>

#include "core/solver/deal.h"

namespace zorvan::solver {
namespace {

constexpr int kDealsPerLevel = 50;

std::string Range(const std::pair<int32_t, int32_t>& r) {
  return "[" + std::to_string(r.first) + ", " + std::to_string(r.second) + "]";
}

struct Candidate {
  enum Fate { Won, Duplicate, ToSolve } fate = ToSolve;
  Board board;
  std::string key;
  SolveResult solution;
};

// Candidate `index` of mode `mode` depends only on the seed and those two numbers.
Board Deal(const Zorvan_LevelGenerator& s, const GeneratorOptions& options, size_t mode,
           uint64_t index) {
  Random random(options.seed ^ (0x2545f4914f6cdd1dull * (mode + 1)) ^
                (0x9e3779b97f4a7c15ull * (index + 1)));
  const int groups = random.Between(s._targetGroupRange.first, s._targetGroupRange.second);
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
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i = next++; i < n; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::clamp(threads, 1, 64); ++t) pool.emplace_back(run);
  run();
  for (auto& t : pool) t.join();
}

std::vector<GeneratedLevel> Lessons(const ModePlan& plan, const GeneratorOptions& options,
                                    std::set<std::string>& seen) {
  std::vector<GeneratedLevel> lessons;
  for (size_t i = 0; i < plan.lessons.size(); ++i) {
    Board board = plan.lessons[i];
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
    for (size_t g = 0; g < balls_of.size(); ++g) {
      if (balls_of[g] != options.capacity) {
        refuse("has " + std::to_string(balls_of[g]) + " balls of colour " + std::to_string(g) +
               ", not " + std::to_string(options.capacity));
      }
    }
    if (IsWon(board)) refuse("is won before any move");
    if (!seen.insert(CanonicalKey(board)).second) refuse("repeats an earlier level");
    GeneratedLevel level{board, Solve(board, options.solve), {}};
    if (level.solution.status != SolveStatus::Solved || !level.solution.proven_optimal) {
      refuse("has no proven shortest solution");
    }
    lessons.push_back(std::move(level));
  }
  return lessons;
}

GeneratedMode GenerateMode(const ModePlan& plan, size_t mode, const GeneratorOptions& options,
                           std::set<std::string>& seen) {
  GeneratedMode out;
  out.name = plan.name;
  out.levels = Lessons(plan, options, seen);
  RateLevels(out.levels, options);
  const int wanted =
      std::max(0, plan.settings._targetLevelCount - static_cast<int>(out.levels.size()));
  const int target = wanted * std::max(1, options.pool);
  const uint64_t max_deals = static_cast<uint64_t>(target) * kDealsPerLevel;
  const size_t batch_size = static_cast<size_t>(std::max(64, options.threads * 32));
  uint64_t index = 0;
  // The outcome is that of taking the deals one by one in order; batches only let the solving
  // run in parallel, so a deal dealt past the target counts for nothing.
  while (static_cast<int>(out.pool.size()) < target && index < max_deals) {
    std::vector<Candidate> batch;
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
      if (static_cast<int>(out.pool.size()) >= target) break;
      ++out.dealt;
      if (c.fate == Candidate::Won) {
        ++out.already_won;
      } else if (c.fate == Candidate::Duplicate) {
        ++out.duplicates;
      } else {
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

  std::vector<size_t> usable;
  std::vector<CurvePoint> points;
  for (size_t i = 0; i < out.pool.size(); ++i) {
    if (out.pool[i].rating.success < plan.min_success) {
      ++out.too_hard;
      continue;
    }
    usable.push_back(i);
    points.push_back(PointOf(out.pool[i]));
  }
  std::vector<CurvePoint> before;
  for (const auto& level : out.levels) before.push_back(PointOf(level));
  for (size_t i : OrderCurve(points, static_cast<size_t>(wanted), before, options.curve)) {
    out.levels.push_back(out.pool[usable[i]]);
  }
  return out;
}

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
  const auto tenths = static_cast<long long>(std::llround(ShownScore(score) * 10));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string Seconds(float seconds) {
  std::string s = std::to_string(static_cast<long long>(seconds));
  return s + ".0";
}

}  // namespace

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
  for (const auto& plan : plans) {
    if (auto error = CheckPlan(plan); !error.empty()) throw std::invalid_argument(error);
  }
  if (options.capacity < 1) throw std::invalid_argument("capacity is less than 1");
  for (const auto& plan : plans) {
    const auto& s = plan.settings;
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
  const int seconds = 30 + 4 * moves;
  return static_cast<float>((seconds + 4) / 5 * 5);
}

std::string LevelFileText(const GeneratedMode& mode) {
  return LevelsText(mode, [](const GeneratedLevel& level, std::string& text) {
    text += "\"map\":[";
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
    if (level.solution.status != SolveStatus::Solved)
      level.solution = Solve(level.board, options.solve);
    if (level.solution.status == SolveStatus::Solved) {
      level.rating = RateLevel(level.board, static_cast<int>(level.solution.moves.size()),
                               options.seed, options.player);
    }
  });
}

CurvePoint PointOf(const GeneratedLevel& level) {
  return {level.rating.score, Colours(level.board), static_cast<int>(level.board.holders.size()),
          static_cast<int>(level.solution.moves.size())};
}

int Colours(const Board& board) {
  int groups = 0;
  for (const auto& balls : board.holders) {
    for (int g : balls) groups = std::max(groups, g + 1);
  }
  return groups;
}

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
