#pragma once
// The automation driver: the whole game, headless, under a line protocol. It reads one command a
// line and answers each with one line, "ok ..." or "error: <reason>", then goes on. The engine's
// log lines ("[info] ...", "[warning] ...", "[error] ...") go to the same output as they are
// logged, so they stand in order before the answer of the command that caused them. Every line
// is flushed as it is written. Answers and log lines are single lines: control bytes (a newline
// in a message, a carriage return or escape echoed from a command) and bytes that are not UTF-8
// are written escaped ("\n", "\x1b", "\xff"; platform/base/line_text.h).
//
//   frames N     advance N frames (0 to 1,000,000)
//   wait S       advance S seconds of game time, in whole frames (1/60 s each)
//   tap X Y      pointer down and up at a point of the 1080 x 1920 reference screen (origin top
//                left); runs the frame that reads it
//   holder K     tap the centre of holder K of the board (0-based, the level's map order)
//   press TEXT   tap the active, interactable button whose label is TEXT (the topmost), or
//                else a clickable labelled so (a level tile by its number), when a player could
//                reach it (nothing in front): a tap at its centre, read in the frame it runs, so
//                what it starts is timed as after tap; an error when that frame's tap did not
//                click it (what was there changed first)
//   click NAME   the same for the button or clickable on the object named NAME
//   key NAME     press and release a key ("escape", "c", "space", ...)
//   where TEXT   "ok X Y": the window pixel (origin top left) a player taps to press TEXT, as
//                press finds it, or else to click the object named TEXT, when a player could;
//                "where holder K" the same for holder K (an error while a panel in front would
//                take the tap). Runs no frame
//   state        "ok " and one JSON object: scene, panels (the time-is-up card among them while it
//                is open), texts, buttons, board (its state "TimeOver" under that card), timer
//                (shown, its text as shown or null, running, seconds left), coins, stored
//                preferences
//   shot PATH    save the frame as a PNG file, drawn by the software renderer
//   ad-unit FORMAT TIER ANSWER
//                what the ad network's units answer from now on: FORMAT interstitial, video,
//                rewarded, rewarded-interstitial, app-open, banner-left, banner-right,
//                banner-adaptive, banner-smart, banner-medium or all; TIER high, medium, low or
//                all; ANSWER fill, nofill or silent (never answers: the network's timeout does).
//                The game names its units (the unit directory); formats that share units
//                (the left, adaptive and smart banners) change together
//   network online|offline           reachability
//   network adapter ready|notready   what start-up reports for the network's own adapter
//   ad watch|close|fail
//                the full-screen ad on screen: watched to the end, closed now, failed to show;
//                runs the frame that hears it
//   hint         tap the gameplay panel's hint button as a player would; the answer names what
//                came up: the dialog (its title, message and buttons), a hint, or nothing
//   booster      the same for the extra-tube button
//   setting NAME VALUE
//                a setting as the settings panel sets it: timer on|off, sound on|off, look N (a
//                ball look bought; from the next level opened), coins N (the stored count)
//   quit         end
//
// tap, holder, press, click and key each run one frame: the one that reads the input. While a
// full-screen ad covers the game, press, click and holder refuse and taps reach the ad.
//
// The ad network answers in game time, never inside the frame that asked: settings (ad-unit,
// network) given before the first command that advances time hold from the network's start-up
// on, and settings given later hold for every answer not yet delivered.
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
