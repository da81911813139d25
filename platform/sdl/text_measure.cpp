/*
 * Measures text with SDL2_ttf for the canvas's text fitting, through one Measurer that the
 * installed function keeps alive. A request finds its font by size and weight, opening it on first
 * use, then either sizes the text as one line or renders it wrapped and reads the surface's
 * dimensions.
 */
#include "platform/sdl/text_measure.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"

namespace engine::sdl {
namespace {

class Measurer {
 public:
  explicit Measurer(FontPaths fonts) : paths_(std::move(fonts)) {
    if (TTF_WasInit() == 0) TTF_Init();
  }
  ~Measurer() {
    for (const Font& f : fonts_) {
      if (f.font != nullptr) TTF_CloseFont(f.font);
    }
  }
  Measurer(const Measurer&) = delete;
  Measurer& operator=(const Measurer&) = delete;

  Vec2 Measure(const std::string& text, int size, bool bold, int wrapWidth) {
    TTF_Font* font = FontOf(size, bold);
    if (font == nullptr || text.empty()) return {};
    int w = 0, h = 0;
    if (wrapWidth <= 0) {
      if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return {};
      return {static_cast<float>(w), static_cast<float>(h)};
    }
    SDL_Surface* s = TTF_RenderUTF8_Solid_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                  static_cast<uint32_t>(wrapWidth));
    if (s == nullptr) return {};
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    // A word longer than the line is broken inside it: the text is as wide as its widest word.
    size_t at = 0;
    // At the last word find_first_of gives npos, which std::min turns into the text's end;
    // separators in a row give end == at and are skipped.
    while (at < text.size()) {
      const size_t end = std::min(text.find_first_of(" \n", at), text.size());
      if (end > at) {
        int ww = 0, wh = 0;
        if (TTF_SizeUTF8(font, text.substr(at, end - at).c_str(), &ww, &wh) == 0)
          w = std::max(w, ww);
      }
      at = end + 1;
    }
    return {static_cast<float>(w), static_cast<float>(h)};
  }

 private:
  struct Font {
    int size;
    bool bold;
    TTF_Font* font;
  };
  TTF_Font* FontOf(int size, bool bold) {
    for (const Font& f : fonts_) {
      if (f.size == size && f.bold == bold) return f.font;
    }
    TTF_Font* font = TTF_OpenFont((bold ? paths_.bold : paths_.regular).c_str(), size);
    // A failed open is stored as null too, so a missing font is tried once per size and weight,
    // not on each measurement.
    fonts_.push_back({size, bold, font});
    return font;
  }

  FontPaths paths_;
  std::vector<Font> fonts_;
};

}  // namespace

void InstallTextMeasurer(FontPaths fonts) {
  // std::function needs a copyable callable and Measurer cannot be copied, so the lambda shares
  // it.
  auto m = std::make_shared<Measurer>(std::move(fonts));
  SetTextMeasurer([m](const std::string& text, int size, bool bold, int wrapWidth) {
    return m->Measure(text, size, bold, wrapWidth);
  });
}

}  // namespace engine::sdl
