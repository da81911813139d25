/*
 * Records each announcement before handing it to the optional handler, so the record fills whether
 * or not a platform speaks. The service belongs to the current run's services.
 */
#include "platform/base/announcer.h"

#include "platform/base/services.h"

namespace engine {

void AnnouncerService::Say(std::string_view text) {
  if (text.empty()) return;
  said_.emplace_back(text);
  // The 101st text drops the oldest; the newest stays at the back for the handler.
  if (said_.size() > kRecordLimit) said_.pop_front();
  if (handler_) handler_(said_.back());
}

std::vector<std::string> AnnouncerService::TakeSaid() {
  std::vector<std::string> out(said_.begin(), said_.end());
  said_.clear();
  return out;
}

AnnouncerService& Announcer() {
  return CurrentServices().Get<AnnouncerService>();
}

std::string JoinSentences(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += ' ';
    out += p;
    const char last = p.back();
    if (last != '.' && last != '!' && last != '?' && last != ':') out += '.';
  }
  return out;
}

}  // namespace engine
