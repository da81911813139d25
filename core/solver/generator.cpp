#include "core/solver/generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>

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
  const int extra = random.Between(s._extraHolderRange.first, s._extraHolderRange.second);
  const int swaps = random.Between(s._targetSwapRange.first, s._targetSwapRange.second);
  Board board = SolvedBoard(groups, extra, options.capacity);
  Scramble(board, swaps, random);
  return board;
}

void SolveAll(std::vector<Candidate>& batch, const GeneratorOptions& options) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < batch.size(); i = next++) {
      if (batch[i].fate == Candidate::ToSolve) {
        batch[i].solution = Solve(batch[i].board, options.solve);
      }
    }
  };
  const int threads = std::clamp(options.threads, 1, 64);
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
}

GeneratedMode GenerateMode(const ModePlan& plan, size_t mode, const GeneratorOptions& options,
                           std::set<std::string>& seen) {
  GeneratedMode out;
  out.name = plan.name;
  const int target = plan.settings._targetLevelCount;
  const uint64_t max_deals = static_cast<uint64_t>(target) * kDealsPerLevel;
  const size_t batch_size = static_cast<size_t>(std::max(64, options.threads * 32));
  std::vector<std::tuple<size_t, size_t, std::string, GeneratedLevel>> kept;
  uint64_t index = 0;
  // The outcome is that of taking the deals one by one in order; batches only let the solving
  // run in parallel, so a deal dealt past the target counts for nothing.
  while (static_cast<int>(kept.size()) < target && index < max_deals) {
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
    SolveAll(batch, options);
    for (auto& c : batch) {
      if (static_cast<int>(kept.size()) >= target) break;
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
          const size_t length = c.solution.moves.size();
          const size_t effort = c.solution.states_expanded;
          kept.emplace_back(length, effort, std::move(c.key),
                            GeneratedLevel{std::move(c.board), std::move(c.solution)});
        }
      }
    }
    if (options.progress) options.progress(plan.name, static_cast<int>(kept.size()), target);
  }
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
           std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
  });
  for (auto& k : kept) out.levels.push_back(std::move(std::get<3>(k)));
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
            ",\"expanded\":" + std::to_string(s.states_expanded) + ",\"moves\":[";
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
