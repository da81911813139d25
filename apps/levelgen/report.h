#pragma once
// The level report, written into one folder: per mode every level's figures (`<mode>.tsv`), a
// gnuplot script (`<mode>.gp`) and its picture (`<mode>.png`: the difficulty score, par,
// colours and holders against the level number), and README.md with a summary table per mode and
// how the player model's score relates to par, colours, holders and empty holders.
#include <string>
#include <vector>

#include "core/solver/generator.h"

namespace levelgen {

// `origin` says in the README what made the levels ("zorvan_levelgen generate, seed 7"). The
// pictures need gnuplot: false when it could not draw them (a line on standard error says why);
// throws InputError when a file cannot be written.
bool WriteReport(const std::string& dir, const std::vector<zorvan::solver::GeneratedMode>& modes,
                 const zorvan::solver::CurveRules& rules, const std::string& origin);

// The summary table of one mode, Markdown.
std::string SummaryTable(const zorvan::solver::GeneratedMode& mode,
                         const zorvan::solver::CurveRules& rules);

}  // namespace levelgen
