#pragma once
// Puts a draw list on an SDL renderer: the world's sprites through the list's view, then the
// user-interface elements in window pixels. Shared by the window and the software renderer.
// Internal to the SDL backend (its header shows SDL's types).
//
// Pictures are decoded from the sprite's PNG bytes once and kept per sprite; texts are rendered
// once per (text, size, weight, wrap width, alignment) and kept while they are drawn, so a frame
// that shows what the previous one showed decodes, renders and allocates nothing.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/fonts.h"
#include "platform/world/draw_list.h"

namespace engine::sdl {

class Painter {
 public:
  Painter(SDL_Renderer* renderer, FontPaths fonts);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Draws the list over the whole output (`size` pixels); the caller presents.
  void Draw(const DrawList& list, Vec2Int size);

 private:
  struct SpriteTexture {
    // What identifies the sprite beside its address (a freed sprite's address can be reused).
    std::string name;
    Vec2Int pixelSize;
    size_t pngSize = 0;
    SDL_Texture* picture = nullptr;
    SDL_Texture* silhouette = nullptr;  // white with the picture's alpha
    bool failed = false;
  };
  struct TextTexture {
    std::string text;
    int size = 0;
    bool bold = false;
    int wrapWidth = 0;
    int align = 0;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  struct Font {
    int size = 0;
    bool bold = false;
    TTF_Font* font = nullptr;
  };

  SpriteTexture* TextureOf(const Sprite& sprite);
  TextTexture* TextOf(const UiDraw& d);
  TTF_Font* FontOf(int size, bool bold);
  void DrawSprite(const SpriteDraw& d, const DrawList& list, Vec2 out);
  void DrawUi(const UiDraw& d);
  void DrawQuad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                SDL_Color color);
  void ForgetUnusedTexts();

  SDL_Renderer* renderer_;
  FontPaths fonts_;
  std::unordered_map<const Sprite*, SpriteTexture> sprites_;
  std::unordered_map<uint64_t, TextTexture> texts_;
  std::vector<Font> openFonts_;
  std::vector<std::string> missingFonts_;  // reported once each
  uint64_t frame_ = 0;
};

}  // namespace engine::sdl
