#include <gtest/gtest.h>

#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "support/game_fixture.h"

namespace {

using testsupport::GameTest;

std::string TenLevels() {
  std::string s = R"({"levels": [)";
  for (int i = 1; i <= 10; ++i) {
    s += (i > 1 ? "," : "") + std::string(R"({"no": )") + std::to_string(i) +
         R"(, "map": [{"values": [2, 2, 0]}, {"values": []}]})";
  }
  return s + "]}";
}

class CatalogueTest : public GameTest {
 protected:
  void Open(const std::string& easy, const std::string& normal) {
    eng.Scenes().RegisterText("levels/test_easy.json", easy);
    eng.Scenes().RegisterText("levels/test_normal.json", normal);
    AddScene("start",
             R"({"objects": [{"id": "services", "components": [{"type": "Zorvan_ResourceManager",
        "fields": {"_modeLvlAssets": ["levels/test_easy.json", "levels/test_normal.json"]}}]}]})");
    ASSERT_TRUE(eng.LoadSceneNow("start"));
  }
  static void Progress(GameMode m, int n) {
    Zorvan_PrefManager::SetInt(PrefKeys::LevelCompleteKey(GameModeName(m)), n);
  }
};

TEST_F(CatalogueTest, LookupsLockAndProgress) {
  Open(TenLevels(), R"({"levels": []})");
  const auto E = GameMode::Easy;
  ASSERT_EQ(Zorvan_ResourceManager::GetLevels(E).size(), 10u);
  EXPECT_EQ(Zorvan_ResourceManager::GetLevel(E).no, 1);
  EXPECT_FALSE(Zorvan_ResourceManager::IsLevelLocked(E, 1));
  EXPECT_TRUE(Zorvan_ResourceManager::IsLevelLocked(E, 2));
  EXPECT_EQ(Zorvan_ResourceManager::GetLevel(E, 10).no, 10);
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevel(E, 11).IsEmpty());
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevel(E, 0).IsEmpty())
      << "numbers below 1 give the empty record";
  EXPECT_TRUE(Zorvan_ResourceManager::HasLevel(E, 10));
  EXPECT_FALSE(Zorvan_ResourceManager::HasLevel(E, 11));
  EXPECT_EQ(Zorvan_ResourceManager::GetLevel(E, 3).map[0].values, (std::vector<int32_t>{2, 2, 0}));
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevels(GameMode::Hard).empty())
      << "a mode without a file has no levels";

  Progress(E, 5);
  EXPECT_EQ(Zorvan_ResourceManager::GetLevel(E).no, 6);
  EXPECT_FALSE(Zorvan_ResourceManager::IsLevelLocked(E, 6));
  EXPECT_TRUE(Zorvan_ResourceManager::IsLevelLocked(E, 7));

  struct Case {
    int stored, completed, after;
  };
  for (Case c : {Case{5, 3, 5}, Case{5, 6, 6}, Case{5, 9, 9}, Case{10, 10, 10}, Case{10, 4, 10}}) {
    Progress(E, c.stored);
    Zorvan_ResourceManager::CompleteLevel(E, c.completed);
    EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(E), c.after)
        << c.stored << " then " << c.completed;
  }
  EXPECT_EQ(Zorvan_PrefManager::GetInt("Easy_Level_Complete", -1), 10);
}

TEST_F(CatalogueTest, ABrokenFileLeavesItsModeEmptyAndTheGameGoesOn) {
  engine::LogCapture log;
  Open(TenLevels(), "{\"levels\": [{\"no\": 1, \"map\": [{\"values\": [1, 99999999999]}]}]}");
  EXPECT_EQ(Zorvan_ResourceManager::GetLevels(GameMode::Easy).size(), 10u);
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevels(GameMode::Normal).empty());
  ASSERT_EQ(log.Count("cannot read levels"), 1u);
  EXPECT_TRUE(
      log.Contains("at levels[0].map[0].values[1]: number 99999999999 is out of 32-bit range"));
}

TEST_F(CatalogueTest, TheCatalogueIsReadOnceAcrossSceneReloads) {
  Open(TenLevels(), "{}");
  auto* first = Zorvan_ResourceManager::Instance();
  ASSERT_NE(first, nullptr);
  eng.Scenes().RegisterText("levels/test_easy.json", R"({"levels": []})");
  eng.LoadScene("start");
  eng.Step();
  EXPECT_EQ(Zorvan_ResourceManager::Instance(), first);
  EXPECT_EQ(eng.FindObjectsOfType<Zorvan_ResourceManager>().size(), 1u);
  EXPECT_EQ(Zorvan_ResourceManager::GetLevels(GameMode::Easy).size(), 10u);
}

TEST(CatalogueWithoutInstance, AnswersEmpty) {
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevels(GameMode::Easy).empty());
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevel(GameMode::Easy, 1).IsEmpty());
  EXPECT_FALSE(Zorvan_ResourceManager::HasLevel(GameMode::Easy, 1));
}

}  // namespace
