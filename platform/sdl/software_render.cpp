/*
 * Draws a draw list into a memory surface through the same Painter the window uses, then hands the
 * picture out as a PNG file or as RGBA bytes. Construction either completes the chain of surface,
 * renderer and painter or leaves an error text, and the other methods test for the painter before
 * they work. The two free functions run the whole sequence once with a temporary renderer.
 */
#include "platform/sdl/software_render.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/sdl/painter.h"

namespace engine::sdl {

struct SoftwareRenderer::State {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  std::string error;
};

SoftwareRenderer::SoftwareRenderer(Vec2Int size, FontPaths fonts)
    : state_(std::make_unique<State>()) {
  if (size.x <= 0 || size.y <= 0) {
    state_->error = "bad picture size " + std::to_string(size.x) + " x " + std::to_string(size.y);
    return;
  }
  state_->surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (state_->surface) state_->renderer = SDL_CreateSoftwareRenderer(state_->surface);
  // Catches both failures, because a missing surface leaves the renderer null too.
  if (state_->renderer == nullptr) {
    state_->error = std::string("cannot make a drawing surface: ") + SDL_GetError();
    return;
  }
  state_->painter = std::make_unique<Painter>(state_->renderer, std::move(fonts));
}

// Released in reverse order of making: the painter works through the renderer, and the renderer
// draws into the surface's pixels.
SoftwareRenderer::~SoftwareRenderer() {
  state_->painter.reset();
  if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
  if (state_->surface) SDL_FreeSurface(state_->surface);
}

bool SoftwareRenderer::Ok() const {
  return state_->painter != nullptr;
}

const std::string& SoftwareRenderer::Error() const {
  return state_->error;
}

Vec2Int SoftwareRenderer::Size() const {
  return state_->surface ? Vec2Int{state_->surface->w, state_->surface->h} : Vec2Int{};
}

void SoftwareRenderer::Draw(const DrawList& list) {
  if (!Ok()) return;
  state_->painter->Draw(list, Size());
  // SDL may queue draw commands; flushing carries them out, so the surface holds the picture
  // before SavePng or Pixels reads it.
  SDL_RenderFlush(state_->renderer);
}

bool SoftwareRenderer::SavePng(const std::string& path, std::string* error) const {
  if (!Ok()) {
    if (error) *error = state_->error;
    return false;
  }
  if (IMG_SavePNG(state_->surface, path.c_str()) != 0) {
    if (error) *error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

// Gives an empty buffer when construction failed.
PixelBuffer SoftwareRenderer::Pixels() const {
  PixelBuffer out;
  if (!Ok()) return out;
  SDL_Surface* s = state_->surface;
  out.width = s->w;
  out.height = s->h;
  // The cast comes first so that the product is computed in size_t and not in int.
  out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  // RGBA32 means the bytes R, G, B, A in memory on either byte order. Output rows are packed: a
  // width of 540 gives 2160 bytes a row, whatever the surface's own pitch is.
  SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                    out.rgba.data(), s->w * 4);
  return out;
}

bool RenderToPng(const DrawList& list, Vec2Int size, const std::string& path, std::string* error) {
  SoftwareRenderer r(size);
  if (!r.Ok()) {
    if (error) *error = r.Error();
    return false;
  }
  r.Draw(list);
  return r.SavePng(path, error);
}

// On failure `*out` is left as it was.
bool RenderToPixels(const DrawList& list, Vec2Int size, PixelBuffer* out, std::string* error) {
  SoftwareRenderer r(size);
  if (!r.Ok()) {
    if (error) *error = r.Error();
    return false;
  }
  r.Draw(list);
  *out = r.Pixels();
  return true;
}

}  // namespace engine::sdl
