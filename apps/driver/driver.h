#pragma once
// The automation driver: runs the whole game headless and answers one command per line.
//
//   frames N      advance N frames                 wait S        advance S seconds (whole frames)
//   tap X Y       tap a point of the reference resolution (1080 x 1920, origin top left)
//   holder K      tap the centre of holder K of the board (0-based, in the level's map order)
//   press TEXT    click the button labelled TEXT that lies on top, through a tap
//   click NAME    click the button or clickable on the object named NAME
//   key NAME      press and release a key ("escape", "c", ...)
//   state         one JSON line: scene, panels, texts, board, timer, coins, preferences
//   shot PATH     save the frame as a PNG
//   quit          end
//
// Every command answers one line, "ok ..." or "error: <reason>"; the driver goes on after an
// error. Engine log lines are written to the same output as they happen.
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace driver {

class Driver {
 public:
  explicit Driver(engine::Engine& eng) : eng_(eng) {}
  // Runs one command line; the answer (without newline). `quit` sets Done().
  std::string Run(const std::string& line);
  bool Done() const { return done_; }
  // The state line of the `state` command.
  std::string State() const;

 private:
  std::string Tap(float x, float y);
  std::string Press(const std::string& label);
  std::string Click(const std::string& name);
  std::string Holder(int k);

  engine::Engine& eng_;
  bool done_ = false;
};

// Reads commands from `in` until quit or end of input, answering on `out`.
void RunScript(Driver& d, std::istream& in, std::ostream& out);

}  // namespace driver
