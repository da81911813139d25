// The committed pictures, sounds and ball clips load (the asset tool wrote them).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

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
    EXPECT_EQ(s->Png().compare(s->Png().size() - 8, 4, "IEND"), 0) << "ends with IEND";
  }
  size_t onDisk = 0;
  for (const auto& e : std::filesystem::directory_iterator(engine::AssetsDir() / "sprites")) {
    if (e.path().extension() != ".png") continue;
    ++onDisk;
    EXPECT_NO_THROW(Sprite::Load("sprites/" + e.path().filename().string()));
  }
  EXPECT_EQ(onDisk, cases.size()) << "every picture is listed here";
}

TEST_F(ShippedAssetsTest, SoundsAreShortMonoPcm) {
  for (const char* name : {"pop", "put", "complete", "win", "whoosh"}) {
    SCOPED_TRACE(name);
    std::shared_ptr<const AudioClip> clip;
    ASSERT_NO_THROW(clip = AudioClip::Load(std::string("sounds/") + name + ".wav"));
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->Format().channels, 1);
    EXPECT_EQ(clip->Format().bitsPerSample, 16);
    EXPECT_GT(clip->Duration(), 0.05f);
    EXPECT_LT(clip->Duration(), 2.0f);
  }
}

TEST_F(ShippedAssetsTest, BallClipsGrowShrinkAndShakeBackToRest) {
  auto up = AnimationClip::Load("anim/Scaleup.json");
  auto down = AnimationClip::Load("anim/Scaledown.json");
  auto shake = AnimationClip::Load("anim/Shake.json");
  EXPECT_FALSE(up->Loop() || down->Loop() || shake->Loop());
  EXPECT_FLOAT_EQ(up->Sample(0).scale.x, 1);
  EXPECT_GT(up->Sample(up->Duration()).scale.x, 1);
  EXPECT_FLOAT_EQ(down->Sample(0).scale.x, up->Sample(up->Duration()).scale.x)
      << "down starts where up ends";
  EXPECT_FLOAT_EQ(down->Sample(down->Duration()).scale.x, 1);
  const engine::AnimationPose rest = shake->Sample(shake->Duration());
  EXPECT_TRUE(rest.hasRotation && rest.hasPosition);
  EXPECT_FLOAT_EQ(rest.rotationZ, 0);
  EXPECT_EQ(rest.position, engine::Vec3(0, 0, 0));
}

}  // namespace
