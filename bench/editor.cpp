// The board editor's check, on the boards a player can compose at the limits (14 holders of 4,
// 12 colours), dealt at random:
//   zorvan_bench_editor [deals a family (40)] [seed (1)]
// For each family (colours, empty holders): the verdicts, the frames a check took (its first
// slice in the edit's own frame, then one slice a frame), the slowest whole check and the
// slowest single slice in milliseconds, and the most states one check expanded. The last line
// names the slowest slice of all: what the screen's worst frame spends on the check.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/solver/board_editor.h"
#include "core/solver/deal.h"

namespace {

using namespace zorvan::solver;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  std::printf("seed %llu, %d deals a family, budget %zu states a search\n",
              static_cast<unsigned long long>(seed), deals, CheckBudget{}.maxStates);
  std::printf("%-16s %5s %5s %5s %5s %7s %9s %9s %10s\n", "colours+empty", "won", "never", "open",
              "frames", "max", "check ms", "slice ms", "states");
  Random random(seed);
  const struct {
    int colours, empty;
  } families[] = {{12, 2}, {12, 1}, {11, 3}, {11, 2}, {10, 4}, {10, 2}, {9, 5},
                  {8, 6},  {7, 7},  {6, 8},  {5, 9},  {3, 11}, {12, 0}};
  double worstSlice = 0;
  int worstColours = 0;
  int worstEmpty = 0;
  for (const auto f : families) {
    int won = 0;
    int never = 0;
    int open = 0;
    long frames = 0;
    long maxFrames = 0;
    double worstCheck = 0;
    double familySlice = 0;
    size_t maxStates = 0;
    for (int d = 0; d < deals; ++d) {
      const Board board = RandomDeal(f.colours, f.empty, 4, random);
      const auto t0 = Clock::now();
      BoardCheck check(board, ComposerLimits{});
      auto t1 = Clock::now();
      double slice = Ms(t0, t1);
      long n = 1;
      while (!check.Done()) {
        const auto s0 = Clock::now();
        check.Step();
        const auto s1 = Clock::now();
        slice = std::max(slice, Ms(s0, s1));
        ++n;
        t1 = s1;
      }
      worstCheck = std::max(worstCheck, Ms(t0, t1));
      familySlice = std::max(familySlice, slice);
      frames += n;
      maxFrames = std::max(maxFrames, n);
      const Verdict& v = check.Result();
      maxStates = std::max(maxStates, v.states);
      won += v.kind == Verdict::Kind::Winnable && v.proven;
      never += v.kind == Verdict::Kind::Unwinnable;
      open +=
          v.kind == Verdict::Kind::Undecided || (v.kind == Verdict::Kind::Winnable && !v.proven);
    }
    std::printf("%2d + %-11d %5d %5d %5d %5.1f %7ld %9.1f %9.2f %10zu\n", f.colours, f.empty, won,
                never, open, static_cast<double>(frames) / deals, maxFrames, worstCheck,
                familySlice, maxStates);
    if (familySlice > worstSlice) {
      worstSlice = familySlice;
      worstColours = f.colours;
      worstEmpty = f.empty;
    }
  }
  std::printf("slowest slice %.2f ms (%d colours, %d empty holders)\n", worstSlice, worstColours,
              worstEmpty);
  return 0;
}
