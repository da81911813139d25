// The animator: states, normalised time over frames, relative tracks, speed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/log.h"
#include "platform/world/world.h"
#include "support/engine_fixture.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::Object;
using engine::Vec3;

// Scale grows from 1 to (2, 3) over 0.25 s. After 0.05 s, a fifth of the way, it is (1.2, 1.4). A
// single number stands for both axes.
constexpr const char* kGrow = R"({"duration": 0.25,
  "scale": [{"time": 0, "value": 1}, {"time": 0.25, "value": [2, 3]}]})";
// The position returns to its start at the end of the loop, while the rotation jumps from 90 back
// to 0 when the clip wraps.
constexpr const char* kSpin = R"({"duration": 0.5, "loop": true,
  "rotationZ": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}],
  "position": [{"time": 0, "value": [0, 0]}, {"time": 0.25, "value": [1, 0]},
               {"time": 0.5, "value": [0, 0]}]})";

class AnimatorTest : public testsupport::EngineTest {
 protected:
  AnimatorTest() {
    engine::RegisterWorldComponents();
    // The clips are registered as text under their paths first, since AnimationClip::Load below
    // reads them by path.
    eng.Scenes().RegisterText("anim/grow.json", kGrow);
    eng.Scenes().RegisterText("anim/spin.json", kSpin);
    obj = eng.CreateObject("ball");
    anim = obj->AddComponent<Animator>();
    anim->SetStates({{"Grow", AnimationClip::Load("anim/grow.json")},
                     {"Spin", AnimationClip::Load("anim/spin.json")}});
  }
  // Both are created through the engine and only borrowed here.
  Object* obj;
  Animator* anim;
};

::testing::AssertionResult Near(Vec3 a, Vec3 b) {
  const float tol = 1e-4f;
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(AnimatorTest, NormalisedTimeGrowsFrameByFrameAndTheLastPoseHolds) {
  EXPECT_EQ(anim->CurrentState(), "");
  EXPECT_EQ(anim->NormalizedTime(), 0);
  anim->Play("Grow");
  EXPECT_EQ(anim->CurrentState(), "Grow");
  EXPECT_EQ(anim->CurrentStateHash(), Animator::StringToHash("Grow"));
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0);
  eng.Step(3);  // 3/60 s of 0.25 s
  EXPECT_NEAR(anim->NormalizedTime(), 0.2f, 1e-5);
  EXPECT_TRUE(Near(obj->LocalScale(), {1.2f, 1.4f, 1}));
  // 15 frames in all, 15/60 = 0.25 s, which is the clip's full length.
  eng.Step(12);
  EXPECT_NEAR(anim->NormalizedTime(), 1.0f, 1e-5);
  EXPECT_TRUE(Near(obj->LocalScale(), {2, 3, 1}));
  // 30 frames are 0.5 s, twice the clip's length.
  eng.Step(15);
  EXPECT_NEAR(anim->NormalizedTime(), 2.0f, 1e-4) << "keeps growing past the end";
  EXPECT_TRUE(Near(obj->LocalScale(), {2, 3, 1})) << "a clip without loop holds its last pose";
}

TEST_F(AnimatorTest, TracksAreRelativeToWhatCodeSets) {
  obj->SetLocalScale({0.5f, 0.5f, 1});
  anim->Play("Grow");
  eng.Step(15);
  // The clip ends at (2, 3), so 0.5 * 2 = 1 and 0.5 * 3 = 1.5.
  EXPECT_TRUE(Near(obj->LocalScale(), {1, 1.5f, 1})) << "scale multiplies the object's own";
  obj->SetLocalScale({2, 2, 1});  // code changes the scale while the pose holds
  // The new scale is combined with the held pose when the next frame runs: 2 * 2 = 4 and 2 * 3 =
  // 6.
  eng.Step();
  EXPECT_TRUE(Near(obj->LocalScale(), {4, 6, 1}));

  obj->SetLocalPosition({5, 5, 0});
  anim->Play("Spin");
  // No step comes between Play() and this check, so Play() itself takes the old state's scale off.
  EXPECT_TRUE(Near(obj->LocalScale(), {2, 2, 1})) << "a state without scale gives the scale back";
  eng.Step(15);  // a quarter of a turn's time: half the clip
  // At 0.25 s the track's offset is (1, 0), added to the object's own (5, 5).
  EXPECT_TRUE(Near(obj->LocalPosition(), {6, 5, 0}));
  obj->SetLocalPosition({0, 0, 0});  // moved by code, e.g. a flight
  eng.Step(15);
  EXPECT_NEAR(anim->NormalizedTime(), 1.0f, 1e-4);
  EXPECT_TRUE(Near(obj->LocalPosition(), {0, 0, 0})) << "the offset rides on the new position";
  // Turning a vector compares the rotations themselves; two quaternions of opposite sign stand for
  // the same rotation.
  EXPECT_TRUE(Near(obj->LocalRotation().Rotate({1, 0, 0}), {1, 0, 0}))
      << "loop wrapped to 0 degrees";
  // 37 frames are 0.617 s of a 0.5 s clip, about 1.23.
  eng.Step(7);
  EXPECT_GT(anim->NormalizedTime(), 1.2f) << "a looping state's time grows too";
}

TEST_F(AnimatorTest, SpeedScalesTimeAndPlayAgainStartsOver) {
  anim->SetSpeed(0.5f);
  anim->Play(Animator::StringToHash("Grow"));
  // 0.25 s at half speed is 0.125 s of the clip, half its length.
  eng.Step(15);
  EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-5);
  // Playing the state that is already current starts it again from 0.
  anim->Play("Grow");
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0);
  anim->SetSpeed(0);
  eng.Step(5);
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0) << "speed 0 pauses";
}

TEST_F(AnimatorTest, UnknownStateLogsAWarningAndChangesNothing) {
  anim->Play("Grow");
  eng.Step(3);
  const float before = anim->NormalizedTime();
  engine::LogCapture log;
  anim->Play("Shake");
  // Asserted because the next line reads the first entry.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
  EXPECT_TRUE(log.Contains("'Shake'")) << log.Lines()[0].text;
  EXPECT_EQ(anim->CurrentState(), "Grow");
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), before);
}

}  // namespace
