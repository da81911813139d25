// Helper of the window test: where the game puts things, and whether a saved picture of the
// window shows them as a player would see them.
//
//   zorvan_window_probe step W H NAME [PNG]
//       Plays a fresh game headless in a W x H window up to step NAME (consent, appopen, menu,
//       levels, interstitial, tutorial, board, lifted, completead, won), the same clicks the
//       test makes in the real window, with the same ad network, and prints "X Y": the window
//       pixel (origin top left) the test clicks next (at an ad: its close control). With PNG, it
//       checks that picture against that step: every panel, text and button of the step is drawn
//       where the layout puts it (readable, inside the window), the board's holders and balls are
//       where they belong with the colours of Easy level 1's file and their symbols, nothing of
//       the board lies under the bars; what the ad network draws (the full-screen ad's page with
//       its texts and close control over everything, the banners at their anchors, clear of every
//       button) is in the picture. Problems go to standard error, one a line; exit code 1.
//   zorvan_window_probe holders W H          the centres of the board's holders at step board
//   zorvan_window_probe solution W H         the clicks that win from step lifted (its holder
//                                            again, then each move's from and to)
//   zorvan_window_probe size FILE            "W H" of a PNG file
//   zorvan_window_probe colours FILE         how many different colours it holds
//   zorvan_window_probe changed A B X Y R    pixels that differ between two equally large PNG
//                                            files within R pixels of (X, Y)
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/assetgen/palette.h"
#include "apps/composition/Registration.h"
#include "core/board/Zorvan_Holder.h"
#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/LevelData.h"
#include "platform/ads_network/ad_network.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "platform/world/camera.h"
#include "platform/world/sprite_renderer.h"
#include "ui/menu/Zorvan_MenuScreens.h"

namespace {

using Rgb = std::array<int, 3>;

SDL_Surface* Load(const char* path) {
  SDL_Surface* s = IMG_Load(path);
  SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (s) SDL_FreeSurface(s);
  if (argb == nullptr) {
    std::fprintf(stderr, "probe: cannot read %s: %s\n", path, IMG_GetError());
    std::exit(1);
  }
  return argb;
}

uint32_t Pixel(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                           static_cast<ptrdiff_t>(y) * s->pitch)[x];
}

Rgb At(const SDL_Surface* s, int x, int y) {
  x = std::clamp(x, 0, s->w - 1);
  y = std::clamp(y, 0, s->h - 1);
  const uint32_t p = Pixel(s, x, y);
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
          static_cast<int>(p & 255)};
}

double Distance(const Rgb& a, const Rgb& b) {
  const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
  return std::sqrt(dr * dr + dg * dg + db * db);
}

Rgb FromHex(unsigned rgb) {
  return {static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255),
          static_cast<int>(rgb & 255)};
}

Rgb FromColor(engine::Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

std::string Hex(const Rgb& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c[0], c[1], c[2]);
  return buf;
}

// WCAG contrast ratio of two colours.
double Contrast(const Rgb& a, const Rgb& b) {
  auto luminance = [](const Rgb& c) {
    double l[3];
    for (int i = 0; i < 3; ++i) {
      const double v = c[i] / 255.0;
      l[i] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most frequent colour (to 8 levels a channel) of a grid of samples in a rectangle, and its
// share of the samples.
struct Dominant {
  Rgb colour{};
  double share = 0;
};

Dominant DominantIn(const SDL_Surface* s, const engine::UiRect& r) {
  std::map<int, std::pair<int, Rgb>> bins;
  int n = 0;
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 16; ++j) {
      const Rgb c = At(s, static_cast<int>(r.x + r.w * (i + 0.5f) / 16),
                       static_cast<int>(r.y + r.h * (j + 0.5f) / 16));
      auto& bin = bins[(c[0] / 32) * 64 + (c[1] / 32) * 8 + c[2] / 32];
      if (bin.first++ == 0) bin.second = c;
      ++n;
    }
  }
  Dominant d;
  int best = 0;
  for (const auto& [key, bin] : bins) {
    if (bin.first > best) best = bin.first, d.colour = bin.second;
  }
  d.share = static_cast<double>(best) / n;
  return d;
}

// ---------------------------------------------------------------------------------------------
// The game, headless, at the window's size.

class Game {
 public:
  Game(int w, int h) : w_(w), h_(h) {
    dir_ = std::filesystem::temp_directory_path() / ("zorvan-probe-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::SetLogToStderr(false);
    engine::OpenPrefs(dir_ / "prefs.sqlite3");  // fresh progress: the first start
    auto backend = std::make_unique<engine::HeadlessBackend>();
    backend->SetScreenSize({w, h});
    eng_ = std::make_unique<engine::Engine>(std::move(backend));
    RegisterGameComponents();
    ok_ = eng_->LoadSceneNow(MyGame::START_SCENE);
  }
  ~Game() {
    eng_.reset();
    std::filesystem::remove_all(dir_);
  }
  bool Ok() const { return ok_; }
  int W() const { return w_; }
  int H() const { return h_; }

  void Wait(double seconds) {
    eng_->Step(static_cast<int>(std::ceil(seconds / eng_->FixedDeltaTime())));
  }
  bool Press(const std::string& label) {
    std::string why;
    if (!engine::UiQuery::PressButton(label, why)) return Fail(why);
    eng_->Step();
    return true;
  }
  bool ClickTile(int number) {
    engine::Object* tile = Tile(number);
    if (tile == nullptr) return Fail("no level tile " + std::to_string(number));
    engine::UiQuery::Tap(ToReference(Centre(*tile)));
    eng_->Step();
    return true;
  }
  // A tap at a window pixel (origin top left), through the canvas and the input path.
  void TapAt(engine::Vec2 window) {
    engine::UiQuery::Tap(ToReference(window));
    eng_->Step();
  }
  // Runs frames until a full-screen ad of `format` is on screen, for at most `seconds`.
  bool WaitForAd(const std::string& format, double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / eng_->FixedDeltaTime()));
    eng_->StepUntil([] { return adnet::Network().FullScreenAd().has_value(); }, frames);
    const auto ad = adnet::Network().FullScreenAd();
    if (!ad) return Fail("no " + format + " ad came up");
    if (ad->format != format) return Fail("a " + ad->format + " ad, not " + format);
    return true;
  }
  // What the ad network draws over everything now: the shown banners, then the full-screen ad.
  const std::vector<engine::UiDraw>& AdOverlay() {
    overlay_ = {};
    adnet::Network().Draw(overlay_, {w_, h_});
    return overlay_.ui;
  }
  bool TapHolder(int k) {
    const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
    if (level == nullptr || level->Holders().size() <= static_cast<size_t>(k))
      return Fail("no holder " + std::to_string(k));
    autoplay::TapHolder(*level, k);
    return true;
  }

  engine::Object* Named(const std::string& name) const { return eng_->FindObject(name); }
  engine::Object* ButtonLabelled(const std::string& label) const {
    engine::Button* b = engine::UiQuery::FindButtonByLabel(label);
    return b ? b->GetObject() : nullptr;
  }
  // The level tile showing `number`.
  engine::Object* Tile(int number) const {
    const auto texts = engine::UiQuery::ActiveTexts();
    for (auto* tile : eng_->FindObjectsOfType<Zorvan_LevelTileUI>()) {
      for (const engine::Text* t : texts) {
        if (t->GetText() == std::to_string(number) &&
            IsUnder(*t->GetObject(), *tile->GetObject())) {
          return tile->GetObject();
        }
      }
    }
    return nullptr;
  }
  // The window rectangle of a UI object (w = 0 when it is not shown).
  engine::UiRect Rect(const engine::Object& o) const {
    // Each look-up lays out every canvas; the frame does not change while a picture is checked.
    if (rectsFrame_ != eng_->FrameCount()) rects_.clear(), rectsFrame_ = eng_->FrameCount();
    auto [at, fresh] = rects_.try_emplace(&o);
    if (fresh && !engine::UiLayoutRect(o, {w_, h_}, at->second)) at->second = {};
    return at->second;
  }
  engine::Vec2 Centre(const engine::Object& o) const { return Rect(o).Center(); }
  // A world point in window pixels, origin top left.
  engine::Vec2 WorldToWindow(engine::Vec3 p) const {
    const engine::Vec2 s = engine::Camera::Main()->WorldToScreenPoint(p);
    return {s.x, static_cast<float>(h_) - s.y};
  }
  engine::Vec2 HolderCentre(int k) const {
    const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
    return WorldToWindow(level->Holders().at(static_cast<size_t>(k))->GetObject()->Position());
  }
  engine::Engine& Eng() { return *eng_; }
  const std::string& Error() const { return error_; }

 private:
  static bool IsUnder(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* p = &o; p != nullptr; p = p->Parent()) {
      if (p == &root) return true;
    }
    return false;
  }
  engine::Vec2 ToReference(engine::Vec2 window) const {
    // The inverse of the canvas fit: 1080 x 1920 scaled by one factor, centred.
    const float s = std::min(static_cast<float>(w_) / 1080, static_cast<float>(h_) / 1920);
    return {(window.x - (static_cast<float>(w_) - 1080 * s) / 2) / s,
            (window.y - (static_cast<float>(h_) - 1920 * s) / 2) / s};
  }
  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }

  int w_, h_;
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> eng_;
  bool ok_ = false;
  std::string error_;
  engine::DrawList overlay_;
  mutable std::map<const engine::Object*, engine::UiRect> rects_;
  mutable uint64_t rectsFrame_ = ~uint64_t{0};
};

// The steps of a first start into Easy level 1, each with what the test clicks next.
// At appopen, interstitial and completead a full-screen ad is up: the test closes it.
const char* const kSteps[] = {"consent",  "appopen", "menu",   "levels",     "interstitial",
                              "tutorial", "board",   "lifted", "completead", "won"};
enum StepIndexes {
  kConsent,
  kAppOpen,
  kMenu,
  kLevels,
  kInterstitial,
  kTutorial,
  kBoard,
  kLifted,
  kCompleteAd,
  kWon
};

int StepIndex(const std::string& name) {
  for (int i = 0; i < static_cast<int>(std::size(kSteps)); ++i) {
    if (name == kSteps[i]) return i;
  }
  return -1;
}

// The shortest solution of the board as it stands.
std::vector<zorvan::solver::Move> Solution() {
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  if (level == nullptr) return {};
  return zorvan::solver::Solve(level->CurrentBoard()).moves;
}

// The middle of the full-screen ad's close control, in window pixels.
bool CloseControl(Game& g, engine::Vec2& out) {
  if (!adnet::Network().FullScreenAd()) return false;
  // The page is drawn last: its close control is the last rectangle.
  const auto& ui = g.AdOverlay();
  for (auto it = ui.rbegin(); it != ui.rend(); ++it) {
    if (it->kind == engine::UiDraw::Kind::Rect) {
      out = {it->x + it->w / 2, it->y + it->h / 2};
      return true;
    }
  }
  return false;
}

// Closes the full-screen ad with a tap on its close control, as the test's click does.
bool CloseAd(Game& g) {
  engine::Vec2 at;
  if (!CloseControl(g, at)) return false;
  g.TapAt(at);
  return !adnet::Network().FullScreenAd().has_value();
}

// Plays up to step `index`; the clicks and waits are those of the window test. The game's own
// ad network, as in the window: the start screen shows its app-open ad, a level tile and the
// level-complete panel each show an interstitial.
bool PlayTo(Game& g, int index) {
  g.Wait(0.5);  // the consent card is up
  if (index == kConsent) return true;
  if (!g.Press("Yes")) return false;
  if (!g.WaitForAd("app-open", 12)) return false;  // the splash asks for it after 9 s
  if (index == kAppOpen) return true;
  if (!CloseAd(g)) return false;
  g.Wait(2);  // the rest of the splash, then the menu behind the curtain
  if (index == kMenu) return true;
  if (!g.Press("Play")) return false;
  g.Wait(1);
  if (index == kLevels) return true;
  if (!g.ClickTile(1) || !g.WaitForAd("interstitial", 1)) return false;
  if (index == kInterstitial) return true;
  if (!CloseAd(g)) return false;
  g.Wait(8);  // the curtain at its slow speed, then the tutorial
  if (index == kTutorial) return true;
  if (!g.Press("Got it")) return false;
  g.Wait(1);
  if (index == kBoard) return true;
  if (!g.TapHolder(0)) return false;
  g.Wait(1);  // the lift
  if (index == kLifted) return true;
  // The lifted ball sinks back; then the shortest solution, one click after another.
  if (!g.TapHolder(0)) return false;
  for (const zorvan::solver::Move& m : Solution()) {
    if (!g.TapHolder(m.from) || !g.TapHolder(m.to)) return false;
    g.Wait(0.2);
  }
  // The win sequence, then the level-complete panel, which shows an interstitial.
  if (!g.WaitForAd("interstitial", 15)) return false;
  if (index == kCompleteAd) return true;
  if (!CloseAd(g)) return false;
  g.Wait(1);
  return true;
}

// The point the test clicks at the step.
bool ClickPoint(Game& g, int index, engine::Vec2& out) {
  engine::Object* target = nullptr;
  switch (index) {
    case kConsent:
      target = g.ButtonLabelled("Yes");
      break;
    case kAppOpen:
    case kInterstitial:
    case kCompleteAd:
      return CloseControl(g, out);
    case kMenu:
      target = g.ButtonLabelled("Play");
      break;
    case kLevels:
      target = g.Tile(1);
      break;
    case kTutorial:
      target = g.ButtonLabelled("Got it");
      break;
    case kBoard:
    case kLifted:
      out = g.HolderCentre(index == kBoard ? 0 : 3);
      return true;
    case kWon:
      target = g.ButtonLabelled("Continue");
      break;
    default:
      break;
  }
  if (target == nullptr) return false;
  out = g.Centre(*target);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The checks of a picture.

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
      if (b.anchor != adnet::BannerAnchor::Bottom || std::fabs(r.y + r.h - float(g_.H())) > 1)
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

int Step(int w, int h, const std::string& name, const char* png) {
  const int index = StepIndex(name);
  if (index < 0) {
    std::fprintf(stderr, "probe: no step '%s'\n", name.c_str());
    return 2;
  }
  Game g(w, h);
  if (!g.Ok() || !PlayTo(g, index)) {
    std::fprintf(stderr, "probe: the headless game did not reach step %s: %s\n", name.c_str(),
                 g.Error().c_str());
    return 1;
  }
  engine::Vec2 at;
  if (!ClickPoint(g, index, at)) {
    std::fprintf(stderr, "probe: nothing to click at step %s\n", name.c_str());
    return 1;
  }
  std::printf("%d %d\n", static_cast<int>(at.x), static_cast<int>(at.y));
  if (png == nullptr) return 0;
  SDL_Surface* shot = Load(png);
  if (shot->w != w || shot->h != h) {
    std::fprintf(stderr, "probe: %s is %d x %d, not %d x %d\n", png, shot->w, shot->h, w, h);
    SDL_FreeSurface(shot);
    return 1;
  }
  std::fprintf(stderr, "probe: %s, step %s:\n", png, name.c_str());
  Checker c(g, shot);
  CheckStep(g, index, c);
  SDL_FreeSurface(shot);
  std::fprintf(stderr, "  %d checks, %d problems\n", c.Checked(), c.Problems());
  return c.Problems() == 0 ? 0 : 1;
}

// The clicks that win from step lifted: the lifted holder again (its ball sinks back), then
// from and to of each move of the shortest solution; window pixels, one a line.
int SolutionClicks(int w, int h) {
  Game g(w, h);
  if (!g.Ok() || !PlayTo(g, kLifted) || !g.TapHolder(0)) return 1;
  std::vector<int> clicks{0};
  for (const zorvan::solver::Move& m : Solution()) {
    clicks.push_back(m.from);
    clicks.push_back(m.to);
  }
  for (const int k : clicks) {
    const engine::Vec2 p = g.HolderCentre(k);
    std::printf("%d %d\n", static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return clicks.size() > 1 ? 0 : 1;
}

int Holders(int w, int h) {
  Game g(w, h);
  if (!g.Ok() || !PlayTo(g, kBoard)) return 1;
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  for (size_t k = 0; k < level->Holders().size(); ++k) {
    const engine::Vec2 p = g.HolderCentre(static_cast<int>(k));
    std::printf("%d %d\n", static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "step" && (argc == 5 || argc == 6))
    return Step(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argc == 6 ? argv[5] : nullptr);
  if (cmd == "holders" && argc == 4) return Holders(std::atoi(argv[2]), std::atoi(argv[3]));
  if (cmd == "solution" && argc == 4) return SolutionClicks(std::atoi(argv[2]), std::atoi(argv[3]));
  if (cmd == "size" && argc == 3) {
    SDL_Surface* s = Load(argv[2]);
    std::printf("%d %d\n", s->w, s->h);
    SDL_FreeSurface(s);
    return 0;
  }
  if (cmd == "colours" && argc == 3) {
    SDL_Surface* s = Load(argv[2]);
    std::set<uint32_t> seen;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) seen.insert(Pixel(s, x, y));
    std::printf("%zu\n", seen.size());
    SDL_FreeSurface(s);
    return 0;
  }
  if (cmd == "changed" && argc == 7) {
    SDL_Surface* a = Load(argv[2]);
    SDL_Surface* b = Load(argv[3]);
    if (a->w != b->w || a->h != b->h) {
      std::fprintf(stderr, "probe: the pictures differ in size\n");
      SDL_FreeSurface(a);
      SDL_FreeSurface(b);
      return 1;
    }
    const int cx = std::atoi(argv[4]), cy = std::atoi(argv[5]), r = std::atoi(argv[6]);
    int n = 0;
    for (int y = std::max(0, cy - r); y < std::min(a->h, cy + r); ++y)
      for (int x = std::max(0, cx - r); x < std::min(a->w, cx + r); ++x)
        n += Pixel(a, x, y) != Pixel(b, x, y);
    std::printf("%d\n", n);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return 0;
  }
  std::fprintf(stderr, "usage: see the top of tests/xvfb/probe.cpp\n");
  return 2;
}
