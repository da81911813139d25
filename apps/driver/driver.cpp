/*
 * Runs the game headless behind a line protocol. RunDriver turns the program's options into
 * DriverOptions, builds a Driver, and calls Start before Run. Run hands each input line to
 * Execute, which splits off the command name, lets Dispatch find it in the command table, and
 * writes the answer. Game time moves here only through StepFrames, which also notices when the
 * game asks to quit and sets ended_, the flag that stops Run and Execute. Answers and log lines
 * share one output stream, guarded by outMutex_.
 */
#include "apps/driver/driver.h"
#include "core/game/Zorvan_Language.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>

#include "apps/composition/Registration.h"
#include "apps/driver/driver_internal.h"
#include "core/game/Zorvan_GameManager.h"
#include "platform/ads_network/ad_network.h"
#include "platform/base/line_text.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/base/random.h"
#include "platform/engine/backend.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/strings.h"

namespace driver {

// engine_ stays null until Start, and Dispatch refuses commands while it is. The log sink goes in
// first, so what Start logs reaches the output too.
Driver::Driver(std::ostream& out, DriverOptions options) : out_(out), options_(std::move(options)) {
  WriteLogLines();
}

Driver::Driver(engine::Engine& eng, std::ostream& out, DriverOptions options)
    : out_(out), options_(std::move(options)), engine_(&eng) {
  WriteLogLines();
}

void Driver::WriteLogLines() {
  // The sink holds a bare `this`, so the destructor has to replace it before the members go. It
  // takes the same mutex as Write, so a log line and an answer cannot mix within a line.
  engine::SetLogSink([this](engine::LogLevel level, std::string_view text) {
    std::lock_guard lock(outMutex_);
    out_ << '[' << engine::LogLevelTag(level) << "] " << text << '\n';
    out_.flush();
  });
}

Driver::~Driver() {
  // Ownership is noted before the reset clears the pointer. The engine goes first, while the sink,
  // preferences and log file still work, so whatever it logs or stores on its way out has
  // somewhere to go. With a caller's engine only the sink is removed.
  const bool owned = owned_ != nullptr;
  owned_.reset();
  engine::SetLogSink({});
  if (owned) {
    engine::ClosePrefs();
    engine::CloseRunLogFile();
  }
}

void Driver::Write(std::string_view line) {
  // An answer echoes what the command said: control bytes and broken UTF-8 in it are escaped, so
  // the answer stays one line (log lines come escaped already).
  std::lock_guard lock(outMutex_);
  out_ << engine::OneLine(line) << '\n';
  out_.flush();
}

bool Driver::Start() {
  // Without a data folder of its own the driver keeps apart from the player's progress.
  const char* env = std::getenv("ZORVAN_DATA_DIR");
  // A variable that is set but empty counts as not set.
  const bool ownFolder = env != nullptr && *env != '\0';
  const std::filesystem::path dir = ownFolder ? engine::DataDir() : engine::DataDir() / "driver";
  engine::OpenRunLogFile(dir);
  engine::OpenPrefs(dir / "prefs.sqlite3");
  // Seeded before the engine and the scene exist, so anything they draw while loading already
  // follows from the seed.
  engine::random::Seed(options_.seed);

  auto backend = std::make_unique<engine::HeadlessBackend>();
  backend->SetScreenSize(options_.screen);
  owned_ = std::make_unique<engine::Engine>(std::move(backend));
  engine_ = owned_.get();
  // The ad network repeats with the game's seed; its answers come in game time.
  adnet::NetworkOptions network;
  network.seed = options_.seed;
  adnet::ResetNetwork(std::move(network));
  RegisterGameComponents();
  // The driver speaks English unless told otherwise (--language, or the language command), so
  // its runs do not depend on the machine's locale.
  if (options_.language.empty())
    Zorvan_Language::Apply({});
  else
    engine::Strings().SetLanguage(options_.language);
  const std::string scene =
      options_.startScene.empty() ? std::string(MyGame::START_SCENE) : options_.startScene;
  if (!engine_->LoadSceneNow(scene)) {
    Write("error: cannot open the start scene " + scene + " (see the log above)");
    // After a failed start, Execute returns false without writing an answer.
    ended_ = true;
    return false;
  }
  // The first frame: the screen a player sees first.
  StepFrames(1);
  return true;
}

void Driver::Run(std::istream& in) {
  std::string line;
  while (!ended_ && std::getline(in, line)) Execute(line);
}

bool Driver::Execute(std::string_view line) {
  if (ended_) return false;
  const std::string text = Trim(line);
  const size_t space = text.find_first_of(" \t");
  // Splits at the first space or tab: "where  holder 3" gives "where" and, once trimmed, "holder
  // 3". With no space, substr takes the whole text and rest is empty.
  const std::string command = text.substr(0, space);
  const std::string rest = space == std::string::npos ? std::string() : Trim(text.substr(space));
  std::string answer;
  // A command that throws a std::exception costs only its own answer: the error is written like
  // any other and the next line can still run.
  try {
    answer = Dispatch(command, rest);
  } catch (const std::exception& e) {
    answer = "error: " + command + " failed: " + e.what();
  }
  Write(answer);
  // Checked again after the answer is written, so the command that ends the driver is itself still
  // answered.
  return !ended_;
}

// The empty line is refused before the engine is looked at; after that the first table entry with
// exactly this name runs.
std::string Driver::Dispatch(const std::string& command, const std::string& rest) {
  if (command.empty()) return "error: empty line; commands: " + CommandList();
  if (engine_ == nullptr) return "error: the game has not started";
  for (const Command& c : Commands()) {
    if (c.name == command) return c.run(*this, rest);
  }
  return "error: unknown command " + Quoted(command) + "; commands: " + CommandList();
}

// The quit request is tested before each step. With n = 10 and a request made during the fourth
// step, four frames run and 4 is returned. ended_ is updated even when no frame runs, as with n =
// 0.
long Driver::StepFrames(long n) {
  long run = 0;
  for (; run < n && !engine_->QuitRequested(); ++run) engine_->Step();
  if (engine_->QuitRequested()) ended_ = true;
  return run;
}

std::string Driver::Clock() const {
  std::string s =
      "frame " + std::to_string(engine_->FrameCount()) + ", " + Fixed(engine_->Time(), 3) + " s";
  if (engine_->QuitRequested()) s += "; the game ended";
  return s;
}

// The command lines are built from the same table Dispatch searches, so a new table entry shows up
// here without further work.
std::string DriverUsage(const std::string& program) {
  std::string usage = "usage: " + program +
                      " [--seed N] [--size WxH] [--language CODE] [--help]\n"
                      "Runs the game headless and reads one command a line from standard input:\n";
  for (const Command& c : Driver::Commands())
    usage += "  " + Driver::Usage(c) + ": " + std::string(c.help) + "\n";
  return usage +
         "Each command answers one line, \"ok ...\" or \"error: ...\"; log lines start with "
         "\"[\".\n"
         "The data folder is $ZORVAN_DATA_DIR, else the player's data folder's \"driver\" "
         "folder.\n";
}

int RunDriver(const std::string& program, const std::vector<std::string>& args, std::istream& in,
              std::ostream& out, std::ostream& err) {
  DriverOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that needs a value but stands last fails this test and falls through to the
    // "unknown option" error.
    const bool hasValue = i + 1 < args.size();
    // Answers at once: options after it are not read, while a bad one before it has already
    // returned 2.
    if (a == "--help" || a == "-h") {
      out << DriverUsage(program);
      return 0;
    }
    if (a == "--seed" && hasValue) {
      const std::string& v = args[++i];
      // strtoull reports overflow only through errno and does not clear it on success, so an old
      // value has to be wiped first.
      errno = 0;
      char* end = nullptr;
      const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps the number round, hence the test of the first
      // character. The end test refuses trailing text such as "12x".
      if (v.empty() || v[0] == '-' || errno != 0 || end != v.c_str() + v.size()) {
        err << program << ": bad seed " << Quoted(v) << "\n" << DriverUsage(program);
        return 2;
      }
      options.seed = seed;
    } else if (a == "--size" && hasValue) {
      const std::string& v = args[++i];
      const size_t x = v.find('x');
      // Splits at the first x: "720x1280" gives 720 and 1280. In "720x1280x2" the second part is
      // "1280x2", which Integer refuses. The upper bound also keeps the later casts to int exact.
      const auto w = x == std::string::npos ? std::nullopt : Integer(v.substr(0, x), 16, 8192);
      const auto h = x == std::string::npos ? std::nullopt : Integer(v.substr(x + 1), 16, 8192);
      if (!w || !h) {
        err << program << ": bad size " << Quoted(v) << " (WxH, 16 to 8192 each)\n"
            << DriverUsage(program);
        return 2;
      }
      options.screen = {static_cast<int>(*w), static_cast<int>(*h)};
    } else if (a == "--language" && hasValue) {
      options.language = args[++i];
    } else {
      err << program << ": unknown option " << Quoted(a) << "\n" << DriverUsage(program);
      return 2;
    }
  }
  // Has to be set before the options are moved into the driver.
  options.shot = BuildShotFunction();
  engine::SetLogToStderr(false);
  Driver d(out, std::move(options));
  // Start has already written the reason to the output, so only the exit status is left to give.
  if (!d.Start()) return 1;
  d.Run(in);
  return 0;
}

}  // namespace driver
