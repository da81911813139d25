/*
 * Reads the settings record from its JSON asset and turns a failed read into a log line and a
 * fallback. Default returns an empty optional on failure; Help then supplies built-in values, and
 * OpenPrivacyPolicy does nothing.
 */
#include "ui/settings/Zorvan_GameSettings.h"

#include <exception>
#include <unordered_set>

#include "platform/base/browser.h"
#include "platform/base/log.h"
#include "platform/base/services.h"
#include "platform/engine/fields.h"
#include "platform/engine/scene.h"

namespace {
// The problems of the settings file already written this run: each is one line, not one a use.
struct ReportedSettingsProblems {
  std::unordered_set<std::string> lines;
};
}  // namespace

std::optional<Zorvan_GameSettings> Zorvan_GameSettings::Default() {
  const std::string path = AssetPath(DEFAULT_NAME);
  try {
    const std::string text = engine::SceneLibrary::Current().ReadText(path);
    return engine::ReadJsonRecord<Zorvan_GameSettings>(text, path);
  } catch (const std::exception& e) {
    std::string line = std::string("game settings: ") + e.what() +
                       "; the game goes on with default settings and no privacy-policy link";
    auto& reported = engine::CurrentServices().Get<ReportedSettingsProblems>().lines;
    // The insert succeeds only for a line not yet in the set, so a repeated problem is logged once
    // while a different message still gets through.
    if (reported.insert(line).second) engine::LogError(line);
    return std::nullopt;
  }
}

HelpSettings Zorvan_GameSettings::Help() {
  const auto settings = Default();
  // The leading :: is needed because the member function HelpSettings hides the struct of that
  // name here.
  return settings ? settings->HelpSettings() : ::HelpSettings{};
}

void OpenPrivacyPolicy() {
  const auto settings = Zorvan_GameSettings::Default();
  if (!settings) return;
  const std::string& url = settings->PrivatePolicySetting().url;
  if (url.empty()) {
    engine::LogError(Zorvan_GameSettings::AssetPath(Zorvan_GameSettings::DEFAULT_NAME) +
                     ": _privatePolicySetting.url is empty");
    return;
  }
  engine::Browser().OpenUrl(url);
}
