/*
 * Checks the rules behind several screens: which analytics lines reach the log, when the rating
 * pop-up is due, how settings load and fall back, how the time left is written and how scenes
 * change without the shared UI. The tests mostly call static entry points on the ScreensTest
 * fixture and read the effect back from a log capture, the list of opened addresses or a returned
 * value. Settings are varied by registering new text under the default asset path, which the next
 * load reads. Some tests build on state set by their own earlier steps, so the order of the calls
 * matters.
 */
#include <gtest/gtest.h>

#include "core/prefs/ConstantsZV.h"
#include "platform/base/browser.h"
#include "platform/base/device.h"
#include "support/screens_fixture.h"
#include "ui/settings/Zorvan_GameSettings.h"
#include "ui/settings/Zorvan_Rating.h"

namespace {

using testsupport::ScreensTest;

TEST_F(ScreensTest, AnalyticsEventsLogTheirNamesOnlyWhenReadyAndOffPhones) {
  // Spaces in a mode or design name become underscores: "Very Hard" at level 3 gives
  // Level_started_Mode_Very_Hard_Lvl_3. The notification text keeps its space, and the wording
  // differs from event to event, so whole lines are compared.
  const std::vector<std::pair<std::function<void()>, std::string>> events = {
      {[] { ConstantsZV::FBAnalytic_EventLevel_Started("Very Hard", 3); },
       "Level_started_Mode_Very_Hard_Lvl_3"},
      {[] { ConstantsZV::FBAnalytic_EventLevel_pause("Easy", 1); }, "Level_pause_Mode_Easy_Lvl_1"},
      {[] { ConstantsZV::FBAnalytic_EventLevel_Complete("Easy", 12); },
       "Lvl_complete_Mode_Easy_Level_12"},
      {[] { ConstantsZV::FBAnalytic_EventLevel_Fail("Normal", 7); },
       "Lvl_Fail_Mode_Normal_Level_7"},
      {[] { ConstantsZV::FBAnalytic_EventDesign("more time bought"); }, "more_time_bought"},
      {[] { ConstantsZV::NotificationsOpen("daily reward"); },
       "AnalyticsNotification: daily reward"},
  };
  // Of the four combinations only ready without mobile expects a line; the other three expect an
  // empty log, so a stray message fails too.
  for (bool ready : {false, true}) {
    for (bool mobile : {false, true}) {
      ConstantsZV::FirebaseInitilized = ready;
      engine::PretendMobilePlatform(mobile);
      for (const auto& [send, line] : events) {
        // A new capture for each event keeps the lines of earlier events out of the comparison.
        engine::LogCapture log;
        send();
        const std::vector<std::string> expected =
            ready && !mobile ? std::vector<std::string>{line} : std::vector<std::string>{};
        EXPECT_EQ(log.Texts(), expected) << "ready " << ready << ", mobile " << mobile;
      }
    }
  }
  // Both switches outlive this test, so they are put back for whatever runs next in the process.
  ConstantsZV::FirebaseInitilized = false;
  engine::PretendMobilePlatform(false);
}

TEST_F(ScreensTest, RatingIsDueAfterMoreGamesThanTheThresholdUntilRated) {
  Boot();
  auto* rating = Zorvan_SharedUIManager::RatingPopUp();
  EXPECT_FALSE(Zorvan_RatingButton::Rated());
  EXPECT_EQ(Zorvan_RatingPopUp::NEXT_MIN_COUNT(), 5);
  // The comparison is strict: with a threshold of 5, a count of 5 is not enough and 6 is.
  const std::pair<int, bool> due[] = {{5, false}, {6, true}};
  for (const auto& [games, available] : due) {
    MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(games);
    EXPECT_EQ(Zorvan_RatingPopUp::Available(), available) << games;
  }
  // The count is still 6 from the loop's last pass when Later moves the threshold from 5 to 56.
  rating->Show(false, nullptr);
  rating->OnClickLater();
  EXPECT_EQ(Zorvan_RatingPopUp::NEXT_MIN_COUNT(), 56);
  MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(56);
  EXPECT_FALSE(Zorvan_RatingPopUp::Available());
  MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(57);
  EXPECT_TRUE(Zorvan_RatingPopUp::Available());

  // Emptied first, so that the single address expected below can only come from the Rate button.
  engine::Browser().ClearOpened();
  // Later starts the hiding; the pop-up has to be fully hidden before it is shown a second time.
  ASSERT_TRUE(Settle(rating, Zorvan_ShowState::Hide));
  rating->Show(false, nullptr);
  rating->OnClickRate();
  ASSERT_EQ(engine::Browser().Opened().size(), 1u);
  EXPECT_EQ(engine::Browser().Opened()[0],
            "https://play.google.com/store/apps/details?id=org.example.zorvan");
  EXPECT_TRUE(Zorvan_RatingButton::Rated());
  // 1000 is far above the threshold of 56, so only the rated state can hold the pop-up back.
  MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(1000);
  EXPECT_FALSE(Zorvan_RatingPopUp::Available()) << "for good";
}

TEST_F(ScreensTest, GameSettingsLoadByNameAfreshAndGiveNothingWhenMissingOrBroken) {
  auto settings = Zorvan_GameSettings::Default();
  ASSERT_TRUE(settings.has_value());
  EXPECT_TRUE(settings->PrivatePolicySetting().enable);
  EXPECT_EQ(settings->AdsSettings().minAndMaxGameOversBetweenInterstitialAds.second, 4);

  const std::string path = Zorvan_GameSettings::AssetPath(Zorvan_GameSettings::DEFAULT_NAME);
  eng.Scenes().RegisterText(path, R"({"_privatePolicySetting": {"enable": false}})");
  settings = Zorvan_GameSettings::Default();
  ASSERT_TRUE(settings.has_value());
  EXPECT_FALSE(settings->PrivatePolicySetting().enable) << "read again, not cached";

  // Neither brace is closed, so the text is not valid JSON: the load gives an empty optional and
  // logs the path.
  eng.Scenes().RegisterText(path, R"({"_privatePolicySetting": {"enable": 3)");
  engine::LogCapture log;
  EXPECT_FALSE(Zorvan_GameSettings::Default().has_value());
  EXPECT_TRUE(log.Contains(path));
}

// What a won level pays is read from the settings; a value out of range is one line naming the
// file and the place, and the game goes on with the defaults.
TEST_F(ScreensTest, WinCoinsComeFromTheSettingsAndABadValueFallsBackWithOneLine) {
  const WinCoinsSetting defaults;
  // The index is the number of stars won: no stars pay 0, one pays 3, two pay 6 and three pay 10.
  EXPECT_EQ(Zorvan_GameSettings::Help().winCoins.ByStars(),
            (Zorvan_PlayerState::StarCoins{0, 3, 6, 10}))
      << "the shipped values";
  const std::string path = Zorvan_GameSettings::AssetPath(Zorvan_GameSettings::DEFAULT_NAME);
  eng.Scenes().RegisterText(
      path, R"({"_helpSettings": {"winCoins": {"oneStar": 1, "twoStars": 2, "threeStars": 4}}})");
  EXPECT_EQ(Zorvan_GameSettings::Help().winCoins.ByStars(),
            (Zorvan_PlayerState::StarCoins{0, 1, 2, 4}));
  eng.Scenes().RegisterText(path, R"({"_helpSettings": {"winCoins": {"twoStars": 5}}})");
  EXPECT_EQ(Zorvan_GameSettings::Help().winCoins.ByStars(),
            (Zorvan_PlayerState::StarCoins{0, defaults.oneStar, 5, defaults.threeStars}))
      << "a value left out keeps its default";

  // One value too low, one too high and one of the wrong type.
  for (const char* bad : {"-5", "1001", "\"ten\""}) {
    SCOPED_TRACE(bad);
    // The three closing braces match the three opened before the value, so the JSON stays well
    // formed and only the value is bad.
    eng.Scenes().RegisterText(
        path, std::string(R"({"_helpSettings": {"winCoins": {"oneStar": )") + bad + "}}}");
    engine::LogCapture log;
    EXPECT_EQ(Zorvan_GameSettings::Help().winCoins.ByStars(), defaults.ByStars());
    // The second read of the same bad text must add no line. The next bad value, under the same
    // path, is expected to be reported again.
    Zorvan_GameSettings::Help();
    ASSERT_EQ(log.Lines().size(), 1u) << "one line, however often it is read";
    EXPECT_TRUE(log.Contains(path + ": at _helpSettings.winCoins.oneStar")) << log.Texts()[0];
  }
}

TEST_F(ScreensTest, TheTimeLeftReadsAsMinutesAndSeconds) {
  // Fractions are cut off, not rounded: 59.99 stays 00:59 instead of becoming 01:00, and 75.4 is
  // one minute and 15 whole seconds.
  const std::pair<float, const char*> cases[] = {
      {75.4f, "01:15"}, {60.0f, "01:00"}, {59.99f, "00:59"}, {44.98f, "00:44"}, {0.5f, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeManager::FormatTimeLeft(seconds), text);
}

// Without the shared UI the loader changes scenes at once.
TEST_F(ScreensTest, WithoutTheSharedUiScenesOpenWithoutACurtain) {
  ASSERT_TRUE(eng.LoadSceneNow("Zorvan_MainMenu"));
  MyGame::Zorvan_GameManager::LoadScene("Zorvan_MainMenu", true, 5);
  // One step is enough to finish the change, as no curtain has to come in first.
  eng.Step();
  EXPECT_FALSE(eng.SceneChangePending());
  // Without the shared UI these two getters return null, which a caller can test for, while
  // PopUpPanel throws.
  EXPECT_EQ(Zorvan_SharedUIManager::LoadingPanel(), nullptr);
  EXPECT_EQ(Zorvan_SharedUIManager::RatingPopUp(), nullptr);
  EXPECT_THROW(Zorvan_SharedUIManager::PopUpPanel(), std::logic_error);
}

}  // namespace
