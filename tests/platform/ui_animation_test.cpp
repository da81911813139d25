// Panels' and the curtain's clips: alpha and scale over time, eases, the animator's speed, and
// what the canvas draws of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/fields.h"
#include "platform/ui/widgets.h"
#include "platform/world/world.h"
#include "support/engine_fixture.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::CanvasGroup;
using engine::Ease;
using engine::Object;

// Puts one panel with a canvas group, an image and an animator under a canvas, so each test can
// play a clip and read the panel's scale and alpha back after every step. The pointers are
// borrowed from objects made through the engine, so a component destroyed in a test leaves its
// pointer dangling.
class PanelAnimationTest : public testsupport::EngineTest {
 protected:
  PanelAnimationTest() {
    engine::RegisterWorldComponents();
    engine::RegisterUiComponents();
    Object* canvas = eng.CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
    panel = eng.CreateObject("panel", canvas);
    panel->AddComponent<engine::RectTransform>()->SetSize({800, 600});
    group = panel->AddComponent<CanvasGroup>();
    panel->AddComponent<engine::Image>();
    anim = panel->AddComponent<Animator>();
    anim->SetStates({{"Show", AnimationClip::Load("anim/PanelShow.json")},
                     {"Hide", AnimationClip::Load("anim/PanelHide.json")},
                     {"CurtainShow", AnimationClip::Load("anim/CurtainShow.json")},
                     {"CurtainHide", AnimationClip::Load("anim/CurtainHide.json")}});
  }
  // Reads x alone, so a clip that scaled y differently would go unnoticed here.
  float Scale() const { return panel->LocalScale().x; }
  // Steps until the state ends; the frames it took.
  int PlayToEnd() {
    int frames = 0;
    // The cap keeps a state that never ends from hanging the run: the count comes back as 1000 and
    // fails the caller's frame check.
    while (!anim->CurrentStateEnded() && frames < 1000) {
      eng.Step();
      ++frames;
    }
    return frames;
  }
  Object* panel;
  CanvasGroup* group;
  Animator* anim;
};

TEST_F(PanelAnimationTest, ShowGrowsWithASlightOvershootWhileFadingInAndHideIsQuicker) {
  anim->Play("Show");
  // No step has run yet, so Play itself must apply the clip's first keys; otherwise the panel
  // would show at full size for a frame.
  EXPECT_FLOAT_EQ(Scale(), 0.85f);
  EXPECT_FLOAT_EQ(group->Alpha(), 0);
  engine::DrawList list;
  engine::BuildUiDrawList(list, {1080, 1920});
  ASSERT_EQ(list.ui.size(), 0u) << "fully transparent: nothing drawn";
  float top = 0;
  int frames = 0;
  float alphaBefore = 0;
  while (!anim->CurrentStateEnded()) {
    eng.Step();
    ++frames;
    top = std::max(top, Scale());
    EXPECT_GE(group->Alpha(), alphaBefore) << "the fade only rises";
    alphaBefore = group->Alpha();
    // Three of the 15 frames are a fifth of the clip. A linear fade over its whole length would
    // stand at 0.2 here, so the 0.3 limit below tells an ease-out from it.
    if (frames == 3) {
      engine::BuildUiDrawList(list, {1080, 1920});
      ASSERT_EQ(list.ui.size(), 1u);
      EXPECT_NEAR(list.ui[0].w, 800 * Scale(), 1e-3) << "the canvas draws the animated scale";
      EXPECT_NEAR(list.ui[0].color.a, group->Alpha(), 1e-6);
      EXPECT_GT(group->Alpha(), 0.3f) << "ease-out: most of the fade comes early";
    }
  }
  EXPECT_EQ(frames, 15) << "0.25 s";
  // The peak is sampled once a frame, so these limits bound the largest scale seen on a frame, not
  // the curve's exact maximum.
  EXPECT_GT(top, 1.005f) << "overshoots";
  EXPECT_LT(top, 1.05f) << "slightly";
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(group->Alpha(), 1);

  anim->Play("Hide");
  EXPECT_EQ(PlayToEnd(), 12) << "0.2 s";
  EXPECT_FLOAT_EQ(Scale(), 0.85f);
  EXPECT_FLOAT_EQ(group->Alpha(), 0);
  // Shown again, it comes back to its own scale and alpha, not to what Hide left.
  anim->Play("Show");
  PlayToEnd();
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(group->Alpha(), 1);
}

TEST_F(PanelAnimationTest, TheCurtainsSpeedStretchesOrShortensIt) {
  struct Case {
    float speed;
    int frames;  // 0.5 s of clip at 60 frames a second
  };
  // Speed divides the clip's length: 30 frames / 0.2 = 150, and 30 / 5 = 6.
  for (const Case c : {Case{0.2f, 150}, Case{1, 30}, Case{5, 6}}) {
    SCOPED_TRACE(c.speed);
    anim->SetSpeed(c.speed);
    anim->Play("CurtainShow");
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    // From the second round on, the animator comes from an ended CurtainHide. Play has to clear
    // that, or PlayToEnd would return 0 at once.
    EXPECT_FALSE(anim->CurrentStateEnded());
    EXPECT_NEAR(PlayToEnd(), c.frames, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FLOAT_EQ(Scale(), 1) << "the curtain only fades";
    anim->Play("CurtainHide");
    EXPECT_NEAR(PlayToEnd(), c.frames, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
  }
}

TEST_F(PanelAnimationTest, WithoutACanvasGroupTheAlphaGoesToThePicture) {
  panel->GetComponent<CanvasGroup>()->SetAlpha(1);
  // The group must be gone before Play, so that the alpha track has only the image to act on. The
  // fixture's group pointer is invalid from here on.
  eng.DestroyNow(group);
  auto* image = panel->GetComponent<engine::Image>();
  // Half opacity tells multiplying from overwriting: a final track value of 1 gives 0.5 x 1 = 0.5,
  // while overwriting would leave 1.
  image->SetOpacity(0.5f);
  anim->Play("CurtainShow");
  EXPECT_FLOAT_EQ(image->Opacity(), 0);
  PlayToEnd();
  EXPECT_FLOAT_EQ(image->Opacity(), 0.5f) << "the track multiplies the picture's own opacity";
}

TEST(Eases, ShapeTheWayIntoAKey) {
  struct Case {
    Ease ease;
    float t, want;
  };
  // The values fit quadratic curves: In gives 0.5 squared = 0.25, Out gives 1 - 0.25 = 0.75. InOut
  // is checked once in each half, as 2 x 0.0625 = 0.125 and its mirror 0.875.
  const Case cases[] = {{Ease::Linear, 0.3f, 0.3f},   {Ease::In, 0.5f, 0.25f},
                        {Ease::Out, 0.5f, 0.75f},     {Ease::InOut, 0.25f, 0.125f},
                        {Ease::InOut, 0.75f, 0.875f}, {Ease::OutBack, 0, 0},
                        {Ease::OutBack, 1, 1}};
  for (const Case& c : cases) EXPECT_NEAR(engine::ApplyEase(c.ease, c.t), c.want, 1e-5);
  EXPECT_GT(engine::ApplyEase(Ease::OutBack, 0.7f), 1) << "overshoots before settling";

  const auto clip = AnimationClip::Parse(R"({"alpha": [{"time": 0, "value": 0},
      {"time": 1, "value": 2, "ease": "in"}]})",
                                         "anim/x.json");
  // The ease belongs to the key being approached: "in" on the second key turns t = 0.5 into 0.25,
  // and 0.25 x 2 = 0.5.
  EXPECT_NEAR(clip.Sample(0.5f).alpha, 0.5f, 1e-6) << "a quarter of the way at half time";
  EXPECT_FLOAT_EQ(clip.Duration(), 1);
  // Caught by hand rather than with EXPECT_THROW because the message matters too: it must name
  // both the file and the offending field.
  try {
    AnimationClip::Parse(R"({"alpha": [{"time": 0, "value": 0, "ease": "bounce"}]})",
                         "anim/bad.json");
    ADD_FAILURE() << "an unknown ease was taken";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("anim/bad.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("ease"), std::string::npos) << e.what();
  }
}

}  // namespace
