/*
 * Stores the run's reduced-motion flag in its services and works out separately what the system
 * asks for. SystemAsksReduceMotion only reports an answer; the flag changes through
 * SetReduceMotion. Optional results carry "says nothing" from the parsers, which lets the search
 * go on to the next source.
 */
#include "platform/base/reduce_motion.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/services.h"

namespace engine {
namespace {

struct MotionSetting {
  bool reduce = false;
};

// The result points into the caller's text and is valid only as long as that text. The casts are
// needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// At most this much of a settings file is read: it holds a few dozen short lines.
constexpr std::streamsize kMaxSettingsBytes = std::streamsize{64} * 1024;

std::optional<bool> GtkFileSays(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<size_t>(kMaxSettingsBytes), '\0');
  in.read(text.data(), kMaxSettingsBytes);
  // A file shorter than the buffer puts the stream in a failed state, but gcount still tells how
  // many bytes arrived; without the cut the text would end in zero bytes.
  text.resize(static_cast<size_t>(in.gcount()));
  return GtkAnimationsOff(text);
}

}  // namespace

bool ReduceMotion() {
  return CurrentServices().Get<MotionSetting>().reduce;
}

void SetReduceMotion(bool on) {
  CurrentServices().Get<MotionSetting>().reduce = on;
}

std::optional<bool> ReduceMotionFromVariable(const char* value) {
  if (value == nullptr) return std::nullopt;
  const std::string_view v = Trim(value);
  if (v == "1") return true;
  if (v == "0") return false;
  return std::nullopt;
}

// The answer is the reverse of the setting: "gtk-enable-animations = FALSE" under [Settings] gives
// true. If the key is repeated, the last recognised value wins, and unrecognised ones change
// nothing.
std::optional<bool> GtkAnimationsOff(std::string_view settingsIni) {
  std::optional<bool> said;
  bool inSettings = false;
  std::istringstream lines{std::string(settingsIni)};
  for (std::string raw; std::getline(lines, raw);) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      inSettings = line == "[Settings]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!inSettings || eq == std::string_view::npos) continue;
    if (Trim(line.substr(0, eq)) != "gtk-enable-animations") continue;
    const std::string value = Lower(Trim(line.substr(eq + 1)));
    if (value == "false" || value == "0") said = true;
    if (value == "true" || value == "1") said = false;
  }
  return said;
}

bool SystemAsksReduceMotion() {
  if (const auto v = ReduceMotionFromVariable(std::getenv("ZORVAN_REDUCE_MOTION"))) return *v;
  std::filesystem::path config;
  // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    config = std::filesystem::path(home) / ".config";
  } else {
    return false;
  }
  for (const char* gtk : {"gtk-3.0", "gtk-4.0"}) {
    // An answer of false ends the search too, so gtk-4.0 counts only when the gtk-3.0 file is
    // unreadable or silent.
    if (const auto off = GtkFileSays(config / gtk / "settings.ini")) return *off;
  }
  return false;
}

}  // namespace engine
