/*
 * Picks the language in use from the tables the game has: the stored choice first, otherwise a
 * match for the system's list. Next goes through Choose, the one place here that writes the
 * preference.
 */
#include "core/game/Zorvan_Language.h"

#include <algorithm>

#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "platform/ui/strings.h"

namespace Zorvan_Language {
namespace {

std::vector<std::string> Codes() {
  std::vector<std::string> codes;
  for (const engine::LanguageInfo& l : engine::Strings().Languages()) codes.push_back(l.code);
  return codes;
}

}  // namespace

std::string Apply(const std::vector<std::string>& system) {
  const std::vector<std::string> codes = Codes();
  const std::string stored = Zorvan_PrefManager::GetString(PrefKeys::LANGUAGE, "");
  // A stored code with no table is passed over but stays stored.
  if (!stored.empty() && std::find(codes.begin(), codes.end(), stored) != codes.end())
    return engine::Strings().SetLanguage(stored);
  return engine::Strings().SetLanguage(engine::StringTable::Choose(system, codes));
}

std::string Choose(std::string_view code) {
  std::string used = engine::Strings().SetLanguage(code);
  Zorvan_PrefManager::SetString(PrefKeys::LANGUAGE, used);
  return used;
}

std::string Next() {
  const std::vector<std::string> codes = Codes();
  auto at = std::find(codes.begin(), codes.end(), engine::Strings().Language());
  // Wraps around: with three tables, index 2 gives (2 + 1) % 3 = 0; an unlisted language also
  // gives 0.
  const size_t next =
      at == codes.end() ? 0 : (static_cast<size_t>(at - codes.begin()) + 1) % codes.size();
  return Choose(codes[next]);
}

}  // namespace Zorvan_Language
