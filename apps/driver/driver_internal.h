#pragma once
// What the driver's files share: the words and numbers of a command, what a player can press,
// the board's state as the player meets it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/widgets.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine
class Zorvan_LevelManager;

namespace driver {

using Json = nlohmann::ordered_json;

std::string Trim(std::string_view s);
std::vector<std::string> Words(const std::string& s);
// A whole decimal integer in [lo, hi].
std::optional<long> Integer(const std::string& s, long lo, long hi);
// A whole finite decimal number ("2", "0.5", "1e2").
std::optional<double> Number(const std::string& s);
std::string Quoted(const std::string& s);
std::string Fixed(double v, int decimals);
// "1 frame, " or "N frames, ".
std::string FramesRun(long n);
// "a, b or c" of a list of names.
std::string OneOf(const std::vector<std::string_view>& names, const char* extra);
bool Listed(const std::vector<std::string_view>& names, const std::string& name);

// The time-is-up card when it is open, else nothing.
const engine::Object* OpenTimeUpCard();
// The board's state as the player meets it: "TimeOver" while the time-is-up card stands over a
// board the controller still plays, else the controller's state.
const char* BoardStateName(const Zorvan_LevelManager& level);

// The first text on or under the object, depth first, inactive objects included (a button's
// label by the widgets' rule, applied to every clickable).
const engine::Text* FirstText(const engine::Object& o);

// An active object that takes clicks: a button, or a pointer-click handler such as a tile.
struct Clickable {
  engine::Object* object = nullptr;
  const engine::Button* button = nullptr;  // nothing for other handlers
  const engine::Text* Label() const { return button ? button->Label() : FirstText(*object); }
  bool Interactable() const { return button == nullptr || button->IsInteractable(); }
};

std::vector<Clickable> Clickables(const engine::Engine& eng);

}  // namespace driver
