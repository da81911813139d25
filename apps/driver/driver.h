#pragma once
// The automation driver: the whole game, headless, under a line protocol. It reads one command a
// line and answers each with one line, "ok ..." or "error: <reason>", then goes on. The engine's
// log lines ("[info] ...", "[warning] ...", "[error] ...") go to the same output as they are
// logged, so they stand in order before the answer of the command that caused them. Every line
// is flushed as it is written. Answers and log lines are single lines: control bytes (a newline
// in a message, a carriage return or escape echoed from a command) and bytes that are not UTF-8
// are written escaped ("\n", "\x1b", "\xff"; platform/base/line_text.h).
//
// The commands are Driver::Commands (apps/driver/command_table.cpp): what each takes and does,
// the usage text and the README's table come from there.
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/math.h"

namespace engine {
class Engine;
class Object;
struct DrawList;
}  // namespace engine

namespace driver {

class Driver;

// One command of the protocol: its name, what may follow it, its one-line help, what runs it.
struct Command {
  std::string_view name;
  // Each form of what follows the name, one entry a form ("TEXT", "holder K"); none when the
  // command takes nothing. Words in capitals stand for what the user gives.
  std::vector<std::string_view> forms;
  std::string_view help;
  // The answer to the command with `rest`, the line after its name.
  std::string (*run)(Driver& driver, const std::string& rest);
};

// Draws a frame into a PNG file at `path`; false with `error` set when it cannot.
using ShotFunction = std::function<bool(const engine::DrawList& list, engine::Vec2Int size,
                                        const std::string& path, std::string* error)>;

// The renderer of this build (SDL's software renderer), or an empty function when the build
// has none.
ShotFunction BuildShotFunction();

struct DriverOptions {
  // The seed of the game's random source.
  uint64_t seed = 1;
  // The headless screen in pixels; taps in reference pixels are scaled to it.
  engine::Vec2Int screen{1080, 1920};
  // The first scene; empty for the game's start scene.
  std::string startScene;
  // The language the game speaks ("de"); empty for the stored choice, else English.
  std::string language;
  ShotFunction shot;
};

class Driver {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  static constexpr long kMaxFrames = 1000000;

  // A driver that runs the game itself (Start). Log lines go to `out` from now until the driver
  // is destroyed.
  explicit Driver(std::ostream& out, DriverOptions options = {});
  // A driver of an engine the caller made and opened a scene in (tests with services of their
  // own); it needs no Start, and leaves the engine, preferences and log file to the caller.
  Driver(engine::Engine& eng, std::ostream& out, DriverOptions options = {});
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Opens the log and the preferences in the data folder, then the start scene, and runs its
  // first frame. False (and an "error: ..." line) when the start scene cannot be opened.
  bool Start();
  // Runs one command and writes its answer; false once the driver has ended (quit, or the game
  // asked to quit).
  bool Execute(std::string_view line);
  // Executes every line until the driver ends or the input does.
  void Run(std::istream& in);

  // Every command, in the order the usage text lists them.
  static const std::vector<Command>& Commands();
  // The command as the usage text writes it: "frames N", "where TEXT, where holder K",
  // "ad watch|close|fail".
  static std::string Usage(const Command& c);
  // Every command's usage, joined by ", ".
  static std::string CommandList();

  engine::Engine& GetEngine() { return *engine_; }
  // The driver has ended: quit, or the game asked to quit.
  bool Ended() const { return ended_; }

 private:
  using Args = std::vector<std::string>;
  // The command's answer (without the line end); it starts with "ok" or "error: ".
  std::string Dispatch(const std::string& command, const std::string& rest);
  std::string Frames(const std::string& rest);
  std::string Wait(const std::string& rest);
  std::string Tap(const std::string& rest);
  std::string Holder(const std::string& rest);
  std::string Press(const std::string& label);
  std::string Click(const std::string& name);
  std::string Key(const std::string& name);
  std::string Where(const std::string& rest);
  // Holder `word`'s centre in the input's screen pixels, or why there is none.
  std::string HolderPoint(const std::string& word, engine::Vec2& at) const;
  std::string State();
  std::string Shot(const std::string& path);
  std::string AdUnit(const std::string& rest);
  std::string NetworkCommand(const std::string& rest);
  std::string Ad(const std::string& rest);
  std::string HelpButton(const char* object, const char* command, const std::string& rest);
  std::string Setting(const std::string& rest);
  std::string Editor(const std::string& rest);
  // The state's "editor": the composition and its verdict while the editor is open, else null.
  nlohmann::ordered_json EditorState() const;
  // The daily puzzle's commands (daily_commands.cpp).
  std::string Daily(const std::string& rest);
  std::string DeviceDate(const std::string& rest);
  std::string Month(const std::string& rest);
  // The share code of the board in play, or the board a code names (its code as written anew:
  // capitals, groups renumbered) or why it names none.
  std::string Code(const std::string& rest);
  // Text typed (a text event, as a keyboard's characters come), one frame.
  std::string Type(const std::string& rest);
  // The clipboard's text, or with TEXT the clipboard set to it.
  std::string Clipboard(const std::string& rest);
  // The code in the menu's "Play a code" field and Play pressed: the board opens, or the
  // message the panel shows.
  std::string PlayCode(const std::string& rest);
  // The state's "ads": network, what is on screen, the game's ad state.
  nlohmann::ordered_json AdsState() const;
  // An error when a full-screen ad covers the game, else empty.
  std::string AdInTheWay() const;

  // Runs the frame that reads a tap queued on `target`: empty when the tap clicked it, else an
  // error (what was there changed before the frame read the tap: a scene change, a dialog
  // going, an ad in front).
  std::string RunTap(const engine::Object& target);
  // Runs up to n frames, fewer when the game asks to quit; the number run.
  long StepFrames(long n);
  // Taps the middle of the object and runs the frame; the answer's text after "ok ".
  // "frame 12, 0.200 s", and "; the game ended" once it has.
  std::string Clock() const;
  void Write(std::string_view line);
  // Log lines from now on go to the output, "[info] text", in order with the answers.
  void WriteLogLines();

  std::ostream& out_;
  std::mutex outMutex_;
  DriverOptions options_;
  std::unique_ptr<engine::Engine> owned_;
  engine::Engine* engine_ = nullptr;
  bool ended_ = false;
};

// The usage text, ending in a newline.
std::string DriverUsage(const std::string& program);

// The driver program: options after the program name ("--seed N", "--size WxH", "--help"),
// commands from `in`, answers and log lines to `out`, usage errors to `err`. Returns the exit
// status: 0 after quit or the end of input, 1 when the game cannot start, 2 for a usage error.
int RunDriver(const std::string& program, const std::vector<std::string>& args, std::istream& in,
              std::ostream& out, std::ostream& err);

}  // namespace driver
