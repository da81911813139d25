#pragma once
// The game, headless, at the window's size, played up to each step of the window test.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/composition/Registration.h"
#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "platform/ads_network/ad_network.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "platform/world/camera.h"
#include "platform/world/draw_list.h"
#include "ui/menu/Zorvan_MenuScreens.h"

namespace probe {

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
extern const char* const kSteps[10];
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

// The step's index, or -1 when there is no step of that name.
int StepIndex(const std::string& name);
// The shortest solution of the board as it stands.
std::vector<zorvan::solver::Move> Solution();
// The middle of the full-screen ad's close control, in window pixels.
bool CloseControl(Game& g, engine::Vec2& out);
// Closes the full-screen ad with a tap on its close control, as the test's click does.
bool CloseAd(Game& g);
// Plays up to step `index`; the clicks and waits are those of the window test.
bool PlayTo(Game& g, int index);
// The point the test clicks at the step.
bool ClickPoint(Game& g, int index, engine::Vec2& out);

}  // namespace probe
