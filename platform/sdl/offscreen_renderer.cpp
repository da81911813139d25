/*
 * Draws draw lists into memory with a software renderer and turns pixel buffers into PNG files and
 * back through SDL surfaces. Pictures, in and out, are tightly packed RGBA, four bytes a pixel
 * with no padding between rows. The window variant inherits all of this and replaces only the
 * screenshot, which it hands to the window. Failures come back as false, with a message if the
 * caller passed a place for one.
 */
#include "platform/sdl/offscreen_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/software_render.h"
#include "platform/sdl/text_measure.h"
#include "platform/ui/canvas.h"
#include "platform/world/draw_list.h"

namespace engine::sdl {
namespace {

class SoftwareOffscreen : public OffscreenRenderer {
 public:
  explicit SoftwareOffscreen(FontPaths fonts) : fonts_(std::move(fonts)) {}

  // Each call builds its own renderer, so nothing carries over between pictures. On failure `out`
  // is left as it was.
  bool Render(const DrawList& list, Vec2Int size, PixelBuffer* out, std::string* error) override {
    SoftwareRenderer r(size, fonts_);
    if (!r.Ok()) {
      if (error) *error = r.Error();
      return false;
    }
    r.Draw(list);
    *out = r.Pixels();
    return true;
  }

  bool WritePng(const PixelBuffer& pixels, const std::string& path, std::string* error) override {
    // The surface below trusts these sizes when it reads the buffer, so they must agree: a 2 x 3
    // picture needs exactly 24 bytes.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
      if (error) *error = "cannot write " + path + ": the picture is empty";
      return false;
    }
    // SDL only reads the pixels through the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()),
                                                        pixels.width, pixels.height, 32,
                                                        pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    // IMG_GetError() is SDL's own error text, so the message also covers a surface that could not
    // be made.
    const bool ok = s != nullptr && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok && error) *error = "cannot write " + path + ": " + IMG_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
  }

  bool ReadPng(const std::string& bytes, PixelBuffer* out, std::string* error) override {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
    if (rw) SDL_RWclose(rw);
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (s == nullptr) {
      if (error) *error = std::string("not a PNG picture: ") + IMG_GetError();
      return false;
    }
    out->width = s->w;
    out->height = s->h;
    out->rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    // Surface rows may be padded (s->pitch), so they are copied row by row into rows of exactly w
    // * 4 bytes.
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                      out->rgba.data(), s->w * 4);
    SDL_FreeSurface(s);
    return true;
  }

  bool CaptureScreen(const std::string& path, std::string* error) override {
    const Vec2Int size = Engine::Get().GetBackend().ScreenSize();
    DrawList list;
    BuildDrawList(list);
    BuildUiDrawList(list, size);
    SoftwareRenderer r(size, fonts_);
    r.Draw(list);
    return r.SavePng(path, error);
  }

 private:
  FontPaths fonts_;
};

class WindowOffscreen : public SoftwareOffscreen {
 public:
  WindowOffscreen(SdlBackend& window, FontPaths fonts)
      : SoftwareOffscreen(std::move(fonts)), window_(window) {}
  bool CaptureScreen(const std::string& path, std::string* /*error*/) override {
    // True means only that the path was handed over; `error` is never set.
    window_.SaveNextFrame(path);
    return true;
  }

 private:
  // Not owned: the window must outlive this object.
  SdlBackend& window_;
};

}  // namespace

std::unique_ptr<OffscreenRenderer> MakeSoftwareOffscreen(FontPaths fonts) {
  return std::make_unique<SoftwareOffscreen>(std::move(fonts));
}

std::unique_ptr<OffscreenRenderer> MakeWindowOffscreen(SdlBackend& window, FontPaths fonts) {
  return std::make_unique<WindowOffscreen>(window, std::move(fonts));
}

void InstallSoftwareOffscreen() {
  SetOffscreenRenderer(MakeSoftwareOffscreen());
  InstallTextMeasurer();
}

}  // namespace engine::sdl
