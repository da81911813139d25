// The level controller's help in the real game scene: stars, the hint on screen, the
// "no more moves" proof, the extra holder, stored moves that bring a level back, and the timer
// switch.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/board/Layout.h"
#include "core/board/Zorvan_HintArrow.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "core/solver/deal.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/world/camera.h"
#include "platform/world/sprite_renderer.h"
#include "solver/rule_checker.h"
#include "support/board_fixture.h"

namespace {

using testsupport::BoardTest;
using State = Zorvan_LevelManager::State;
using Verdict = zorvan::solver::Analysis::Verdict;

engine::Object* FindUnder(engine::Object* o, const std::string& name) {
  if (o->Name() == name) return o;
  for (engine::Object* c : o->Children()) {
    if (engine::Object* f = FindUnder(c, name)) return f;
  }
  return nullptr;
}

engine::Object* FindObject(const std::string& name) {
  for (engine::Object* root : engine::Engine::Get().Roots()) {
    if (engine::Object* f = FindUnder(root, name)) return f;
  }
  return nullptr;
}

class HelpTest : public BoardTest {
 protected:
  // Frames until the analysis has nothing left to do.
  void Analyse() {
    ASSERT_TRUE(eng.StepUntil([&] { return Controller().BoardAnalysis().Finished(); }, 3000));
  }
  std::vector<std::vector<int>> Board() { return Controller().CurrentBoard().holders; }
  std::string Stored() {
    return Zorvan_PrefManager::GetString(PrefKeys::LevelMovesKey("Easy", 1), "");
  }
};

TEST(Stars, ByTheTable) {
  struct Case {
    int par, moves, stars;
  };
  for (const Case& c :
       {Case{10, 10, 3}, Case{10, 9, 3}, Case{10, 11, 2}, Case{10, 12, 2}, Case{10, 13, 1},
        Case{8, 10, 2}, Case{8, 11, 1}, Case{3, 3, 3}, Case{3, 4, 1}, Case{4, 5, 2}, Case{0, 5, 0},
        Case{50, 62, 2}, Case{50, 63, 1}}) {
    EXPECT_EQ(Zorvan_LevelManager::StarsFor(c.par, c.moves), c.stars)
        << "par " << c.par << ", " << c.moves << " moves";
  }
}

// The hint lifts its source's top ball and marks its target until the next tap: on the target
// the move is made; anywhere else the ball sinks back.
TEST_F(HelpTest, AHintShowsUntilTheNextTap) {
  Open({{0, 1}, {1, 0}, {}});
  const auto hint = Controller().FindHint();
  ASSERT_TRUE(hint.has_value());
  EXPECT_TRUE(hint->shortest);
  EXPECT_EQ(hint->movesLeft, 3);
  Controller().ShowHint(*hint);
  EXPECT_TRUE(Holder(hint->move.from).IsPending());
  EXPECT_TRUE(Holder(hint->move.to).HintMarkShown());
  EXPECT_FALSE(Holder(hint->move.from).TopBall()->OutlineHidden());

  eng.GetInput().QueueTap({1, 1});  // a corner, no holder
  eng.Step();
  EXPECT_FALSE(Holder(hint->move.from).IsPending()) << "the ball sank back";
  EXPECT_FALSE(Holder(hint->move.to).HintMarkShown());
  EXPECT_FALSE(Controller().ShownHint().has_value());

  Controller().ShowHint(*hint);
  Tap(hint->move.to);
  EXPECT_EQ(Controller().Moves(), 1) << "a tap on the target makes the hinted move";
  EXPECT_FALSE(Holder(hint->move.to).HintMarkShown());
  const auto next = Controller().FindHint();
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->movesLeft, 2);
}

// Where a hint points is plain on a board of one row and of three: its source tube is ringed
// one way and its target another, and the path runs from the one to the other, over the tubes
// and balls, above the two hover points and under the top bar; the next tap clears it all.
TEST_F(HelpTest, AHintRingsItsTubesAndDrawsItsPathBetweenThem) {
  struct Case {
    const char* name;
    Columns board;
    zorvan::solver::Move move;
  };
  const std::vector<Case> cases = {
      {"one row", {{0, 1}, {1, 0}, {}}, {1, 2}},
      {"three rows, bottom to top",
       {{0, 1}, {1, 0}, {}, {2, 3}, {3, 2}, {4}, {4}, {5}, {5}, {6}, {6}},
       {10, 2}},
      {"three rows, along the middle",
       {{0, 1}, {1, 0}, {2}, {2, 3}, {3, 2}, {4}, {4}, {5}, {}, {6}, {6}},
       {5, 8}},
  };
  auto ring = [](Zorvan_Holder& h, const char* name) {
    for (engine::Object* c : h.GetObject()->Children())
      if (c->Name() == name) return c->ActiveSelf();
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.board);
    Controller().ShowHint({c.move, false, 0});
    Zorvan_Holder& from = Holder(c.move.from);
    Zorvan_Holder& to = Holder(c.move.to);
    ASSERT_EQ(Controller().ShownHint(), c.move);
    EXPECT_TRUE(from.IsPending()) << "the source's ball is lifted";
    EXPECT_TRUE(from.HintSourceShown());
    EXPECT_FALSE(from.HintMarkShown());
    EXPECT_TRUE(to.HintMarkShown());
    EXPECT_TRUE(ring(to, "HintTarget"));
    EXPECT_FALSE(to.HintSourceShown());
    for (int i = 0; i < static_cast<int>(Controller().Holders().size()); ++i) {
      if (i == c.move.from || i == c.move.to) continue;
      EXPECT_FALSE(Holder(i).HintSourceShown() || Holder(i).HintMarkShown()) << i;
    }

    auto* arrow = eng.FindObjectOfType<Zorvan_HintArrow>();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->Shown());
    const auto& pieces = arrow->Pieces();
    ASSERT_GE(pieces.size(), 3u);
    const engine::Vec2 a = from.PendingPoint(), b = to.PendingPoint();
    auto distance = [](engine::Vec2 p, engine::Vec2 q) { return (p - q).Length(); };
    const engine::Vec2 first = pieces.front()->Position().XY();
    const engine::Vec2 head = pieces.back()->Position().XY();
    EXPECT_LT(distance(first, a), distance(first, b)) << "it starts at the source";
    EXPECT_LT(distance(head, b), 1.0f) << "its head is at the target";
    // The head points on from the last dash towards the target.
    const engine::Vec2 last = pieces[pieces.size() - 2]->Position().XY();
    EXPECT_GT(distance(last, a), distance(first, a));
    EXPECT_LT(distance(head, b), distance(last, b));
    // The top bar's lower edge, in world units, is the highest any piece may reach.
    engine::Object* bar = FindObject("TopBar");
    ASSERT_NE(bar, nullptr);
    const engine::Vec2 screen = engine::Camera::ScreenPixels();
    engine::UiRect r;
    ASSERT_TRUE(engine::UiLayoutRect(
        *bar, {static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y)}, r));
    const float barBottom =
        engine::Camera::Main()->ScreenToWorldPoint({r.x, screen.y - (r.y + r.h)}).y;
    int tubeOrder = 0, ballOrder = 0;
    for (const auto& h : Controller().Holders()) {
      tubeOrder = std::max(
          tubeOrder,
          h->GetObject()->GetComponentInChildren<engine::SpriteRenderer>()->SortingOrder());
      for (const auto& ball : h->Balls())
        ballOrder = std::max(
            ballOrder,
            ball->GetObject()->GetComponentInChildren<engine::SpriteRenderer>()->SortingOrder());
    }
    for (const auto& p : pieces) {
      ASSERT_TRUE(p && p->ActiveSelf());
      const auto* sprite = p->GetComponent<engine::SpriteRenderer>();
      const engine::Bounds bounds = sprite->WorldBounds();
      EXPECT_LE(bounds.Max().y, barBottom) << "never over the top bar";
      EXPECT_GT(p->Position().y, std::min(a.y, b.y)) << "above the hover points it joins";
      EXPECT_GE(p->Position().x, std::min(a.x, b.x) - 0.5f);
      EXPECT_LE(p->Position().x, std::max(a.x, b.x) + 0.5f);
      EXPECT_GT(sprite->SortingOrder(), std::max(tubeOrder, ballOrder)) << "over tubes and balls";
    }

    eng.GetInput().QueueTap({1, 1});  // a corner, no holder
    eng.Step();
    EXPECT_FALSE(arrow->Shown());
    for (const auto& p : pieces) EXPECT_FALSE(p->ActiveSelf());
    EXPECT_FALSE(from.HintSourceShown());
    EXPECT_FALSE(to.HintMarkShown());
    EXPECT_FALSE(ring(to, "HintTarget"));
  }
}

// Random playouts through the real input path on shipped levels: the notice's event comes
// exactly on the boards the checker's breadth-first search finds no win from, and the boards
// called solvable are won by the solver's moves replayed with the checker.
TEST_F(HelpTest, NoMoreMovesIsRaisedOnProvedDeadBoardsOnly) {
  const uint64_t seed = 4711;
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  zorvan::solver::Random random(seed);
  int raised = 0;
  const int sub = Zorvan_LevelManager::NoMoreMoves.Add([&] { ++raised; });
  int dead = 0, alive = 0;
  for (int playout = 0; playout < 24; ++playout) {
    const GameMode mode = static_cast<GameMode>(playout % 3);
    const Level level = Zorvan_ResourceManager::GetLevel(mode, 1 + random.Below(1000));
    Columns columns;
    for (const auto& c : level.map) columns.push_back(c.values);
    Open(columns, mode, level.no);
    for (int step = 0; step < 30 && Controller().CurrentState() == State::Playing; ++step) {
      auto board = Controller().CurrentBoard();
      const auto legal = zorvan::solver::LegalMoves(board);
      if (legal.empty()) break;
      raised = 0;
      const auto m = legal[random.Below(static_cast<int>(legal.size()))];
      Tap(m.from);
      Tap(m.to);
      if (Controller().CurrentState() != State::Playing) break;
      Analyse();
      board = Controller().CurrentBoard();
      const std::string where = std::string(GameModeName(mode)) + " " + std::to_string(level.no) +
                                ", move " + std::to_string(step + 1);
      if (raised > 0) {
        ++dead;
        EXPECT_EQ(raised, 1) << where;
        EXPECT_EQ(rule_checker::ShortestByBfs(board.holders, board.capacity), -1) << where;
      } else {
        ++alive;
        EXPECT_EQ(Controller().BoardAnalysis().GetVerdict(), Verdict::Solvable) << where;
        const auto r = zorvan::solver::Solve(board);
        ASSERT_EQ(r.status, zorvan::solver::SolveStatus::Solved) << where;
        rule_checker::Holders h = board.holders;
        for (const auto& mv : r.moves) {
          ASSERT_TRUE(rule_checker::CanMove(h, board.capacity, mv.from, mv.to)) << where;
          rule_checker::DoMove(h, mv.from, mv.to);
        }
        EXPECT_TRUE(rule_checker::Won(h)) << where;
      }
      if (raised > 0) break;
    }
  }
  Zorvan_LevelManager::NoMoreMoves.Remove(sub);
  std::printf("%d boards proved dead (the notice raised), %d solvable (none raised)\n", dead,
              alive);
  EXPECT_GT(dead, 5);
  EXPECT_GT(alive, 100);
}

// The extra holder: once, laid out by the grid with the others in the view, kept by undo, seen
// by the analysis (a dead board it rescues becomes solvable) and by the stored moves.
TEST_F(HelpTest, TheExtraHolderComesOnceStaysAndRescues) {
  int raised = 0;
  const int sub = Zorvan_LevelManager::NoMoreMoves.Add([&] { ++raised; });
  Open({{0, 1, 0, 1}, {1, 0, 1, 0}});  // both full, no move at all
  Analyse();
  EXPECT_EQ(Controller().BoardAnalysis().GetVerdict(), Verdict::Unsolvable);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(Controller().CanAddExtraHolder());
  ASSERT_TRUE(Controller().AddExtraHolder());
  EXPECT_FALSE(Controller().CanAddExtraHolder()) << "once per level";
  EXPECT_FALSE(Controller().AddExtraHolder());
  ASSERT_EQ(Controller().Holders().size(), 3u);
  Analyse();
  EXPECT_EQ(Controller().BoardAnalysis().GetVerdict(), Verdict::Solvable);
  EXPECT_EQ(raised, 1);
  Tap(0);
  Tap(2);
  EXPECT_EQ(Stored().substr(8), " x 0-2");
  Controller().OnClickUndo();
  EXPECT_EQ(Controller().Holders().size(), 3u) << "undo keeps the extra holder";
  EXPECT_EQ(Board(), (std::vector<std::vector<int>>{{0, 1, 0, 1}, {1, 0, 1, 0}, {}}));
  EXPECT_EQ(Stored().substr(8), " x") << "and so do the stored moves";
  Zorvan_LevelManager::NoMoreMoves.Remove(sub);
  Settle();
  // Its place is the grid's third, as for a level of three holders.
  std::vector<engine::Vec2> grid;
  layout::AppendHolderGrid(
      engine::Camera::Main()->OrthographicSize(), engine::Camera::Main()->Aspect(),
      {3, Controller().numColumns, Controller().tilesizex, Controller().tilesizey}, grid);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Holder(i).GetObject()->Position().XY(), grid[static_cast<size_t>(i)]) << i;
    for (size_t k = 0; k < Holder(i).Balls().size(); ++k) {
      EXPECT_EQ(Holder(i).Balls()[k]->GetObject()->Position().XY(),
                Holder(i).GetBallPosition(static_cast<int>(k)));
    }
  }
}

// A level of the most holders gets its extra one inside the view.
TEST_F(HelpTest, TheExtraHolderFitsTheFullestBoard) {
  Open(Columns(14, std::vector<int32_t>{0}));
  ASSERT_TRUE(Controller().AddExtraHolder());
  Settle();
  const engine::Camera* cam = engine::Camera::Main();
  const engine::Vec2 half = cam->ViewSize() * 0.5f;
  const auto* tube = Holder(14).GetObject()->GetComponentInChildren<engine::SpriteRenderer>();
  const engine::Bounds b = tube->WorldBounds();
  EXPECT_GE(b.Min().x, -half.x);
  EXPECT_LE(b.Max().x, half.x);
  EXPECT_GE(b.Min().y, -half.y);
  EXPECT_LE(Holder(14).PendingPoint().y + 0.3f, half.y);
  EXPECT_NE(Holder(14).GetObject()->Position().XY(), Holder(9).GetObject()->Position().XY());
}

// The moves are stored as they are made and replayed when the level opens again; a restart, a
// win or moves that no longer replay forget them.
TEST_F(HelpTest, StoredMovesBringTheLevelBack) {
  const Columns level = {{0, 1, 1}, {1, 0, 0}, {}};
  Open(level);
  Tap(0);
  Tap(2);
  Tap(0);
  Tap(2);
  const auto before = Board();
  Open(level);
  EXPECT_EQ(Board(), before);
  EXPECT_EQ(Controller().Moves(), 2);
  Controller().OnClickUndo();
  Controller().OnClickUndo();
  EXPECT_EQ(Stored(), "") << "back at the start nothing is kept";
  Tap(0);
  Tap(2);
  Controller().ForgetStoredMoves();  // what restart does
  Open(level);
  EXPECT_EQ(Controller().Moves(), 0);

  struct Case {
    const char* name;
    std::string text;
  };
  const std::string hash = [&] {
    Tap(0);
    Tap(2);
    return Stored().substr(0, 8);
  }();
  for (const Case& c : {Case{"another level", "00000000 0-2"}, Case{"not a move", hash + " 0+2"},
                        Case{"an illegal move", hash + " 2-0"}, Case{"no hash", "0-2 1-0"},
                        Case{"a win", hash + " 0-2 0-2 1-0 1-0 1-2"}}) {
    Zorvan_PrefManager::SetString(PrefKeys::LevelMovesKey("Easy", 1), c.text);
    engine::LogCapture log;
    Open(level);
    EXPECT_EQ(Board(), (std::vector<std::vector<int>>{{0, 1, 1}, {1, 0, 0}, {}})) << c.name;
    EXPECT_EQ(log.Count("Easy level 1: the stored moves under Easy_Level_1_Moves do not replay"),
              1u)
        << c.name;
    EXPECT_EQ(Stored(), "") << c.name << ": dropped";
  }
  ASSERT_TRUE(autoplay::SolveAndPlay());
  EXPECT_EQ(Stored(), "") << "a win forgets them";
}

// Off, the timer neither shows nor runs, and the level-failed panel never comes.
TEST_F(HelpTest, TheTimerSwitchTakesTheCountdownAway) {
  TimeManager::IsTimerEnabled(false);
  Open({{0, 1}, {1, 0}, {}});
  TimeManager::Timeover = false;
  const auto* timer = eng.FindObjectOfType<TimeManager>();
  ASSERT_NE(timer, nullptr);
  const float start = timer->CurrentTime();
  eng.RunFor(start + 5);
  EXPECT_EQ(timer->CurrentTime(), start);
  EXPECT_FALSE(eng.FindObject("TimerText")->ActiveInHierarchy());
  EXPECT_FALSE(eng.FindObject("LevelFailPanel")->ActiveSelf());
  TimeManager::IsTimerEnabled(true);
  eng.RunFor(start + 1);
  EXPECT_TRUE(eng.FindObject("TimerText")->ActiveInHierarchy());
  EXPECT_TRUE(eng.FindObject("LevelFailPanel")->ActiveSelf()) << "on again, time runs out";
}

}  // namespace
