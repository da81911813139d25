// zorvan_levelgen: writes the shipped level files and their report, solves level files, and
// reports on level files.
//
//   zorvan_levelgen generate [--settings apps/levelgen/settings.json] [--out assets/levels]
//                            [--report docs/levels] [--seed N] [--threads N]
//   zorvan_levelgen solve [--moves] [--capacity 4] [--max-states N] FILE...
//   zorvan_levelgen report [--out DIR] [--seed N] [--threads N] [--capacity 4] FILE...
//   zorvan_levelgen players [--levels assets/levels] [--out docs/levels/players]
//                           [--summary docs/levels/README.md] [--games 200]
//                           [--seed N] [--threads N]
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/levelgen/level_files.h"
#include "apps/levelgen/players_report.h"
#include "apps/levelgen/report.h"
#include "core/solver/generator.h"
#include "core/solver/solver.h"

namespace {

using namespace zorvan::solver;

// Goes to stderr alone when no command is given, and is otherwise appended to the message of an
// InputError about the command line.
constexpr const char* kUsage =
    "usage: zorvan_levelgen generate [--settings FILE] [--out DIR] [--report DIR] [--seed N]\n"
    "                                [--threads N]\n"
    "       zorvan_levelgen solve [--moves] [--capacity N] [--max-states N] FILE...\n"
    "       zorvan_levelgen report [--out DIR] [--seed N] [--threads N] [--capacity N] FILE...\n"
    "       zorvan_levelgen players [--levels DIR] [--out DIR] [--summary FILE] [--games N]\n"
    "                               [--seed N] [--threads N]\n";

// A cursor over the command line, shared by main and the command it picks: main takes the first
// word, and the command's loop goes on from there.
struct Args {
  std::vector<std::string> words;
  size_t at = 0;

  bool More() const { return at < words.size(); }
  // Hands out the next word and steps past it. The loops pass "" as the option because they have
  // just checked More(), so the error can only arise for an option's value.
  std::string Value(const std::string& option) {
    if (at >= words.size()) throw levelgen::InputError(option + " needs a value");
    return words[at++];
  }
  // Accepts a value only if strtoll used all of it: "12x" stops at the x and is refused. Empty
  // text needs its own test, as there the end pointer already stands on the terminator. Since a
  // negative number is refused, Generate can use -1 to mean that no seed was given.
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
  // The line is redrawn with a carriage return, which would only pile up in a log or a pipe.
  if (!isatty(fileno(stderr))) return;
  const int width = 40;
  // With 30 of 120 kept the bar has 40 * 30 / 120 = 10 marks and 30 blanks. A target of 0 shows a
  // full bar and avoids the division. For a positive target, kept must not exceed it, or the count
  // of blanks below turns negative.
  const int filled = target > 0 ? width * kept / target : width;
  std::fprintf(stderr, "\r%-7s [%s%s] %d/%d", mode.c_str(), std::string(filled, '#').c_str(),
               std::string(width - filled, ' ').c_str(), kept, target);
  if (kept >= target) std::fputc('\n', stderr);
  std::fflush(stderr);
}

template <class T>
T Median(std::vector<T> v) {
  // Sorts its own copy, so the caller's order stays. For an even count this takes the upper of the
  // two middle values: 3, 5, 8, 9 gives 8.
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

void PrintSummary(const std::vector<GeneratedMode>& modes, double seconds) {
  // The column widths are repeated in the row format below, and the two must change together to
  // stay aligned.
  fmt::print("{:<8} {:>6} {:>8} {:>8} {:>15} {:>16} {:>7} {:>6} {:>5} {:>10} {:>9}\n", "mode",
             "levels", "colours", "holders", "moves min/med/max", "score min/med/max", "dealt",
             "won", "dupl", "unsolvable", "unproven");
  size_t total = 0;
  for (const auto& m : modes) {
    std::vector<int> colours, holders, lengths;
    std::vector<double> scores;
    for (const auto& level : m.levels) {
      colours.push_back(Colours(level.board));
      scores.push_back(level.rating.score);
      holders.push_back(static_cast<int>(level.board.holders.size()));
      lengths.push_back(static_cast<int>(level.solution.moves.size()));
    }
    auto span = [](const std::vector<int>& v) {
      // On an empty list minmax_element returns the end, which must not be dereferenced.
      if (v.empty()) return std::string("-");
      const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
      // One figure when all are equal, otherwise a range: 4, 4, 4 gives "4" and 3, 5, 4 gives
      // "3-5".
      return *lo == *hi ? std::to_string(*lo) : fmt::format("{}-{}", *lo, *hi);
    };
    const std::string moves =
        lengths.empty()
            ? "-"
            : fmt::format("{}/{}/{}", *std::min_element(lengths.begin(), lengths.end()),
                          Median(lengths), *std::max_element(lengths.begin(), lengths.end()));
    const std::string score =
        scores.empty()
            ? "-"
            : fmt::format("{:.1f}/{:.1f}/{:.1f}", *std::min_element(scores.begin(), scores.end()),
                          Median(scores), *std::max_element(scores.begin(), scores.end()));
    fmt::print("{:<8} {:>6} {:>8} {:>8} {:>15} {:>16} {:>7} {:>6} {:>5} {:>10} {:>9}\n", m.name,
               m.levels.size(), span(colours), span(holders), moves, score, m.dealt, m.already_won,
               m.duplicates, m.unsolvable, m.unproven);
    total += m.levels.size();
  }
  fmt::print("{} levels in {:.1f} s ({:.0f} levels/s)\n", total, seconds,
             seconds > 0 ? total / seconds : 0.0);
}

// Runs in a fixed order: options, settings file, generation, level files, then reports. The level
// files are thus already on disk if writing a report throws.
int Generate(Args& args) {
  std::string settings_path = "apps/levelgen/settings.json";
  std::string out_dir = "assets/levels";
  std::string report_dir = "docs/levels";
  // Stands for "no --seed"; an explicit --seed 0 is different and does override the settings file.
  long long seed = -1;
  GeneratorOptions options;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread.
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  while (args.More()) {
    const std::string option = args.Value("");
    if (option == "--settings") {
      settings_path = args.Value(option);
    } else if (option == "--out") {
      out_dir = args.Value(option);
    } else if (option == "--report") {
      report_dir = args.Value(option);
    } else if (option == "--seed") {
      seed = args.Number(option);
    } else if (option == "--threads") {
      options.threads = static_cast<int>(std::max(1LL, args.Number(option)));
    } else {
      throw levelgen::InputError("generate: unknown option \"" + option + "\"\n" + kUsage);
    }
  }
  // Read only after the whole command line, since --settings may come anywhere in it.
  const levelgen::Settings settings = levelgen::ReadSettings(settings_path);
  options.seed = seed >= 0 ? static_cast<uint64_t>(seed) : settings.seed;
  options.pool = settings.pool;
  options.screen_games = settings.screen_games;
  // At least one verdict game is asked for even if the settings say 0. screen_games keeps its 0,
  // which switches off the players' part further down.
  options.verdict_games = std::max(1, settings.verdict_games);
  options.players_seed = settings.players_seed;
  options.curve.max_shape_run = settings.max_shape_run;
  options.progress = Progress;
  const auto started = std::chrono::steady_clock::now();
  // The solver's Generate, chosen by the types of its arguments, not this function calling itself.
  const auto modes = Generate(settings.modes, options);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::error_code error;
  // The error code only keeps this from throwing and is not read: if the directory is missing
  // afterwards, the first WriteFile reports it.
  std::filesystem::create_directories(out_dir, error);
  bool short_of_levels = false;
  for (size_t m = 0; m < modes.size(); ++m) {
    const std::string base = out_dir + "/" + modes[m].name;
    levelgen::WriteFile(base + ".json", LevelFileText(modes[m]));
    levelgen::WriteFile(base + ".solutions.json", SolutionFileText(modes[m]));
    // Pairs results with plans by index, so modes must hold one entry per plan, in the order of
    // the settings. Falling short stops nothing: the files are still written and the exit status
    // becomes 1.
    if (static_cast<int>(modes[m].levels.size()) < settings.modes[m].settings._targetLevelCount) {
      std::fprintf(stderr, "%s: only %zu of %d levels could be made\n", modes[m].name.c_str(),
                   modes[m].levels.size(), settings.modes[m].settings._targetLevelCount);
      short_of_levels = true;
    }
  }
  levelgen::WriteFile(out_dir + "/LevelTime.json", LevelTimeText(modes));
  PrintSummary(modes, seconds);
  std::vector<levelgen::PlayedMode> played;
  // Without screening games played stays empty, and both the players' report and the summary are
  // skipped.
  if (options.screen_games > 0) {
    for (const auto& m : modes) {
      fmt::print(
          "{}: {} usable boards a weak player can be stuck on within three moves; {} "
          "boards given the players' full verdict, {} levels replaced after it\n",
          m.name, m.traps, m.verdicts, m.replaced);
    }
    for (const auto& mode : modes) {
      levelgen::PlayedMode& p = played.emplace_back(levelgen::PlayedMode{mode.name, {}});
      for (const auto& level : mode.levels) {
        // The players' figures are taken over from the generation run. The score goes through
        // ShownScore first, while the length is the number of moves in the solution.
        p.levels.push_back({level.board, static_cast<int>(level.solution.moves.size()),
                            ShownScore(level.rating.score), level.players, 0});
      }
      // Called once per mode, after the last of its levels is in.
      levelgen::SetAgreed(p);
    }
    // The quoted command uses the values in options, after the floor of one game was applied, so
    // it matches what was run and not just what the settings say.
    levelgen::WritePlayersReport(
        report_dir + "/players", played,
        fmt::format("Made by `zorvan_levelgen generate` (the players' verdict of every level, {} "
                    "games each, seed {}); `zorvan_levelgen players --games {} --seed {}` "
                    "remakes it from `{}`.",
                    options.verdict_games, options.players_seed, options.verdict_games,
                    options.players_seed, out_dir));
  }
  const bool drawn = levelgen::WriteReport(
      report_dir, modes, options.curve,
      fmt::format("Made by `zorvan_levelgen generate` from `{}`, seed {}, {} rated boards per "
                  "level wanted.",
                  settings_path, options.seed, options.pool));
  if (!played.empty()) levelgen::WriteSummary(report_dir + "/README.md", played);
  // Status 1 means the run finished but lacks levels or WriteReport returned false; thrown errors
  // end in main with 2.
  return short_of_levels || !drawn ? 1 : 0;
}

// The report of level files as they are: each level solved and rated, the modes named by the
// files (Easy.json: Easy).
int Report(Args& args) {
  std::string out_dir = "level-report";
  GeneratorOptions options;
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::string> files;
  while (args.More()) {
    const std::string word = args.Value("");
    if (word == "--out") {
      out_dir = args.Value(word);
    } else if (word == "--seed") {
      options.seed = static_cast<uint64_t>(args.Number(word));
    } else if (word == "--threads") {
      options.threads = static_cast<int>(std::max(1LL, args.Number(word)));
    } else if (word == "--capacity") {
      options.capacity = static_cast<int>(args.Number(word));
    } else if (word.rfind("--", 0) == 0) {
      // Searching back from position 0 can match only at the start, so this is a prefix test:
      // "--x" is an unknown option, while "a--b.json" is taken as a file.
      throw levelgen::InputError("report: unknown option \"" + word + "\"\n" + kUsage);
    } else {
      files.push_back(word);
    }
  }
  if (files.empty()) throw levelgen::InputError(std::string("report: no level file\n") + kUsage);
  std::vector<GeneratedMode> modes;
  for (const auto& file : files) {
    GeneratedMode& mode = modes.emplace_back();
    // Drops the directory and the last extension only: "levels/Easy.json" becomes "Easy".
    mode.name = std::filesystem::path(file).stem().string();
    for (auto& level : levelgen::ReadLevelFile(file, options.capacity)) {
      // One bad level ends the whole report, whereas SolveFiles prints the error and goes on.
      if (!level.error.empty()) throw levelgen::InputError(level.error);
      // Only the board is known so far; RateLevels must run before the solution is looked at.
      mode.levels.push_back({std::move(level.board), {}, {}});
    }
  }
  for (auto& mode : modes) {
    RateLevels(mode.levels, options);
    for (size_t i = 0; i < mode.levels.size(); ++i) {
      if (mode.levels[i].solution.status != SolveStatus::Solved) {
        // The number is the place in the file counted from 1, not the level's own "no", which is
        // not carried over into the mode.
        throw levelgen::InputError(
            fmt::format("{}: level {} has no solution the solver found", mode.name, i + 1));
      }
    }
  }
  const bool drawn = levelgen::WriteReport(
      out_dir, modes, options.curve,
      fmt::format("The report of {} level file(s) as they are, rated with seed {}.", files.size(),
                  options.seed));
  for (const auto& mode : modes) {
    fmt::print("{}\n{}\n", mode.name, levelgen::SummaryTable(mode, options.curve));
  }
  return drawn ? 0 : 1;
}

// The shipped levels played by the other players: their figures and what they make of the curve.
int PlayShipped(Args& args) {
  std::string levels_dir = "assets/levels";
  std::string out_dir = "docs/levels/players";
  std::string summary = "docs/levels/README.md";
  int games = 200;
  uint64_t seed = 1;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  while (args.More()) {
    const std::string option = args.Value("");
    if (option == "--levels") {
      levels_dir = args.Value(option);
    } else if (option == "--out") {
      out_dir = args.Value(option);
    } else if (option == "--summary") {
      summary = args.Value(option);
    } else if (option == "--games") {
      // Clamped while still a long long, so a large number becomes 100000 before the cast to int.
      // 0 becomes 1.
      games = static_cast<int>(std::clamp(args.Number(option), 1LL, 100000LL));
    } else if (option == "--seed") {
      seed = static_cast<uint64_t>(args.Number(option));
    } else if (option == "--threads") {
      threads = static_cast<int>(std::clamp(args.Number(option), 1LL, 256LL));
    } else {
      throw levelgen::InputError("players: unknown option \"" + option + "\"\n" + kUsage);
    }
  }
  std::vector<levelgen::PlayedMode> modes;
  for (const char* name : {"Easy", "Normal", "Hard"}) {
    modes.push_back(levelgen::ReadShippedMode(levels_dir, name));
  }
  const auto started = std::chrono::steady_clock::now();
  size_t total = 0;
  // Taken by reference so that what PlayMode fills in is still there when the reports are written
  // from modes.
  for (auto& mode : modes) {
    // Times this mode alone; the clock started before the loop gives the total.
    const auto mode_started = std::chrono::steady_clock::now();
    levelgen::PlayMode(mode, games, seed, threads);
    total += mode.levels.size();
    fmt::print(
        "{}: {} levels in {:.1f} s\n", mode.name, mode.levels.size(),
        std::chrono::duration<double>(std::chrono::steady_clock::now() - mode_started).count());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  fmt::print("{} levels, {} games a level asked, {} threads: {:.1f} s\n", total, games, threads,
             seconds);
  levelgen::WritePlayersReport(
      out_dir, modes,
      fmt::format("Made by `zorvan_levelgen players --games {} --seed {}` from `{}`.", games, seed,
                  levels_dir));
  // An existing summary is updated but a missing one is not created, and --summary "" turns the
  // step off.
  if (!summary.empty() && std::filesystem::exists(summary)) levelgen::WriteSummary(summary, modes);
  return 0;
}

std::string MovesText(const std::vector<Move>& moves) {
  std::string text;
  // Each move brings its own leading space, so the caller adds just a comma: two moves read ", 0>2
  // 1>2".
  for (const auto& m : moves) text += fmt::format(" {}>{}", m.from, m.to);
  return text;
}

// Solves level by level and prints each result as it comes. Bad levels, levels without a solution
// and exhausted budgets are counted together as failures, and none of them stops the run.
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
        // Pushes out the buffered results first, so that the error appears after the levels before
        // it when both streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", level.error.c_str());
        ++failures;
        continue;
      }
      const SolveResult r = Solve(level.board, options);
      // Dividing by 1e6 gives decimal megabytes with a fraction: 52400000 bytes prints as 52.4 MB.
      const std::string effort =
          fmt::format("{} states expanded, {:.3f} s, {:.1f} MB", r.states_expanded, r.seconds,
                      r.peak_memory_bytes / 1e6);
      switch (r.status) {
        case SolveStatus::Solved:
          // A solution not proven shortest still counts as success; the line then gives the lower
          // bound beside the length found.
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
          // Unlike NoSolution, this does not say the level is impossible, only that the search
          // stopped first. The bound tells how long a solution would have to be at least.
          fmt::print("{} level {}: no solution found within the budget (at least {} moves), {}\n",
                     file, level.no, r.lower_bound, effort);
          ++failures;
          break;
      }
    }
  }
  // The count itself is not returned, because an exit status keeps only its low eight bits on
  // POSIX and 256 failures would read as 0.
  return failures ? 1 : 0;
}

}  // namespace

// Takes the first word as the command and leaves the rest in args for it. The exit status is 0 for
// success, 1 when a command ran but fell short, and 2 when it was called wrongly or an error
// stopped it.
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
    if (command == "report") return Report(args);
    if (command == "players") return PlayShipped(args);
    // Thrown inside the try, so an unknown command takes the same path to stderr and status 2 as
    // an error from a command.
    throw levelgen::InputError("unknown command \"" + command + "\"\n" + kUsage);
  } catch (const std::exception& e) {
    // Catches std::exception and not just InputError, so errors from the standard library or the
    // JSON parser also end as one message.
    std::fprintf(stderr, "zorvan_levelgen: %s\n", e.what());
    return 2;
  }
}
