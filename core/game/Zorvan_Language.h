#pragma once
// The language the game speaks: the one the player chose in the settings (stored under
// PrefKeys::LANGUAGE), else the first of the system's languages the game has a table for, else
// English. The tables are engine::Strings() (platform/ui/strings.h).
#include <string>
#include <string_view>
#include <vector>

namespace Zorvan_Language {

// Puts the choice in use; `system` is what the system asks for, most wanted first
// (engine::SystemLanguages(); nothing for English unless one was chosen). Gives the code.
std::string Apply(const std::vector<std::string>& system);
// The player's choice: stored and in use from now on. Gives the code in use.
std::string Choose(std::string_view code);
// The language after the one in use, in the tables' order (the settings' button).
std::string Next();

}  // namespace Zorvan_Language
