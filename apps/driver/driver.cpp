#include "apps/driver/driver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>

#include "apps/composition/Registration.h"
#include "core/audio/Zorvan_AudioManager.h"
#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/timer/TimeManager.h"
#include "platform/ads_network/ad_network.h"
#include "platform/ads_network/ad_unit_directory.h"
#include "platform/base/line_text.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/base/random.h"
#include "platform/engine/backend.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "platform/world/camera.h"
#include "platform/world/draw_list.h"
#include "ui/panels/Zorvan_ShowHidable.h"
#include "ui/settings/Zorvan_GameSettings.h"
#include "ui/settings/Zorvan_SettingsPanel.h"
#include "ui/start/Zorvan_SharedUI.h"

namespace driver {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kCommands =
    "frames N, wait S, tap X Y, holder K, press TEXT, click NAME, key NAME, where TEXT, "
    "where holder K, state, shot PATH, "
    "ad-unit FORMAT TIER ANSWER, network online|offline|adapter ready|notready, "
    "ad watch|close|fail, hint, booster, setting NAME VALUE, quit";

// How many labels an error about a missing label lists.
constexpr int kLabelsListed = 12;

// Key names as the desktop backend reports them (SDL's names in lower case).
bool KnownKey(const std::string& name) {
  if (name.size() == 1)
    return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
  static const char* const named[] = {"escape", "space", "return", "tab",   "backspace", "delete",
                                      "up",     "down",  "left",   "right", "home",      "end",
                                      "f1",     "f2",    "f3",     "f4",    "f5",        "f6",
                                      "f7",     "f8",    "f9",     "f10",   "f11",       "f12"};
  for (const char* n : named) {
    if (name == n) return true;
  }
  return false;
}

std::string Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t b = 0, e = s.size();
  while (b < e && space(s[b])) ++b;
  while (e > b && space(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A whole decimal integer in [lo, hi].
std::optional<long> Integer(const std::string& s, long lo, long hi) {
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

// A whole finite decimal number ("2", "0.5", "1e2").
std::optional<double> Number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

const char* ShowStateName(Zorvan_ShowState s) {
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

// The time-is-up card when it is open, else nothing.
const engine::Object* OpenTimeUpCard() {
  const engine::Object* card =
      TimeManager::LevelFailPanel ? TimeManager::LevelFailPanel() : nullptr;
  return card != nullptr && card->ActiveInHierarchy() ? card : nullptr;
}

// The board's state as the player meets it: "TimeOver" while the time-is-up card stands over a
// board the controller still plays, else the controller's state.
const char* BoardStateName(const Zorvan_LevelManager& level) {
  const Zorvan_LevelManager::State s = level.CurrentState();
  if (s == Zorvan_LevelManager::State::Playing && OpenTimeUpCard() != nullptr) return "TimeOver";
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

// --- what a player can press ---

// The first text on or under the object, depth first, inactive objects included (a button's
// label by the widgets' rule, applied to every clickable).
const engine::Text* FirstText(const engine::Object& o) {
  if (const auto* t = o.GetComponent<engine::Text>()) return t;
  for (const engine::Object* c : o.Children()) {
    if (const auto* t = FirstText(*c)) return t;
  }
  return nullptr;
}

// An active object that takes clicks: a button, or a pointer-click handler such as a tile.
struct Clickable {
  engine::Object* object = nullptr;
  const engine::Button* button = nullptr;  // nothing for other handlers
  const engine::Text* Label() const { return button ? button->Label() : FirstText(*object); }
  bool Interactable() const { return button == nullptr || button->IsInteractable(); }
};

std::vector<Clickable> Clickables(const engine::Engine& eng) {
  std::vector<Clickable> out;
  for (engine::Component* c : eng.FindObjectsOfType<engine::Component>()) {
    if (!c->IsActiveAndEnabled() || dynamic_cast<engine::PointerClickHandler*>(c) == nullptr)
      continue;
    engine::Object* o = c->GetObject();
    auto* button = dynamic_cast<const engine::Button*>(c);
    auto same = [&](const Clickable& k) { return k.object == o; };
    auto it = std::find_if(out.begin(), out.end(), same);
    if (it == out.end()) {
      out.push_back({o, button});
    } else if (it->button == nullptr) {
      it->button = button;
    }
  }
  return out;
}

const char* AnchorName(adnet::BannerAnchor a) {
  switch (a) {
    case adnet::BannerAnchor::Top:
      return "Top";
    case adnet::BannerAnchor::Bottom:
      return "Bottom";
    case adnet::BannerAnchor::TopLeft:
      return "TopLeft";
    case adnet::BannerAnchor::TopRight:
      return "TopRight";
    case adnet::BannerAnchor::BottomLeft:
      return "BottomLeft";
    case adnet::BannerAnchor::BottomRight:
      return "BottomRight";
    case adnet::BannerAnchor::Center:
      return "Center";
  }
  return "?";
}

const char* BannerKindName(adnet::BannerSize::Kind k) {
  switch (k) {
    case adnet::BannerSize::Kind::Standard:
      return "standard";
    case adnet::BannerSize::Kind::MediumRectangle:
      return "medium-rectangle";
    case adnet::BannerSize::Kind::Smart:
      return "smart";
    case adnet::BannerSize::Kind::Adaptive:
      return "adaptive";
  }
  return "?";
}

// "a, b or c" of a list of names.
std::string OneOf(const std::vector<std::string_view>& names, const char* extra) {
  std::string s;
  for (const auto n : names) s += std::string(n) + ", ";
  return s + extra;
}

bool Listed(const std::vector<std::string_view>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Driver::Driver(std::ostream& out, DriverOptions options) : out_(out), options_(std::move(options)) {
  WriteLogLines();
}

Driver::Driver(engine::Engine& eng, std::ostream& out, DriverOptions options)
    : out_(out), options_(std::move(options)), engine_(&eng) {
  WriteLogLines();
}

void Driver::WriteLogLines() {
  engine::SetLogSink([this](engine::LogLevel level, std::string_view text) {
    std::lock_guard lock(outMutex_);
    out_ << '[' << engine::LogLevelTag(level) << "] " << text << '\n';
    out_.flush();
  });
}

Driver::~Driver() {
  const bool owned = owned_ != nullptr;
  owned_.reset();
  engine::SetLogSink({});
  if (owned) {
    engine::ClosePrefs();
    engine::CloseRunLogFile();
  }
}

void Driver::Write(std::string_view line) {
  // An answer echoes what the command said: control bytes and broken UTF-8 in it are escaped, so
  // the answer stays one line (log lines come escaped already).
  std::lock_guard lock(outMutex_);
  out_ << engine::OneLine(line) << '\n';
  out_.flush();
}

bool Driver::Start() {
  // Without a data folder of its own the driver keeps apart from the player's progress.
  const char* env = std::getenv("ZORVAN_DATA_DIR");
  const bool ownFolder = env != nullptr && *env != '\0';
  const std::filesystem::path dir = ownFolder ? engine::DataDir() : engine::DataDir() / "driver";
  engine::OpenRunLogFile(dir);
  engine::OpenPrefs(dir / "prefs.sqlite3");
  engine::random::Seed(options_.seed);

  auto backend = std::make_unique<engine::HeadlessBackend>();
  backend->SetScreenSize(options_.screen);
  owned_ = std::make_unique<engine::Engine>(std::move(backend));
  engine_ = owned_.get();
  // The ad network repeats with the game's seed; its answers come in game time.
  adnet::NetworkOptions network;
  network.seed = options_.seed;
  adnet::ResetNetwork(std::move(network));
  RegisterGameComponents();
  const std::string scene =
      options_.startScene.empty() ? std::string(MyGame::START_SCENE) : options_.startScene;
  if (!engine_->LoadSceneNow(scene)) {
    Write("error: cannot open the start scene " + scene + " (see the log above)");
    ended_ = true;
    return false;
  }
  // The first frame: the screen a player sees first.
  StepFrames(1);
  return true;
}

void Driver::Run(std::istream& in) {
  std::string line;
  while (!ended_ && std::getline(in, line)) Execute(line);
}

bool Driver::Execute(std::string_view line) {
  if (ended_) return false;
  const std::string text = Trim(line);
  const size_t space = text.find_first_of(" \t");
  const std::string command = text.substr(0, space);
  const std::string rest = space == std::string::npos ? std::string() : Trim(text.substr(space));
  std::string answer;
  try {
    answer = Dispatch(command, rest);
  } catch (const std::exception& e) {
    answer = "error: " + command + " failed: " + e.what();
  }
  Write(answer);
  return !ended_;
}

std::string Driver::Dispatch(const std::string& command, const std::string& rest) {
  if (command.empty()) return std::string("error: empty line; commands: ") + kCommands;
  if (engine_ == nullptr) return "error: the game has not started";
  if (command == "frames") return Frames(rest);
  if (command == "wait") return Wait(rest);
  if (command == "tap") return Tap(rest);
  if (command == "holder") return Holder(rest);
  if (command == "press") return Press(rest);
  if (command == "click") return Click(rest);
  if (command == "key") return Key(rest);
  if (command == "where") return Where(rest);
  if (command == "state") return State();
  if (command == "shot") return Shot(rest);
  if (command == "ad-unit") return AdUnit(rest);
  if (command == "network") return NetworkCommand(rest);
  if (command == "ad") return Ad(rest);
  if (command == "hint") return HelpButton("Hint", "hint", rest);
  if (command == "booster") return HelpButton("Tube", "booster", rest);
  if (command == "setting") return Setting(rest);
  if (command == "quit") {
    ended_ = true;
    return "ok bye";
  }
  return "error: unknown command " + Quoted(command) + "; commands: " + kCommands;
}

namespace {
std::string FramesRun(long n) {
  return std::to_string(n) + (n == 1 ? " frame, " : " frames, ");
}
}  // namespace

long Driver::StepFrames(long n) {
  long run = 0;
  for (; run < n && !engine_->QuitRequested(); ++run) engine_->Step();
  if (engine_->QuitRequested()) ended_ = true;
  return run;
}

std::string Driver::Clock() const {
  std::string s =
      "frame " + std::to_string(engine_->FrameCount()) + ", " + Fixed(engine_->Time(), 3) + " s";
  if (engine_->QuitRequested()) s += "; the game ended";
  return s;
}

std::string Driver::Frames(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 1) return "error: frames takes one whole number: frames N";
  const auto n = Integer(words[0], 0, kMaxFrames);
  if (!n) {
    return "error: bad number " + Quoted(words[0]) + ": frames takes a whole number from 0 to " +
           std::to_string(kMaxFrames);
  }
  const long run = StepFrames(*n);
  return "ok " + FramesRun(run) + Clock();
}

std::string Driver::Wait(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 1) return "error: wait takes one number of seconds: wait S";
  const auto s = Number(words[0]);
  const double dt = engine_->FixedDeltaTime();
  const double most = static_cast<double>(kMaxFrames) * dt;
  if (!s || *s < 0 || *s > most) {
    return "error: bad number " + Quoted(words[0]) + ": wait takes seconds from 0 to " +
           Fixed(std::floor(most), 0);
  }
  // Whole frames that reach at least S seconds; a hair of rounding does not add a frame.
  const long frames = static_cast<long>(std::ceil(*s / dt - 1e-6));
  const long run = StepFrames(frames);
  return "ok " + FramesRun(run) + Clock();
}

std::string Driver::Tap(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 2) return "error: tap takes two numbers: tap X Y";
  const auto x = Number(words[0]);
  const auto y = Number(words[1]);
  if (!x || !y) {
    return "error: bad number " + Quoted(!x ? words[0] : words[1]) + ": tap X Y takes numbers";
  }
  if (*x < 0 || *x > kReferenceWidth || *y < 0 || *y > kReferenceHeight) {
    return "error: tap " + words[0] + " " + words[1] + " lies outside the 1080 x 1920 screen";
  }
  // Through the drawn canvas's scaling: the point lies where the user interface draws it.
  engine::UiQuery::Tap({static_cast<float>(*x), static_cast<float>(*y)});
  StepFrames(1);
  return "ok tapped " + words[0] + " " + words[1] + ", " + Clock();
}

std::string Driver::Holder(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 1) return "error: holder takes one holder number: holder K";
  if (std::string why = AdInTheWay(); !why.empty()) return why;
  engine::Vec2 at;
  if (std::string why = HolderPoint(words[0], at); !why.empty()) return why;
  const engine::UiHit over = engine::UiRaycast(at);
  engine_->GetInput().QueueTap(at);
  StepFrames(1);
  std::string answer = "ok holder " + words[0];
  if (over) answer += " (under " + over.target->Name() + ", which takes the tap)";
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  if (level != nullptr) {
    std::string selected = "none";
    const auto& holders = level->Holders();
    for (size_t i = 0; i < holders.size(); ++i) {
      if (holders[i] && holders[i]->IsPending()) selected = std::to_string(i);
    }
    answer += ", selected " + selected + ", " + BoardStateName(*level);
  }
  return answer + ", " + Clock();
}

std::string Driver::HolderPoint(const std::string& word, engine::Vec2& at) const {
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  if (level == nullptr) return "error: no board in scene " + engine_->ActiveSceneName();
  const long count = static_cast<long>(level->Holders().size());
  if (count == 0) return "error: the board has no holders";
  const auto k = Integer(word, 0, count - 1);
  if (!k) {
    return "error: bad number " + Quoted(word) + ": the board has " + std::to_string(count) +
           " holders, 0 to " + std::to_string(count - 1);
  }
  if (!level->Holders()[static_cast<size_t>(*k)])
    return "error: holder " + word + " has left the board";
  if (engine::Camera::Main() == nullptr) return "error: no main camera to aim through";
  at = autoplay::HolderScreenPoint(*level, static_cast<int>(*k));
  return {};
}

std::string Driver::AdInTheWay() const {
  const auto ad = adnet::Network().FullScreenAd();
  if (!ad) return {};
  return "error: a full-screen ad (" + ad->format + (ad->tier.empty() ? "" : " " + ad->tier) +
         ") covers the game: ad watch, ad close or ad fail";
}

std::string Driver::Press(const std::string& label) {
  if (label.empty()) return "error: press needs a button's label: press TEXT";
  if (std::string why = AdInTheWay(); !why.empty()) return why;
  std::string why;
  if (engine::UiQuery::FindButtonByLabel(label) != nullptr) {
    engine::Object* aimed = engine::UiQuery::TapButton(label, why);
    if (aimed == nullptr) return "error: " + why;
    const std::string name = aimed->Name();
    if (std::string missed = RunTap(*aimed); !missed.empty()) return missed;
    return "ok pressed " + Quoted(label) + " on " + name + ", " + Clock();
  }
  // No button: a clickable labelled so, such as a level tile by its number.
  for (const auto& k : Clickables(*engine_)) {
    const engine::Text* t = k.Label();
    if (k.button != nullptr || t == nullptr || t->GetText() != label) continue;
    if (!engine::UiQuery::TapObject(*k.object, why)) return "error: " + why;
    const std::string name = k.object->Name();
    if (std::string missed = RunTap(*k.object); !missed.empty()) return missed;
    return "ok pressed " + Quoted(label) + " on " + name + ", " + Clock();
  }
  engine::UiQuery::PressButton(label, why);
  if (why.rfind("no active button", 0) != 0) return "error: " + why;
  // None at all: the labels there are.
  std::string labels;
  int listed = 0;
  for (const auto& k : Clickables(*engine_)) {
    const engine::Text* t = k.Label();
    if (t == nullptr) continue;
    if (++listed <= kLabelsListed) {
      labels += (labels.empty() ? "" : ", ") + Quoted(t->GetText());
    } else if (listed == kLabelsListed + 1) {
      labels += ", ...";
    }
  }
  return "error: " + why + " (labels: " + (labels.empty() ? "none" : labels) + ")";
}

std::string Driver::Click(const std::string& name) {
  if (name.empty()) return "error: click needs an object's name: click NAME";
  if (std::string covered = AdInTheWay(); !covered.empty()) return covered;
  std::string why;
  engine::Object* aimed = engine::UiQuery::TapNamed(name, why);
  if (aimed == nullptr) return "error: " + why;
  if (std::string missed = RunTap(*aimed); !missed.empty()) return missed;
  return "ok clicked " + Quoted(name) + ", " + Clock();
}

std::string Driver::RunTap(const engine::Object& target) {
  const engine::Ref<engine::Object> aimed = target.GetRef();
  // Worded now: the frame may destroy the target.
  const std::string missed = "error: the tap on " + Quoted(target.Name()) +
                             " did not click it: what was there changed before the frame read "
                             "the tap, ";
  const uint64_t clicks = engine::RoutedClickCount();
  StepFrames(1);
  if (engine::RoutedClickCount() > clicks && engine::LastRoutedClickWas(aimed)) return {};
  return missed + Clock();
}

std::string Driver::Key(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 1) return "error: key takes one key name: key NAME";
  std::string name = words[0];
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!KnownKey(name)) {
    return "error: unknown key " + Quoted(words[0]) +
           " (a-z, 0-9, escape, space, return, tab, backspace, delete, up, down, left, right, "
           "home, end, f1-f12)";
  }
  engine_->GetInput().QueueKeyDown(name);
  engine_->GetInput().QueueKeyUp(name);
  StepFrames(1);
  return "ok key " + name + ", " + Clock();
}

std::string Driver::Where(const std::string& rest) {
  if (rest.empty()) return "error: where needs a label or a holder: where TEXT, where holder K";
  if (std::string why = AdInTheWay(); !why.empty()) return why;
  const engine::Vec2Int screen = engine_->GetBackend().ScreenSize();
  auto answer = [&](engine::Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "ok %.1f %.1f", p.x, p.y);
    return std::string(buf);
  };
  const auto words = Words(rest);
  if (words.size() == 2 && words[0] == "holder") {
    engine::Vec2 at;
    if (std::string why = HolderPoint(words[1], at); !why.empty()) return why;
    if (const engine::UiHit over = engine::UiRaycast(at)) {
      return "error: holder " + words[1] + " is under " + over.target->Name() +
             ", which takes the tap";
    }
    return answer({at.x, static_cast<float>(screen.y) - at.y});  // input pixels: origin bottom left
  }
  // What press would click (the button labelled so, else a clickable labelled so), else what
  // click would (the clickable on the object named so).
  engine::Object* target = nullptr;
  if (engine::Button* b = engine::UiQuery::FindButtonByLabel(rest)) target = b->GetObject();
  for (int pass = 0; pass < 2 && target == nullptr; ++pass) {
    for (const auto& k : Clickables(*engine_)) {
      const engine::Text* t = k.Label();
      const bool labelled = k.button == nullptr && t != nullptr && t->GetText() == rest;
      if (pass == 0 ? labelled : k.object->Name() == rest) {
        target = k.object;
        break;
      }
    }
  }
  if (target == nullptr) return "error: nothing to tap labelled or named " + Quoted(rest);
  std::string why;
  engine::UiRect rect;
  if (!engine::UiQuery::Reachable(*target, why)) return "error: " + why;
  if (!engine::UiLayoutRect(*target, screen, rect))
    return "error: " + Quoted(rest) + " is not drawn";
  return answer(rect.Center());
}

std::string Driver::State() {
  Json j;
  j["scene"] = engine_->ActiveSceneName();
  j["frame"] = engine_->FrameCount();
  j["time"] = std::round(engine_->Time() * 1e6) / 1e6;

  Json panels = Json::array();
  for (const auto* p : engine_->FindObjectsOfType<Zorvan_ShowHidable>()) {
    panels.push_back(
        {{"name", p->GetObject()->Name()}, {"state", ShowStateName(p->CurrentShowState())}});
  }
  // The time-is-up card is a plain object, open while it is active.
  if (const engine::Object* card = OpenTimeUpCard())
    panels.push_back({{"name", card->Name()}, {"state", ShowStateName(Zorvan_ShowState::Show)}});
  j["panels"] = std::move(panels);

  Json texts = Json::array();
  for (const auto* t : engine::UiQuery::ActiveTexts()) {
    texts.push_back({{"object", t->GetObject()->Name()}, {"text", t->GetText()}});
  }
  j["texts"] = std::move(texts);

  Json buttons = Json::array();
  for (const auto& k : Clickables(*engine_)) {
    const engine::Text* label = k.Label();
    buttons.push_back({{"object", k.object->Name()},
                       {"label", label ? Json(label->GetText()) : Json()},
                       {"interactable", k.Interactable()}});
  }
  j["buttons"] = std::move(buttons);

  Json board;  // null without a board
  if (const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance()) {
    Json holders = Json::array();
    Json selected;
    const auto& list = level->Holders();
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) {
        holders.push_back(nullptr);
        continue;
      }
      holders.push_back(list[i]->Groups());
      if (list[i]->IsPending()) selected = i;
    }
    board = {{"mode", std::string(GameModeName(level->GameMode()))},
             {"level", level->Level().no},
             {"state", BoardStateName(*level)},
             {"selected", selected},
             {"undo", level->HaveUndo()},
             {"capacity", level->CurrentBoard().capacity},
             {"holders", std::move(holders)}};
    // The player's help: moves against par, the stored best stars, the extra holder, the hint on
    // screen, and what the analysis has proved (null while undecided).
    board["moves"] = level->Moves();
    board["par"] = level->Par();
    board["stars"] = Zorvan_LevelManager::StoredStars(level->GameMode(), level->Level().no);
    board["extraHolder"] = level->HasExtraHolder();
    Json hint;
    if (const auto& shown = level->ShownHint()) hint = {{"from", shown->from}, {"to", shown->to}};
    board["hint"] = std::move(hint);
    using Verdict = zorvan::solver::Analysis::Verdict;
    const auto& analysis = level->BoardAnalysis();
    const Verdict verdict = analysis.GetVerdict();
    board["solvable"] = verdict == Verdict::Unknown ? Json() : Json(verdict == Verdict::Solvable);
    const auto best = analysis.BestHint();
    board["movesLeft"] = best && best->shortest ? Json(best->movesLeft) : Json();
  }
  j["board"] = std::move(board);

  // What the player sees of the timer: its text while it is on screen (null while it is hidden or
  // shows nothing, as before its first running frame), and whether it counts down.
  Json timer;  // null without a level timer
  if (const auto* t = engine_->FindObjectOfType<TimeManager>()) {
    const engine::Text* shown = t->TimeCounterText();
    const auto active = engine::UiQuery::ActiveTexts();
    if (std::find(active.begin(), active.end(), shown) == active.end()) shown = nullptr;
    timer = {{"shown", shown != nullptr},
             {"text", shown != nullptr ? Json(shown->GetText()) : Json()},
             {"running", !TimeManager::Timeover && TimeManager::IsTimerEnabled()},
             {"seconds", std::round(t->CurrentTime() * 1e4) / 1e4}};
  }
  j["timer"] = std::move(timer);
  j["Timeover"] = TimeManager::Timeover;
  j["coins"] = PrefKeys::Read(PrefKeys::COINS);
  j["settings"] = {{"timer", TimeManager::IsTimerEnabled()},
                   {"sound", Zorvan_AudioManager::IsSoundEnable()},
                   {"look", PrefKeys::Read(PrefKeys::BALL_LOOK)}};

  j["ads"] = AdsState();

  Json prefs = Json::object();
  for (const auto& e : engine::Prefs().Entries()) {
    prefs[e.key] = e.isText ? Json(e.textValue) : Json(e.intValue);
  }
  j["prefs"] = std::move(prefs);
  // Texts that are not valid UTF-8 (a stored preference, say) are shown with replacement marks.
  return "ok " + j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Driver::AdsState() const {
  adnet::AdNetwork& net = adnet::Network();
  const adnet::NetworkProfile profile = net.Profile();
  Json ads;
  ads["online"] = profile.online;
  ads["ownAdapterReady"] =
      !profile.adapters.empty() && profile.adapters.front().state == adnet::AdapterReadiness::Ready;
  Json shown;  // null when none
  if (const auto ad = net.FullScreenAd()) {
    shown = {{"format", ad->format},
             {"tier", ad->tier},
             {"unit", ad->unitId},
             {"rewarded", ad->rewarded},
             {"secondsLeft", std::round(ad->secondsLeft * 1e3) / 1e3}};
  }
  ads["fullScreen"] = std::move(shown);
  Json banners = Json::array();
  const engine::Vec2Int screen = engine_->GetBackend().ScreenSize();
  for (const auto& b : net.ShownBanners(screen)) {
    const auto* e = adnet::AdUnits().Describe(b.unitId);
    banners.push_back({{"unit", b.unitId},
                       {"format", e ? Json(e->format) : Json()},
                       {"tier", e ? Json(e->tier) : Json()},
                       {"size", BannerKindName(b.kind)},
                       {"anchor", AnchorName(b.anchor)},
                       {"rect", {b.x, b.y, b.w, b.h}}});
  }
  ads["banners"] = std::move(banners);
  // The game's own statuses and tier flags, as it reports them.
  Json game;
  if (const std::string report = adnet::AdUnits().StateReport(); !report.empty()) {
    game = Json::parse(report, nullptr, false);
    if (game.is_discarded()) game = "unreadable: " + report.substr(0, 80);
  }
  ads["game"] = std::move(game);
  return ads;
}

std::string Driver::AdUnit(const std::string& rest) {
  const auto words = Words(rest);
  const auto& formats = adnet::AdUnitDirectory::Formats();
  const auto& tiers = adnet::AdUnitDirectory::Tiers();
  if (words.size() != 3) return "error: ad-unit takes three words: ad-unit FORMAT TIER ANSWER";
  const std::string& format = words[0];
  const std::string& tier = words[1];
  const std::string& answer = words[2];
  if (format != "all" && !Listed(formats, format))
    return "error: unknown format " + Quoted(format) + " (" + OneOf(formats, "all") + ")";
  if (tier != "all" && !Listed(tiers, tier))
    return "error: unknown tier " + Quoted(tier) + " (" + OneOf(tiers, "all") + ")";
  adnet::UnitAnswer a = adnet::UnitAnswer::Fill;
  if (answer == "nofill") {
    a = adnet::UnitAnswer::NoFill;
  } else if (answer == "silent") {
    a = adnet::UnitAnswer::Silent;
  } else if (answer != "fill") {
    return "error: unknown answer " + Quoted(answer) + " (fill, nofill, silent)";
  }
  std::vector<std::string> units;
  for (const auto f : formats) {
    if (format != "all" && f != format) continue;
    for (const auto t : tiers) {
      if (tier != "all" && t != tier) continue;
      const std::string* unit = adnet::AdUnits().Find(f, t);
      if (unit != nullptr && std::find(units.begin(), units.end(), *unit) == units.end())
        units.push_back(*unit);
    }
  }
  if (units.empty()) {
    return "error: the game names no ad unit for " + format + " " + tier +
           " (its ad service fills the unit directory when it is made)";
  }
  adnet::AdNetwork& net = adnet::Network();
  const double latency = net.Profile().unlisted.latency;
  for (const auto& u : units) net.SetUnit(u, {a, latency, ""});
  std::string list;
  for (const auto& u : units) list += (list.empty() ? "" : ", ") + u;
  return "ok ad-unit " + format + " " + tier + " " + answer + ": " + std::to_string(units.size()) +
         (units.size() == 1 ? " unit (" : " units (") + list + ")";
}

std::string Driver::NetworkCommand(const std::string& rest) {
  const auto words = Words(rest);
  adnet::AdNetwork& net = adnet::Network();
  if (words.size() == 1 && (words[0] == "online" || words[0] == "offline")) {
    net.SetOnline(words[0] == "online");
    return "ok network " + words[0];
  }
  if (words.size() == 2 && words[0] == "adapter" &&
      (words[1] == "ready" || words[1] == "notready")) {
    net.SetOwnAdapterReady(words[1] == "ready");
    return "ok network adapter " + words[1];
  }
  return "error: network takes online, offline, adapter ready or adapter notready";
}

std::string Driver::Ad(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 1 || (words[0] != "watch" && words[0] != "close" && words[0] != "fail"))
    return "error: ad takes watch, close or fail";
  adnet::AdNetwork& net = adnet::Network();
  const auto shown = net.FullScreenAd();
  if (!shown) return "error: no full-screen ad on screen";
  const adnet::AdEnding ending = words[0] == "watch"   ? adnet::AdEnding::Watched
                                 : words[0] == "close" ? adnet::AdEnding::Closed
                                                       : adnet::AdEnding::Failed;
  net.EndFullScreenAd(ending);
  // The frame that hears how it ended.
  StepFrames(1);
  return "ok ad " + words[0] + " " + shown->format +
         (shown->tier.empty() ? "" : " " + shown->tier) + ", " + Clock();
}

std::string Driver::Shot(const std::string& path) {
  if (path.empty()) return "error: shot needs a file path: shot PATH";
  if (!options_.shot) return "error: shot needs the SDL renderer, which this build does not have";
  const engine::Vec2Int screen = engine_->GetBackend().ScreenSize();
  engine::DrawList list;
  engine::BuildDrawList(list);
  engine::BuildUiDrawList(list, screen);
  std::string error;
  if (!options_.shot(list, screen, path, &error))
    return "error: cannot save " + path + ": " + error;
  return "ok saved " + path + " (" + std::to_string(screen.x) + " x " + std::to_string(screen.y) +
         ")";
}

std::string Driver::HelpButton(const char* object, const char* command, const std::string& rest) {
  if (!rest.empty()) return std::string("error: ") + command + " takes nothing more";
  if (std::string why = AdInTheWay(); !why.empty()) return why;
  if (Zorvan_LevelManager::Instance() == nullptr)
    return "error: no board in scene " + engine_->ActiveSceneName();
  std::string why;
  engine::Object* aimed = engine::UiQuery::TapNamed(object, why);
  if (aimed == nullptr) return "error: " + why;
  if (std::string missed = RunTap(*aimed); !missed.empty()) return missed;
  std::string answer = std::string("ok ") + command + ": ";
  const Zorvan_PopUpPanel* popUp = Zorvan_SharedUIManager::Instance() != nullptr
                                       ? Zorvan_SharedUIManager::PopUpPanel()
                                       : nullptr;
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  if (popUp != nullptr && popUp->Showing()) {
    const auto& m = popUp->MViewModel();
    answer += "dialog " + Quoted(m.Title) + ": " + Quoted(m.Message) + " (buttons";
    for (size_t i = 0; i < m.Buttons.size(); ++i)
      answer += (i == 0 ? " " : ", ") + Quoted(m.Buttons[i].Title);
    answer += ")";
  } else if (level != nullptr && level->ShownHint()) {
    answer += "hint " + std::to_string(level->ShownHint()->from) + " to " +
              std::to_string(level->ShownHint()->to);
  } else {
    answer += "nothing came up";
  }
  return answer + ", " + Clock();
}

std::string Driver::Setting(const std::string& rest) {
  const auto words = Words(rest);
  const char* usage =
      "error: setting takes a name and a value: setting timer on|off, setting sound on|off, "
      "setting look N, setting coins N";
  if (words.size() != 2) return usage;
  const std::string& name = words[0];
  const std::string& value = words[1];
  if (name == "timer" || name == "sound") {
    if (value != "on" && value != "off")
      return "error: bad value " + Quoted(value) + ": " + name + " is on or off";
    if (name == "timer") {
      TimeManager::IsTimerEnabled(value == "on");
    } else {
      Zorvan_AudioManager::IsSoundEnable(value == "on");
    }
    return "ok setting " + name + " " + value;
  }
  if (name == "look") {
    const auto looks = Zorvan_GameSettings::Help().ballLooks;
    const auto n = Integer(value, 0, static_cast<long>(looks.size()) - 1);
    if (!n) {
      return "error: bad number " + Quoted(value) + ": the looks are 0 to " +
             std::to_string(static_cast<long>(looks.size()) - 1);
    }
    if (!Zorvan_SettingsPanel::Owned(static_cast<int>(*n))) {
      const auto& look = looks[static_cast<size_t>(*n)];
      return "error: look " + value + " (" + look.name +
             ") is not bought: " + std::to_string(look.price) + " coins in the settings panel";
    }
    PrefKeys::Write(PrefKeys::BALL_LOOK, static_cast<int32_t>(*n));
    return "ok setting look " + value + " (" + looks[static_cast<size_t>(*n)].name +
           "), from the next level opened";
  }
  if (name == "coins") {
    const auto n = Integer(value, 0, 1000000000);
    if (!n) return "error: bad number " + Quoted(value) + ": coins are 0 to 1000000000";
    PrefKeys::Write(PrefKeys::COINS, static_cast<int32_t>(*n));
    return "ok setting coins " + value;
  }
  return "error: unknown setting " + Quoted(name) + " (timer, sound, look, coins)";
}

std::string DriverUsage(const std::string& program) {
  return "usage: " + program +
         " [--seed N] [--size WxH] [--help]\n"
         "Runs the game headless and reads one command a line from standard input:\n"
         "  " +
         kCommands +
         "\n"
         "Each command answers one line, \"ok ...\" or \"error: ...\"; log lines start with "
         "\"[\".\n"
         "The data folder is $ZORVAN_DATA_DIR, else the player's data folder's \"driver\" "
         "folder.\n";
}

int RunDriver(const std::string& program, const std::vector<std::string>& args, std::istream& in,
              std::ostream& out, std::ostream& err) {
  DriverOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      out << DriverUsage(program);
      return 0;
    }
    if (a == "--seed" && hasValue) {
      const std::string& v = args[++i];
      errno = 0;
      char* end = nullptr;
      const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || v[0] == '-' || errno != 0 || end != v.c_str() + v.size()) {
        err << program << ": bad seed " << Quoted(v) << "\n" << DriverUsage(program);
        return 2;
      }
      options.seed = seed;
    } else if (a == "--size" && hasValue) {
      const std::string& v = args[++i];
      const size_t x = v.find('x');
      const auto w = x == std::string::npos ? std::nullopt : Integer(v.substr(0, x), 16, 8192);
      const auto h = x == std::string::npos ? std::nullopt : Integer(v.substr(x + 1), 16, 8192);
      if (!w || !h) {
        err << program << ": bad size " << Quoted(v) << " (WxH, 16 to 8192 each)\n"
            << DriverUsage(program);
        return 2;
      }
      options.screen = {static_cast<int>(*w), static_cast<int>(*h)};
    } else {
      err << program << ": unknown option " << Quoted(a) << "\n" << DriverUsage(program);
      return 2;
    }
  }
  options.shot = BuildShotFunction();
  engine::SetLogToStderr(false);
  Driver d(out, std::move(options));
  if (!d.Start()) return 1;
  d.Run(in);
  return 0;
}

}  // namespace driver
