// zorvan_levelgen: writes the shipped level files, and solves level files.
//
//   zorvan_levelgen generate [--settings apps/levelgen/settings.json] [--out assets/levels]
//                            [--seed N] [--threads N]
//   zorvan_levelgen solve [--moves] [--capacity 4] [--max-states N] FILE...
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "apps/levelgen/level_files.h"
#include "core/solver/generator.h"
#include "core/solver/solver.h"

namespace {

using namespace zorvan::solver;

constexpr const char* kUsage =
    "usage: zorvan_levelgen generate [--settings FILE] [--out DIR] [--seed N] [--threads N]\n"
    "       zorvan_levelgen solve [--moves] [--capacity N] [--max-states N] FILE...\n";

struct Args {
  std::vector<std::string> words;
  size_t at = 0;

  bool More() const { return at < words.size(); }
  std::string Value(const std::string& option) {
    if (at >= words.size()) throw levelgen::InputError(option + " needs a value");
    return words[at++];
  }
  long long Number(const std::string& option) {
    const std::string text = Value(option);
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < 0) {
      throw levelgen::InputError(option + " wants a whole number from 0, not \"" + text + "\"");
    }
    return n;
  }
};

// Dropped to one line on a terminal only.
void Progress(const std::string& mode, int kept, int target) {
  if (!isatty(fileno(stderr))) return;
  const int width = 40;
  const int filled = target > 0 ? width * kept / target : width;
  std::fprintf(stderr, "\r%-7s [%s%s] %d/%d", mode.c_str(), std::string(filled, '#').c_str(),
               std::string(width - filled, ' ').c_str(), kept, target);
  if (kept >= target) std::fputc('\n', stderr);
  std::fflush(stderr);
}

template <class T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

void PrintSummary(const std::vector<GeneratedMode>& modes, double seconds) {
  fmt::print("{:<8} {:>6} {:>8} {:>8} {:>15} {:>7} {:>6} {:>5} {:>10} {:>9}\n", "mode", "levels",
             "colours", "holders", "moves min/med/max", "dealt", "won", "dupl", "unsolvable",
             "unproven");
  size_t total = 0;
  for (const auto& m : modes) {
    std::vector<int> colours, holders, lengths;
    for (const auto& level : m.levels) {
      int groups = 0;
      for (const auto& balls : level.board.holders) {
        for (int g : balls) groups = std::max(groups, g + 1);
      }
      colours.push_back(groups);
      holders.push_back(static_cast<int>(level.board.holders.size()));
      lengths.push_back(static_cast<int>(level.solution.moves.size()));
    }
    auto span = [](const std::vector<int>& v) {
      if (v.empty()) return std::string("-");
      const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
      return *lo == *hi ? std::to_string(*lo) : fmt::format("{}-{}", *lo, *hi);
    };
    const std::string moves =
        lengths.empty()
            ? "-"
            : fmt::format("{}/{}/{}", *std::min_element(lengths.begin(), lengths.end()),
                          Median(lengths), *std::max_element(lengths.begin(), lengths.end()));
    fmt::print("{:<8} {:>6} {:>8} {:>8} {:>15} {:>7} {:>6} {:>5} {:>10} {:>9}\n", m.name,
               m.levels.size(), span(colours), span(holders), moves, m.dealt, m.already_won,
               m.duplicates, m.unsolvable, m.unproven);
    total += m.levels.size();
  }
  fmt::print("{} levels in {:.1f} s ({:.0f} levels/s)\n", total, seconds,
             seconds > 0 ? total / seconds : 0.0);
}

int Generate(Args& args) {
  std::string settings_path = "apps/levelgen/settings.json";
  std::string out_dir = "assets/levels";
  long long seed = -1;
  GeneratorOptions options;
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  while (args.More()) {
    const std::string option = args.Value("");
    if (option == "--settings") {
      settings_path = args.Value(option);
    } else if (option == "--out") {
      out_dir = args.Value(option);
    } else if (option == "--seed") {
      seed = args.Number(option);
    } else if (option == "--threads") {
      options.threads = static_cast<int>(std::max(1LL, args.Number(option)));
    } else {
      throw levelgen::InputError("generate: unknown option \"" + option + "\"\n" + kUsage);
    }
  }
  const levelgen::Settings settings = levelgen::ReadSettings(settings_path);
  options.seed = seed >= 0 ? static_cast<uint64_t>(seed) : settings.seed;
  options.progress = Progress;
  const auto started = std::chrono::steady_clock::now();
  const auto modes = Generate(settings.modes, options);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::error_code error;
  std::filesystem::create_directories(out_dir, error);
  bool short_of_levels = false;
  for (size_t m = 0; m < modes.size(); ++m) {
    const std::string base = out_dir + "/" + modes[m].name;
    levelgen::WriteFile(base + ".json", LevelFileText(modes[m]));
    levelgen::WriteFile(base + ".solutions.json", SolutionFileText(modes[m]));
    if (static_cast<int>(modes[m].levels.size()) < settings.modes[m].settings._targetLevelCount) {
      std::fprintf(stderr, "%s: only %zu of %d levels could be made\n", modes[m].name.c_str(),
                   modes[m].levels.size(), settings.modes[m].settings._targetLevelCount);
      short_of_levels = true;
    }
  }
  levelgen::WriteFile(out_dir + "/LevelTime.json", LevelTimeText(modes));
  PrintSummary(modes, seconds);
  return short_of_levels ? 1 : 0;
}

std::string MovesText(const std::vector<Move>& moves) {
  std::string text;
  for (const auto& m : moves) text += fmt::format(" {}>{}", m.from, m.to);
  return text;
}

int SolveFiles(Args& args) {
  bool show_moves = false;
  int capacity = 4;
  SolveOptions options;
  std::vector<std::string> files;
  while (args.More()) {
    const std::string word = args.Value("");
    if (word == "--moves") {
      show_moves = true;
    } else if (word == "--capacity") {
      capacity = static_cast<int>(args.Number(word));
    } else if (word == "--max-states") {
      options.max_states = static_cast<size_t>(args.Number(word));
    } else if (word.rfind("--", 0) == 0) {
      throw levelgen::InputError("solve: unknown option \"" + word + "\"\n" + kUsage);
    } else {
      files.push_back(word);
    }
  }
  if (files.empty()) throw levelgen::InputError(std::string("solve: no level file\n") + kUsage);
  int failures = 0;
  for (const auto& file : files) {
    for (const auto& level : levelgen::ReadLevelFile(file, capacity)) {
      if (!level.error.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", level.error.c_str());
        ++failures;
        continue;
      }
      const SolveResult r = Solve(level.board, options);
      const std::string effort =
          fmt::format("{} states expanded, {:.3f} s, {:.1f} MB", r.states_expanded, r.seconds,
                      r.peak_memory_bytes / 1e6);
      switch (r.status) {
        case SolveStatus::Solved:
          fmt::print("{} level {}: {} moves, {}, {}{}\n", file, level.no, r.moves.size(),
                     r.proven_optimal
                         ? "shortest"
                         : fmt::format("not proven shortest (at least {})", r.lower_bound),
                     effort, show_moves ? "," + MovesText(r.moves) : "");
          break;
        case SolveStatus::NoSolution:
          fmt::print("{} level {}: no solution, {}\n", file, level.no, effort);
          ++failures;
          break;
        case SolveStatus::BudgetExhausted:
          fmt::print("{} level {}: no solution found within the budget (at least {} moves), {}\n",
                     file, level.no, r.lower_bound, effort);
          ++failures;
          break;
      }
    }
  }
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args args{std::vector<std::string>(argv + 1, argv + argc)};
  if (!args.More()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const std::string command = args.Value("");
    if (command == "generate") return Generate(args);
    if (command == "solve") return SolveFiles(args);
    throw levelgen::InputError("unknown command \"" + command + "\"\n" + kUsage);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvan_levelgen: %s\n", e.what());
    return 2;
  }
}
