#pragma once
// Whether the player asked for less motion on screen (a system or browser setting). While it is
// on, panels come and go without their animation, balls land at once, holders leave at once and
// sparkles stay dark. One value per game run (each engine has its own, off until set): the
// desktop sets it from the system when its window opens, the browser from the page's
// prefers-reduced-motion and each change of it.
#include <optional>
#include <string_view>

namespace engine {

bool ReduceMotion();
void SetReduceMotion(bool on);

// What the desktop's system says, read cheaply at start (no process, no D-Bus):
// ZORVAN_REDUCE_MOTION=1 asks for it and =0 refuses it, whatever else says; otherwise GTK's
// settings.ini (under $XDG_CONFIG_HOME, else ~/.config: gtk-3.0, then gtk-4.0) asks for it with
// gtk-enable-animations false or 0.
bool SystemAsksReduceMotion();

// The parts of that rule, for tests: the variable's answer (nothing for unset or another
// value), and whether a settings.ini text turns GTK's animations off (nothing when it does not
// say).
std::optional<bool> ReduceMotionFromVariable(const char* value);
std::optional<bool> GtkAnimationsOff(std::string_view settingsIni);

}  // namespace engine
