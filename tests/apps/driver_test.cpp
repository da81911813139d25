#include "apps/driver/driver.h"
#include "ads/service/AdmobAdsManagerZV.h"
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/solver/board.h"
#include "core/solver/board_code.h"
#include "core/solver/solver.h"
#include "core/timer/TimeManager.h"
#include "platform/ads_network/ad_network.h"
#include "platform/ads_network/ad_unit_directory.h"
#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The state's show state of the active panel, or "" when it is not active.
std::string Panel(const Json& state, const std::string& name) {
  for (const auto& p : state["panels"]) {
    if (p["name"] == name) return p["state"];
  }
  return "";
}

// The moves that win the board the state shows.
std::vector<zorvan::solver::Move> Solution(const Json& state) {
  zorvan::solver::Board b;
  b.capacity = state["board"]["capacity"];
  for (const auto& h : state["board"]["holders"]) b.holders.push_back(h.get<std::vector<int>>());
  const auto result = zorvan::solver::Solve(b);
  EXPECT_EQ(result.status, zorvan::solver::SolveStatus::Solved);
  return result.moves;
}

// The game run by a driver in this process, with a data folder of the test's own.
class DriverTest : public ::testing::Test {
 protected:
  DriverTest() {
    // The game's process-wide state as a fresh program has it.
    TimeManager::Timeover = true;
    AdmobAdsManagerZV::ResetProcessState();
    fs::remove_all(root);
    fs::create_directories(root / "data");
  }

  bool Start(driver::DriverOptions options = {}) {
    if (!options.shot) options.shot = driver::BuildShotFunction();
    d = std::make_unique<driver::Driver>(out, std::move(options));
    const bool started = d->Start();
    // These tests are about the protocol: the start scene's ad service is taken out, so no ad
    // covers the screens and no ad line comes between the answers.
    if (started) {
      engine::Engine& eng = d->GetEngine();
      for (auto* ads : eng.FindObjectsOfType<AdmobAdsManagerZV>(true))
        eng.DestroyNow(ads->GetObject());
      adnet::AdUnits().Clear();  // and with it the units it named
      adnet::AdUnits().SetStateReport({});
    }
    return started;
  }
  // What the command wrote: its log lines, then its answer.
  std::vector<std::string> Send(const std::string& command) {
    const size_t from = out.str().size();
    d->Execute(command);
    return SplitLines(out.str().substr(from));
  }
  std::string Answer(const std::string& command) {
    const auto lines = Send(command);
    return lines.empty() ? std::string("<nothing>") : lines.back();
  }
  Json State() {
    const std::string a = Answer("state");
    EXPECT_TRUE(StartsWith(a, "ok {")) << a;
    return Json::parse(a.substr(3));
  }
  // Runs frames until the state shows what is waited for (at most `seconds` of game time).
  bool Until(const std::function<bool(const Json&)>& holds, double seconds = 20) {
    for (int i = 0; i < seconds * 6; ++i) {
      if (holds(State())) return true;
      Answer("frames 10");
    }
    return holds(State());
  }
  // A first start up to the menu, consent given.
  void ToMenu() {
    ASSERT_TRUE(StartsWith(Answer("press Yes"), "ok pressed \"Yes\" on policyYes")) << out.str();
    ASSERT_TRUE(Until([](const Json& s) {
      return s["scene"] == "Zorvan_MainMenu" && Panel(s, "LoadingPanel").empty();
    }));
  }
  // On to Easy level 1, the first game's tutorial in front.
  void ToTutorial() {
    ToMenu();
    ASSERT_TRUE(StartsWith(Answer("press Play"), "ok"));
    ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "LevelsPanel") == "Show"; }));
    ASSERT_TRUE(StartsWith(Answer("press 1"), "ok pressed \"1\" on LevelTile"));
    ASSERT_TRUE(Until([](const Json& s) {
      return s["scene"] == "Zorvan_Main" && Panel(s, "LoadingPanel").empty() &&
             Panel(s, "tutorialPanel") == "Show";
    }));
  }
  // On to Easy level 1, past the tutorial, with the timer running.
  void ToEasyLevelOne() {
    ToTutorial();
    ASSERT_TRUE(StartsWith(Answer("press Got it"), "ok"));
    ASSERT_TRUE(Until(
        [](const Json& s) { return s["Timeover"] == false && Panel(s, "tutorialPanel").empty(); }));
  }

  fs::path root = fs::path(::testing::TempDir()) / "zorvan_driver_tests" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
  testsupport::ScopedEnv dataDir{"ZORVAN_DATA_DIR", (root / "data").string()};
  std::ostringstream out;
  std::unique_ptr<driver::Driver> d;
};

// Each command answers exactly one line; a bad one says why and the driver goes on. Input
// commands run the one frame that reads them. The first start shows the consent prompt.
TEST_F(DriverTest, EveryCommandAnswersOneLineAndBadOnesSayWhy) {
  ASSERT_TRUE(Start());
  struct Case {
    std::string command;
    std::string answer;  // the start of the answer
  };
  const std::vector<Case> cases = {
      {"", "error: empty line; commands: frames N, wait S"},
      {"  \t ", "error: empty line"},
      {"dance", "error: unknown command \"dance\"; commands: frames N"},
      {"frames", "error: frames takes one whole number: frames N"},
      {"frames 1 2", "error: frames takes one whole number"},
      {"frames -1", "error: bad number \"-1\": frames takes a whole number from 0 to 1000000"},
      {"frames 2.5", "error: bad number \"2.5\""},
      {"frames 1000001", "error: bad number \"1000001\""},
      {"frames 0", "ok 0 frames, frame 1, 0.017 s"},
      {"frames 2", "ok 2 frames, frame 3, 0.050 s"},
      {"wait 0.01", "ok 1 frame, frame 4, 0.067 s"},
      {"wait 0.5", "ok 30 frames, frame 34, 0.567 s"},
      {"wait 0", "ok 0 frames, frame 34"},
      {"wait -0.5", "error: bad number \"-0.5\": wait takes seconds from 0 to 16666"},
      {"wait nan", "error: bad number \"nan\""},
      {"wait 1e9", "error: bad number \"1e9\""},
      {"wait soon", "error: bad number \"soon\""},
      {"tap 10", "error: tap takes two numbers: tap X Y"},
      {"tap x 10", "error: bad number \"x\""},
      {"tap 1080.5 10", "error: tap 1080.5 10 lies outside the 1080 x 1920 screen"},
      {"tap 10 -1", "error: tap 10 -1 lies outside"},
      {"tap 540 100", "ok tapped 540 100, frame 35, 0.583 s"},
      {"holder 0", "error: no board in scene Zorvan_Start"},
      {"press", "error: press needs a button's label: press TEXT"},
      {"press Play",
       "error: no active button labelled 'Play' (labels: \"Privacy policy\", \"No\", \"Yes\")"},
      {"click", "error: click needs an object's name: click NAME"},
      {"click Nobody", "error: no object named 'Nobody'"},
      {"click Splash Title", "error: 'Splash Title' has no button or clickable"},
      {"click LoadingPanel", "error: 'LoadingPanel' is not active on any canvas"},
      {"key", "error: key takes one key name: key NAME"},
      {"key warp", "error: unknown key \"warp\""},
      {"key Escape", "ok key escape, frame 36"},
      {"shot", "error: shot needs a file path: shot PATH"},
      {"shot " + (root / "no such folder" / "x.png").string(), "error: cannot save "},
      {"state", "ok {\"scene\":\"Zorvan_Start\",\"frame\":36,"},
  };
  for (const auto& c : cases) {
    const auto lines = Send(c.command);
    ASSERT_EQ(lines.size(), 1u) << "\"" << c.command << "\" answers one line";
    EXPECT_TRUE(StartsWith(lines[0], c.answer)) << c.command << "\n  gave: " << lines[0];
  }
  // A stored text that is not UTF-8 still gives a state line, with a replacement mark.
  engine::Prefs().SetText("Nickname", "caf\xe9");
  EXPECT_EQ(State()["prefs"]["Nickname"], "caf\xef\xbf\xbd");

  EXPECT_EQ(Answer("quit"), "ok bye");
  EXPECT_TRUE(d->Ended());
  EXPECT_FALSE(d->Execute("frames 1"));
  EXPECT_EQ(Send("frames 1").size(), 0u) << "nothing runs after quit";
}

// press and click reach only what a player could tap: not a covered or greyed button; a level
// tile is pressed by its number, and a locked one refuses. tap takes reference pixels on a
// window of any size.
TEST_F(DriverTest, PressClickAndTapReachOnlyWhatAPlayerCould) {
  driver::DriverOptions half;
  half.screen = {540, 960};
  ASSERT_TRUE(Start(half));
  // The consent prompt's Yes, tapped at its middle in reference pixels.
  engine::Object* yes = nullptr;
  for (auto* b : d->GetEngine().FindObjectsOfType<engine::Button>()) {
    if (b->GetObject()->Name() == "policyYes") yes = b->GetObject();
  }
  ASSERT_NE(yes, nullptr);
  engine::UiRect r;
  ASSERT_TRUE(engine::UiLayoutRect(*yes, {1080, 1920}, r));
  const std::string tap =
      "tap " + std::to_string(r.Center().x) + " " + std::to_string(r.Center().y);
  ASSERT_TRUE(StartsWith(Answer(tap), "ok tapped"));
  EXPECT_EQ(State()["prefs"]["HaveSetupConsent"], 1) << "the tap reached the Yes button";

  ASSERT_TRUE(Until([](const Json& s) {
    return s["scene"] == "Zorvan_MainMenu" && Panel(s, "LoadingPanel").empty();
  }));
  ASSERT_TRUE(StartsWith(Answer("press Play"), "ok pressed \"Play\" on Play"));
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "LevelsPanel") == "Show"; }));
  EXPECT_TRUE(StartsWith(Answer("press Easy"), "error: 'Easy' is covered by '"));
  EXPECT_TRUE(StartsWith(Answer("click Easy"), "error: 'Easy' is covered by '"));
  // The back key takes the levels panel away; Play brings it back.
  EXPECT_TRUE(StartsWith(Answer("key escape"), "ok key escape"));
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "LevelsPanel").empty(); }));
  ASSERT_TRUE(StartsWith(Answer("press Play"), "ok"));
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "LevelsPanel") == "Show"; }));
  EXPECT_TRUE(StartsWith(Answer("press 2"), "ok pressed \"2\" on LevelTile"));
  Answer("wait 2");
  EXPECT_EQ(State()["scene"], "Zorvan_MainMenu") << "level 2 is locked";
  EXPECT_TRUE(StartsWith(Answer("press 1"), "ok pressed \"1\" on LevelTile"));
  ASSERT_TRUE(Until([](const Json& s) {
    return s["scene"] == "Zorvan_Main" && Panel(s, "LoadingPanel").empty();
  }));
  EXPECT_EQ(Answer("press Undo"), "error: the button labelled 'Undo' is not interactable");
  const std::string blocked = Answer("holder 0");
  EXPECT_TRUE(StartsWith(blocked, "ok holder 0 (under ")) << blocked;
  EXPECT_NE(blocked.find("selected none"), std::string::npos) << "the tutorial takes the tap";
}

// A whole game through the commands: Easy level 1 won with holder taps, the level-complete
// panel, and on to level 2. Log lines come before the answer of the command that caused them.
// Each of the menu's full-screen panels lies over every button of the menu, also the buttons
// added after the panels came (a button later in the scene is drawn, and tapped, over them).
TEST_F(DriverTest, TheMenusPanelsCoverEveryButtonOfTheMenu) {
  ASSERT_TRUE(Start());
  ToMenu();
  const std::vector<std::string> buttons{"Play",        "Daily puzzle", "Month",   "Easy",
                                         "Normal",      "Hard",         "Privacy", "Exit",
                                         "Play a code", "Your board"};
  for (const std::string open : {"press Play", "month", "press Play a code", "press Your board"}) {
    ASSERT_TRUE(StartsWith(Answer(open), "ok")) << open;
    Answer("wait 1");
    for (const std::string& b : buttons) {
      // Play a code and the editor have a Play of their own.
      if (b == "Play" && open != "press Play" && open != "month") continue;
      const std::string a = Answer("press " + b);
      EXPECT_TRUE(a.find("is covered by") != std::string::npos)
          << open << ", then " << b << ": " << a;
    }
    ASSERT_TRUE(StartsWith(Answer("key escape"), "ok key escape")) << open;
    Answer("wait 1");
  }
}

TEST_F(DriverTest, PlaysEasyLevelOneToAWinAndOpensLevelTwo) {
  ASSERT_TRUE(Start());
  ToEasyLevelOne();
  const Json before = State();
  EXPECT_EQ(before["scene"], "Zorvan_Main");
  EXPECT_EQ(before["board"]["mode"], "Easy");
  EXPECT_EQ(before["board"]["level"], 1);
  EXPECT_EQ(before["board"]["state"], "Playing");
  EXPECT_TRUE(before["board"]["selected"].is_null());
  EXPECT_EQ(before["coins"], 0);
  EXPECT_EQ(before["prefs"], Json({{"HaveSetupConsent", 1}, {"IsFirstTime", 0}}));
  bool timerShown = false;
  for (const auto& t : before["texts"]) {
    timerShown |= t["object"] == "TimerText" && t["text"] == before["timer"]["text"];
  }
  EXPECT_TRUE(timerShown) << before["timer"];

  const auto moves = Solution(before);
  ASSERT_FALSE(moves.empty());
  for (size_t i = 0; i < moves.size(); ++i) {
    const auto& m = moves[i];
    const std::string lifted = Answer("holder " + std::to_string(m.from));
    EXPECT_TRUE(StartsWith(lifted, "ok holder " + std::to_string(m.from) + ", selected " +
                                       std::to_string(m.from) + ", Playing"))
        << lifted;
    const auto dropped = Send("holder " + std::to_string(m.to));
    ASSERT_GE(dropped.size(), 2u) << "the drop logs a line before its answer";
    EXPECT_TRUE(StartsWith(dropped.front(), "[info] ")) << dropped.front();
    const std::string end = i + 1 == moves.size() ? ", Over" : ", Playing";
    EXPECT_TRUE(
        StartsWith(dropped.back(), "ok holder " + std::to_string(m.to) + ", selected none" + end))
        << dropped.back();
  }
  const Json won = State();
  EXPECT_EQ(won["board"]["state"], "Over");
  EXPECT_EQ(won["Timeover"], true) << "the win halts the timer";
  EXPECT_EQ(won["prefs"]["Easy_Level_Complete"], 1);

  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "levelCompletePanel") == "Show"; }));
  ASSERT_TRUE(StartsWith(Answer("press Continue"), "ok pressed \"Continue\" on Continue"));
  ASSERT_TRUE(Until([](const Json& s) {
    return s["scene"] == "Zorvan_Main" && !s["board"].is_null() && s["board"]["level"] == 2 &&
           Panel(s, "LoadingPanel").empty();
  }));
  EXPECT_EQ(State()["board"]["state"], "Playing");
}

// The keyboard alone, from the first start to the next level: Tab moves the focus to each
// button in turn, Enter clicks it, number keys play the level's stored solution.
TEST_F(DriverTest, PlaysEasyLevelOneToAWinByKeysAlone) {
  ASSERT_TRUE(Start());
  // Tabs until the focus is on `name` (at most a screen's worth); then Enter.
  const auto focusAndEnter = [this](const std::string& name) {
    for (int i = 0; i < 20 && State()["focus"] != name; ++i) Answer("key tab");
    ASSERT_EQ(State()["focus"], name);
    ASSERT_TRUE(StartsWith(Answer("key return"), "ok key return"));
  };
  ASSERT_TRUE(StartsWith(Answer("key shift+tab"), "ok key shift+tab"));
  EXPECT_EQ(State()["focus"], "policyYes") << "shift+tab starts from the last button";
  ASSERT_TRUE(StartsWith(Answer("key return"), "ok key return"));
  ASSERT_TRUE(Until([](const Json& s) {
    return s["scene"] == "Zorvan_MainMenu" && Panel(s, "LoadingPanel").empty();
  }));
  focusAndEnter("Play");
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "LevelsPanel") == "Show"; }));
  focusAndEnter("LevelTile");
  ASSERT_TRUE(Until([](const Json& s) {
    return s["scene"] == "Zorvan_Main" && Panel(s, "LoadingPanel").empty() &&
           Panel(s, "tutorialPanel") == "Show";
  }));
  EXPECT_EQ(State()["board"]["level"], 1) << "the first tile in the focus order is level 1";
  Answer("key 1");
  EXPECT_TRUE(State()["board"]["selected"].is_null()) << "the tutorial in front takes the key";
  focusAndEnter("GotIt");
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "tutorialPanel").empty(); }));

  // The stored solution, holders named by their number keys (1 to 9, then 0).
  const Json solutions =
      Json::parse(ReadFile(std::string(ZORVAN_SOURCE_DIR) + "/assets/levels/Easy.solutions.json"));
  const Json& moves = solutions["levels"][0]["moves"];
  ASSERT_EQ(solutions["levels"][0]["no"], 1);
  ASSERT_FALSE(moves.empty());
  const auto keyOf = [](int holder) {
    return holder == 9 ? std::string("0") : std::to_string(holder + 1);
  };
  for (const auto& m : moves) {
    Answer("key " + keyOf(m[0].get<int>()));
    EXPECT_EQ(State()["board"]["selected"], m[0]);
    Answer("key " + keyOf(m[1].get<int>()));
  }
  EXPECT_EQ(State()["board"]["state"], "Over");
  EXPECT_EQ(State()["prefs"]["Easy_Level_Complete"], 1);

  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "levelCompletePanel") == "Show"; }));
  focusAndEnter("Continue");
  ASSERT_TRUE(Until([](const Json& s) {
    return s["scene"] == "Zorvan_Main" && !s["board"].is_null() && s["board"]["level"] == 2 &&
           Panel(s, "LoadingPanel").empty();
  }));
}

// The timer as the player sees it: hidden behind the first game's tutorial (it shows nothing
// yet), then counting down, and when the time is up the card is listed with the other panels
// and the board under it is not reported as being played.
TEST_F(DriverTest, TheTimerAndTheTimeUpCardAreReportedAsThePlayerSeesThem) {
  ASSERT_TRUE(Start());
  ToTutorial();
  auto shownText = [](const Json& s) {
    for (const auto& t : s["texts"]) {
      if (t["object"] == "TimerText") return t["text"];
    }
    return Json();
  };
  const Json tutorial = State();
  EXPECT_EQ(tutorial["timer"]["shown"], false) << tutorial["timer"];
  EXPECT_TRUE(tutorial["timer"]["text"].is_null()) << tutorial["timer"];
  EXPECT_EQ(tutorial["timer"]["running"], false);
  EXPECT_TRUE(shownText(tutorial).is_null());

  ASSERT_TRUE(StartsWith(Answer("press Got it"), "ok"));
  ASSERT_TRUE(Until(
      [](const Json& s) { return s["Timeover"] == false && Panel(s, "tutorialPanel").empty(); }));
  const Json running = State();
  EXPECT_EQ(running["timer"]["shown"], true) << running["timer"];
  EXPECT_EQ(running["timer"]["text"], shownText(running));
  EXPECT_EQ(running["timer"]["running"], true);
  EXPECT_EQ(running["board"]["state"], "Playing");
  EXPECT_TRUE(Panel(running, "LevelFailPanel").empty());

  ASSERT_TRUE(Until([](const Json& s) { return s["Timeover"] == true; }, 40));
  const Json up = State();
  EXPECT_EQ(Panel(up, "LevelFailPanel"), "Show") << up["panels"];
  EXPECT_EQ(up["board"]["state"], "TimeOver");
  EXPECT_EQ(up["timer"]["text"], "00:00");
  EXPECT_EQ(up["timer"]["running"], false);
  const std::string tapped = Answer("holder 0");
  EXPECT_NE(tapped.find(", selected none, TimeOver,"), std::string::npos) << tapped;
}

// `where` names the window point a player taps for a label, an object's name or a holder,
// without running a frame; a tap at that point does what press and holder would.
TEST_F(DriverTest, WhereGivesThePointWhoseTapPressesIt) {
  ASSERT_TRUE(Start());
  ToMenu();
  // The driver's screen is the 1080 x 1920 reference, so a point is also a tap's.
  auto tapWhere = [&](const std::string& what) {
    const std::string a = Answer("where " + what);
    EXPECT_TRUE(StartsWith(a, "ok ")) << what << ": " << a;
    const auto frame = State()["frame"];
    std::istringstream in(a.substr(3));
    float x = -1, y = -1;
    in >> x >> y;
    EXPECT_GT(x, 0) << a;
    EXPECT_LT(x, 1080) << a;
    EXPECT_GT(y, 0) << a;
    EXPECT_LT(y, 1920) << a;
    EXPECT_EQ(State()["frame"], frame) << "where runs no frame";
    Answer("tap " + std::to_string(x) + " " + std::to_string(y));
  };
  const struct {
    const char* line;
    const char* answer;
  } errors[] = {
      {"where", "error: where needs a label or a holder: where TEXT, where holder K"},
      {"where Nothing", "error: nothing to tap labelled or named \"Nothing\""},
      {"where holder 0", "error: no board in scene Zorvan_MainMenu"},
  };
  for (const auto& e : errors) EXPECT_EQ(Answer(e.line), e.answer);
  EXPECT_TRUE(StartsWith(Answer("where Sound"), "ok ")) << "an object by its name";

  tapWhere("Play");
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "LevelsPanel") == "Show"; }));
  tapWhere("1");
  ASSERT_TRUE(Until([](const Json& s) {
    return s["scene"] == "Zorvan_Main" && Panel(s, "LoadingPanel").empty() &&
           Panel(s, "tutorialPanel") == "Show";
  }));
  const std::string covered = Answer("where holder 0");
  EXPECT_TRUE(StartsWith(covered, "error: holder 0 is under ")) << covered;
  EXPECT_EQ(Answer("where holder 9"), "error: bad number \"9\": the board has 4 holders, 0 to 3");
  tapWhere("Got it");
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "tutorialPanel").empty(); }));
  tapWhere("holder 0");
  EXPECT_EQ(State()["board"]["selected"], 0);
}

TEST_F(DriverTest, TheGameAskingToQuitEndsTheDriver) {
  ASSERT_TRUE(Start());
  ToMenu();
  const std::string a = Answer("press Exit");
  EXPECT_TRUE(StartsWith(a, "ok pressed \"Exit\" on Exit, frame ")) << a;
  EXPECT_NE(a.find("; the game ended"), std::string::npos) << a;
  EXPECT_TRUE(d->Ended());
  EXPECT_EQ(Send("state").size(), 0u);
}

TEST_F(DriverTest, AStartSceneThatCannotOpenIsReported) {
  driver::DriverOptions o;
  o.startScene = "Nowhere";
  EXPECT_FALSE(Start(o));
  const auto lines = SplitLines(out.str());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(StartsWith(lines[lines.size() - 2], "[error] ")) << "the log says why";
  EXPECT_EQ(lines.back(), "error: cannot open the start scene Nowhere (see the log above)");
  EXPECT_FALSE(d->Execute("state"));
}

// The game on a copy of the shipped assets with one file changed: ZORVAN_ASSETS_DIR points at
// the copy for the test and is put back after it.
class ChangedAssetsTest : public DriverTest {
 protected:
  ChangedAssetsTest() {
    if (const char* before = std::getenv("ZORVAN_ASSETS_DIR")) saved = before;
    // Taken before any case points the variable at its copy: each case starts from the shipped
    // assets, not from the copy the case before it changed.
    shipped = saved ? fs::path(*saved) : engine::AssetsDir();
  }
  ~ChangedAssetsTest() override {
    d.reset();
    if (saved) {
      setenv("ZORVAN_ASSETS_DIR", saved->c_str(), 1);
    } else {
      unsetenv("ZORVAN_ASSETS_DIR");
    }
  }
  // A fresh game (data folder and assets of its own) on the assets less or with `file` changed:
  // removed when `text` is empty, else written with it.
  void StartWith(const std::string& name, const std::string& file, const std::string& text) {
    d.reset();
    out.str("");
    const fs::path dir = root / name;
    fs::create_directories(dir / "data");
    setenv("ZORVAN_DATA_DIR", (dir / "data").c_str(), 1);
    fs::copy(shipped, dir / "assets", fs::copy_options::recursive);
    if (text.empty()) {
      ASSERT_TRUE(fs::remove(dir / "assets" / file)) << file;
    } else {
      std::ofstream(dir / "assets" / file, std::ios::binary | std::ios::trunc) << text;
    }
    setenv("ZORVAN_ASSETS_DIR", (dir / "assets").c_str(), 1);
    ASSERT_TRUE(Start()) << out.str();
  }
  // The log lines so far that name `what`.
  std::vector<std::string> LinesNaming(const std::string& what) {
    std::vector<std::string> found;
    for (const auto& l : SplitLines(out.str())) {
      if (StartsWith(l, "[") && l.find(what) != std::string::npos) found.push_back(l);
    }
    return found;
  }
  std::optional<std::string> saved;
  fs::path shipped;
};

// A missing or damaged sound, picture, clip or text takes its stand-in with one line naming the
// file, and the game plays on; so do a mode without levels and a missing settings file.
TEST_F(ChangedAssetsTest, AMissingOrDamagedFileIsOneLineAndTheGamePlaysOn) {
  struct Case {
    const char* name;
    std::string file;
    std::string text;  // "" removes the file
    std::string line;  // the start of the one line naming the file
    bool play;         // also plays into Easy level 1
  };
  const std::vector<Case> cases = {
      {"a missing sound", "sounds/click.wav", "", "[error] sounds/click.wav: cannot read ", true},
      {"a missing picture", "sprites/ui/panel.png", "",
       "[error] sprites/ui/panel.png: cannot read ", true},
      {"a missing clip", "anim/PanelShow.json", "", "[error] anim/PanelShow.json: cannot read ",
       true},
      {"a damaged ball picture", "sprites/balls/flat/ball_00.png", "not a picture",
       "[error] sprites/balls/flat/ball_00.png: not a PNG file", true},
      {"no level times", "levels/LevelTime.json", "", "[error] levels/LevelTime.json: cannot read ",
       true},
      {"no Easy levels", "levels/Easy.json", R"({"levels":[]})",
       "[warning] levels/Easy.json: the file lists no levels, so Easy has none to play", false},
      {"no settings file", "settings/Zorvan_GameSettings.json", "",
       "[error] game settings: settings/Zorvan_GameSettings.json: cannot read ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith(std::string(c.name), c.file, c.text);
    if (HasFatalFailure()) return;
    if (c.play) {
      ToEasyLevelOne();
      if (HasFatalFailure()) return;
      EXPECT_FALSE(State()["board"].is_null());
    } else {
      ToMenu();
      if (HasFatalFailure()) return;
    }
    const auto lines = LinesNaming(c.file);
    ASSERT_EQ(lines.size(), 1u) << out.str();
    EXPECT_TRUE(StartsWith(lines[0], c.line)) << lines[0];
  }
}

// Without the menu scene the splash stays, says so once, and the game goes on answering: the
// loading panel does not cover it.
TEST_F(ChangedAssetsTest, WithoutTheMenuSceneTheSplashStaysAndSaysSoOnce) {
  StartWith("no menu", "scenes/Zorvan_MainMenu.json", "");
  ASSERT_TRUE(StartsWith(Answer("press Yes"), "ok pressed \"Yes\" on policyYes")) << out.str();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StartsWith(Answer("wait 10"), "ok "));
  const Json state = State();
  EXPECT_EQ(state["scene"], "Zorvan_Start");
  EXPECT_EQ(Panel(state, "LoadingPanel"), "");
  const auto lines = LinesNaming("Zorvan_MainMenu");
  ASSERT_EQ(lines.size(), 1u) << out.str();
  EXPECT_TRUE(StartsWith(lines[0],
                         "[error] cannot open scene 'Zorvan_MainMenu': "
                         "scenes/Zorvan_MainMenu.json: cannot read "))
      << lines[0];
  EXPECT_NE(lines[0].find("; the game stays on 'Zorvan_Start'"), std::string::npos) << lines[0];
  EXPECT_FALSE(d->Ended());
}

TEST(DriverProgram, BadOptionsGiveTheUsage) {
  const std::vector<std::vector<std::string>> bad = {
      {"--seed"},          {"--seed", "-1"},  {"--seed", "7x"}, {"--seed", ""},
      {"--size", "10x10"}, {"--size", "540"}, {"--size", "x"},  {"--frames", "3"},
  };
  for (const auto& args : bad) {
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(driver::RunDriver("zorvan_driver", args, in, out, err), 2) << args[0];
    EXPECT_NE(err.str().find("usage: zorvan_driver"), std::string::npos) << args[0];
    EXPECT_EQ(out.str(), "") << args[0];
  }
  std::istringstream in;
  std::ostringstream out, err;
  EXPECT_EQ(driver::RunDriver("zorvan_driver", {"--help"}, in, out, err), 0);
  EXPECT_TRUE(StartsWith(out.str(), "usage: zorvan_driver [--seed N]"));
}

// The driver program run in `dir` (its data folder `dir/data`, kept between runs) on a script;
// what it wrote to standard output.
// The ad network's own adapter reports not ready, so no ad covers the screens of these runs;
// the answer to that first command is left out of the output.
std::string RunProgram(const fs::path& dir, const std::string& script) {
  const std::string program = std::string(ZORVAN_BINARY_DIR) + "/apps/zorvan_driver";
  fs::create_directories(dir / "data");
  std::ofstream(dir / "script.txt") << "network adapter notready\n" << script;
  const std::string command = "cd '" + dir.string() + "' && ZORVAN_DATA_DIR='" +
                              (dir / "data").string() + "' '" + program +
                              "' --seed 7 < script.txt > out.txt 2> err.txt";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(ReadFile(dir / "err.txt"), "") << "everything goes to standard output";
  std::string out = ReadFile(dir / "out.txt");
  const size_t answer = out.find("ok network adapter notready\n");
  EXPECT_NE(answer, std::string::npos) << out.substr(0, 80);
  if (answer != std::string::npos) out.erase(answer, out.find('\n', answer) + 1 - answer);
  // The data folder, logged on the first frame, is the one thing that differs between folders.
  const std::string data = (dir / "data").string();
  for (auto at = out.find(data); at != std::string::npos; at = out.find(data, at))
    out.replace(at, data.size(), "$DATA");
  return out;
}

// A first start's commands up to Easy level 1 in play.
const std::string kToEasyLevelOne =
    "press Yes\nwait 11\npress Play\nwait 1\npress 1\nwait 7\npress Got it\nwait 1\n";

// The holder taps that win Easy level 1, found by a first run that shows its board.
std::string WinEasyLevelOne(const fs::path& probeDir) {
  const auto lines = SplitLines(RunProgram(probeDir, kToEasyLevelOne + "state\nquit\n"));
  if (lines.size() < 2 || !StartsWith(lines[lines.size() - 2], "ok {")) {
    ADD_FAILURE() << "no board: " << (lines.empty() ? "" : lines.back());
    return {};
  }
  std::string taps;
  for (const auto& m : Solution(Json::parse(lines[lines.size() - 2].substr(3)))) {
    taps += "holder " + std::to_string(m.from) + "\nholder " + std::to_string(m.to) + "\n";
  }
  return taps;
}

// The program itself, twice on the same script with the same seed: the same lines, the same
// picture, byte for byte; its data stays in the data folder it is given.
TEST(DriverProgram, RepeatsASessionExactly) {
  const fs::path root = fs::path(::testing::TempDir()) / "zorvan_driver_program_repeat";
  fs::remove_all(root);
  // The level-complete panel shows a line picked at random.
  const std::string script = kToEasyLevelOne + WinEasyLevelOne(root / "probe") +
                             "wait 6\nstate\npress Continue\nwait 7\nstate\nshot frame.png\nquit\n";
  const std::string a = RunProgram(root / "a", script);
  const std::string b = RunProgram(root / "b", script);
  EXPECT_EQ(a, b);
  const auto lines = SplitLines(a);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.back(), "ok bye");
  EXPECT_EQ(lines[lines.size() - 2], "ok saved frame.png (1080 x 1920)");
  const Json end = Json::parse(lines[lines.size() - 3].substr(3));
  EXPECT_EQ(end["board"]["level"], 2) << "won level 1 and went on";
  EXPECT_EQ(end["prefs"]["Easy_Level_Complete"], 1);

  const std::string pngA = ReadFile(root / "a" / "frame.png");
  EXPECT_EQ(pngA.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(pngA, ReadFile(root / "b" / "frame.png"));
  EXPECT_TRUE(fs::exists(root / "a" / "data" / "prefs.sqlite3"));
  EXPECT_TRUE(fs::exists(root / "a" / "data" / "zorvan.log"));
}

// A first start asks for consent; the sound is switched off and level 1 won. The next start of
// the program on the same data asks nothing, opens the menu after 10 s, keeps the sound off,
// and level 2 is open.
TEST(DriverProgram, ALaterStartKeepsConsentSoundAndProgress) {
  const fs::path root = fs::path(::testing::TempDir()) / "zorvan_driver_program_restart";
  fs::remove_all(root);
  const std::string win = WinEasyLevelOne(root / "probe");
  const auto first = SplitLines(
      RunProgram(root / "game", "state\npress Yes\nwait 11\nclick Sound\n" +
                                    kToEasyLevelOne.substr(kToEasyLevelOne.find("press Play")) +
                                    win + "wait 2\nquit\n"));
  ASSERT_FALSE(first.empty());
  EXPECT_NE(std::find(first.begin(), first.end(), "[info] $DATA"), first.end())
      << "the data folder is logged on the first frame";
  // The first answer (the ad service's start-up line may come before it).
  const auto state = std::find_if(first.begin(), first.end(),
                                  [](const std::string& l) { return StartsWith(l, "ok"); });
  ASSERT_NE(state, first.end());
  EXPECT_NE(state->find("\"Before you play\""), std::string::npos) << *state;
  EXPECT_EQ(first.back(), "ok bye");
  EXPECT_NE(
      std::find_if(first.begin(), first.end(),
                   [](const std::string& l) { return StartsWith(l, "ok clicked \"Sound\""); }),
      first.end())
      << "the sound button was clicked";

  const auto later = SplitLines(
      RunProgram(root / "game",
                 "state\nwait 10.5\nstate\npress Play\nwait 1\npress 2\nwait 7\nstate\nquit\n"));
  std::vector<Json> states;
  for (const auto& l : later) {
    if (StartsWith(l, "ok {")) states.push_back(Json::parse(l.substr(3)));
  }
  ASSERT_EQ(states.size(), 3u) << later.back();
  EXPECT_EQ(states[0]["scene"], "Zorvan_Start");
  for (const auto& t : states[0]["texts"]) EXPECT_NE(t["text"], "Before you play");
  EXPECT_EQ(states[1]["scene"], "Zorvan_MainMenu");
  EXPECT_EQ(states[1]["prefs"]["IsSoundEnable"], 0);
  EXPECT_EQ(states[1]["prefs"]["HaveSetupConsent"], 1);
  EXPECT_EQ(states[1]["prefs"]["Easy_Level_Complete"], 1);
  EXPECT_EQ(states[2]["scene"], "Zorvan_Main");
  EXPECT_EQ(states[2]["board"]["level"], 2) << "level 2 opens from its tile";
}

}  // namespace

namespace {

// The ad network's commands: units by the game's format and tier names, reachability, the
// network's own adapter, and the full-screen ad on screen, which covers the game.
TEST_F(DriverTest, AdCommandsSetTheNetworkAndEndTheAdOnScreen) {
  ASSERT_TRUE(Start());
  auto& units = adnet::AdUnits();
  units.Set("interstitial", "high", "test-i-h");
  units.Set("interstitial", "medium", "test-i-m");
  units.Set("banner-left", "high", "test-b-h");
  units.Set("banner-adaptive", "high", "test-b-h");
  struct Case {
    std::string command;
    std::string answer;  // the start of the answer
  };
  const std::vector<Case> cases = {
      {"ad-unit interstitial high nofill",
       "ok ad-unit interstitial high nofill: 1 unit (test-i-h)"},
      {"ad-unit all high silent", "ok ad-unit all high silent: 2 units (test-i-h, test-b-h)"},
      {"ad-unit interstitial all fill", "ok ad-unit interstitial all fill: 2 units"},
      {"ad-unit video high fill", "error: the game names no ad unit for video high"},
      {"ad-unit popup high fill", "error: unknown format \"popup\" (interstitial, video,"},
      {"ad-unit interstitial top fill", "error: unknown tier \"top\" (high, medium, low, all)"},
      {"ad-unit interstitial high maybe", "error: unknown answer \"maybe\" (fill, nofill, silent)"},
      {"ad-unit interstitial high", "error: ad-unit takes three words"},
      {"network offline", "ok network offline"},
      {"network adapter notready", "ok network adapter notready"},
      {"network sideways",
       "error: network takes online, offline, adapter ready or adapter notready"},
      {"ad watch", "error: no full-screen ad on screen"},
      {"ad skip", "error: ad takes watch, close or fail"},
  };
  for (const auto& c : cases) {
    const auto lines = Send(c.command);
    ASSERT_EQ(lines.size(), 1u) << c.command;
    EXPECT_TRUE(StartsWith(lines[0], c.answer)) << c.command << "\n  gave: " << lines[0];
  }
  adnet::AdNetwork& net = adnet::Network();
  EXPECT_EQ(net.DeviceReachability(), adnet::Reachability::NotReachable);
  EXPECT_EQ(State()["ads"]["ownAdapterReady"], false);
  EXPECT_EQ(net.Profile().units.at("test-b-h").answer, adnet::UnitAnswer::Silent);
  Send("network online");

  // A loaded interstitial shown: the state names it, the game's buttons are out of reach.
  auto ad = net.NewInterstitial("test-i-m");
  ad->Load({});
  auto banner =
      net.NewBanner("test-i-h", adnet::BannerSize::Standard(), adnet::BannerPosition::Top);
  banner->Load({});
  banner->Show();
  Send("frames 60");
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  Send("frames 1");
  const Json shown = State()["ads"];
  EXPECT_EQ(shown["fullScreen"]["format"], "interstitial");
  EXPECT_EQ(shown["fullScreen"]["tier"], "medium");
  ASSERT_EQ(shown["banners"].size(), 1u);
  EXPECT_EQ(shown["banners"][0]["anchor"], "Top");
  EXPECT_EQ(shown["banners"][0]["tier"], "high");
  EXPECT_TRUE(StartsWith(Answer("press Yes"), "error: a full-screen ad (interstitial medium)"));
  EXPECT_TRUE(d->GetEngine().Paused());
  EXPECT_TRUE(StartsWith(Answer("ad close"), "ok ad close interstitial medium, frame "));
  EXPECT_TRUE(State()["ads"]["fullScreen"].is_null());
  EXPECT_FALSE(d->GetEngine().Paused());
}

// The player's own board from the menu: composed tap by tap, its verdict read as it changes,
// proved, played to a win on the level screen and found again in the editor afterwards.
TEST_F(DriverTest, BuildsProvesAndPlaysTheirOwnBoardToAWin) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(StartsWith(Answer("setting timer off"), "ok"));
  ToMenu();
  ASSERT_TRUE(StartsWith(Answer("editor open"), "ok pressed \"Your board\"")) << out.str();
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "EditorPanel") == "Show"; }));
  EXPECT_TRUE(StartsWith(Answer("editor play"), "error: the board cannot be played: invalid"));
  EXPECT_TRUE(StartsWith(Answer("editor share"), "error: the board cannot be shared: invalid"));
  // Orange, orange, orange, sky blue | sky blue x3, orange | two empty tubes.
  for (const char* tap : {"tube 0", "tube 0", "tube 0", "colour 1", "tube 0", "tube 1", "tube 1",
                          "tube 1", "colour 0"}) {
    ASSERT_TRUE(StartsWith(Answer(std::string("editor ") + tap), "ok clicked")) << tap;
  }
  EXPECT_TRUE(StartsWith(Answer("editor verdict"),
                         "ok invalid, 0 states: \"Orange needs 1 more: each colour has exactly 4 "
                         "balls.\""));
  EXPECT_EQ(
      Answer("editor tube 0").find("(Tube 1 is full: it holds 4 balls.)") == std::string::npos,
      false);
  ASSERT_TRUE(StartsWith(Answer("editor tube 1"), "ok clicked \"Tube 2\""));
  const std::string verdict = Answer("editor verdict");
  EXPECT_TRUE(StartsWith(verdict, "ok winnable par 3 proven, ")) << verdict;
  EXPECT_NE(verdict.find("\"Can be won. Par: 3 moves, proved shortest.\""), std::string::npos);
  const Json composed = State();
  EXPECT_EQ(composed["editor"]["tubes"], Json::parse("[[0,0,0,1],[1,1,1,0],[],[]]"));
  EXPECT_EQ(composed["editor"]["chosen"], 0);
  // Share gives the board's code, which names this board again.
  const std::string shared = Answer("editor share");
  const size_t at = shared.rfind(": code ");
  ASSERT_TRUE(StartsWith(shared, "ok pressed \"Share\"") && at != std::string::npos) << shared;
  const std::string code = shared.substr(at + 7);
  EXPECT_EQ(Answer("code " + code), "ok " + code + ": 4 holders [[0,0,0,1],[1,1,1,0],[],[]]");
  EXPECT_EQ(Answer("clipboard"), "ok \"" + code + "\"") << "Share copied the code";
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "popUpPanel") == "Show"; }));
  ASSERT_TRUE(StartsWith(Answer("press Ok"), "ok"));
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "popUpPanel").empty(); }));

  ASSERT_TRUE(StartsWith(Answer("editor play"), "ok clicked \"PlayBoard\""));
  ASSERT_TRUE(Until([](const Json& s) {
    return s["scene"] == "Zorvan_Main" && !s["board"].is_null() && Panel(s, "LoadingPanel").empty();
  }));
  // The first game of all shows the tutorial first.
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "tutorialPanel") == "Show"; }));
  ASSERT_TRUE(StartsWith(Answer("press Got it"), "ok"));
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "tutorialPanel").empty(); }));
  const Json playing = State();
  EXPECT_EQ(playing["board"]["outside"]["kind"], "Own");
  EXPECT_EQ(playing["board"]["outside"]["title"], "Your board");
  EXPECT_EQ(playing["board"]["holders"], composed["editor"]["tubes"]);
  const auto moves = Solution(playing);
  EXPECT_EQ(moves.size(), 3u);
  for (const auto& m : moves) {
    const std::string lifted = Answer("holder " + std::to_string(m.from));
    ASSERT_TRUE(StartsWith(lifted, "ok holder")) << lifted;
    const std::string dropped = Answer("holder " + std::to_string(m.to));
    ASSERT_TRUE(StartsWith(dropped, "ok holder")) << dropped;
  }
  EXPECT_EQ(State()["board"]["state"], "Over");
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "levelCompletePanel") == "Show"; }));
  ASSERT_TRUE(StartsWith(Answer("press Continue"), "ok pressed \"Continue\""));
  ASSERT_TRUE(Until([](const Json& s) {
    return s["scene"] == "Zorvan_MainMenu" && Panel(s, "LoadingPanel").empty();
  }));
  ASSERT_TRUE(StartsWith(Answer("editor open"), "ok"));
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "EditorPanel") == "Show"; }));
  EXPECT_EQ(State()["editor"]["tubes"], composed["editor"]["tubes"]) << "the board comes back";
}

TEST_F(DriverTest, CodeGivesTheBoardInPlayAndChecksAGivenOne) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Answer("code"), "error: no board in play: open a level first");
  ToTutorial();
  zorvan::solver::Board shown;
  const Json state = State();
  for (const auto& h : state["board"]["holders"])
    shown.holders.push_back(h.get<std::vector<int>>());
  ASSERT_TRUE(StartsWith(Answer("holder 0"), "ok")) << "a move changes nothing of the code";
  const std::string answer = Answer("code");
  ASSERT_TRUE(StartsWith(answer, "ok ")) << answer;
  const std::string code = answer.substr(3);
  const auto decoded = zorvan::solver::DecodeBoard(code);
  ASSERT_EQ(decoded.reason, "");
  EXPECT_EQ(decoded.board, zorvan::solver::CanonicalGroups(shown));
  EXPECT_TRUE(StartsWith(Answer("code " + code), "ok " + code + ": ")) << code;

  const std::string small = zorvan::solver::EncodeBoard({4, {{0, 1, 0, 1}, {1, 0, 1, 0}, {}}}).code;
  EXPECT_EQ(Answer("code " + small), "ok " + small + ": 3 holders [[0,1,0,1],[1,0,1,0],[]]");
  std::string bad = small;
  bad.back() = bad.back() == 'B' ? 'C' : 'B';
  EXPECT_EQ(Answer("code " + bad), "error: \"" + bad +
                                       "\" is no board: the check character does not match: a "
                                       "character is wrong or two are swapped");
}

}  // namespace

namespace {

TEST_F(DriverTest, PlayCodeTypeAndClipboardGoThroughTheMenusPanel) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Answer("play-code YtZU"), "error: no \"Play a code\" panel: open the menu first");
  ToMenu();
  const std::string stuck = zorvan::solver::EncodeBoard({4, {{0, 1, 0, 1}, {1, 0, 1, 0}}}).code;
  EXPECT_EQ(Answer("play-code " + stuck),
            "error: \"" + stuck +
                "\" not opened: This board cannot be won: no sequence of moves sorts it.");
  EXPECT_EQ(Answer("clipboard Yt"), "ok clipboard \"Yt\"");
  ASSERT_TRUE(StartsWith(Answer("press Back"), "ok pressed \"Back\" on CodeBack"));
  ASSERT_TRUE(Until([](const Json& s) {
    const std::string state = Panel(s, "CodePanel");
    return state.empty() || state == "Hide";
  }));
  ASSERT_TRUE(StartsWith(Answer("press Play a code"), "ok"));
  ASSERT_TRUE(Until([](const Json& s) { return Panel(s, "CodePanel") == "Show"; }));
  // The field kept the stuck code; emptied by keys, then pasted and typed into.
  for (size_t i = 0; i < stuck.size(); ++i) ASSERT_TRUE(StartsWith(Answer("key backspace"), "ok"));
  ASSERT_TRUE(StartsWith(Answer("press Paste"), "ok"));
  EXPECT_TRUE(StartsWith(Answer("type ZU"), "ok typed \"ZU\"")) << out.str();
  ASSERT_TRUE(StartsWith(Answer("press Play"), "ok pressed \"Play\" on CodePlay"));
  ASSERT_TRUE(Until([](const Json& s) {
    return s["scene"] == "Zorvan_Main" && s["board"].is_object() &&
           s["board"]["outside"]["key"] == "YtZU";
  }));
  const Json state = State();
  EXPECT_EQ(state["board"]["par"], 1);
  EXPECT_EQ(state["board"]["outside"]["kind"], "Code");
  EXPECT_EQ(Answer("code"), "ok YtZU");
}

}  // namespace
