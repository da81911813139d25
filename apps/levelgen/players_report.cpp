/*
 * Turns shipped levels and the figures of simulated players into Markdown and TSV. ReadShippedMode
 * loads boards with par and model score but leaves the player figures empty; PlayMode fills them
 * on several threads and ends with SetAgreed, which ranks levels against each other and so needs
 * the whole mode played. The report writers look up a level's figures by position in Players(), so
 * they must run after that. Measures turns a played mode into columns of equal length, which
 * ModeSection and PlayersSummary compare with the same loops. WriteSummary replaces the tail of an
 * existing file, while WritePlayersReport fills a whole folder.
 */
#include "apps/levelgen/players_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <thread>

#include "apps/levelgen/level_files.h"
#include "core/solver/generator.h"

namespace levelgen {
namespace {

using namespace zorvan::solver;

// Length of a block and of the rolling window. Headings and prose below spell out 50 as literal
// text, so a new value means changing those too.
constexpr int kBlock = 50;
// Length of the closing stretch that is compared with the levels before it; "last 100" in the
// tables is literal text as well.
constexpr int kLast = 100;
// WriteSummary finds an earlier summary by this exact text. After a change of wording the old
// section is no longer found, so it stays and the new one is added behind it.
constexpr const char* kSummaryHeading = "## The curve by the players";

int Holders(const Board& b) {
  return static_cast<int>(b.holders.size());
}

int EmptyHolders(const Board& b) {
  return static_cast<int>(
      std::count_if(b.holders.begin(), b.holders.end(), [](const auto& h) { return h.empty(); }));
}

// A measure of each level that the report compares: every player's difficulty, then the agreed
// difficulty, the player model's score and par.
struct Measure {
  std::string name;
  // One entry per level in level order: index i is level i + 1, and all measures of a mode have
  // the same length.
  std::vector<double> values;
};

// Each measure as the tables show it (to one decimal), so that the figures follow from them.
std::vector<Measure> Measures(const PlayedMode& mode) {
  // The order is relied on: players first, at their index in Players(), then agreed, model and
  // par. ModeSection reads agreed at index Players().size(), and PlayersSummary tells players from
  // the rest by the same bound, so a new measure belongs at the end.
  std::vector<Measure> out;
  for (size_t p = 0; p < Players().size(); ++p) {
    Measure& m = out.emplace_back(Measure{Players()[p].name, {}});
    for (const auto& l : mode.levels) m.values.push_back(ShownScore(l.players[p].difficulty));
  }
  Measure agreed{"agreed", {}}, model{"model", {}}, par{"par", {}};
  for (const auto& l : mode.levels) {
    agreed.values.push_back(l.agreed);
    model.values.push_back(l.model);
    par.values.push_back(l.par);
  }
  out.push_back(std::move(agreed));
  out.push_back(std::move(model));
  out.push_back(std::move(par));
  return out;
}

// Mean over the half-open range [from, to), with to cut back to the end of the data. For 120
// levels the block 100 to 150 becomes 100 to 120 and is divided by 20, not 50. An empty range, or
// one starting past the end, gives 0 instead of dividing by zero.
double Mean(const std::vector<double>& v, size_t from, size_t to) {
  to = std::min(to, v.size());
  if (from >= to) return 0;
  return std::accumulate(v.begin() + static_cast<std::ptrdiff_t>(from),
                         v.begin() + static_cast<std::ptrdiff_t>(to), 0.0) /
         static_cast<double>(to - from);
}

// Cells go in unescaped, so a | inside one would split it into two columns.
std::string Row(const std::vector<std::string>& cells) {
  std::string s = "|";
  for (const auto& c : cells) s += " " + c + " |";
  return s + "\n";
}

// n has to match the number of cells in the heading row above: 3 gives |---|---|---|.
std::string Rule(size_t n) {
  std::string s = "|";
  for (size_t i = 0; i < n; ++i) s += "---|";
  return s + "\n";
}

// Lists at most `shown` numbers and then the full count: 35 levels at the default of 30 print the
// first 30, followed by ", … (35 in all)".
std::string Levels(const std::vector<int>& levels, size_t shown = 30) {
  if (levels.empty()) return "none";
  std::string s;
  for (size_t i = 0; i < levels.size() && i < shown; ++i)
    s += (i ? ", " : "") + std::to_string(levels[i]);
  if (levels.size() > shown) s += fmt::format(", … ({} in all)", levels.size());
  return s;
}

// The heading takes its player columns from Players() and the rows take theirs from l.players, so
// the two line up only when every player's figures are there in that order. A new column per
// player has to go into both format strings.
std::string Tsv(const PlayedMode& mode) {
  std::string s = "level\tcolours\tholders\tempty\tpar\tmodel";
  for (const auto& p : Players()) {
    s += fmt::format("\t{0}_win\t{0}_over_par\t{0}_stuck3\t{0}_difficulty", p.name);
  }
  s += "\tagreed\n";
  for (size_t i = 0; i < mode.levels.size(); ++i) {
    const PlayedLevel& l = mode.levels[i];
    s += fmt::format("{}\t{}\t{}\t{}\t{}\t{:.1f}", i + 1, Colours(l.board), Holders(l.board),
                     EmptyHolders(l.board), l.par, l.model);
    for (const auto& f : l.players) {
      s += fmt::format("\t{:.3f}\t{:.2f}\t{:.3f}\t{:.1f}", f.win_rate, f.over_par, f.stuck_early,
                       ShownScore(f.difficulty));
    }
    s += fmt::format("\t{:.1f}\n", ShownScore(l.agreed));
  }
  return s;
}

// Builds one mode's section. Counts of wins and stuck games come straight from LevelFigures, since
// a Measure holds only the difficulty of a player; the curve tables work on the measures alone.
std::string ModeSection(const PlayedMode& mode) {
  const size_t n = mode.levels.size();
  const std::vector<Measure> measures = Measures(mode);
  std::string s = fmt::format("## {} ({} levels)\n\n", mode.name, n);

  // The players' own figures.
  s += Row({"player", "games a level", "mean win rate", "levels won every game", "levels never won",
            "levels with a game stuck within 3 moves", "mean difficulty"});
  s += Rule(7);
  for (size_t p = 0; p < Players().size(); ++p) {
    double win = 0;
    int all = 0, none = 0, stuck = 0;
    for (const auto& l : mode.levels) {
      const LevelFigures& f = l.players[p];
      win += f.win_rate;
      // The comparisons add 0 or 1, so these three count levels, while win sums shares and is
      // divided by n below.
      all += f.wins == f.games;
      none += f.wins == 0;
      stuck += f.stuck_early > 0;
    }
    // The games figure is read from the first level, as PlayMode gives each level the same number.
    // An empty mode prints 0 there and for the win rate.
    s += Row({Players()[p].name, std::to_string(n ? mode.levels[0].players[p].games : 0),
              fmt::format("{:.3f}", n ? win / n : 0), std::to_string(all), std::to_string(none),
              std::to_string(stuck), fmt::format("{:.1f}", Mean(measures[p].values, 0, n))});
  }

  // Agreement.
  s += "\n### Agreement (Spearman rank correlation over the mode's levels)\n\n";
  std::vector<std::string> head{""};
  for (const auto& m : measures) head.push_back(m.name);
  s += Row(head) + Rule(head.size());
  for (const auto& a : measures) {
    std::vector<std::string> row{a.name};
    for (const auto& b : measures)
      row.push_back(fmt::format("{:.2f}", RankCorrelation(a.values, b.values)));
    s += Row(row);
  }

  // Breathers, blocks, the last levels.
  s += "\n### The curve by each measure\n\n";
  s +=
      "A breather: a tenth level easier than both its neighbours (lower, or for `par` shorter). "
      "Blocks: the mean over levels 1–50, 51–100, …; a drop is a block easier than the one before. "
      "Rolling peak: the level that ends the hardest 50 levels in a row.\n\n";
  s += Row({"measure", "breathers", "blocks", "block drops", "rolling-50 peak", "last 100 mean",
            "mean before"});
  s += Rule(7);
  for (const auto& m : measures) {
    int tenth = 0, breathers = 0;
    // Index 9 is level 10. The bound i + 1 < n asks for a neighbour on the right, so a mode of 100
    // levels has 9 candidates: level 100 has nothing after it and is not counted.
    for (size_t i = 9; i + 1 < n; i += 10) {
      ++tenth;
      // Both comparisons are strict, so a level that equals a neighbour is no breather.
      breathers += m.values[i] < m.values[i - 1] && m.values[i] < m.values[i + 1];
    }
    int blocks = 0, drops = 0;
    double before = 0;
    // A short last block counts too: 120 levels give three blocks, the last over 20 levels. The
    // first block has none before it and cannot be a drop.
    for (size_t b = 0; b < n; b += kBlock, ++blocks) {
      const double mean = Mean(m.values, b, b + kBlock);
      drops += b > 0 && mean < before;
      before = mean;
    }
    size_t peak = 0;
    double best = -1e18;
    // end is exclusive, which makes it the one-based number of the window's last level: the first
    // window covers indices 0 to 49 and ends at level 50. The test n >= kBlock keeps end - kBlock
    // from wrapping below zero in a shorter mode, whose peak stays 0.
    for (size_t end = std::min<size_t>(kBlock, n); end <= n && n >= kBlock; ++end) {
      const double mean = Mean(m.values, end - kBlock, end);
      // Strictly greater, so among equally hard windows the earliest is reported.
      if (mean > best) best = mean, peak = end;
    }
    // 500 levels split at 400. With 100 or fewer the split is 0: the last-100 mean covers the
    // whole mode, and the mean before is the 0 that Mean gives for an empty range.
    const size_t split = n > kLast ? n - kLast : 0;
    s += Row({m.name, fmt::format("{} of {}", breathers, tenth), std::to_string(blocks),
              std::to_string(drops), std::to_string(peak),
              fmt::format("{:.1f}", Mean(m.values, split, n)),
              fmt::format("{:.1f}", Mean(m.values, 0, split))});
  }
  s += "\nBlock means (50 levels each):\n\n";
  std::vector<std::string> bhead{"levels"};
  for (const auto& m : measures) bhead.push_back(m.name);
  s += Row(bhead) + Rule(bhead.size());
  for (size_t b = 0; b < n; b += kBlock) {
    // Turns the zero-based b into level numbers: b = 50 prints 51–100, and the last label stops at
    // n.
    std::vector<std::string> row{fmt::format("{}–{}", b + 1, std::min(n, b + kBlock))};
    for (const auto& m : measures)
      row.push_back(fmt::format("{:.1f}", Mean(m.values, b, b + kBlock)));
    s += Row(row);
  }

  // Runs of one shape.
  s += "\n### Runs of one shape (colours and holders)\n\n";
  // Zero-based indices, both inclusive, so the length is to - from + 1.
  struct Run {
    size_t from, to;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < n; ++i) {
    const Board& b = mode.levels[i].board;
    if (!runs.empty()) {
      // Comparing with the run's last level is enough, since equal counts carry over from one
      // level to the next.
      const Board& a = mode.levels[runs.back().to].board;
      if (Colours(a) == Colours(b) && Holders(a) == Holders(b)) {
        runs.back().to = i;
        continue;
      }
    }
    runs.push_back({i, i});
  }
  // Longest first. Runs of equal length come in no set order, as std::sort is not stable.
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.to - a.from > b.to - b.from; });
  s += Row({"levels", "length", "colours", "holders", "agreed at its start", "agreed at its end"});
  s += Rule(6);
  for (size_t r = 0; r < runs.size() && r < 5; ++r) {
    const Run& run = runs[r];
    const auto& v = measures[Players().size()].values;
    // A run over indices 100 to 156 has 57 levels and a tenth of 5, so its start is the mean over
    // 100 to 104 and its end the mean over 152 to 156. Runs under 20 levels use one level at each
    // end; the lower bound of 1 keeps the ranges from being empty.
    const size_t tenth = std::max<size_t>(1, (run.to - run.from + 1) / 10);
    s += Row({fmt::format("{}–{}", run.from + 1, run.to + 1), std::to_string(run.to - run.from + 1),
              std::to_string(Colours(mode.levels[run.from].board)),
              std::to_string(Holders(mode.levels[run.from].board)),
              fmt::format("{:.1f}", Mean(v, run.from, run.from + tenth)),
              fmt::format("{:.1f}", Mean(v, run.to + 1 - tenth, run.to + 1))});
  }
  s += "\n(agreed at the start and end: the mean over the run's first and last tenth.)\n";

  // Traps and losses.
  s += "\n### Traps and losses\n\n";
  for (size_t p = 0; p < Players().size(); ++p) {
    std::vector<int> stuck_all, stuck_some, never;
    for (size_t i = 0; i < n; ++i) {
      const LevelFigures& f = mode.levels[i].players[p];
      // stuck_early is a share of the games: 1 means every game, anything between 0 and 1 goes to
      // the second list, so a level stands in at most one of the two. The list of levels never won
      // is independent and may name the same level again.
      if (f.stuck_early >= 1)
        stuck_all.push_back(static_cast<int>(i + 1));
      else if (f.stuck_early > 0)
        stuck_some.push_back(static_cast<int>(i + 1));
      if (f.wins == 0) never.push_back(static_cast<int>(i + 1));
    }
    s += fmt::format(
        "- {}: stuck within three moves in every game: {}; in some games: {}; never "
        "won: {}\n",
        Players()[p].name, Levels(stuck_all), Levels(stuck_some), Levels(never));
  }

  // By empty holders.
  s += "\n### By empty holders (mean difficulty)\n\n";
  std::vector<std::string> ehead{"empty holders", "levels"};
  for (const auto& m : measures) ehead.push_back(m.name);
  s += Row(ehead) + Rule(ehead.size());
  // Counts from 0 to 4 can get a row; a count that no level has is left out, which also keeps the
  // division below from being by zero.
  for (int e = 0; e <= 4; ++e) {
    std::vector<size_t> at;
    for (size_t i = 0; i < n; ++i) {
      if (EmptyHolders(mode.levels[i].board) == e) at.push_back(i);
    }
    if (at.empty()) continue;
    std::vector<std::string> row{std::to_string(e), std::to_string(at.size())};
    for (const auto& m : measures) {
      double sum = 0;
      for (size_t i : at) sum += m.values[i];
      row.push_back(fmt::format("{:.1f}", sum / static_cast<double>(at.size())));
    }
    s += Row(row);
  }
  return s + "\n";
}

// Levels where the weak player is stuck within three moves, in Easy or the first half of Normal.
std::string Traps(const std::vector<PlayedMode>& modes) {
  std::string s = "## Traps: the weak player stuck within three moves, Easy and Normal 1–500\n\n";
  for (const auto& mode : modes) {
    // Stays 0 for a mode of another name, which is then skipped. Half of an odd number of levels
    // is rounded down.
    size_t upto = 0;
    if (mode.name == "Easy") upto = mode.levels.size();
    if (mode.name == "Normal") upto = mode.levels.size() / 2;
    if (upto == 0) continue;
    std::vector<int> levels;
    for (size_t i = 0; i < upto; ++i) {
      // Takes the first entry of Players() for the weak player, so the order there matters.
      if (mode.levels[i].players.front().stuck_early > 0) levels.push_back(static_cast<int>(i + 1));
    }
    s += fmt::format("- {} 1–{}: {}\n", mode.name, upto, Levels(levels, 60));
  }
  return s + "\n";
}

}  // namespace

std::string PlayersSummary(const std::vector<PlayedMode>& modes) {
  // The heading has to come first: WriteSummary cuts an old summary from there on, so text placed
  // before it would pile up with each run.
  std::string s =
      std::string(kSummaryHeading) + "\n\n" +
      "The curve follows the players' agreed difficulty: each player's difficulty (`weak`, "
      "`greedy`, `beam8`, 200 games a level; see `players/README.md`) as a percentile rank "
      "within the mode (0 its easiest level for that player, 100 its hardest), the three ranks "
      "averaged, so that no player weighs more for a wider spread of difficulties. A breather "
      "is easier than both neighbours for a measure when it is lower, or at 0 (won every game "
      "in par moves). Blocks: levels 1–50, 51–100, …; the rise is a block's mean less the block "
      "before's.\n\n";
  for (const PlayedMode& mode : modes) {
    const size_t n = mode.levels.size();
    const std::vector<Measure> measures = Measures(mode);
    s += fmt::format("### {}\n\n", mode.name);
    s += Row({"measure", "breathers lower than both neighbours", "breathers at 0",
              "blocks easier than the one before", "least block-to-block rise",
              "first block → last block", "last 100 mean", "hardest other 100",
              "levels stuck within 3 moves in a game"});
    s += Rule(9);
    for (size_t k = 0; k < measures.size(); ++k) {
      const std::vector<double>& v = measures[k].values;
      int lower = 0, zero = 0, tenth = 0;
      for (size_t i = 9; i + 1 < n; i += 10) {
        ++tenth;
        const bool below = v[i] < v[i - 1] && v[i] < v[i + 1];
        lower += below;
        // In 12, 0, 0 the middle level is not strictly lower than both neighbours, yet it is at 0
        // and goes into this count. The two counts never share a level.
        zero += !below && v[i] == 0;
      }
      int drops = 0;
      double least = 1e18;
      // Only full blocks are compared here: 120 levels give a single rise, the second block less
      // the first, and the last 20 levels play no part. ModeSection does count such a remainder,
      // so its number of drops can differ.
      for (size_t b = kBlock; b + kBlock <= n; b += kBlock) {
        const double rise = Mean(v, b, b + kBlock) - Mean(v, b - kBlock, b);
        drops += rise < 0;
        least = std::min(least, rise);
      }
      double other = 0;
      // Windows of 100 levels, starting 50 apart, that end no later than where the last 100 begin.
      // With 500 levels b runs from 0 to 300, and the window from 300 stops at 400, so none
      // overlaps the closing stretch.
      for (size_t b = 0; b + size_t{2} * kLast <= n; b += kBlock) {
        other = std::max(other, Mean(v, b, b + kLast));
      }
      // The dash stays for agreed, model and par, which have no games of their own to be stuck in.
      std::string stuck = "–";
      if (k < Players().size()) {
        stuck = std::to_string(
            std::count_if(mode.levels.begin(), mode.levels.end(),
                          [&](const PlayedLevel& l) { return l.players[k].stuck_early > 0; }));
      }
      s += Row({measures[k].name, fmt::format("{} of {}", lower, tenth), std::to_string(zero),
                std::to_string(drops), fmt::format("{:.2f}", least),
                fmt::format("{:.1f} → {:.1f}", Mean(v, 0, kBlock), Mean(v, n - kBlock, n)),
                fmt::format("{:.1f}", Mean(v, n > kLast ? n - kLast : 0, n)),
                fmt::format("{:.1f}", other), stuck});
    }
    s += "\nAgreement (Spearman rank correlation):";
    for (size_t a = 0; a < measures.size(); ++a) {
      // Takes each pair once. Only a = size - 2 has a single partner left, so the full stop lands
      // on the last pair and the others get a comma.
      for (size_t b = a + 1; b < measures.size(); ++b) {
        s += fmt::format(" {}–{} {:.2f}{}", measures[a].name, measures[b].name,
                         RankCorrelation(measures[a].values, measures[b].values),
                         a + 2 == measures.size() ? "." : ",");
      }
    }
    size_t longest = 0, run = 0;
    for (size_t i = 0; i < n; ++i) {
      const bool same = i > 0 &&
                        Colours(mode.levels[i].board) == Colours(mode.levels[i - 1].board) &&
                        Holders(mode.levels[i].board) == Holders(mode.levels[i - 1].board);
      // Length of the run that ends at this level: shapes A, A, B give 1, 2, 1 and a longest run
      // of 2.
      run = same ? run + 1 : 1;
      longest = std::max(longest, run);
    }
    double lost = 0, lost_before = 0;
    int top_par = 0, top_par_before = 0;
    const size_t split = n > kLast ? n - kLast : 0;
    for (size_t i = 0; i < n; ++i) {
      // The last entry of Players() is taken for the beam8 named in the sentence below, so
      // reordering the players would put another's losses under that name.
      const double l = 1 - mode.levels[i].players.back().win_rate;
      (i < split ? lost_before : lost) += l;
      int& top = i < split ? top_par_before : top_par;
      top = std::max(top, mode.levels[i].par);
    }
    s += fmt::format(
        " Longest run of one shape: {} levels. Last 100 levels: beam8 loses {:.1f} % of its "
        "games ({:.1f} % before), longest par {} ({} before).\n\n",
        longest, 100 * lost / static_cast<double>(n - split),
        split ? 100 * lost_before / static_cast<double>(split) : 0.0, top_par, top_par_before);
  }
  s += "## What a returning player meets\n\n"
       "Stored progress is kept by level number, so a returning player goes on at the level "
       "number after the last one completed, in each mode, with the stars stored for every "
       "number. The boards behind the numbers are new: the level they go on with stands at the "
       "same place on the curve (about as hard for its number), but it is another board, often of "
       "another shape; levels already completed show their stars and play their new boards when "
       "opened again; the allowed time follows the new par. Unfinished moves stored for a level "
       "are replayed on its new board only where every one of them is a legal move there; where "
       "they are not, the level starts afresh (a warning in the log says so).\n\n";
  return s;
}

void WriteSummary(const std::string& path, const std::vector<PlayedMode>& modes) {
  // A file that cannot be opened reads as empty text, and the result is then the summary alone.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string readme = text.str();
  // Everything from the heading to the end of the file goes, including anything added behind the
  // summary by hand.
  if (const size_t at = readme.find(kSummaryHeading); at != std::string::npos) readme.resize(at);
  WriteFile(path, readme + PlayersSummary(modes));
}

PlayedMode ReadShippedMode(const std::string& dir, const std::string& name) {
  PlayedMode mode{name, {}};
  const std::string levels_path = dir + "/" + name + ".json";
  const std::string solutions_path = dir + "/" + name + ".solutions.json";
  const std::vector<StoredSolution> solutions = ReadSolutionFile(solutions_path);
  std::vector<FileLevel> levels = ReadLevelFile(levels_path, 4);
  // Levels and solutions are paired by position, so a difference in count is refused before the
  // loop indexes solutions[i].
  if (levels.size() != solutions.size()) {
    throw InputError(fmt::format("{}: {} records for the {} levels of {}", solutions_path,
                                 solutions.size(), levels.size(), levels_path));
  }
  if (levels.empty()) throw InputError(fmt::format("{}: no levels", levels_path));
  for (size_t i = 0; i < levels.size(); ++i) {
    // One bad level stops the whole mode; skipping it would shift the numbers of all levels after
    // it.
    if (!levels[i].error.empty()) throw InputError(levels[i].error);
    // In field order: board, par, model score, then no player figures and an agreed difficulty of
    // 0 until PlayMode runs.
    mode.levels.push_back(
        {std::move(levels[i].board), solutions[i].length, solutions[i].score, {}, 0});
  }
  return mode;
}

void PlayMode(PlayedMode& mode, int games, uint64_t seed, int threads) {
  // Threads draw level indices from this counter. The atomic increment hands out each index once,
  // so no two threads write to the same PlayedLevel and no lock is needed.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < mode.levels.size();) {
      PlayedLevel& l = mode.levels[i];
      // Playing a mode again replaces the figures instead of adding a second set behind them.
      l.players.clear();
      for (const PlayerKind& p : Players()) {
        // Each level gets the same seed and nothing that depends on the thread, so it does not
        // matter which thread plays it.
        l.players.push_back(PlayLevel(p, l.board, l.par, games, seed));
      }
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: 4 threads means 3 in the pool, and 1 or less
  // means none.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The join also makes the workers' writes visible to this thread before SetAgreed reads them.
  for (auto& t : pool) t.join();
  SetAgreed(mode);
}

void SetAgreed(PlayedMode& mode) {
  // Indexed by player and then by level, the other way round from PlayedMode. The at() below
  // throws when a level lacks a player's figures.
  std::vector<std::vector<double>> d(Players().size());
  for (const auto& l : mode.levels) {
    // As the table shows them, so that the agreed column follows from the table.
    for (size_t p = 0; p < d.size(); ++p) d[p].push_back(ShownScore(l.players.at(p).difficulty));
  }
  const std::vector<double> agreed = AgreedDifficulty(d);
  for (size_t i = 0; i < mode.levels.size(); ++i) mode.levels[i].agreed = agreed[i];
}

void WritePlayersReport(const std::string& dir, const std::vector<PlayedMode>& modes,
                        const std::string& origin) {
  // Not looked at: a folder that could not be made shows up when the first WriteFile fails.
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  std::string readme = "# The levels as other players find them\n\n" + origin + "\n\n";
  // This prose restates the players' rules and the weights of the difficulty by hand, so a change
  // to either has to be carried over here.
  readme +=
      "Players (`core/solver/players.h`), every game within 3 × par + 20 moves:\n\n"
      "- `weak`: picks at random among the legal moves, a move onto its own colour four times "
      "and one completing a holder eight times as likely as a move into an empty holder (a stack "
      "of one colour into an empty holder half that), never moves a ball straight back; stuck "
      "when no other move is left.\n"
      "- `greedy`: takes the move after which the board looks best (tallest stacks of one colour "
      "on a holder's bottom, less half a point per ball on another colour, empty and complete "
      "holders counted), a board seen before this game two points worse, ties at random; never "
      "moves a ball straight back.\n"
      "- `beam8`: searches the game one move deeper a step, keeping the 8 best-looking boards "
      "not seen before (ties at random); wins at the first won board; stuck when no unseen "
      "board is left.\n\n"
      "Per level and player: the win rate, the mean moves over par of the won games, the share "
      "of games stuck within three moves, and a difficulty from 0 to 100: 70 × (1 − win rate) + "
      "20 × waste + 10 × stuck share, waste being the mean share of the budget beyond par a game "
      "used (a lost game all of it). A level's agreed difficulty is the mean of the three "
      "players' percentile ranks within the mode (0 the mode's easiest level for that player, "
      "100 its hardest, ties sharing their mean rank), so that each player weighs the same "
      "whatever the spread of its difficulties. `model` is the player model's stored score, `par` "
      "the stored "
      "shortest solution's length. Tables per level: `<mode>.tsv`.\n\n";
  readme += Traps(modes);
  // The tables go out one by one and README.md last, so a failed write leaves the earlier tables
  // in place without a new README.md.
  for (const auto& mode : modes) {
    WriteFile(dir + "/" + mode.name + ".tsv", Tsv(mode));
    readme += ModeSection(mode);
  }
  WriteFile(dir + "/README.md", readme);
}

}  // namespace levelgen
