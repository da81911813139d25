#include "apps/driver/driver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/levels/LevelData.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "core/timer/TimeManager.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "ui/panels/Zorvan_ShowHidable.h"

namespace driver {
namespace {

const char* StateName(Zorvan_ShowState s) {
  switch (s) {
    case Zorvan_ShowState::ShowAnimation:
      return "ShowAnimation";
    case Zorvan_ShowState::Show:
      return "Show";
    case Zorvan_ShowState::HideAnimation:
      return "HideAnimation";
    case Zorvan_ShowState::Hide:
      return "Hide";
  }
  return "?";
}

const char* ControllerState(Zorvan_LevelManager::State s) {
  switch (s) {
    case Zorvan_LevelManager::State::None:
      return "None";
    case Zorvan_LevelManager::State::Playing:
      return "Playing";
    case Zorvan_LevelManager::State::Over:
      return "Over";
  }
  return "?";
}

bool ParseNumber(const std::string& s, double& out) {
  std::istringstream in(s);
  in >> out;
  return !in.fail() && in.eof() && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

engine::Object* FindNamed(const engine::Engine& eng, const std::string& name) {
  for (auto* c : eng.FindObjectsOfType<engine::Component>()) {
    if (c->GetObject()->Name() == name) return c->GetObject();
  }
  return nullptr;
}

}  // namespace

std::string Driver::Tap(float x, float y) {
  // Reference pixels (1080 x 1920, y down) to the screen through the canvas scaling; without a
  // canvas the reference is stretched over the screen.
  engine::Vec2 at;
  if (auto* canvas = eng_.FindObjectOfType<engine::Canvas>()) {
    at = canvas->ReferenceToScreen({x, y});
  } else {
    const engine::Vec2Int s = eng_.GetBackend().ScreenSize();
    at = {x / 1080 * static_cast<float>(s.x), static_cast<float>(s.y) * (1 - y / 1920)};
  }
  eng_.GetInput().QueueTap(at);
  eng_.Step();
  return "ok";
}

// Both click as a release over the element does, once the element is one a player could tap.
std::string Driver::Press(const std::string& label) {
  std::string why;
  if (!engine::UiQuery::PressButton(label, why)) return "error: " + why;
  eng_.Step();
  return "ok";
}

std::string Driver::Click(const std::string& name) {
  std::string why;
  if (!engine::UiQuery::ClickNamed(name, why)) return "error: " + why;
  eng_.Step();
  return "ok";
}

std::string Driver::Holder(int k) {
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  if (level == nullptr) return "error: no board";
  if (k < 0 || static_cast<size_t>(k) >= level->Holders().size() || !level->Holders()[k])
    return "error: no holder " + std::to_string(k) + " (the board has " +
           std::to_string(level->Holders().size()) + ")";
  autoplay::TapHolder(*level, k);
  return "ok";
}

std::string Driver::Run(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  std::string rest;
  std::getline(in >> std::ws, rest);
  std::istringstream args(rest);
  std::string a, b, extra;
  args >> a >> b >> extra;
  if (cmd.empty()) return "error: empty command";
  if (cmd == "frames" || cmd == "holder") {
    int n = 0;
    if (!ParseInt(a, n) || !b.empty() || (cmd == "frames" && n < 0))
      return "error: " + cmd + " needs one whole number, got \"" + rest + "\"";
    if (cmd == "holder") return Holder(n);
    eng_.Step(n);
    return "ok frame " + std::to_string(eng_.FrameCount());
  }
  if (cmd == "wait") {
    double s = 0;
    if (!ParseNumber(a, s) || !b.empty() || s < 0)
      return "error: wait needs a number of seconds, got \"" + rest + "\"";
    const int frames = static_cast<int>(std::ceil(s / eng_.FixedDeltaTime() - 1e-6));
    eng_.Step(frames);
    return "ok frame " + std::to_string(eng_.FrameCount());
  }
  if (cmd == "tap") {
    double x = 0, y = 0;
    if (!ParseNumber(a, x) || !ParseNumber(b, y) || !extra.empty())
      return "error: tap needs two numbers X Y, got \"" + rest + "\"";
    return Tap(static_cast<float>(x), static_cast<float>(y));
  }
  if (cmd == "press") return rest.empty() ? "error: press needs a label" : Press(rest);
  if (cmd == "click") return rest.empty() ? "error: click needs an object name" : Click(rest);
  if (cmd == "key") {
    if (a.empty() || !b.empty()) return "error: key needs one key name";
    eng_.GetInput().QueueKeyDown(a);
    eng_.GetInput().QueueKeyUp(a);
    eng_.Step();
    return "ok";
  }
  if (cmd == "state") return State();
  if (cmd == "shot") return rest.empty() ? "error: shot needs a path" : "error: no renderer";
  if (cmd == "quit") {
    done_ = true;
    return "ok";
  }
  return "error: unknown command \"" + cmd + "\"";
}

std::string Driver::State() const {
  using nlohmann::json;
  json j;
  j["scene"] = eng_.ActiveSceneName();
  j["frame"] = eng_.FrameCount();
  json panels = json::array();
  for (auto* p : eng_.FindObjectsOfType<Zorvan_ShowHidable>())
    panels.push_back(
        {{"name", p->GetObject()->Name()}, {"state", StateName(p->CurrentShowState())}});
  j["panels"] = panels;
  j["texts"] = engine::UiQuery::ActiveTextStrings();
  if (const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance()) {
    json holders = json::array();
    int selected = -1;
    for (size_t i = 0; i < level->Holders().size(); ++i) {
      const auto& h = level->Holders()[i];
      json balls = json::array();
      if (h) {
        for (const auto& ball : h->Balls()) balls.push_back(ball ? ball->GroupId() : -1);
        if (h->IsPending()) selected = static_cast<int>(i);
      }
      holders.push_back(balls);
    }
    j["board"] = {{"mode", std::string(GameModeName(level->GameMode()))},
                  {"level", level->Level().no},
                  {"holders", holders},
                  {"selected", selected},
                  {"state", ControllerState(level->CurrentState())}};
  } else {
    j["board"] = nullptr;
  }
  std::string timerText;
  if (auto* timer = eng_.FindObjectOfType<TimeManager>()) {
    if (engine::Object* o = FindNamed(eng_, "TimerText")) {
      if (auto* t = o->GetComponent<engine::Text>()) timerText = t->GetText();
    }
    j["timer"] = {{"text", timerText}, {"left", timer->CurrentTime()}};
  } else {
    j["timer"] = nullptr;
  }
  j["Timeover"] = TimeManager::Timeover;
  j["coins"] = PrefKeys::Read(PrefKeys::COINS);
  json prefs = json::object();
  for (const PrefKey& k : PrefKeys::FIXED_KEYS) prefs[std::string(k.Name)] = PrefKeys::Read(k);
  for (int m = 0; m < GAME_MODE_COUNT; ++m) {
    const std::string key = PrefKeys::LevelCompleteKey(GameModeName(static_cast<GameMode>(m)));
    prefs[key] = Zorvan_PrefManager::GetInt(key, PrefKeys::LEVEL_COMPLETE_DEFAULT);
  }
  j["prefs"] = prefs;
  return j.dump();
}

void RunScript(Driver& d, std::istream& in, std::ostream& out) {
  std::string line;
  while (!d.Done() && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    out << d.Run(line) << std::endl;
  }
}

}  // namespace driver
