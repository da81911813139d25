/*
 * Reports on generated levels: for each mode a table, a gnuplot script and a picture, then one
 * README.md with summary figures and a check of the player model. WriteReport drives it all in an
 * order that matters, because the script reads the table by column number and gnuplot needs both
 * on disk. SummaryTable measures the curve of the chosen levels, while ModelCheck also correlates
 * scores with board figures over the dealt pool where there is one. When gnuplot is missing or
 * fails, only the pictures suffer: the text is still written and the failure comes back as false.
 */
#include "apps/levelgen/report.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "apps/levelgen/level_files.h"

namespace levelgen {
namespace {

using namespace zorvan::solver;

// Takes a copy, so that sorting leaves the caller's level order alone. An even count gives the
// upper of the two middle values: 1, 2, 3, 4 gives 3. Empty input gives T{}, which is 0 for
// numbers.
template <class T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

// The format gets least, median and most, in that order. fmt::runtime puts its check off until the
// call, so a format that does not suit T throws then instead of failing to compile.
template <class T>
std::string Span(const std::vector<T>& v, const char* format) {
  if (v.empty()) return "-";
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return fmt::format(fmt::runtime(format), *lo, Median(v), *hi);
}

// Ranks from 1, ties sharing the mean of their ranks.
std::vector<double> Ranks(const std::vector<double>& v) {
  // Indices are sorted rather than values, so that each rank can be written back to its own
  // position.
  std::vector<size_t> order(v.size());
  for (size_t i = 0; i < v.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> rank(v.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    // Positions i to j hold equal values with ranks i + 1 to j + 1, whose mean is (i + j + 2) / 2.
    // For 5, 1, 5 the 1 gets rank 1, and both fives, with i = 1 and j = 2, get 2.5.
    for (size_t k = i; k <= j; ++k) rank[order[k]] = (static_cast<double>(i + j) + 2) / 2;
    i = j + 1;
  }
  return rank;
}

// Spearman's rank correlation; 0 when either side does not vary.
double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
  // The ordinary correlation formula applied to the ranks, which stays right with ties. b must be
  // as long as a, since a's size bounds the loops.
  const auto ra = Ranks(a), rb = Ranks(b);
  const double n = static_cast<double>(a.size());
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += ra[i] / n, mb += rb[i] / n;
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    sab += (ra[i] - ma) * (rb[i] - mb);
    saa += (ra[i] - ma) * (ra[i] - ma);
    sbb += (rb[i] - mb) * (rb[i] - mb);
  }
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// The result refers into mode and must not outlive it.
const std::vector<GeneratedLevel>& Sample(const GeneratedMode& mode) {
  return mode.pool.empty() ? mode.levels : mode.pool;
}

std::string Tsv(const GeneratedMode& mode) {
  // PlotScript addresses these columns by number (2 score, 7 par, 8 colours, 9 holders, 10 empty),
  // so moving one means changing the script too. The leading # makes gnuplot take the heading as a
  // comment.
  std::string text = "# no\tscore\twon\tover_par\tundos\trestarts\tpar\tcolours\tholders\tempty\n";
  for (size_t i = 0; i < mode.levels.size(); ++i) {
    const auto& level = mode.levels[i];
    const CurvePoint p = PointOf(level);
    const auto& r = level.rating;
    // Empty holders are worked out as holders less colours, here and in the other tables of this
    // report, not counted on the board.
    text += fmt::format("{}\t{:.1f}\t{:.3f}\t{:.2f}\t{:.2f}\t{:.2f}\t{}\t{}\t{}\t{}\n", i + 1,
                        ShownScore(r.score), r.success, r.moves_over_par, r.undos, r.restarts,
                        p.par, p.colours, p.holders, p.holders - p.colours);
  }
  return text;
}

std::string PlotScript(const GeneratedMode& mode, const CurveRules& rules) {
  const std::string& m = mode.name;
  const size_t n = mode.levels.size();
  // Starting at 1 keeps the colours axis, whose top is most_holders, from shrinking to [0:0] when
  // there are no levels.
  int most_par = 1, most_holders = 1;
  for (const auto& level : mode.levels) {
    most_par = std::max(most_par, static_cast<int>(level.solution.moves.size()));
    most_holders = std::max(most_holders, static_cast<int>(level.board.holders.size()));
  }
  // The arguments are used by position, so a new one is best added at the end. gnuplot's "every"
  // counts points from 0: a breather_every of 10 becomes every 10::9 and marks points 9, 19, 29,
  // which are levels 10, 20, 30. With a breather_every of 0 the two std::max calls still give a
  // valid step of 1 and start of 0.
  std::string gp = fmt::format(
      "# The {0} levels by level number: the player model's difficulty score (breathers marked),\n"
      "# par (the shortest solution), colours and holders. Written by zorvan_levelgen; run as\n"
      "# gnuplot {0}.gp in this folder, or gnuplot -e \"dir='FOLDER'\" FOLDER/{0}.gp.\n"
      "if (!exists(\"dir\")) dir = \".\"\n"
      "data = dir.\"/{0}.tsv\"\n"
      "set terminal pngcairo size 1200,1000 font \"DejaVu Sans,11\"\n"
      "set output dir.\"/{0}.png\"\n"
      "set datafile separator \"\\t\"\n"
      "set multiplot layout 4,1 title \"{0}: {1} levels\" font \"DejaVu Sans,14\"\n"
      "set lmargin 12\n"
      "set rmargin 3\n"
      "set tmargin 0.5\n"
      "set bmargin 0.5\n"
      "set grid xtics ytics\n"
      "set xrange [0:{2}]\n"
      "set format x \"\"\n"
      "set key top left\n"
      "set ylabel \"difficulty score\"\n"
      "set yrange [0:*]\n"
      "plot data using 1:2 with lines lw 1 lc rgb \"#c0392b\" title \"score\", \\\n"
      "     data using 1:2 every {3}::{4} with points pt 7 ps 0.5 lc rgb \"#1f618d\" "
      "title \"breathers (every {3}th level)\"\n"
      "set ylabel \"par (moves)\"\n"
      "set yrange [0:{5}]\n"
      "plot data using 1:7 with points pt 7 ps 0.3 lc rgb \"#7d3c98\" notitle\n"
      "set ylabel \"colours\"\n"
      "set yrange [0:{6}]\n"
      "plot data using 1:8 with steps lw 2 lc rgb \"#117a65\" notitle\n"
      "set ylabel \"holders\"\n"
      "set xlabel \"level\"\n"
      "set bmargin 3\n"
      "set format x \"%g\"\n"
      "set yrange [0:{7}]\n"
      "plot data using 1:9 with steps lw 2 lc rgb \"#b9770e\" title \"holders\", \\\n"
      "     data using 1:10 with steps lw 2 lc rgb \"#5d6d7e\" title \"empty holders\"\n"
      "unset multiplot\n",
      m, n, n + 1, std::max(1, rules.breather_every), std::max(0, rules.breather_every - 1),
      most_par + 5, most_holders, most_holders + 2);
  return gp;
}

// gnuplot on the script; false (and a line saying why) when it cannot run or fails.
bool RunGnuplot(const std::string& dir, const std::string& script) {
  std::string quoted;
  // Inside a single-quoted gnuplot string a quote is written twice, so a folder named it's becomes
  // it''s.
  for (char c : dir) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  // argv wants writable char pointers, so each argument lives in a string of its own until the
  // call is done. No shell is involved, so spaces in the paths need no further quoting. Setting
  // dir through -e makes the script skip its default of the current folder.
  std::string program = "gnuplot", e = "-e", define = "dir='" + quoted + "'", path = script;
  char* argv[] = {program.data(), e.data(), define.data(), path.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp looks gnuplot up on PATH and returns the error number itself, which is why
  // strerror gets rc and not errno.
  const int rc = posix_spawnp(&pid, "gnuplot", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    std::fprintf(stderr,
                 "zorvan_levelgen: cannot run gnuplot (%s): %s not drawn; "
                 "scripts/install-deps installs it\n",
                 std::strerror(rc), script.c_str());
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait before the child ends; the wait is then simply repeated.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal has no exit code, so WIFEXITED has to be asked first.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "zorvan_levelgen: gnuplot failed on %s\n", script.c_str());
    return false;
  }
  return true;
}

std::string ModelCheck(const std::vector<GeneratedMode>& modes) {
  std::string text =
      "## The player model against the solver\n\n"
      "Games won within the move budget (twice par and ten moves), per shipped level; the longest "
      "quarter is the quarter of the mode's levels with the longest shortest solutions.\n\n"
      "| mode | games won (mean) | least | levels won in under half the games | longest quarter: "
      "games won | moves over par (won games) | undos a game | restarts a game |\n"
      "|---|---|---|---|---|---|---|---|\n";
  for (const auto& m : modes) {
    // The least value and the means below need at least one level.
    if (m.levels.empty()) continue;
    std::vector<double> won;
    double over = 0, undos = 0, restarts = 0;
    int under_half = 0;
    std::vector<std::pair<int, double>> by_par;
    for (const auto& level : m.levels) {
      const auto& r = level.rating;
      won.push_back(r.success);
      over += r.moves_over_par, undos += r.undos, restarts += r.restarts;
      under_half += r.success < 0.5;
      by_par.emplace_back(static_cast<int>(level.solution.moves.size()), r.success);
    }
    // Orders by par and then by share won, so among levels of equal par at the edge of the
    // quarter, those won more often get in.
    std::sort(by_par.begin(), by_par.end());
    // Rounded down, but at least one: 10 levels give 2, and 3 levels give 1.
    const size_t quarter = std::max<size_t>(1, by_par.size() / 4);
    double long_won = 0;
    for (size_t i = by_par.size() - quarter; i < by_par.size(); ++i) long_won += by_par[i].second;
    const double n = static_cast<double>(m.levels.size());
    double mean = 0;
    for (double w : won) mean += w / n;
    text += fmt::format("| {} | {:.0f} % | {:.0f} % | {} | {:.0f} % | {:.1f} | {:.2f} | {:.2f} |\n",
                        m.name, 100 * mean, 100 * *std::min_element(won.begin(), won.end()),
                        under_half, 100 * long_won / static_cast<double>(quarter), over / n,
                        undos / n, restarts / n);
  }
  text +=
      "\nRank correlation (Spearman) of the score with each figure, over every rated board of the "
      "mode (the dealt pool the levels were chosen from, or the levels themselves):\n\n"
      "| mode | boards | par | colours | holders | empty holders |\n|---|---|---|---|---|---|\n";
  // Holds the sum of scores and the number of boards per shape, gathered over all modes together.
  // The map's order, colours first, lets the table below be written row by row.
  std::map<std::pair<int, int>, std::pair<double, int>> by_shape;  // colours, empty
  for (const auto& m : modes) {
    const auto& sample = Sample(m);
    std::vector<double> score, par, colours, holders, empty;
    for (const auto& level : sample) {
      const CurvePoint p = PointOf(level);
      score.push_back(p.score);
      par.push_back(p.par);
      colours.push_back(p.colours);
      holders.push_back(p.holders);
      empty.push_back(p.holders - p.colours);
      auto& cell = by_shape[{p.colours, p.holders - p.colours}];
      cell.first += p.score;
      ++cell.second;
    }
    text += fmt::format("| {} | {} | {:.2f} | {:.2f} | {:.2f} | {:.2f} |\n", m.name, sample.size(),
                        RankCorrelation(score, par), RankCorrelation(score, colours),
                        RankCorrelation(score, holders), RankCorrelation(score, empty));
  }
  // With no boards at all the least stays above the most, so the column loops do not run.
  int least_empty = 1 << 30, most_empty = 0;
  for (const auto& entry : by_shape) {
    least_empty = std::min(least_empty, entry.first.second);
    most_empty = std::max(most_empty, entry.first.second);
  }
  text +=
      "\nMean score by colours and empty holders over the same boards (how many in brackets):\n\n"
      "| colours |";
  for (int e = least_empty; e <= most_empty; ++e) text += fmt::format(" {} empty |", e);
  text += "\n|---|";
  for (int e = least_empty; e <= most_empty; ++e) text += "---|";
  // No colour count is -1, so the first entry opens a row. That one entry writes the whole row for
  // its colours, and the others with the same colours are passed over.
  int row = -1;
  for (const auto& entry : by_shape) {
    if (entry.first.first != row) {
      row = entry.first.first;
      text += fmt::format("\n| {} |", row);
      for (int e = least_empty; e <= most_empty; ++e) {
        // Uses find because [] would add an empty cell to the map while it is being walked, and
        // the mean would then divide by a count of 0.
        const auto it = by_shape.find({row, e});
        text += it == by_shape.end()
                    ? std::string(" |")
                    : fmt::format(" {:.1f} ({}) |", it->second.first / it->second.second,
                                  it->second.second);
      }
    }
  }
  return text + "\n";
}

}  // namespace

std::string SummaryTable(const GeneratedMode& mode, const CurveRules& rules) {
  std::vector<CurvePoint> points;
  std::vector<int> colours, holders, par;
  std::vector<double> score, won;
  std::map<int, int> empty;
  for (const auto& level : mode.levels) {
    const CurvePoint p = PointOf(level);
    points.push_back(p);
    colours.push_back(p.colours);
    holders.push_back(p.holders);
    par.push_back(p.par);
    // Passed through ShownScore as in the level table, whereas points keeps what PointOf gave for
    // MeasureCurve.
    score.push_back(ShownScore(p.score));
    won.push_back(100 * level.rating.success);
    ++empty[p.holders - p.colours];
  }
  const CurveFigures f = MeasureCurve(points, rules);
  std::string empties;
  // The map is sorted by key, so the cell reads upwards by empty holders, such as "1: 40, 2: 60".
  for (auto [e, count] : empty)
    empties += fmt::format("{}{}: {}", empties.empty() ? "" : ", ", e, count);
  std::string t = "| figure | value |\n|---|---|\n";
  auto row = [&](const std::string& what, const std::string& value) {
    t += "| " + what + " | " + value + " |\n";
  };
  row("levels", std::to_string(f.levels));
  row("colours: least / median / most", Span(colours, "{} / {} / {}"));
  row("colours: mean of the first and of the last tenth",
      fmt::format("{:.2f} → {:.2f}", f.first_colours, f.last_colours));
  row("holders: least / median / most", Span(holders, "{} / {} / {}"));
  row("levels by empty holders", empties);
  row("par (shortest solution): least / median / most", Span(par, "{} / {} / {}"));
  row("difficulty score: least / median / most", Span(score, "{:.1f} / {:.1f} / {:.1f}"));
  row("difficulty score: mean of the first and of the last tenth",
      fmt::format("{:.1f} → {:.1f}", f.first_score, f.last_score));
  row("games the player model won: least / median / most",
      Span(won, "{:.0f} % / {:.0f} % / {:.0f} %"));
  row("colour drops (fewer colours than the level before)", std::to_string(f.colour_drops));
  row("colour drops by more than one", std::to_string(f.colour_big_drops));
  row("colour rises by more than one", std::to_string(f.colour_big_rises));
  row("holder drops", std::to_string(f.holder_drops));
  row("holder drops by more than one", std::to_string(f.holder_big_drops));
  row("holder rises by more than one", std::to_string(f.holder_big_rises));
  row("longest run of one score (one decimal)", std::to_string(f.longest_plateau));
  row(fmt::format("runs of one score longer than {} levels", rules.plateau),
      std::to_string(f.long_plateaus));
  row("longest run of one par", std::to_string(f.longest_par_run));
  row(fmt::format("breathers: levels numbered a multiple of {} easier than both neighbours",
                  rules.breather_every),
      fmt::format("{} of {}", f.breathers, f.breather_slots));
  // The 50 here and the 15 and 10 of the next row are fixed text, unlike the labels built from
  // rules, so they have to be kept in step with MeasureCurve.
  row("blocks of 50 levels easier on average than the block before", std::to_string(f.block_drops));
  row("spikes: more than 15 points above the median of the 10 levels before",
      std::to_string(f.spikes));
  row(fmt::format("levels up to {} whose par rises by more than {}", rules.gentle_levels,
                  rules.gentle_par_step),
      std::to_string(f.steep_start));
  // A mode with no boards counted as dealt leaves out both rows, so tables of different modes can
  // differ in length.
  if (mode.dealt > 0) {
    row("boards dealt / already won / repeats / unsolvable / not proven shortest",
        fmt::format("{} / {} / {} / {} / {}", mode.dealt, mode.already_won, mode.duplicates,
                    mode.unsolvable, mode.unproven));
    row("rated boards to choose from / left out as too hard for the model",
        fmt::format("{} / {}", mode.pool.size(), mode.too_hard));
  }
  return t;
}

bool WriteReport(const std::string& dir, const std::vector<GeneratedMode>& modes,
                 const CurveRules& rules, const std::string& origin) {
  // Not looked at: if the folder is missing after this, the first WriteFile is where it shows.
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  std::string readme = "# The levels, as the player model sees them\n\n" + origin +
                       "\n\nThe difficulty score is the player model's (`core/solver/"
                       "player_model.h`): each level is played many times by a player who sees "
                       "two moves ahead, likes filling a holder with its own colour and freeing "
                       "a holder or a colour, picks at random between equally good moves, makes "
                       "a careless move now and then, sometimes undoes a move that made the "
                       "board look worse and starts again at a dead end. 0: every game won in "
                       "par moves without an undo; 100: no game won within the budget.\n";
  bool drawn = true;
  for (const auto& m : modes) {
    const std::string base = dir + "/" + m.name;
    WriteFile(base + ".tsv", Tsv(m));
    WriteFile(base + ".gp", PlotScript(m, rules));
    // The call stands to the left of && so that it runs for each mode; the other way round, one
    // failure would keep the remaining pictures from being drawn.
    drawn = RunGnuplot(dir, base + ".gp") && drawn;
    // The links are bare file names, so README.md has to stay in the same folder as the pictures
    // and tables.
    readme += fmt::format(
        "\n## {0}\n\n![{0}: score, par, colours and holders by level]({0}.png)\n\n"
        "Every level's figures: [{0}.tsv]({0}.tsv).\n\n{1}",
        m.name, SummaryTable(m, rules));
  }
  readme += "\n" + ModelCheck(modes);
  WriteFile(dir + "/README.md", readme);
  return drawn;
}

}  // namespace levelgen
