#include "platform/sdl/painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/base/log.h"

namespace engine::sdl {
namespace {

constexpr uint64_t kKeepFrames =
    300;  // a text or a picture's size not drawn for this long is let go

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

// Averages the pixels of `src` (ARGB8888) that each pixel of a w x h picture covers, with
// premultiplied alpha so transparent pixels lend no colour; mirrored as asked, and white with
// the picture's alpha for a silhouette.
SDL_Surface* Resampled(SDL_Surface* src, int w, int h, bool silhouette, bool flipX, bool flipY) {
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (dst == nullptr) return nullptr;
  const int sw = src->w, sh = src->h;
  // One axis at a time: the weights of the source pixels under each target pixel.
  struct Tap {
    int first = 0;
    std::vector<float> weights;
  };
  auto taps = [](int from, int to) {
    std::vector<Tap> out(static_cast<size_t>(to));
    const float scale = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
      // Downscaled: the source span under the pixel; enlarged: a one-pixel span, blending
      // neighbours at the seams.
      const float span = std::max(scale, 1.0f);
      const float centre = (static_cast<float>(i) + 0.5f) * scale;
      const float a = centre - span * 0.5f, b = centre + span * 0.5f;
      Tap& t = out[static_cast<size_t>(i)];
      t.first = std::clamp(static_cast<int>(std::floor(a)), 0, from - 1);
      const int last = std::clamp(static_cast<int>(std::ceil(b)) - 1, 0, from - 1);
      float sum = 0;
      for (int k = t.first; k <= last; ++k) {
        const float lo = std::max(a, static_cast<float>(k)),
                    hi = std::min(b, static_cast<float>(k) + 1.0f);
        const float wgt = std::max(hi - lo, 0.0f);
        t.weights.push_back(wgt);
        sum += wgt;
      }
      if (sum <= 0) {
        t.weights.assign(1, 1.0f);
      } else {
        for (float& wgt : t.weights) wgt /= sum;
      }
    }
    return out;
  };
  const std::vector<Tap> tx = taps(sw, w), ty = taps(sh, h);
  // Horizontal pass into premultiplied floats, sw -> w, for every source row (each source
  // pixel's channels read once per row).
  std::vector<float> rows(static_cast<size_t>(w) * sh * 4);
  std::vector<float> line(static_cast<size_t>(sw) * 4);
  for (int y = 0; y < sh; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                       static_cast<ptrdiff_t>(y) * src->pitch);
    for (int x = 0; x < sw; ++x) {
      const uint32_t p = in[x];
      float* l = &line[static_cast<size_t>(x) * 4];
      l[0] = static_cast<float>(p >> 24);
      l[1] = static_cast<float>(p >> 16 & 0xff);
      l[2] = static_cast<float>(p >> 8 & 0xff);
      l[3] = static_cast<float>(p & 0xff);
    }
    float* row = &rows[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x) {
      const Tap& t = tx[static_cast<size_t>(x)];
      float acc[4] = {0, 0, 0, 0};
      const float* l = &line[static_cast<size_t>(t.first) * 4];
      for (size_t k = 0; k < t.weights.size(); ++k, l += 4) {
        const float a = l[0] * t.weights[k];
        acc[0] += a;
        acc[1] += l[1] * a;
        acc[2] += l[2] * a;
        acc[3] += l[3] * a;
      }
      std::copy(acc, acc + 4, row + static_cast<size_t>(x) * 4);
    }
  }
  // Vertical pass, h rows from the sh above, a whole row at a time.
  std::vector<float> acc(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h; ++y) {
    const Tap& t = ty[static_cast<size_t>(y)];
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (size_t k = 0; k < t.weights.size(); ++k) {
      const float* p = &rows[static_cast<size_t>(t.first + static_cast<int>(k)) * w * 4];
      const float wgt = t.weights[k];
      for (size_t i = 0; i < acc.size(); ++i) acc[i] += p[i] * wgt;
    }
    const int oy = flipY ? h - 1 - y : y;
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) +
                                            static_cast<ptrdiff_t>(oy) * dst->pitch);
    for (int x = 0; x < w; ++x) {
      const float* px = &acc[static_cast<size_t>(x) * 4];
      // Every value here is at least 0, so adding a half rounds (and is much faster than lround).
      const auto a = static_cast<uint32_t>(std::min(px[0], 255.0f) + 0.5f);  // NOLINT
      const float unpremultiply = px[0] > 0 ? 1.0f / px[0] : 0.0f;
      auto channel = [&](float v) {
        if (silhouette) return 255u;
        return static_cast<uint32_t>(std::min(v * unpremultiply, 255.0f) + 0.5f);  // NOLINT
      };
      out[flipX ? w - 1 - x : x] =
          a << 24 | channel(px[1]) << 16 | channel(px[2]) << 8 | channel(px[3]);
    }
  }
  return dst;
}

// Whether the corners (in order round the quad) form an upright rectangle.
bool Upright(const SDL_FPoint c[4]) {
  auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  return near(c[0].y, c[1].y) && near(c[0].x, c[3].x) && near(c[2].x, c[1].x) &&
         near(c[2].y, c[3].y);
}

bool Opaque(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) != 0xff) return false;
    }
  }
  return true;
}

// A PNG file's pixels as ARGB8888, or nullptr (IMG_GetError says why).
SDL_Surface* DecodePng(std::string_view png) {
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  SDL_Surface* decoded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Surface* pixels =
      decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (decoded) SDL_FreeSurface(decoded);
  return pixels;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, FontPaths fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) LogError(std::string("text: ") + TTF_GetError());
}

Painter::~Painter() {
  for (auto& [_, t] : sprites_) Release(t);
  for (auto& [_, t] : texts_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  for (Font& f : openFonts_) TTF_CloseFont(f.font);
}

void Painter::Release(SpriteTexture& t) {
  for (Scaled& v : t.scaled) SDL_DestroyTexture(v.texture);
  t.scaled.clear();
  if (t.picture) SDL_DestroyTexture(t.picture);
  if (t.silhouette) SDL_DestroyTexture(t.silhouette);
  if (t.pixels) SDL_FreeSurface(t.pixels);
  t.picture = t.silhouette = nullptr;
  t.pixels = nullptr;
}

Painter::SpriteTexture* Painter::TextureOf(const Sprite& sprite) {
  auto it = sprites_.find(&sprite);
  if (it != sprites_.end()) {
    SpriteTexture& t = it->second;
    if (t.name == sprite.Name() && t.pixelSize == sprite.PixelSize() &&
        t.pngSize == sprite.Png().size())
      return t.failed ? nullptr : &t;
    Release(t);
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
  t.pixels = DecodePng(sprite.Png());
  if (t.pixels == nullptr) {
    // A picture whose header reads but whose pixels do not is shown as the stand-in, so that
    // it is seen to be missing rather than silently left out.
    LogError("picture " + sprite.Name() + ": cannot decode its PNG (" + IMG_GetError() +
             "); a checkerboard stands in for it");
    t.pixels = DecodePng(Sprite::StandInPng());
  }
  if (t.pixels == nullptr) {
    t.failed = true;
    return nullptr;
  }
  t.opaque = Opaque(t.pixels);
  t.picture = SDL_CreateTextureFromSurface(renderer_, t.pixels);
  if (t.picture) {
    SDL_SetTextureBlendMode(t.picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.picture, SDL_ScaleModeLinear);
  }
  if (t.picture == nullptr) {
    LogError("picture " + sprite.Name() + ": " + SDL_GetError());
    Release(t);
    t.failed = true;
    return nullptr;
  }
  return &t;
}

SDL_Texture* Painter::ScaledOf(SpriteTexture& t, int w, int h, bool silhouette, bool flipX,
                               bool flipY) {
  for (Scaled& v : t.scaled) {
    if (v.w == w && v.h == h && v.silhouette == silhouette && v.flipX == flipX &&
        v.flipY == flipY) {
      v.lastUsed = frame_;
      return v.texture;
    }
  }
  if (!silhouette && !flipX && !flipY && w == t.pixels->w && h == t.pixels->h) return t.picture;
  SDL_Surface* s = Resampled(t.pixels, w, h, silhouette, flipX, flipY);
  SDL_Texture* tex = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
  if (s) SDL_FreeSurface(s);
  if (tex == nullptr) return nullptr;
  // An opaque picture is copied without blending, which is much faster in software.
  SDL_SetTextureBlendMode(tex, t.opaque && !silhouette ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  t.scaled.push_back({w, h, silhouette, flipX, flipY, tex, frame_});
  return tex;
}

void Painter::DrawUpright(SpriteTexture& t, bool silhouette, float x0, float y0, float x1, float y1,
                          SDL_Color color) {
  const bool flipX = x1 < x0, flipY = y1 < y0;
  if (flipX) std::swap(x0, x1);
  if (flipY) std::swap(y0, y1);
  // Whole pixels: the picture's copy at exactly that size lands pixel for pixel.
  const int px = static_cast<int>(std::lround(x0)), py = static_cast<int>(std::lround(y0));
  const int w = static_cast<int>(std::lround(x1)) - px, h = static_cast<int>(std::lround(y1)) - py;
  if (w <= 0 || h <= 0) return;
  SDL_Texture* tex = ScaledOf(t, w, h, silhouette, flipX, flipY);
  if (tex == nullptr) return;
  SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(tex, color.a);
  // A see-through opaque picture needs blending after all.
  if (t.opaque && !silhouette)
    SDL_SetTextureBlendMode(tex, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_Rect dst{px, py, w, h};
  SDL_RenderCopy(renderer_, tex, nullptr, &dst);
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

void Painter::ForgetUnused() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [_, t] : sprites_) {
    auto stale = [&](const Scaled& v) { return frame_ - v.lastUsed > kKeepFrames; };
    for (Scaled& v : t.scaled) {
      if (stale(v)) SDL_DestroyTexture(v.texture);
    }
    t.scaled.erase(std::remove_if(t.scaled.begin(), t.scaled.end(), stale), t.scaled.end());
  }
}

void Painter::DrawQuad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                       SDL_Color color) {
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
  const Bounds b = d.sprite->LocalBounds();
  const Vec3 lo = b.Min(), hi = b.Max();
  // The picture's corners: bottom left, bottom right, top right, top left.
  const Vec3 local[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
  // World to window pixels: about the view's centre, turned back by its rotation, y downwards.
  const float rad = -list.viewRotation * 0.0174532925f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const float sx = out.x / list.viewSize.x, sy = out.y / list.viewSize.y;
  SDL_FPoint px[4];
  for (int i = 0; i < 4; ++i) {
    const Vec3 w = d.world.MultiplyPoint(local[i]);
    const float rx = w.x - list.viewCenter.x, ry = w.y - list.viewCenter.y;
    const float vx = rx * cs - ry * sn, vy = rx * sn + ry * cs;
    px[i] = {vx * sx + out.x * 0.5f, out.y * 0.5f - vy * sy};
  }
  const SDL_Color color = ToSdl(d.color);
  if (Upright(px)) {
    float left = px[0].x, right = px[1].x, top = px[3].y, bottom = px[0].y;
    if (d.flipX) std::swap(left, right);
    if (d.flipY) std::swap(top, bottom);
    DrawUpright(*t, d.silhouette, left, top, right, bottom, color);
    return;
  }
  if (d.silhouette && t->silhouette == nullptr) {
    // Made when a turned silhouette is first drawn.
    SDL_Surface* s = Resampled(t->pixels, t->pixels->w, t->pixels->h, true, false, false);
    t->silhouette = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (t->silhouette) {
      SDL_SetTextureBlendMode(t->silhouette, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t->silhouette, SDL_ScaleModeLinear);
    }
  }
  SDL_Texture* tex = d.silhouette ? t->silhouette : t->picture;
  if (tex == nullptr) return;
  // The picture's first row is its top: its bottom-left corner is texture point (0, 1).
  const float u0 = d.flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
  const float v0 = d.flipY ? 0.0f : 1.0f, v1 = 1.0f - v0;
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  DrawQuad(tex, px, uv, color);
}

void Painter::DrawUi(const UiDraw& d) {
  if (!d.clipped) return DrawUiItem(d);
  // Whole pixels: a pixel is drawn when its centre lies inside the view.
  auto whole = [](float v) { return static_cast<int>(std::round(std::clamp(v, -1e6f, 1e6f))); };
  const int x0 = whole(d.clipMin.x), y0 = whole(d.clipMin.y);
  const int x1 = whole(d.clipMax.x), y1 = whole(d.clipMax.y);
  if (x1 <= x0 || y1 <= y0) return;
  const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer_, &clip);
  DrawUiItem(d);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::DrawUiItem(const UiDraw& d) {
  const SDL_Color color = ToSdl(d.color);
  SDL_Texture* tex = nullptr;
  SpriteTexture* picture = nullptr;
  float x = d.x, y = d.y, w = d.w, h = d.h;
  if (d.kind == UiDraw::Kind::Image) {
    if (d.sprite == nullptr || (picture = TextureOf(*d.sprite)) == nullptr) return;
    if (d.rotation == 0) return DrawUpright(*picture, false, x, y, x + w, y + h, color);
    tex = picture->picture;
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
    if (d.rotation == 0) {
      SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(tex, color.a);
      const SDL_Rect dst{static_cast<int>(x), static_cast<int>(y), t->w, t->h};
      SDL_RenderCopy(renderer_, tex, nullptr, &dst);
      return;
    }
  } else if (d.rotation == 0) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  // Turned about the element's rectangle's centre, clockwise on screen.
  SDL_FPoint c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  const float cx = d.x + d.w * 0.5f, cy = d.y + d.h * 0.5f;
  const float rad = d.rotation * 0.0174532925f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  for (SDL_FPoint& p : c) {
    const float dx = p.x - cx, dy = p.y - cy;
    p = {cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
  }
  static const SDL_FPoint kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  DrawQuad(tex, c, kUv, color);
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
  if (frame_ % 60 == 0) ForgetUnused();
}

}  // namespace engine::sdl
