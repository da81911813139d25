#pragma once
// Puts a draw list on an SDL renderer: the world's sprites through the list's view, then the
// user-interface elements in window pixels. Shared by the window and the software renderer.
// Internal to the SDL backend (its header shows SDL's types).
//
// Pictures are decoded from the sprite's PNG bytes once and kept per sprite. An upright picture
// is drawn from a copy made at the size it covers on screen (averaging the pixels it covers, so
// small balls stay smooth), then copied pixel for pixel, which is exact and fast in the software
// renderer; a turned one is drawn as two textured triangles. Texts are rendered once per (text,
// size, weight, wrap width, alignment). Sizes and texts not drawn for a while are let go, so a
// frame that shows what the previous one showed decodes, scales, renders and allocates nothing.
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
  // The picture at one size on screen, one way round.
  struct Scaled {
    int w = 0, h = 0;
    bool silhouette = false, flipX = false, flipY = false;
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
  };
  struct SpriteTexture {
    // What identifies the sprite beside its address (a freed sprite's address can be reused).
    std::string name;
    Vec2Int pixelSize;
    size_t pngSize = 0;
    SDL_Surface* pixels = nullptr;  // ARGB8888, as decoded
    SDL_Texture* picture = nullptr;
    SDL_Texture* silhouette = nullptr;  // white with the picture's alpha; made when first needed
    bool opaque = false;
    bool failed = false;
    std::vector<Scaled> scaled;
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
  void DrawUiItem(const UiDraw& d);
  // An upright picture over the rectangle (x0, y0) ... (x1, y1); x1 < x0 or y1 < y0 mirrors it.
  void DrawUpright(SpriteTexture& t, bool silhouette, float x0, float y0, float x1, float y1,
                   SDL_Color color);
  SDL_Texture* ScaledOf(SpriteTexture& t, int w, int h, bool silhouette, bool flipX, bool flipY);
  void DrawQuad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                SDL_Color color);
  void ForgetUnused();
  void Release(SpriteTexture& t);

  SDL_Renderer* renderer_;
  FontPaths fonts_;
  std::unordered_map<const Sprite*, SpriteTexture> sprites_;
  std::unordered_map<uint64_t, TextTexture> texts_;
  std::vector<Font> openFonts_;
  std::vector<std::string> missingFonts_;  // reported once each
  uint64_t frame_ = 0;
};

}  // namespace engine::sdl
