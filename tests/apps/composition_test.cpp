// The composition root registers every component type and click handler under the text the
// shipped scenes and templates name it by.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "core/game/Zorvan_GameManager.h"
#include "platform/engine/registry.h"
#include "support/game_fixture.h"
#include "ui/game/Zorvan_GameScreens.h"
#include "ui/menu/Zorvan_MenuScreens.h"
#include "ui/panels/Zorvan_ClickAction.h"

namespace {

using testsupport::GameTest;

// Every component type the description names, and every handler its click actions name.
void Collect(const nlohmann::json& j, std::set<std::string>& types,
             std::set<std::string>& handlers) {
  if (j.is_object()) {
    // A "components" value that is not an array is passed over here, but the walk below still goes
    // into it.
    if (auto c = j.find("components"); c != j.end() && c->is_array()) {
      for (const auto& component : *c) {
        if (!component.is_object() || !component.contains("type")) continue;
        // get throws when "type" is not a string, so such a scene fails the test instead of being
        // skipped.
        const std::string type = component["type"].get<std::string>();
        types.insert(type);
        // A component without fields gives end(), which must not be dereferenced, so the
        // comparison with end() has to stay ahead of the contains call.
        const auto fields = component.find("fields");
        if (type == "Zorvan_ClickAction" && fields != component.end() &&
            fields->contains("handler"))
          handlers.insert((*fields)["handler"].get<std::string>());
      }
    }
    // Goes into every value, the components array included, so objects nested at any depth are
    // collected. The sets absorb names that several files share.
    for (const auto& [key, value] : j.items()) Collect(value, types, handlers);
  } else if (j.is_array()) {
    for (const auto& value : j) Collect(value, types, handlers);
  }
}

using CompositionTest = GameTest;

TEST_F(CompositionTest, EveryTypeAndHandlerTheShippedDataNamesIsRegistered) {
  std::set<std::string> types, handlers;
  const std::filesystem::path assets = std::filesystem::path(ZORVAN_SOURCE_DIR) / "assets";
  for (const char* folder : {"scenes", "templates"}) {
    // The iterator throws when the folder is missing and parse throws on malformed JSON; either
    // one fails the test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      Collect(nlohmann::json::parse(in), types, handlers);
    }
  }
  // With nothing collected, the loops below would pass without checking a single name.
  ASSERT_FALSE(types.empty());
  ASSERT_FALSE(handlers.empty());
  const auto& registry = engine::ComponentRegistry::Get();
  // EXPECT rather than ASSERT, so one run lists every unregistered name.
  for (const std::string& type : types) EXPECT_TRUE(registry.Has(type)) << type;
  for (const std::string& handler : handlers)
    EXPECT_TRUE(Zorvan_ClickAction::HasHandler(handler)) << handler;
}

// Types in a namespace: some texts carry the namespace, some do not.
TEST_F(CompositionTest, TypesInANamespaceKeepTheirTexts) {
  const auto& r = engine::ComponentRegistry::Get();
  // Two classes are called Zorvan_UIManager, so only the prefix tells their texts apart; the three
  // after them are expected under the bare class name.
  EXPECT_EQ(r.NameOf<Game::Zorvan_UIManager>(), "Game.Zorvan_UIManager");
  EXPECT_EQ(r.NameOf<MainMenu::Zorvan_UIManager>(), "MainMenu.Zorvan_UIManager");
  EXPECT_EQ(r.NameOf<MainMenu::Zorvan_MenuPanel>(), "Zorvan_MenuPanel");
  EXPECT_EQ(r.NameOf<MainMenu::Zorvan_GameModePanel>(), "Zorvan_GameModePanel");
  EXPECT_EQ(r.NameOf<MyGame::Zorvan_GameManager>(), "Zorvan_GameManager");
  // Handler texts follow the same split: the part before the last dot carries the namespace for
  // Game.Zorvan_UIManager but not for the two menu panels.
  for (std::string_view handler :
       {"Game.Zorvan_UIManager.OnClickCloseTutorial", "Zorvan_MenuPanel.OnClickPlay",
        "Zorvan_GameModePanel.OnClickButton", "TimeManager.GetMoreTime", "Zorvan_ShowHidable.Open"})
    EXPECT_TRUE(Zorvan_ClickAction::HasHandler(handler)) << handler;
}

}  // namespace
