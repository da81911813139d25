#pragma once
// The desktop backend: an SDL2 window that the engine draws into, the mouse and touch as the
// pointer, the keyboard, and sound through SDL2_mixer.
//
// The backend never loops on its own: the engine's Step reads its events, times the frame and
// draws once, so whoever owns the loop (the game's main, a browser's animation frame) steps it.
//
//   auto backend = engine::sdl::SdlBackend::Open(options, &error);   // nullptr: error says why
//   engine::sdl::SdlBackend* window = backend.get();
//   engine::Engine eng(std::move(backend));
//   RegisterCoreComponents();            // fresh world services first
//   window->InstallServices();           // then sound, vibration and the browser opener
//   eng.LoadSceneNow(...); eng.Step();   // the first picture
//   window->FinishOpening();             // then the icon and the audio device; eng.Step()...
#include <memory>
#include <string>

#include "platform/engine/backend.h"
#include "platform/sdl/fonts.h"

namespace engine::sdl {

struct WindowOptions {
  std::string title = "Zorvan";
  Vec2Int size{540, 960};  // window units; portrait
  // The smallest a desktop window may be made (window units): every screen's texts stay readable
  // and its buttons tappable (the game screen's bars at a third of their size). Not in a browser.
  Vec2Int minimumSize{400, 640};
  std::string iconPath;  // a PNG, set at FinishOpening; a missing file leaves the system's icon
  bool vsync = true;
  bool fullscreen = false;
  FontPaths fonts;
  // Where F12 saves a picture of the window (created when needed); "" turns the key off.
  std::string screenshotDir;
};

// Where F12's next picture goes: "<dir>/zorvan-<n>.png" for the first n after `*count` that no
// file has (pictures of earlier runs stay); `*count` becomes that n.
std::string NextScreenshotPath(const std::string& dir, int* count);

// Whether a display is there to open a window on: DISPLAY or WAYLAND_DISPLAY is set.
bool DisplayAvailable();

class SdlBackend : public Backend {
 public:
  static std::unique_ptr<SdlBackend> Open(const WindowOptions& options, std::string* error);
  ~SdlBackend() override;

  bool Headless() const override { return false; }
  // The drawable size in pixels (larger than the window's size on a high-density screen).
  Vec2Int ScreenSize() const override;
  // The window's size in window units (CSS pixels in a browser).
  Vec2Int WindowPoints() const override;
  // Real time since the previous frame: its own work counted up to 0.1 s, time rested in full.
  float FrameDelta(float fixed, int targetFrameRate) override;
  bool PollEvents(Input& input) override;
  // Builds the frame's list and draws and presents it, unless the window shows that picture
  // already (and nothing made it lose its contents or asked for a screenshot). A presented
  // picture asks the engine for the next frame.
  void Draw(Engine& engine) override;
  // SDL's event wait, rounded up to whole milliseconds. With a target frame rate, without vsync,
  // while the window is not shown or after a frame that drew nothing, it waits out at least the
  // rest of the frame's time (60 frames a second unless the engine's target says otherwise). In
  // the browser it returns at once: the page's loop rests, and the time until its next frame
  // counts as rested.
  void WaitForEvents(double seconds) override;
  // A user event that ends the wait; any thread.
  void Wake() override;

  // Installs the desktop's services into the world: sound (silent, with one log line, when no
  // audio device opens), vibration, the browser opener, the off-screen renderer (icons drawn
  // in memory; a screenshot is the window's next frame), whether the system asks for less motion
  // (reduce_motion.h) and, in the browser, the announcer's live region.
  void InstallServices();
  // What the first picture need not wait for, once: the window's icon, and the audio device
  // unless a sound has opened it already (opening one, or finding none, can take a tenth of a
  // second).
  void FinishOpening();
  void ToggleFullscreen();
  // Saves the next drawn frame as a PNG file (each path asked for before it is drawn gets it).
  void SaveNextFrame(std::string path);

 private:
  struct State;
  explicit SdlBackend(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine::sdl
