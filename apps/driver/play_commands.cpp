// The commands a player's hands give: frames, wait, tap, holder, press, click, key, where, shot,
// hint, booster and setting.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "apps/driver/driver.h"
#include "apps/driver/driver_internal.h"
#include "core/audio/Zorvan_AudioManager.h"
#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_Language.h"
#include "core/prefs/PrefKeys.h"
#include "core/timer/TimeManager.h"
#include "platform/ads_network/ad_network.h"
#include "platform/engine/backend.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "platform/world/camera.h"
#include "platform/world/draw_list.h"
#include "ui/settings/Zorvan_GameSettings.h"
#include "ui/settings/Zorvan_SettingsPanel.h"
#include "ui/start/Zorvan_SharedUI.h"

namespace driver {
namespace {

// How many labels an error about a missing label lists.
constexpr int kLabelsListed = 12;

// Key names as the desktop backend reports them (SDL's names in lower case).
bool KnownKey(const std::string& name) {
  // A one-character name is settled here and never reaches the table: "a" and "7" pass, "-" fails.
  // Upper case fails too, so the name must be in lower case already, as Key makes it.
  if (name.size() == 1)
    return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
  static const char* const named[] = {"escape", "space", "return", "tab",   "backspace", "delete",
                                      "up",     "down",  "left",   "right", "home",      "end",
                                      "f1",     "f2",    "f3",     "f4",    "f5",        "f6",
                                      "f7",     "f8",    "f9",     "f10",   "f11",       "f12"};
  // The whole name must match; an empty name, which a bare "shift+" leaves behind, matches nothing
  // and is refused.
  for (const char* n : named) {
    if (name == n) return true;
  }
  return false;
}

}  // namespace

// Ends in a comma and a space so that the caller can append Clock() directly: 1 gives "1 frame, ",
// while 0 and 2 take the plural.
std::string FramesRun(long n) {
  return std::to_string(n) + (n == 1 ? " frame, " : " frames, ");
}

// Zero is accepted and runs nothing. The answer gives the count that StepFrames returned, not the
// number asked for.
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

// Turns seconds into fixed steps, rounding up. With a step of 0.02 s, wait 0.05 is 2.5 steps and
// runs 3 frames; wait 0.1 is 5 steps and stays at 5 even if the division lands a hair above.
std::string Driver::Wait(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 1) return "error: wait takes one number of seconds: wait S";
  const auto s = Number(words[0]);
  const double dt = engine_->FixedDeltaTime();
  // The same ceiling as in Frames, expressed in seconds, so neither command can ask for more than
  // kMaxFrames. The error text rounds it down, which keeps the number it quotes within the
  // accepted range.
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

// The point is given in the 1080 x 1920 reference space, edges included, whatever the real screen
// size. Unlike Holder and Press, this does not ask AdInTheWay first, and the answer does not say
// what, if anything, took the tap.
std::string Driver::Tap(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 2) return "error: tap takes two numbers: tap X Y";
  const auto x = Number(words[0]);
  const auto y = Number(words[1]);
  if (!x || !y) {
    // When both words are bad, the first one is quoted.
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

// Taps the board through the input queue, as a finger would, rather than calling the level. The
// outcome is therefore read back from the level after the frame, and an "ok" alone does not mean
// that a holder was selected.
std::string Driver::Holder(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 1) return "error: holder takes one holder number: holder K";
  if (std::string why = AdInTheWay(); !why.empty()) return why;
  engine::Vec2 at;
  if (std::string why = HolderPoint(words[0], at); !why.empty()) return why;
  // Asked before the frame runs, while the interface is still as it was when the tap was aimed. A
  // hit does not stop the tap here; Where refuses in the same situation.
  const engine::UiHit over = engine::UiRaycast(at);
  engine_->GetInput().QueueTap(at);
  StepFrames(1);
  std::string answer = "ok holder " + words[0];
  if (over) answer += " (under " + over.target->Name() + ", which takes the tap)";
  // Looked up after the frame, since the tap may have changed the board. With no level the answer
  // simply leaves out the selection and the state.
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  if (level != nullptr) {
    std::string selected = "none";
    const auto& holders = level->Holders();
    for (size_t i = 0; i < holders.size(); ++i) {
      // Empty slots belong to holders that have left the board. The loop does not stop at a match,
      // so the highest pending index is the one reported.
      if (holders[i] && holders[i]->IsPending()) selected = std::to_string(i);
    }
    answer += ", selected " + selected + ", " + BoardStateName(*level);
  }
  return answer + ", " + Clock();
}

// An empty return means success, and only then is "at" written; otherwise the text is a finished
// error line for the caller to pass on. The point is in input pixels, counted from the bottom
// left.
std::string Driver::HolderPoint(const std::string& word, engine::Vec2& at) const {
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  if (level == nullptr) return "error: no board in scene " + engine_->ActiveSceneName();
  const long count = static_cast<long>(level->Holders().size());
  // Tested before the number is parsed, because with no holders the range would run from 0 to -1.
  // With 14 holders the accepted numbers are 0 to 13.
  if (count == 0) return "error: the board has no holders";
  const auto k = Integer(word, 0, count - 1);
  if (!k) {
    return "error: bad number " + Quoted(word) + ": the board has " + std::to_string(count) +
           " holders, 0 to " + std::to_string(count - 1);
  }
  // A holder that leaves keeps its slot, so the other numbers do not shift, and a number within
  // range can still point at nothing.
  if (!level->Holders()[static_cast<size_t>(*k)])
    return "error: holder " + word + " has left the board";
  if (engine::Camera::Main() == nullptr) return "error: no main camera to aim through";
  at = autoplay::HolderScreenPoint(*level, static_cast<int>(*k));
  return {};
}

// Looks for a real button first and for other clickables second, so a button wins when both carry
// the label. In either case the tap is only queued at first; RunTap runs the frame and checks that
// it arrived.
std::string Driver::Press(const std::string& label) {
  if (label.empty()) return "error: press needs a button's label: press TEXT";
  if (std::string why = AdInTheWay(); !why.empty()) return why;
  std::string why;
  if (engine::UiQuery::FindButtonByLabel(label) != nullptr) {
    engine::Object* aimed = engine::UiQuery::TapButton(label, why);
    if (aimed == nullptr) return "error: " + why;
    // Copied before RunTap, because the click may destroy the object and the answer still needs
    // its name.
    const std::string name = aimed->Name();
    if (std::string missed = RunTap(*aimed); !missed.empty()) return missed;
    return "ok pressed " + Quoted(label) + " on " + name + ", " + Clock();
  }
  // No button: a clickable labelled so, such as a level tile by its number.
  for (const auto& k : Clickables(*engine_)) {
    const engine::Text* t = k.Label();
    // Buttons are skipped because the search above has already found none with this label. The
    // first other clickable whose text matches exactly is used, and the function returns from
    // inside the loop.
    if (k.button != nullptr || t == nullptr || t->GetText() != label) continue;
    if (!engine::UiQuery::TapObject(*k.object, why)) return "error: " + why;
    const std::string name = k.object->Name();
    if (std::string missed = RunTap(*k.object); !missed.empty()) return missed;
    return "ok pressed " + Quoted(label) + " on " + name + ", " + Clock();
  }
  // Reached only when nothing matched, and called for the reason it puts in "why"; its result is
  // not used. A reason that does not begin with "no active button" is returned as it is, without
  // the list of labels.
  engine::UiQuery::PressButton(label, why);
  if (why.rfind("no active button", 0) != 0) return "error: " + why;
  // None at all: the labels there are.
  std::string labels;
  int listed = 0;
  for (const auto& k : Clickables(*engine_)) {
    const engine::Text* t = k.Label();
    if (t == nullptr) continue;
    // The counter keeps rising past the limit, so the dots are added just once: with 15 labels,
    // twelve are listed, the 13th adds ", ..." and the last two add nothing.
    if (++listed <= kLabelsListed) {
      labels += (labels.empty() ? "" : ", ") + Quoted(t->GetText());
    } else if (listed == kLabelsListed + 1) {
      labels += ", ...";
    }
  }
  return "error: " + why + " (labels: " + (labels.empty() ? "none" : labels) + ")";
}

// Like Press, but finds its target by the object's name, so it also reaches clickables that have
// no label.
std::string Driver::Click(const std::string& name) {
  if (name.empty()) return "error: click needs an object's name: click NAME";
  if (std::string covered = AdInTheWay(); !covered.empty()) return covered;
  std::string why;
  engine::Object* aimed = engine::UiQuery::TapNamed(name, why);
  if (aimed == nullptr) return "error: " + why;
  if (std::string missed = RunTap(*aimed); !missed.empty()) return missed;
  return "ok clicked " + Quoted(name) + ", " + Clock();
}

// Runs the one frame that reads a tap already queued, then checks that the click went to the
// target. Returns an empty string on success, otherwise the error line. After StepFrames the
// target must not be touched, hence the reference and the text prepared beforehand.
std::string Driver::RunTap(const engine::Object& target) {
  const engine::Ref<engine::Object> aimed = target.GetRef();
  // Worded now: the frame may destroy the target.
  const std::string missed = "error: the tap on " + Quoted(target.Name()) +
                             " did not click it: what was there changed before the frame read "
                             "the tap, ";
  // Both tests are needed. If the same button is pressed twice and the second tap misses, the last
  // routed click is still that button, and only the unchanged count reveals the miss.
  const uint64_t clicks = engine::RoutedClickCount();
  StepFrames(1);
  if (engine::RoutedClickCount() > clicks && engine::LastRoutedClickWas(aimed)) return {};
  return missed + Clock();
}

std::string Driver::Key(const std::string& rest) {
  const auto words = Words(rest);
  if (words.size() != 1) return "error: key takes one key name: key NAME, key shift+NAME";
  std::string name = words[0];
  // Lowered before the prefix is looked for, so "Shift+Tab" works as well as "shift+tab".
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "shift+tab": the key pressed and released while the left shift key is held.
  constexpr std::string_view kShift = "shift+";
  const bool shift = name.rfind(kShift, 0) == 0;
  if (shift) name.erase(0, kShift.size());
  // Checked without the prefix, while the error quotes the word as it was typed.
  if (!KnownKey(name)) {
    return "error: unknown key " + Quoted(words[0]) +
           " (a-z, 0-9, escape, space, return, tab, backspace, delete, up, down, left, right, "
           "home, end, f1-f12)";
  }
  auto& input = engine_->GetInput();
  // The order matters: shift goes down before the key and comes up after it, so it is held for
  // both key events. All of them are queued before the single frame runs.
  if (shift) input.QueueKeyDown("left shift");
  input.QueueKeyDown(name);
  input.QueueKeyUp(name);
  if (shift) input.QueueKeyUp("left shift");
  StepFrames(1);
  return std::string("ok key ") + (shift ? "shift+" : "") + name + ", " + Clock();
}

// Finds the point to tap without tapping or running a frame. The answer is in window pixels from
// the top left, with one decimal.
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
  // Only exactly two words starting with "holder" mean a holder. Anything else is taken whole,
  // spaces included, as a label or an object name.
  if (words.size() == 2 && words[0] == "holder") {
    engine::Vec2 at;
    if (std::string why = HolderPoint(words[1], at); !why.empty()) return why;
    // An error here, because a tap at this point would go to the interface and not to the holder.
    if (const engine::UiHit over = engine::UiRaycast(at)) {
      return "error: holder " + words[1] + " is under " + over.target->Name() +
             ", which takes the tap";
    }
    // With a screen 1920 pixels high, an input y of 500 is answered as 1420.0.
    return answer({at.x, static_cast<float>(screen.y) - at.y});  // input pixels: origin bottom left
  }
  // What press would click (the button labelled so, else a clickable labelled so), else what
  // click would (the clickable on the object named so).
  engine::Object* target = nullptr;
  if (engine::Button* b = engine::UiQuery::FindButtonByLabel(rest)) target = b->GetObject();
  // Labels are searched through completely before names, so a label late in the list beats an
  // object name early in it. The break leaves only the inner loop; the outer condition then ends
  // the search.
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
  // Existing is not enough: the target must also be reachable by a tap and have a drawn rectangle,
  // whose centre is the answer.
  if (!engine::UiQuery::Reachable(*target, why)) return "error: " + why;
  if (!engine::UiLayoutRect(*target, screen, rect))
    return "error: " + Quoted(rest) + " is not drawn";
  return answer(rect.Center());
}

// Pictures the current moment; no frame is run. The size is that of the backend's screen.
std::string Driver::Shot(const std::string& path) {
  if (path.empty()) return "error: shot needs a file path: shot PATH";
  // An empty function marks a build without the renderer, as BuildShotFunction returns there.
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

// Shared by commands that tap a help button on the board. "object" is the name of the object to
// tap, "command" the word used in the answers. It reports what the tap brought up, since a help
// button may open a dialog instead of helping at once.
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
  // Read after the tap's frame, so the panel and the level are in the state the tap left. The
  // manager is checked first because there may be none in the scene.
  const Zorvan_PopUpPanel* popUp = Zorvan_SharedUIManager::Instance() != nullptr
                                       ? Zorvan_SharedUIManager::PopUpPanel()
                                       : nullptr;
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  // A dialog takes precedence: if a hint is on the board as well, only the dialog is reported.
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

// Changes the setting directly instead of going through the settings panel. No frame is run, so
// the answers carry no clock.
std::string Driver::Setting(const std::string& rest) {
  const auto words = Words(rest);
  const char* usage =
      "error: setting takes a name and a value: setting timer on|off, setting sound on|off, "
      "setting look N, setting coins N, setting language CODE";
  if (words.size() != 2) return usage;
  const std::string& name = words[0];
  const std::string& value = words[1];
  if (name == "timer" || name == "sound") {
    if (value != "on" && value != "off")
      return "error: bad value " + Quoted(value) + ": " + name + " is on or off";
    if (name == "timer") {
      // With an argument these functions set the switch; State reads it back by calling them
      // without one.
      TimeManager::IsTimerEnabled(value == "on");
    } else {
      Zorvan_AudioManager::IsSoundEnable(value == "on");
    }
    return "ok setting " + name + " " + value;
  }
  if (name == "look") {
    const auto looks = Zorvan_GameSettings::Help().ballLooks;
    // The size is cast before 1 is subtracted, so an empty list gives -1 and not a huge unsigned
    // number.
    const auto n = Integer(value, 0, static_cast<long>(looks.size()) - 1);
    if (!n) {
      return "error: bad number " + Quoted(value) + ": the looks are 0 to " +
             std::to_string(static_cast<long>(looks.size()) - 1);
    }
    // A look that is not owned is refused, never bought or unlocked from here.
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
    // The upper limit fits in the 32-bit integer that is stored, so the cast below loses nothing.
    const auto n = Integer(value, 0, 1000000000);
    if (!n) return "error: bad number " + Quoted(value) + ": coins are 0 to 1000000000";
    PrefKeys::Write(PrefKeys::COINS, static_cast<int32_t>(*n));
    return "ok setting coins " + value;
  }
  if (name == "language") {
    std::vector<std::string> codes;
    for (const engine::LanguageInfo& l : engine::Strings().Languages()) codes.push_back(l.code);
    // The typed value is matched against the codes that have strings, and the matched code is what
    // gets chosen and reported. An empty result means that none fits, and the error then lists the
    // codes.
    const std::string code = engine::StringTable::Match(value, codes);
    if (code.empty()) {
      std::string list;
      for (const std::string& c : codes) list += (list.empty() ? "" : ", ") + c;
      return "error: no strings for the language " + Quoted(value) + " (" + list + ")";
    }
    // Chosen before the answer is built, so the language name in it is read after the switch.
    Zorvan_Language::Choose(code);
    return "ok setting language " + code + " (" + engine::Strings().LanguageName() + ")";
  }
  return "error: unknown setting " + Quoted(name) + " (timer, sound, look, coins, language)";
}

}  // namespace driver
