/*
 * Checks the sound switch from two sides. The first test calls the manager directly and listens to
 * its announcements; the second clicks one of two sound buttons and watches the sprite and audio
 * source of both. A click has to go through the shared switch to reach the other button.
 */
#include <gtest/gtest.h>

#include "core/audio/Zorvan_AudioManager.h"
#include "core/audio/Zorvan_SoundButton.h"
#include "support/game_fixture.h"

namespace {

using testsupport::GameTest;

TEST_F(GameTest, TheSwitchIsStoredOnByDefaultAndAnnouncesOnlyChanges) {
  EXPECT_TRUE(Zorvan_AudioManager::IsSoundEnable());
  std::vector<bool> heard;
  const int sub = Zorvan_AudioManager::SoundStateChanged.Add([&](bool b) { heard.push_back(b); });
  // The switch already stands at on, so setting it to on again is no change and the handler must
  // stay silent.
  Zorvan_AudioManager::IsSoundEnable(true);
  EXPECT_TRUE(heard.empty());
  Zorvan_AudioManager::IsSoundEnable(false);
  EXPECT_EQ(heard, (std::vector<bool>{false}));
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Zorvan_PrefManager::GetInt("IsSoundEnable", -1), 0);
  // Written straight to the store, past the manager: 2 is non-zero, yet must read as off.
  Zorvan_PrefManager::SetInt("IsSoundEnable", 2);
  EXPECT_FALSE(Zorvan_AudioManager::IsSoundEnable()) << "only 1 is on";
  // The handler refers to the local vector, so it has to go before the test returns.
  Zorvan_AudioManager::SoundStateChanged.Remove(sub);
}

TEST_F(GameTest, SoundButtonsFollowTheSwitchWhileEnabled) {
  // The order of the sprites matters: the first is shown while sound is on, the second while it is
  // off.
  const char* button = R"({"id": "%s", "components": [
      {"type": "Image"}, {"type": "Button"}, {"type": "AudioSource", "fields": {"clip": "sounds/pop.wav"}},
      {"type": "Zorvan_SoundButton", "fields": {"_soundEnableAndDisableSprites": ["sprites/ball_00.png", "sprites/ball_01.png"]}}]})";
  auto make = [&](const char* id) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, button, id);
    return std::string(buf);
  };
  AddScene("menu", "{\"objects\": [" + make("one") + "," + make("two") + "]}");
  ASSERT_TRUE(eng.LoadSceneNow("menu"));
  auto picture = [&](const char* id) {
    return eng.FindObject(id)->GetComponent<engine::Image>()->GetSprite()->Name();
  };
  auto source = [&](const char* id) {
    return eng.FindObject(id)->GetComponent<engine::AudioSource>();
  };
  EXPECT_EQ(picture("one"), "ball_00");
  EXPECT_TRUE(source("two")->Enabled());

  eng.FindObject("one")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(Zorvan_AudioManager::IsSoundEnable());
  EXPECT_EQ(picture("one"), "ball_01");
  EXPECT_EQ(picture("two"), "ball_01") << "every enabled button follows";
  EXPECT_FALSE(source("one")->Enabled());
  EXPECT_FALSE(source("two")->Enabled());

  // A disabled button does not follow; on enable it brings only its audio source into line.
  eng.FindObject("two")->SetActive(false);
  eng.FindObject("one")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(picture("one"), "ball_00");
  EXPECT_EQ(picture("two"), "ball_01");
  // The sound came back on while this button was inactive, so its sprite is still the one for off,
  // while its source is enabled again.
  eng.FindObject("two")->SetActive(true);
  EXPECT_EQ(picture("two"), "ball_01");
  EXPECT_TRUE(source("two")->Enabled());
}

}  // namespace
