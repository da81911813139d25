/*
 * Helpers the driver's commands share: they split and check the words of a command, format parts
 * of answers, and find what in the scene can be clicked. The number parsers return nothing for bad
 * input instead of throwing, so each command can word its own error. Clickables walks the engine's
 * components and gathers them by object.
 */
#include "apps/driver/driver_internal.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace driver {

std::string Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t b = 0, e = s.size();
  while (b < e && space(s[b])) ++b;
  while (e > b && space(s[e - 1])) --e;
  // Text of blanks alone leaves b equal to e and gives an empty string.
  return std::string(s.substr(b, e - b));
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::optional<long> Integer(const std::string& s, long lo, long hi) {
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // The whole text must be used up, so "12x" is refused, and errno catches a value too large for
  // long.
  if (errno != 0 || end != s.c_str() + s.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<double> Number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod also reads "inf" and "nan"; isfinite keeps them out.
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

// --- what a player can press ---

const engine::Text* FirstText(const engine::Object& o) {
  if (const auto* t = o.GetComponent<engine::Text>()) return t;
  for (const engine::Object* c : o.Children()) {
    if (const auto* t = FirstText(*c)) return t;
  }
  return nullptr;
}

std::vector<Clickable> Clickables(const engine::Engine& eng) {
  std::vector<Clickable> out;
  for (engine::Component* c : eng.FindObjectsOfType<engine::Component>()) {
    if (!c->IsActiveAndEnabled() || dynamic_cast<engine::PointerClickHandler*>(c) == nullptr)
      continue;
    engine::Object* o = c->GetObject();
    auto* button = dynamic_cast<const engine::Button*>(c);
    // An object may carry several click handlers but gets one entry. If a plain handler was found
    // first, a button found later fills in the empty pointer, so label and interactable state come
    // from the button.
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

// `extra` closes the list: names a and b with extra "c" give "a, b, c".
std::string OneOf(const std::vector<std::string_view>& names, const char* extra) {
  std::string s;
  for (const auto n : names) s += std::string(n) + ", ";
  return s + extra;
}

bool Listed(const std::vector<std::string_view>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace driver
