#include "xvfb/probe_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include "apps/assetgen/palette.h"
#include "core/board/Zorvan_Holder.h"
#include "core/levels/LevelData.h"
#include "platform/base/paths.h"
#include "platform/world/sprite_renderer.h"
#include "xvfb/probe_pixels.h"

namespace probe {
namespace {

std::vector<std::vector<int>> EasyLevelOne();

class Checker {
 public:
  Checker(Game& g, const SDL_Surface* shot) : g_(g), s_(shot) {}
  int Problems() const { return problems_; }
  int Checked() const { return checked_; }

  void Problem(const std::string& what) {
    std::fprintf(stderr, "  %s\n", what.c_str());
    ++problems_;
  }

  // A card that has come to rest where the layout puts it (not growing, shrinking or fading):
  // just inside its top, left and right edges its fill, just outside them (and its foot)
  // something else.
  void Card(const std::string& name) {
    Box(name);
    const engine::Object* o = g_.Named(name);
    engine::UiRect r = o ? g_.Rect(*o) : engine::UiRect{};
    if (r.w <= 0) return;
    ++checked_;
    r = Opaque(*o, r);
    // Its fill: what lies just inside its top edge (the middle is often covered by content).
    const float d = 5;
    const Rgb fill = DominantIn(s_, {r.x + r.w * 0.2f, r.y + 3, r.w * 0.6f, d}).colour;
    struct Side {
      const char* name;
      float x, y, dx, dy;  // the side's middle, the way out
      bool inner;          // the inside is plain fill there (not a foot's shadow)
    };
    const Side sides[] = {{"top", r.x + r.w / 2, r.y, 0, -1, true},
                          {"left", r.x, r.y + r.h / 2, -1, 0, true},
                          {"right", r.x + r.w, r.y + r.h / 2, 1, 0, true},
                          {"foot", r.x + r.w / 2, r.y + r.h, 0, 1, false}};
    for (const Side& side : sides) {
      int in = 0, out = 0, outside = 0;
      for (const float t : {-0.1f, 0.0f, 0.1f}) {
        const float x = side.x + t * r.w * std::fabs(side.dy);
        const float y = side.y + t * r.h * std::fabs(side.dx);
        in += Distance(At(s_, int(x - side.dx * d), int(y - side.dy * d)), fill) < 40;
        const float ox = x + side.dx * d, oy = y + side.dy * d;
        if (ox < 0 || oy < 0 || ox >= float(g_.W()) || oy >= float(g_.H())) continue;
        ++outside;
        out += Distance(At(s_, int(ox), int(oy)), fill) > 12;
      }
      if ((side.inner && in < 2) || (outside > 0 && out < 2))
        return Problem(
            "'" + name + "' is not at rest at its place: at its " + side.name + " edge (" +
            std::to_string(int(side.x)) + ", " + std::to_string(int(side.y)) + ") " +
            Hex(At(s_, int(side.x - side.dx * d), int(side.y - side.dy * d))) + " inside, " +
            Hex(At(s_, int(side.x + side.dx * d), int(side.y + side.dy * d))) +
            " outside, its fill " + Hex(fill));
    }
  }

  // A panel, card, bar or button: drawn inside the window, one fill over most of it that stands
  // out from what lies around it.
  void Box(const std::string& name) {
    ++checked_;
    const engine::Object* o = g_.Named(name);
    if (o == nullptr) return Problem("no object '" + name + "'");
    const engine::UiRect r = g_.Rect(*o);
    if (r.w <= 0) return Problem("'" + name + "' is not shown");
    if (!Inside(r)) return Problem("'" + name + "' lies partly outside the window");
    const Dominant in = DominantIn(s_, Shrunk(r, 0.12f));
    if (in.share < 0.3)
      return Problem("'" + name + "' shows no fill of its own (" + Percent(in.share) + ")");
    // The surroundings: thin strips just outside each side that lie in the window.
    const float m = 6;
    const engine::UiRect around[] = {{r.x, r.y - 2 * m, r.w, m},
                                     {r.x, r.y + r.h + m, r.w, m},
                                     {r.x - 2 * m, r.y, m, r.h},
                                     {r.x + r.w + m, r.y, m, r.h}};
    for (const engine::UiRect& a : around) {
      if (!Inside(a)) continue;
      if (Distance(DominantIn(s_, a).colour, in.colour) > 12) return;
    }
    Problem("'" + name + "' does not stand out from what is around it");
  }

  // A text: drawn in its colour where the layout puts it, readable on what is behind it.
  void Label(const engine::Text& t) {
    ++checked_;
    const std::string what = "text '" + t.GetText() + "'";
    const engine::UiRect r = g_.Rect(*t.GetObject());
    if (r.w <= 0) return Problem(what + " is not shown");
    if (!Inside(r)) Problem(what + " lies partly outside the window");
    const Rgb ink = FromColor(t.GetColor());
    const Rgb paper = DominantIn(s_, r).colour;
    const double contrast = Contrast(ink, paper);
    if (contrast < 3) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.1f", contrast);
      Problem(what + " is hard to read: contrast " + buf + " with what is behind it");
    }
    int inked = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        inked += Distance(At(s_, x, y), ink) < 40;
      }
    }
    if (inked < 12) Problem(what + " is not drawn (" + std::to_string(inked) + " pixels in ink)");
  }

  // Every active text under `root` (all of them without one) that a player can read: not on a
  // greyed button; and no two of them over each other.
  void Texts(const char* root) {
    std::vector<const engine::Text*> texts;
    const engine::Object* r = root ? g_.Named(root) : nullptr;
    if (root != nullptr && r == nullptr) return Problem(std::string("no object '") + root + "'");
    for (const engine::Text* t : engine::UiQuery::ActiveTexts()) {
      if (r != nullptr && !IsUnder(*t->GetObject(), *r)) continue;
      if (!Greyed(*t->GetObject()) && !Clipped(*t->GetObject())) texts.push_back(t);
    }
    for (const engine::Text* t : texts) Label(*t);
    std::vector<engine::UiRect> inks;
    for (const engine::Text* t : texts) inks.push_back(Ink(*t));
    for (size_t i = 0; i < texts.size(); ++i) {
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const engine::UiRect &a = inks[i], &b = inks[j];
        if (a.w > 0 && b.w > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
            b.y < a.y + a.h) {
          Problem("texts '" + texts[i]->GetText() + "' and '" + texts[j]->GetText() + "' overlap");
        }
      }
    }
  }

  // Two elements do not lie over each other.
  void Apart(const std::string& a, const std::string& b) {
    ++checked_;
    const engine::Object* oa = g_.Named(a);
    const engine::Object* ob = g_.Named(b);
    if (oa == nullptr || ob == nullptr) return Problem("no '" + a + "' or '" + b + "'");
    const engine::UiRect ra = g_.Rect(*oa), rb = g_.Rect(*ob);
    if (ra.x < rb.x + rb.w && rb.x < ra.x + ra.w && ra.y < rb.y + rb.h && rb.y < ra.y + ra.h)
      Problem("'" + a + "' and '" + b + "' lie over each other");
  }

  // What the ad network draws over the game, as the picture shows it: each of its rectangles in
  // its colour, each of its texts in its ink; a full-screen ad's page over the whole window; and
  // `banners` banners (none while a full-screen ad is up), each at the bottom, standing out from
  // what is around it, and clear of every button a player could tap.
  void Ads(int banners) {
    const auto& ui = g_.AdOverlay();
    const bool page = adnet::Network().FullScreenAd().has_value();
    // A page hides what was drawn before it (the banners).
    auto from = ui.begin();
    for (auto it = ui.begin(); it != ui.end(); ++it) {
      if (it->kind == engine::UiDraw::Kind::Rect && it->w >= float(g_.W()) &&
          it->h >= float(g_.H()))
        from = it;
    }
    for (auto it = from; it != ui.end(); ++it) {
      const engine::UiDraw& d = *it;
      ++checked_;
      const engine::UiRect r{d.x, d.y, d.w, d.h};
      const Rgb colour = FromColor(d.color);
      if (d.kind == engine::UiDraw::Kind::Rect) {
        const Dominant in = DominantIn(s_, Shrunk(r, 0.1f));
        if (in.share < 0.5 || Distance(in.colour, colour) > 24)
          Problem("the ad's " + Hex(colour) + " rectangle at (" + std::to_string(int(r.x)) + ", " +
                  std::to_string(int(r.y)) + ") is not drawn: mostly " + Hex(in.colour) + " (" +
                  Percent(in.share) + ")");
      } else if (d.kind == engine::UiDraw::Kind::Text && d.text != nullptr) {
        int inked = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(g_.H(), int(r.y + r.h)); ++y) {
          for (int x = std::max(0, int(r.x)); x < std::min(g_.W(), int(r.x + r.w)); ++x)
            inked += Distance(At(s_, x, y), colour) < 40;
        }
        if (inked < 12) Problem("the ad's text '" + *d.text + "' is not drawn");
      }
    }
    if (page) {
      ++checked_;
      if (from == ui.end() || from->w < float(g_.W()))
        Problem("the full-screen ad does not cover the window");
      if (banners != 0) Problem("a full-screen ad is up where banners were expected");
      return;
    }
    const auto shown = adnet::Network().ShownBanners({g_.W(), g_.H()});
    ++checked_;
    if (static_cast<int>(shown.size()) != banners)
      Problem(std::to_string(shown.size()) + " banners shown, not " + std::to_string(banners));
    std::vector<const engine::Object*> buttons;
    for (const auto* b : g_.Eng().FindObjectsOfType<engine::Button>()) {
      std::string why;
      if (engine::UiQuery::Reachable(*b->GetObject(), why)) buttons.push_back(b->GetObject());
    }
    for (const adnet::ShownBanner& b : shown) {
      ++checked_;
      const engine::UiRect r{b.x, b.y, b.w, b.h};
      const std::string what = "the banner of " + b.unitId;
      if (b.anchor != adnet::BannerPosition::Bottom || std::fabs(r.y + r.h - float(g_.H())) > 1)
        Problem(what + " is not at the bottom of the window");
      const Rgb fill = DominantIn(s_, Shrunk(r, 0.1f)).colour;
      const Rgb above = DominantIn(s_, {r.x, r.y - 8, r.w, 4}).colour;
      if (Distance(fill, above) < 12) Problem(what + " does not stand out from what is above it");
      for (const engine::Object* o : buttons) {
        const engine::UiRect k = g_.Rect(*o);
        if (k.x < r.x + r.w && r.x < k.x + k.w && k.y < r.y + r.h && r.y < k.y + k.h)
          Problem(what + " covers the button '" + o->Name() + "'");
      }
    }
  }

  // The board of Easy level 1 as the level file has it: each holder's tube, each ball in its
  // slot (or the top one of holder `lifted` at the hover point) in its group's colour with its
  // symbol, empty slots empty, and all of it between the bars.
  void Board(int lifted) {
    const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
    if (level == nullptr) return Problem("no board");
    const std::vector<std::vector<int>> file = EasyLevelOne();
    if (file.empty()) return Problem("cannot read Easy level 1 from levels/Easy.json");
    if (level->Holders().size() != file.size())
      Problem("the board has " + std::to_string(level->Holders().size()) + " holders, the file " +
              std::to_string(file.size()));
    const engine::Object* top = g_.Named("TopBar");
    const engine::Object* bottom = g_.Named("BottomBar");
    const float boardTop = top ? g_.Rect(*top).y + g_.Rect(*top).h : 0;
    const float boardBottom = bottom ? g_.Rect(*bottom).y : static_cast<float>(g_.H());
    for (size_t k = 0; k < level->Holders().size(); ++k) {
      const Zorvan_Holder* h = level->Holders()[k].get();
      const std::string hn = "holder " + std::to_string(k);
      Tube(*h, hn, boardTop, boardBottom);
      const std::vector<int> groups = k < file.size() ? file[k] : std::vector<int>{};
      for (int slot = 0; slot < h->MaxBalls(); ++slot) {
        engine::Vec2 world = h->GetBallPosition(slot);
        const bool isLifted = static_cast<int>(k) == lifted && !groups.empty() &&
                              slot == static_cast<int>(groups.size()) - 1;
        if (isLifted) world = h->PendingPoint();
        const std::string where = hn + " slot " + std::to_string(slot);
        if (slot < static_cast<int>(groups.size())) {
          Ball(world, groups[static_cast<size_t>(slot)], where + (isLifted ? " (lifted)" : ""));
        } else {
          Empty(world, where);
        }
        if (isLifted) Empty(h->GetBallPosition(slot), where + " (its ball lifted)");
      }
    }
  }

 private:
  static bool IsUnder(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* p = &o; p != nullptr; p = p->Parent()) {
      if (p == &root) return true;
    }
    return false;
  }
  // Under a button that takes no presses (drawn grey on purpose).
  static bool Greyed(const engine::Object& o) {
    for (const engine::Object* p = &o; p != nullptr; p = p->Parent()) {
      const auto* b = p->GetComponent<engine::Button>();
      if (b != nullptr && !b->IsInteractable()) return true;
    }
    return false;
  }
  // The part of an image's rectangle its picture covers: the picture's own transparent margin
  // (a shadow's room) at the middle of each side, scaled to the rectangle.
  static engine::UiRect Opaque(const engine::Object& o, const engine::UiRect& r) {
    const auto* image = o.GetComponent<engine::Image>();
    if (image == nullptr || !image->GetSprite()) return r;
    const std::string& png = image->GetSprite()->Png();
    SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    SDL_Surface* p = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (p == nullptr) return r;
    auto opaque = [p](int x, int y) { return (Pixel(p, x, y) >> 24) >= 128; };
    int top = 0, bottom = 0, left = 0, right = 0;
    while (top < p->h / 2 && !opaque(p->w / 2, top)) ++top;
    while (bottom < p->h / 2 && !opaque(p->w / 2, p->h - 1 - bottom)) ++bottom;
    while (left < p->w / 2 && !opaque(left, p->h / 2)) ++left;
    while (right < p->w / 2 && !opaque(p->w - 1 - right, p->h / 2)) ++right;
    const float sx = r.w / static_cast<float>(p->w), sy = r.h / static_cast<float>(p->h);
    SDL_FreeSurface(p);
    return {r.x + static_cast<float>(left) * sx, r.y + static_cast<float>(top) * sy,
            r.w - static_cast<float>(left + right) * sx,
            r.h - static_cast<float>(top + bottom) * sy};
  }
  // Partly scrolled out of its scroll view (drawn cut, on purpose).
  bool Clipped(const engine::Object& o) const {
    const engine::UiRect r = g_.Rect(o);
    for (const engine::Object* p = o.Parent(); p != nullptr; p = p->Parent()) {
      if (p->GetComponent<engine::ScrollRect>() == nullptr) continue;
      const engine::UiRect v = g_.Rect(*p);
      return r.x < v.x || r.y < v.y || r.x + r.w > v.x + v.w || r.y + r.h > v.y + v.h;
    }
    return false;
  }
  bool Inside(const engine::UiRect& r) const {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= static_cast<float>(g_.W()) + 0.5f &&
           r.y + r.h <= static_cast<float>(g_.H()) + 0.5f;
  }
  static engine::UiRect Shrunk(const engine::UiRect& r, float f) {
    return {r.x + r.w * f, r.y + r.h * f, r.w * (1 - 2 * f), r.h * (1 - 2 * f)};
  }
  static std::string Percent(double share) {
    return std::to_string(static_cast<int>(share * 100)) + " %";
  }
  // Where a text's ink lies: the rectangle shrunk to the pixels in its colour.
  engine::UiRect Ink(const engine::Text& t) const {
    const engine::UiRect r = g_.Rect(*t.GetObject());
    const Rgb ink = FromColor(t.GetColor());
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(g_.H(), int(r.y + r.h)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(g_.W(), int(r.x + r.w)); ++x) {
        if (Distance(At(s_, x, y), ink) < 40) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
      }
    }
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
  }
  float BallRadius(engine::Vec2 world) const {
    const engine::Vec2 a = g_.WorldToWindow({world.x, world.y, 0});
    const engine::Vec2 b = g_.WorldToWindow({world.x + 0.3f, world.y, 0});
    return std::fabs(b.x - a.x);
  }
  // The median colour of a ring between a ball's symbol and its rim.
  Rgb RingColour(engine::Vec2 world) const {
    const engine::Vec2 c = g_.WorldToWindow({world.x, world.y, 0});
    const float r = BallRadius(world);
    std::array<std::vector<int>, 3> ch;
    for (int i = 0; i < 48; ++i) {
      const double a = i * 2 * M_PI / 48;
      const Rgb p = At(s_, static_cast<int>(c.x + 0.72 * r * std::cos(a)),
                       static_cast<int>(c.y + 0.72 * r * std::sin(a)));
      for (int k = 0; k < 3; ++k) ch[k].push_back(p[k]);
    }
    Rgb out{};
    for (int k = 0; k < 3; ++k) {
      std::nth_element(ch[k].begin(), ch[k].begin() + 24, ch[k].end());
      out[k] = ch[k][24];
    }
    return out;
  }
  int NearestGroup(const Rgb& c, double& distance) const {
    int best = -1;
    distance = 1e9;
    for (int g = 0; g < assetgen::kGroupCount; ++g) {
      const double d = Distance(c, FromHex(assetgen::kGroups[static_cast<size_t>(g)].rgb));
      if (d < distance) distance = d, best = g;
    }
    return best;
  }
  void Ball(engine::Vec2 world, int group, const std::string& where) {
    ++checked_;
    const Rgb seen = RingColour(world);
    double d = 0;
    const int nearest = NearestGroup(seen, d);
    if (nearest != group || d > 70) {
      char buf[160];
      std::snprintf(buf, sizeof buf,
                    "%s: a ball of group %d should be there, the picture shows "
                    "#%02x%02x%02x (nearest group %d)",
                    where.c_str(), group, seen[0], seen[1], seen[2], nearest);
      return Problem(buf);
    }
    // The symbol: white (dark on the lightest ball) pixels around the ball's centre.
    const bool dark = assetgen::kGroups[static_cast<size_t>(group)].darkSymbol;
    const engine::Vec2 c = g_.WorldToWindow({world.x, world.y, 0});
    const int r = std::max(2, static_cast<int>(BallRadius(world) * 0.4f));
    int marks = 0;
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        const Rgb p = At(s_, static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
        const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
        marks += dark ? hi < 80 : lo > 215;
      }
    }
    if (marks < 4) Problem(where + ": the ball shows no symbol in its centre");
  }
  void Empty(engine::Vec2 world, const std::string& where) {
    ++checked_;
    const Rgb seen = RingColour(world);
    double d = 0;
    const int nearest = NearestGroup(seen, d);
    // The tube's glass may be near the grey group; a ball of any other colour is not empty.
    if (d < 40 && nearest != 7) {
      Problem(where + " should be empty, the picture shows a ball of group " +
              std::to_string(nearest));
    }
  }
  void Tube(const Zorvan_Holder& h, const std::string& name, float boardTop, float boardBottom) {
    ++checked_;
    const auto* tube = h.GetObject()->GetComponentInChildren<engine::SpriteRenderer>();
    if (tube == nullptr) return Problem(name + " has no tube picture");
    const engine::Bounds b = tube->WorldBounds();
    const engine::Vec2 a = g_.WorldToWindow(b.Min()), z = g_.WorldToWindow(b.Max());
    const engine::UiRect r{std::min(a.x, z.x), std::min(a.y, z.y), std::fabs(z.x - a.x),
                           std::fabs(z.y - a.y)};
    if (r.y < boardTop || r.y + r.h > boardBottom)
      Problem(name + " reaches under the bars (" + std::to_string(int(r.y)) + " to " +
              std::to_string(int(r.y + r.h)) + ", the board lies between " +
              std::to_string(int(boardTop)) + " and " + std::to_string(int(boardBottom)) + ")");
    // The tube stands out from the background beside it: along its middle column, pixels
    // that differ from the background a little to its side.
    const int x = static_cast<int>(r.x + r.w / 2);
    const int side = static_cast<int>(r.x + r.w + r.w * 0.3f);
    int differs = 0, n = 0;
    for (int y = static_cast<int>(r.y + r.h * 0.05f); y < r.y + r.h * 0.95f; y += 2, ++n) {
      differs += Distance(At(s_, x, y), At(s_, side, y)) > 30 ||
                 Distance(At(s_, static_cast<int>(r.x + r.w * 0.15f), y), At(s_, side, y)) > 30;
    }
    if (n == 0 || differs * 3 < n) Problem(name + ": no tube to be seen where it stands");
  }

  Game& g_;
  const SDL_Surface* s_;
  int problems_ = 0;
  int checked_ = 0;
};

// Easy level 1 as its file has it (read here, not through the game): each holder's groups,
// bottom first.
std::vector<std::vector<int>> EasyLevelOne() {
  std::ifstream in(engine::AssetsDir() / "levels/Easy.json");
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::vector<int>> out;
  if (j.is_discarded() || !j.contains("levels") || j["levels"].empty()) return out;
  for (const auto& column : j["levels"][0]["map"])
    out.push_back(column["values"].get<std::vector<int>>());
  return out;
}

// What each step shows.
void CheckStep(Game& g, int index, Checker& c) {
  switch (index) {
    case kConsent:
      c.Card("Policy Card");
      for (const char* n : {"policyYes", "policyNo"}) c.Box(n);
      c.Apart("Splash Title", "Policy Card");
      c.Texts("Policy");
      c.Ads(0);
      break;
    case kAppOpen:
    case kInterstitial:
    case kCompleteAd:
      c.Ads(0);  // the page alone, over everything
      break;
    case kMenu:
      for (const char* n : {"Play", "Easy", "Normal", "Hard", "Exit"}) c.Box(n);
      c.Texts(nullptr);
      c.Ads(1);
      break;
    case kLevels:
      c.Card("Levels Card");
      c.Box("Back");
      if (engine::Object* tile = g.Tile(1)) c.Box(tile->Name());
      c.Texts("LevelsPanel");
      c.Ads(1);
      break;
    case kTutorial:
      c.Card("tutorialPanel Card");
      c.Box("GotIt");
      c.Texts("tutorialPanel");
      c.Ads(1);
      break;
    case kWon:
      c.Card("levelCompletePanel Card");
      for (const char* n : {"WatchVideo", "Continue"}) c.Box(n);
      c.Texts("levelCompletePanel");
      c.Ads(0);  // the panel clears the small banners
      break;
    default:
      for (const char* n : {"TopBar", "BottomBar", "Undo", "Restart", "Skip", "Menu"}) c.Box(n);
      c.Board(index == kLifted ? 0 : -1);
      c.Texts(nullptr);
      c.Ads(1);
      break;
  }
}

}  // namespace

CheckCount CheckPicture(Game& g, int index, const SDL_Surface* shot) {
  Checker c(g, shot);
  CheckStep(g, index, c);
  return {c.Checked(), c.Problems()};
}

}  // namespace probe
