// The driver program with the player's help: its commands and state, and a level brought back
// after the process was killed between two moves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The driver program as a child process on a data folder, spoken to one command at a time.
class DriverProcess {
 public:
  explicit DriverProcess(const fs::path& data) {
    int in[2], out[2];
    // When a pipe cannot be made, the streams stay null and Answer returns "<no process>" instead
    // of blocking.
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      // The child drops the parent's pipe ends. If it kept the write end of its own input, it
      // would never see that input end.
      close(in[1]);
      close(out[0]);
      // Set after the fork, so the test process keeps its own environment.
      setenv("ZORVAN_DATA_DIR", data.c_str(), 1);
      const std::string program = std::string(ZORVAN_BINARY_DIR) + "/apps/zorvan_driver";
      execl(program.c_str(), program.c_str(), "--seed", "7", static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit leaves without running the test program's exit
      // handlers or flushing its copied buffers, and the parent then reads "<end of output>".
      _exit(127);
    }
    // Without closing its copy of out[1], the parent would never see end of output after the child
    // dies, and getline would block.
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
    // No ad covers the screens of these runs.
    Answer("network adapter notready");
  }
  ~DriverProcess() {
    // The order matters: closing the child's input first lets it see the end of its commands, and
    // only then does the wait for its exit begin. A killed child was already reaped by Kill, so it
    // is not waited for again.
    if (to_ != nullptr) fclose(to_);
    if (pid_ > 0 && !killed_) waitpid(pid_, nullptr, 0);
    if (from_ != nullptr) fclose(from_);
  }
  // A copy would close the same streams and wait for the same child twice.
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  // The command's answer (log lines skipped).
  std::string Answer(const std::string& command) {
    if (to_ == nullptr || from_ == nullptr) return "<no process>";
    std::fprintf(to_, "%s\n", command.c_str());
    // A stream on a pipe is buffered, so without the flush the child would wait for the command
    // while this side waits for the answer.
    std::fflush(to_);
    char* line = nullptr;
    size_t size = 0;
    std::string answer = "<end of output>";
    // getline allocates the buffer and grows it as needed. It is reused for each line and freed
    // once after the loop.
    while (getline(&line, &size, from_) > 0) {
      std::string l(line);
      if (!l.empty() && l.back() == '\n') l.pop_back();
      if (StartsWith(l, "ok") || StartsWith(l, "error")) {
        answer = l;
        break;
      }
    }
    free(line);  // NOLINT(cppcoreguidelines-no-malloc): getline's buffer
    return answer;
  }
  Json State() {
    // Dropping the three characters "ok " leaves the JSON object. Any other answer gives a null
    // Json.
    const std::string a = Answer("state");
    return StartsWith(a, "ok {") ? Json::parse(a.substr(3)) : Json();
  }
  // Frames until the state holds (at most about 30 s of game time).
  bool Until(const std::function<bool(const Json&)>& holds) {
    // 180 rounds of 10 frames make 1800 frames. The state is tested before each step and once more
    // after the last one.
    for (int i = 0; i < 180; ++i) {
      if (holds(State())) return true;
      Answer("frames 10");
    }
    return holds(State());
  }
  // Killed at once, as by a crash: nothing more is written.
  void Kill() {
    // SIGKILL cannot be caught, so the child gets no chance to save on exit. The wait ensures it
    // is gone before another process opens the same data folder.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    killed_ = true;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  bool killed_ = false;
};

bool Playing(const Json& s) {
  // The board can be null, so that is tested before its state is read.
  if (s["scene"] != "Zorvan_Main" || s["board"].is_null() || s["board"]["state"] != "Playing")
    return false;
  for (const auto& p : s["panels"]) {
    if (p["name"] == "LoadingPanel") return false;
  }
  return true;
}

// From a start of the program to an open Easy level in play (past the tutorial on a first start).
void ToEasyLevel(DriverProcess& d, bool first, int no) {
  // On a first start a dialog has to be answered with Yes before the main menu is reached.
  if (first) {
    ASSERT_TRUE(StartsWith(d.Answer("press Yes"), "ok"));
  }
  ASSERT_TRUE(d.Until([](const Json& s) { return s["scene"] == "Zorvan_MainMenu"; }));
  d.Answer("wait 1");
  ASSERT_TRUE(StartsWith(d.Answer("press Play"), "ok"));
  d.Answer("wait 1");
  // The level's button is pressed by its label, which is the level number.
  ASSERT_TRUE(StartsWith(d.Answer("press " + std::to_string(no)), "ok"));
  ASSERT_TRUE(d.Until(Playing));
  if (first) {
    d.Answer("wait 1");
    ASSERT_TRUE(StartsWith(d.Answer("press Got it"), "ok"));
    d.Answer("wait 1");
  }
}

fs::path Folder(const char* name) {
  const fs::path dir = fs::path(::testing::TempDir()) / "zorvan_help_driver" / name;
  // Leftovers of an earlier test run would hide the first-start dialogs and change the progress.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(HelpDriver, ALevelComesBackAfterAKillBetweenTwoMoves) {
  const fs::path data = Folder("kill");
  {
    // Easy level 1 won in its one move (2 to 0) opens level 2.
    DriverProcess d(data);
    ToEasyLevel(d, true, 1);
    d.Answer("holder 2");
    ASSERT_TRUE(StartsWith(d.Answer("holder 0"), "ok holder 0, selected none, Over"));
    // The block ends here so that the destructor waits for this process before the next one opens
    // the same folder.
    EXPECT_EQ(d.Answer("quit"), "ok bye");
  }
  Json before;
  {
    DriverProcess d(data);
    ToEasyLevel(d, false, 2);
    // Easy level 2's shortest solution: 0 to 2, 1 to 0, 2 to 1.
    for (const char* tap : {"holder 0", "holder 2", "holder 1", "holder 0"}) {
      const std::string a = d.Answer(tap);
      ASSERT_TRUE(StartsWith(a, std::string("ok ") + tap + ", selected")) << a;
    }
    // Taken before the kill, as the process cannot be asked afterwards.
    before = d.State()["board"];
    d.Kill();
  }
  ASSERT_EQ(before["moves"], 2);
  DriverProcess d(data);
  ToEasyLevel(d, false, 2);
  const Json after = d.State()["board"];
  EXPECT_EQ(after["holders"], before["holders"]);
  EXPECT_EQ(after["moves"], 2);
  EXPECT_EQ(after["undo"], true) << "the moves came back, not only the balls";
  // The last move of the solution. Two restored moves and this one make three, the par, so the
  // three stars below also show that the count carried on.
  d.Answer("holder 2");
  EXPECT_TRUE(StartsWith(d.Answer("holder 1"), "ok holder 1, selected none, Over"));
  const Json won = d.State();
  EXPECT_EQ(won["board"]["stars"], 3) << "won in par";
  EXPECT_FALSE(won["prefs"].contains("Easy_Level_2_Moves")) << "a win forgets the moves";
  EXPECT_EQ(d.Answer("quit"), "ok bye");
}

TEST(HelpDriver, TheHelpCommandsAndTheirState) {
  DriverProcess d(Folder("commands"));
  ToEasyLevel(d, true, 1);  // [1 1 1] [0 0 0 0] [1] []: one move, 2 to 0
  struct Case {
    std::string command, answer;  // the start of the answer
  };
  // The cases share one process and run in order: the 60 coins must be set before the hint that
  // costs 25. The hint dialog stays open after the loop and is answered by "press Yes" below.
  for (const Case& c : std::vector<Case>{
           {"setting", "error: setting takes a name and a value"},
           {"setting speed 2",
            "error: unknown setting \"speed\" (timer, sound, look, coins, language)"},
           {"setting language xx",
            "error: no strings for the language \"xx\" (en, de, fr, es, pt-BR, it)"},
           {"setting timer maybe", "error: bad value \"maybe\": timer is on or off"},
           {"setting look 9", "error: bad number \"9\": the looks are 0 to 3"},
           {"setting look 2", "error: look 2 (Gem) is not bought: 350 coins"},
           {"setting coins -1", "error: bad number \"-1\""},
           {"hint now", "error: hint takes nothing more"},
           {"setting coins 60", "ok setting coins 60"},
           {"hint",
            "ok hint: dialog \"Hint\": \"Use 25 coins to see the best move?\" (buttons "
            "\"No\", \"Yes\"), frame "},
           {"setting language pt_BR.UTF-8", "ok setting language pt-BR (Português (Brasil))"},
       }) {
    EXPECT_TRUE(StartsWith(d.Answer(c.command), c.answer)) << c.command;
  }
  Json s = d.State();
  EXPECT_EQ(s["settings"]["language"], "pt-BR");
  EXPECT_EQ(s["prefs"]["Language"], "pt-BR") << "stored, as the settings' button stores it";
  EXPECT_EQ(s["board"]["moves"], 0);
  EXPECT_EQ(s["board"]["par"], 1);
  EXPECT_EQ(s["board"]["solvable"], true);
  EXPECT_EQ(s["board"]["movesLeft"], 1);
  EXPECT_TRUE(s["board"]["hint"].is_null());
  ASSERT_TRUE(StartsWith(d.Answer("press Yes"), "ok"));
  s = d.State();
  EXPECT_EQ(s["board"]["hint"], Json({{"from", 2}, {"to", 0}}));
  // 60 coins less the 25 for the hint.
  EXPECT_EQ(s["coins"], 35);
  d.Answer("wait 1");
  // With 35 coins the extra tube is offered for a video. After the coins are set to 50 below, Yes
  // adds the tube at once and leaves 0.
  EXPECT_TRUE(StartsWith(d.Answer("booster"),
                         "ok booster: dialog \"Extra tube\": \"Watch a video "
                         "for an extra empty tube.\" (buttons \"No\", "
                         "\"Yes\")"));
  ASSERT_TRUE(StartsWith(d.Answer("press No"), "ok"));
  d.Answer("setting coins 50");
  d.Answer("wait 1");
  d.Answer("booster");
  ASSERT_TRUE(StartsWith(d.Answer("press Yes"), "ok"));
  s = d.State();
  EXPECT_EQ(s["board"]["extraHolder"], true);
  // The level's four holders and the extra one.
  EXPECT_EQ(s["board"]["holders"].size(), 5u);
  EXPECT_EQ(s["coins"], 0);
  EXPECT_TRUE(StartsWith(d.Answer("setting timer off"), "ok setting timer off"));
  s = d.State();
  EXPECT_EQ(s["settings"]["timer"], false);
  for (const auto& t : s["texts"]) EXPECT_NE(t["object"], "TimerText") << "the timer hides";
  EXPECT_TRUE(s["board"]["won"].is_null());
  // Won in par with the extra tube: three stars, and their coins with the win.
  d.Answer("wait 1");  // the dialog gone
  // The same move that the hint showed, 2 to 0. The extra tube leaves par at 1, so one move still
  // earns three stars, and the 10 coins of the win are added to a balance of 0.
  ASSERT_TRUE(StartsWith(d.Answer("holder 2"), "ok"));
  ASSERT_TRUE(StartsWith(d.Answer("holder 0"), "ok"));
  s = d.State();
  EXPECT_EQ(s["board"]["won"], Json({{"stars", 3}, {"moves", 1}, {"par", 1}, {"coins", 10}}));
  EXPECT_EQ(s["coins"], 10);
  EXPECT_EQ(d.Answer("quit"), "ok bye");
}

}  // namespace
