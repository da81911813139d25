/*
 * Fills the slots of the board's texts and speaks them. Check has to run before the first Say,
 * which formats without catching, so a malformed text would throw during play.
 */
#include "core/controller/BoardAnnouncements.h"

#include <fmt/format.h>

#include "platform/base/announcer.h"
#include "platform/base/log.h"

namespace {

std::string Fill(const std::string& pattern, int first, int second) {
  return fmt::format(fmt::runtime(pattern), first, second);
}

void CheckOne(std::string& text, std::string_view name) {
  try {
    // A trial fill with two numbers, as many as Say passes: "{0}" alone reads, while "{2}" throws.
    Fill(text, 1, 2);
  } catch (const fmt::format_error& e) {
    engine::LogError("Zorvan_LevelManager._announce." + std::string(name) + " \"" + text +
                     "\": its slots do not read (" + e.what() + "); nothing is said there");
    text.clear();
  }
}

}  // namespace

void BoardAnnouncements::Check() {
  CheckOne(moved, "moved");
  CheckOne(refused, "refused");
  CheckOne(undone, "undone");
  CheckOne(won, "won");
  CheckOne(wonBoard, "wonBoard");
}

void BoardAnnouncements::Say(const std::string& pattern, int first, int second) {
  if (pattern.empty()) return;
  engine::Announcer().Say(Fill(pattern, first, second));
}
