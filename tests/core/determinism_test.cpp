/*
 * Plays one fixed script twice on the fixture's single engine and compares the two text traces,
 * each made of log lines, holder positions, ball groups and the final state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/levels/Zorvan_ResourceManager.h"
#include "support/board_fixture.h"

namespace {

using testsupport::BoardTest;

// A scripted playthrough (taps, an undo, a win and the fly-away) gives the same log and the same
// final positions every run.
TEST_F(BoardTest, AScriptedPlaythroughRepeatsExactly) {
  auto run = [&]() {
    engine::LogCapture log;
    Open({{0, 1, 0, 1}, {1, 0, 1, 0}, {}, {}});
    // Taps work in pairs, source then target: 0-2 and 1-3 each move a top ball, and the fifth tap
    // leaves holder 0's ball lifted when undo comes.
    for (int t : {0, 2, 1, 3, 0}) Tap(t);
    Controller().OnClickUndo();
    EXPECT_TRUE(autoplay::SolveAndPlay());
    eng.RunFor(5);
    std::string trace;
    for (const auto& line : log.Texts()) trace += line + "\n";
    for (const auto& h : Controller().Holders()) {
      trace += std::to_string(h->GetObject()->Position().x) + "," +
               std::to_string(h->GetObject()->Position().y) + ";";
      for (const auto& b : h->Balls()) trace += std::to_string(b->GroupId());
      trace += "\n";
    }
    trace += "state " + std::to_string(static_cast<int>(Controller().CurrentState()));
    return trace;
  };
  const std::string first = run();
  const std::string second = run();
  // Equal traces prove little if nothing happened, so the first must show a move and the end
  // state.
  EXPECT_NE(first.find("MoveBallFromOneToAnother"), std::string::npos);
  EXPECT_NE(first.find("state 2"), std::string::npos) << "the script ends on a win";
  EXPECT_EQ(std::hash<std::string>{}(first), std::hash<std::string>{}(second)) << first << "\n---\n"
                                                                               << second;
}

}  // namespace
