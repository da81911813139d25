#include "platform/sdl/sdl_backend.h"

#include "platform/ui/canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/base/announcer.h"
#include "platform/base/browser.h"
#include "platform/base/log.h"
#include "platform/base/reduce_motion.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/sdl/mixer_output.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/world/audio.h"
#include "platform/world/draw_list.h"
#include "platform/world/screen.h"
#include "platform/world/text_entry.h"
#include "platform/world/vibration.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/web_platform.h"
#endif

namespace engine::sdl {
namespace {

#ifndef __EMSCRIPTEN__
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}
#endif

// Key names as the input layer knows them: SDL's names in lower case ("escape", "c", "f11").
std::string KeyName(SDL_Keycode key) {
  if (key == SDLK_AC_BACK) return "escape";  // a phone's back button
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// The GL driver's name of a GL renderer ("llvmpipe (LLVM 15.0.6, 256 bits)"), "" for others.
std::string GlRendererOf(SDL_Renderer* renderer) {
#ifdef __EMSCRIPTEN__
  static_cast<void>(renderer);
  return {};
#else
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::string_view(info.name).rfind("opengl", 0) != 0 || SDL_GL_GetCurrentContext() == nullptr)
    return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
#endif
}

}  // namespace

std::string NextScreenshotPath(const std::string& dir, int* count) {
  std::string path;
  do {
    path = dir + "/zorvan-" + std::to_string(++*count) + ".png";
  } while (std::filesystem::exists(path));
  return path;
}

bool DisplayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
#endif
}

struct SdlBackend::State {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  DrawList list;
  ShownPicture shown;  // what the window shows now
  Vec2Int output;      // drawable pixels
  bool vsync = false;  // the renderer waits for the display
  uint64_t lastTick = 0;
  uint64_t rested = 0;     // ticks spent in WaitForEvents since lastTick
  uint64_t restFrom = 0;   // the browser: when the page's loop began to rest (0: it did not)
  int targetFps = -1;      // the engine's target frame rate, as the last frame asked it
  bool presented = false;  // the last frame put a picture on screen
  // Posted by Wake from any thread: it ends the wait and is otherwise ignored.
  Uint32 wakeEvent = SDL_RegisterEvents(1);
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  std::vector<std::string> savePaths;  // the next drawn frame goes to each
  int screenshots = 0;
  AudioOutput* mixer = nullptr;  // the sound InstallServices put into the world
  bool opened = false;           // FinishOpening has run

  void UpdateOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0) output = {w, h};
  }
  // Window coordinates (origin top left) to the input layer's pixels (origin bottom left).
  Vec2 FromWindow(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const auto w = static_cast<float>(output.x), h = static_cast<float>(output.y);
    const float sx = ww > 0 ? w / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? h / static_cast<float>(wh) : 1;
    return {(static_cast<float>(x) + 0.5f) * sx, h - (static_cast<float>(y) + 0.5f) * sy};
  }
  Vec2 FromTouch(float x, float y) const {
    const auto w = static_cast<float>(output.x), h = static_cast<float>(output.y);
    return {x * w, h - y * h};
  }
};

std::unique_ptr<SdlBackend> SdlBackend::Open(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<SdlBackend> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (!DisplayAvailable()) {
    if (error) *error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The software renderer draws straight into the window's pixels instead of through a texture
  // of a second, accelerated renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The mouse and touch are kept apart: touch is read from finger events only.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL");

  auto state = std::make_unique<State>();
  state->options = options;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y, flags);
  if (state->window == nullptr) {
    auto r = fail("cannot open a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return r;
  }
#ifndef __EMSCRIPTEN__
  // A desktop window only: the page's canvas takes the browser's size, a phone's too.
  SDL_SetWindowMinimumSize(state->window, options.minimumSize.x, options.minimumSize.y);
#endif
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  const RendererChoice choice = ChooseRenderer(ProbeRendererFacts());
  std::string why = choice.reason;
  if (choice.software) {
    state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE | vsync);
  } else {
    state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (state->renderer != nullptr && choice.checkAfter) {
      const std::string gl = GlRendererOf(state->renderer);
      if (SoftwareRasteriser(gl)) {
        SDL_DestroyRenderer(state->renderer);
        state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE | vsync);
        why = "the accelerated one would be " + gl.substr(0, gl.find(" ("));
      }
    }
  }
  if (state->renderer == nullptr) {
    LogInfo(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    why.clear();
    state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (state->renderer == nullptr) {
    auto r = fail("cannot draw into the window");
    SDL_DestroyWindow(state->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return r;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(state->renderer, &info);
  state->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  LogInfo(std::string("window: renderer ") + info.name + (state->vsync ? " with vsync" : "") +
          (why.empty() ? "" : " (" + why + ")"));
  state->UpdateOutputSize();
  state->painter = std::make_unique<Painter>(state->renderer, options.fonts);
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(state)));
}

SdlBackend::SdlBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

SdlBackend::~SdlBackend() {
  // The world's services may outlive the window: sound stops with it, the opener stays.
  Audio().SetOutput(nullptr);
  state_->painter.reset();
  SDL_DestroyRenderer(state_->renderer);
  SDL_DestroyWindow(state_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::InstallServices() {
#ifdef __EMSCRIPTEN__
  Audio().SetOutput(web::OpenWebAudioOutput());
#else
  auto mixer = OpenMixerOutput();
  state_->mixer = mixer.get();
  Audio().SetOutput(std::move(mixer));
#endif
  // The desktop has no vibration motor, yet it answers that it supports vibration: a request
  // does nothing, and what the game pairs with a vibration (the sound of a completed holder)
  // still reaches the player. The headless game answers the same, so the window and the
  // automation driver run the same steps.
  Vibration().SetSupported(true);
  Vibration().SetHandler(nullptr);
#ifdef __EMSCRIPTEN__
  Browser().SetHandler(web::OpenInNewTab);
  web::InstallTextEntry(TextEntry());
#else
  Browser().SetHandler(OpenWithXdgOpen);
  TextEntry().SetClipboardHandlers(
      [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; },
      [] {
        char* text = SDL_GetClipboardText();
        std::string out = text != nullptr ? text : "";
        SDL_free(text);
        return out;
      });
#endif
  // Never sleeping: the desktop's screen saver stays off while the window is open (in the
  // browser: the page holds a screen wake lock).
  Screen().SetHandler([](int timeout) {
#ifdef __EMSCRIPTEN__
    web::KeepScreenAwake(timeout == ScreenService::NeverSleep);
#else
    if (timeout == ScreenService::NeverSleep) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
#endif
  });
  // Less motion when the system asks for it: the page's prefers-reduced-motion (and each
  // change of it), the desktop's variable or GTK setting as it stands at start. The page's live
  // region hears what the game says for assistive technology; the desktop says nothing.
#ifdef __EMSCRIPTEN__
  SetReduceMotion(web::WatchReduceMotion());
  Announcer().SetHandler(web::Announce);
#else
  SetReduceMotion(SystemAsksReduceMotion());
#endif
  SetOffscreenRenderer(MakeWindowOffscreen(*this, state_->options.fonts));
}

void SdlBackend::FinishOpening() {
  State& s = *state_;
  if (s.opened) return;
  s.opened = true;
  const std::string& iconPath = s.options.iconPath;
  if (!iconPath.empty() && std::filesystem::exists(iconPath)) {
    if (SDL_Surface* icon = IMG_Load(iconPath.c_str())) {
      SDL_SetWindowIcon(s.window, icon);
      SDL_FreeSurface(icon);
    }
  }
#ifndef __EMSCRIPTEN__
  if (s.mixer != nullptr && Audio().Output() == s.mixer) OpenMixerDevice(*s.mixer);
#endif
}

Vec2Int SdlBackend::ScreenSize() const {
  return state_->output;
}

Vec2Int SdlBackend::WindowPoints() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(state_->window, &w, &h);
  return w > 0 && h > 0 ? Vec2Int{w, h} : state_->output;
}

float SdlBackend::FrameDelta(float fixed, int targetFrameRate) {
  State& s = *state_;
  s.targetFps = targetFrameRate;
  const uint64_t now = SDL_GetPerformanceCounter();
  if (s.lastTick == 0) {
    s.lastTick = now;
    s.rested = 0;
    return fixed;
  }
  const auto freq = static_cast<double>(SDL_GetPerformanceFrequency());
  if (s.restFrom != 0) s.rested += now - s.restFrom;
  s.restFrom = 0;
  const uint64_t elapsed = now - s.lastTick;
  const uint64_t rested = std::min(s.rested, elapsed);
  s.lastTick = now;
  s.rested = 0;
  return static_cast<float>(FrameDeltaAfterRest(static_cast<double>(elapsed - rested) / freq,
                                                static_cast<double>(rested) / freq));
}

void SdlBackend::WaitForEvents(double seconds) {
#ifdef __EMSCRIPTEN__
  // The page's animation frames keep the pace and nothing may block: the page's loop rests (its
  // frames stop until it is woken), and the time until the next frame counts as rested.
  if (seconds > 0) state_->restFrom = SDL_GetPerformanceCounter();
#else
  State& s = *state_;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t now = SDL_GetPerformanceCounter();
  // The frame's time is waited out unless presenting waited for the display: with a target frame
  // rate, without vsync, while the window is not shown, or when the frame drew nothing. Never
  // longer than the next frame is due, never a spin.
  const bool shown =
      (SDL_GetWindowFlags(s.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
  const bool paced = s.presented && s.vsync && shown;
  const int fps = s.targetFps > 0 ? s.targetFps : (paced ? 0 : 60);
  if (fps > 0 && s.lastTick != 0) {
    const uint64_t due = s.lastTick + freq / static_cast<uint64_t>(fps);
    if (now < due) {
      seconds = std::max(seconds, static_cast<double>(due - now) / static_cast<double>(freq));
    }
  }
  if (!(seconds > 0)) return;
  // Whole milliseconds, rounded up: the wait never ends before the frame is due.
  int ms = -1;  // no limit
  if (seconds < 1e6) ms = static_cast<int>(std::ceil(seconds * 1000));
  SDL_WaitEventTimeout(nullptr, ms);
  const uint64_t after = SDL_GetPerformanceCounter();
  s.rested += after - now;
#endif
}

void SdlBackend::Wake() {
  SDL_Event e{};
  e.type = state_->wakeEvent;
  SDL_PushEvent(&e);
}

bool SdlBackend::PollEvents(Input& input) {
  State& s = *state_;
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.UpdateOutputSize();
        // The window's contents may be gone: the next frame draws whatever it shows.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          s.shown.Forget();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        s.shown.Forget();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
          input.QueuePointerDown(s.FromWindow(e.button.x, e.button.y));
        else
          input.QueuePointerUp(s.FromWindow(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.QueuePointerMove(s.FromWindow(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEWHEEL:
        // Notches away from the user, as the system would have them unflipped; a touchpad's
        // fractions are kept.
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
          const float notches = e.wheel.preciseY;
          input.QueueWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        }
        break;
      case SDL_FINGERDOWN:
        // The first finger down is the pointer until it lifts.
        if (!s.fingerDown) {
          s.fingerDown = true;
          s.finger = e.tfinger.fingerId;
          input.QueuePointerDown(s.FromTouch(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (s.fingerDown && e.tfinger.fingerId == s.finger)
          input.QueuePointerMove(s.FromTouch(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (s.fingerDown && e.tfinger.fingerId == s.finger) {
          s.fingerDown = false;
          input.QueuePointerUp(s.FromTouch(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat != 0) break;
        if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (e.key.keysym.sym == SDLK_F12 && !s.options.screenshotDir.empty()) {
          std::error_code ec;
          std::filesystem::create_directories(s.options.screenshotDir, ec);
          SaveNextFrame(NextScreenshotPath(s.options.screenshotDir, &s.screenshots));
        }
        input.QueueKeyDown(KeyName(e.key.keysym.sym));
        break;
      case SDL_KEYUP:
        input.QueueKeyUp(KeyName(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        input.QueueText(e.text.text);
        break;
      default:
        break;
    }
  }
  return running;
}

void SdlBackend::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(state_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  state_->UpdateOutputSize();
}

void SdlBackend::SaveNextFrame(std::string path) {
  state_->savePaths.push_back(std::move(path));
  Wake();  // the next frame comes even at rest, and is drawn
}

void SdlBackend::Draw(Engine& engine) {
  State& s = *state_;
  BuildDrawList(s.list);
  BuildUiDrawList(s.list, s.output);
  s.presented = false;
  // The picture on screen already: nothing to draw or present.
  if (s.savePaths.empty() && s.shown.Same(s.list, s.output)) return;
  s.painter->Draw(s.list, s.output);
  if (!s.savePaths.empty()) {
    // Read back before presenting: afterwards the back buffer's contents are undefined.
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, s.output.x, s.output.y, 32, SDL_PIXELFORMAT_ARGB8888);
    const bool read =
        shot != nullptr && SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                shot->pixels, shot->pitch) == 0;
    for (const std::string& path : s.savePaths) {
      if (read && IMG_SavePNG(shot, path.c_str()) == 0) {
        LogInfo("screenshot saved: " + path);
      } else {
        LogError("cannot save a screenshot to " + path + ": " + SDL_GetError());
      }
    }
    if (shot) SDL_FreeSurface(shot);
    s.savePaths.clear();
  }
  SDL_RenderPresent(s.renderer);
  s.shown.Keep(s.list, s.output);
  s.presented = true;
  // A picture that changed may be moving: the next frame comes at the normal pace.
  engine.KeepAwake();
}

}  // namespace engine::sdl
