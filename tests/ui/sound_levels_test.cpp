#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "platform/world/audio.h"
#include "support/screens_fixture.h"
#include "ui/menu/Zorvan_MenuScreens.h"

namespace {

using testsupport::ScreensTest;

// How loud a sound is as heard: the root mean square of its loudest 50 ms (the first channel of
// 16-bit samples) in dB of full scale, plus the volume it is played at in dB.
double HeardDb(const engine::AudioClip& clip, float volume) {
  const engine::AudioFormat& f = clip.Format();
  EXPECT_EQ(f.bitsPerSample, 16) << clip.Name();
  if (f.bitsPerSample != 16 || f.channels < 1 || f.sampleRate <= 0) return -1000;
  const std::string& bytes = clip.Samples();
  const size_t frame = 2 * static_cast<size_t>(f.channels);
  std::vector<double> x(bytes.size() / frame);
  for (size_t i = 0; i < x.size(); ++i) {
    const auto lo = static_cast<uint8_t>(bytes[i * frame]);
    const auto hi = static_cast<uint8_t>(bytes[i * frame + 1]);
    x[i] = static_cast<int16_t>(lo | hi << 8) / 32768.0;
  }
  const size_t window = std::min(x.size(), static_cast<size_t>(f.sampleRate / 20));
  double sum = 0, best = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sum += x[i] * x[i];
    if (i >= window) sum -= x[i - window] * x[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  if (window == 0 || best <= 0 || volume <= 0) return -1000;
  return 10 * std::log10(best / static_cast<double>(window)) + 20 * std::log10(volume);
}

class SoundLevelsTest : public ScreensTest {};

// A walk that hears a button, a locked tile, a dialog's button and a won level, each sound as the
// game plays it: a button's click is within 6 dB of a ball landing, the locked tile's knock is
// softer than the landing but not lost under it, and nothing the board plays is far from it.
TEST_F(SoundLevelsTest, ClicksAndKnocksAreHeardNearABallDrop) {
  Open("Zorvan_MainMenu");
  engine::Audio().ClearPlayed();
  ASSERT_TRUE(Press("Play"));
  auto* levels = MainMenu::Zorvan_UIManager::Instance()->LevelsPanel();
  ASSERT_TRUE(Settle(levels, Zorvan_ShowState::Show));
  ASSERT_TRUE(TapObject(*levels->Tiles().at(1)->GetObject()));  // level 2, locked
  auto heard = engine::Audio().TakePlayed();
  OpenGame(GameMode::Easy, MakeLevel({{0, 0, 0}, {0}}, 1));
  ASSERT_TRUE(Press("Menu"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  engine::Audio().ClearPlayed();
  ASSERT_TRUE(Press("No"));
  EXPECT_EQ(engine::Audio().CountPlayed("click"), 1u) << "the dialog's buttons click too";
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  autoplay::TapHolder(*Zorvan_LevelManager::Instance(), 1);
  autoplay::TapHolder(*Zorvan_LevelManager::Instance(), 0);
  eng.RunFor(3);  // the landing, the completion, the win and the holders flying off
  for (auto& p : engine::Audio().TakePlayed()) heard.push_back(std::move(p));

  std::map<std::string, double> db;  // the loudest each clip is heard
  for (const engine::PlayedSound& p : heard) {
    const auto clip = engine::AudioClip::Load("sounds/" + p.clip + ".wav");
    const double d = HeardDb(*clip, p.volume);
    auto [it, added] = db.emplace(p.clip, d);
    if (!added) it->second = std::max(it->second, d);
  }
  for (const auto& [clip, d] : db) std::printf("%-9s %6.1f dB\n", clip.c_str(), d);
  for (const char* needed : {"click", "put", "locked", "win"}) {
    ASSERT_EQ(db.count(needed), 1u) << needed << " was not heard";
  }
  const double put = db["put"];
  EXPECT_GT(put, -40) << "a ball drop is heard";
  EXPECT_LE(std::fabs(db["click"] - put), 6) << "click against the drop";
  EXPECT_LE(db["locked"], put) << "the knock is soft";
  EXPECT_GE(db["locked"], put - 10) << "but heard";
  for (const auto& [clip, d] : db) {
    EXPECT_GE(d, put - 12) << clip;
    EXPECT_LE(d, put + 6) << clip;
  }
}

}  // namespace
