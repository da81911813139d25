/*
 * Turns game events into single log lines. Each event method gives Send an error prefix and a
 * lambda that builds its text, and Send decides whether it is built and logged.
 */
#include <exception>
#include <string>

#include "core/prefs/ConstantsZV.h"
#include "platform/base/device.h"
#include "platform/base/log.h"

namespace {

std::string Underscored(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == ' ') c = '_';
  }
  return out;
}

// The one path of every event: gate, build the line, log it off mobile, report a failure.
template <class Build>
void Send(const char* errorPrefix, Build&& build) {
  // The gate is tested before build runs, so a closed gate costs no string work.
  if (!ConstantsZV::FirebaseInitilized) return;
  try {
    // The text is built inside the try, so a failure while building it is logged and does not
    // reach the game code.
    const std::string line = build();
    if (!engine::RunsOnMobilePlatform()) engine::LogInfo(line);
  } catch (const std::exception& e) {
    engine::LogInfo(std::string(errorPrefix) + e.what());
  }
}

constexpr const char* ERROR = "Error in Analytics:";
constexpr const char* ERROR_SPACED = "Error in Analytics: ";

}  // namespace

void ConstantsZV::FBAnalytic_EventLevel_Started(std::string_view Mode, int level) {
  // Mode "Time Trial" at level 3 gives "Level_started_Mode_Time_Trial_Lvl_3". Capturing by
  // reference works because Send calls the lambda before it returns.
  Send(ERROR,
       [&] { return "Level_started_Mode_" + Underscored(Mode) + "_Lvl_" + std::to_string(level); });
}

void ConstantsZV::FBAnalytic_EventLevel_pause(std::string_view Mode, int level) {
  Send(ERROR,
       [&] { return "Level_pause_Mode_" + Underscored(Mode) + "_Lvl_" + std::to_string(level); });
}

void ConstantsZV::FBAnalytic_EventLevel_Complete(std::string_view Mode, int level) {
  Send(ERROR_SPACED, [&] {
    return "Lvl_complete_Mode_" + Underscored(Mode) + "_Level_" + std::to_string(level);
  });
}

void ConstantsZV::FBAnalytic_EventLevel_Fail(std::string_view Mode, int level) {
  Send(ERROR_SPACED,
       [&] { return "Lvl_Fail_Mode_" + Underscored(Mode) + "_Level_" + std::to_string(level); });
}

void ConstantsZV::FBAnalytic_EventDesign(std::string_view eventName) {
  Send(ERROR_SPACED, [&] { return Underscored(eventName); });
}

void ConstantsZV::NotificationsOpen(std::string_view eventname) {
  // The event name goes in as given, with its spaces kept.
  Send("Analytics_Design: Error in Analytics: ",
       [&] { return "AnalyticsNotification: " + std::string(eventname); });
}
