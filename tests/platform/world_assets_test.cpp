// The committed pictures, sounds and ball clips load (the asset tool wrote them), and the sounds
// are balanced and soft-edged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "platform/base/paths.h"
#include "platform/world/world.h"
#include "support/engine_fixture.h"

namespace {

using engine::AnimationClip;
using engine::AudioClip;
using engine::Sprite;
using engine::Vec2Int;

class ShippedAssetsTest : public testsupport::EngineTest {};

TEST_F(ShippedAssetsTest, PicturesDecodeWithTheirSizes) {
  struct Case {
    std::string path;
    Vec2Int size;
  };
  std::vector<Case> cases = {{"sprites/ball.png", {100, 100}},
                             {"sprites/tube.png", {130, 460}},
                             {"sprites/background.png", {360, 640}},
                             {"sprites/sparkle.png", {64, 64}},
                             {"sprites/outline.png", {116, 116}}};
  // Adds ball_00.png to ball_11.png; the number is padded to two digits.
  for (int g = 0; g < 12; ++g) {
    char name[32];
    std::snprintf(name, sizeof name, "sprites/ball_%02d.png", g);
    cases.push_back({name, {100, 100}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::shared_ptr<const Sprite> s;
    ASSERT_NO_THROW(s = Sprite::Load(c.path));
    EXPECT_EQ(s->PixelSize(), c.size);
    // A PNG closes with the IEND chunk: four length bytes, the type and a four byte checksum. The
    // type therefore starts 8 bytes before the end, and a file that was cut short fails here.
    EXPECT_EQ(s->Png().compare(s->Png().size() - 8, 4, "IEND"), 0) << "ends with IEND";
  }
  // The other direction: a picture added to the folder but not to the list above makes the counts
  // differ. The iterator does not go into subfolders, so sprites/ui is left to the next test.
  size_t onDisk = 0;
  for (const auto& e : std::filesystem::directory_iterator(engine::AssetsDir() / "sprites")) {
    if (e.path().extension() != ".png") continue;
    ++onDisk;
    EXPECT_NO_THROW(Sprite::Load("sprites/" + e.path().filename().string()));
  }
  EXPECT_EQ(onDisk, cases.size()) << "every picture is listed here";
}

// The user-interface pictures are those the folder's README lists, each at its listed size.
TEST_F(ShippedAssetsTest, UiPicturesMatchTheirManifest) {
  std::ifstream readme(engine::AssetsDir() / "sprites/ui/README.md");
  ASSERT_TRUE(readme) << "sprites/ui/README.md";
  // Table rows: | `name.png` | W × H | ...
  const std::regex row(R"(^\| `([a-z_]+\.png)` \| (\d+) × (\d+) \|)");
  std::set<std::string> listed;
  std::string line;
  while (std::getline(readme, line)) {
    std::smatch m;
    // Headings and prose do not match and are passed over.
    if (!std::regex_search(line, m, row)) continue;
    SCOPED_TRACE(m[1].str());
    listed.insert(m[1]);
    std::shared_ptr<const Sprite> s;
    ASSERT_NO_THROW(s = Sprite::Load("sprites/ui/" + m[1].str()));
    EXPECT_EQ(s->PixelSize(), (Vec2Int{std::stoi(m[2]), std::stoi(m[3])}));
  }
  // Catches a table whose layout has changed so that its rows no longer match the pattern.
  EXPECT_GE(listed.size(), 20u);
  for (const auto& e : std::filesystem::directory_iterator(engine::AssetsDir() / "sprites/ui")) {
    if (e.path().extension() == ".png") {
      EXPECT_EQ(listed.count(e.path().filename().string()), 1u)
          << e.path().filename() << " is missing from the manifest";
    }
  }
}

// 16-bit samples of a mono clip, as -1 ... 1.
std::vector<float> Samples(const AudioClip& clip) {
  const std::string& raw = clip.Samples();
  // Two bytes make one sample.
  std::vector<float> out(raw.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    // The bytes are little-endian. Going through uint8_t matters where char is signed: a low byte
    // of 0x80 or more would otherwise extend its sign over the high byte. Bytes 00 80 give -32768,
    // which becomes -1.
    const auto v = static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) |
                                        static_cast<uint8_t>(raw[2 * i + 1]) << 8);
    out[i] = static_cast<float>(v) / 32768.0f;
  }
  return out;
}

// The root mean square of the loudest 50 ms.
float Loudness(const std::vector<float>& s, int rate) {
  // A twentieth of a second of samples, or the whole clip when it is shorter. The clip must not be
  // empty, since the window is the divisor at the end; the caller asserts more than 100 samples
  // first.
  const size_t window = std::min<size_t>(s.size(), static_cast<size_t>(rate / 20));
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += static_cast<double>(s[i]) * s[i];
    // Drops the sample that has just left the window, so the sum always covers at most the last
    // window samples and the search takes one pass.
    if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
    best = std::max(best, sum);
  }
  return static_cast<float>(std::sqrt(best / static_cast<double>(window)));
}

TEST_F(ShippedAssetsTest, SoundsAreShortSoftEdgedAndTheWinIsLoudest) {
  struct Case {
    const char* name;
    float longest;  // seconds
  };
  const Case cases[] = {{"pop", 0.3f},      {"put", 0.3f}, {"click", 0.3f},
                        {"complete", 1.0f}, {"win", 2.0f}, {"whoosh", 0.6f}};
  // The win sound is kept apart from the others so the two can be compared after the loop.
  float winLoudness = 0, othersLoudest = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<const AudioClip> clip;
    ASSERT_NO_THROW(clip = AudioClip::Load(std::string("sounds/") + c.name + ".wav"));
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->Format().channels, 1);
    EXPECT_EQ(clip->Format().bitsPerSample, 16);
    EXPECT_GT(clip->Duration(), 0.02f);
    EXPECT_LT(clip->Duration(), c.longest);
    const std::vector<float> s = Samples(*clip);
    ASSERT_GT(s.size(), 100u);
    // No click: the first and last millisecond stay near silence.
    const size_t ms = static_cast<size_t>(clip->Format().sampleRate / 1000);
    // At 44100 Hz ms is 44, so the loop checks 11 samples at each end.
    for (size_t i = 0; i < ms / 4; ++i) {
      EXPECT_LT(std::fabs(s[i]), 0.02f) << "sample " << i;
      EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.02f) << "sample " << s.size() - 1 - i;
    }
    const float loudness = Loudness(s, clip->Format().sampleRate);
    EXPECT_GT(loudness, 0.03f) << "audible";
    if (std::string(c.name) == "win")
      winLoudness = loudness;
    else
      othersLoudest = std::max(othersLoudest, loudness);
  }
  // At least a tenth louder than the loudest of the others, so that a near tie fails.
  EXPECT_GT(winLoudness, othersLoudest * 1.1f) << "the win sound is the loudest";
}

TEST_F(ShippedAssetsTest, BallClipsGrowShrinkAndShakeBackToRest) {
  auto up = AnimationClip::Load("anim/Scaleup.json");
  auto down = AnimationClip::Load("anim/Scaledown.json");
  auto shake = AnimationClip::Load("anim/Shake.json");
  EXPECT_FALSE(up->Loop() || down->Loop() || shake->Loop());
  // The growing clip starts at the normal scale and ends above it, and the shrinking one starts at
  // that same scale and ends at 1. Played one after the other they show no jump.
  EXPECT_FLOAT_EQ(up->Sample(0).scale.x, 1);
  EXPECT_GT(up->Sample(up->Duration()).scale.x, 1);
  EXPECT_FLOAT_EQ(down->Sample(0).scale.x, up->Sample(up->Duration()).scale.x)
      << "down starts where up ends";
  EXPECT_FLOAT_EQ(down->Sample(down->Duration()).scale.x, 1);
  // A clip without loop holds its last pose, so this one has to end with no offset and no turn or
  // the ball would stay out of place. Both tracks must be present for the zeros to mean anything.
  const engine::AnimationPose rest = shake->Sample(shake->Duration());
  EXPECT_TRUE(rest.hasRotation && rest.hasPosition);
  EXPECT_FLOAT_EQ(rest.rotationZ, 0);
  EXPECT_EQ(rest.position, engine::Vec3(0, 0, 0));
}

}  // namespace
