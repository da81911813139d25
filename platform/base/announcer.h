#pragma once
// What the game says to assistive technology (a screen reader): a move, the win, a panel as it
// opens. Every text said is recorded (the newest kRecordLimit), so tests and the headless game
// can tell what was said; a platform that speaks installs a handler (the browser: the page's
// live region, platform/web/web_platform.h). The desktop has none and says nothing.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnnouncerService {
 public:
  static constexpr size_t kRecordLimit = 100;

  // Records `text` and hands it to the handler; an empty text says nothing.
  void Say(std::string_view text);
  // The texts said, oldest first (at most kRecordLimit).
  const std::deque<std::string>& Said() const { return said_; }
  // Hands the record over and starts a new one.
  std::vector<std::string> TakeSaid();
  void SetHandler(std::function<void(const std::string&)> say) { handler_ = std::move(say); }

 private:
  std::deque<std::string> said_;
  std::function<void(const std::string&)> handler_;
};

// The current game run's announcer (each engine has its own).
AnnouncerService& Announcer();

// The parts of one announcement as one text: each part that does not end a sentence (with
// ".", "!", "?" or ":") gets a full stop, and they are joined by spaces; empty parts are left
// out. {"Exit?", "Are you sure"} gives "Exit? Are you sure."
std::string JoinSentences(const std::vector<std::string>& parts);

}  // namespace engine
