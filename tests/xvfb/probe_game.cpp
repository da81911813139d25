#include "xvfb/probe_game.h"

#include <iterator>

#include "core/solver/solver.h"

namespace probe {

const char* const kSteps[10] = {"consent",  "appopen", "menu",   "levels",     "interstitial",
                                "tutorial", "board",   "lifted", "completead", "won"};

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

}  // namespace probe
