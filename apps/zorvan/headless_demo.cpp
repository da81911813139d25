/*
 * Plays levels without a window and reports how each went. RunHeadlessDemo parses the options,
 * points log and prefs at a folder of its own, opens the game scene and then loops: ask for the
 * next level, load it, step one frame, let autoplay::SolveAndPlay make the moves, and step on
 * until LevelCompleted is raised. The handler of that event and the loop share the flag
 * `completed`. The first level that fails sets the status to 1, which ends the loop.
 */
#include "apps/zorvan/headless_demo.h"
#include "core/game/Zorvan_Language.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "apps/composition/Registration.h"
#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/strings.h"

namespace {

struct DemoArgs {
  GameMode mode = GameMode::Easy;
  int count = 3;
  bool help = false;
};

// The match is exact, case included: "Hard" finds its mode, "hard" gives nothing and ends as a
// usage error.
std::optional<GameMode> ModeNamed(const std::string& name) {
  for (const GameMode m : {GameMode::Easy, GameMode::Normal, GameMode::Hard}) {
    if (GameModeName(m) == name) return m;
  }
  return std::nullopt;
}

// Empty when an option is unknown, lacks its value or has a bad one.
std::optional<DemoArgs> Parse(const std::vector<std::string>& args) {
  DemoArgs d;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // False for the last argument, so a trailing "--levels" falls through to the final else and is
    // refused.
    const bool hasValue = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so an unknown option behind it is still a usage error.
      d.help = true;
    } else if (a == "--mode" && hasValue) {
      const auto m = ModeNamed(args[++i]);
      if (!m) return std::nullopt;
      d.mode = *m;
    } else if (a == "--levels" && hasValue) {
      const std::string& v = args[++i];
      // stoi stops at the first character that is no digit, and `used` tells where: "5x" gives 5
      // with used 1 against a size of 2, so it is refused. Text without a number, or one too large
      // for an int, throws.
      size_t used = 0;
      try {
        d.count = std::stoi(v, &used);
      } catch (const std::exception&) {
        return std::nullopt;
      }
      if (used != v.size() || d.count < 1) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return d;
}

// Seconds with two decimals: "3.30 s".
std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

}  // namespace

std::string HeadlessDemoUsage(const std::string& program) {
  return "usage: " + program +
         " [--mode Easy|Normal|Hard] [--levels N] [--help]\n"
         "Plays the next N levels (default 3) of the mode (default Easy) headless, through the\n"
         "game's input path with the solver's moves, and prints how each went. Progress and log\n"
         "are kept apart from the player's, in the data folder's headless-demo folder.\n";
}

int RunHeadlessDemo(const std::string& program, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err, const HeadlessDemoLimits& limits) {
  const auto parsed = Parse(args);
  if (!parsed) {
    err << HeadlessDemoUsage(program);
    return 2;
  }
  if (parsed->help) {
    out << HeadlessDemoUsage(program);
    return 0;
  }
  const GameMode mode = parsed->mode;
  const std::string modeName(GameModeName(mode));

  out << "Zorvan headless demo: plays " << parsed->count << " " << modeName << " level(s)\n";
  const auto dataDir = engine::DataDir() / "headless-demo";
  const std::string logFile = (dataDir / "zorvan.log").string();
  engine::OpenRunLogFile(dataDir);
  engine::OpenPrefs(dataDir / "prefs.sqlite3");
  // The demo plays; it shows no tutorial in front of the board.
  PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, false);
  engine::SetLogToStderr(false);

  engine::Engine eng;
  RegisterGameComponents();
  Zorvan_Language::Apply(engine::SystemLanguages());
  // Set before the scene loads: the mode with an empty level. The loop below loads the levels
  // themselves.
  MyGame::Zorvan_GameManager::LoadGameData = {mode, {}};
  if (!eng.LoadSceneNow(MyGame::GAME_SCENE)) {
    out << "cannot open the game scene; see " << logFile << "\n";
    return 1;
  }
  // Checked apart from the loop, where an empty level counts as success: unreadable levels would
  // otherwise be reported as all completed, with status 0.
  if (Zorvan_ResourceManager::GetLevels(mode).empty()) {
    out << "no " << modeName << " level could be read; see " << logFile << "\n";
    return 1;
  }

  bool completed = false;
  // The handler writes to a local by reference, so it has to be removed before this function
  // returns. From here on the loop leaves only by break or continue, which both reach the Remove
  // below.
  const int sub = Zorvan_LevelManager::LevelCompleted.Add([&] { completed = true; });
  int status = 0;
  for (int played = 0; played < parsed->count && status == 0; ++played) {
    const Level next = Zorvan_ResourceManager::GetLevel(mode);
    if (next.IsEmpty()) {
      out << "every " << modeName << " level is completed\n";
      break;
    }
    out << "level " << next.no << ": " << next.map.size() << " holders, ";
    MyGame::Zorvan_GameManager::LoadGam2({mode, next}, false, 1);
    eng.Step();
    // Read after the step that follows the load, so that frame is not counted as play.
    const double start = eng.Time();
    completed = false;
    bool won = false;
    try {
      won = autoplay::SolveAndPlay();
    } catch (const std::exception& e) {
      out << "cannot be solved: " << e.what() << "\n";
      status = 1;
      // With status now 1, the loop condition ends the run here; later levels are not tried.
      continue;
    }
    if (!won) {
      out << "not won by the solver's moves\n";
      status = 1;
      continue;
    }
    const double wonAt = eng.Time();
    // Gives up after completionFrames steps; the default 3600 is 60 seconds at 60 frames a second.
    if (!eng.StepUntil([&] { return completed; }, limits.completionFrames)) {
      out << "won after " << Seconds(wonAt - start)
          << " of play, but LevelCompleted was not raised within " << Seconds(eng.Time() - wonAt)
          << "\n";
      status = 1;
      continue;
    }
    out << "won after " << Seconds(wonAt - start) << " of play, LevelCompleted "
        << Seconds(eng.Time() - wonAt) << " later; progress "
        << Zorvan_ResourceManager::GetCompletedLevel(mode) << "\n";
  }
  Zorvan_LevelManager::LevelCompleted.Remove(sub);
  out << "log: " << logFile << "\n";
  return status;
}
