// The help as a player meets it on the screens: confirmations that name the price, coins spent
// once, a rewarded video when they do not reach, the free notice on a lost board, the settings
// panel's switches and ball looks, and stars from a level won with hints.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/audio/Zorvan_AudioManager.h"
#include "core/game/Zorvan_Language.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/strings.h"
#include "platform/world/sprite_renderer.h"
#include "support/screens_fixture.h"
#include "ui/game/Zorvan_GameScreens.h"
#include "ui/menu/Zorvan_MenuScreens.h"
#include "ui/settings/Zorvan_GameSettings.h"

namespace {

using testsupport::ScreensTest;

class HelpScreensTest : public ScreensTest {
 protected:
  Zorvan_LevelManager& Level() { return *Zorvan_LevelManager::Instance(); }
  testsupport::FakeAds* fakeAds = nullptr;
  int Coins() { return PrefKeys::Read(PrefKeys::COINS); }
  // Presses a button of the heads-up display and waits for the dialog it brings.
  void Ask(const std::string& button) {
    ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
    ASSERT_TRUE(Press(button)) << button;
    ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show)) << button;
  }
  // "Yes" pressed twice while the dialog goes (the pop-up runs the action each time).
  void YesTwice() {
    ASSERT_TRUE(Press("Yes"));
    ASSERT_TRUE(Press("Yes")) << "still there while it hides";
    ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  }
};

TEST_F(HelpScreensTest, AHintIsPaidOnceWithCoinsOrElseByAWatchedVideo) {
  testsupport::FakeAds& ads = AddAds();
  PrefKeys::Write(PrefKeys::COINS, 30);
  // Easy 2: [0 0 0 1] [1 1 1 0] [] [], its stored shortest solution 0->2, 1->0, 2->1.
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 2));
  EXPECT_EQ(TextOf("MovesText"), "Moves 0 \u00b7 Par 3");

  Ask("Hint");
  EXPECT_EQ(Texts(PopUp()), "Hint / Use 25 coins to see the best move? [No] [Yes]");
  ASSERT_TRUE(Press("No"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  EXPECT_EQ(Coins(), 30) << "No spends nothing";
  EXPECT_FALSE(Level().ShownHint());

  Ask("Hint");
  ASSERT_TRUE(Press("Yes"));
  EXPECT_EQ(Coins(), 5);
  ASSERT_TRUE(Level().ShownHint());
  EXPECT_EQ(Level().ShownHint()->from, 0);
  EXPECT_EQ(Level().ShownHint()->to, 2) << "the stored shortest solution begins 0 to 2";
  ASSERT_TRUE(Press("Yes")) << "a second Yes while the dialog goes";
  EXPECT_EQ(Coins(), 5) << "one hint, one price";
  EXPECT_FALSE(Level().ShownHint()) << "that tap was the next one: the hint has gone";
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  autoplay::TapHolder(Level(), 0);
  autoplay::TapHolder(Level(), 2);
  EXPECT_EQ(Level().Moves(), 1);

  // 5 coins: the video pays; nothing until its reward, and the reward grants once.
  Ask("Hint");
  EXPECT_EQ(Texts(PopUp()), "Hint / Watch a video to see the best move. [No] [Yes]");
  ads.rewardedReady = true;
  YesTwice();
  EXPECT_EQ(ads.Count("ShowRewardedVideo"), 1) << "one Yes counts";
  EXPECT_FALSE(Level().ShownHint()) << "not before the reward";
  ads.EarnReward();
  ASSERT_TRUE(Level().ShownHint());
  EXPECT_EQ(Level().ShownHint()->from, 1);
  EXPECT_EQ(Coins(), 5);
  // No video ready: a load, no hint.
  autoplay::TapHolder(Level(), 0);
  ads.rewardedReady = false;
  Ask("Hint");
  ASSERT_TRUE(Press("Yes"));
  EXPECT_GE(ads.Count("LoadRewardedVideo"), 1);
  EXPECT_FALSE(Level().ShownHint());
}

// A board that cannot be won brings the notice by itself; the hint button then says so for
// free, and the notice's buttons restart, or undo and skip for a video.
TEST_F(HelpScreensTest, ALostBoardGetsTheNoticeAndAFreeAnswer) {
  testsupport::FakeAds& ads = AddAds();
  PrefKeys::Write(PrefKeys::COINS, 100);
  OpenGame(GameMode::Easy, MakeLevel({{0, 1, 0, 1}, {1, 0, 1, 0}, {2, 3}, {}}, 7));
  autoplay::TapHolder(Level(), 2);
  autoplay::TapHolder(Level(), 3);  // 0101 | 1010 | 2 | 3: no way out
  ASSERT_TRUE(eng.StepUntil([&] { return PopUp().Showing(); }, 600));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_EQ(Texts(PopUp()),
            "No more moves / This board can no longer be solved. Restart the level, or watch a "
            "video to undo the last move or to skip the level. [Restart] [Undo] [Skip]");
  ads.rewardedReady = true;
  ASSERT_TRUE(Press("Undo"));
  ads.EarnReward();
  EXPECT_EQ(Level().Moves(), 0) << "the video's reward undid the move";
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));

  autoplay::TapHolder(Level(), 2);
  autoplay::TapHolder(Level(), 3);
  ASSERT_TRUE(eng.StepUntil([&] { return PopUp().Showing(); }, 600));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  ASSERT_TRUE(Press("Skip"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  ASSERT_TRUE(Press("Hint"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_EQ(PopUp().MViewModel().Title, "No more moves") << "the hint says so";
  EXPECT_EQ(Coins(), 100) << "for free";
  ads.EarnReward();  // the skip's video, watched to the end
  ASSERT_TRUE(eng.StepUntil([&] { return Level().Level().no == 8; }, 900));
  EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Easy), 7);
}

// A level brought back at a dead end gets the notice as soon as it opens.
TEST_F(HelpScreensTest, ALevelBroughtBackLostGetsTheNoticeAtOnce) {
  AddAds();
  const ::Level level = MakeLevel({{0, 1, 0, 1}, {1, 0, 1, 0}, {2, 3}, {}}, 7);
  OpenGame(GameMode::Easy, level);
  autoplay::TapHolder(Level(), 2);
  autoplay::TapHolder(Level(), 3);
  ASSERT_TRUE(eng.StepUntil([&] { return PopUp().Showing(); }, 600));
  OpenGame(GameMode::Easy, level);  // as after the menu
  EXPECT_EQ(Level().Moves(), 1);
  ASSERT_TRUE(eng.StepUntil([&] { return PopUp().Showing(); }, 600));
  EXPECT_EQ(PopUp().MViewModel().Title, "No more moves");
}

TEST_F(HelpScreensTest, TheExtraTubeIsBoughtOncePerLevel) {
  AddAds();
  PrefKeys::Write(PrefKeys::COINS, 120);
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 1));
  auto* tube = Find("Tube")->GetComponent<engine::Button>();
  EXPECT_TRUE(tube->IsInteractable());
  Ask("Tube");
  EXPECT_EQ(Texts(PopUp()), "Extra tube / Use 50 coins for an extra empty tube? [No] [Yes]");
  const size_t holders = Level().Holders().size();
  YesTwice();
  EXPECT_EQ(Coins(), 70);
  EXPECT_EQ(Level().Holders().size(), holders + 1);
  eng.Step();
  EXPECT_FALSE(tube->IsInteractable()) << "once per level";
}

// Followed from the start, the hints win a level in its par: three stars, kept as the best and
// shown on the level's tile.
TEST_F(HelpScreensTest, HintsWinInParForThreeStarsOnTheTile) {
  AddAds();
  PrefKeys::Write(PrefKeys::COINS, 1000);
  for (const int no : {1, 40}) {
    OpenGame(GameMode::Normal, CatalogueLevel(GameMode::Normal, no));
    const int par = Level().Par();
    ASSERT_GT(par, 0);
    while (Level().CurrentState() == Zorvan_LevelManager::State::Playing) {
      Ask("Hint");
      ASSERT_TRUE(Press("Yes"));
      ASSERT_TRUE(Level().ShownHint()) << "Normal " << no << ", move " << Level().Moves();
      const int to = Level().ShownHint()->to;
      ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
      autoplay::TapHolder(Level(), to);
      ASSERT_LE(Level().Moves(), par);
    }
    EXPECT_EQ(Level().Moves(), par) << "Normal " << no;
    EXPECT_EQ(Zorvan_LevelManager::StoredStars(GameMode::Normal, no), 3);
  }
  // Each hint its price; each three-star win its coins.
  EXPECT_EQ(Coins(), 1000 -
                         25 * (Zorvan_ResourceManager::GetPar(GameMode::Normal,
                                                              CatalogueLevel(GameMode::Normal, 1)) +
                               Zorvan_ResourceManager::GetPar(
                                   GameMode::Normal, CatalogueLevel(GameMode::Normal, 40))) +
                         2 * Zorvan_GameSettings::Help().winCoins.threeStars);
  Open("Zorvan_MainMenu");
  auto* levels = MainMenu::Zorvan_UIManager::Instance()->LevelsPanel();
  levels->GameMode(GameMode::Normal);
  const auto& tile = *levels->Tiles()[0];
  EXPECT_EQ(tile.MViewModel().Stars, 3);
  EXPECT_TRUE(Find("Stars")->ActiveSelf()) << "its stars are shown";
  EXPECT_EQ(TextOf("Stars"), "\u2605\u2605\u2605");
  EXPECT_EQ(levels->Tiles()[1]->MViewModel().Stars, 0);
}

TEST_F(HelpScreensTest, TheSettingsPanelSwitchesAndSellsBallLooks) {
  AddAds();
  Open("Zorvan_MainMenu");
  PrefKeys::Write(PrefKeys::COINS, 250);
  ASSERT_TRUE(TapObject(*Find("Settings")));
  auto* panel = Find("SettingsPanel")->GetComponent<Zorvan_ShowHidable>();
  ASSERT_TRUE(Settle(panel, Zorvan_ShowState::Show));
  EXPECT_EQ(TextOf("settingsCoins"), "Coins: 250");
  ASSERT_TRUE(Press("Timer: On"));
  EXPECT_FALSE(TimeManager::IsTimerEnabled());
  ASSERT_TRUE(Press("Sound: On"));
  EXPECT_FALSE(Zorvan_AudioManager::IsSoundEnable());
  EXPECT_EQ(TextOf("Look0 Label"), "Classic \u2713");

  ASSERT_TRUE(Press("Gem \u00b7 350"));  // too dear: says so, takes nothing
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_EQ(PopUp().MViewModel().Title, "Not enough coins");
  ASSERT_TRUE(Press("Ok"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  ASSERT_TRUE(Press("Flat \u00b7 200"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_EQ(Texts(PopUp()), "Ball look / Use 200 coins to unlock the Flat balls? [No] [Yes]");
  YesTwice();
  EXPECT_EQ(PrefKeys::Read(PrefKeys::COINS), 50);
  EXPECT_EQ(TextOf("Look1 Label"), "Flat \u2713");
  ASSERT_TRUE(Press("Classic"));
  EXPECT_EQ(PrefKeys::Read(PrefKeys::BALL_LOOK), 0);
  ASSERT_TRUE(Press("Flat"));  // owned: chosen again for free
  EXPECT_EQ(PrefKeys::Read(PrefKeys::COINS), 50);

  // The next level plays with the look.
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 1));
  const auto* ball = Level().Holders()[0]->TopBall();
  const auto* picture = ball->GetObject()->GetComponentInChildren<engine::SpriteRenderer>();
  ASSERT_NE(picture, nullptr);
  const std::string flat = "sprites/balls/flat/ball_0" + std::to_string(ball->GroupId()) + ".png";
  EXPECT_EQ(picture->GetSprite(), engine::Sprite::Load(flat));
}

// The settings' language button goes through the tables' languages in order, stores the choice
// and shows it on the screen at once; the stored choice wins over the system's at the next
// start, and a choice that no table answers any longer gives way to the system's.
TEST_F(HelpScreensTest, TheLanguageFollowsTheSettingThenTheSystem) {
  EXPECT_EQ(Zorvan_Language::Apply({"C.UTF-8"}), "en");
  EXPECT_EQ(Zorvan_Language::Apply({"zh_CN", "it_IT.UTF-8", "de"}), "it") << "the first it has";
  EXPECT_EQ(Zorvan_Language::Apply({}), "en");
  Open("Zorvan_MainMenu");
  ASSERT_TRUE(TapObject(*Find("Settings")));
  ASSERT_TRUE(
      Settle(Find("SettingsPanel")->GetComponent<Zorvan_ShowHidable>(), Zorvan_ShowState::Show));
  const auto shown = [&](const std::string& name) {
    return Find(name)->GetComponent<engine::Text>()->Shown();
  };
  EXPECT_EQ(shown("LanguageSwitch Label"), "Language: English");
  ASSERT_TRUE(Press("Language: English"));
  EXPECT_EQ(Zorvan_PrefManager::GetString(PrefKeys::LANGUAGE, ""), "de");
  EXPECT_EQ(shown("LanguageSwitch Label"), "Sprache: Deutsch");
  EXPECT_EQ(shown("settingsTitle"), "Einstellungen") << "the other texts change with it";
  EXPECT_EQ(TextOf("settingsTitle"), "Settings") << "what code reads stays English";
  for (const char* next : {"fr", "es", "pt-BR", "it", "en", "de"}) {
    ASSERT_TRUE(Press(TextOf("LanguageSwitch Label")));
    EXPECT_EQ(engine::Strings().Language(), next);
  }
  EXPECT_EQ(Zorvan_Language::Apply({"fr_FR.UTF-8"}), "de") << "the stored choice wins";
  Zorvan_PrefManager::SetString(PrefKeys::LANGUAGE, "tlh");
  EXPECT_EQ(Zorvan_Language::Apply({"fr_FR.UTF-8"}), "fr");
}

// The store's states as a kill could leave them: one after each write outside a batch, one
// after each batch's commit.
class KillPoints : public engine::SqlitePrefStore {
 public:
  using SqlitePrefStore::SqlitePrefStore;
  void SetInt(std::string_view key, int32_t value) override {
    SqlitePrefStore::SetInt(key, value);
    Point();
  }
  void SetText(std::string_view key, std::string_view value) override {
    SqlitePrefStore::SetText(key, value);
    Point();
  }
  void Delete(std::string_view key) override {
    SqlitePrefStore::Delete(key);
    Point();
  }
  std::vector<std::map<std::string, std::string>> states;

 protected:
  void CommitWrites() override {
    SqlitePrefStore::CommitWrites();
    states.push_back(State());
  }

 private:
  void Point() {
    if (!InBatch()) states.push_back(State());
  }
  std::map<std::string, std::string> State() {
    std::map<std::string, std::string> out;
    for (const auto& e : Entries()) {
      out[e.key] = e.isText ? e.textValue : std::to_string(e.intValue);
    }
    return out;
  }
};

// One player action, one stored step: a kill at any moment finds the extra tube both paid and
// granted or neither, a won level both completed and with its stars or neither, and a skipped
// level both completed and without its stored moves or neither.
TEST_F(HelpScreensTest, AKillAtAnyMomentFindsEachActionWholeOrNotBegun) {
  testsupport::FakeAds& ads = AddAds();
  auto owned = std::make_unique<KillPoints>(dataDir / "kill_points.sqlite3");
  KillPoints& store = *owned;
  engine::SetPrefs(std::move(owned));
  PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, false);
  PrefKeys::Write(PrefKeys::COINS, 120);
  // Easy 2: [0 0 0 1] [1 1 1 0] [] [], its shortest solution 0->2, 1->0, 2->1 (par 3).
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 2));
  store.states.clear();
  Ask("Tube");
  YesTwice();
  ASSERT_EQ(Coins(), 70);
  ASSERT_FALSE(store.states.empty());
  for (const auto& state : store.states) {
    const bool paid = state.at("Coins") == "70";
    const auto moves = state.find("Easy_Level_2_Moves");
    EXPECT_EQ(paid, moves != state.end()) << "coins " << state.at("Coins");
  }

  const size_t before = store.states.size();
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 2}, {1, 0}, {2, 1}}) {
    autoplay::TapHolder(Level(), from);
    autoplay::TapHolder(Level(), to);
  }
  ASSERT_EQ(Level().CurrentState(), Zorvan_LevelManager::State::Over);
  ASSERT_EQ(Zorvan_LevelManager::StoredStars(GameMode::Easy, 2), 3);
  for (size_t i = before; i < store.states.size(); ++i) {
    const auto& state = store.states[i];
    const bool completed = state.count("Easy_Level_Complete") != 0;
    EXPECT_EQ(completed, state.count("Easy_Level_2_Stars") != 0) << "state " << i;
    EXPECT_EQ(completed, state.count("Easy_Level_2_Moves") == 0) << "state " << i;
  }

  // A skip paid by its video: the level completed and its stored moves forgotten together.
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 3));
  autoplay::TapHolder(Level(), 0);
  autoplay::TapHolder(Level(), 2);
  ASSERT_EQ(Level().Moves(), 1);
  const size_t beforeSkip = store.states.size();
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  ASSERT_TRUE(Press("Skip"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  ads.rewardedReady = true;
  YesTwice();
  ads.EarnReward();
  ASSERT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Easy), 3);
  ASSERT_GT(store.states.size(), beforeSkip);
  for (size_t i = beforeSkip; i < store.states.size(); ++i) {
    const auto& state = store.states[i];
    const auto progress = state.find("Easy_Level_Complete");
    const bool skipped = progress != state.end() && progress->second == "3";
    EXPECT_EQ(skipped, state.count("Easy_Level_3_Moves") == 0) << "state " << i;
  }
}

// Every paid action is one offer: "Yes" pressed twice while the dialog goes shows one video, and
// a reward reported twice grants once.
TEST_F(HelpScreensTest, EachPaidActionPaysAndGrantsOnce) {
  struct Case {
    const char* name;
    std::function<void()> offer;  // from the button to the video on screen
    std::function<void()> check;  // after its reward has been reported twice
  };
  int loadsBefore = 0;
  auto confirmed = [this](const char* button) {
    return [this, button] {
      Ask(button);
      YesTwice();
    };
  };
  // The skip comes last: the next level it opens would replace the next case's board.
  const std::vector<Case> cases{
      {"undo", confirmed("Undo"), [&] { EXPECT_EQ(Level().Moves(), 1) << "one move back"; }},
      {"hint", confirmed("Hint"), [&] { EXPECT_TRUE(Level().ShownHint()); }},
      {"extra tube", confirmed("Tube"), [&] { EXPECT_EQ(Level().Holders().size(), 5u); }},
      {"+100",
       [&] { eng.FindObjectsOfType<Zorvan_LevelCompletePanel>(true).at(0)->Watchvideo_GetCoins(); },
       [&] { EXPECT_EQ(Coins(), 100); }},
      {"+15 s",
       [&] {
         engine::Object* failed = Find("LevelFailPanel");
         failed->SetActive(true);
         eng.FindObjectOfType<TimeManager>()->GetMoreTime(failed);
       },
       [&] {
         EXPECT_FALSE(Find("LevelFailPanel")->ActiveSelf());
         EXPECT_FALSE(TimeManager::Timeover);
       }},
      {"skip", confirmed("Skip"),
       [&] {
         EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Easy), 2);
         EXPECT_EQ(fakeAds->Count("LoadRewardedVideo"), loadsBefore + 1) << "one skip";
       }},
  };
  fakeAds = &AddAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, false);
    // Easy 2: [0 0 0 1] [1 1 1 0] [] [], two moves played: 0->2, 1->0.
    OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 2));
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 2}, {1, 0}}) {
      autoplay::TapHolder(Level(), from);
      autoplay::TapHolder(Level(), to);
    }
    ASSERT_EQ(Level().Moves(), 2);
    fakeAds->rewardedReady = true;
    const int shown = fakeAds->Count("ShowRewardedVideo");
    loadsBefore = fakeAds->Count("LoadRewardedVideo");
    c.offer();
    EXPECT_EQ(fakeAds->Count("ShowRewardedVideo"), shown + 1) << "one offer, one video";
    ASSERT_TRUE(fakeAds->pendingReward);
    auto reportedAgain = fakeAds->pendingReward;
    fakeAds->EarnReward();
    reportedAgain();
    c.check();
    Zorvan_PrefManager::Clear();
  }
}

}  // namespace
