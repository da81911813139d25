#pragma once
// The difficulty curve of a mode: choosing levels from a pool of rated boards and ordering them
// so that the player model's score rises steadily through the mode, with an easier level (a
// breather) at every tenth level number, the colours and holders rising through the mode and
// never changing by more than one between neighbours, and no long run of one score. And the
// figures that say how well a mode's levels in play order keep to that. Pure C++.
#include <cstddef>
#include <vector>

namespace zorvan::solver {

// What the order looks at of one level.
struct CurvePoint {
  double score = 0;  // the player model's score, 0 to 100
  int colours = 0;
  int holders = 0;
  int par = 0;  // the shortest solution's length
  // Other measures of difficulty (each player's, in a fixed order) that a breather must also be
  // lower by, and the level after it higher by; empty when only the score counts.
  std::vector<double> others;
  bool trap = false;  // a weak player can be stuck within three moves
};

struct CurveRules {
  int breather_every = 10;  // level numbers that are multiples of this are easier than both
                            // neighbours
  int max_step = 1;         // colours and holders change by at most this between neighbours
  int plateau = 10;         // longest run of levels with one shown score
  // What a breather gives back: this share of how far the curve has risen, at least
  // breather_least points.
  double breather_share = 0.15;
  double breather_least = 1.0;
  int usual_empty = 2;  // empty holders of most levels; others where they suit the curve better
  // A gentle start: up to this level number, par rises by at most gentle_par_step a level.
  int gentle_levels = 20;
  int gentle_par_step = 2;
  // A breather is lower by each of the other measures than the level before it and the one after
  // it by at least this, unless it is at 0 by that measure (nothing is easier than a level won
  // every time in par moves).
  double breather_margin = 2;
  int max_shape_run = 0;     // no more levels than this in a row of one shape; 0: no limit
  int trap_free_levels = 0;  // no trap up to this level number
  // Levels longer than long_par moves only among the last long_par_levels levels (0: anywhere).
  int long_par = 0;
  int long_par_levels = 0;
  // Over the last end_levels levels, breathers aside, a pick is at least end_least by the other
  // measure end_measure (the strongest player's difficulty, say); 0: no such rule.
  int end_levels = 0;
  size_t end_measure = 0;
  double end_least = 0;
};

// The score as reports show it and plateaus count it: rounded to one decimal.
double ShownScore(double score);

// Picks `count` levels of `pool` (all when it has no more) and orders them; returns their
// indices into `pool` in play order. `before` are the levels that come first (a mode's lessons):
// the first pick follows the last of them, and level numbers count on from them.
std::vector<size_t> OrderCurve(const std::vector<CurvePoint>& pool, size_t count,
                               const std::vector<CurvePoint>& before, const CurveRules& rules);

// How a mode's levels, in play order, keep to the rules; "step" is rules.max_step.
struct CurveFigures {
  size_t levels = 0;
  int colour_drops = 0;      // levels with fewer colours than the level before
  int colour_big_drops = 0;  // fewer by more than a step
  int colour_big_rises = 0;  // more by more than a step
  int holder_drops = 0;
  int holder_big_drops = 0;
  int holder_big_rises = 0;
  int longest_plateau = 0;    // longest run of one shown score
  int long_plateaus = 0;      // runs longer than rules.plateau
  int longest_par_run = 0;    // longest run of one solution length
  int longest_shape_run = 0;  // longest run of one count of colours and holders
  int breather_slots = 0;     // levels numbered a multiple of breather_every, last level excluded
  int breathers = 0;          // of those, levels easier than both neighbours
  int block_drops = 0;        // blocks of 50 levels whose mean score is below the block before's
  int spikes = 0;             // levels more than 15 points above the median of the 10 before
  int steep_start = 0;        // levels of the gentle start whose par rises by more than its step
  double first_colours = 0;   // mean colours of the first tenth of the levels
  double last_colours = 0;    // and of the last tenth
  double first_score = 0;
  double last_score = 0;
};

CurveFigures MeasureCurve(const std::vector<CurvePoint>& levels, const CurveRules& rules);

}  // namespace zorvan::solver
