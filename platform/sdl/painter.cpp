#include "platform/sdl/painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"

namespace engine::sdl {
namespace {

constexpr uint64_t kTextKeepFrames = 300;  // a text not drawn for this long is let go

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

uint64_t Mix(uint64_t h, uint64_t v) {
  return (h ^ v) * 1099511628211ull;
}

uint64_t TextKey(const std::string& text, int size, bool bold, int wrap, int align) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : text) h = Mix(h, static_cast<unsigned char>(c));
  h = Mix(h, static_cast<uint64_t>(size) << 1 | (bold ? 1 : 0));
  h = Mix(h, static_cast<uint64_t>(wrap));
  return Mix(h, static_cast<uint64_t>(align));
}

// The picture's alpha with white colour, for shapes drawn in one colour.
SDL_Surface* WhiteCopy(SDL_Surface* s) {
  SDL_Surface* w = SDL_DuplicateSurface(s);
  if (w == nullptr || SDL_LockSurface(w) != 0) return w;
  for (int y = 0; y < w->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(w->pixels) + y * w->pitch);
    for (int x = 0; x < w->w; ++x) row[x] |= 0x00FFFFFFu;  // ARGB8888
  }
  SDL_UnlockSurface(w);
  return w;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, FontPaths fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) LogError(std::string("text: ") + TTF_GetError());
}

Painter::~Painter() {
  for (auto& [_, t] : sprites_) {
    if (t.picture) SDL_DestroyTexture(t.picture);
    if (t.silhouette) SDL_DestroyTexture(t.silhouette);
  }
  for (auto& [_, t] : texts_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  for (Font& f : openFonts_) TTF_CloseFont(f.font);
}

Painter::SpriteTexture* Painter::TextureOf(const Sprite& sprite) {
  auto it = sprites_.find(&sprite);
  if (it != sprites_.end()) {
    SpriteTexture& t = it->second;
    if (t.name == sprite.Name() && t.pixelSize == sprite.PixelSize() &&
        t.pngSize == sprite.Png().size())
      return t.failed ? nullptr : &t;
    if (t.picture) SDL_DestroyTexture(t.picture);
    if (t.silhouette) SDL_DestroyTexture(t.silhouette);
    sprites_.erase(it);
  }
  SpriteTexture& t = sprites_[&sprite];
  t.name = sprite.Name();
  t.pixelSize = sprite.PixelSize();
  t.pngSize = sprite.Png().size();
  if (sprite.Png().empty()) {
    // A picture made in code has no pixels to show.
    t.failed = true;
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(sprite.Png().data(), static_cast<int>(sprite.Png().size()));
  SDL_Surface* decoded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Surface* argb =
      decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (decoded) SDL_FreeSurface(decoded);
  if (argb == nullptr) {
    LogError("picture " + sprite.Name() + ": cannot decode its PNG (" + IMG_GetError() + ")");
    t.failed = true;
    return nullptr;
  }
  t.picture = SDL_CreateTextureFromSurface(renderer_, argb);
  if (SDL_Surface* white = WhiteCopy(argb)) {
    t.silhouette = SDL_CreateTextureFromSurface(renderer_, white);
    SDL_FreeSurface(white);
  }
  SDL_FreeSurface(argb);
  for (SDL_Texture* tex : {t.picture, t.silhouette}) {
    if (tex) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
  }
  if (t.picture == nullptr) {
    LogError("picture " + sprite.Name() + ": " + SDL_GetError());
    t.failed = true;
    return nullptr;
  }
  return &t;
}

TTF_Font* Painter::FontOf(int size, bool bold) {
  for (const Font& f : openFonts_) {
    if (f.size == size && f.bold == bold) return f.font;
  }
  const std::string& path = bold ? fonts_.bold : fonts_.regular;
  if (std::find(missingFonts_.begin(), missingFonts_.end(), path) != missingFonts_.end())
    return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (font == nullptr) {
    LogError("text: cannot open the font " + path + " (" + TTF_GetError() +
             "); texts are not drawn. Install the package fonts-dejavu-core.");
    missingFonts_.push_back(path);
    return nullptr;
  }
  openFonts_.push_back({size, bold, font});
  return font;
}

Painter::TextTexture* Painter::TextOf(const UiDraw& d) {
  const std::string& text = *d.text;
  const int size = std::max(1, static_cast<int>(std::lround(d.fontSize)));
  const int wrap = d.wrap ? std::max(1, static_cast<int>(std::lround(d.w))) : 0;
  const int align = d.wrap ? static_cast<int>(d.alignX) : 0;
  const uint64_t key = TextKey(text, size, d.bold, wrap, align);
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    TextTexture& t = it->second;
    if (t.text == text && t.size == size && t.bold == d.bold && t.wrapWidth == wrap &&
        t.align == align) {
      t.lastUsed = frame_;
      return &t;
    }
    if (t.texture) SDL_DestroyTexture(t.texture);
    texts_.erase(it);
  }
  TTF_Font* font = FontOf(size, d.bold);
  if (font == nullptr) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (wrap > 0) {
    TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                               : TTF_WRAPPED_ALIGN_RIGHT);
    s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<uint32_t>(wrap));
  } else {
    s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  }
  TextTexture& t = texts_[key];
  t = {text, size, d.bold, wrap, align, nullptr, 0, 0, frame_};
  if (s == nullptr) return &t;  // nothing to draw (an empty text, say); remembered as such
  t.texture = SDL_CreateTextureFromSurface(renderer_, s);
  t.w = s->w;
  t.h = s->h;
  SDL_FreeSurface(s);
  if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  return &t;
}

void Painter::ForgetUnusedTexts() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void Painter::DrawQuad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                       SDL_Color color) {
  // An upright, unturned quad is a plain copy: exact and fast in the software renderer.
  const bool upright = corners[0].y == corners[1].y && corners[0].x == corners[3].x &&
                       corners[2].x == corners[1].x && corners[2].y == corners[3].y;
  if (upright && texture != nullptr) {
    const float x0 = std::min(corners[0].x, corners[1].x),
                x1 = std::max(corners[0].x, corners[1].x);
    const float y0 = std::min(corners[0].y, corners[3].y),
                y1 = std::max(corners[0].y, corners[3].y);
    // Mirrored when the picture's left (u = 0) lands on the right, or its top on the bottom.
    const bool mirrorX = (corners[1].x < corners[0].x) != (uv[1].x < uv[0].x);
    const bool mirrorY = (corners[3].y < corners[0].y) != (uv[3].y < uv[0].y);
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return;
  }
  if (upright) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_FRect r{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[3].y),
                      std::fabs(corners[1].x - corners[0].x),
                      std::fabs(corners[3].y - corners[0].y)};
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {corners[i], color, uv[i]};
  // Two calls of one triangle each: SDL 2.26's software renderer takes a quad that is turned by
  // a quarter for an upright rectangle and draws its picture mirrored.
  static const int kA[3] = {0, 1, 2};
  static const int kB[3] = {2, 3, 0};
  SDL_RenderGeometry(renderer_, texture, v, 4, kA, 3);
  SDL_RenderGeometry(renderer_, texture, v, 4, kB, 3);
}

void Painter::DrawSprite(const SpriteDraw& d, const DrawList& list, Vec2 out) {
  SpriteTexture* t = TextureOf(*d.sprite);
  if (t == nullptr) return;
  SDL_Texture* tex = d.silhouette ? t->silhouette : t->picture;
  if (tex == nullptr) return;
  const Bounds b = d.sprite->LocalBounds();
  const Vec3 lo = b.Min(), hi = b.Max();
  const Vec3 local[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
  // World to window pixels: about the view's centre, turned back by its rotation, y downwards.
  const float rad = -list.viewRotation * 0.0174532925f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const float sx = list.viewSize.x > 0 ? out.x / list.viewSize.x : 0;
  const float sy = list.viewSize.y > 0 ? out.y / list.viewSize.y : 0;
  SDL_FPoint px[4];
  for (int i = 0; i < 4; ++i) {
    const Vec3 w = d.world.MultiplyPoint(local[i]);
    const float rx = w.x - list.viewCenter.x, ry = w.y - list.viewCenter.y;
    const float vx = rx * cs - ry * sn, vy = rx * sn + ry * cs;
    px[i] = {vx * sx + out.x * 0.5f, out.y * 0.5f - vy * sy};
  }
  // The picture's bottom-left corner is texture (0, 1): its first row is its top.
  const float u0 = d.flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
  const float v0 = d.flipY ? 0.0f : 1.0f, v1 = 1.0f - v0;
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  DrawQuad(tex, px, uv, ToSdl(d.color));
}

void Painter::DrawUi(const UiDraw& d) {
  SDL_Texture* tex = nullptr;
  float x = d.x, y = d.y, w = d.w, h = d.h;
  if (d.kind == UiDraw::Kind::Image) {
    if (d.sprite == nullptr) return;
    SpriteTexture* t = TextureOf(*d.sprite);
    if (t == nullptr) return;
    tex = t->picture;
  } else if (d.kind == UiDraw::Kind::Text) {
    if (d.text == nullptr || d.text->empty()) return;
    TextTexture* t = TextOf(d);
    if (t == nullptr || t->texture == nullptr) return;
    tex = t->texture;
    w = static_cast<float>(t->w);
    h = static_cast<float>(t->h);
    auto place = [](UiDraw::Align a, float start, float room, float size) {
      if (a == UiDraw::Align::Start) return start;
      if (a == UiDraw::Align::End) return start + room - size;
      return start + (room - size) * 0.5f;
    };
    // Whole pixels keep glyphs crisp.
    x = std::round(place(d.alignX, d.x, d.w, w));
    y = std::round(place(d.alignY, d.y, d.h, h));
  }
  SDL_FPoint c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  if (d.rotation != 0) {
    // About the element's rectangle's centre, clockwise on screen.
    const float cx = d.x + d.w * 0.5f, cy = d.y + d.h * 0.5f;
    const float rad = d.rotation * 0.0174532925f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    for (SDL_FPoint& p : c) {
      const float dx = p.x - cx, dy = p.y - cy;
      p = {cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
    }
  }
  static const SDL_FPoint kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  DrawQuad(tex, c, kUv, ToSdl(d.color));
}

void Painter::Draw(const DrawList& list, Vec2Int size) {
  ++frame_;
  const Vec2 out{static_cast<float>(size.x), static_cast<float>(size.y)};
  // A list without a view (no main camera) shows only the interface, on black.
  const bool world = list.viewSize.x > 0 && list.viewSize.y > 0;
  const SDL_Color bg = world ? ToSdl(list.background) : SDL_Color{0, 0, 0, 255};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (world) {
    for (const SpriteDraw& d : list.items) DrawSprite(d, list, out);
  }
  for (const UiDraw& d : list.ui) DrawUi(d);
  if (frame_ % 60 == 0) ForgetUnusedTexts();
}

}  // namespace engine::sdl
